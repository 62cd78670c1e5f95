// DialogWindow: a dialog made from a DIALOG resource, modal or modeless. The dialog exists (with
// its controls) as soon as the constructor returns, hidden; Show() shows it. A modal dialog's
// Show runs its message loop, the owner disabled, until EndDlg and answers the result; a
// modeless one is shown and Show returns at once, its keyboard interface run by App::Exec.
// Every message of the dialog, from the first, passes through Dispatch.
#pragma once

#include <cstdint>

#include "platform/classlib/window.h"

class DialogWindow : public Window {
public:
    DialogWindow(Window* parent, uint16_t resourceId, bool modal);
    ~DialogWindow() override;

    // Shows or hides the dialog's window as a window (no message loop). Show() with no
    // argument is always the dialog's own.
    void Show(int16_t showCommand) { Window::Show(showCommand); }
    // Modal: runs until EndDlg and answers its result (IDCANCEL when the dialog ends without
    // one, -1 when it could not be made). Modeless: shows the dialog and answers 0.
    int16_t Show();
    // Ends a modal dialog with the result (the dialog may end before it is shown); hides a
    // modeless one.
    void EndDlg(int16_t result);
    int16_t Result() const { return result_; }
    bool isModal() const { return modal_; }
    bool isEnded() const { return ended_; }
    uint16_t ResourceId() const { return resourceId_; }
    Window* Parent() const { return parent_; }

    // The window of one of the dialog's controls.
    win::HWND ControlHandle(uint16_t id) const;

    bool CommandsAreButtons() const override { return true; }

private:
    static win::BOOL DialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    int16_t RunModal();

    Window* parent_;
    uint16_t resourceId_;
    bool modal_;
    bool ended_ = false;
    bool running_ = false;
    int16_t result_ = 0;
    win::HWND focusBefore_ = 0;
};
