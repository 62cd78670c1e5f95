/*
 * Three modal dialogs choose the record that becomes current, over one base that holds the field
 * list, the value, the result rows and the search. Each derived constructor fills the opening rows
 * through OpenOn or OpenOnAll; Search rebuilds them from SearchedRecords, and TakeSelection hands
 * the chosen record to MakeCurrent. The rows and listed_ run in parallel, so a row number serves
 * as an index into the records. The field and value noted at the last fill decide whether OK
 * searches again or accepts the selection.
 */
#include "frame/set_active_dialogs.h"

#include <algorithm>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/command_ids.h"
#include "frame/frame_view.h"
#include "frame/list_columns.h"
#include "frame/main_frame.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "lists/services/list_services.h"
#include "model/dialogs/combo_field_choices.h"
#include "model/field_descriptor.h"
#include "model/field_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

namespace ids = set_active_ids;

namespace {

constexpr uint16_t kAllListedFields = 0;
constexpr std::size_t kCodeChars = 12;

std::string FieldTextOf(DataRecord& record, int16_t field)
{
    // The buffer starts zeroed, so the result is an empty string if FieldText writes nothing.
    char text[kFieldTextBuffer] = {};
    record.FieldText(field, text, 0);
    return text;
}

// A longer code is cut to its first 12 characters to fit its column; a shorter or empty one passes
// whole.
std::string Code(const RecordString& code) { return std::string(code.Text()).substr(0, kCodeChars); }

std::string Number(int32_t value) { return std::to_string(value); }

Project* ActiveProject()
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

FrameView* ViewOfType(int16_t type)
{
    MainFrame* frame = MainFrame::Current();
    // Null also when a view of another type is current, so a caller never addresses the wrong kind
    // of sheet.
    return frame && frame->CurrentViewType() == type ? frame->CurrentView() : nullptr;
}

::Window* FirstPaneOf(FrameView* view)
{
    if (!view)
        return nullptr;
    const std::vector<::Window*> panes = view->Panes();
    return panes.empty() ? nullptr : panes.front();
}

}  // namespace

bool MatchesSearchValue(const std::string& text, const std::string& value)
{
    // The value is the pattern and the field's text the subject. Both are cut first, the value to
    // the 254 characters that the edit control is limited to.
    return String(text.substr(0, kFieldTextChars).c_str())
        .MatchWildcard(String(value.substr(0, SetActiveDialog::kValueChars).c_str()));
}

// ---- The shared dialog ----

SetActiveDialog::SetActiveDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId, DataRecord* prototype,
                                 const std::vector<int16_t>& columnChars)
    : StandardDialog(parent, dialogId, parentNode), dialogId_(dialogId), prototype_(prototype)
{
    // Control ids count up from the dialog's id: for the task dialog, 1627, the field list is
    // 1628, the value 1629, Search 1630 and the result list 1631.
    fields_ = std::make_unique<ComboBox>(this, uint16_t(dialogId + ids::kFieldOffset));
    value_ = std::make_unique<Edit>(this, uint16_t(dialogId + ids::kValueOffset));
    results_ = std::make_unique<TabularListBox>(this, uint16_t(dialogId + ids::kListOffset));
    value_->SetTextLimit(kValueChars);
    results_->SetTabStops(TabStopsOfColumns(columnChars));
    // Without a prototype the field list is not filled and ChosenField answers -1, which makes
    // Search return without touching the rows.
    if (prototype_) {
        ComboFieldChoices choices(*fields_);
        FillFieldListBox(*prototype_, choices, kAllListedFields);
    }
    fields_->ChangeSelection(0);
    EnableHelp(true);
}

int16_t SetActiveDialog::ChosenField() const
{
    if (!prototype_)
        return -1;
    // The combo box gives back a name, so the field is found again by looking that name up in the
    // prototype.
    return FindFieldByName(*prototype_, fields_->GetString(fields_->GetSelection()).c_str());
}

void SetActiveDialog::AddRow(DataRecord& record)
{
    // The row opens with a blank column before the first tab. Adding row and record together keeps
    // row numbers valid as indexes into listed_.
    results_->AddString(("  \t" + RowText(record)).c_str());
    listed_.push_back(&record);
}

void SetActiveDialog::NoteSearched()
{
    searchedField_ = fields_->GetSelection();
    searchedValue_ = value_->GetText();
}

bool SetActiveDialog::ChangedSinceSearch() const
{
    // The present state is compared, not whether an edit took place: a letter typed and deleted
    // again counts as unchanged.
    return fields_->GetSelection() != searchedField_ || value_->GetText() != searchedValue_;
}

void SetActiveDialog::OpenOn(DataRecord* current)
{
    // Noted before the null check so that a dialog without a current record has a starting point
    // too; searchedField_ would otherwise stay at -1.
    NoteSearched();
    if (!current)
        return;
    if (const int16_t first = ListedFieldAt(*current, 1, kAllListedFields); first >= 0)
        value_->SetText(FieldTextOf(*current, first).c_str());
    AddRow(*current);
    results_->ChangeSelection(0);
    // Noted again because the value was set above; OK pressed at once then takes the row instead
    // of searching.
    NoteSearched();
}

void SetActiveDialog::OpenOnAll(const std::string& value, DataRecord* selected)
{
    value_->SetText(value.c_str());
    // The rows are not matched against the value here, so the caller must pass one that fits them
    // all.
    for (DataRecord* record : SearchedRecords())
        AddRow(*record);
    // Records are compared by address; a null selected equals none of them and this loop then
    // selects no row.
    for (std::size_t row = 0; row < listed_.size(); ++row)
        if (listed_[row] == selected)
            results_->ChangeSelection(int16_t(row));
    NoteSearched();
}

void SetActiveDialog::Search()
{
    const std::vector<DataRecord*> records = SearchedRecords();
    const int16_t field = ChosenField();
    // Leaving before NoteSearched keeps the old rows together with the field and value that
    // produced them.
    if (records.empty() || field < 0)
        return;
    NoteSearched();
    const std::string value = value_->GetText();
    results_->Clear();
    listed_.clear();
    for (DataRecord* record : records)
        if (MatchesSearchValue(FieldTextOf(*record, field), value))
            AddRow(*record);
    // Without a match the list stays empty, so a following OK with nothing changed ends the dialog
    // with 0.
    if (listed_.empty())
        ShowError(ids::NoMatchFound, Handle());
    else
        results_->ChangeSelection(0);
}

void SetActiveDialog::TakeSelection()
{
    if (ChangedSinceSearch()) {
        Search();
        return;
    }
    const int16_t row = results_->GetSelection();
    // Covers both a list without a selection and a row number that has no record behind it.
    if (row < 0 || std::size_t(row) >= listed_.size()) {
        EndDlg(0);
        return;
    }
    // The record listed may have gone since (a project closed by a batch, say): only one
    // still searched is made current.
    DataRecord* record = listed_[std::size_t(row)];
    const std::vector<DataRecord*> records = SearchedRecords();
    // The listed pointer is only compared by address until it is found among the present records,
    // so a record that is gone is not read.
    if (std::find(records.begin(), records.end(), record) == records.end()) {
        EndDlg(0);
        return;
    }
    // RunSetActiveDialog owns the dialog until Show has returned, so MakeCurrent can still pass it
    // to BroadcastChange after this call.
    EndDlg(1);
    MakeCurrent(*record);
}

long SetActiveDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const int16_t id = event.GetControlID();
    if (id == dialogId_ + ids::kSearchOffset)
        Search();
    else if (id == win::IDOK)
        TakeSelection();
    else if (id == win::IDCANCEL)
        EndDlg(0);
    else if (id == ids::HelpButton)
        HelpRequest(event);
    return 0;
}

long SetActiveDialog::ListBoxClk(const ControlEvt& event)
{
    StandardDialog::ListBoxClk(event);
    if (event.GetControlID() == dialogId_ + ids::kListOffset)
        TakeSelection();
    return 0;
}

long SetActiveDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(dialogId_);
    return 0;
}

// ---- Tasks ----

SetActiveTaskDialog::SetActiveTaskDialog(::Window* parent, ChangeNode* parentNode)
    : SetActiveDialog(parent, parentNode, ids::TaskDialog, GetPrototypes().taskTemplate, {2, 7, 12, 12, 30})
{
    // OpenOn reaches RowText, which is pure virtual in the base, so it has to be called from this
    // constructor and not from the base's.
    Project* project = ActiveProject();
    OpenOn(project ? project->activeTask : nullptr);
}

std::vector<DataRecord*> SetActiveTaskDialog::SearchedRecords() const
{
    std::vector<DataRecord*> records;
    if (Project* project = ActiveProject())
        for (Task* task = project->FirstTask(); task; task = task->NextInOrder(project->orderMode))
            records.push_back(task);
    return records;
}

std::string SetActiveTaskDialog::RowText(DataRecord& record) const
{
    // The cast holds because the records come from the active project, as its activeTask or from
    // SearchedRecords.
    auto& task = static_cast<Task&>(record);
    return Number(task.taskNumber) + "\t" + Code(task.wbsCode) + "\t" + Code(task.obsCode) + "\t" +
           task.taskName.Text();
}

void SetActiveTaskDialog::MakeCurrent(DataRecord& record)
{
    auto& task = static_cast<Task&>(record);
    Project* project = ActiveProject();
    if (!project)
        return;
    // Set before the broadcast, so that a receiver that reads activeTask finds the new task.
    project->activeTask = &task;
    BroadcastChange(this, change_codes::kCurrentTaskChanged, -1);
    // The current view is asked whatever its type, unlike in the project and resource dialogs,
    // which look for their own list view.
    if (MainFrame* frame = MainFrame::Current())
        if (FrameView* view = frame->CurrentView())
            view->BringTaskIntoView(task);
    // The batch gets the task's number, not its address.
    if (BatchIsRecording())
        GetBatchServices().recordSetActive(batch_kinds::SetActiveTask, task.taskNumber);
}

// ---- Projects ----

SetActiveProjectDialog::SetActiveProjectDialog(::Window* parent, ChangeNode* parentNode)
    : SetActiveDialog(parent, parentNode, ids::ProjectDialog, GetPrototypes().projectTemplate, {2, 7, 30})
{
    // The value "*" fits any text, so it agrees with the full list shown and OK can take a row
    // without a search.
    OpenOnAll("*", ActiveProject());
}

std::vector<DataRecord*> SetActiveProjectDialog::SearchedRecords() const
{
    std::vector<DataRecord*> records;
    if (ProjectList* projects = OpenProjects())
        for (Project* project = projects->first; project; project = project->next)
            records.push_back(project);
    return records;
}

std::string SetActiveProjectDialog::RowText(DataRecord& record) const
{
    auto& project = static_cast<Project&>(record);
    ProjectList* projects = OpenProjects();
    // Rows count from 1: position 0 is shown as 1. Without a project list the number is 0.
    const int32_t position = projects ? projects->Position(&project) + 1 : 0;
    return Number(position) + "\t" + project.projectName.Text();
}

void SetActiveProjectDialog::MakeCurrent(DataRecord& record)
{
    auto& project = static_cast<Project&>(record);
    ProjectList* projects = OpenProjects();
    if (!projects)
        return;
    // The list's active project changes before the broadcast and before the sheet moves to it.
    // Nothing is recorded for a batch here.
    projects->active = &project;
    BroadcastChange(this, change_codes::kActiveProjectChanged, -1);
    if (::Window* sheet = FirstPaneOf(ViewOfType(view_types::ProjectList)))
        GetListServices().goToProject(sheet, &project);
}

// ---- Resources ----

SetActiveResourceDialog::SetActiveResourceDialog(::Window* parent, ChangeNode* parentNode)
    : SetActiveDialog(parent, parentNode, ids::ResourceDialog, GetResourcePrototypes().templateRecord, {2, 7, 12, 30})
{
    ResourceTable* table = ResourceTable::Global();
    // A missing table and a table without a current resource both open the dialog with no rows.
    OpenOn(table ? table->CurrentResource() : nullptr);
}

std::vector<DataRecord*> SetActiveResourceDialog::SearchedRecords() const
{
    std::vector<DataRecord*> records;
    if (ResourceTable* table = ResourceTable::Global())
        for (Resource* resource = table->First(); resource; resource = resource->Next(table->Order()))
            records.push_back(resource);
    return records;
}

std::string SetActiveResourceDialog::RowText(DataRecord& record) const
{
    auto& resource = static_cast<Resource&>(record);
    return Number(resource.number) + "\t" + Code(resource.rbsCode) + "\t" + resource.name.Text();
}

void SetActiveResourceDialog::MakeCurrent(DataRecord& record)
{
    auto& resource = static_cast<Resource&>(record);
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return;
    // The table is updated first, then the change is announced, and the sheet moves only if the
    // resource list is the current view.
    table->SetCurrentResource(&resource);
    BroadcastChange(this, change_codes::kCurrentResourceChanged, -1);
    if (::Window* sheet = FirstPaneOf(ViewOfType(view_types::ResourceList)))
        GetListServices().goToResource(sheet, &resource);
    if (BatchIsRecording())
        GetBatchServices().recordSetActive(batch_kinds::SetActiveResource, resource.number);
}

bool RunSetActiveDialog(::Window* owner, ChangeNode* parentNode, uint16_t item)
{
    std::unique_ptr<SetActiveDialog> dialog;
    if (item == menu_items::SetActiveTask)
        dialog = std::make_unique<SetActiveTaskDialog>(owner, parentNode);
    else if (item == menu_items::SetActiveProject)
        dialog = std::make_unique<SetActiveProjectDialog>(owner, parentNode);
    else if (item == menu_items::SetActiveResource)
        dialog = std::make_unique<SetActiveResourceDialog>(owner, parentNode);
    else
        return false;
    // Only TakeSelection ends a dialog with 1; Cancel and an OK without a usable row give 0 and so
    // false.
    return dialog->Show() == 1;
}
