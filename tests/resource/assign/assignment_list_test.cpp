// Assigning resources to tasks and removing them, with undo and redo.
#include "assign_fixture.h"

#include "frame/services/frame_services.h"
#include "model/schedule_seams.h"
#include "model/task_fields.h"
#include "model/task_value_sums.h"

using assigntest::AssignFixture;
using Names = std::vector<std::string>;

namespace {

// Puts real assignments on tasks and takes them off again, then reads back the list order and the
// minutes carried. A task's work sits in its own assignment until a real one takes it over, so the
// tests watch both the list and ownAssignment. Tests that undo open a group first, and one Undo
// then takes back everything done in it; setup meant to stay out of the history runs between
// Suspend and Resume. Besides AddAssignment, the routes tried are find-or-add, the registered
// function table, the subproject copier and typed cell text.
class AssignmentListTest : public AssignFixture {};

TEST_F(AssignmentListTest, AddAppendsAndInsertsWhereAskedAndUndoRedoExactly)
{
    Task* task = AddTask("Build", 960);
    Resource* cy = AddResource("Cy", 3);
    // The group opens once the task and Cy exist, so the single Undo below takes back the three
    // adds, the removal and the re-add but keeps the task.
    ASSERT_TRUE(manager().OpenGroup("Assign", 0));
    // A true third argument appends. With false, the fifth argument is the neighbour to insert
    // beside, and the fourth chooses before (true) or after (false).
    EXPECT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    EXPECT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
    Assignment* annWork = AssignmentList(*task).FindByResource(ann);
    ASSERT_NE(annWork, nullptr);
    // Before Ann, then after Ann.
    EXPECT_TRUE(AddAssignment(*task, cy, false, true, annWork, false, nullptr));
    EXPECT_EQ(Assigned(*task), (Names{"Cy", "Ann", "Bob"}));
    task->RemoveAssignment(AssignmentList(*task).FindByResource(cy));
    EXPECT_TRUE(AddAssignment(*task, cy, false, false, annWork, false, nullptr));
    EXPECT_EQ(Assigned(*task), (Names{"Ann", "Cy", "Bob"}));
    // A new assignment takes the task's work and the task's own work goes.
    EXPECT_EQ(annWork->RemainingWorkMinutes(), 960);
    EXPECT_EQ(annWork->task, task);
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 0);

    manager().Undo();
    EXPECT_EQ(Assigned(*task), Names{});
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 960);
    manager().Redo();
    EXPECT_EQ(Assigned(*task), (Names{"Ann", "Cy", "Bob"}));
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 0);
    EXPECT_EQ(AssignmentList(*task).FindByResource(ann)->RemainingWorkMinutes(), 960);
}

TEST_F(AssignmentListTest, RefusalsNameTheirMessageAndChangeNothing)
{
    Task* task = AddTask("Build", 480);
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));

    struct Case {
        const char* what;
        uint8_t options;
        Resource* resource;
        bool raw;
        int16_t message;
    };
    const Case cases[] = {
        {"already assigned", 0, nullptr, false, kResourceAlreadyAssigned},
        {"external task", TaskOption::External, nullptr, false, kExternalTaskAssignment},
        {"new resource on a subproject", TaskOption::Subproject, nullptr, false, kNewResourceOnSubproject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The options are put back at the end of the row, so the External bit is not still set
        // when the subproject row runs and cannot cause its refusal.
        const uint8_t saved = task->options;
        task->options |= c.options;
        int16_t message = 0;
        // Ann is on the task already, which makes her the duplicate. The other rows use Bob, who
        // is not, so their refusal comes from the task's options.
        Resource* resource = c.message == kResourceAlreadyAssigned ? ann : bob;
        EXPECT_FALSE(AddAssignment(*task, resource, true, false, nullptr, c.raw, &message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(Assigned(*task), Names{"Ann"});
        task->options = saved;
    }
    // A subproject takes a resource when the assignment is raw (copied from a member project).
    task->options |= TaskOption::Subproject;
    EXPECT_TRUE(AddAssignment(*task, bob, true, false, nullptr, true, nullptr));
    EXPECT_EQ(AssignmentList(*task).FindByResource(bob)->unitsMode, UnitsMode::Spreadsheet);
}

TEST_F(AssignmentListTest, FindOrAddFindsTheExistingOneAndMakesAMissingOneRaw)
{
    Task* task = AddTask("Build", 480);
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    Assignment* annWork = AssignmentList(*task).FindByResource(ann);
    // The pointer itself is compared: a found assignment is handed back, not replaced by a fresh
    // one.
    EXPECT_EQ(FindOrAddAssignment(*task, ann), annWork);
    Assignment* bobWork = FindOrAddAssignment(*task, bob);
    ASSERT_NE(bobWork, nullptr);
    EXPECT_EQ(bobWork->resource, bob);
    EXPECT_EQ(bobWork->unitsMode, UnitsMode::Spreadsheet);
    EXPECT_EQ(bobWork->RemainingWorkMinutes(), 0);  // raw: no default work
    EXPECT_EQ(Assigned(*task), (Names{"Ann", "Bob"}));
    EXPECT_EQ(FindOrAddAssignment(*task, nullptr), nullptr);
}

TEST_F(AssignmentListTest, RemovingTheLastResourceLeavesItsWorkWithTheTaskAndUndoRestoresIt)
{
    Task* task = AddTask("Build", 960);
    // Set up without recording, so the Delete group holds just the removals and Undo stops with
    // both resources assigned.
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    ASSERT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
    manager().Resume();
    // Marked saved here so that the later IsSaved check shows that the removals count as a change
    // to the project.
    project_->SetSaved(true);

    ASSERT_TRUE(manager().OpenGroup("Delete", 0));
    AssignmentList(*task).RemoveResource(bob);
    EXPECT_EQ(Assigned(*task), Names{"Ann"});
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 0);  // Ann still carries the work
    AssignmentList(*task).RemoveResource(ann);
    EXPECT_EQ(Assigned(*task), Names{});
    // Ann and Bob carried 960 minutes each. Bob's went with him, and Ann's, as the last, pass to
    // the task: 960, not 1920.
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 960);
    EXPECT_FALSE(project_->IsSaved());
    // A resource that is not assigned is ignored.
    AssignmentList(*task).RemoveResource(ann);
    EXPECT_EQ(Assigned(*task), Names{});

    // One step brings back both in their old order and empties the task's own assignment again, so
    // the work is not counted twice.
    manager().Undo();
    EXPECT_EQ(Assigned(*task), (Names{"Ann", "Bob"}));
    EXPECT_EQ(AssignmentList(*task).FindByResource(ann)->RemainingWorkMinutes(), 960);
    EXPECT_EQ(AssignmentList(*task).FindByResource(bob)->RemainingWorkMinutes(), 960);
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 0);
    manager().Redo();
    EXPECT_EQ(Assigned(*task), Names{});
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 960);
}

TEST_F(AssignmentListTest, TheOwnAssignmentIsNeverRemoved)
{
    Task* task = AddTask("Build", 480);
    task->RemoveAssignment(&task->ownAssignment);
    // The task's own assignment heads the list and has to stay there, as the place the work
    // returns to when the last resource goes.
    EXPECT_EQ(task->assignments.first, &task->ownAssignment);
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 480);
}

TEST_F(AssignmentListTest, RemovingWithoutUndoFreesTheAssignmentAtOnce)
{
    Task* task = AddTask("Build", 480);
    // With recording suspended, the history takes no ownership of removed assignments, so the
    // removal itself must free them.
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    task->RemoveAllAssignments();  // the sanitizer reports a leak or a double free
    manager().Resume();
    EXPECT_EQ(Assigned(*task), Names{});
    // Unlike removing the last resource with RemoveResource above, this leaves no work behind: the
    // 480 minutes go with Ann's assignment.
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 0);
}

TEST_F(AssignmentListTest, ARemovedTaskTakesItsAssignmentsAndUndoBringsThemBack)
{
    // The neighbour before the deleted task: its nextInSheet is null or points to that task, which
    // tells whether the task is in the sheet.
    Task* first = AddTask("First", 480);
    Task* task = AddTask("Build", 960);
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    ASSERT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
    manager().Resume();

    ASSERT_TRUE(manager().OpenGroup("Delete Task", 0));
    project_->DeleteTask(task);
    EXPECT_EQ(first->nextInSheet, nullptr);
    // The history keeps the deleted task alive, so it can still be read; its real assignments have
    // been unhooked from it.
    EXPECT_EQ(task->ownAssignment.nextAssignment, nullptr);

    manager().Undo();
    ASSERT_EQ(first->nextInSheet, task);
    EXPECT_EQ(Assigned(*task), (Names{"Ann", "Bob"}));
    EXPECT_EQ(AssignmentList(*task).FindByResource(bob)->RemainingWorkMinutes(), 960);
    EXPECT_EQ(AssignmentList(*task).FindByResource(bob)->task, task);
    manager().Redo();
    EXPECT_EQ(first->nextInSheet, nullptr);
    // The removed task and its assignments stay with the history until it is cleared.
    ClearHistory();
}

TEST_F(AssignmentListTest, TheResourcesFieldListOperationsAreRegistered)
{
    Task* task = AddTask("Build", 480);
    // A table of function pointers that the fixture's service registration fills in; calls through
    // it must change the list just as the direct operations do.
    TaskValueSums& sums = GetTaskValueSums();
    ASSERT_NE(sums.addAssignment, nullptr);
    sums.addAssignment(*task, ann);
    sums.addAssignment(*task, bob);
    EXPECT_EQ(Assigned(*task), (Names{"Ann", "Bob"}));
    sums.removeAssignment(*task, AssignmentList(*task).FindByResource(ann));
    EXPECT_EQ(Assigned(*task), Names{"Bob"});
    sums.clearAssignments(*task);
    EXPECT_EQ(Assigned(*task), Names{});
}

}  // namespace

namespace {

TEST_F(AssignmentListTest, OnAStartedTaskTheWorkDoneIsSpreadAsActualWorkWhenThePreferenceSaysSo)
{
    Task* task = AddTask("Build", 960);
    task->actualStart = MakeDateTime(2026, 1, 5, 8, 0);
    // Monday 08:00 to 17:00 without the lunch hour is 480 working minutes, half of the task's 960.
    task->completedThrough = MakeDateTime(2026, 1, 5, 17, 0);
    GlobalPreferences& preferences = GetGlobalPreferences();
    const GlobalPreferences saved = preferences;

    preferences.spreadActualWork = 0;
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    EXPECT_EQ(AssignmentList(*task).FindByResource(ann)->ActualWorkMinutes(), 0);

    preferences.spreadActualWork = 1;
    ASSERT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
    Assignment* bobWork = AssignmentList(*task).FindByResource(bob);
    EXPECT_EQ(bobWork->ActualWorkMinutes(), 480);
    EXPECT_DOUBLE_EQ(bobWork->actual.Total(true), 480.0 * bobWork->rate);
    preferences = saved;
}

}  // namespace

namespace {

TEST_F(AssignmentListTest, ASubprojectTaskTakesTheMemberTasksAssignmentsWithTheirWork)
{
    Task* member = AddTask("Pour", 960);
    ASSERT_TRUE(AddAssignment(*member, ann, true, false, nullptr, false, nullptr));
    Assignment* source = AssignmentList(*member).FindByResource(ann);
    ASSERT_NE(source, nullptr);
    // The work must be above zero, or the comparison further down could pass with 0 on both sides.
    ASSERT_GT(source->RemainingWorkMinutes(), 0);

    // Its 480 minutes differ from the member's 960, so equal remaining work shows that the minutes
    // came from the source assignment.
    Task* sub = AddTask("Foundations", 480);
    SubprojectAssignmentCopier copy = SubprojectAssignmentCopierCell();
    ASSERT_NE(copy, nullptr) << "the resource layer registers the copier";
    copy(*sub, *member, member->remainingStart);
    Assignment* taken = AssignmentList(*sub).FindByResource(ann);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->RemainingWorkMinutes(), source->RemainingWorkMinutes());
    copy(*sub, *member, member->remainingStart);  // found again, not added twice
    EXPECT_EQ(Assigned(*sub), (Names{"Ann"}));
}

}  // namespace

using TypedAssignmentTest = assigntest::AssignPrototypesFixture;

// A resource typed into a task's Resources or Resource Names cell: a known one is assigned, an
// unknown one answers the resource kind's not-found message, never the undefined error.
TEST_F(TypedAssignmentTest, TypedResourcesAreAssignedOrReportedAsNotFound)
{
    struct Case {
        int16_t field;
        const char* typed;
        uint16_t message;
        Names assigned;
    };
    // ResourceNames takes names parted by commas, Resources takes resource numbers: 1 is Ann's in
    // the fixture and 99 belongs to nobody.
    const Case cases[] = {
        {TaskField::ResourceNames, "Carpenter", 130, Names{}},
        {TaskField::ResourceNames, "Ann", 0, Names{"Ann"}},
        {TaskField::ResourceNames, "Ann,Bob", 0, (Names{"Ann", "Bob"})},
        {TaskField::Resources, "99", 130, Names{}},
        {TaskField::Resources, "1", 0, Names{"Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Task* task = AddTask("Build", 480);
        EXPECT_EQ(task->SetFieldText(c.field, c.typed, FieldTextMode::Silent), c.message);
        EXPECT_EQ(Assigned(*task), c.assigned);
    }
}
