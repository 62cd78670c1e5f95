// Seeds: the ten sections written by their own writers in the text and the binary form, once
// with the defaults of a new run and once with every value changed.
#include <string>

#include "files/all_settings.h"
#include "print_settings_world.h"

namespace {

// Writes straight into the live records, so they must exist already. The values stay within what
// the harness accepts, such as 4 out of 0, 4 and 7 for a header.
void Change()
{
    PageSetupFields& setup = GetPageSetup();
    // Two thirds, within the harness's range of 0.5 to 5.0, has no short decimal form, unlike the
    // margin of 1.25.
    setup.pageScale = 100.0 / 150.0;
    setup.topMargin = 1.25;
    setup.leftMargin = 0.0;
    setup.fitToPage = 1;
    setup.printBlackGridlines = 0;
    GanttPrintSettings& gantt = *GetGanttPrintSettings();
    gantt.Boxes = 5;
    gantt.Header = 4;
    gantt.Legend = 64;
    gantt.ManualDateRange = 1;
    gantt.ManualStart = 5000000;
    gantt.Title = "Plan for the quarter";
    GetNetworkPrintSettings()->Legend = 64;
    GetGraphPrintSettings()->YAxisAndLegend = 56;
    GetDistributionPrintSettings()->ColumnHeadings = 0;
    GetTaskListPrintSettings()->ColumnHeadings = 4;
    GetReportWriterPrintSettings()->Footer = 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    auto& world = printfuzz::PrintSettingsWorld::Get();
    auto& folder = fuzzsupport::FuzzFolder::Get();
    int n = 0;
    // Gives four seeds: print0 and print1 hold the defaults as text and binary, print2 and print3
    // the changed values.
    for (const bool changed : {false, true}) {
        // Reset destroys and remakes the records, so it has to come before Change or the changes
        // would be lost.
        world.Reset();
        if (changed)
            Change();
        for (const bool binary : {false, true}) {
            const std::string path = folder.Host("SEED.INI");
            if (!WriteAllSettings(path.c_str(), printfuzz::kSections, printfuzz::kSectionCount, binary, nullptr))
                return 1;
            // The harness takes the form from the first byte, so 0 or 1 goes in front of the
            // file's own bytes.
            const char form = char(binary ? printfuzz::Form::Binary : printfuzz::Form::Text);
            if (!fuzzsupport::WriteSeed(argv[1], "print" + std::to_string(n++),
                                        std::string(1, form) + fuzzsupport::ReadHostFile(path)))
                return 1;
        }
    }
    return 0;
}
