// The filter library file: both sections written to a real file and read back the same,
// forward references, a value naming a filter nowhere in the file, LF-only and Ctrl-Z files,
// damaged files (each bad block left out whole, the good ones around it intact, one warning
// with the count, the file untouched), a filter that names itself, and a merge whose ids
// collide with filters already there.
#include "filter_world.h"

#include "core/disk_file.h"
#include "filters/filter_library.h"

#include <fstream>
#include <sstream>

namespace filtertest {
namespace {

class FilterLibraryTest : public FilterWorld {
protected:
    std::string PathOf(const char* name) const { return (files_.Path() / name).string(); }
    std::string Write(const char* name)
    {
        DiskFile file(PathOf(name).c_str());
        EXPECT_EQ(file.Create().code(), 0);
        EXPECT_TRUE(TheFilterLibrary().Write(file));
        EXPECT_EQ(file.Close().code(), 0);
        return Contents(name);
    }
    std::string Contents(const char* name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Put(const char* name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    bool Read(const char* name)
    {
        DiskFile file(PathOf(name).c_str());
        EXPECT_EQ(file.Open().code(), 0);
        const bool read = TheFilterLibrary().Read(file);
        (void)file.Close();  // only read
        return read;
    }
    // Reads the file into an emptied library, as opening it does.
    bool Open(const char* name)
    {
        EXPECT_TRUE(ResetFilterLibrary().ok());
        return Read(name);
    }
    static std::vector<std::string> UserNames(const FilterList& list)
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i < list.Count(); ++i)
            if (!list.At(i)->IsFixed())
                names.push_back(list.At(i)->Name());
        return names;
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes)
            texts.push_back(box.text);
        return texts;
    }
    static std::string Describe(Filter& filter)
    {
        DataRecord& record = *filter.Prototype();
        std::string text = filter.Name() + "|" + std::to_string(filter.Id()) + "|" + filter.Logic().SourceText();
        for (int16_t k = 0; k < filter.CriterionCount(); ++k) {
            const FilterCriterion& criterion = *filter.CriterionAt(k);
            char field[kFieldNameBuffer] = {};
            record.GetFieldName(criterion.field, field);
            text += std::string("|") + field + " " + std::to_string(criterion.op) + " " + criterion.ValuesText(record);
        }
        return text;
    }
    static std::string Lines(std::initializer_list<const char*> lines, const char* end = "\r\n")
    {
        std::string text;
        for (const char* line : lines)
            text += std::string(line) + end;
        return text;
    }

    testsupport::TempDir files_;
};

TEST_F(FilterLibraryTest, WithoutUserFiltersTheFileIsTwoEmptyLinesAndReadingItAddsNothing)
{
    EXPECT_EQ(Write("EMPTY.FLT"), "\r\n\r\n");
    const int16_t tasks = TaskFilterList()->Count();
    const int16_t resources = ResourceFilterList()->Count();
    EXPECT_TRUE(Open("EMPTY.FLT"));
    EXPECT_EQ(TaskFilterList()->Count(), tasks);
    EXPECT_EQ(ResourceFilterList()->Count(), resources);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FilterLibraryTest, BothSectionsWithForwardReferencesAndSeveralCriteriaReadBackTheSame)
{
    // "Staffed" names a resource filter and "Chain" a task filter, both written after them.
    TaskFilter("Staffed", {{"Resources", "=", "Labour"}, {"Priority", ">=", "200"}}, "A*B");
    TaskFilter("Chain", {{"Predecessors", "=", "Early"}, {"Task Name", "not =", "R*"}, {"Priority", "<", "900"}},
               "(A+B)*-C");
    Filter& early = TaskFilter("Early", {{"Priority", "<", "400"}});
    TaskFilter("Uses Early", {{early.Name(), "=", "Yes"}});
    MakeFilter(*ResourceFilterList(), "Labour", {{"Type", "=", "LABOR"}}, "A");
    std::vector<std::string> before;
    for (FilterList* list : {TaskFilterList(), ResourceFilterList()})
        for (int16_t i = 0; i < list->Count(); ++i)
            if (!list->At(i)->IsFixed())
                before.push_back(Describe(*list->At(i)));
    const std::string written = Write("KW6.FLT");
    EXPECT_NE(written.find("Staffed\r\n"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 4), "\r\n\r\n");

    ASSERT_TRUE(Open("KW6.FLT"));
    std::vector<std::string> after;
    for (FilterList* list : {TaskFilterList(), ResourceFilterList()})
        for (int16_t i = 0; i < list->Count(); ++i)
            if (!list->At(i)->IsFixed())
                after.push_back(Describe(*list->At(i)));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Write("AGAIN.FLT"), written);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(Shown());
    // The values point at the filters of the lists, not at copies.
    Filter* staffed = TaskFilterList()->FindByName("Staffed");
    ASSERT_NE(staffed, nullptr);
    EXPECT_EQ(staffed->CriterionAt(0)->values.front().filter, ResourceFilterList()->FindByName("Labour"));
    EXPECT_EQ(Passing(*staffed), "Excavate Walls");
}

TEST_F(FilterLibraryTest, AValueNamingAFilterNowhereInTheFileLeavesAnEmptyFilterOfThatName)
{
    Put("GHOST.FLT", Lines({"Haunted", "7", "A", "Resources", "=", "Ghost", "", "", ""}));
    ASSERT_TRUE(Open("GHOST.FLT"));
    Filter* ghost = ResourceFilterList()->FindByName("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->CriterionCount(), 0);
    EXPECT_EQ(TaskFilterList()->FindByName("Haunted")->Id(), 7);
    EXPECT_EQ(TaskFilterList()->FindByName("Haunted")->CriterionAt(0)->values.front().filter, ghost);
}

TEST_F(FilterLibraryTest, ANameCutAtItsLimitOntoABlankIsTheNameAValueFindsAfterASave)
{
    // The name is cut to its 79 characters, the last of them a blank; the value naming the
    // filter is read without its blanks. Read, written and read again, the value must still
    // find the same filter, and no second one of almost the same name may appear.
    const std::string longName = std::string(78, 'R') + " Labour";
    const std::string named = std::string(78, 'R');
    Put("CUT.FLT", Lines({"Staffed", "5", "A", "Resources", "=", named.c_str(), "", "", longName.c_str(), "3", "A",
                          "Type", "=", "LABOR", "", ""}));
    ASSERT_TRUE(Open("CUT.FLT"));
    Filter* labour = ResourceFilterList()->FindByName(named.c_str());
    ASSERT_NE(labour, nullptr);
    EXPECT_EQ(labour->Name(), named) << "no blank kept at the end of the name";
    EXPECT_EQ(labour->CriterionCount(), 1);
    const std::vector<std::string> resources = UserNames(*ResourceFilterList());
    Write("CUT2.FLT");
    ASSERT_TRUE(Open("CUT2.FLT"));
    EXPECT_EQ(UserNames(*ResourceFilterList()), resources);
    Filter* staffed = TaskFilterList()->FindByName("Staffed");
    ASSERT_NE(staffed, nullptr);
    EXPECT_EQ(staffed->CriterionAt(0)->values.front().filter, ResourceFilterList()->FindByName(named.c_str()));
}

TEST_F(FilterLibraryTest, AValueNamingAFilterPastTheNameLimitFindsTheFilterOfItsCut)
{
    // Both the block and the value give the name longer than a filter holds: the value must
    // find the filter the block made, not make a second one of the same cut name.
    const std::string longName = std::string(85, 'L');
    Put("LONG.FLT", Lines({"", longName.c_str(), "3", "A", "Type", "=", "LABOR", "", ""}));
    Put("USE.FLT", Lines({"Staffed", "5", "A", "Resources", "=", longName.c_str(), "", "", ""}));
    ASSERT_TRUE(Open("LONG.FLT"));
    ASSERT_TRUE(Read("USE.FLT"));
    const std::vector<std::string> resources = UserNames(*ResourceFilterList());
    EXPECT_EQ(resources, std::vector<std::string>{std::string(79, 'L')});
    Filter* staffed = TaskFilterList()->FindByName("Staffed");
    ASSERT_NE(staffed, nullptr);
    EXPECT_EQ(staffed->CriterionAt(0)->values.front().filter, ResourceFilterList()->FindByName(longName.c_str()));
    EXPECT_EQ(ResourceFilterList()->FindByName(longName.c_str())->CriterionCount(), 1);
}

TEST_F(FilterLibraryTest, LineFeedOnlyAndCtrlZEndedFilesRead)
{
    struct Case {
        const char* label;
        std::string bytes;
    };
    const Case cases[] = {
        {"LF",
         Lines({"Early", "4", "A", "Priority", "<", "400", "", "", "Labour", "4", "A", "Type", "=", "LABOR", "", ""},
               "\n")},
        {"CR",
         Lines({"Early", "4", "A", "Priority", "<", "400", "", "", "Labour", "4", "A", "Type", "=", "LABOR", "", ""},
               "\r")},
        {"Ctrl-Z",
         Lines({"Early", "4", "A", "Priority", "<", "400", "", "", "Labour", "4", "A", "Type", "=", "LABOR", ""}) +
             "\x1A" + "Junk after the end\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Put("TEXT.FLT", c.bytes);
        ASSERT_TRUE(Open("TEXT.FLT"));
        EXPECT_EQ(UserNames(*TaskFilterList()), std::vector<std::string>{"Early"});
        EXPECT_EQ(UserNames(*ResourceFilterList()), std::vector<std::string>{"Labour"});
        EXPECT_EQ(Passing(*TaskFilterList()->FindByName("Early")), "Survey Excavate");
        EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(Shown());
    }
}

// Each bad block stands between two good ones (a truncated one at the end of the file): it is
// left out whole, the rest of the file is read as written, and one warning gives the count.
TEST_F(FilterLibraryTest, ADamagedBlockIsLeftOutWholeAndTheGoodOnesAroundItStay)
{
    const std::string good1 = Lines({"Early", "4", "A", "Priority", "<", "400", ""});
    const std::string good2 = Lines({"Late", "9", "A+B", "Priority", ">", "600", "Task Name", "=", "R*", ""});
    const std::string resources = Lines({"", "Labour", "4", "A", "Type", "=", "LABOR", ""});
    struct Case {
        const char* label;
        std::string bad;
        bool atEnd;
        std::vector<std::string> tasks;
        int dropped;
    };
    const std::string longName(200, 'N');
    const Case cases[] = {
        {"unknown field in the first of two criteria",
         Lines({"Bad", "6", "A*B", "No Such Field", "=", "1", "Priority", "<", "5", ""}),
         false,
         {"Early", "Late"},
         1},
        {"operator the field refuses",
         Lines({"Bad", "6", "A", "Resources", "<", "Labour", ""}),
         false,
         {"Early", "Late"},
         1},
        {"logic over a missing letter",
         Lines({"Bad", "6", "A*Q", "Priority", "<", "5", ""}),
         false,
         {"Early", "Late"},
         1},
        {"binary garbage",
         Lines({"\x80\x81\xfe", "\x01\x02", "\x7f\x90((", "\xc3\xa9", "\xff", "\x05", ""}),
         false,
         {"Early", "Late"},
         1},
        {"truncated block", "Bad\r\n6\r\nA\r\nPriority\r\n<", true, {"Early", "Late"}, 1},
        // Not damage: odd lines the reader takes as they are (a fresh id, a cut name).
        {"non-numeric id",
         Lines({"Odd Id", "x6", "A", "Priority", "<", "5", ""}),
         false,
         {"Early", "Odd Id", "Late"},
         0},
        {"over-long name",
         Lines({longName.c_str(), "6", "A", "Priority", "<", "5", ""}),
         false,
         {"Early", longName.substr(0, 79), "Late"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.clear();
        const std::string bytes = c.atEnd ? good1 + good2 + resources + c.bad : good1 + c.bad + good2 + resources;
        Put("BAD.FLT", bytes);
        ASSERT_TRUE(Open("BAD.FLT"));
        EXPECT_EQ(UserNames(*TaskFilterList()), c.tasks);
        EXPECT_EQ(UserNames(*ResourceFilterList()), std::vector<std::string>{"Labour"});
        EXPECT_EQ(Describe(*TaskFilterList()->FindByName("Early")), "Early|4|A|Priority 3 400");
        EXPECT_EQ(Describe(*TaskFilterList()->FindByName("Late")), "Late|9|A+B|Priority 5 600|Task Name 0 R*");
        EXPECT_EQ(TaskFilterList()->FindByName("Bad"), nullptr);
        if (c.dropped == 0) {
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(Shown());
        } else {
            EXPECT_EQ(Shown(), std::vector<std::string>{std::to_string(c.dropped) +
                                                        " filters of the filter library could not be read and were "
                                                        "left out."});
        }
        EXPECT_EQ(Contents("BAD.FLT"), bytes) << "reading leaves the file as it was";
    }
}

TEST_F(FilterLibraryTest, AFilterThatNamesItselfIsEmptiedInPlaceAndItsUsersKeepPointingAtIt)
{
    // "User" names "Selfish" before it is defined; "Selfish" then names itself.
    Put("SELF.FLT", Lines({"User", "4", "A", "Predecessors", "=", "Selfish", "", "Selfish", "5", "A", "Predecessors",
                           "=", "Selfish", "", "", ""}));
    ASSERT_TRUE(Open("SELF.FLT"));
    Filter* selfish = TaskFilterList()->FindByName("Selfish");
    Filter* user = TaskFilterList()->FindByName("User");
    ASSERT_NE(selfish, nullptr);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(selfish->CriterionCount(), 0);
    EXPECT_EQ(selfish->Id(), 5);
    EXPECT_EQ(user->CriterionAt(0)->values.front().filter, selfish);
}

// A merge reads ids next to the filters already there: an id another filter holds (a built-in's
// too) gives the one read a fresh id, and every filter field stays on its own filter.
TEST_F(FilterLibraryTest, AMergeWithCollidingIdsLeavesEveryFilterFieldOnItsOwnFilter)
{
    Filter& early = TaskFilter("Early", {{"Priority", "<", "400"}});
    Filter& late = TaskFilter("Late", {{"Early", "=", "No"}});
    const uint16_t earlyId = early.Id();
    DataRecord& record = *TaskPrototypeRecord();
    ASSERT_EQ(record.FilterOfField(late.CriterionAt(0)->field), &early);
    const std::string id = std::to_string(earlyId);
    Put("MERGE.FLT",
        Lines({"Big", id.c_str(), "A", "Priority", ">", "600", "", "Huge", "1", "A", "Big", "=", "Yes", "", "", ""}));
    ASSERT_TRUE(Read("MERGE.FLT"));
    Filter* big = TaskFilterList()->FindByName("Big");
    Filter* huge = TaskFilterList()->FindByName("Huge");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(early.Id(), earlyId);
    EXPECT_EQ(BuiltInFilter(BuiltIn::AllTasks)->Id(), 1);
    std::vector<uint16_t> ids;
    for (int16_t i = 0; i < TaskFilterList()->Count(); ++i)
        ids.push_back(TaskFilterList()->At(i)->Id());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every id once";
    EXPECT_EQ(record.FilterOfField(late.CriterionAt(0)->field), &early);
    EXPECT_EQ(record.FilterOfField(huge->CriterionAt(0)->field), big);
    EXPECT_EQ(Passing(late), "Footings Walls Roof");
    EXPECT_EQ(Passing(*huge), "Walls Roof");
}

// A merge that gives a filter already there the id of the file turns the filter fields that
// named its old id to the new one.
TEST_F(FilterLibraryTest, AFilterRenumberedByAMergeKeepsTheFieldsThatNameIt)
{
    Filter& early = TaskFilter("Early", {{"Priority", "<", "400"}});
    Filter& late = TaskFilter("Late", {{"Early", "=", "No"}});
    Put("RENUMBER.FLT", Lines({"Early", "40", "A", "Priority", "<", "600", "", "", ""}));
    ASSERT_TRUE(Read("RENUMBER.FLT"));
    EXPECT_EQ(early.Id(), 40);
    EXPECT_EQ(TaskPrototypeRecord()->FilterOfField(late.CriterionAt(0)->field), &early);
    EXPECT_EQ(Passing(late), "Walls Roof");
}

// Lines of text hold no NUL: a name line of NULs is a blank line, which ends the section,
// not a filter without a name.
TEST_F(FilterLibraryTest, ANulEndsALine)
{
    const std::string nul(1, '\0');
    Put("NUL.FLT", "Early\r\n4\r\nA\r\nPriority\r\n<\r\n400\r\n\r\n" + nul + nul + "\r\n" +
                       "Labour\r\n4\r\nA\r\nType\r\n=\r\nLABOR\r\n\r\n");
    ASSERT_TRUE(Open("NUL.FLT"));
    EXPECT_EQ(UserNames(*TaskFilterList()), std::vector<std::string>{"Early"});
    EXPECT_EQ(UserNames(*ResourceFilterList()), std::vector<std::string>{"Labour"});
}

// A value naming a filter by a blank text (a range's missing bound, an empty list item) makes
// no filter: one without a name would end its section when written.
TEST_F(FilterLibraryTest, NoFilterIsMadeWithABlankName)
{
    FilterList& tasks = *TaskFilterList();
    EXPECT_EQ(tasks.FindOrAdd(""), nullptr);
    EXPECT_EQ(tasks.FindOrAdd("  "), nullptr);
    FilterCriterion criterion;
    DataRecord& record = *TaskPrototypeRecord();
    ErrorReport report;
    ASSERT_TRUE(criterion.ParseField("Predecessors", record, report));
    EXPECT_FALSE(criterion.ParseValues("Early-", record, report, false));
    for (int16_t i = 0; i < tasks.Count(); ++i)
        EXPECT_FALSE(tasks.At(i)->Name().empty());
    Put("BLANK.FLT", Lines({"Chain", "4", "A", "Predecessors", "=", "Early-", "", "", ""}));
    ASSERT_TRUE(Open("BLANK.FLT"));
    EXPECT_TRUE(UserNames(tasks).empty()) << ::testing::PrintToString(UserNames(tasks));
}

// A list field (predecessors, successors, resources) has no empty value that its values text
// gives back: its criterion takes none, instead of one written as "0" and read back as a filter.
TEST_F(FilterLibraryTest, AListFieldTakesNoEmptyValue)
{
    DataRecord& record = *TaskPrototypeRecord();
    for (const char* field : {"Resources", "Predecessors", "Successors"}) {
        SCOPED_TRACE(field);
        FilterCriterion criterion;
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseField(field, record, report));
        EXPECT_FALSE(criterion.ParseValues("", record, report, false));
        EXPECT_EQ(report.Id(), 123);
    }
    FilterCriterion priority;
    ErrorReport report;
    ASSERT_TRUE(priority.ParseField("Priority", record, report));
    EXPECT_TRUE(priority.ParseValues("", record, report, false)) << "other fields keep their empty value";
}

// A criterion may use a filter as its field or compare with one, and the list may hold that user
// before the filter (a definition edited after both were made, or a file read earlier): its block
// is written first and must still be read, in its place, on the filters it used.
TEST_F(FilterLibraryTest, AFilterUsedAsAFieldBeforeItsBlockIsReadInItsPlace)
{
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> described;
        int dropped;
    };
    const Case cases[] = {
        {"the user's id is taken by the block after it",
         Lines({"User", "7", "A", "Early", "=", "Yes", "", "Early", "4", "A", "Priority", "<", "400", "", ""}),
         {"User|7|A|Early 0 Yes", "Early|4|A|Priority 3 400"},
         0},
        {"a chain, each using the next",
         Lines({"One", "4", "A", "Two", "=", "Yes", "", "Two", "5", "A", "Three", "=", "No", "", "Three", "6", "A",
                "Priority", "<", "400", "", ""}),
         {"One|4|A|Two 0 Yes", "Two|5|A|Three 0 No", "Three|6|A|Priority 3 400"},
         0},
        {"a value comparing with a filter written after it",
         Lines({"Base", "5", "A", "Priority", "<", "400", "", "User", "4", "A", "Base", "=", "Later", "", "Later", "6",
                "A", "Priority", ">", "600", "", ""}),
         {"Base|5|A|Priority 3 400", "User|4|A|Base 0 Later", "Later|6|A|Priority 5 600"},
         0},
        {"a field named nowhere in the file",
         Lines({"User", "4", "A", "Nowhere", "=", "Yes", "", "Early", "5", "A", "Priority", "<", "400", "", ""}),
         {"Early|5|A|Priority 3 400"},
         1},
        {"a waiting block whose filter a later value names stays, empty",
         Lines({"User", "4", "A", "Nowhere", "=", "Yes", "", "Chain", "5", "A", "Predecessors", "=", "User", "", ""}),
         {"User|4|", "Chain|5|A|Predecessors 0 User"},
         1},
        {"a later block of the same name is the one taken",
         Lines({"User", "4", "A", "Early", "=", "Yes", "", "User", "6", "A", "Priority", ">", "5", "", "Early", "5",
                "A", "Priority", "<", "400", "", ""}),
         {"User|6|A|Priority 5 5", "Early|5|A|Priority 3 400"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.clear();
        Put("FIELD.FLT", c.bytes);
        ASSERT_TRUE(Open("FIELD.FLT"));
        std::vector<std::string> described;
        for (int16_t i = 0; i < TaskFilterList()->Count(); ++i)
            if (!TaskFilterList()->At(i)->IsFixed())
                described.push_back(Describe(*TaskFilterList()->At(i)));
        EXPECT_EQ(described, c.described);
        EXPECT_EQ(boxes.size(), c.dropped == 0 ? 0u : 1u) << ::testing::PrintToString(Shown());
        if (c.dropped == 0) {
            // Written back and read again, the list is the same.
            const std::string written = Write("AGAIN.FLT");
            ASSERT_TRUE(Open("AGAIN.FLT"));
            EXPECT_EQ(Write("AGAIN.FLT"), written);
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(Shown());
        }
    }
    // Made in the list: a filter edited to use one made after it.
    ASSERT_TRUE(ResetFilterLibrary().ok());
    Filter& user = TaskFilter("User", {{"Priority", ">", "5"}});
    Filter& early = TaskFilter("Early", {{"Priority", "<", "400"}});
    ErrorReport report;
    ASSERT_TRUE(user.CriterionAt(0)->ParseField("Early", *TaskPrototypeRecord(), report));
    ASSERT_TRUE(user.CriterionAt(0)->ParseOperator("=", *TaskPrototypeRecord(), report));
    ASSERT_TRUE(user.CriterionAt(0)->ParseValues("Yes", *TaskPrototypeRecord(), report, false));
    const std::string before = Describe(user) + " " + Describe(early);
    const std::string passing = Passing(early);
    ASSERT_FALSE(passing.empty());
    Write("EDITED.FLT");
    ASSERT_TRUE(Open("EDITED.FLT"));
    EXPECT_EQ(UserNames(*TaskFilterList()), (std::vector<std::string>{"User", "Early"}));
    EXPECT_EQ(Describe(*TaskFilterList()->FindByName("User")) + " " + Describe(*TaskFilterList()->FindByName("Early")),
              before);
    EXPECT_EQ(Passing(*TaskFilterList()->FindByName("User")), passing);
}

TEST_F(FilterLibraryTest, AValueTypedWholeToTheFieldsWidthIsReadBack)
{
    // Fourteen digits fill a decimal field's typed width and are written with two decimals
    // more; the filter saved so opens again, as it was.
    Put("WIDE.FLT", Lines({"Wide", "6", "A", "Formula 8", "<", "88888888888888", "", ""}));
    ASSERT_TRUE(Open("WIDE.FLT"));
    Filter* wide = TaskFilterList()->FindByName("Wide");
    ASSERT_NE(wide, nullptr);
    const std::string described = Describe(*wide);
    EXPECT_EQ(described, "Wide|6|A|Formula 8 3 88888888888888.00");
    Write("AGAIN.FLT");
    ASSERT_TRUE(Open("AGAIN.FLT"));
    wide = TaskFilterList()->FindByName("Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(Describe(*wide), described);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(Shown());
}


}  // namespace
}  // namespace filtertest
