// The texts of durations and dates in fields: the plain forms the record base shows and reads
// until the preference-driven forms of the date and duration texts replace them.
//
// Durations: the minutes in a unit with two decimals and the unit letter (m, h, d, w, M);
// days, weeks and months count the working lengths of the global preferences (by default
// 480, 2400 and 10080 minutes).
// Dates: month/day/year with the time of day, "3/16/79 08:00"; a year of two digits is
// 1980 to 2079.
#pragma once

#include "calendar/date_time.h"
#include "calendar/duration_text.h"   // MinutesPerDurationUnit

#include <cstdint>

void FormatDurationText(int32_t minutes, int16_t unit, char* out, int16_t size);
// Reads a number with an optional unit letter; the unit read (or `unit` when none) is given
// back in unit. Answers the characters used, -1 when no duration could be read.
int16_t ParseDurationText(const char* text, int16_t& unit, int32_t& minutes);

void FormatDateText(DateTime date, char* out, int16_t size);
// Answers the characters used, -1 when the text is not a date; timeGiven tells whether a time
// of day was typed.
int16_t ParseDateText(const char* text, DateTime& date, bool& timeGiven);
