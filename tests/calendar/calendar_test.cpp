/*
 * Exercises a calendar's week, its list of exception days and the edits that change them, mostly
 * on days around one week of January 2024. A day's hours come from its exception if it has one and
 * otherwise from its weekday, so the tests check both the resulting hours and which exceptions
 * remain. Marking days from bits is held to a simpler rule applied one day at a time, and edits
 * without effect must leave the change count alone. A day pair is indexed by a flag: true includes
 * overtime, false leaves it out.
 */
#include "calendar/calendar.h"
#include "calendar_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace calendartest;

namespace {

TEST(CalendarTest, NewCalendarHasTheDefaultWeek)
{
    Calendar calendar("Shop floor");
    EXPECT_STREQ(calendar.Name(), "Shop floor");
    EXPECT_EQ(calendar.Week(), CalendarWeek());
    EXPECT_TRUE(calendar.ExceptionDays().empty());
    EXPECT_STREQ(Calendar().Name(), "");
    EXPECT_EQ(calendar.DayPair(Monday), WorkDayPair::Standard());
    EXPECT_EQ(calendar.DayPair(Sunday), WorkDayPair::NoWork());
}

TEST(CalendarTest, LongNamesAreCutToTheField)
{
    // The name has 46 characters; the 34 that are kept end with the space after "name".
    Calendar calendar("An exceedingly long calendar name that goes on");
    EXPECT_EQ(std::strlen(calendar.Name()), 34u);
}

TEST(CalendarTest, ExceptionsReplaceWholeDays)
{
    Calendar calendar;
    calendar.SetException(Saturday, WorkDayPair::Standard());
    calendar.SetException(Monday, WorkDayPair::NoWork());
    calendar.SetException(Saturday, WorkDayPair::AllDay());
    // Three calls leave two entries, because the second exception for Saturday replaces the first
    // instead of adding another.
    ASSERT_EQ(calendar.ExceptionDays().size(), 2u);
    EXPECT_EQ(calendar.ExceptionDays()[0].day, Monday);  // kept in day order
    EXPECT_EQ(calendar.DayPair(Saturday), WorkDayPair::AllDay());
    EXPECT_EQ(calendar.DayPair(Monday), WorkDayPair::NoWork());
    // An exception belongs to one date, not to its weekday: the next Monday still has the hours of
    // the week.
    EXPECT_EQ(calendar.DayPair(Monday + 7), WorkDayPair::Standard());
    EXPECT_TRUE(calendar.RemoveException(Monday));
    // The result tells whether there was an entry to remove, so a second removal of the same day
    // is harmless and answers false.
    EXPECT_FALSE(calendar.RemoveException(Monday));
    EXPECT_EQ(calendar.FindException(Monday), nullptr);

    // 1 May 2070 is day 32993, which a signed 16-bit field would turn into -32543; the day must
    // come back whole from the list.
    const int32_t late = DateToDayNumber(YearToYearIndex(2070), 5, 1);  // above 32767
    calendar.SetException(late, WorkDayPair::NoWork());
    ASSERT_NE(calendar.FindException(late), nullptr);
    EXPECT_EQ(calendar.FindException(late)->day, late);
}

TEST(CalendarTest, SetDaysWorkingAndNonWorking)
{
    Calendar calendar;
    calendar.SetDaysWorking(Saturday, Saturday);
    // The entry is needed because the default week gives Saturday no work.
    ASSERT_NE(calendar.FindException(Saturday), nullptr);
    EXPECT_EQ(calendar.DayPair(Saturday), WorkDayPair::Standard());

    calendar.SetDaysNonWorking(Monday, Monday);
    EXPECT_EQ(calendar.DayPair(Monday)[true].count, 0);
    calendar.SetDaysWorking(Monday, Tuesday);  // Monday's exception goes, Tuesday is left alone
    EXPECT_EQ(calendar.FindException(Monday), nullptr);
    EXPECT_EQ(calendar.FindException(Tuesday), nullptr);

    calendar.SetDaysNonWorking(Saturday, Sunday);  // Saturday's working exception goes
    EXPECT_TRUE(calendar.ExceptionDays().empty());
    calendar.SetDaysNonWorking(Saturday + 7, Sunday + 7);  // weekends without work: no change
    calendar.SetDaysNonWorking(Saturday + 14, Sunday + 14);
    EXPECT_TRUE(calendar.ExceptionDays().empty());
}

// Marks one day as SetDaysWorking and SetDaysNonWorking mark each day of a range: unchanged
// when it already has the state, its exception gone when its weekday gives the state, and
// otherwise the standard hours or no work.
void MarkOneDay(Calendar& calendar, int32_t day, bool working)
{
    // The variant with overtime decides, so a day with nothing but overtime already counts as
    // working. An all-day exception marked as working also returns here and keeps its hours.
    if ((calendar.DayPair(day)[true].count > 0) == working)
        return;
    // Only a state that differs from the weekday's needs an entry. Marking a holiday Monday as
    // working therefore drops the exception instead of storing standard hours.
    if ((calendar.Week().days[WeekdayOf(day)][true].count > 0) == working)
        calendar.RemoveException(day);
    else
        calendar.SetException(day, working ? WorkDayPair::Standard() : WorkDayPair::NoWork());
}

// The exception days as day:minutes of regular time/minutes with overtime, for a readable
// difference.
std::string Described(const ExceptionDayList& days)
{
    // Only days and total minutes are printed, so two pairs with equal totals look the same. That
    // is enough here, since the exceptions involved are standard hours, all day and no work.
    std::string text;
    for (const CalendarExceptionDay& entry : days)
        text += std::to_string(entry.day) + ":" + std::to_string(entry.pair[false].totalMinutes) + "/" +
                std::to_string(entry.pair[true].totalMinutes) + " ";
    return text;
}

// Calendars to mark: the default week and one whose Saturday works and Wednesday does not,
// with exceptions of every kind before, in and after the days marked (an all-day working
// weekday keeps its hours when it is marked working).
std::vector<Calendar> CalendarsToMark(int32_t from)
{
    std::vector<Calendar> calendars(2);
    int16_t index = -1;
    const int16_t hours[8] = {480, 720, 780, 1020, E, E, E, E};
    const uint8_t flags[4] = {};
    calendars[1].SetWeekdayHours(6, 6, hours, flags, index);
    calendars[1].SetWeekdaysNonWorking(3, 3);
    for (Calendar& calendar : calendars) {
        // The offsets count from the first day marked, and 63 and 64 lie on either side of a
        // 64-day boundary. Which of them fall inside the range depends on the case: with one day
        // marked, from + 1 is already after it.
        for (const int32_t day : {from - 3, from + 1, from + 63, from + 64, from + 200, from + 700})
            calendar.SetException(day, WorkDayPair::AllDay());
        for (const int32_t day : {from - 1, from + 2, from + 5, from + 130, from + 701})
            calendar.SetException(day, WorkDayPair::NoWork());
    }
    return calendars;
}

TEST(CalendarTest, MarkingWorkingDaysFromBitsMarksEachDayAsARangeWould)
{
    struct Case {
        const char* what;
        int32_t first;  // day of the first bit
        int32_t days;   // days marked
        int16_t bytes;  // bytes of bits
    };
    // Each byte holds eight days, so 25 bytes cover exactly 200 days. Where days and bits differ,
    // the smaller number limits the marking: 40 bytes hold 320 bits, so of 900 days only the first
    // 320 are marked.
    const Case cases[] = {
        {"a day", Monday, 1, 1},
        {"part of a byte", Monday + 3, 5, 1},
        {"across words", Monday, 200, 25},
        {"years, from day 0", 0, 1000, 125},
        {"the bits run out first", 90, 900, 40},
        {"before day 0 and after it", -70, 160, 20},
    };
    for (const Case& c : cases) {
        // Alternating runs of every length up to 9 days, then a stretch of random bits.
        std::vector<uint8_t> bits(std::size_t(c.bytes));
        // The seed is set again for each case, so a failure repeats exactly and cases of different
        // length share the same leading bits.
        uint32_t random = 12345;
        for (std::size_t i = 0; i < bits.size() * 8; ++i) {
            random = random * 1103515245u + 12345u;
            // Below 45 the pattern repeats every nine days, five set and four clear: i = 4 gives 8
            // / 9 = 0, which is even and set, while i = 5 gives 10 / 9 = 1, which is clear. After
            // that bit 16 of the generator decides, because the lowest bits of such a generator
            // repeat after very short periods.
            const bool set = i < 45 ? (i * 2 / 9) % 2 == 0 : (random >> 16) & 1;
            if (set)
                bits[i / 8] = uint8_t(bits[i / 8] | (0x80 >> (i % 8)));
        }
        // The expected calendar must stop where the bits stop, since reading on would run past the
        // end of the vector.
        const int32_t covered = std::min(c.days, int32_t(bits.size() * 8));
        for (Calendar& calendar : CalendarsToMark(c.first)) {
            Calendar expected = calendar;
            // The first day is the highest bit of its byte: i = 0 shifts by 7 and i = 7 by 0,
            // matching the 0x80 >> (i % 8) used to set the bits.
            for (int32_t i = 0; i < covered; ++i)
                MarkOneDay(expected, c.first + i, (bits[std::size_t(i / 8)] >> (7 - i % 8)) & 1);
            // The last day is inclusive, hence the - 1. The calendar still has all its exceptions
            // here, because the expected one was marked as a separate copy.
            calendar.MarkWorkingDays(c.first, c.first + c.days - 1, bits);
            EXPECT_EQ(Described(calendar.ExceptionDays()), Described(expected.ExceptionDays())) << c.what;
        }
    }
}

TEST(CalendarTest, MarkingDaysFromBitsThatAlreadyHaveTheirStateChangesNothing)
{
    Calendar calendar = CalendarsToMark(Monday)[1];
    std::vector<uint8_t> bits(40);
    // The bits are taken from the calendar's own answers, 40 bytes for the 320 days from Monday to
    // Monday + 319, so every day is asked to be what it already is.
    for (int32_t i = 0; i < 320; ++i)
        if (calendar.DayPair(Monday + i)[true].count > 0)
            bits[std::size_t(i / 8)] = uint8_t(bits[std::size_t(i / 8)] | (0x80 >> (i % 8)));
    const Calendar before = calendar;
    // The count belongs to the class and not to one calendar, so it is read directly before the
    // call to leave nothing but the marking between the two readings.
    const uint64_t changes = Calendar::ChangeCount();
    calendar.MarkWorkingDays(Monday, Monday + 319, bits);
    EXPECT_EQ(calendar, before);
    EXPECT_EQ(Calendar::ChangeCount(), changes) << "the scheduler's day tables stay valid";
}

TEST(CalendarTest, SetDaysHoursStoresOnlyRealExceptions)
{
    Calendar calendar;
    calendar.SetException(Monday, WorkDayPair::NoWork());
    const int16_t standard[8] = {480, 720, 780, 1020, E, E, E, E};
    const uint8_t flags[4] = {0, 0, 0, 0};
    int16_t index = -1;
    // Monday's holiday goes because the hours given equal those of its weekday, and Tuesday to
    // Friday need no entry for the same reason. Zero means the hours were accepted.
    EXPECT_EQ(calendar.SetDaysHours(Monday, Saturday, standard, flags, index), 0);
    ASSERT_EQ(calendar.ExceptionDays().size(), 1u);  // only the Saturday
    EXPECT_EQ(calendar.ExceptionDays()[0].day, Saturday);

    // A period that ends at its own start is refused like one that ends earlier. The index then
    // names the offending field: times[1] is the end of the first period. The hours must be
    // refused before any day is written, so the whole calendar is compared.
    const int16_t bad[8] = {600, 600, E, E, E, E, E, E};
    const Calendar before = calendar;
    EXPECT_EQ(calendar.SetDaysHours(Monday, Friday, bad, flags, index), WorkDay::EndsBeforeStart);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(calendar, before);

    // Sunday gets 120 minutes of overtime and nothing else, so its regular variant has no periods
    // while the overtime variant has them. Such a day is accepted, and still needs its exception.
    const int16_t overtimeOnly[8] = {480, 600, E, E, E, E, E, E};
    const uint8_t overtime[4] = {1, 0, 0, 0};
    EXPECT_EQ(calendar.SetDaysHours(Sunday, Sunday, overtimeOnly, overtime, index), 0);
    EXPECT_EQ(calendar.DayPair(Sunday)[false].count, 0);
    EXPECT_EQ(calendar.DayPair(Sunday)[true].totalMinutes, 120);
}

// A range edit rewrites the days of its range in one pass: entries before and after the range
// stay, entries inside it are kept, replaced or dropped day by day, and the list stays in day
// order with one entry a day.
TEST(CalendarTest, RangeEditsRewriteOnlyTheirRange)
{
    const WorkDayPair evening = PairOfPeriods({1080, 1320}, {0});
    Calendar calendar;
    calendar.SetException(Monday - 7, evening);
    calendar.SetException(Wednesday, evening);
    calendar.SetException(Saturday + 7, WorkDayPair::Standard());
    calendar.SetException(Monday + 21, evening);

    // Thirteen days are edited. Nine weekdays end up with a no-work entry, Wednesday's evening
    // hours among the work that is lost, and the entries at Monday - 7 and Monday + 21 lie
    // outside, which makes eleven.
    calendar.SetDaysNonWorking(Tuesday, Sunday + 7);
    std::vector<int32_t> days;
    for (const CalendarExceptionDay& entry : calendar.ExceptionDays())
        days.push_back(entry.day);
    // The working days of the range lose their work; the working Saturday follows its week.
    const std::vector<int32_t> expected = {Monday - 7,  Tuesday,       Wednesday,    Thursday,   Friday,     Monday + 7,
                                           Tuesday + 7, Wednesday + 7, Thursday + 7, Friday + 7, Monday + 21};
    EXPECT_EQ(days, expected);
    EXPECT_EQ(calendar.DayPair(Monday - 7), evening);
    EXPECT_EQ(calendar.DayPair(Monday), WorkDayPair::Standard());
    EXPECT_EQ(calendar.DayPair(Wednesday), WorkDayPair::NoWork());
    EXPECT_EQ(calendar.DayPair(Saturday + 7), WorkDayPair::NoWork());
    // The day is free through its week alone; a leftover no-work entry would give the same hours
    // but would be a needless exception.
    EXPECT_EQ(calendar.FindException(Saturday + 7), nullptr);
    EXPECT_EQ(calendar.DayPair(Monday + 21), evening);

    // Hours over the same range: the weekdays go back to their week, the weekend takes them.
    const int16_t standard[8] = {480, 720, 780, 1020, E, E, E, E};
    const uint8_t flags[4] = {0, 0, 0, 0};
    int16_t index = -1;
    // The nine weekday entries go and four weekend days gain one, so six remain with the two
    // outside the range.
    ASSERT_EQ(calendar.SetDaysHours(Tuesday, Sunday + 7, standard, flags, index), 0);
    days.clear();
    for (const CalendarExceptionDay& entry : calendar.ExceptionDays())
        days.push_back(entry.day);
    EXPECT_EQ(days, (std::vector<int32_t>{Monday - 7, Saturday, Sunday, Saturday + 7, Sunday + 7, Monday + 21}));

    calendar.SetDaysWorking(Monday, Friday + 7);  // every day has work already
    EXPECT_EQ(calendar.ExceptionDays().size(), 6u);
    // After the reset, marking the range as working must leave the four weekend days with an entry
    // again: four and the two outside make six.
    calendar.ResetDays(Saturday, Sunday + 7);
    calendar.SetDaysWorking(Monday, Sunday + 7);
    EXPECT_EQ(calendar.ExceptionDays().size(), 6u);
    EXPECT_EQ(calendar.DayPair(Sunday), WorkDayPair::Standard());
}

// Only a range edit that changes a day counts as a change of the calendars.
TEST(CalendarTest, RangeEditsWithoutEffectChangeNothing)
{
    Calendar calendar;
    calendar.SetDaysNonWorking(Saturday, Sunday);
    const uint64_t unchanged = Calendar::ChangeCount();
    calendar.SetDaysNonWorking(Saturday, Sunday);
    calendar.SetDaysWorking(Monday, Friday);
    // The last day comes before the first, which is accepted as a range with no days and is not
    // read as the days between them.
    calendar.SetDaysNonWorking(Friday, Monday);  // an empty range
    EXPECT_EQ(Calendar::ChangeCount(), unchanged);
    // Friday works already, so Saturday alone must raise the count and become an exception.
    calendar.SetDaysWorking(Friday, Saturday);
    EXPECT_GT(Calendar::ChangeCount(), unchanged);
    ASSERT_EQ(calendar.ExceptionDays().size(), 1u);
    EXPECT_EQ(calendar.ExceptionDays()[0].day, Saturday);
}

TEST(CalendarTest, DayStates)
{
    Calendar calendar;
    calendar.SetDaysWorking(Saturday, Saturday);
    calendar.SetDaysNonWorking(Tuesday + 7, Tuesday + 7);
    int16_t states[4] = {-1, -1, -1, -1};
    // The range holds four days, one for each slot of states, and the result is the day after the
    // last one filled.
    EXPECT_EQ(calendar.DayStates(Saturday, Tuesday + 7, states, false), Tuesday + 8);
    EXPECT_EQ(states[0], WorkingByException);
    EXPECT_EQ(states[1], NonWorkingByWeek);
    EXPECT_EQ(states[2], WorkingByWeek);
    EXPECT_EQ(states[3], NonWorkingByException);

    int16_t times[8];
    uint8_t flags[4];
    calendar.DayPeriods(Saturday, times, flags);
    EXPECT_EQ(times[0], 480);
    // Starts and ends alternate in the array, so slot 3 is the end of the second period, 17:00,
    // and slot 4 is the first unused start.
    EXPECT_EQ(times[3], 1020);
    EXPECT_EQ(times[4], E);
}

TEST(CalendarTest, EqualityAndNames)
{
    Calendar a("Night Shift");
    Calendar b("night shift");
    // Equality compares names with their case, while CalendarNameEquals ignores case but needs the
    // full length, so neither a longer name nor a mere beginning matches.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(CalendarNameEquals(a, "night SHIFT"));
    EXPECT_TRUE(CalendarNameEquals(b, a.Name()));
    EXPECT_FALSE(CalendarNameEquals(a, "Night Shift 2"));
    EXPECT_FALSE(CalendarNameEquals(a, "Night"));

    Calendar copy(a);
    EXPECT_TRUE(copy == a);
    copy.SetException(Monday, WorkDayPair::NoWork());
    EXPECT_FALSE(copy == a);
    a = copy;
    EXPECT_TRUE(copy == a);
    EXPECT_EQ(a.ExceptionDays().size(), 1u);
}

TEST(CalendarTest, MergingCopiesWeeksAndExceptions)
{
    Calendar source("Source");
    source.MakeAllPeriod();
    source.SetException(Monday, WorkDayPair::NoWork());
    source.SetException(Tuesday, WorkDayPair::Standard());

    Calendar target("Target");
    target.SetException(Wednesday, WorkDayPair::NoWork());
    // Copying the week leaves the target's own exceptions as they were, so its Wednesday remains
    // the only one.
    source.CopyWeekTo(target);
    EXPECT_EQ(target.Week(), source.Week());
    EXPECT_EQ(target.ExceptionDays().size(), 1u);

    Calendar nonWorking, working, all;
    // Each merge takes its own kind of exception: Monday's goes with the non-working days,
    // Tuesday's with the working ones, and the last merge takes both.
    source.MergeNonWorkingDaysInto(nonWorking);
    source.MergeWorkingDaysInto(working);
    EXPECT_TRUE(source.MergeExceptionsInto(all));
    ASSERT_EQ(nonWorking.ExceptionDays().size(), 1u);
    EXPECT_EQ(nonWorking.ExceptionDays()[0].day, Monday);
    ASSERT_EQ(working.ExceptionDays().size(), 1u);
    EXPECT_EQ(working.ExceptionDays()[0].day, Tuesday);
    EXPECT_EQ(all.ExceptionDays().size(), 2u);
}

TEST(CalendarTest, AllPeriodCalendarIsMadeOnce)
{
    CreateAllPeriodCalendar();
    ASSERT_NE(AllPeriodCalendar, nullptr);
    Calendar* first = AllPeriodCalendar;
    // A second call must keep the existing object, since pointers to it may already be held. Its
    // week has 7 * 1440 = 10080 regular minutes.
    CreateAllPeriodCalendar();
    EXPECT_EQ(AllPeriodCalendar, first);
    EXPECT_STREQ(AllPeriodCalendar->Name(), "Dummy All-Period Calendar");
    EXPECT_EQ(AllPeriodCalendar->Week().weekMinutes[0], 10080);
    DestroyAllPeriodCalendar();
    EXPECT_EQ(AllPeriodCalendar, nullptr);
}

}  // namespace
