// A run in slices: each slice levels whole periods until 500 ms have passed and re-arms the
// host's timer; painting is off while the slices run and on again however the run ends; a
// run stopped between slices leaves a project that schedules as it stands.
#include "leveling_fixture.h"

#include "model/scheduler/schedule_outcome.h"
#include "platform/kernel/clock.h"

#include <new>

#include "core/system_wrappers.h"

namespace leveltest {
namespace {

// A clock that moves 200 ms every time it is read.
uint32_t g_fakeNow = 0;
uint32_t SteppingClock()
{
    g_fakeNow += 200;
    return g_fakeNow;
}

// The status dialog's part: runs a slice per tick until the run ends or `stopAfter` slices
// have run, and notes what it saw.
class RecordingHost final : public LevelingHost {
public:
    int stopAfter = 1000;
    int slices = 0;
    int timerStarts = 0;
    bool paintingDuringRun = true;
    std::vector<DateTime> sliceEnds;
    std::vector<DateTime> shownThrough;

    void Drive(LevelingRun& run) override
    {
        run.clock = SteppingClock;
        paintingDuringRun = painting;
        while (slices < stopAfter) {
            run.ShowProgress();
            ++slices;
            const uint8_t more = run.LevelSlice();
            sliceEnds.push_back(run.periodStart);
            if (!more)
                break;
        }
    }
    void RestartTimer() override { ++timerStarts; }
    void ShowDates(DateTime, DateTime, DateTime through) override { shownThrough.push_back(through); }
    void SetPainting(bool on) override { painting = on; }
    bool painting = true;
};

class LevelingSlices : public LevelingFixture {
protected:
    void SetUp() override
    {
        LevelingFixture::SetUp();
        ann->availability = 1.0;
        LevelingHostCell() = &host;
        g_fakeNow = 0;
    }
    void TearDown() override
    {
        LevelingHostCell() = nullptr;
        LevelingFixture::TearDown();
    }
    // Six one-day tasks on Ann from Monday: leveled by day they follow each other.
    std::vector<Task*> SixTasks()
    {
        std::vector<Task*> tasks;
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            tasks.push_back(AddWork(name, Day, ann));
        ScheduleAll();
        return tasks;
    }
    RecordingHost host;
};

TEST_F(LevelingSlices, EachSliceLevelsWholePeriodsForHalfASecondAndRearmsTheTimer)
{
    const std::vector<Task*> tasks = SixTasks();
    Level(LevelPeriod::Day);
    // The clock moves 200 ms a reading: t0, then after each period; the third period ends
    // at 600 ms, so every slice but the last levels three days.
    ASSERT_GE(host.sliceEnds.size(), 2u);
    EXPECT_EQ(host.sliceEnds[0], Jan(8, 0));
    EXPECT_EQ(host.sliceEnds[1], Jan(11, 0));
    EXPECT_EQ(host.timerStarts, host.slices);
    EXPECT_FALSE(host.paintingDuringRun);
    EXPECT_TRUE(host.painting);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(tasks[i]->remainingStart, Jan(int16_t(5 + i + (i >= 5 ? 2 : 0)), 8)) << i;
    }
    EXPECT_TRUE(NoOverloadByDay());
}

TEST_F(LevelingSlices, TheFirstProgressIsShownAtOnce)
{
    SixTasks();
    Level(LevelPeriod::Day);
    ASSERT_FALSE(host.shownThrough.empty());
    EXPECT_EQ(host.shownThrough.front(), Jan(5, 8));
}

TEST_F(LevelingSlices, AStoppedRunKeepsItsDelaysAndLeavesASchedulableProject)
{
    host.stopAfter = 1;
    const std::vector<Task*> tasks = SixTasks();
    Level(LevelPeriod::Day);
    EXPECT_EQ(host.slices, 1);
    EXPECT_TRUE(host.painting);
    // The first slice leveled Monday to Wednesday: B, C and D moved, E and F wait on Thursday.
    EXPECT_EQ(tasks[1]->remainingStart, Jan(6, 8));
    EXPECT_EQ(tasks[2]->remainingStart, Jan(7, 8));
    EXPECT_EQ(tasks[3]->remainingStart, Jan(8, 8));
    EXPECT_EQ(tasks[4]->remainingStart, Jan(8, 8));
    EXPECT_TRUE(schedtest::MatchesScheduleFromNothing(*project_));
    // Undo gives the whole stopped run back in one step.
    manager().Undo();
    project_->RecalcIfNeeded();
    for (Task* t : tasks)
        EXPECT_EQ(t->remainingStart, Jan(5, 8)) << t->taskName.Text();
}

// The dates are shown at once and then at most every 2 seconds of the clock.
TEST_F(LevelingSlices, ProgressIsShownAtMostEveryTwoSeconds)
{
    SixTasks();
    win::clock::UseFakeClock(100000);
    LevelingRun run;
    run.host = &host;
    run.periodStart = Jan(5, 8);
    run.progressStamp = GetTickTime() / 1000 - LevelingRun::kProgressSeconds;
    run.ShowProgress();
    win::clock::AdvanceFakeClock(1999);
    run.ShowProgress();
    win::clock::AdvanceFakeClock(1);
    run.periodStart = Jan(6, 0);
    run.ShowProgress();
    win::clock::UseRealClock();
    EXPECT_EQ(host.shownThrough, (std::vector<DateTime>{Jan(5, 8), Jan(6, 0)}));
}

// A host whose run runs out of memory after the first slice.
class FailingHost final : public LevelingHost {
public:
    void Drive(LevelingRun& run) override
    {
        run.clock = SteppingClock;
        run.LevelSlice();
        throw std::bad_alloc();
    }
    void RestartTimer() override {}
    void ShowDates(DateTime, DateTime, DateTime) override {}
    void SetPainting(bool on) override { painting = on; }
    bool painting = true;
};

TEST_F(LevelingSlices, ARunOutOfMemoryEndsAsAStoppedOneWithPaintingOnAndHonorReqDatesBack)
{
    FailingHost failing;
    LevelingHostCell() = &failing;
    project_->projectFlags = uint8_t(project_->projectFlags | Project::kHonorReqDates);
    const std::vector<Task*> tasks = SixTasks();
    Level(LevelPeriod::Day);
    EXPECT_TRUE(failing.painting);
    EXPECT_TRUE(project_->projectFlags & Project::kHonorReqDates);
    EXPECT_EQ(tasks[1]->remainingStart, Jan(6, 8));
    EXPECT_EQ(tasks[4]->remainingStart, Jan(8, 8));
    manager().Undo();
    project_->RecalcIfNeeded();
    for (Task* t : tasks)
        EXPECT_EQ(t->remainingStart, Jan(5, 8)) << t->taskName.Text();
}

}  // namespace
}  // namespace leveltest
