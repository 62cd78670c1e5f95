/*
 * Reads one date and writes it to the open projects. The dialog starts from the date in
 * LastAsOfDate, ValidateField turns typed text into date_, and Apply copies date_ to each project
 * and back to LastAsOfDate. A negative date means none: the field may be left empty, but OK
 * requires a date. RunSetAsOfDates holds the undo group around the whole run, so the records made
 * by Apply fall inside it.
 */
#include "files/dialogs/set_as_of_dates_dialog.h"

#include "calendar/date_text.h"
#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/user/message_box.h"

namespace ids = set_as_of_dates_ids;

namespace {

constexpr uint16_t kNotADateId = 127;
constexpr int16_t kDateTextChars = 29;
constexpr uint16_t kSetAsOfDatesGroupId = 4119;

}  // namespace

DateTime& LastAsOfDate()
{
    // A function static keeps the date between dialogs, and the returned reference lets Apply
    // change it.
    static DateTime last = -1;
    return last;
}

SetAsOfDatesDialog::SetAsOfDatesDialog(::Window* owner, ChangeNode* parentNode)
    : StandardDialog(owner, ids::Dialog, parentNode), date_(LastAsOfDate()), field_(this, ids::DateField)
{
    ShowDate();
    EnableHelp(true);
}

void SetAsOfDatesDialog::ShowDate()
{
    String text;
    if (date_ >= 0)
        FormatDateTime(date_, text, false);
    field_.SetText(text.Text());
    field_.SetModified(false);
}

bool SetAsOfDatesDialog::IsValidatedField(int16_t controlId) { return controlId == ids::DateField; }

bool SetAsOfDatesDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if (fieldId != ids::DateField || (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL))
        return true;
    std::string typed = field_.GetText();
    if (typed.size() > std::size_t(kDateTextChars))
        typed.resize(std::size_t(kDateTextChars));
    String text(typed.c_str());
    text.Trim();
    DateTime value = date_;
    const int16_t used = ParseDateTime(text, value);
    // A text is a date only when all of it was read.
    const bool good = used >= 0 && used == text.Length();
    // With empty text, 0 characters read equals length 0, so it is accepted as no date. If only 8
    // of 10 characters were read, the text is refused and date_ keeps its earlier value.
    if (good)
        date_ = used == 0 ? -1 : value;
    else
        ShowError(kNotADateId, Handle());
    // Rewrites the field from date_, so a refused text is replaced by the last accepted date.
    ShowDate();
    return good;
}

long SetAsOfDatesDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == win::IDCANCEL) {
        EndDlg(0);
        return 0;
    }
    if (id != win::IDOK)
        return 0;
    // The field as it stands, whether or not its focus moved since it was changed.
    field_.SetModified(true);
    if (!ValidateField(ids::DateField, kTriggerButton, id))
        return 0;
    // ValidateField accepts an empty field, so OK needs this further test before anything is
    // applied.
    if (date_ < 0) {
        ShowError(kNotADateId, Handle());
        return 0;
    }
    Apply();
    EndDlg(1);
    // Apply marked every project it changed unsaved.
    (void)FinishEdit({.sender = this, .code = change_codes::kProjectListChanged});
    return 0;
}

void SetAsOfDatesDialog::Apply()
{
    ProjectList* list = OpenProjects();
    for (Project* project = list ? list->first : nullptr; project; project = project->next) {
        // Must come before the assignment, while the field still holds the date that undo has to
        // bring back.
        RecordUndo<DataUndo>(&project->asOfDate, uint16_t(sizeof project->asOfDate));
        project->asOfDate = date_;
        project->SetSaved(false);
        // Set inside the loop, so the remembered date stays as it was when no project is open.
        LastAsOfDate() = date_;
    }
}

int16_t RunSetAsOfDates(::Window* owner, ChangeNode* parentNode)
{
    UndoGroupScope group(kSetAsOfDatesGroupId, change_codes::kProjectListChanged);
    SetAsOfDatesDialog dialog(owner, parentNode);
    return dialog.Show();
}
