// Small helpers every window base of the program offers: moving a child in its parent's canvas
// coordinates, text in a rectangle, the shared brush and pen by table index, the mouse pointer,
// showing, hiding, enabling and disabling a row of controls at once, raising a window and the
// refresh request. Each exists once as a free function; WindowHelpers lets the window bases
// (the dialogs, the panes and the main window) offer them as their own.
#pragma once

#include <cstdint>

#include "core/pointer_set.h"
#include "core/string.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "draw/text_in_rect.h"
#include "draw/user_message.h"
#include "platform/classlib/window.h"

// (x, y) is the child's bottom-left corner in its parent's canvas (origin bottom-left, y up).
void MoveChildWindow(Window* window, int16_t x, int16_t y, int16_t width, int16_t height, bool repaint);
void MoveChildWindowToRect(Window* window, const Rectangle& area, bool repaint);
// A null-terminated list of controls with one flag word each: bit 0 hides (clear shows), bit 1
// disables (clear enables).
void ApplyControlStates(Window* const* controls, const uint16_t* flags);
void BringWindowToTop(win::HWND window);
// A dialog control's rectangle in the dialog's client area, top-down; empty when the dialog has
// no control of that id.
win::RECT ControlArea(win::HWND dialog, uint16_t id);

// The text clipped to the rectangle of origin (left, bottom) and size in the window's canvas,
// aligned by horizontal (0 left, 1 right, 2 centre) and vertical (0 top, 1 bottom, 2 centre).
inline void WindowTextInRect(Window* window, const String& text, Point origin, Dimension size, int16_t horizontal,
                             int16_t vertical, bool transparent)
{
    if (window != nullptr)
        DrawTextInRect(*window, text, origin.X(), origin.Y(), size.Width(), size.Height(), horizontal, vertical,
                       transparent);
}
// The same in a rectangle given by its corners (top above bottom).
inline void WindowTextInRect(Window* window, const String& text, const Rectangle& area, int16_t horizontal,
                             int16_t vertical, bool transparent)
{
    WindowTextInRect(window, text, Point(area.Left(), area.Bottom()),
                     Dimension(int16_t(area.Right() - area.Left()), int16_t(area.Top() - area.Bottom())), horizontal,
                     vertical, transparent);
}

// The window draws with the screen brush or pen of that index of the shared tables; an index
// the table has no drawing object for leaves the window's tool as it was.
inline void SetWindowBrush(Window* window, int16_t brushIndex)
{
    if (window == nullptr)
        return;
    if (const Brush* brush = GetBrush(brushIndex, false))
        window->ChangeBrush(*brush);
}
inline void SetWindowPen(Window* window, int16_t penIndex)
{
    if (window == nullptr)
        return;
    if (const Pen* pen = GetPen(penIndex, false))
        window->ChangePen(*pen);
}

// The helpers as members of the window bases, so that a derived window calls them as its own.
class WindowHelpers {
public:
    static void MoveChildWindow(Window* window, int16_t x, int16_t y, int16_t width, int16_t height, bool repaint)
    {
        ::MoveChildWindow(window, x, y, width, height, repaint);
    }
    static void MoveChildWindowToRect(Window* window, const Rectangle& area, bool repaint)
    {
        ::MoveChildWindowToRect(window, area, repaint);
    }
    static void WindowTextInRect(Window* window, const String& text, Point origin, Dimension size, int16_t horizontal,
                                 int16_t vertical, bool transparent)
    {
        ::WindowTextInRect(window, text, origin, size, horizontal, vertical, transparent);
    }
    static void WindowTextInRect(Window* window, const String& text, const Rectangle& area, int16_t horizontal,
                                 int16_t vertical, bool transparent)
    {
        ::WindowTextInRect(window, text, area, horizontal, vertical, transparent);
    }
    static void SetWindowBrush(Window* window, int16_t brushIndex) { ::SetWindowBrush(window, brushIndex); }
    static void SetWindowPen(Window* window, int16_t penIndex) { ::SetWindowPen(window, penIndex); }
    static void SetWindowPointer(Window* window, const Pointer* pointer) { ::SetWindowPointer(window, pointer); }
    static bool SetBusyPointer(Window* window, bool busy) { return ::SetBusyPointer(window, busy); }
    static void ApplyControlStates(Window* const* controls, const uint16_t* flags)
    {
        ::ApplyControlStates(controls, flags);
    }
    static void BringWindowToTop(win::HWND window) { ::BringWindowToTop(window); }
    static void SendUserMessage(Window* window)
    {
        if (window != nullptr)
            ::SendUserMessage(*window);
    }
};
