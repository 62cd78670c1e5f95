// Timers on the fake clock: they fire only when the clock has passed them.
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;

using TimerTest = WindowSystemTest;

// Counts over the whole log. The tests here do not clear it between steps, so their expected
// numbers are running totals.
int CountTimers(HWND window, UINT id)
{
    int n = 0;
    for (const Recorded& r : MessageLog::Of(window, WM_TIMER))
        if (r.wParam == id)
            ++n;
    return n;
}

// The clock moves only by AdvanceFakeClock, so the edges are exact: nothing at 9, the first tick
// at 10, nothing new at 15, the second at 20.
TEST_F(TimerTest, WindowTimerFiresOnlyWhenTheClockPassesIt)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    ASSERT_NE(SetTimer(frame, 6512, 10, nullptr), 0);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 6512), 0);
    clock::AdvanceFakeClock(9);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 6512), 0);
    clock::AdvanceFakeClock(1);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 6512), 1);
    // Periodic: the next one a period later, not before.
    clock::AdvanceFakeClock(5);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 6512), 1);
    clock::AdvanceFakeClock(5);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 6512), 2);
}

TEST_F(TimerTest, ALateTimerFiresOnceNotOncePerMissedPeriod)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    SetTimer(frame, 1, 10, nullptr);
    // A hundred periods pass before the first pump, yet only one WM_TIMER is due.
    clock::AdvanceFakeClock(1000);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 1), 1);
}

TEST_F(TimerTest, KilledTimerStopsAndKillingInsideTheTickWorks)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    MessageLog::OnMessage() = [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // The timer is removed while its own message is being handled. A second full period then
        // brings no tick, and KillTimer from outside finds nothing left to kill.
        if (m == WM_TIMER)
            KillTimer(h, w);  // a one-shot in effect
        return std::nullopt;
    };
    SetTimer(frame, 6677, 10, nullptr);
    clock::AdvanceFakeClock(10);
    user::PumpUntilIdle();
    clock::AdvanceFakeClock(10);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 6677), 1);
    EXPECT_FALSE(KillTimer(frame, 6677));
}

TEST_F(TimerTest, SettingTheSameTimerAgainRestartsIt)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    SetTimer(frame, 2, 10, nullptr);
    clock::AdvanceFakeClock(8);
    // Setting it at 8 moves the due time from 10 to 18. At 16 the old timer would have fired; the
    // restarted one fires only after the last 2.
    SetTimer(frame, 2, 10, nullptr);
    clock::AdvanceFakeClock(8);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 2), 0);
    clock::AdvanceFakeClock(2);
    user::PumpUntilIdle();
    EXPECT_EQ(CountTimers(frame, 2), 1);
}

// The timer procedure is a plain function and cannot capture, so it reports through this static
// list. The list outlives a test, so its user clears it first.
std::vector<UINT>& CallbackIds()
{
    static std::vector<UINT> ids;
    return ids;
}

void TimerCallback(HWND window, UINT message, UINT id, DWORD)
{
    EXPECT_EQ(window, 0);
    EXPECT_EQ(message, WM_TIMER);
    CallbackIds().push_back(id);
}

TEST_F(TimerTest, WindowlessTimerCallsItsProcedureWithTheSystemsId)
{
    CallbackIds().clear();
    // An id of 0 is passed both times; the returned value is the one to use for the callback and
    // for KillTimer.
    const UINT first = SetTimer(0, 0, 50, TimerCallback);
    const UINT second = SetTimer(0, 0, 100, TimerCallback);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    clock::AdvanceFakeClock(50);
    user::PumpUntilIdle();
    EXPECT_EQ(CallbackIds(), std::vector<UINT>{first});
    clock::AdvanceFakeClock(50);
    user::PumpUntilIdle();
    // At 100 the first timer fires a second time and the second for the first time: 1 + 2 = 3
    // calls. Their order is not checked.
    ASSERT_EQ(CallbackIds().size(), 3u);
    EXPECT_TRUE(KillTimer(0, first));
    EXPECT_TRUE(KillTimer(0, second));
    // No window and no procedure: nothing to deliver to.
    EXPECT_EQ(SetTimer(0, 0, 10, nullptr), 0);
}

TEST_F(TimerTest, TimersRunOutAndDieWithTheirWindow)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    UINT made = 0;
    for (UINT id = 1; id <= 40; ++id)
        if (SetTimer(frame, id, 10, nullptr))
            ++made;
    // 32 timers is the limit for the whole system, not per window: the windowless timer below is
    // refused while this frame holds them all.
    EXPECT_EQ(made, 32u);
    EXPECT_EQ(SetTimer(0, 0, 10, TimerCallback), 0);  // a failure is reported, not hidden
    DestroyWindow(frame);
    // Destroying the frame has freed its timers. The refusal on the next line is therefore due to
    // the dead window, not to a full table.
    EXPECT_NE(SetTimer(0, 0, 10, TimerCallback), 0);
    EXPECT_EQ(SetTimer(frame, 1, 10, nullptr), 0);  // not for a window that is gone
}

}  // namespace
}  // namespace usertest
