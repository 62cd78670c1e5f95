/*
 * Counts milliseconds from the first use of the shared state, or returns a settable count while
 * the fake clock is on.
 */
#include "platform/kernel/clock.h"

#include <chrono>

namespace win {
namespace {

struct ClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool fake = false;
    DWORD fakeNow = 0;
};

ClockState& State()
{
    static ClockState state;
    return state;
}

}  // namespace

DWORD GetTickCount()
{
    ClockState& s = State();
    if (s.fake)
        return s.fakeNow;
    auto elapsed = std::chrono::steady_clock::now() - s.start;
    // The cast to DWORD wraps the count to 0 after 2^32 ms, about 49.7 days.
    return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

namespace clock {

void UseFakeClock(DWORD startMs)
{
    State().fake = true;
    State().fakeNow = startMs;
}

// UseFakeClock overwrites whatever was added before it.
void AdvanceFakeClock(DWORD ms) { State().fakeNow += ms; }

void UseRealClock() { State().fake = false; }

bool IsFake() { return State().fake; }

}  // namespace clock
}  // namespace win
