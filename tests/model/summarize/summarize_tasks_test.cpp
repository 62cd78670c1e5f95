// Summarize Tasks: outlines collapsed to a level, with undo, across one or all projects.
#include "model/summarize_tasks.h"

#include "../model_test_support.h"
#include "model/project_list.h"

#include <string>

using namespace modeltest;

namespace {

// Collapses a six-task outline to a level and compares the flags as strings, one digit per task
// from A to F. Tasks at the chosen level are collapsed, those above it expanded, and deeper ones
// keep their flag. Building the outline edits the project, so SetUp marks it saved at the end and
// the tests can tell whether a call changed it. The order mode decides which outline is worked on,
// and the chosen level is kept outside the project.
class SummarizeTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        SetSummarizeLevel(kDefaultSummarizeLevel);
        // WBS: A(1) B(2) C(3) D(2) E(1) F(2); OBS: every task a root.
        const int levels[] = {1, 2, 3, 2, 1, 2};
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        manager().Suspend();
        for (int i = 0; i < 6; ++i) {
            tasks[i] = AddTask(names[i]);
            // Indent moves a task down one level at a time. The assertion leaves SetUp if an
            // indent is refused, so the loop cannot spin for ever.
            while (tasks[i]->wbsNode.level < levels[i])
                ASSERT_TRUE(project_->wbsOutline.Indent(&tasks[i]->wbsNode));
        }
        manager().Resume();
        project_->SetSaved(true);
    }

    // The collapsed flags of the WBS nodes, as "010000".
    std::string WbsFlags() const
    {
        std::string flags;
        for (Task* task : tasks)
            flags += char('0' + task->wbsNode.collapsed);
        return flags;
    }
    std::string ObsFlags() const
    {
        std::string flags;
        for (Task* task : tasks)
            flags += char('0' + task->obsNode.collapsed);
        return flags;
    }
    std::string Levels() const
    {
        std::string levels;
        for (Task* task : tasks)
            levels += char('0' + task->wbsNode.level);
        return levels;
    }
    // Writes the flags directly, without undo records and without touching the saved state.
    void SetWbsFlags(const std::string& flags)
    {
        for (std::size_t i = 0; i < flags.size(); ++i)
            tasks[i]->wbsNode.collapsed = uint8_t(flags[i] - '0');
    }
    int16_t VisibleWbsRows() const { return project_->wbsOutline.CountVisible(false, false); }

    Task* tasks[6] = {};
};

TEST_F(SummarizeTest, TheOutlineIsBuiltAsIntended)
{
    EXPECT_EQ(Levels(), "123212");
    EXPECT_EQ(VisibleWbsRows(), 6);
}

TEST_F(SummarizeTest, LevelsSetTheCollapsedFlagsOfTheWbsOutline)
{
    // Trace of level 2 from 111111: A and E at level 1 become 0, B, D and F at level 2 become 1,
    // and C at level 3 keeps its 1, giving 011101. C is then hidden under B, which leaves 5 rows.
    struct Case {
        int16_t level;
        const char* before;
        const char* after;
        int16_t visible;
    } cases[] = {
        {1, "000000", "100010", 2},                               // only the level-1 tasks stay visible
        {2, "100010", "010101", 5},                               // level 1 expanded, level 2 collapsed (C hidden)
        {2, "111111", "011101", 5},                               // deeper tasks than the level keep their flag (C)
        {3, "111111", "001000", 6}, {10, "111111", "000000", 6},  // every task above level 10 expanded
    };
    for (const Case& c : cases) {
        SetWbsFlags(c.before);
        // Set again in each round, so that the unsaved state seen below comes from this call.
        project_->SetSaved(true);
        EXPECT_TRUE(SummarizeProjectToLevel(*project_, c.level)) << c.level;
        EXPECT_EQ(WbsFlags(), c.after) << c.level;
        EXPECT_EQ(VisibleWbsRows(), c.visible) << c.level;
        EXPECT_FALSE(project_->IsSaved()) << c.level;
        EXPECT_EQ(ObsFlags(), "000000") << c.level;
        EXPECT_EQ(Levels(), "123212") << c.level;
    }
}

TEST_F(SummarizeTest, NothingToChangeLeavesTheProjectSaved)
{
    SetWbsFlags("100010");
    // The flags are already those of level 1, so the call reports no change.
    EXPECT_FALSE(SummarizeProjectToLevel(*project_, 1));
    EXPECT_TRUE(project_->IsSaved());
}

TEST_F(SummarizeTest, LevelsOutsideTheRangeChangeNothing)
{
    // The valid levels are 1 to 10. A refused level is not remembered either.
    for (int16_t level : {int16_t(0), int16_t(-1), int16_t(11)}) {
        EXPECT_FALSE(RunSummarizeTasks(*OpenProjects(), level, false)) << level;
        EXPECT_EQ(WbsFlags(), "000000") << level;
        EXPECT_EQ(SummarizeLevel(), kDefaultSummarizeLevel) << level;
    }
    EXPECT_TRUE(project_->IsSaved());
}

TEST_F(SummarizeTest, ObsOrderUsesTheObsOutlineAndSheetOrderNothing)
{
    project_->orderMode = ObsOrder;
    EXPECT_TRUE(SummarizeProjectToLevel(*project_, 1));
    // Every task is a root in this outline, so level 1 collapses all six, even without children.
    EXPECT_EQ(ObsFlags(), "111111");
    EXPECT_EQ(WbsFlags(), "000000");

    project_->orderMode = SheetOrder;
    project_->SetSaved(true);
    EXPECT_FALSE(SummarizeProjectToLevel(*project_, 2));
    EXPECT_EQ(ObsFlags(), "111111");
    EXPECT_EQ(WbsFlags(), "000000");
    EXPECT_TRUE(project_->IsSaved());
}

TEST_F(SummarizeTest, UndoAndRedoRestoreTheFlagsExactly)
{
    // A starts collapsed and C keeps its flag under level 2, so undo has to restore the individual
    // flags and could not simply expand everything.
    SetWbsFlags("101000");
    EXPECT_TRUE(RunSummarizeTasks(*OpenProjects(), 2, false));
    EXPECT_EQ(WbsFlags(), "011101");
    manager().Undo();
    EXPECT_EQ(WbsFlags(), "101000");
    EXPECT_EQ(Levels(), "123212");
    manager().Redo();
    EXPECT_EQ(WbsFlags(), "011101");
    EXPECT_EQ(Levels(), "123212");
    EXPECT_EQ(VisibleWbsRows(), 5);
}

TEST_F(SummarizeTest, TheChosenLevelIsRemembered)
{
    EXPECT_EQ(SummarizeLevel(), 10);
    EXPECT_TRUE(RunSummarizeTasks(*OpenProjects(), 3, true));
    EXPECT_EQ(SummarizeLevel(), 3);
}

TEST_F(SummarizeTest, AllProjectsOrTheActiveOneOnly)
{
    Project* other = new Project();
    ASSERT_NE(other, nullptr);
    manager().Suspend();
    Task* lone = new Task(other);
    other->AppendTask(lone);
    manager().Resume();
    OpenProjects()->Add(other);
    ASSERT_EQ(OpenProjects()->active, project_);

    // False limits the command to the active project, so the other project's task stays expanded.
    EXPECT_TRUE(SummarizeToLevel(*OpenProjects(), 1, false));
    EXPECT_EQ(lone->wbsNode.collapsed, 0);
    EXPECT_EQ(WbsFlags(), "100010");

    // The active project is already at level 1; the change reported here comes from the other
    // project.
    EXPECT_TRUE(SummarizeToLevel(*OpenProjects(), 1, true));
    EXPECT_EQ(lone->wbsNode.collapsed, 1);

    // The project leaves the open list before it is deleted, so the list is not left pointing at
    // freed memory.
    OpenProjects()->UnlinkWithoutUndo(other);
    delete lone;
    delete other;
}

}  // namespace
