/*
 * Asks the user what to do with the current file of one kind, which a bit selects: 128 is the
 * project, 256 the table, and other bits go to the registered setup flags. The constructor picks
 * one of three texts and a set of buttons from the file's name and unsaved state, then hides the
 * remaining controls. A button click stores the answer and ends the dialog.
 */
#include "files/dialogs/clear_dialog.h"

#include "core/res_message.h"
#include "files/exit_walk.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/setup_file_flags.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/user/user.h"
#include "resource/resource_table.h"

#include <algorithm>
#include <vector>

namespace ids = clear_dialog_ids;

namespace {

constexpr uint16_t kProjectBit = 128;
constexpr uint16_t kTableBit = 256;

std::string CurrentName(uint16_t bit)
{
    const FileKind* kind = nullptr;
    if (bit == kProjectBit)
        kind = GetFileKind(FileKindId::Project);
    else if (bit == kTableBit)
        kind = GetFileKind(FileKindId::Table);
    else if (const SetupFileFlags* flags = RegisteredSetupFileFlags())
        kind = dynamic_cast<const FileKind*>(flags->KindOf(bit));
    // No kind gives an empty name, which the dialog shows as the unnamed case.
    return kind ? kind->CurrentFileName() : std::string();
}

}  // namespace

bool CurrentFileUnsaved(uint16_t bit)
{
    if (bit == kProjectBit) {
        const ProjectList* list = OpenProjects();
        return list && list->active && !list->active->IsSaved();
    }
    if (bit == kTableBit) {
        const ResourceTable* table = ResourceTable::Global();
        return table && !table->IsSaved();
    }
    const SetupFileFlags* flags = RegisteredSetupFileFlags();
    // Without registered flags a setup file counts as unchanged.
    return flags && (flags->Changed() & bit) != 0;
}

ClearDialog::ClearDialog(::Window* owner, uint16_t unsavedBit, int16_t& answer)
    : StandardDialog(owner, ids::Dialog), answer_(answer)
{
    const std::string name = CurrentName(unsavedBit);
    uint16_t shownText = ids::UnnamedText;
    std::vector<uint16_t> shownButtons = {ids::ClearButton, ids::CancelButton};
    // The name decides first: unsaved work without a name keeps the unnamed text with Clear and
    // Cancel, and Save is offered only for a named file.
    if (!name.empty() && CurrentFileUnsaved(unsavedBit)) {
        shownText = ids::UnsavedText;
        shownButtons = {ids::SaveButton, ids::DiscardButton, ids::DefaultCancelButton};
    } else if (!name.empty()) {
        shownText = ids::NamedText;
    }
    char text[kFormattedMessageBytes];
    FormatMessageText(text, sizeof text, LoadResText(shownText).c_str(), name.c_str());
    win::SetWindowText(ControlHandle(shownText), text);
    // Only hides, never shows, so the controls must start out visible. For a named, unsaved file
    // the text and three buttons stay and the other four controls are hidden.
    for (const uint16_t id : {ids::UnsavedText, ids::NamedText, ids::UnnamedText, ids::SaveButton, ids::DiscardButton,
                              ids::ClearButton, ids::CancelButton, ids::DefaultCancelButton}) {
        const bool shown =
            id == shownText || std::find(shownButtons.begin(), shownButtons.end(), id) != shownButtons.end();
        if (!shown)
            win::ShowWindow(ControlHandle(id), win::SW_HIDE);
    }
}

long ClearDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::SaveButton:
        answer_ = SavePromptAnswer::Save;
        break;
    case ids::DiscardButton:
    // Discard and Clear give the same answer, so the caller cannot tell them apart.
    case ids::ClearButton:
        answer_ = SavePromptAnswer::Discard;
        break;
    case ids::CancelButton:
    case ids::DefaultCancelButton:
        answer_ = SavePromptAnswer::Cancel;
        break;
    default:
        // Other controls leave the answer alone and the dialog open.
        return 0;
    }
    EndDlg(event.GetControlID());
    return 0;
}
