// A command over tasks chosen from the main frame's menu in the Gantt view: the sheet marks the
// selected task, the command runs, and the schedule, the sheet's date cells and the chart's
// bars show its outcome at once, with no further edit and no run started by the test.
#include <gtest/gtest.h>

#include <algorithm>

#include "calendar/date_text.h"
#include "frame/command_ids.h"
#include "gantt/gantt_view.h"
#include "model/link.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "support/dialog_test_helpers.h"
#include "tests/gantt/gantt_sheet_world.h"
#include "tests/model/scheduler/schedule_outcome.h"

namespace ganttsheettest {
namespace {

class GanttMenuScheduleTest : public GanttSheetWorld {
protected:
    static int32_t ColumnIn(GanttSheet& sheet, int16_t field)
    {
        for (int32_t c = 0; c < sheet.ColumnCount(); ++c)
            if (sheet.ColumnFieldId(c) == field)
                return c;
        return -1;
    }
    static std::string SheetText(Task& task, int16_t field)
    {
        char text[kFieldTextBuffer];
        task.FieldText(field, text, 0);
        return text;
    }
};

// "Long" (3 days) and "Short" (1 day) both before "End": Set to ALAP on Short's row moves Short
// to Long's last day, in the task, in the sheet's date cells and in the chart's bar.
TEST_F(GanttMenuScheduleTest, SetToAlapFromTheMenuMovesTheBarAtOnce)
{
    Project& project = NewProject();
    Task& longTask = AddTask(project, "Long", 3);
    Task& shortTask = AddTask(project, "Short", 1);
    Task& endTask = AddTask(project, "End", 1);
    ASSERT_EQ(project.AddLink(&longTask, &endTask, FinishToStart), LinkResult::Linked);
    ASSERT_EQ(project.AddLink(&shortTask, &endTask, FinishToStart), LinkResult::Linked);
    ASSERT_TRUE(project.Schedule());
    project.activeTask = &longTask;
    ASSERT_EQ(shortTask.schedStart, longTask.schedStart);

    GanttFrameView& view = OpenGanttView();
    GanttSheet& sheet = view.Sheet();
    sheet.SetFocus();
    win::user::PumpUntilIdle();
    ASSERT_TRUE(sheet.SetCurrentCell(1, std::max(ColumnIn(sheet, TaskField::TaskName), int32_t(0)), true));
    win::user::PumpUntilIdle();
    ASSERT_EQ(project.activeTask, &shortTask);

    Choose(menu_items::SetAlap);

    EXPECT_TRUE(shortTask.Is(TaskOption::Alap));
    EXPECT_FALSE(project.NeedsSchedule()) << "the command left the schedule stale";
    EXPECT_EQ(shortTask.schedFinish, longTask.schedFinish) << "Short waits until End needs it";
    EXPECT_GT(shortTask.schedStart, longTask.schedStart);
    EXPECT_TRUE(schedtest::MatchesScheduleFromNothing(project));
    // The sheet's date cells show the new dates.
    for (const int16_t field : {TaskField::SchedStart, TaskField::SchedFinish}) {
        if (const int32_t column = ColumnIn(sheet, field); column >= 0) {
            EXPECT_EQ(sheet.CellText(1, column), SheetText(shortTask, field));
        }
    }
    testsupport::SaveScreenPicture(Folder(), "gantt_set_alap_from_menu.png");
}

}  // namespace
}  // namespace ganttsheettest
