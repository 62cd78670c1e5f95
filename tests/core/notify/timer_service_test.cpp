// The timer service's slots on the fake clock: ticks when due, one-shot and periodic, pause and
// resume, all sixteen slots, refusals, and owners that go away.
#include <functional>
#include <memory>
#include <vector>

#include "core/timer_service.h"
#include "notify_fixture.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace notifytest {
namespace {

using win::clock::AdvanceFakeClock;
using win::user::PumpUntilIdle;

// Records the tick before calling onTick, so a handler that looks at ticks already finds the
// current slot there.
class CountingClient : public TimerClient {
public:
    void OnTimer(int16_t slot) override
    {
        ticks.push_back(slot);
        if (onTick)
            onTick(slot);
    }
    std::vector<int16_t> ticks;
    std::function<void(int16_t)> onTick;
};

// Moving the clock delivers nothing by itself; ticks reach their owners inside the pump. Tests
// that count periodic ticks wait one period at a time instead of expecting several ticks from one
// long wait.
void Wait(win::DWORD ms)
{
    AdvanceFakeClock(ms);
    PumpUntilIdle();
}

using TimerServiceTest = NotifyFixture;

TEST_F(TimerServiceTest, APeriodicTimerTicksWhenDueUntilStopped)
{
    TimerService& service = TimerService::Instance();
    EXPECT_EQ(&service, &TimerService::Instance());
    CountingClient client;
    const int16_t slot = service.Start(&client, 100, false);
    // The service is shared by the tests, so getting slot 1 relies on TearDown having stopped
    // whatever the previous test started.
    ASSERT_EQ(slot, 1);
    EXPECT_TRUE(service.IsActive(slot));
    EXPECT_EQ(service.Owner(slot), &client);
    EXPECT_EQ(service.Elapse(slot), 100u);
    // Checks both sides of the due time: nothing at 99 ms, the first tick at 100 ms. The two
    // further waits bring ticks at 200 and 300 ms, three in all.
    Wait(99);
    EXPECT_TRUE(client.ticks.empty());
    Wait(1);
    EXPECT_EQ(client.ticks, (std::vector<int16_t>{1}));
    Wait(100);
    Wait(100);
    EXPECT_EQ(client.ticks.size(), 3u);
    service.Stop(slot);
    EXPECT_FALSE(service.IsActive(slot));
    EXPECT_EQ(service.Owner(slot), nullptr);
    Wait(1000);
    EXPECT_EQ(client.ticks.size(), 3u);
}

TEST_F(TimerServiceTest, AllSixteenSlotsRunAndASeventeenthIsRefused)
{
    TimerService& service = TimerService::Instance();
    std::vector<std::unique_ptr<CountingClient>> clients;
    // Start takes the lowest free slot, so the nth start gets slot n. The periods run from 10 to
    // 160 ms, which makes the 160 ms wait below just long enough for slot 16 to tick once.
    for (int16_t n = 1; n <= 16; ++n) {
        clients.push_back(std::make_unique<CountingClient>());
        EXPECT_EQ(service.Start(clients.back().get(), win::UINT(10 * n), false), n);
    }
    CountingClient extra;
    EXPECT_EQ(service.Start(&extra, 10, false), 0);
    for (int16_t n = 1; n <= 16; ++n)
        EXPECT_EQ(service.Owner(n), clients[size_t(n - 1)].get());
    // Each slot ticks at its own period and reaches its own owner with its own number.
    Wait(160);
    for (int16_t n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        // Only the presence of a tick and its slot number are checked, not the count, since the
        // short periods have come due many times within the single wait.
        ASSERT_FALSE(clients[size_t(n - 1)]->ticks.empty());
        EXPECT_EQ(clients[size_t(n - 1)]->ticks.front(), n);
    }
    EXPECT_TRUE(extra.ticks.empty());
    // A freed slot is the one the next start takes.
    service.Stop(5);
    EXPECT_EQ(service.Start(&extra, 10, false), 5);
}

TEST_F(TimerServiceTest, AOneShotTicksOnceAndIsFreeByTheTimeItsOwnerHearsIt)
{
    TimerService& service = TimerService::Instance();
    CountingClient client;
    // Starts as true so that the check below also fails if the tick never arrives.
    bool activeDuringTick = true;
    client.onTick = [&](int16_t slot) { activeDuringTick = service.IsActive(slot); };
    const int16_t slot = service.Start(&client, 50, true);
    ASSERT_NE(slot, 0);
    Wait(50);
    Wait(50);
    Wait(500);
    EXPECT_EQ(client.ticks, (std::vector<int16_t>{slot}));
    EXPECT_FALSE(activeDuringTick);
    EXPECT_EQ(service.Owner(slot), nullptr);
}

TEST_F(TimerServiceTest, PausedTicksAreDroppedNotDeliveredOnResume)
{
    TimerService& service = TimerService::Instance();
    CountingClient client;
    const int16_t slot = service.Start(&client, 100, false);
    Wait(100);
    ASSERT_EQ(client.ticks.size(), 1u);
    service.Pause(slot);
    EXPECT_TRUE(service.IsPaused(slot));
    EXPECT_TRUE(service.IsActive(slot));
    // The timer came due at 200 and 300 ms while paused, and both ticks are lost. A paused slot
    // still counts as active and keeps its number.
    Wait(100);
    Wait(100);
    EXPECT_EQ(client.ticks.size(), 1u);
    EXPECT_TRUE(service.Resume(slot));
    // Pumps without moving the clock: a tick held back during the pause would show up here. The
    // next one comes at 400 ms, a full period later.
    PumpUntilIdle();
    EXPECT_EQ(client.ticks.size(), 1u);
    Wait(100);
    EXPECT_EQ(client.ticks.size(), 2u);
    // Pausing and resuming a stopped slot does nothing.
    service.Stop(slot);
    service.Pause(slot);
    EXPECT_FALSE(service.IsPaused(slot));
    EXPECT_FALSE(service.Resume(slot));
}

TEST_F(TimerServiceTest, SlotNumbersOutsideTheRangeDoNothing)
{
    TimerService& service = TimerService::Instance();
    CountingClient client;
    const int16_t slot = service.Start(&client, 10, false);
    ASSERT_EQ(slot, 1);
    // Zero is also what Start answers on refusal, so passing a failed start's result on to these
    // calls is harmless. 17 is one past the last slot. Slot 1 runs meanwhile to show that no bad
    // number is mapped onto a live slot.
    for (int16_t bad : {int16_t(0), int16_t(17), int16_t(-1), int16_t(32767)}) {
        SCOPED_TRACE(bad);
        service.Stop(bad);
        service.Pause(bad);
        EXPECT_FALSE(service.Resume(bad));
        EXPECT_FALSE(service.IsActive(bad));
        EXPECT_EQ(service.Owner(bad), nullptr);
    }
    EXPECT_TRUE(service.IsActive(slot));
    EXPECT_FALSE(service.IsPaused(slot));
    Wait(10);
    EXPECT_EQ(client.ticks.size(), 1u);
}

TEST_F(TimerServiceTest, AFailedSystemTimerLeavesTheSlotFree)
{
    TimerService& service = TimerService::Instance();
    // Use up every timer the window system has.
    const auto noop = [](win::HWND, win::UINT, win::UINT, win::DWORD) {};
    std::vector<win::UINT> hogs;
    // SetTimer answers 0 once no timer is left, which ends the loop.
    while (const win::UINT id = win::SetTimer(0, 0, 1000, noop))
        hogs.push_back(id);
    ASSERT_FALSE(hogs.empty());
    CountingClient client;
    EXPECT_EQ(service.Start(&client, 10, false), 0);
    EXPECT_EQ(service.Owner(1), nullptr);
    EXPECT_FALSE(service.IsActive(1));
    // Giving back a single system timer is enough for the next start to succeed, and it gets slot
    // 1, so the failed attempt did not use up a slot.
    win::KillTimer(0, hogs.back());
    EXPECT_EQ(service.Start(&client, 10, false), 1);
    // Leaves out the last id, which was killed above and may since have been given to the
    // service's own timer.
    for (size_t i = 0; i + 1 < hogs.size(); ++i)
        win::KillTimer(0, hogs[i]);
}

TEST_F(TimerServiceTest, AnOwnerlessStartIsRefused)
{
    // A tick needs an owner to go to, so a null one is turned down with 0 and slot 1 stays free.
    EXPECT_EQ(TimerService::Instance().Start(nullptr, 10, false), 0);
    EXPECT_EQ(TimerService::Instance().Owner(1), nullptr);
}

TEST_F(TimerServiceTest, StopAllOfAndADestroyedOwnerFreeTheirSlots)
{
    TimerService& service = TimerService::Instance();
    CountingClient keeper;
    CountingClient first;
    EXPECT_EQ(service.Start(&first, 10, false), 1);
    EXPECT_EQ(service.Start(&keeper, 10, false), 2);
    // The first client now holds slots 1 and 3 with the keeper's slot 2 between them, so StopAllOf
    // has to go by owner and not by a run of slots.
    EXPECT_EQ(service.Start(&first, 20, false), 3);
    service.StopAllOf(&first);
    EXPECT_FALSE(service.IsActive(1));
    EXPECT_TRUE(service.IsActive(2));
    EXPECT_FALSE(service.IsActive(3));

    auto leaving = std::make_unique<CountingClient>();
    // The leaving client fills the gaps at 1 and 3, one periodic and one one-shot, so destruction
    // is checked for both kinds.
    EXPECT_EQ(service.Start(leaving.get(), 10, false), 1);
    EXPECT_EQ(service.Start(leaving.get(), 10, true), 3);
    leaving.reset();  // a tick after this would reach freed memory
    EXPECT_FALSE(service.IsActive(1));
    EXPECT_FALSE(service.IsActive(3));
    Wait(10);
    EXPECT_EQ(keeper.ticks, (std::vector<int16_t>{2}));
    EXPECT_TRUE(first.ticks.empty());
}

TEST_F(TimerServiceTest, AnOwnerMayStopItselfAndStartAnotherFromItsTick)
{
    TimerService& service = TimerService::Instance();
    CountingClient client;
    int16_t restarted = 0;
    client.onTick = [&](int16_t slot) {
        // Only the first tick restarts the timer. Stop has to come before Start, or slot 1 would
        // still be taken and the new timer would land in slot 2.
        if (restarted == 0) {
            service.Stop(slot);
            restarted = service.Start(&client, 30, false);
        }
    };
    ASSERT_EQ(service.Start(&client, 10, false), 1);
    Wait(10);
    EXPECT_EQ(restarted, 1);  // the freed slot is taken again, now at 30 ms
    Wait(10);
    Wait(10);
    // The new 30 ms period counts from the restart at 10 ms, so nothing is due at 20 or 30 ms and
    // the second tick comes at 40 ms.
    EXPECT_EQ(client.ticks.size(), 1u);
    Wait(10);
    EXPECT_EQ(client.ticks, (std::vector<int16_t>{1, 1}));
}

}  // namespace
}  // namespace notifytest
