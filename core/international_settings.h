// The international settings of WIN.INI's [intl] section, read once and cached. A reader
// answers its cached value unless called with refresh set, or before anything was read;
// then it reads WIN.INI again. A key that is missing (or empty, for the texts and
// characters) gives Windows' default.
#pragma once

#include <cstdint>

char GetDecimalSeparator(bool refresh = false);
char GetThousandSeparator(bool refresh = false);
char GetListSeparator(bool refresh = false);
// Copies the currency symbol (at most 5 characters) into buffer, cut to size - 1 characters.
void GetCurrencySymbol(char* buffer, int16_t size, bool refresh = false);
char GetDateSeparator(bool refresh = false);
char GetTimeSeparator(bool refresh = false);
// True when "iMeasure" is 0.
bool IsMetricMeasure(bool refresh = false);
// 0 the 12-hour clock, 1 the 24-hour clock.
int16_t GetTimeFormat(bool refresh = false);
// 0 month-day-year, 1 day-month-year, 2 year-month-day.
int16_t GetDateOrder(bool refresh = false);
int16_t GetCurrencyFormat(bool refresh = false);
int16_t GetNegativeCurrencyFormat(bool refresh = false);

// Marks every cached value as not yet read (a changed WIN.INI is then read on the next call).
void ForgetInternationalSettings();
