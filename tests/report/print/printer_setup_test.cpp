// Choosing and setting up a printer: the printer names of WIN.INI in a list box, and the
// driver's own setup, which keeps the PDF printer's paper and orientation in WIN.INI and tells
// the top-level windows that the printer's mode changed.
#include <gtest/gtest.h>

#include <string>

#include "draw/draw_test_support.h"
#include "frame/printer_objects.h"
#include "platform/classlib/list_box.h"
#include "platform/gdi/printer_driver.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_settings.h"
#include "platform/kernel/profile.h"
#include "support/program_home.h"

namespace {

// The count is global because a window procedure is a plain function and cannot reach the fixture.
// SetUp sets it back to zero for each test.
int modeChanges = 0;

win::LRESULT CountingProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == win::WM_DEVMODECHANGE)
        ++modeChanges;
    // The message is passed on even when it was counted, so the listener otherwise behaves like an
    // ordinary window.
    return win::DefWindowProc(window, message, wParam, lParam);
}

class PrinterSetupTest : public drawtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        modeChanges = 0;
        win::gdi::RegisterPdfDriver();
        win::WNDCLASS wc;
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "ModeListener";
        ASSERT_NE(win::RegisterClass(&wc), 0);
        // The window has no parent, which makes it a top-level window and so one of those told
        // about a mode change.
        listener_ =
            win::CreateWindow("ModeListener", "Main", win::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    }
    void TearDown() override
    {
        // The handlers capture local variables of the test by reference. These are gone once the
        // test body ends, so the handler must not outlive it.
        win::SetPrinterSetupHandler({});
        win::DestroyWindow(listener_);
        WindowTest::TearDown();
    }

    testsupport::ProgramHome home_;
    win::HWND listener_ = 0;
};

TEST_F(PrinterSetupTest, TheListHoldsEachPrinterOfWinIniByName)
{
    ASSERT_TRUE(win::WriteProfileString("devices", "PDF Printer", "pdf,FILE:"));
    ASSERT_TRUE(win::WriteProfileString("devices", "Office Laser", "hppcl,LPT1:"));
    // The comma is inside the printer's name here, not in the value, to show where the list cuts a
    // name.
    ASSERT_TRUE(win::WriteProfileString("devices", "Plotter,Large", "plot,COM1:"));
    TopAppWindow owner("Print Setup", nullptr, Dimension(300, 200));
    ListBox list(&owner, 100, Rectangle(0, 0, 200, 100));
    // This entry must vanish, which shows that ListPrinters empties the list before filling it.
    list.AddString("stale entry");
    ListPrinters(list);
    std::vector<std::string> names;
    for (int16_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetString(i));
    EXPECT_EQ(std::count(names.begin(), names.end(), "stale entry"), 0);
    // A count of exactly one also fails when a printer is listed twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Office Laser"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Plotter"), 1) << "cut at its first comma";
    EXPECT_EQ(std::count(names.begin(), names.end(), "PDF Printer"), 1);
}

TEST_F(PrinterSetupTest, TheDriversSetupKeepsPaperAndOrientationAndTellsTheWindows)
{
    // The string holds name, driver and port, separated by commas. The handler below is given the
    // name and the port.
    const PrinterDevice device("PDF Printer,pdf,FILE:");
    std::string shownFor;
    // The handler takes the place of the setup dialog. It runs inside DriverSetup, changes the
    // settings through the reference and returns true to accept them.
    win::SetPrinterSetupHandler(
        [&](win::HWND owner, const char* name, const char* port, win::PrinterSettings& settings) {
            EXPECT_EQ(owner, listener_);
            shownFor = std::string(name) + " on " + port;
            settings.paperSize = win::DMPAPER_A4;
            settings.orientation = win::DMORIENT_LANDSCAPE;
            return true;
        });
    EXPECT_TRUE(device.DriverSetup(listener_));
    EXPECT_EQ(shownFor, "PDF Printer on FILE:");
    // The settings are read back by name and port, not from the device object, so they must really
    // have been stored.
    const win::PrinterSettings kept = win::ReadPrinterSettings("PDF Printer", "FILE:");
    EXPECT_EQ(kept.paperSize, win::DMPAPER_A4);
    EXPECT_EQ(kept.orientation, win::DMORIENT_LANDSCAPE);
    EXPECT_EQ(modeChanges, 1);

    // A printer made now prints on the sheet chosen.
    PrintOutput* printer = CreatePrinter("Corvelle 6", device);
    ASSERT_NE(printer, nullptr);
    EXPECT_GT(printer->PageSize().Width(), printer->PageSize().Height()) << "landscape";
    // CreatePrinter leaves the printer to its caller, who has to delete it.
    delete printer;
}

TEST_F(PrinterSetupTest, ADriverThatCannotBeLoadedDoesNothingVisible)
{
    bool shown = false;
    win::SetPrinterSetupHandler([&](win::HWND, const char*, const char*, win::PrinterSettings&) {
        shown = true;
        return true;
    });
    // SetUp registers only the PDF driver, so hppcl cannot be loaded. The setup must give up
    // before it calls the handler or tells the windows.
    EXPECT_FALSE(PrinterDevice("Office Laser,hppcl,LPT1:").DriverSetup(listener_));
    EXPECT_FALSE(shown);
    EXPECT_EQ(modeChanges, 0);
}

}  // namespace

namespace {

TEST_F(PrinterSetupTest, ThePageSetupTakesThePrintersResolutionOverTheScreens)
{
    const win::HDC screen = win::GetDC(0);
    const int16_t screenDpi = win::GetDeviceCaps(screen, win::LOGPIXELSX);
    win::ReleaseDC(0, screen);
    // The expected ratios are divided by this value.
    ASSERT_GT(screenDpi, 0);
    PageSetupFields setup;
    // The printer becomes the current one, which UpdatePageSetupFromPrinter reads, so it is
    // destroyed only after the update and not deleted here.
    AdoptCurrentPrinter(CreatePrinter("Corvelle 6", PrinterDevice("PDF Printer,pdf,FILE:")));
    UpdatePageSetupFromPrinter(setup);
    DestroyCurrentPrinter();
    // The ratio is printer dots over screen dots and keeps its fraction: at 96 dpi, 300 / 96 =
    // 3.125.
    EXPECT_DOUBLE_EQ(setup.resolutionRatioX, 300.0 / screenDpi);
    EXPECT_DOUBLE_EQ(setup.resolutionRatioY, 300.0 / screenDpi);
    EXPECT_NE(setup.resolutionRatioX, 3.0) << "the screen is not 100 dpi";
}

}  // namespace
