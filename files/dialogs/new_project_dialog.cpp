/*
 * Lets the user fill in a new project and then adds it to the open projects. The dialog owns a
 * Project from its construction on, and the edit fields show and change that object directly, so
 * no values need copying at the end. Accept hands the project to the list and makes it active,
 * while Cancel destroys it. RunNewProjectDialog wraps the run in an undo group, which must be open
 * before Accept records its change.
 */
#include "files/dialogs/new_project_dialog.h"

#include "core/change_codes.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/services/model_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = new_project_ids;

namespace {

constexpr uint16_t kMakeNewProjectGroupId = 4013;

}  // namespace

NewProjectDialog::NewProjectDialog(::Window* owner, ChangeNode* parentNode)
    : StandardDialog(owner, ids::Dialog, parentNode), project_(new Project())
{
    EnableHelp(true);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = std::make_unique<SingleLineEdit>(this, uint16_t(ids::FirstField + i));
        if (!project_)
            continue;
        // Limits and values are looked up by field id, so position i in kNewProjectFields, control
        // FirstField + i and fields_[i] must stay in step.
        const int16_t index = project_->FieldIndexOfId(kNewProjectFields[i]);
        fields_[i]->SetTextLimit(project_->FieldCharWidth(index));
        ShowValue(i);
    }
}

NewProjectDialog::~NewProjectDialog() = default;

// Maps a control id to its position in fields_, or -1 for other controls: 553 gives 2, while 557
// gives 6, which is past the last position 5, and so -1.
int16_t NewProjectDialog::FieldOf(int16_t controlId) const
{
    const int16_t n = int16_t(controlId - ids::FirstField);
    return n >= 0 && n < int16_t(fields_.size()) ? n : -1;
}

void NewProjectDialog::ShowValue(std::size_t field)
{
    char text[kFieldTextBuffer] = {};
    project_->FieldText(project_->FieldIndexOfId(kNewProjectFields[field]), text, 0);
    fields_[field]->SetText(text);
    // Text written by the dialog itself must not count as an edit by the user.
    fields_[field]->SetModified(false);
}

bool NewProjectDialog::IsValidatedField(int16_t controlId) { return FieldOf(controlId) >= 0; }

bool NewProjectDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    const int16_t n = FieldOf(fieldId);
    // Cancel passes unchecked, so that a bad entry cannot keep the user in the dialog.
    if (n < 0 || !project_ || (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL))
        return true;
    SingleLineEdit& field = *fields_[std::size_t(n)];
    std::string text = field.GetText();
    if (text.size() > std::size_t(kFieldTextChars))
        text.resize(std::size_t(kFieldTextChars));
    field.SetModified(false);
    // The project's own parsing takes the text or shows why not; the edits of the new project
    // are not recorded for undo.
    const int16_t index = project_->FieldIndexOfId(kNewProjectFields[std::size_t(n)]);
    const bool taken = project_->SetFieldText(index, text.c_str(), FieldTextMode::Undo) == 0;
    // Shown again from the project in both cases: accepted text appears in the project's own
    // format, and refused text gives way to the value the project still holds.
    ShowValue(std::size_t(n));
    if (!taken)
        win::SetFocus(field.Handle());
    return taken;
}

long NewProjectDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // The field being edited is checked before the button acts, and the button's id goes along so
    // that ValidateField can recognise Cancel.
    const bool passed = CheckPendingField(kTriggerButton, id);
    switch (id) {
    case win::IDOK:
        if (passed)
            Accept();
        break;
    case win::IDCANCEL:
        project_.reset();
        EndDlg(0);
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

long NewProjectDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(ids::Dialog);
    return 0;
}

void NewProjectDialog::Accept()
{
    // Without a project list or a project nothing is added and the dialog stays open.
    ProjectList* list = OpenProjects();
    if (!list || !project_)
        return;
    // Ownership leaves the dialog here, so its destructor no longer deletes the project that the
    // list now refers to.
    Project* project = project_.release();
    list->Append(project);
    // Recorded while the variable still points to the previously active project, so this must stay
    // ahead of the assignment.
    RecordUndo<DataUndo>(&list->active, uint16_t(sizeof list->active));
    list->active = project;
    EndDlg(1);
    // A new project has nothing to save yet: its saved state stays as made, and it is run whole.
    (void)project->Schedule();
    (void)FinishEdit({.sender = this, .code = change_codes::kProjectAdded});
}

bool RunNewProjectDialog(::Window* owner, ChangeNode* parentNode)
{
    UndoManager* undo = UndoManager::Instance();
    // Evaluation stops at the first false part, so a group is opened only while undo is recording,
    // and grouped tells whether there is one to discard.
    const bool grouped =
        undo && undo->IsRecording() && undo->OpenGroup(kMakeNewProjectGroupId, change_codes::kProjectAdded);
    NewProjectDialog dialog(owner, parentNode);
    // The 1 is the value Accept passes to EndDlg; Cancel passes 0.
    const bool added = dialog.HasProject() && dialog.Show() == 1;
    if (grouped && !added)
        undo->DiscardGroup();
    return added;
}
