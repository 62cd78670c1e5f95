// Reads bytes as a report's settings record and time-scale record. What was read writes back
// as the same bytes; the report's dates and its period list over them stay in their bounds,
// and the column widths convert to device units and back.
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report_settings_world.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The periods must join without gaps or overlaps: the first begins at FirstStart, and each later
// one begins exactly where the one before it ended. A period may be empty but may not run
// backwards.
void CheckPeriods(const ReportPeriodList& list, DateTime to)
{
    Check(list.Count() >= 0 && list.Count() <= ReportPeriodList::kMaxPeriods);
    for (const ReportPeriod& period : list.Periods())
        Check(period.index >= 1 && period.index <= ReportPeriodList::kMaxPeriods);
    DateTime previousEnd = list.FirstStart();
    for (int16_t i = 1; i <= list.Count(); ++i) {
        Check(list.PeriodStart(i) == previousEnd);
        Check(list.PeriodStart(i) <= list.PeriodEnd(i));
        previousEnd = list.PeriodEnd(i);
    }
    // A list filled to kMaxPeriods may stop short of the range's end, so only a shorter, non-empty
    // list has to end exactly at it.
    if (list.Count() > 0 && list.Count() < ReportPeriodList::kMaxPeriods)
        Check(list.PeriodEnd(list.Count()) == to);
}

void CheckWidths(ReportTimeScale& scale)
{
    for (ReportColumn column : {ReportColumn::Description, ReportColumn::Period, ReportColumn::Total}) {
        const int16_t characters = scale.Width(column);
        if (characters < 0)
            continue;
        // Feeding the width's own device value back shows any loss in rounding as a changed
        // character count.
        scale.SetDeviceWidth(column, scale.DeviceWidth(column));
        Check(scale.Width(column) == characters);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::ReportSettingsWorld::Get();
    const fuzzsupport::FuzzFolder& folder = fuzzsupport::FuzzFolder::Get();
    folder.Write("input.rpt", data, size);
    ReportSettings settings;
    {
        DiskFile file(fuzzsupport::FuzzFolder::Dos("input.rpt").c_str());
        Check(file.Open() == 0);
        // The time scale is read from where the settings record ended, and only if that record was
        // accepted. The outcome is kept so that the file is closed before a refused input returns.
        const bool read = settings.ReadRecord(file) == 0 && settings.TimeScale().ReadRecord(file) == 0;
        (void)file.Close();
        if (!read)
            return 0;
    }
    const std::string written = fuzzsupport::WrittenRecords(settings, "output.rpt");
    const std::size_t recordBytes = ReportSettings::kRecordBytes + ReportTimeScale::kRecordBytes;
    // Input bytes past the two records are left out of the comparison.
    Check(written == std::string(reinterpret_cast<const char*>(data), recordBytes));

    ReportPageLayout layout;
    // The byte after the records picks 1 to 40 units per character: 43 gives 1 + 43 % 40 = 4.
    // Without that byte it is 5.
    layout.unitsPerCharacter = 1 + (size > recordBytes ? data[recordBytes] % 40 : 4);
    // The context is handed pointers to locals, so it is reset at the end while both still exist.
    SetCurrentReportSettings(&settings);
    SetCurrentPageLayout(&layout);
    const DateTime start = CurrentReportStart();
    DateTime finish = CurrentReportFinish();
    if (finish < start)
        finish = start;
    ReportTimeScale& scale = settings.TimeScale();
    if (scale.IsOn()) {
        scale.Periods().Build(start, finish);
        CheckPeriods(scale.Periods(), finish);
    }
    (void)TimeScaleNeedsLeftPagesOnly();
    CheckWidths(scale);
    ResetReportContext();
    return 0;
}
