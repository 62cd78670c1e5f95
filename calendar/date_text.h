// The texts of dates and times: month and weekday names, dates, times and date-times shown in
// the order and clock of the global preferences or in the fixed exchange forms of text files
// and databases, and the parsing of typed dates and times back into DateTime values.
//
// The names, am/pm words and separators come from the string table; LoadDateTimeNames reads
// them at start-up (the first call of any operation here reads them when that has not been
// done yet). A translated string table thus changes both the names shown and the month words
// the parser accepts.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>

class String;

// The in-value of the day (or DateTime) that makes ParseDate and ParseDateTimeEx strict: a
// word of one letter is then never taken for a month.
inline constexpr int32_t kStrictDateParse = -99999;

// The time of day of an empty time field in the calendar editor, and of a refused time.
inline constexpr int16_t kNoTimeOfDay = 1441;

// Reads the name tables from the string table, each text cut to its buffer.
void LoadDateTimeNames();

// Names by month index 0-11 and by weekday 0-6 (0 = Sunday); an index out of range gives
// the empty text.
void FormatMonthName(int16_t month, String& out);
void FormatShortMonthName(int16_t month, String& out);
void FormatDayName(int16_t weekday, String& out);
void FormatShortDayName(int16_t weekday, String& out);

// The date of a day number: "1994-03-15" in the exchange form, else two-digit fields in the
// order of the DateFormat preference with the date separator ("03/15/94"). A negative day
// gives the empty text.
void FormatDate(int32_t dayNumber, String& out, bool exportForm);
// The time of a minute of day 0-1440: "08:30:00" in the exchange form, else by the
// TimeFormat preference "8:30 am", "08:30" or "08h30". Other minutes give the empty text.
void FormatTime(int32_t minuteOfDay, String& out, bool exportForm);
// Date, one blank, time; a negative value gives the empty text.
void FormatDateTime(DateTime value, String& out, bool exportForm);
// The date-time, or the date alone when the Time With Date preference is off.
void FormatDateTimeByPref(DateTime value, String& out);
// The hour with the am/pm word, for time-scale labels ("8am", "12pm").
void FormatHourLabel(int32_t minuteOfDay, String& out);

// The month 1-12 whose full name begins with the word (without regard to case), or 0 when
// the word begins no month name or more than one.
int16_t MonthFromName(const String& word);

bool IsValidDate(int16_t yearIndex, int16_t month, int16_t day);
bool IsValidTime(int16_t hour, int16_t minute);

// Reads a date in the order of the DateFormat preference (a month word puts the month first,
// a first number above 100 is a year). Answers the characters used, 0 for a blank text (the
// day then becomes -1), -1 when the text is not a date (the day becomes -1). A caller accepts
// the date only when the characters used are the whole text.
int16_t ParseDate(const String& text, int32_t& dayNumber);
// Reads a time of day, "8:30 pm", "20:30", "0830". Answers the characters used, 0 when the
// text holds no time, -1 when it is not a valid time (the minute then becomes kNoTimeOfDay).
int16_t ParseTime(const String& text, int16_t& minuteOfDay);
// A date with an optional time. Answers the characters used (0 for a blank text, which gives
// the value -1) or -1, leaving the value unchanged. dateOnly tells that no time was given.
int16_t ParseDateTimeEx(const String& text, DateTime& value, bool& dateOnly);
int16_t ParseDateTime(const String& text, DateTime& value);
