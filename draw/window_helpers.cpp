/*
 * Bridges the canvas coordinates of the class library, with y up, and the top-down ones of the
 * Windows calls, and sets the state of whole rows of controls.
 */
#include "draw/window_helpers.h"

#include "core/window_wrappers.h"
#include "platform/user/user.h"

void MoveChildWindow(Window* window, int16_t x, int16_t y, int16_t width, int16_t height, bool repaint)
{
    if (window == nullptr || !window->isValid())
        return;
    const win::HWND parent = win::GetParent(window->Handle());
    // MoveWindow wants the top-left corner, so the top edge, y + height, is flipped rather than y.
    const win::POINT topLeft = FlipPointY(nullptr, parent, win::POINT{x, int16_t(y + height)});
    win::MoveWindow(window->Handle(), topLeft.x, topLeft.y, width, height, repaint);
}

void MoveChildWindowToRect(Window* window, const Rectangle& area, bool repaint)
{
    MoveChildWindow(window, area.Left(), area.Bottom(), int16_t(area.Right() - area.Left()),
                    int16_t(area.Top() - area.Bottom()), repaint);
}

void ApplyControlStates(Window* const* controls, const uint16_t* flags)
{
    if (controls == nullptr || flags == nullptr)
        return;
    // Both arrays advance together and only controls has an end mark, so flags needs a word for
    // each control before the null. A word of 3 hides and disables.
    for (; *controls != nullptr; ++controls, ++flags) {
        Window* control = *controls;
        control->Show((*flags & 1) ? win::SW_HIDE : win::SW_SHOW);
        if (*flags & 2)
            control->Disable();
        else
            control->Enable();
    }
}

void BringWindowToTop(win::HWND window) { win::BringWindowToTop(window); }

win::RECT ControlArea(win::HWND dialog, uint16_t id)
{
    win::RECT rect{};
    const win::HWND control = win::GetDlgItem(dialog, int16_t(id));
    if (!control)
        return rect;
    // The rectangle comes back in screen coordinates, so both corners are converted to the
    // dialog's client area.
    win::GetWindowRect(control, &rect);
    win::POINT topLeft{rect.left, rect.top};
    win::POINT bottomRight{rect.right, rect.bottom};
    win::ScreenToClient(dialog, &topLeft);
    win::ScreenToClient(dialog, &bottomRight);
    return win::RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}
