// CommandListener: what a pane offers the window that routes commands: a command id (a button
// or a forwarded menu command) taken first by the focused pane, before the router's own table.
#pragma once

#include <cstdint>

class CommandListener {
public:
    virtual ~CommandListener() = default;
    // True when the listener handled the command.
    virtual bool TakeCommand(uint16_t id) = 0;
};
