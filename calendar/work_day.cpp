/*
 * Keeps one day's work periods with their minute and clock-hour totals, and converts between a
 * time of day and an amount of work. Editor input passes through FromEditorPeriods and then
 * Normalise, which sorts the used periods to the front and recounts; the measuring methods rely on
 * that order and on the stored totals. Code that changes the periods or the count therefore has to
 * bring the totals up to date before the day is measured. Hour questions go through a set of clock
 * hours, so an hour shared by two periods counts once.
 */
#include "calendar/work_day.h"

#include <bit>
#include <cstdlib>

namespace {

// Hours start / 60 to (end - 1) / 60 of one period, kept inside the day's 24 hours.
uint32_t PeriodHours(const WorkPeriod& period)
{
    // The end is exclusive: 480 to 720 gives hours 8 to 11, as 719 / 60 is 11. An unused period
    // starts at hour 24, past the clamped last hour, and adds nothing.
    int32_t first = period.start / 60;
    int32_t last = (period.end - 1) / 60;
    if (first < 0)
        first = 0;
    if (last > 23)
        last = 23;
    uint32_t set = 0;
    for (int32_t h = first; h <= last; ++h)
        set |= uint32_t(1) << h;
    return set;
}

// Bits 0 to hour - 1, so 9 gives 0x1FF. Shifting a 32-bit value by 32 or more is undefined, hence
// the separate case.
uint32_t HoursBelow(int32_t hour) { return hour <= 0 ? 0 : hour >= 32 ? ~uint32_t(0) : (uint32_t(1) << hour) - 1; }

}  // namespace

int16_t WorkDay::UsedCount() const { return count <= 0 ? int16_t(0) : count > 4 ? int16_t(4) : count; }

void WorkDay::SetStandardHours()
{
    periods[0].start = 480;
    periods[0].end = 720;
    periods[1].start = 780;
    periods[1].end = 1020;
    count = 2;
    Recount();
}

void WorkDay::SetAllDay()
{
    periods[0].start = 0;
    periods[0].end = 1440;
    count = 1;
    Recount();
}

void WorkDay::ClearTotals()
{
    count = 0;
    totalMinutes = 0;
    workHours = 0;
}

// The negative count remembers the number of periods for SwitchOn, while UsedCount reads it as 0
// and the totals drop to 0. A second call in a row would make the count positive again.
void WorkDay::SwitchOff()
{
    count = int16_t(-count);
    Recount();
}

void WorkDay::SwitchOn()
{
    count = int16_t(std::abs(count));
    Recount();
}

uint32_t WorkDay::HourSet() const
{
    uint32_t set = 0;
    for (int16_t i = 0; i < UsedCount(); ++i)
        set |= PeriodHours(periods[i]);
    return set;
}

// Needs count to be set first. Periods 480-510 and 520-540 give 50 minutes but one work hour, as
// both lie in clock hour 8.
void WorkDay::Recount()
{
    int32_t total = 0;
    for (int16_t i = 0; i < UsedCount(); ++i)
        total += periods[i].end - periods[i].start;
    totalMinutes = int16_t(total);
    workHours = int16_t(std::popcount(HourSet()));
}

// With overtime the periods keep their editor positions, so a field index from Normalise fits the
// form directly; without it, the index counts the packed periods.
WorkDay WorkDay::FromEditorPeriods(const int16_t times[8], const uint8_t flags[4], bool withOvertime)
{
    WorkDay day;
    int16_t slot = 0;
    for (int16_t i = 0; i < 4; ++i) {
        if (!withOvertime && flags[i] != 0)
            continue;
        WorkPeriod& period = day.periods[slot++];
        period.start = times[2 * i];
        period.end = times[2 * i + 1];
        if (period.start != EmptyTime && period.end != EmptyTime)
            period.overtime = flags[i];
    }
    return day;
}

int16_t WorkDay::Normalise(int16_t& fieldIndex)
{
    // An end of 0 means midnight at the day's end: 1320 to 0 becomes 1320 to 1440. The checks
    // below would otherwise refuse it.
    for (WorkPeriod& period : periods)
        if (period.end == 0)
            period.end = 1440;

    for (int16_t i = 0; i < 4; ++i) {
        const WorkPeriod& p = periods[i];
        if (p.start == EmptyTime && p.end == EmptyTime)
            continue;
        // A period with only one of its times, or with a time outside the day, has no length
        // that could be counted: it is refused like a period that ends before it starts.
        if (p.start == EmptyTime || p.start < 0) {
            fieldIndex = int16_t(2 * i);
            return EndsBeforeStart;
        }
        if (p.end == EmptyTime || p.end > 1440 || p.end <= p.start) {
            fieldIndex = int16_t(2 * i + 1);
            return EndsBeforeStart;
        }
        // Touching periods pass: 480-720 and 720-780 share no minute. A period that encloses
        // another is caught when the inner one is p.
        for (int16_t j = 0; j < 4; ++j) {
            const WorkPeriod& q = periods[j];
            if (j == i || q.IsEmpty())
                continue;
            if (q.start <= p.start && p.start < q.end) {
                fieldIndex = int16_t(2 * i);
                return Overlap;
            }
            if (q.start < p.end && p.end <= q.end) {
                fieldIndex = int16_t(2 * i + 1);
                return Overlap;
            }
        }
    }

    // Sorting waits until the checks are done, so that reported indices match the fields as given.
    // Unused periods start at 1441 and end up last.
    for (int16_t i = 0; i < 3; ++i)
        for (int16_t j = int16_t(i + 1); j < 4; ++j)
            if (periods[j].start < periods[i].start) {
                WorkPeriod swap = periods[i];
                periods[i] = periods[j];
                periods[j] = swap;
            }

    count = 0;
    for (const WorkPeriod& period : periods)
        if (period.end > period.start)
            ++count;
    Recount();
    return Valid;
}

int16_t WorkDay::MinutesBefore(int16_t t) const
{
    int32_t minutes = 0;
    for (int16_t i = 0; i < UsedCount(); ++i) {
        const WorkPeriod& p = periods[i];
        // The periods are sorted, so no later one can begin before t.
        if (p.start > t)
            break;
        minutes += (p.end < t ? p.end : t) - p.start;
    }
    return int16_t(minutes);
}

int16_t WorkDay::MinutesAfter(int16_t t) const
{
    int32_t minutes = 0;
    for (int16_t i = int16_t(UsedCount() - 1); i >= 0; --i) {
        const WorkPeriod& p = periods[i];
        if (p.end < t)
            break;
        minutes += p.end - (p.start > t ? p.start : t);
    }
    return int16_t(minutes);
}

// Needs t1 <= t2. With standard hours, 600 to 840 gives 480 - 120 - 180 = 180.
int16_t WorkDay::MinutesBetween(int16_t t1, int16_t t2) const
{
    return int16_t(totalMinutes - MinutesBefore(t1) - MinutesAfter(t2));
}

// Takes off whole periods until left is 0 or below, then steps back from that period's end. With
// standard hours 300 gives 1020 - 180 = 840, and 240 gives 720, the end of the morning, not 780.
int16_t WorkDay::TimeAtMinute(int16_t a) const
{
    if (a == 0)
        return periods[0].start;
    int32_t left = a;
    int32_t end = 0;
    for (int16_t i = 0; i < UsedCount() && left > 0; ++i) {
        left -= periods[i].end - periods[i].start;
        end = periods[i].end;
    }
    return int16_t(end + left);
}

int16_t WorkDay::TimeBeforeEnd(int16_t a) const { return TimeAtMinute(int16_t(totalMinutes - a)); }

// Adjoining periods act as one block: 480-720 and 720-780 carry t = 500 to 780. A t outside work
// comes back unchanged.
int16_t WorkDay::EndOfWorkBlock(int16_t t) const
{
    for (int16_t i = 0; i < UsedCount(); ++i) {
        const WorkPeriod& p = periods[i];
        if (p.start > t)
            break;
        if (p.end > t)
            t = p.end;
    }
    return t;
}

int16_t WorkDay::HoursBefore(int16_t t) const { return int16_t(std::popcount(HourSet() & HoursBelow(t / 60))); }

// The clock hour containing t counts here, not in HoursBefore: 570 splits the 8 standard hours
// into 1 and 7.
int16_t WorkDay::HoursFrom(int16_t t) const { return int16_t(std::popcount(HourSet() & ~HoursBelow(t / 60))); }

int16_t WorkDay::HoursBetween(int16_t t1, int16_t t2) const
{
    return int16_t(workHours - HoursBefore(t1) - HoursFrom(t2));
}

// The n-th work-holding clock hour, counted from 0 in the same hour set the counts use, so
// that it is their exact inverse even when two periods share a clock hour.
int16_t WorkDay::HourStart(int16_t n) const
{
    if (n == 0)
        return int16_t(periods[0].start / 60 * 60);
    // With standard hours n = 4 skips the free hour 12 and gives 780; an n beyond the last work
    // hour gives 1440.
    uint32_t set = HourSet();
    for (int16_t h = 0; h < 24; ++h)
        if (set & (uint32_t(1) << h)) {
            if (n == 0)
                return int16_t(h * 60);
            --n;
        }
    return 1440;
}

int16_t WorkDay::HourBeforeEnd(int16_t n) const { return HourStart(int16_t(workHours - n)); }

int16_t WorkDay::FirstWorkHour() const { return int16_t(periods[0].start / 60 * 60); }

int16_t WorkDay::LastPeriodEnd() const
{
    int16_t used = UsedCount();
    return used == 0 ? int16_t(0) : periods[used - 1].end;
}

WorkDayPair WorkDayPair::Standard()
{
    WorkDayPair pair;
    pair.days[0].SetStandardHours();
    pair.days[1].SetStandardHours();
    return pair;
}

WorkDayPair WorkDayPair::AllDay()
{
    WorkDayPair pair;
    pair.days[0].SetAllDay();
    pair.days[1].SetAllDay();
    return pair;
}

WorkDayPair WorkDayPair::NoWork() { return WorkDayPair{}; }
