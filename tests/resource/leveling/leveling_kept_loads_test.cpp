// A run that keeps its tables (the live tasks of a period, the reschedule of what a delay can
// move, the walk of DependsOn that ends early) against the plain run that walks every task for
// each load and reschedules the whole project after each delay: on seeded random projects with
// calendars, Dependency Dates, ALAP tasks, priorities, links of every type with lags and
// leads, started tasks, several projects and every period type, the two leave every task
// exactly alike, with the same number of delays.
#include "leveling_fixture.h"

#include "calendar/calendar.h"

#include <random>

namespace leveltest {
namespace {

// Everything of a task a run may set, the transient marks of the run included.
struct LeveledTask {
    TaskFields fields;
    DateTime freeFinish;
    DateTime lateStart;
    uint8_t marks;
    bool operator==(const LeveledTask&) const = default;
};

class LevelingKeptLoads : public LevelingFixture {
protected:
    // A week of four working days and a holiday on Wednesday 14 January 2026.
    Calendar shortWeek_{"Short"};

    void SetUp() override
    {
        LevelingFixture::SetUp();
        shortWeek_.SetException(DateToDayNumber(YearToYearIndex(2026), 1, 14), WorkDayPair::NoWork());
        shortWeek_.SetException(DateToDayNumber(YearToYearIndex(2026), 1, 16), WorkDayPair::NoWork());
    }

    // A project of the seed: tasks on Ann and Bob (some on both), links of each type with lags
    // and leads, and the options the run meets.
    std::vector<Task*> MakeProject(std::mt19937& random, Project* in)
    {
        std::vector<Task*> tasks;
        const int count = 8 + int(random() % 14);
        for (int i = 0; i < count; ++i) {
            const int32_t minutes = Hour * int32_t(2 + random() % 20);
            Resource* on = random() % 3 == 0 ? bob : ann;
            Task* t = AddWork(("T" + std::to_string(i)).c_str(), minutes, on, in);
            manager().Suspend();
            if (random() % 4 == 0) {
                EXPECT_TRUE(AddAssignment(*t, on == ann ? bob : ann, true, false, nullptr, false, nullptr));
            }
            if (random() % 5 == 0)
                t->options = uint8_t(t->options | TaskOption::Alap);
            if (random() % 4 == 0)
                t->calendar = &shortWeek_;
            if (random() % 6 == 0)
                t->dependencyDate = Jan(int16_t(5 + random() % 10), int16_t(8 + random() % 9));
            t->priority = int16_t(30 + random() % 4 * 10);
            t->MarkChanged();
            manager().Resume();
            tasks.push_back(t);
        }
        for (int i = 1; i < count; ++i) {
            if (random() % 2 != 0)
                continue;
            Task* predecessor = tasks[std::size_t(random() % std::size_t(i))];
            const int16_t type = int16_t(random() % 3);
            Connect(predecessor, tasks[std::size_t(i)], type);
            const int32_t lags[] = {0, 0, Hour * 3, Day, -Hour * 2};
            manager().Suspend();
            if (Link* link = tasks[std::size_t(i)]->LinkFrom(*predecessor)) {
                link->lag = lags[random() % 5];
                link->MarkChanged();
            }
            manager().Resume();
        }
        return tasks;
    }

    static std::vector<LeveledTask> Leveled(const std::vector<Task*>& tasks)
    {
        std::vector<LeveledTask> out;
        for (const Task* t : tasks)
            out.push_back({FieldsOf(*t), t->freeFinish, t->lateStart, t->marks});
        return out;
    }

    int32_t LevelWith(bool plain, int16_t periodType, bool allProjects, bool resetDelays)
    {
        EXPECT_TRUE(manager().OpenGroup(uint16_t(4077), int16_t(9)));
        LevelingRun run;
        run.walkEveryTask = plain;
        LevelResources(run, periodType, allProjects, resetDelays);
        return run.delaysMade;
    }
};

TEST_F(LevelingKeptLoads, EveryRandomProjectIsLeveledAsThePlainRunLevelsIt)
{
    int delayed = 0;  // the seeds whose leveling delayed some task
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        SetUp();
        std::mt19937 random(seed);
        ann->availability = 1.0 + double(random() % 2);
        bob->availability = random() % 5 == 0 ? 0.0 : 1.0;
        std::vector<Task*> tasks = MakeProject(random, nullptr);
        const bool allProjects = random() % 3 == 0;
        if (allProjects) {
            const std::vector<Task*> more = MakeProject(random, AddProject());
            tasks.insert(tasks.end(), more.begin(), more.end());
        }
        ScheduleAll();
        // Some tasks started, a quarter done (Can Split decides whether they can be delayed).
        manager().Suspend();
        for (Task* t : tasks)
            if (random() % 8 == 0) {
                ASSERT_EQ(t->SetFieldText(9, "25%", FieldTextMode::Silent), 0);
            }
        manager().Resume();
        ScheduleAll();
        const int16_t periods[] = {LevelPeriod::Hour, LevelPeriod::Day, LevelPeriod::Day, LevelPeriod::Week};
        const int16_t period = periods[random() % 4];
        const bool reset = random() % 2 == 0;

        const int32_t plainDelays = LevelWith(true, period, allProjects, reset);
        const std::vector<LeveledTask> plain = Leveled(tasks);
        manager().Undo();
        for (Project* p = OpenProjects()->first; p; p = p->next)
            p->RecalcIfNeeded();

        const int32_t keptDelays = LevelWith(false, period, allProjects, reset);
        EXPECT_EQ(keptDelays, plainDelays);
        EXPECT_EQ(Leveled(tasks), plain);
        delayed += plainDelays > 0 ? 1 : 0;
    }
    EXPECT_GE(delayed, 40);
}

}  // namespace
}  // namespace leveltest
