// Seeds: the two sections written by their own writers in the text and the binary form, once
// with the defaults of a new run and once with every kind of value changed.
#include "draw/font_pool.h"
#include "fuzz/settings_seeds.h"
#include "node_format_world.h"

namespace {

void Change(nodefuzz::NodeFormatWorld& world)
{
    NetworkPrefs& network = world.Network();
    network.linkType = 2;
    network.chartWidth = 0.6;
    network.format.classes[node_classes::Milestone] = NodeClassStyle{node_shapes::MatchStatus, 4, 3};
    network.format.fields[node_shapes::Diamond][4] = 36;
    network.format.justifications[node_shapes::Diamond][4] = node_justify::Right;
    network.format.showArrowheads = 0;
    network.format.zoom = 3;
    bool exact = false;
    network.format.SetFont(TheFontPool()->LookupFont("Arial", 12, true, false, false, exact));
    world.Tree().chartWidth = 0.25;
    world.Tree().format.zoom = 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return fuzzsupport::WriteSettingsSeeds(argc, argv, nodefuzz::NodeFormatWorld::Get(), &Change, nodefuzz::kSections,
                                           nodefuzz::kSectionCount, "node");
}
