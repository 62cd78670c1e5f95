// Walking directories on a real tree: files by pattern (hidden dot-files never), the
// subdirectory walk and its stop, the case-free sorted names, and the directory list's
// entries, indents and label.
#include "files/directory_walker.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a small tree in a temporary directory and checks what is found in it through DOS paths. A
// Collector receives the walk's callbacks: matching files go into a list the test owns, and the
// return values steer the walk. The remaining tests check the sorted name list, the entries and
// indents of the directory list made with it, and the shortened label.
class DirectoryWalkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // create_directories makes the parents as well, so PLANS and PLANS/2024 come into being
        // with "deep".
        for (const char* dir : {"PLANS/2024/deep", "PLANS/archive", "PLANS/Beta", "PLANS/.secret"})
            std::filesystem::create_directories(temp.Path() / dir);
        for (const char* file : {"PLANS/a.kwp", "PLANS/B.KWP", "PLANS/c.txt", "PLANS/noext", "PLANS/.dot.kwp",
                                 "PLANS/2024/x.kwp", "PLANS/2024/deep/y.kwp", "PLANS/Beta/z.kwp"})
            temp.Write(file, "x");
        // The host path becomes a DOS one: /tmp/t/PLANS turns into C:\tmp\t\PLANS.
        plans = "C:" + (temp.Path() / "PLANS").string();
        for (char& c : plans)
            if (c == '/')
                c = '\\';
    }

    testsupport::TempDir temp;
    std::string plans;  // the DOS path of PLANS
};

// Keeps a reference to the caller's vector, so the vector must outlive the walker and its
// children.
class Collector : public DirectoryWalker {
public:
    Collector(const std::string& searchPath, uint16_t flags, std::vector<std::string>& found, int stopAfter = -1)
        : DirectoryWalker(searchPath, flags), found_(found), stopAfter_(stopAfter)
    {}
    // Returns 1 to go on and 0 to stop. With stopAfter 3 the third file makes the size 3, which is
    // no longer below 3, so it answers 0; a negative stopAfter never stops.
    int16_t FileFound(const std::string& path) override
    {
        // Without a backslash the position is npos, and npos + 1 wraps to 0, which keeps the whole
        // text.
        const std::size_t at = path.find_last_of('\\');
        found_.push_back(path.substr(at + 1));
        return int16_t(stopAfter_ < 0 || int(found_.size()) < stopAfter_ ? 1 : 0);
    }
    // A 0 here keeps the walk out of that one directory without ending it: the full walk below
    // still returns 1.
    int16_t DirectoryEvent(const std::string& path, bool entering) override
    {
        if (entering && path.ends_with("archive"))
            return 0;  // not walked into
        return 1;
    }
    // The child gets the same vector, so the stop count runs over the whole tree and not per
    // directory.
    std::unique_ptr<DirectoryWalker> MakeChild(const std::string& searchPath, uint16_t flags) override
    {
        return std::make_unique<Collector>(searchPath, flags, found_, stopAfter_);
    }

private:
    std::vector<std::string>& found_;
    int stopAfter_;
};

TEST_F(DirectoryWalkerTest, FilesMatchThePatternWithoutRegardToCaseAndHiddenOnesNever)
{
    // The expected names are in byte order, capitals first, because std::sort compares that way.
    // "*.*" also takes a name without a dot, and a pattern without a match still gives a finished
    // walk.
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.kwp", {"B.KWP", "a.kwp"}},
        {"*.KWP", {"B.KWP", "a.kwp"}},
        {"*.*", {"B.KWP", "a.kwp", "c.txt", "noext"}},
        {"?.txt", {"c.txt"}},
        {"*.mpx", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        Collector walker(plans + "\\" + c.pattern, walker_flags::FileLists, found);
        EXPECT_EQ(walker.Walk(true, false), 1) << c.pattern;
        // Sorted first, since the order in which a file system lists its entries is not fixed.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.names) << c.pattern;
    }
}

TEST_F(DirectoryWalkerTest, TheSubdirectoryWalkDescendsWhereAskedAndStopsWhenTold)
{
    std::vector<std::string> found;
    Collector walker(plans + "\\*.kwp", walker_flags::FileLists | walker_flags::Subdirectories, found);
    EXPECT_EQ(walker.Walk(false, false), 1);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"B.KWP", "a.kwp", "x.kwp", "y.kwp", "z.kwp"}));

    std::vector<std::string> two;
    Collector stopping(plans + "\\*.kwp", walker_flags::FileLists | walker_flags::Subdirectories, two, 3);
    // The 0 from FileFound comes back as the result of Walk, and no fourth file is reported. Which
    // three were found depends on the listing order, so just their number is checked.
    EXPECT_EQ(stopping.Walk(false, false), 0);
    EXPECT_EQ(two.size(), 3u);
}

TEST_F(DirectoryWalkerTest, NamesSortWithoutRegardToCaseAndAnEqualOneGoesInFront)
{
    SortedNameList list;
    // ALPHA goes in front of the equal Alpha, and Beta in front of beta, so the later of two equal
    // names comes first.
    for (const char* name : {"beta", "Alpha", "ALPHA", "gamma", "Beta"})
        list.Insert(name);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i)
        names.push_back(*list.At(i));
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "Alpha", "Beta", "beta", "gamma"}));
    // Five names fill the positions 0 to 4; a position past the end gives null.
    EXPECT_EQ(list.At(5), nullptr);
}

TEST_F(DirectoryWalkerTest, TheDirectoryListShowsThePathAndTheSubdirectoriesIndented)
{
    const std::string current = plans + "\\2024";
    const SortedNameList list = DirectoryListEntries(current, current + "\\*.*");
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < list.Count(); ++i)
        shown.push_back(DirectoryEntryText(*list.At(i), i == 0));
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "C:");
    // Two blanks per backslash: C:\tmp\t\PLANS\2024 has four, so "2024" stands after 8 blanks and
    // its subdirectory "deep" after 10.
    const std::size_t depth = std::size_t(std::count(current.begin(), current.end(), '\\'));
    EXPECT_EQ(shown[shown.size() - 2], std::string(2 * depth, ' ') + "2024");
    EXPECT_EQ(shown.back(), std::string(2 * depth + 2, ' ') + "deep");
    EXPECT_EQ(*list.At(std::size_t(list.Marked())), current) << "the current directory's entry is marked";

    const SortedNameList inPlans = DirectoryListEntries(plans, plans + "\\*.*");
    const std::size_t plansDepth = std::size_t(std::count(plans.begin(), plans.end(), '\\'));
    std::vector<std::string> below;
    // The entries after the marked one are the subdirectories; substr takes off their indent, one
    // level deeper than PLANS itself.
    for (std::size_t i = std::size_t(inPlans.Marked()) + 1; i < inPlans.Count(); ++i)
        below.push_back(DirectoryEntryText(*inPlans.At(i), false).substr(2 * plansDepth + 2));
    EXPECT_EQ(below, (std::vector<std::string>{"2024", "archive", "Beta"}))
        << "case-free order, hidden folders left out";
}

TEST_F(DirectoryWalkerTest, InTheRootTheSubdirectoriesAreIndentedOnce)
{
    const SortedNameList list = DirectoryListEntries("C:\\", "C:\\*.*");
    ASSERT_GE(list.Count(), 2u);
    EXPECT_EQ(*list.At(0), "C:");
    EXPECT_EQ(list.Marked(), 0);
    // rfind with position 0 tests the start of the text; with the next check it means exactly two
    // blanks. The host's root must hold at least one visible directory.
    EXPECT_EQ(DirectoryEntryText(*list.At(1), false).rfind("  ", 0), 0u);
    EXPECT_NE(DirectoryEntryText(*list.At(1), false)[2], ' ');
}

TEST_F(DirectoryWalkerTest, ALongPathIsLabelledByItsEnds)
{
    // Up to 20 characters the path stays whole. At 21 the first three and the last eight
    // characters remain, with three dots between them.
    EXPECT_EQ(DirectoryLabelText("C:\\PLANS\\2024\\JUNE"), "C:\\PLANS\\2024\\JUNE");
    EXPECT_EQ(DirectoryLabelText("C:\\ABCDEFGHIJKLMNOPQ"), "C:\\ABCDEFGHIJKLMNOPQ") << "20 characters";
    EXPECT_EQ(DirectoryLabelText("C:\\ABCDEFGHIJKLMNOPQR"), "C:\\...KLMNOPQR") << "21 characters";
}

}  // namespace
