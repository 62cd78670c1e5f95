// Moving, sizing, showing and stacking windows; their rectangles; coordinate conversion.
#include <algorithm>

#include "platform/user/menu_bar_layout.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win {

using namespace user;

namespace {

// The code moves, sizes, stacks and shows windows and converts between their coordinate systems.
// SetWindowPos is the centre: moving, raising, showing and refitting a frame go through it, and it
// announces the change, updates the record, marks what must be repainted and reports the result. A
// window's rectangle is relative to its parent's client area, and its client box to its own outer
// corner. Any message may destroy the window, so records are looked up again by handle after a
// send before they are used further. ComputeClientInsets derives the frame's widths from the
// styles.
void SendSizeForState(HWND window, WPARAM kind)
{
    WindowRecord* w = Find(window);
    if (!w)
        return;
    SendMessage(window, WM_SIZE, kind, MAKELPARAM(WORD(w->client.Width()), WORD(w->client.Height())));
}

// An overlapped window has no style bit of its own and is known only by the absence of the other
// two.
bool IsOverlappedStyle(DWORD style) { return (style & (WS_CHILD | WS_POPUP)) == 0; }

}  // namespace

// The steps depend on their order: the window may first alter the request, then stacking,
// rectangle, client box and visibility change, and only then is the repainting worked out from the
// old and new state. Returns FALSE for an unknown window, the desktop, or a window destroyed by
// one of the messages before the last.
BOOL SetWindowPos(HWND window, HWND insertAfter, int16_t x, int16_t y, int16_t cx, int16_t cy, UINT flags)
{
    WindowSystemState& s = State();
    WindowRecord* w = Find(window);
    if (!w || window == s.desktop)
        return FALSE;

    WINDOWPOS pos;
    pos.hwnd = window;
    pos.hwndInsertAfter = insertAfter;
    // Values the flags tell to ignore are filled with the current ones, so the handler sees a
    // complete position. Negative sizes become 0.
    pos.x = (flags & SWP_NOMOVE) ? int16_t(w->rect.left) : x;
    pos.y = (flags & SWP_NOMOVE) ? int16_t(w->rect.top) : y;
    pos.cx = (flags & SWP_NOSIZE) ? int16_t(w->rect.Width()) : std::max<int16_t>(0, cx);
    pos.cy = (flags & SWP_NOSIZE) ? int16_t(w->rect.Height()) : std::max<int16_t>(0, cy);
    pos.flags = flags;
    // Showing a visible window or hiding a hidden one is dropped from the request, so the messages
    // do not report a change that is none.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE))
        pos.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE))
        pos.flags &= ~SWP_HIDEWINDOW;
    {
        const LParamPointer param(&pos);
        SendMessage(window, WM_WINDOWPOSCHANGING, 0, param.Value());
    }
    if ((w = Find(window)) == nullptr)
        return FALSE;
    // The handler may have changed the flags, so they are read back; the new rectangle below comes
    // from the same structure.
    flags = pos.flags;

    // The old state is taken after the first message, so moves made by its handler already count
    // as old.
    const PixelBox oldScreen = WindowRectOnScreen(*w);
    const PixelBox oldClient = w->client;
    const bool wasVisible = IsVisibleChain(*w);
    const PixelBox newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    const bool moved = newRect.left != w->rect.left || newRect.top != w->rect.top;
    const bool sized = newRect.Width() != w->rect.Width() || newRect.Height() != w->rect.Height();

    // Z-order.
    bool restacked = false;
    if (!(flags & SWP_NOZORDER)) {
        if (WindowRecord* parent = Find(w->parent)) {
            auto& kids = parent->children;
            // The copy lets a restacking that ends in the same order pass as no change, which
            // saves a repaint.
            const auto before = kids;
            // The window leaves the list before its new place is sought. Moving A behind B in A,
            // B, C gives B, C and then B, A, C.
            kids.erase(std::remove(kids.begin(), kids.end(), window), kids.end());
            // The list runs from front to back. There is no separate topmost layer: all three
            // values just mean the front.
            if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
                kids.insert(kids.begin(), window);
            } else if (insertAfter == HWND_BOTTOM) {
                kids.push_back(window);
            } else {
                const auto it = std::find(kids.begin(), kids.end(), insertAfter);
                // If the window to insert after is not a sibling, the window goes to the front.
                kids.insert(it == kids.end() ? kids.begin() : it + 1, window);
            }
            // Windows a top-level window owns stay in front of it.
            if (w->parent == s.desktop) {
                std::vector<HWND> owned;
                for (HWND h : kids) {
                    // The owner chain is followed all the way up, so windows owned through another
                    // owned window are found too.
                    for (WindowRecord* o = FindLive(h); o && o->owner; o = FindLive(o->owner)) {
                        if (o->owner == window) {
                            owned.push_back(h);
                            break;
                        }
                    }
                }
                if (!owned.empty()) {
                    kids.erase(
                        std::remove_if(kids.begin(), kids.end(),
                                       [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); }),
                        kids.end());
                    // The place is sought again because the erase has shifted the list. The owned
                    // windows go in directly before their owner and keep their order among
                    // themselves.
                    const auto at = std::find(kids.begin(), kids.end(), window);
                    kids.insert(at, owned.begin(), owned.end());
                }
            }
            restacked = kids != before;
        }
    }

    // The rectangle is stored before the client area is asked for, so a handler that queries the
    // window already gets the new one.
    w->rect = newRect;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        RECT rc = newRect.ToRect();
        const LParamPointer param(&rc);
        SendMessage(window, WM_NCCALCSIZE, FALSE, param.Value());
        if ((w = Find(window)) == nullptr)
            return FALSE;
        // The handler shrinks the outer rectangle, given in the parent's coordinates, to the
        // client area. The result is made relative to the window: an outer box at 100, 50 with a
        // client area at 104, 73 yields a client corner of 4, 23.
        PixelBox inner = PixelBox::From(rc).Offset(-newRect.left, -newRect.top);
        // A window smaller than its frame gets an empty client area, never one of negative size.
        inner.right = std::max(inner.left, inner.right);
        inner.bottom = std::max(inner.top, inner.bottom);
        w->client = inner;
    }
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    // Visibility is asked again only now, as it depends on the style bits just changed. It also
    // depends on the parents: a shown child of a hidden parent needs no painting.
    const bool nowVisible = IsVisibleChain(*w);

    if (!(flags & SWP_NOREDRAW)) {
        const PixelBox newScreen = WindowRectOnScreen(*w);
        if (wasVisible && !nowVisible) {
            // What lay beneath the window has to be painted again over its whole former area.
            InvalidateScreenArea(RectRegion(oldScreen), window);
        } else if (!wasVisible && nowVisible) {
            InvalidateTree(window, true);
        } else if (nowVisible) {
            if (moved || sized || restacked) {
                // Only the part of the old place that the new one does not cover is exposed to the
                // windows behind.
                RectRegion uncovered(oldScreen);
                uncovered.Subtract(newScreen);
                InvalidateScreenArea(uncovered, window);
            }
            const UINT classStyle = w->windowClass->info.style;
            // A client area that starts elsewhere in the frame (a menu bar line more or less)
            // moves every child on the screen: all of it is painted again.
            const bool clientMoved = w->client.left != oldClient.left || w->client.top != oldClient.top;
            // With either redraw style in the class, a size change in any direction repaints
            // everything.
            const bool redrawAll = moved || restacked || clientMoved ||
                                   (sized && ((classStyle & (CS_HREDRAW | CS_VREDRAW)) || (flags & SWP_NOCOPYBITS)));
            if (redrawAll) {
                InvalidateTree(window, true);
            } else if (sized || (flags & SWP_FRAMECHANGED)) {
                // The pixels that stay are kept: only the newly uncovered strips are painted.
                w->framePending = true;
                // Growing from 100 by 80 to 120 by 80 leaves one strip from 100 to 120, and only
                // that is added. A shrinking client area yields no strips.
                RectRegion strips(PixelBox{0, 0, w->client.Width(), w->client.Height()});
                strips.Subtract(PixelBox{0, 0, oldClient.Width(), oldClient.Height()});
                if (!strips.Empty()) {
                    w->update.Add(strips);
                    w->erasePending = true;
                }
                // Pending areas outside a client area that has become smaller are dropped, as they
                // no longer exist.
                w->update.Intersect(PixelBox{0, 0, w->client.Width(), w->client.Height()});
            }
        }
    }

    // The closing message carries the values that really took effect, and the flags say whether
    // position or size changed at all.
    pos.x = int16_t(w->rect.left);
    pos.y = int16_t(w->rect.top);
    pos.cx = int16_t(w->rect.Width());
    pos.cy = int16_t(w->rect.Height());
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    if (!sized)
        pos.flags |= SWP_NOSIZE;
    const LParamPointer param(&pos);
    SendMessage(window, WM_WINDOWPOSCHANGED, 0, param.Value());
    return TRUE;
}

BOOL MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint)
{
    return SetWindowPos(window, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) { return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before, not whether the call succeeded. A change of
// minimised or maximised state goes through SetWindowPos together with the showing, and activation
// and focus follow last, when the window is in place.
BOOL ShowWindow(HWND window, int16_t command)
{
    WindowSystemState& s = State();
    WindowRecord* w = Find(window);
    if (!w || window == s.desktop)
        return FALSE;
    // This is the window's own style bit, so a hidden parent does not matter here.
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    // The commands differ in activation: SW_SHOWMINIMIZED activates the window, SW_MINIMIZE does
    // not.
    const bool activate = show && IsTopLevel(*w) && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
                          command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;

    if (show != wasVisible) {
        // The window hears of the change while its style still shows the old state.
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if ((w = Find(window)) == nullptr)
            return FALSE;
    }

    const bool minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    const bool maximize = command == SW_SHOWMAXIMIZED;
    const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    PixelBox target = w->rect;
    WPARAM sizeKind = SIZE_RESTORED;
    bool stateChange = false;
    if (minimize && !(w->style & WS_MINIMIZE)) {
        // A maximised window already holds its normal rectangle, which must not be overwritten by
        // the maximised one. Restoring from the icon therefore leads straight back to the normal
        // size.
        if (!(w->style & WS_MAXIMIZE))
            w->restore = w->rect;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        const int16_t icon = GetSystemMetrics(SM_CXICON);
        const int32_t bottom = IsTopLevel(*w) ? s.screen->Height() : Find(w->parent)->client.Height();
        // The icon's box is the lower left corner of the screen or the parent's client area: a
        // height of 480 and an icon of 32 give 0, 448 to 32, 480.
        target = {0, bottom - icon, icon, bottom};
        sizeKind = SIZE_MINIMIZED;
        stateChange = true;
    } else if (maximize && !(w->style & WS_MAXIMIZE)) {
        if (!(w->style & WS_MINIMIZE))
            w->restore = w->rect;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        MINMAXINFO mmi;
        const int16_t frame = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXBORDER);
        const int32_t areaW = IsTopLevel(*w) ? s.screen->Width() : Find(w->parent)->client.Width();
        const int32_t areaH = IsTopLevel(*w) ? s.screen->Height() : Find(w->parent)->client.Height();
        // The default is larger than the area by a frame on each side, so the borders fall outside
        // it. On 640 by 480 with a frame of 4 this is 648 by 488 at -4, -4.
        mmi.ptMaxSize = POINT{int16_t(areaW + 2 * frame), int16_t(areaH + 2 * frame)};
        mmi.ptMaxPosition = POINT{int16_t(-frame), int16_t(-frame)};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        {
            const LParamPointer param(&mmi);
            SendMessage(window, WM_GETMINMAXINFO, 0, param.Value());
        }
        if ((w = Find(window)) == nullptr)
            return FALSE;
        // The window may have changed the proposed size and position, so the target is read from
        // the structure only after the message.
        target = {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                  mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        sizeKind = SIZE_MAXIMIZED;
        stateChange = true;
    } else if (restore && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        target = w->restore;
        stateChange = true;
    }
    // With a change of state the window takes its new rectangle and comes to the front, as
    // SWP_NOZORDER is removed. Otherwise it is just shown or hidden where it is.
    if (stateChange)
        flags &= ~UINT(SWP_NOZORDER);
    else
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    // Hiding leaves position and size alone.
    if (!show)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    if (show != wasVisible || stateChange) {
        SetWindowPos(window, HWND_TOP, int16_t(target.left), int16_t(target.top), int16_t(target.Width()),
                     int16_t(target.Height()), flags);
        // A state change that keeps the size still tells the window its new state.
        if (stateChange && target.Width() == w->rect.Width() && target.Height() == w->rect.Height() && FindLive(window))
            SendSizeForState(window, sizeKind);
    }
    if ((w = Find(window)) == nullptr)
        return wasVisible;

    if (activate && s.active != window && !(w->style & WS_DISABLED))
        SetActiveWindow(window);
    if (!show && IsTopLevel(*w) && s.active == window) {
        // Hiding the active window activates the next visible one.
        const std::vector<HWND> tops = Find(s.desktop)->children;
        HWND next = 0;
        // The list runs from front to back, so the first visible and enabled window found is the
        // frontmost.
        for (HWND h : tops) {
            WindowRecord* t = FindLive(h);
            if (h != window && t && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) {
                next = h;
                break;
            }
        }
        if (next)
            SetActiveWindow(next);
    }
    // A hidden window must not keep the keyboard, nor may a window inside it. A child hands the
    // focus to its parent; hiding a top-level window clears it.
    if (!show && s.focus && (s.focus == window || IsChild(window, s.focus))) {
        const HWND parent = GetParent(window);
        SetFocus(parent && !IsTopLevel(*w) ? parent : HWND(0));
    }
    return wasVisible ? TRUE : FALSE;
}

void GetWindowRect(HWND window, RECT* rect)
{
    if (!rect)
        return;
    // An unknown window yields an empty rectangle, so the caller never keeps stale values.
    const WindowRecord* w = Find(window);
    *rect = w ? WindowRectOnScreen(*w).ToRect() : RECT{};
}

void GetClientRect(HWND window, RECT* rect)
{
    if (!rect)
        return;
    const WindowRecord* w = Find(window);
    *rect = w ? RECT{0, 0, int16_t(w->client.Width()), int16_t(w->client.Height())} : RECT{};
}

void ClientToScreen(HWND window, POINT* point)
{
    const WindowRecord* w = Find(window);
    if (!w || !point)
        return;
    // The point is converted in place and stays as it was for an unknown window.
    const PixelBox c = ClientRectOnScreen(*w);
    point->x = int16_t(point->x + c.left);
    point->y = int16_t(point->y + c.top);
}

void ScreenToClient(HWND window, POINT* point)
{
    const WindowRecord* w = Find(window);
    if (!w || !point)
        return;
    const PixelBox c = ClientRectOnScreen(*w);
    point->x = int16_t(point->x - c.left);
    point->y = int16_t(point->y - c.top);
}

// The way leads through screen coordinates, and a null handle on either side stands for the
// screen. With client corners at 100, 50 and 30, 20 the point 5, 5 becomes 105, 55 and then 75,
// 35.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    if (!points)
        return;
    for (UINT i = 0; i < count; ++i) {
        if (from)
            ClientToScreen(from, &points[i]);
        if (to)
            ScreenToClient(to, &points[i]);
    }
}

namespace {

// Searches from front to back and returns the innermost visible window. A hidden window takes its
// whole subtree out of the search, and a point on the frame or on a minimised window gives that
// window itself.
HWND DeepestAt(HWND window, int32_t x, int32_t y)
{
    const WindowRecord* w = Find(window);
    if (!w || !(w->style & WS_VISIBLE) || !WindowRectOnScreen(*w).Contains(x, y))
        return 0;
    if (ClientRectOnScreen(*w).Contains(x, y) && !(w->style & WS_MINIMIZE)) {
        for (HWND child : w->children)
            if (HWND found = DeepestAt(child, x, y))
                return found;
    }
    return window;
}

}  // namespace

HWND WindowFromPoint(POINT point)
{
    const HWND found = DeepestAt(State().desktop, point.x, point.y);
    // The desktop is merely the root of the search; a point on it counts as no window.
    return found == State().desktop ? HWND(0) : found;
}

// Looks only at direct children, with the point in the parent's client coordinates. Hidden
// children are found too, since visibility is not tested.
HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    const WindowRecord* p = Find(parent);
    if (!p)
        return 0;
    if (point.x < 0 || point.y < 0 || point.x >= p->client.Width() || point.y >= p->client.Height())
        return 0;
    for (HWND child : p->children) {
        const WindowRecord* c = Find(child);
        if (c && c->rect.Contains(point.x, point.y))
            return child;
    }
    // Inside the client area but on no child, the answer is the parent; outside it is 0.
    return parent;
}

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return;
    // A temporary record with only the styles lets this use the same inset calculation as real
    // windows.
    WindowRecord probe;
    probe.style = style;
    if (IsOverlappedStyle(style))
        probe.style |= WS_CAPTION;
    probe.exStyle = exStyle;
    probe.idOrMenu = menu ? 1 : 0;
    // The scroll bars are part of the client area for this purpose, as in Windows.
    probe.style &= ~(WS_HSCROLL | WS_VSCROLL);
    const PixelBox insets = ComputeClientInsets(probe);
    // The insets push each edge outwards: 4 on the sides and at the bottom and 23 at the top turn
    // 0, 0, 200, 100 into -4, -23, 204, 104.
    rect->left = int16_t(rect->left - insets.left);
    rect->top = int16_t(rect->top - insets.top);
    rect->right = int16_t(rect->right + insets.right);
    rect->bottom = int16_t(rect->bottom + insets.bottom);
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

}  // namespace win

namespace win::user {

PixelBox ComputeClientInsets(const WindowRecord& w)
{
    // The box is used here as four widths, one for each side, not as a rectangle.
    PixelBox in;
    int32_t border = 0;
    if (w.style & WS_MINIMIZE)
        return {0, 0, 0, 0};
    if (w.style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
    else if ((w.exStyle & WS_EX_DLGMODALFRAME) || (w.style & WS_CAPTION) == WS_DLGFRAME)
        border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (w.style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    in = {border, border, border, border};
    // The caption needs both bits of the style. The pixel less matches the height PaintFrame
    // draws.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics(SM_CYCAPTION) - 1;
    in.top += MenuBarHeight(w, border);  // one line or more, as the bar's items need
    if (w.style & WS_VSCROLL)
        in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL)
        in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

// Derives the client box from the styles alone, without asking the window as SetWindowPos does.
void RecalcClient(WindowRecord& w)
{
    const PixelBox in = ComputeClientInsets(w);
    PixelBox c{in.left, in.top, w.rect.Width() - in.right, w.rect.Height() - in.bottom};
    // With a width of 5 and insets of 4 on both sides the right edge would be 1; it is raised to
    // 4, which makes the area empty.
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    w.client = c;
}

bool FrameNeedsRefit(HWND window)
{
    const WindowRecord* w = Find(window);
    // Comparing the top is enough to notice a menu bar that now needs more or fewer lines.
    return w && !(w->style & WS_MINIMIZE) && ComputeClientInsets(*w).top != w->client.top;
}

void RefitFrame(HWND window)
{
    const WindowRecord* w = Find(window);
    if (!w)
        return;
    const PixelBox before = w->client;
    // The outer rectangle stays as it is; SWP_FRAMECHANGED alone makes SetWindowPos work out the
    // client area again.
    SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if ((w = Find(window)) == nullptr)
        return;
    // The outer size has not changed, so the new client size is reported separately.
    if (w->client.Width() != before.Width() || w->client.Height() != before.Height())
        SendSizeMessage(window);
}

void SendSizeMessage(HWND window)
{
    const WindowRecord* w = Find(window);
    if (!w)
        return;
    // The kind comes from the current styles, with minimised tested first, whereas
    // SendSizeForState is told it by its caller.
    const WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
    SendMessage(window, WM_SIZE, kind, MAKELPARAM(WORD(w->client.Width()), WORD(w->client.Height())));
}

}  // namespace win::user
