// Whole rows as a table: text pasted at the entry row, rows copied and pasted with their links
// among the copies, and a collapsed outline parent that hides, shows and carries its children.
#include <gtest/gtest.h>

#include "frame/command_ids.h"
#include "grid/task_sheet_strings.h"
#include "model/link.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

// The tests run sheet commands on small projects and compare the order of the tasks, their links
// and assignments, and the rows shown. Most then undo and compare again, which shows that one
// command, however many rows it touched, is one undo step. Tasks are found by name along the sheet
// chain, while the outline tests also read the cells, since a collapsed parent keeps its children
// in the project but not among the rows.
bool Linked(Task& predecessor, Task& successor) { return successor.LinkFrom(predecessor) != nullptr; }

// Finds the task by its name in sheet order, with nth counted from zero. The count drops only on a
// name that matches, so with T2 present twice, nth 0 gives the upper one and nth 1 the lower. The
// result is null when there are too few matches.
Task* Named(Project& project, const std::string& name, int nth = 0)
{
    for (Task* t = project.firstSheet; t; t = t->nextInSheet)
        if (name == t->taskName.Text() && nth-- == 0)
            return t;
    return nullptr;
}

TEST_F(TaskSheetTest, AThreeRowTextPastedAtTheEntryRowMakesThreeTasks)
{
    Project& project = ProjectOf(2);
    TaskListSheet& sheet = ShowTaskList();
    // The last line ends in a line break too, and that must not make a fourth, empty task.
    PutText("Dig\r\nPour\r\nCure\r\n");
    SelectCell(2, ColumnOf(TaskField::TaskName));
    (void)sheet.Command(int16_t(buttons::Paste));
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2", "Dig", "Pour", "Cure"}));
    // Five tasks and the entry row.
    EXPECT_EQ(sheet.RowCount(), 6);
    EXPECT_TRUE(messages.empty());
    Undo();
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2"}));
    Redo();
    EXPECT_EQ(project.taskCount, 5);
}

TEST_F(TaskSheetTest, CopiedRowsPastedAboveInsertCopiesKeepingOnlyTheirOwnLinks)
{
    Project& project = ProjectOf(5);
    // These pointers are taken before the paste and go on naming the originals; afterwards a
    // search for "T2" would find the copy first, as it lies above.
    Task* t1 = Named(project, "T1");
    Task* t2 = Named(project, "T2");
    Task* t3 = Named(project, "T3");
    Task* t4 = Named(project, "T4");
    ASSERT_EQ(project.AddLink(t1, t2, FinishToStart), LinkResult::Linked);
    ASSERT_EQ(project.AddLink(t2, t3, FinishToStart), LinkResult::Linked);
    ASSERT_EQ(project.AddLink(t3, t4, FinishToStart), LinkResult::Linked);
    ASSERT_TRUE(project.Schedule());
    TaskListSheet& sheet = ShowTaskList();

    // Rows 1 to 3 are T2, T3 and T4. The links T2 to T3 and T3 to T4 lie inside the selection,
    // while T1 to T2 crosses its edge.
    SelectRows(1, 3);
    (void)sheet.Command(int16_t(buttons::Copy));
    ASSERT_TRUE(sheet.HasCopyMarquee());
    SelectCell(0, 0);
    (void)sheet.Command(int16_t(buttons::Paste));

    EXPECT_EQ(Names(project), (std::vector<std::string>{"T2", "T3", "T4", "T1", "T2", "T3", "T4", "T5"}));
    EXPECT_EQ(project.taskCount, 8);
    Task* c2 = project.firstSheet;
    Task* c3 = c2->nextInSheet;
    Task* c4 = c3->nextInSheet;
    EXPECT_TRUE(Linked(*c2, *c3));
    EXPECT_TRUE(Linked(*c3, *c4));
    // The link from T1 to T2 was to a task not copied: the copy of T2 has no predecessor.
    EXPECT_EQ(c2->FirstPredecessor(), nullptr);
    // The originals hold numbers 1 to 5, so the first copy gets 6 although it stands at the top.
    EXPECT_EQ(c2->taskNumber, 6);
    // The marquee moved down with the copied rows.
    CopiedRange marquee;
    sheet.GetCopyMarquee(marquee);
    // The copied rows were 1 to 3, and three copies inserted above them make that 4 to 6.
    EXPECT_EQ(marquee.rowFrom, 4);
    EXPECT_EQ(marquee.rowTo, 6);
    EXPECT_GE(root.Count(8), 1);

    Undo();
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5"}));
}

TEST_F(TaskSheetTest, CopiedRowsCarryTheirAssignmentsOnTheSameResources)
{
    Project& project = ProjectOf(3);
    Task* t2 = Named(project, "T2");
    ResourceTable* resources = ResourceTable::Global();
    ASSERT_NE(resources, nullptr);
    auto* worker = new Resource();
    ASSERT_TRUE(resources->Append(worker));
    Assignment* source = FindOrAddAssignment(*t2, worker);
    ASSERT_NE(source, nullptr);
    // A rate set by hand, so that the copy can be seen to carry the source's value.
    source->rate = 2.0;
    ASSERT_TRUE(project.Schedule());
    TaskListSheet& sheet = ShowTaskList();

    SelectRows(1, 2);
    (void)sheet.Command(int16_t(buttons::Copy));
    SelectCell(0, 0);
    (void)sheet.Command(int16_t(buttons::Paste));
    ASSERT_EQ(Names(project), (std::vector<std::string>{"T2", "T3", "T1", "T2", "T3"}));
    Task* copyOfT2 = project.firstSheet;
    Task* copyOfT3 = copyOfT2->nextInSheet;
    auto* copied = static_cast<Assignment*>(copyOfT2->FirstRealAssignment());
    ASSERT_NE(copied, nullptr);
    // The copy has an assignment of its own on the shared resource, so taking one task's
    // assignment away need not touch the other's.
    EXPECT_NE(copied, source);
    EXPECT_EQ(copied->resource, worker);
    EXPECT_DOUBLE_EQ(copied->rate, 2.0);
    // One assignment only: the paste must not add the same resource twice.
    EXPECT_EQ(copied->nextAssignment, nullptr);
    EXPECT_EQ(copyOfT3->FirstRealAssignment(), nullptr);
    // The source keeps its own.
    EXPECT_EQ(t2->FirstRealAssignment(), source);

    Undo();
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_EQ(t2->FirstRealAssignment(), source);
}

// The tasks in the sheet order, first to last along the chain, and the last one the project
// names.
std::vector<std::string> SheetOrder(Project& project)
{
    std::vector<std::string> names;
    for (Task* t = project.firstSheet; t; t = t->nextInSheet)
        names.emplace_back(t->taskName.Text());
    // The last task is named a second time, from the project's own pointer. A sound list therefore
    // ends in a pair such as T6, T6, and a chain that stops at another task than lastSheet shows
    // up as a mismatch.
    names.emplace_back(project.lastSheet ? project.lastSheet->taskName.Text() : "(none)");
    return names;
}

TEST_F(TaskSheetTest, DeletedRowsAtEitherEndLeaveTheSheetOrderAndTheirLinksWhole)
{
    Project& project = ProjectOf(6);
    // The link runs from a task the first delete removes to one it keeps.
    ASSERT_EQ(project.AddLink(Named(project, "T2"), Named(project, "T5"), FinishToStart), LinkResult::Linked);
    TaskListSheet& sheet = ShowTaskList();
    // The first two rows: the sheet then begins at the first task kept, and the successor of
    // a deleted task loses its link.
    SelectRows(0, 1);
    (void)sheet.Command(int16_t(buttons::Delete));
    EXPECT_EQ(SheetOrder(project), (std::vector<std::string>{"T3", "T4", "T5", "T6", "T6"}));
    EXPECT_EQ(Named(project, "T5")->FirstPredecessor(), nullptr);
    // The last two rows: the sheet then ends at the last task kept.
    SelectRows(2, 3);
    (void)sheet.Command(int16_t(buttons::Delete));
    EXPECT_EQ(SheetOrder(project), (std::vector<std::string>{"T3", "T4", "T4"}));
    EXPECT_EQ(project.taskCount, 2);
    // The two deletes come back one at a time, the later first: T5 and T6, then T1 and T2 together
    // with the link to T5.
    Undo();
    EXPECT_EQ(SheetOrder(project), (std::vector<std::string>{"T3", "T4", "T5", "T6", "T6"}));
    Undo();
    EXPECT_EQ(SheetOrder(project), (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5", "T6", "T6"}));
    EXPECT_TRUE(Linked(*Named(project, "T2"), *Named(project, "T5")));
    Redo();
    EXPECT_EQ(SheetOrder(project), (std::vector<std::string>{"T3", "T4", "T5", "T6", "T6"}));
    EXPECT_EQ(Named(project, "T5")->FirstPredecessor(), nullptr);
}

class OutlineRowsTest : public TaskSheetTest {
protected:
    // P1 (collapsed) > C1, C2; P2; P3 in WBS order.
    Project& Outline()
    {
        Project& project = NewProject(WbsOrder);
        AddTask(project, "P1");
        AddTask(project, "C1", 1, 2);
        AddTask(project, "C2", 1, 2);
        AddTask(project, "P2");
        AddTask(project, "P3");
        EXPECT_TRUE(project.Schedule());
        // Set directly on the node, before a sheet exists, so it leaves no undo step and the sheet
        // opens with the children hidden.
        project.firstSheet->wbsNode.collapsed = 1;
        project.activeTask = project.firstSheet;
        return project;
    }
    // Reads the names from the cells, so hidden children are missing here though Names still lists
    // them. The loop stops one row short to leave out the entry row.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int32_t r = 0; r + 1 < Sheet().RowCount(); ++r)
            rows.push_back(Cell(r, TaskField::TaskName));
        return rows;
    }
};

TEST_F(OutlineRowsTest, ACollapsedParentHidesItsChildrenAndAClickOnItsMarkExpandsIt)
{
    Project& project = Outline();
    TaskListSheet& sheet = ShowTaskList();
    ASSERT_TRUE(sheet.HasMarkColumn());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "P2", "P3"}));
    // Only the parent with children has a picture in the mark column; P2 has none.
    EXPECT_NE(sheet.CellPicture(0, 0), nullptr);
    EXPECT_EQ(sheet.CellPicture(1, 0), nullptr);

    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(sheet.CellOrigin(0, 0, x, y));
    inject::Click(0, 0);  // moves the pointer away first
    // Five units in from the cell's corner, so that the click lands on the mark and not on the
    // border. The origin is in the sheet's coordinates and the injected click takes screen ones,
    // hence the conversion.
    win::POINT p{int16_t(x + 5), int16_t(y + 5)};
    win::ClientToScreen(sheet.Handle(), &p);
    inject::Click(p.x, p.y);
    win::user::PumpUntilIdle();
    EXPECT_EQ(project.firstSheet->wbsNode.collapsed, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "C1", "C2", "P2", "P3"}));
    std::string name;
    ASSERT_TRUE(UndoManager::Instance()->UndoMenuText(name));
    EXPECT_NE(name.find("Unsummarize"), std::string::npos);
    Undo();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "P2", "P3"}));
}

TEST_F(OutlineRowsTest, ACutCollapsedParentPastedElsewhereCarriesItsChildren)
{
    Project& project = Outline();
    TaskListSheet& sheet = ShowTaskList();
    SelectRows(0, 0);
    (void)sheet.Command(int16_t(buttons::Cut));
    ASSERT_TRUE(sheet.HasCopyMarquee());
    // The cut rows stay in place until the paste, so row 2 is still P3 and the parent goes in
    // before it.
    SelectCell(2, 1);
    (void)sheet.Command(int16_t(buttons::Paste));
    EXPECT_EQ(Names(project), (std::vector<std::string>{"P2", "P1", "C1", "C2", "P3"}));
    // P1 arrives still collapsed: its children moved with it but stay out of the rows.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"P2", "P1", "P3"}));
    EXPECT_STREQ(project.activeTask->taskName.Text(), "P1");
    Undo();
    EXPECT_EQ(Names(project), (std::vector<std::string>{"P1", "C1", "C2", "P2", "P3"}));
}

TEST_F(OutlineRowsTest, TheTaskNameIsIndentedByOutlineLevelAndMarkingACollapsedRowMarksItsChildren)
{
    Project& project = Outline();
    // Expanded first, since the child needs a row of its own for its indent to be read.
    project.firstSheet->wbsNode.collapsed = 0;
    TaskListSheet& sheet = ShowTaskList();
    const int32_t name = ColumnOf(TaskField::TaskName);
    EXPECT_EQ(sheet.CellIndent(0, name), 0);
    // C1 is at outline level 2, one below the top, and is indented by 10; its duration cell is not
    // indented.
    EXPECT_EQ(sheet.CellIndent(1, name), 10);
    EXPECT_EQ(sheet.CellIndent(1, ColumnOf(TaskField::Duration)), 0);
    project.firstSheet->wbsNode.collapsed = 1;
    // The flag was changed behind the sheet's back, so the cached rows must be dropped before row
    // 0 is selected as a collapsed parent.
    sheet.ResetRowCache();
    SelectRows(0, 0);
    EXPECT_EQ(sheet.MarkSelectedTasks(nullptr, true), 0);
    int marked = 0;
    for (Task* t = project.firstSheet; t; t = t->nextInSheet)
        marked += (t->marks & kTaskMarkedForCommand) ? 1 : 0;
    // P1 and its hidden C1 and C2, though only one row was selected. The count follows the task
    // chain, because hidden tasks have no row to look at.
    EXPECT_EQ(marked, 3);
}

}  // namespace
