/*
 * Turns screen sizes into layout choices and forwards timing and error-mode calls to the system.
 * The height limits are tested in ascending order, so 600 gives class 2.
 */
#include "core/system_wrappers.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/dos_files.h"

int16_t ScreenClassForHeight(int32_t height)
{
    if (height < 480)
        return 0;
    if (height < 600)
        return 1;
    if (height < 768)
        return 2;
    return 3;
}

int16_t ControlGapForWidth(int32_t width) { return width < 800 ? 3 : 4; }

uint32_t GetTickTime() { return win::GetTickCount(); }

void SetCriticalErrorMode() { win::SetErrorMode(win::SEM_FAILCRITICALERRORS); }
