// The Print and Printing dialogs on the headless screen, printing on the PDF printer as the
// application's printer object: buttons clicked and the mouse pressed as a user would, the
// documents read back with pdftotext and rasterised with pdftoppm, the printer object checked
// to be a new one after every print, and a picture of each dialog.
#include "report/print_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "draw/canvas.h"
#include "draw/canvas/canvas_fixture.h"
#include "draw/child_pane.h"
#include "frame/printer_objects.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "gantt/services/gantt_preferences.h"
#include "platform/gdi/printer_driver.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/print_job.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"
#include "report/print_view.h"
#include "report/printing_dialog.h"
#include "report/services/print_dialog_services.h"
#include "report/services/print_job_services.h"
#include "report/services/report_services.h"
#include "support/command_output.h"
#include "support/dialog_test_helpers.h"

namespace {

namespace ids = print_dialog_ids;

// What the test's view prints: a grid of pages, each page naming its number, with a black
// block whose place along the top edge tells the page apart in a picture.
struct TestView {
    // Set by a test before it prints. If contentWidth is above 0, each new job works out both
    // counts again from its body size.
    int16_t across = 2;
    int16_t down = 2;
    // Content of a size in body units instead (0: the grid above): pages enough to hold it.
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    bool ganttSettings = false;                // the Gantt chart's print settings (its legend) instead of a list's
    std::function<void(int16_t page)> onPage;  // before each page is drawn; 0 for the legend page
    // Counted in the job's constructor and destructor; comparing the two shows who owns a job and
    // when it is let go.
    int made = 0;
    int destroyed = 0;
    std::vector<bool> paintingOn;
    std::vector<bool> notificationsOn;
};
// Global because the jobs are made by a registered factory without captures, which a test cannot
// hand its own data. SetUp and TearDown put a fresh one in, so nothing passes from one test to the
// next.
TestView view;

// Stands in for a view's print job. FirstPage goes to row 1, column 1; NextAcross moves right
// until it returns false, and NextDown then starts the next row at column 1. With 2 across and 2
// down that gives (1,1), (1,2), (2,1), (2,2), the pages numbered 1 to 4 in PrintBody.
class TestViewJob : public PrintJob {
public:
    TestViewJob(Window* window) : PrintJob(window, false)
    {
        ++view.made;
        const Dimension body = GetBodySize();
        // Rounds up to whole pages: content of 4500 on a body 2250 wide gives (4500 + 2249) / 2250
        // = 2, and one unit more gives 3. The body depends on the page scale, so jobs made at
        // different scales can count different pages. Without a real body the counts stay as they
        // are and nothing is divided by 0.
        if (view.contentWidth > 0 && body.Width() > 0 && body.Height() > 0) {
            view.across = int16_t((view.contentWidth + body.Width() - 1) / body.Width());
            view.down = int16_t((view.contentHeight + body.Height() - 1) / body.Height());
        }
    }
    ~TestViewJob() override { ++view.destroyed; }

    bool FirstPage() override
    {
        row_ = column_ = 1;
        return true;
    }
    bool NextAcross() override
    {
        if (column_ >= view.across)
            return false;
        ++column_;
        return true;
    }
    bool NextDown() override
    {
        if (row_ >= view.down)
            return false;
        ++row_;
        column_ = 1;
        return true;
    }
    int16_t PageRow() override { return row_; }
    int16_t PageColumn() override { return column_; }
    PrintSettings* GetPrintSettings() override
    {
        return view.ganttSettings ? static_cast<PrintSettings*>(GetGanttPrintSettings())
                                  : static_cast<PrintSettings*>(GetTaskListPrintSettings());
    }
    void PrintBody() override
    {
        // Row by row from 1: with 2 across, row 2, column 1 is (2 - 1) * 2 + 1 = 3.
        const int16_t page = int16_t((row_ - 1) * view.across + column_);
        view.paintingOn.push_back(IsPaintEnabled());
        view.notificationsOn.push_back(NotificationsEnabled());
        if (view.onPage)
            view.onPage(page);
        Canvas& canvas = GetCanvas();
        const Dimension body = GetBodySize();
        canvas.ChangeBrushByIndex(kBlackBrush);
        // Blocks are 120 wide at steps of 150, page 1 at 150 and page 2 at 300, so no two pages
        // share the place of their block.
        canvas.PaintRectangle(Rectangle(int16_t(150 * page), int16_t(body.Height() - 100), 120, 100), Fill);
        canvas.TextPrint(String(("Page " + std::to_string(page)).c_str()), Point(300, int16_t(body.Height() / 2)));
    }
    void PrintLegendPage() override
    {
        if (view.onPage)
            view.onPage(0);
        GetCanvas().TextPrint(String("Legend Page"), Point(300, 1000));
    }

private:
    int16_t row_ = 1;
    int16_t column_ = 1;
};

// The view type the factory is registered under, currentViewType returns and a recorded print
// carries.
constexpr int16_t kTestViewType = 2;
constexpr const char* kTooBig =
    "The Print Image is too big for the page size.\nTry reducing the margins or using smaller fonts.";

struct Recorded {
    uint16_t nameId = 0;
    BatchPrintRecord record;
};
// Global, like the two flags below, because the service hooks that use them have no captures.
std::vector<Recorded> recorded;
bool recording = false;
bool performing = true;

// Gives each test a recording main frame, a PDF printer as the current printer and a test job for
// the current view. A print therefore runs through the dialogs, the job and the printer driver to
// a real PDF, which the helpers read back.
class PrintDialogTest : public canvastest::CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        SetMessagesSuppressed(false);
        frame = std::make_unique<testsupport::RecordingFrame>();
        frame->Show();
        GetFrameServices().mainWindow = frame->Handle();
        // The hooks read the flags when they are called, so a test can change them between two
        // prints.
        GetFrameServices().batchIsRecording = [] { return recording; };
        GetFrameServices().batchShouldPerform = [] { return performing; };
        GetBatchServices().recordPrint = [](uint16_t nameId, const BatchPrintRecord& record) {
            recorded.push_back({nameId, record});
        };
        recorded.clear();
        recording = false;
        performing = true;
        view = TestView{};
        MakePrintSettings();
        GetPrintJobServices().currentViewType = [] { return kTestViewType; };
        RegisterTestViewJob();
        // Keeps each box's text and answers OK, so no box waits for a user. The earlier hook is
        // kept for TearDown.
        previousBoxes_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        // Each document goes to the file the test names next.
        win::PrintFileQuestions questions;
        // Asked when a document needs its file, so nextPdf must be set before the print starts. T:
        // is the drive of the temporary directory that Pdf() looks in.
        questions.askFileName = [this](std::string& name) {
            name = "T:\\" + nextPdf;
            return true;
        };
        win::SetPrintFileQuestions(questions);
        // The run's printer, as the main window makes it at start-up.
        PrinterDevice* device = PrinterDevice::New("PDF Printer,pdf,FILE:");
        ASSERT_TRUE(PrinterDevice::IsValid(device));
        SetCurrentPrinterDevice(device);
        AdoptCurrentPrinter(CreatePrinter("Corvelle 6", *device));
        ASSERT_TRUE(CurrentPrinter() && CurrentPrinter()->isValid());
        // Comes after the printer is in place, because page and body sizes are taken from it.
        UpdatePageSetupFromPrinter(setup);
    }
    // Also called by a test after InstallReportServices, whose registrations would otherwise
    // replace this one.
    static void RegisterTestViewJob()
    {
        RegisterPrintJob(kTestViewType, [](Window* window, bool) { return std::make_unique<TestViewJob>(window); });
    }
    void TearDown() override
    {
        DestroyCurrentPrinter();
        SetCurrentPrinterDevice(nullptr);
        win::SetPrintFileQuestions({});
        win::SetMessageBoxHook(previousBoxes_);
        // The views' own jobs that InstallReportServices registered go with the test's.
        for (int16_t type = view_types::ResourceList; type <= view_types::ReportWriter; ++type)
            RegisterPrintJob(type, nullptr);
        GetPrintJobServices() = PrintJobServices{};
        DestroyPrintSettings();
        GetBatchServices() = BatchServices{};
        GetPrintDialogServices() = PrintDialogServices{};
        GetReportServices() = ReportServices{};
        GetFrameServices().batchIsRecording = FrameServices{}.batchIsRecording;
        GetFrameServices().batchShouldPerform = FrameServices{}.batchShouldPerform;
        GetFrameServices().mainWindow = 0;
        frame.reset();
        view = TestView{};
        CanvasTest::TearDown();
    }

    // Sends the command straight to the dialog and returns when it has been handled, so a click on
    // the print button comes back after the print. It does not go through the mouse or the message
    // queue.
    static void Click(DialogWindow& dialog, uint16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    // "From:" chosen with the two page texts, then "&Print".
    static void PrintFrom(PrintDialog& dialog, const char* from, const char* to)
    {
        // First, because the two page fields are disabled until From is chosen.
        Click(dialog, ids::kFromPages);
        dialog.FromField().SetText(from);
        dialog.ToField().SetText(to);
        Click(dialog, ids::kPrintButton);
    }
    std::filesystem::path Pdf(const std::string& name) const { return temp_.Path() / name; }
    // The text of each page of the PDF (pdftotext ends every page with a form feed).
    static std::vector<std::string> PageTexts(const std::filesystem::path& pdf)
    {
        // The - sends the text to standard output. Without a PDF there is no form feed and the
        // result is an empty list.
        const std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
        std::vector<std::string> pages;
        std::string page;
        for (const char c : text) {
            // A page is stored at its form feed, so a page without text still counts.
            if (c == '\f') {
                pages.push_back(page);
                page.clear();
            } else {
                page += c;
            }
        }
        return pages;
    }
    // Page n of the PDF as a grey picture at 20 dots per inch, its bytes.
    std::string PagePicture(const std::filesystem::path& pdf, int page) const
    {
        // Document and page are part of the name, so the pictures of two documents do not
        // overwrite each other.
        const std::filesystem::path out = temp_.Path() / ("page-" + pdf.stem().string() + "-" + std::to_string(page));
        // With -singlefile pdftoppm adds no page number to the name, only the extension .pgm used
        // below.
        testsupport::CommandOutput("pdftoppm -r 20 -gray -singlefile -f " + std::to_string(page) + " -l " +
                                   std::to_string(page) + " '" + pdf.string() + "' '" + out.string() + "' 2>&1");
        std::ifstream in(out.string() + ".pgm", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int Codes(int16_t code) const { return int(std::count(frame->codes.begin(), frame->codes.end(), code)); }

    std::unique_ptr<testsupport::RecordingFrame> frame;
    std::vector<std::string> boxes;
    std::string nextPdf = "print.pdf";

private:
    win::MessageBoxHook previousBoxes_;
};

TEST_F(PrintDialogTest, OpensOnAllPagesWithThePageSetupsChoicesAndThePrinter)
{
    setup.mapColorsToBlack = 1;
    setup.printBlackGridlines = 0;
    PrintDialog dialog(frame.get());
    EXPECT_TRUE(dialog.AllPages().isChecked());
    EXPECT_FALSE(dialog.FromPages().isChecked());
    EXPECT_FALSE(win::IsWindowEnabled(dialog.FromField().GetControl()->Handle()));
    EXPECT_FALSE(win::IsWindowEnabled(dialog.ToField().GetControl()->Handle()));
    EXPECT_EQ(dialog.FromField().GetText(), "1");
    EXPECT_EQ(dialog.ToField().GetText(), "999");
    EXPECT_TRUE(dialog.ColorsInBlack().isChecked());
    EXPECT_FALSE(dialog.GridlinesInBlack().isChecked());
    EXPECT_EQ(dialog.PrinterText(), "PDF Printer on FILE:");

    Click(dialog, ids::kFromPages);
    EXPECT_TRUE(dialog.FromPages().isChecked());
    EXPECT_FALSE(dialog.AllPages().isChecked());
    EXPECT_TRUE(win::IsWindowEnabled(dialog.FromField().GetControl()->Handle()));
    EXPECT_TRUE(win::IsWindowEnabled(dialog.ToField().GetControl()->Handle()));
    dialog.Show(win::SW_SHOW);
    testsupport::SaveScreenPicture(temp_.Path(), "print-dialog.png");
    Click(dialog, ids::kAllPages);
    EXPECT_TRUE(dialog.AllPages().isChecked());
    EXPECT_FALSE(win::IsWindowEnabled(dialog.ToField().GetControl()->Handle()));
}

TEST_F(PrintDialogTest, AllPagesPrintsEveryPageWithPaintingAndNotificationsOffAndANewPrinterAfterwards)
{
    view.across = 2;
    view.down = 3;
    nextPdf = "all.pdf";
    PrintDialog dialog(frame.get());
    Click(dialog, ids::kPrintButton);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), 0);

    const std::vector<std::string> pages = PageTexts(Pdf("all.pdf"));
    ASSERT_EQ(pages.size(), 6u);
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos) << pages[i];
    EXPECT_EQ(view.paintingOn, std::vector<bool>(6, false)) << "painting suspended while printing";
    EXPECT_EQ(view.notificationsOn, std::vector<bool>(6, false)) << "notifications off while printing";
    EXPECT_TRUE(IsPaintEnabled());
    EXPECT_TRUE(NotificationsEnabled());
    EXPECT_EQ(Codes(change_codes::kPaintEnabled), 1) << "code 100 once painting is on again";
    EXPECT_EQ(view.made, 1);
    EXPECT_EQ(view.destroyed, 1) << "the job made for the print goes with the Printing dialog";
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(CurrentPrinter(), nullptr);
    // The printer that did the work would show 6 pages here. Addresses are not compared, as a new
    // object may lie where the old one was.
    EXPECT_EQ(CurrentPrinter()->PagesPrinted(), 0) << "a printer object prints one document";
    EXPECT_TRUE(CurrentPrinter()->isValid());
    EXPECT_FALSE(CurrentPrinter()->isStarted());

    // The new printer object prints the next document.
    nextPdf = "again.pdf";
    PrintDialog again(frame.get());
    Click(again, ids::kPrintButton);
    EXPECT_EQ(PageTexts(Pdf("again.pdf")).size(), 6u);
}

TEST_F(PrintDialogTest, FitToPagePrintsTheJobOfTheFitToPageSearch)
{
    // Content two bodies wide and one high at 100 %: one page at 50 %.
    view.contentWidth = int32_t(GetPageSetup().GetBodySize().Width()) * 2;
    // Half a body high, so only the width forces a smaller print. A scale of 2 gives about twice
    // the body units on a page, which is 50 % and holds the content on one page.
    view.contentHeight = GetPageSetup().GetBodySize().Height() / 2;
    setup.fitToPage = 1;
    nextPdf = "fitted.pdf";
    PrintDialog dialog(frame.get());
    Click(dialog, ids::kPrintButton);
    EXPECT_EQ(PageTexts(Pdf("fitted.pdf")).size(), 1u);
    EXPECT_GT(view.made, 1) << "trial jobs at several scales";
    EXPECT_EQ(view.destroyed, view.made);
    // The search comes close to 2 and need not hit it, so a small range is allowed around it.
    EXPECT_GE(setup.fitScale, 1.9);
    EXPECT_LE(setup.fitScale, 2.2);
}

TEST_F(PrintDialogTest, APageRangeIsCheckedAndPrintsOnlyItsPages)
{
    view.across = 2;
    view.down = 2;
    nextPdf = "whole.pdf";
    {
        // A print of all four pages first, as the pictures to compare each range with. It is in a
        // block so that its dialog is gone before the next one opens.
        PrintDialog dialog(frame.get());
        Click(dialog, ids::kPrintButton);
    }
    struct Case {
        const char* from;
        const char* to;
        bool valid;
        std::vector<int> pages;
    };
    // Two empty fields mean all pages, and an end past the last page stops at it, so 3 to 99
    // prints 3 and 4. A start below 1 or after the end is refused.
    const Case cases[] = {
        {"3", "2", false, {}},        {"0", "2", false, {}},    {"-1", "1", false, {}},
        {"", "", true, {1, 2, 3, 4}}, {"2", "2", true, {2}},    {"2", "3", true, {2, 3}},
        {"3", "99", true, {3, 4}},    {"x", "2", true, {1, 2}},  // not a number: that end stays at page 1
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        boxes.clear();
        nextPdf = "range" + std::to_string(++n) + ".pdf";
        const Printer* before = CurrentPrinter();
        PrintDialog dialog(frame.get());
        PrintFrom(dialog, c.from, c.to);
        if (!c.valid) {
            EXPECT_EQ(boxes, std::vector<std::string>{"Page Range Not Valid."});
            EXPECT_FALSE(dialog.isEnded()) << "the dialog stays open";
            EXPECT_FALSE(std::filesystem::exists(Pdf(nextPdf)));
            EXPECT_EQ(CurrentPrinter(), before);
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(dialog.isEnded());
        const std::vector<std::string> pages = PageTexts(Pdf(nextPdf));
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_NE(pages[i].find("Page " + std::to_string(c.pages[i])), std::string::npos) << pages[i];
            // Page numbers start again in each PDF: for 2 to 3, its page 1 must look like page 2
            // of the whole print. The block's place makes the pictures of different pages differ.
            EXPECT_EQ(PagePicture(Pdf(nextPdf), int(i) + 1), PagePicture(Pdf("whole.pdf"), c.pages[i]))
                << "the picture of page " << c.pages[i];
        }
    }
}

TEST_F(PrintDialogTest, ATickedBlackPrintingChoiceIsKeptWhenTheDialogIsCancelled)
{
    setup.printBlackGridlines = 0;
    setup.mapColorsToBlack = 0;
    PrintDialog dialog(frame.get());
    Click(dialog, ids::kGridlinesInBlack);
    EXPECT_TRUE(dialog.GridlinesInBlack().isChecked());
    EXPECT_EQ(setup.printBlackGridlines, 1) << "stored at once";
    Click(dialog, ids::kColorsInBlack);
    Click(dialog, ids::kColorsInBlack);
    EXPECT_EQ(setup.mapColorsToBlack, 0);
    Click(dialog, win::IDCANCEL);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(setup.printBlackGridlines, 1);
    EXPECT_EQ(view.made, 0) << "nothing printed";
    EXPECT_EQ(Codes(change_codes::kPaintEnabled), 0);
}

TEST_F(PrintDialogTest, AFullPageLegendIsAnnouncedFirstThenTheNumberedPages)
{
    view.ganttSettings = true;
    view.across = 3;
    view.down = 1;
    GetGanttPrintSettings()->Legend = placement::FullPage;
    nextPdf = "legend.pdf";
    auto* output = dynamic_cast<PrintOutput*>(CurrentPrinter());
    ASSERT_NE(output, nullptr);
    // Made directly and not by the Print dialog, so the page callback can read its progress text
    // while it prints.
    PrintingDialog dialog(frame.get(), ChangeNode::Root(), *output, 1, ids::kLastPossiblePage);
    EXPECT_EQ(dialog.PrinterText(), "PDF Printer on FILE:");
    std::vector<std::string> lines;
    // Runs while a page is drawn, so it catches the line that was set before that page.
    view.onPage = [&](int16_t page) {
        lines.push_back(dialog.ProgressText());
        if (page == 1)
            testsupport::SaveScreenPicture(temp_.Path(), "printing-dialog.png");
    };
    // Printing hangs on the first paint: before Show it is pending, and Show returns only after
    // the last page.
    EXPECT_TRUE(dialog.FirstPaintPending());
    dialog.Show();
    EXPECT_FALSE(dialog.FirstPaintPending());
    EXPECT_EQ(dialog.Outcome(), PrintOutcome::Printed);
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"Now Printing Legend ", "Printing Page 1 of 3", "Printing Page 2 of 3",
                                               "Printing Page 3 of 3"}));
    const std::vector<std::string> pages = PageTexts(Pdf("legend.pdf"));
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_NE(pages[0].find("Legend Page"), std::string::npos);
}

TEST_F(PrintDialogTest, APrintTooBigForThePageIsRefusedAndThePrinterIsStillReplaced)
{
    // 5.5 + 5.5 = 11 inches, the whole height of the sheet.
    setup.topMargin = setup.bottomMargin = 5.5;  // no body left on a Letter page
    nextPdf = "big.pdf";
    PrintDialog dialog(frame.get());
    Click(dialog, ids::kPrintButton);
    EXPECT_EQ(boxes, std::vector<std::string>{kTooBig});
    EXPECT_FALSE(std::filesystem::exists(Pdf("big.pdf"))) << "no page printed";
    EXPECT_EQ(view.made, 1);
    EXPECT_EQ(view.destroyed, 1);
    ASSERT_NE(CurrentPrinter(), nullptr);
    EXPECT_EQ(CurrentPrinter()->PagesPrinted(), 0) << "a printer object prints one document";
    EXPECT_TRUE(CurrentPrinter()->isValid());
    EXPECT_EQ(Codes(change_codes::kPaintEnabled), 1);
}

TEST_F(PrintDialogTest, CancelWhilePrintingAbortsTheDocumentAndCleansUpAsAfterAPrint)
{
    view.across = 4;
    view.down = 1;
    nextPdf = "cancel.pdf";
    auto* output = dynamic_cast<PrintOutput*>(CurrentPrinter());
    ASSERT_NE(output, nullptr);
    PrintingDialog dialog(frame.get(), ChangeNode::Root(), *output, 1, ids::kLastPossiblePage);
    std::vector<int16_t> drawn;
    view.onPage = [&](int16_t page) {
        // Noted before the return below, so a page drawn after the Cancel would show up in the
        // list.
        drawn.push_back(page);
        if (page != 2)
            return;
        // The user clicks Cancel while page 2 prints: the click waits in the queue.
        win::RECT button;
        win::GetWindowRect(dialog.ControlHandle(win::IDCANCEL), &button);
        // Goes into the input queue and is not handled here. The dialog must take messages between
        // pages, otherwise pages 3 and 4 would still be drawn.
        win::user::inject::Click(int16_t((button.left + button.right) / 2), int16_t((button.top + button.bottom) / 2));
    };
    dialog.Show();
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(drawn, (std::vector<int16_t>{1, 2})) << "no page after the Cancel";
    // The pointer is still good: the printer is replaced when the dialog is destroyed, not when
    // Show returns.
    EXPECT_TRUE(output->isAborted());
    EXPECT_NE(dialog.Outcome(), PrintOutcome::Printed);
    EXPECT_FALSE(std::filesystem::exists(Pdf("cancel.pdf"))) << "no complete document";
    EXPECT_EQ(view.destroyed, 0) << "the job lives as long as the dialog";
}

TEST_F(PrintDialogTest, TheClosedPrintingDialogLetsGoOfItsJobAndReplacesThePrinter)
{
    auto* output = dynamic_cast<PrintOutput*>(CurrentPrinter());
    ASSERT_NE(output, nullptr);
    nextPdf = "cancelled.pdf";
    view.onPage = [&](int16_t page) {
        if (page == 1)
            output->Abort();
    };
    {
        PrintingDialog dialog(frame.get(), ChangeNode::Root(), *output, 1, ids::kLastPossiblePage);
        dialog.Show();
        EXPECT_TRUE(dialog.OwnsJob());
        // Still the same object inside the block. Its replacement comes with the dialog's
        // destructor, so output must not be used after the block and the checks below ask
        // CurrentPrinter again.
        EXPECT_EQ(CurrentPrinter(), output);
    }
    EXPECT_EQ(view.destroyed, 1);
    ASSERT_NE(CurrentPrinter(), nullptr);
    EXPECT_FALSE(CurrentPrinter()->isAborted()) << "replaced after a cancelled print as after any";
    EXPECT_EQ(CurrentPrinter()->PagesPrinted(), 0);
    EXPECT_TRUE(CurrentPrinter()->isValid());
}

TEST_F(PrintDialogTest, WithoutAPrinterNothingPrintsAndPaintingComesBack)
{
    // With no printer the Print button makes no job, but it still ends the dialog, leaves painting
    // and notifications on and sends the change code.
    DestroyCurrentPrinter();
    PrintDialog dialog(frame.get());
    Click(dialog, ids::kPrintButton);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(view.made, 0);
    EXPECT_TRUE(IsPaintEnabled());
    EXPECT_TRUE(NotificationsEnabled());
    EXPECT_EQ(Codes(change_codes::kPaintEnabled), 1) << "code 100 all the same";
}

TEST_F(PrintDialogTest, TheRecordedPrintCommandCarriesTheRangeAndChoicesAndPlaysThroughThePrintingDialog)
{
    // Puts the program's own functions into the services, over hooks of SetUp. The test job and
    // recordPrint are therefore set again below.
    InstallReportServices();
    // The test's view stands in for the view its type names, whose own job the services registered.
    RegisterTestViewJob();
    ASSERT_EQ(GetPrintDialogServices().runPrintDialog, &RunPrintDialog) << "File > Print runs the Print dialog";
    ASSERT_EQ(GetBatchServices().printCurrentView, &PrintCurrentViewOnCurrentPrinter);
    GetBatchServices().recordPrint = [](uint16_t nameId, const BatchPrintRecord& record) {
        recorded.push_back({nameId, record});
    };
    view.across = 2;
    view.down = 2;
    setup.printBlackGridlines = 0;
    setup.mapColorsToBlack = 0;
    // On while the print is recorded and off before the record is checked, so the 1 in the record
    // is the state at the time of the command.
    GetGanttPreferences().showGraph = 1;
    recording = true;
    performing = false;  // recorded only
    {
        PrintDialog dialog(frame.get());
        Click(dialog, ids::kGridlinesInBlack);
        PrintFrom(dialog, "2", "3");
        EXPECT_TRUE(dialog.isEnded());
    }
    GetGanttPreferences().showGraph = 0;
    EXPECT_EQ(view.made, 0) << "held back while recording";
    EXPECT_FALSE(std::filesystem::exists(Pdf("print.pdf")));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].nameId, 1611);
    EXPECT_EQ(LoadResText(recorded[0].nameId), "Print");
    // View type, graph shown, first and last page, black gridlines and colors in black.
    EXPECT_EQ(recorded[0].record, (BatchPrintRecord{kTestViewType, 1, 2, 3, 1, 0}));
    EXPECT_EQ(Codes(change_codes::kBatchCommandsChanged), 0) << "the batch list tells of what it records";

    // Played back: the Printing dialog prints the recorded range on the printer object.
    nextPdf = "played.pdf";
    const BatchPrintRecord& played = recorded[0].record;
    // Played without the Print dialog: the range comes from the record and not from any field.
    EXPECT_TRUE(GetBatchServices().printCurrentView(frame.get(), frame.get(), played.firstPage, played.lastPage));
    const std::vector<std::string> pages = PageTexts(Pdf("played.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Page 2"), std::string::npos);
    EXPECT_NE(pages[1].find("Page 3"), std::string::npos);
    EXPECT_EQ(view.destroyed, 1);
    EXPECT_EQ(CurrentPrinter()->PagesPrinted(), 0) << "the Printing dialog replaced the printer object";

    // Recording while performing both records and prints.
    performing = true;
    nextPdf = "recorded-and-printed.pdf";
    {
        PrintDialog dialog(frame.get());
        Click(dialog, ids::kPrintButton);
    }
    ASSERT_EQ(recorded.size(), 2u);
    // All pages is recorded as 1 to the last possible page, not as the 4 pages there are, so the
    // range does not depend on the size of the view when it was recorded.
    EXPECT_EQ(recorded[1].record.firstPage, 1);
    EXPECT_EQ(recorded[1].record.lastPage, ids::kLastPossiblePage);
    EXPECT_EQ(PageTexts(Pdf("recorded-and-printed.pdf")).size(), 4u);
}

TEST_F(PrintDialogTest, APreviewsJobIsPrintedAndGivenBackToItsWindow)
{
    view.across = 3;
    view.down = 1;
    nextPdf = "preview.pdf";
    // This job is the one counted in made below. It lives on the test's stack, so a dialog that
    // destroyed it would be caught by the count.
    TestViewJob previewJob(frame.get());
    // The print must start from page 1 wherever the preview stands; from page 2 there would be
    // only two pages.
    previewJob.GoToPage(2);  // the page the preview shows
    {
        PrintDialog dialog(frame.get(), &previewJob);
        Click(dialog, ids::kPrintButton);
    }
    EXPECT_EQ(view.made, 1) << "no job of the view's own";
    EXPECT_EQ(view.destroyed, 0) << "the preview's job stays the preview's";
    EXPECT_EQ(PageTexts(Pdf("preview.pdf")).size(), 3u);
    // Printing points the job's canvas at the printer, so it has to be turned back to the window
    // afterwards.
    EXPECT_FALSE(previewJob.GetCanvas().IsPrinter()) << "the canvas draws on the preview's window again";
}

}  // namespace
