/*
 * Turns a calendar into rows of text and rows of text back into calendars, one field at a time.
 * For writing, NextRow moves a position through the weekdays and then the exception days, and
 * FieldText reads whatever day RowDay finds there. For reading, SetFieldText hands each text to
 * ReadName, ReadDay or ReadPeriod, which must come in that order: the name selects the calendar,
 * the day selects and empties a day, and a start followed by its end fills one period. Both
 * directions share inWeek_ and weekday_, so one adapter should not mix them.
 */
#include "database/calendar_row_adapter.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "calendar/work_day.h"
#include "core/string.h"
#include "files/setup_file_flags.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/win_types.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

constexpr uint16_t kFirstWeekdayNameId = 251;
constexpr int16_t kWeekdayNameChars = 25;

// An empty text counts as blank too.
bool OnlyBlanks(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// Period n (1-4) of a period field and whether it is an overtime column.
int16_t PeriodOf(int16_t field) { return int16_t(1 + ((field - calendar_row_fields::FirstPeriod) % 8) / 2); }
// Fields 2 to 9 are regular and 10 onwards overtime, start and end alternating. Field 13, for
// example, gives (13 - 2) % 8 = 3, 3 / 2 = 1, so period 2, and being odd it is that period's end.
bool IsOvertimeColumn(int16_t field) { return field >= calendar_row_fields::FirstOvertime; }
bool IsStartField(int16_t field) { return field % 2 == 0; }

// Cuts longer text to kFieldTextBuffer, terminator included; the caller's buffer must be at least
// that large.
void CopyOut(const char* text, char* out)
{
    std::snprintf(out, kFieldTextBuffer, "%s", text);
}

}  // namespace

CalendarRowAdapter::CalendarRowAdapter(Calendar* calendar, CalendarLibrary* library)
    : ImexRowAdapter(GetImexTableDescriptors() ? &GetImexTableDescriptors()->calendarRows : nullptr,
                     GetImexTableDescriptors() ? &GetImexTableDescriptors()->calendarOrder : nullptr),
      calendar_(calendar),
      library_(library ? library : RegisteredCalendarLibrary())
{
    for (uint16_t i = 0; i < 7; ++i) {
        // Zeroed first, so a name that is not loaded stays empty, and ReadDay skips empty names.
        char buffer[kWeekdayNameChars + 1] = {};
        win::LoadString(win::kProgramInstance, kFirstWeekdayNameId + i, buffer, kWeekdayNameChars + 1);
        weekdayNames_[i] = buffer;
    }
}

// Must be called before each row, the first included: weekday_ starts at -1, so the first call
// lands on weekday 0.
bool CalendarRowAdapter::NextRow()
{
    if (!calendar_)
        return false;
    if (inWeek_) {
        ++weekday_;
        if (weekday_ <= 6)
            return true;
        // The eighth call leaves the week and tests exception 0 without advancing; only later
        // calls increment the index. A calendar without exceptions therefore ends here.
        inWeek_ = false;
        exceptionIndex_ = 0;
        inExceptions_ = true;
    } else if (inExceptions_) {
        ++exceptionIndex_;
    }
    return exceptionIndex_ < calendar_->ExceptionDays().size();
}

// Null before the first NextRow and after the last row. The pointer leads into the calendar's own
// data, so it is for immediate use.
const WorkDayPair* CalendarRowAdapter::RowDay() const
{
    if (!calendar_)
        return nullptr;
    if (inWeek_)
        return weekday_ >= 0 && weekday_ <= 6 ? &calendar_->Week().days[weekday_] : nullptr;
    const ExceptionDayList& days = calendar_->ExceptionDays();
    return exceptionIndex_ < days.size() ? &days[exceptionIndex_].pair : nullptr;
}

void CalendarRowAdapter::FieldText(int16_t index, char* out, int16_t)
{
    out[0] = '\0';
    if (!calendar_)
        return;
    if (index == calendar_row_fields::Name) {
        CopyOut(calendar_->Name(), out);
        return;
    }
    if (index == calendar_row_fields::Day) {
        if (inWeek_) {
            if (weekday_ >= 0 && weekday_ <= 6)
                CopyOut(weekdayNames_[std::size_t(weekday_)].c_str(), out);
        } else if (exceptionIndex_ < calendar_->ExceptionDays().size()) {
            String date;
            FormatDate(calendar_->ExceptionDays()[exceptionIndex_].day, date, false);
            CopyOut(date.Text(), out);
        }
        return;
    }
    if (index < calendar_row_fields::FirstPeriod || index >= kCalendarRowFieldCount)
        return;
    const WorkDayPair* pair = RowDay();
    if (!pair)
        return;
    const bool overtimeColumn = IsOvertimeColumn(index);
    // The [true] half holds regular and overtime periods together under one numbering. With period
    // 1 regular and period 2 overtime, the first overtime columns stay empty and the second ones
    // are filled.
    const WorkDay& half = (*pair)[overtimeColumn];
    const int16_t n = PeriodOf(index);
    if (half.count < n)
        return;
    const WorkPeriod& period = half.periods[n - 1];
    // Overtime columns show only the periods worked as overtime.
    if (overtimeColumn && !period.overtime)
        return;
    String time;
    FormatTime(IsStartField(index) ? period.start : period.end, time, false);
    CopyOut(time.Text(), out);
}

Result CalendarRowAdapter::SetFieldText(int16_t index, const char* text, FieldTextMode)
{
    if (!text || OnlyBlanks(text))
        return 0;
    if (index == calendar_row_fields::Name)
        return ReadName(text);
    if (index == calendar_row_fields::Day)
        return ReadDay(text);
    if (index >= calendar_row_fields::FirstPeriod && index < kCalendarRowFieldCount)
        return ReadPeriod(index, text);
    return calendar_row_errors::BadValue;
}

Result CalendarRowAdapter::ReadName(const char* text)
{
    // Each row repeats the calendar's name. Without this early return every row would clear the
    // exceptions read from the rows before it.
    if (calendar_ && strcasecmp(text, currentName_.c_str()) == 0)
        return 0;
    if (!library_ || std::strlen(text) >= std::size_t(Calendar::NameCapacity))
        return calendar_row_errors::BadValue;
    currentName_ = text;
    Calendar* calendar = library_->Find(text);
    if (!calendar) {
        if (SetupFileFlags* flags = RegisteredSetupFileFlags())
            flags->MarkChanged(SetupLibraryBit::Calendars);
        calendar = library_->Append(std::make_unique<Calendar>(text));
        if (!calendar) {
            // With no calendar, day and period fields answer NoDay, and the same name on a later
            // row is tried again.
            calendar_ = nullptr;
            return calendar_row_errors::BadValue;
        }
    }
    // The file gives the calendar's exception days: those it does not list go.
    calendar->ClearExceptions();
    calendar_ = calendar;
    inWeek_ = true;
    // No day is selected yet, so a period that arrives before a day is refused.
    weekday_ = -1;
    exceptionDay_ = -1;
    pendingPeriod_ = -1;
    pendingStart_ = EmptyTime;
    return 0;
}

Result CalendarRowAdapter::ReadDay(const char* text)
{
    if (!calendar_)
        return calendar_row_errors::NoDay;
    // A start left over from the previous row must not pair with an end on this one.
    pendingPeriod_ = -1;
    pendingStart_ = EmptyTime;
    for (int16_t i = 0; i < 7; ++i) {
        if (!weekdayNames_[std::size_t(i)].empty() && strcasecmp(text, weekdayNames_[std::size_t(i)].c_str()) == 0) {
            CalendarWeek week = calendar_->Week();
            // The weekday is emptied so that the row's periods replace its old ones. Weekdays that
            // no row names keep their hours.
            week.days[i] = WorkDayPair::NoWork();
            week.Recount();
            calendar_->SetWeek(week);
            weekday_ = i;
            inWeek_ = true;
            exceptionDay_ = -1;
            return 0;
        }
    }
    const String dateText(text);
    int32_t day = -1;
    const int16_t used = ParseDate(dateText, day);
    // The date must use up the whole text; trailing characters make it a bad value.
    if (used <= 0 || used != dateText.Length() || day < 0) {
        // With both cleared, the row's periods answer NoDay instead of landing on the day read
        // before.
        weekday_ = -1;
        exceptionDay_ = -1;
        return calendar_row_errors::BadValue;
    }
    // The day becomes an exception without work that the row's periods then fill; a day whose
    // weekday does not work gets its exception too, so that a worked weekend day reads back.
    calendar_->SetException(day, WorkDayPair::NoWork());
    exceptionDay_ = day;
    weekday_ = -1;
    inWeek_ = false;
    return 0;
}

Result CalendarRowAdapter::ReadPeriod(int16_t index, const char* text)
{
    if (!calendar_ || (!(inWeek_ && weekday_ >= 0) && !(!inWeek_ && exceptionDay_ >= 0)))
        return calendar_row_errors::NoDay;
    const String timeText(text);
    int16_t minute = 0;
    const int16_t used = ParseTime(timeText, minute);
    if (used <= 0 || minute < 0 || minute > 1440)
        return calendar_row_errors::BadValue;
    const int16_t n = PeriodOf(index);
    const bool overtimeColumn = IsOvertimeColumn(index);
    if (IsStartField(index)) {
        // A start alone stores nothing; it waits for the end with the same number in the same
        // column group.
        pendingPeriod_ = n;
        pendingOvertime_ = overtimeColumn;
        pendingStart_ = minute;
        return 0;
    }
    // Midnight as an end means the end of the day: a start of 1320 and an end of 0 store 1320 to
    // 1440.
    const int16_t end = minute == 0 ? int16_t(1440) : minute;
    if (pendingPeriod_ == n && pendingOvertime_ == overtimeColumn && pendingStart_ != EmptyTime) {
        if (end <= pendingStart_ || !StorePeriod(n, overtimeColumn, pendingStart_, end))
            return calendar_row_errors::BadValue;
        pendingPeriod_ = -1;
        pendingStart_ = EmptyTime;
    }
    // An end without its start changes nothing.
    return 0;
}

bool CalendarRowAdapter::StorePeriod(int16_t period, bool overtimeColumn, int16_t start, int16_t end)
{
    // Periods follow each other: one that starts before the period before it ends would give
    // the day overlapping work, which the working-time arithmetic cannot hold. Nor may a period
    // pass over one the day does not hold: the day would then count the period left out with
    // whatever times its place held.
    auto follows = [&](const WorkDay& day) {
        return period == 1 || (day.count >= period - 1 && start >= day.periods[period - 2].end);
    };
    const WorkDayPair* current = nullptr;
    if (inWeek_)
        current = &calendar_->Week().days[weekday_];
    else if (const CalendarExceptionDay* entry = calendar_->FindException(exceptionDay_))
        current = &entry->pair;
    // A regular period must fit both halves, an overtime one only the combined half. The check
    // comes before any write, so a refused period leaves the day unchanged.
    if (current && ((!overtimeColumn && !follows((*current)[false])) || !follows((*current)[true])))
        return false;
    auto store = [&](WorkDayPair& pair) {
        if (!overtimeColumn) {
            WorkDay& regular = pair[false];
            // The count becomes this period's number, so periods stored earlier under higher
            // numbers no longer count.
            regular.count = period;
            regular.periods[period - 1] = WorkPeriod{start, end, 0};
            regular.Recount();
        }
        WorkDay& all = pair[true];
        all.count = period;
        // FieldText relies on this mark to tell overtime from regular periods in the combined
        // half.
        all.periods[period - 1] = WorkPeriod{start, end, uint8_t(overtimeColumn ? 1 : 0)};
        all.Recount();
    };
    if (inWeek_) {
        CalendarWeek week = calendar_->Week();
        store(week.days[weekday_]);
        week.Recount();
        calendar_->SetWeek(week);
        return true;
    }
    const CalendarExceptionDay* entry = calendar_->FindException(exceptionDay_);
    // Starting from the stored pair keeps the periods that earlier fields of the row gave this
    // day.
    WorkDayPair pair = entry ? entry->pair : WorkDayPair::NoWork();
    store(pair);
    calendar_->SetException(exceptionDay_, pair);
    return true;
}
