// WindowHook: the mix-in every window and dialog class of the program carries. It sees each
// message before the class library does (HookMessage; non-zero = handled), keeps the window
// handle and an optional background brush, and runs the window's own timers, whose WM_TIMER
// messages come back through the hook to OnTimer.
#pragma once

#include <cstdint>

#include "core/private_heaps.h"
#include "platform/classlib/event.h"
#include "platform/classlib/event_context.h"
#include "platform/kernel/win_types.h"

// The windows that carry the hook (dialogs, panes, buttons) live on the general heap.
class WindowHook : public GeneralHeapObject {
public:
    WindowHook() = default;
    virtual ~WindowHook() = default;
    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;

    // Called once by the owning class after its window exists.
    virtual void Setup(win::HWND window);
    // Non-zero: the message has been handled and goes no further.
    virtual long HookMessage(const Event& event) = 0;
    virtual void OnTimer(const Event& event);
    // Two spare queries for panes of the views; both answer 0 here.
    virtual long SpareQueryOne() { return 0; }
    virtual long SpareQueryTwo() { return 0; }

    // A timer of the hooked window, without a procedure: WM_TIMER arrives as a message.
    bool StartTimer(uint16_t timerId, uint16_t milliseconds);
    void StopTimer(uint16_t timerId);

    win::HWND HookWindow() const { return hookWindow_; }
    void SetHookWindow(win::HWND window) { hookWindow_ = window; }
    int16_t BackgroundFlag() const { return backgroundFlag_; }
    win::HBRUSH BackgroundBrush() const { return backgroundBrush_; }
    void SetBackgroundFlag(int16_t flag) { backgroundFlag_ = flag; }
    void SetBackgroundBrush(win::HBRUSH brush) { backgroundBrush_ = brush; }
    // Back to the state before the window existed (handle 0); destructors call it.
    void ResetHook() { hookWindow_ = 0; }

private:
    int16_t backgroundFlag_ = 0;
    win::HWND hookWindow_ = 0;
    win::HBRUSH backgroundBrush_ = 0;
};

// The dispatch rule of every window class of the program: the class's HookMessage first; a
// non-zero result is the message's result, zero passes the message on to the class library.
inline long HookedDispatch(WindowHook& hook, EventContext& context, const Event& event)
{
    const long hooked = hook.HookMessage(event);
    return hooked != 0 ? hooked : context.EventContext::Dispatch(event);
}
