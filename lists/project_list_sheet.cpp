/*
 * Shows the open projects as rows and turns typing, row commands and cell movement into changes of
 * the open-project list. A row number is an index into that list, so inserting, deleting and
 * moving rows relink the list itself, and the row below the last project is where a new one is
 * typed. Edits run inside an undo group that is closed before the change is committed and the rows
 * repainted. The list's active project is shared with other views: moving the current cell sets
 * and broadcasts it, and Notify moves the cell when another sender changes it. Messages sent by
 * the sheet itself are recognized by their sender and not repainted again.
 */
#include "lists/project_list_sheet.h"

#include <algorithm>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "frame/command_ids.h"
#include "grid/default_column_sets.h"
#include "lists/list_strings.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_fields.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/undo_store.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"

namespace strings = project_list_strings;
namespace codes = change_codes;
namespace items = menu_items;

namespace {

Project* ProjectPrototype() { return GetPrototypes().projectTemplate; }

// The edit of a field the schedule depends on: the project is rescheduled after it.
void NoteScheduleField(Project& project, int16_t field)
{
    // The field's own descriptor decides, so edits of fields without this flag leave the schedule
    // alone.
    if (project.DescriptorAt(field).Has(FieldFlag::RescheduleAfterEdit))
        project.NoteScheduleChange();
}

// Moves a listed project, with undo, to just before another one (to the end for null), and
// numbers the projects again by their places.
void MoveProjectBefore(ProjectList& list, Project* project, Project* before)
{
    // The membership test also guards the walk below, which stops only at the project and would
    // run off the end of the list for one that is not in it.
    if (!project || project == before || list.IndexOf(project) < 0)
        return;
    // Walking the address of each link instead of the projects lets the first entry and the later
    // ones be unlinked by the same store, with no special case for the head.
    Project** cell = &list.first;
    while (*cell != project)
        cell = &(*cell)->next;
    StoreWithUndo(*cell, project->next);
    // The search for the new place starts after the project is unlinked, so it cannot stop at the
    // project's own link. If it reaches the end, the target is the final null link and the project
    // becomes the last one.
    Project** target = &list.first;
    while (*target && *target != before)
        target = &(*target)->next;
    StoreWithUndo(project->next, *target);
    StoreWithUndo(*target, project);
    // Numbers follow the places from 1 upward, each stored with undo so that undoing the move
    // restores the old numbers together with the old links.
    int16_t number = 1;
    for (Project* p = list.first; p; p = p->next)
        StoreWithUndo(p->number, number++);
}

}  // namespace

ProjectListSheet::ProjectListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                                   DrawSurface* pageSurface)
    : ListSheet(parent, ownerNode, editBar, sheet_kinds::ProjectList, pageSurface, &Remembered())
{
    // The setup runs here and its counterpart Shutdown in this class's destructor, while the
    // overrides of this class are still in force; in a base constructor or destructor virtual
    // calls would not reach them.
    Initialize();
}

ProjectListSheet::~ProjectListSheet() { Shutdown(); }

RememberedSheetPosition& ProjectListSheet::Remembered()
{
    // One position is shared by the sheets of this kind and outlives each of them, which is how
    // ShowView can return to the former scroll place.
    static RememberedSheetPosition position;
    return position;
}

ColumnSet* ProjectListSheet::Columns() const { return GetProjectListColumns(); }
DataRecord* ProjectListSheet::Prototype() const { return ProjectPrototype(); }
DataRecord* ProjectListSheet::RecordOfRow(int32_t row) { return ProjectOfRow(row); }
int16_t ProjectListSheet::ChangeCode() const { return codes::kProjectListChanged; }
int16_t ProjectListSheet::FocusCode() const { return codes::kProjectListActive; }

Project* ProjectListSheet::ProjectOfRow(int32_t row) const
{
    const ProjectList* list = OpenProjects();
    return list && row >= 0 ? list->At(row) : nullptr;
}

int32_t ProjectListSheet::RowCount()
{
    const ProjectList* list = OpenProjects();
    // The extra row is the empty one for typing a new project. With 3 projects the sheet on screen
    // has 4 rows, rows 0 to 3, and a page has 3.
    return (list ? list->Count() : 0) + (IsOffScreen() ? 0 : 1);
}

void ProjectListSheet::MakeActive(Project* project)
{
    if (ProjectList* list = OpenProjects())
        list->active = project;
}

void ProjectListSheet::CurrentRowChanged(int32_t row, int32_t)
{
    ProjectList* list = OpenProjects();
    Project* project = ProjectOfRow(row);
    // Stopping when the project is already active ends the loop between views: Notify moves the
    // cell through GoToProject, which can lead back here, and nothing is broadcast a second time.
    // On the empty row the active project stays as it was.
    if (!list || !project || project == list->active)
        return;
    MakeActive(project);
    BroadcastChange(this, codes::kActiveProjectChanged, -1);
}

bool ProjectListSheet::IsCellReadOnly(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    Project* project = ProjectOfRow(row);
    // The empty row has no project, so the prototype answers for the fields it would get.
    DataRecord* record = project ? project : ProjectPrototype();
    if (field < 0 || !record || !IsFieldOfKind(*record, field))
        return true;
    // The number cell of the empty row accepts typing even where the field is read-only in a
    // listed project. CommitNewProject then creates a project from it without using the typed text
    // as its number.
    if (!project && field == ProjectField::ProjectNumber)
        return false;
    return record->IsFieldReadOnly(field);
}

// ---- Commits ---------------------------------------------------------------------------------

Project* ProjectListSheet::NewProject()
{
    auto* project = new Project();
    if (!project)
        ShowError(strings::kNoMemory);
    return project;
}

bool ProjectListSheet::CommitExistingProject(Project& project, int16_t field, const char* text, bool pasting)
{
    // A nonzero result means the text was refused. Returning before the later steps keeps the
    // project's saved state and its schedule untouched by a rejected entry.
    if (project.SetFieldText(field, text, pasting ? FieldTextMode::Put : FieldTextMode::Edit) != 0)
        return false;
    if (field == ProjectField::StartDate && (project.projectFlags & Project::kHonorReqDates) && !pasting)
        ShowWarning(strings::kHonorReqDatesStart);
    NoteScheduleField(project, field);
    project.SetSaved(false);
    return true;
}

bool ProjectListSheet::CommitNewProject(int16_t field, const char* text, bool pasting)
{
    ProjectList* list = OpenProjects();
    Project* prototype = ProjectPrototype();
    if (!list)
        return false;
    // The text is tried on the prototype first, so an entry that is refused creates no project and
    // opens no undo group. A typed project number skips the trial, since its text is not stored.
    if (field != ProjectField::ProjectNumber && (!prototype || prototype->SetFieldText(field, text, FieldTextMode::Edit) != 0))
        return false;
    Project* project = NewProject();
    if (!project)
        return false;
    // A paste opens no group for each new project here, and a null group is what CloseCommandGroup
    // gets at the end in that case.
    UndoManager* opened = pasting ? nullptr : OpenCommandGroup(strings::kEditNew, codes::kProjectListChanged);
    list->Append(project);
    MakeActive(project);
    // The text has already passed the trial in Edit mode, so it is now put into the new project in
    // Put mode and the result is not needed.
    if (field != ProjectField::ProjectNumber)
        (void)project->SetFieldText(field, text, FieldTextMode::Put);
    project->NoteScheduleChange();
    CloseCommandGroup(opened, true);
    return true;
}

bool ProjectListSheet::CommitCell(const char* text, int32_t row, int32_t column)
{
    (void)EditSheet::CommitCell(text, row, column);
    // A read-only cell reports success although nothing was stored; false is kept for text that
    // was refused.
    if (IsCellReadOnly(row, column))
        return true;
    const int16_t field = ColumnFieldId(column);
    const bool pasting = IsPasting();
    int16_t code = codes::kProjectListChanged;
    if (Project* project = ProjectOfRow(row)) {
        if (!CommitExistingProject(*project, field, text, pasting))
            return false;
    } else {
        if (!CommitNewProject(field, text, pasting))
            return false;
        // The new project has taken the former empty row, so the row below must be drawn as the
        // new empty one. Typing in row 3 of a list with 3 projects repaints rows 4 and 3.
        if (!pasting)
            RepaintRow(row + 1);
        code = codes::kProjectAdded;
    }
    if (!pasting) {
        CommitChange(code);
        RepaintRow(row);
    }
    return true;
}

// ---- Commands --------------------------------------------------------------------------------

void ProjectListSheet::Finish(int16_t code)
{
    if (code)
        CommitChange(code);
    RepaintAll();
}

bool ProjectListSheet::Command(int16_t commandId)
{
    bool done = false;
    if (RunClipboardCommand(commandId, {strings::kCutData, strings::kCopyData, strings::kPasteData}, done))
        return done;
    switch (commandId) {
    case buttons::InsertBefore:
        InsertBefore();
        return true;
    case buttons::InsertAfter:
        InsertAfter();
        return true;
    case buttons::Delete:
        if (!CanDelete()) {
            Refuse();
            return false;
        }
        Delete();
        return true;
    case int16_t(kClearCommandId): {
        // The braces close the undo group before Finish commits the change, as the insert and
        // delete commands do with their own scopes.
        UndoGroupScope group(strings::kClear, codes::kProjectListChanged);
        Clear(nullptr);
    }
        Finish(codes::kProjectListChanged);
        return true;
    default:
        return EditSheet::Command(commandId);
    }
}

void ProjectListSheet::EditMenuInit(win::HMENU bar)
{
    EditSheet::EditMenuInit(bar);
    auto enable = [bar](uint16_t item, bool on) {
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (on ? win::MF_ENABLED : win::MF_GRAYED));
    };
    enable(items::InsertBefore, true);
    enable(items::InsertAfter, true);
    const int16_t field = ColumnFieldId(CurrentColumn());
    Project* prototype = ProjectPrototype();
    // The prototype stands in for the selected rows, because whether a field can be cleared is
    // taken from the field and not from a single project. The item also stays gray for a column
    // without a field.
    enable(items::Clear, field >= 0 && prototype && IsFieldOfKind(*prototype, field) &&
                             !prototype->DescriptorAt(field).Has(FieldFlag::KeepOnClear) &&
                             !prototype->IsFieldReadOnly(field));
}

bool ProjectListSheet::CanCopy()
{
    const SelectionBlock& block = Selection();
    // The base test comes first, so the first range is looked at only when the base allows a copy.
    // Whole rows are refused because a pasted row block goes through MoveRows, which moves
    // projects and does not duplicate them.
    return EditSheet::CanCopy() && !block.ranges[0].wholeRows;
}

void ProjectListSheet::InsertBefore()
{
    ProjectList* list = OpenProjects();
    if (!list)
        return;
    {
        UndoGroupScope group(strings::kInsertBefore, codes::kProjectListChanged);
        Project* project = NewProject();
        if (!project)
            return;
        const int32_t row = CurrentRow();
        // On the empty row there is no project to insert before, and the row passed is -1 in place
        // of an index.
        list->InsertAt(project, ProjectOfRow(row) ? row : -1);
        MakeActive(project);
    }
    Finish(codes::kProjectAdded);
}

void ProjectListSheet::InsertAfter()
{
    ProjectList* list = OpenProjects();
    const int32_t row = CurrentRow();
    if (!list || !ProjectOfRow(row)) {
        Refuse();
        return;
    }
    {
        UndoGroupScope group(strings::kInsertAfter, codes::kProjectListChanged);
        Project* project = NewProject();
        if (!project)
            return;
        list->InsertAfterNth(project, row);
        MakeActive(project);
    }
    (void)SetCurrentCell(row + 1, CurrentColumn(), true);
    Finish(codes::kProjectAdded);
}

void ProjectListSheet::Delete()
{
    ProjectList* list = OpenProjects();
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!list || !selection)
        return;
    const int32_t current = selection->currentRow;
    int32_t removed = 0;
    int32_t removedAbove = 0;
    {
        UndoGroupScope group(strings::kDelete, codes::kProjectListChanged);
        bool asked = false;
        ForEachWholeRow(*selection, [&](int32_t row) {
            // Rows are numbered as they were before the command, while the list shrinks with each
            // removal. With rows 2 and 3 selected, the second one is found at 3 - 1 = 2.
            Project* project = list->At(row - removed);
            if (!project)
                return false;
            // The question is asked once, just before the first removal, so a selection without
            // whole rows asks nothing and a refusal leaves the list unchanged.
            if (!asked) {
                asked = true;
                if (AskQuestion(strings::kDeleteQuestion, win::MB_YESNO) != win::IDYES)
                    return false;
            }
            list->Remove(project);
            if (row <= current)
                ++removedAbove;
            ++removed;
            return true;
        });
        if (removed == 0)
            return;
        // The count includes the current row itself, so the cell lands just above a removed block
        // that contains it: with rows 2 to 4 removed and row 4 current, 4 - 3 = 1. A current row 5
        // below that block becomes 2 and keeps its project. Removing row 0 would give -1, which is
        // raised to 0.
        const int32_t row = std::max<int32_t>(current - removedAbove, 0);
        StoreWithUndo(list->active, list->At(row));
        ForgetCopiedRegionIfSelected();
        (void)SelectRange(0, row, row, selection->currentColumn, selection->currentColumn, false);
        (void)SetCurrentCell(row, selection->currentColumn, true);
    }
    Finish(codes::kProjectClosed);
}

void ProjectListSheet::MoveRows(const CopiedRange& range)
{
    ProjectList* list = OpenProjects();
    if (!list)
        return;
    Project* target = ProjectOfRow(CurrentRow());
    // The projects are collected before the first move, because each move changes which project a
    // row number stands for.
    std::vector<Project*> block;
    for (int32_t row = range.rowFrom; row <= range.rowTo; ++row)
        if (Project* project = ProjectOfRow(row))
            block.push_back(project);
    // Each project goes directly before the target and so behind those moved earlier, which keeps
    // the block's order. For A B C D E with B and C moved before E, the list becomes A C D B E and
    // then A D B C E.
    for (Project* project : block)
        MoveProjectBefore(*list, project, target);
    int32_t first = CurrentRow();
    // Taking the block out from above the target shifts the target up. In the example above the
    // current row is 4 and the block ends at row 2, so the block now starts at 4 - 2 = 2.
    if (first > range.rowTo)
        first -= int32_t(block.size());
    // Without a target the block went to the end: 2 projects moved in a list of 5 start at row 3.
    if (!target)
        first = list->Count() - int32_t(block.size());
    // Called directly so that the project at the block's new first row becomes the active one and
    // is announced to the other views.
    CurrentRowChanged(first, CurrentColumn());
    (void)SetCurrentCell(first, CurrentColumn(), false);
    (void)SelectRange(0x0001, first, first + int32_t(block.size()) - 1, 0, ColumnCount() - 1, true);
}

void ProjectListSheet::ClearCell(int32_t row, int32_t column)
{
    Project* project = ProjectOfRow(row);
    const int16_t field = ColumnFieldId(column);
    if (!project || field < 0 || !IsFieldOfKind(*project, field))
        return;
    // Clearing marks the project for rescheduling whatever the field is, unlike typing, which asks
    // the field's descriptor first.
    ClearField(*project, field, FieldTextMode::Put);
    project->SetSaved(false);
    project->NoteScheduleChange();
}

// ---- The view --------------------------------------------------------------------------------

void ProjectListSheet::ShowView()
{
    (void)ScrollToTopLeft(Remembered().topRow, Remembered().leftColumn, true);
    const ProjectList* list = OpenProjects();
    // IndexOf gives a negative number for a project outside the list, and that becomes row 0, as
    // does having no active project.
    const int32_t row = list && list->active ? std::max<int32_t>(list->IndexOf(list->active), 0) : 0;
    (void)SetCurrentCell(row, Remembered().leftColumn, true);
    Show();
}

void ProjectListSheet::GoToProject(Project* project)
{
    const ProjectList* list = OpenProjects();
    const int32_t row = list && project ? list->IndexOf(project) : -1;
    // A project that is not listed leaves the cell alone. The column is kept, with a negative
    // current column raised to 0.
    if (row >= 0)
        (void)SetCurrentCell(row, std::max<int32_t>(CurrentColumn(), 0), true);
}

void ProjectListSheet::Notify(const ChangeRecord& record)
{
    if (IsClosing())
        return;
    EditSheet::Notify(record);
    const int16_t code = record.code;
    const bool own = record.sender == this;
    // 38 has no name yet.
    if (IsOneOf(code, {codes::kAllDataChanged,
                       codes::kProjectAdded,
                       codes::kProjectListChanged,
                       codes::kProjectClosed,
                       codes::kTaskRowsPasted,
                       codes::kTaskDataChanged,
                       codes::kTasksInserted,
                       codes::kResourceDataChanged,
                       codes::kResourcesDeleted,
                       codes::kCalendarsChanged,
                       codes::kLinksChanged,
                       codes::kAssignmentsChanged,
                       codes::kNotesTemplateChanged,
                       38,
                       codes::kGlobalPreferencesChanged,
                       codes::kViewsRefresh,
                       codes::kPrinterSetup,
                       codes::kResourceFilterChanged,
                       codes::kTaskFilterChanged,
                       codes::kPrinterPageLayoutChanged,
                       codes::kSheetFontsChanged,
                       codes::kPertSettingsChanged,
                       codes::kResourceTableEdited,
                       codes::kPreferenceFileLoaded})) {
        // The sheet's own edits were committed, schedule included, where they ended.
        if (!own)
            RepaintAll();
        return;
    }
    // The sheet's own broadcast from CurrentRowChanged comes back here too, and is skipped because
    // the cell is already on that project.
    if (code == codes::kActiveProjectChanged) {
        if (!own)
            if (const ProjectList* list = OpenProjects(); list && list->active)
                GoToProject(list->active);
        return;
    }
    if (ReactToFocusOrMarquee(record) && code != codes::kGridLayoutChanged && !own)
        RepaintAll();
}
