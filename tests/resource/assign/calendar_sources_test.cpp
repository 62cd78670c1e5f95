// The resource layer's registrations with the calendar and scheduling layers: where-used
// searches, the hammock's reading of its assignments, the project's segment walk and pool.
#include "assign_fixture.h"

#include "calendar/calendar_pool.h"
#include "core/string.h"
#include "model/link.h"
#include "model/project_list.h"
#include "model/record_stream.h"
#include "model/scheduler.h"
#include "resource/distribution_context.h"

using assigntest::AssignFixture;

namespace {

DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }

class CalendarSourcesTest : public AssignFixture {
protected:
    std::string UsedBy(const Calendar& calendar)
    {
        String text;
        if (!CalendarUsedBy(calendar, text))
            return "(unused)";
        return text.Text();
    }
};

TEST_F(CalendarSourcesTest, WhereUsedNamesTheProjectTaskLinkAndResource)
{
    Calendar projectOwn("Plant"), taskOwn("Night"), linkOwn("Cure"), resourceOwn("Crew"), unused("Spare");
    Task* first = AddTask("Pour", 480);
    Task* second = AddTask("Strip", 480);
    Task* third = AddTask("Paint", 480);
    manager().Suspend();
    ASSERT_EQ(project_->AddLink(first, third, 0), 0);
    manager().Resume();
    // A second open project that is not the active one (the active project's calendar is the
    // time axis's).
    Project* other = new Project();
    other->projectName = "Annex";
    other->calendar = &projectOwn;
    OpenProjects()->Add(other);
    second->calendar = &taskOwn;
    third->LinkFrom(*first)->calendar = &linkOwn;
    bob->calendar = &resourceOwn;

    EXPECT_EQ(UsedBy(projectOwn), "Project Annex");
    EXPECT_EQ(UsedBy(taskOwn), "Task " + std::to_string(second->taskNumber));
    EXPECT_EQ(UsedBy(linkOwn), "A Predecessor Link of Task " + std::to_string(third->taskNumber));
    EXPECT_EQ(UsedBy(resourceOwn), "Resource 2");
    EXPECT_EQ(UsedBy(unused), "(unused)");
    EXPECT_EQ(UsedBy(calendar()), "Time Axis");  // the active project works on the default calendar

    third->LinkFrom(*first)->calendar = nullptr;
    bob->calendar = nullptr;
    OpenProjects()->UnlinkWithoutUndo(other);
    delete other;
}

TEST_F(CalendarSourcesTest, AHammockOverAResourceWithItsOwnCalendarFollowsThatCalendar)
{
    Task* before = AddTask("Before", 480);
    Task* hammock = AddTask("Hammock");
    Task* after = AddTask("After", 480);
    manager().Suspend();
    ASSERT_EQ(project_->AddLink(before, hammock, 0), 0);
    ASSERT_EQ(project_->AddLink(hammock, after, 0), 0);
    ASSERT_EQ(project_->AddLink(before, after, 0), 0);
    hammock->options |= TaskOption::Hammock;
    before->LinkFrom(*before);            // no self link
    after->LinkFrom(*before)->lag = 960;  // two working days between Before and After
    // Ann does not work on Tuesday 6 January.
    Calendar noTuesday(calendar());
    noTuesday.SetDaysNonWorking(Jan(6, 0) / MinutesPerDay, Jan(6, 0) / MinutesPerDay);
    ann->calendar = &noTuesday;
    ASSERT_TRUE(AddAssignment(*hammock, ann, true, false, nullptr, false, nullptr));
    manager().Resume();

    ASSERT_NE(HammockAssignmentReaderCell(), nullptr);
    project_->scheduleFlags |= Project::kNeedsSchedule;
    ScheduleProject(*project_);
    EXPECT_EQ(hammock->remainingStart, Jan(7, 8));
    EXPECT_EQ(hammock->schedFinish, Jan(7, 17));

    // Overriding resource calendars puts it back on the task's calendar: from Tuesday.
    hammock->displayOptions |= TaskDisplay::OverrideResCal;
    hammock->MarkChanged();
    project_->scheduleFlags |= Project::kNeedsSchedule;
    ScheduleProject(*project_);
    EXPECT_EQ(hammock->remainingStart, Jan(6, 8));
    EXPECT_EQ(hammock->schedFinish, Jan(7, 17));
    ann->calendar = nullptr;
}

TEST_F(CalendarSourcesTest, TheProjectPoolServesTheDistributionsAndTheWalkFindsTheirCalendars)
{
    ProjectCalendars* pool = CalendarsOfProject(project_);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool, CalendarsOfProject(project_));  // one adapter per project
    Calendar weekend("Weekend");
    const Calendar* interned = pool->Intern(weekend);
    ASSERT_NE(interned, nullptr);
    EXPECT_EQ(project_->calendarPool.Count(), 1);
    EXPECT_EQ(pool->Intern(weekend), interned);
    EXPECT_EQ(pool->IdOf(nullptr), -1);
    EXPECT_EQ(pool->IdOf(interned), -1);  // not numbered before a write

    // A baseline piece laid on the pool's calendar is found by the project's segment walk.
    Task* task = AddTask("Build", 480);
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    Assignment* work = AssignmentList(*task).FindByResource(ann);
    ASSERT_TRUE(work->baseline.Spread(Jan(5, 8), Jan(5, 17), 8.0, interned, false, pool, 0.0, 0.0));
    manager().Resume();
    ASSERT_NE(work->baseline.First(), nullptr);
    Calendar unusedShape("Unused");
    unusedShape.SetDaysNonWorking(Jan(9, 0) / MinutesPerDay, Jan(9, 0) / MinutesPerDay);
    const Calendar* unusedEntry = pool->Intern(unusedShape);
    ASSERT_NE(unusedEntry, interned);

    // Writing the project record numbers the pool entries its segments use, through the walk.
    MemoryRecordStream stream;
    ASSERT_EQ(project_->WriteRecord(stream), 0);
    EXPECT_EQ(pool->IdOf(interned), 2);
    EXPECT_EQ(pool->IdOf(unusedEntry), -1);  // no segment uses it: left unnumbered
}

}  // namespace
