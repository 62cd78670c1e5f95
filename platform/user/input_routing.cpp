// Raw input becomes messages: mouse messages go to the capturing window or the window under the
// pointer, with the key states and double clicks; keys go to the focus (or, as system keys, to
// the active window when nothing has the focus).
#include <cstdlib>

#include "platform/kernel/clock.h"
#include "platform/user/help.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"
#include "platform/user/window_system.h"

namespace win {

using namespace user;

// Reads keyState, not the asyncKeyState that DeliverRawInput updates. A key that is down gives a
// negative result with the toggle bit kept: state 0x81 returns 0xFF81.
int16_t GetKeyState(int16_t virtualKey)
{
    const uint8_t state = State().keyState[uint8_t(virtualKey)];
    return int16_t((state & 0x80) ? int16_t(0xFF80) | (state & 1) : (state & 1));
}

// Reflects input as soon as it is delivered, even while its message is still waiting to be
// converted. Only the high bit is reported.
int16_t GetAsyncKeyState(int16_t virtualKey)
{
    return (State().asyncKeyState[uint8_t(virtualKey)] & 0x80) ? int16_t(0x8000) : int16_t(0);
}

void GetCursorPos(POINT* point)
{
    if (point)
        *point = State().cursorPos;
}

// Goes through the raw input path, so cursorPos changes at once and a mouse move is queued for the
// window there as well.
void SetCursorPos(int16_t x, int16_t y)
{
    screen::InputEvent move;
    move.kind = screen::InputEvent::Kind::MouseMove;
    move.x = x;
    move.y = y;
    DeliverRawInput(move);
}

UINT GetDoubleClickTime() { return State().doubleClickTime; }
// Zero restores the default of 500 ms.
void SetDoubleClickTime(UINT ms) { State().doubleClickTime = ms ? ms : 500; }

}  // namespace win

namespace win::user {

namespace {

// Returns 0 for no button, which DeliverRawInput takes as no key state to change.
uint8_t ButtonKey(uint8_t button)
{
    switch (button) {
    case screen::InputEvent::Left:
        return VK_LBUTTON;
    case screen::InputEvent::Right:
        return VK_RBUTTON;
    case screen::InputEvent::Middle:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

WPARAM MouseKeys(const std::array<uint8_t, 256>& keys)
{
    WPARAM k = 0;
    if (keys[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80)
        k |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80)
        k |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80)
        k |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80)
        k |= MK_CONTROL;
    return k;
}

// Each button's down, up and double-click messages have consecutive values, so an offset of 1 or 2
// selects them: the right button gives 0x204, 0x205 and 0x206.
UINT ButtonMessage(uint8_t button, bool down, bool doubleClick)
{
    UINT base = WM_LBUTTONDOWN;
    if (button == screen::InputEvent::Right)
        base = WM_RBUTTONDOWN;
    if (button == screen::InputEvent::Middle)
        base = WM_MBUTTONDOWN;
    if (!down)
        return base + 1;
    return doubleClick ? base + 2 : base;
}

// msg.pt is the pointer position at conversion time, which may be newer than the event's own
// position in lParam. The character travels beside the message, since wParam holds the virtual
// key.
void Queue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time, uint8_t character = 0)
{
    InputMessage m;
    m.msg.hwnd = window;
    m.msg.message = message;
    m.msg.wParam = wParam;
    m.msg.lParam = lParam;
    m.msg.time = time;
    m.msg.pt = State().cursorPos;
    m.character = character;
    State().inputMessages.push_back(m);
}

// Works in stages: find the target, let it set the cursor and perhaps activate, detect a double
// click, then queue the message. The SendMessage calls run window procedures that may destroy the
// target, so it is looked up again after them.
void ConvertMouse(const PendingInput& input)
{
    WindowSystemState& s = State();
    const auto& e = input.event;
    const POINT pt{int16_t(e.x), int16_t(e.y)};
    const bool isButton = e.kind != screen::InputEvent::Kind::MouseMove;
    const bool down = e.kind == screen::InputEvent::Kind::ButtonDown;

    // A capturing window skips hit testing, the disabled check, the cursor and activation, and its
    // input counts as client area even when the pointer is outside it.
    HWND target = s.capture;
    LRESULT hit = HTCLIENT;
    if (!target) {
        target = WindowFromPoint(pt);
        if (!target)
            return;
        hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(WORD(pt.x), WORD(pt.y)));
        // A transparent spot belongs to the parent.
        while (hit == HTTRANSPARENT && Find(target) && (Find(target)->style & WS_CHILD)) {
            target = Find(target)->parent;
            hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(WORD(pt.x), WORD(pt.y)));
        }
        if (!FindLive(target))
            return;
        // Disabled windows get no mouse input; a press on a window kept disabled by a window it
        // owns (a modal dialog) brings that one forward instead.
        for (WindowRecord* p = Find(target); p; p = Find(p->parent)) {
            if (!(p->style & WS_DISABLED))
                continue;
            if (down && IsTopLevel(*p)) {
                for (HWND h : Find(s.desktop)->children) {
                    WindowRecord* o = FindLive(h);
                    if (o && o->owner == p->handle && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
                        SetActiveWindow(h);
                        MessageBeep(0);
                        break;
                    }
                }
            }
            return;
        }
        // Double click is passed as false because it is not decided yet; the cursor and activation
        // messages name the plain press.
        const UINT mouseMessage = isButton ? ButtonMessage(e.button, down, false) : WM_MOUSEMOVE;
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(WORD(hit), WORD(mouseMessage)));
        if (!FindLive(target))
            return;
        if (down) {
            const HWND top = TopLevelOf(target);
            if (top && top != s.active) {
                // Asked only when the press lands in a top-level window that is not the active
                // one.
                const LRESULT answer =
                    SendMessage(target, WM_MOUSEACTIVATE, top, MAKELPARAM(WORD(hit), WORD(mouseMessage)));
                if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
                    SetActiveWindow(top);
                // An eaten press returns before the click is recorded below, so it cannot serve as
                // the first half of a double click.
                if (answer == MA_ACTIVATEANDEAT || !FindLive(target))
                    return;
            }
        }
    }

    bool doubleClick = false;
    const bool clientArea = hit == HTCLIENT;
    if (down) {
        const UINT single = ButtonMessage(e.button, true, false);
        // The metric is the full width of the area around the first click, so half of it is
        // allowed each way: a width of 4 accepts 2 pixels left or right.
        const int16_t cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        const int16_t cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        WindowRecord* t = Find(target);
        // In the client area a class must ask for double clicks with CS_DBLCLKS; otherwise the
        // second press stays an ordinary one. Captions and borders get them regardless.
        const bool classWants = !clientArea || (t && (t->windowClass->info.style & CS_DBLCLKS));
        // The same button, the same window, close enough in time and in place: all must hold. The
        // unsigned subtraction keeps the elapsed time right when the tick count wraps.
        doubleClick = s.lastClickValid && classWants && s.lastClickMessage == single && s.lastClickWindow == target &&
                      input.time - s.lastClickTime < s.doubleClickTime && std::abs(pt.x - s.lastClickPos.x) <= cx &&
                      std::abs(pt.y - s.lastClickPos.y) <= cy;
        if (doubleClick) {
            s.lastClickValid = false;  // a third press starts over
        } else {
            s.lastClickValid = true;
            s.lastClickTime = input.time;
            s.lastClickPos = pt;
            s.lastClickMessage = single;
            s.lastClickWindow = target;
        }
    }

    UINT message = isButton ? ButtonMessage(e.button, down, doubleClick) : WM_MOUSEMOVE;
    if (clientArea) {
        POINT local = pt;
        ScreenToClient(target, &local);
        Queue(target, message, input.mouseKeys, MAKELPARAM(WORD(local.x), WORD(local.y)), input.time);
    } else {
        // Non-client messages run in the same order as the client ones, so shifting the base is
        // enough: WM_LBUTTONDOWN, 0x201, becomes 0xA1. They carry the hit code and screen
        // coordinates instead of key flags and client coordinates.
        message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        Queue(target, message, WPARAM(hit), MAKELPARAM(WORD(pt.x), WORD(pt.y)), input.time);
    }
}

// For key events mouseKeys holds the flag bits that DeliverRawInput set, not MK_ values. Input is
// dropped when neither a focus nor an active window is live.
void ConvertKey(const PendingInput& input)
{
    WindowSystemState& s = State();
    const auto& e = input.event;
    HWND target = s.focus;
    const bool alt = (input.mouseKeys & 0x8000) != 0;  // Alt was down when the key went
    // F10 and Alt itself are system keys even when Alt is not held.
    bool system = alt || e.virtualKey == VK_F10 || e.virtualKey == VK_MENU;
    if (!target) {
        target = s.active;
        system = true;  // with nothing focused, keys go to the active window as system keys
    }
    if (!FindLive(target))
        return;
    if (e.kind == screen::InputEvent::Kind::Char) {
        Queue(target, alt ? WM_SYSCHAR : WM_CHAR, e.character, 1, input.time);
        return;
    }
    const bool down = e.kind == screen::InputEvent::Kind::KeyDown;
    const bool wasDown = (input.mouseKeys & 0x4000) != 0;
    // Packs the standard key lParam: repeat count 1 in the low word, the scan code from bit 16,
    // then the flags. Releasing an extended key with scan code 0x4D, without Alt, gives
    // 0xC14D0001.
    DWORD l = 1 | (DWORD(e.scanCode) << 16);
    if (e.extended)
        l |= 1u << 24;
    if (alt)
        l |= 1u << 29;
    // Bit 30 says the key was down before: on a press only for a repeat, on a release in every
    // case.
    if (down ? wasDown : true)
        l |= 1u << 30;
    if (!down)
        l |= 1u << 31;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Queue(target, message, e.virtualKey, LPARAM(l), input.time, down ? e.character : uint8_t(0));
}

}  // namespace

// Records the time and key state at delivery, because conversion may come much later, when other
// keys have already changed. Quit and Resize act at once and are never queued as raw input.
void DeliverRawInput(const screen::InputEvent& event)
{
    WindowSystemState& s = State();
    PendingInput input;
    input.event = event;
    input.time = GetTickCount();
    using Kind = screen::InputEvent::Kind;
    switch (event.kind) {
    case Kind::Quit: {
        // The screen's window is closing: ask the main window (the owner of the window in
        // front, all the way up) to close. The help window is the layer's own, never the
        // program's main window.
        for (HWND h : Find(s.desktop)->children) {
            WindowRecord* w = FindLive(h);
            if (!w || !(w->style & WS_VISIBLE) || w->windowClass->name == kHelpWindowClass)
                continue;
            // Climbs from a dialog or other owned window to the window at the top of the owner
            // chain, which gets the close request.
            while (WindowRecord* owner = FindLive(w->owner))
                w = owner;
            PostMessage(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
        // No visible program window is left to ask, so the message loop is told to quit directly.
        PostQuitMessage(0);
        return;
    }
    case Kind::Resize:
        ResizeScreen(event.x, event.y);
        return;
    case Kind::MouseMove:
    case Kind::ButtonDown:
    case Kind::ButtonUp: {
        s.cursorPos = POINT{int16_t(event.x), int16_t(event.y)};
        if (const uint8_t key = ButtonKey(event.button)) {
            if (event.kind == Kind::ButtonDown)
                s.asyncKeyState[key] |= 0x80;
            if (event.kind == Kind::ButtonUp)
                s.asyncKeyState[key] &= 0x7F;
        }
        // Taken after the update above, so a left press includes MK_LBUTTON in its own message and
        // the release does not.
        input.mouseKeys = MouseKeys(s.asyncKeyState);
        break;
    }
    case Kind::KeyDown:
    case Kind::KeyUp: {
        const uint8_t vk = uint8_t(event.virtualKey);
        // Bits of the moment the key went: 0x8000 Alt down, 0x4000 key already down.
        input.mouseKeys = WPARAM(((s.asyncKeyState[VK_MENU] & 0x80) && vk != VK_MENU ? 0x8000 : 0) |
                                 ((s.asyncKeyState[vk] & 0x80) ? 0x4000 : 0));
        // The test above leaves Alt out of its own flags, so its release sets both bits here and
        // is reported as a system key that was down, with bit 29 set.
        if (vk == VK_MENU && event.kind == Kind::KeyUp)
            input.mouseKeys = 0x8000 | 0x4000;
        if (event.kind == Kind::KeyDown)
            s.asyncKeyState[vk] |= 0x80;
        else
            s.asyncKeyState[vk] &= 0x7F;
        break;
    }
    case Kind::Char:
        input.mouseKeys = WPARAM((s.asyncKeyState[VK_MENU] & 0x80) ? 0x8000 : 0);
        break;
    }
    s.rawInput.push_back(input);
}

// Returns true when an event was taken, even if it produced no message, for example because it
// fell on a disabled window; false means only that the raw queue is empty.
bool ConvertNextInput()
{
    WindowSystemState& s = State();
    if (s.rawInput.empty())
        return false;
    // The event is copied and removed before conversion, because ConvertMouse sends messages whose
    // handlers may add or fetch input themselves.
    const PendingInput input = s.rawInput.front();
    s.rawInput.pop_front();
    using Kind = screen::InputEvent::Kind;
    if (input.event.kind == Kind::KeyDown || input.event.kind == Kind::KeyUp || input.event.kind == Kind::Char)
        ConvertKey(input);
    else
        ConvertMouse(input);
    return true;
}

// Drops what is remembered about a window by its handle. Without this, a new window given the same
// handle could receive a double click that began on the old one.
void ForgetInputWindow(HWND window)
{
    WindowSystemState& s = State();
    if (s.lastClickWindow == window)
        s.lastClickValid = false;
    if (s.lastKey.msg.hwnd == window)
        s.lastKey = InputMessage{};
}

}  // namespace win::user
