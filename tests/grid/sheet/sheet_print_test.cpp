// A sheet printed page by page onto the PDF printer, as the sheet print jobs do it: an
// off-screen copy of the grid on each page's canvas, its marks hidden, painted, then paged
// right and down. Read back with pdftotext and pdftoppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "draw/canvas.h"
#include "draw/pane_surface_factory.h"
#include "platform/classlib/printer.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using canvastest::Image;

std::string CellName(int32_t row, int32_t column) { return "R" + std::to_string(row) + "C" + std::to_string(column); }

// Prints a 100 x 20 sheet of 40 x 120 cells, one part of it per page.
class SheetPrintJob : public Printer {
public:
    SheetPrintJob(const std::string& output, ::Window* parent, bool wholeRows = true)
        : Printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", output.c_str()), parent_(parent),
          wholeRows_(wholeRows)
    {}

    int32_t pages = 0;
    bool offScreen = false;
    int32_t rowTitles = -1;
    int32_t widthBeforeFirst = -1;
    std::vector<std::pair<int32_t, int32_t>> corners;  // top row, left column of each page

protected:
    bool PrintPage(int16_t) override
    {
        ++pages;
        Canvas canvas(*this);
        const Rectangle body = canvas.GetBodyRect();
        sheettest::SampleSheet grid(parent_, 100, 20, EditBarParts{}, false, false, &canvas);
        grid.rowHeight = 40;
        grid.columnWidth = 120;
        grid.text = CellName;
        grid.MoveChild(body.Left(), body.Bottom(), body.Width(), body.Height(), false);
        grid.Overrides().wholeRowsOnly = wholeRows_ ? 1 : 0;
        grid.HideFocusMarks();
        grid.ScrollToTopLeft(top_, left_, false);
        offScreen = grid.IsOffScreen();
        rowTitles = grid.RowTitlesWidth();
        widthBeforeFirst = grid.ColumnsWidthBefore(left_);
        corners.emplace_back(grid.TopRow(), grid.LeftColumn());
        grid.PaintAll();
        if (grid.PageRight()) {
            left_ = grid.LeftColumn();
            return true;
        }
        left_ = 0;
        if (grid.ScrollToTopLeft(-1, 0, false) && grid.PageDown()) {
            top_ = grid.TopRow();
            return true;
        }
        return false;
    }

private:
    ::Window* parent_;
    bool wholeRows_;
    int32_t top_ = 0;
    int32_t left_ = 0;
};

class SheetPrintTest : public canvastest::CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        InstallPaneSurfaceFactory();
        parent = std::make_unique<TopAppWindow>("Print", nullptr, Dimension(200, 200));
    }
    void TearDown() override
    {
        parent.reset();
        RemovePaneSurfaceFactory();
        CanvasTest::TearDown();
    }
    std::string Run(const std::string& command)
    {
        std::string out;
        if (std::FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }

    // How often each cell name is printed in the PDF.
    std::map<std::string, int> CellsPrinted(const std::filesystem::path& pdf)
    {
        const std::string text = Run("pdftotext '" + pdf.string() + "' - 2>/dev/null");
        std::map<std::string, int> seen;
        const std::regex name("R[0-9]+C[0-9]+");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
            ++seen[it->str()];
        return seen;
    }
    bool PrintSheet(SheetPrintJob& job)
    {
        EXPECT_TRUE(job.isValid());
        RegisterCurrentPrinter(&job);
        const bool printed = job.Start();
        RegisterCurrentPrinter(nullptr);
        return printed;
    }

    std::unique_ptr<TopAppWindow> parent;
};

TEST_F(SheetPrintTest, ThePagesTogetherHoldEveryCellOnceWithoutRowTitlesOrTitleBackground)
{
    const std::filesystem::path pdf = temp_.Path() / "sheet.pdf";
    SheetPrintJob job("T:\\sheet.pdf", parent.get());
    ASSERT_TRUE(PrintSheet(job));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(job.offScreen);
    EXPECT_EQ(job.rowTitles, 0);
    EXPECT_EQ(job.widthBeforeFirst, 0);
    // Two pages across (16 whole columns of 120 fit 1950 units) and two down (67 whole rows of
    // 40 under the 17-unit title row fit 2700).
    EXPECT_EQ(job.pages, 4);
    EXPECT_EQ(job.corners, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 16}, {67, 0}, {67, 16}}));

    std::map<std::string, int> seen = CellsPrinted(pdf);
    int wrong = 0;
    for (int32_t row = 0; row < 100; ++row)
        for (int32_t column = 0; column < 20; ++column)
            if (seen[CellName(row, column)] != 1 && wrong++ < 5)
                ADD_FAILURE() << CellName(row, column) << " printed " << seen[CellName(row, column)] << " times";
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(seen.size(), 2000u);

    // Page 1 at 300 dots per inch, from the body's top-left (one inch in): the title row is
    // white, not grey; the grid lines and the frame are drawn (this test printer draws in black
    // and white).
    const Image page = canvastest::RenderPdf(pdf, temp_.Path(), 300, 300, 300, 400, 100);
    ASSERT_TRUE(page.Valid());
    EXPECT_TRUE(page.Light(60, 9));
    EXPECT_FALSE(page.Light(120, 60));
    EXPECT_TRUE(page.Dark(0, 60));
    if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
        std::filesystem::copy_file(pdf, keep / "sheet_pages.pdf", std::filesystem::copy_options::overwrite_existing);
}

TEST_F(SheetPrintTest, WithoutWholeRowsOnlyAPagesLastPartialRowIsPrintedToo)
{
    const std::filesystem::path pdf = temp_.Path() / "partial.pdf";
    SheetPrintJob job("T:\\partial.pdf", parent.get(), false);
    ASSERT_TRUE(PrintSheet(job));
    std::map<std::string, int> seen = CellsPrinted(pdf);
    // Row 67 starts 3 units above the page body's end: on the first pages in part, then again.
    EXPECT_EQ(seen["R67C0"], 2);
    EXPECT_EQ(seen["R66C0"], 1);
    EXPECT_EQ(seen["R68C0"], 1);
}

TEST_F(SheetPrintTest, PagingHelpersCutAtWholeColumnsAndRowsOffTheScreen)
{
    UseSheet(600, 400);
    canvastest::MemoryPage memory(600, 400);
    Canvas canvas(memory.Window(), false);
    sheettest::SampleSheet grid(parent.get(), 30, 20, EditBarParts{}, false, false, &canvas);
    grid.MoveChild(0, 0, 500, 300, false);
    ASSERT_TRUE(grid.IsOffScreen());
    EXPECT_EQ(grid.RowTitlesWidth(), 0);
    EXPECT_EQ(grid.TitleHeight(), 17);
    // Whole columns only (the default off the screen): 12 of 40 fit 500.
    EXPECT_EQ(grid.FittingColumnsWidth(500), 480);
    EXPECT_EQ(grid.FittingColumnsWidth(30), 0);
    EXPECT_EQ(grid.LastFittingColumn(), 11);
    EXPECT_EQ(grid.ColumnsWidthBefore(3), 120);
    EXPECT_EQ(grid.FittingRowsHeight(300), 17 + 16 * 17);
    grid.Overrides().wholeColumnsOnly = 0;
    grid.Overrides().wholeRowsOnly = 0;
    EXPECT_EQ(grid.FittingColumnsWidth(500), 500);
    EXPECT_EQ(grid.FittingRowsHeight(300), 300);
    // Paging: right to the first column that did not fit, then no more.
    EXPECT_TRUE(grid.PageRight());
    EXPECT_EQ(grid.LeftColumn(), 12);
    EXPECT_FALSE(grid.PageRight());
    EXPECT_TRUE(grid.PageDown());
    EXPECT_EQ(grid.TopRow(), 16);
    EXPECT_FALSE(grid.PageDown());
    // The title row goes when a print job asks; row titles come back likewise.
    grid.Overrides().withoutTitleRow = 1;
    grid.Overrides().withoutRowTitles = 0;
    EXPECT_EQ(grid.TitleHeight(), 0);
    EXPECT_EQ(grid.RowTitlesWidth(), 10);
}

// A preview page of a colour printer shows the text of every column in the text pen's black,
// not in the colour of the grid line drawn just before it.
TEST_F(SheetPrintTest, APreviewPageOfAColourPrinterShowsEveryColumnsTextInBlack)
{
    UseSheet(600, 400);
    setup.colorPrinter = 1;
    canvastest::MemoryPage memory(600, 400);
    Canvas canvas(memory.Window(), false);
    sheettest::SampleSheet grid(parent.get(), 4, 4, EditBarParts{}, false, false, &canvas);
    grid.rowHeight = 30;
    grid.columnWidth = 120;
    grid.text = [](int32_t, int32_t) { return std::string("WWWWWW"); };
    for (int32_t column = 0; column < 4; ++column)
        grid.titles[column] = "MMMMMM";
    grid.MoveChild(0, 0, 500, 300, false);
    grid.HideFocusMarks();
    grid.PaintAll();
    // Inside the text rectangles of the title row and the first row (the grid's top is 100
    // dots down the page) every drawn pixel is text: none may be grey.
    const int16_t top = 400 - 300;
    const int16_t titleRow = int16_t(grid.TitleHeight());
    const std::pair<int16_t, int16_t> bands[] = {{int16_t(top + 3), int16_t(top + titleRow - 2)},
                                                 {int16_t(top + titleRow + 3), int16_t(top + titleRow + 30 - 2)}};
    for (int32_t column = 0; column < 4; ++column) {
        int dark = 0;
        int grey = 0;
        for (const auto& [from, to] : bands) {
            for (int16_t y = from; y < to; ++y) {
                for (int16_t x = int16_t(column * 120 + 4); x < column * 120 + 116; ++x) {
                    const uint32_t c = memory.AtDevice(x, y);
                    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                    if (c == canvastest::kWhite)
                        continue;
                    if (r < 64 && g < 64 && b < 64)
                        ++dark;
                    else if (r == g && g == b && r > 100)
                        ++grey;
                }
            }
        }
        EXPECT_GT(dark, 20) << "column " << column;
        EXPECT_LT(grey, dark / 4) << "column " << column;
    }
}

}  // namespace
