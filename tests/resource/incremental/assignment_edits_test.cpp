// A run after an edit made through the resource layer (assignments added, removed and typed
// into, actual work and work performed entered, progress through assignments, a resource's
// calendar, resources deleted, Override Res Cal, hammocks over assignments) must give what a
// schedule from nothing gives; so must the runs after its Undo and Redo.
#include "incremental_fixture.h"

#include "model/task_value_sums.h"
#include "model/task_fields.h"
#include "support/task_assignments.h"

namespace incrtest {
namespace {

namespace AF = AssignmentField;

// Runs tables of edits against a freshly built network and checks each edit, its Undo and its Redo
// against a schedule made from nothing. A row is an EditCase whose callbacks get the fixture, and
// the fixture's RunTable takes rows, so the class has to be declared before the struct. RunTable
// rebuilds the fixture for each row, schedules what the row prepares and hands the edit to Check.
// A second fixture further down does the same by hand for two open projects that share a resource.
class AssignmentEdits;

// One row of a table. The default for prepare lets a row that needs no setup end after its edit
// callback.
struct EditCase {
    const char* name;
    bool moves;  // whether the edit changes the schedule of the network
    std::function<void(AssignmentEdits&)> edit;
    // What the case sets up and schedules before the edit, outside its undo group.
    std::function<void(AssignmentEdits&)> prepare = nullptr;
};

// The using declarations at the end make protected members public: the lambdas in the tables reach
// the fixture through a T&, and a test class derived from it may not use protected members through
// a reference to its base.
class AssignmentEdits : public IncrementalFixture {
public:
    // Each row stands alone: no row sees the calendars, resources or history another one left, so
    // rows can be added, removed or reordered freely.
    void RunTable(const std::vector<EditCase>& cases, bool withHammock = false)
    {
        for (const EditCase& edit : cases) {
            SCOPED_TRACE(edit.name);
            // GoogleTest has already called SetUp before the test body and will call TearDown
            // after it. Tearing down first and setting up again keeps those calls paired, with one
            // live fixture left at the end.
            TearDown();
            SetUp();
            Build();
            if (withHammock)
                AddHammock();
            if (edit.prepare) {
                // With the undo manager suspended the preparation leaves nothing to undo, so the
                // Undo inside Check returns to the prepared state and not to the plain network.
                manager().Suspend();
                edit.prepare(*this);
                manager().Resume();
                // The prepared state must be scheduled before Check begins, or the edit's run
                // would also show the effect of the preparation and the moves flag would judge
                // both together.
                Recalc();
            }
            Check([&] { edit.edit(*this); }, edit.moves);
        }
    }
    // A field of the task's assignment of the resource typed in.
    void TypeInto(Task* task, Resource* resource, int16_t field, const char* text)
    {
        Assignment* work = WorkOf(task, resource);
        // A null here means the row names a resource that does not work on the task. The assertion
        // leaves only this helper, so the row goes on to its runs with the failure recorded.
        ASSERT_NE(work, nullptr);
        Type(*work, field, text);
    }
    // H, a hammock between A and C, spans Tuesday 17:00 to Thursday 17:00; Bob works on it
    // and does not work on Wednesday, so its span is Thursday.
    void AddHammock()
    {
        // AddTask gives an ordinary task. It becomes a hammock only when SchedType is typed below,
        // after its links and Bob's assignment are in place.
        h = AddTask("H");
        Connect(a, h);
        Connect(h, c);
        manager().Suspend();
        ASSERT_TRUE(AddAssignment(*h, bob, true, false, nullptr, false, nullptr));
        manager().Resume();
        // The type goes in as a user would type it, inside a group. Clear then drops that group,
        // so the history is empty when the row's own edit starts.
        ASSERT_TRUE(manager().OpenGroup("Hammock", 0));
        Type(*h, TaskField::SchedType, "HAMM");
        manager().Clear();
        Schedule();
        ASSERT_TRUE(h->Is(TaskOption::Hammock));
        // Checks the starting point the rows rely on: A ends on Tuesday, Bob is off on Wednesday,
        // and so only Thursday the 8th is left of the span for his work.
        ASSERT_EQ(h->schedStart, Jan(8, 8));
        ASSERT_EQ(h->schedFinish, Jan(8, 17));
    }
    // Set by AddHammock alone, so only rows of a table run with withHammock may use it. It is set
    // anew for each such row, since the task belongs to that row's project.
    Task* h = nullptr;
    // H leads to B instead of C: its span is Tuesday 17:00 to Thursday 08:00.
    void HammockBeforeB()
    {
        // B starts on Thursday at 08:00 because Bob is off on Wednesday, so the new span covers
        // just his day off and the nights around it. This only changes links; the Recalc that
        // RunTable makes after prepare lays out the new span.
        ASSERT_TRUE(RemoveLinkTo(*c, *h));
        ASSERT_EQ(project_->AddLink(h, b, FinishToStart), 0);
    }

    // "Night" gets overtime from 17:00 to 19:00 on weekdays; the projects are told, as the
    // calendar editor tells them.
    void GiveNightOvertime()
    {
        // Pairs of start and end in minutes of the day: 480 to 720 is 8:00 to 12:00, 780 to 1020
        // is 13:00 to 17:00, and 1020 to 1140 is the overtime from 17:00 to 19:00. There is one
        // flag for each pair, and the third flag marks the overtime pair.
        const int16_t times[8] = {480, 720, 780, 1020, 1020, 1140, 1441, 1441};
        const uint8_t flags[4] = {0, 0, 1, 0};
        int16_t index = -1;
        ASSERT_EQ(night_->SetWeekdayHours(1, 5, times, flags, index), 0);
        OpenProjects()->InvalidateSchedules();
    }

    // Removes the resource from every task, then from the table, as deleting a resource does.
    void DeleteResource(Resource* resource)
    {
        // The assignments go first, so that no task still names the resource when the table lets
        // go of it. Listed returns a vector of its own, and it covers the fixture's first project
        // only.
        for (Task* t : Listed())
            AssignmentList(*t).RemoveResource(resource);
        table.Remove(resource);
    }
    using assigntest::AssignFixture::ann;
    using assigntest::AssignFixture::bob;
    using IncrementalFixture::a;
    using IncrementalFixture::b;
    using IncrementalFixture::c;
    using IncrementalFixture::cy;
    using IncrementalFixture::d;
    using IncrementalFixture::e;
    using IncrementalFixture::f;
    using IncrementalFixture::g;
    using IncrementalFixture::Listed;
    using IncrementalFixture::project_;
    using IncrementalFixture::Recalc;
    using IncrementalFixture::Type;
    using IncrementalFixture::WorkOf;
};

using T = AssignmentEdits;

TEST_F(AssignmentEdits, AssignmentsAddedAndRemovedMatchAScheduleFromNothing)
{
    // The expected moves follow from the calendars. F runs on Monday, when Bob is off, so giving
    // it to him pushes it to Tuesday. C runs on Friday, when he works, so it stays. Taking him off
    // B lets B run on Wednesday instead of Thursday, and C follows on Thursday.
    RunTable({
        {"Bob assigned to a task alone", true,
         [](T& t) { ASSERT_TRUE(AddAssignment(*t.f, t.bob, true, false, nullptr, false, nullptr)); }},
        {"Bob assigned to the first task beside Ann", false,
         [](T& t) { ASSERT_TRUE(AddAssignment(*t.a, t.bob, true, false, nullptr, false, nullptr)); }},
        {"Cy assigned before Ann", false,
         [](T& t) { ASSERT_TRUE(AddAssignment(*t.a, t.cy, false, true, t.WorkOf(t.a, t.ann), false, nullptr)); }},
        {"Bob assigned raw", false,
         [](T& t) { ASSERT_TRUE(AddAssignment(*t.c, t.bob, true, false, nullptr, true, nullptr)); }},
        {"FindOrAddAssignment of Bob", false, [](T& t) { ASSERT_NE(FindOrAddAssignment(*t.e, t.bob), nullptr); }},
        {"Bob removed from his only task", true, [](T& t) { AssignmentList(*t.b).RemoveResource(t.bob); }},
        {"Bob removed from a task he shares", true, [](T& t) { AssignmentList(*t.d).RemoveResource(t.bob); }},
        {"Ann removed from a task she shares", false, [](T& t) { AssignmentList(*t.d).RemoveResource(t.ann); }},
        {"Task::RemoveAssignment", true, [](T& t) { t.b->RemoveAssignment(t.WorkOf(t.b, t.bob)); }},
        {"RemoveAllAssignments", true, [](T& t) { t.d->RemoveAllAssignments(); }},
        {"Resources list: add", true, [](T& t) { GetTaskValueSums().addAssignment(*t.f, t.bob); }},
        {"Resources list: remove", true, [](T& t) { GetTaskValueSums().removeAssignment(*t.b, t.WorkOf(t.b, t.bob)); }},
        {"Resources list: clear", true, [](T& t) { GetTaskValueSums().clearAssignments(*t.d); }},
        {"Resources field cleared", true, [](T& t) { T::Type(*t.b, TaskField::Resources, " "); }},
        {"Resource deleted from the table", true, [](T& t) { t.DeleteResource(t.bob); }},
        {"Resource without calendar deleted", false, [](T& t) { t.DeleteResource(t.cy); }},
    });
}

TEST_F(AssignmentEdits, AssignmentFieldsTypedMatchAScheduleFromNothing)
{
    // A shared task lasts as long as its longest assignment. Ann's two days on D, begun a day
    // later, end on Wednesday, while Bob's run on Tuesday and Thursday, so her Start does not move
    // D. The same text typed for Cy, alone on G, does.
    RunTable({
        {"Total units of an effort", false, [](T& t) { t.TypeInto(t.a, t.ann, AF::TotalUnits, "32"); },
         [](T& t) { t.TypeInto(t.a, t.ann, AF::Distribution, "Effort"); }},
        {"Remaining units of a shared task", true, [](T& t) { t.TypeInto(t.d, t.bob, AF::RemainUnits, "40"); }},
        {"Remaining units", true, [](T& t) { t.TypeInto(t.a, t.ann, AF::RemainUnits, "4"); }},
        {"Rate", false, [](T& t) { t.TypeInto(t.g, t.cy, AF::Rate, "0.5"); }},
        {"Remaining duration", true, [](T& t) { t.TypeInto(t.g, t.cy, AF::RemDura, "4d"); }},
        {"Start", true, [](T& t) { t.TypeInto(t.g, t.cy, AF::Start, "1d"); }},
        {"Start of a shared task's assignment", false, [](T& t) { t.TypeInto(t.d, t.ann, AF::Start, "1d"); }},
        {"Distribution Effort", false, [](T& t) { t.TypeInto(t.a, t.ann, AF::Distribution, "Effort"); }},
        {"Distribution Spreadsheet", false, [](T& t) { t.TypeInto(t.a, t.ann, AF::Distribution, "Spreadsheet"); }},
        {"Actual units", true, [](T& t) { t.TypeInto(t.a, t.ann, AF::ActualUnits, "4"); }},
        {"% Complete of an assignment", true, [](T& t) { t.TypeInto(t.a, t.ann, AF::PercentComplete, "50%"); }},
        {"% Complete of an assignment to 100", true, [](T& t) { t.TypeInto(t.g, t.cy, AF::PercentComplete, "100%"); }},
        {"Work performed", false, [](T& t) { t.TypeInto(t.a, t.ann, AF::WorkPerformedUnits, "4"); }},
        {"Base units", false, [](T& t) { t.TypeInto(t.a, t.ann, AF::BaseUnits, "8"); }},
    });
}

TEST_F(AssignmentEdits, ProgressThroughAssignmentsMatchesAScheduleFromNothing)
{
    // In the SetPeriodValue rows of this table the first argument picks what is typed: 2 the
    // baseline, 3 work performed, 4 remaining work, 5 actual work. Amounts such as 480.0 and 240.0
    // are minutes, a full and a half working day.
    RunTable({
        {"Task % Complete with a resource", true, [](T& t) { T::Type(*t.a, TaskField::PercentComplete, "50%"); }},
        {"Task % Complete with two resources", true, [](T& t) { T::Type(*t.d, TaskField::PercentComplete, "75%"); }},
        {"Task Actual Start with a resource", true,
         [](T& t) { T::Type(*t.b, TaskField::ActualStart, "1/12/26 8:00"); }},
        {"Task duration with a resource", true, [](T& t) { T::Type(*t.b, TaskField::Duration, "3d"); }},
        {"Task duration with two resources", true, [](T& t) { T::Type(*t.d, TaskField::Duration, "4d"); }},
        {"SetCompletedThrough with resources", true, [](T& t) { t.d->SetCompletedThrough(Jan(5, 17)); }},
        {"Actual work typed into a time-scaled cell", false,
         [](T& t) {
             Assignment* work = t.WorkOf(t.a, t.ann);
             // The last two dates bound the cell, from midnight to midnight: here Monday the 5th.
             // The true result shows that the cell took the value, without which the comparison
             // would prove nothing.
             ASSERT_TRUE(work->SetPeriodValue(5, Jan(5, 0), Jan(5, 0), Jan(6, 0), 8.0, 0.0));
         }},
        {"Actual work set over a range", false,
         [](T& t) {
             Assignment* work = t.WorkOf(t.a, t.ann);
             work->SetValueInRange(5, true, Jan(5, 8), Jan(5, 17), 8.0, nullptr, false);
         }},
        {"A day of actual work typed into a task's first day", false,
         [](T& t) { t.WorkOf(t.g, t.cy)->SetValueInRange(5, true, Jan(5, 8), Jan(5, 17), 480.0, nullptr, false); }},
        {"Actual work typed after the planned day", true,
         [](T& t) { t.WorkOf(t.b, t.bob)->SetValueInRange(5, true, Jan(9, 8), Jan(9, 17), 240.0, nullptr, false); }},
        {"Actual work typed for one of two resources", true,
         [](T& t) { t.WorkOf(t.d, t.bob)->SetValueInRange(5, true, Jan(6, 8), Jan(6, 17), 480.0, nullptr, false); }},
        {"Actual work typed on a started task", true,
         [](T& t) { t.WorkOf(t.a, t.ann)->SetValueInRange(5, true, Jan(7, 8), Jan(7, 12), 240.0, nullptr, false); },
         [](T& t) { T::Type(*t.a, TaskField::ActualStart, "1/5/26 8:00"); }},
        {"Remaining work typed into a time-scaled cell", false,
         [](T& t) {
             Assignment* work = t.WorkOf(t.g, t.cy);
             ASSERT_TRUE(work->SetPeriodValue(4, Jan(5, 0), Jan(5, 0), Jan(6, 0), 2.0, 0.0));
         }},
        {"Remaining work of a spreadsheet typed after its end", true,
         [](T& t) {
             Assignment* work = t.WorkOf(t.g, t.cy);
             // The cell is Friday the 9th, while G's planned work ends on Tuesday the 6th, so the
             // half day put there carries G's finish to Friday. The row's prepare has made the
             // assignment a spreadsheet, whose work can lie on separate days.
             ASSERT_TRUE(work->SetPeriodValue(4, Jan(5, 0), Jan(9, 0), Jan(10, 0), 240.0, 0.0));
         },
         [](T& t) { t.TypeInto(t.g, t.cy, AF::Distribution, "Spreadsheet"); }},
        {"Remaining work of a spreadsheet set over a range after its end", true,
         [](T& t) { t.WorkOf(t.b, t.bob)->SetRemainingInRange(Jan(9, 8), Jan(9, 17), 480.0); },
         [](T& t) { t.TypeInto(t.b, t.bob, AF::Distribution, "Spreadsheet"); }},
        {"Remaining work of a spreadsheet cleared on its last day", false,
         [](T& t) { t.WorkOf(t.g, t.cy)->SetRemainingInRange(Jan(6, 8), Jan(6, 17), 0.0); },
         [](T& t) { t.TypeInto(t.g, t.cy, AF::Distribution, "Spreadsheet"); }},
        {"Work performed typed into a time-scaled cell", false,
         [](T& t) {
             Assignment* work = t.WorkOf(t.a, t.ann);
             ASSERT_TRUE(work->SetPeriodValue(3, Jan(5, 0), Jan(5, 0), Jan(6, 0), 4.0, 0.0));
         }},
        {"Work performed set over a range", false,
         [](T& t) { t.WorkOf(t.a, t.ann)->SetWorkPerformedInRange(Jan(5, 8), Jan(5, 17), 4.0, nullptr, false); }},
        {"Baseline typed into a time-scaled cell", false,
         [](T& t) {
             Assignment* work = t.WorkOf(t.a, t.ann);
             ASSERT_TRUE(work->SetPeriodValue(2, Jan(5, 0), Jan(5, 0), Jan(6, 0), 8.0, 0.0));
         }},
    });
}

TEST_F(AssignmentEdits, TaskOperationsOnTasksWithAssignmentsMatchAScheduleFromNothing)
{
    // Worked dates: delaying B until Monday the 12th moves it there from Thursday, since Bob works
    // that Monday, and C goes to Tuesday the 13th. Deleting A frees B from its predecessor, so B
    // can start on Tuesday the 6th, Bob's first working day. Taking progress back needs progress
    // first, which that row's prepare enters.
    RunTable({
        {"SetFinishDate with a resource", true, [](T& t) { t.b->SetFinishDate(Jan(13, 17)); }},
        {"SetFinishDate with two resources", true, [](T& t) { t.d->SetFinishDate(Jan(12, 17)); }},
        {"SetDelayUntil with a resource", true, [](T& t) { t.b->SetDelayUntil(Jan(12, 8)); }},
        {"SetCompletedThrough back to the start with resources", true,
         [](T& t) { t.d->SetCompletedThrough(Jan(5, 8)); }, [](T& t) { t.d->SetCompletedThrough(Jan(6, 17)); }},
        {"SetCompletedThrough forward with a resource on his own calendar", true,
         [](T& t) { t.b->SetCompletedThrough(Jan(8, 12)); }},
        {"RemoveAllAssignments on a started task", true, [](T& t) { t.d->RemoveAllAssignments(); },
         [](T& t) { t.d->SetCompletedThrough(Jan(6, 12)); }},
        {"DeleteTask of a task with resources", true, [](T& t) { t.project_->DeleteTask(t.a); }},
        {"DeleteTask of a task whose resource has his own calendar", true, [](T& t) { t.project_->DeleteTask(t.b); }},
    });
}

TEST_F(AssignmentEdits, ResourceCalendarsMatchAScheduleFromNothing)
{
    // The rows pin down which calendar wins. A resource's own calendar comes before the task's, so
    // a calendar typed on B changes nothing. Where the resource has none, as Cy on G, the task's
    // calendar counts. With Override Res Cal on, the task's side wins, so a calendar typed for Cy
    // then leaves G where it was.
    RunTable({
        {"Resource calendar cleared", true, [](T& t) { T::Type(*t.bob, kResourceCalendar, " "); }},
        {"Resource calendar set", true, [](T& t) { T::Type(*t.ann, kResourceCalendar, "Night"); }},
        {"Resource calendar changed", true, [](T& t) { T::Type(*t.bob, kResourceCalendar, "Late"); }},
        {"Resource calendar of an unassigned resource", false, [](T& t) { T::Type(*t.cy, kResourceCalendar, "Night"); },
         [](T& t) { t.g->RemoveAllAssignments(); }},
        {"Override Res Cal", true, [](T& t) { T::Type(*t.b, TaskField::OverrideResourceCalendar, "Y"); }},
        {"Override Res Cal on a shared task", true,
         [](T& t) { T::Type(*t.d, TaskField::OverrideResourceCalendar, "Y"); }},
        {"Override Res Cal cleared", true, [](T& t) { T::Type(*t.b, TaskField::OverrideResourceCalendar, "N"); },
         [](T& t) { T::Type(*t.b, TaskField::OverrideResourceCalendar, "Y"); }},
        {"Task calendar under Override Res Cal", true, [](T& t) { T::Type(*t.b, TaskField::Calendar, "Night"); },
         [](T& t) { T::Type(*t.b, TaskField::OverrideResourceCalendar, "Y"); }},
        {"Task calendar of a task whose resource has none", true,
         [](T& t) { T::Type(*t.g, TaskField::Calendar, "Night"); }},
        {"Task calendar of a task whose resource has one", false,
         [](T& t) { T::Type(*t.b, TaskField::Calendar, "Late"); }},
        {"Overtime on a task whose resource's calendar has overtime hours", true,
         [](T& t) { T::Type(*t.d, TaskField::Overtime, "Y"); }, [](T& t) { t.GiveNightOvertime(); }},
        {"Overtime cleared on a task whose resource's calendar has overtime hours", true,
         [](T& t) { T::Type(*t.d, TaskField::Overtime, "N"); },
         [](T& t) {
             // Overtime needs hours to use, so the calendar gets them before the field is turned
             // on. The edit then takes away hours that the prepared schedule was using. SetUp
             // makes a new "Night" for each row, so the extra hours do not reach the next one.
             t.GiveNightOvertime();
             T::Type(*t.d, TaskField::Overtime, "Y");
         }},
        {"Resource calendar set under Override Res Cal", false,
         [](T& t) { T::Type(*t.cy, kResourceCalendar, "Night"); },
         [](T& t) { T::Type(*t.g, TaskField::OverrideResourceCalendar, "Y"); }},
    });
}

TEST_F(AssignmentEdits, HammocksOverAssignmentsMatchAScheduleFromNothing)
{
    // The true after the list makes RunTable add H before a row's prepare runs, so HammockBeforeB
    // can relink a hammock that is already scheduled.
    RunTable(
        {
            {"Bob's calendar under the hammock changed", true,
             [](T& t) { T::Type(*t.bob, kResourceCalendar, "Late"); }},
            {"Bob's calendar under the hammock cleared", true, [](T& t) { T::Type(*t.bob, kResourceCalendar, " "); }},
            {"Override Res Cal on the hammock", true,
             [](T& t) { T::Type(*t.h, TaskField::OverrideResourceCalendar, "Y"); }},
            {"Bob removed from the hammock", true, [](T& t) { AssignmentList(*t.h).RemoveResource(t.bob); }},
            {"Ann assigned to the hammock", true,
             [](T& t) { ASSERT_TRUE(AddAssignment(*t.h, t.ann, true, false, nullptr, false, nullptr)); }},
            {"The hammock's predecessor lengthened", true, [](T& t) { T::Type(*t.a, TaskField::Duration, "3d"); }},
            {"The hammock typed ASAP", true, [](T& t) { T::Type(*t.h, TaskField::SchedType, "ASAP"); }},
            {"Bob's units on the hammock made an effort", false,
             [](T& t) { t.TypeInto(t.h, t.bob, AF::Distribution, "Effort"); }},
            {"Bob deleted from the table", true, [](T& t) { t.DeleteResource(t.bob); }},
            // The span Tuesday 17:00 to Thursday 8:00 holds none of Bob's working time: only
            // a fixed amount of work gives the hammock its start.
            {"Bob's units on a hammock without his working time made an effort", false,
             [](T& t) { t.TypeInto(t.h, t.bob, AF::Distribution, "Effort"); }, [](T& t) { t.HammockBeforeB(); }},
            {"Bob's effort on a hammock without his working time cleared", false,
             [](T& t) { t.TypeInto(t.h, t.bob, AF::TotalUnits, "0"); },
             [](T& t) {
                 // The edit of this row types 0 over a fixed amount of work, so the amount has to
                 // be there first: the assignment is made an effort here, on the span without
                 // Bob's working time.
                 t.HammockBeforeB();
                 t.TypeInto(t.h, t.bob, AF::Distribution, "Effort");
             }},
            {"Override Res Cal on a hammock without his working time", true,
             [](T& t) { T::Type(*t.h, TaskField::OverrideResourceCalendar, "Y"); }, [](T& t) { t.HammockBeforeB(); }},
            {"Bob removed from a hammock without his working time", false,
             [](T& t) { AssignmentList(*t.h).RemoveResource(t.bob); }, [](T& t) { t.HammockBeforeB(); }},
        },
        true);
}

// A calendar's working time edited in place, as the calendar editor does, which then asks
// every open project for a full recalculation: the tasks of the resource on that calendar,
// and a task on it as its own calendar, follow the new working time.
TEST_F(AssignmentEdits, ACalendarEditedInPlaceIsFollowedByTheNextRun)
{
    // These rows carry only dates, because the loop makes the edit itself and compares a single
    // run, with no Undo or Redo.
    struct Case {
        const char* name;
        int16_t day;           // the day of January made non-working in "Night"
        int16_t workingAgain;  // a day of January given back its standard hours, 0 for none
    };
    // B shows the effect of the last two rows. With Thursday off, Bob does B on Friday the 9th and
    // C goes to Monday the 12th. The third row takes Friday off and gives Wednesday back, so B
    // moves up to Wednesday the 7th and C to Thursday. In the first row F leaves Tuesday for
    // Thursday.
    const Case cases[] = {
        {"Tuesday off", 6, 0},
        {"Thursday off", 8, 0},
        {"Wednesday working again", 9, 7},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TearDown();
        SetUp();
        Build();
        ASSERT_TRUE(manager().OpenGroup("Calendar", 0));
        // F has no resource, so it tests a calendar used directly by a task, beside B and D, which
        // get "Night" through Bob. The Recalc that follows puts F on Tuesday before the outcomes
        // are kept.
        Type(*f, TaskField::Calendar, "Night");
        Recalc();
        const std::vector<schedtest::TaskOutcome> before = schedtest::OutcomesOf(Listed());
        // Both ends of the range are included, so the same day given twice means that one day.
        night_->SetDaysNonWorking(DayOf(Jan(each.day, 0)), DayOf(Jan(each.day, 0)));
        if (each.workingAgain != 0)
            night_->ResetDays(DayOf(Jan(each.workingAgain, 0)), DayOf(Jan(each.workingAgain, 0)));
        OpenProjects()->InvalidateSchedules();
        Recalc();
        // Without a visible move the comparison below would also pass for an edit that did
        // nothing.
        EXPECT_NE(schedtest::OutcomesOf(Listed()), before);
        EXPECT_TRUE(MatchesScheduleFromNothing());
    }
}

// A second open project whose task S1 (2d, Bob) leads to S2 (1d). A change to a resource
// shared by both projects, made while the first is the one in view, must reach the second:
// the views' runs of both projects after the edit, its Undo and its Redo match schedules
// from nothing, and the second project's schedule moves.
class SharedResourceEdits : public IncrementalFixture {
public:
    using assigntest::AssignFixture::bob;
    using assigntest::AssignFixture::table;
    using IncrementalFixture::project_;

    // Call it after Build, since it assigns Bob and adds to the list of open projects, and pair it
    // with CloseSecond. On "Night" S1 takes Tuesday and Thursday and S2 Friday; with Bob on "Late"
    // they become Monday to Tuesday and Wednesday.
    void OpenSecond()
    {
        second_ = new Project();
        second_->startDate = Jan(5, 8);
        // Creating the project's contents is setup, so none of it may land in the history that the
        // test later undoes.
        manager().Suspend();
        OpenProjects()->Add(second_);
        s1_ = NewTask("S1", 2 * Day, 1);
        s2_ = NewTask("S2", Day, 2);
        EXPECT_EQ(second_->AddLink(s1_, s2_, FinishToStart), 0);
        EXPECT_TRUE(AddAssignment(*s1_, bob, true, false, nullptr, false, nullptr));
        manager().Resume();
        second_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*second_);
    }

    void CloseSecond()
    {
        // The history goes first, while the objects its entries were made on still exist. After it
        // come the assignments, then the tasks, and last the project they were created with.
        ClearHistory();
        for (Task* task : {s1_, s2_})
            testsupport::FreeTaskAssignments(*task);
        delete s1_;
        delete s2_;
        // The project leaves the open list before it is deleted, or the list would keep a pointer
        // to freed memory. It must not be recorded either, as an Undo could not bring the deleted
        // project back.
        OpenProjects()->UnlinkWithoutUndo(second_);
        delete second_;
        second_ = nullptr;
    }

    // Works on second_, which must be set before the call. The duration is in working minutes, so
    // 2 * Day is 960, and it is stored on the task's own assignment.
    Task* NewTask(const char* name, int32_t minutes, int16_t number)
    {
        Task* task = new Task(second_);
        second_->AppendTask(task);
        task->taskName = name;
        task->taskNumber = number;
        task->ownAssignment.SetTotalMinutes(minutes);
        return task;
    }

    // The views' runs of every open project, each compared with a schedule from nothing.
    void RunAndCompare(const char* when)
    {
        SCOPED_TRACE(when);
        for (Project* p : {project_, second_}) {
            // Setting the flag forces both runs, so this helper cannot tell whether an edit marked
            // a project. The test checks that before it calls here.
            p->scheduleFlags |= Project::kNeedsSchedule;
            EXPECT_TRUE(RecalcIfNeeded(*p));
        }
        // Both projects are run before either is compared, so each comparison sees the state after
        // all the runs.
        EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
        EXPECT_TRUE(MatchesScheduleFromNothing(*second_));
    }

    Project* second_ = nullptr;
    Task* s1_ = nullptr;
    Task* s2_ = nullptr;
};

TEST_F(SharedResourceEdits, AResourceChangeReachesEveryOpenProject)
{
    struct Case {
        const char* name;
        std::function<void(SharedResourceEdits&)> edit;
    };
    const Case cases[] = {
        {"Bob's calendar changed", [](SharedResourceEdits& t) { Type(*t.bob, kResourceCalendar, "Late"); }},
        {"Bob's calendar cleared", [](SharedResourceEdits& t) { Type(*t.bob, kResourceCalendar, " "); }},
        {"Bob deleted",
         [](SharedResourceEdits& t) {
             // Bob works in both projects, on B and D in the first and S1 in the second, so both
             // are cleared of him before he leaves the table.
             for (Project* p : {t.project_, t.second_})
                 for (Task* task : schedtest::ListedTasks(*p))
                     AssignmentList(*task).RemoveResource(t.bob);
             t.table.Remove(t.bob);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TearDown();
        SetUp();
        Build();
        OpenSecond();
        // Kept from the second project only, which no edit touches directly. It is used twice: the
        // edit must change it and Undo must restore it exactly.
        const std::vector<schedtest::TaskOutcome> before = schedtest::OutcomesOf(schedtest::ListedTasks(*second_));
        // Opened after the second project is built, so one Undo takes back the edit alone.
        ASSERT_TRUE(manager().OpenGroup("Edit", 0));
        each.edit(*this);
        // Has to come before RunAndCompare, which sets this same flag itself and would hide a
        // missing mark.
        EXPECT_TRUE(second_->scheduleFlags & Project::kNeedsSchedule) << "the second project was left unmarked";
        RunAndCompare("after the edit");
        EXPECT_NE(schedtest::OutcomesOf(schedtest::ListedTasks(*second_)), before);
        manager().Undo();
        RunAndCompare("after Undo");
        EXPECT_EQ(schedtest::OutcomesOf(schedtest::ListedTasks(*second_)), before);
        manager().Redo();
        RunAndCompare("after Redo");
        // Frees the second project while Bob still exists, before the next TearDown empties the
        // resource table that its assignments refer to.
        CloseSecond();
    }
}

// The resource an assignment works for, changed by typing another resource's name, Res# or
// Res ID into the assignment's resource fields: the task is marked, and the views' run lays
// its work on the new resource's calendar. G, given Bob (who does not work on Monday and
// Wednesday), runs Tuesday and Thursday; B, given Cy (on the default calendar), runs on
// Wednesday and C follows it.
TEST_F(AssignmentEdits, TheResourceNamedInAnAssignmentMovesItsTask)
{
    // Res# 3 is the number the fixture gave Cy when it added him, so the number, the name and the
    // ID rows for B all name the same resource and should lead to the same schedule.
    RunTable({
        {"Resource named: Bob for Cy", true, [](T& t) { t.TypeInto(t.g, t.cy, AF::ResourceName, "Bob"); }},
        {"Resource named: Cy for Bob", true, [](T& t) { t.TypeInto(t.b, t.bob, AF::ResourceName, "Cy"); }},
        {"Res# typed", true, [](T& t) { t.TypeInto(t.b, t.bob, AF::ResNumber, "3"); }},
        {"Res ID typed", true,
         [](T& t) {
             char id[64];
             // The ID is read from Cy's record as text and typed back, so the row does not depend
             // on which ID he was given.
             t.cy->FieldText(1, id, 0);
             t.TypeInto(t.b, t.bob, AF::ResId, id);
         }},
    });
}

}  // namespace
}  // namespace incrtest
