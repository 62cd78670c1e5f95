// The report layer's application-wide objects: the current report settings with the default
// report body, page header and page footer trees, and the page layout, owned here while the
// program runs (the report context only points at them), the page setup and print settings
// with their settings sections, and the three report libraries with what the file kinds and
// the batch player reach them through.
//
// The start-up settings and trees stay owned here until the end of the run, also once the
// libraries' active items have taken the current pointers over: the libraries point the
// current ones back at them when they go, so that nothing points at a destroyed item between
// the two steps of shut-down.
#include <array>
#include <memory>

#include "files/all_settings.h"
#include "frame/services/batch_services.h"
#include "report/page_setup_dialog.h"
#include "report/page_setup_section.h"
#include "report/network_print_job.h"
#include "report/outline_tree_print_job.h"
#include "report/print_dialog.h"
#include "report/print_preview_dialog.h"
#include "report/print_renderers.h"
#include "report/print_settings.h"
#include "report/print_setup_dialog.h"
#include "report/print_view.h"
#include "files/services/file_kind_services.h"
#include "report/report_band_run.h"
#include "report/report_context.h"
#include "report/report_clipboard.h"
#include "report/report_library.h"
#include "report/report_library_file.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_tree.h"
#include "report/header_footer_dialog.h"
#include "report/header_footer_layout_dialog.h"
#include "report/reports_dialog.h"
#include "report/report_writer_view.h"
#include "report/services/print_dialog_services.h"
#include "report/services/report_services.h"

namespace {

std::unique_ptr<ReportSettings>& OwnedSettings()
{
    static std::unique_ptr<ReportSettings> settings;
    return settings;
}

// The start-up trees of a report body, a page header and a page footer; making a library item
// active points the current trees at that item's, and these stay until the program ends.
std::array<std::unique_ptr<ReportTree>, 3>& OwnedTrees()
{
    static std::array<std::unique_ptr<ReportTree>, 3> trees;
    return trees;
}

void MakeDefaultTrees()
{
    auto& trees = OwnedTrees();
    for (int16_t kind = kReportBodyKind; kind <= kPageFooterKind; ++kind)
        trees[size_t(kind - 1)] = std::make_unique<ReportTree>(true, kind);
    SetCurrentReportTree(trees[0].get());
    SetCurrentPageHeaderTree(trees[1].get());
    SetCurrentPageFooterTree(trees[2].get());
}

void DestroyDefaultTrees()
{
    SetCurrentReportTree(nullptr);
    SetCurrentPageHeaderTree(nullptr);
    SetCurrentPageFooterTree(nullptr);
    for (auto& tree : OwnedTrees())
        tree.reset();
}

// The fonts of every report cell the run keeps: the start-up trees and the three libraries'.
// Each keeper is asked, so that none is left on an entry about to go.
bool RemapReportFonts()
{
    bool changed = false;
    for (auto& tree : OwnedTrees())
        if (tree)
            changed = tree->RemapFonts() || changed;
    for (int16_t kind = kReportBodyKind; kind <= kPageFooterKind; ++kind)
        if (ReportLibrary* library = LibraryOfKind(kind))
            changed = library->RemapFonts() || changed;
    if (ReportClipboard* clipboard = TheOpenLayoutEditor().clipboard)
        changed = clipboard->RemapFonts() || changed;
    return changed;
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

ReportFileLibrary& ReportFile()
{
    static ReportFileLibrary library;
    return library;
}

HeaderFooterFileLibrary& HeaderFooterFile()
{
    static HeaderFooterFileLibrary library;
    return library;
}

void MakeRunLibraries()
{
    ResetStartupDefinitions();
    CreateReportLibraries();
    GetFileKindServices().reports = &ReportFile();
    GetFileKindServices().headersFooters = &HeaderFooterFile();
    BatchServices& batch = GetBatchServices();
    batch.selectReport = &ActivateReportByName;
    batch.selectPageHeader = &ActivateHeaderByName;
    batch.selectPageFooter = &ActivateFooterByName;
}

void DestroyRunLibraries()
{
    BatchServices& batch = GetBatchServices();
    batch.selectReport = BatchServices{}.selectReport;
    batch.selectPageHeader = BatchServices{}.selectPageHeader;
    batch.selectPageFooter = BatchServices{}.selectPageFooter;
    GetFileKindServices().reports = nullptr;
    GetFileKindServices().headersFooters = nullptr;
    DestroyReportLibraries();
    // The start-up definitions are current again until they go themselves.
    auto& trees = OwnedTrees();
    SetCurrentReportSettings(OwnedSettings().get());
    SetCurrentReportTree(trees[0].get());
    SetCurrentPageHeaderTree(trees[1].get());
    SetCurrentPageFooterTree(trees[2].get());
}

}  // namespace

void InstallReportServices()
{
    ReportServices& services = GetReportServices();
    // Setup > Reports... and Headers/Footers..., and the preview's header/footer button.
    GetPrintDialogServices().runReportsDialog = &RunReportsDialog;
    GetPrintDialogServices().runHeaderFooterDialog = &RunHeaderFooterDialogWithLayout;
    services.makeReportSettings = [] {
        OwnedSettings() = std::make_unique<ReportSettings>();
        SetCurrentReportSettings(OwnedSettings().get());
        MakeDefaultTrees();
    };
    services.destroyReportSettings = [] {
        DestroyDefaultTrees();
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
    services.makeReportLibraries = &MakeRunLibraries;
    services.destroyReportLibraries = &DestroyRunLibraries;
    services.startReportLibraries = &StartReportLibraries;
    services.remapReportFonts = &RemapReportFonts;
    services.makePageSetupAndPrintSettings = &MakePageSetupAndPrintSettings;
    services.destroyPageSetupAndPrintSettings = &DestroyPageSetupAndPrintSettings;
    RegisterTimeScaledPrintJobs();
    RegisterNetworkPrintJob();
    RegisterOutlineTreePrintJob();
    RegisterSheetPrintJobs();
    // Every printed page carries the current page header and page footer.
    GetPrintJobServices().makeBandRun = &MakeReportBandRun;
    // The Print command runs the Print dialog; a played Print command runs the Printing dialog.
    GetPrintDialogServices().runPrintDialog = &RunPrintDialog;
    GetBatchServices().printCurrentView = &PrintCurrentViewOnCurrentPrinter;
    GetPrintDialogServices().runPageSetupDialog = [](Window* owner, ChangeNode* parentNode) {
        RunPageSetupDialog(owner, parentNode);
    };
    GetPrintDialogServices().runPrintPreviewDialog = &RunPrintPreviewDialog;
    GetPrintDialogServices().runPrintSetupDialog = [](Window* owner, ChangeNode* parentNode) {
        RunPrintSetupDialog(owner, parentNode);
    };
    RegisterReportWriterView();
}
