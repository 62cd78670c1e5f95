// Reads bytes as a settings file holding the "Calendar Bar", "Gantt Chart" and "Graph" sections,
// in the form the first byte names; checks that every value the records hold is in its range and
// that what the time axis derives from them is usable; then writes the sections and reads them
// back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/all_settings.h"
#include "gantt/time_axis_scale.h"
#include "gantt/time_scale_labels.h"
#include "fuzz/settings_harness.h"
#include "gantt_settings_world.h"

namespace {

// Aborts the process when a condition fails, which is how a bad value is reported to the fuzzer.
// The entry point hands the shared settings run two callbacks: one puts the records back to their
// defaults, the other runs CheckAll over the time axis, Gantt and graph records. The world lives
// for the whole process, so each input depends on that reset to be free of what the one before it
// left.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Both ends are included.
bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

void CheckTimeAxis(const TimeAxisSettings& s)
{
    Check(InRange(s.StartYearOn, 1, 12) && InRange(s.StartWeekOn, 1, 7) && InRange(s.CalScale, 1, 6));
    Check(InRange(s.dateLineMode, 0, 3) && s.useOvertime <= 1);
    // Scale 0 is skipped, in line with CalScale, whose range also starts at 1.
    for (int16_t scale = 1; scale < TimeAxisSettings::kScaleCount; ++scale) {
        // The finite test is needed as well as the lower bound, since infinity would pass a bare
        // >= 1.0.
        Check(std::isfinite(s.gridSpacing[size_t(scale)]) && s.gridSpacing[size_t(scale)] >= 1.0);
        for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band) {
            const BandSpec& entry = s.Band(band, scale);
            Check(IsTimeScaleFormatCode(entry.format) && InRange(entry.unit, 1, 7) && entry.interval >= 1);
            (void)MakeTimeScaleLabel(entry.format, 7000000, s.StartYearOn, 6000000, 8000000, s.ReferenceDate,
                                     s.calendar);
        }
        // Derived from the record for every scale, so spacings that pass one by one must also give
        // a finite, positive result here.
        const double perPixel = MinutesPerPixel(s, scale, *DefaultCalendarCell(), 8);
        Check(std::isfinite(perPixel) && perPixel > 0);
    }
}

void CheckGantt(const GanttPreferences& p)
{
    Check(InRange(p.overviewLines, 0, 5) && InRange(p.graphScale, 0, 4));
    // These four have a lower bound only; -1 is the smallest value accepted.
    Check(p.overviewLabelTop >= -1 && p.overviewLabelBottom >= -1 && p.overviewLabelLeft >= -1 &&
          p.overviewLabelRight >= -1);
    Check(std::isfinite(p.GanttWidth) && p.GanttWidth >= 0 && p.GanttWidth <= 1);
    for (const BarStyle& s : p.barStyles)
        Check(InRange(s.type, 0, 14) && InRange(s.outline, 0, 2) && InRange(s.colour, 0, 7));
    for (const SymbolStyle& s : p.symbolStyles)
        Check(InRange(s.shape, 0, 39) && InRange(s.outline, 0, 2) && InRange(s.colour, 0, 7));
}

void CheckGraph(const GraphViewPreferences& p)
{
    Check(InRange(p.displayUnit, 0, 4));
    for (const uint8_t flag :
         {p.showVerticalGrid, p.showHorizontalGrid, p.allProjects, p.showLegend, p.showDateLine, p.fitToWindow})
        Check(flag <= 1);
}

void CheckAll(const ganttfuzz::GanttSettingsWorld& world)
{
    // The records are looked up through the world on each call because Reset replaces the objects,
    // and a reference kept from before would dangle.
    CheckTimeAxis(*world.axis);
    CheckGantt(*world.gantt);
    CheckGraph(*world.graph);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = ganttfuzz::GanttSettingsWorld::Get();
    return fuzzsupport::RunSettingsInput(data, size, ganttfuzz::kSections, ganttfuzz::kSectionCount,
                                         {[&] { world.Reset(); }, [&] { CheckAll(world); }, {}});
}
