/*
 * Shares a fixed table of slots among owners that want timer ticks. Start ties a free slot to an
 * owner and a system timer; the system then calls TimerProc, which passes the timer's id to Tick,
 * and Tick finds the slot and calls the owner's OnTimer. A slot is free exactly while its owner is
 * null, so Stop clears the owner, and a client's destructor stops whatever it still holds.
 */
#include "core/timer_service.h"

#include <memory>

#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {

std::unique_ptr<TimerService>& ServiceHolder()
{
    static std::unique_ptr<TimerService> service;
    return service;
}

}  // namespace

TimerClient::~TimerClient()
{
    // Existing rather than Instance, so that destroying a client that never used a timer does not
    // create the service.
    if (TimerService* service = TimerService::Existing())
        service->StopAllOf(this);
}

TimerService& TimerService::Instance()
{
    auto& holder = ServiceHolder();
    // The constructor is private, so std::make_unique could not be used here.
    if (!holder)
        holder.reset(new TimerService());
    return *holder;
}

TimerService* TimerService::Existing() { return ServiceHolder().get(); }

TimerService::~TimerService()
{
    // At the end of the run the window system may already be gone, and with it every timer.
    if (!win::user::IsWindowSystemStarted())
        return;
    for (Slot& slot : slots_)
        if (slot.systemTimerId != -1)
            win::KillTimer(0, win::UINT(slot.systemTimerId));
}

int16_t TimerService::Start(TimerClient* owner, uint32_t elapseMs, bool oneShot)
{
    if (!owner)
        return 0;  // an owner-less slot would count as free
    for (int16_t number = 1; number <= kSlotCount; ++number) {
        Slot& slot = At(number);
        if (slot.owner)
            continue;
        // The system timer is made before the slot is filled, so a failure has nothing to undo.
        const win::UINT id = win::SetTimer(0, 0, win::UINT(elapseMs), &TimerService::TimerProc);
        if (id == 0)
            return 0;
        slot.owner = owner;
        slot.elapse = elapseMs;
        slot.oneShot = oneShot ? 1 : 0;
        slot.active = 1;
        slot.paused = 0;
        slot.systemTimerId = int32_t(id);
        return number;
    }
    return 0;
}

void TimerService::Stop(int16_t number)
{
    if (!IsSlotNumber(number))
        return;
    // Start hands out the lowest free number again, so an owner should forget a number once
    // stopped: used later, it may stop another owner's timer.
    Slot& slot = At(number);
    if (slot.systemTimerId != -1)
        win::KillTimer(0, win::UINT(slot.systemTimerId));
    slot.systemTimerId = -1;
    slot.active = 0;
    slot.owner = nullptr;
}

void TimerService::StopAllOf(const TimerClient* owner)
{
    if (!owner)
        return;
    for (int16_t number = 1; number <= kSlotCount; ++number)
        if (At(number).owner == owner)
            Stop(number);
}

void TimerService::Pause(int16_t number)
{
    // The system timer keeps running and Tick drops its calls, so Resume keeps the old rhythm:
    // with 1000 ms, resuming 300 ms after a beat gives a tick about 700 ms later.
    if (IsSlotNumber(number) && At(number).active)
        At(number).paused = 1;
}

bool TimerService::Resume(int16_t number)
{
    if (!IsSlotNumber(number) || !At(number).active)
        return false;
    At(number).paused = 0;
    return true;
}

bool TimerService::IsActive(int16_t number) const { return IsSlotNumber(number) && At(number).active; }

TimerClient* TimerService::Owner(int16_t number) const { return IsSlotNumber(number) ? At(number).owner : nullptr; }

// Stop leaves the interval in place, so a stopped slot still answers its last one, and a slot
// never started answers 1000.
uint32_t TimerService::Elapse(int16_t number) const { return IsSlotNumber(number) ? At(number).elapse : 0; }

bool TimerService::IsPaused(int16_t number) const { return IsSlotNumber(number) && At(number).paused; }

void TimerService::Tick(win::UINT systemTimerId)
{
    for (int16_t number = 1; number <= kSlotCount; ++number) {
        Slot& slot = At(number);
        if (slot.systemTimerId == -1 || win::UINT(slot.systemTimerId) != systemTimerId)
            continue;
        // Returning before the one-shot Stop keeps a paused one-shot armed; it fires on the first
        // beat after Resume.
        if (!slot.active || slot.paused)
            return;
        // Copied first because Stop clears slot.owner. Stopping before the call lets OnTimer start
        // a new timer, perhaps in this same slot, without it being stopped afterwards.
        TimerClient* owner = slot.owner;
        if (slot.oneShot)
            Stop(number);
        owner->OnTimer(number);
        return;
    }
}

void TimerService::TimerProc(win::HWND, win::UINT, win::UINT id, win::DWORD)
{
    if (TimerService* service = Existing())
        service->Tick(id);
}
