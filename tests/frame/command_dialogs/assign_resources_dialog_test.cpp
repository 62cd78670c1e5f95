// The Assign Resources dialog: the rows of the resource table, the chosen resources assigned
// to the selected tasks of every open project (or the current task, or a task given with its
// place), the projects rescheduled and the views told, refusals skipped, and one Undo.
#include "frame/assign_resources_dialog.h"

#include "command_dialogs_world.h"
#include "core/undo_manager.h"
#include "support/user_script.h"

namespace commanddialogs {
namespace {

namespace ids = assign_resources_ids;

// Exercises the dialog on real tasks, projects and resources and checks what an OK does to them. A
// test first marks tasks, sets a current task or fills an AssignTarget; Assign then builds the
// dialog, chooses rows, sends OK and answers the result. The checks read the assigned names back
// in order, the cleared marks, the saved and schedule flags, and the change codes the frame
// recorded. Rows are indexes into the resource table: 0 is Ann, 1 Bob, 2 Cy. The undo test goes
// through RunAssignResources instead, because it counts the undo groups of the whole command.
class AssignResourcesTest : public CommandDialogsWorld {
protected:
    void SetUp() override
    {
        CommandDialogsWorld::SetUp();
        // Adding Cy is preparation, so the undo manager is suspended to keep it from being
        // recorded as a step of its own.
        manager().Suspend();
        cy = AddResource("Cy", 3);
        manager().Resume();
    }
    // Runs the dialog with the rows chosen and answers its result.
    int16_t Assign(const std::vector<int16_t>& rows, const AssignTarget& target = {})
    {
        // The dialog is constructed but not run modally, so the rows must be chosen before the
        // IDOK below, which reads them and ends it.
        AssignResourcesDialog dialog(frame.get(), frame.get(), target);
        for (int16_t row : rows)
            dialog.SelectRow(row, true);
        Click(dialog, win::IDOK);
        EXPECT_TRUE(dialog.isEnded());
        return dialog.Result();
    }
    Resource* cy = nullptr;
};

TEST_F(AssignResourcesTest, ListsTheTableInItsOrderWithNoRowChosen)
{
    AssignResourcesDialog dialog(frame.get(), frame.get());
    ASSERT_EQ(dialog.Rows(), (std::vector<Resource*>{ann, bob, cy}));
    // Row index 1 shows the number 2: the rows count from 0, the numbers in their text from 1.
    EXPECT_EQ(dialog.Resources().GetString(1), "\t2\t\tBob");
    // LB_GETSELCOUNT answers an error (-1) for a single-selection list, so 0 also shows that
    // several rows can be chosen.
    EXPECT_EQ(win::SendMessage(dialog.Resources().Handle(), win::LB_GETSELCOUNT, 0, 0), 0);
    Click(dialog, int16_t(ids::HelpButton));
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{6000});
    dialog.SelectRow(0, true);
    dialog.SelectRow(2, true);
    dialog.Show(win::SW_SHOW);
    SavePicture("assign_resources_dialog.png");
}

TEST_F(AssignResourcesTest, SelectedTasksOfTwoProjectsAllGetEveryChosenResource)
{
    Task* a = AddTask("A", 480);
    Task* b = AddTask("B", 480);
    Task* notChosen = AddTask("N", 480);
    Project* other = AddProject();
    Task* c = AddWork("C", 480, nullptr, other);
    for (Task* task : {a, b, c})
        SelectTask(*task);
    // Saved marks and schedule flags are put in a known state after the tasks are added, so that
    // what is checked later comes from the dialog alone.
    project_->SetSaved(true);
    other->SetSaved(true);
    project_->scheduleFlags = 0;
    other->scheduleFlags = 0;
    // Rows 0 and 2 leave a gap at Bob, which shows that the rows chosen are used and not a range.
    EXPECT_EQ(Assign({0, 2}), 1);
    for (Task* task : {a, b, c}) {
        SCOPED_TRACE(task->taskName.Text());
        EXPECT_EQ(Assigned(*task), (std::vector<std::string>{"Ann", "Cy"}));
        EXPECT_FALSE(IsSelected(*task));
    }
    EXPECT_TRUE(Assigned(*notChosen).empty());
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_FALSE(other->IsSaved());
    // Both were scheduled: the new work lengthened the tasks of each.
    EXPECT_GT(c->schedFinish, other->startDate);
    EXPECT_FALSE(other->NeedsSchedule());
    EXPECT_FALSE(project_->NeedsSchedule());
    // Three tasks in two projects changed, yet code 24 goes out once for the whole OK.
    EXPECT_EQ(Told(24), 1);
}

TEST_F(AssignResourcesTest, NothingSelectedAndNoCurrentTaskAssignsAndTellsNothing)
{
    Task* a = AddTask("A", 480);
    Project* other = AddProject();
    other->markFlags |= Project::kHasMarkedTasks;  // a stale mark with no task marked
    // The result is 1 although nothing was assigned: it tells that OK ended the dialog, not that
    // work was added.
    EXPECT_EQ(Assign({0, 1}), 1);
    EXPECT_TRUE(Assigned(*a).empty());
    EXPECT_EQ(other->markFlags & Project::kHasMarkedTasks, 0) << "selections are cleared all the same";
    EXPECT_EQ(Told(24), 0);
}

TEST_F(AssignResourcesTest, WithoutASelectionTheCurrentTaskGetsThem)
{
    Task* a = AddTask("A", 480);
    // Only the current task is set and no task is marked, which is the case where the dialog falls
    // back to it.
    project_->activeTask = a;
    EXPECT_EQ(Assign({1}), 1);
    EXPECT_EQ(Assigned(*a), std::vector<std::string>{"Bob"});
    EXPECT_EQ(Told(24), 1);
}

TEST_F(AssignResourcesTest, AResourceAlreadyAssignedIsNotAddedTwiceAndNoMessageShows)
{
    Task* a = AddWork("A", 480, bob);
    Task* b = AddTask("B", 480);
    SelectTask(*a);
    SelectTask(*b);
    ForgetMessages();
    EXPECT_EQ(Assign({0, 1}), 1);
    // Bob keeps his first place and only Ann is added behind him, while the empty task B gets both
    // in row order.
    EXPECT_EQ(Assigned(*a), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(Assigned(*b), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AssignResourcesTest, OKWithNoRowAssignsNothingButClearsTheSelection)
{
    Task* a = AddTask("A", 480);
    SelectTask(*a);
    EXPECT_EQ(Assign({}), 1);
    EXPECT_TRUE(Assigned(*a).empty());
    EXPECT_FALSE(IsSelected(*a));
    EXPECT_EQ(Told(24), 0);
}

TEST_F(AssignResourcesTest, AGivenTaskTakesThemNextToItsReferenceAssignment)
{
    struct Case {
        const char* name;
        bool withReference;
        uint8_t insertBefore;
        std::vector<std::string> result;
    };
    // Each task starts with Ann, Cy. Bob goes before the reference Ann (Bob, Ann, Cy), after the
    // reference Cy (Ann, Cy, Bob), or, with no reference, behind the first assignment (Ann, Bob,
    // Cy).
    const Case cases[] = {
        {"before the reference", true, 1, {"Bob", "Ann", "Cy"}},
        {"after the reference", true, 0, {"Ann", "Cy", "Bob"}},
        {"no reference: after the first", false, 0, {"Ann", "Bob", "Cy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = AddTask(c.name, 480);
        manager().Suspend();
        ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*task, cy, true, false, nullptr, false, nullptr));
        manager().Resume();
        AssignTarget target;
        target.selectionMode = 0;
        target.task = task;
        target.insertBefore = c.insertBefore;
        // The reference is an assignment of this very task, so it is looked up anew for each case
        // once both assignments exist.
        target.reference = c.withReference ? AssignmentList(*task).FindByResource(c.insertBefore ? ann : cy) : nullptr;
        EXPECT_EQ(Assign({1}, target), 1);
        EXPECT_EQ(Assigned(*task), c.result);
    }
    Task* bare = AddTask("bare", 480);
    AssignTarget target;
    target.selectionMode = 0;
    target.task = bare;
    // Row 2 is chosen before row 0, yet Ann ends up first: the order of choosing does not matter.
    EXPECT_EQ(Assign({2, 0}, target), 1);
    EXPECT_EQ(Assigned(*bare), (std::vector<std::string>{"Ann", "Cy"})) << "first, then in the rows' order";
}

TEST_F(AssignResourcesTest, TheCommandUndoesOneOKInOneStepAndCancelLeavesNoStep)
{
    Task* a = AddTask("A", 480);
    Task* b = AddTask("B", 480);
    SelectTask(*a);
    SelectTask(*b);
    // Counted after the tasks are added, so that only the groups left by the command make a
    // difference.
    const int32_t groupsBefore = manager().GroupCount();
    // RunAssignResources does not return until the dialog ends, so the script must be started
    // first. It finds the dialog as the active window, since the test holds no object for it.
    testsupport::UserScript cancel;
    cancel.Then([] {
        const win::HWND dialog = win::GetActiveWindow();
        // For LB_SETSEL the first argument turns the row on and the second is the row index.
        win::SendMessage(win::GetDlgItem(dialog, int16_t(ids::Resources)), win::LB_SETSEL, 1, 0);
        win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
    });
    cancel.Start();
    EXPECT_EQ(RunAssignResources(frame.get(), frame.get()), 0);
    EXPECT_EQ(manager().GroupCount(), groupsBefore);
    EXPECT_TRUE(IsSelected(*a)) << "Cancel changes nothing";

    testsupport::UserScript ok;
    ok.Then([] {
        const win::HWND dialog = win::GetActiveWindow();
        win::SendMessage(win::GetDlgItem(dialog, int16_t(ids::Resources)), win::LB_SETSEL, 1, 0);
        win::SendMessage(win::GetDlgItem(dialog, int16_t(ids::Resources)), win::LB_SETSEL, 1, 1);
        win::SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
    });
    ok.Start();
    EXPECT_EQ(RunAssignResources(frame.get(), frame.get()), 1);
    EXPECT_EQ(Assigned(*a), (std::vector<std::string>{"Ann", "Bob"}));
    // Two tasks times two resources make four assignments in a single group. The check is an
    // ASSERT because with another count the Undo below would take back something else.
    ASSERT_EQ(manager().GroupCount(), groupsBefore + 1);
    manager().Undo();
    EXPECT_TRUE(Assigned(*a).empty());
    EXPECT_TRUE(Assigned(*b).empty());
}

}  // namespace
}  // namespace commanddialogs
