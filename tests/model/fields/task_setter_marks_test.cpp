// A task's value setters mark the task for the schedule only when they change something: the
// value typed again as the field shows it owes no run, another value does.
#include "fields_fixture.h"

#include "model/task_fields.h"

#include <string>

namespace {

using namespace fieldstest;

class SetterMarks : public FieldsFixture {
protected:
    // A scheduled two-day task with a required date of its own; neither it nor the project is
    // marked.
    Task& ScheduledTask()
    {
        Task* task = AddTask("Pour", 960);
        EXPECT_TRUE(project_->Schedule());
        task->requiredDate = task->schedFinish;
        Unmark(*task);
        return *task;
    }
    void Unmark(Task& task)
    {
        task.state &= uint16_t(~TaskState::ScheduleChanged);
        project_->scheduleFlags = 0;
    }
    // A date other than the required date (the task's start), the default calendar for none or
    // none for the default calendar.
    std::string OtherValue(Task& task, int16_t field, const std::string& shown)
    {
        if (field != TaskField::Calendar)
            return Shown(task, TaskField::SchedStart);
        return shown == " " ? DefaultCalendarCell()->Name() : " ";
    }
    bool Marked(const Task& task) const
    {
        return task.ScheduleChangedMark() || (project_->scheduleFlags & Project::kNeedsSchedule) != 0;
    }
};

TEST_F(SetterMarks, TheSameValueLeavesTheTaskUnmarkedAnotherMarksIt)
{
    struct Case {
        const char* name;
        int16_t field;
        const char* other;  // a value the field takes instead; null: see OtherValue
    };
    const Case cases[] = {
        {"Sched Type", TaskField::SchedType, "ALAP"},
        {"Required Date", TaskField::RequiredDate, nullptr},
        {"Network Column", TaskField::NetworkColumn, "7"},
        {"Network Row", TaskField::NetworkRow, "9"},
        {"Calendar", TaskField::Calendar, nullptr},
        {"Override Resource Calendar", TaskField::OverrideResourceCalendar, "Y"},
        {"Overtime", TaskField::Overtime, "Y"},
        {"Can Split", TaskField::CanSplit, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task& task = ScheduledTask();
        const std::string shown = Shown(task, c.field);
        ASSERT_EQ(Type(task, c.field, shown.c_str()), 0) << shown;
        EXPECT_FALSE(Marked(task)) << "typed again as it shows: " << shown;
        EXPECT_EQ(Shown(task, c.field), shown);

        const std::string other = c.other ? c.other : OtherValue(task, c.field, shown);
        ASSERT_EQ(Type(task, c.field, other.c_str()), 0) << other;
        EXPECT_NE(Shown(task, c.field), shown) << other;
        EXPECT_TRUE(task.ScheduleChangedMark()) << "changed to " << other;
    }
}

}  // namespace
