// Renumber Tasks, Renumber Resources, Sort Tasks and Sort Resources on a headless screen: the
// checks of the numbers, the 32767 limit, the orders the sorts give (ties kept, outlines kept),
// the batch recording, and the commands' undo steps. After either, lookups by number, the
// links and the assignments still find the same tasks.
#include "dialog_fixture.h"

#include "model/dialogs/renumber_dialog.h"
#include "model/dialogs/sort_dialog.h"
#include "model/field_list.h"
#include "model/link.h"
#include "model/prototypes.h"
#include "model/task_fields.h"
#include "resource/dialogs/resource_order_dialogs.h"

namespace commandtest {
namespace {

using incrtest::Day;
namespace rn = RenumberIds;

// Drives the renumber and sort dialogs as a user would, then reads the model to see what OK,
// Cancel or a refused entry did to it. Most tests build a dialog on the frame, type or choose,
// click, and let the dialog go out of scope before looking at the project or the resource table.
// The undo tests instead call the Run functions inside RunModal, where a UserScript supplies the
// clicks while the dialog is open. Message boxes, recorded sorts and help topics gather in Hooks()
// and change codes in the frame, so a test that counts them a second time must clear them first.
// The renumber tests start from the seven tasks of BuildProject, while the sort tests build the
// tasks they need and also require the resource prototypes.
class RenumberTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        BuildProject();
    }
    // Walks the sheet chain whatever order the project shows, so position 0 is A's number even
    // when another task comes first on the screen. Expected lists must be written in that order.
    std::vector<int16_t> Numbers() const
    {
        std::vector<int16_t> numbers;
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
            numbers.push_back(task->taskNumber);
        return numbers;
    }
};

// The rows run in sequence against one dialog, so each depends on the value the earlier rows left.
// A refused text puts back the last accepted one: "0" gives back "1" at first, but "7" once " 7 "
// has been taken with its blanks dropped.
TEST_F(RenumberTest, TheStartAndTheIncrementAreWholeNumbersAboveZero)
{
    struct Entry {
        bool start;
        const char* typed;
        bool taken;
        const char* shown;
    } entries[] = {
        {true, "0", false, "1"},     {true, "-5", false, "1"}, {true, "12a", false, "1"},
        {true, "40000", false, "1"}, {true, " 7 ", true, "7"}, {true, "0", false, "7"},
        {false, "0", false, "1"},    {false, "3", true, "3"},  {false, "x", false, "3"},
    };
    RenumberTasksDialog dialog(frame.get());
    EXPECT_EQ(dialog.StartField().GetText(), "1");
    EXPECT_EQ(dialog.IncrementField().GetText(), "1");
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.typed);
        // Boxes add up over the rows. Without this the comparison with exactly one message would
        // fail from the second refused row on.
        Hooks().boxes.clear();
        SingleLineField& field = e.start ? dialog.StartField() : dialog.IncrementField();
        EXPECT_EQ(Type(dialog, field, e.start ? rn::kTasksStart : rn::kTasksIncrement, e.typed), e.taken);
        EXPECT_EQ(field.GetText(), e.shown);
        if (e.taken) {
            EXPECT_TRUE(Hooks().boxes.empty());
        } else {
            const char* message = e.start ? "Starting Number must be an integer greater than zero and less than 32768."
                                          : "Increment Value must be an integer greater than zero and less than 32768.";
            EXPECT_EQ(Hooks().boxes, std::vector<std::string>{message});
        }
    }
    // The refused entries that followed 7 and 3 left no trace in the values OK would use.
    EXPECT_EQ(dialog.Start(), 7);
    EXPECT_EQ(dialog.Increment(), 3);
    dialog.Show(win::SW_SHOW);
    SavePicture("renumber-tasks.png");
}

// The text stays pending when Cancel is clicked. "abc" would bring up a message if it were
// checked, so the empty box list shows that Cancel skips the check.
TEST_F(RenumberTest, CancelChecksNothing)
{
    const std::vector<int16_t> before = Numbers();
    RenumberTasksDialog dialog(frame.get());
    TypePending(dialog, rn::kTasksStart, "abc");
    Click(dialog, win::IDCANCEL);
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_TRUE(Hooks().boxes.empty());
    EXPECT_EQ(Numbers(), before);
}

// OK must check a field the user is still in. The refused "0" gives one message, keeps the dialog
// open and leaves the numbers alone.
TEST_F(RenumberTest, APendingTextIsCheckedBeforeOk)
{
    const std::vector<int16_t> before = Numbers();
    RenumberTasksDialog dialog(frame.get());
    TypePending(dialog, rn::kTasksStart, "0");
    Click(dialog, win::IDOK);
    EXPECT_FALSE(dialog.isEnded());
    EXPECT_EQ(Hooks().boxes.size(), 1u);
    EXPECT_EQ(Numbers(), before);
}

// The last number is start + (count - 1) * increment. With 100 tasks and an increment of 1, 32669
// + 99 = 32768 is refused and 32668 + 99 = 32767 is accepted.
TEST_F(RenumberTest, TheLastNumberMayBe32767ButNoMore)
{
    // 7 tasks and 93 more: 100.
    for (int i = 0; i < 93; ++i)
        AddTask("More", Day);
    // The two starting numbers below are worked out for exactly 100 tasks, so a change to
    // BuildProject must stop the test here.
    ASSERT_EQ(project_->taskCount, 100);
    {
        RenumberTasksDialog dialog(frame.get());
        EXPECT_TRUE(Type(dialog, dialog.StartField(), rn::kTasksStart, "32669"));
        Click(dialog, win::IDOK);
        EXPECT_FALSE(dialog.isEnded());
        EXPECT_EQ(Hooks().boxes,
                  std::vector<std::string>{"Renumbering parameters would result in numbers being too large."});
        // The limit is tested before any task is changed: the first task still has its old number
        // after the refusal, although 32669 itself would have fitted.
        EXPECT_EQ(a->taskNumber, 1);
        EXPECT_TRUE(Type(dialog, dialog.StartField(), rn::kTasksStart, "32668"));
        Click(dialog, win::IDOK);
        EXPECT_TRUE(dialog.isEnded());
        EXPECT_EQ(dialog.Result(), 1);
    }
    EXPECT_EQ(a->taskNumber, 32668);
    EXPECT_EQ(project_->lastSheet->taskNumber, 32767);
    EXPECT_EQ(project_->HighestTaskNumber(), 32767);
    EXPECT_TRUE(Heard(change_codes::kTaskNumbersChanged));
    EXPECT_FALSE(project_->IsSaved());
}

// In OBS order B to G take 10, 15, 20, 25, 30, 35 and A, now last, takes 40. Numbers() reads the
// sheet, where A is first, so 40 leads the expected list.
TEST_F(RenumberTest, TheOrderShownIsNumberedCollapsedTasksIncluded)
{
    // OBS order with A moved to its end, and A's WBS group collapsed.
    manager().Suspend();
    project_->obsOutline.MoveSubtreeAfter(&a->obsNode, &g->obsNode);
    manager().Resume();
    project_->orderMode = ObsOrder;
    a->wbsNode.collapsed = 1;
    {
        RenumberTasksDialog dialog(frame.get());
        EXPECT_TRUE(Type(dialog, dialog.StartField(), rn::kTasksStart, "10"));
        EXPECT_TRUE(Type(dialog, dialog.IncrementField(), rn::kTasksIncrement, "5"));
        Click(dialog, win::IDOK);
    }
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{40, 10, 15, 20, 25, 30, 35}));
    // The same tasks again, now in WBS order, where A's collapsed mark applies. A new dialog
    // starts from 1 and 1, not from the 10 and 5 typed before, so OK alone gives 1 to 7.
    project_->orderMode = WbsOrder;
    {
        RenumberTasksDialog dialog(frame.get());
        Click(dialog, win::IDOK);
    }
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7})) << "B and C under the collapsed A too";
}

TEST_F(RenumberTest, LookupsLinksAndAssignmentsFollowTheNewNumbers)
{
    // This lookup is needed for the test, not only a check of the setup. An index that was not
    // dropped by the renumbering would still find B under 2 and miss it under 101.
    ASSERT_EQ(project_->FindTaskByNumber(2), b);  // the index is made before the renumbering
    {
        RenumberTasksDialog dialog(frame.get());
        EXPECT_TRUE(Type(dialog, dialog.StartField(), rn::kTasksStart, "100"));
        Click(dialog, win::IDOK);
    }
    EXPECT_EQ(project_->FindTaskByNumber(101), b);
    EXPECT_EQ(project_->FindTaskByNumber(2), nullptr);
    EXPECT_TRUE(project_->TaskNumberInUse(106));
    EXPECT_FALSE(project_->TaskNumberInUse(6));
    EXPECT_EQ(project_->MaxTaskNumber(), 106);
    EXPECT_NE(b->LinkFrom(*a), nullptr);
    EXPECT_NE(c->LinkFrom(*b), nullptr);
    EXPECT_NE(WorkOf(a, ann), nullptr);
    // The predecessor text shows B's new number, 100 + 1, so it follows the linked task and not a
    // number kept from before.
    EXPECT_EQ(Text(*c, TaskField::Predecessors), "101");
}

// OK still ends with 1 and the change code is still sent, though no number changed. The sort
// dialog behaves differently here: it sends no code.
TEST_F(RenumberTest, WithoutAnActiveProjectOkClosesAndChangesNothing)
{
    const std::vector<int16_t> before = Numbers();
    Project* active = Projects().active;
    Projects().active = nullptr;
    {
        RenumberTasksDialog dialog(frame.get());
        Click(dialog, win::IDOK);
        EXPECT_EQ(dialog.Result(), 1);
    }
    // The active project is put back before the rest of the test and the fixture's teardown use
    // the project list.
    Projects().active = active;
    EXPECT_EQ(Numbers(), before);
    EXPECT_TRUE(Heard(change_codes::kTaskNumbersChanged));
}

// The cancelled run comes first and must leave the group count as it was, so a Cancel adds no
// empty step for the user to undo. The accepted run must then be taken back by a single Undo and
// brought back by a single Redo.
TEST_F(RenumberTest, TheCommandIsOneUndoStep)
{
    const std::vector<int16_t> before = Numbers();
    const int16_t highest = project_->HighestTaskNumber();
    const int32_t groups = manager().GroupCount();
    testsupport::UserScript cancel;
    cancel.Then([] { ClickActive(win::IDCANCEL); });
    EXPECT_EQ(RunModal([this] { return RunRenumberTasks(frame.get()); }, cancel), 0);
    EXPECT_EQ(manager().GroupCount(), groups);

    // The number is left pending and OK is the next step, so this also covers OK taking over a
    // text that was never confirmed in its field. A gets 50 and B 51.
    testsupport::UserScript script;
    script.Then([] { TypePendingInto(win::GetActiveWindow(), rn::kTasksStart, "50"); });
    script.Then([] { ClickActive(win::IDOK); });
    EXPECT_EQ(RunModal([this] { return RunRenumberTasks(frame.get()); }, script), 1);
    EXPECT_EQ(a->taskNumber, 50);
    EXPECT_EQ(project_->FindTaskByNumber(51), b);
    manager().Undo();
    EXPECT_EQ(Numbers(), before);
    EXPECT_EQ(project_->FindTaskByNumber(2), b) << "after Undo the index is made again";
    // The highest number is checked apart from the tasks' own numbers, since Undo has to bring it
    // back as well.
    EXPECT_EQ(project_->HighestTaskNumber(), highest);
    manager().Redo();
    EXPECT_EQ(a->taskNumber, 50);
}

// Three resources from 10 in steps of 10 get 10, 20 and 30. The later command, run with the
// default 1 and 1, gives Cy 3, and its Undo returns to 30, the number from the first dialog, not
// to the one Cy had at the start.
TEST_F(RenumberTest, ResourcesAreRenumberedInTheTablesOrder)
{
    {
        RenumberResourcesDialog dialog(frame.get());
        EXPECT_TRUE(Type(dialog, dialog.StartField(), rn::kResourcesStart, "10"));
        EXPECT_TRUE(Type(dialog, dialog.IncrementField(), rn::kResourcesIncrement, "10"));
        dialog.Show(win::SW_SHOW);
        SavePicture("renumber-resources.png");
        Click(dialog, win::IDOK);
        EXPECT_EQ(dialog.Result(), 1);
    }
    EXPECT_EQ(ann->number, 10);
    EXPECT_EQ(bob->number, 20);
    EXPECT_EQ(cy->number, 30);
    // The lookup by number and the assignment's pointer must both still lead to Bob after his
    // number has changed.
    EXPECT_EQ(table.FindByNumber(20), bob);
    EXPECT_EQ(WorkOf(b, bob)->resource, bob);
    EXPECT_TRUE(Heard(change_codes::kResourceNumbersChanged));
    EXPECT_FALSE(table.IsSaved());
    {
        RenumberResourcesDialog dialog(frame.get());
        EXPECT_TRUE(Type(dialog, dialog.StartField(), rn::kResourcesStart, "32766"));
        Click(dialog, win::IDOK);
        EXPECT_FALSE(dialog.isEnded()) << "three resources from 32766 end at 32768";
    }

    testsupport::UserScript script;
    script.Then([] { ClickActive(win::IDOK); });
    EXPECT_EQ(RunModal([this] { return RunRenumberResources(frame.get()); }, script), 1);
    EXPECT_EQ(cy->number, 3);
    manager().Undo();
    EXPECT_EQ(cy->number, 30);
}

// Help is reached in two ways, by the button in one dialog and by a key message in the other.
// Topics are listed in the order asked for, tasks first.
TEST_F(RenumberTest, HelpShowsEachDialogsTopic)
{
    {
        RenumberTasksDialog dialog(frame.get());
        Click(dialog, rn::kHelpButton);
    }
    RenumberResourcesDialog dialog(frame.get());
    dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    EXPECT_EQ(Hooks().helpTopics, (std::vector<uint16_t>{2527, 2577}));
}

// ---- Sorting ----

class SortTest : public DialogFixture {
protected:
    // Resource prototypes are shared beyond one test, so they are made only when absent. The flag
    // records whether this fixture made them, and it is worked out anew on each call because one
    // test calls SetUp and TearDown again itself.
    void SetUp() override
    {
        DialogFixture::SetUp();
        project_->orderMode = SheetOrder;
        madeResourcePrototypes_ = !GetResourcePrototypes().templateRecord;
        if (madeResourcePrototypes_) {
            ASSERT_TRUE(CreateResourcePrototypes());
        }
    }
    void TearDown() override
    {
        // Only prototypes made by this fixture are destroyed. Those found already in place belong
        // to someone else and stay.
        if (madeResourcePrototypes_)
            DestroyResourcePrototypes();
        DialogFixture::TearDown();
    }
    bool madeResourcePrototypes_ = false;

    // Pour 2d p50, Dig 1d p60, Frame 2d p50, Roof 1d p50, Dig 3d p40, numbered 1 to 5.
    void FiveTasks()
    {
        const struct {
            const char* name;
            int32_t days;
            int16_t priority;
        } rows[] = {{"Pour", 2, 50}, {"Dig", 1, 60}, {"Frame", 2, 50}, {"Roof", 1, 50}, {"Dig", 3, 40}};
        int16_t number = 0;
        for (const auto& row : rows) {
            Task* task = AddTask(row.name, row.days * Day);
            task->priority = row.priority;
            task->taskNumber = ++number;
        }
        // The task numbers were written straight into the fields, so keys kept from AddTask must
        // be dropped before a task is looked up by number.
        project_->taskKeys.Forget();
        Schedule();
    }
    // Each task's name and Task#, in the order shown.
    std::vector<std::string> Order() const
    {
        // Follows the project's current order mode, so the same call reads the sheet or an
        // outline. The number is added to the name to tell the two Dig tasks apart: "Dig2" and
        // "Dig5".
        std::vector<std::string> order;
        for (Task* task = project_->FirstTask(); task; task = task->NextInOrder(project_->orderMode))
            order.push_back(std::string(task->taskName.Text()) + std::to_string(task->taskNumber));
        return order;
    }
    static int16_t ListPosition(int16_t field)
    {
        // ListedFieldPosition counts from one and a box selection from zero, hence the - 1.
        return int16_t(ListedFieldPosition(*GetPrototypes().taskTemplate, field, 0) - 1);
    }
    // The keys chosen in the dialog; keys not given repeat the first, so they tell no tie apart.
    static void Choose(SortDialog& dialog, std::vector<std::pair<int16_t, bool>> keys, bool resource = false)
    {
        // Every key box is set, so nothing preset in the dialog can affect the result. Given name
        // and duration, the four boxes hold name, duration, name, name. The list must hold at
        // least one key, since the first is the one repeated.
        for (int key = 0; key < SortDialog::kKeys; ++key) {
            const auto& [field, ascending] = keys[std::size_t(key) < keys.size() ? std::size_t(key) : 0];
            // Tasks and resources have their own field lists, so the position must come from the
            // matching prototype. The cast gives both branches of the condition the common type
            // DataRecord.
            DataRecord& prototype = resource ? static_cast<DataRecord&>(*GetResourcePrototypes().templateRecord)
                                             : *GetPrototypes().taskTemplate;
            dialog.FieldBox(key).ChangeSelection(int16_t(ListedFieldPosition(prototype, field, 0) - 1));
            dialog.DirectionBox(key).ChangeSelection(ascending ? 0 : 1);
        }
    }
};

TEST_F(SortTest, TheBoxesOfferTheFieldsAndArePresetFromTheKeys)
{
    FiveTasks();
    // The stored flag and the box index run opposite ways: ascending 0 selects entry 1,
    // "Descending", and ascending 1 selects entry 0, "Ascending".
    project_->sortKeys[0] = {TaskField::Duration, 0};
    project_->sortKeys[1] = {TaskField::TaskName, 1};
    SortTasksDialog dialog(frame.get());
    EXPECT_GT(dialog.FieldBox(0).GetCount(), 80);
    EXPECT_EQ(dialog.FieldBox(3).GetCount(), dialog.FieldBox(0).GetCount());
    EXPECT_EQ(dialog.FieldBox(0).GetString(ListPosition(TaskField::TaskName)), "Task Name");
    EXPECT_EQ(dialog.FieldBox(0).GetSelection(), ListPosition(TaskField::Duration));
    EXPECT_EQ(dialog.DirectionBox(0).GetSelection(), 1);
    EXPECT_EQ(dialog.FieldBox(1).GetSelection(), ListPosition(TaskField::TaskName));
    EXPECT_EQ(dialog.DirectionBox(1).GetSelection(), 0);
    ASSERT_EQ(dialog.DirectionBox(2).GetCount(), 2);
    EXPECT_EQ(dialog.DirectionBox(2).GetString(0), "Ascending");
    EXPECT_EQ(dialog.DirectionBox(2).GetString(1), "Descending");
    dialog.Show(win::SW_SHOW);
    SavePicture("sort-tasks.png");
}

// Ties keep the earlier order in both directions: with names descending Dig2 still precedes Dig5.
// For priority descending, then duration, Dig2 (60) leads and Dig5 (40) ends. Between them, at 50,
// Roof takes one day and goes first, while Pour and Frame tie at two days and stay as they were.
TEST_F(SortTest, KeysAndDirectionsOrderTheTasksAndTiesKeepTheirOrder)
{
    using F = std::vector<std::pair<int16_t, bool>>;
    const struct {
        const char* name;
        F keys;
        std::vector<std::string> order;
    } cases[] = {
        {"name ascending", F{{TaskField::TaskName, true}}, {"Dig2", "Dig5", "Frame3", "Pour1", "Roof4"}},
        {"name descending", F{{TaskField::TaskName, false}}, {"Roof4", "Pour1", "Frame3", "Dig2", "Dig5"}},
        {"duration, then name descending",
         F{{TaskField::Duration, true}, {TaskField::TaskName, false}},
         {"Roof4", "Dig2", "Pour1", "Frame3", "Dig5"}},
        {"priority descending, then duration",
         F{{TaskField::Priority, false}, {TaskField::Duration, true}, {TaskField::Priority, false}},
         {"Dig2", "Roof4", "Pour1", "Frame3", "Dig5"}},
        {"duration descending only: Pour and Frame tie",
         F{{TaskField::Duration, false}},
         {"Dig5", "Pour1", "Frame3", "Dig2", "Roof4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the original order, because ties are settled by the order before the
        // sort, and no change codes left from the previous case. Tearing down first keeps the
        // calls paired with the SetUp and TearDown that the test framework makes around the test.
        TearDown();
        SetUp();
        FiveTasks();
        {
            SortTasksDialog dialog(frame.get());
            Choose(dialog, c.keys);
            Click(dialog, win::IDOK);
            EXPECT_EQ(dialog.Result(), 1);
        }
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(project_->sortKeys[0].field, c.keys[0].first);
        EXPECT_EQ(project_->sortKeys[0].ascending != 0, c.keys[0].second);
        EXPECT_TRUE(Heard(change_codes::kTaskOrderChanged));
        EXPECT_FALSE(Heard(change_codes::kBatchCommandsChanged));
        EXPECT_FALSE(project_->IsSaved());
        EXPECT_TRUE(Hooks().sorts.empty());
    }
}

TEST_F(SortTest, AnOutlineIsSortedWithinEachParent)
{
    BuildProject();  // WBS: A (B (C)), D (E), F, G
    project_->orderMode = WbsOrder;
    {
        SortTasksDialog dialog(frame.get());
        Choose(dialog, {{TaskField::TaskName, false}});
        Click(dialog, win::IDOK);
    }
    // Only siblings change places. The top level turns into G, F, D, A, and each parent brings its
    // children along, so E stays right after D, and B and C after A.
    EXPECT_EQ(Order(), (std::vector<std::string>{"G7", "F6", "D4", "E5", "A1", "B2", "C3"}));
    EXPECT_EQ(e->wbsNode.parent, &d->wbsNode);
    EXPECT_EQ(c->wbsNode.parent, &b->wbsNode);
    EXPECT_EQ(c->wbsNode.level, 3);
    // The sheet order is not the order shown, and stays as it was.
    EXPECT_EQ(project_->firstSheet, a);
}

TEST_F(SortTest, LookupsLinksAndAssignmentsStayWithTheirTasks)
{
    BuildProject();
    project_->orderMode = SheetOrder;
    ASSERT_EQ(project_->FindTaskByNumber(2), b);
    {
        SortTasksDialog dialog(frame.get());
        Choose(dialog, {{TaskField::TaskName, false}});
        Click(dialog, win::IDOK);
    }
    // In sheet order the sheet chain itself is rearranged, both its first and its last end, unlike
    // in the outline sort.
    EXPECT_EQ(project_->firstSheet, g);
    EXPECT_EQ(project_->lastSheet, a);
    EXPECT_EQ(project_->FindTaskByNumber(2), b);
    EXPECT_NE(b->LinkFrom(*a), nullptr);
    EXPECT_NE(WorkOf(d, bob), nullptr);
    Recalc();
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

// OK stores the chosen keys in the project even when it does not sort. The record holds all four
// keys, with the first one repeated in the two places not chosen.
TEST_F(SortTest, WhileABatchRecordsWithoutPerformingTheKeysAreStoredAndRecordedOnly)
{
    FiveTasks();
    const std::vector<std::string> before = Order();
    Hooks().recording = true;
    Hooks().perform = false;
    {
        SortTasksDialog dialog(frame.get());
        Choose(dialog, {{TaskField::TaskName, false}, {TaskField::Duration, true}});
        Click(dialog, win::IDOK);
        EXPECT_EQ(dialog.Result(), 1);
    }
    EXPECT_EQ(Order(), before);
    EXPECT_EQ(project_->sortKeys[0].field, TaskField::TaskName);
    ASSERT_EQ(Hooks().sorts.size(), 1u);
    const RecordedSort& sort = Hooks().sorts[0];
    EXPECT_EQ(sort.nameId, 1336);
    EXPECT_EQ(sort.kind, 15);
    EXPECT_EQ(sort.fields, (std::vector<int16_t>{TaskField::TaskName, TaskField::Duration, TaskField::TaskName,
                                                 TaskField::TaskName}));
    EXPECT_EQ(sort.ascending, (std::vector<uint8_t>{0, 1, 0, 0}));
    EXPECT_FALSE(Heard(change_codes::kBatchCommandsChanged)) << "the batch list tells of what it records";
    EXPECT_FALSE(Heard(change_codes::kTaskOrderChanged));

    // Recording and performing: sorted and recorded; the sort tells of its change.
    Hooks().perform = true;
    // The comparison below is with the whole list of codes, so it must start empty to show that
    // the sort sends exactly one.
    frame->codes.clear();
    {
        // Nothing is chosen this time. The dialog presets itself from the keys stored by the
        // recorded-only run, name descending and then duration, and OK sorts by those.
        SortTasksDialog dialog(frame.get());
        Click(dialog, win::IDOK);
    }
    EXPECT_EQ(Order(), (std::vector<std::string>{"Roof4", "Pour1", "Frame3", "Dig2", "Dig5"}));
    EXPECT_EQ(Hooks().sorts.size(), 2u);
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{change_codes::kTaskOrderChanged}));
}

TEST_F(SortTest, WithoutAnActiveProjectOkClosesAndChangesNothing)
{
    FiveTasks();
    const std::vector<std::string> before = Order();
    Project* active = Projects().active;
    Projects().active = nullptr;
    {
        SortTasksDialog dialog(frame.get());
        EXPECT_EQ(dialog.FieldBox(0).GetSelection(), -1) << "nothing to preset";
        // A field is chosen so that OK has a key to work with. The order stays the same because
        // there is no active project, not because the boxes are empty.
        dialog.FieldBox(0).ChangeSelection(ListPosition(TaskField::TaskName));
        Click(dialog, win::IDOK);
        EXPECT_EQ(dialog.Result(), 1);
    }
    Projects().active = active;
    EXPECT_EQ(Order(), before);
    EXPECT_TRUE(frame->codes.empty());
}

// The dialog is preset from the project's keys, so setting all four to name descending lets the
// script do nothing but click OK. Both the sheet and an outline are tried, since a sort changes
// different links in each.
TEST_F(SortTest, TheCommandIsOneUndoStepOfTheOrder)
{
    BuildProject();
    for (int16_t mode : {SheetOrder, WbsOrder}) {
        SCOPED_TRACE(mode);
        project_->orderMode = mode;
        project_->sortKeys[0] = {TaskField::TaskName, 0};
        for (int key = 1; key < 4; ++key)
            project_->sortKeys[key] = project_->sortKeys[0];
        const std::vector<std::string> before = Order();
        testsupport::UserScript script;
        script.Then([] { ClickActive(win::IDOK); });
        EXPECT_EQ(RunModal([this] { return RunSortTasks(frame.get()); }, script), 1);
        const std::vector<std::string> sorted = Order();
        EXPECT_NE(sorted, before);
        manager().Undo();
        EXPECT_EQ(Order(), before);
        EXPECT_EQ(project_->FindTaskByNumber(7), g);
        manager().Redo();
        EXPECT_EQ(Order(), sorted);
        // Takes back the Redo, so the next mode starts from the unsorted order and its sort has
        // something to change.
        manager().Undo();
    }
    const int32_t groups = manager().GroupCount();
    testsupport::UserScript cancel;
    cancel.Then([] { ClickActive(win::IDCANCEL); });
    EXPECT_EQ(RunModal([this] { return RunSortTasks(frame.get()); }, cancel), 0);
    EXPECT_EQ(manager().GroupCount(), groups);
}

TEST_F(SortTest, ResourcesAreSortedAndRecordedAsTheirOwnCommand)
{
    constexpr int16_t kResourceName = 3;
    std::vector<std::string> names;
    // Clears the shared vector on each call and returns a copy, so a repeated call gives the list
    // as it is now and not the names added up.
    const auto listed = [&] {
        names.clear();
        for (Resource* r = table.FirstInList(); r; r = r->NextInList())
            names.push_back(r->name.Text());
        return names;
    };
    {
        SortResourcesDialog dialog(frame.get());
        Choose(dialog, {{kResourceName, false}}, true);
        dialog.Show(win::SW_SHOW);
        SavePicture("sort-resources.png");
        Click(dialog, win::IDOK);
    }
    EXPECT_EQ(listed(), (std::vector<std::string>{"Cy", "Bob", "Ann"}));
    EXPECT_FALSE(table.IsSaved());
    EXPECT_TRUE(Heard(change_codes::kResourceOrderChanged));

    // Only recorded: the list stays Cy, Bob, Ann, but the ascending key is stored. The command
    // further down relies on it, because its script only clicks OK and still gets Ann, Bob, Cy.
    Hooks().recording = true;
    Hooks().perform = false;
    {
        SortResourcesDialog dialog(frame.get());
        Choose(dialog, {{kResourceName, true}}, true);
        Click(dialog, win::IDOK);
    }
    EXPECT_EQ(listed(), (std::vector<std::string>{"Cy", "Bob", "Ann"}));
    ASSERT_EQ(Hooks().sorts.size(), 1u);
    EXPECT_EQ(Hooks().sorts[0].nameId, 1337);
    EXPECT_EQ(Hooks().sorts[0].kind, 16);
    // Both switches go back before the command runs. Left as they were, it would record again and
    // not sort.
    Hooks().recording = false;
    Hooks().perform = true;

    testsupport::UserScript script;
    script.Then([] { ClickActive(win::IDOK); });
    EXPECT_EQ(RunModal([this] { return RunSortResources(frame.get()); }, script), 1);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    manager().Undo();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Cy", "Bob", "Ann"}));
    // The walk above follows the list from its front only, so the end of the list is checked
    // separately after Undo.
    EXPECT_EQ(table.LastInList(), ann);
}

TEST_F(SortTest, HelpShowsEachDialogsTopic)
{
    {
        SortTasksDialog dialog(frame.get());
        dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    }
    SortResourcesDialog dialog(frame.get());
    Click(dialog, SortIds::kHelpButton);
    EXPECT_EQ(Hooks().helpTopics, (std::vector<uint16_t>{1677, 1727}));
}

}  // namespace
}  // namespace commandtest
