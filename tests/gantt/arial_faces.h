// The font faces the Gantt tests and the Gantt settings harness give their font pools.
#pragma once

#include <memory>

#include "draw/font_face.h"
#include "draw/font_pool.h"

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

}  // namespace gantttest
