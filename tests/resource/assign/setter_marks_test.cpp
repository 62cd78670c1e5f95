// An assignment's value setters mark the task for the schedule only when they change
// something: the value typed again as the field shows it owes no run, another value does.
#include "assign_fixture.h"

#include "model/data_record.h"
#include "model/scheduler.h"
#include "resource/assignment_fields.h"

#include <string>

namespace assigntest {
namespace {

class SetterMarks : public AssignFixture {
protected:
    // A two-day task with Ann's uniform work over it, scheduled: no task is marked.
    Assignment& ScheduledAssignment()
    {
        Task* task = AddTask("T", 960);
        Assignment* a = AddBareAssignment(*task, ann);
        EXPECT_NE(a, nullptr);
        manager().Suspend();
        EXPECT_TRUE(a->remaining.Spread(0, 960, 0.0, nullptr, false, nullptr, 0.0, 0.0));
        manager().Resume();
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
        EXPECT_FALSE(task->ScheduleChangedMark());
        return *a;
    }
    static std::string Shown(Assignment& a, int16_t field)
    {
        char text[kFieldTextBuffer] = {};
        a.FieldText(field, text, 0);
        return text;
    }
};

TEST_F(SetterMarks, TheSameValueLeavesTheTaskUnmarkedAnotherMarksIt)
{
    struct Case {
        const char* name;
        int16_t field;
        const char* other;  // a value the field takes instead; null where none is tried
    };
    const Case cases[] = {
        {"Distribution", AssignmentField::Distribution, "Spreadsheet"},
        {"Rate", AssignmentField::Rate, "2h/h"},
        {"Total Units", AssignmentField::TotalUnits, nullptr},
        {"Percent Complete", AssignmentField::PercentComplete, "50%"},
        {"Actual Units", AssignmentField::ActualUnits, "4h"},
        {"Remain Units", AssignmentField::RemainUnits, "4h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment& a = ScheduledAssignment();
        const std::string shown = Shown(a, c.field);
        ASSERT_EQ(a.SetFieldText(c.field, shown.c_str(), FieldTextMode::Silent), 0) << shown;
        EXPECT_FALSE(a.task->ScheduleChangedMark()) << "typed again as it shows: " << shown;
        EXPECT_EQ(Shown(a, c.field), shown);
        if (!c.other)
            continue;
        ASSERT_EQ(a.SetFieldText(c.field, c.other, FieldTextMode::Silent), 0);
        EXPECT_NE(Shown(a, c.field), shown);
        EXPECT_TRUE(a.task->ScheduleChangedMark()) << "changed to " << c.other;
    }
}

}  // namespace
}  // namespace assigntest
