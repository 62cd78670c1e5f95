// The one clock of the platform layer. On screen it is real time (milliseconds since the
// layer started); tests switch to a fake clock that moves only when the test advances it, so
// timers and double-click timing are tested without sleeping.
#pragma once

#include "platform/kernel/win_types.h"

namespace win {

DWORD GetTickCount();

namespace clock {
void UseFakeClock(DWORD startMs = 0);  // from now on GetTickCount returns fake time
void AdvanceFakeClock(DWORD ms);       // no effect on the real clock
void UseRealClock();
bool IsFake();
}  // namespace clock

}  // namespace win
