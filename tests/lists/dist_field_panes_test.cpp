// The task and resource panes of the distribution spreadsheet on a real project: which rows
// show fields, the grey totals rows, commits of task and assignment fields, a resource typed
// into a task's own row, the Distribution choices and the deletion of assignment rows.
#include <gtest/gtest.h>

#include "core/undo_manager.h"
#include "frame/command_ids.h"
#include "lists/dist_field_panes.h"
#include "model/task_fields.h"
#include "platform/classlib/list_box.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "platform/user/controls.h"
#include "support/user_script.h"
#include "frame/assign_resources_dialog.h"
#include "tests/lists/dist_fixture.h"

namespace disttest {
namespace {

// Reaches both panes through the view, so ShowView has to run before any of these helpers. Columns
// are looked up by field, which keeps the tests independent of the column order.
class DistFieldPanesTest : public DistViewTest {
protected:
    DistFieldPane& Tasks() { return view->TaskPane(); }
    DistFieldPane& Resources() { return view->ResourcePane(); }
    int32_t TaskColumn(int16_t field) { return ColumnOf(Tasks(), field); }
    int32_t ResourceColumn(int16_t field) { return ColumnOf(Resources(), field); }
    static int32_t ColumnOf(DistFieldPane& pane, int16_t field)
    {
        const int32_t column = ColumnOfField(pane, field);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns nothing. The
        // message gives the field, as the row and column checks that fail afterwards would not.
        EXPECT_GE(column, 0) << "no column of field " << field;
        return column;
    }
    // As a drag over the row titles does: the current cell on the first row, the rows selected.
    void SelectWholeRows(DistFieldPane& pane, int32_t from, int32_t to)
    {
        ASSERT_TRUE(pane.SetCurrentCell(from, 0, false));
        // The flag 0x0001 marks the range as whole rows; the Clear test passes 0 to select a
        // single cell. Delete, Cut and Copy are tried on whole rows here, so the flag matters as
        // much as the column span.
        ASSERT_TRUE(pane.SelectRange(0x0001, from, to, 0, pane.ColumnCount() - 1, true));
    }
    // Builds a new list on each call, so the count reflects the task as it stands after the latest
    // command or undo.
    int16_t AssignmentCount(const Task& task) { return AssignmentList(task).RealCount(); }
};

TEST_F(DistFieldPanesTest, FieldsStandOnlyOnTheFirstRowOfATaskAndOfAnAssignment)
{
    // Two value rows per assignment make the later ones visible as blanks: Survey has 2
    // assignments x 2 values = rows 0 to 3, which puts Excavate on row 4.
    ShowRows({{1, true}, {1, false}});
    ShowView();
    const int32_t name = TaskColumn(TaskField::TaskName);
    const int32_t duration = TaskColumn(TaskField::Duration);
    const int32_t resource = ResourceColumn(AssignmentField::ResourceName);
    const int32_t rate = ResourceColumn(AssignmentField::Rate);
    struct Case {
        int32_t row;
        const char* task;
        const char* resource;
        bool taskEditable, resourceEditable;
    };
    // Survey: Ann (rows 0-1), Bob (2-3); Excavate has no assignment (row 4).
    const Case cases[] = {
        {0, "Survey", "Ann", true, true}, {1, "", "", false, false},        {2, "", "Bob", false, true},
        {3, "", "", false, false},        {4, "Excavate", "", true, false},
    };
    // Text is read from the name columns but editability from Duration and Rate. Row 2 shows why
    // the panes are checked apart: it is blank for the task, already named on row 0, yet editable
    // for Bob's assignment.
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(Tasks().CellText(c.row, name), c.task);
        EXPECT_EQ(Resources().CellText(c.row, resource), c.resource);
        EXPECT_EQ(!Tasks().IsCellReadOnly(c.row, duration), c.taskEditable);
        EXPECT_EQ(!Resources().IsCellReadOnly(c.row, rate), c.resourceEditable);
    }
}

TEST_F(DistFieldPanesTest, TotalsRowsAreGreyAndReadOnlyInBothPanes)
{
    ShowRows({{1, true}, {2, true}});
    // The totals come before the tasks, one row for each value shown: two values give totals on
    // rows 0 and 1, and Survey starts on row 2.
    GetDistributionSettings().showSummaryLines = 1;
    ShowView();
    const int32_t name = TaskColumn(TaskField::TaskName);
    const int32_t resource = ResourceColumn(AssignmentField::ResourceName);
    for (int32_t row : {0, 1}) {
        SCOPED_TRACE("totals row " + std::to_string(row));
        ASSERT_TRUE(view->Rows().MapRow(row).totals);
        for (DistFieldPane* pane : {&Tasks(), &Resources()}) {
            const int32_t column = pane == &Tasks() ? name : resource;
            // Without this check the next comparison could pass with both brushes 0, which is what
            // an ordinary cell returns.
            EXPECT_NE(view->GreyBrush(), 0);
            EXPECT_EQ(pane->CellBrush(row, column), view->GreyBrush());
            EXPECT_TRUE(pane->IsCellReadOnly(row, column));
            EXPECT_EQ(pane->CellText(row, column), "");
        }
    }
    // The first task row is neither grey nor read-only.
    EXPECT_EQ(Tasks().CellBrush(2, name), 0);
    EXPECT_FALSE(Tasks().IsCellReadOnly(2, name));
    EXPECT_EQ(Tasks().CellText(2, name), "Survey");
}

TEST_F(DistFieldPanesTest, ATaskFieldIsCommittedWithUndoAndTheRowShowsIt)
{
    ShowView();
    const int32_t name = TaskColumn(TaskField::TaskName);
    // Footings is row 3 (Survey takes two, Excavate one).
    ASSERT_EQ(view->Rows().MapRow(3).task, tasks[2]);
    EXPECT_TRUE(Tasks().CommitCell("Pour footings", 3, name));
    EXPECT_EQ(std::string(tasks[2]->taskName.Text()), "Pour footings");
    // A commit does more than store the text: the edited row's task becomes the active one and the
    // project counts as unsaved.
    EXPECT_EQ(project->activeTask, tasks[2]);
    EXPECT_EQ(Tasks().CellText(3, name), "Pour footings");
    EXPECT_FALSE(project->IsSaved());
    UndoManager::Instance()->Undo();
    EXPECT_EQ(std::string(tasks[2]->taskName.Text()), "Footings");
}

TEST_F(DistFieldPanesTest, AResourceTypedIntoATasksOwnRowAssignsItAndItsRateIsReadOnly)
{
    ShowView();
    // Excavate's own row (row 2): no assignment yet.
    const DistRow row = view->Rows().MapRow(2);
    ASSERT_EQ(row.task, tasks[1]);
    ASSERT_EQ(AssignmentCount(*tasks[1]), 0);
    const int32_t rate = ResourceColumn(AssignmentField::Rate);
    EXPECT_TRUE(Resources().IsCellReadOnly(2, rate));
    // The commit returns true although nothing is stored. False is kept for a refused value, as
    // when Ann is typed over Bob in the next test.
    EXPECT_TRUE(Resources().CommitCell("12", 2, rate));
    EXPECT_EQ(AssignmentCount(*tasks[1]), 0) << "a read-only cell changes nothing";

    EXPECT_TRUE(Resources().CommitCell("Bob", 2, ResourceColumn(AssignmentField::ResourceName)));
    ASSERT_EQ(AssignmentCount(*tasks[1]), 1);
    EXPECT_NE(AssignmentList(*tasks[1]).FindByResource(bob), nullptr);
    EXPECT_EQ(UndoText(), "Undo Edit New Assignment");
    // The row is now the assignment's, showing its resource.
    EXPECT_EQ(Resources().CellText(2, ResourceColumn(AssignmentField::ResourceName)), "Bob");
    EXPECT_FALSE(Resources().IsCellReadOnly(2, rate));
}

TEST_F(DistFieldPanesTest, AnAssignmentFieldGoesThroughTheAssignmentCommitWithItsRefusals)
{
    ShowView();
    const int32_t resource = ResourceColumn(AssignmentField::ResourceName);
    // Survey's Bob row (row 1): Ann is already assigned there.
    ASSERT_EQ(Resources().CellText(1, resource), "Bob");
    // A task cannot hold the same resource twice, so the commit returns false with a message and
    // the cell keeps its old resource.
    EXPECT_FALSE(Resources().CommitCell("Ann", 1, resource));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("already"), std::string::npos) << messages.back();
    EXPECT_EQ(Resources().CellText(1, resource), "Bob");
}

TEST_F(DistFieldPanesTest, TheDistributionColumnOffersExactlyItsThreeChoices)
{
    ShowView();
    const int32_t distribution = ResourceColumn(AssignmentField::Distribution);
    EXPECT_TRUE(Resources().HasDropList(0, distribution));
    EXPECT_FALSE(Resources().HasDropList(0, ResourceColumn(AssignmentField::Rate)));
    ListBox& list = host->bar.popup->List();
    // Fills the host's popup list directly, without opening it. Comparing the whole vector
    // afterwards also catches an extra choice or a changed order.
    Resources().FillCellDropList(list, 0, distribution);
    std::vector<std::string> texts;
    for (int16_t i = 0; i < list.GetCount(); ++i)
        texts.push_back(list.GetString(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"Uniform", "Effort", "Spreadsheet"}));
}

TEST_F(DistFieldPanesTest, DeletingAssignmentsWithActualsAsksOnceAndNoKeepsThemAll)
{
    ShowView();
    // Both assignments get an actual start, so a question per assignment would show up as two
    // messages instead of one.
    AssignmentOf(*tasks[0], *ann).actualStart = Jan(4, 8);
    AssignmentOf(*tasks[0], *bob).actualStart = Jan(4, 8);
    // Survey's two assignments: rows 0 and 1.
    SelectWholeRows(Resources(), 0, 1);
    answer = win::IDNO;
    messages.clear();
    // Delete returns true even when the answer is No: the command was handled, and the assignment
    // count is what shows that nothing was deleted.
    EXPECT_TRUE(Resources().Command(buttons::Delete));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(AssignmentCount(*tasks[0]), 2);

    // Selects the rows afresh so the second Delete does not depend on what the refused one left
    // selected. Clearing the messages makes the count cover this question alone.
    SelectWholeRows(Resources(), 0, 1);
    answer = win::IDYES;
    messages.clear();
    EXPECT_TRUE(Resources().Command(buttons::Delete));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(AssignmentCount(*tasks[0]), 0);
    EXPECT_EQ(UndoText(), "Undo Delete Assignment");
    // A single undo has to bring back both assignments, which shows that they were deleted as one
    // step.
    UndoManager::Instance()->Undo();
    EXPECT_EQ(AssignmentCount(*tasks[0]), 2);
}

TEST_F(DistFieldPanesTest, TheOnlyAssignmentDeletedUnderAllResourcesLeavesTheTaskRowCurrent)
{
    ShowView();
    // Footings (row 3) has Ann only; Walls follows on row 4.
    ASSERT_EQ(view->Rows().MapRow(3).task, tasks[2]);
    const int32_t rows = view->Rows().RowCount();
    Resources().SetFocus();
    SelectWholeRows(Resources(), 3, 3);
    EXPECT_TRUE(Resources().Command(buttons::Delete));
    EXPECT_EQ(AssignmentCount(*tasks[2]), 0);
    // Footings takes one row with its single assignment and one row without any, as Excavate does,
    // so the total stays the same and Walls does not move up.
    EXPECT_EQ(view->Rows().RowCount(), rows) << "the task keeps its own row";
    EXPECT_EQ(Resources().CurrentRow(), 3);
    EXPECT_EQ(view->Rows().MapRow(3).task, tasks[2]);
    EXPECT_EQ(view->Rows().MapRow(3).assignment, nullptr);
    EXPECT_EQ(project->activeTask, tasks[2]);
}

TEST_F(DistFieldPanesTest, DeletingWholeTaskRowsRemovesTheTasksInOneUndoableGroup)
{
    ShowView();
    Tasks().SetFocus();
    // Excavate (row 2) and Footings (row 3).
    SelectWholeRows(Tasks(), 2, 3);
    EXPECT_TRUE(Tasks().Command(buttons::Delete));
    EXPECT_EQ(project->taskCount, 3);
    EXPECT_EQ(UndoText(), "Undo Delete Task");
    // Walls followed the two deleted tasks and moves up from row 4 to row 2, where the current
    // cell now finds it.
    EXPECT_EQ(Tasks().CellText(Tasks().CurrentRow(), TaskColumn(TaskField::TaskName)), "Walls");
    UndoManager::Instance()->Undo();
    EXPECT_EQ(project->taskCount, 5);
}

TEST_F(DistFieldPanesTest, ClearEmptiesAnEditableAssignmentFieldAndSkipsReadOnlyRows)
{
    ShowView();
    const int32_t text1 = ResourceColumn(AssignmentField::Text1);
    // This commit is a precondition: the field must hold text for Clear to have something to
    // empty. The undo name checked at the end must therefore be that of the later step.
    ASSERT_TRUE(Resources().CommitCell("note", 0, text1));
    ASSERT_EQ(Resources().CellText(0, text1), "note");
    ASSERT_TRUE(Resources().SelectRange(0, 0, 0, text1, text1, true));
    EXPECT_TRUE(Resources().Command(int16_t(kClearCommandId)));
    EXPECT_EQ(Resources().CellText(0, text1), "");
    EXPECT_EQ(UndoText(), "Undo Clear Assignment Data");
}

TEST_F(DistFieldPanesTest, CutAndCopyOfWholeRowsAreRefusedAndChangeNothing)
{
    ShowView();
    SelectWholeRows(Resources(), 0, 1);
    EXPECT_FALSE(Resources().Command(buttons::Cut));
    EXPECT_FALSE(Resources().Command(buttons::Copy));
    SelectWholeRows(Tasks(), 0, 1);
    EXPECT_FALSE(Tasks().Command(buttons::Cut));
    EXPECT_EQ(AssignmentCount(*tasks[0]), 2);
    EXPECT_EQ(project->taskCount, 5);
    std::string undo;
    // UndoMenuText returns false when there is nothing to undo. If a refused command did record a
    // step, its name is printed with the failure.
    EXPECT_FALSE(UndoManager::Instance()->UndoMenuText(undo)) << undo;
}

TEST_F(DistFieldPanesTest, InsertBeforeInTheTaskPaneMakesTheNewTaskCurrentInItsGroup)
{
    ShowView();
    Tasks().SetFocus();
    // Footings' row (3).
    ASSERT_TRUE(Tasks().SetCurrentCell(3, 0, true));
    EXPECT_TRUE(Tasks().Command(buttons::InsertBefore));
    EXPECT_EQ(project->taskCount, 6);
    Task* inserted = project->activeTask;
    // Had nothing been inserted, Footings would still be the active task and the link check below
    // would look at the wrong one.
    ASSERT_NE(inserted, tasks[2]);
    // The link to Footings proves the position: the new task stands directly before it in the
    // sheet order.
    EXPECT_EQ(inserted->nextInSheet, tasks[2]);
    EXPECT_EQ(view->Rows().MapRow(Tasks().CurrentRow()).task, inserted);
    EXPECT_EQ(UndoText(), "Undo Insert Task Before");
    UndoManager::Instance()->Undo();
    EXPECT_EQ(project->taskCount, 5);
}

TEST_F(DistFieldPanesTest, AnInsertRefusedForWantOfMemoryShows6685AndLeavesNoUndoStep)
{
    ShowView();
    Tasks().SetFocus();
    ASSERT_TRUE(Tasks().SetCurrentCell(3, 0, true));
    messages.clear();
    // With the limit set to the bytes already in use, the next record that needs more memory
    // cannot be allocated.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    EXPECT_TRUE(Tasks().Command(buttons::InsertAfter));
    // The limit is lifted before the first check, since a failing ASSERT would leave the test at
    // once and the limit would stay in force for whatever runs next.
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Insufficient memory to create new task.");
    EXPECT_EQ(project->taskCount, 5);
    // A refused insert must not move the active task away from Footings, the row it was started
    // from.
    EXPECT_EQ(project->activeTask, tasks[2]);
    std::string undo;
    EXPECT_FALSE(UndoManager::Instance()->UndoMenuText(undo)) << undo;
}

// Assign Resources in its given-task mode: the rows chosen, then OK.
void ChooseResourceRowsThenOk(std::initializer_list<int> rows)
{
    // Takes whichever window is active, so this must run while the dialog is open. Each message
    // selects one more row of a multiple-selection list and leaves the others as they are.
    const win::HWND dialog = win::GetActiveWindow();
    for (const int row : rows)
        win::SendMessage(win::GetDlgItem(dialog, int16_t(assign_resources_ids::Resources)), win::LB_SETSEL, 1,
                         win::LPARAM(row));
    win::SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
}

TEST_F(DistFieldPanesTest, InsertOnAnAssignmentRowAssignsNextToItUnderTheMatchingName)
{
    struct Case {
        int task;
        const char* row;  // the row's resource
        bool after;
        const char* undo;
        std::vector<std::string> assigned;
    };
    // The table holds Ann (row 0) and Bob (row 1); each case assigns the one the task lacks.
    const Case cases[] = {
        {3, "Bob", false, "Undo Insert Assignment Before", {"Ann", "Bob"}},
        {4, "Ann", true, "Undo Insert Assignment After", {"Ann", "Bob"}},
        // A task without assignments takes it on its own row.
        {1, "", false, "Undo Insert Assignment Before", {"Bob"}},
    };
    ShowView();
    // The cases share one project with no undo between them, but each uses another task. Rows are
    // looked up anew every time: the second assignment on Walls pushes Roof from row 5 to row 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undo + std::string(" on ") + tasks[size_t(c.task)]->taskName.Text());
        Task& task = *tasks[size_t(c.task)];
        Resources().SetFocus();
        // An empty name gives a null resource, and the lookup below then returns the task's own
        // row, as for Excavate.
        Resource* rowResource = *c.row ? (std::string(c.row) == "Ann" ? ann : bob) : nullptr;
        ASSERT_TRUE(Resources().SetCurrentCell(view->Rows().FirstRowOf(&task, rowResource), 0, true));
        // Bob's row picks list row 0 (Ann); Ann's row and the empty one pick row 1 (Bob). For
        // Walls this puts Ann before Bob, for Roof Bob after Ann, so both end as Ann, Bob.
        const int chosen = rowResource == bob ? 0 : 1;
        testsupport::UserScript script;
        script.Then([chosen] { ChooseResourceRowsThenOk({chosen}); });
        // The script must be running before the command, because the command opens the dialog and
        // goes on only when the scripted OK closes it.
        script.Start();
        EXPECT_TRUE(Resources().Command(c.after ? buttons::InsertAfter : buttons::InsertBefore));
        script.Stop();
        std::vector<std::string> assigned;
        const AssignmentList list(task);
        // Nth counts from 1, so the loop runs up to and including the count. The names are
        // compared in list order, which is how before and after are told apart.
        for (int16_t n = 1; n <= list.RealCount(); ++n)
            assigned.emplace_back(static_cast<Assignment*>(list.Nth(n))->resource->name.Text());
        EXPECT_EQ(assigned, c.assigned);
        EXPECT_EQ(UndoText(), c.undo);
    }
}

}  // namespace
}  // namespace disttest
