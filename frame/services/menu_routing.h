// What a pane that holds the focus offers the main frame: its menu target part (asked to adjust
// the menus after the frame's own menu initialisation and offered every menu command first) and
// its command target part (offered every button and forwarded command id first). The frame
// fills the host: a pane registers its menu target while it is active and releases it when it
// stops being active or is destroyed.
#pragma once

#include <cstdint>

#include "platform/classlib/event.h"

class MenuTarget {
public:
    // After the frame's menu initialisation; true when the target changed the menus.
    virtual bool AdjustMenus(const Event& menuInit) = 0;
    // A menu command or accelerator; true when the target handled it.
    virtual bool TakeMenuCommand(const MenuCommandEvt& command) = 0;

protected:
    MenuTarget() = default;
    virtual ~MenuTarget() = default;
    MenuTarget(const MenuTarget&) = default;
    MenuTarget& operator=(const MenuTarget&) = default;
};

class CommandListener {
public:
    // A button's or a forwarded command id; true when handled.
    virtual bool TakeCommand(int16_t commandId) = 0;

protected:
    CommandListener() = default;
    virtual ~CommandListener() = default;
    CommandListener(const CommandListener&) = default;
    CommandListener& operator=(const CommandListener&) = default;
};

// The main frame's side: one menu target at a time.
class MenuTargetHost {
public:
    virtual void SetMenuTarget(MenuTarget* target) = 0;
    // Clears the target only when it is this one; answers the target held before.
    virtual MenuTarget* ReleaseMenuTarget(MenuTarget* target) = 0;
    virtual MenuTarget* CurrentMenuTarget() const = 0;

protected:
    MenuTargetHost() = default;
    virtual ~MenuTargetHost() = default;
    MenuTargetHost(const MenuTargetHost&) = default;
    MenuTargetHost& operator=(const MenuTargetHost&) = default;
};

// The registration point the frame fills at start-up (null until then: panes then register
// nowhere).
inline MenuTargetHost*& MenuTargetHostCell()
{
    static MenuTargetHost* host = nullptr;
    return host;
}
