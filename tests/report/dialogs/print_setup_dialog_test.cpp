// The Print Setup dialog operated as a user would, over a WIN.INI of three printers: a PDF
// printer at 300 dots per inch (the current one), another at 600, and an entry whose device
// cannot be used. Which sequences switch the printer, rebuild its fonts and page setup and
// tell the views; the driver's setup; a printer that cannot be used leaving the one there
// was; a close asked for by the owner; and the dialog's picture.
#include "report/print_setup_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/printer_reset.h"
#include "core/res_message.h"
#include "draw/font_pool.h"
#include "draw/printer_font_reset.h"
#include "frame/printer_objects.h"
#include "platform/gdi/printer_driver.h"
#include "report/print_setup_ids.h"
#include "report/services/print_dialog_services.h"
#include "tests/report/dialogs/report_dialog_fixture.h"

namespace reportdialogtest {
namespace {

namespace ids = print_setup_ids;

// Every message box's text lands in boxes, so the tests compare that whole list with this one
// text; a second box or another wording fails them.
const std::string kProblem = "There is a problem with this Printer Device Driver!";
// Compared as a whole list, so the order counts and so does the number: the same pair told twice
// to the views fails as surely as a missing code.
const std::vector<int16_t> kPrinterCodes{change_codes::kPrinterSetup, change_codes::kDisplayMetricsChanged};

// How often the fonts were reset for a new printer, and how often the fonts kept outside the
// pool's slots (the reports' cells) were resolved again.
int fontResets = 0;
int otherFontRemaps = 0;
int driverSetups = 0;

// Stands where ResetPrinterFonts would be called for a new printer and passes each call on, so
// that the font pool really changes. A call with null is passed on too, but not counted: only
// resets for an actual printer matter to the tests.
void CountingFontReset(Printer* printer)
{
    if (printer)
        ++fontResets;
    ResetPrinterFonts(printer);
}

// Hooked into the font pool by SetUp. The tests expect its count to equal fontResets, that is, one
// remap for each counted reset.
bool CountingOtherFontsRemap()
{
    ++otherFontRemaps;
    return false;
}

// The fixture keeps one dialog at a time and reads what it did from four places: the current
// printer and its device, the page setup, the font pool, and the counters and codes recorded
// through hooks. A test calls Open, queues the user's steps in a UserScript and hands it to Run;
// the steps then run inside the dialog's own modal loop. The counters are shared by the whole
// file, so SetUp zeroes them, and a test that loops over cases must do so itself.
class PrintSetupDialogTest : public ReportDialogTest {
protected:
    // The base comes first: it makes the test's own program directory, into whose WIN.INI the
    // profile lines below go, and the frame whose codes are recorded. The font pool must exist
    // before a remap can be hooked into it, and the hooks are in place before the first printer is
    // made.
    void SetUp() override
    {
        ReportDialogTest::SetUp();
        win::gdi::RegisterPdfDriver();
        ASSERT_TRUE(win::WriteProfileString("devices", "Draft PDF", "pdf,FILE:"));
        ASSERT_TRUE(win::WriteProfileString("devices", "Fine PDF", "pdf,FILE:"));
        // The printer's own section is named by device and port together. Draft PDF gets no such
        // section and comes out at 300, which the check at the end of SetUp confirms.
        ASSERT_TRUE(win::WriteProfileString("Fine PDF,FILE:", "Resolution", "600"));
        // A driver without a port: no device can be made of it.
        ASSERT_TRUE(win::WriteProfileString("devices", "Broken Printer", "nodriver"));
        // The default printer in the usual form of name, driver and port. The switch with a null
        // device below relies on it to arrive at Draft PDF.
        ASSERT_TRUE(win::WriteProfileString("windows", "device", "Draft PDF,pdf,FILE:"));

        CreateFontPool();
        TheFontPool()->SetOtherFontsRemap(&CountingOtherFontsRemap);
        SetPrinterFontReset(&CountingFontReset);
        // As the main window: a driver's setup sets the printer up again and tells the views.
        GetFrameServices().rebuildCurrentPrinter = &RebuildCurrentPrinter;
        // Takes the place of the driver's own setup dialog: it counts the call, leaves the
        // settings as they are and answers true, so a test never waits on a second window.
        win::SetPrinterSetupHandler([](win::HWND, const char*, const char*, win::PrinterSettings&) {
            ++driverSetups;
            return true;
        });
        ASSERT_EQ(SwitchCurrentPrinter(nullptr, "Corvelle 6"), PrinterResetResult::Ready);
        ResetPrinterFonts(CurrentPrinter());
        ASSERT_EQ(Page().printerDpiY, 300);
        // Making the first printer and its fonts can itself run the hooks and broadcast codes.
        // Clearing comes last so that a test sees just what its dialog caused.
        fontResets = otherFontRemaps = driverSetups = 0;
        frame->codes.clear();
    }
    // The dialog goes first because it was made over the frame, which the base destroys along with
    // the window system. The hooks are taken out before the font pool goes, and the base comes
    // last.
    void TearDown() override
    {
        dialog.reset();
        win::SetPrinterSetupHandler({});
        // A freshly made FrameServices supplies the default, so the test need not know what that
        // default is.
        GetFrameServices().rebuildCurrentPrinter = FrameServices{}.rebuildCurrentPrinter;
        DestroyCurrentPrinter();
        SetCurrentPrinterDevice(nullptr);
        SetPrinterFontReset(nullptr);
        DestroyFontPool();
        ReportDialogTest::TearDown();
    }

    // The controls exist as soon as the dialog is made, so a test may read them without showing
    // it. The assignment makes the new dialog before it destroys one still held, which is why
    // tests that open several reset the member in between.
    PrintSetupDialog& Open()
    {
        dialog = std::make_unique<PrintSetupDialog>(frame.get(), frame.get());
        return *dialog;
    }
    // The script is started first because Show does not return until the dialog has ended. The
    // last step therefore has to close the dialog; steps left over mean that it closed earlier
    // than the test intended.
    void Run(UserScript& script)
    {
        script.Start();
        (void)dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    }
    // Clicks the printer's line in the list.
    void Highlight(const char* printer) { ClickListItem(*dialog, ids::PrinterList, printer); }
    // The frame records whatever is broadcast to it. Only the two printer codes are picked out,
    // with their order and any repeats kept.
    std::vector<int16_t> PrinterCodes() const
    {
        std::vector<int16_t> codes;
        for (const int16_t code : frame->codes)
            if (code == change_codes::kPrinterSetup || code == change_codes::kDisplayMetricsChanged)
                codes.push_back(code);
        return codes;
    }
    // Reads the chosen device, which is held apart from the Printer object made of it; tests that
    // care check both. No device gives "(none)", so a table of cases can expect it like any other
    // name.
    static std::string CurrentPrinterName()
    {
        return CurrentPrinterDevice() ? CurrentPrinterDevice()->Name() : std::string("(none)");
    }
    bool SetupEnabled() const { return win::IsWindowEnabled(dialog->ControlHandle(ids::SetupButton)) != 0; }

    std::unique_ptr<PrintSetupDialog> dialog;
};

TEST_F(PrintSetupDialogTest, OpensOnTheCurrentPrinterWithEveryPrinterOfWinIniSorted)
{
    // Read without being shown: all that is checked here is settled when the dialog is made.
    Open();
    EXPECT_EQ(dialog->CurrentPrinterLine().GetText(), "Draft PDF");
    EXPECT_TRUE(SetupEnabled());
    std::vector<std::string> names;
    for (int16_t i = 0; i < dialog->PrinterList().GetCount(); ++i)
        names.push_back(dialog->PrinterList().GetString(i));
    // Listing does not depend on a device being usable, so Broken Printer is there. SetUp wrote it
    // after the two others and it still comes first, which shows the sorting. PDF Printer is
    // present besides the three that SetUp writes.
    EXPECT_EQ(names, (std::vector<std::string>{"Broken Printer", "Draft PDF", "Fine PDF", "PDF Printer"}));
    // The current printer is named in its own line but not highlighted in the list; -1 means that
    // the user has picked nothing yet.
    EXPECT_EQ(dialog->SelectedIndex(), -1);
    EXPECT_FALSE(dialog->PrinterChanged());
    EXPECT_FALSE(dialog->CloseRequested());
}

TEST_F(PrintSetupDialogTest, WithoutAPrinterItOpensOnNoSelectedPrinterUntilOneIsHighlighted)
{
    // The printer goes before the device it was made of, in the same order as in TearDown.
    DestroyCurrentPrinter();
    SetCurrentPrinterDevice(nullptr);
    Open();
    EXPECT_EQ(dialog->CurrentPrinterLine().GetText(), "No Selected Printer");
    EXPECT_FALSE(SetupEnabled());
    UserScript script;
    script.Then([&] { Highlight("Fine PDF"); }).Then([&] {
        EXPECT_EQ(dialog->CurrentPrinterLine().GetText(), "Fine PDF");
        EXPECT_TRUE(SetupEnabled());
        // Counted from 0 in the sorted list: Broken Printer 0, Draft PDF 1, Fine PDF 2.
        EXPECT_EQ(dialog->SelectedIndex(), 2);
        EXPECT_EQ(CurrentPrinterName(), "(none)") << "highlighting alone switches nothing";
        ClickControl(*dialog, win::IDCANCEL);
    });
    Run(script);
    EXPECT_TRUE(PrinterCodes().empty());
}

enum class Act { HighlightCurrent, HighlightOther, Setup, Ok, Cancel };

TEST_F(PrintSetupDialogTest, WhatEachSequenceSwitchesAndTellsTheViews)
{
    struct Case {
        const char* what;
        std::vector<Act> acts;
        const char* printer;  // current afterwards
        int16_t dpi;          // the page setup's afterwards
        // Setup... on another printer gives 2: one reset for the switch to Fine PDF, one more when
        // the printer is set up again after the driver's setup. The codes still come only once.
        int resets;           // fonts reset for a new printer
        int setups;           // driver setups shown
        std::vector<int16_t> codes;
    };
    // Highlighting changes nothing until OK or Setup... acts on it, and picking the printer
    // already in use counts as no change. After Setup... the switch has been made, so Cancel does
    // not take it back: the last two rows expect the same result.
    const Case cases[] = {
        {"OK without highlighting", {Act::Ok}, "Draft PDF", 300, 0, 0, {}},
        {"the current printer, then OK", {Act::HighlightCurrent, Act::Ok}, "Draft PDF", 300, 0, 0, {}},
        {"another printer, then Cancel", {Act::HighlightOther, Act::Cancel}, "Draft PDF", 300, 0, 0, {}},
        {"another printer, then OK", {Act::HighlightOther, Act::Ok}, "Fine PDF", 600, 1, 0, kPrinterCodes},
        // The switch is made at Setup...; the main window sets the printer up again after the
        // driver's setup and tells the views, so that the dialog tells them nothing more.
        {"another printer, Setup..., then OK",
         {Act::HighlightOther, Act::Setup, Act::Ok},
         "Fine PDF",
         600,
         2,
         1,
         kPrinterCodes},
        {"another printer, Setup..., then Cancel",
         {Act::HighlightOther, Act::Setup, Act::Cancel},
         "Fine PDF",
         600,
         2,
         1,
         kPrinterCodes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases leave Fine PDF current, so each one starts by going back to Draft PDF. The
        // counters and codes are cleared after that, or the way back would be counted as the
        // dialog's work.
        ASSERT_EQ(SwitchCurrentPrinter(PrinterDeviceText("Draft PDF"), "Corvelle 6"), PrinterResetResult::Ready);
        ResetPrinterFonts(CurrentPrinter());
        fontResets = otherFontRemaps = driverSetups = 0;
        frame->codes.clear();
        Open();
        UserScript script;
        // Each step runs later, inside Run, when this loop is over. The act is therefore captured
        // by value, while what is captured by reference lives until the case ends.
        for (const Act act : c.acts)
            script.Then([&, act] {
                switch (act) {
                case Act::HighlightCurrent:
                    Highlight("Draft PDF");
                    break;
                case Act::HighlightOther:
                    Highlight("Fine PDF");
                    break;
                case Act::Setup:
                    ClickControl(*dialog, ids::SetupButton);
                    break;
                case Act::Ok:
                    ClickControl(*dialog, win::IDOK);
                    break;
                case Act::Cancel:
                    ClickControl(*dialog, win::IDCANCEL);
                    break;
                }
            });
        Run(script);
        EXPECT_TRUE(dialog->isEnded());
        EXPECT_EQ(CurrentPrinterName(), c.printer);
        ASSERT_NE(CurrentPrinter(), nullptr);
        EXPECT_EQ(CurrentPrinter()->Device().Name(), c.printer);
        EXPECT_EQ(CurrentPrinter()->Title(), "Corvelle 6");
        EXPECT_EQ(Page().printerDpiY, c.dpi);
        // Letter is 8.5 inches wide: 300 * 17 / 2 is 2550 dots and 600 * 17 / 2 is 5100.
        // Multiplying first matters, since 17 / 2 in whole numbers would be 8.
        EXPECT_EQ(Page().physicalWidth, int16_t(c.dpi * 17 / 2)) << "a Letter sheet";
        // The pool has to measure on the device context of the printer that is current now; one
        // still holding the former printer's handle fails here.
        EXPECT_EQ(TheFontPool()->PrinterDC(), CurrentPrinter()->Handle());
        EXPECT_EQ(TheFontPool()->PrinterResolution(), c.dpi);
        EXPECT_EQ(fontResets, c.resets);
        EXPECT_EQ(otherFontRemaps, c.resets) << "the reports' fonts follow every new printer";
        EXPECT_EQ(driverSetups, c.setups);
        EXPECT_EQ(PrinterCodes(), c.codes);
        EXPECT_TRUE(boxes.empty());
        // Gone before the next case puts the printer back and opens its own dialog.
        dialog.reset();
    }
}

TEST_F(PrintSetupDialogTest, APrinterThatCannotBeUsedLeavesThePrinterThereWas)
{
    const uint32_t beepsBefore = win::user::MessageBeepCount();
    // Kept to show later that the very same device context is still in use, not merely a new one
    // made for the same printer.
    const win::HDC printerDC = CurrentPrinter()->Handle();
    Open();
    UserScript script;
    // The click on OK and the checks of its outcome are separate steps, because a click is only
    // injected and takes effect when the loop next handles input.
    script.Then([&] { Highlight("Broken Printer"); })
        .Then([&] {
            EXPECT_EQ(dialog->CurrentPrinterLine().GetText(), "Broken Printer");
            ClickControl(*dialog, win::IDOK);
        })
        .Then([&] {
            EXPECT_FALSE(dialog->isEnded()) << "a failed switch keeps the dialog open";
            EXPECT_EQ(boxes, std::vector<std::string>{kProblem});
            // Compared with the count taken at the start, since SetUp does not set it to zero.
            EXPECT_EQ(win::user::MessageBeepCount(), beepsBefore + 1);
            // The printer there was, with its page setup and fonts.
            EXPECT_EQ(dialog->CurrentPrinterLine().GetText(), "Draft PDF");
            EXPECT_TRUE(SetupEnabled());
            EXPECT_EQ(dialog->SelectedIndex(), -1);
            EXPECT_EQ(CurrentPrinterName(), "Draft PDF");
            ASSERT_NE(CurrentPrinter(), nullptr);
            EXPECT_TRUE(CurrentPrinter()->isValid());
            EXPECT_EQ(CurrentPrinter()->Handle(), printerDC);
            EXPECT_EQ(Page().printerDpiY, 300);
            EXPECT_EQ(TheFontPool()->PrinterDC(), printerDC);
            EXPECT_EQ(fontResets, 0);
            // The failure cleared the highlight, so this second OK has nothing to switch and
            // simply closes; the single box checked at the end confirms that it did not try again.
            ClickControl(*dialog, win::IDOK);
        });
    Run(script);
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_TRUE(PrinterCodes().empty()) << "nothing changed";
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(PrintSetupDialogTest, AFailureWithoutAPrinterIsToldToTheViewsAndAnotherPrinterCanFollow)
{
    DestroyCurrentPrinter();
    SetCurrentPrinterDevice(nullptr);
    // Takes the fonts off the printer as well, so that the test starts with no printer, no device
    // and no printer fonts.
    ResetPrinterFonts(nullptr);
    struct Case {
        const char* what;
        bool thenAnother;
        const char* printer;
    };
    // The order matters: the first case ends without a printer, which is the state the second has
    // to start from. The second leaves Fine PDF current, which the last check of the test relies
    // on.
    const Case cases[] = {{"OK after the failure", false, "(none)"}, {"another printer after it", true, "Fine PDF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        frame->codes.clear();
        Open();
        UserScript script;
        script.Then([&] { Highlight("Broken Printer"); }).Then([&] { ClickControl(*dialog, win::IDOK); }).Then([&] {
            EXPECT_FALSE(dialog->isEnded());
            EXPECT_EQ(boxes, std::vector<std::string>{kProblem});
            EXPECT_EQ(dialog->CurrentPrinterLine().GetText(), "No Selected Printer");
            EXPECT_FALSE(SetupEnabled());
            if (c.thenAnother)
                Highlight("Fine PDF");
            else
                ClickControl(*dialog, win::IDOK);
        });
        // In the first case the third step has already clicked OK and closed the dialog; only the
        // second, which highlights Fine PDF there, needs one more click.
        if (c.thenAnother)
            script.Then([&] { ClickControl(*dialog, win::IDOK); });
        Run(script);
        EXPECT_TRUE(dialog->isEnded());
        EXPECT_EQ(CurrentPrinterName(), c.printer);
        // One pair in both cases: the failure and a later successful switch in the same dialog do
        // not add up to two.
        EXPECT_EQ(PrinterCodes(), kPrinterCodes);
        dialog.reset();
    }
    EXPECT_EQ(Page().printerDpiY, 600);
}

TEST_F(PrintSetupDialogTest, AClosingAskedForByTheOwnerEndsTheDialogAfterTheNextButton)
{
    // Filled in through the address given to RunPrintSetupDialog while the dialog is up and null
    // again afterwards, so the steps must read it when they run, not when they are queued.
    PrintSetupDialog* open = nullptr;
    UserScript script;
    script
        .Then([&] {
            ASSERT_NE(open, nullptr) << "the dialog tells its owner where it is";
            open->RequestClose();
        })
        .Then([&] {
            ASSERT_NE(open, nullptr);
            EXPECT_FALSE(open->isEnded()) << "not before a button event";
            // Any request to close waits for a button. Setup... would not close the dialog by
            // itself, so its ending here comes from the request; the count below shows that the
            // driver's setup ran first.
            ClickControl(*open, ids::SetupButton);
        });
    script.Start();
    RunPrintSetupDialog(frame.get(), frame.get(), &open);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(open, nullptr) << "forgotten once the dialog is gone";
    EXPECT_EQ(driverSetups, 1) << "the button still acted";
}

TEST_F(PrintSetupDialogTest, TheServiceRunsTheDialogAndHelpShowsTopic2277)
{
    ASSERT_TRUE(Provided(GetPrintDialogServices(), &PrintDialogServices::runPrintSetupDialog));
    bool shown = false;
    UserScript script;
    script
        .Then([&] {
            // The service does not hand out its dialog, so the steps find it as the active window
            // and know it by its caption.
            const win::HWND active = win::GetActiveWindow();
            char caption[64] = {};
            win::GetWindowText(active, caption, int16_t(sizeof caption));
            shown = std::string(caption) == "Print Setup";
            // The help key as the dialog receives it.
            win::SendMessage(active, win::WM_KEYDOWN, win::VK_F1, 0);
        })
        .Then([&] { inject::PressKey(win::VK_ESCAPE); });
    script.Start();
    GetPrintDialogServices().runPrintSetupDialog(frame.get(), frame.get());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(shown);
    // The dialog's own id is what arrives as the help topic, and exactly once.
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{ids::Dialog});
}

// The picture covers the whole screen, frame included, with Fine PDF highlighted and named as the
// printer. Cancel then leaves without a switch.
TEST_F(PrintSetupDialogTest, LooksAsReviewed)
{
    Open();
    UserScript script;
    script.Then([&] { Highlight("Fine PDF"); }).Then([&] {
        EXPECT_TRUE(ScreenMatchesReviewedPicture(Reviewed("print_setup")));
        ClickControl(*dialog, win::IDCANCEL);
    });
    Run(script);
}

}  // namespace
}  // namespace reportdialogtest
