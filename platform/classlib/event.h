// Event: one window message as the class library hands it to a window's event operations,
// and the typed views that read it. The value is 12 bytes: the window, the message, wParam,
// lParam and the canvas height of the window when the message arrived (the library's own
// field, which turns top-down window coordinates into canvas coordinates).
#pragma once

#include <cstdint>

#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

class Event {
public:
    Event() = default;
    Event(win::HWND window, uint16_t message, win::WPARAM wParam, win::LPARAM lParam, int16_t canvasHeight = 0)
        : lParam_(lParam), window_(window), message_(message), wParam_(wParam), canvasHeight_(canvasHeight)
    {}

    win::HWND WindowHandle() const { return window_; }
    uint16_t Message() const { return message_; }
    win::WPARAM WParam() const { return wParam_; }
    win::LPARAM LParam() const { return lParam_; }
    uint16_t LParamLo() const { return uint16_t(uint32_t(lParam_) & 0xFFFF); }
    uint16_t LParamHi() const { return uint16_t(uint32_t(lParam_) >> 16); }
    int16_t CanvasHeight() const { return canvasHeight_; }

    // A point of the message's lParam (window coordinates) as a canvas point.
    Point CanvasPoint() const;

private:
    win::LPARAM lParam_ = 0;
    win::HWND window_ = 0;
    uint16_t message_ = 0;
    win::WPARAM wParam_ = 0;
    int16_t canvasHeight_ = 0;
};
static_assert(sizeof(Event) == 12, "an Event is the 12-byte value the program stores and copies");

// Mouse buttons and moves. Where() is in the window's canvas coordinates.
class MouseEvt : public Event {
public:
    explicit MouseEvt(const Event& event) : Event(event) {}
    Point Where() const { return CanvasPoint(); }
    // 1 left, 2 right, 3 middle; 0 for a move.
    int16_t Button() const;
    bool isLeftButton() const { return Button() == 1; }
    bool isRightButton() const { return Button() == 2; }
    bool isLeftHeld() const;
    bool isRightHeld() const;
    bool isShiftHeld() const;
    bool isCtrlHeld() const;
};

// Keys: the virtual key of key-down and key-up, the character of a character message.
class KeyEvt : public Event {
public:
    explicit KeyEvt(const Event& event) : Event(event) {}
    uint16_t VirtualKey() const { return WParam(); }
    char ASCII() const { return char(WParam() & 0xFF); }
    int16_t Repeat() const { return int16_t(LParamLo()); }
    bool isSysKey() const;     // Alt held (WM_SYSKEYDOWN / WM_SYSKEYUP)
    bool isKeyDown() const;    // down (as opposed to up)
    bool isCharacter() const;  // WM_CHAR
    bool isShiftHeld() const;
    bool isCtrlHeld() const;
};

// A notification of a control to its parent: the control's id, its window and the code.
class ControlEvt : public Event {
public:
    explicit ControlEvt(const Event& event) : Event(event) {}
    int16_t GetControlID() const { return int16_t(WParam()); }
    win::HWND GetControl() const { return LParamLo(); }
    uint16_t GetNotification() const { return LParamHi(); }
    // For the focus notifications of edits, list boxes and combo boxes: the control got the
    // focus (false when it lost it or for any other notification).
    bool isFocusGained() const;
};

// A scroll bar's request. Type() is the scroll code: 0 line up (left), 1 line down (right),
// 2 page up, 3 page down, 4 thumb position, 5 thumb track, 6 top, 7 bottom, 8 end of scroll.
class ScrollEvt : public Event {
public:
    explicit ScrollEvt(const Event& event) : Event(event) {}
    int16_t Type() const { return int16_t(WParam()); }
    int16_t Position() const { return int16_t(LParamLo()); }
    win::HWND GetScrollBar() const { return LParamHi(); }  // 0 for the window's own bars
    bool isVertical() const;
    bool isLineUp() const { return Type() == 0; }
    bool isLineDown() const { return Type() == 1; }
    bool isPageUp() const { return Type() == 2; }
    bool isPageDown() const { return Type() == 3; }
    bool isThumbPosition() const { return Type() == 4; }
    bool isThumbTrack() const { return Type() == 5; }
    bool isEndScroll() const { return Type() == 8; }
};

// The window got (gained) or lost the keyboard focus; the other window is the one that lost it
// or gets it.
class FocusChangeEvt : public Event {
public:
    explicit FocusChangeEvt(const Event& event) : Event(event) {}
    bool gainedFocus() const;
    win::HWND OtherWindow() const { return WParam(); }
};

// Part of the canvas needs painting: the exposed area in canvas coordinates.
class ExposeEvt : public Event {
public:
    ExposeEvt(const Event& event, Rectangle exposed) : Event(event), exposed_(exposed) {}
    Rectangle GetExposedRect() const { return exposed_; }

private:
    Rectangle exposed_;
};

// The canvas got a new size; Type() is SIZE_RESTORED (0), SIZE_MINIMIZED (1), SIZE_MAXIMIZED (2).
class ReSizeEvt : public Event {
public:
    explicit ReSizeEvt(const Event& event) : Event(event) {}
    Dimension GetSize() const { return Dimension(int16_t(LParamLo()), int16_t(LParamHi())); }
    int16_t Type() const { return int16_t(WParam()); }
    bool isMinimized() const { return Type() == 1; }
    bool isMaximized() const { return Type() == 2; }
};

// The window moved; the new top-left of its client area in its parent's window coordinates.
class MoveEvt : public Event {
public:
    explicit MoveEvt(const Event& event) : Event(event) {}
    int16_t ClientLeft() const { return int16_t(LParamLo()); }
    int16_t ClientTop() const { return int16_t(LParamHi()); }
};

// A menu item or accelerator was chosen (MenuCommand), or an item is highlighted (MenuSelect).
class MenuCommandEvt : public Event {
public:
    explicit MenuCommandEvt(const Event& event) : Event(event) {}
    uint16_t GetItemID() const { return WParam(); }
    bool isAccelerator() const;  // WM_COMMAND from an accelerator (code 1)
};
