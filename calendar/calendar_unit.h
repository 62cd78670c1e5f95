// The units in which dates are stepped and measured beyond working minutes.
#pragma once

#include <cstdint>

enum CalendarUnit : int16_t {
    UnitMinute = 0,   // working minutes
    UnitHour = 1,     // clock hours that hold working time
    UnitDay = 2,      // working days
    UnitWeek = 3,     // seven-day windows with a working day
    UnitMonth = 4,    // calendar months with a working day
    UnitQuarter = 5,  // runs of three months with a working day
    UnitYear = 6,     // runs of twelve months with a working day
};

constexpr bool IsValidCalendarUnit(int16_t unit) { return unit >= UnitMinute && unit <= UnitYear; }
