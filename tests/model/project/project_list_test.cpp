// The open-project list: positions, insertion and closing with undo, the active project and
// the mapping between the rows of multi-project views and tasks.
#include "model/model_test_support.h"

#include "files/services/files_services.h"
#include "model/link.h"
#include "model/task_assignment.h"

#include <string>
#include <vector>

namespace {

// Exercises a ProjectList through row mapping, lookup, insertion, closing and undo. SetUp makes
// the test's list the open-project list and adds the fixture's project as "First"; NewProject
// creates further projects, which a test adds itself. Ownership decides the cleanup: TearDown
// frees the extra projects while owned_ is true, whereas tests that close a project clear it,
// because the undo history or Remove then frees the project. Tests that record changes open an
// undo group first, and those that want an immediate effect suspend the manager.
class ProjectListTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        OpenProjects() = &list;
        // Adding to an empty list also makes the project active, which the undo tests rely on when
        // they expect project_ to be active again.
        list.Add(project_);
        project_->projectName = "First";
    }
    void TearDown() override
    {
        // project_ belongs to the base fixture, so it is taken out of the list but not deleted
        // here.
        list.UnlinkWithoutUndo(project_);
        for (Project* p : extra_) {
            // With owned_ false, extra_ may still hold the address of a project that has been
            // freed. Such a project is no longer in the list and is passed over; one still listed
            // is deleted.
            if (list.IndexOf(p) >= 0 || owned_) {
                list.UnlinkWithoutUndo(p);
                FreeTasks(*p);
                delete p;
            }
        }
        ModelFixture::TearDown();
    }

    // The project is remembered for TearDown but not put in the list. Task names count from 0, so
    // "Second1" is the second task of "Second".
    Project* NewProject(const char* name, int tasks)
    {
        Project* p = new Project();
        p->projectName = name;
        p->orderMode = WbsOrder;
        for (int i = 0; i < tasks; ++i) {
            Task* t = new Task(p);
            t->taskName = (std::string(name) + std::to_string(i)).c_str();
            p->AppendTask(t);
        }
        extra_.push_back(p);
        return p;
    }
    static void FreeTasks(Project& p)
    {
        testsupport::FreeSheetTasks(p);
        // The tasks are gone by now, so the project must not keep a pointer to the first of them
        // when it is deleted.
        p.firstSheet = nullptr;
    }
    std::string Names() const
    {
        std::string names;
        for (const Project* p = list.first; p; p = p->next)
            names += std::string(names.empty() ? "" : ",") + p->projectName.Text();
        return names;
    }

    ProjectList list;
    std::vector<Project*> extra_;
    bool owned_ = true;  // the test's extra projects are freed by the fixture
};

TEST_F(ProjectListTest, RowsOfTwoProjectsWithHeaderRows)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    Project* empty = NewProject("Empty", 0);
    list.Add(empty);
    // Two header rows and three tasks make 5. The project without tasks adds no rows, not even
    // headers, so row 5 in the table below is already past the end.
    EXPECT_EQ(list.TotalRows(2, true, false, false, false), 5);
    const struct {
        int32_t row;
        Task* task;
        int16_t header;
    } rows[] = {{0, a, 0}, {1, a, 1}, {2, a, -1}, {3, b, -1}, {4, c, -1}, {5, nullptr, -1}};
    for (const auto& r : rows) {
        Project* project = nullptr;
        Task* task = nullptr;
        // A value no row reports, so a lookup that left the header unset would fail, also past the
        // end.
        int16_t header = 7;
        EXPECT_EQ(list.TaskAtRow(project, task, header, r.row, 2, true, false, false, false, nullptr), r.task)
            << "row " << r.row;
        EXPECT_EQ(task, r.task) << "row " << r.row;
        EXPECT_EQ(header, r.header) << "row " << r.row;
        if (r.task) {
            // Several rows can name A, but the way back gives its task row: from header rows 0 and
            // 1 the answer is 2, the first row below the headers.
            EXPECT_EQ(list.RowOfTask(project_, r.task, -1, 2, true, false, false, false), r.header < 0 ? r.row : 2);
        }
    }
    EXPECT_EQ(list.RowOfTask(empty, nullptr, -1, 2, true, false, false, false), -1);
    EXPECT_EQ(list.TotalRows(2, true, false, false, true), 3) << "collapsed projects: one row each";
}

TEST_F(ProjectListTest, SecondProjectRowsFollowTheFirstAndTheCacheAgrees)
{
    AddTask("A");
    AddTask("B");
    Project* second = NewProject("Second", 3);
    list.Add(second);
    // Rows: 0 header, 1-2 first project's tasks, 3 header, 4-6 second's tasks.
    EXPECT_EQ(list.TotalRows(1, true, false, false, false), 7);
    RowCache cache;
    // Goes one row beyond the seven that exist, so the cached and the plain lookup are also
    // compared past the end.
    for (int32_t row = 0; row < 8; ++row) {
        Project* withCache = nullptr;
        Project* without = nullptr;
        Task* cached = nullptr;
        Task* plain = nullptr;
        int16_t header = 0;
        list.TaskAtRow(withCache, cached, header, row, 1, true, false, false, false, &cache);
        list.TaskAtRow(without, plain, header, row, 1, true, false, false, false, nullptr);
        EXPECT_EQ(cached, plain) << "row " << row;
        // Each lookup gets the previous row's answer, as when a view is painted from top to
        // bottom. The cache is a shortcut and must not change the result, even when the next row
        // lies in another project.
        cache = RowCache{row, cached, withCache};
    }
    Project* project = nullptr;
    Task* task = nullptr;
    int16_t header = 0;
    // Row 3 is the second project's header and row 4 its first task, so row 5 is "Second1".
    list.TaskAtRow(project, task, header, 5, 1, true, false, false, false, nullptr);
    EXPECT_EQ(project, second);
    EXPECT_STREQ(task->taskName.Text(), "Second1");
    EXPECT_EQ(list.RowOfTask(second, task, -1, 1, true, false, false, false), 5);
    // Without a task, the third argument decides: 0 gives row 3, the first row of the second
    // project, while -1 gives no row in the earlier test.
    EXPECT_EQ(list.RowOfTask(second, nullptr, 0, 1, true, false, false, false), 3) << "a known row in the project";
}

TEST_F(ProjectListTest, OnlyTheActiveProjectWithoutAllProjects)
{
    AddTask("A");
    Project* second = NewProject("Second", 2);
    list.Add(second);
    list.active = second;
    // One header row and two tasks; the first project's task is not counted although it is in the
    // list.
    EXPECT_EQ(list.TotalRows(1, false, false, false, true), 3) << "collapsing applies to all projects only";
    Project* project = nullptr;
    Task* task = nullptr;
    int16_t header = 0;
    list.TaskAtRow(project, task, header, 2, 1, false, false, false, false, nullptr);
    EXPECT_EQ(project, second);
    EXPECT_STREQ(task->taskName.Text(), "Second1");
    list.TaskAtRow(project, task, header, 0, 1, false, false, false, false, nullptr);
    EXPECT_EQ(header, 0);
    EXPECT_EQ(task, second->firstSheet);
    EXPECT_EQ(list.RowOfTask(second, second->lastSheet, -1, 1, false, false, false, false), 2);
    // A task alone is not enough: without its project the result is -1, even for a task of the
    // active project.
    EXPECT_EQ(list.RowOfTask(nullptr, second->lastSheet, -1, 1, false, false, false, false), -1);
    list.active = nullptr;
    EXPECT_EQ(list.TotalRows(1, false, false, false, false), 0);
}

TEST_F(ProjectListTest, HiddenTaskMapsToItsCollapsedParentsRow)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    // The collapse is made in the WBS outline, so the rows have to follow that order for B to be
    // hidden.
    project_->orderMode = WbsOrder;
    project_->wbsOutline.Indent(&b->wbsNode);
    project_->wbsOutline.SetCollapsed(&a->wbsNode, 1);
    // Headers take rows 0 and 1 and A takes row 2. B is hidden and shares A's row, so C follows at
    // 3. With everything expanded B gets row 3 itself.
    EXPECT_EQ(list.RowOfTask(project_, b, -1, 2, true, false, false, false), 2) << "the parent's row";
    EXPECT_EQ(list.RowOfTask(project_, c, -1, 2, true, false, false, false), 3);
    EXPECT_EQ(list.RowOfTask(project_, b, -1, 2, true, false, true, false), 3) << "expand all";
    EXPECT_EQ(list.TotalRows(2, true, false, false, false), 4);
}

TEST_F(ProjectListTest, PositionsAndLookups)
{
    Project* second = NewProject("Second", 0);
    Project* stray = NewProject("Stray", 0);
    list.Add(second);
    EXPECT_EQ(list.At(1), second);
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.IndexOf(stray), -1);
    // Position differs from IndexOf for an unlisted project: it gives 2, the place where the
    // project would be appended, instead of -1.
    EXPECT_EQ(list.Position(stray), 2) << "not in the list: the number of open projects";
    EXPECT_EQ(list.Position(second), 1);
    EXPECT_EQ(second->number, 2) << "Proj#";
    EXPECT_EQ(list.FindByName("sEcOnD"), second);
    EXPECT_EQ(list.FindByName("none"), nullptr);
    list.Remove(nullptr);
    EXPECT_EQ(Names(), "First,Second");
}

TEST_F(ProjectListTest, AppendAndInsertAreUndoneWithTheActiveProject)
{
    Project* second = NewProject("Second", 0);
    Project* third = NewProject("Third", 0);
    ASSERT_TRUE(manager().OpenGroup("New", 0));
    list.Append(second);
    // Set by plain assignment after the append was recorded. The undo and redo below still have to
    // bring back the right active project, so the records must carry it in both directions.
    list.active = second;
    list.InsertAt(third, 0);
    EXPECT_EQ(Names(), "Third,First,Second");
    EXPECT_EQ(third->number, 1);
    EXPECT_EQ(project_->number, 2);
    manager().Undo();
    EXPECT_EQ(Names(), "First");
    EXPECT_EQ(list.active, project_);
    EXPECT_EQ(project_->number, 1);
    manager().Redo();
    EXPECT_EQ(Names(), "Third,First,Second");
    EXPECT_EQ(list.active, second);

    ASSERT_TRUE(manager().OpenGroup("After", 0));
    list.UnlinkWithoutUndo(third);
    // Inserting after position 0 puts Third second, whereas InsertAt with 0 put it first.
    list.InsertAfterNth(third, 0);
    EXPECT_EQ(Names(), "First,Third,Second");
}

TEST_F(ProjectListTest, ClosedProjectComesBackWithItsTasksAndIsFreedWithTheHistory)
{
    owned_ = false;  // the closed project is the undo record's
    Project* second = NewProject("Second", 3);
    list.Add(second);
    ASSERT_EQ(second->AddLink(second->firstSheet, second->lastSheet, FinishToStart), LinkResult::Linked);
    ASSERT_TRUE(manager().OpenGroup("Close", 0));
    list.Remove(second);
    list.active = project_;
    EXPECT_EQ(Names(), "First");
    // The project can still be read here because the undo record keeps it alive until the history
    // is cleared.
    EXPECT_EQ(second->firstSheet, nullptr) << "its tasks were deleted";
    manager().Undo();
    EXPECT_EQ(Names(), "First,Second");
    ASSERT_NE(second->firstSheet, nullptr);
    EXPECT_EQ(second->taskCount, 3);
    // The link between the tasks has to return with them, not just the three tasks.
    EXPECT_EQ(second->lastSheet->FirstPredecessor()->predecessor, second->firstSheet);
    manager().Redo();
    EXPECT_EQ(Names(), "First");
    // Clearing the history frees the project and its tasks (the leak checker watches).
    manager().Clear();
}

TEST_F(ProjectListTest, ClosingWithoutUndoFreesAtOnce)
{
    owned_ = false;
    Project* second = NewProject("Second", 2);
    list.Add(second);
    list.active = second;
    // While suspended nothing is recorded, so no undo record can take over the project and Remove
    // frees it itself. The pointer second must not be followed after that call.
    manager().Suspend();
    list.Remove(second);
    manager().Resume();
    EXPECT_EQ(Names(), "First");
    EXPECT_EQ(list.active, nullptr) << "the caller chooses the next active project";
    EXPECT_EQ(project_->number, 1);
}

TEST_F(ProjectListTest, WalksOverAllProjects)
{
    Project* second = NewProject("Second", 1);
    list.Add(second);
    for (Project* p : {project_, second}) {
        // Starting from 0, both schedule flags found later must have come from
        // InvalidateSchedules. The other flags are set first for the opposite reason: the clearing
        // calls need something to clear.
        p->scheduleFlags = 0;
        p->projectFlags |= Project::kGroupMember;
        p->markFlags |= Project::kHasMarkedTasks;
    }
    second->firstSheet->marks |= 0x02;
    list.InvalidateSchedules();
    list.ClearGroupMemberFlags();
    list.ClearAllSelections();
    for (Project* p : {project_, second}) {
        EXPECT_EQ(p->scheduleFlags, Project::kNeedsSchedule | Project::kNeedsFullRecalculation);
        EXPECT_FALSE(p->projectFlags & Project::kGroupMember);
        EXPECT_FALSE(p->markFlags & Project::kHasMarkedTasks);
    }
    EXPECT_EQ(second->firstSheet->marks & 0x02, 0);
}

// The unlinking without undo of the fixtures and the loaders keeps Proj# in step and leaves an
// empty list's active project alone when asked to remove nothing.
TEST_F(ProjectListTest, UnlinkingWithoutUndoMovesTheLaterProjectsUp)
{
    Project* second = NewProject("Second", 0);
    Project* third = NewProject("Third", 0);
    list.Add(second);
    list.Add(third);
    ASSERT_EQ(third->number, 3);
    list.UnlinkWithoutUndo(second);
    EXPECT_EQ(Names(), "First,Third");
    EXPECT_EQ(project_->number, 1);
    EXPECT_EQ(third->number, 2) << "Proj# is the position plus 1";

    ProjectList empty;
    Project lone;
    empty.UnlinkWithoutUndo(nullptr);
    EXPECT_EQ(empty.active, nullptr);
    empty.Add(&lone);
    // Add made lone active. Resetting it gives a list with a project but no active one, where a
    // needless choice by the next call would show.
    empty.active = nullptr;
    empty.UnlinkWithoutUndo(nullptr);
    EXPECT_EQ(empty.active, nullptr) << "removing nothing chooses no active project";
    EXPECT_EQ(empty.first, &lone);
    // lone is declared after the list and so is destroyed before it; unlinking it keeps the list
    // from holding a dead pointer.
    empty.UnlinkWithoutUndo(&lone);
}

// The resource table may be closed only while no task of any open project has an assignment
// besides its own.
TEST_F(ProjectListTest, AssignmentsBesidesTheOwnOneAreFoundInAnyProject)
{
    Project* second = NewProject("Second", 2);
    list.Add(second);
    AddTask("Alone");
    EXPECT_FALSE(list.AnyTaskHasAssignments()) << "own assignments do not count";
    OwnAssignment stand;
    // The last task of the last project, so the search has to go beyond the first project and
    // beyond a project's first task.
    Task* holder = second->lastSheet;
    holder->ownAssignment.nextAssignment = &stand;
    EXPECT_TRUE(list.AnyTaskHasAssignments());
    // stand lives on the stack and must be unhooked before the test ends, since the fixture frees
    // the task later.
    holder->ownAssignment.nextAssignment = nullptr;
    EXPECT_FALSE(ProjectList().AnyTaskHasAssignments());
}

Project* groupListsCleared = nullptr;
int groupListsClears = 0;

// Notes the address and the number of calls. The test later compares the address without following
// it, as the project has been freed by then.
void NoteGroupListsCleared(Project& project)
{
    groupListsCleared = &project;
    ++groupListsClears;
}

// Closing hands the project to the file layer to close its member files and empty its group
// lists, after its tasks are gone and before its own file is closed.
TEST_F(ProjectListTest, ClosingAProjectClearsItsGroupListsThroughTheFileLayer)
{
    owned_ = false;
    Project* second = NewProject("Group", 1);
    list.Add(second);
    groupListsCleared = nullptr;
    groupListsClears = 0;
    GetFilesServices().clearGroupLists = NoteGroupListsCleared;
    manager().Suspend();
    // Removing nothing must not reach the file layer, so the count is checked before the real
    // removal.
    list.Remove(nullptr);
    EXPECT_EQ(groupListsClears, 0);
    list.Remove(second);
    manager().Resume();
    GetFilesServices().clearGroupLists = FilesServices{}.clearGroupLists;
    EXPECT_EQ(groupListsClears, 1);
    EXPECT_EQ(groupListsCleared, second);
    EXPECT_EQ(Names(), "First");
}

// A project whose opening was undone belongs to the redo history: redo brings it back, and
// discarding the history frees it with its tasks (the leak checker watches).
TEST_F(ProjectListTest, AnUndoneAppendIsFreedWithTheRedoHistory)
{
    Project* opened = new Project();  // not the fixture's: the history frees it
    opened->projectName = "Opened";
    Task* task = new Task(opened);
    opened->AppendTask(task);
    // The first round uses Append and the second InsertAfterNth, with the same project, so neither
    // the undo nor the clearing in round one may free it.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(manager().OpenGroup("Open", 0));
        if (round == 0)
            list.Append(opened);
        else
            list.InsertAfterNth(opened, 0);
        list.active = opened;
        EXPECT_EQ(Names(), "First,Opened");
        EXPECT_EQ(opened->number, 2);
        manager().Undo();
        EXPECT_EQ(Names(), "First");
        EXPECT_EQ(list.active, project_);
        manager().Redo();
        EXPECT_EQ(list.active, opened);
        // Redo returns the very same task object, not a rebuilt one.
        EXPECT_EQ(opened->firstSheet, task);
        if (round == 0) {
            // Done, the append owns nothing: taking the project out again by hand is safe.
            manager().Clear();
            // opened is still active at this point. The second round expects project_ to be active
            // after its undo, so the unlinking has to hand the active place back.
            list.UnlinkWithoutUndo(opened);
        }
    }
    // Undoing moves the project to the redo side, which then owns it; the Clear below frees it
    // together with its task.
    manager().Undo();
    EXPECT_EQ(Names(), "First");
    manager().Clear();
}

}  // namespace
