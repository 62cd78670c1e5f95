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
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "frame/services/frame_services.h"
#include "gantt/gantt_startup.h"
#include "model/data_record.h"
#include "support/temp_dir.h"

namespace gantttest {

// A face of the sizes and styles the records use, measured at the device resolution.
inline std::unique_ptr<FontFaceList> ArialList(bool printer, int16_t resolution)
{
    auto face = std::make_unique<FontFace>("Arial", true, printer, resolution);
    for (const int16_t points : {8, 10, 12})
        for (const bool bold : {false, true}) {
            auto entry = std::make_unique<FontEntry>();
            entry->points = points;
            entry->height = PointsToDevice(resolution, points);
            entry->width = int16_t(entry->height / 2);
            entry->bold = bold;
            entry->family = 5;
            face->InsertReplacing(std::move(entry));
        }
    auto list = std::make_unique<FontFaceList>(printer, resolution);
    list->Insert(std::move(face));
    return list;
}

class GanttRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadDateTimeNames();
        library_ = std::make_unique<CalendarLibrary>();
        library_->Append(std::make_unique<Calendar>("Default"));
        library_->Append(std::make_unique<Calendar>("Office"));
        RegisterCalendarLibrary(library_.get());
        DefaultCalendarCell() = library_->DefaultCalendar();
        CreateFontPool();
        TheFontPool()->SetScreenResolution(96);
        TheFontPool()->SetFontFaceList(false, ArialList(false, 96));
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
        DestroyFontPool();
        DefaultCalendarCell() = nullptr;
        RegisterCalendarLibrary(nullptr);
        library_.reset();
        GetGlobalPreferences() = GlobalPreferences{};
    }
    std::string Path(const std::string& name) const { return (temp_.Path() / name).string(); }
    Calendar* Office() const { return library_->Find("Office"); }

    std::unique_ptr<TimeAxisSettings> axis;
    std::unique_ptr<GanttPreferences> gantt;
    testsupport::TempDir temp_;

private:
    std::unique_ptr<CalendarLibrary> library_;
};

}  // namespace gantttest
