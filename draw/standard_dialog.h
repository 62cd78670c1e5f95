// StandardDialog and PaneDialog: the bases of the program's dialogs, built from a DIALOG
// resource, with the message hook, a node of the change tree, an optional background in the
// desktop colour, and the focus given back to the top of the focus stack when a modal dialog
// closes. StandardDialog opens centred on the screen; PaneDialog where its resource puts it.
#pragma once

#include <cstdint>

#include "core/app_dialog.h"
#include "core/change_node.h"
#include "draw/window_helpers.h"
#include "core/window_hook.h"

// The hook and teardown both dialog bases share.
class DialogHookParts {
public:
    // A solid brush of the desktop colour when the background flag is set.
    static win::HBRUSH MakeBackgroundBrush(int16_t backgroundFlag);
    // The default hook of the dialog bases; background the brush (0 for none).
    static long HookMessage(AppDialog& dialog, WindowHook& hook, ChangeNode& node, const Event& event);
    // Gives the focus back when the dialog ran modal, and lets go of shared drawing objects.
    static void Teardown(AppDialog& dialog, WindowHook& hook, bool restoreFocus);
};

class StandardDialog : public CenteredDialog, public WindowHook, public ChangeNode, public WindowHelpers {
public:
    // The window's timers run through the hook (WM_TIMER to OnTimer).
    using WindowHook::StartTimer;
    using WindowHook::StopTimer;
    StandardDialog(::Window* parent, uint16_t resourceId, ChangeNode* parentNode = nullptr, bool modal = true,
                   bool background = false);
    ~StandardDialog() override;

    long Dispatch(const Event& event) override { return HookedDispatch(*this, *this, event); }
    void Setup(win::HWND window) override;
    long HookMessage(const Event& event) override;

private:
    uint8_t restoreFocus_;
};

// The modeless form, for derived modeless dialogs.
class ModelessStandardDialog : public StandardDialog {
public:
    ModelessStandardDialog(::Window* parent, uint16_t resourceId, ChangeNode* parentNode = nullptr)
        : StandardDialog(parent, resourceId, parentNode, false, false)
    {}
};

class PaneDialog : public AppDialog, public WindowHook, public ChangeNode, public WindowHelpers {
public:
    // The window's timers run through the hook (WM_TIMER to OnTimer).
    using WindowHook::StartTimer;
    using WindowHook::StopTimer;
    PaneDialog(::Window* parent, uint16_t resourceId, ChangeNode* parentNode, bool modal, bool background = false);
    // Registers under the main window's node.
    PaneDialog(::Window* parent, uint16_t resourceId, bool modal, bool background = false)
        : PaneDialog(parent, resourceId, nullptr, modal, background)
    {}
    ~PaneDialog() override;

    long Dispatch(const Event& event) override { return HookedDispatch(*this, *this, event); }
    void Setup(win::HWND window) override;
    long HookMessage(const Event& event) override;

private:
    uint8_t restoreFocus_;
};
