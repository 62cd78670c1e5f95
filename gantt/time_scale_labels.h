// The label texts of the time axis's bands: fifty label formats chosen per band by a numeric
// code, with the fiscal year and quarters, week numbers and the 12-hour clock, and the lists
// of samples from which the time-scale preferences choose a code for a unit.
#pragma once

#include <cstdint>

#include "calendar/date_time.h"
#include "core/string.h"

class BaseListBox;
class Calendar;

// The code of the empty label (a band of unit None).
inline constexpr int16_t kEmptyLabelFormat = 158;

// Whether a band may hold the code: 1 to 50, or the empty label.
bool IsTimeScaleFormatCode(int16_t code);

// Writes the label of the period the date stands for. fiscalStartMonth (1-12) names the first
// month of the fiscal year; the project dates and the reference date are where the counting
// codes count from, on the calendar (without one they count on the default calendar). A
// negative date, an unknown code and the empty-label code give the empty text.
void FormatTimeScaleLabel(String& out, int16_t code, DateTime date, int16_t fiscalStartMonth, DateTime projectStart,
                          DateTime projectFinish, DateTime referenceDate, const Calendar* calendar);
String MakeTimeScaleLabel(int16_t code, DateTime date, int16_t fiscalStartMonth, DateTime projectStart,
                          DateTime projectFinish, DateTime referenceDate, const Calendar* calendar);

// List units 0-6: a TimeUnit minus 1 (0 Hour ... 5 Year, 6 None).
inline constexpr int16_t kLabelListCount = 7;

// Clears the list box and, for a unit of 0 to 6, adds one item per format of the unit's list
// (its samples joined by ","), then selects the first.
void FillTimeScaleFormatList(BaseListBox& listBox, int16_t unit);
// The code of the n-th format (from 1) of the unit's list; 0 when there is none.
int16_t TimeScaleFormatCode(int16_t unit, int16_t n);
// The position (from 0) of the code in the unit's list, or 0 when the list does not offer it.
int16_t TimeScaleFormatIndex(int16_t unit, int16_t code);
// Selects the code's item, or the first item when the unit's list does not offer the code.
void SelectTimeScaleFormat(BaseListBox& listBox, int16_t unit, int16_t code);
