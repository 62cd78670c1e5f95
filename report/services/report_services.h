// What the program's start-up needs of the report layer: the reports' current settings and
// page layout made at their slots and destroyed at theirs. The report layer fills the entries
// when it is installed; unset, start-up goes on without them.
#pragma once

struct ReportServices {
    void (*makeReportSettings)() = nullptr;
    void (*destroyReportSettings)() = nullptr;
    void (*makePageLayout)() = nullptr;
    void (*destroyPageLayout)() = nullptr;
};

inline ReportServices& GetReportServices()
{
    static ReportServices services;
    return services;
}

// Fills the entries (defined by the report layer).
void InstallReportServices();
