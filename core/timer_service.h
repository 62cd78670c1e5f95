// Periodic and one-shot ticks that are not bound to a window: one application-wide service with
// 16 slots, each served by a windowless system timer that calls the service's own timer
// procedure. Owners carry the TimerClient mix-in and get their ticks through OnTimer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/kernel/win_types.h"

class TimerClient {
public:
    virtual void OnTimer(int16_t slot) = 0;

protected:
    TimerClient() = default;
    // Stops every timer of the owner still running, so that no tick reaches a destroyed owner.
    virtual ~TimerClient();
    TimerClient(const TimerClient&) = default;
    TimerClient& operator=(const TimerClient&) = default;
};

class TimerService {
public:
    static constexpr int16_t kSlotCount = 16;

    // The service, made on first use; it lives for the rest of the run.
    static TimerService& Instance();
    // The service when it has been made, else null (does not make it).
    static TimerService* Existing();

    virtual ~TimerService();
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // Takes the first free slot and starts a system timer for it. The slot number (1..16), or 0
    // when every slot is taken, the owner is null or the system timer could not be made; in
    // the last case the slot stays free.
    int16_t Start(TimerClient* owner, uint32_t elapseMs, bool oneShot);
    void Stop(int16_t slot);
    void StopAllOf(const TimerClient* owner);
    // Ticks of a paused slot are dropped, not kept for Resume.
    void Pause(int16_t slot);
    bool Resume(int16_t slot);  // whether the slot is active
    bool IsActive(int16_t slot) const;

    // What a slot holds now, for views that show it and for tests.
    TimerClient* Owner(int16_t slot) const;
    uint32_t Elapse(int16_t slot) const;
    bool IsPaused(int16_t slot) const;

private:
    struct Slot {
        TimerClient* owner = nullptr;
        uint32_t elapse = 1000;
        uint8_t active = 0;
        uint8_t paused = 0;
        uint8_t oneShot = 0;
        // The system's id (any 16-bit value, 0xFFFF included) or -1 when none runs.
        int32_t systemTimerId = -1;
    };

    TimerService() = default;
    static bool IsSlotNumber(int16_t slot) { return slot >= 1 && slot <= kSlotCount; }
    Slot& At(int16_t slot) { return slots_[std::size_t(slot - 1)]; }
    const Slot& At(int16_t slot) const { return slots_[std::size_t(slot - 1)]; }
    void Tick(win::UINT systemTimerId);
    static void TimerProc(win::HWND window, win::UINT message, win::UINT id, win::DWORD time);

    std::array<Slot, kSlotCount> slots_{};
};
