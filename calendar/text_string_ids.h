// Ids of the date, time and duration texts in the string table (res/texts.rc).
#pragma once

#include <cstdint>

namespace text_strings {
// Full month names, January (0) to December (11); short month names; weekday names, Sunday (0)
// to Saturday (6); short weekday names.
constexpr uint16_t FirstMonthName = 220;
constexpr uint16_t FirstShortMonthName = 232;
constexpr uint16_t FirstDayName = 244;
constexpr uint16_t FirstShortDayName = 251;

// Names of the date and time forms offered by the preferences.
constexpr uint16_t DateFormatMonthDayYear = 34;
constexpr uint16_t DateFormatDayMonthYear = 35;
constexpr uint16_t DateFormatYearMonthDay = 36;
constexpr uint16_t TimeFormat12Hour = 43;
constexpr uint16_t TimeFormat24Hour = 44;

// Words and separators of the time and date texts.
constexpr uint16_t DisplayAmWord = 1712;
constexpr uint16_t DisplayPmWord = 1713;
constexpr uint16_t TimeSeparator24 = 6048;
constexpr uint16_t DateSeparator = 6049;
constexpr uint16_t TimeSeparator24H = 6050;
constexpr uint16_t TimeSeparator12 = 6051;
constexpr uint16_t ParserAmWord = 6052;
constexpr uint16_t ParserPmWord = 6053;

// The duration unit letters, minute to month.
constexpr uint16_t DurationUnitLetters = 1736;

// Refusal of a typed time of day.
constexpr uint16_t NotAValidTime = 1709;
}  // namespace text_strings
