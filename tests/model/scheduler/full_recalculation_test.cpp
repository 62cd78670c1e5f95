// A full recalculation on the kept network gives every task the dates, floats and marks that
// the scheduler gave them when these cases were recorded, on seeded random networks with the
// kinds of task, link and progress a project holds, and equals a schedule from nothing.
#include "scheduler_fixture.h"

#include "schedule_outcome.h"

#include "calendar/schedule_calendar.h"
#include "calendar/work_day.h"

#include <cstdint>
#include <random>
#include <vector>

namespace schedtest {
namespace {

// Folds values into a 64-bit FNV-1a digest.
class Digest {
public:
    void Add(int64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= uint64_t(value >> (8 * i)) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

class FullRecalculation : public SchedulerFixture, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        // A second calendar, with Saturdays worked and a week of holidays, for some tasks
        // and some lags.
        second_.SetWeekdaysWorking(6, 6);
        second_.SetDaysNonWorking(DayOf(Jan(19, 0)), DayOf(Jan(23, 0)));
    }

    // A draw from [lo, hi] that is the same on every standard library.
    int Pick(int lo, int hi) { return lo + int(random_() % uint32_t(hi - lo + 1)); }

    std::vector<Task*> BuildNetwork(uint32_t seed)
    {
        random_.seed(seed);
        const int n = Pick(6, 40);
        std::vector<Task*> tasks;
        for (int i = 0; i < n; ++i) {
            Task* task = AddTask("T", Pick(0, 6) * 120);
            const int kind = Pick(0, 19);
            if (kind == 0)
                task->options |= TaskOption::Alap;
            else if (kind == 1)
                task->options |= TaskOption::Hammock;
            else if (kind == 2)
                Assign(task, Pick(1, 4) * 240);
            if (Pick(0, 9) == 0)
                task->delay = Pick(1, 8) * 60;
            if (Pick(0, 9) == 0)
                task->requiredDate = Jan(int16_t(Pick(6, 28)), 17);
            if (Pick(0, 11) == 0)
                task->dependencyDate = Jan(int16_t(Pick(5, 14)), 13);
            if (Pick(0, 7) == 0)
                task->calendar = &second_;
            if (Pick(0, 9) == 0)
                task->overtime = 1;
            if (Pick(0, 9) == 0 && !task->Is(TaskOption::Hammock) && task->ownAssignment.TotalWorkMinutes() > 0) {
                const int32_t total = task->ownAssignment.TotalWorkMinutes();
                const DateTime start = Jan(int16_t(Pick(5, 7)), 8);
                const int32_t done = Pick(0, total / 60) * 60;
                const DateTime through = done > 0 ? calendar().AddWorkingMinutes(start, done, false) : start;
                if (Pick(0, 1) == 0)
                    task->displayOptions &= uint8_t(~TaskDisplay::CanSplit);
                if (Pick(0, 2) == 0)
                    task->resumeDate = calendar().AddWorkingMinutes(through, 480, false);
                Progress(task, start, done, through);
            }
            tasks.push_back(task);
        }
        for (int i = Pick(0, n * 2); i > 0; --i) {
            Task* p = tasks[size_t(Pick(0, n - 1))];
            Task* s = tasks[size_t(Pick(0, n - 1))];
            if (p == s || s->LinkFrom(*p) || project_->WouldLoop(p, s) == 2)
                continue;
            const int16_t type = int16_t(Pick(0, 2));
            const int32_t lag = Pick(0, 2) == 0 ? 0 : Pick(-4, 6) * 120;
            Connect(p, s, type, lag, Pick(0, 5) == 0 ? &second_ : nullptr);
        }
        SetCpmTerminator(Pick(0, 2) == 0);
        SetHonorReqDates(Pick(0, 4) == 0);
        return tasks;
    }

    // What a run left: each task's dates, floats and marks, and the project's dates.
    uint64_t DigestOf(const std::vector<Task*>& tasks) const
    {
        Digest digest;
        for (const Task* t : tasks) {
            const TaskOutcome o = OutcomeOf(*t);
            for (const DateTime d : {o.schedStart, o.remainingStart, o.schedFinish, o.linkStart, o.freeStart,
                                     o.freeFinish, o.lateStart, o.lateFinish})
                digest.Add(d);
            digest.Add(o.options);
            digest.Add(o.marks);
            digest.Add(FreeFloat(*t));
            digest.Add(TotalFloat(*t));
        }
        digest.Add(project_->startDate);
        digest.Add(project_->finishDate);
        digest.Add(project_->earliestLateStart);
        digest.Add(project_->latestLateFinish);
        return digest.Value();
    }

    // The first schedule, then two full recalculations on the network it kept.
    uint64_t RunAndDigest(const std::vector<Task*>& tasks)
    {
        Schedule();
        for (int i = 0; i < 2; ++i) {
            project_->scheduleFlags |= Project::kNeedsFullRecalculation;
            Schedule();
        }
        return DigestOf(tasks);
    }

    Calendar second_{"Second"};
    std::mt19937 random_;
};

// Recorded from the scheduler before its passes were made faster, seed by seed from 1; a
// change here is a change of the schedule's results.
constexpr uint64_t kRecorded[] = {
    0x5296051970050fa3ull, 0x2e51c9ed79da049cull, 0x8761345564104514ull, 0xcbb5a3623f750560ull, 0xada3c855ce18ed93ull,
    0xeed673f3589f39e1ull, 0x8d7ba87f50a84851ull, 0x28d2a9bc6023eabdull, 0x05cbf3136a9c5ed2ull, 0x58f3b840a2d7f9b1ull,
    0x909d7066de5c3391ull, 0x069cfb7508449adeull, 0x9870c9131643f8ffull, 0xa7039ecc1fa75175ull, 0x7e4d0c870b3a4ab2ull,
    0x51b8fa3fd36c8992ull, 0x4e5dd1624b1dbeeeull, 0xbe6b10d32a468c65ull, 0x85b6730fdf41eba8ull, 0xe41dbec6072db9cfull,
    0x498733b4a4063024ull, 0x5ef65560ed3a3eeaull, 0x9a601083c87a47d6ull, 0x88f51f5b33de0ebaull, 0x60ae32c75dbd8d22ull,
    0x592224c3fbc0d53dull, 0x2c181bf3e6ca481full, 0xd539ab8fd2c3b106ull, 0x8914957a271b6f2cull, 0x624da33ee2b50a9eull,
    0x1751a0c780325462ull, 0x89b1f188332d364bull, 0xdc5c1bec3f261d88ull, 0xb44b72d3f95b1ebdull, 0xdb2b5705750f11d0ull,
    0xa7e95b1b3306063bull, 0x029f0e33a8532336ull, 0x5ec466fc161feecfull, 0x532d79fefc90b6f6ull, 0x1082e8db7e469ed3ull,
    0x91b47825bbecd1b3ull, 0xfe302b3a3970bc3bull, 0xf971c9f811ea1484ull, 0x79fd2fd21e1fe995ull, 0x0938e5b06132e459ull,
    0xd9a3214a62623690ull, 0xb1cab6be8e02a802ull, 0xa857ccd0751cbde5ull, 0x31a4688e0a8e627eull, 0xf662770f8aeed677ull,
    0x7ad41a3bf21549c8ull, 0x37376a639cdcc592ull, 0xf5f14d30e55e1553ull, 0x14e21d647523492eull, 0xa3fe8dbf54274f29ull,
    0x7c1d6704f3ae07e7ull, 0x7fd8b6e5b9afde1dull, 0x0d849f2ca49ab1beull, 0x9a54da3b3be31d9bull, 0x00a4ebb59d006bf4ull,
    0xe5e0f5ac6e3d7016ull, 0xf289fae3b3f29ae4ull, 0x8e298171077f6232ull, 0x50e85454a49824b4ull, 0xab11e4ca0c951d27ull,
    0x48e2aabd6d76d0d6ull, 0x5fdaffeca7eff3c5ull, 0x126b06eb079fab22ull, 0x5105f4db05df8bd7ull, 0x214e7001571a3019ull,
    0xbdcb0d4881b54d8cull, 0x006d53e979fe07a4ull, 0x5cfbe261e0691a77ull, 0xb50e0ea8da56dd58ull, 0x5ba4db643432bf57ull,
    0x747d53dccbfd4918ull, 0x2c8afd34edb3d480ull, 0xa1831534443458dfull, 0xf95df97d13033b07ull, 0xba6377c01161ffdeull,
};

TEST_P(FullRecalculation, GivesTheRecordedDatesFloatsAndMarks)
{
    const uint32_t seed = GetParam();
    const std::vector<Task*> tasks = BuildNetwork(seed);
    const uint64_t found = RunAndDigest(tasks);
    EXPECT_EQ(found, kRecorded[seed - 1]);
    EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
}

// Exception days of forty kinds in November and December 2025, before any date the runs
// reach: a day table that holds them (the tables grow by two months around the first date
// asked) lays out no lookup, and leaves every step to the calendar itself.
void AddKindsBeyondTheLookup(Calendar& calendar)
{
    const int32_t first = DayOf(MakeDateTime(2025, 11, 2, 0, 0));
    for (int16_t i = 0; i < 40; ++i) {
        const int16_t times[8] = {
            int16_t(300 + i), int16_t(700 + 3 * i), EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
        const uint8_t flags[4] = {0, 0, 0, 0};
        WorkDayPair pair;
        for (bool overtime : {false, true}) {
            int16_t field = -1;
            pair[overtime] = WorkDay::FromEditorPeriods(times, flags, overtime);
            ASSERT_EQ(pair[overtime].Normalise(field), WorkDay::Valid);
        }
        calendar.SetException(first + i, pair);
    }
}

// The steps the day tables answer from their lookups (the starts and finishes, the work
// before a late or free finish, the start it needs and the end of work shown before it) give
// what the calendars give: with every step left to the calendars, the runs give the recorded
// results too.
TEST_P(FullRecalculation, GivesTheRecordedResultsWithEveryStepLeftToTheCalendars)
{
    ASSERT_NO_FATAL_FAILURE(AddKindsBeyondTheLookup(calendar()));
    ASSERT_NO_FATAL_FAILURE(AddKindsBeyondTheLookup(second_));
    // A table grown as the runs grow theirs answers no joint step.
    ScheduleCalendar probe(calendar(), false);
    probe.AddWorkingMinutes(Jan(5, 8), 1);
    DateTime start = -7, finish = -7;
    ASSERT_FALSE(probe.NextWorkAndAdd(Jan(5, 8), Day, start, finish));
    const uint32_t seed = GetParam();
    const std::vector<Task*> tasks = BuildNetwork(seed);
    EXPECT_EQ(RunAndDigest(tasks), kRecorded[seed - 1]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FullRecalculation, ::testing::Range(uint32_t(1), uint32_t(std::size(kRecorded) + 1)));

// A full recalculation finds each task's calendar again: changes of the project's calendar
// and of a task's own, which mark no task, move the tasks that take them.
class FullRecalculationCalendars : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        saturdays_.SetWeekdaysWorking(6, 6);
    }

    Calendar saturdays_{"Saturdays"};
};

TEST_F(FullRecalculationCalendars, FollowsCalendarsChangedWithoutAMark)
{
    Task* a = AddTask("A", 6 * Day);
    Task* b = AddTask("B", 6 * Day);
    Task* c = AddTask("C", 6 * Day);
    b->calendar = &saturdays_;
    Connect(a, b);
    Connect(b, c);
    Schedule();
    ASSERT_TRUE(MatchesScheduleFromNothing(*project_));
    const DateTime aFinish = a->schedFinish;
    const DateTime cFinish = c->schedFinish;

    // A and C take the project's calendar, which now works Saturdays; B its own no longer.
    project_->calendar = &saturdays_;
    b->calendar = nullptr;
    project_->scheduleFlags |= Project::kNeedsFullRecalculation;
    Schedule();
    EXPECT_LT(a->schedFinish, aFinish);
    EXPECT_LT(c->schedFinish, cFinish);
    EXPECT_TRUE(MatchesScheduleFromNothing(*project_));

    // And back: the project's calendar again the fixture's, B's own the Saturdays'.
    project_->calendar = &calendar();
    b->calendar = &saturdays_;
    project_->scheduleFlags |= Project::kNeedsFullRecalculation;
    Schedule();
    EXPECT_EQ(a->schedFinish, aFinish);
    EXPECT_EQ(c->schedFinish, cFinish);
    EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
}

}  // namespace
}  // namespace schedtest
