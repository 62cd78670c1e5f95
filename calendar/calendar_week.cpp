/*
 * Keeps the seven day pairs of a week in step with the totals cached from them. The editing
 * methods change the regular and the with-overtime variant of a day together and finish with
 * Recount, which rebuilds the totals and the median day of both variants. An edit that would leave
 * the week without regular work is refused before the week changes.
 */
#include "calendar/calendar_week.h"

namespace {

// Weekday ranges come from the dialogs; anything outside 0..6 is kept inside the week.
int16_t ClampWeekday(int16_t weekday) { return weekday < 0 ? int16_t(0) : weekday > 6 ? int16_t(6) : weekday; }

}  // namespace

CalendarWeek::CalendarWeek()
{
    for (int16_t d = 0; d < 7; ++d) {
        for (WorkDay& day : days[d].days) {
            if (d == 0 || d == 6)
                day.ClearTotals();
            else
                day.SetStandardHours();
        }
    }
    Recount();
}

void CalendarWeek::SetAllPeriod()
{
    for (WorkDayPair& pair : days)
        pair = WorkDayPair::AllDay();
    Recount();
}

void CalendarWeek::Recount()
{
    for (int16_t v = 0; v < 2; ++v) {
        int32_t working = 0, hours = 0, minutes = 0;
        for (const WorkDayPair& pair : days) {
            const WorkDay& day = pair.days[v];
            // Only a positive count makes a working day; 0 means no periods and a negative count a
            // day switched off.
            if (day.count > 0)
                ++working;
            hours += day.workHours;
            minutes += day.totalMinutes;
        }
        workingDays[v] = int16_t(working);
        weekHours[v] = int16_t(hours);
        // Seven full days make 7 * 1440 = 10080 minutes, which still fits in 16 bits.
        weekMinutes[v] = int16_t(minutes);
        medianDayMinutes[v] = MedianDayMinutes(v != 0);
    }
}

int16_t CalendarWeek::MedianDayMinutes(bool overtime) const
{
    int16_t lengths[7];
    for (int16_t d = 0; d < 7; ++d)
        lengths[d] = days[d][overtime].totalMinutes;
    // Seven passes of neighbour swaps bring the longest day to the front.
    for (int16_t pass = 0; pass < 7; ++pass)
        for (int16_t i = 0; i < 6; ++i)
            if (lengths[i] < lengths[i + 1]) {
                int16_t swap = lengths[i];
                lengths[i] = lengths[i + 1];
                lengths[i + 1] = swap;
            }
    int16_t working = 0;
    for (const WorkDayPair& pair : days)
        if (pair[overtime].count > 0)
            ++working;
    // Five working days give index 2, the middle one. Four days of 600, 480, 300 and 240 minutes
    // also give index 2, so the result is 300, the shorter of the middle two.
    return lengths[working / 2];
}

int16_t CalendarWeek::WeekdayState(int16_t weekday, bool overtime) const
{
    return days[ClampWeekday(weekday)][overtime].count >= 1 ? WorkingByWeek : NonWorkingByWeek;
}

void EditorPeriodsOf(const WorkDay& day, int16_t times[8], uint8_t flags[4])
{
    for (int16_t i = 0; i < 4; ++i) {
        bool used = i < day.UsedCount();
        times[2 * i] = used ? day.periods[i].start : EmptyTime;
        times[2 * i + 1] = used ? day.periods[i].end : EmptyTime;
        flags[i] = used ? day.periods[i].overtime : uint8_t(0);
    }
}

void CalendarWeek::WeekdayPeriods(int16_t weekday, int16_t times[8], uint8_t flags[4]) const
{
    EditorPeriodsOf(days[ClampWeekday(weekday)][true], times, flags);
}

bool CalendarWeek::SetWeekdaysNonWorking(int16_t first, int16_t last)
{
    first = ClampWeekday(first);
    last = ClampWeekday(last);
    bool regularWorkRemains = false;
    // In the default week the range 1..5 is refused, as only Monday to Friday have regular work,
    // while 1..4 passes because Friday remains.
    for (int16_t d = 0; d < 7; ++d)
        if ((d < first || d > last) && days[d][false].count > 0)
            regularWorkRemains = true;
    if (!regularWorkRemains)
        return false;
    for (int16_t d = first; d <= last; ++d)
        if (days[d][true].count > 0) {
            days[d][false].SwitchOff();
            days[d][true].SwitchOff();
        }
    Recount();
    return true;
}

void CalendarWeek::SetWeekdaysWorking(int16_t first, int16_t last)
{
    first = ClampWeekday(first);
    last = ClampWeekday(last);
    for (int16_t d = first; d <= last; ++d) {
        // A day switched off is switched on again, a day without periods gets the standard hours,
        // and a day already working keeps its own.
        int16_t count = days[d][true].count;
        if (count < 0) {
            days[d][false].SwitchOn();
            days[d][true].SwitchOn();
        } else if (count == 0) {
            days[d][false].SetStandardHours();
            days[d][true].SetStandardHours();
        }
    }
    Recount();
}

int16_t CalendarWeek::SetWeekdayHours(int16_t first, int16_t last, const int16_t times[8], const uint8_t flags[4],
                                      int16_t& fieldIndex)
{
    WorkDayPair pair;
    pair[true] = WorkDay::FromEditorPeriods(times, flags, true);
    if (int16_t result = pair[true].Normalise(fieldIndex); result != WorkDay::Valid)
        return result;
    pair[false] = WorkDay::FromEditorPeriods(times, flags, false);
    if (int16_t result = pair[false].Normalise(fieldIndex); result != WorkDay::Valid)
        return result;

    // The new hours are tried on a copy, because the regular minutes of the whole week are known
    // only after Recount; a refusal leaves this week as it was.
    CalendarWeek copy = *this;
    for (int16_t d = ClampWeekday(first); d <= ClampWeekday(last); ++d)
        copy.days[d] = pair;
    copy.Recount();
    if (copy.weekMinutes[0] == 0)
        return NoRegularWork;
    *this = copy;
    return WorkDay::Valid;
}
