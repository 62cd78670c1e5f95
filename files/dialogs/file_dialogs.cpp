/*
 * Puts real dialogs behind the function pointers through which the file layer asks its questions.
 * Registering stores the adapters defined here; when one is called, it finds an owner window, runs
 * its dialog and hands back a plain value. Withdrawing puts the defaults back, so the two
 * functions must cover the same set of hooks.
 */
#include "files/dialogs/file_dialogs.h"

#include "draw/child_pane.h"
#include "files/dialogs/file_dialog.h"
#include "files/dialogs/group_dialogs.h"
#include "files/dialogs/merge_dialog.h"
#include "files/dialogs/password_dialogs.h"
#include "files/dialogs/save_changes_dialog.h"
#include "files/dialogs/setup_changes_dialog.h"
#include "files/save_prompts.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/window.h"

#include <cstring>

namespace {

// The window of the owner handle; the main frame's when none is given.
::Window* OwnerWindow(win::HWND owner)
{
    if (owner == 0)
        owner = GetFrameServices().mainWindow;
    // Null when neither the caller nor the frame has a window, so the dialogs must accept a
    // missing owner.
    return owner ? ::Window::FromHandle(owner) : nullptr;
}

int16_t RunSavePrompt(win::HWND owner, int16_t mode, uint16_t messageId, int16_t preset)
{
    // The answer starts as the preset, so a dialog that leaves it alone yields the preset.
    int16_t answer = preset;
    SaveChangesDialog dialog(OwnerWindow(owner), mode, messageId, answer);
    dialog.Show();
    return answer;
}

int16_t RunSetupChanges(win::HWND owner, const SetupChangesContent& content, int16_t preset)
{
    int16_t answer = preset;
    SetupChangesDialog dialog(OwnerWindow(owner), content, answer);
    dialog.Show();
    return answer;
}

// The password a file load asks for, into the loader's buffer.
bool AskFilePassword(const char* path, char* text, int16_t size)
{
    String typed;
    // A buffer without room for even the terminator is refused before asking; on false the text is
    // left untouched.
    if (size <= 0 || !AskPassword(OwnerWindow(0), path, typed))
        return false;
    // With size 10 at most 9 characters are copied. A longer password gets no terminator from
    // strncpy, hence the explicit one.
    std::strncpy(text, typed.Text(), std::size_t(size - 1));
    text[size - 1] = '\0';
    return true;
}

int16_t AskMerge(const char* path, bool mayReplace, int16_t fileType)
{
    uint8_t merge = 0;
    uint8_t skip = 0;
    AskMergeOrReplace(OwnerWindow(0), path, mayReplace, merge, skip, fileType);
    // Skip is tested first, so it wins even when merge is set as well.
    if (skip)
        return MergeAnswer::Cancel;
    return merge ? MergeAnswer::Merge : MergeAnswer::Replace;
}

bool ConfirmOpenGroup(win::HWND owner, const Project& group)
{
    OpenGroupProjectDialog dialog(OwnerWindow(owner), group);
    return dialog.Show() == 1;
}

}  // namespace

void RegisterFileDialogs(SetupFileFlags* flags)
{
    SetSavePromptRunner(RunSavePrompt);
    GetFilesServices().askPassword = AskFilePassword;
    GetFilesServices().askMergeOrReplace = AskMerge;
    GetFilesServices().runSaveAsDialog = [](int16_t fileType, win::HWND owner) {
        RunFileDialog(OwnerWindow(owner), nullptr, true, fileType);
    };
    GetFilesServices().confirmOpenGroup = ConfirmOpenGroup;
    GetFilesServices().setPaintEnabled = SetPaintEnabled;
    if (flags)
        flags->SetDialogRunner(RunSetupChanges);
}

void WithdrawFileDialogs(SetupFileFlags* flags)
{
    SetSavePromptRunner(nullptr);
    FilesServices& files = GetFilesServices();
    // A freshly built FilesServices supplies the default of each hook.
    files.askPassword = FilesServices{}.askPassword;
    files.askMergeOrReplace = FilesServices{}.askMergeOrReplace;
    files.runSaveAsDialog = FilesServices{}.runSaveAsDialog;
    files.confirmOpenGroup = FilesServices{}.confirmOpenGroup;
    files.setPaintEnabled = FilesServices{}.setPaintEnabled;
    if (flags)
        flags->SetDialogRunner(nullptr);
}
