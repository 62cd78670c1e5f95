// File > Print in the whole frame on the headless screen, with the printing layer's start-up
// entries: the item has its action, the Print dialog opens on the Gantt view, Enter presses
// its "&Print" button, and the Printing dialog prints the view on the application's printer
// object (the PDF printer), after which a new printer object prints the next document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/command_ids.h"
#include "frame/printer_objects.h"
#include "frame/services/batch_services.h"
#include "platform/gdi/printer_driver.h"
#include "platform/kernel/dos_drives.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "report/print_job_factory.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_dialog_services.h"
#include "report/services/print_job_services.h"
#include "report/services/report_services.h"
#include "support/command_output.h"
#include "support/temp_dir.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

class FilePrintTest : public GanttSheetWorld {
protected:
    void SetUp() override
    {
        InstallReportServices();
        GanttSheetWorld::SetUp();
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
        win::PrintFileQuestions questions;
        questions.askFileName = [this](std::string& name) {
            name = "T:\\" + nextPdf;
            return true;
        };
        win::SetPrintFileQuestions(questions);
        previousBoxes_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        PrinterDevice* device = PrinterDevice::New("PDF Printer,pdf,FILE:");
        ASSERT_TRUE(PrinterDevice::IsValid(device));
        SetCurrentPrinterDevice(device);
        AdoptCurrentPrinter(CreatePrinter("Corvelle 6", *device));
        UpdatePageSetupFromPrinter(GetPageSetup());
    }
    void TearDown() override
    {
        win::SetMessageBoxHook(previousBoxes_);
        win::SetPrintFileQuestions({});
        GanttSheetWorld::TearDown();
        win::ResetDrives();
        RegisterPrintJob(view_types::GanttChart, nullptr);
        RegisterPrintJob(view_types::Graphs, nullptr);
        GetBatchServices() = BatchServices{};
        GetReportServices() = ReportServices{};
        GetPrintJobServices() = PrintJobServices{};
        GetPrintDialogServices() = PrintDialogServices{};
    }

    // File > Print chosen with Enter waiting in the queue for the dialog that opens.
    void PrintWithEnter()
    {
        win::user::inject::PressKey(win::VK_RETURN);
        frame->RunMenuItem(menu_items::Print);
        win::user::PumpUntilIdle();
    }
    std::string PdfText(const std::string& name) const
    {
        return testsupport::CommandOutput("pdftotext -layout '" + (temp_.Path() / name).string() + "' - 2>/dev/null");
    }

    testsupport::TempDir temp_;
    std::string nextPdf = "file-print.pdf";
    std::vector<std::string> boxes;

private:
    win::MessageBoxHook previousBoxes_;
};

TEST_F(FilePrintTest, FilePrintOpensThePrintDialogAndPrintsTheGanttView)
{
    ProjectOf(3);
    frame->SwitchView(view_types::GanttChart);
    win::user::PumpUntilIdle();
    ASSERT_TRUE(frame->ItemHasAction(menu_items::Print)) << "File > Print is enabled";

    PrintWithEnter();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    ASSERT_TRUE(std::filesystem::exists(temp_.Path() / "file-print.pdf")) << "the view was printed";
    const std::string text = PdfText("file-print.pdf");
    for (const char* name : {"T1", "T2", "T3"})
        EXPECT_NE(text.find(name), std::string::npos) << text;
    EXPECT_EQ(CurrentPrinter()->PagesPrinted(), 0) << "a printer object prints one document";
    EXPECT_TRUE(IsPaintEnabled());

    nextPdf = "second.pdf";
    PrintWithEnter();
    EXPECT_TRUE(std::filesystem::exists(temp_.Path() / "second.pdf")) << "the new printer object prints too";
}

}  // namespace
}  // namespace ganttsheettest
