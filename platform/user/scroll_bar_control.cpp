// The "SCROLLBAR" class: horizontal and vertical scroll bars and the size box. A click on an
// arrow or a page area sends its code to the parent and repeats it on a timer while the button
// is held over that part; the thumb sends SB_THUMBTRACK while dragged and SB_THUMBPOSITION where
// it is let go; SB_ENDSCROLL closes every press. The parent moves the thumb with SetScrollPos.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

// Runs scroll bar controls from a per-window state record, and keeps the disabled arrows of
// windows' own bars in a window property. Measure derives the layout from the client size, range
// and position, and painting, hit testing and dragging all rely on it. A button press goes through
// Press, is followed by mouse moves or timer ticks, and finishes in EndPress; keys send their
// codes without that path. The bar doesn't move its own position during any of this: it notifies
// the parent, which answers with a new position. Since the parent may destroy the bar while
// handling a notification, the state is looked up again before further work.
constexpr UINT kRepeatTimer = 1;

// Up and Down also stand for left and right on a horizontal bar. The page parts are the stretches
// between the thumb and the arrows.
enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct BarState {
    int16_t minPos = 0;
    int16_t maxPos = 100;
    int16_t pos = 0;
    // Holds the ESB_DISABLE bits of the arrows that are off.
    UINT disabledArrows = ESB_ENABLE_BOTH;
    Part pressed = Part::None;
    bool overPressed = false;  // the pointer is still over the part that was pressed
    POINT pointer;             // the last pointer position of the press, client coordinates
    int16_t dragPos = 0;       // where the dragged thumb stands
    int32_t grab = 0;          // where on the thumb it was taken
    // The code of the scroll key being held; SB_ENDSCROLL stands for no key.
    WPARAM keyCode = SB_ENDSCROLL;
};

ControlTable<BarState>& Bars()
{
    static ControlTable<BarState> table;
    return table;
}

DWORD StyleOf(HWND window) { return DWORD(GetWindowLong(window, GWL_STYLE)); }
bool IsVertical(HWND window) { return (StyleOf(window) & SBS_VERT) != 0; }
bool IsSizeBox(HWND window) { return (StyleOf(window) & SBS_SIZEBOX) != 0; }

struct Geometry {
    int32_t length = 0;  // along the bar
    int32_t breadth = 0;
    int32_t arrow = 0;
    int32_t thumbAt = 0;  // where the thumb starts along the bar
    bool hasThumb = false;
};

Geometry Measure(HWND window, const BarState& s, int16_t pos)
{
    RECT c;
    GetClientRect(window, &c);
    Geometry g;
    const bool vertical = IsVertical(window);
    g.length = vertical ? c.bottom : c.right;
    g.breadth = vertical ? c.right : c.bottom;
    // On a bar shorter than two square arrows, each arrow takes half: length 20 and breadth 16
    // give arrows of 10 and no track.
    g.arrow = std::min(g.breadth, g.length / 2);
    const int32_t track = g.length - 2 * g.arrow;
    const int32_t span = s.maxPos - s.minPos;
    // The thumb is as long as an arrow, so it needs at least that much track. An empty or reversed
    // range, a disabled window or two disabled arrows also leave the bar without one.
    g.hasThumb = IsWindowEnabled(window) && span > 0 && track >= g.arrow && s.disabledArrows != ESB_DISABLE_BOTH;
    g.thumbAt = g.arrow + (span > 0 ? int32_t(int64_t(track - g.arrow) * (pos - s.minPos) / span) : 0);
    return g;
}

// Turns a stretch along the bar into a rectangle over its full breadth, so callers needn't care
// about direction.
RECT Along(HWND window, const Geometry& g, int32_t from, int32_t to)
{
    return IsVertical(window) ? MakeRect(0, from, g.breadth, to) : MakeRect(from, 0, to, g.breadth);
}

// Works on s.pos, not on a dragged position. In the 200 by 16 bar with the thumb at 92, 0 to 15 is
// LineUp, 16 to 91 PageUp, 92 to 107 Thumb, 108 to 183 PageDown and 184 to 199 LineDown. Without a
// thumb the whole middle is None.
Part PartAt(HWND window, const BarState& s, POINT p)
{
    const Geometry g = Measure(window, s, s.pos);
    const int32_t at = IsVertical(window) ? p.y : p.x;
    const int32_t across = IsVertical(window) ? p.x : p.y;
    if (across < 0 || across >= g.breadth || at < 0 || at >= g.length)
        return Part::None;
    if (at < g.arrow)
        return Part::LineUp;
    if (at >= g.length - g.arrow)
        return Part::LineDown;
    if (!g.hasThumb)
        return Part::None;
    if (at < g.thumbAt)
        return Part::PageUp;
    if (at >= g.thumbAt + g.arrow)
        return Part::PageDown;
    return Part::Thumb;
}

WPARAM CodeOf(Part part)
{
    switch (part) {
    case Part::LineUp:
        return SB_LINEUP;
    case Part::LineDown:
        return SB_LINEDOWN;
    case Part::PageUp:
        return SB_PAGEUP;
    case Part::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

bool ArrowDisabled(const BarState& s, Part part)
{
    if (part == Part::LineUp)
        return (s.disabledArrows & ESB_DISABLE_LTUP) != 0;
    if (part == Part::LineDown)
        return (s.disabledArrows & ESB_DISABLE_RTDN) != 0;
    return false;
}

// The position travels in the low word of lParam and the control's handle in the high word.
// SendMessage returns only after the parent has handled it, so the position may have changed by
// then, or the bar may be gone.
void Send(HWND window, WPARAM code, int16_t pos)
{
    const HWND parent = GetParent(window);
    if (!parent)
        return;
    SendMessage(parent, IsVertical(window) ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(WORD(pos), window));
}

void Paint(HWND window, HDC dc, const BarState& s)
{
    RECT c;
    GetClientRect(window, &c);
    if (IsSizeBox(window)) {
        FillColor(dc, c, GetSysColor(COLOR_BTNFACE));
        return;
    }
    const HBRUSH track = ControlColors(window, dc, CTLCOLOR_SCROLLBAR);
    FillRect(dc, &c, track);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    FrameColor(dc, c, frame);
    // During a drag the thumb is drawn where the pointer holds it, even if the parent never sets
    // the position.
    const int16_t shownPos = s.pressed == Part::Thumb ? s.dragPos : s.pos;
    const Geometry g = Measure(window, s, shownPos);
    const bool vertical = IsVertical(window);
    const bool enabled = IsWindowEnabled(window) != 0;
    const bool upPushed = s.pressed == Part::LineUp && s.overPressed;
    const bool downPushed = s.pressed == Part::LineDown && s.overPressed;
    ArrowButton(dc, Along(window, g, 0, g.arrow), vertical ? ArrowDirection::Up : ArrowDirection::Left, upPushed,
                enabled && !ArrowDisabled(s, Part::LineUp));
    ArrowButton(dc, Along(window, g, g.length - g.arrow, g.length),
                vertical ? ArrowDirection::Down : ArrowDirection::Right, downPushed,
                enabled && !ArrowDisabled(s, Part::LineDown));
    if (s.overPressed && (s.pressed == Part::PageUp || s.pressed == Part::PageDown)) {
        // The page area being held is shown dark.
        const RECT page = s.pressed == Part::PageUp ? Along(window, g, g.arrow, g.thumbAt)
                                                    : Along(window, g, g.thumbAt + g.arrow, g.length - g.arrow);
        // Insets the fill by one pixel across the bar so that the outer frame stays visible.
        const RECT inner = vertical ? MakeRect(1, page.top, page.right - 1, page.bottom)
                                    : MakeRect(page.left, 1, page.right, page.bottom - 1);
        FillColor(dc, inner, GetSysColor(COLOR_WINDOWFRAME));
    }
    if (g.hasThumb) {
        // The thumb's frame reaches one pixel past it on both sides. At the start of the range it
        // falls on the last pixel of the first arrow, so the thumb has to be drawn after the
        // arrows.
        const RECT thumb = Along(window, g, g.thumbAt - 1, g.thumbAt + g.arrow + 1);
        FrameColor(dc, thumb, frame);
        const RECT face = vertical ? MakeRect(1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1)
                                   : MakeRect(thumb.left + 1, 1, thumb.right - 1, thumb.bottom - 1);
        RaisedFace(dc, face, 2);
    }
}

// Paints at once instead of waiting for WM_PAINT, so a pushed arrow shows before the parent starts
// on the notification. No erase is asked for, as Paint covers the client area.
void Redraw(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    if (IsWindowVisible(window))
        UpdateWindow(window);
}

// The reverse of Measure: travel is the track less the thumb. With a travel of 152, a range of 0
// to 100 and grab 5, a pointer at 97 gives 97 - 5 - 16 = 76, and (7600 + 76) / 152 yields 50.
// Adding half of travel rounds to the nearest position, and the clamp holds a pointer beyond the
// track at an end of the range.
int16_t PosFromPoint(HWND window, const BarState& s, POINT p)
{
    const Geometry g = Measure(window, s, s.pos);
    const int32_t travel = g.length - 3 * g.arrow;
    const int32_t span = s.maxPos - s.minPos;
    if (travel <= 0 || span <= 0)
        return s.pos;
    const int32_t at = std::clamp<int32_t>((IsVertical(window) ? p.y : p.x) - s.grab - g.arrow, 0, travel);
    return int16_t(s.minPos + (int64_t(at) * span + travel / 2) / travel);
}

// The press is cleared before anything else, so a cancel or focus loss arriving during the calls
// below finds nothing to end and SB_ENDSCROLL isn't sent twice. A cancelled drag still reports its
// last position.
void EndPress(HWND window, BarState& s)
{
    const Part pressed = s.pressed;
    s.pressed = Part::None;
    s.overPressed = false;
    KillTimer(window, kRepeatTimer);
    if (GetCapture() == window)
        ReleaseCapture();
    Redraw(window);
    if (pressed == Part::Thumb)
        Send(window, SB_THUMBPOSITION, s.dragPos);
    // The parent may have destroyed the bar while handling SB_THUMBPOSITION.
    if (pressed != Part::None && Bars().Find(window))
        Send(window, SB_ENDSCROLL, 0);
}

void Press(HWND window, BarState& s, POINT p)
{
    const Part part = PartAt(window, s, p);
    if (part == Part::None || ArrowDisabled(s, part))
        return;
    s.pressed = part;
    s.overPressed = true;
    s.pointer = p;
    SetCapture(window);
    if (part == Part::Thumb) {
        const Geometry g = Measure(window, s, s.pos);
        // Remembering the distance from the thumb's start keeps it from jumping to the pointer on
        // the first move.
        s.grab = (IsVertical(window) ? p.y : p.x) - g.thumbAt;
        s.dragPos = s.pos;
        Redraw(window);
        return;
    }
    Redraw(window);
    Send(window, CodeOf(part), 0);
    // The timer starts only after the first notification has returned, and only if the bar
    // survived it.
    if (Bars().Find(window))
        SetTimer(window, kRepeatTimer, kScrollFirstDelayMs, nullptr);
}

// A held page area stops repeating once the thumb has come under the pointer.
bool StillOver(HWND window, const BarState& s) { return PartAt(window, s, s.pointer) == s.pressed; }

// Both key pairs work on bars of either direction; SB_ENDSCROLL marks a key that doesn't scroll.
WPARAM KeyCode(WPARAM key)
{
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT:
        return SB_LINEDOWN;
    case VK_PRIOR:
        return SB_PAGEUP;
    case VK_NEXT:
        return SB_PAGEDOWN;
    case VK_HOME:
        return SB_TOP;
    case VK_END:
        return SB_BOTTOM;
    default:
        return SB_ENDSCROLL;
    }
}

}  // namespace

LRESULT ScrollBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state exists from here until WM_NCDESTROY; messages outside that span get default
    // handling.
    if (message == WM_NCCREATE) {
        Bars().Make(window);
        return DefWindowProc(window, message, wParam, lParam);
    }
    BarState* sp = Bars().Find(window);
    if (!sp)
        return DefWindowProc(window, message, wParam, lParam);
    BarState& s = *sp;
    switch (message) {
    case WM_NCDESTROY:
        Bars().Drop(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        Paint(window, dc, s);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave the arrow keys to the bar instead of moving the focus
        // with them.
        return IsSizeBox(window) ? 0 : DLGC_WANTARROWS;
    case WM_SETCURSOR:
        if (IsSizeBox(window) && LOWORD(DWORD(lParam)) == HTCLIENT) {
            SetCursor(LoadCursor(0, IDC_SIZENWSE));
            return TRUE;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    // The second click of a quick pair arrives as a double click and has to count as a press too.
    case WM_LBUTTONDBLCLK:
        if (IsSizeBox(window)) {
            // The size box sizes the frame it sits in, as its bottom-right corner does.
            const HWND frame = TopLevelOf(window);
            if (frame && frame != window && (DWORD(GetWindowLong(frame, GWL_STYLE)) & WS_THICKFRAME)) {
                POINT p = PointOf(lParam);
                ClientToScreen(window, &p);
                TrackSize(frame, HTBOTTOMRIGHT, p);
            }
            return 0;
        }
        if ((StyleOf(window) & WS_TABSTOP) && GetFocus() != window)
            SetFocus(window);
        // Changing the focus runs handlers of other windows, which can destroy this one.
        if (!(sp = Bars().Find(window)))
            return 0;
        Press(window, s, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE: {
        if (s.pressed == Part::None)
            return 0;
        s.pointer = PointOf(lParam);
        if (s.pressed == Part::Thumb) {
            const int16_t pos = PosFromPoint(window, s, s.pointer);
            s.dragPos = pos;
            Redraw(window);
            Send(window, SB_THUMBTRACK, pos);
            return 0;
        }
        const bool over = StillOver(window, s);
        // Repaints only when the pointer crosses the edge of the pressed part. The press itself
        // goes on, so coming back pushes the part in again.
        if (over != s.overPressed) {
            s.overPressed = over;
            Redraw(window);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (s.pressed != Part::None) {
            if (s.pressed == Part::Thumb)
                s.dragPos = PosFromPoint(window, s, PointOf(lParam));
            EndPress(window, s);
        }
        return 0;
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
        if (s.pressed != Part::None)
            EndPress(window, s);
        return 0;
    case WM_TIMER:
        if (wParam != kRepeatTimer || s.pressed == Part::None || s.pressed == Part::Thumb)
            return 0;
        // Setting the same timer id again replaces the longer first wait with the repeat interval.
        SetTimer(window, kRepeatTimer, kScrollRepeatMs, nullptr);
        // Checked afresh on each tick because the parent may have moved the thumb. In the 200 by
        // 16 bar, a pointer at 120 is on PageDown at position 50; at position 60 the thumb covers
        // 107 to 122, and the repeat stops.
        s.overPressed = StillOver(window, s);
        if (s.overPressed)
            Send(window, CodeOf(s.pressed), 0);
        return 0;
    case WM_KEYDOWN: {
        const WPARAM code = KeyCode(wParam);
        if (code == SB_ENDSCROLL || IsSizeBox(window))
            return 0;
        // Each key repeat sends its code again, and the remembered code lets the release send a
        // single SB_ENDSCROLL.
        s.keyCode = code;
        Send(window, code, 0);
        return 0;
    }
    case WM_KEYUP:
        if (s.keyCode != SB_ENDSCROLL && KeyCode(wParam) != SB_ENDSCROLL) {
            s.keyCode = SB_ENDSCROLL;
            Send(window, SB_ENDSCROLL, 0);
        }
        return 0;
    case WM_ENABLE:
        Redraw(window);
        return 0;
    case SBM_SETPOS: {
        const int16_t old = s.pos;
        // The range may be reversed, and std::clamp needs its lower bound first, hence the min and
        // max.
        s.pos = std::clamp(int16_t(wParam), std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
        if (lParam && s.pos != old)
            Redraw(window);
        return old;
    }
    case SBM_GETPOS:
        return s.pos;
    case SBM_SETRANGE:
        s.minPos = int16_t(LOWORD(DWORD(lParam)));
        s.maxPos = int16_t(HIWORD(DWORD(lParam)));
        // A narrower range pulls the position in: 80 becomes 50 when the range shrinks to 0 to 50.
        s.pos = std::clamp(s.pos, std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
        if (wParam)
            Redraw(window);
        return 0;
    case SBM_GETRANGE:
        return MAKELONG(WORD(s.minPos), WORD(s.maxPos));
    case SBM_ENABLE_ARROWS:
        if (s.disabledArrows == UINT(wParam))
            return FALSE;
        s.disabledArrows = UINT(wParam) & ESB_DISABLE_BOTH;
        Redraw(window);
        return TRUE;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace win::user

namespace win {

namespace {
constexpr const char* kDisabledArrowsProp = "ScrollBarDisabledArrows";
}

// A scroll-bar control takes the arrows to itself; for a window's own bars the arrows kept off
// are held with the window (horizontal in the low byte, vertical in the high byte).
BOOL EnableScrollBar(HWND window, int16_t bar, UINT arrows)
{
    if (!IsWindow(window))
        return FALSE;
    arrows &= ESB_DISABLE_BOTH;
    if (bar == SB_CTL)
        return BOOL(SendMessage(window, SBM_ENABLE_ARROWS, WPARAM(arrows), 0));
    const HANDLE before = GetProp(window, kDisabledArrowsProp);
    HANDLE now = before;
    // Replaces one byte and keeps the other: with 0x0003 held, disabling the first vertical arrow
    // (1) gives 0x0103.
    if (bar == SB_HORZ || bar == SB_BOTH)
        now = HANDLE((now & 0xFF00) | arrows);
    if (bar == SB_VERT || bar == SB_BOTH)
        now = HANDLE((now & 0x00FF) | (arrows << 8));
    if (now == before)
        return FALSE;
    // A missing property reads as 0, so no property needs to be held once all arrows are enabled.
    if (now)
        SetProp(window, kDisabledArrowsProp, now);
    else
        RemoveProp(window, kDisabledArrowsProp);
    // A window's own bars belong to its frame, which RDW_FRAME includes in the repaint.
    RedrawWindow(window, nullptr, 0, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

UINT user::WindowScrollBarDisabledArrows(HWND window, bool vertical)
{
    const HANDLE flags = IsWindow(window) ? GetProp(window, kDisabledArrowsProp) : HANDLE(0);
    return vertical ? UINT(flags >> 8) & ESB_DISABLE_BOTH : UINT(flags) & ESB_DISABLE_BOTH;
}

}  // namespace win
