// The caret (one for the whole system, owned by one window, blinking on the layer's clock) and
// the mouse cursors.
#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

// Inverts the caret's pixels on the screen: drawing it twice leaves the screen as it was.
void InvertCaret()
{
    // The owner, position and size must be the same in both calls of a pair, or the second inverts
    // other pixels and leaves a mark behind.
    WindowSystemState& s = State();
    WindowRecord* w = Find(s.caretOwner);
    if (!w)
        return;
    const PixelBox client = ClientRectOnScreen(*w);
    const PixelBox caret{client.left + s.caretPos.x, client.top + s.caretPos.y,
                         client.left + s.caretPos.x + s.caretWidth, client.top + s.caretPos.y + s.caretHeight};
    RectRegion visible = VisibleRegion(*w, true);
    visible.Intersect(caret);
    if (visible.Empty())
        return;
    // Cairo wants a flush before its pixels are touched directly and a dirty mark afterwards;
    // without them it could work from old contents.
    cairo_surface_t* surface = s.screen->Surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (const PixelBox& b : visible.Boxes()) {
        for (int32_t y = b.top; y < b.bottom; ++y) {
            // The stride counts bytes, so it is applied to the byte pointer before the cast to
            // pixels.
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            // Flips the three colour bytes and leaves the top byte alone: 0x00C0C0C0 becomes
            // 0x003F3F3F and the next pass brings it back.
            for (int32_t x = b.left; x < b.right; ++x)
                row[x] ^= 0x00FFFFFF;
        }
    }
    cairo_surface_mark_dirty(surface);
    s.screen->Changed({caret.left, caret.top, caret.right, caret.bottom});
}

// Inverts only on a real change of state. Callers go through here because one inversion too many
// would turn a hidden caret into a visible one.
void SetDrawn(bool drawn)
{
    WindowSystemState& s = State();
    if (s.caretDrawn == drawn)
        return;
    InvertCaret();
    s.caretDrawn = drawn;
}

screen::PointerShape ShapeOf(UINT id)
{
    using screen::PointerShape;
    switch (id) {
    case IDC_IBEAM:
        return PointerShape::IBeam;
    case IDC_WAIT:
        return PointerShape::Wait;
    case IDC_CROSS:
        return PointerShape::Cross;
    case IDC_UPARROW:
        return PointerShape::UpArrow;
    case IDC_SIZE:
        return PointerShape::SizeAll;
    case IDC_SIZENWSE:
        return PointerShape::SizeNWSE;
    case IDC_SIZENESW:
        return PointerShape::SizeNESW;
    case IDC_SIZEWE:
        return PointerShape::SizeWE;
    case IDC_SIZENS:
        return PointerShape::SizeNS;
    // Unknown ids become the arrow; LoadCursor relies on this to recognise an id that has no shape
    // of its own.
    default:
        return PointerShape::Arrow;
    }
}

// Passes the current cursor to the screen. The pointer is hidden while the show count is below
// zero or no cursor is set.
void ShowPointer()
{
    WindowSystemState& s = State();
    if (s.cursorShowCount < 0 || !s.cursor) {
        s.screen->SetPointerShape(screen::PointerShape::Hidden);
        return;
    }
    const size_t index = size_t(s.cursor - kFirstCursor);
    s.screen->SetPointerShape(index < s.cursors.size() ? s.cursors[index].shape : screen::PointerShape::Arrow);
}

}  // namespace

// Goes before painting in the window, with ShowCaretAfterPaint after it: pixels painted over a
// drawn caret would be spoiled by the next inversion. The hide count is left alone.
void HideCaretForPaint(HWND window)
{
    if (State().caretOwner == window)
        SetDrawn(false);
}

void ShowCaretAfterPaint(HWND window)
{
    WindowSystemState& s = State();
    if (s.caretOwner == window && s.caretHidden == 0) {
        SetDrawn(true);
        // Restarting the blink gives the caret a full period in view.
        s.caretToggleTime = GetTickCount();
    }
}

// Has to be called regularly; each call toggles at most once, however much time has passed.
void UpdateCaretBlink()
{
    WindowSystemState& s = State();
    if (!s.caretOwner || s.caretHidden != 0)
        return;
    const DWORD now = GetTickCount();
    // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x00000010
    // is 0x20, or 32 ms.
    if (now - s.caretToggleTime < s.caretBlinkTime)
        return;
    s.caretToggleTime = now;
    SetDrawn(!s.caretDrawn);
}

void DestroyCaretOf(HWND window)
{
    WindowSystemState& s = State();
    if (s.caretOwner != window)
        return;
    // Must come before the owner is cleared, because the inversion finds the window through it.
    SetDrawn(false);
    s.caretOwner = 0;
    s.caretHidden = 1;
}

}  // namespace win::user

namespace win {

using namespace user;

// Replaces any caret there is, whichever window owns it. A size of zero or less becomes the width
// or height of a window border.
BOOL CreateCaret(HWND window, HBITMAP, int16_t width, int16_t height)
{
    WindowSystemState& s = State();
    if (!FindLive(window))
        return FALSE;
    if (s.caretOwner)
        DestroyCaretOf(s.caretOwner);
    s.caretOwner = window;
    s.caretWidth = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    s.caretHeight = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    s.caretPos = POINT{};
    // A new caret starts hidden once, so it takes one ShowCaret to bring it up.
    s.caretHidden = 1;
    s.caretDrawn = false;
    return TRUE;
}

void DestroyCaret()
{
    if (State().caretOwner)
        DestroyCaretOf(State().caretOwner);
}

// Hiding is counted: after two calls of HideCaret it takes two of these to draw the caret again.
// The count stops at 0, so extra calls cannot be saved up. A window of 0 stands for the owner.
void ShowCaret(HWND window)
{
    WindowSystemState& s = State();
    if (!s.caretOwner || (window && window != s.caretOwner) || s.caretHidden == 0)
        return;
    if (--s.caretHidden == 0) {
        SetDrawn(true);
        s.caretToggleTime = GetTickCount();
    }
}

void HideCaret(HWND window)
{
    WindowSystemState& s = State();
    if (!s.caretOwner || (window && window != s.caretOwner))
        return;
    ++s.caretHidden;
    SetDrawn(false);
}

void SetCaretPos(int16_t x, int16_t y)
{
    WindowSystemState& s = State();
    if (!s.caretOwner)
        return;
    const bool drawn = s.caretDrawn;
    // Erases at the old place, which works only while caretPos still holds it.
    SetDrawn(false);
    s.caretPos = POINT{x, y};
    // A move shows the caret at once even in the dark half of its blink, so it stays in sight
    // while the user types.
    if (drawn || s.caretHidden == 0) {
        SetDrawn(s.caretHidden == 0);
        s.caretToggleTime = GetTickCount();
    }
}

void GetCaretPos(POINT* point)
{
    if (point)
        *point = State().caretPos;
}

// At least 1 ms, since with 0 the caret would toggle on every check.
void SetCaretBlinkTime(UINT ms) { State().caretBlinkTime = std::max<UINT>(ms, 1); }
UINT GetCaretBlinkTime() { return State().caretBlinkTime; }

HCURSOR LoadCursor(HINSTANCE instance, UINT id)
{
    WindowSystemState& s = State();
    // Loading the same id again gives the same handle.
    for (size_t i = 0; i < s.cursors.size(); ++i)
        if (s.cursors[i].resourceId == id)
            return HCURSOR(kFirstCursor + i);
    // The program's own cursors keep their id; the screen shows the nearest standard shape.
    if (instance == 0 && ShapeOf(id) == screen::PointerShape::Arrow && id != IDC_ARROW && id != IDC_ICON)
        return 0;
    // A handle is kFirstCursor plus the position in this list, so entries must not be removed or
    // reordered.
    s.cursors.push_back(CursorRecord{ShapeOf(id), id});
    return HCURSOR(kFirstCursor + s.cursors.size() - 1);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    WindowSystemState& s = State();
    const HCURSOR old = s.cursor;
    // A handle outside the list changes nothing; 0 is accepted and hides the pointer.
    if (cursor && (cursor < kFirstCursor || size_t(cursor - kFirstCursor) >= s.cursors.size()))
        return old;
    s.cursor = cursor;
    if (cursor != old)
        ShowPointer();
    return old;
}

HCURSOR GetCursor() { return State().cursor; }

// Shows and hides are counted, so two hides need two shows; the pointer is visible from 0 upwards.
int16_t ShowCursor(BOOL show)
{
    WindowSystemState& s = State();
    s.cursorShowCount = int16_t(s.cursorShowCount + (show ? 1 : -1));
    ShowPointer();
    return s.cursorShowCount;
}

}  // namespace win
