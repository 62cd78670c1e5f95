// Where a task's work can start when a date falls at the end of a working period (or in
// non-working time before the next one).
#pragma once

#include <cstdint>

enum class WorkStartRule : uint8_t {
    // Remaining work starts in the next working minute: a start is never shown at the end of
    // a period that the work does not use.
    NextWorkingInstant,
    // A date at the end of a working period is kept: for a start the user typed (an entered
    // actual start, a dependency date, a resume date), which stays where it was typed.
    KeepsPeriodEnd,
};
