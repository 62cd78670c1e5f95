// What a window does with the messages its own procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/menus.h"
#include "platform/user/menu_bar_layout.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win {

using namespace user;

namespace {

// Supplies the default behaviour of windows: it sorts screen points into frame parts, and answers
// the messages a window procedure passes on. The two halves meet through the hit code:
// WM_NCHITTEST produces it here, and the cursor and non-client mouse messages act on it. Button
// presses and double clicks mostly become WM_SYSCOMMAND, which in turn becomes ShowWindow or
// WM_CLOSE, so a window can step in at each stage. The hit test runs from the general to the
// particular, with the client area tested before the frame and HTBORDER left for whatever matches
// nothing else.
LRESULT HitTest(const WindowRecord& w, POINT pt)
{
    const PixelBox outer = WindowRectOnScreen(w);
    if (!outer.Contains(pt.x, pt.y))
        return HTNOWHERE;
    if (w.style & WS_MINIMIZE)
        return HTCAPTION;  // an icon is all caption
    const PixelBox client = ClientRectOnScreen(w);
    if (client.Contains(pt.x, pt.y))
        return HTCLIENT;
    const int32_t x = pt.x - outer.left;
    const int32_t y = pt.y - outer.top;
    const PixelBox in = ComputeClientInsets(w);
    const int32_t width = outer.Width();
    const int32_t height = outer.Height();
    if (w.style & WS_THICKFRAME) {
        const int32_t frame = GetSystemMetrics(SM_CXFRAME);
        // Corners reach further along the edge than the frame is thick. With a frame of 4 and a
        // corner of 20, the point (2, 15) is on the left edge and near the top, giving HTTOPLEFT,
        // while (2, 30) in a tall window gives HTLEFT.
        const int32_t corner = GetSystemMetrics(SM_CYCAPTION);
        const bool left = x < frame, right = x >= width - frame, top = y < frame, bottom = y >= height - frame;
        if (left || right || top || bottom) {
            const bool nearTop = y < corner, nearBottom = y >= height - corner;
            const bool nearLeft = x < corner, nearRight = x >= width - corner;
            if ((top && nearLeft) || (left && nearTop))
                return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop))
                return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom))
                return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom))
                return HTBOTTOMRIGHT;
            if (left)
                return HTLEFT;
            if (right)
                return HTRIGHT;
            if (top)
                return HTTOP;
            return HTBOTTOM;
        }
    }
    int32_t border = in.left;
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        const int32_t captionBottom = border + GetSystemMetrics(SM_CYCAPTION) - 1;
        if (y < captionBottom && y >= border) {
            const int32_t button = GetSystemMetrics(SM_CXSIZE);
            if ((w.style & WS_SYSMENU) && x < border + button)
                return HTSYSMENU;
            // The buttons are laid out from the right. The maximize button, if present, takes the
            // last place and pushes the minimize button one width to the left; otherwise the
            // minimize button has the last place itself.
            int32_t rightEdge = width - border;
            if (w.style & WS_MAXIMIZEBOX) {
                if (x >= rightEdge - button)
                    return HTMAXBUTTON;
                rightEdge -= button;
            }
            if ((w.style & WS_MINIMIZEBOX) && x >= rightEdge - button)
                return HTMINBUTTON;
            return HTCAPTION;
        }
        if (y >= captionBottom && y < captionBottom + MenuBarHeight(w, border))
            return HTMENU;
    }
    // The scroll bars lie outside the client rectangle, so its right and bottom edges, made
    // relative to the window, tell them apart. The square where both bars would meet is HTSIZE.
    const int32_t clientRight = client.right - outer.left;
    const int32_t clientBottom = client.bottom - outer.top;
    if ((w.style & WS_VSCROLL) && x >= clientRight && y < clientBottom)
        return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && y >= clientBottom && x < clientRight)
        return HTHSCROLL;
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL) && x >= clientRight && y >= clientBottom)
        return HTSIZE;
    return HTBORDER;
}

}  // namespace

// An unknown handle gives 0, and the menu code sees every message before the switch does. The
// record pointer is looked up once, so a case that sends messages and then uses it again has to
// consider that the window may be gone.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = Find(window);
    if (!w)
        return 0;
    if (LRESULT menuResult = 0; MenuDefWindowProc(window, message, wParam, lParam, &menuResult))
        return menuResult;
    WindowSystemState& s = State();
    switch (message) {
    case WM_NCCREATE: {
        // The scroll bars start with the range Windows gives them.
        if (auto* cs = LParamTo<CREATESTRUCT>(lParam); cs && cs->lpszName)
            w->text = cs->lpszName;
        return TRUE;
    }
    // The rectangle comes in as the whole window and is overwritten with the client area.
    case WM_NCCALCSIZE: {
        if (auto* rc = LParamTo<RECT>(lParam)) {
            const PixelBox in = ComputeClientInsets(*w);
            const PixelBox outer = PixelBox::From(*rc);
            PixelBox inner{outer.left + in.left, outer.top + in.top, outer.right - in.right, outer.bottom - in.bottom};
            if (w->style & WS_MINIMIZE)
                inner = {outer.left, outer.top, outer.left, outer.top};  // an icon has no client area
            // Keeps a window smaller than its frame from getting a negative size: 6 pixels wide
            // with insets of 4 on each side gives left 4 and right 2, which becomes right 4, a
            // width of zero.
            inner.right = std::max(inner.left, inner.right);
            inner.bottom = std::max(inner.top, inner.bottom);
            *rc = inner.ToRect();
        }
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = LParamTo<const char>(lParam);
        w->text = text ? text : "";
        // Only a captioned window shows its text in the frame, so only then is the frame marked
        // for repainting.
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            w->framePending = true;
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = LParamTo<char>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // The count in wParam includes the terminator. With wParam 5 and the text "Options", four
        // characters and the null are written and 4 is returned.
        const size_t n = std::min(w->text.size(), size_t(wParam) - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair marks the update area as painted; without it
        // WM_PAINT would keep coming.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame(window);
        return 0;
    case WM_ERASEBKGND: {
        // Returning 0 reports that the background has not been erased, as the class has no brush
        // for it.
        if (!w->windowClass->info.hbrBackground)
            return 0;
        // Erase what is to be painted now: the DC from BeginPaint is clipped to it already.
        RectRegion area(PixelBox{0, 0, w->client.Width(), w->client.Height()});
        EraseBackground(window, HDC(wParam), area);
        return 1;
    }
    case WM_NCACTIVATE:
        w->framePending = true;
        return TRUE;
    case WM_ACTIVATE:
        // Focus is left alone when the window is being deactivated, is minimized, or while
        // s.activatingForFocus is set.
        if (LOWORD(DWORD(wParam)) != WA_INACTIVE && !(w->style & WS_MINIMIZE) && !s.activatingForFocus)
            SetFocus(window);
        return 0;
    case WM_MOUSEACTIVATE: {
        // The parent is asked first and any nonzero answer is final. A parent that also defaults
        // asks its own parent, so the question climbs the chain of children before MA_ACTIVATE is
        // given.
        if ((w->style & WS_CHILD) && FindLive(w->parent)) {
            const LRESULT parentAnswer = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (parentAnswer)
                return parentAnswer;
        }
        return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
        // TRUE from the parent ends the matter. A parent that defaults may set its own cursor and
        // still return FALSE, so the child's class cursor must be set afterwards to win; a child
        // class without one leaves the parent's in place.
        if ((w->style & WS_CHILD) && FindLive(w->parent) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The cast to int16_t keeps the sign, since some hit codes are negative.
        const LRESULT hit = int16_t(LOWORD(DWORD(lParam)));
        if (hit == HTCLIENT) {
            if (HCURSOR c = w->windowClass->info.hCursor)
                SetCursor(c);
            return FALSE;
        }
        switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            SetCursor(LoadCursor(0, IDC_SIZEWE));
            break;
        case HTTOP:
        case HTBOTTOM:
            SetCursor(LoadCursor(0, IDC_SIZENS));
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            SetCursor(LoadCursor(0, IDC_SIZENWSE));
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            SetCursor(LoadCursor(0, IDC_SIZENESW));
            break;
        default:
            SetCursor(LoadCursor(0, IDC_ARROW));
            break;
        }
        return FALSE;
    }
    case WM_NCHITTEST:
        return HitTest(*w, MAKEPOINT(lParam));
    case WM_NCLBUTTONDOWN:
        if (LRESULT(int16_t(wParam)) == HTVSCROLL || LRESULT(int16_t(wParam)) == HTHSCROLL)
            return ScrollBarHitMessage(window, LRESULT(int16_t(wParam)), MAKEPOINT(lParam));
        // A maximized window can be neither dragged nor sized. The range test below relies on the
        // eight sizing codes being numbered consecutively from HTLEFT to HTBOTTOMRIGHT.
        if (LRESULT(int16_t(wParam)) == HTCAPTION && !(w->style & WS_MAXIMIZE)) {
            TrackMove(window, MAKEPOINT(lParam));
        } else if (LRESULT(int16_t(wParam)) >= HTLEFT && LRESULT(int16_t(wParam)) <= HTBOTTOMRIGHT &&
                   (w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
            TrackSize(window, LRESULT(int16_t(wParam)), MAKEPOINT(lParam));
        } else if (LRESULT(int16_t(wParam)) == HTMINBUTTON) {
            SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        } else if (LRESULT(int16_t(wParam)) == HTMAXBUTTON) {
            SendMessage(window, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // Tested first because an icon answers HTCAPTION everywhere: a double click on it must
        // restore it, not reach the maximize toggle below.
        if (LRESULT(int16_t(wParam)) == HTCAPTION && (w->style & WS_MINIMIZE))
            SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (LRESULT(int16_t(wParam)) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessage(window, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (LRESULT(int16_t(wParam)) == HTSYSMENU && (w->style & WS_SYSMENU))
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of the command, so 0xF023 is masked
        // to 0xF020, SC_MINIMIZE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Goes through WM_CLOSE instead of destroying the window, so its procedure can ask the
            // user or refuse. Only the default for WM_CLOSE destroys it.
            SendMessage(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window that has the keyboard, through the system command.
        if (wParam == VK_F4 && (lParam & (1L << 29)))
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    // WM_MOVE and WM_SIZE are produced here, so a procedure that keeps this message to itself does
    // not get them from this path.
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = LParamTo<WINDOWPOS>(lParam);
        if (!pos)
            return 0;
        if (!(pos->flags & SWP_NOMOVE))
            SendMessage(window, WM_MOVE, 0,
                        MAKELPARAM(WORD(w->rect.left + w->client.left), WORD(w->rect.top + w->client.top)));
        // The WM_MOVE handler may have destroyed the window, so the record is looked up again
        // before going on.
        if ((w = Find(window)) == nullptr)
            return 0;
        if (!(pos->flags & SWP_NOSIZE))
            SendSizeMessage(window);
        return 0;
    }
    case WM_GETDLGCODE:
        return 0;
    case WM_CTLCOLOR: {
        // Controls are drawn in the window colours unless their parent says otherwise.
        const HDC dc = HDC(wParam);
        // The high word of lParam is the kind of control. Scroll bars get their own brush with
        // black on white; the other kinds share the window colours. ControlColors ends up here
        // when the parent gives no brush.
        if (HIWORD(DWORD(lParam)) == CTLCOLOR_SCROLLBAR) {
            SetBkColor(dc, RGB(255, 255, 255));
            SetTextColor(dc, RGB(0, 0, 0));
            return LRESULT(ColorBrush(COLOR_SCROLLBAR));
        }
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return LRESULT(ColorBrush(COLOR_WINDOW));
    }
    case WM_SETREDRAW:
        // Only the flag changes; turning drawing back on repaints nothing by itself.
        w->redrawOff = wParam == FALSE;
        return 0;
    case WM_CANCELMODE:
        // Capture is released only if this window holds it, so another window's drag is not cut
        // short.
        if (s.capture == window)
            ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}

}  // namespace win
