// The run the Gantt settings harness reads into: a calendar library with "Default" and
// "Office", a font pool with an Arial face, and the three records made as the start-up table
// makes them, owners of their sections. The first byte of an input says the form of the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "draw/font_pool.h"
#include "fuzz/fuzz_support.h"
#include "gantt/gantt_startup.h"
#include "gantt/graph_view_preferences_section.h"
#include "model/data_record.h"
#include "tests/gantt/gantt_run_world.h"

namespace ganttfuzz {

enum class Form : uint8_t { Text, Binary, Count };

inline constexpr uint16_t kSections[] = {2000, 2500, 2551};
inline constexpr int16_t kSectionCount = 3;

class GanttSettingsWorld {
public:
    static GanttSettingsWorld& Get()
    {
        static GanttSettingsWorld world;
        return world;
    }
    // The records back at the defaults of a new run.
    void Reset()
    {
        GraphViewPreferencesGoing(*graph);
        graph = std::make_unique<GraphViewPreferences>();
        GraphViewPreferencesMade(*graph);
        GanttPreferencesGoing(*gantt);
        TimeAxisSettingsGoing(*axis);
        axis = std::make_unique<TimeAxisSettings>();
        TimeAxisSettingsMade(*axis);
        gantt = std::make_unique<GanttPreferences>();
        GanttPreferencesMade(*gantt);
    }
    Calendar* Office() const { return world_->Office(); }

    std::unique_ptr<TimeAxisSettings> axis = std::make_unique<TimeAxisSettings>();
    std::unique_ptr<GanttPreferences> gantt = std::make_unique<GanttPreferences>();
    std::unique_ptr<GraphViewPreferences> graph = std::make_unique<GraphViewPreferences>();

private:
    GanttSettingsWorld()
    {
        fuzzsupport::FuzzFolder::Get();
        world_ = std::make_unique<gantttest::GanttRunWorld>();
        TimeAxisSettingsMade(*axis);
        GanttPreferencesMade(*gantt);
        GraphViewPreferencesMade(*graph);
    }
    std::unique_ptr<gantttest::GanttRunWorld> world_;
};

}  // namespace ganttfuzz
