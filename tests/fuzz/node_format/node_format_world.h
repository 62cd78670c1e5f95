// The run the node format harness reads into: the Gantt run's calendars and font pool, and the
// two node-view preference records made as the start-up table makes them, owners of their
// sections. The first byte of an input says the form of the rest.
#pragma once

#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "network/node_view_preferences.h"
#include "tests/gantt/gantt_run_world.h"

namespace nodefuzz {

inline constexpr uint16_t kSections[] = {2360, 2365};
inline constexpr int16_t kSectionCount = 2;

class NodeFormatWorld {
public:
    static NodeFormatWorld& Get()
    {
        static NodeFormatWorld world;
        return world;
    }
    // The records back at the defaults of a new run.
    void Reset()
    {
        DestroyNetworkPreferences();
        DestroyTreePreferences();
        MakeNetworkPreferences();
        MakeTreePreferences();
    }
    NetworkPrefs& Network() const { return *RegisteredNetworkPrefs(); }
    OutlineTreePrefs& Tree() const { return *RegisteredTreePrefs(); }

private:
    NodeFormatWorld()
    {
        fuzzsupport::FuzzFolder::Get();
        world_ = std::make_unique<gantttest::GanttRunWorld>();
        MakeNetworkPreferences();
        MakeTreePreferences();
    }
    std::unique_ptr<gantttest::GanttRunWorld> world_;
};

}  // namespace nodefuzz
