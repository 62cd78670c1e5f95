// The report layer's application-wide objects: the current report settings and page layout,
// owned here while the program runs; the report context only points at them.
#include <memory>

#include "report/report_context.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/services/report_services.h"

namespace {

std::unique_ptr<ReportSettings>& OwnedSettings()
{
    static std::unique_ptr<ReportSettings> settings;
    return settings;
}

std::unique_ptr<ReportPageLayout>& OwnedPageLayout()
{
    static std::unique_ptr<ReportPageLayout> layout;
    return layout;
}

}  // namespace

void InstallReportServices()
{
    ReportServices& services = GetReportServices();
    services.makeReportSettings = [] {
        OwnedSettings() = std::make_unique<ReportSettings>();
        SetCurrentReportSettings(OwnedSettings().get());
    };
    services.destroyReportSettings = [] {
        SetCurrentReportSettings(nullptr);
        OwnedSettings().reset();
    };
    services.makePageLayout = [] {
        OwnedPageLayout() = std::make_unique<ReportPageLayout>();
        SetCurrentPageLayout(OwnedPageLayout().get());
    };
    services.destroyPageLayout = [] {
        SetCurrentPageLayout(nullptr);
        OwnedPageLayout().reset();
    };
}
