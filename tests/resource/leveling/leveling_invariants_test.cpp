// Seeded random projects leveled by day: afterwards no resource carries more than its
// capacity on any day (summed from the assignments' remaining values), every link holds, the
// schedule is what a run from nothing gives, and one Undo gives every task back.
#include "leveling_fixture.h"

#include "model/scheduler/schedule_outcome.h"

#include <random>

namespace leveltest {
namespace {

class LevelingInvariants : public LevelingFixture {};

TEST_F(LevelingInvariants, RandomProjectsLeveledByDayKeepEveryRule)
{
    int moved = 0;  // the seeds whose leveling delayed some task
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        SetUp();
        std::mt19937 random(seed);
        ann->availability = 1.0 + double(random() % 2);
        bob->availability = 1.0;
        std::vector<Task*> tasks;
        const int count = 6 + int(random() % 10);
        for (int i = 0; i < count; ++i) {
            const int32_t minutes = Day * int32_t(1 + random() % 3) / int32_t(1 + random() % 2);
            Resource* on = random() % 4 == 0 ? bob : ann;
            Task* t = AddWork(("T" + std::to_string(i)).c_str(), minutes, on);
            if (random() % 5 == 0)
                t->options = uint8_t(t->options | TaskOption::Alap);
            t->priority = int16_t(40 + random() % 3 * 10);
            tasks.push_back(t);
        }
        for (int i = 1; i < count; ++i)
            if (random() % 3 == 0)
                Connect(tasks[std::size_t(random() % std::size_t(i))], tasks[std::size_t(i)]);
        ScheduleAll();
        std::vector<TaskFields> before;
        for (Task* t : tasks)
            before.push_back(FieldsOf(*t));

        Level(LevelPeriod::Day, false, random() % 2 == 0);
        bool anyDelay = false;
        for (Task* t : tasks)
            anyDelay = anyDelay || t->delay > 0;
        moved += anyDelay ? 1 : 0;
        EXPECT_TRUE(NoOverloadByDay(120));
        EXPECT_TRUE(LinksHold());
        EXPECT_TRUE(schedtest::MatchesScheduleFromNothing(*project_));

        manager().Undo();
        project_->RecalcIfNeeded();
        std::vector<TaskFields> after;
        for (Task* t : tasks)
            after.push_back(FieldsOf(*t));
        EXPECT_EQ(after, before);
    }
    EXPECT_GE(moved, 30);
}

}  // namespace
}  // namespace leveltest
