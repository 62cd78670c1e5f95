// A working calendar: a named standard week plus exception days that override single dates,
// and every working-time operation of the model on it. Every operation takes an overtime flag
// that selects the day variant: false regular time only, true regular time and overtime.
#pragma once

#include "calendar/calendar_unit.h"
#include "calendar/calendar_week.h"
#include "calendar/date_time.h"
#include "calendar/work_day.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

class ByteStream;

// Results of Calendar::Read and Calendar::Write.
namespace CalendarStreamResult {
inline constexpr int16_t Ok = 0;
inline constexpr int16_t Failed = 1;       // a transfer failed or was short, or a bad name length
inline constexpr int16_t NameTooLong = 2;  // the stored name does not fit its field
inline constexpr int16_t Damaged = 3;      // times, counts or day numbers no calendar can hold
}  // namespace CalendarStreamResult

struct CalendarExceptionDay {
    WorkDayPair pair;
    int32_t day = 0;  // day number the entry applies to

    bool operator==(const CalendarExceptionDay&) const = default;
};

// The exception days of a calendar, ascending by day, at most one per day.
using ExceptionDayList = std::vector<CalendarExceptionDay>;

// What the exception days hold beyond their standard weekdays, summed over the entries before
// one position of the list: per variant, in minutes, clock hours and working days. The week
// skips of the arithmetic take the difference of two of these.
struct ExceptionExcessSum {
    int32_t value[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

class Calendar {
public:
    static constexpr int16_t NameCapacity = 35;  // at most 34 characters and the terminating zero

    explicit Calendar(const char* name = nullptr);
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    ~Calendar() { NoteChange(); }

    // How many times any calendar of the process has changed its working time, been made,
    // copied, assigned, read or destroyed. Whoever keeps what it derived from calendars (the
    // scheduler's day tables) makes it again only when the count has moved; counting the
    // making and the destruction too means that a calendar freed and another made at the same
    // address can never look unchanged.
    static uint64_t ChangeCount() { return changes_.load(std::memory_order_relaxed); }

    bool operator==(const Calendar& other) const;

    // The name; a longer text is cut to the 34 characters the field holds.
    const char* Name() const { return name_; }
    void SetName(const char* name);

    const CalendarWeek& Week() const { return week_; }
    // Replaces the standard week (as read from a file, for instance); its totals are taken as
    // they come.
    void SetWeek(const CalendarWeek& week)
    {
        week_ = week;
        WeekChanged();
    }

    // Lookup and exception days.
    const WorkDayPair& DayPair(int32_t day) const;
    const CalendarExceptionDay* FindException(int32_t day) const;
    void SetException(int32_t day, const WorkDayPair& pair);
    bool RemoveException(int32_t day);
    void ClearExceptions()
    {
        exceptions_.clear();
        WeekChanged();
    }
    const ExceptionDayList& ExceptionDays() const { return exceptions_; }
    int32_t DayStates(int32_t first, int32_t last, int16_t states[], bool overtime) const;
    void DayPeriods(int32_t day, int16_t times[8], uint8_t flags[4]) const;

    // Date-range edits.
    void ResetDays(int32_t first, int32_t last);
    void SetDaysWorking(int32_t first, int32_t last);
    void SetDaysNonWorking(int32_t first, int32_t last);
    // Marks each day of first..last working where its bit is set and non-working where it is
    // clear, as SetDaysWorking and SetDaysNonWorking mark a day: bit i of bits (each byte from
    // its most significant bit) is day first + i, and days past the last bit are left alone.
    // One pass over the days and the exception days, however many days change.
    void MarkWorkingDays(int32_t first, int32_t last, std::span<const uint8_t> bits);
    int16_t SetDaysHours(int32_t first, int32_t last, const int16_t times[8], const uint8_t flags[4],
                         int16_t& fieldIndex);
    // What a range edit does with one day: keep its entry (or its lack of one), drop its entry
    // so that it follows its weekday, or give it the edit's pair as an exception.
    enum class DayEdit : uint8_t { Keep, FollowWeek, Except };

    // Standard-week edits.
    int16_t SetWeekdayHours(int16_t first, int16_t last, const int16_t times[8], const uint8_t flags[4],
                            int16_t& fieldIndex)
    {
        int16_t result = week_.SetWeekdayHours(first, last, times, flags, fieldIndex);
        WeekChanged();
        return result;
    }
    bool SetWeekdaysNonWorking(int16_t first, int16_t last)
    {
        bool done = week_.SetWeekdaysNonWorking(first, last);
        WeekChanged();
        return done;
    }
    void SetWeekdaysWorking(int16_t first, int16_t last)
    {
        week_.SetWeekdaysWorking(first, last);
        WeekChanged();
    }
    void WeekdayPeriods(int16_t weekday, int16_t times[8], uint8_t flags[4]) const
    {
        week_.WeekdayPeriods(weekday, times, flags);
    }
    int16_t WeekdayState(int16_t weekday, bool overtime) const { return week_.WeekdayState(weekday, overtime); }
    void MakeAllPeriod()
    {
        week_.SetAllPeriod();
        WeekChanged();
    }

    // The stored form (calendar_stream.cpp): the standard week, the name and the exception
    // days. Read checks everything it takes and recomputes every total from the periods.
    int16_t Write(ByteStream& file) const;
    int16_t Read(ByteStream& file);

    // Merging.
    void CopyWeekTo(Calendar& target) const { target.SetWeek(week_); }
    bool MergeExceptionsInto(Calendar& target) const;
    bool MergeNonWorkingDaysInto(Calendar& target) const;
    bool MergeWorkingDaysInto(Calendar& target) const;

    // Working time in minutes. Instants are not negative (a negative one comes back unchanged).
    int32_t WorkingMinutesBetween(DateTime from, DateTime to, bool overtime) const;
    DateTime AddWorkingMinutes(DateTime start, int32_t amount, bool overtime) const;
    DateTime SubtractWorkingMinutes(DateTime start, int32_t amount, bool overtime) const;
    bool HasWorkBetween(DateTime a, DateTime b, bool overtime) const;
    DateTime EndOfWorkStretch(DateTime t, bool overtime) const;
    DateTime WorkStartAtOrAfter(DateTime t, DateTime limit, int16_t overtimeMode) const;
    // The end of the working minute at or before t in which work can end: t itself where the
    // working minute before t ends at t, else the end of the last working minute before t (for
    // the start of a working period, the end of the period before); t when no work lies before.
    DateTime WorkEndAtOrBefore(DateTime t, bool overtime) const;
    DateTime NextWorkingDayStart(DateTime t, bool overtime) const;

    // Working hours and days.
    int32_t WorkingHoursBetween(DateTime from, DateTime to, bool overtime) const;
    DateTime AddWorkingHours(DateTime start, int32_t hours, bool overtime) const;
    DateTime SubtractWorkingHours(DateTime start, int32_t hours, bool overtime) const;
    int32_t WorkingDaysBetween(int32_t first, int32_t last, bool overtime) const;
    bool HasWorkingDay(int32_t first, int32_t last, bool overtime) const;
    int32_t AddWorkingDays(int32_t day, int32_t days, bool overtime) const;
    int32_t SubtractWorkingDays(int32_t day, int32_t days, bool overtime) const;

    // Weeks, months, quarters and years that hold work.
    int32_t WeeksWithWork(int32_t first, int32_t last, bool overtime) const;
    DateTime AddWeeksWithWork(int32_t day, int32_t weeks, bool overtime) const;
    int32_t PeriodsWithWork(int32_t first, int32_t last, int16_t monthsPerPeriod, bool overtime) const;
    DateTime AddPeriodsWithWork(int32_t day, int32_t periods, int16_t monthsPerPeriod, bool overtime) const;

    // The unit dispatchers.
    // Running sums of the exception days' excess over their weekdays, one more than there are
    // exception days; built when first needed after a change.
    const std::vector<ExceptionExcessSum>& ExceptionExcessSums() const;

    DateTime AddTimeUnits(DateTime start, double amount, int16_t unit, int16_t unitsPerStep, bool overtime) const;
    double TimeUnitsBetween(DateTime from, DateTime to, int16_t unit, int16_t unitsPerStep, bool overtime) const;
    int32_t MinutesPerUnit(int16_t unit, bool overtime) const;

private:
    // Applies a range edit to every day of first..last in one pass over the list: the rule
    // answers a DayEdit from the day's pair and its weekday's, and holds the exception pair.
    template <typename DayRule>
    void RewriteDays(int32_t first, int32_t last, DayRule rule);
    // Marks each day of first..last working or non-working as its bit in words says (day
    // first + 64 k + i in bit 63 - i of word k), as SetDaysWorking and SetDaysNonWorking mark
    // a day, in one pass over the words and the exception days (calendar.cpp).
    void MarkDaysFromWords(int32_t first, int32_t last, const std::vector<uint64_t>& words);

    // Every change of the week or of the exception days drops the running sums, and counts.
    void WeekChanged() const
    {
        excessSumsValid_.store(false, std::memory_order_release);
        NoteChange();
    }
    // Takes the other calendar's sums when it has made them.
    void CopyExcessSumsOf(const Calendar& other);
    static void NoteChange() { changes_.fetch_add(1, std::memory_order_relaxed); }

    // The one count the process keeps across all calendars (see ChangeCount); relaxed, as it
    // orders nothing else.
    static inline std::atomic<uint64_t> changes_{0};

    char name_[NameCapacity] = {};
    CalendarWeek week_;
    ExceptionDayList exceptions_;
    // Made when first asked for; a calendar may be read on several threads at once (the
    // export walks distributions on a thread of its own), so the sums are made under a lock
    // and published by the flag.
    mutable std::vector<ExceptionExcessSum> excessSums_;
    mutable std::atomic<bool> excessSumsValid_{false};
};

// Names compared with letters a-z and A-Z alike in either case: how calendar lists are searched.
bool CalendarNameEquals(const Calendar& calendar, const char* text);

// True when both calendars have the same working time on every day of from..to.
bool CalendarsAgreeBetween(const Calendar& a, const Calendar& b, DateTime from, DateTime to, bool overtimeA,
                           bool overtimeB);
// 00:00 of the first day of from..to on which a does not work and b does (not before from); to
// when there is none.
DateTime FirstDayOnlySecondWorks(const Calendar& a, const Calendar& b, DateTime from, DateTime to, bool overtimeA,
                                 bool overtimeB);

// The built-in "Dummy All-Period Calendar": every minute works, no exception days. The main
// routine creates it at start-up and destroys it at shut-down.
extern Calendar* AllPeriodCalendar;
void CreateAllPeriodCalendar();
void DestroyAllPeriodCalendar();
