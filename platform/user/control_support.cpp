// Shared pieces of the built-in controls.
#include "platform/user/control_support.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace win::user {

// Gives the built-in controls their common drawing and message helpers. Text, fills and frames are
// drawn straight into a DC the caller supplies, and the 3-D parts build on each other: ArrowButton
// uses RaisedFace and ArrowGlyph, which end in FillColor. Colours come from the parent window
// first and from DefWindowProc as the fallback. No state is kept here between calls, so a caller
// must itself restore whatever it selects into the DC.
void NotifyParent(HWND control, WORD code)
{
    const HWND parent = GetParent(control);
    if (!parent || !IsWindow(parent))
        return;
    SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(control)), MAKELPARAM(control, code));
}

// A zero answer from the parent means it has no choice of its own. DefWindowProc then sets the
// DC's colours and supplies the brush, so a parent that ignores WM_CTLCOLOR still gets a readable
// control.
HBRUSH ControlColors(HWND control, HDC dc, WORD kind)
{
    const HWND parent = GetParent(control);
    LRESULT brush = 0;
    if (parent && IsWindow(parent))
        brush = SendMessage(parent, WM_CTLCOLOR, WPARAM(dc), MAKELPARAM(control, kind));
    if (!brush)
        brush = DefWindowProc(control, WM_CTLCOLOR, WPARAM(dc), MAKELPARAM(control, kind));
    return HBRUSH(brush);
}

// Returns the font that was selected before, which the caller needs to put the DC back as it was.
HFONT SelectControlFont(HDC dc, HFONT font)
{
    const HGDIOBJ use = font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT);
    return HFONT(SelectObject(dc, use));
}

int16_t FontHeight(HDC dc)
{
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    return int16_t(tm.tmHeight > 0 ? tm.tmHeight : 16);
}

int16_t TextWidth(HDC dc, const std::string& text)
{
    if (text.empty())
        return 0;
    // The length is capped at 32767 because the count is passed as an int16_t; a longer string
    // would turn negative. The low word of the extent is the width.
    return int16_t(LOWORD(GetTextExtent(dc, text.data(), int16_t(std::min<size_t>(text.size(), 0x7FFF)))));
}

RECT MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return RECT{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
}

void FillColor(HDC dc, const RECT& rect, COLORREF color)
{
    // Empty or inverted rectangles are dropped before a brush is made, so callers may pass
    // shrunken boxes unchecked.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameColor(HDC dc, const RECT& r, COLORREF color)
{
    FillColor(dc, MakeRect(r.left, r.top, r.right, r.top + 1), color);
    FillColor(dc, MakeRect(r.left, r.bottom - 1, r.right, r.bottom), color);
    FillColor(dc, MakeRect(r.left, r.top, r.left + 1, r.bottom), color);
    FillColor(dc, MakeRect(r.right - 1, r.top, r.right, r.bottom), color);
}

void RaisedFace(HDC dc, const RECT& r, int16_t depth)
{
    FillColor(dc, r, GetSysColor(COLOR_BTNFACE));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    // Each pass draws one ring further in. Shadow comes after highlight and wins where they meet,
    // and the highlights stop a pixel shorter each time, which gives the two corners a slanted
    // join.
    for (int16_t i = 0; i < depth; ++i) {
        FillColor(dc, MakeRect(r.left, r.top + i, r.right - 1 - i, r.top + i + 1), light);
        FillColor(dc, MakeRect(r.left + i, r.top, r.left + i + 1, r.bottom - 1 - i), light);
        FillColor(dc, MakeRect(r.left + i, r.bottom - 1 - i, r.right, r.bottom - i), dark);
        FillColor(dc, MakeRect(r.right - 1 - i, r.top + i, r.right - i, r.bottom), dark);
    }
}

void ArrowGlyph(HDC dc, const RECT& box, ArrowDirection direction, COLORREF color)
{
    // A solid triangle whose rows grow by a pixel at each end, as the arrow bitmaps of the time.
    const int32_t size = std::max<int32_t>(2, std::min(box.right - box.left, box.bottom - box.top) / 4);
    const int32_t cx = (box.left + box.right) / 2;
    const int32_t cy = (box.top + box.bottom) / 2;
    const int32_t first = -(size / 2);  // offset of the first row from the centre
    for (int32_t i = 0; i < size; ++i) {
        const bool pointFirst = direction == ArrowDirection::Up || direction == ArrowDirection::Left;
        const int32_t half = pointFirst ? i : size - 1 - i;
        const int32_t at = first + i;
        if (direction == ArrowDirection::Up || direction == ArrowDirection::Down)
            FillColor(dc, MakeRect(cx - half, cy + at, cx + half + 1, cy + at + 1), color);
        else
            FillColor(dc, MakeRect(cx + at, cy - half, cx + at + 1, cy + half + 1), color);
    }
}

void ArrowButton(HDC dc, const RECT& box, ArrowDirection direction, bool pushed, bool enabled)
{
    FrameColor(dc, box, GetSysColor(COLOR_WINDOWFRAME));
    RECT face = MakeRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    if (pushed) {
        FillColor(dc, face, GetSysColor(COLOR_BTNFACE));
        FillColor(dc, MakeRect(face.left, face.top, face.right, face.top + 1), GetSysColor(COLOR_BTNSHADOW));
        FillColor(dc, MakeRect(face.left, face.top, face.left + 1, face.bottom), GetSysColor(COLOR_BTNSHADOW));
        // Moving all four edges keeps the face's size but shifts its centre, so the arrow moves
        // one pixel right and down while pushed.
        face = MakeRect(face.left + 1, face.top + 1, face.right + 1, face.bottom + 1);
    } else {
        RaisedFace(dc, face, 2);
    }
    ArrowGlyph(dc, face, direction, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_BTNSHADOW));
}

void MakeSeeThrough(HWND control)
{
    // The new bit is merged into the existing extended style so that the other bits survive.
    SetWindowLong(control, GWL_EXSTYLE, GetWindowLong(control, GWL_EXSTYLE) | LONG(WS_EX_TRANSPARENT));
}

bool PassMouseBeneath(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_MOUSEFIRST || message > WM_MOUSELAST)
        return false;
    POINT p = PointOf(lParam);
    ClientToScreen(control, &p);
    // Walks down the Z order from the control, so the topmost visible, enabled sibling under the
    // point gets the message, in its own client coordinates. Its result is discarded; true only
    // says that it was sent.
    for (HWND h = GetWindow(control, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h) || !IsWindowEnabled(h))
            continue;
        RECT r;
        GetWindowRect(h, &r);
        if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
            continue;
        POINT local = p;
        ScreenToClient(h, &local);
        SendMessage(h, message, wParam, MAKELPARAM(WORD(local.x), WORD(local.y)));
        return true;
    }
    return false;
}

// GetKeyState sets the top bit while a key is down, which makes the value negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace win::user
