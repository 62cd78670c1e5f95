// The dates a task sheet shows are the stored ones: a successor whose predecessor ends on a
// Friday, with the Monday a holiday, shows the Tuesday morning its work begins.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar.h"
#include "calendar/date_text.h"
#include "model/link.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

TEST_F(TaskSheetTest, ASuccessorShowsTheStartItsWorkBeginsAt)
{
    Calendar holidayMonday("Holiday Monday");
    const int32_t monday = MakeDateTime(1993, 1, 11, 0, 0) / MinutesPerDay;
    holidayMonday.SetDaysNonWorking(monday, monday);
    Project& project = NewProject();
    project.calendar = &holidayMonday;
    Task& frame = AddTask(project, "Frame", 5);
    Task& roof = AddTask(project, "Roof", 1);
    ASSERT_EQ(project.AddLink(&frame, &roof, FinishToStart), 0);
    ASSERT_TRUE(project.Schedule());
    ShowTaskList();
    EXPECT_EQ(frame.schedFinish, MakeDateTime(1993, 1, 8, 17, 0));
    EXPECT_EQ(roof.schedStart, MakeDateTime(1993, 1, 12, 8, 0));
    // The field's text, the cell and the date as the preferences show it agree.
    char shown[kFieldTextBuffer];
    roof.FieldText(TaskField::SchedStart, shown, 0);
    EXPECT_EQ(Cell(1, TaskField::SchedStart), shown);
    String tuesday;
    FormatDateTimeByPref(MakeDateTime(1993, 1, 12, 8, 0), tuesday);
    EXPECT_EQ(std::string(shown), tuesday.Text());
    project.calendar = nullptr;
}

}  // namespace
