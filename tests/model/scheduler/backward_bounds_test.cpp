// The late and free dates of a task whose free finish does not lie before its late finish:
// a task without successors whose required date bounds both, on the five-day calendar with
// its Thursday holiday (8 January).
#include "scheduler_fixture.h"

namespace schedtest {
namespace {

class BackwardBounds : public SchedulerFixture {};

struct BoundCase {
    const char* name;
    bool cpmTerminator;
    int32_t minutes;
    DateTime required;
    DateTime lateStart;
    DateTime lateFinish;
    bool critical;
};

TEST_F(BackwardBounds, AFreeFinishAtTheLateFinishTakesTheLateDates)
{
    const BoundCase cases[] = {
        // Work lies between Early Finish (Monday 5 January 17:00) and the required date: the
        // free dates are the late ones.
        {"required later", false, Day, Jan(30, 17), Jan(30, 8), Jan(30, 17), false},
        {"required later, CPM Terminator", true, Day, Jan(30, 17), Jan(30, 8), Jan(30, 17), false},
        // Early Finish is Wednesday 7 January 17:00, and the required date falls on the
        // holiday after it: no work lies between, and every date is the early one.
        {"required on the holiday", false, 3 * Day, Jan(8, 12), Jan(5, 8), Jan(7, 17), true},
        {"required on the holiday, CPM Terminator", true, 3 * Day, Jan(8, 12), Jan(5, 8), Jan(7, 17), true},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetCpmTerminator(c.cpmTerminator);
        Task* x = AddTask("X", c.minutes);
        x->requiredDate = c.required;
        // Run twice: the second run begins from what the first one saved.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            Schedule();
            EXPECT_EQ(x->lateStart, c.lateStart);
            EXPECT_EQ(x->lateFinish, c.lateFinish);
            EXPECT_EQ(x->freeStart, c.lateStart);
            EXPECT_EQ(x->freeFinish, c.lateFinish);
            EXPECT_EQ(Critical(x), c.critical);
        }
    }
}

}  // namespace
}  // namespace schedtest
