// The calendar arithmetic of report periods (hours, days, weeks, months, quarters, years), in
// minutes since 1 January 1980 00:00. Weeks begin on the time axis's Week Start, quarters and
// years on its Fiscal Year Start.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>

// The start of the period of the unit (1 Hour .. 6 Year) that holds t; t itself when t is
// negative or the unit is none of these.
DateTime AlignToPeriodStart(DateTime t, int16_t unit);
// The length in minutes of the period of the unit that begins at start.
int32_t PeriodLength(DateTime start, int16_t unit);
