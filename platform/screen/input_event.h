// One piece of raw input from a screen (or from the injection hook): a pointer move, a button
// or key going down or up, a typed character, a request to close, or the screen's window
// resized (x and y: its new width and height). Positions are pixels of the
// virtual screen; characters are Windows-1252.
#pragma once

#include <cstdint>

namespace win::screen {

struct InputEvent {
    enum class Kind : uint8_t { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Char, Quit, Resize };
    enum Button : uint8_t { NoButton = 0, Left = 1, Right = 2, Middle = 3 };

    Kind kind = Kind::MouseMove;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t button = NoButton;
    uint16_t virtualKey = 0;
    uint8_t scanCode = 0;
    bool extended = false;  // the key is one of the extended keys (arrows, Ins, Del ...)
    uint8_t character = 0;  // Char: the character; KeyDown: what the key types, 0 for none
};

// Whoever consumes raw input (the window manager).
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void Deliver(const InputEvent& event) = 0;
};

}  // namespace win::screen
