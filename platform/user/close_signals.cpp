#include "platform/user/close_signals.h"

#include <csignal>

namespace win::user {

namespace {

volatile std::sig_atomic_t g_asked = 0;   // a signal asked to close
volatile std::sig_atomic_t g_taken = 0;   // the loop has passed the request on

extern "C" void OnCloseSignal(int number)
{
    if (g_asked) {
        // Asked again: whatever the program is waiting for, it ends now, by the signal.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    g_asked = 1;
}

}  // namespace

void InstallCloseSignals()
{
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool CloseSignalPending() { return g_asked && !g_taken; }

bool TakeCloseSignal()
{
    if (!CloseSignalPending())
        return false;
    g_taken = 1;
    return true;
}

}  // namespace win::user
