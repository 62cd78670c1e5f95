// Outline/code conversion on a project's WBS and OBS outlines: codes made from the outline,
// the outline rebuilt from the codes, and both taken back by Undo.
#include "model/outline_convert.h"

#include "../model_test_support.h"
#include "model/project_list.h"

#include <string>
#include <vector>

using namespace modeltest;

namespace {

// The code structures are made after the model and destroyed before it. Each test gets new ones,
// so a change to a level or a start string does not reach the next test.
class OutlineConvertTest : public ModelFixture {
protected:
    // Set in the constructor so that it is in place before SetUp() builds the model.
    OutlineConvertTest() { levels_ = 10; }
    void SetUp() override
    {
        ModelFixture::SetUp();
        CreateCodeStructures();
    }
    void TearDown() override
    {
        DestroyCodeStructures();
        ModelFixture::TearDown();
    }

    // Tasks at the given WBS levels (each at most one deeper than the one before).
    std::vector<Task*> TasksAtLevels(const std::vector<int>& levels)
    {
        std::vector<Task*> tasks;
        for (size_t i = 0; i < levels.size(); ++i)
            tasks.push_back(AddTask(("T" + std::to_string(i)).c_str()));
        // Suspended during the setup moves, so that the Undo in a test takes back the conversion
        // and not an indent.
        manager().Suspend();
        for (size_t i = 0; i < levels.size(); ++i)
            for (int l = 1; l < levels[i]; ++l)
                EXPECT_TRUE(project_->wbsOutline.Indent(&tasks[i]->wbsNode));
        manager().Resume();
        return tasks;
    }
    // Walks the outline and searches the sheet for the task that holds each node, since the name
    // is read from the task. A node that belongs to no task in the sheet adds no name, so the list
    // could then be shorter than that of WbsOrderLevels().
    std::vector<std::string> WbsOrderNames() const
    {
        std::vector<std::string> names;
        for (OutlineNode* node = project_->wbsOutline.head; node; node = node->next)
            for (Task* t = project_->firstSheet; t; t = t->nextInSheet)
                if (&t->wbsNode == node)
                    names.push_back(t->taskName.Text());
        return names;
    }
    std::vector<int> WbsOrderLevels() const
    {
        std::vector<int> levels;
        for (OutlineNode* node = project_->wbsOutline.head; node; node = node->next)
            levels.push_back(node->level);
        return levels;
    }
};

TEST_F(OutlineConvertTest, CodesFromTheOutlineFollowTheLevels)
{
    const std::vector<Task*> tasks = TasksAtLevels({1, 2, 2, 1, 2});
    project_->SetSaved(true);
    ASSERT_TRUE(RunCodeConversion(CodeKind::Wbs, ConvertDirection::OutlineToCode, nullptr));
    // Level 2 starts again at 0 below each level 1 task: A has A0 and A1, B has B0.
    const char* expected[] = {"A", "A0", "A1", "B", "B0"};
    for (size_t i = 0; i < tasks.size(); ++i)
        EXPECT_STREQ(tasks[i]->wbsCode.Text(), expected[i]) << i;
    EXPECT_FALSE(project_->IsSaved());
    // The OBS codes are another kind's.
    EXPECT_STREQ(tasks[1]->obsCode.Text(), "");

    // A single Undo must clear the codes of all five tasks, so the conversion has to be recorded
    // as one step.
    manager().Undo();
    for (Task* task : tasks)
        EXPECT_STREQ(task->wbsCode.Text(), "");
}

TEST_F(OutlineConvertTest, TheOutlineFromTheCodesSortsAndNests)
{
    // The outline starts flat, so the nesting checked below can come from the codes alone.
    const std::vector<Task*> tasks = TasksAtLevels({1, 1, 1, 1, 1});
    const char* codes[] = {"B0", "A", "A1", "B", "A0"};
    for (size_t i = 0; i < tasks.size(); ++i)
        tasks[i]->wbsCode = codes[i];
    ASSERT_TRUE(RunCodeConversion(CodeKind::Wbs, ConvertDirection::CodeToOutline, nullptr));
    // Sorted, the codes are A, A0, A1, B, B0, which belong to T1, T4, T2, T3 and T0. One-part
    // codes go to level 1 and two-part codes to level 2.
    EXPECT_EQ(WbsOrderNames(), (std::vector<std::string>{"T1", "T4", "T2", "T3", "T0"}));
    EXPECT_EQ(WbsOrderLevels(), (std::vector<int>{1, 2, 2, 1, 2}));
    EXPECT_EQ(tasks[4]->wbsNode.parent, &tasks[1]->wbsNode);  // A0 under A
    EXPECT_EQ(tasks[0]->wbsNode.parent, &tasks[3]->wbsNode);  // B0 under B
    EXPECT_EQ(tasks[3]->wbsNode.parent, nullptr);
    // The rebuild has to move the tail along with the links; the last node is now T0 with B0.
    EXPECT_EQ(project_->wbsOutline.tail, &tasks[0]->wbsNode);

    manager().Undo();
    EXPECT_EQ(WbsOrderNames(), (std::vector<std::string>{"T0", "T1", "T2", "T3", "T4"}));
    EXPECT_EQ(WbsOrderLevels(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(project_->wbsOutline.tail, &tasks[4]->wbsNode);
}

// An outline of codes alone, which keeps what the conversion asked of it.
class CodeTable : public CodedOutline {
public:
    // Members are initialised in the order of their declaration, so codes must stay declared
    // before levels, which takes its size from it. The records start at level 1.
    explicit CodeTable(std::vector<std::string> c) : codes(std::move(c)), levels(codes.size(), 1) {}
    int32_t RecordCount() const override { return int32_t(codes.size()); }
    std::string Code(int32_t i) const override { return codes[size_t(i)]; }
    void SetCode(int32_t i, const std::string& code) override { codes[size_t(i)] = code; }
    uint8_t Level(int32_t i) const override { return levels[size_t(i)]; }
    // Keeps the result instead of applying it. o lists record indexes in their new order and l
    // runs parallel to it, so l[k] is the level of record o[k], not of record k.
    void Rebuild(const std::vector<int32_t>& o, const std::vector<uint8_t>& l) override
    {
        order = o;
        levels = l;
    }
    void RecordOutlineUndo() override {}
    void RecordCodeUndo() override {}
    void MarkChanged() override {}
    std::vector<std::string> codes;
    std::vector<uint8_t> levels;
    std::vector<int32_t> order;
};

struct LevelCase {
    const char* name;
    std::vector<std::string> codes;
    std::vector<int32_t> order;
    std::vector<uint8_t> levels;
};

TEST(DeriveOutlineFromCodes, LevelsAreRelativeToTheFirstAndDeepenByOneAtMost)
{
    const CodeStructure structure;
    // In the second row the sorted codes are A0, A1, A1B, B with depths 2, 2, 3, 1. A0 comes first
    // and makes depth 2 the base, so the levels are 1, 1, 2, and B, which is above the base, is
    // held at 1. In the first row A0B is two deeper than A but gets level 2, one more than its
    // predecessor.
    const LevelCase cases[] = {
        {"two levels deeper is one", {"A", "A0B"}, {0, 1}, {1, 2}},
        {"the first fixes the base", {"A1", "B", "A0", "A1B"}, {2, 0, 3, 1}, {1, 1, 2, 1}},
        {"equal codes keep their order", {"A0", "A", "A"}, {1, 2, 0}, {1, 1, 2}},
        {"no codes at all stay in order", {"", ""}, {0, 1}, {1, 1}},
    };
    for (const LevelCase& c : cases) {
        CodeTable table(c.codes);
        DeriveOutlineFromCodes(table, structure);
        EXPECT_EQ(table.order, c.order) << c.name;
        EXPECT_EQ(table.levels, c.levels) << c.name;
    }
}

TEST(DeriveCodesFromOutline, CodesFollowTheStartStringAndSeparators)
{
    CodeStructure structure;
    structure.SetStartString("P");
    // The separator belongs to level 1 but appears only once a deeper part follows: "PA" stands
    // without it, "PA.01" has it.
    structure.Level(0).separator = '.';
    structure.Level(1).text = "01";
    CodeTable table({"", "", "", "", ""});
    // The second level starts at "01" and keeps its two digits: PA.01, PA.02, then PB.01 under the
    // next parent.
    table.levels = {1, 2, 2, 1, 2};
    EXPECT_EQ(DeriveCodesFromOutline(table, structure), 0);
    EXPECT_EQ(table.codes, (std::vector<std::string>{"PA", "PA.01", "PA.02", "PB", "PB.01"}));
}

TEST_F(OutlineConvertTest, ObsConversionWorksOnTheObsOutline)
{
    // The codes B, A0, A sort to A, A0, B, so T2 becomes the head with T1 below it and T0 comes
    // last.
    std::vector<Task*> tasks = TasksAtLevels({1, 1, 1});
    tasks[0]->obsCode = "B";
    tasks[1]->obsCode = "A0";
    tasks[2]->obsCode = "A";
    ASSERT_TRUE(RunCodeConversion(CodeKind::Obs, ConvertDirection::CodeToOutline, nullptr));
    EXPECT_EQ(project_->obsOutline.head, &tasks[2]->obsNode);
    EXPECT_EQ(tasks[1]->obsNode.level, 2);
    EXPECT_EQ(tasks[1]->obsNode.parent, &tasks[2]->obsNode);
    // The WBS outline is untouched.
    EXPECT_EQ(project_->wbsOutline.head, &tasks[0]->wbsNode);
    EXPECT_EQ(tasks[1]->wbsNode.level, 1);
}

TEST_F(OutlineConvertTest, AFullLevelRepeatsItsLastCodeAndWarnsOnce)
{
    CodeStructure& wbs = *GetCodeStructure(CodeKind::Wbs);
    // Starting at "Y" leaves room for two codes, Y and Z. The first task takes Y, the second Z,
    // and the third and fourth repeat Z.
    wbs.Level(0).text = "Y";
    std::vector<Task*> tasks = TasksAtLevels({1, 1, 1, 1});
    ASSERT_TRUE(RunCodeConversion(CodeKind::Wbs, ConvertDirection::OutlineToCode, nullptr));
    EXPECT_STREQ(tasks[1]->wbsCode.Text(), "Z");
    EXPECT_STREQ(tasks[2]->wbsCode.Text(), "Z");
    EXPECT_STREQ(tasks[3]->wbsCode.Text(), "Z");
    // Two tasks find the level full, yet a single message is shown for the whole run.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("full"), std::string::npos);
}

TEST_F(OutlineConvertTest, NothingToConvertWithoutAnActiveProjectOrRbsOutline)
{
    // No RBS outline is registered in this test, so there is nothing to convert even with a
    // project active.
    EXPECT_FALSE(RunCodeConversion(CodeKind::Rbs, ConvertDirection::OutlineToCode, nullptr));
    Project* active = OpenProjects()->active;
    // The active project is taken away for one call and put back below; the check between is an
    // EXPECT, so that line is reached even on failure.
    OpenProjects()->active = nullptr;
    EXPECT_FALSE(RunCodeConversion(CodeKind::Wbs, ConvertDirection::OutlineToCode, nullptr));
    OpenProjects()->active = active;
}

// The RBS outline comes from the resource layer through the registration; this one keeps its
// codes in a table the test reads afterwards.
std::vector<std::string> rbsCodes;
// Kept outside the outline, as the conversion gets its own object from the factory and the test
// never holds it. The test has to reset it before a run.
int rbsChanges = 0;

class TableOutline : public CodedOutline {
public:
    int32_t RecordCount() const override { return int32_t(rbsCodes.size()); }
    std::string Code(int32_t i) const override { return rbsCodes[size_t(i)]; }
    void SetCode(int32_t i, const std::string& code) override { rbsCodes[size_t(i)] = code; }
    // Puts each record one level below the one before: levels 1, 2, 3 for the three records.
    uint8_t Level(int32_t i) const override { return uint8_t(i + 1); }
    void Rebuild(const std::vector<int32_t>&, const std::vector<uint8_t>&) override {}
    void RecordOutlineUndo() override {}
    void RecordCodeUndo() override {}
    void MarkChanged() override { ++rbsChanges; }
};

TEST_F(OutlineConvertTest, TheRbsKindRunsOnTheRegisteredOutline)
{
    rbsCodes = {"", "", ""};
    rbsChanges = 0;
    // The factory hands over a new outline with its ownership, while the codes stay in the table
    // and can be read after that object is gone.
    RegisterRbsCodedOutline([]() -> std::unique_ptr<CodedOutline> { return std::make_unique<TableOutline>(); });
    GetCodeStructure(CodeKind::Rbs)->SetStartString("R-");
    const bool converted = RunCodeConversion(CodeKind::Rbs, ConvertDirection::OutlineToCode, nullptr);
    // Unregistered before the first ASSERT. If that left the test earlier, the factory would stay
    // registered and the test that expects no RBS outline could find one.
    RegisterRbsCodedOutline(nullptr);
    ASSERT_TRUE(converted);
    // Each code extends its parent's: "R-" and "A", then "0" for level 2, then "A" for level 3.
    EXPECT_EQ(rbsCodes, (std::vector<std::string>{"R-A", "R-A0", "R-A0A"}));
    // The change is marked once for the conversion, not once for each of the three records.
    EXPECT_EQ(rbsChanges, 1);
}

}  // namespace
