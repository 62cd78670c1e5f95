// The Project List: one row per open project, the empty row creating projects, the Honor
// Required Dates warning, deleting, moving projects by whole-row cut and paste, and a creation
// refused for want of memory.
#include "lists/project_list_sheet.h"

#include "frame/command_ids.h"
#include "list_fixture.h"
#include "model/link.h"
#include "model/project_fields.h"
#include "resource/task_assignments.h"

namespace {

using namespace liststest;

class ProjectListSheetTest : public ListSheetTest {
protected:
    // The cast is unchecked and sheet is empty until ShowList has run, so a test must show the
    // list before it calls this or Command.
    ProjectListSheet& List() { return static_cast<ProjectListSheet&>(*sheet); }
    ProjectListSheet& ShowList() { return Show<ProjectListSheet>(); }
    // 1 means the sheet took the command, not that something changed: Delete answered with No and
    // Insert After on the empty row both give 1, while Copy of whole rows gives 0.
    int32_t Command(int16_t id) { return List().Command(id) ? 1 : 0; }
};

TEST_F(ProjectListSheetTest, ABCTypedIntoTheEmptyRowCreatesTheActiveProjectABC)
{
    ShowList();
    EXPECT_EQ(List().RowCount(), 1) << "no project: the empty row alone";
    // Cleared after the list is shown, so that the count of code 3 below covers the commit alone.
    root.codes.clear();
    TypeInto(0, ProjectField::ProjectName, "ABC");
    ASSERT_EQ(ProjectNames(), std::vector<std::string>{"ABC"});
    EXPECT_EQ(OpenProjects()->active, OpenProjects()->first);
    // ABC has taken row 0 and a new empty row follows it.
    EXPECT_EQ(List().RowCount(), 2);
    EXPECT_EQ(root.Count(3), 1);
    EXPECT_EQ(UndoText(), "Undo Edit New Project");
    Undo();
    EXPECT_TRUE(ProjectNames().empty());
    Redo();
    EXPECT_EQ(ProjectNames(), std::vector<std::string>{"ABC"});
}

TEST_F(ProjectListSheetTest, StartDateWithHonorReqDatesWarnsOncePerCommitButNotWhilePasting)
{
    Project& project = AddProject("House", 1);
    // The flag stays set for the whole test, so the typed date and the pasted one differ just in
    // the way they are committed.
    project.projectFlags |= Project::kHonorReqDates;
    ShowList();
    messages.clear();
    TypeInto(0, ProjectField::StartDate, "1/11/93");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Honor Required Dates"), std::string::npos);
    // A paste commits the same cell without the warning.
    messages.clear();
    PutText("1/18/93");
    ASSERT_TRUE(List().SetCurrentCell(0, ColumnOf(ProjectField::StartDate), true));
    ASSERT_TRUE(
        List().SelectRange(0, 0, 0, ColumnOf(ProjectField::StartDate), ColumnOf(ProjectField::StartDate), true));
    EXPECT_EQ(Command(buttons::Paste), 1);
    EXPECT_TRUE(messages.empty());
    // The undo text proves that the paste did change the cell, so the missing warning does not
    // come from a paste that did nothing.
    EXPECT_EQ(UndoText(), "Undo Paste Proj Data");
}

TEST_F(ProjectListSheetTest, DeletingThreeProjectsAsksOnceNoKeepsThemYesMovesTheRowUp)
{
    // A to E stand in rows 0 to 4, so rows 1 to 3 selected below are B, C and D.
    for (const char* name : {"A", "B", "C", "D", "E"})
        AddProject(name, 2);
    // C's tasks are linked, and its first has an assignment.
    Project& c = *OpenProjects()->At(2);
    Task& first = *c.firstSheet;
    Task& second = *first.nextInSheet;
    ASSERT_EQ(c.AddLink(&first, &second, FinishToStart), LinkResult::Linked);
    Resource& mason = AddResource("Mason");
    Assign(first, mason);
    // Drops whatever the setup recorded. Enable must follow, or the deletion would leave no step
    // to undo.
    UndoManager::Instance()->DisableAndClear();
    UndoManager::Instance()->Enable();
    ShowList();
    ASSERT_TRUE(List().SetCurrentCell(3, 0, false));
    ASSERT_TRUE(List().SelectRange(0x0001, 1, 3, 0, List().ColumnCount() - 1, true));
    answer = win::IDNO;
    messages.clear();
    // The command counts as taken although the answer No leaves all five projects in place.
    EXPECT_EQ(Command(buttons::Delete), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Do you wish to delete selected project(s)?"});
    EXPECT_EQ(ProjectNames().size(), 5u);
    answer = win::IDYES;
    // Cell and selection are set again, so the second run starts from the same rows as the refused
    // one.
    ASSERT_TRUE(List().SetCurrentCell(3, 0, false));
    ASSERT_TRUE(List().SelectRange(0x0001, 1, 3, 0, List().ColumnCount() - 1, true));
    root.codes.clear();
    EXPECT_EQ(Command(buttons::Delete), 1);
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(List().CurrentRow(), 0) << "row 3 less the three removed at or above it";
    EXPECT_EQ(OpenProjects()->active, OpenProjects()->first);
    // One broadcast of code 5 covers all three projects.
    EXPECT_EQ(root.Count(5), 1);
    EXPECT_EQ(UndoText(), "Undo Delete Project(s)");
    // Undone, each project comes back with its tasks.
    Undo();
    ASSERT_EQ(ProjectNames(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // Undo brings back the same objects and not copies, which is why the references c, first and
    // second taken before the deletion can still be used here.
    ASSERT_EQ(OpenProjects()->At(2), &c);
    EXPECT_EQ(c.firstSheet, &first);
    EXPECT_STREQ(first.taskName.Text(), "C.T1");
    // The link and the assignment must return with the tasks. The null check turns a lost link
    // into a failed comparison instead of a crash.
    EXPECT_EQ(second.FirstPredecessor() ? second.FirstPredecessor()->predecessor : nullptr, &first);
    EXPECT_TRUE(AssignmentList(first).HasResource(&mason));
}

TEST_F(ProjectListSheetTest, CopyOfWholeRowsBeepsWhileCutAndPasteMovesThemInOneStep)
{
    for (const char* name : {"A", "B", "C", "D"})
        AddProject(name);
    ShowList();
    SelectRows(0, 1);
    EXPECT_FALSE(List().CanCopy());
    EXPECT_EQ(Command(buttons::Copy), 0);
    // Cut leaves the rows where they are until the paste, so D is still row 3 when it is chosen as
    // the target.
    EXPECT_EQ(Command(buttons::Cut), 1);
    ASSERT_TRUE(List().SetCurrentCell(3, 0, false));
    ASSERT_TRUE(List().SelectRange(0, 3, 3, 0, 0, true));
    EXPECT_EQ(Command(buttons::Paste), 1);
    // A and B go in before the target D: taking them out leaves C, D, and putting them back before
    // D gives C, A, B, D.
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"C", "A", "B", "D"}));
    // Numbers follow the position in the list, so C now has 1 and A has 2.
    EXPECT_EQ(OpenProjects()->first->number, 1);
    EXPECT_EQ(OpenProjects()->At(1)->number, 2);
    EXPECT_EQ(UndoText(), "Undo Paste Proj Data");
    Undo();
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(ProjectListSheetTest, InsertAfterOnTheEmptyRowOnlyBeeps)
{
    AddProject("A");
    ShowList();
    // With one project, row 1 is the empty row.
    ASSERT_TRUE(List().SetCurrentCell(1, 0, true));
    EXPECT_EQ(Command(buttons::InsertAfter), 1);
    EXPECT_EQ(ProjectNames(), std::vector<std::string>{"A"});
    ASSERT_TRUE(List().SetCurrentCell(0, 0, true));
    EXPECT_EQ(Command(buttons::InsertAfter), 1);
    EXPECT_EQ(ProjectNames().size(), 2u);
    // The new project lands in row 1, below A, and becomes both the current row and the active
    // project.
    EXPECT_EQ(List().CurrentRow(), 1);
    EXPECT_EQ(OpenProjects()->active, OpenProjects()->At(1));
    EXPECT_EQ(UndoText(), "Undo Insert Project After");
    ASSERT_TRUE(List().SetCurrentCell(0, 0, true));
    // Inserted before row 0, the new project is now the first in the list and the active one.
    EXPECT_EQ(Command(buttons::InsertBefore), 1);
    EXPECT_EQ(ProjectNames().size(), 3u);
    EXPECT_EQ(OpenProjects()->active, OpenProjects()->first);
    EXPECT_EQ(UndoText(), "Undo Insert Project Before");
}

// Mended: a project that cannot be had is refused with 6521, in the empty row and on Insert
// Before alike, without an undo step.
TEST_F(ProjectListSheetTest, ACreationRefusedForWantOfMemoryShows6521AndLeavesNoUndoStep)
{
    AddProject("A");
    ShowList();
    messages.clear();
    // With the limit at the bytes already in use, the next record cannot be allocated. It is set
    // after ShowList, so that the sheet itself can still be built.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    // Row 1 is the empty row below A, so this commit tries to create a project and must report
    // failure.
    EXPECT_FALSE(List().CommitCell("B", 1, ColumnOf(ProjectField::ProjectName)));
    ASSERT_TRUE(List().SetCurrentCell(0, 0, false));
    EXPECT_EQ(Command(buttons::InsertBefore), 1);
    // Lifted before the checks. The base TearDown lifts it as well, in case an assertion ends the
    // test early.
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_EQ(ProjectNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Insufficient memory to create new project."), 2)
        << "once for the commit, once for Insert Before";
    EXPECT_NE(UndoText(), "Undo Edit New Project");
    EXPECT_NE(UndoText(), "Undo Insert Project Before");
}

}  // namespace

#include "draw/canvas.h"
#include "grid/column_set.h"
#include "grid/default_column_sets.h"
#include "platform/classlib/printer.h"
#include "report/services/page_setup_services.h"

namespace {

using namespace liststest;

// One page of the PDF printer with an off-screen Project List on its canvas, as the print job
// builds it: what the sheet answers there.
class ListPageJob : public Printer {
public:
    ListPageJob(const std::string& output, ::Window* parent)
        : Printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", output.c_str()), parent_(parent)
    {}

    int32_t perInch = 0;
    int32_t width = 0;
    // Starts at -1, so a page that was never printed cannot pass for a list without rows.
    int32_t rows = -1;

protected:
    // The sheet lives just for this call, so its answers are copied into the job's fields for the
    // test to read after Start. The canvas is declared first because the sheet uses it and must be
    // destroyed before it.
    bool PrintPage(int16_t) override
    {
        Canvas canvas(*this);
        ProjectListSheet list(parent_, nullptr, EditBarParts{}, &canvas);
        perInch = list.GetPixelsPerInch().X();
        width = list.ColumnWidth(0);
        rows = list.RowCount();
        return false;
    }

private:
    ::Window* parent_;
};

using ProjectListPrintTest = ListSheetTest;

TEST_F(ProjectListPrintTest, AWidthOf40HundredthsIsFourTenthsOfAnInchOnScreenAndOnPaper)
{
    AddProject("A");
    AddProject("B");
    // This is the shared column set and not a copy: the width set here reaches both the screen
    // sheet and the one on paper, and must be put back at the end.
    ColumnSet& set = *GetProjectListColumns();
    const int16_t kept = set.Entry(0).width;
    set.Entry(0).width = 40;
    Show<ProjectListSheet>();
    const int32_t screen = sheet->GetPixelsPerInch().X();
    EXPECT_EQ(screen, 96);
    // 40 hundredths of an inch times 96 is 38.4, which rounds to 38. At 300 dpi the same width is
    // exactly 120.
    EXPECT_EQ(sheet->ColumnWidth(0), 38) << "0.4 inch at 96 dpi, rounded";
    EXPECT_EQ(sheet->RowCount(), 3) << "the empty row on the screen";

    ListPageJob job((std::filesystem::temp_directory_path() / "kw6_project_list_page.pdf").string(), frame.get());
    ASSERT_TRUE(job.isValid());
    // The job is a local object, so it is registered just around Start and withdrawn before it
    // goes out of scope.
    RegisterCurrentPrinter(&job);
    (void)job.Start();
    RegisterCurrentPrinter(nullptr);
    EXPECT_EQ(job.perInch, 300);
    EXPECT_EQ(job.width, 120) << "0.4 inch at 300 dpi";
    EXPECT_EQ(job.rows, 2) << "no empty row on paper";
    set.Entry(0).width = kept;
    std::filesystem::remove(std::filesystem::temp_directory_path() / "kw6_project_list_page.pdf");
}

}  // namespace
