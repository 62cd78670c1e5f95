// Accel: an ACCELERATORS resource translated for a window: while the object lives, the
// application's message loop turns the table's keys, pressed in the window or its children,
// into the window's MenuCommand.
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"

class Window;

class Accel {
public:
    Accel(uint16_t resourceId, Window& window);
    ~Accel();
    Accel(const Accel&) = delete;
    Accel& operator=(const Accel&) = delete;
    bool isValid() const { return table_ != 0; }
    win::HACCEL Handle() const { return table_; }

private:
    win::HACCEL table_;
    win::HWND window_;
};
