// The split of a new Gantt view: at the default share the sheet shows its columns through Task
// Name; a share the planner chose is kept as it is.
#include <gtest/gtest.h>

#include "gantt/gantt_view.h"
#include "gantt/services/gantt_preferences.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

class GanttViewSplitTest : public GanttSheetWorld {
protected:
    // The right end of the sheet's Task Name column, in the sheet's client coordinates.
    static int32_t TaskNameRight(GanttSheet& sheet)
    {
        int32_t right = sheet.RowTitlesWidth();
        for (int32_t column = 0; column < sheet.ColumnCount(); ++column) {
            right += sheet.ColumnWidth(column);
            if (sheet.ColumnFieldId(column) == TaskField::TaskName)
                return right;
        }
        ADD_FAILURE() << "no Task Name column";
        return right;
    }
};

TEST_F(GanttViewSplitTest, AtTheDefaultSplitTheSheetShowsTheTaskNameColumnWhole)
{
    (void)ProjectOf(2);
    GanttFrameView& view = OpenGanttView();
    GanttSheet& sheet = view.Sheet();
    EXPECT_LE(TaskNameRight(sheet), sheet.CanvasRect().Width());
    // The chart keeps the rest, and its share is what the split shows.
    const win::RECT left = frametest::ClientRectIn(*frame, sheet);
    const win::RECT right = frametest::ClientRectIn(*frame, view.Chart());
    EXPECT_GT(right.right - right.left, 200);
    EXPECT_NEAR(double(right.right - right.left) / (right.right - left.left), GetGanttPreferences().GanttWidth, 0.02);
}

TEST_F(GanttViewSplitTest, AShareThePlannerChoseIsKept)
{
    (void)ProjectOf(2);
    GetGanttPreferences().GanttWidth = 0.8;
    GanttFrameView& view = OpenGanttView();
    EXPECT_DOUBLE_EQ(GetGanttPreferences().GanttWidth, 0.8);
    const win::RECT left = frametest::ClientRectIn(*frame, view.Sheet());
    const win::RECT right = frametest::ClientRectIn(*frame, view.Chart());
    EXPECT_NEAR(double(right.right - right.left) / (right.right - left.left), 0.8, 0.02);
}

}  // namespace
}  // namespace ganttsheettest
