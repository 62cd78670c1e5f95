// The world of the report-settings harness: the fuzz folder on drive T:, and a default
// calendar of the standard week with a holiday week, which new time scales take.
#pragma once

#include "calendar/calendar.h"
#include "core/disk_file.h"
#include "fuzz/fuzz_support.h"
#include "model/data_record.h"
#include "report/report_settings.h"

#include <cstdint>
#include <string>

namespace fuzzsupport {

class ReportSettingsWorld {
public:
    static ReportSettingsWorld& Get()
    {
        static ReportSettingsWorld world;
        return world;
    }

private:
    ReportSettingsWorld()
    {
        FuzzFolder::Get();
        const int32_t holiday = MakeDateTime(2024, 1, 15) / MinutesPerDay;
        calendar_.SetDaysNonWorking(holiday, holiday + 4);
        DefaultCalendarCell() = &calendar_;
    }
    Calendar calendar_{"Default"};
};

// The two records as a report item stores them: the settings, then the time scale. Empty when
// they cannot be written.
inline std::string WrittenRecords(const ReportSettings& settings, const std::string& name)
{
    DiskFile file(FuzzFolder::Dos(name).c_str());
    if (file.Create() != 0)
        return "";
    const bool written = settings.WriteRecord(file) == 0 && settings.TimeScale().WriteRecord(file) == 0;
    if (file.Close() != 0 || !written)
        return "";
    return ReadHostFile(FuzzFolder::Get().Host(name));
}

}  // namespace fuzzsupport
