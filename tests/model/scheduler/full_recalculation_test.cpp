// A full recalculation on the kept network gives every task the dates, floats and marks that
// the scheduler gave them when these cases were recorded, on seeded random networks with the
// kinds of task, link and progress a project holds, and equals a schedule from nothing.
#include "scheduler_fixture.h"

#include "schedule_outcome.h"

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
    0x5296051970050fa3ull, 0x4d1f55608a9e21bbull, 0xedd502c8548956b0ull, 0xf9d6589fd1bd8b04ull, 0x4b42877127cf96f3ull,
    0x6ceb01e6c0972714ull, 0x9177efce82904cbfull, 0x1787ec8d0c309b5dull, 0x377c4b7f00e7d8c2ull, 0x58f3b840a2d7f9b1ull,
    0xfb4712e47e1c927cull, 0x24b022ba59c8a1ffull, 0x9870c9131643f8ffull, 0xa7039ecc1fa75175ull, 0x1390606cadea3777ull,
    0x95eda2b4483a01dcull, 0x3dceaf0754f2430eull, 0xbe6b10d32a468c65ull, 0x9bd1d82ef90a2fa8ull, 0xd2da73082a180d9dull,
    0xc07e36f19c3a2c4cull, 0x5ef65560ed3a3eeaull, 0x0e3310bba30b9809ull, 0x84381881b88d52c5ull, 0xba50eb29f08fa936ull,
    0x37da337b52ad765aull, 0x4c31b4fbabb4a543ull, 0xd539ab8fd2c3b106ull, 0x918d81f08d59ec15ull, 0x305a881559737222ull,
    0xafdef9d48a2c4a3eull, 0x45ea1eda2a055187ull, 0xdc5c1bec3f261d88ull, 0x715dc1ece1ff492eull, 0x74513f540dce8e74ull,
    0xdbb23b13942f98dcull, 0xb49013e4b1b9c84full, 0x4a88a9be97437d03ull, 0x532d79fefc90b6f6ull, 0x1082e8db7e469ed3ull,
    0x0ff6295f30faad58ull, 0xce54db7354fd1b84ull, 0xf971c9f811ea1484ull, 0x7c68960c9660eb36ull, 0xa32bb6ad51cffb46ull,
    0xd9a3214a62623690ull, 0x9ebf61c2e4344855ull, 0x640519901c4f93c5ull, 0x53f99723febb749bull, 0xe851f09658ed5a68ull,
    0x7ad41a3bf21549c8ull, 0xb023123a0894f2aaull, 0xaec34973db92198dull, 0x2ea2e5eb35c6b4beull, 0x58e684321efe9053ull,
    0x20b85bb759f775cdull, 0x9815eb1148945e05ull, 0x0d849f2ca49ab1beull, 0xbc758bf2be71c679ull, 0x00a4ebb59d006bf4ull,
    0x532ff1e3c2fb3446ull, 0x20cdf09dc74467f4ull, 0x8e298171077f6232ull, 0x4230bb19ba45845dull, 0xa94014b982e9d6d1ull,
    0x546cf2ffd7ca6696ull, 0x0a9763bf08ed1e95ull, 0x799ab33dad8b4292ull, 0x2c208c1c5d48a448ull, 0xacca6794a96f572aull,
    0x20b8586b272c50fdull, 0x006d53e979fe07a4ull, 0xe977415c1280f8bbull, 0xb50e0ea8da56dd58ull, 0xbdcebb7b87ed486dull,
    0xd798e182862e3fa9ull, 0x2c8afd34edb3d480ull, 0xc5b68a05558a1283ull, 0x8e3633963b428ef3ull, 0xdc91358ad0eebf1eull,
};

TEST_P(FullRecalculation, GivesTheRecordedDatesFloatsAndMarks)
{
    const uint32_t seed = GetParam();
    const std::vector<Task*> tasks = BuildNetwork(seed);
    const uint64_t found = RunAndDigest(tasks);
    EXPECT_EQ(found, kRecorded[seed - 1]);
    EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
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
