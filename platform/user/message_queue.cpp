// The one message queue: sent messages call the procedure at once; posted messages, input,
// WM_PAINT and WM_TIMER are retrieved in that order. Timers run on the layer's one clock.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/user/close_signals.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win {

using namespace user;

namespace {

// A full list makes SetTimer return 0 for a new timer; resetting an existing window timer still
// works.
constexpr size_t kMaxTimers = 32;

bool InRange(UINT message, UINT filterMin, UINT filterMax)
{
    // Two zeros mean no filter. Otherwise both ends are included, so passing the same value twice
    // picks out a single message.
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax)
{
    // The window must be the same one: messages for its children do not match. A window of 0
    // accepts everything, including messages that have no window.
    if (window && msg.hwnd != window)
        return false;
    return InRange(msg.message, filterMin, filterMax);
}

void StampMessage(MSG& msg)
{
    // Gives messages built in this layer the current time and cursor position. Input messages keep
    // the values they already carry.
    msg.time = GetTickCount();
    msg.pt = State().cursorPos;
}

// The first window in the tree, parents before children, that needs painting.
HWND FindWindowToPaint(HWND root, HWND filter)
{
    const WindowRecord* w = Find(root);
    // A hidden window ends the search for its whole subtree, since its children cannot be seen
    // either.
    if (!w || !(w->style & WS_VISIBLE))
        return 0;
    // A window that is being destroyed, has redraw off or fails the filter is passed over itself,
    // but its children are still searched.
    if (!w->destroying && !w->redrawOff && (!filter || filter == root) &&
        (!w->update.Empty() || w->framePending || w->internalPaint))
        return root;
    for (HWND child : w->children)
        if (HWND found = FindWindowToPaint(child, filter))
            return found;
    return 0;
}

Timer* FindDueTimer(HWND filter)
{
    WindowSystemState& s = State();
    const DWORD now = GetTickCount();
    Timer* best = nullptr;
    DWORD bestOverdue = 0;
    for (Timer& t : s.timers) {
        if (filter && t.window != filter)
            continue;
        // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
        // now of 0x10 give 32.
        const DWORD elapsed = now - t.start;
        if (elapsed < t.elapse)
            continue;
        const DWORD overdue = elapsed - t.elapse;
        if (!best || overdue > bestOverdue) {
            best = &t;
            bestOverdue = overdue;
        }
    }
    return best;
}

// Milliseconds until the next timer is due; UINT32_MAX when there is none.
DWORD TimeToNextTimer()
{
    WindowSystemState& s = State();
    const DWORD now = GetTickCount();
    DWORD best = UINT32_MAX;
    for (const Timer& t : s.timers) {
        const DWORD elapsed = now - t.start;
        // A timer of 100 ms started 30 ms ago leaves 70. One already due gives 0 rather than an
        // underflowed difference.
        best = std::min<DWORD>(best, elapsed >= t.elapse ? 0 : t.elapse - elapsed);
    }
    return best;
}

// Hands each event straight to DeliverRawInput while the screen is being polled. It keeps nothing,
// so a fresh one per poll will do.
class InputPump : public screen::InputSink {
public:
    void Deliver(const screen::InputEvent& event) override { DeliverRawInput(event); }
};

// The single place where messages are picked, shared by peeking, getting and waiting. Each source
// is tried only when the ones before it had no match, with WM_QUIT between posted messages and
// input. With remove false the message stays available, though raw input may still be converted on
// the way.
bool Retrieve(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    WindowSystemState& s = State();
    UpdateCaretBlink();
    // Posted messages.
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (it->hwnd && !Find(it->hwnd))
            continue;
        if (!Matches(*it, window, filterMin, filterMax))
            continue;
        *msg = *it;
        if (remove)
            s.posted.erase(it);
        // GetMessageTime and GetMessagePos report these. Posted and input messages set them; quit,
        // paint and timer messages leave them alone.
        s.messageTime = msg->time;
        s.messagePos = msg->pt;
        return true;
    }
    // WM_QUIT belongs to no window: a window filter does not hold it back.
    if (s.quitPosted && InRange(WM_QUIT, filterMin, filterMax)) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = WPARAM(s.quitCode);
        StampMessage(*msg);
        if (remove)
            s.quitPosted = false;
        return true;
    }
    // Input, turned into messages in the order it happened.
    while (s.inputMessages.empty() && ConvertNextInput()) {}
    for (auto it = s.inputMessages.begin(); it != s.inputMessages.end(); ++it) {
        if (!Matches(it->msg, window, filterMin, filterMax))
            continue;
        *msg = it->msg;
        if (remove) {
            // Copied because the erase below ends the life of the element the iterator points to.
            const InputMessage taken = *it;
            s.inputMessages.erase(it);
            const UINT m = taken.msg.message;
            // Key state changes when the message is taken, not when the key is pressed, so a
            // program sees the state that belongs to the message it is handling. A mere peek
            // changes nothing.
            if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
                const uint8_t vk = uint8_t(taken.msg.wParam);
                const bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
                if (down) {
                    // The low bit toggles only when the key was up, so auto-repeat does not flip
                    // it. From 0x00 a press gives 0x81, repeats keep it, the release gives 0x01
                    // and the next press gives 0x80.
                    if (!(s.keyState[vk] & 0x80))
                        s.keyState[vk] ^= 0x01;
                    s.keyState[vk] |= 0x80;
                } else {
                    s.keyState[vk] &= 0x7F;
                }
                // Kept with its character so that TranslateMessage can turn this key into a
                // character message.
                s.lastKey = taken;
            } else if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
                // The button states travel with the message.
                const WPARAM keys = taken.msg.wParam;
                s.keyState[VK_LBUTTON] = (keys & MK_LBUTTON) ? 0x80 : 0;
                s.keyState[VK_RBUTTON] = (keys & MK_RBUTTON) ? 0x80 : 0;
                s.keyState[VK_MBUTTON] = (keys & MK_MBUTTON) ? 0x80 : 0;
            }
        }
        s.messageTime = msg->time;
        s.messagePos = msg->pt;
        return true;
    }
    if (InRange(WM_PAINT, filterMin, filterMax)) {
        // WM_PAINT is never stored; it is worked out from the windows' state. The remove flag
        // therefore has no effect, and the message returns until the window has been painted.
        if (HWND paint = FindWindowToPaint(s.desktop, window)) {
            *msg = MSG{};
            msg->hwnd = paint;
            msg->message = WM_PAINT;
            StampMessage(*msg);
            return true;
        }
    }
    if (InRange(WM_TIMER, filterMin, filterMax)) {
        if (Timer* t = FindDueTimer(window)) {
            *msg = MSG{};
            msg->hwnd = t->window;
            msg->message = WM_TIMER;
            msg->wParam = t->id;
            StampMessage(*msg);
            // A timer that fell behind fires once, and its next period starts now.
            if (remove)
                t->start = msg->time;
            return true;
        }
    }
    return false;
}

// A close asked by a signal comes in as the screen's window being closed.
bool PassOnCloseSignal()
{
    if (!TakeCloseSignal())
        return false;
    // Built as the same kind of event a screen delivers, so both ways of closing share one path.
    // The true result tells callers that there may now be something to retrieve.
    screen::InputEvent close;
    close.kind = screen::InputEvent::Kind::Quit;
    DeliverRawInput(close);
    return true;
}

void PollScreen(DWORD waitMs)
{
    if (PassOnCloseSignal())
        waitMs = 0;
    InputPump pump;
    State().screen->PollInput(pump, waitMs);
}

// A queue that never runs dry (a 10 ms timer, a window that keeps invalidating itself) must not
// keep a real screen from showing what was drawn and from reading its input.
void PollRealScreenNowAndThen()
{
    WindowSystemState& s = State();
    if (s.screen->IsHeadless())
        return;
    using namespace std::chrono;
    static steady_clock::time_point last;
    const auto now = steady_clock::now();
    // Limits the extra polling to once in 15 ms, so a busy loop does not poll for every message it
    // takes.
    if (now - last < milliseconds(15))
        return;
    last = now;
    PollScreen(0);
}

}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        // A copy, because the procedures called below may create or destroy windows and so change
        // the list. For the same reason each handle is checked just before its turn.
        const std::vector<HWND> tops = Find(State().desktop)->children;
        for (HWND h : tops)
            if (FindLive(h))
                SendMessage(h, message, wParam, lParam);
        return 0;
    }
    WindowRecord* w = Find(window);
    if (!w || !w->proc)
        return 0;
    WindowSystemState& s = State();
    // Counts how deeply sends are nested, which is what InSendMessage reports. The record w is not
    // touched after the call, as the procedure may have destroyed its window.
    ++s.sendDepth;
    const LRESULT result = w->proc(window, message, wParam, lParam);
    --State().sendDepth;
    return result;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        const std::vector<HWND> tops = Find(State().desktop)->children;
        for (HWND h : tops)
            if (FindLive(h))
                PostMessage(h, message, wParam, lParam);
        return TRUE;
    }
    // A window of 0 is accepted and queued. DispatchMessage drops such a message unless it is
    // WM_TIMER, so the loop that takes it has to handle it itself.
    if (window && !FindLive(window))
        return FALSE;
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    StampMessage(msg);
    State().posted.push_back(msg);
    return TRUE;
}

void PostQuitMessage(int16_t exitCode)
{
    WindowSystemState& s = State();
    // A flag rather than a queue entry: matching messages already posted come out first, and when
    // it is called twice before retrieval, the last exit code counts.
    s.quitPosted = true;
    s.quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg)
        return FALSE;
    PollRealScreenNowAndThen();
    if (Retrieve(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0))
        return TRUE;
    // Nothing was ready, so the screen is polled once without waiting, and the second try picks up
    // what that brought in.
    PollScreen(0);
    return Retrieve(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Returns TRUE once any message could be retrieved, and leaves it in place for the caller. FALSE
// comes only from a headless screen with nothing ready and no timer set.
BOOL WaitMessage()
{
    WindowSystemState& s = State();
    MSG msg;
    for (;;) {
        if (Retrieve(&msg, 0, 0, 0, false))
            return TRUE;
        if (PassOnCloseSignal())
            continue;
        const DWORD next = TimeToNextTimer();
        if (!s.screen->IsHeadless()) {
            // Waking at least once per blink period lets Retrieve update the caret on time;
            // without a caret the limit is one second. A timer due in 40 ms shortens either to 40.
            const DWORD wait = std::min<DWORD>(next, s.caretOwner ? s.caretBlinkTime : 1000);
            PollScreen(wait);
            continue;
        }
        // A headless screen gets no input of its own: only a timer can still come.
        if (next == UINT32_MAX)
            return FALSE;
        if (clock::IsFake())
            clock::AdvanceFakeClock(next);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(next));
    }
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return FALSE;
    PollRealScreenNowAndThen();
    for (;;) {
        // WM_QUIT is filled in like any other message, but the result is FALSE, which ends the
        // usual loop.
        if (Retrieve(msg, window, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        PollScreen(0);
        if (Retrieve(msg, window, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (!WaitMessage()) {
            // Headless with nothing left that could ever arrive: end the loop rather than hang.
            *msg = MSG{};
            msg->message = WM_QUIT;
            StampMessage(*msg);
            return FALSE;
        }
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    WindowSystemState& s = State();
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    const MSG& last = s.lastKey.msg;
    // Only the key message taken last can be translated, and only unchanged: window, message and
    // both parameters must all match. Keys that carry no character stop here too.
    if (last.hwnd != msg->hwnd || last.message != msg->message || last.wParam != msg->wParam ||
        last.lParam != msg->lParam || s.lastKey.character == 0)
        return FALSE;
    MSG ch = *msg;
    ch.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    ch.wParam = s.lastKey.character;
    // Cleared so that translating the same message again does not produce a second character.
    s.lastKey.character = 0;
    // The character comes next, before anything else already queued.
    s.posted.push_front(ch);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || (!msg->hwnd && msg->message != WM_TIMER))
        return 0;
    WindowSystemState& s = State();
    if (msg->message == WM_TIMER) {
        for (const Timer& t : s.timers) {
            if (t.window == msg->hwnd && t.id == msg->wParam && t.proc) {
                // Copied before the call because the callback may set or kill timers and change
                // the list. The return right after it means the loop never goes on over a changed
                // list.
                const TIMERPROC proc = t.proc;
                proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
                return 0;
            }
        }
        if (!msg->hwnd)
            return 0;
    }
    WindowRecord* w = Find(msg->hwnd);
    if (!w || !w->proc)
        return 0;
    // A message from the queue is not a sent one, even when a loop inside a sent message
    // dispatches it.
    const int32_t sendDepth = s.sendDepth;
    s.sendDepth = 0;
    const LRESULT result = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // Put back so that the send this loop may be running inside is counted again.
    State().sendDepth = sendDepth;
    if (msg->message == WM_PAINT) {
        // A window that ignored WM_PAINT would be asked again for ever.
        if (WindowRecord* after = Find(msg->hwnd);
            after && (!after->update.Empty() || after->framePending || after->internalPaint)) {
            // The window is looked up afresh because its procedure may have destroyed it. An empty
            // paint pair then stands in for the painting it did not do.
            PAINTSTRUCT ps;
            BeginPaint(msg->hwnd, &ps);
            EndPaint(msg->hwnd, &ps);
        }
    }
    return result;
}

BOOL InSendMessage() { return State().sendDepth > 0 ? TRUE : FALSE; }
DWORD GetMessageTime() { return State().messageTime; }
DWORD GetMessagePos()
{
    const POINT pt = State().messagePos;
    // x goes in the low word and y in the high one: x 10 and y 5 give 0x0005000A.
    return DWORD(MAKELONG(WORD(pt.x), WORD(pt.y)));
}

// ---- Timers ---------------------------------------------------------------------------------------

UINT SetTimer(HWND window, UINT id, UINT elapseMs, TIMERPROC proc)
{
    WindowSystemState& s = State();
    if (window && !FindLive(window))
        return 0;
    // With no window to receive WM_TIMER, only a callback could ever notice the timer.
    if (!window && !proc)
        return 0;
    // An elapse of 0 would be due at every look, so one millisecond is the least.
    const UINT elapse = std::max<UINT>(elapseMs, 1);
    if (window) {
        for (Timer& t : s.timers) {
            if (t.window == window && t.id == id) {
                // The same window and id reset the existing timer and restart its period, rather
                // than adding a second one.
                t.elapse = elapse;
                t.proc = proc;
                t.start = GetTickCount();
                // Zero reports failure, so a window timer with id 0 returns 1 instead.
                return id ? id : 1;
            }
        }
    }
    if (s.timers.size() >= kMaxTimers)
        return 0;
    Timer t;
    t.window = window;
    t.elapse = elapse;
    t.proc = proc;
    t.start = GetTickCount();
    if (window) {
        t.id = id;
    } else {
        // Windowless timers get an id of the system's choosing.
        UINT candidate = s.nextSystemTimerId;
        for (;;) {
            // Zero is skipped because SetTimer returns it for failure. The search must end, since
            // at most 31 timers can be holding ids at this point.
            if (candidate == 0)
                candidate = 1;
            const bool used = std::any_of(s.timers.begin(), s.timers.end(),
                                          [&](const Timer& o) { return !o.window && o.id == candidate; });
            if (!used)
                break;
            ++candidate;
        }
        t.id = candidate;
        // Moving past the id just given keeps it from being handed out again right after its timer
        // is killed.
        s.nextSystemTimerId = UINT(candidate + 1);
    }
    s.timers.push_back(t);
    return window ? (id ? id : 1) : t.id;
}

BOOL KillTimer(HWND window, UINT id)
{
    WindowSystemState& s = State();
    // A windowless timer is named by window 0 and the id SetTimer returned. As WM_TIMER is only
    // made on retrieval, killing a timer leaves none of its own messages waiting.
    const auto it = std::find_if(s.timers.begin(), s.timers.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == s.timers.end())
        return FALSE;
    s.timers.erase(it);
    return TRUE;
}

}  // namespace win

namespace win::user {

void KillTimersOf(HWND window)
{
    auto& timers = State().timers;
    // remove_if moves the timers to keep to the front in their order, and erase cuts off the rest.
    // Pointers into the list are no longer valid afterwards.
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
                 timers.end());
}

}  // namespace win::user
