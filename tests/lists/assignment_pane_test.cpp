// The Assignments pane on its own parent: the current task's assignments one a row, the entry
// row assigning a typed resource, the refusals of a resource already assigned and of a change
// between time-based and unit-based resources, and Clear recorded while changing nothing.
#include "lists/assignment_pane.h"

#include "frame/command_ids.h"
#include "list_fixture.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "resource/distribution_settings.h"
#include "resource/rate.h"
#include "resource/task_assignments.h"

namespace {

using namespace liststest;

// Sets up three resources, Mason 1, Joiner 2 and Crane 3, for tests that commit cells by row and
// field and then compare the task's assignment names, the messages and the Undo text. A test calls
// HouseTask and any Assign it needs first, then ShowPane, and only then Pane. Assignments fill the
// rows from 0 and the entry row comes after them, so a row number's meaning depends on how many
// are assigned. AssignmentActualsTest reuses all of this.
class AssignmentPaneTest : public ListSheetTest {
protected:
    void SetUp() override
    {
        ListSheetTest::SetUp();
        AddResource("Mason", 1);
        AddResource("Joiner", 2);
        Resource& crane = AddResource("Crane", 3);
        // The one resource set to unit-based here: changing Mason to number 3 crosses the two
        // kinds, changing him to number 2 does not.
        crane.workUnit = kUnitBased;
    }
    // The cast is unchecked, so ShowPane must have put an AssignmentPane in sheet before this is
    // called.
    AssignmentPane& Pane() { return static_cast<AssignmentPane&>(*sheet); }
    AssignmentPane& ShowPane() { return Show<AssignmentPane>(); }
    Task& HouseTask()
    {
        Project& project = AddProject("House", 2);
        OpenProjects()->active = &project;
        return *project.firstSheet;
    }
    // Gives the names in list order, so comparisons also check the order. Nth counts from 1 and
    // its null past the last entry ends the loop: with two assignments, Nth(3) stops it.
    static std::vector<std::string> Assigned(const Task& task)
    {
        std::vector<std::string> names;
        for (int16_t i = 1; TaskAssignment* entry = AssignmentList(task).Nth(i); ++i)
            names.emplace_back(static_cast<Assignment*>(entry)->resource->name.Text());
        return names;
    }
};

TEST_F(AssignmentPaneTest, WithoutACurrentTaskThePaneHasNoRowsAndCommitsShow1742)
{
    ShowPane();
    EXPECT_EQ(Pane().RowCount(), 0);
    // Drops anything said while the pane was being shown, so the comparison sees the commit's
    // message alone.
    messages.clear();
    // The commit answers true although nothing is assigned, unlike the refusals further down,
    // which answer false.
    EXPECT_TRUE(Pane().CommitCell("Mason", 0, ColumnOf(AssignmentField::ResourceName)));
    EXPECT_EQ(messages, std::vector<std::string>{"You have not entered tasks or selected a specific task"});
}

TEST_F(AssignmentPaneTest, ANameTypedIntoTheEmptyRowAssignsTheResourceInOneUndoStep)
{
    Task& task = HouseTask();
    ShowPane();
    // With a current task and no assignments there is one row, the entry row; without a task there
    // were none.
    EXPECT_EQ(Pane().RowCount(), 1);
    EXPECT_TRUE(Pane().IsCellReadOnly(0, ColumnOf(AssignmentField::TotalUnits))) << "Total Units: not on the empty row";
    EXPECT_FALSE(Pane().IsCellReadOnly(0, ColumnOf(AssignmentField::ResourceName)));
    root.codes.clear();
    TypeInto(0, AssignmentField::ResourceName, "Mason");
    EXPECT_EQ(Assigned(task), std::vector<std::string>{"Mason"});
    EXPECT_EQ(Pane().RowCount(), 2);
    EXPECT_EQ(Cell(0, AssignmentField::ResourceName), "Mason");
    EXPECT_EQ(root.Count(24), 1);
    EXPECT_EQ(UndoText(), "Undo Edit New Assignment");
    Undo();
    // With the assignment gone, row 0 is the entry row again, so the next text typed there assigns
    // anew instead of changing Mason's row.
    EXPECT_TRUE(Assigned(task).empty());
    // By number, on the entry row's Res#.
    TypeInto(0, AssignmentField::ResNumber, "2");
    EXPECT_EQ(Assigned(task), std::vector<std::string>{"Joiner"});
}

TEST_F(AssignmentPaneTest, AResourceAlreadyAssignedIsRefusedWith1354)
{
    Task& task = HouseTask();
    Assign(task, *Table().FindByNumber(1));
    Assign(task, *Table().FindByNumber(2));
    ShowPane();
    messages.clear();
    // Two assignments take rows 0 and 1, so row 2 is the entry row. This tries to add a duplicate;
    // the commit on row 1 tries to turn Joiner into one.
    EXPECT_FALSE(Pane().CommitCell("Mason", 2, ColumnOf(AssignmentField::ResourceName)));
    EXPECT_EQ(messages, std::vector<std::string>{"That resource has already been assigned to the current task."});
    messages.clear();
    EXPECT_FALSE(Pane().CommitCell("Mason", 1, ColumnOf(AssignmentField::ResourceName))) << "Joiner's row";
    EXPECT_EQ(messages, std::vector<std::string>{"That resource has already been assigned to the current task."});
    EXPECT_EQ(Assigned(task), (std::vector<std::string>{"Mason", "Joiner"}));
}

TEST_F(AssignmentPaneTest, ChangingToAUnitBasedResourceIsRefusedWith1355)
{
    Task& task = HouseTask();
    Assign(task, *Table().FindByNumber(1));
    ShowPane();
    messages.clear();
    // Typed in the Res# column, "3" is the Crane's number.
    EXPECT_FALSE(Pane().CommitCell("3", 0, ColumnOf(AssignmentField::ResNumber)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("between a time-based resource and a unit-based resource"), std::string::npos);
    EXPECT_EQ(Assigned(task), std::vector<std::string>{"Mason"});
    // To another time-based resource it goes.
    EXPECT_TRUE(Pane().CommitCell("2", 0, ColumnOf(AssignmentField::ResNumber)));
    EXPECT_EQ(Assigned(task), std::vector<std::string>{"Joiner"});
}

// Clear opens its group "Clear Assignment Data" like every Edit command, but a group without a
// change takes no undo level here, so the Undo item still names the step before.
TEST_F(AssignmentPaneTest, ClearChangesNothingAndLeavesTheUndoListAsItWas)
{
    Task& task = HouseTask();
    Assign(task, *Table().FindByNumber(1));
    ShowPane();
    // The cell text and the Undo text are read before Clear, as the state that must still hold
    // after it.
    const std::string before = Cell(0, AssignmentField::TotalUnits);
    const std::string undoBefore = UndoText();
    ASSERT_TRUE(Pane().SetCurrentCell(0, ColumnOf(AssignmentField::TotalUnits), false));
    // Covers row 0 from its first column to its last, so Clear is given the whole assignment and
    // not just the current cell.
    ASSERT_TRUE(Pane().SelectRange(0x0001, 0, 0, 0, Pane().ColumnCount() - 1, true));
    // Command answers true even though nothing changes, so only the comparisons below tell the
    // outcome.
    EXPECT_TRUE(Pane().Command(int16_t(kClearCommandId)));
    EXPECT_EQ(UndoText(), undoBefore);
    EXPECT_EQ(Cell(0, AssignmentField::TotalUnits), before);
    EXPECT_EQ(Assigned(task), std::vector<std::string>{"Mason"});
}

TEST_F(AssignmentPaneTest, DeletingAnAssignmentWithActualUsageAsksAndNoKeepsIt)
{
    Task& task = HouseTask();
    Assign(task, *Table().FindByNumber(1));
    // Setting the actual start is enough to make Delete ask; no actual work is spread here.
    static_cast<Assignment*>(AssignmentList(task).Nth(1))->actualStart = MakeDateTime(1993, 1, 4, 8);
    ShowPane();
    SelectRows(0, 0);
    // The reply has to be in place before the command, since the question is asked while Command
    // runs.
    answer = win::IDNO;
    messages.clear();
    EXPECT_TRUE(Pane().Command(buttons::Delete));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("have actual resource usage"), std::string::npos);
    EXPECT_EQ(Assigned(task), std::vector<std::string>{"Mason"});
    answer = win::IDYES;
    // The row is selected again, so the second Delete does not depend on the selection the refused
    // one left.
    SelectRows(0, 0);
    EXPECT_TRUE(Pane().Command(buttons::Delete));
    EXPECT_TRUE(Assigned(task).empty());
}

TEST_F(AssignmentPaneTest, DeleteRemovesTheSelectedAssignments)
{
    Task& task = HouseTask();
    Assign(task, *Table().FindByNumber(1));
    Assign(task, *Table().FindByNumber(2));
    ShowPane();
    SelectRows(0, 0);
    EXPECT_TRUE(Pane().Command(buttons::Delete));
    EXPECT_EQ(Assigned(task), std::vector<std::string>{"Joiner"});
    EXPECT_EQ(UndoText(), "Undo Delete Assignment");
    Undo();
    // Undo puts Mason back in first place and does not append him after Joiner.
    EXPECT_EQ(Assigned(task), (std::vector<std::string>{"Mason", "Joiner"}));
}

}  // namespace

namespace {

using namespace liststest;

// The same fixture under a suite name of its own.
class AssignmentActualsTest : public AssignmentPaneTest {};

TEST_F(AssignmentActualsTest, ActualUnitsOverUnevenActualsAskFirstAndCancelKeepsThem)
{
    Task& task = HouseTask();
    Assign(task, *Table().FindByNumber(1));
    auto* assignment = static_cast<Assignment*>(AssignmentList(task).Nth(1));
    // The actual work below is test data, so recording is off until Resume and leaves no undo
    // step.
    UndoManager::Instance()->Suspend();
    // Both days offer the same 480 working minutes. Monday takes 480 at rate 1.0; Tuesday takes
    // 120, and 120 / 480 gives its rate of 0.25.
    const Calendar* calendar = DefaultCalendarCell();
    // A full Monday, then a Tuesday at a quarter of the rate.
    (void)assignment->actual.Spread(int32_t(MakeDateTime(1993, 1, 4, 8)), int32_t(MakeDateTime(1993, 1, 4, 17)), 480.0,
                                    calendar, false, nullptr, 1.0, 1.0);
    (void)assignment->actual.Spread(int32_t(MakeDateTime(1993, 1, 5, 8)), int32_t(MakeDateTime(1993, 1, 5, 17)), 120.0,
                                    calendar, false, nullptr, 0.25, 0.25);
    UndoManager::Instance()->Resume();
    GetDistributionSettings().lumpSumEnterVariance = 1;
    // The question is about losing uneven actuals, so the two rates must really differ before the
    // entry is tried.
    ASSERT_TRUE(assignment->HasMixedActualRates());
    ShowPane();
    const std::string before = Cell(0, AssignmentField::ActualUnits);
    answer = win::IDCANCEL;
    messages.clear();
    // Cancel makes the commit answer false, and the cell must then show the text it had before.
    EXPECT_FALSE(Pane().CommitCell("3d", 0, ColumnOf(AssignmentField::ActualUnits)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("force your actual units to be uniform"), std::string::npos);
    EXPECT_EQ(Cell(0, AssignmentField::ActualUnits), before);
    GetDistributionSettings().lumpSumEnterVariance = 0;
}

}  // namespace
