// Seeds: the sections written by their own writers in the text and the binary form, once
// with the defaults of a new run and once with every value changed.
#include "draw/gantt_fonts.h"
#include "fuzz/settings_seeds.h"
#include "gantt_settings_world.h"

namespace {

void Change(ganttfuzz::GanttSettingsWorld& world)
{
    TimeAxisSettings& axis = *world.axis;
    axis.Band(0, TimeUnitWeek) = {28, TimeUnitWeek, 2};
    axis.gridSpacing[TimeUnitMonth] = 6.5;
    axis.StartYearOn = 7;
    axis.StartWeekOn = 1;
    axis.CalScale = TimeUnitMonth;
    axis.dateLineMode = DateLineSpecified;
    axis.dateLineDate = 7000000;
    axis.calendar = world.Office();
    GanttPreferences& gantt = *world.gantt;
    gantt.showGraph = 1;
    gantt.overviewLines = 2;
    gantt.overviewLabelTop = 5;
    gantt.graphScale = 3;
    gantt.GanttWidth = 0.4;
    gantt.barStyles[BarCritDura] = BarStyle(12, 1, 5);
    gantt.symbolStyles[BarCritMile] = SymbolStyle(33, 2, 4);
    bool exact = false;
    world.graph->showLegend = 0;
    world.graph->fitToWindow = 0;
    world.graph->displayUnit = 4;
    SetGanttFont(*TheFontPool(), gantt, 2, TheFontPool()->LookupFont("Arial", 10, true, false, false, exact));
}

}  // namespace

int main(int argc, char** argv)
{
    return fuzzsupport::WriteSettingsSeeds(argc, argv, ganttfuzz::GanttSettingsWorld::Get(), &Change,
                                           ganttfuzz::kSections, ganttfuzz::kSectionCount, "gantt");
}
