#include "files/dialogs/file_dialogs.h"

#include "files/dialogs/save_changes_dialog.h"
#include "files/dialogs/setup_changes_dialog.h"
#include "files/save_prompts.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/window.h"

namespace {

// The window of the owner handle; the main frame's when none is given.
::Window* OwnerWindow(win::HWND owner)
{
    if (owner == 0)
        owner = GetFrameServices().mainWindow;
    return owner ? ::Window::FromHandle(owner) : nullptr;
}

int16_t RunSavePrompt(win::HWND owner, int16_t mode, uint16_t messageId, int16_t preset)
{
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

}  // namespace

void RegisterFileDialogs(SetupFileFlags* flags)
{
    SetSavePromptRunner(RunSavePrompt);
    if (flags)
        flags->SetDialogRunner(RunSetupChanges);
}

void WithdrawFileDialogs(SetupFileFlags* flags)
{
    SetSavePromptRunner(nullptr);
    if (flags)
        flags->SetDialogRunner(nullptr);
}
