// The Commands menu's Zoom 1 to Zoom 6 in the Gantt view: enabled there, each sets the chart's
// time scale (hours to years), and the item of the scale shown is checked.
#include <gtest/gtest.h>

#include "frame/command_ids.h"
#include "gantt/gantt_view.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/user/menus.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

class GanttZoomItemsTest : public GanttSheetWorld {
protected:
    void SetUp() override
    {
        GanttSheetWorld::SetUp();
        savedScale_ = GetTimeAxisSettings().CalScale;
    }
    void TearDown() override
    {
        GetTimeAxisSettings().CalScale = savedScale_;
        GanttSheetWorld::TearDown();
    }
    // The menu brought up to date as before it opens, then the item's state.
    win::UINT ItemState(uint16_t item)
    {
        const win::HMENU bar = win::GetMenu(frame->Handle());
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(bar), 0);
        return win::GetMenuState(bar, item, win::MF_BYCOMMAND);
    }

private:
    int16_t savedScale_ = 0;
};

TEST_F(GanttZoomItemsTest, EachZoomItemSetsItsScaleAndIsCheckedWhileShown)
{
    Project& project = NewProject();
    AddTask(project, "Dig", 2);
    ASSERT_TRUE(project.Schedule());
    (void)OpenGanttView();

    const struct {
        uint16_t item;
        int16_t scale;
    } cases[] = {{750, TimeUnitHour},  {751, TimeUnitDay},     {752, TimeUnitWeek},
                 {753, TimeUnitMonth}, {754, TimeUnitQuarter}, {755, TimeUnitYear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_FALSE(ItemState(c.item) & win::MF_GRAYED) << "enabled in the Gantt view";
        Choose(c.item);
        EXPECT_EQ(GetTimeAxisSettings().CalScale, c.scale);
        for (const auto& other : cases)
            EXPECT_EQ((ItemState(other.item) & win::MF_CHECKED) != 0, other.item == c.item) << other.item;
    }

    // A view without a chart offers none of them.
    frame->SwitchView(view_types::TaskList);
    win::user::PumpUntilIdle();
    for (const auto& c : cases)
        EXPECT_TRUE(ItemState(c.item) & win::MF_GRAYED) << c.item;
}

}  // namespace
}  // namespace ganttsheettest
