// Time-phased totals over the tasks of open projects and over one resource in a project.
// (The project layer and the resource table are kept out of one file: this fixture makes its
// resources without a table.)
#include "calendar/calendar.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/time_phased_totals.h"
#include "resource/value_kind.h"

#include "../resource_fixtures.h"
#include "test_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using restest::At;
using restest::Monday;

namespace {

class ProjectTotalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ann.type = bob.type = 'L';
        ann.cost = 0.5;
        bob.cost = 0.25;
        // Task 1: Ann full time for one week. Task 2: Bob half time on Monday and Tuesday of
        // the next week, in a second project.
        task = MakeTask(At(Monday, 8), At(Monday + 4, 17));
        annWork = Assign(*task, ann, 1.0, 2400);
        later = MakeTask(At(Monday + 7, 8), At(Monday + 8, 17));
        bobLater = Assign(*later, bob, 0.5, 960);
        one.AppendTask(task.get());
        two.AppendTask(later.get());
        previousList = OpenProjects();
        OpenProjects() = &list;
        list.Add(&one);
        list.Add(&two);
    }
    void TearDown() override
    {
        list.UnlinkWithoutUndo(&two);
        list.UnlinkWithoutUndo(&one);
        OpenProjects() = previousList;
        GetFilterServices() = FilterServices{};
        task->ownAssignment.nextAssignment = nullptr;
        later->ownAssignment.nextAssignment = nullptr;
    }

    std::unique_ptr<Task> MakeTask(DateTime start, DateTime finish)
    {
        auto t = std::make_unique<Task>(nullptr);
        t->calendar = &week;
        t->schedStart = t->remainingStart = start;
        t->schedFinish = finish;
        return t;
    }
    std::unique_ptr<Assignment> Assign(Task& t, Resource& r, double rate, int32_t minutes)
    {
        auto a = std::make_unique<Assignment>(&r, UnitsMode::Uniform, rate, 0.0, 1, &t);
        a->task = &t;
        a->SetRemainingMinutes(minutes);
        t.ownAssignment.nextAssignment = a.get();
        return a;
    }

    std::vector<DateTime> Weeks() const { return {At(Monday, 0), At(Monday + 7, 0), At(Monday + 14, 0)}; }

    Calendar week = restest::StandardCalendar(false, false);
    Resource ann;
    Resource bob;
    std::unique_ptr<Task> task;
    std::unique_ptr<Task> later;
    std::unique_ptr<Assignment> annWork;
    std::unique_ptr<Assignment> bobLater;
    Project one;
    Project two;
    ProjectList list;
    ProjectList* previousList = nullptr;
};

TEST_F(ProjectTotalsTest, ActiveProjectOrAllProjects)
{
    std::vector<DateTime> bounds = Weeks();
    std::vector<double> values(3, 0.0);
    SumTimePhasedAllTasks(ValueKind::Effort, true, 2, bounds.data(), values.data(), {}, {}, false, false);
    EXPECT_EQ(values, (std::vector<double>{0.0, 2400.0, 0.0})) << "the active project alone";
    ZeroPeriodValues(2, values.data());
    SumTimePhasedAllTasks(ValueKind::Effort, false, 2, bounds.data(), values.data(), {}, {}, false, true);
    // Ann 2400 x 0.50; Bob 480 units x 0.25.
    EXPECT_EQ(values, (std::vector<double>{0.0, 1200.0, 120.0}));
    // A task filter that rejects every task leaves the array untouched.
    costtest::TestFilter noTask{};
    SumTimePhasedAllTasks(ValueKind::Effort, false, 2, bounds.data(), values.data(), nullptr, noTask.AsFilter(), false,
                          true);
    EXPECT_EQ(values, (std::vector<double>{0.0, 1200.0, 120.0}));
}

TEST_F(ProjectTotalsTest, OneProjectOneResourceAndTheProjectsCostTotal)
{
    // The project's cost total: kind 1 in cost, one period from 0 to the open end.
    const DateTime whole[2] = {0, 0x7FFFFFFF};
    double total[2] = {0.0, 0.0};
    SumTimePhasedOfProject(ValueKind::Effort, false, 1, whole, total, two, {}, {}, false, 0);
    EXPECT_DOUBLE_EQ(total[1], 120.0);
    double ann2[2] = {0.0, 0.0};
    SumTimePhasedOfResource(ValueKind::Effort, true, 1, whole, ann2, two, {}, ann, false);
    EXPECT_EQ(ann2[1], 0.0) << "Ann has no work in the second project";
    double bob2[2] = {0.0, 0.0};
    SumTimePhasedOfResource(ValueKind::Effort, true, 1, whole, bob2, two, {}, bob, false);
    EXPECT_DOUBLE_EQ(bob2[1], 480.0);
}

}  // namespace
