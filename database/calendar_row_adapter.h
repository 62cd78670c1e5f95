// CalendarRowAdapter: a calendar as rows of the exchange table "Calendar": one row per weekday
// of its standard week ("Sun" to "Sat") and one per exception day, each with the calendar's
// name, the day and the start and end of up to four regular and four overtime periods. Made
// with a calendar it writes that calendar's rows; made without one it reads rows into the
// calendars of the calendar library (and, empty, it is the calendar table's template).
#pragma once

#include "core/result.h"
#include "database/imex_row_adapter.h"

#include <array>
#include <string>

class Calendar;
class CalendarLibrary;
struct WorkDayPair;

namespace calendar_row_fields {
inline constexpr int16_t Name = 0;
inline constexpr int16_t Day = 1;
inline constexpr int16_t FirstPeriod = 2;  // Start1 .. End4, then Start1 Overtime .. End4 Overtime
inline constexpr int16_t FirstOvertime = 10;
}  // namespace calendar_row_fields

// Errors of SetFieldText: a text that is not the field's value, a period before any day.
namespace calendar_row_errors {
inline constexpr uint16_t BadValue = 1;
inline constexpr uint16_t NoDay = 2;
}  // namespace calendar_row_errors

class CalendarRowAdapter final : public ImexRowAdapter {
public:
    // With a calendar: prepares its rows for writing. Without: an adapter that reads rows into
    // the library (the registered calendar library when none is given).
    explicit CalendarRowAdapter(Calendar* calendar = nullptr, CalendarLibrary* library = nullptr);

    uint16_t KindNameId() const override { return 2436; }

    // Writing: true while a row is ready; the week's seven days, then the exception days.
    bool NextRow();
    void FieldText(int16_t index, char* out, int16_t summaryMode) override;
    // Reading: 0, or an error of calendar_row_errors; a text of only blanks and tabs does nothing.
    Result SetFieldText(int16_t index, const char* text, FieldTextMode mode) override;

    Calendar* CurrentCalendar() const { return calendar_; }

private:
    Result ReadName(const char* text);
    Result ReadDay(const char* text);
    Result ReadPeriod(int16_t index, const char* text);
    const WorkDayPair* RowDay() const;
    bool StorePeriod(int16_t period, bool overtimeColumn, int16_t start, int16_t end);

    Calendar* calendar_;
    CalendarLibrary* library_;
    bool inWeek_ = true;
    int16_t weekday_ = -1;
    std::size_t exceptionIndex_ = 0;
    bool inExceptions_ = false;
    std::string currentName_;
    std::array<std::string, 7> weekdayNames_;
    int32_t exceptionDay_ = -1;
    int16_t pendingPeriod_ = -1;
    bool pendingOvertime_ = false;
    int16_t pendingStart_ = 1441;
};
