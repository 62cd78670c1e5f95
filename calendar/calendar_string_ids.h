// Ids of the calendar layer's texts in the string table (res/calendar.rc).
#pragma once

#include <cstdint>

namespace calendar_strings {
constexpr uint16_t NoRegularWorkInWeek = 1703;  // a week edit would leave no regular work
constexpr uint16_t CannotDeleteDefault = 1704;
constexpr uint16_t TimeRangesOverlap = 1710;         // WorkDay::Overlap
constexpr uint16_t TimeRangeEndsBeforeStart = 1711;  // WorkDay::EndsBeforeStart
constexpr uint16_t DefaultCalendarName = 1716;
}  // namespace calendar_strings
