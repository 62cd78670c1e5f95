// A kept network holds its tasks' and links' day tables by address: after calendar edits, a
// calendar freed and made again, tasks and links moved to other calendars, overtime switched
// on and off, and beside a second project, every node and link names the table its calendar
// has now, the tables stay where they were made, and the dates are those of a run from
// nothing.
#include "scheduler_fixture.h"

#include "model/kept_schedule.h"
#include "model/schedule_network.h"
#include "schedule_outcome.h"
#include "support/project_tasks.h"

#include <functional>
#include <optional>
#include <vector>

namespace schedtest {
namespace {

class KeptTableAddresses : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        shop_.emplace("Shop");
        // A chain with a lag on every link but every fourth, every third task on the shop's
        // calendar, and a second predecessor two back for every task from the third on.
        for (int i = 0; i < 10; ++i) {
            Task* task = AddTask("T", (1 + i % 3) * Day);
            if (i % 3 == 2)
                task->calendar = &*shop_;
            if (i > 0)
                Connect(tasks_.back(), task, int16_t(i % 3), i % 4 == 0 ? 0 : (i % 2 ? 90 : -60));
            if (i > 1)
                Connect(tasks_[std::size_t(i - 2)], task, FinishToStart, 3 * 60);
            tasks_.push_back(task);
        }
    }

    void FullRun(Project& project)
    {
        project.scheduleFlags |= Project::kNeedsFullRecalculation | Project::kNeedsSchedule;
        ScheduleProject(project);
    }

    // Every listed node holds the table its task's calendar and overtime flag have now, and
    // every link with a lag the table of its own calendar or, without one, of its
    // predecessor's calendar without overtime; the link's table number names the same table.
    static ::testing::AssertionResult NamesTheTablesOfNow(Project& project)
    {
        KeptSchedule& kept = *project.keptSchedule;
        ScheduleNetwork& network = kept.network;
        for (int32_t i = 0; i < network.TaskCount(); ++i) {
            const ScheduleNode& node = network.NodeAt(i);
            const Task& task = *node.facts.task;
            const bool overtime = task.overtime != 0;
            if (node.facts.calendar != kept.calendars.For(task.EffectiveCalendar(), overtime))
                return ::testing::AssertionFailure() << "node " << i << " names another table";
            for (const ScheduleLink* link = network.LinksBegin(i); link != network.LinksEnd(i); ++link) {
                if (link->lag == 0)
                    continue;
                const Task& predecessor = *network.NodeAt(link->predecessor).facts.task;
                const Link* record = task.LinkFrom(predecessor);
                if (!record)
                    return ::testing::AssertionFailure() << "node " << i << " has a link the task has not";
                const Calendar* lagCalendar = record->calendar ? record->calendar : predecessor.EffectiveCalendar();
                ScheduleCalendar* expected = kept.calendars.For(lagCalendar, false);
                if (network.LagTableOf(*link) != expected)
                    return ::testing::AssertionFailure() << "a link into node " << i << " counts its lag elsewhere";
                if (kept.calendars.At(network.LagCalendarOf(*link)) != expected)
                    return ::testing::AssertionFailure() << "a link into node " << i << " has another table number";
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::optional<Calendar> shop_;
    std::vector<Task*> tasks_;
};

TEST_F(KeptTableAddresses, NodesAndLinksFollowEachCalendarChange)
{
    const int32_t tuesday = DayOf(Jan(6, 0));
    const auto relink = [&](Task* successor) {
        project_->NoteLinksChanged(*successor);
        successor->MarkChanged();
    };
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"an exception day on the project's calendar",
         [&] { calendar().SetException(tuesday, WorkDayPair::NoWork()); }},
        {"a task moved to the shop's calendar",
         [&] {
             tasks_[1]->calendar = &*shop_;
             tasks_[1]->MarkChanged();
         }},
        {"a task moved back to the project's calendar",
         [&] {
             tasks_[2]->calendar = nullptr;
             tasks_[2]->MarkChanged();
         }},
        {"overtime on for a predecessor of lagged links",
         [&] {
             tasks_[3]->overtime = 1;
             tasks_[3]->MarkChanged();
         }},
        {"overtime on for a task on the shop's calendar",
         [&] {
             tasks_[5]->overtime = 1;
             tasks_[5]->MarkChanged();
         }},
        {"a link given a calendar of its own",
         [&] {
             tasks_[7]->LinkFrom(*tasks_[6])->calendar = &*shop_;
             relink(tasks_[7]);
         }},
        {"the shop's calendar freed and made again in its place",
         [&] {
             shop_.reset();
             shop_.emplace("Made again");
             shop_->SetException(tuesday, WorkDayPair::NoWork());
             shop_->SetWeekdaysWorking(6, 6);
         }},
        {"overtime off again",
         [&] {
             tasks_[3]->overtime = 0;
             tasks_[3]->MarkChanged();
         }},
    };
    Schedule();
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        ASSERT_TRUE(project_->keptSchedule);
        const KeptSchedule* kept = project_->keptSchedule.get();
        ScheduleCalendar* const projectTable = project_->keptSchedule->calendars.For(&calendar(), false);
        edit.edit();
        // The run after the edits, then a full recalculation on the same network.
        Recalc();
        ASSERT_EQ(project_->keptSchedule.get(), kept) << "the network was made again";
        EXPECT_TRUE(NamesTheTablesOfNow(*project_));
        FullRun(*project_);
        EXPECT_TRUE(NamesTheTablesOfNow(*project_));
        EXPECT_EQ(project_->keptSchedule->calendars.For(&calendar(), false), projectTable)
            << "the project calendar's table moved";
        EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
        // (A run from nothing makes the network and its tables again.)
        Schedule();
        EXPECT_TRUE(NamesTheTablesOfNow(*project_));
    }
}

TEST_F(KeptTableAddresses, ASecondProjectKeepsTablesOfItsOwn)
{
    Project* const first = project_;
    Project second;
    second.startDate = first->startDate;
    project_ = &second;
    std::vector<Task*> secondTasks;
    for (int i = 0; i < 6; ++i) {
        Task* task = AddTask("S", (2 + i % 2) * Day);
        if (i % 2)
            task->calendar = &*shop_;
        if (i > 0)
            Connect(secondTasks.back(), task, FinishToStart, 2 * 60);
        secondTasks.push_back(task);
    }
    project_ = first;
    Schedule();
    FullRun(second);
    ASSERT_TRUE(first->keptSchedule && second.keptSchedule);
    EXPECT_NE(first->keptSchedule->calendars.For(&calendar(), false),
              second.keptSchedule->calendars.For(&calendar(), false));
    EXPECT_TRUE(NamesTheTablesOfNow(second));

    // The first project's kept schedule goes (as when the project closes); the second's runs
    // go on with its own tables, after a calendar edit and after an edit of a task.
    first->keptSchedule.reset();
    shop_->SetException(DayOf(Jan(7, 0)), WorkDayPair::NoWork());
    FullRun(second);
    EXPECT_TRUE(NamesTheTablesOfNow(second));
    manager().Suspend();
    secondTasks[2]->ownAssignment.SetTotalMinutes(5 * Day);
    secondTasks[2]->MarkChanged();
    manager().Resume();
    second.scheduleFlags |= Project::kNeedsSchedule;
    EXPECT_TRUE(RecalcIfNeeded(second));
    EXPECT_TRUE(NamesTheTablesOfNow(second));
    EXPECT_TRUE(MatchesScheduleFromNothing(second));
    // And the first project, scheduled again after the calendar edit (which asks every
    // project for a full recalculation), makes tables of its own.
    FullRun(*first);
    EXPECT_TRUE(NamesTheTablesOfNow(*first));
    EXPECT_TRUE(MatchesScheduleFromNothing(*first));

    second.keptSchedule.reset();
    testsupport::FreeSheetTasks(second);
}

}  // namespace
}  // namespace schedtest
