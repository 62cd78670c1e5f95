// The entry points callers use: the marks, the recalculation only when needed, every open
// project, and moving dates by working time.
#include "frame/services/frame_services.h"
#include "scheduler_fixture.h"

namespace schedtest {
namespace {

class Recalc : public SchedulerFixture {};

TEST_F(Recalc, RunsOnlyWhenMarked)
{
    Task* a = AddTask("A", Day);
    ProjectList& open = *OpenProjects();
    project_->scheduleFlags = 0;
    EXPECT_FALSE(RecalcAllProjectsIfNeeded(open));

    SetNeedsRecalc(*project_, false);
    EXPECT_FALSE(project_->NeedsSchedule());
    SetNeedsRecalc(*project_, true);
    EXPECT_TRUE(project_->NeedsSchedule());
    SetNeedsRecalc(*project_, false);  // never clears
    EXPECT_TRUE(project_->NeedsSchedule());

    // The finish is zeroed so that 17:00 on 5 January has to come from this run and not from an
    // earlier one.
    a->schedFinish = 0;
    EXPECT_TRUE(RecalcAllProjectsIfNeeded(open));
    EXPECT_EQ(a->schedFinish, Jan(5, 17));
    EXPECT_FALSE(project_->NeedsSchedule());
    EXPECT_FALSE(RecalcIfNeeded(*project_));

    // An edit marks; the next call runs.
    manager().Suspend();
    // Two days of work from Monday 5 January at 8:00 end on the 6th at 17:00. Until a run is asked
    // for, the task keeps the finish of one day's work.
    a->ownAssignment.SetTotalMinutes(2 * Day);
    manager().Resume();
    a->MarkChanged();
    EXPECT_EQ(a->schedFinish, Jan(5, 17));  // editing does not schedule
    EXPECT_TRUE(RecalcIfNeeded(*project_));
    EXPECT_EQ(a->schedFinish, Jan(6, 17));
}

TEST_F(Recalc, ScheduleClearsBothMarksAndEveryTasksChangedMark)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    project_->scheduleFlags = Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
    EXPECT_TRUE(ScheduleProject(*project_));
    EXPECT_EQ(project_->scheduleFlags & (Project::kNeedsSchedule | Project::kNeedsFullRecalculation), 0);
    EXPECT_FALSE(a->ScheduleChangedMark());
    EXPECT_FALSE(b->ScheduleChangedMark());
    EXPECT_EQ(project_->finishDate, Jan(6, 17));
}

TEST_F(Recalc, TheProjectsOwnEntryPointsRunTheScheduler)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    // With no mark RecalcIfNeeded does nothing and returns false, while Schedule runs whatever the
    // marks say and returns true.
    project_->scheduleFlags = 0;
    EXPECT_FALSE(project_->RecalcIfNeeded());
    EXPECT_TRUE(project_->Schedule());
    EXPECT_EQ(b->schedFinish, Jan(6, 17));
    project_->scheduleFlags |= Project::kNeedsSchedule;
    EXPECT_TRUE(project_->RecalcIfNeeded());
    EXPECT_FALSE(project_->NeedsSchedule());
}

TEST_F(Recalc, ProgressSchedulesAtOnceOnlyWhenThePreferenceAsks)
{
    Task* a = AddTask("A", 2 * Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    ASSERT_TRUE(ScheduleProject(*project_));
    GlobalPreferences& preferences = GetGlobalPreferences();
    const uint8_t saved = preferences.recalcAfterProgress;

    preferences.recalcAfterProgress = 0;
    // Half of A's first day is done here. With the preference off the mark has to stay, and that
    // sets up the next step: there, a cleared mark can only come from a run.
    ASSERT_TRUE(a->SetCompletedThrough(Jan(5, 12)));
    EXPECT_TRUE(project_->NeedsSchedule()) << "progress only marks";

    preferences.recalcAfterProgress = 1;
    ASSERT_TRUE(a->SetCompletedThrough(Jan(5, 17)));
    EXPECT_FALSE(project_->NeedsSchedule()) << "progress scheduled the project";
    EXPECT_EQ(b->schedFinish, Jan(7, 17));
    preferences.recalcAfterProgress = saved;
}

TEST_F(Recalc, ATaskBecomesTheSubprojectOfAMemberProject)
{
    Task* a = AddTask("A", Day);
    Task* sub = AddTask("Member", Day);
    Connect(a, sub);
    ASSERT_TRUE(ScheduleProject(*project_));
    // Set after scheduling: the scheduler itself takes ALAP off a hammock.
    sub->options = uint8_t(sub->options | TaskOption::Alap | TaskOption::Hammock);
    // This bit is set so that the checks below can see MakeSubprojectOf clear it and Undo set it
    // again.
    sub->displayOptions = uint8_t(sub->displayOptions | TaskDisplay::OverrideResCal);

    auto* member = new Project();
    member->startDate = Jan(12, 8);
    member->calendar = &calendar();
    OpenProjects()->Add(member);

    // The group gathers what MakeSubprojectOf changes, so one Undo brings back the ALAP and
    // override bits and the null calendar.
    ASSERT_TRUE(manager().OpenGroup("Subproject", 9));
    ASSERT_TRUE(sub->MakeSubprojectOf(*member));
    EXPECT_TRUE(sub->Is(TaskOption::Subproject));
    EXPECT_FALSE(sub->Is(TaskOption::Alap));
    EXPECT_FALSE(sub->Is(TaskOption::Hammock));
    EXPECT_EQ(sub->displayOptions & TaskDisplay::OverrideResCal, 0);
    EXPECT_EQ(sub->calendar, &calendar());
    EXPECT_FALSE(project_->NeedsSchedule()) << "the task's project was scheduled";

    manager().Undo();
    EXPECT_FALSE(sub->Is(TaskOption::Subproject));
    EXPECT_TRUE(sub->Is(TaskOption::Alap));
    EXPECT_NE(sub->displayOptions & TaskDisplay::OverrideResCal, 0);
    EXPECT_EQ(sub->calendar, nullptr);

    // A task that is no hammock keeps its ALAP bit.
    a->options = uint8_t(a->options | TaskOption::Alap);
    // ALAP goes only together with the hammock bit: the first task had both and lost both, this
    // one has ALAP alone.
    ASSERT_TRUE(a->MakeSubprojectOf(*member));
    EXPECT_TRUE(a->Is(TaskOption::Subproject));
    EXPECT_TRUE(a->Is(TaskOption::Alap));

    // The member is unlinked before it is deleted, or the open project list would keep a pointer
    // to freed memory.
    OpenProjects()->UnlinkWithoutUndo(member);
    delete member;
}

TEST_F(Recalc, AllOpenProjectsInListOrder)
{
    AddTask("A", Day);
    auto* second = new Project();
    second->startDate = Jan(12, 8);
    OpenProjects()->Add(second);
    ScheduleAllProjects(*OpenProjects());
    EXPECT_EQ(project_->finishDate, Jan(5, 17));
    EXPECT_EQ(second->finishDate, Jan(12, 8));  // no tasks: it ends at its start
    // Only the second project is marked, and that is enough for the call to return true.
    second->scheduleFlags |= Project::kNeedsSchedule;
    EXPECT_TRUE(RecalcAllProjectsIfNeeded(*OpenProjects()));
    EXPECT_FALSE(second->NeedsSchedule());
    OpenProjects()->UnlinkWithoutUndo(second);
    delete second;
}

struct MoveCase {
    const char* name;
    DateTime from;
    int32_t minutes;
    DateTime expected;
};

TEST_F(Recalc, MovingByWorkingMinutes)
{
    // Work runs from 8:00 to 12:00 and 13:00 to 17:00. From 11:00, 120 minutes are one hour before
    // lunch and one after, ending at 14:00. Back 120 from Monday the 12th at 9:00 takes one hour
    // that morning and one on Friday, from 17:00 to 16:00. A day from the close of the 7th skips
    // the holiday on the 8th.
    const MoveCase cases[] = {
        {"none", Jan(5, 10), 0, Jan(5, 10)},
        {"over lunch", Jan(5, 11), 120, Jan(5, 14)},
        {"over the holiday", Jan(7, 17), Day, Jan(9, 17)},
        {"back over the weekend", Jan(12, 9), -120, Jan(9, 16)},
        // Never before 1 January 1980.
        {"before the axis", MakeDateTime(1980, 1, 1, 9, 0), -10 * Day, 0},
        {"open stays open", OpenDate, Day, OpenDate},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MoveByWorkingMinutes(&calendar(), c.from, c.minutes, false), c.expected);
    }
}

TEST_F(Recalc, LeadNearTheStartOfTheAxisNeverGoesBelowZero)
{
    // Date 0 is midnight on 1 January 1980. A works from 8:00 to 17:00 that day, and a lead of 20
    // days from there would put B before 0; it is held at the start of the axis and moved on to
    // the first working time, 8:00.
    project_->startDate = 0;
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b, FinishToStart, -20 * Day);
    Schedule();
    EXPECT_EQ(a->remainingStart, MakeDateTime(1980, 1, 1, 8, 0));
    EXPECT_EQ(b->remainingStart, MakeDateTime(1980, 1, 1, 8, 0));
    EXPECT_GE(a->lateStart, 0);
    EXPECT_GE(b->lateStart, 0);
}

}  // namespace
}  // namespace schedtest
