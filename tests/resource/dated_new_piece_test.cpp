// How a dated distribution makes its new segments: each refers to the pool's copy of its
// calendar, and a pool that cannot make a copy leaves the distribution as it was.
#include "resource/distribution.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

using namespace restest;

namespace {

// A pool out of memory: every Intern fails.
class RefusingPool : public TestPool {
public:
    // Counts the requests, so a test can tell a refused copy from a pool that was not asked at
    // all.
    int asked = 0;
    const Calendar* Intern(const Calendar&) override
    {
        ++asked;
        return nullptr;
    }
};

// The distribution is declared last and so destroyed first, while the calendar, the pools and the
// owner that it may point to still exist.
class DatedNewPieceTest : public ::testing::Test {
protected:
    Calendar week = StandardCalendar(false, false);
    TestPool pool;
    RefusingPool refusing;
    TestOwner owner;
    DatedDistribution baseline{&owner};
};

enum class Operation { Spread, AddPiece };

struct PieceCase {
    const char* name;
    Operation operation;
};

class DatedNewPieceCases : public DatedNewPieceTest, public ::testing::WithParamInterface<PieceCase> {
protected:
    // Runs the operation under test with fixed values, 8 units over Tuesday 08:00 to 17:00 at
    // rates 1.5 and 2.0, and returns its result. Both operations take the same arguments, so one
    // set of expectations holds for both.
    bool Run(ProjectCalendars* project, const Calendar* calendar, bool overtime = false)
    {
        const DateTime from = At(Monday + 1, 8), to = At(Monday + 1, 17);
        if (GetParam().operation == Operation::Spread)
            return baseline.Spread(from, to, 8.0, calendar, overtime, project, 1.5, 2.0);
        return baseline.AddPiece(from, to, 8.0, calendar, overtime, project, 1.5, 2.0);
    }
};

TEST_P(DatedNewPieceCases, TheNewSegmentRefersToThePoolsCopyAndKeepsWhatItWasGiven)
{
    // Overtime is on here because Spread stores an overtime rate of 0 without it, and the check
    // for 2.0 below would fail.
    ASSERT_TRUE(Run(&pool, &week, true));
    const DistributionSegment* s = baseline.First();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Next(), nullptr);
    EXPECT_EQ(s->calendar, pool.FindById(1));
    EXPECT_NE(s->calendar, &week);
    EXPECT_EQ(s->start, At(Monday + 1, 8));
    EXPECT_EQ(s->end, At(Monday + 1, 17));
    EXPECT_EQ(s->amount, 8.0);
    EXPECT_EQ(s->rate, 1.5);
    EXPECT_EQ(s->overtimeRate, 2.0);
    EXPECT_EQ(s->overtime, 1);
    EXPECT_EQ(baseline.StoredTotalAmount(), 8.0);
}

TEST_P(DatedNewPieceCases, WithoutAPoolTheSegmentKeepsTheGivenCalendar)
{
    ASSERT_TRUE(Run(nullptr, &week));
    ASSERT_NE(baseline.First(), nullptr);
    // With no pool there is no copy: the segment points straight at the caller's calendar, which
    // must therefore outlive the distribution.
    EXPECT_EQ(baseline.First()->calendar, &week);
    EXPECT_EQ(baseline.First()->overtime, 0);
}

TEST_P(DatedNewPieceCases, APoolThatCannotCopyTheCalendarFailsAndAddsNothing)
{
    // Work already there, away from the new piece, stays as it was.
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday, 12), 4.0, &week, false, &pool, 1.0, 0.0));
    // Monday 08:00 to 12:00, taken before the failing call, so that a total changed ahead of the
    // failure would show up below.
    const int32_t minutes = baseline.StoredTotalMinutes();

    EXPECT_FALSE(Run(&refusing, &week));
    // One request and no second try.
    EXPECT_EQ(refusing.asked, 1);
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday, 12), 4.0}}));
    EXPECT_EQ(baseline.StoredTotalMinutes(), minutes);
    EXPECT_EQ(baseline.StoredTotalAmount(), 4.0);
}

TEST_P(DatedNewPieceCases, NoCalendarIsNeverInterned)
{
    // Without a calendar there is nothing to copy: the refusing pool is not asked.
    EXPECT_TRUE(Run(&refusing, nullptr));
    EXPECT_EQ(refusing.asked, 0);
    ASSERT_NE(baseline.First(), nullptr);
    EXPECT_EQ(baseline.First()->calendar, nullptr);
}

// GoogleTest puts the returned name into the test's name, so each case name must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Operations, DatedNewPieceCases,
                         ::testing::Values(PieceCase{"Spread", Operation::Spread},
                                           PieceCase{"AddPiece", Operation::AddPiece}),
                         [](const ::testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

TEST_F(DatedNewPieceTest, CopyingSegmentsStopsWhenThePoolCannotCopyACalendar)
{
    DatedDistribution source{&owner};
    ASSERT_TRUE(source.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // CopySegmentsFrom has no pool parameter; it takes the pool from the owner. The switch comes
    // after the source is built, because the source needs a pool that can copy.
    owner.pool = &refusing;

    EXPECT_FALSE(baseline.CopySegmentsFrom(source.First()));
    EXPECT_EQ(baseline.First(), nullptr);
    EXPECT_EQ(baseline.StoredTotalMinutes(), 0);
}

TEST_F(DatedNewPieceTest, CopiedSegmentsTakeTheOwnersPoolCalendarAndTheSourcesFields)
{
    DatedDistribution source{&owner};
    // Spread without a pool, the source's segment points at the fixture's own calendar. The pool
    // is still empty, so the calendar found under id 1 afterwards can only come from the copying.
    ASSERT_TRUE(source.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, true, nullptr, 1.0, 3.0));
    owner.pool = &pool;

    ASSERT_TRUE(baseline.CopySegmentsFrom(source.First()));
    const DistributionSegment* copy = baseline.First();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->calendar, pool.FindById(1));
    EXPECT_EQ(copy->start, source.First()->start);
    EXPECT_EQ(copy->end, source.First()->end);
    EXPECT_EQ(copy->amount, 8.0);
    EXPECT_EQ(copy->overtimeRate, 3.0);
    EXPECT_EQ(copy->overtime, 1);
    EXPECT_EQ(baseline.StoredTotalMinutes(), source.StoredTotalMinutes());
}

}  // namespace
