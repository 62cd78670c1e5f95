/*
 * Settles whether a file about to be opened merges with the loaded one, replaces it or is not
 * opened. The decision travels in two bytes owned by the caller: MergeDialog sets them through
 * references, and both left at zero means replace. When replacement is chosen, the loaded file is
 * checked for unsaved changes, and a second prompt can save them, drop them or turn the choice
 * into a skip. File type 1 is checked and saved through the table objects, other types through the
 * registered SetupFileFlags.
 */
#include "files/dialogs/merge_dialog.h"

#include "core/res_message.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/save_prompts.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/user/user.h"
#include "resource/resource_table.h"

namespace ids = merge_dialog_ids;

namespace {

constexpr uint16_t kSaveBeforeReplacingFailedId = 6988;
constexpr int16_t kReplaceQuestion = 9;
constexpr int16_t kTableFiles = 1;

std::string Formatted(uint16_t id, const char* name)
{
    char text[kFormattedMessageBytes];
    FormatMessageText(text, sizeof text, LoadResText(id).c_str(), name);
    return text;
}

// Saves the current file of the type in place; false when that failed.
bool SaveCurrent(int16_t fileType)
{
    FileKind* kind = nullptr;
    if (fileType == kTableFiles) {
        kind = GetFileKind(FileKindId::Table);
    } else if (SetupFileFlags* flags = RegisteredSetupFileFlags()) {
        // With no flags registered, or an object that is not a FileKind, kind stays null and the
        // function answers false, as for a failed save.
        kind = dynamic_cast<FileKind*>(flags->KindOf(FileKindUnsavedBit(fileType)));
    }
    return kind && kind->Save(nullptr, false, 0) == FileKindResult::Done;
}

bool CurrentUnsaved(int16_t fileType)
{
    if (fileType == kTableFiles) {
        const ResourceTable* table = ResourceTable::Global();
        return table && !table->IsSaved();
    }
    const SetupFileFlags* flags = RegisteredSetupFileFlags();
    return flags && (flags->Changed() & FileKindUnsavedBit(fileType)) != 0;
}

}  // namespace

// Question and Choice serve twice, as control ids and as ids of the texts written there. The two
// bytes are held by reference, so they must outlive the dialog.
MergeDialog::MergeDialog(::Window* owner, const char* name, bool mayReplace, uint8_t& merge, uint8_t& skip)
    : StandardDialog(owner, ids::Dialog), merge_(merge), skip_(skip)
{
    win::SetWindowText(ControlHandle(ids::Question), Formatted(ids::Question, name).c_str());
    win::SetWindowText(ControlHandle(ids::Choice), Formatted(ids::Choice, name).c_str());
    win::EnableWindow(ControlHandle(ids::ReplaceButton), mayReplace);
    EnableHelp(true);
}

long MergeDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::MergeButton:
        merge_ = 1;
        break;
    // Nothing is written here: the zeros stored by AskMergeOrReplace before the dialog ran already
    // mean replace.
    case ids::ReplaceButton:
        break;
    case 2:
        skip_ = 1;
        break;
    default:
        return 0;
    }
    EndDlg(event.GetControlID());
    return 0;
}

void AskMergeOrReplace(::Window* owner, const char* name, bool mayReplace, uint8_t& merge, uint8_t& skip,
                       int16_t fileType)
{
    merge = 0;
    skip = 0;
    // An untouched table that never came from a file is simply replaced.
    if (fileType == kTableFiles) {
        const ResourceTable* table = ResourceTable::Global();
        if (table && table->IsSaved() && table->NeedsSaveAs())
            return;
    }
    // While commands are recorded without being performed, or a batch plays with messages
    // off, nothing is asked: the file merges.
    if (MessageBoxesSilenced()) {
        merge = 1;
        return;
    }
    {
        MergeDialog dialog(owner, name, mayReplace, merge, skip);
        dialog.Show();
    }
    if (merge || skip)
        return;
    if (!CurrentUnsaved(fileType))
        return;
    switch (AskUnsavedChanges(kReplaceQuestion, owner ? owner->Handle() : 0)) {
    case SavePromptAnswer::Save:
        // A failed save becomes a skip, since replacing the file now would lose its changes.
        if (!SaveCurrent(fileType)) {
            ShowError(kSaveBeforeReplacingFailedId, owner ? owner->Handle() : 0);
            skip = 1;
        }
        break;
    case SavePromptAnswer::Discard:
        break;
    // An answer other than Save or Discard keeps the loaded file and opens nothing.
    default:
        skip = 1;
        break;
    }
}
