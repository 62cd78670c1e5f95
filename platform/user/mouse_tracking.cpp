// Drags the window manager runs itself, in a loop of their own until the left button goes up:
// moving a window by its caption, sizing it by its frame, dragging a scroll-bar thumb. Other
// messages (paint, timers, posted ones) go on being dispatched meanwhile; Escape cancels.
#include <algorithm>
#include <functional>

#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

// Returns false when the drag was cancelled.
bool TrackMouse(HWND window, const std::function<void(POINT)>& onMove)
{
    // With the capture held, mouse messages come to this window even when the pointer is outside
    // it, so the loop sees the button go up anywhere on the screen.
    SetCapture(window);
    bool completed = true;
    MSG msg;
    for (;;) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // Headless, the only input is what was injected: with none left the button can
            // never come up, and the drag ends where it is.
            if (State().screen->IsHeadless() && State().rawInput.empty() && State().inputMessages.empty())
                break;
            // A failed wait ends the drag like a button release: completed stays true and the
            // caller keeps the last position.
            if (!WaitMessage())
                break;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit message has already been taken off the queue, so it is posted again for the
            // outer message loop to find.
            PostQuitMessage(int16_t(msg.wParam));
            completed = false;
            break;
        }
        // A message dispatched earlier may have destroyed the window or given the capture away;
        // either one cancels the drag before onMove can run again.
        if (!FindLive(window) || GetCapture() != window) {
            completed = false;
            break;
        }
        // The button-up carries a position too and goes through onMove first, so the drag ends
        // where the button was released and not at the last move.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            POINT p = MAKEPOINT(msg.lParam);
            ClientToScreen(window, &p);
            onMove(p);
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        // This must come before the keyboard filter below, which would swallow Escape.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            completed = false;
            break;
        }
        // Other mouse and keyboard messages are dropped, so that nothing is clicked or typed
        // during the drag.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Another window may have taken the capture meanwhile, and then it is not ours to release.
    if (GetCapture() == window)
        ReleaseCapture();
    return completed;
}

// The window's rectangle in its parent's client coordinates.
PixelBox RectInParent(HWND window)
{
    WindowRecord* w = Find(window);
    return w ? w->rect : PixelBox{};
}

void Place(HWND window, const PixelBox& r, UINT flags)
{
    // The rectangle is in the parent's client coordinates, as SetWindowPos expects for a child.
    // Position and size are both passed, and SWP_NOSIZE in flags makes the size ignored.
    SetWindowPos(window, 0, int16_t(r.left), int16_t(r.top), int16_t(r.Width()), int16_t(r.Height()),
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The scroll bar being held: a windowless timer repeats its code.
struct ScrollRepeat {
    HWND window = 0;
    bool vertical = true;
    WPARAM code = 0;
    POINT pointer;
    DWORD next = 0;
};

// Hands out the pointer by reference, so that TrackScrollRepeat can set it and put the outer one
// back. RepeatTick gets no context of its own and finds its state here.
ScrollRepeat*& CurrentRepeat()
{
    static ScrollRepeat* current = nullptr;
    return current;
}

constexpr DWORD kRepeatDelayMs = 400;
constexpr UINT kRepeatRateMs = 50;

void RepeatTick(HWND, UINT, UINT, DWORD now)
{
    // The unsigned difference copes with the tick count wrapping round. With now 1000 and next
    // 1400 it wraps to a value above 0x7FFFFFFF, which means 400 ms are still to go.
    ScrollRepeat* r = CurrentRepeat();
    if (!r || !FindLive(r->window) || DWORD(now - r->next) > 0x7FFFFFFF)
        return;  // not yet
    // Page scrolls stop when the thumb reaches the pointer: the part is asked for again.
    if (ScrollBarPartAt(r->window, r->vertical, r->pointer) != r->code)
        return;
    // Set before the send, since the window's handler may run a message loop in which this tick is
    // called again.
    r->next = now + kRepeatRateMs;
    SendMessage(r->window, r->vertical ? WM_VSCROLL : WM_HSCROLL, r->code, 0);
}

}  // namespace

void TrackScrollRepeat(HWND window, bool vertical, WPARAM code)
{
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The repeat delay counts from the press.
    ScrollRepeat repeat;
    repeat.window = window;
    repeat.vertical = vertical;
    repeat.code = code;
    GetCursorPos(&repeat.pointer);
    repeat.next = GetTickCount() + kRepeatDelayMs;
    ScrollRepeat* outer = CurrentRepeat();
    // The state lives on this stack frame, so the outer pointer must be back in place before the
    // function returns.
    CurrentRepeat() = &repeat;
    const UINT timer = SetTimer(0, 0, kRepeatRateMs, RepeatTick);
    // The first scroll happens at once, on the press. Its handler may destroy the window, hence
    // the check before tracking starts.
    SendMessage(window, message, code, 0);
    if (FindLive(window))
        TrackMouse(window, [&](POINT p) { repeat.pointer = p; });
    if (timer)
        KillTimer(0, timer);
    CurrentRepeat() = outer;
    // Sent after a cancelled drag as well, so the window learns that scrolling is over.
    if (FindLive(window))
        SendMessage(window, message, SB_ENDSCROLL, 0);
}

void TrackMove(HWND window, POINT start)
{
    // Each move is reckoned from the original rectangle and the starting point, so no error builds
    // up. With start.x 100 and the pointer at 130, a window whose left edge was at 20 goes to 50.
    const PixelBox original = RectInParent(window);
    const bool done =
        TrackMouse(window, [&](POINT p) { Place(window, original.Offset(p.x - start.x, p.y - start.y), SWP_NOSIZE); });
    if (!done && FindLive(window))
        Place(window, original, SWP_NOSIZE);
}

void TrackSize(HWND window, LRESULT hit, POINT start)
{
    const PixelBox original = RectInParent(window);
    MINMAXINFO mmi;
    // These are the default limits; the window may change them while it handles WM_GETMINMAXINFO.
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{int16_t(State().screen->Width() + 8), int16_t(State().screen->Height() + 8)};
    {
        const LParamPointer param(&mmi);
        SendMessage(window, WM_GETMINMAXINFO, 0, param.Value());
    }
    // A corner sets two of these flags, so both of its edges follow the pointer.
    const bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    const bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    const bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    const bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    const bool done = TrackMouse(window, [&](POINT p) {
        const int32_t dx = p.x - start.x;
        const int32_t dy = p.y - start.y;
        PixelBox r = original;
        auto width = [&](int32_t w) { return std::clamp<int32_t>(w, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x); };
        auto height = [&](int32_t h) { return std::clamp<int32_t>(h, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y); };
        if (right)
            r.right = r.left + width(original.Width() + dx);
        // The limit applies to the size and the opposite edge stays put. With a width of 200, a
        // minimum of 100 and dx 150, the wanted 50 becomes 100 and the left edge stops 100 short
        // of the right one.
        if (left)
            r.left = r.right - width(original.Width() - dx);
        if (bottom)
            r.bottom = r.top + height(original.Height() + dy);
        if (top)
            r.top = r.bottom - height(original.Height() - dy);
        Place(window, r, 0);
    });
    if (!done && FindLive(window))
        Place(window, original, 0);
}

void TrackThumb(HWND window, bool vertical, POINT start)
{
    WindowRecord* w = Find(window);
    if (!w)
        return;
    // A copy, because the window may change its bar while it handles SB_THUMBTRACK, and a
    // cancelled drag needs the old position.
    const ScrollBarState bar = vertical ? w->vscroll : w->hscroll;
    const PixelBox client = ClientRectOnScreen(*w);
    const int32_t arrow = vertical ? GetSystemMetrics(SM_CXVSCROLL) : GetSystemMetrics(SM_CYHSCROLL);
    const int32_t trackStart = (vertical ? client.top : client.left) + arrow;
    const int32_t travel = (vertical ? client.Height() : client.Width()) - 3 * arrow;  // less the thumb
    const int32_t span = bar.maxPos - bar.minPos;
    // Without room to travel or a range to cover there is nothing to drag, and both values are
    // divisors below.
    if (travel <= 0 || span <= 0)
        return;
    const int32_t thumbAt = trackStart + int32_t(int64_t(travel) * (bar.pos - bar.minPos) / span);
    // How far into the thumb it was grabbed; taking it off later keeps the thumb from jumping to
    // the pointer.
    const int32_t grab = (vertical ? start.y : start.x) - thumbAt;
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    int16_t pos = bar.pos;
    const bool done = TrackMouse(window, [&](POINT p) {
        const int32_t at = (vertical ? p.y : p.x) - grab - trackStart;
        const int32_t clamped = std::clamp(at, 0, travel);
        // Half of travel is added to round to the nearest position. With minPos 0, travel 100,
        // span 10 and clamped 37, (370 + 50) / 100 gives 4.
        pos = int16_t(bar.minPos + (int64_t(clamped) * span + travel / 2) / travel);
        SendMessage(window, message, SB_THUMBTRACK, MAKELPARAM(WORD(pos), 0));
    });
    if (!FindLive(window))
        return;
    // The bar's own position is not set here; the window gets the final value, or the old one
    // after a cancel, and acts on it.
    SendMessage(window, message, SB_THUMBPOSITION, MAKELPARAM(WORD(done ? pos : bar.pos), 0));
    SendMessage(window, message, SB_ENDSCROLL, 0);
}

}  // namespace win::user
