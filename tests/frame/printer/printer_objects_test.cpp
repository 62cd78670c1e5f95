// The current printer device and printer object: device texts from WIN.INI, devices on them,
// print output objects made on the temporary drive, who destroys the current printer, and the
// page setup taken from the printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/printer_objects.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/module_path.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/temp_file.h"
#include "support/program_home.h"
#include "support/temp_dir.h"

namespace {

// Every test runs against program-wide state: the current printer, the current printer device and
// WIN.INI. TearDown clears the first two, so no test finds a printer or device that an earlier one
// set.
class PrinterObjectsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Tests such as the page setup one end with an adopted printer still current, and this
        // call is what frees it. The next line does the same for a device left current.
        DestroyCurrentPrinter();
        SetCurrentPrinterDevice(nullptr);
    }

    testsupport::ProgramHome home;
};

TEST_F(PrinterObjectsTest, DeviceTextOfAPrinterByName)
{
    // The two entries give the same printer different ports on purpose, LPT1: here and LPT2: in
    // [devices], so the expected text shows which entry was read.
    ASSERT_TRUE(win::WriteProfileString("windows", "device", "Office Laser,hppcl,LPT1:"));
    ASSERT_TRUE(win::WriteProfileString("devices", "Office Laser", "hppcl,LPT2:"));
    ASSERT_TRUE(win::WriteProfileString("devices", "Plotter", "plot,COM1:"));
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"Office Laser", "Office Laser,hppcl,LPT1:"},  // the default printer: [windows] wins
        {"Plotter", "Plotter,plot,COM1:"},             // another: its [devices] entry
        {"plotter", "plotter,plot,COM1:"},             // WIN.INI keys are found whatever the case
        {"Gone", "Gone,"},                             // not installed: no driver, no port
        {"", ","},
    };
    // The text is the name, a comma and whatever the entry holds, so a name without an entry still
    // ends in a comma. The empty name gives just "," here because a default printer is set;
    // without one it gives ",,,".
    for (const Case& c : cases)
        EXPECT_STREQ(PrinterDeviceText(c.name), c.expected) << c.name;
}

TEST_F(PrinterObjectsTest, WithoutADefaultPrinterTheEmptyNameGetsTheDefaultText)
{
    // A null value removes the key, so there is no default printer for this test.
    ASSERT_TRUE(win::WriteProfileString("windows", "device", nullptr));
    EXPECT_STREQ(PrinterDeviceText(""), ",,,");
    EXPECT_STREQ(PrinterDeviceText(nullptr), ",,,");
}

TEST_F(PrinterObjectsTest, TheDeviceTextLivesInOneSharedBuffer)
{
    ASSERT_TRUE(win::WriteProfileString("devices", "Plotter", "plot,COM1:"));
    const char* first = PrinterDeviceText("Plotter");
    const char* second = PrinterDeviceText("Gone");
    // This compares the addresses, not the texts. The second call has overwritten what first
    // points to, so a caller that needs a text after the next call must copy it.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Gone,");
}

TEST_F(PrinterObjectsTest, ADeviceKeepsItsTextAndNamesItsPrinter)
{
    struct Case {
        const char* text;
        bool valid;
        const char* printerName;
    };
    const Case cases[] = {
        {"PDF Printer,pdf,FILE:", true, "PDF Printer"},
        {"Old Laser,", false, "Old Laser"},
        {"Old Laser", false, "Old Laser"},
        {",,,", false, ""},
    };
    for (const Case& c : cases) {
        // New gives an object even for a text that is not valid, so a non-null result proves
        // nothing and IsValid has to be asked. The name is the part before the first comma, or the
        // whole text when there is none.
        PrinterDevice* device = PrinterDevice::New(c.text);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(PrinterDevice::IsValid(device), c.valid) << c.text;
        EXPECT_EQ(device->PrinterName(), c.printerName) << c.text;
        EXPECT_EQ(device->Text(), c.text);
        PrinterDevice::Delete(device);
    }
    // IsValid and Delete take the device as an argument, so both can be given null: it counts as
    // not valid, and deleting it does nothing.
    EXPECT_FALSE(PrinterDevice::IsValid(nullptr));
    PrinterDevice::Delete(nullptr);
}

TEST_F(PrinterObjectsTest, ANullTextMeansTheDefaultPrinterOfWinIni)
{
    ASSERT_TRUE(win::WriteProfileString("windows", "device", "Office Laser,hppcl,LPT1:"));
    PrinterDevice device(nullptr);
    EXPECT_EQ(device.Text(), "Office Laser,hppcl,LPT1:");
    EXPECT_EQ(device.Driver(), "hppcl");
    EXPECT_EQ(device.Port(), "LPT1:");
}

TEST_F(PrinterObjectsTest, APrinterIsMadeOnTheTemporaryDriveAndTheCurrentDriveComesBack)
{
    testsupport::TempDir other;
    ASSERT_TRUE(win::MapDrive('Q', other.Path().string()));
    // Drives are counted from zero, A being 0, so Q is 16. CreatePrinter must leave this number
    // current again.
    win::DosSelectDrive(uint8_t('Q' - 'A'));
    const PrinterDevice device("PDF Printer,pdf,FILE:");
    PrintOutput* printer = CreatePrinter("Corvelle 6", device);
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(printer->isValid());
    EXPECT_EQ(printer->Title(), "Corvelle 6");
    EXPECT_EQ(printer->Device().Name(), "PDF Printer");
    EXPECT_EQ(printer->Started(), 0);
    EXPECT_EQ(win::DosGetCurrentDrive(), uint8_t('Q' - 'A'));
    delete printer;
    win::UnmapDrive('Q');
    win::ResetDrives();

    // For a driver that is not known CreatePrinter still returns an object, which says it is not
    // valid. The caller owns it and must delete it all the same.
    const PrinterDevice unknown("Ghost,ghostdrv,LPT1:");
    PrintOutput* invalid = CreatePrinter("Corvelle 6", unknown);
    ASSERT_NE(invalid, nullptr);
    EXPECT_FALSE(invalid->isValid());
    delete invalid;
}

// A printer that tells when it is destroyed.
class WatchedPrinter : public PrintOutput {
public:
    WatchedPrinter(bool& destroyed) : PrintOutput(PrintingDevice("PDF Printer,pdf,FILE:"), "t"), destroyed_(destroyed)
    {}
    ~WatchedPrinter() override { destroyed_ = true; }

private:
    // Held by reference and written in the destructor, so the flag must outlive the printer.
    bool& destroyed_;
};

TEST_F(PrinterObjectsTest, TheAdoptedPrinterIsDestroyedARegisteredOneIsLeftAlone)
{
    bool firstGone = false;
    bool secondGone = false;
    bool registeredGone = false;
    auto* first = new WatchedPrinter(firstGone);
    AdoptCurrentPrinter(first);
    EXPECT_EQ(CurrentPrinter(), first);
    AdoptCurrentPrinter(first);  // the same one again stays
    EXPECT_FALSE(firstGone);
    auto* second = new WatchedPrinter(secondGone);
    AdoptCurrentPrinter(second);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(CurrentPrinter(), second);

    {
        // This printer lives on the stack, so deleting it through the current pointer would
        // destroy it twice. The current pointer must also be null before the block ends, or it
        // would point at a dead object.
        WatchedPrinter registered(registeredGone);
        RegisterCurrentPrinter(&registered);
        DestroyCurrentPrinter();  // the adopted one goes, the registered one is not ours
        EXPECT_TRUE(secondGone);
        EXPECT_FALSE(registeredGone);
        EXPECT_EQ(CurrentPrinter(), nullptr);
    }
}

TEST_F(PrinterObjectsTest, SettingANewCurrentDeviceDestroysTheOldOne)
{
    SetCurrentPrinterDevice(PrinterDevice::New("PDF Printer,pdf,FILE:"));
    PrinterDevice* second = PrinterDevice::New("Plotter,plot,COM1:");
    SetCurrentPrinterDevice(second);  // ASan reports the first if it leaked
    EXPECT_EQ(CurrentPrinterDevice(), second);
    // Setting the same device again must not delete it, since the next line still reads its text.
    SetCurrentPrinterDevice(second);
    EXPECT_EQ(CurrentPrinterDevice()->Text(), "Plotter,plot,COM1:");
}

TEST_F(PrinterObjectsTest, TheJobCountsAsStartedOnlyWhileItRuns)
{
    testsupport::TempDir output;
    ASSERT_TRUE(win::MapDrive('P', output.Path().string()));
    PrintOutput job(PrintingDevice("PDF Printer,pdf,FILE:"), "job", "P:\\JOB.PDF");
    ASSERT_TRUE(job.isValid());
    RegisterCurrentPrinter(&job);
    EXPECT_FALSE(CurrentPrinterJobStarted());
    int16_t pages = 0;
    bool startedDuring = false;
    // The callback's result says whether another page follows: page 2 gives 2 < 2, which is false,
    // so the job ends with pages at 2.
    const bool printed = job.StartJob([&](PrintOutput& running, int16_t page) {
        // The started state has to be read in here, because StartJob has already set it back to 0
        // when it returns.
        startedDuring = CurrentPrinterJobStarted() && running.Started() == 1;
        pages = page;
        return page < 2;
    });
    EXPECT_TRUE(printed);
    EXPECT_TRUE(startedDuring);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(job.Started(), 0);
    EXPECT_FALSE(CurrentPrinterJobStarted());
    // The job is a local object, so it is taken out of the current place before it goes; TearDown
    // would otherwise meet a dangling pointer.
    RegisterCurrentPrinter(nullptr);
    win::UnmapDrive('P');
}

TEST_F(PrinterObjectsTest, ThePageSetupFollowsAValidCurrentPrinterOnly)
{
    PageSetupFields setup;
    // These starting values differ from what the PDF printer gives (600 against 300, 2 against 1,
    // 0 against 1), so both an untouched field and an updated one can be told.
    setup.printerDpiX = 600;
    setup.printerDpiY = 600;
    setup.driverScaleX = 2;
    setup.colorPrinter = 0;
    UpdatePageSetupFromPrinter(setup);  // no printer: nothing changes
    EXPECT_EQ(setup.printerDpiX, 600);
    EXPECT_EQ(setup.driverScaleX, 2);

    // The device is a temporary that is gone after this statement, while the printer made from it
    // is used later.
    AdoptCurrentPrinter(CreatePrinter("t", PrinterDevice("Ghost,ghostdrv,LPT1:")));
    UpdatePageSetupFromPrinter(setup);  // an invalid printer: nothing either
    EXPECT_EQ(setup.printerDpiX, 600);

    AdoptCurrentPrinter(CreatePrinter("t", PrinterDevice("PDF Printer,pdf,FILE:")));
    UpdatePageSetupFromPrinter(setup);
    EXPECT_EQ(setup.printerDpiX, 300);
    EXPECT_EQ(setup.printerDpiY, 300);
    EXPECT_EQ(setup.driverScaleX, 1);
    EXPECT_EQ(setup.driverScaleY, 1);
    EXPECT_EQ(setup.colorPrinter, 1);
    // At 300 dots per inch 2550 by 3300 is 8.5 by 11 inches. The printable height equals the
    // physical one, which agrees with the zero offset and bottom strip below.
    EXPECT_EQ(setup.physicalWidth, 2550);
    EXPECT_EQ(setup.physicalHeight, 3300);
    EXPECT_EQ(setup.printableHeight, 3300);
    EXPECT_EQ(setup.printingOffsetX, 0);
    EXPECT_EQ(setup.bottomStrip, 0);
}

}  // namespace
