// Working-time arithmetic in minutes: measuring, stepping forwards and backwards, and finding
// where work stretches end and where it begins. Results that would lie beyond the far date are
// saturated to it; results before 1 January 1980 become 0.
#include "calendar/calendar.h"
#include "calendar/day_walker.h"

#include <algorithm>

namespace {

using Measure = DayWalker::Measure;

// Takes 64 bits so that a sum past the far date is clamped before it is narrowed.
DateTime SaturateForward(int64_t value) { return value > FarDate ? FarDate : DateTime(value < 0 ? 0 : value); }

// Needs t >= 0, since the remainder of a negative value would be negative.
int16_t TimeOfDay(int64_t t) { return int16_t(t % MinutesPerDay); }

}  // namespace

int32_t Calendar::WorkingMinutesBetween(DateTime from, DateTime to, bool overtime) const
{
    static constexpr DayWalker::DayMeasure kDay{Measure::Minutes, &WorkDay::MinutesBetween, &WorkDay::MinutesAfter,
                                                &WorkDay::MinutesBefore};
    return DayWalker::MeasureBetween(*this, overtime, from, to, kDay);
}

// Takes off the work left on the start day, then that of later days, until r is 0 or below; a
// negative r is the excess, counted back from the end of that day's work. With standard hours, 60
// minutes from 10:00 give r = 60 - 360 = -300, and TimeBeforeEnd(300) is 11:00.
DateTime Calendar::AddWorkingMinutes(DateTime start, int32_t amount, bool overtime) const
{
    if (start < 0)
        return start;
    // Each of the two methods handles 0 itself and hands over only the opposite sign, so they
    // cannot call each other endlessly.
    if (amount < 0)
        return SubtractWorkingMinutes(start, amount, overtime);
    int64_t day = start / MinutesPerDay;
    DayWalker walker(*this, overtime);
    walker.Seek(day);
    const WorkDay& startDay = walker.Forward(day);
    int64_t r = int64_t(amount) - startDay.MinutesAfter(TimeOfDay(start));
    if (r < 0)
        return SaturateForward(day * MinutesPerDay + startDay.TimeBeforeEnd(int16_t(-r)));

    int64_t d = day + 1;
    const WorkDay* last = nullptr;
    if (!walker.SpendForward(d, r, Measure::Minutes, last))
        return FarDate;
    if (r < 0)
        return SaturateForward((d - 1) * MinutesPerDay +
                               (last ? *last : walker.Backward(d - 1)).TimeBeforeEnd(int16_t(-r)));

    // The amount ends exactly with a day's work: at the end of the last period of that day.
    for (int64_t e = d - 1; e >= 0; --e) {
        const WorkDay& work = walker.Backward(e);
        if (work.IsWorking())
            return SaturateForward(e * MinutesPerDay + work.LastPeriodEnd());
    }
    return 0;
}

// Mirror of AddWorkingMinutes for an amount of 0 or below: r is the work that stays before the
// result on its day. With standard hours, -90 from 14:00 gives r = 300 - 90 = 210, and
// TimeAtMinute(210) is 11:30.
DateTime Calendar::SubtractWorkingMinutes(DateTime start, int32_t amount, bool overtime) const
{
    if (start < 0)
        return start;
    if (amount > 0)
        return AddWorkingMinutes(start, amount, overtime);
    int64_t day = start / MinutesPerDay;
    DayWalker walker(*this, overtime);
    walker.Seek(day);
    const WorkDay& startDay = walker.Backward(day);
    int64_t r = int64_t(amount) + startDay.MinutesBefore(TimeOfDay(start));

    // Looking a week past the far day tries each weekday before giving up, and keeps the loop
    // finite for a calendar without work.
    auto firstWorkFrom = [&](int64_t e) -> DateTime {
        for (; e <= FarDay + 7; ++e) {
            const WorkDay& work = walker.Forward(e);
            if (work.IsWorking())
                return SaturateForward(e * MinutesPerDay + work.FirstPeriodStart());
        }
        return FarDate;
    };

    if (r >= 0) {
        // On a start day without work MinutesBefore is 0, so r >= 0 means an amount of 0, and the
        // result moves on to the next start of work.
        if (startDay.IsWorking())
            return SaturateForward(day * MinutesPerDay + startDay.TimeAtMinute(int16_t(r)));
        return firstWorkFrom(day + 1);
    }

    int64_t d = day;
    const WorkDay* current = nullptr;
    if (!walker.SpendBackward(d, r, Measure::Minutes, current))
        return 0;
    if (r == 0)
        return firstWorkFrom(d);
    // Here r is positive: 420 on a standard day gives 16:00, one hour before its end.
    return SaturateForward(d * MinutesPerDay + (current ? *current : walker.Forward(d)).TimeAtMinute(int16_t(r)));
}

bool Calendar::HasWorkBetween(DateTime a, DateTime b, bool overtime) const
{
    if (a < 0 || b < 0)
        return false;
    if (a > b)
        std::swap(a, b);
    int64_t d1 = a / MinutesPerDay, d2 = b / MinutesPerDay;
    DayWalker walker(*this, overtime);
    walker.Seek(d1);
    const WorkDay& first = walker.Forward(d1);
    if (d1 == d2)
        return first.MinutesBetween(TimeOfDay(a), TimeOfDay(b)) > 0;
    if (first.MinutesAfter(TimeOfDay(a)) > 0)
        return true;
    for (int64_t d = d1 + 1; d < d2; ++d) {
        // Without exception days in the rest of the range, a whole week of the standard week
        // settles it.
        if (d2 - d >= 7 && !walker.ExceptionsWithin(d, d2 - 1)) {
            if (week_.workingDays[overtime ? 1 : 0] > 0)
                return true;
            // A standard week without work leaves only the part of the last day to look at.
            break;
        }
        if (walker.Forward(d).IsWorking())
            return true;
    }
    return walker.Forward(d2).MinutesBefore(TimeOfDay(b)) > 0;
}

DateTime Calendar::EndOfWorkStretch(DateTime t, bool overtime) const
{
    if (t < 0)
        return t;
    int64_t d = t / MinutesPerDay;
    int16_t s = TimeOfDay(t);
    // When the standard week is worked around the clock, only an exception day can end the
    // stretch; this spares a walk to the far day.
    bool nonstop = week_.weekMinutes[overtime ? 1 : 0] == 7 * MinutesPerDay;
    DayWalker walker(*this, overtime);
    walker.Seek(d);
    for (;;) {
        if ((nonstop && !walker.ExceptionsFrom(d)) || d > FarDay)
            return FarDate;
        int16_t e = walker.Forward(d).EndOfWorkBlock(s);
        if (e < MinutesPerDay)
            return SaturateForward(d * MinutesPerDay + e);
        // Work up to midnight may continue on the next day. If that day does not begin with work,
        // EndOfWorkBlock(0) returns 0 and the stretch ends at this midnight.
        ++d;
        s = 0;
    }
}

// Mode 0 gives the next regular start of work; other modes look for the next start of overtime,
// one regular stretch at a time. The limit bounds that search and is not applied to a start
// already found.
DateTime Calendar::WorkStartAtOrAfter(DateTime t, DateTime limit, int16_t overtimeMode) const
{
    if (t < 0)
        return t;
    // The end of the first working minute less one is its start: from 12:30 on a standard day,
    // 13:01 - 1 = 13:00.
    if (overtimeMode == 0)
        return AddWorkingMinutes(t, 1, false) - 1;
    for (;;) {
        DateTime regular = AddWorkingMinutes(t, 1, false) - 1;
        DateTime withOvertime = AddWorkingMinutes(t, 1, true) - 1;
        if (withOvertime != regular)
            return withOvertime;
        DateTime e = EndOfWorkStretch(regular, false);
        DateTime f = EndOfWorkStretch(regular, true);
        if (e != f) {
            // Finds the start of the last regular minute before f; one more is its end, where
            // overtime takes over. Regular work to 17:00 followed by overtime to 19:00 gives 16:59
            // + 1 = 17:00.
            DateTime before = SubtractWorkingMinutes(f, -1, false);
            return (before < 0 ? 0 : before) + 1;
        }
        if (e <= t || e >= FarDate)
            return e > limit ? limit : e;  // the stretch never ends: no overtime start to find
        t = e;
        if (t > limit)
            return limit;
    }
}

// With standard hours, 12:30 steps back to 11:59 and forward to 12:00, while 14:00 comes back
// unchanged.
DateTime Calendar::WorkEndAtOrBefore(DateTime t, bool overtime) const
{
    if (t <= 0)
        return t;
    // One working minute back and one forward again ends that minute; with no work before t
    // the step forward passes t, and t stays.
    const DateTime end = AddWorkingMinutes(SubtractWorkingMinutes(t, -1, overtime), 1, overtime);
    return end <= t ? end : t;
}

// The result is midnight of the working day, not its first work time, and t's own day is not
// considered.
DateTime Calendar::NextWorkingDayStart(DateTime t, bool overtime) const
{
    if (t < 0)
        return t;
    int64_t d = t / MinutesPerDay + 1;
    DayWalker walker(*this, overtime);
    walker.Seek(d);
    // Single days are walked only while exceptions lie ahead; after that the week repeats, so
    // seven standard days settle it.
    for (; walker.ExceptionsFrom(d) && d <= FarDay; ++d)
        if (walker.Forward(d).IsWorking())
            return SaturateForward(d * MinutesPerDay);
    for (int64_t k = 0; k < 7; ++k)
        if (walker.Standard(d + k).IsWorking())
            return SaturateForward((d + k) * MinutesPerDay);
    return FarDate;
}

// A strict comparison: the whole standard week must match even for a shorter range, and an
// exception day in one list alone is a difference, even with standard hours. Day equality also
// covers unused periods and overtime flags.
bool CalendarsAgreeBetween(const Calendar& a, const Calendar& b, DateTime from, DateTime to, bool overtimeA,
                           bool overtimeB)
{
    for (int16_t w = 0; w < 7; ++w)
        if (!(a.Week().days[w][overtimeA] == b.Week().days[w][overtimeB]))
            return false;
    int64_t first = from / MinutesPerDay, last = to / MinutesPerDay;
    const ExceptionDayList& la = a.ExceptionDays();
    const ExceptionDayList& lb = b.ExceptionDays();
    auto firstAtOrAfter = [first](const ExceptionDayList& list) {
        // The binary search needs the exception days sorted by day.
        return std::lower_bound(list.begin(), list.end(), first,
                                [](const CalendarExceptionDay& e, int64_t d) { return e.day < d; });
    };
    auto ia = firstAtOrAfter(la), ib = firstAtOrAfter(lb);
    for (;;) {
        // An exhausted list stands at last + 1, which matches no day inside the range.
        int64_t dayA = ia != la.end() ? ia->day : last + 1;
        int64_t dayB = ib != lb.end() ? ib->day : last + 1;
        if (dayA > last && dayB > last)
            return true;
        // A calendar without further exception days offers the standard day after the range.
        const WorkDay& dayOfA =
            ia != la.end() ? ia->pair[overtimeA] : a.Week().days[WeekdayOf(int32_t(dayA % 7))][overtimeA];
        const WorkDay& dayOfB =
            ib != lb.end() ? ib->pair[overtimeB] : b.Week().days[WeekdayOf(int32_t(dayB % 7))][overtimeB];
        if (dayA != dayB || !(dayOfA == dayOfB))
            return false;
        // Neither list is at its end here: the two days are equal and lie inside the range.
        ++ia;
        ++ib;
    }
}

// Compares whole days, not hours, and returns to when no day qualifies. A hit on the first day
// gives from, not the midnight before it.
DateTime FirstDayOnlySecondWorks(const Calendar& a, const Calendar& b, DateTime from, DateTime to, bool overtimeA,
                                 bool overtimeB)
{
    int64_t first = from / MinutesPerDay, last = to / MinutesPerDay;
    auto result = [from](int64_t d) { return DateTime(std::max<int64_t>(d * MinutesPerDay, from)); };
    bool weekdayDiffers = false;
    for (int16_t w = 0; w < 7; ++w)
        if (!a.Week().days[w][overtimeA].IsWorking() && b.Week().days[w][overtimeB].IsWorking())
            weekdayDiffers = true;
    // If some weekday works only in b, each day of the range has to be tried. Otherwise a works on
    // every standard day on which b does, so only a day that is an exception in at least one
    // calendar can qualify.
    if (weekdayDiffers) {
        DayWalker wa(a, overtimeA), wb(b, overtimeB);
        wa.Seek(first);
        wb.Seek(first);
        for (int64_t d = first; d <= last; ++d)
            if (!wa.Forward(d).IsWorking() && wb.Forward(d).IsWorking())
                return result(d);
        return to;
    }
    const ExceptionDayList& la = a.ExceptionDays();
    const ExceptionDayList& lb = b.ExceptionDays();
    auto firstAtOrAfter = [first](const ExceptionDayList& list) {
        return std::lower_bound(list.begin(), list.end(), first,
                                [](const CalendarExceptionDay& e, int64_t d) { return e.day < d; });
    };
    auto ia = firstAtOrAfter(la), ib = firstAtOrAfter(lb);
    while (ia != la.end() || ib != lb.end()) {
        int64_t dayA = ia != la.end() ? ia->day : INT64_MAX;
        int64_t dayB = ib != lb.end() ? ib->day : INT64_MAX;
        // Merges the two sorted lists: the nearest exception day of either is tested, and a
        // calendar without an exception there uses its standard weekday.
        int64_t d = std::min(dayA, dayB);
        if (d > last)
            break;
        int16_t weekday = WeekdayOf(int32_t(d % 7));
        bool aWorks = dayA == d ? ia->pair[overtimeA].IsWorking() : a.Week().days[weekday][overtimeA].IsWorking();
        bool bWorks = dayB == d ? ib->pair[overtimeB].IsWorking() : b.Week().days[weekday][overtimeB].IsWorking();
        if (!aWorks && bWorks)
            return result(d);
        if (dayA == d)
            ++ia;
        if (dayB == d)
            ++ib;
    }
    return to;
}
