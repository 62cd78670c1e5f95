// The report layer's application-wide objects: the current report settings and page layout,
// owned here while the program runs (the report context only points at them), and the page
// setup and print settings with their settings sections.
#include <memory>

#include "files/all_settings.h"
#include "frame/services/batch_services.h"
#include "report/page_setup_dialog.h"
#include "report/page_setup_section.h"
#include "report/print_dialog.h"
#include "report/print_preview_dialog.h"
#include "report/print_renderers.h"
#include "report/print_settings.h"
#include "report/print_view.h"
#include "report/report_context.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/services/print_dialog_services.h"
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

std::unique_ptr<PageSetupFields>& OwnedPageSetup()
{
    static std::unique_ptr<PageSetupFields> setup;
    return setup;
}

void MakePageSetupAndPrintSettings()
{
    OwnedPageSetup() = std::make_unique<PageSetupFields>();
    PageSetupFields* setup = OwnedPageSetup().get();
    SetUserPageSetupDefaults(*setup);
    RegisterPageSetup(setup);
    GetSettingsOwners().Register(
        settings_sections::Printer,
        {[setup](SettingsFile& file, bool binary) { return ReadPageSetup(*setup, file, binary); },
         [setup](SettingsFile& file, bool binary) { return WritePageSetup(*setup, file, binary); }});
    MakePrintSettings();
    for (PrintSettings* record : AllPrintSettings())
        GetSettingsOwners().Register(
            record->SectionId(), {[record](SettingsFile& file, bool binary) { return record->Read(file, binary); },
                                  [record](SettingsFile& file, bool binary) { return record->Write(file, binary); }});
}

void DestroyPageSetupAndPrintSettings()
{
    for (PrintSettings* record : AllPrintSettings())
        GetSettingsOwners().Unregister(record->SectionId());
    DestroyPrintSettings();
    GetSettingsOwners().Unregister(settings_sections::Printer);
    RegisterPageSetup(nullptr);
    OwnedPageSetup().reset();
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
    services.makePageSetupAndPrintSettings = &MakePageSetupAndPrintSettings;
    services.destroyPageSetupAndPrintSettings = &DestroyPageSetupAndPrintSettings;
    RegisterTimeScaledPrintJobs();
    // The Print command runs the Print dialog; a played Print command runs the Printing dialog.
    GetPrintDialogServices().runPrintDialog = &RunPrintDialog;
    GetBatchServices().printCurrentView = &PrintCurrentViewOnCurrentPrinter;
    GetPrintDialogServices().runPageSetupDialog = [](Window* owner, ChangeNode* parentNode) {
        RunPageSetupDialog(owner, parentNode);
    };
    GetPrintDialogServices().runPrintPreviewDialog = &RunPrintPreviewDialog;
}
