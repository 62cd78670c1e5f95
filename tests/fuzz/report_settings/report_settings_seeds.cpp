// Seeds: new settings, and settings with a manual range and a time scale on in every unit,
// written by the records' own writers.
#include "report_settings_world.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::ReportSettingsWorld::Get();
    int n = 0;
    auto seed = [&](const ReportSettings& settings) {
        const std::string bytes = fuzzsupport::WrittenRecords(settings, "seed.rpt");
        return !bytes.empty() && fuzzsupport::WriteSeed(argv[1], "settings" + std::to_string(n++), bytes + '\x04');
    };
    if (!seed(ReportSettings()))
        return 1;
    for (int16_t unit = 1; unit <= 6; ++unit) {
        ReportSettings settings;
        settings.SetManualDateRange(1);
        settings.SetManualStart(MakeDateTime(2024, 1, 10, 9));
        settings.SetManualFinish(MakeDateTime(2024, 3, 20, 17));
        settings.TimeScale().SetOn(1);
        settings.TimeScale().SetUnit(unit);
        settings.TimeScale().SetPeriodWidth(int16_t(10 * unit));
        if (!seed(settings))
            return 1;
    }
    return 0;
}
