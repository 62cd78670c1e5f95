// The print preview operated as a user would, on a test job registered for the Gantt chart:
// content of a given size cut into pages of the page body, each page marked with its row and
// column. The three modes and their pictures, the status line, stepping at the ends of the
// grid, clicks on pages, scrolling, rebuilding on a page setup change (from the preview's own
// Page Setup and from a broadcast), a page setup too big to page closing the preview, Copy
// Picture, and a repaint once painting is on again.
#include "report/print_preview_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "draw/canvas.h"
#include "frame/printer_objects.h"
#include "platform/gdi/printer_driver.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "report/page_setup_dialog.h"
#include "report/page_setup_ids.h"
#include "report/print_dialog.h"
#include "report/print_job.h"
#include "report/print_job_factory.h"
#include "report/print_preview_ids.h"
#include "report/print_setup_dialog.h"
#include "report/print_setup_ids.h"
#include "report/services/print_dialog_services.h"
#include "support/command_output.h"
#include "tests/report/dialogs/report_dialog_fixture.h"

namespace reportdialogtest {
namespace {

namespace ids = print_preview_ids;

// The content the test job pages, in body units, and the height of its tallest element: a
// body lower than that cannot be paged.
int32_t contentWidth = 0;
// Both sizes are read when a job is constructed. Changing them leaves an existing job's page
// counts alone and takes effect when the preview makes its next job.
int32_t contentHeight = 0;
// At 0 no body is lower than the element, so no job is too big.
int32_t elementHeight = 0;

// Walks its grid row by row: FirstPage goes to row 1, column 1, NextAcross moves along the row
// until it returns false, and NextDown starts the next row. The position is kept in the job, so
// the calls have to come in that order.
class ContentJob : public PrintJob {
public:
    ContentJob(Window* window, bool copyPicture) : PrintJob(window, copyPicture), serial_(++made)
    {
        const Dimension body = GetBodySize();
        // A body without width or height would mean a division by zero below. Such a job keeps its
        // default of one page each way.
        if (body.Width() > 0 && body.Height() > 0) {
            // Division rounded up, with at least one page. For content 4450 wide on a 2250 body,
            // (4450 + 2249) / 2250 gives 2.
            across_ = int16_t(std::max<int32_t>(1, (contentWidth + body.Width() - 1) / body.Width()));
            // The same downwards: content 8500 high on a 2850 body gives (8500 + 2849) / 2850 = 3.
            down_ = int16_t(std::max<int32_t>(1, (contentHeight + body.Height() - 1) / body.Height()));
        }
        // The comparison is strict, so an element exactly as high as the body still fits. An
        // element of 3000 does not fit a body of 2850.
        if (body.Height() < elementHeight)
            TooBig = 1;
    }
    bool FirstPage() override
    {
        row_ = column_ = 1;
        return true;
    }
    // On refusal the column stays where it is; NextDown is what sets it back to 1.
    bool NextAcross() override
    {
        if (column_ >= across_)
            return false;
        ++column_;
        return true;
    }
    // At the last row this returns false without touching row or column, so a failed step leaves
    // the job on its last page.
    bool NextDown() override
    {
        if (row_ >= down_)
            return false;
        ++row_;
        column_ = 1;
        return true;
    }
    // Rows and columns count from 1. The preview numbers pages along the rows, so with two pages
    // across, row 3 and column 1 make page 5.
    int16_t PageRow() override { return row_; }
    int16_t PageColumn() override { return column_; }
    PrintSettings* GetPrintSettings() override { return GetGanttPrintSettings(); }
    // A black block whose place along the top tells the column, along the left the row.
    void PrintBody() override
    {
        // Counts each page body drawn by any job, on the screen as well as on a printer, so tests
        // compare it with an earlier reading.
        ++printed;
        Canvas& canvas = GetCanvas();
        const Dimension body = GetBodySize();
        canvas.ChangeBrushByIndex(2);
        // The canvas y axis points up, and a rectangle is given by its left and bottom edges. On a
        // 2850 high body the block's bottom is 2450, which puts its top edge at the body's top.
        const int16_t top = int16_t(body.Height() - 400);
        // Column 2 gives a block from 1000 to 1400. The step of 500 is more than the width of 400,
        // so the marks of neighbouring columns cannot be confused.
        canvas.PaintRectangle(Rectangle(int16_t(500 * column_), top, 400, 400), Fill);
        // Row 3 puts the bottom at 2450 - 1500 = 950: the lower the mark on the page, the higher
        // the row number.
        canvas.PaintRectangle(Rectangle(0, int16_t(top - 500 * row_), 400, 400), Fill);
    }
    // Which job this is: a job made later has a higher number, even at a freed job's address.
    int Serial() const { return serial_; }
    static inline int printed = 0;
    // SetUp resets printed but not this counter, so serial numbers keep rising from test to test.
    static inline int made = 0;

private:
    int serial_ = 0;
    int16_t across_ = 1;
    int16_t down_ = 1;
    int16_t row_ = 1;
    int16_t column_ = 1;
};

// Registers ContentJob as the Gantt chart's job and runs the preview modally. A test opens the
// dialog, queues its actions and checks as script steps, and Run carries them out while the dialog
// is shown.
class PrintPreviewTest : public ReportDialogTest {
protected:
    void SetUp() override
    {
        ReportDialogTest::SetUp();
        // The run's page setup: a 2250 x 2850 body on a Letter sheet at 300 dots per inch.
        const Dimension body = Page().GetBodySize();
        // UsePages has this body size written into it, so another page setup would make every
        // expected page count wrong. The assertion stops the test first.
        ASSERT_EQ(body.Width(), 2250);
        ASSERT_EQ(body.Height(), 2850);
        UsePages(2, 3);
        elementHeight = 0;
        ContentJob::printed = 0;
        RegisterPrintJob(view_types::GanttChart, [](Window* window, bool copyPicture) -> std::unique_ptr<PrintJob> {
            return std::make_unique<ContentJob>(window, copyPicture);
        });
        // A main window of the program's size, whose client area the preview covers.
        frame->ChangeSize(Dimension(800, 600));
        // The messages caused by the resize are handled before a preview is opened over the
        // window.
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The preview goes before its job type is unregistered and before the base class clears
        // up.
        dialog.reset();
        RegisterPrintJob(view_types::GanttChart, nullptr);
        ReportDialogTest::TearDown();
    }
    // Content just short of across x down bodies.
    static void UsePages(int16_t across, int16_t down)
    {
        // The 50 units short make sure that rounding up gives exactly the number asked for: two
        // across is 4450 wide, three down is 8500 high.
        contentWidth = 2250 * across - 50;
        contentHeight = 2850 * down - 50;
    }
    // Makes the dialog and its pages but does not show it. Tests can therefore read the job, the
    // buttons and the too-big state before Run.
    PrintPreviewDialog& Open()
    {
        dialog = std::make_unique<PrintPreviewDialog>(frame.get(), frame.get());
        return *dialog;
    }
    // Show does not return until the dialog is closed, so a script must end with a step that
    // closes it, unless the preview closes by itself. Steps still left over mean that it closed
    // too early.
    int16_t Run(UserScript& script)
    {
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }
    PrintPreviewPage& PageWindow() { return dialog->Page(); }
    std::vector<std::string> Status()
    {
        std::vector<std::string> texts;
        for (int16_t pane = 0; pane < dialog->StatusLine().PaneCount(); ++pane)
            texts.push_back(dialog->StatusLine().ShownText(pane));
        return texts;
    }
    // Sends real mouse input to the middle of the button on the screen. Tests look at the effect
    // in a later step, once the input has been handled.
    void ClickPicture(uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(dialog->Picture(id)->Handle(), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // Clicks a canvas point of the page window.
    void ClickPage(Point where)
    {
        // The point goes from canvas to window and then to screen coordinates, because the
        // injected click works on the screen.
        win::POINT p = PageWindow().ToWindowPoint(where);
        win::ClientToScreen(PageWindow().Handle(), &p);
        inject::Click(int16_t(p.x), int16_t(p.y));
    }
    const PrintPreviewPage::HotSpot& Spot(int16_t page)
    {
        for (const auto& spot : PageWindow().HotSpots())
            if (spot.page == page)
                return spot;
        // The failure is recorded and the test goes on. The static spot gives the returned
        // reference something that outlives the call.
        ADD_FAILURE() << "no hot spot for page " << page;
        static PrintPreviewPage::HotSpot none{};
        return none;
    }
    static Point Centre(const Rectangle& area)
    {
        // With y pointing up, half the height is added to the bottom edge.
        return Point(int16_t(area.Left() + area.Width() / 2), int16_t(area.Bottom() + area.Height() / 2));
    }

    // Tests that expect the too-big message reset this themselves, since the message appears as
    // the dialog is destroyed.
    std::unique_ptr<PrintPreviewDialog> dialog;
};

TEST_F(PrintPreviewTest, OpensOnTheWholeFirstPageWithItsPlaceInTheStatusLine)
{
    Open();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kWholePage);
        EXPECT_EQ(PageWindow().TotalPages(), 6);
        EXPECT_EQ(GetPrintPageGrid().pagesAcross, 2);
        EXPECT_EQ(GetPrintPageGrid().pagesDown, 3);
        EXPECT_EQ(Status(), (std::vector<std::string>{" Current Page: 1 of 6", " Horizontal Page: 1 of 2",
                                                      " Vertical Page: 1 of 3"}));
        EXPECT_TRUE(dialog->Picture(ids::WholePage)->GetState()) << "the mode in force shows pressed";
        EXPECT_FALSE(dialog->Picture(ids::MultiPage)->GetState());
        ASSERT_EQ(PageWindow().HotSpots().size(), 1u);
        // The page lies centred in the window, whole.
        const Rectangle window = PageWindow().CanvasRect();
        const Rectangle page = PageWindow().HotSpots().front().area;
        EXPECT_GE(page.Left(), 0);
        EXPECT_LE(page.Right(), window.Width());
        // Equal margins mean that left plus right equals the window width: a page from 250 to 550
        // in a window 800 wide adds up to 800. Two units are allowed for rounding.
        EXPECT_LE(std::abs((page.Left() + page.Right()) - window.Width()), 2);
        EXPECT_TRUE(ScreenMatchesReviewedPicture(Reviewed("print_preview_whole_page")));
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

// One click and the page before and after it. Each row's start must be the previous row's end, as
// the steps run on one dialog without going back to page 1.
struct Step {
    uint16_t button;
    int16_t from;
    int16_t to;
};

// The page buttons move within a row and do not wrap: from page 2, NextPage stays on 2 and does
// not go to 3. The row buttons move by the two pages of a row, as from 2 to 4.
TEST_F(PrintPreviewTest, SteppingStopsAtTheEndsOfTheGrid)
{
    // Two pages across, three down: pages 1 2 / 3 4 / 5 6.
    const Step steps[] = {
        {ids::PreviousPage, 1, 1}, {ids::PreviousRow, 1, 1}, {ids::NextPage, 1, 2},    {ids::NextPage, 2, 2},
        {ids::NextRow, 2, 4},      {ids::NextRow, 4, 6},     {ids::NextRow, 6, 6},     {ids::PreviousPage, 6, 5},
        {ids::PreviousPage, 5, 5}, {ids::NextRow, 5, 5},     {ids::PreviousRow, 5, 3}, {ids::PreviousRow, 3, 1},
    };
    Open();
    UserScript script;
    // Each table row becomes two script steps, the click and then the check, so that the click is
    // handled in between. The row is captured by value because the steps run later, inside Run.
    for (const Step& step : steps)
        script
            .Then([&, step] {
                EXPECT_EQ(PageWindow().CurrentPage(), step.from);
                ClickPicture(step.button);
            })
            .Then([&, step] { EXPECT_EQ(PageWindow().CurrentPage(), step.to) << "from " << step.from; });
    script.Then([&] { ClickPicture(ids::MultiPage); });
    script.Then([&] { ClickPicture(ids::NextPage); });
    script.Then([&] {
        // The table ended on page 1, so a NextPage that still worked in this mode would show 2
        // here.
        EXPECT_EQ(PageWindow().CurrentPage(), 1) << "no stepping in multi-page mode";
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, ClickingPageFiveOfTheGridShowsItWhole)
{
    Open();
    UserScript script;
    script.Then([&] { ClickPicture(ids::MultiPage); });
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kMultiPage);
        EXPECT_TRUE(dialog->Picture(ids::MultiPage)->GetState());
        EXPECT_EQ(Status(),
                  (std::vector<std::string>{" Total Pages: 6", " Horizontal Pages: 2", " Vertical Pages: 3"}));
        EXPECT_EQ(PageWindow().HotSpots().size(), 6u);
        // Page 5 is the first of the third row: left of page 6, below page 3.
        EXPECT_LT(Spot(5).area.Left(), Spot(6).area.Left());
        // Canvas y grows upwards, so a page lower on the screen has the smaller values.
        EXPECT_LT(Spot(5).area.Top(), Spot(3).area.Bottom());
        EXPECT_EQ(Spot(5).area.Left(), Spot(1).area.Left());
        EXPECT_TRUE(ScreenMatchesReviewedPicture(Reviewed("print_preview_multi_page")));
        ClickPage(Centre(Spot(5).area));
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kWholePage);
        // With two pages across, page 5 is the first of row 3, which is what the status line must
        // say as well.
        EXPECT_EQ(PageWindow().CurrentPage(), 5);
        EXPECT_EQ(Status(), (std::vector<std::string>{" Current Page: 5 of 6", " Horizontal Page: 1 of 2",
                                                      " Vertical Page: 3 of 3"}));
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, ClickingNearTheTopLeftOfAWholePageZoomsInThere)
{
    Open();
    // Declared outside the steps because one of them stores the value and the next compares with
    // it.
    int16_t zoomedBefore = 0;
    UserScript script;
    script.Then([&] {
        const Rectangle page = PageWindow().HotSpots().front().area;
        // Three units inside the corner: the top edge has the highest y, so going down into the
        // page means subtracting.
        ClickPage(Point(int16_t(page.Left() + 3), int16_t(page.Top() - 3)));
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kZoomed);
        EXPECT_TRUE(dialog->Picture(ids::Zoomed)->GetState());
        // A click this close to the corner may round to step 0 or step 1, in both directions.
        EXPECT_LE(PageWindow().ZoomedScroll(false), 1);
        EXPECT_LE(PageWindow().ZoomedScroll(true), 1);
        EXPECT_TRUE(PageWindow().HotSpots().empty()) << "a zoomed page is no hot spot";
        int16_t low = -1, high = -1;
        win::GetScrollRange(PageWindow().Handle(), win::SB_VERT, &low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, PrintPreviewPage::kZoomSteps);
        EXPECT_TRUE(ScreenMatchesReviewedPicture(Reviewed("print_preview_zoomed")));
        // Down the zoomed page: the scroll bar moves by one step.
        zoomedBefore = PageWindow().ZoomedScroll(true);
        win::SendMessage(PageWindow().Handle(), win::WM_VSCROLL, win::SB_LINEDOWN, 0);
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().ZoomedScroll(true), zoomedBefore + 1);
        ClickPage(Point(5, 5));  // anywhere on a zoomed page: back to the whole page
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kWholePage);
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

// Tries both ways into multi-page mode, the button and a click beside the page; with a single page
// neither may leave the whole page view.
TEST_F(PrintPreviewTest, AOnePageViewNeverShowsMultiPageMode)
{
    // Comes before Open, because the job works out its pages when it is made.
    UsePages(1, 1);
    Open();
    UserScript script;
    script.Then([&] { ClickPicture(ids::MultiPage); });
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kWholePage) << "the button";
        // The page is centred in the window, so a point this near the corner lies outside it.
        ClickPage(Point(2, 2));  // beside the page
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kWholePage) << "a click beside the page";
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, ARebuildDownToOnePageLeavesMultiPageModeAndKeepsThePageInRange)
{
    Open();
    UserScript script;
    // Two steps down a grid with two pages across lead from page 1 to 3 and then to 5.
    script.Then([&] { ClickPicture(ids::NextRow); });
    script.Then([&] { ClickPicture(ids::NextRow); });
    script.Then([&] {
        EXPECT_EQ(PageWindow().CurrentPage(), 5);
        // The new size alone changes nothing on view. The broadcast after it makes the preview
        // build a new job, which reads the size.
        UsePages(2, 2);
        BroadcastChange(frame.get(), change_codes::kPageSetupChanged);
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().TotalPages(), 4);
        EXPECT_EQ(PageWindow().CurrentPage(), 4) << "lowered to the new total";
        ClickPicture(ids::MultiPage);
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kMultiPage);
        UsePages(1, 1);
        // A different change code from the first rebuild, so both codes are shown to make the
        // pages again.
        BroadcastChange(frame.get(), change_codes::kPrinterSetup);
    });
    script.Then([&] {
        EXPECT_EQ(PageWindow().TotalPages(), 1);
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kWholePage);
        EXPECT_EQ(Status(), (std::vector<std::string>{" Current Page: 1 of 1", " Horizontal Page: 1 of 1",
                                                      " Vertical Page: 1 of 1"}));
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, PageSetupFromThePreviewRebuildsItsPages)
{
    Open();
    UserScript script;
    // This opens a second modal dialog inside the preview. The following steps run while it is
    // open and find it as the active window.
    script.Then([&] { ClickControl(*dialog, ids::PageSetup); });
    script.Then([&] {
        auto* setup = dynamic_cast<PageSetupDialog*>(Window::FromHandle(win::GetActiveWindow()));
        ASSERT_NE(setup, nullptr);
        // 50 %: the body holds twice as much each way.
        TypeInto(*setup, page_setup_ids::Scaling, "50");
    });
    // Control 1 is the standard id of the OK button.
    script.Then([&] { ClickControl(*dynamic_cast<DialogWindow*>(Window::FromHandle(win::GetActiveWindow())), 1); });
    script.Then([&] {
        // At 50 % the body is 4500 x 5700. Content of 4450 x 8500 then needs one page across and
        // (8500 + 5699) / 5700 = 2 down.
        EXPECT_EQ(PageWindow().PagesAcross(), 1);
        EXPECT_EQ(PageWindow().PagesDown(), 2);
        EXPECT_EQ(Status(), (std::vector<std::string>{" Current Page: 1 of 2", " Horizontal Page: 1 of 1",
                                                      " Vertical Page: 1 of 2"}));
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrintPreviewTest, TheHeaderFooterButtonRunsItsDialogAndMakesThePagesAgain)
{
    const PrintDialogServices saved = GetPrintDialogServices();
    // Without the dialog the button is there, disabled.
    GetPrintDialogServices().runHeaderFooterDialog = kNullEntry;
    Open();
    EXPECT_FALSE(dialog->Picture(ids::HeaderFooter)->IsButtonEnabled());
    dialog.reset();

    // Static because the lambda below captures nothing and still has to report back. They are set
    // again here because statics keep their values if the test is repeated in one run.
    static ::Window* owner = nullptr;
    static int runs = 0;
    owner = nullptr;
    runs = 0;
    GetPrintDialogServices().runHeaderFooterDialog = [](Window* window, ChangeNode*) {
        owner = window;
        ++runs;
        UsePages(1, 1);  // the pages the new header and footer leave room for
    };
    Open();
    ASSERT_TRUE(dialog->Picture(ids::HeaderFooter)->IsButtonEnabled());
    const int before = dynamic_cast<const ContentJob&>(*PageWindow().Job()).Serial();
    UserScript script;
    script.Then([&] { ClickPicture(ids::HeaderFooter); });
    script.Then([&] {
        EXPECT_EQ(runs, 1);
        // The service must be given the preview itself as the owner window, not the main window.
        EXPECT_EQ(owner, dialog.get());
        // A higher serial number proves that a new job was made, even if the page counts had
        // stayed the same.
        EXPECT_GT(dynamic_cast<const ContentJob&>(*PageWindow().Job()).Serial(), before);
        EXPECT_EQ(PageWindow().PagesAcross(), 1);
        EXPECT_EQ(PageWindow().PagesDown(), 1);
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
    GetPrintDialogServices() = saved;
}

TEST_F(PrintPreviewTest, APageSetupTooBigToPageClosesThePreviewWithItsMessage)
{
    // Elements 1000 units high: margins of three inches at the top and bottom leave a body of
    // 1500, and a scale of 200 % halves it.
    elementHeight = 1000;
    // Set before opening, at 100 %: the body of 1500 still holds the element of 1000, so the
    // preview opens normally.
    Page().topMargin = Page().bottomMargin = 3.0;
    Open();
    UserScript script;
    script.Then([&] { ClickControl(*dialog, ids::PageSetup); });
    script.Then([&] {
        auto* setup = dynamic_cast<PageSetupDialog*>(Window::FromHandle(win::GetActiveWindow()));
        ASSERT_NE(setup, nullptr);
        TypeInto(*setup, page_setup_ids::Scaling, "200");
    });
    script.Then([&] { ClickControl(*dynamic_cast<DialogWindow*>(Window::FromHandle(win::GetActiveWindow())), 1); });
    // No step closes the preview. Run returns because the rebuild with a body of 750, lower than
    // the element of 1000, ends it.
    Run(script);
    EXPECT_TRUE(dialog->TooBig());
    EXPECT_TRUE(boxes.empty()) << "told as the preview goes";
    // Destroying the dialog is what brings up the message, so the list of boxes is empty before
    // this line and holds one text after it.
    dialog.reset();
    EXPECT_EQ(boxes, std::vector<std::string>{LoadResText(ids::ImageTooBig)});
}

TEST_F(PrintPreviewTest, AJobTooBigAtOpeningClosesThePreviewAtOnce)
{
    elementHeight = 3000;  // higher than the 2850 body
    Open();
    EXPECT_TRUE(dialog->isEnded());
    UserScript script;
    // The script is empty: the dialog has already ended, so Show must return 0 without waiting for
    // any input.
    EXPECT_EQ(Run(script), 0);
    dialog.reset();
    EXPECT_EQ(boxes, std::vector<std::string>{LoadResText(ids::ImageTooBig)});
}

TEST_F(PrintPreviewTest, WithFitToPageThePreviewShowsTheFittedJobOnOnePage)
{
    // Two pages across and three down at 100 %: they fit one page at about a third.
    Page().fitToPage = 1;
    Open();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(PageWindow().TotalPages(), 1);
        EXPECT_EQ(GetPrintPageGrid().pagesAcross, 1);
        EXPECT_EQ(GetPrintPageGrid().pagesDown, 1);
        // A larger value means a smaller print. The height decides here: 8500 on a body of 2850
        // needs almost 3, while the width needs about 2.
        EXPECT_GT(Page().fitScale, 2.0) << "zoomed out";
        EXPECT_EQ(Status(), (std::vector<std::string>{" Current Page: 1 of 1", " Horizontal Page: 1 of 1",
                                                      " Vertical Page: 1 of 1"}));
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, PrintingFromThePreviewPrintsThePagesShownAndShowsThemAgain)
{
    // The run's printer writes PDF to the test's folder.
    win::PrintFileQuestions questions;
    // Answers the question for the output file from code, so no file dialog holds up the script.
    questions.askFileName = [](std::string& name) {
        name = "T:\\preview.pdf";
        return true;
    };
    win::SetPrintFileQuestions(questions);
    PrinterDevice* device = PrinterDevice::New("PDF Printer,pdf,FILE:");
    ASSERT_TRUE(PrinterDevice::IsValid(device));
    SetCurrentPrinterDevice(device);
    AdoptCurrentPrinter(CreatePrinter("Corvelle 6", *device));
    Open();
    const auto* shownJob = dynamic_cast<const ContentJob*>(PageWindow().Job());
    ASSERT_NE(shownJob, nullptr);
    // The number is kept and not just the pointer, because the job may be freed when the preview
    // makes its pages again after printing.
    const int shownSerial = shownJob->Serial();
    int printedBefore = 0;
    UserScript script;
    // Moves off page 1, so that the check after printing can tell a page that was kept from one
    // that was reset.
    script.Then([&] { ClickPicture(ids::NextPage); });
    script.Then([&] { ClickControl(*dialog, ids::Print); });
    script.Then([&] {
        auto* print = dynamic_cast<PrintDialog*>(Window::FromHandle(win::GetActiveWindow()));
        ASSERT_NE(print, nullptr) << "the Print dialog is open";
        // Read just before the click, so that pages drawn earlier for the preview are not counted
        // as printed.
        printedBefore = ContentJob::printed;
        ClickControl(*print, print_dialog_ids::kPrintButton);
    });
    script.Then([&] {
        // At least six and not exactly six, because the preview's own redrawing also goes through
        // PrintBody.
        EXPECT_EQ(ContentJob::printed - printedBefore >= 6, true) << "every page of the job shown was printed";
        const auto* job = dynamic_cast<const ContentJob*>(PageWindow().Job());
        ASSERT_NE(job, nullptr);
        EXPECT_GT(job->Serial(), shownSerial) << "the preview made its pages again";
        EXPECT_EQ(PageWindow().CurrentPage(), 2);
        EXPECT_EQ(PageWindow().GetMode(), PrintPreviewPage::kWholePage);
        EXPECT_EQ(Status(), (std::vector<std::string>{" Current Page: 2 of 6", " Horizontal Page: 2 of 2",
                                                      " Vertical Page: 1 of 3"}));
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
    const std::string text =
        testsupport::CommandOutput("pdftotext '" + (temp.Path() / "preview.pdf").string() + "' - 2>/dev/null");
    // pdftotext ends each page with a form feed, so counting them gives the number of pages in the
    // file.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 6) << "six pages";
    EXPECT_EQ(CurrentPrinter()->PagesPrinted(), 0) << "a printer object prints one document";
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    // The printer object goes before the device it was created from is dropped as the current one.
    DestroyCurrentPrinter();
    SetCurrentPrinterDevice(nullptr);
    win::SetPrintFileQuestions({});
}

TEST_F(PrintPreviewTest, CopyPictureCopiesTheCurrentPageButNotInMultiPageMode)
{
    Open();
    UserScript script;
    script.Then([&] { ClickPicture(ids::CopyPicture); });
    script.Then([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(win::IsClipboardFormatAvailable(win::CF_METAFILEPICT)) << "the page is on the clipboard";
        // The clipboard has to be open for EmptyClipboard to work, and closing it lets the preview
        // open it again.
        ASSERT_TRUE(win::OpenClipboard(frame->Handle()));
        win::EmptyClipboard();
        win::CloseClipboard();
        ClickPicture(ids::MultiPage);
    });
    script.Then([&] { ClickPicture(ids::CopyPicture); });
    script.Then([&] {
        // Exactly one box: the copy in whole page mode showed none, and the refusal in multi-page
        // mode is the first.
        EXPECT_EQ(boxes, std::vector<std::string>{LoadResText(ids::NoCopyInMultiPage)});
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, AMultiPageGridLargerThanTheWindowScrolls)
{
    UsePages(6, 6);  // cells of at least 100 pixels: more than the window holds
    Open();
    UserScript script;
    script.Then([&] { ClickPicture(ids::MultiPage); });
    script.Then([&] {
        int16_t low = -1, high = -1;
        win::GetScrollRange(PageWindow().Handle(), win::SB_VERT, &low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_GT(high, 0);
        // There is a hot spot for each of the 6 x 6 pages, including those scrolled out of view.
        ASSERT_EQ(PageWindow().HotSpots().size(), 36u);
        const int16_t topBefore = Spot(1).area.Top();
        win::SendMessage(PageWindow().Handle(), win::WM_VSCROLL, win::SB_LINEDOWN, 0);
        // A scroll bar reports the end of scrolling after its line steps, so the test sends both
        // messages before it looks at the pages.
        win::SendMessage(PageWindow().Handle(), win::WM_VSCROLL, win::SB_ENDSCROLL, 0);
        win::user::PumpUntilIdle();
        EXPECT_EQ(PageWindow().MultiPageScroll(true), PrintPreviewPage::kMultiPageUnit);
        // With y pointing up, pages that move up on the screen have a greater top value, by
        // exactly one scroll unit.
        EXPECT_EQ(Spot(1).area.Top(), topBefore + PrintPreviewPage::kMultiPageUnit) << "the pages moved up";
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, APaintMissedWhilePaintingWasOffIsMadeUpOnCode100)
{
    Open();
    UserScript script;
    script.Then([&] {
        // The order matters: painting goes off before the repaint is asked for, so the page is not
        // drawn and the window has to remember that it missed a paint.
        SetPaintEnabled(false);
        const int printedBefore = ContentJob::printed;
        PageWindow().RePaint();
        win::user::PumpUntilIdle();
        EXPECT_TRUE(PageWindow().PaintMissed());
        EXPECT_EQ(ContentJob::printed, printedBefore);
        SetPaintEnabled(true);
        // Turning painting on sets the state; this message tells the open windows about it, and
        // the preview then draws what it missed.
        BroadcastChange(frame.get(), change_codes::kPaintEnabled);
        win::user::PumpUntilIdle();
        EXPECT_FALSE(PageWindow().PaintMissed());
        EXPECT_GT(ContentJob::printed, printedBefore) << "the page was drawn again";
        ClickControl(*dialog, ids::Close);
    });
    Run(script);
}

TEST_F(PrintPreviewTest, APrinterSwitchThatMakesThePagesTooBigClosesPrintSetupAndThePreview)
{
    // Two PDF printers; the preview opens on the one at 600 dots per inch, whose body is twice
    // as high as the other's, with an element too high for the other's.
    struct Printers {
        // The setup and its undoing are tied to a local object, so the printer and the handlers
        // are put back even when an assertion leaves the test early.
        Printers()
        {
            win::gdi::RegisterPdfDriver();
            GetFrameServices().rebuildCurrentPrinter = &RebuildCurrentPrinter;
            // Stands for a user who accepts the driver's setup dialog without changing anything.
            win::SetPrinterSetupHandler(
                [](win::HWND, const char*, const char*, win::PrinterSettings&) { return true; });
        }
        ~Printers()
        {
            win::SetPrinterSetupHandler({});
            // A newly made services table supplies the default entry to put back.
            GetFrameServices().rebuildCurrentPrinter = FrameServices{}.rebuildCurrentPrinter;
            DestroyCurrentPrinter();
            SetCurrentPrinterDevice(nullptr);
        }
    } printers;
    ASSERT_TRUE(win::WriteProfileString("devices", "Draft PDF", "pdf,FILE:"));
    ASSERT_TRUE(win::WriteProfileString("devices", "Fine PDF", "pdf,FILE:"));
    ASSERT_TRUE(win::WriteProfileString("Fine PDF,FILE:", "Resolution", "600"));
    ASSERT_EQ(SwitchCurrentPrinter(PrinterDeviceText("Fine PDF"), "Corvelle 6"), PrinterResetResult::Ready);
    // Twice the 2850 of the 300 dots per inch page.
    ASSERT_EQ(Page().GetBodySize().Height(), 5700);
    // Lies between the two body heights: it fits the 5700 of "Fine PDF" but not the 2850 of "Draft
    // PDF".
    elementHeight = 4000;
    Open();
    ASSERT_FALSE(dialog->TooBig());

    UserScript script;
    script.Then([&] { ClickPicture(ids::PrintSetup); })
        .Then([&] {
            ASSERT_NE(dialog->OpenPrintSetup(), nullptr) << "the preview knows the dialog it opened";
            ClickListItem(*dialog->OpenPrintSetup(), print_setup_ids::PrinterList, "Draft PDF");
        })
        // The switch is made, the driver's setup tells the main window and the pages, now
        // too big, close the preview: Print Setup ends with the button.
        .Then([&] { ClickControl(*dialog->OpenPrintSetup(), print_setup_ids::SetupButton); })
        .Then([&] {
            // Runs only if neither dialog closed by itself. It records the failure and ends both,
            // so that Show returns and the test does not hang.
            ADD_FAILURE() << "Print Setup or the preview stayed open";
            if (PrintSetupDialog* setup = dialog->OpenPrintSetup())
                setup->EndDlg(0);
            dialog->EndDlg(0);
        });
    // The script is run by hand because Run demands that every step is used, while here the last
    // step must be left over.
    script.Start();
    (void)dialog->Show();
    EXPECT_EQ(script.Left(), 1u);
    // Drops the step still waiting, so that it cannot run once the dialog is gone.
    script.Stop();
    EXPECT_TRUE(dialog->TooBig());
    EXPECT_EQ(dialog->OpenPrintSetup(), nullptr);
    ASSERT_NE(CurrentPrinterDevice(), nullptr);
    EXPECT_EQ(CurrentPrinterDevice()->Name(), "Draft PDF");
    dialog.reset();
    EXPECT_EQ(boxes, std::vector<std::string>{LoadResText(ids::ImageTooBig)});
}

TEST_F(PrintPreviewTest, TheServiceRunsThePreviewAndHelpShowsTopic2077)
{
    ASSERT_TRUE(Provided(GetPrintDialogServices(), &PrintDialogServices::runPrintPreviewDialog));
    UserScript script;
    script.Then([&] {
        // The service makes its own dialog, so the fixture's pointer stays empty and the preview
        // is found as the active window.
        auto* shown = dynamic_cast<PrintPreviewDialog*>(Window::FromHandle(win::GetActiveWindow()));
        ASSERT_NE(shown, nullptr);
        ClickControl(*shown, ids::HelpButton);
    });
    // Escape closes the preview; without this step the service call below would not return.
    script.Then([&] { inject::PressKey(win::VK_ESCAPE); });
    script.Start();
    GetPrintDialogServices().runPrintPreviewDialog(frame.get(), frame.get());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{2077});
}

}  // namespace
}  // namespace reportdialogtest
