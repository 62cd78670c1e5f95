/*
 * Implements the two field panes of the distribution spreadsheet, one showing task fields and one
 * showing assignment fields, over the same rows. The shared base answers the sheet's questions
 * about columns, text and commands, and asks the derived pane for its column set, prototype, undo
 * names and the record behind a row. Rows are resolved through the view's row model on each call,
 * so code that adds or removes tasks or assignments marks that model stale before using row
 * numbers again. An edit changes the model first, then commits through FinishPaneEdit, then
 * repaints; during a paste the cells skip the commit and EndPaste does it once.
 */
#include "lists/dist_field_panes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "frame/services/frame_services.h"
#include "frame/assign_resources_dialog.h"
#include "frame/command_ids.h"
#include "frame/preferences_dialog.h"
#include "frame/view_types.h"
#include "grid/column_set.h"
#include "grid/default_column_sets.h"
#include "grid/task_filter_tests.h"
#include "grid/task_sheet.h"
#include "grid/task_sheet_strings.h"
#include "lists/assignment_pane.h"
#include "grid/column_widths.h"
#include "lists/dist_sheet_view.h"
#include "lists/list_sheet.h"
#include "lists/list_strings.h"
#include "model/data_record.h"
#include "model/dialogs/list_box_field_choices.h"
#include "model/edit_commit.h"
#include "model/field_list.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/list_box.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "resource/assignment_prototypes.h"
#include "resource/distribution_settings.h"
#include "resource/task_assignments.h"

namespace codes = change_codes;
namespace items = menu_items;

namespace {

// The Preferences pages of the two panes' column sets.
constexpr int16_t kTaskSpreadsheetPage = 15;
constexpr int16_t kResourceSpreadsheetPage = 16;
// "Uniform", "Effort", "Spreadsheet": the choices of an assignment's distribution.
constexpr uint16_t kDistributionChoices[] = {340, 341, 338};

void EnableMenuEntry(win::HMENU bar, uint16_t item, bool enabled)
{
    win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (enabled ? win::MF_ENABLED : win::MF_GRAYED));
}

// The Edit menu's Clear: the field may be cleared on the prototype of its kind.
bool IsClearable(DataRecord* prototype, int16_t field)
{
    // The order of the tests matters: the descriptor and the read-only state are asked for only
    // once the field is known to belong to a record of this kind.
    return field >= 0 && prototype && IsFieldOfKind(*prototype, field) &&
           !prototype->DescriptorAt(field).Has(FieldFlag::KeepOnClear) && !prototype->IsFieldReadOnly(field);
}

template <typename T>
bool IsIn(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// ---- What the two panes share -----------------------------------------------------------------

DistFieldPane::DistFieldPane(DistSheetView& view, bool resources, const EditBarParts& editBar, DrawSurface* pageSurface)
    : DistPane(view, resources ? dist_focus_codes::ResourcePane : dist_focus_codes::TaskPane, false, editBar,
               pageSurface)
{
    SetSheetKind(resources ? sheet_kinds::DistributionResourcePane : sheet_kinds::DistributionTaskPane);
}

// Null without a column set or for a column outside it. The callers turn that into neutral
// answers: field -1, width 0, alignment 0 and not fixed.
const ColumnEntry* DistFieldPane::EntryOfColumn(int32_t column) const
{
    const ColumnSet* set = Columns();
    if (!set || column < 0 || column >= set->CurrentCount())
        return nullptr;
    return &set->Entry(int16_t(column));
}

// A true result also means that Prototype() is not null, which TextLimit relies on when it uses
// the prototype unchecked.
bool DistFieldPane::IsPaneField(int16_t field) const
{
    DataRecord* prototype = Prototype();
    return field >= 0 && prototype && IsFieldOfKind(*prototype, field);
}

int16_t DistFieldPane::ColumnFieldId(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->fieldId : int16_t(-1);
}

int32_t DistFieldPane::ColumnCount()
{
    const ColumnSet* set = Columns();
    return set ? set->CurrentCount() : 0;
}

int16_t DistFieldPane::ColumnWidth(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    // Widths are kept in hundredths of an inch and so do not depend on the display: 150 gives 144
    // pixels at 96 pixels per inch. SetColumnWidth converts the other way with the same
    // resolution.
    return entry ? HundredthsToPixels(entry->width, int16_t(GetPixelsPerInch().X())) : int16_t(0);
}

bool DistFieldPane::SetColumnWidth(int32_t column, int16_t pixels)
{
    ColumnSet* set = Columns();
    if (!set || column < 0 || column >= set->CurrentCount())
        return false;
    set->Entry(int16_t(column)).width = PixelsToHundredths(pixels, int16_t(GetPixelsPerInch().X()));
    // The width belongs to the column set, which is part of the preferences, so they no longer
    // count as saved.
    GetGeneralSettings().preferencesSaved = 0;
    return true;
}

FontEntry* DistFieldPane::ColumnTitle(int32_t column, std::string& text)
{
    text.clear();
    // A column without a field keeps an empty title, but the header font is returned either way.
    if (const ColumnEntry* entry = EntryOfColumn(column); entry && entry->fieldId >= 0)
        text = ColumnTitleText(*entry, Prototype());
    return HeaderFont();
}

int16_t DistFieldPane::ColumnAlignment(int32_t, int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->alignment : int16_t(0);
}

bool DistFieldPane::IsColumnFixed(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry && entry->fixed;
}

bool DistFieldPane::ShowHorizontalGrid()
{
    const ColumnSet* set = Columns();
    // Without a column set the grid lines are drawn.
    return !set || set->horizontalGrid;
}

bool DistFieldPane::ShowVerticalGrid()
{
    const ColumnSet* set = Columns();
    return !set || set->verticalGrid;
}

int16_t DistFieldPane::CellBrush(int32_t row, int32_t)
{
    return View().Rows().MapRow(row).totals ? View().GreyBrush() : int16_t(0);
}

std::string DistFieldPane::CellText(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    if (!IsPaneField(field))
        return {};
    // A row can be valid and still have no record in this pane, such as a totals row or a later
    // row of the same task. Its cells are blank.
    DataRecord* record = RecordOfRow(View().Rows().MapRow(row));
    if (!record)
        return {};
    char text[kFieldTextBuffer] = {};
    record->FieldText(field, text, 0);
    return text;
}

int16_t DistFieldPane::TextLimit(int32_t, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    return IsPaneField(field) ? Prototype()->FieldTextWidth(field) : int16_t(0);
}

// Only row -1 responds, opening the Preferences at the page for this pane's columns; data rows
// ignore the double click here.
void DistFieldPane::CellDoubleClick(int32_t row, int32_t)
{
    if (row == -1)
        (void)RunPreferencesDialog(this, this, view_types::DistributionSpreadsheet, PreferencesPage());
}

void DistFieldPane::EditMenuInit(win::HMENU bar)
{
    EditSheet::EditMenuInit(bar);
    bool clear = false;
    if (const SelectionBlock& block = Selection(); block.rangeCount > 0) {
        const SelectionRange& range = block.ranges[0];
        // Only the left-most column of the first range decides. A selection dragged from column 5
        // back to 2 has its anchor at 5, hence the minimum.
        clear = IsClearable(Prototype(), ColumnFieldId(std::min(range.anchorColumn, range.endColumn)));
    }
    EnableMenuEntry(bar, items::Clear, clear);
}

// Clipboard and insert commands return from their own cases because they handle undo and commit
// themselves. Only Delete and Clear reach the shared code after the switch, and other commands go
// to the base pane.
bool DistFieldPane::Command(int16_t commandId)
{
    switch (commandId) {
    case buttons::Cut:
    case buttons::Copy:
    case buttons::Paste:
        return Clipboard(commandId);
    case buttons::InsertBefore:
    case buttons::InsertAfter: {
        Project* project = DistRowModel::ActiveProject();
        if (!project)
            return false;
        InsertRow(*project, commandId == buttons::InsertAfter);
        return true;
    }
    case buttons::Delete:
        if (!CanDelete()) {
            ListSheet::Refuse();
            return false;
        }
        break;
    case int16_t(kClearCommandId):
        break;
    default:
        return DistPane::Command(commandId);
    }
    const bool clear = commandId == int16_t(kClearCommandId);
    {
        // The inner block ends the undo group before FinishPaneEdit commits and broadcasts. Clear
        // and Delete themselves do not broadcast, so the commit below serves the whole selection.
        UndoGroupScope group(clear ? ClearGroupName() : DeleteGroupName(), EditCode());
        if (clear)
            Clear(nullptr);
        else
            Delete();
    }
    FinishPaneEdit(nullptr, EditCode());
    RepaintAll();
    return true;
}

bool DistFieldPane::Clipboard(int16_t commandId)
{
    const bool cut = commandId == int16_t(buttons::Cut);
    const bool copy = commandId == int16_t(buttons::Copy);
    // Tested before the undo group is opened, so a refused command leaves the undo store and the
    // last-copy state alone.
    if (!(cut ? CanCut() : copy ? CanCopy() : CanPaste())) {
        ListSheet::Refuse();
        return false;
    }
    const ClipboardGroups groups = ClipboardGroupNames();
    UndoGroupScope group(cut ? groups.cut : copy ? groups.copy : groups.paste, EditCode());
    if (cut) {
        Cut();
        SetLastCopyCommand(kLastCopyWasCut);
    } else if (copy) {
        Copy();
        SetLastCopyCommand(kLastCopyWasCopy);
    } else {
        Paste();
        // A paste leaves the state at "copy" even when the data came from a cut.
        SetLastCopyCommand(kLastCopyWasCopy);
    }
    return true;
}

void DistFieldPane::BeginPaste(bool) { BeginPasteErrors(); }

// CommitCell skips FinishPaneEdit while a paste is running, so pasting into 20 cells leads to one
// commit and one full repaint here instead of 20. The project is passed as null because this
// commit is not tied to one cell's edit.
void DistFieldPane::EndPaste(bool)
{
    EndPasteErrors();
    FinishPaneEdit(nullptr, EditCode());
    RepaintAll();
}

void DistFieldPane::FinishPaneEdit(Project* edited, int16_t code)
{
    (void)FinishEdit({.sender = this, .code = code, .edited = edited});
}

// A plain assignment without an undo record, unlike InsertRow and the task pane's Delete, which
// store the active task with undo.
void DistFieldPane::MakeCurrent(Project& project, Task& task)
{
    if (project.activeTask != &task)
        project.activeTask = &task;
}

// ---- The task pane ----------------------------------------------------------------------------

DistTaskPane::DistTaskPane(DistSheetView& view, const EditBarParts& editBar, DrawSurface* pageSurface)
    : DistFieldPane(view, false, editBar, pageSurface)
{
    // Called here and not in the base constructor: virtual calls reach this class's overrides,
    // such as Columns(), only once its own constructor is running. For the same reason the
    // destructor calls Shutdown before the base part is destroyed.
    Initialize();
}

DistTaskPane::~DistTaskPane() { Shutdown(); }

ColumnSet* DistTaskPane::Columns() const { return GetDistTaskColumns(); }
DataRecord* DistTaskPane::Prototype() const { return GetPrototypes().taskTemplate; }
int16_t DistTaskPane::PreferencesPage() const { return kTaskSpreadsheetPage; }
int16_t DistTaskPane::EditCode() const { return codes::kTaskDataChanged; }
uint16_t DistTaskPane::DeleteGroupName() const { return task_sheet_strings::kDeleteTask; }
uint16_t DistTaskPane::ClearGroupName() const { return task_sheet_strings::kClear; }

DistFieldPane::ClipboardGroups DistTaskPane::ClipboardGroupNames() const
{
    namespace names = task_sheet_strings;
    return {names::kCutTaskData, names::kCopyTaskData, names::kPasteTaskData};
}

void DistTaskPane::InsertRow(Project& project, bool after)
{
    // Checked before the command group is opened, so reaching the limit shows the message and
    // leaves no undo step.
    if (project.taskCount >= kMaxTasksPerProject) {
        ShowErrorArg(template_strings::kTaskLimit, std::to_string(kMaxTasksPerProject).c_str());
        return;
    }
    // Opened by hand because its end depends on the outcome: closed with false it is dropped, with
    // true it is kept.
    UndoManager* opened = OpenCommandGroup(
        after ? task_sheet_strings::kInsertTaskAfter : task_sheet_strings::kInsertTaskBefore, codes::kTaskDataChanged);
    Task* task = new Task(&project);
    if (!task) {
        // Nothing was changed: the group is dropped with the refusal.
        CloseCommandGroup(opened, false);
        ShowError(template_strings::kNoMemoryForTask);
        return;
    }
    task->taskNumber = project.NewTaskNumber();
    // When the current row has no task, for instance in an empty project, there is nothing to
    // insert beside and the new task goes to the end.
    Task* reference = View().Rows().MapRow(CurrentRow()).task;
    if (!reference)
        project.AppendTask(task, false);
    else if (after)
        (void)project.InsertTaskAfter(reference, task);
    else
        (void)project.InsertTaskBefore(reference, task);
    // Stored with undo inside the group, so undoing the insertion also brings back the previously
    // active task and leaves no pointer to the new one.
    StoreWithUndo(project.activeTask, task);
    project.NoteScheduleChange();
    CloseCommandGroup(opened, true);
    // The row model does not know the new task yet. It has to be stale before the commit and
    // before GoToTask, which must find the task's row.
    View().Rows().MarkStale();
    FinishPaneEdit(&project, codes::kTaskDataChanged);
    View().GoToTask(*task);
    RepaintAll();
}

// A task can span several rows, and its fields belong to the first one only. The task pane casts
// the result to Task*, so this override must return nothing but a task or null.
DataRecord* DistTaskPane::RecordOfRow(const DistRow& row) const
{
    return !row.totals && row.firstOfTask ? row.task : nullptr;
}

bool DistTaskPane::IsCellReadOnly(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    Task* task = static_cast<Task*>(RecordOfRow(View().Rows().MapRow(row)));
    // The null test comes first and counts as read-only. ClearCell depends on this: once the cell
    // is writable it uses the row's task without a test of its own.
    return !task || !IsPaneField(field) || task->IsFieldReadOnly(field);
}

bool DistTaskPane::HasDropList(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    DataRecord* task = RecordOfRow(View().Rows().MapRow(row));
    return task && IsPaneField(field) && task->DescriptorAt(field).choiceHandler != nullptr;
}

void DistTaskPane::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    if (!HasDropList(row, column))
        return;
    ListBoxFieldChoices choices(list);
    FillChoiceList(*RecordOfRow(View().Rows().MapRow(row)), ColumnFieldId(column), choices);
}

// Returns false only when the task rejects the text. A read-only cell, or a missing task or
// project, drops the text and returns true, so a paste that crosses such cells meets no error from
// them.
bool DistTaskPane::CommitCell(const char* text, int32_t row, int32_t column)
{
    (void)EditSheet::CommitCell(text, row, column);
    if (IsCellReadOnly(row, column))
        return true;
    const DistRow mapped = View().Rows().MapRow(row);
    Project* project = DistRowModel::ActiveProject();
    if (!mapped.task || !project)
        return true;
    Task& task = *mapped.task;
    MakeCurrent(*project, task);
    const int16_t field = ColumnFieldId(column);
    const bool pasting = IsPasting();
    // Taken before the edit, because some fields change the task's assignments and the old count
    // cannot be had afterwards.
    const int16_t assignmentsBefore = AssignmentList(task).RealCount();
    const FieldDescriptor& descriptor = task.DescriptorAt(field);
    // Runs while the task still holds its old value; NoteFieldEdited follows only when the new
    // text has been accepted.
    ScheduleBeforeFieldEdit(*project, descriptor);
    if (task.SetFieldText(field, text, pasting ? FieldTextMode::Put : FieldTextMode::Edit) != 0)
        return false;
    NoteFieldEdited(task, descriptor);
    if (pasting) {
        // The paste ends in one commit of its own (EndPaste).
        project->SetSaved(false);
        return true;
    }
    // A changed assignment count changes the rows of every pane.
    const bool rowsChanged = AssignmentList(task).RealCount() != assignmentsBefore;
    // With all tasks shown, an edit that keeps the assignment count affects only its own row, so
    // one row is repainted. Under a filter the new value can decide whether the task is shown at
    // all, so the other change code is sent and everything is repainted.
    if (TaskFilterIsAllTasks()) {
        FinishPaneEdit(project, codes::kTaskDataChanged);
        if (rowsChanged)
            RepaintAll();
        else
            RepaintRow(row);
        return true;
    }
    FinishPaneEdit(project, codes::kAssignmentsChanged);
    RepaintAll();
    return true;
}

// Marks the project changed but does not commit. Command does that once after the whole selection
// has been cleared.
void DistTaskPane::ClearCell(int32_t row, int32_t column)
{
    if (IsCellReadOnly(row, column))
        return;
    Task* task = View().Rows().MapRow(row).task;
    ClearField(*task, ColumnFieldId(column), FieldTextMode::Put);
    if (Project* project = task->project) {
        project->SetSaved(false);
        project->NoteScheduleChange();
    }
}

void DistTaskPane::Delete()
{
    ProjectList* list = OpenProjects();
    Project* project = DistRowModel::ActiveProject();
    // A copy, taken before the selections are cleared below; the rest of the method works from it.
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!list || !project || !selection)
        return;
    list->ClearAllSelections();
    std::vector<Task*> marked;
    // Several selected rows can belong to one task, so each task is collected once. Returning true
    // lets the walk go on to the next row.
    ForEachWholeRow(*selection, [&](int32_t row) {
        const DistRow mapped = View().Rows().MapRow(row);
        if (!mapped.totals && mapped.task && !IsIn<Task>(marked, mapped.task))
            marked.push_back(mapped.task);
        return true;
    });
    if (marked.empty())
        return;
    // One question covers all marked tasks and comes before any is deleted, so a refusal leaves
    // every task in place.
    const bool actualUsage =
        std::any_of(marked.begin(), marked.end(), [](const Task* task) { return task->HasActualStartedAssignment(); });
    if (actualUsage &&
        AskQuestion(task_sheet_strings::kDeleteActualUsage, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return;
    // The current row moves up by the rows of deleted tasks above it.
    int32_t rowsAbove = 0;
    View().BeginRowCache();
    // With the current row at 7 and a deleted task on rows 5 to 7, rows 5 and 6 are counted and
    // the new current row is 5, where the next task moves up. The count has to be made now, while
    // the rows still show the tasks to be deleted.
    for (int32_t row = 0; row < selection->currentRow; ++row)
        if (const Task* task = View().Rows().MapRow(row).task; task && IsIn(marked, task))
            ++rowsAbove;
    View().EndRowCache();
    ForgetCopiedRegionIfSelected();
    // The predicate also lets go of the active task before answering true for it. The project then
    // never points to a deleted task, and undo can restore the pointer.
    const int32_t deleted = project->DeleteTasksWhere([&](Task& task) {
        if (!IsIn<Task>(marked, &task))
            return false;
        if (project->activeTask == &task)
            StoreWithUndo(project->activeTask, static_cast<Task*>(nullptr));
        return true;
    });
    if (deleted == 0)
        return;
    project->SetSaved(false);
    project->NoteScheduleChange();
    // Must come before RowCount below, which would otherwise still count the deleted rows.
    View().Rows().MarkStale();
    // The inner maximum keeps the upper bound at 0 when no rows are left; std::clamp needs a lower
    // bound that is not above the upper one.
    const int32_t row =
        std::clamp<int32_t>(selection->currentRow - rowsAbove, 0, std::max<int32_t>(View().Rows().RowCount() - 1, 0));
    (void)SelectRange(0, row, row, 0, 0, false);
    (void)SetCurrentCell(row, 0, true);
    // With no task at that row the active task stays as the deletion left it.
    if (Task* task = View().Rows().MapRow(row).task)
        project->activeTask = task;
}

void DistTaskPane::EditMenuInit(win::HMENU bar)
{
    DistFieldPane::EditMenuInit(bar);
    Project* project = DistRowModel::ActiveProject();
    // Without an active task these entries keep the state the base call gave them.
    if (!project || !project->activeTask)
        return;
    for (uint16_t item : {341, 342, 292, 343, 344, 345, 346, 347, 348, 748})
        EnableMenuEntry(bar, item, true);
}

// ---- The resource pane ------------------------------------------------------------------------

DistResourcePane::DistResourcePane(DistSheetView& view, const EditBarParts& editBar, DrawSurface* pageSurface)
    : DistFieldPane(view, true, editBar, pageSurface)
{
    Initialize();
}

DistResourcePane::~DistResourcePane() { Shutdown(); }

ColumnSet* DistResourcePane::Columns() const { return GetDistResourceColumns(); }
DataRecord* DistResourcePane::Prototype() const { return GetAssignmentPrototypes().templateRecord; }
int16_t DistResourcePane::PreferencesPage() const { return kResourceSpreadsheetPage; }
int16_t DistResourcePane::EditCode() const { return codes::kAssignmentsChanged; }
uint16_t DistResourcePane::DeleteGroupName() const { return assignment_pane_strings::kDelete; }
uint16_t DistResourcePane::ClearGroupName() const { return assignment_pane_strings::kClearData; }

DistFieldPane::ClipboardGroups DistResourcePane::ClipboardGroupNames() const
{
    namespace names = assignment_pane_strings;
    return {names::kCutData, names::kCopyData, names::kPasteData};
}

// Does not use the project: InsertAssignmentsAt takes the task from the current row and handles
// its own undo group, commit and repaint.
void DistResourcePane::InsertRow(Project&, bool after) { InsertAssignmentsAt(View(), *this, after); }

// An assignment also has several rows, one for each value shown, and only its first carries the
// fields. One without a resource has no record here and shows blank cells.
DataRecord* DistResourcePane::RecordOfRow(const DistRow& row) const
{
    if (row.totals || !row.firstOfResourceAssignment || !row.assignment || !row.assignment->resource)
        return nullptr;
    return row.assignment;
}

bool DistResourcePane::IsCellReadOnly(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    if (!IsPaneField(field))
        return true;
    const DistRow mapped = View().Rows().MapRow(row);
    if (mapped.totals || !mapped.task)
        return true;
    // On an assignment's first row the assignment itself decides field by field. This is tested
    // before the task's own row because a row could carry both marks.
    if (mapped.firstOfResourceAssignment && mapped.assignment)
        return mapped.assignment->IsFieldReadOnly(field);
    // The task's own row takes only the fields naming a resource, which assign it.
    if (mapped.firstOfTask)
        return !Prototype()->IsReferenceField(field);
    return true;
}

// Depends on the column alone, so the row plays no part; whether the cell accepts the choice is
// left to IsCellReadOnly.
bool DistResourcePane::HasDropList(int32_t, int32_t column)
{
    return ColumnFieldId(column) == AssignmentField::Distribution;
}

void DistResourcePane::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    if (!HasDropList(row, column))
        return;
    list.Clear();
    for (const uint16_t id : kDistributionChoices) {
        char text[64] = {};
        LoadResString(id, text, int16_t(sizeof text));
        (void)list.AddString(text);
    }
}

// Either edits the assignment on the row or creates one from the text. A false result means the
// text was refused or the user declined the question; read-only cells drop the text and return
// true.
bool DistResourcePane::CommitCell(const char* text, int32_t row, int32_t column)
{
    (void)EditSheet::CommitCell(text, row, column);
    if (IsCellReadOnly(row, column))
        return true;
    const DistRow mapped = View().Rows().MapRow(row);
    Project* project = DistRowModel::ActiveProject();
    if (!mapped.task || !project)
        return true;
    MakeCurrent(*project, *mapped.task);
    const int16_t field = ColumnFieldId(column);
    const bool pasting = IsPasting();
    Assignment* assignment = mapped.firstOfResourceAssignment ? mapped.assignment : nullptr;
    // A row with no assignment, or with the placeholder resource, has nothing to edit, so the text
    // goes to CreateAssignmentFromCell instead.
    if (assignment && assignment->resource && assignment->resource != PlaceholderResource()) {
        // A single entered value would even out actuals recorded at differing rates, so the user
        // must agree first. Any answer but OK leaves before the assignment is touched.
        if (field == AssignmentField::ActualUnits && GetDistributionSettings().lumpSumEnterVariance &&
            assignment->HasMixedActualRates() &&
            AskQuestion(assignment_pane_strings::kForceUniformActuals, win::MB_OKCANCEL) != win::IDOK)
            return false;
        if (!CommitAssignmentField(field, text, *assignment, pasting))
            return false;
    } else if (!CreateAssignmentFromCell(field, text, pasting)) {
        return false;
    }
    project->SetSaved(false);
    project->NoteScheduleChange();
    // Done for each pasted cell too, since an accepted cell may have created an assignment and the
    // next row number must be mapped against the new rows.
    View().Rows().MarkStale();
    if (pasting)
        return true;
    FinishPaneEdit(project, TaskFilterIsAllTasks() ? codes::kTaskDataChanged : codes::kAssignmentsChanged);
    RepaintAll();
    return true;
}

void DistResourcePane::ClearCell(int32_t row, int32_t column)
{
    if (IsCellReadOnly(row, column))
        return;
    DataRecord* assignment = RecordOfRow(View().Rows().MapRow(row));
    // A cell can be writable and still have no record: the task's own row accepts a field naming a
    // resource but holds no assignment to clear.
    if (!assignment)
        return;
    ClearField(*assignment, ColumnFieldId(column), FieldTextMode::Put);
    if (Project* project = DistRowModel::ActiveProject()) {
        project->SetSaved(false);
        project->NoteScheduleChange();
    }
}

// Works in two passes: the first walks the selected rows, collects the assignments and works out
// the new current row; the second removes them. Removing during the walk would shift the rows
// still to be visited.
void DistResourcePane::Delete()
{
    Project* project = DistRowModel::ActiveProject();
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!project || !selection)
        return;
    int32_t current = selection->currentRow;
    const Assignment* currentAssignment = View().Rows().MapRow(current).assignment;
    std::vector<Assignment*> marked;
    bool asked = false;
    bool kept = false;
    const bool allResources = DistRowModel::ResourceFilterIsAllResources();
    // Tells whether every assignment of the task has been marked so far; Nth counts from 1. The
    // answer depends on what the walk has already collected, so it is asked after the push_back.
    const auto allOfTaskMarked = [&marked](const Task& task) {
        const AssignmentList list(task);
        for (int16_t n = 1; n <= list.RealCount(); ++n)
            if (!IsIn(marked, static_cast<Assignment*>(list.Nth(n))))
                return false;
        return true;
    };
    View().BeginRowCache();
    ForEachWholeRow(*selection, [&](int32_t row) {
        const DistRow mapped = View().Rows().MapRow(row);
        Assignment* assignment = mapped.firstOfResourceAssignment ? mapped.assignment : nullptr;
        if (!assignment || IsIn<Assignment>(marked, assignment))
            return true;
        // Asked once, at the first assignment with an actual start (-1 means none). A refusal
        // stops the walk and sets kept, which cancels the whole deletion, including assignments
        // marked earlier.
        if (!asked && assignment->actualStart != -1) {
            asked = true;
            if (AskQuestion(assignment_pane_strings::kDeleteActualUsage, win::MB_YESNO) != win::IDYES) {
                kept = true;
                return false;
            }
        }
        marked.push_back(assignment);
        if (row <= current) {
            if (assignment == currentAssignment) {
                current = row;
            } else {
                // An assignment takes as many rows as there are shown values. With three shown, a
                // current row of 6 and a deleted assignment at row 3, the current row becomes 3,
                // or 4 when the task keeps a row of its own.
                current -= DistRowModel::ShownRows();
                // A task left without assignments keeps its task row under "All Resources".
                if (allResources && allOfTaskMarked(*mapped.task))
                    ++current;
            }
        }
        return true;
    });
    View().EndRowCache();
    if (kept || marked.empty())
        return;
    bool subprojectKept = false;
    int32_t removed = 0;
    for (Assignment* assignment : marked) {
        Task* task = assignment->task;
        // Assignments of a subproject task are passed over while the others are still removed; one
        // message after the loop covers all that were kept.
        if (task->Is(TaskOption::Subproject)) {
            subprojectKept = true;
            continue;
        }
        task->RemoveAssignment(assignment);
        ++removed;
    }
    if (subprojectKept)
        ShowError(assignment_pane_strings::kSubprojectAssignmentsKept);
    // When nothing but subproject assignments was marked, the project is neither marked unsaved
    // nor rescheduled.
    if (removed == 0)
        return;
    ForgetCopiedRegionIfSelected();
    project->SetSaved(false);
    project->NoteScheduleChange();
    View().Rows().MarkStale();
    const int32_t row = std::clamp<int32_t>(current, 0, std::max<int32_t>(View().Rows().RowCount() - 1, 0));
    (void)SelectRange(0, row, row, 0, 0, false);
    (void)SetCurrentCell(row, 0, true);
    Task* task = View().Rows().MapRow(row).task;
    // When the new row has no task, the project's first task becomes the active one.
    project->activeTask = task ? task : project->FirstTask();
}

// The left-most column showing the field, or -1 when the pane does not show it.
int32_t ColumnOfField(DistFieldPane& pane, int16_t field)
{
    for (int32_t column = 0; column < pane.ColumnCount(); ++column)
        if (pane.ColumnFieldId(column) == field)
            return column;
    return -1;
}

void InsertAssignmentsAt(DistSheetView& view, DistPane& pane, bool after)
{
    const DistRow row = view.Rows().MapRow(pane.CurrentRow());
    if (!row.task)
        return;
    // Null for a task without assignments. An insertion before then stays one, since only the
    // placeholder's row turns it into an insertion after.
    Assignment* reference = row.assignment;
    // The placeholder's row takes the new assignments after it.
    const bool before = !after && !(reference && reference->resource == PlaceholderResource());
    const AssignTarget target{
        .selectionMode = 0, .insertBefore = uint8_t(before ? 1 : 0), .task = row.task, .reference = reference};
    // The undo name follows the position really used, so on the placeholder's row the step is
    // named as an insertion after even when the command asked for before. Any result other than 1
    // returns without marking rows stale, committing or repainting.
    const int16_t result = RunInCommandGroup(
        before ? dist_strings::kInsertAssignmentBefore : dist_strings::kInsertAssignmentAfter,
        codes::kAssignmentsChanged, [] {},
        [&] {
            AssignResourcesDialog dialog(&pane, &pane, target);
            return dialog.Show();
        });
    if (result != 1)
        return;
    view.Rows().MarkStale();
    (void)FinishEdit({.sender = &pane, .code = codes::kAssignmentsChanged, .edited = row.task->project});
    pane.RepaintAll();
}
