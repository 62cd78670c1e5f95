/*
 * Exercises a sorted, linked set of time periods: adding, merging, clipping to a window, measuring
 * work and truncating. The calendar passed to a call shapes the outcome, since two periods merge
 * when no working time lies between them. Many checks read the set back through SpansOf and so
 * compare order and exact edges as well as the count. The expected numbers rest on the default
 * week, 8 to 12 and 13 to 17 from Monday to Friday. The out-of-memory test also lowers the byte
 * limit of the record heap and has to put it back.
 */
#include "calendar/period_set.h"
#include "calendar_fixtures.h"
#include "core/private_heaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace calendartest;

namespace {

using Spans = std::vector<std::pair<DateTime, DateTime>>;

// Walks the list from First() along next, so a wrong order shows up as well as a wrong edge.
Spans SpansOf(const PeriodSet& set)
{
    Spans spans;
    for (const PeriodSet::Period* p = set.First(); p; p = p->next)
        spans.emplace_back(p->start, p->end);
    return spans;
}

TEST(PeriodSetTest, AnEmptySet)
{
    Calendar calendar;
    PeriodSet set;
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(set.IsComplete());
    EXPECT_EQ(set.FirstStart(), -1);
    EXPECT_EQ(set.LastEnd(), -1);
    EXPECT_EQ(set.WorkingTime(calendar, false), 0);
    EXPECT_EQ(set.DateAfterWorkingTime(100, calendar, false), -1);
    // This window starts after it ends, as Friday is the later day here. It leaves nothing to
    // fill: the set is complete at once, and Add succeeds without storing a period.
    PeriodSet emptyWindow(At(Friday, 0), At(Monday, 0));
    EXPECT_TRUE(emptyWindow.IsComplete());
    EXPECT_TRUE(emptyWindow.Add(At(Monday, 8), At(Monday, 9), calendar, false));
    EXPECT_TRUE(emptyWindow.IsEmpty());
}

TEST(PeriodSetTest, PeriodsApartOnlyByNonWorkingTimeMerge)
{
    Calendar calendar;
    PeriodSet set;
    // A zero-length period at the end of Monday's work. No work lies between it and Tuesday 8:00,
    // so the next Add extends it instead of making a second period.
    ASSERT_TRUE(set.Add(At(Monday, 17), At(Monday, 17), calendar, false));
    ASSERT_TRUE(set.Add(At(Tuesday, 8), At(Tuesday, 12), calendar, false));
    EXPECT_EQ(SpansOf(set), (Spans{{At(Monday, 17), At(Tuesday, 12)}}));
    // Over lunch and over the weekend too.
    ASSERT_TRUE(set.Add(At(Tuesday, 13), At(Friday, 17), calendar, false));
    ASSERT_TRUE(set.Add(At(Monday + 7, 8), At(Monday + 7, 9), calendar, false));
    EXPECT_EQ(set.Count(), 1);
    // Tuesday to Friday give four days of 480 minutes and the second Monday 60. The first Monday
    // adds nothing, because the period begins when that day's work ends.
    EXPECT_EQ(set.WorkingTime(calendar, false), 480 * 4 + 60);
}

TEST(PeriodSetTest, AGapOfWorkKeepsPeriodsApartUntilFilled)
{
    Calendar calendar;
    PeriodSet set;
    ASSERT_TRUE(set.Add(At(Monday, 8), At(Monday, 9), calendar, false));
    ASSERT_TRUE(set.Add(At(Monday, 10), At(Monday, 11), calendar, false));
    EXPECT_EQ(set.Count(), 2);
    ASSERT_TRUE(set.Add(At(Tuesday, 14), At(Tuesday, 15), calendar, false));
    // Out of order: before everything, then between, then over the gaps.
    ASSERT_TRUE(set.Add(At(Monday - 7, 8), At(Monday - 7, 9), calendar, false));
    ASSERT_TRUE(set.Add(At(Monday, 15), At(Monday, 16), calendar, false));
    EXPECT_EQ(SpansOf(set), (Spans{{At(Monday - 7, 8), At(Monday - 7, 9)},
                                   {At(Monday, 8), At(Monday, 9)},
                                   {At(Monday, 10), At(Monday, 11)},
                                   {At(Monday, 15), At(Monday, 16)},
                                   {At(Tuesday, 14), At(Tuesday, 15)}}));
    // Fills the gap between 8 to 9 and 10 to 11 and joins them into 8 to 11, so five periods
    // become four.
    ASSERT_TRUE(set.Add(At(Monday, 9), At(Monday, 10), calendar, false));
    EXPECT_EQ(set.Count(), 4);
    // Begins inside 8 to 11, covers 15 to 16 and ends where Tuesday's period begins, so three
    // periods collapse into one and last week's stays apart.
    ASSERT_TRUE(set.Add(At(Monday, 10, 30), At(Tuesday, 14), calendar, false));
    EXPECT_EQ(SpansOf(set), (Spans{{At(Monday - 7, 8), At(Monday - 7, 9)}, {At(Monday, 8), At(Tuesday, 15)}}));
    // One minute apart counts as touching.
    ASSERT_TRUE(set.Add(At(Tuesday, 15, 1), At(Tuesday, 16), calendar, false));
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.LastEnd(), At(Tuesday, 16));
}

TEST(PeriodSetTest, ManyPeriodsUseBlocksAndReuseRecords)
{
    Calendar calendar;
    PeriodSet set;
    for (int i = 0; i < 23; ++i)
        ASSERT_TRUE(set.Add(At(Monday + 7 * i, 8), At(Monday + 7 * i, 9), calendar, false));
    EXPECT_EQ(set.Count(), 23);
    EXPECT_EQ(set.WorkingTime(calendar, false), 23 * 60);
    // Keeps weeks 0 to 2 and drops the other 20 periods. The loop below then adds 37, so the set
    // has to grow again after giving records up.
    set.TruncateAfter(At(Monday + 7 * 3, 0));
    EXPECT_EQ(set.Count(), 3);
    for (int i = 3; i < 40; ++i)
        ASSERT_TRUE(set.Add(At(Monday + 7 * i, 8), At(Monday + 7 * i, 9), calendar, false));
    EXPECT_EQ(set.Count(), 40);
    EXPECT_EQ(set.LastEnd(), At(Monday + 7 * 39, 9));
}

TEST(PeriodSetTest, OutOfMemoryIsReportedAndNothingIsLost)
{
    Calendar calendar;
    auto set = std::make_unique<PeriodSet>();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(set->Add(At(Monday + 7 * i, 8), At(Monday + 7 * i, 9), calendar, false));
    WindowsFS& heap = RecordHeap();
    const std::size_t limit = heap.ByteLimit();
    // With the limit at the bytes now in use the heap has no room to grow, so a sixth separate
    // period fails. The checks before the limit is restored use EXPECT, which does not leave the
    // test and so cannot skip the restoring call.
    heap.SetByteLimit(heap.BytesInUse());
    EXPECT_FALSE(set->Add(At(Monday + 70, 8), At(Monday + 70, 9), calendar, false));
    // Merging into an existing period needs no record.
    EXPECT_TRUE(set->Add(At(Monday, 9), At(Monday, 10), calendar, false));
    heap.SetByteLimit(limit);
    EXPECT_EQ(set->Count(), 5);
    EXPECT_EQ(set->FirstStart(), At(Monday, 8));
    // Five original hours plus 9 to 10 on the first Monday; the failed Add contributes nothing.
    EXPECT_EQ(set->WorkingTime(calendar, false), 6 * 60);
    EXPECT_TRUE(set->Add(At(Monday + 70, 8), At(Monday + 70, 9), calendar, false));
    EXPECT_EQ(set->Count(), 6);
}

TEST(PeriodSetTest, TheWindowClipsPeriods)
{
    Calendar calendar;
    // Adding a period wholly outside the window succeeds but stores nothing. One that straddles an
    // edge is cut there, at Tuesday 0:00 or Thursday 0:00.
    PeriodSet set(At(Tuesday, 0), At(Thursday, 0));
    ASSERT_TRUE(set.Add(At(Monday, 8), At(Monday, 17), calendar, false));  // wholly before
    ASSERT_TRUE(set.Add(At(Friday, 8), At(Friday, 17), calendar, false));  // wholly after
    EXPECT_TRUE(set.IsEmpty());
    ASSERT_TRUE(set.Add(At(Monday, 8), At(Tuesday, 10), calendar, false));
    ASSERT_TRUE(set.Add(At(Wednesday, 16), At(Friday, 10), calendar, false));
    EXPECT_EQ(SpansOf(set), (Spans{{At(Tuesday, 0), At(Tuesday, 10)}, {At(Wednesday, 16), At(Thursday, 0)}}));
}

TEST(PeriodSetTest, AWholeWeekFromACalendarCompletesTheSet)
{
    Calendar calendar;
    PeriodSet set(At(Monday, 8), At(Friday, 17));
    ASSERT_TRUE(set.AddFromCalendar(At(Monday, 0), At(Saturday, 0), calendar, false, calendar, false));
    EXPECT_TRUE(set.IsComplete());
    EXPECT_EQ(set.Count(), 1);
    EXPECT_LE(set.FirstStart(), At(Monday, 8));
    EXPECT_GE(set.LastEnd(), At(Friday, 17));
    ASSERT_TRUE(set.Add(At(Monday + 7, 8), At(Monday + 7, 9), calendar, false));
    EXPECT_EQ(set.Count(), 1);
}

TEST(PeriodSetTest, DaysOnWhichOnlyTheSetsCalendarWorksSplitPieces)
{
    Calendar weekdays;
    Calendar allWeek;
    allWeek.MakeAllPeriod();
    PeriodSet set(At(Monday, 0), At(Sunday + 7, 0));
    // The weekend is free in the source calendar but working in the set's, so one whole span would
    // count Saturday and Sunday as work. The span is split there, while Friday's lunch break
    // leaves its piece whole.
    ASSERT_TRUE(set.AddFromCalendar(At(Friday, 10), At(Monday + 7, 12), weekdays, false, allWeek, false));
    EXPECT_EQ(SpansOf(set), (Spans{{At(Friday, 10), At(Friday, 17)}, {At(Monday + 7, 8), At(Monday + 7, 12)}}));
    // Measured on the all-week calendar, 10 to 17 counts 420 minutes, lunch included, and 8 to 12
    // adds 240.
    EXPECT_EQ(set.WorkingTime(allWeek, false), 420 + 240);
    EXPECT_FALSE(set.IsComplete());

    // On agreeing calendars the period goes in whole.
    PeriodSet same;
    ASSERT_TRUE(same.AddFromCalendar(At(Friday, 10), At(Monday + 7, 12), weekdays, false, Calendar("Copy"), false));
    EXPECT_EQ(SpansOf(same), (Spans{{At(Friday, 10), At(Monday + 7, 12)}}));
}

TEST(PeriodSetTest, DateAfterWorkingTime)
{
    Calendar calendar;
    PeriodSet set;
    ASSERT_TRUE(set.Add(At(Monday, 8), At(Monday, 10), calendar, false));
    ASSERT_TRUE(set.Add(At(Wednesday, 13), At(Wednesday, 17), calendar, false));
    EXPECT_EQ(set.DateAfterWorkingTime(0, calendar, false), At(Monday, 8));
    EXPECT_EQ(set.DateAfterWorkingTime(-5, calendar, false), At(Monday, 8));
    EXPECT_EQ(set.DateAfterWorkingTime(60, calendar, false), At(Monday, 9));
    // The 120 minutes of the first period end at its own end, not at the start of the next period.
    // One minute more lands on Wednesday at 13:01.
    EXPECT_EQ(set.DateAfterWorkingTime(120, calendar, false), At(Monday, 10));
    EXPECT_EQ(set.DateAfterWorkingTime(121, calendar, false), At(Wednesday, 13, 1));
    EXPECT_EQ(set.DateAfterWorkingTime(360, calendar, false), At(Wednesday, 17));
    // The set holds 120 + 240 = 360 minutes; a larger amount stops at the last end.
    EXPECT_EQ(set.DateAfterWorkingTime(10000, calendar, false), At(Wednesday, 17));

    PeriodSet other;
    ASSERT_TRUE(other.AddSet(set, calendar, false));
    EXPECT_EQ(SpansOf(other), SpansOf(set));
}

struct TruncateCase {
    const char* name;
    // A negative date means the end of that minute. Truncating after noon drops the zero-length
    // period at noon, while truncating after -noon keeps it; truncating before works the other way
    // round.
    DateTime date;
    bool after;
    Spans expected;
};

TEST(PeriodSetTest, Truncating)
{
    Calendar calendar;
    const DateTime noon = At(Tuesday, 12);
    const TruncateCase cases[] = {
        {"after a cut inside", At(Monday, 9), true, {{At(Monday, 8), At(Monday, 9)}}},
        {"after the zero-length at its date", noon, true, {{At(Monday, 8), At(Monday, 10)}}},
        {"after, the end of that minute", -noon, true, {{At(Monday, 8), At(Monday, 10)}, {noon, noon}}},
        {"after everything",
         At(Friday, 0),
         true,
         {{At(Monday, 8), At(Monday, 10)}, {noon, noon}, {At(Wednesday, 13), At(Wednesday, 17)}}},
        {"after nothing", At(Monday, 8), true, {}},
        {"before a cut inside", At(Wednesday, 14), false, {{At(Wednesday, 14), At(Wednesday, 17)}}},
        {"before keeps the zero-length at its date",
         noon,
         false,
         {{noon, noon}, {At(Wednesday, 13), At(Wednesday, 17)}}},
        {"before, the end of that minute", -noon, false, {{At(Wednesday, 13), At(Wednesday, 17)}}},
        {"before at a period end", At(Monday, 10), false, {{noon, noon}, {At(Wednesday, 13), At(Wednesday, 17)}}},
        {"before everything",
         At(Monday, 0),
         false,
         {{At(Monday, 8), At(Monday, 10)}, {noon, noon}, {At(Wednesday, 13), At(Wednesday, 17)}}},
    };
    for (const TruncateCase& c : cases) {
        // Truncation changes the set, so each case starts from a new one.
        PeriodSet set;
        ASSERT_TRUE(set.Add(At(Monday, 8), At(Monday, 10), calendar, false));
        ASSERT_TRUE(set.Add(noon, noon, calendar, false));
        ASSERT_TRUE(set.Add(At(Wednesday, 13), At(Wednesday, 17), calendar, false));
        // Work on both sides of Tuesday noon keeps the zero-length period separate. Had it merged,
        // the cases cut at noon would no longer test it.
        ASSERT_EQ(set.Count(), 3);
        if (c.after)
            set.TruncateAfter(c.date);
        else
            set.TruncateBefore(c.date);
        EXPECT_EQ(SpansOf(set), c.expected) << c.name;
        EXPECT_EQ(set.Count(), int16_t(c.expected.size())) << c.name;
    }
}

}  // namespace
