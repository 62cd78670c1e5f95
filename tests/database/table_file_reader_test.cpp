/*
 * Writes the bytes of a case to a temporary file, reads them back through TableFileReader and
 * compares the lines it gives with those expected. Open has to answer 0 before reading starts;
 * NextLine is then called until it answers something other than Read, and once more to see that
 * the end is lasting. A separate test covers a file that is not there: Open answers non-zero and
 * NextLine reports End.
 */
#include "database/table_file_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ReaderCase {
    // Becomes part of the test's name through the lambda that closes the suite, so it must be
    // unique and made of letters, digits or underscores.
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class TableFileReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(TableFileReaderCases, GivesTheLinesOfTheFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.Write("PLANT.TXT", GetParam().bytes);
    TableFileReader reader(path);
    ASSERT_EQ(reader.Open(), 0);
    std::vector<std::string> lines;
    std::string line;
    while (reader.NextLine(line) == table_line::Read)
        lines.push_back(line);
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(reader.NextLine(line), table_line::End) << "the end stays the end";
}

// In the last case 65535 letters and the CR fill exactly 65536 bytes, so the LF is the first byte
// of the next block. The CtrlZ literal is split before "c" because a hex escape would take that
// letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Files, TableFileReaderCases,
    ::testing::Values(ReaderCase{"CrLfLines", "a\r\nb\r\n", {"a", "b"}},
                      ReaderCase{"LfAndCrAlone", "a\nb\rc\n", {"a", "b", "c"}},
                      // A file made by hand may lack the last line end: its last record stays.
                      ReaderCase{"LastLineWithoutLineEnd", "a\r\nb", {"a", "b"}},
                      ReaderCase{"CtrlZEndsTheFile", "a\r\nb\x1a" "c\r\n", {"a", "b"}},
                      ReaderCase{"EmptyLinesAreLines", "\r\n\r\nx\r\n", {"", "", "x"}},
                      ReaderCase{"EmptyFile", "", {}},
                      ReaderCase{"LongLineKeptWhole", std::string(70000, 'x') + "\r\ny\r\n",
                                 {std::string(70000, 'x'), "y"}},
                      ReaderCase{"LongLastLineWithoutLineEnd", "a\r\n" + std::string(5000, 'z'),
                                 {"a", std::string(5000, 'z')}},
                      // The file is read in blocks of 64 KB: a CR LF pair that the first block's
                      // end splits is still one line end.
                      ReaderCase{"LineEndAcrossTheFirstBlock", std::string(65535, 'p') + "\r\nq\r\n",
                                 {std::string(65535, 'p'), "q"}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST(TableFileReader, AMissingFileCannotBeOpened)
{
    testsupport::TempDir dir;
    TableFileReader reader(dir / "NONE.TXT");
    EXPECT_NE(reader.Open(), 0);
    std::string line;
    EXPECT_EQ(reader.NextLine(line), table_line::End);
}

}  // namespace
