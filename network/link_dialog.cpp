/*
 * Edits a link in place while the dialog is open and settles the result when it closes. A picked
 * relation or a typed lag goes straight into the link, so the link carries the pending state and
 * the values saved by the constructor are the way back. On OK, KeepChanges turns the difference
 * into one undo group and commits it; Cancel restores the saved pair. Link and successor are held
 * by reference and must outlive the dialog.
 */
#include "network/link_dialog.h"

#include <string>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "model/edit_commit.h"
#include "model/field_edit_undo.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/project.h"
#include "model/task.h"
#include "platform/classlib/event.h"
#include "platform/user/dialogs.h"

namespace ids = link_dialog_ids;

namespace {

// "SS", "FF", "FS", with "FS" selected at first.
constexpr uint16_t kRelationChoices[] = {2, 326, 327, 328, 0};

// The index follows the rows of kRelationChoices; one other than 0 or 1 gives FinishToStart.
int16_t TypeOfChoice(int16_t index) { return index == 0 ? StartToStart : index == 1 ? FinishToFinish : FinishToStart; }

// A type other than the first two shows as row 2; the link's own type stays as it is until a row
// is picked.
int16_t ChoiceOfType(int16_t type) { return type == StartToStart ? 0 : type == FinishToFinish ? 1 : 2; }

std::string TaskLabel(Task& task) { return std::to_string(task.taskNumber) + " " + task.taskName.Text(); }

}  // namespace

LinkDialog::LinkDialog(::Window* owner, ChangeNode* parentNode, Link& link, Task& successor)
    : StandardDialog(owner, ids::Dialog, parentNode), link_(link), successor_(successor), savedLag_(link.lag),
      savedType_(link.type), wasSaved_(successor.project && successor.project->IsSaved())
{
    relations_ = std::make_unique<ChoiceComboBox>(this, ids::Relation, kRelationChoices);
    relations_->ChangeSelection(ChoiceOfType(link.type));
    lag_ = std::make_unique<Edit>(this, ids::Lag);
    lag_->SetTextLimit(ids::kLagChars);
    char text[kFieldTextBuffer] = {};
    link.FieldText(LinkField::Lag, text, 0);
    lag_->SetText(text);
    // Clears the mark so that the text just filled in is not taken for a typed lag.
    lag_->SetModified(false);
    if (link.predecessor)
        win::SetDlgItemText(Handle(), int16_t(ids::PredecessorLabel), TaskLabel(*link.predecessor).c_str());
    win::SetDlgItemText(Handle(), int16_t(ids::SuccessorLabel), TaskLabel(successor).c_str());
    EnableHelp(true);
}

LinkDialog::~LinkDialog() = default;

void LinkDialog::TakeTypedLag()
{
    if (!lag_->isModified())
        return;
    // Cleared before the attempt, so a refused text is reported once and not tried again until it
    // is edited.
    lag_->SetModified(false);
    const std::string typed = lag_->GetText().substr(0, size_t(ids::kLagChars));
    // Nothing is recorded while the dialog is open: OK records the whole change as one step.
    const ::Result result = link_.SetFieldText(LinkField::Lag, typed.c_str(), FieldTextMode::Undo);
    if (!result.ok())
        ShowError(result.code());
}

void LinkDialog::PutSavedValuesBack()
{
    link_.lag = savedLag_;
    link_.type = savedType_;
}

void LinkDialog::KeepChanges()
{
    const int32_t lag = link_.lag;
    const int16_t type = link_.type;
    if (lag == savedLag_ && type == savedType_)
        return;
    // The old values return first so that both undo entries are made while the link holds them.
    // When lag 0 was changed to 480, the link goes back to 0, is recorded, and then gets 480
    // again.
    PutSavedValuesBack();
    {
        const UndoGroupScope group(ids::EditLinkName, change_codes::kLinksChanged);
        RecordUndo<PutUndo>(&link_, link_.FieldId(LinkField::Relation));
        RecordUndo<PutUndo>(&link_, link_.FieldId(LinkField::Lag));
        link_.lag = lag;
        link_.type = type;
        link_.MarkChanged();
    }
    // Committed after the group's scope has ended, so the two entries already stand as one step.
    FinishEdit(EditCommit{this, change_codes::kLinksChanged, -1, successor_.project});
}

long LinkDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const int16_t id = event.GetControlID();
    if (id == win::IDOK) {
        // The lag must reach the link before KeepChanges compares it with the saved value.
        TakeTypedLag();
        KeepChanges();
        EndDlg(1);
    } else if (id == win::IDCANCEL) {
        PutSavedValuesBack();
        if (wasSaved_ && successor_.project)
            successor_.project->SetSaved(true);
        EndDlg(0);
    }
    return 0;
}

long LinkDialog::ListBoxSel(const ControlEvt& event)
{
    StandardDialog::ListBoxSel(event);
    if (event.GetControlID() == ids::Relation) {
        TakeTypedLag();
        link_.type = TypeOfChoice(relations_->GetSelection());
    }
    return 0;
}

long LinkDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

bool RunLinkDialog(::Window* owner, ChangeNode* parentNode, Link& link, Task& successor)
{
    LinkDialog dialog(owner, parentNode, link, successor);
    return dialog.Show() == 1;
}
