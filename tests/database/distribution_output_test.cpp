// The rows a distribution adapter writes for one assignment of a task, walked from the model's
// own distributions.
#include "database/distribution_row_adapter.h"
#include "database/distribution_walk_ahead.h"

#include "database_world.h"
#include "model/project.h"
#include "model/project_fields.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource_fields.h"
#include "resource/value_kind.h"
#include "support/project_tasks.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

using testsupport::ImexTest;

namespace {

constexpr int32_t kDay = 1440;

// Keeps one project at a time and one resource for it. ScheduledTask makes the project on first
// use and appends to it on later calls, so a test can build a plan of several tasks. Rows and
// WalkedRows then give the two results to compare: the adapter's own walk, and the rows made from
// stretches walked earlier.
class DistributionOutputTest : public ImexTest {
protected:
    void SetUp() override
    {
        ImexTest::SetUp();
        resource_ = new Resource();
        // The setters return 0 when they take the text, which is why they are compared with 0
        // throughout.
        ASSERT_EQ(resource_->SetFieldText(ResourceField::ResId, "FITTER", FieldTextMode::Undo), 0);
        testsupport::FilesWorld::Get().Table().Append(resource_);
    }
    void TearDown() override
    {
        // The project goes first, because its assignments still refer to the resource that is then
        // taken out of the table.
        DropProject();
        testsupport::FilesWorld::Get().Table().Remove(resource_);
        ImexTest::TearDown();
    }
    // A new empty project in place of the one held.
    void DropProject()
    {
        if (!project_)
            return;
        // Assignments are taken off before the orders are emptied, since this loop follows the
        // sheet order from task to task.
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
            task->RemoveAllAssignments();
        testsupport::EmptyProjectOrders(*project_);
        project_.reset();
    }
    // A task of that duration starting at 08:00 of the given date (mm/dd/yy).
    Task& ScheduledTask(const char* startDate, const char* duration, bool withResource)
    {
        if (!project_)
            project_ = std::make_unique<Project>();
        // The date belongs to the project, not to the new task, so a second call replaces the date
        // given by the first for the whole project.
        EXPECT_EQ(project_->SetFieldText(ProjectField::StartDate, startDate, FieldTextMode::Undo), 0);
        Task* task = new Task(project_.get());
        project_->AppendTask(task);
        EXPECT_EQ(task->SetFieldText(TaskField::Duration, duration, FieldTextMode::Undo), 0);
        if (withResource) {
            int16_t message = 0;
            EXPECT_TRUE(AddAssignment(*task, resource_, true, false, nullptr, false, &message)) << message;
        }
        // Runs last, once duration and assignment are set, so that the start and finish the tests
        // read from the task reflect both.
        project_->Schedule();
        return *task;
    }
    static std::vector<DistributionRow> Rows(Task& task, const TaskAssignment* assignment)
    {
        // A null assignment stands for the task's own work.
        DistributionRowAdapter adapter(&task, assignment, false);
        return RowsOf(adapter);
    }
    // The rows of stretches walked before.
    static std::vector<DistributionRow> WalkedRows(Task& task, const TaskAssignment* assignment,
                                                   std::span<const WalkedStretch> walked)
    {
        // Built without a task, so it has no rows of its own and whatever comes out stems from the
        // stretches handed over.
        DistributionRowAdapter adapter(nullptr, nullptr, false);
        adapter.WriteWalkedRowsOf(&task, assignment, walked);
        return RowsOf(adapter);
    }
    static std::vector<DistributionRow> RowsOf(DistributionRowAdapter& adapter)
    {
        std::vector<DistributionRow> rows;
        // NextRow moves to a row and Row gives it, so each is copied before the next step. The
        // limit of 100 keeps a walk that never ends from hanging the test; the check after the
        // loop then fails, as NextRow still finds a row.
        while (adapter.NextRow() && rows.size() < 100)
            rows.push_back(adapter.Row());
        EXPECT_FALSE(adapter.NextRow()) << "a finished walk stays finished";
        return rows;
    }

    std::unique_ptr<Project> project_;
    Resource* resource_ = nullptr;
};

TEST_F(DistributionOutputTest, WorkDaysOfOneMonthShareARowAndAMonthEndSplitsIt)
{
    const struct {
        const char* start;
        const char* duration;
        std::vector<int16_t> repeats;
    } cases[] = {
        {"01/04/27", "3d", {3}},     // Monday to Wednesday
        {"03/29/27", "5d", {3, 2}},  // Monday 29 March to Friday 2 April
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Task& task = ScheduledTask(c.start, c.duration, true);
        const std::vector<DistributionRow> rows = Rows(task, task.FirstRealAssignment());
        ASSERT_EQ(rows.size(), c.repeats.size());
        // Follows the expected first day of each row. In the second case it starts at 29 March
        // 08:00, and three repeats of 1440 minutes take it to 1 April 08:00, where the second row
        // must begin. Plain addition works because neither case spans a weekend.
        DateTime day = task.schedStart;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const DistributionRow& row = rows[i];
            EXPECT_EQ(row.kind, distribution_kinds::Remaining);
            EXPECT_EQ(row.start1, day) << "08:00";
            EXPECT_EQ(row.end1, day + 4 * 60);
            EXPECT_EQ(row.start2, day + 5 * 60) << "13:00";
            EXPECT_EQ(row.end2, day + 9 * 60);
            EXPECT_EQ(row.repeat, c.repeats[i]);
            // Units are those of a single day, not of the whole row: eight hours give 480, and
            // repeat says how often.
            EXPECT_DOUBLE_EQ(row.units, 480.0) << "one day of work at one unit a minute";
            day += c.repeats[i] * kDay;
        }
        // Without this the next case would append its task to the same project.
        DropProject();
    }
}

TEST_F(DistributionOutputTest, KindsAreWrittenRemainingBeforeBaselineEachOnItsOwnRows)
{
    Task& task = ScheduledTask("01/04/27", "2d", true);
    auto* assignment = static_cast<Assignment*>(task.FirstRealAssignment());
    // Gives the assignment a second kind besides its remaining work. 960 is two days of 480
    // minutes, and it comes out over the same days with the same repeat of 2.
    assignment->SetValue(ValueKind::Baseline, true, 960.0);
    const std::vector<DistributionRow> rows = Rows(task, assignment);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, distribution_kinds::Remaining);
    EXPECT_EQ(rows[1].kind, distribution_kinds::Baseline);
    EXPECT_EQ(rows[0].repeat, 2);
    EXPECT_EQ(rows[1].repeat, 2);
    EXPECT_EQ(rows[1].start1, rows[0].start1);
}

TEST_F(DistributionOutputTest, TheTasksOwnWorkIsOneRemainingStretch)
{
    Task& task = ScheduledTask("01/04/27", "2d", false);
    const std::vector<DistributionRow> rows = Rows(task, nullptr);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, distribution_kinds::Remaining);
    EXPECT_EQ(rows[0].start1, task.remainingStart);
    EXPECT_EQ(rows[0].end1, task.schedFinish);
    // -1 marks the second stretch as unused. Own work is not split by day or at noon as a
    // resource's rows are: one stretch runs from the start of the remaining work to the finish,
    // and its units are the total, 2 * 480.
    EXPECT_EQ(rows[0].start2, -1);
    EXPECT_DOUBLE_EQ(rows[0].units, 960.0) << "two days of working minutes";

    // A task whose work all went to a resource has nothing of its own to write.
    Task& assigned = ScheduledTask("01/04/27", "2d", true);
    EXPECT_TRUE(Rows(assigned, nullptr).empty());
}

// The stretches walked on a thread of their own ahead of the export give, task by task and
// assignment by assignment in the export's order, the rows the adapter's own walk gives.
TEST_F(DistributionOutputTest, StretchesWalkedAheadGiveTheRowsOfTheAdaptersOwnWalk)
{
    Task& assigned = ScheduledTask("03/29/27", "5d", true);
    static_cast<Assignment*>(assigned.FirstRealAssignment())->SetValue(ValueKind::Baseline, true, 1200.0);
    Task& own = ScheduledTask("01/04/27", "2d", false);
    ScheduledTask("02/01/27", "3d", true);
    ASSERT_EQ(project_->FirstTaskInOrder(0), &assigned);

    DistributionWalkAhead ahead(project_->FirstTaskInOrder(0), DistributionKindsToWrite());
    std::size_t assignments = 0;
    std::size_t rows = 0;
    for (Task* task = project_->FirstTaskInOrder(0); task; task = task->NextInOrder(0)) {
        // The own assignment heads the list and the resource assignments follow it, which is also
        // the order in which the walk hands out its stretches.
        for (const TaskAssignment* a = &task->ownAssignment; a; a = a->nextAssignment) {
            const TaskAssignment* written = a == &task->ownAssignment ? nullptr : a;
            const auto walked = ahead.StretchesOf(*task, written);
            ASSERT_TRUE(walked) << "every assignment was walked";
            const std::vector<DistributionRow> expected = Rows(*task, written);
            EXPECT_EQ(WalkedRows(*task, written, *walked), expected);
            ++assignments;
            rows += expected.size();
        }
    }
    EXPECT_TRUE(ahead.Complete());
    EXPECT_EQ(assignments, 5u) << "three tasks' own work and two resource assignments";
    EXPECT_GE(rows, 5u) << "remaining work of each task (two months) and a baseline";
    EXPECT_FALSE(ahead.StretchesOf(own, nullptr)) << "each assignment is given once";
}

// An assignment asked for out of the walk's order is left to the export's own walk, as is
// every one of a walk over no tasks.
TEST_F(DistributionOutputTest, AnAssignmentOutOfTheWalksOrderIsLeftToTheExport)
{
    Task& first = ScheduledTask("01/04/27", "2d", true);
    Task& second = ScheduledTask("01/11/27", "2d", true);
    {
        DistributionWalkAhead ahead(&first, DistributionKindsToWrite());
        EXPECT_FALSE(ahead.StretchesOf(second, second.FirstRealAssignment()));
        EXPECT_FALSE(ahead.StretchesOf(first, first.FirstRealAssignment())) << "the own work comes first";
        // The two refusals above used nothing up: the walk still waits at the first task's own
        // work, and gives that and then the resource assignment once asked in order.
        ASSERT_TRUE(ahead.StretchesOf(first, nullptr));
        const auto walked = ahead.StretchesOf(first, first.FirstRealAssignment());
        ASSERT_TRUE(walked);
        EXPECT_EQ(WalkedRows(first, first.FirstRealAssignment(), *walked), Rows(first, first.FirstRealAssignment()));
    }
    DistributionWalkAhead none(nullptr, DistributionKindsToWrite());
    EXPECT_FALSE(none.StretchesOf(first, nullptr));
    EXPECT_FALSE(none.Complete());
}

TEST_F(DistributionOutputTest, AnAdapterWithoutATaskWritesNothing)
{
    DistributionRowAdapter adapter(nullptr, nullptr, false);
    EXPECT_FALSE(adapter.NextRow());
}

}  // namespace
