// Seeds: the sections written by their own writers in the text and the binary form, once
// with the defaults of a new run and once with every value changed.
#include <string>

#include "draw/gantt_fonts.h"
#include "files/all_settings.h"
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
    if (argc < 2)
        return 2;
    auto& world = ganttfuzz::GanttSettingsWorld::Get();
    auto& folder = fuzzsupport::FuzzFolder::Get();
    int n = 0;
    for (const bool changed : {false, true}) {
        world.Reset();
        if (changed)
            Change(world);
        for (const bool binary : {false, true}) {
            const std::string path = folder.Host("SEED.INI");
            if (!WriteAllSettings(path.c_str(), ganttfuzz::kSections, ganttfuzz::kSectionCount, binary, nullptr))
                return 1;
            const char form = char(binary ? ganttfuzz::Form::Binary : ganttfuzz::Form::Text);
            if (!fuzzsupport::WriteSeed(argv[1], "gantt" + std::to_string(n++),
                                        std::string(1, form) + fuzzsupport::ReadHostFile(path)))
                return 1;
        }
    }
    return 0;
}
