// The week-skipping arithmetic against a plain walk over every minute of a stretch of days, on
// randomly generated calendars with exception days.
#include "calendar/calendar.h"
#include "calendar_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace calendartest;

namespace {

// Long enough to keep random starts 50 days away from both ends, so that moves over several weeks
// of work have room on either side.
constexpr int32_t RangeDays = 150;

// Editor periods from random cut points of the day; each period regular or overtime.
void RandomPeriods(std::mt19937& random, int16_t times[8], uint8_t flags[4])
{
    int count = std::uniform_int_distribution<int>(1, 4)(random);
    std::vector<int16_t> cuts;
    // Cut points are distinct, so after sorting and pairing no period is empty and no two touch:
    // 600, 60, 900, 700 become 60 to 600 and 700 to 900.
    while (int(cuts.size()) < 2 * count) {
        int16_t cut = int16_t(std::uniform_int_distribution<int>(0, 1440)(random));
        if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end())
            cuts.push_back(cut);
    }
    std::sort(cuts.begin(), cuts.end());
    for (int i = 0; i < 4; ++i) {
        bool used = i < count;
        times[2 * i] = used ? cuts[2 * i] : E;
        times[2 * i + 1] = used ? cuts[2 * i + 1] : E;
        // A used period is overtime with a chance of one in four; an unused slot draws no random
        // number and gets flag 0.
        flags[i] = used && std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 1 : 0;
    }
}

Calendar RandomCalendar(std::mt19937& random, int32_t firstDay)
{
    Calendar calendar("Random");
    int16_t times[8];
    uint8_t flags[4];
    int16_t index = -1;
    for (int16_t weekday = 0; weekday < 7; ++weekday) {
        // One weekday in four on average becomes non-working, one keeps the default hours (choice
        // 1), and two get random periods.
        int choice = std::uniform_int_distribution<int>(0, 3)(random);
        if (choice == 0) {
            calendar.SetWeekdaysNonWorking(weekday, weekday);
        } else if (choice >= 2) {
            RandomPeriods(random, times, flags);
            calendar.SetWeekdayHours(weekday, weekday, times, flags, index);  // refused when no regular work is left
        }
    }
    int exceptions = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < exceptions; ++i) {
        // Exceptions fall inside the walked range, where the comparisons can meet them. The same
        // day may be drawn more than once.
        int32_t day = firstDay + std::uniform_int_distribution<int32_t>(0, RangeDays - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            calendar.SetException(day, WorkDayPair::NoWork());
            break;
        case 1:
            calendar.SetException(day, WorkDayPair::Standard());
            break;
        case 2:
            calendar.SetException(day, WorkDayPair::AllDay());
            break;
        default:
            RandomPeriods(random, times, flags);
            // Unlike weekday hours, hours for single days are expected to be accepted even when
            // every period is overtime.
            EXPECT_EQ(calendar.SetDaysHours(day, day, times, flags, index), 0);
        }
    }
    return calendar;
}

// Working minutes counted one by one from the first minute of the range.
class MinuteWalk {
public:
    MinuteWalk(const Calendar& calendar, int32_t firstDay, bool overtime) : origin_(firstDay * MinutesPerDay)
    {
        // One entry more than there are minutes: entry i counts the working minutes before minute
        // i, so the last entry holds the total.
        cumulative_.assign(size_t(RangeDays) * MinutesPerDay + 1, 0);
        size_t i = 0;
        for (int32_t d = 0; d < RangeDays; ++d) {
            const WorkDay& day = calendar.DayPair(firstDay + d)[overtime];
            bool working[MinutesPerDay] = {};
            // The end of a period is exclusive: 480 to 720 marks minutes 480 to 719, which is 240
            // minutes.
            for (int16_t p = 0; p < day.UsedCount(); ++p)
                for (int16_t s = day.periods[p].start; s < day.periods[p].end; ++s)
                    working[s] = true;
            for (int16_t s = 0; s < MinutesPerDay; ++s, ++i)
                cumulative_[i + 1] = cumulative_[i] + (working[s] ? 1 : 0);
        }
    }

    DateTime First() const { return origin_; }
    // The midnight after the last day. Before() accepts it, but Working() does not, as it reads
    // one entry further.
    DateTime Last() const { return origin_ + DateTime(cumulative_.size()) - 1; }
    int32_t Before(DateTime t) const { return cumulative_[size_t(t - origin_)]; }
    bool Working(DateTime t) const { return Before(t + 1) > Before(t); }
    // The earliest instant with at least `work` minutes before it; -1 when outside the range.
    DateTime EarliestWith(int32_t work) const
    {
        // The counts never decrease, so a binary search works, and it finds the earliest of equal
        // entries. After a full standard day the answer is therefore 17:00 and not the next
        // morning.
        auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), work);
        return it == cumulative_.end() ? -1 : origin_ + DateTime(it - cumulative_.begin());
    }
    bool HasWorkBefore(int32_t work) const { return work > 0; }

    // The moves as the model defines them, stated on the minute walk. -1: leaves the range.
    DateTime Add(DateTime start, int32_t amount) const
    {
        // For a positive amount the target is simply the work before start plus the amount: Monday
        // 17:00 plus 60 gives Tuesday 9:00. The rest of the method settles where an amount of zero
        // lands.
        int32_t before = Before(start);
        if (amount > 0)
            return EarliestWith(before + amount);
        DateTime dayStart = start / MinutesPerDay * MinutesPerDay;
        int32_t inDayBefore = before - Before(dayStart);
        int32_t inDayAfter = Before(dayStart + MinutesPerDay) - before;
        // Start lies before or at the first work of its day. The search finds the end of that
        // first minute, so one is taken off: 6:00 gives 481 - 1 = 480, which is 8:00.
        if (inDayBefore == 0 && inDayAfter > 0)
            return EarliestWith(before + 1) - 1;         // the first working minute at or after start
        // Working time stays where it is, 12:30 goes back to 12:00, and a Saturday goes back to
        // Friday 17:00.
        return before == 0 ? -1 : EarliestWith(before);  // just after the last working minute
    }

    // Takes an amount of zero or less. The answer is -1 when the work before start, counted from
    // the beginning of the range, does not reach far enough back.
    DateTime Subtract(DateTime start, int32_t amount) const
    {
        int32_t target = Before(start) + amount;
        if (target < 1)
            return -1;
        if (amount == 0) {
            DateTime dayStart = start / MinutesPerDay * MinutesPerDay;
            if (Before(start) - Before(dayStart) > 0)
                return EarliestWith(target);
            // With no work earlier in the day, zero moves forward to the next work. A Saturday
            // gives Monday 8:00 here, whereas Add gives Friday 17:00.
            DateTime next = EarliestWith(target + 1);
            return next < 0 ? -1 : next - 1;
        }
        DateTime last = EarliestWith(target + 1) - 1;  // the last minute counted going back
        DateTime dayStart = last / MinutesPerDay * MinutesPerDay;
        // When the step ends at the start of a later period of the day, the end of the period
        // before it is the answer. 14:00 less 60 reaches 13:00 and gives 12:00, while 9:00 less 60
        // stays at 8:00, the day's first work.
        return Before(last) - Before(dayStart) > 0 ? EarliestWith(target) : last;
    }

    // A start outside working time is its own answer. Reaching the end of the range gives -1,
    // because the work might go on beyond it.
    DateTime EndOfStretch(DateTime t) const
    {
        while (t < Last() && Working(t))
            ++t;
        return t < Last() ? t : -1;
    }

    // Clock hours that hold work, indexed from the range start.
    bool HourWorks(int32_t hour) const
    {
        DateTime t = origin_ + hour * 60;
        // A single working minute is enough: a period from 8:30 to 9:00 makes the whole hour from
        // 8:00 count.
        return Before(t + 60) > Before(t);
    }
    int32_t Hours() const { return RangeDays * 24; }

private:
    DateTime origin_;
    std::vector<int32_t> cumulative_;
};

// Each seed is one independent batch of random calendars.
class ReferenceWalkTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ReferenceWalkTest, MinuteArithmeticMatchesTheWalk)
{
    std::mt19937 random(GetParam());
    // The 150 days from here run over a change of year and a leap February.
    const int32_t firstDay = DateToDayNumber(YearToYearIndex(2023), 11, 20);
    int compared = 0;
    for (int round = 0; round < 10; ++round) {
        Calendar calendar = RandomCalendar(random, firstDay);
        for (bool overtime : {false, true}) {
            MinuteWalk walk(calendar, firstDay, overtime);
            const int32_t weekMinutes = calendar.Week().weekMinutes[overtime ? 1 : 0];
            std::uniform_int_distribution<DateTime> anyStart(walk.First() + 50 * MinutesPerDay,
                                                             walk.Last() - 50 * MinutesPerDay);
            // Five weeks of work span about 35 days, inside the 50-day margin unless exceptions
            // remove much of the work.
            std::uniform_int_distribution<int32_t> anyAmount(0, 5 * weekMinutes);
            for (int pair = 0; pair < 150; ++pair) {
                DateTime start = anyStart(random);
                if (pair % 5 == 0)
                    start -= start % MinutesPerDay;  // midnight
                // Zero amounts follow their own rules in the walk, so they are forced regularly
                // instead of being left to chance.
                int32_t amount = pair % 7 == 0 ? 0 : anyAmount(random);
                SCOPED_TRACE(testing::Message() << "round " << round << " overtime " << overtime << " start " << start
                                                << " amount " << amount);

                DateTime added = walk.Add(start, amount);
                // A negative answer means that the walk left its range and cannot judge the
                // calendar, so the pair is skipped.
                if (added >= 0) {
                    ASSERT_EQ(calendar.AddWorkingMinutes(start, amount, overtime), added);
                    ++compared;
                }
                DateTime subtracted = walk.Subtract(start, -amount);
                if (subtracted >= 0) {
                    ASSERT_EQ(calendar.SubtractWorkingMinutes(start, -amount, overtime), subtracted);
                    ++compared;
                }
                DateTime other = anyStart(random);
                int32_t between = walk.Before(std::max(start, other)) - walk.Before(std::min(start, other));
                // The walk counts from the earlier to the later date, and the calendar's answer is
                // negative when the dates are reversed.
                ASSERT_EQ(calendar.WorkingMinutesBetween(start, other, overtime), start <= other ? between : -between);
                ASSERT_EQ(calendar.HasWorkBetween(start, other, overtime), between > 0);
                DateTime stretch = walk.EndOfStretch(start);
                if (stretch >= 0) {
                    ASSERT_EQ(calendar.EndOfWorkStretch(start, overtime), stretch);
                }
            }
        }
    }
    // Up to 10 * 2 * 150 * 2 = 6000 moves can be compared. The floor keeps skipped pairs from
    // hollowing out the test unnoticed.
    EXPECT_GT(compared, 2500);
}

TEST_P(ReferenceWalkTest, HourAndDayArithmeticMatchesTheWalk)
{
    std::mt19937 random(GetParam() + 1);
    const int32_t firstDay = DateToDayNumber(YearToYearIndex(2027), 12, 1);
    for (int round = 0; round < 8; ++round) {
        Calendar calendar = RandomCalendar(random, firstDay);
        for (bool overtime : {false, true}) {
            MinuteWalk walk(calendar, firstDay, overtime);
            const int32_t weekHours = calendar.Week().weekHours[overtime ? 1 : 0];
            const int32_t weekDays = calendar.Week().workingDays[overtime ? 1 : 0];
            std::uniform_int_distribution<int32_t> anyHour(50 * 24, walk.Hours() - 50 * 24);
            std::vector<bool> hourWorks(static_cast<size_t>(walk.Hours()));
            for (int32_t k = 0; k < walk.Hours(); ++k)
                hourWorks[size_t(k)] = walk.HourWorks(k);
            std::vector<bool> dayWorks(static_cast<size_t>(RangeDays));
            for (int32_t k = 0; k < RangeDays; ++k)
                dayWorks[size_t(k)] = calendar.DayPair(firstDay + k)[overtime].IsWorking();
            for (int pair = 0; pair < 100; ++pair) {
                const int32_t startHour = anyHour(random);
                // A random minute within the hour. The expected results below are whole hours, so
                // the minute must not affect them.
                const DateTime start =
                    walk.First() + startHour * 60 + std::uniform_int_distribution<int>(0, 59)(random);
                const int32_t hours = std::uniform_int_distribution<int32_t>(0, 4 * weekHours)(random);
                SCOPED_TRACE(testing::Message() << "round " << round << " overtime " << overtime << " start " << start
                                                << " hours " << hours);

                // Adding: the first working hour after the n-th one counted from the start's hour.
                int32_t h = startHour - 1;
                for (int32_t left = hours; left > 0;)
                    if (hourWorks[size_t(++h)])
                        --left;
                do
                    ++h;
                while (h < walk.Hours() && !hourWorks[size_t(h)]);
                if (h < walk.Hours()) {
                    ASSERT_EQ(calendar.AddWorkingHours(start, hours, overtime), walk.First() + h * 60);
                }

                // Subtracting: the n-th working hour before the start's hour.
                if (hours > 0) {
                    // Going back, the start's own hour is left out: from 14:20, two hours count 13
                    // and 11 and give 11:00.
                    int32_t back = startHour;
                    for (int32_t left = hours; left > 0 && back > 0;)
                        if (hourWorks[size_t(--back)])
                            --left;
                    int32_t counted = 0;
                    for (int32_t k = back; k < startHour; ++k)
                        counted += hourWorks[size_t(k)] ? 1 : 0;
                    // The loop above may stop at the beginning of the range with too few hours
                    // found; such a pair is not compared.
                    if (counted == hours) {
                        ASSERT_EQ(calendar.SubtractWorkingHours(start, -hours, overtime), walk.First() + back * 60);
                    }
                }

                const int32_t otherHour = anyHour(random);
                int32_t between = 0;
                for (int32_t k = std::min(startHour, otherHour); k < std::max(startHour, otherHour); ++k)
                    between += hourWorks[size_t(k)] ? 1 : 0;
                ASSERT_EQ(calendar.WorkingHoursBetween(start, walk.First() + otherHour * 60, overtime),
                          startHour <= otherHour ? between : -between);

                // Days.
                const int32_t day = start / MinutesPerDay;
                const int32_t days = std::uniform_int_distribution<int32_t>(0, 4 * weekDays)(random);
                // Takes an absolute day number, which has to lie within the walked range.
                auto works = [&](int32_t d) { return bool(dayWorks[size_t(d - firstDay)]); };
                int32_t d = day;
                // The start day counts if it works: Thursday plus two counts Thursday and Friday,
                // and the next loop moves on from Saturday to Monday.
                for (int32_t left = days; left > 0; ++d)
                    if (works(d))
                        --left;
                while (!works(d))
                    ++d;
                ASSERT_EQ(calendar.AddWorkingDays(day, days, overtime), d) << days;
                if (days > 0) {
                    int32_t e = day;
                    // Counting back begins on the day before: Tuesday less two counts Monday and
                    // Friday, and ends on Friday.
                    for (int32_t left = days; left > 0;)
                        if (works(--e))
                            --left;
                    ASSERT_EQ(calendar.SubtractWorkingDays(day, -days, overtime), e) << days;
                }
                const int32_t otherDay = otherHour / 24 + firstDay;
                int32_t workingDays = 0;
                for (int32_t k = std::min(day, otherDay); k < std::max(day, otherDay); ++k)
                    workingDays += works(k) ? 1 : 0;
                ASSERT_EQ(calendar.WorkingDaysBetween(day, otherDay, overtime),
                          day <= otherDay ? workingDays : -workingDays);
                bool any = false;
                // Both end days are included here, while the count of working days above leaves
                // out the later one.
                for (int32_t k = std::min(day, otherDay); k <= std::max(day, otherDay); ++k)
                    any = any || works(k);
                ASSERT_EQ(calendar.HasWorkingDay(std::min(day, otherDay), std::max(day, otherDay), overtime), any);
            }
        }
    }
}

// Both tests run once for every seed, and a failing batch can be repeated from its seed.
INSTANTIATE_TEST_SUITE_P(Seeds, ReferenceWalkTest, ::testing::Values(20240108u, 7305u, 36234u, 1980u));

}  // namespace
