#include "database/buffered_line_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines of a file as the reader gives them, the last one marked when the end of the file
// (or an end-of-file character) ended it.
std::vector<std::string> LinesOf(const std::string& contents)
{
    testsupport::TempDir dir;
    const std::string path = dir.Write("lines.txt", contents);
    DiskFile file(path.c_str());
    EXPECT_EQ(file.Open(kFileReadDenyNone), 0);
    BufferedLineReader reader(file);
    std::vector<std::string> lines;
    for (;;) {
        std::string line;
        bool eof = false;
        EXPECT_EQ(reader.ReadLine(line, eof), 0);
        if (eof) {
            if (!line.empty())
                lines.push_back(line + "<end>");
            break;
        }
        lines.push_back(line);
    }
    (void)file.Close();
    return lines;
}

TEST(BufferedLineReader, LinesEndAtEachLineEndAndTheFilesEnd)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::string contents;
        Lines lines;
    } cases[] = {
        {"LF", "a\nbc\n", {"a", "bc"}},
        {"CR LF", "a\r\nbc\r\n", {"a", "bc"}},
        {"a lone CR", "a\rbc\r", {"a", "bc"}},
        {"CR CR LF is an empty line", "a\r\r\nb", {"a", "", "b<end>"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"no end after the last line", "a\nlast", {"a", "last<end>"}},
        {"an end-of-file character",
         "a\nb\x1A"
         "after\n",
         {"a", "b<end>"}},
        {"bytes above 127 and NUL", std::string("\xe9\0x\n", 4), {std::string("\xe9\0x", 3)}},
        {"an empty file", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesOf(c.contents), c.lines) << c.what;
}

// Lines longer than a block and line ends that a block boundary splits read as one.
TEST(BufferedLineReader, ABlockBoundaryNeitherSplitsALineNorItsEnd)
{
    const std::size_t block = 64 * 1024;
    const std::string longLine(3 * block + 17, 'x');
    EXPECT_EQ(LinesOf(longLine + "\r\nz\n"), (std::vector<std::string>{longLine, "z"}));
    // The CR the last byte of a block, its LF the first of the next.
    const std::string first(block - 1, 'a');
    EXPECT_EQ(LinesOf(first + "\r\nb\r\n"), (std::vector<std::string>{first, "b"}));
    // The same CR alone, then the next line.
    EXPECT_EQ(LinesOf(first + "\rb\n"), (std::vector<std::string>{first, "b"}));
    // A CR that ends the file exactly at the block's end.
    EXPECT_EQ(LinesOf(first + "\r"), (std::vector<std::string>{first}));
}

}  // namespace
