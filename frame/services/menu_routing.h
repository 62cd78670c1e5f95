// What a pane that holds the focus offers the main frame: its menu target part (offered every
// menu command first, and asked to adjust the menus after the frame's own menu initialisation)
// and its command target part (offered every button and forwarded command id first). The frame
// is the host: a pane registers while it is active and releases itself when it stops being
// active or is destroyed.
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"

class MenuCommandEvt;

class MenuTarget {
public:
    virtual ~MenuTarget() = default;
    // True when the target handled the menu command.
    virtual bool TakeMenuCommand(const MenuCommandEvt& event) = 0;
    // Enables, disables or checks items of the menu bar once the frame has set them.
    virtual void AdjustMenus(win::HMENU bar) = 0;
};

class CommandListener {
public:
    virtual ~CommandListener() = default;
    // A button's or a forwarded command id; true when the listener handled it.
    virtual bool TakeCommand(uint16_t id) = 0;
};

// The main frame's side: one menu target and one command target at a time.
class MenuTargetHost {
public:
    virtual void SetMenuTarget(MenuTarget* target) = 0;
    // Clears the target only when it is this one; answers the target held before.
    virtual MenuTarget* ReleaseMenuTarget(MenuTarget* target) = 0;
    virtual MenuTarget* CurrentMenuTarget() const = 0;
    virtual void SetCommandTarget(CommandListener* target) = 0;
    virtual CommandListener* ReleaseCommandTarget(CommandListener* target) = 0;
    virtual CommandListener* CurrentCommandTarget() const = 0;

protected:
    MenuTargetHost() = default;
    virtual ~MenuTargetHost() = default;
    MenuTargetHost(const MenuTargetHost&) = default;
    MenuTargetHost& operator=(const MenuTargetHost&) = default;
};

// The registration point the main frame fills while it stands (null otherwise: panes then
// register nowhere).
inline MenuTargetHost*& MenuTargetHostCell()
{
    static MenuTargetHost* host = nullptr;
    return host;
}
