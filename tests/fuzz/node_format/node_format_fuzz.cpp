// Reads bytes as a settings file holding the "Network Diagram" and "Outline Tree" sections, in
// the form the first byte names; checks that every code the node formats hold can index the
// tables it selects from and that a painter's geometry on it is sound; then writes the
// sections and reads them back equal.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz/settings_harness.h"
#include "model/task.h"
#include "node_format_world.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckFormat(const NodeFormat& f)
{
    for (int16_t k = 0; k < node_classes::kCount; ++k) {
        const NodeClassStyle& style = f.classes[size_t(k)];
        Check(NodeFormat::IsValidShape(k, style.shape) && NodeFormat::IsValidColour(k, style.colour) &&
              NodeFormat::IsValidBorder(k, style.border));
    }
    for (size_t s = 0; s < size_t(NodeFormat::kGridRows); ++s)
        for (size_t j = 0; j < size_t(NodeFormat::kCells); ++j)
            Check(NodeFormat::IsValidFieldId(f.fields[s][j]) &&
                  NodeFormat::IsValidJustification(f.justifications[s][j]));
    Check(f.zoom >= 0 && f.zoom <= NodeFormat::kMostZoom && f.showArrowheads <= 1 && f.linkTailToHead <= 1);
}

void CheckAll(const nodefuzz::NodeFormatWorld& world)
{
    CheckFormat(world.Network().format);
    CheckFormat(world.Tree().format);
    const NetworkPrefs& network = world.Network();
    Check(network.linkType >= 0 && network.linkType <= 2);
    // A chart takes some but never all of its view's width.
    Check(std::isfinite(network.chartWidth) && network.chartWidth > 0 && network.chartWidth < 1);
    Check(std::isfinite(world.Tree().chartWidth) && world.Tree().chartWidth > 0 && world.Tree().chartWidth < 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = nodefuzz::NodeFormatWorld::Get();
    return fuzzsupport::RunSettingsInput(data, size, nodefuzz::kSections, nodefuzz::kSectionCount,
                                         {[&] { world.Reset(); }, [&] { CheckAll(world); },
                                          [&] {
                                              // What was read must read back as it is.
                                              auto network = std::make_shared<NodeFormat>(world.Network().format);
                                              auto tree = std::make_shared<NodeFormat>(world.Tree().format);
                                              const int16_t linkType = world.Network().linkType;
                                              return std::function<bool()>([&world, network, tree, linkType] {
                                                  return world.Network().format.SameLayout(*network) &&
                                                         world.Tree().format.SameLayout(*tree) &&
                                                         world.Network().linkType == linkType;
                                              });
                                          }});
}
