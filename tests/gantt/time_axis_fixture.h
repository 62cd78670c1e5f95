// Calendar bars and time-scaled panes under test: a headless screen with a white frame, the
// shared brush and pen tables, the Gantt run's calendars and fonts, the run's time-axis
// settings registered, and a five-day "Office" calendar with two holidays and evening
// overtime. Pixels are read back top-down.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "calendar/calendar.h"
#include "calendar/date_time.h"
#include "calendar/work_day.h"
#include "draw/brush_table.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "draw/screen_resolution.h"
#include "gantt/gantt_startup.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/classlib/app_window.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/headless_drawing.h"
#include "support/kept_pictures.h"
#include "tests/gantt/gantt_run_world.h"

namespace axistest {

// Monday 11 January 1993 and Friday 15 January 1993 are holidays of the Office calendar.
inline const DateTime kHolidayMonday = MakeDateTime(1993, 1, 11);
inline const DateTime kHolidayFriday = MakeDateTime(1993, 1, 15);

class AxisTest : public ::testing::Test {
protected:
    static constexpr int16_t kFrameWidth = 900;
    static constexpr int16_t kFrameHeight = 500;

    void SetUp() override
    {
        testsupport::StartHeadlessDrawing();
        world = std::make_unique<gantttest::GanttRunWorld>();
        settings = std::make_unique<TimeAxisSettings>();
        TimeAxisSettingsMade(*settings);
        RegisterTimeAxisSettings(settings.get());
        MakeOffice(*world->Office());
        settings->calendar = world->Office();
        frame = std::make_unique<TopAppWindow>("Axis", nullptr, Dimension(kFrameWidth, kFrameHeight));
        frame->ChangeBackground(Brush(Brush::White));
        frame->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        frame.reset();
        RegisterTimeAxisSettings(nullptr);
        TimeAxisSettingsGoing(*settings);
        settings.reset();
        world.reset();
        GetGanttPreferences() = GanttPreferences{};
        testsupport::StopHeadlessDrawing();
    }

    // Monday to Friday 08:00-12:00 and 13:00-17:00, with overtime 18:00-20:00, and the two
    // holidays.
    static void MakeOffice(Calendar& office)
    {
        const int16_t times[8] = {480, 720, 780, 1020, 1080, 1200, EmptyTime, EmptyTime};
        const uint8_t flags[4] = {0, 0, 1, 0};
        int16_t field = -1;
        office.SetWeekdayHours(1, 5, times, flags, field);
        office.SetDaysNonWorking(kHolidayMonday / MinutesPerDay, kHolidayMonday / MinutesPerDay);
        office.SetDaysNonWorking(kHolidayFriday / MinutesPerDay, kHolidayFriday / MinutesPerDay);
    }

    // The screen pixel (0xRRGGBB) at a top-down point of a window's client area.
    static uint32_t At(const Window& window, int32_t x, int32_t y)
    {
        win::POINT p{int16_t(x), int16_t(y)};
        win::ClientToScreen(window.Handle(), &p);
        return win::user::CurrentScreen().PixelAt(p.x, p.y);
    }
    static bool IsDark(uint32_t c) { return ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128; }
    // Dark pixels of a top-down row between x0 and x1, as '#' and '.'.
    static std::string Dark(const Window& window, int32_t y, int32_t x0, int32_t x1)
    {
        std::string row;
        for (int32_t x = x0; x <= x1; ++x)
            row += IsDark(At(window, x, y)) ? '#' : '.';
        return row;
    }
    // Whether any pixel of the column range x0..x1 within the top-down rows y0..y1 is dark.
    static bool AnyDark(const Window& window, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
    {
        for (int32_t y = y0; y <= y1; ++y)
            if (Dark(window, y, x0, x1).find('#') != std::string::npos)
                return true;
        return false;
    }
    static void KeepPicture(const std::string& name)
    {
        if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
            win::user::CurrentScreen().SaveAsPng((keep / name).string());
    }
    static void Pump() { win::user::PumpUntilIdle(); }

    std::unique_ptr<gantttest::GanttRunWorld> world;
    std::unique_ptr<TimeAxisSettings> settings;
    std::unique_ptr<TopAppWindow> frame;
};

}  // namespace axistest
