// The forward step resets a task's five cached values (the durations and the progress
// amounts) only where one of them is not reset already, and tests the five together: each
// value that stands apart from its reset value alone must still be found, by a first run, by a
// later run over the kept network, and by a full recalculation.
#include "scheduler_fixture.h"

#include "model/kept_schedule.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace schedtest {
namespace {

struct CacheCase {
    const char* name;
    void (*set)(Task&);
};

// Each case leaves one value apart from its reset value (-1, or -1.0f), all others reset.
const CacheCase kCases[] = {
    {"completed 0", [](Task& t) { t.cachedCompleted = 0; }},
    {"remaining 5", [](Task& t) { t.cachedRemaining = 5; }},
    {"total -2", [](Task& t) { t.cachedTotal = -2; }},
    {"total at its largest", [](Task& t) { t.cachedTotal = std::numeric_limits<int32_t>::max(); }},
    {"done amount 0", [](Task& t) { t.cachedDoneAmount = 0.0f; }},
    {"done amount -0", [](Task& t) { t.cachedDoneAmount = -0.0f; }},
    {"done amount 1", [](Task& t) { t.cachedDoneAmount = 1.0f; }},
    {"total amount 0.5", [](Task& t) { t.cachedTotalAmount = 0.5f; }},
    {"total amount NaN", [](Task& t) { t.cachedTotalAmount = std::numeric_limits<float>::quiet_NaN(); }},
    // -1.0f with its lowest bit changed: a float next to -1, not -1 itself.
    {"total amount next to -1",
     [](Task& t) { t.cachedTotalAmount = std::bit_cast<float>(std::bit_cast<uint32_t>(-1.0f) + 1u); }},
};

class ForwardCaches : public SchedulerFixture {
protected:
    static void ExpectReset(const Task& t, const char* name, const char* run)
    {
        EXPECT_EQ(t.cachedCompleted, -1) << name << ", " << run;
        EXPECT_EQ(t.cachedRemaining, -1) << name << ", " << run;
        EXPECT_EQ(t.cachedTotal, -1) << name << ", " << run;
        EXPECT_EQ(std::bit_cast<uint32_t>(t.cachedDoneAmount), std::bit_cast<uint32_t>(-1.0f)) << name << ", " << run;
        EXPECT_EQ(std::bit_cast<uint32_t>(t.cachedTotalAmount), std::bit_cast<uint32_t>(-1.0f)) << name << ", " << run;
    }
};

TEST_F(ForwardCaches, TheTwoAmountsStandNextToEachOther)
{
    // The step reads the two amounts as one word.
    Task* t = AddTask("A", Day);
    EXPECT_EQ(reinterpret_cast<const char*>(&t->cachedTotalAmount) - reinterpret_cast<const char*>(&t->cachedDoneAmount),
              std::ptrdiff_t(sizeof(float)));
}

TEST_F(ForwardCaches, EachValueApartFromItsResetIsResetByEveryKindOfRun)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", 2 * Day);
    Connect(a, b);
    for (const CacheCase& c : kCases) {
        // A first run over a network made for it.
        project_->keptSchedule.reset();
        c.set(*b);
        Schedule();
        ExpectReset(*b, c.name, "first run");
        // A run over the kept network that reads every task again.
        c.set(*b);
        Schedule();
        ExpectReset(*b, c.name, "kept network");
        // A full recalculation.
        c.set(*b);
        project_->scheduleFlags |= Project::kNeedsFullRecalculation;
        Schedule();
        ExpectReset(*b, c.name, "full recalculation");
        // The other task was reset all along, and stays so.
        ExpectReset(*a, c.name, "untouched task");
    }
}

}  // namespace
}  // namespace schedtest
