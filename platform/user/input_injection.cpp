/*
 * Builds raw input events and hands each one to DeliverRawInput, the same entry point SetCursorPos
 * uses. The mouse calls compose upwards: a double click is two clicks, and a click is a press and
 * a release. The keyboard calls must also work out which character a key types, because a key
 * event carries it along with the virtual key. Nothing here keeps state between calls, so a button
 * or key put down stays down until the matching release is sent.
 */
#include "platform/user/input_injection.h"

#include <cstring>

#include "platform/screen/virtual_keys.h"
#include "platform/user/window_state.h"

namespace win::user::inject {

namespace {

using Kind = screen::InputEvent::Kind;

void Send(Kind kind, int16_t x, int16_t y, uint8_t button)
{
    screen::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    DeliverRawInput(e);
}

// The range from VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the arrows. The flag
// ends up as bit 24 of the key message's lParam.
bool IsExtended(uint16_t vk)
{
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_DIVIDE;
}

void Key(Kind kind, uint16_t vk, uint8_t character)
{
    screen::InputEvent e;
    e.kind = kind;
    e.virtualKey = vk;
    e.extended = IsExtended(vk);
    e.character = character;
    DeliverRawInput(e);
}

// The character a key types on its own (no Shift), for keys that type one.
uint8_t ControlCharacter(uint16_t vk)
{
    // These virtual keys have the same values as their control characters, for example VK_RETURN
    // and '\r' are both 13, so the code doubles as the character.
    if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)
        return uint8_t(vk);
    if (vk == VK_SPACE)
        return ' ';
    return 0;
}

// A vk of 0 means that no key types the character.
struct KeyStroke {
    uint16_t vk = 0;
    bool shift = false;
};

// Where a character is on a US keyboard.
KeyStroke StrokeOf(char c)
{
    // Letter keys are numbered by their capitals, so 'c' and 'C' both give vk 'C' and differ only
    // in shift.
    if (c >= 'a' && c <= 'z')
        return {uint16_t(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z')
        return {uint16_t(c), true};
    if (c >= '0' && c <= '9')
        return {uint16_t(c), false};
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    // The position in the string is the digit: '%' is at index 5, so it becomes Shift+'5'. The
    // test of c is needed because strchr also finds the terminating zero.
    if (const char* p = std::strchr(kShiftedDigits, c); p && c)
        return {uint16_t('0' + (p - kShiftedDigits)), true};
    struct Pair {
        char plain;
        char shifted;
        uint16_t vk;
    };
    static constexpr Pair kSigns[] = {{';', ':', VK_OEM_1},     {'=', '+', VK_OEM_PLUS},   {',', '<', VK_OEM_COMMA},
                                      {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                                      {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},      {'\\', '|', VK_OEM_5},
                                      {']', '}', VK_OEM_6},     {'\'', '"', VK_OEM_7}};
    for (const Pair& p : kSigns) {
        if (c == p.plain)
            return {p.vk, false};
        if (c == p.shifted)
            return {p.vk, true};
    }
    if (c == ' ')
        return {VK_SPACE, false};
    if (c == '\t')
        return {VK_TAB, false};
    if (c == '\r' || c == '\n')
        return {VK_RETURN, false};
    if (c == '\b')
        return {VK_BACK, false};
    if (c == 27)
        return {VK_ESCAPE, false};
    return {};
}

}  // namespace

void MoveMouse(int16_t x, int16_t y) { Send(Kind::MouseMove, x, y, screen::InputEvent::NoButton); }

// The move goes first, so the window under the point sees the pointer arrive before the press.
void ButtonDown(int16_t x, int16_t y, Button button)
{
    MoveMouse(x, y);
    Send(Kind::ButtonDown, x, y, button);
}

void ButtonUp(int16_t x, int16_t y, Button button) { Send(Kind::ButtonUp, x, y, button); }

void Click(int16_t x, int16_t y, Button button)
{
    ButtonDown(x, y, button);
    ButtonUp(x, y, button);
}

// Sends two full clicks; the move before the second press does not disturb the remembered first
// one. Whether the second press becomes a double click is decided in ConvertMouse.
void DoubleClick(int16_t x, int16_t y, Button button)
{
    Click(x, y, button);
    Click(x, y, button);
}

// Only Backspace, Tab, Enter, Escape and Space carry a character here; a letter or digit sent this
// way has character 0, unlike with PressKey.
void KeyDown(uint16_t virtualKey) { Key(Kind::KeyDown, virtualKey, ControlCharacter(virtualKey)); }
void KeyUp(uint16_t virtualKey) { Key(Kind::KeyUp, virtualKey, 0); }

void PressKey(uint16_t virtualKey, uint16_t modifier)
{
    if (modifier)
        Key(Kind::KeyDown, modifier, 0);
    uint8_t character = ControlCharacter(virtualKey);
    // Ctrl with a letter types a control character: Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (modifier == VK_CONTROL && virtualKey >= 'A' && virtualKey <= 'Z')
        character = uint8_t(virtualKey - 'A' + 1);
    if (modifier == VK_SHIFT && virtualKey >= 'A' && virtualKey <= 'Z')
        character = uint8_t(virtualKey);
    if (modifier == 0 && virtualKey >= 'A' && virtualKey <= 'Z')
        character = uint8_t(virtualKey - 'A' + 'a');
    // Shift+'5' picks index 5 of the string, '%'; without a modifier the digit is its own
    // character.
    if ((modifier == 0 || modifier == VK_SHIFT) && virtualKey >= '0' && virtualKey <= '9')
        character = modifier ? uint8_t(")!@#$%^&*("[virtualKey - '0']) : uint8_t(virtualKey);
    if (modifier == VK_MENU && virtualKey >= 'A' && virtualKey <= 'Z')
        character = uint8_t(virtualKey - 'A' + 'a');
    Key(Kind::KeyDown, virtualKey, character);
    Key(Kind::KeyUp, virtualKey, 0);
    // The modifier is released last, so the key's own release still happens while it is held.
    if (modifier)
        Key(Kind::KeyUp, modifier, 0);
}

void TypeText(const std::string& text)
{
    for (char c : text) {
        const KeyStroke stroke = StrokeOf(c);
        // For example, byte 0xE9 has no key, so it goes out as a Char event with no key down or up
        // around it.
        if (!stroke.vk) {
            screen::InputEvent e;
            e.kind = Kind::Char;
            e.character = uint8_t(c);
            DeliverRawInput(e);
            continue;
        }
        if (stroke.shift)
            Key(Kind::KeyDown, VK_SHIFT, 0);
        // The Enter key types a carriage return, so '\n' is sent as '\r'. A "\r\n" pair therefore
        // presses Enter twice.
        const uint8_t typed = (c == '\n') ? uint8_t('\r') : uint8_t(c);
        Key(Kind::KeyDown, stroke.vk, typed);
        Key(Kind::KeyUp, stroke.vk, 0);
        if (stroke.shift)
            Key(Kind::KeyUp, VK_SHIFT, 0);
    }
}

void RequestClose()
{
    screen::InputEvent e;
    e.kind = Kind::Quit;
    DeliverRawInput(e);
}

void ResizeScreenWindow(int32_t width, int32_t height)
{
    screen::InputEvent e;
    e.kind = Kind::Resize;
    // A Resize event carries the new size in its coordinate fields.
    e.x = width;
    e.y = height;
    DeliverRawInput(e);
}

}  // namespace win::user::inject
