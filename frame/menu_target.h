// MenuTarget: the view or pane that has the focus registers itself with the main frame, which
// offers it every menu command first and lets it adjust the menus after their own enabling.
#pragma once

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
