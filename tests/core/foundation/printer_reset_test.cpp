// The main window sets the printer up again after a WIN.INI change of its [windows] section or
// a device-mode change: a new printer device for the printer it had (or WIN.INI's default), a
// new printer object titled with the product name, the page setup and the fonts brought up to
// date, error 6640 when the printer cannot be set up, nothing while a job runs, and change
// codes 45 then 84 broadcast in every case but the last.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "draw/printer_font_reset.h"
#include "core/printer_reset.h"
#include "frame/printer_objects.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/profile.h"
#include "platform/user/message_box.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::MessageBoxTest;

const std::string kProblem = "There is a problem with this Printer Device Driver!";
const std::vector<int16_t> kPrinterCodes{change_codes::kPrinterSetup, change_codes::kDisplayMetricsChanged};

class PrinterResetTest : public MessageBoxTest {
protected:
    void DevModeChanged() { EXPECT_EQ(win::SendMessage(frame->Handle(), win::WM_DEVMODECHANGE, 0, 0), 0); }
    // The hook answers 0 so that the class library sees the change too.
    void IniChanged(const char* section)
    {
        win::LParamPointer pointer(section);
        EXPECT_EQ(win::SendMessage(frame->Handle(), win::WM_WININICHANGE, 0, section ? pointer.Value() : 0), 0);
    }
    // No printer device and no printer object, as at start-up.
    static void Forget()
    {
        DestroyCurrentPrinter();
        SetCurrentPrinterDevice(nullptr);
    }
    static std::string CurrentDeviceText()
    {
        return CurrentPrinterDevice() ? CurrentPrinterDevice()->Text() : std::string("(none)");
    }
};

TEST_F(PrinterResetTest, OnlyTheWindowsSectionOrNoneSetsThePrinterUpAgain)
{
    struct Case {
        const char* section;
        bool reacts;
    };
    const Case cases[] = {{"intl", false}, {"Windows", false}, {"devices", false}, {"windows", true}, {nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section ? c.section : "(none)");
        Forget();
        frame->codes.clear();
        IniChanged(c.section);
        if (!c.reacts) {
            // Nothing made; and a printer there is kept as it is.
            EXPECT_EQ(CurrentPrinterDevice(), nullptr);
            EXPECT_EQ(CurrentPrinter(), nullptr);
            DevModeChanged();
            const Printer* printer = CurrentPrinter();
            const PrinterDevice* device = CurrentPrinterDevice();
            ASSERT_NE(printer, nullptr);
            frame->codes.clear();
            IniChanged(c.section);
            EXPECT_EQ(CurrentPrinter(), printer);
            EXPECT_EQ(CurrentPrinterDevice(), device);
            EXPECT_TRUE(frame->codes.empty());
            continue;
        }
        EXPECT_EQ(CurrentDeviceText(), "PDF Printer,pdf,FILE:");  // WIN.INI's default printer
        ASSERT_NE(CurrentPrinter(), nullptr);
        EXPECT_TRUE(CurrentPrinter()->isValid());
        EXPECT_EQ(CurrentPrinter()->Title(), "Corvelle 6");
        EXPECT_EQ(CurrentPrinter()->Device().Name(), "PDF Printer");
        EXPECT_EQ(frame->codes, kPrinterCodes);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrinterResetTest, ADeviceModeChangeMakesThePrinterAndBringsThePageSetupUpToDate)
{
    pageSetup.printerDpiX = 600;
    pageSetup.printerDpiY = 600;
    pageSetup.physicalWidth = 100;
    pageSetup.printableWidth = 100;
    DevModeChanged();
    ASSERT_NE(CurrentPrinter(), nullptr);
    EXPECT_EQ(CurrentDeviceText(), "PDF Printer,pdf,FILE:");
    EXPECT_EQ(frame->codes, kPrinterCodes);
    // The PDF printer: 300 dots per inch, colour, a Letter sheet without unprintable edges.
    EXPECT_EQ(pageSetup.printerDpiX, 300);
    EXPECT_EQ(pageSetup.printerDpiY, 300);
    EXPECT_EQ(pageSetup.colorPrinter, 1);
    EXPECT_EQ(pageSetup.physicalWidth, 2550);
    EXPECT_EQ(pageSetup.physicalHeight, 3300);
    EXPECT_EQ(pageSetup.printableWidth, 2550);
    EXPECT_EQ(pageSetup.rightStrip, 0);
}

TEST_F(PrinterResetTest, TheSamePrinterIsKeptWithItsChangedDriverOrPort)
{
    struct Case {
        const char* what;
        const char* windowsDevice;
        const char* devicesEntry;  // [devices] "PDF Printer"
        const char* expected;
    };
    const Case cases[] = {
        {"another default printer, a new port in [devices]",
         "Office Laser,pdf,LPT1:", "pdf,LPT2:", "PDF Printer,pdf,LPT2:"},
        {"the same default printer on a new port", "PDF Printer,pdf,LPT3:", "pdf,FILE:", "PDF Printer,pdf,LPT3:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        SetCurrentPrinterDevice(PrinterDevice::New("PDF Printer,pdf,FILE:"));
        ASSERT_TRUE(win::WriteProfileString("windows", "device", c.windowsDevice));
        ASSERT_TRUE(win::WriteProfileString("devices", "PDF Printer", c.devicesEntry));
        frame->codes.clear();
        DevModeChanged();
        EXPECT_EQ(CurrentDeviceText(), c.expected);
        ASSERT_NE(CurrentPrinter(), nullptr);
        EXPECT_EQ(CurrentPrinter()->Device().DeviceText(), c.expected);
        EXPECT_EQ(frame->codes, kPrinterCodes);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrinterResetTest, APrinterThatCannotBeSetUpIsReportedAndTheChangeStillBroadcast)
{
    struct Case {
        const char* what;
        const char* currentDevice;  // null: none yet
        const char* windowsDevice;
    };
    const Case cases[] = {
        // The printer the program had is no longer installed: "Old Laser," names no driver.
        {"a printer no longer installed", "Old Laser,hppcl,LPT1:", "PDF Printer,pdf,FILE:"},
        // A complete device text whose driver cannot make a device context.
        {"a driver that cannot be loaded", nullptr, "Ghost,ghostdrv,LPT1:"},
        {"no default printer", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        DevModeChanged();  // a working printer first: it must go too
        ASSERT_NE(CurrentPrinter(), nullptr);
        Forget();
        if (c.currentDevice)
            SetCurrentPrinterDevice(PrinterDevice::New(c.currentDevice));
        ASSERT_TRUE(win::WriteProfileString("windows", "device", c.windowsDevice));
        boxes.clear();
        frame->codes.clear();
        DevModeChanged();
        EXPECT_EQ(boxes, std::vector<std::string>{kProblem});
        EXPECT_EQ(CurrentPrinterDevice(), nullptr);
        EXPECT_EQ(CurrentPrinter(), nullptr);
        // The views still hear of it and fall back to screen metrics.
        EXPECT_EQ(frame->codes, kPrinterCodes);
        ASSERT_TRUE(win::WriteProfileString("windows", "device", "PDF Printer,pdf,FILE:"));
    }
}

TEST_F(PrinterResetTest, AFailedPrinterIsSetUpAgainOnTheNextChange)
{
    ASSERT_TRUE(win::WriteProfileString("windows", "device", "Ghost,ghostdrv,LPT1:"));
    DevModeChanged();
    ASSERT_EQ(CurrentPrinter(), nullptr);
    ASSERT_TRUE(win::WriteProfileString("windows", "device", "PDF Printer,pdf,FILE:"));
    boxes.clear();
    IniChanged("windows");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CurrentDeviceText(), "PDF Printer,pdf,FILE:");
    ASSERT_NE(CurrentPrinter(), nullptr);
}

TEST_F(PrinterResetTest, AChildNodeHearsCode45Then84WithArgumentMinusOne)
{
    struct Pane : ChildPane {
        Pane(::Window* parent, ChangeNode* parentNode) : ChildPane(parent, parentNode) {}
        void Notify(const ChangeRecord& record) override { records.push_back(record); }
        std::vector<ChangeRecord> records;
    };
    Pane pane(frame.get(), nullptr);
    Pane inner(&pane, &pane);
    DevModeChanged();
    for (const Pane* node : {&pane, &inner}) {
        ASSERT_EQ(node->records.size(), 2u);
        EXPECT_EQ(node->records[0].code, 45);
        EXPECT_EQ(node->records[1].code, 84);
        for (const ChangeRecord& record : node->records) {
            EXPECT_EQ(record.argument, -1);
            EXPECT_EQ(record.sender, static_cast<ChangeNode*>(frame.get()));
        }
    }
}

TEST_F(PrinterResetTest, ChangesWhileAJobRunsOnThePrinterAreIgnored)
{
    // The job prints to a file in the test's folder, mapped as drive P:.
    testsupport::TempDir output;
    ASSERT_TRUE(win::MapDrive('P', output.Path().string()));
    ASSERT_TRUE(win::WriteProfileString("windows", "device", "PDF Printer,pdf,P:\\JOB.PDF"));
    DevModeChanged();
    auto* printer = dynamic_cast<PrintOutput*>(CurrentPrinter());
    ASSERT_NE(printer, nullptr);
    const PrinterDevice* device = CurrentPrinterDevice();
    ASSERT_TRUE(win::WriteProfileString("windows", "device", "PDF Printer,pdf,LPT1:"));
    frame->codes.clear();

    bool sawOwnPrinter = false;
    const bool printed = printer->StartJob([&](PrintOutput& job, int16_t) {
        EXPECT_EQ(job.Started(), 1);
        DevModeChanged();
        IniChanged("windows");
        IniChanged(nullptr);
        sawOwnPrinter = CurrentPrinter() == &job && CurrentPrinterDevice() == device;
        return false;
    });
    EXPECT_TRUE(printed);
    EXPECT_TRUE(sawOwnPrinter);
    EXPECT_TRUE(frame->codes.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(output.Path() / "JOB.PDF"));
    EXPECT_EQ(printer->Started(), 0);

    // Once the job is over, a change is taken again.
    DevModeChanged();
    EXPECT_EQ(frame->codes, kPrinterCodes);
    EXPECT_EQ(CurrentDeviceText(), "PDF Printer,pdf,LPT1:");
    win::UnmapDrive('P');
}

TEST_F(PrinterResetTest, WithoutTheMainWindowsPrinterAChangeIsIgnored)
{
    // No main window has registered how its printer is set up again: nothing is made, nothing
    // is reported and the views are not told.
    GetFrameServices().rebuildCurrentPrinter = FrameServices{}.rebuildCurrentPrinter;
    DevModeChanged();
    IniChanged("windows");
    EXPECT_EQ(CurrentPrinterDevice(), nullptr);
    EXPECT_EQ(CurrentPrinter(), nullptr);
    EXPECT_TRUE(frame->codes.empty());
    EXPECT_TRUE(boxes.empty());
}

class PrinterFontsTest : public PrinterResetTest {
protected:
    void SetUp() override
    {
        PrinterResetTest::SetUp();
        CreateFontPool();
        InstallPrinterFontReset();
    }
    void TearDown() override
    {
        RemovePrinterFontReset();
        DestroyFontPool();
        PrinterResetTest::TearDown();
    }
};

TEST_F(PrinterFontsTest, TheFontsFollowTheNewPrinterAndForgetOneThatFailed)
{
    DevModeChanged();
    ASSERT_NE(CurrentPrinter(), nullptr);
    EXPECT_EQ(TheFontPool()->PrinterDC(), CurrentPrinter()->Handle());
    EXPECT_EQ(TheFontPool()->PrinterResolution(), 300);
    EXPECT_NE(TheFontPool()->GetFontFaceList(true), nullptr);  // the printer's faces

    ASSERT_TRUE(win::WriteProfileString("windows", "device", "Ghost,ghostdrv,LPT1:"));
    Forget();
    DevModeChanged();
    ASSERT_EQ(CurrentPrinter(), nullptr);
    EXPECT_EQ(TheFontPool()->PrinterDC(), win::HDC(0));
}

TEST_F(PrinterFontsTest, AWorkingPrinterStaysWithItsPageSetupAndFontsWhenItsNewDriverFails)
{
    // A 600-dpi PDF printer is current.
    ASSERT_TRUE(win::WriteProfileString("PDF Printer,FILE:", "Resolution", "600"));
    DevModeChanged();
    ASSERT_NE(CurrentPrinter(), nullptr);
    ASSERT_EQ(pageSetup.printerDpiY, 600);
    const win::HDC printerDC = CurrentPrinter()->Handle();
    ASSERT_EQ(TheFontPool()->PrinterDC(), printerDC);

    // Another default printer, and the entry of this one broken: a driver without a port.
    ASSERT_TRUE(win::WriteProfileString("windows", "device", "Ghost,ghostdrv,LPT1:"));
    ASSERT_TRUE(win::WriteProfileString("devices", "PDF Printer", "ghostdrv"));
    boxes.clear();
    frame->codes.clear();
    DevModeChanged();
    EXPECT_EQ(boxes, std::vector<std::string>{kProblem});
    EXPECT_EQ(CurrentDeviceText(), "PDF Printer,pdf,FILE:");
    ASSERT_NE(CurrentPrinter(), nullptr);
    EXPECT_TRUE(CurrentPrinter()->isValid());
    EXPECT_EQ(CurrentPrinter()->Device().DeviceText(), "PDF Printer,pdf,FILE:");
    EXPECT_EQ(pageSetup.printerDpiY, 600);
    EXPECT_EQ(pageSetup.physicalWidth, 5100);
    EXPECT_EQ(TheFontPool()->PrinterDC(), CurrentPrinter()->Handle()) << "the fonts still measure on it";
    EXPECT_EQ(TheFontPool()->PrinterResolution(), 600);
    EXPECT_EQ(frame->codes, kPrinterCodes);
}

TEST_F(PrinterFontsTest, AStoredFontSettingIsResolvedAgainstTheNewPrinterFaces)
{
    DevModeChanged();
    FontPool& pool = *TheFontPool();
    const FontFaceList* before = pool.GetFontFaceList(true);
    ASSERT_NE(before, nullptr);
    ASSERT_GT(before->Count(), 0u);
    const std::string face = before->At(0)->Name();
    bool exact = false;
    FontEntry* setting = pool.LookupFont(face.c_str(), 10, false, false, false, exact);
    ASSERT_NE(setting, nullptr);
    pool.RegisterReference(&setting);

    IniChanged("windows");
    const FontFaceList* after = pool.GetFontFaceList(true);
    ASSERT_NE(after, nullptr);
    // The setting now names the same font in the new printer's list.
    FontEntry* expected = pool.LookupFont(face.c_str(), 10, false, false, false, exact);
    EXPECT_EQ(setting, expected);
    bool inNewList = false;
    for (size_t f = 0; f < after->Count(); ++f)
        for (size_t e = 0; e < after->At(f)->Count(); ++e)
            inNewList = inNewList || after->At(f)->At(e) == setting;
    EXPECT_TRUE(inNewList);
    pool.UnregisterReference(&setting);
}

}  // namespace
