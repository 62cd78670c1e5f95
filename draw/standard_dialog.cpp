/*
 * Gives two dialog bases the same behaviour through the static functions of DialogHookParts. Each
 * constructor stores the background flag, ties the hook and the change node to the window, and has
 * Setup make the brush; messages then reach the shared HookMessage. The hook holds the only brush
 * handle, which is deleted either on WM_DESTROY or in Teardown, whichever comes first.
 */
#include "draw/standard_dialog.h"

#include "core/focus_stack.h"
#include "core/window_wrappers.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The caller owns the brush and has to delete it; 0 means that no background was asked for.
win::HBRUSH DialogHookParts::MakeBackgroundBrush(int16_t backgroundFlag)
{
    if (backgroundFlag == 0)
        return 0;
    return win::CreateSolidBrush(win::GetSysColor(win::COLOR_BACKGROUND));
}

long DialogHookParts::HookMessage(AppDialog& dialog, WindowHook& hook, ChangeNode& node, const Event& event)
{
    switch (event.Message()) {
    case win::WM_DESTROY:
        if (hook.BackgroundBrush() != 0)
            win::DeleteObject(hook.BackgroundBrush());
        // Zeroing the handle keeps Teardown from deleting the same brush a second time.
        hook.SetBackgroundBrush(0);
        node.SetWindow(0);
        return 0;
    case win::WM_CLOSE:
        // Dialogs close through their own buttons, never through the system's Close.
        return 1;
    case win::WM_CTLCOLOR: {
        // In the 16-bit form of this message the high word of lParam tells the kind of control and
        // wParam carries the device context. Only buttons and the dialog itself get the brush.
        const uint16_t kind = event.LParamHi();
        if (hook.BackgroundFlag() == 0 || hook.BackgroundBrush() == 0 ||
            (kind != win::CTLCOLOR_BTN && kind != win::CTLCOLOR_DLG))
            return 0;
        const win::HDC dc = win::HDC(event.WParam());
        win::SetBkColor(dc, win::GetSysColor(win::COLOR_BACKGROUND));
        // The brush must be unrealized before its new origin can take effect. The origin is the
        // dialog's client corner in screen coordinates, so the brush lines up with the dialog
        // wherever it stands.
        win::UnrealizeObject(hook.BackgroundBrush());
        win::POINT origin{0, 0};
        win::ClientToScreen(dialog.Handle(), &origin);
        win::SetBrushOrg(dc, origin.x, origin.y);
        return long(hook.BackgroundBrush());
    }
    case win::WM_TIMER:
        hook.OnTimer(event);
        return 1;
    case kButtonClickMessage:
        dialog.ButtonClick(ControlEvt(event));
        return 1;
    default:
        return 0;
    }
}

void DialogHookParts::Teardown(AppDialog& dialog, WindowHook& hook, bool restoreFocus)
{
    // The window goes after this object's hook is gone, so its WM_DESTROY never reaches the
    // hook: the brush is let go here.
    if (hook.BackgroundBrush() != 0)
        win::DeleteObject(hook.BackgroundBrush());
    hook.SetBackgroundBrush(0);
    // True only for a dialog built as modal; a modeless one leaves the focus where it is.
    if (restoreFocus)
        FocusStack::RestoreFocus();
    dialog.ChangeFont(nullptr);
    dialog.ChangePen(nullptr);
    dialog.ChangeBrush(nullptr);
    dialog.ChangeBackground(nullptr);
}

StandardDialog::StandardDialog(::Window* parent, uint16_t resourceId, ChangeNode* parentNode, bool modal,
                               bool background)
    : CenteredDialog(parent, resourceId, modal), ChangeNode(parentNode), restoreFocus_(modal ? 1 : 0)
{
    // The flag has to be set before Setup, which reads it to decide whether to make a brush. Setup
    // is virtual, but called from a constructor it runs this class's version, not a derived
    // override.
    SetBackgroundFlag(background ? 1 : 0);
    SetWindow(Handle());
    SetHookWindow(Handle());
    Setup(Handle());
}

StandardDialog::~StandardDialog()
{
    // Teardown still uses the hook's brush and the dialog, so it runs before the hook is reset and
    // the bases are destroyed.
    DialogHookParts::Teardown(*this, *this, restoreFocus_ != 0);
    ResetHook();
}

void StandardDialog::Setup(win::HWND) { SetBackgroundBrush(DialogHookParts::MakeBackgroundBrush(BackgroundFlag())); }

long StandardDialog::HookMessage(const Event& event)
{
    return DialogHookParts::HookMessage(*this, *this, *this, event);
}

PaneDialog::PaneDialog(::Window* parent, uint16_t resourceId, ChangeNode* parentNode, bool modal, bool background)
    : AppDialog(parent, resourceId, modal), ChangeNode(parentNode), restoreFocus_(modal ? 1 : 0)
{
    // Same order as in StandardDialog: flag first, then the window handles, then the brush.
    SetBackgroundFlag(background ? 1 : 0);
    SetWindow(Handle());
    SetHookWindow(Handle());
    Setup(Handle());
}

PaneDialog::~PaneDialog()
{
    DialogHookParts::Teardown(*this, *this, restoreFocus_ != 0);
    ResetHook();
}

void PaneDialog::Setup(win::HWND) { SetBackgroundBrush(DialogHookParts::MakeBackgroundBrush(BackgroundFlag())); }

long PaneDialog::HookMessage(const Event& event) { return DialogHookParts::HookMessage(*this, *this, *this, event); }
