// The run's objects the Gantt chart's settings and labels stand on: the date names, a calendar
// library holding "Default" and "Office", a font pool with an Arial face, the two records made
// as the start-up table makes them (owners of their settings sections), and a folder for files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "draw/font_pool.h"
#include "frame/services/frame_services.h"
#include "gantt/gantt_startup.h"
#include "model/data_record.h"
#include "support/temp_dir.h"
#include "tests/gantt/gantt_run_world.h"

namespace gantttest {

class GanttRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world_ = std::make_unique<GanttRunWorld>();
        axis = std::make_unique<TimeAxisSettings>();
        TimeAxisSettingsMade(*axis);
        gantt = std::make_unique<GanttPreferences>();
        GanttPreferencesMade(*gantt);
    }
    void TearDown() override
    {
        GanttPreferencesGoing(*gantt);
        TimeAxisSettingsGoing(*axis);
        gantt.reset();
        axis.reset();
        world_.reset();
        GetGlobalPreferences() = GlobalPreferences{};
    }
    std::string Path(const std::string& name) const { return (temp_.Path() / name).string(); }
    Calendar* Office() const { return world_->Office(); }

    std::unique_ptr<TimeAxisSettings> axis;
    std::unique_ptr<GanttPreferences> gantt;
    testsupport::TempDir temp_;

private:
    std::unique_ptr<GanttRunWorld> world_;
};

}  // namespace gantttest
