/*
 * Lets the user pick four sort keys in a dialog, stores them in the project and relinks its tasks
 * in the resulting order. The base class fills the boxes and carries out OK, while the derived
 * class supplies the keys and the sort through virtual methods. RunSortTasks has the old links
 * saved for undo before the dialog opens. OK stores the keys first, because the sort and the batch
 * command both work from the stored keys, and the change broadcast comes last.
 */
#include "model/dialogs/sort_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/pointer_set.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "frame/services/frame_services.h"
#include "model/dialogs/combo_field_choices.h"
#include "model/edit_commit.h"
#include "model/field_descriptor.h"
#include "model/field_list.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <vector>

namespace ids = SortIds;

namespace {

// Filling a box, presetting it and reading its choice must all pass this same value, or an item's
// position could name a different field.
constexpr uint16_t kAllListedFields = 0;

Project* ActiveProject()
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

// Saves for undo the order a sort of the project's current order changes: the ends and every
// link of that order.
void RecordTaskOrder(Project& project)
{
    if (OutlineList* outline = project.OutlineOfMode(project.orderMode)) {
        RecordCellUndo(outline->head);
        RecordCellUndo(outline->tail);
        // Tasks are reached through the sheet list in both outline modes, and the link saved is
        // the one the mode sorts by: obsNode in ObsOrder, wbsNode otherwise.
        const bool obs = project.orderMode == ObsOrder;
        for (Task* task = project.firstSheet; task; task = task->nextInSheet)
            RecordCellUndo(obs ? task->obsNode.next : task->wbsNode.next);
        return;
    }
    RecordCellUndo(project.firstSheet);
    RecordCellUndo(project.lastSheet);
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        RecordCellUndo(task->nextInSheet);
}

}  // namespace

void SortProjectTasks(Project& project)
{
    if (OutlineList* outline = project.OutlineOfMode(project.orderMode)) {
        outline->Sort();
    } else {
        // The list is copied first, since relinking while walking nextInSheet would lose the rest
        // of it.
        std::vector<Task*> tasks;
        for (Task* task = project.firstSheet; task; task = task->nextInSheet)
            tasks.push_back(task);
        std::stable_sort(tasks.begin(), tasks.end(),
                         [&](const Task* a, const Task* b) { return project.CompareSortKeys(a, b) < 0; });
        Task* previous = nullptr;
        // With tasks C, A, B sorting to A, B, C, firstSheet becomes A, then A links to B and B to
        // C.
        for (Task* task : tasks) {
            (previous ? previous->nextInSheet : project.firstSheet) = task;
            previous = task;
        }
        // The new last task still holds its old link, in that example C to A, which would turn the
        // list into a loop. With no tasks previous stays null, and so lastSheet becomes null.
        if (previous)
            previous->nextInSheet = nullptr;
        project.lastSheet = previous;
    }
    // The rows moved under the numbers: lookups by Task# start again from the lists.
    project.taskKeys.Forget();
    project.SetSaved(false);
}

// ---- The dialog base ----

SortDialog::SortDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId, uint16_t fieldBoxes,
                       uint16_t directionBoxes, uint16_t commandName, int16_t commandKind, int16_t sortChangeCode)
    : StandardDialog(parent, dialogId, parentNode), dialogId_(dialogId), commandName_(commandName),
      commandKind_(commandKind), sortChangeCode_(sortChangeCode)
{
    // Control ids run on by key: in the Sort Tasks dialog key 2 takes boxes 1680 and 1684.
    for (int key = 0; key < kKeys; ++key) {
        fieldBoxes_[std::size_t(key)] = std::make_unique<ComboBox>(this, uint16_t(fieldBoxes + key));
        directionBoxes_[std::size_t(key)] = std::make_unique<ComboBox>(this, uint16_t(directionBoxes + key));
    }
    EnableHelp(true);
}

// Called from the derived constructor because it uses KeyField and KeyAscending, whose overrides
// do not exist yet while the base is being built.
void SortDialog::FillAndPreset(DataRecord& prototype, bool preset)
{
    prototype_ = &prototype;
    const std::string ascending = LoadResText(ids::kAscending);
    const std::string descending = LoadResText(ids::kDescending);
    for (int key = 0; key < kKeys; ++key) {
        ComboFieldChoices choices(FieldBox(key));
        FillFieldListBox(prototype, choices, kAllListedFields);
        DirectionBox(key).AddString(ascending.c_str());
        DirectionBox(key).AddString(descending.c_str());
        if (!preset)
            continue;
        // List positions count from 1 and box items from 0, so position 3 is item 2; ButtonClick
        // adds the 1 back.
        FieldBox(key).ChangeSelection(int16_t(ListedFieldPosition(prototype, KeyField(key), kAllListedFields) - 1));
        DirectionBox(key).ChangeSelection(KeyAscending(key) ? 0 : 1);
    }
}

long SortDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const int16_t id = event.GetControlID();
    if (id == win::IDCANCEL) {
        EndDlg(0);
        return 0;
    }
    if (id == ids::kHelpButton) {
        HelpRequest(event);
        return 0;
    }
    if (id != win::IDOK)
        return 0;
    // Without a target or a prototype, OK closes with its usual result but stores, sorts and
    // broadcasts nothing.
    if (!HasTarget() || !prototype_) {
        EndDlg(1);
        return 0;
    }
    const bool wholeOk = BusyOverWholeOk();
    const bool wasBusy = wholeOk ? SetMainWindowBusyPointer(true) : false;
    for (int key = 0; key < kKeys; ++key) {
        // A box with no selection keeps the key's present field or direction, and a negative field
        // from the list also keeps the present one. Item 0 means ascending because FillAndPreset
        // adds that text first.
        const int16_t fieldAt = FieldBox(key).GetSelection();
        const int16_t directionAt = DirectionBox(key).GetSelection();
        const int16_t field =
            fieldAt >= 0 ? ListedFieldAt(*prototype_, int16_t(fieldAt + 1), kAllListedFields) : KeyField(key);
        const bool ascending = directionAt >= 0 ? directionAt == 0 : KeyAscending(key);
        StoreKey(key, field >= 0 ? field : KeyField(key), ascending);
    }
    // The keys are stored by now, even when a batch only records and no sort follows.
    const bool sorted = BatchShouldPerform();
    if (sorted) {
        const bool busyBefore = wholeOk ? wasBusy : SetMainWindowBusyPointer(true);
        SortOrder();
        if (!wholeOk)
            SetMainWindowBusyPointer(busyBefore);
    }
    // Has to come after the loop above, since RecordCommand reads the keys back through KeyField
    // and KeyAscending.
    if (BatchIsRecording())
        RecordCommand();
    if (wholeOk)
        SetMainWindowBusyPointer(wasBusy);
    EndDlg(1);
    // No project is passed as edited: for tasks, SortProjectTasks has already cleared the saved
    // bit.
    if (sorted)
        (void)FinishEdit({.sender = this, .code = sortChangeCode_});
    return 0;
}

void SortDialog::RecordCommand()
{
    int16_t fields[kKeys];
    uint8_t ascending[kKeys];
    for (int key = 0; key < kKeys; ++key) {
        fields[key] = KeyField(key);
        ascending[key] = KeyAscending(key) ? 1 : 0;
    }
    GetFrameServices().recordSortCommand(commandName_, commandKind_, fields, ascending);
}

long SortDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(dialogId_);
    return 0;
}

// ---- Tasks ----

SortTasksDialog::SortTasksDialog(::Window* parent, ChangeNode* parentNode)
    : SortDialog(parent, parentNode, ids::kTasksDialog, ids::kTasksFieldBoxes, ids::kTasksDirectionBoxes,
                 ids::kTasksCommandName, ids::kTasksCommandKind, change_codes::kTaskOrderChanged)
{
    // Without a task prototype the boxes stay empty and prototype_ stays null, so OK merely closes
    // the dialog.
    if (Task* prototype = GetPrototypes().taskTemplate)
        FillAndPreset(*prototype, ActiveProject() != nullptr);
}

bool SortTasksDialog::HasTarget() const { return ActiveProject() != nullptr; }

bool SortTasksDialog::KeyAscending(int key) const
{
    // With no project open a key reads as ascending, and KeyField gives field 0.
    Project* project = ActiveProject();
    return !project || project->sortKeys[key].ascending != 0;
}

int16_t SortTasksDialog::KeyField(int key) const
{
    Project* project = ActiveProject();
    return project ? project->sortKeys[key].field : int16_t(0);
}

void SortTasksDialog::StoreKey(int key, int16_t field, bool ascending)
{
    if (Project* project = ActiveProject()) {
        project->sortKeys[key].field = field;
        project->sortKeys[key].ascending = ascending ? 1 : 0;
    }
}

void SortTasksDialog::SortOrder()
{
    if (Project* project = ActiveProject())
        SortProjectTasks(*project);
}

int16_t RunSortTasks(::Window* owner)
{
    // Has to run before the dialog does, as the sort overwrites the links saved here.
    const auto saveOrder = [] {
        if (Project* project = ActiveProject())
            RecordTaskOrder(*project);
    };
    return RunInCommandGroup(ids::kTasksUndoGroup, change_codes::kTaskOrderChanged, saveOrder, [&] {
        SortTasksDialog dialog(owner);
        return dialog.Show();
    });
}
