/*
 * Gives the hook's optional steps empty defaults and runs timers on the hooked window.
 */
#include "core/window_hook.h"

#include "platform/user/user.h"

void WindowHook::Setup(win::HWND) {}

void WindowHook::OnTimer(const Event&) {}

bool WindowHook::StartTimer(uint16_t timerId, uint16_t milliseconds)
{
    // Without a window SetTimer would ignore timerId and choose an id of its own.
    if (hookWindow_ == 0)
        return false;
    return win::SetTimer(hookWindow_, timerId, milliseconds, nullptr) != 0;
}

void WindowHook::StopTimer(uint16_t timerId)
{
    if (hookWindow_ != 0)
        win::KillTimer(hookWindow_, timerId);
}
