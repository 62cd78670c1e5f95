/*
 * Shows the assignments of the active project's current task as sheet rows and turns edits, pastes
 * and deletions into changes on that task. The task is looked up afresh on each call, so rows are
 * valid only until the current task or its list changes. Typed text goes through CommitCell to one
 * of two free functions: one changes an existing assignment, the other makes a new one from the
 * empty last row. Both resolve a resource through the shared prototype assignment before the task
 * is touched. Notify repaints for changes made elsewhere, while the pane's own edits repaint where
 * they end.
 */
#include "lists/assignment_pane.h"

#include <algorithm>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "frame/command_ids.h"
#include "frame/preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "grid/default_column_sets.h"
#include "lists/list_strings.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "resource/assignment_list_ops.h"
#include "resource/assignment_prototypes.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/task_assignments.h"

namespace strings = assignment_pane_strings;
namespace codes = change_codes;
namespace items = menu_items;

namespace {

Assignment* AssignmentPrototype() { return GetAssignmentPrototypes().templateRecord; }

Project* ActiveProject()
{
    ProjectList* list = OpenProjects();
    return list ? list->active : nullptr;
}

// Blank text on a field marked KeepOnClear means "leave as it is". The two callers answer it
// differently: for an existing assignment it counts as accepted, for the empty row it returns
// false because there is nothing to create.
bool KeptWhenBlank(DataRecord& record, int16_t field, const char* text)
{
    return IsBlankCellText(text) && record.DescriptorAt(field).Has(FieldFlag::KeepOnClear);
}

// The resource a typed reference field names, through the prototype assignment; null (the
// record's message shown) when it names none.
Resource* NamedResource(int16_t field, const char* text)
{
    Assignment* prototype = AssignmentPrototype();
    if (!prototype)
        return nullptr;
    // The prototype is shared by successive entries, so the field is reset first; otherwise a
    // resource named by an earlier entry could still be in place when this text is parsed.
    ResetField(*prototype, field);
    if (prototype->SetFieldText(field, text, FieldTextMode::Edit) != 0)
        return nullptr;
    return prototype->resource;
}

}  // namespace

bool CommitAssignmentField(int16_t field, const char* text, Assignment& assignment, bool pasting)
{
    if (KeptWhenBlank(assignment, field, text))
        return true;
    Task* task = AssignmentPane::CurrentTask();
    if (assignment.IsReferenceField(field)) {
        Resource* named = NamedResource(field, text);
        if (!named)
            return false;
        // Retyping the resource the assignment already has is accepted without a write. This must
        // come before the HasResource test, which would find this very assignment in the task's
        // list and refuse it as a duplicate.
        if (named == assignment.resource)
            return true;
        if (task && AssignmentList(*task).HasResource(named)) {
            ShowError(strings::kAlreadyAssigned);
            return false;
        }
        // The kinds are compared only when the assignment already has a resource; one without a
        // resource may take either kind.
        if (assignment.resource && named->IsUnitBased() != assignment.resource->IsUnitBased()) {
            ShowError(strings::kTimeAndUnitBased);
            return false;
        }
        // This sits inside the reference field branch, so a subproject's assignments refuse a
        // change of resource here while their other fields go on to SetFieldText.
        if (task && task->Is(TaskOption::Subproject)) {
            ShowError(strings::kSubprojectAssignments);
            return false;
        }
    }
    (void)assignment.SetFieldText(field, text, pasting ? FieldTextMode::Put : FieldTextMode::Edit);
    return true;
}

bool CreateAssignmentFromCell(int16_t field, const char* text, bool pasting)
{
    Assignment* prototype = AssignmentPrototype();
    if (!prototype || KeptWhenBlank(*prototype, field, text))
        return false;
    Resource* resource = NamedResource(field, text);
    if (!resource)
        return false;
    Task* task = AssignmentPane::CurrentTask();
    // Without a current task the entry counts as accepted, though no assignment is made.
    // CommitCell rules this case out before it calls.
    if (!task)
        return true;
    // While pasting no group is opened here, and the null is handed on to whichever
    // CloseCommandGroup call ends the function.
    UndoManager* opened = pasting ? nullptr : OpenCommandGroup(strings::kEditNew, codes::kAssignmentsChanged);
    int16_t message = 0;
    // On refusal AddAssignment leaves the id of the message to show in message. The group is
    // closed as failed before the error appears, so it is not held open while the user reads it.
    if (!AddAssignment(*task, resource, true, false, nullptr, false, &message)) {
        CloseCommandGroup(opened, false);
        ShowError(uint16_t(message));
        return false;
    }
    CloseCommandGroup(opened, true);
    return true;
}

AssignmentPane::AssignmentPane(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar)
    : ListSheet(parent, ownerNode, editBar, sheet_kinds::AssignmentsPane, nullptr, nullptr)
{
    // Called from this constructor and not left to the base's, because virtual calls made during a
    // base constructor would not reach this class's overrides. Shutdown is called from the
    // destructor for the same reason.
    Initialize();
}

AssignmentPane::~AssignmentPane()
{
    Shutdown();
    RememberedLeftColumn() = LeftColumn();
}

Task* AssignmentPane::CurrentTask()
{
    Project* project = ActiveProject();
    return project ? project->activeTask : nullptr;
}

// One value shared by all panes of the process, starting at column 0. The destructor stores the
// left column here and ShowView of the next pane scrolls back to it.
int32_t& AssignmentPane::RememberedLeftColumn()
{
    static int32_t column = 0;
    return column;
}

ColumnSet* AssignmentPane::Columns() const { return GetAssignmentPaneColumns(); }
DataRecord* AssignmentPane::Prototype() const { return AssignmentPrototype(); }
DataRecord* AssignmentPane::RecordOfRow(int32_t row) { return AssignmentOfRow(row); }
DataRecord* AssignmentPane::RecordForCell(int32_t) { return AssignmentPrototype(); }
int16_t AssignmentPane::ChangeCode() const { return codes::kAssignmentsChanged; }
int16_t AssignmentPane::FocusCode() const { return codes::kAssignmentsPaneActive; }

// Rows count from 0 but Nth counts from 1, so row 0 is Nth(1). With three assignments rows 0 to 2
// give a record, and row 3, the empty one, gives null; callers use that null to tell the entry row
// from a real one.
Assignment* AssignmentPane::AssignmentOfRow(int32_t row) const
{
    const Task* task = CurrentTask();
    if (!task || row < 0 || row >= AssignmentList(*task).RealCount())
        return nullptr;
    return static_cast<Assignment*>(AssignmentList(*task).Nth(int16_t(row + 1)));
}

// One more than the number of assignments, for the entry row: three assignments make four rows.
// TrailingRows must agree with this extra row, and both give 0 without a task.
int32_t AssignmentPane::RowCount()
{
    const Task* task = CurrentTask();
    return task ? AssignmentList(*task).RealCount() + 1 : 0;
}

int32_t AssignmentPane::TrailingRows() { return CurrentTask() ? 1 : 0; }

bool AssignmentPane::IsCellReadOnly(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    Assignment* prototype = AssignmentPrototype();
    if (!CurrentTask() || field < 0 || !prototype || !IsFieldOfKind(*prototype, field))
        return true;
    if (Assignment* assignment = AssignmentOfRow(row))
        return assignment->IsFieldReadOnly(field);
    // The empty row has no assignment to ask, so only fields that can name a resource are open
    // there; a value such as units has nothing to belong to yet.
    return !prototype->IsReferenceField(field);
}

bool AssignmentPane::CommitCell(const char* text, int32_t row, int32_t column)
{
    (void)EditSheet::CommitCell(text, row, column);
    Project* project = ActiveProject();
    if (!CurrentTask() || !project) {
        ShowError(strings::kNoCurrentTask);
        return true;
    }
    // A read-only cell is passed over with true and no message, before the project is marked as
    // changed.
    if (IsCellReadOnly(row, column))
        return true;
    const int16_t field = ColumnFieldId(column);
    const bool pasting = IsPasting();
    if (Assignment* assignment = AssignmentOfRow(row)) {
        // The question is asked only if the field, the setting and the mixed rates all apply. Any
        // answer but OK returns false before the assignment is touched.
        if (field == AssignmentField::ActualUnits && GetDistributionSettings().lumpSumEnterVariance &&
            assignment->HasMixedActualRates() &&
            AskQuestion(strings::kForceUniformActuals, win::MB_OKCANCEL) != win::IDOK)
            return false;
        if (!CommitAssignmentField(field, text, *assignment, pasting))
            return false;
    } else {
        if (!CreateAssignmentFromCell(field, text, pasting))
            return false;
        // The new assignment has made the sheet one row longer, so the empty row is now one below
        // the row typed in: an entry in row 3 leaves row 4 empty.
        if (!pasting)
            RepaintRow(row + 1);
    }
    project->SetSaved(false);
    // A pasted cell reschedules the project at once and sends no change from here. A typed one
    // notes the schedule change, commits it and repaints itself, since Notify does not repaint for
    // records this pane sent.
    if (pasting) {
        (void)project->Schedule();
    } else {
        project->NoteScheduleChange();
        CommitChange(codes::kAssignmentsChanged);
        RepaintAll();
    }
    return true;
}

bool AssignmentPane::CanCopy()
{
    const SelectionBlock& block = Selection();
    return block.rangeCount == 1 && !block.ranges[0].wholeRows;
}

bool AssignmentPane::CanCut() { return CanCopy(); }

void AssignmentPane::EndPaste(bool rows)
{
    ListSheet::EndPaste(rows);
}

bool AssignmentPane::Command(int16_t commandId)
{
    auto grouped = [this](uint16_t nameId, auto&& act) {
        {
            // The inner block ends the group's lifetime, so the group is closed before
            // CommitChange announces the change and the sheet is repainted.
            UndoGroupScope group(nameId, codes::kAssignmentsChanged);
            act();
        }
        CommitChange(codes::kAssignmentsChanged);
        RepaintAll();
        return true;
    };
    bool done = false;
    // Cut, copy and paste are tried first. When one of them was recognised, its own outcome in
    // done is the result and the switch is not reached.
    if (RunClipboardCommand(commandId, {strings::kCutData, strings::kCopyData, strings::kPasteData}, done))
        return done;
    switch (commandId) {
    case buttons::Delete:
        if (!CanDelete()) {
            Refuse();
            return false;
        }
        return grouped(strings::kDelete, [this] { Delete(); });
    case int16_t(kClearCommandId):
        // Clear changes no assignment field; its group, left empty, takes no undo level.
        return grouped(strings::kClearData, [this] { Clear(nullptr); });
    default:
        return EditSheet::Command(commandId);
    }
}

void AssignmentPane::EditMenuInit(win::HMENU bar)
{
    EditSheet::EditMenuInit(bar);
    const bool task = CurrentTask() != nullptr;
    for (uint16_t item : {items::NextTask, items::PreviousTask})
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (task ? win::MF_ENABLED : win::MF_GRAYED));
    // Inserting is greyed with or without a task: a new assignment is entered in the last row, not
    // placed between others. These calls follow the base's so that their states are the ones that
    // remain.
    for (uint16_t item : {items::InsertBefore, items::InsertAfter})
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | win::MF_GRAYED);
}

// Works in two passes over the selected rows: the first only looks for actual usage, so that the
// user can decline before anything is removed, and the second removes. Both visitors return false
// at a row without an assignment, such as the empty last row.
void AssignmentPane::Delete()
{
    Project* project = ActiveProject();
    Task* task = CurrentTask();
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!project || !task || !selection)
        return;
    const auto forEachRow = [&selection](const std::function<bool(int32_t)>& visit) {
        ForEachWholeRow(*selection, visit);
    };
    bool usage = false;
    forEachRow([&](int32_t row) {
        const Assignment* assignment = AssignmentOfRow(row);
        usage = usage || (assignment && assignment->actualStart != -1);
        return assignment != nullptr;
    });
    if (usage && AskQuestion(strings::kDeleteActualUsage, win::MB_YESNO) != win::IDYES)
        return;
    const int32_t current = selection->currentRow;
    int32_t removed = 0;
    int32_t removedAbove = 0;
    bool processed = false;
    bool kept = false;
    forEachRow([&](int32_t row) {
        // The selection holds row numbers from before the deletion, so each is shifted by the rows
        // already gone. Deleting rows 2 and 3 removes row 2, then finds old row 3 at 3 - 1 = 2.
        // This relies on rows being visited in ascending order.
        Assignment* assignment = AssignmentOfRow(row - removed);
        if (!assignment)
            return false;
        processed = true;
        // The rows all belong to one task, so for a subproject every assignment is kept. The flag
        // lets the message appear once after the loop instead of once per row.
        if (task->Is(TaskOption::Subproject)) {
            kept = true;
            return true;
        }
        task->RemoveAssignment(assignment);
        if (row <= current)
            ++removedAbove;
        ++removed;
        return true;
    });
    if (kept)
        ShowError(strings::kSubprojectAssignmentsKept);
    if (!processed)
        return;
    ForgetCopiedRegionIfSelected();
    project->SetSaved(false);
    project->NoteScheduleChange();
    // The current cell follows its row upwards: with current row 5 and rows 2 and 3 removed it
    // becomes 3. Removing row 0 while it is current would give -1, hence the floor of 0.
    const int32_t row = std::max<int32_t>(current - removedAbove, 0);
    (void)SelectRange(0, row, row, 0, 0, false);
    (void)SetCurrentCell(row, 0, true);
}

void AssignmentPane::ShowView()
{
    (void)ScrollToTopLeft(0, RememberedLeftColumn(), true);
    (void)SetCurrentCell(0, RememberedLeftColumn(), true);
    Show();
}

void AssignmentPane::OpenPreferences() { (void)RunPreferencesDialog(this, this, view_types::AssignmentsTemplate, 1); }

long AssignmentPane::HelpRequest(const Event&)
{
    ShowDialogHelp(strings::kHelpTopic);
    return 0;
}

void AssignmentPane::Notify(const ChangeRecord& record)
{
    // A pane being taken down must not react or repaint, so this comes even before the base class
    // sees the record.
    if (IsClosing())
        return;
    EditSheet::Notify(record);
    const int16_t code = record.code;
    const bool own = record.sender == this;
    // 36 has no name yet.
    const bool repaint = IsOneOf(code, {codes::kAllDataChanged,
                                        codes::kActiveProjectChanged,
                                        codes::kProjectAdded,
                                        codes::kProjectListChanged,
                                        codes::kProjectClosed,
                                        codes::kCurrentTaskChanged,
                                        codes::kTaskRowsPasted,
                                        codes::kTaskDataChanged,
                                        codes::kTasksInserted,
                                        codes::kResourceDataChanged,
                                        codes::kResourcesDeleted,
                                        codes::kResourceNumbersChanged,
                                        codes::kCalendarsChanged,
                                        codes::kLinksChanged,
                                        codes::kAssignmentsChanged,
                                        36,
                                        codes::kGlobalPreferencesChanged,
                                        codes::kPrinterSetup,
                                        codes::kResourceFilterChanged,
                                        codes::kDeriveOutlineCodes[2],
                                        codes::kDeriveCodeCodes[2],
                                        codes::kPrinterPageLayoutChanged,
                                        codes::kSheetFontsChanged,
                                        codes::kBaselineChanged,
                                        codes::kProjectScheduleChanged,
                                        codes::kPertSettingsChanged,
                                        codes::kResourceTableEdited,
                                        codes::kPreferenceFileLoaded});
    if (repaint) {
        // The pane's own edits were committed, schedule included, where they ended.
        if (!own) {
            ClearCopyMarquee();
            RepaintAll();
        }
        return;
    }
    (void)ReactToFocusOrMarquee(record);
}
