// Seeds: both sections written by their own writer in the text and the binary form, once with
// the defaults and once with titles, widths, fixed columns, alignments and counts changed.
#include "column_sets_world.h"
#include "fuzz/settings_seeds.h"

namespace {

void Change(columnfuzz::ColumnSetsWorld& world)
{
    ColumnSet& tasks = *world.tasks;
    tasks.SetCurrentCount(12);
    tasks.Entry(0).SetTitle("Start, planned");
    tasks.Entry(1).width = 0;
    tasks.Entry(2).fixed = 1;
    tasks.Entry(3).alignment = 5;
    tasks.verticalGrid = 0;
    ColumnSet& links = *world.links;
    links.SetCurrentCount(links.Capacity());
    links.Entry(6).fieldId = 6;
    links.Entry(1).SetTitle("Name of the task before this one");
}

}  // namespace

int main(int argc, char** argv)
{
    return fuzzsupport::WriteSettingsSeeds(argc, argv, columnfuzz::ColumnSetsWorld::Get(), &Change,
                                           columnfuzz::kSections, 2, "columns");
}
