// The run the Gantt tests and the Gantt settings harness stand on: the date names, a calendar
// library holding "Default" and "Office", and a font pool with an Arial face, made while the
// world lives.
#pragma once

#include <memory>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "model/data_record.h"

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

class GanttRunWorld {
public:
    GanttRunWorld()
    {
        LoadDateTimeNames();
        library_.Append(std::make_unique<Calendar>("Default"));
        library_.Append(std::make_unique<Calendar>("Office"));
        RegisterCalendarLibrary(&library_);
        DefaultCalendarCell() = library_.DefaultCalendar();
        CreateFontPool();
        TheFontPool()->SetScreenResolution(96);
        TheFontPool()->SetFontFaceList(false, ArialList(false, 96));
    }
    ~GanttRunWorld()
    {
        DestroyFontPool();
        DefaultCalendarCell() = nullptr;
        RegisterCalendarLibrary(nullptr);
    }
    GanttRunWorld(const GanttRunWorld&) = delete;
    GanttRunWorld& operator=(const GanttRunWorld&) = delete;
    Calendar* Office() const { return library_.Find("Office"); }

private:
    CalendarLibrary library_;
};

}  // namespace gantttest
