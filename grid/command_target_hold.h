// A pane's place as the main frame's command target: taken while the pane holds the focus,
// given back when it loses it or goes.
#pragma once

#include "frame/services/menu_routing.h"

class CommandTargetHold {
public:
    explicit CommandTargetHold(CommandListener& owner) : owner_(owner) {}
    ~CommandTargetHold() { Release(); }
    CommandTargetHold(const CommandTargetHold&) = delete;
    CommandTargetHold& operator=(const CommandTargetHold&) = delete;

    void FocusChanged(bool gained)
    {
        if (gained)
            Take();
        else
            Release();
    }

private:
    void Take()
    {
        if (MenuTargetHost* host = MenuTargetHostCell()) {
            host->SetCommandTarget(&owner_);
            held_ = true;
        }
    }
    void Release()
    {
        if (!held_)
            return;
        if (MenuTargetHost* host = MenuTargetHostCell())
            (void)host->ReleaseCommandTarget(&owner_);
        held_ = false;
    }

    CommandListener& owner_;
    bool held_ = false;
};
