// Bar and symbol styles drawn: every bar type and symbol shape on the headless screen (kept as
// a PNG) and on a 300 dpi PDF page through the printer's canvas; the placing of bands and of
// a symbol in a bar of odd height; thick outlines on the screen and on a printer; the pick
// grids' plain-window drawing; and the brushes a style holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "draw/brush_table.h"
#include "draw/canvas.h"
#include "draw/pen_table.h"
#include "draw/screen_surface.h"
#include "gantt/bar_style.h"
#include "gantt/symbol_style.h"
#include "platform/classlib/app.h"
#include "platform/classlib/printer.h"
#include "support/kept_pictures.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/draw/surfaces/surface_fixture.h"

namespace {

// The same drawing functions are run on a screen surface, a plain window, a page that records its
// calls and a PDF print job, and the results are checked as pixels, as call texts or as a rendered
// picture. Screen tests hand a drawing function to the board, which runs it when it is exposed, so
// pixels can be read only after the messages have been pumped. The y axis points up: a bar's y1 is
// its top edge and the larger number. The left and bottom edges belong to a bar, the right and top
// edges do not. Bar styles can hold a brush from a shared table and give it back through
// ReleaseBarStyle.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kBluePixel = 0x0000FF;
constexpr uint32_t kBlackPixel = 0x000000;

// A white frame large enough for every type and shape.
class StyleBoard : public TopAppWindow {
public:
    StyleBoard() : TopAppWindow("Styles", nullptr, Dimension(640, 440)) { ChangeBackground(Brush(Brush::White)); }
    long Expose(const ExposeEvt&) override
    {
        // An expose can come before a test has set a drawing, and calling an empty std::function
        // would throw.
        if (paint)
            paint();
        return 0;
    }
    std::function<void()> paint;
};

// Every bar type in a column of rows and every symbol shape in a grid, on any surface.
void DrawAllStyles(DrawSurface& surface, int16_t unit)
{
    for (int16_t type = 0; type <= kLastBarType; ++type) {
        for (int16_t outline = 0; outline <= 2; ++outline) {
            // The colour runs through 1 to 6 and never becomes 0.
            BarStyle style(type, outline, int16_t(type % 6 + 1));
            // Each outline has its own column, 14 units apart for bars 12 units wide. With unit 4
            // the bars start at x 8, 64 and 120 and are 48 wide.
            const int16_t x1 = int16_t(unit * (2 + 14 * outline));
            // The last type is in the lowest row and type 0 in the highest. Rows are two units
            // apart and bars one unit high, which leaves a blank unit between them.
            const int16_t top = int16_t(unit * (4 + 2 * (kLastBarType - type)) + unit);
            DrawBar(style, surface, x1, top, int16_t(x1 + 12 * unit), int16_t(top - unit));
            ReleaseBarStyle(style);
        }
    }
    for (int16_t shape = 0; shape <= kLastSymbolShape; ++shape) {
        for (int16_t outline = 0; outline <= 2; ++outline) {
            SymbolStyle style(shape, outline, int16_t(shape % 7));
            // Ten shapes stand in a row, three units apart, and each outline has a block 31 units
            // further right. With unit 4, shape 12 in the first block is centred at x 4 * (46 + 6)
            // + 4 = 212.
            const int16_t x = int16_t(unit * (46 + 3 * (shape % 10) + 31 * outline) + unit);
            const int16_t top = int16_t(unit * (4 + 3 * (3 - shape / 10)) + 2 * unit);
            // The extra 1 gives an odd number of rows, so that a symbol has a true middle row:
            // with unit 4 there are 9 rows, which makes the symbol's size 4.
            DrawSymbol(style, surface, x, top, int16_t(top - 2 * unit - 1));
        }
    }
}

class ScreenStylesTest : public surfacetest::SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        board = std::make_unique<StyleBoard>();
        surface = std::make_unique<ScreenSurface>(board.get());
    }
    void TearDown() override
    {
        // The surface was made on the board's pointer, so it goes first.
        surface.reset();
        board.reset();
        SurfaceTest::TearDown();
    }
    void Draw(std::function<void(DrawSurface&)> draw)
    {
        // The function is copied into the board, because painting happens after this call and may
        // be repeated by later exposes.
        board->paint = [this, draw] { draw(*surface); };
        board->Show();
        board->RePaint();
        win::user::PumpUntilIdle();
    }
    uint32_t At(int16_t x, int16_t y) const { return PixelAt(*board, Point(x, y)); }
    std::string Column(int16_t x, int16_t y0, int16_t y1) const
    {
        std::string column;
        // y grows upwards, so the text reads from the bottom of the column to its top.
        for (int16_t y = y0; y <= y1; ++y)
            column += At(x, y) == kWhite ? '.' : '#';
        return column;
    }
    std::string RowOf(int16_t y, int16_t x0, int16_t x1) const { return Row(*board, y, x0, x1); }

    std::unique_ptr<StyleBoard> board;
    std::unique_ptr<ScreenSurface> surface;
};

TEST_F(ScreenStylesTest, EveryBarTypeAndSymbolShapeDrawsOnTheScreen)
{
    Draw([](DrawSurface& s) { DrawAllStyles(s, 4); });
    const std::filesystem::path keep = testsupport::KeptPictureFolder();
    // A picture is kept only when a folder for it is given; the checks below do not depend on it.
    if (!keep.empty()) {
        EXPECT_TRUE(App::SaveScreenAsPng((keep / "gantt_styles_screen.png").string().c_str()));
    }
    for (int16_t type = 0; type <= kLastBarType; ++type) {
        // This repeats the placing in DrawAllStyles with unit 4 and has to change along with it.
        // Only the first outline's column, x 8 to 55, is counted.
        const int16_t top = int16_t(4 * (4 + 2 * (kLastBarType - type)) + 4);
        int marked = 0;
        for (int16_t y = int16_t(top - 4); y < top; ++y)
            for (int16_t x = 8; x < 56; ++x)
                marked += At(x, y) != kWhite ? 1 : 0;
        if (type == 0)
            EXPECT_EQ(marked, 0) << "type 0 draws nothing";
        else
            EXPECT_GT(marked, 0) << "type " << type;
    }
    for (int16_t shape = 0; shape <= kLastSymbolShape; ++shape) {
        // The centre is that of the first outline's block. Neighbours are 12 pixels apart and
        // reach 4 to each side, so a window of 5 to each side catches nothing of them, which the
        // check on the empty shape 0 needs.
        const int16_t x = int16_t(4 * (46 + 3 * (shape % 10)) + 4);
        const int16_t top = int16_t(4 * (4 + 3 * (3 - shape / 10)) + 8);
        int marked = 0;
        for (int16_t y = int16_t(top - 9); y <= top; ++y)
            for (int16_t dx = -5; dx <= 5; ++dx)
                marked += At(int16_t(x + dx), y) != kWhite ? 1 : 0;
        if (shape == 0)
            EXPECT_EQ(marked, 0) << "shape 0 draws nothing";
        else
            EXPECT_GT(marked, 0) << "shape " << shape;
    }
}

TEST_F(ScreenStylesTest, FullBarsAreFilledAndFramedInTheirOutline)
{
    Draw([](DrawSurface& s) {
        BarStyle solid(2, kStyleOutlineThin, 6);
        DrawBar(solid, s, 10, 40, 50, 20);
        BarStyle black(2, kStyleOutlineBlack, 6);
        DrawBar(black, s, 60, 40, 100, 20);
        BarStyle thick(1, kStyleOutlineThick, 2);
        DrawBar(thick, s, 110, 40, 150, 20);
    });
    EXPECT_EQ(At(30, 30), kBluePixel);
    // This and the next check take opposite corners: x 10 to 49 and y 20 to 39 are the pixels that
    // belong to the bar.
    EXPECT_EQ(At(10, 20), kBluePixel);
    EXPECT_EQ(At(49, 39), kBluePixel);
    EXPECT_EQ(At(30, 40), kWhite) << "y1 is the top edge, outside";
    EXPECT_EQ(At(50, 30), kWhite) << "x2 is the right edge, outside";
    EXPECT_EQ(At(30, 19), kWhite);
    EXPECT_EQ(At(60, 30), kBlackPixel);
    EXPECT_EQ(At(80, 39), kBlackPixel);
    // The black frame is one pixel wide, and the fill keeps the style's colour.
    EXPECT_EQ(At(61, 30), kBluePixel);
    EXPECT_EQ(RowOf(30, 108, 114), "..##...") << "a thick frame is two units, then the blank fill";
    EXPECT_EQ(At(110, 30), kRedPixel);
    EXPECT_EQ(At(111, 30), kRedPixel);
    // Upwards from row 18: two rows outside, the frame at 20 and 21, sixteen blank rows, the frame
    // at 38 and 39, and three rows outside.
    EXPECT_EQ(Column(130, 18, 42), "..##" + std::string(16, '.') + "##...");
}

TEST_F(ScreenStylesTest, BandsSitAtTheTopTheMiddleOrTheBottom)
{
    Draw([](DrawSurface& s) {
        BarStyle top(12, kStyleOutlineThin, 2);
        DrawBar(top, s, 10, 40, 30, 20);
        BarStyle bottom(14, kStyleOutlineThin, 2);
        DrawBar(bottom, s, 40, 40, 60, 20);
        BarStyle middleEven(13, kStyleOutlineThick, 2);
        DrawBar(middleEven, s, 70, 40, 90, 20);
        // The top edge is 41 instead of 40, so y1 + y2 is 61 and the middle falls between two
        // rows. The band then takes rows 30 and 31.
        BarStyle middleOdd(13, kStyleOutlineThick, 2);
        DrawBar(middleOdd, s, 100, 41, 120, 20);
    });
    EXPECT_EQ(Column(20, 18, 42), std::string(21, '.') + "#...") << "row 39, just below the top";
    EXPECT_EQ(Column(50, 18, 42), "..#" + std::string(22, '.'));
    EXPECT_EQ(Column(80, 26, 34), "...##....") << "rows 29 and 30 for y1 + y2 = 60";
    EXPECT_EQ(Column(110, 26, 34), "....##...") << "one higher for an odd total";
}

TEST_F(ScreenStylesTest, ASymbolInABarOfOddHeightIsCentredOnItsMiddleRow)
{
    // A bar from row 100 up to the top edge 111: 11 rows, the middle one 105.
    Draw([](DrawSurface& s) {
        SymbolStyle square(15, kStyleOutlineThin, 6);
        DrawSymbol(square, s, 100, 111, 100);
    });
    EXPECT_EQ(SymbolCentre(111, 100), 105);
    EXPECT_EQ(SymbolSize(111, 100), 5);
    // Size 5 to each side of row 105 covers rows 100 to 110, exactly the bar's 11 rows; row 111 is
    // the top edge and stays blank.
    EXPECT_EQ(Column(100, 98, 112), ".." + std::string(11, '#') + "..");
    EXPECT_EQ(RowOf(105, 93, 107), ".." + std::string(11, '#') + "..");
    EXPECT_EQ(At(100, 105), kBluePixel);
}

TEST_F(ScreenStylesTest, AThickHollowDiamondHasATwoUnitBorderAndAWhiteInside)
{
    Draw([](DrawSurface& s) {
        SymbolStyle thick(25, kStyleOutlineThick, 2);
        DrawSymbol(thick, s, 100, 121, 100);
        SymbolStyle black(25, kStyleOutlineBlack, 2);
        DrawSymbol(black, s, 200, 121, 100);
    });
    // Centre row 110, size 10: the border runs from x 90 inwards.
    EXPECT_EQ(At(90, 110), kRedPixel);
    EXPECT_EQ(At(91, 110), kRedPixel);
    EXPECT_EQ(At(92, 110), kWhite);
    EXPECT_EQ(At(100, 110), kWhite);
    EXPECT_EQ(At(89, 110), kWhite) << "outside";
    EXPECT_EQ(At(190, 110), kBlackPixel);
    EXPECT_EQ(At(191, 110), kWhite) << "a black outline uses no colour";
    // The whole box around the diamond, with a margin, is searched, since single pixels would not
    // show red left elsewhere by the fill or the border.
    for (int16_t y = 100; y <= 121; ++y)
        for (int16_t x = 188; x <= 212; ++x)
            ASSERT_NE(At(x, y), kRedPixel) << x << "," << y;
}

TEST_F(ScreenStylesTest, OnAPlainWindowTheSameFiguresAreDrawn)
{
    // Here the board is drawn on directly, without the screen surface, and a bar is given by two
    // corner points instead of four numbers.
    board->paint = [this] {
        BarStyle thick(1, kStyleOutlineThick, 2);
        DrawBarOnWindow(thick, *board, Point(10, 40), Point(50, 20));
        BarStyle band(13, kStyleOutlineThin, 6);
        DrawBarOnWindow(band, *board, Point(60, 40), Point(80, 20));
        SymbolStyle square(5, kStyleOutlineThick, 2);
        DrawSymbolOnWindow(square, *board, 100, 111, 100);
        ReleaseBarStyle(thick);
    };
    board->Show();
    board->RePaint();
    win::user::PumpUntilIdle();
    EXPECT_EQ(RowOf(30, 8, 14), "..##...");
    EXPECT_EQ(Column(70, 28, 32), "..#..");
    // The outer square is at x 95 and 105, the inner one at 96 and 104, with seven white pixels
    // between them.
    EXPECT_EQ(RowOf(105, 93, 107), "..##.......##..") << "outlined at 5 and 4, white inside";
    EXPECT_EQ(At(100, 105), kWhite);
}

TEST_F(ScreenStylesTest, AStyleHoldsOneUseOfItsPatternBrushAndGivesItBack)
{
    BarStyle hatched(3, kStyleOutlineThin, 6);
    PrepareBarStyle(hatched);
    // Pattern brushes are numbered from kFirstPatternBrush up; solid fills use the lower, standard
    // ones.
    ASSERT_GE(hatched.fillBrush, kFirstPatternBrush);
    EXPECT_EQ(GetBrushPattern(hatched.fillBrush), kPatternDiagonal1);
    EXPECT_EQ(hatched.outlineBrush, ColorChoiceToBrushIndex(6));
    // The index is remembered because the style replaces it when its colour changes.
    const int16_t brush = hatched.fillBrush;
    SetBarStyleColour(hatched, 2);
    EXPECT_EQ(GetBrushColorChoice(hatched.fillBrush), 2);
    // The freed entry may be taken again at once for the new colour, so being in use is no failure
    // in itself. Only an entry that is in use and still has colour 6 would mean that the old brush
    // was kept.
    EXPECT_FALSE(TheBrushTable()->Entry(brush)->InUse() && GetBrushColorChoice(brush) == 6)
        << "the blue brush was given back";
    // The copy starts without a brush, so the single use held by the original is not given back
    // twice.
    BarStyle copy = hatched;
    EXPECT_EQ(copy.fillBrush, 0) << "a copy derives its own";
    // A type that draws nothing holds no brush. The colour survives the change, as the solid type
    // set next shows by using colour 2 again.
    SetBarStyleType(hatched, 0);
    EXPECT_EQ(hatched.fillBrush, 0);
    SetBarStyleType(hatched, 2);
    EXPECT_EQ(hatched.fillBrush, ColorChoiceToBrushIndex(2)) << "solid: the standard brush";
    // Colour 3 does not reach the outline: a black outline takes the black brush whatever the
    // style's colour.
    BarStyle blackOutline(4, kStyleOutlineBlack, 3);
    PrepareBarStyle(blackOutline);
    EXPECT_EQ(blackOutline.outlineBrush, kBlackBrush);
    ReleaseBarStyle(blackOutline);
    ReleaseBarStyle(hatched);
}

TEST(SymbolOutline, EachShapeIsItsPolylineAroundTheCentre)
{
    const Point c(50, 50);
    auto text = [](const std::vector<Point>& points) {
        std::string out;
        for (const Point& p : points)
            out += surfacetest::Text(p);
        return out;
    };
    EXPECT_EQ(text(SymbolOutline(0, c, 4)), "");
    // Each outline ends at the point it started from, so a triangle has four points and a diamond
    // five.
    EXPECT_EQ(text(SymbolOutline(1, c, 4)), "(46,46)(46,54)(54,50)(46,46)");
    EXPECT_EQ(text(SymbolOutline(11, c, 4)), text(SymbolOutline(1, c, 4)));
    EXPECT_EQ(text(SymbolOutline(25, c, 2)), "(48,50)(50,52)(52,50)(50,48)(48,50)");
    EXPECT_EQ(text(SymbolOutline(35, c, 2)), text(SymbolOutline(25, c, 2)));
    // A bare line is closed as well, by going back over itself.
    EXPECT_EQ(text(SymbolOutline(10, c, 3)), "(50,47)(50,53)(50,47)");
    EXPECT_EQ(text(SymbolOutline(30, c, 1)), "(51,49)(50,50)(51,51)(50,50)(51,49)");
    EXPECT_EQ(text(SymbolOutline(40, c, 1)), "(49,49)(49,51)(51,51)(51,49)(49,49)") << "not listed: a square";
    // Numbers below the list get the same square as numbers above it.
    EXPECT_EQ(text(SymbolOutline(-4, c, 1)), text(SymbolOutline(5, c, 1)));
}

// A page surface that writes down its calls, standing for a 300 dpi printer.
class PrinterStylesTest : public surfacetest::SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        page = std::make_unique<surfacetest::TestPage>(frame.get());
    }
    void TearDown() override
    {
        // The page was made on the base fixture's frame and so has to go before it.
        page.reset();
        SurfaceTest::TearDown();
    }
    int Count(const std::string& prefix) const
    {
        int count = 0;
        for (const std::string& call : page->calls)
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    std::unique_ptr<surfacetest::TestPage> page;
};

TEST_F(PrinterStylesTest, AThickFrameIsDrawnSixTimesAt300Dpi)
{
    BarStyle thick(2, kStyleOutlineThick, 2);
    // Each inset moves the corner in by one and takes two off both sides, from 100x60 down to
    // 90x50 in the sixth frame. The closing CoverRectangle has the full size of the bar.
    DrawBar(thick, *page, 10, 80, 110, 20);
    // One fill, then six frames, each inset one more unit.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"PaintRectangle[10,20 100x60]", "PaintRectangle[10,20 100x60]",
                                                     "PaintRectangle[11,21 98x58]", "PaintRectangle[12,22 96x56]",
                                                     "PaintRectangle[13,23 94x54]", "PaintRectangle[14,24 92x52]",
                                                     "PaintRectangle[15,25 90x50]", "CoverRectangle[10,20 100x60]"}));
    ReleaseBarStyle(thick);
}

TEST_F(PrinterStylesTest, AThickHollowSymbolsOutlineIsDrawnFourTimesAt300Dpi)
{
    SymbolStyle thick(5, kStyleOutlineThick, 2);
    DrawSymbol(thick, *page, 100, 161, 100);  // centre 130, size 30
    // White at sizes 28 down to 0, then the colour at sizes 27 to 30.
    EXPECT_EQ(Count("MoveTo"), 29 + 4);
    // The last four passes make five calls each, beginning with a MoveTo, which is why every fifth
    // entry is looked at. Sizes 27 to 30 around (100,130) start at (73,103), (72,102), (71,101)
    // and (70,100).
    std::vector<std::string> coloured(page->calls.end() - 4 * 5, page->calls.end());
    EXPECT_EQ(coloured[0], "MoveTo(73,103)");
    EXPECT_EQ(coloured[5], "MoveTo(72,102)");
    EXPECT_EQ(coloured[10], "MoveTo(71,101)");
    EXPECT_EQ(coloured[15], "MoveTo(70,100)");
    EXPECT_NE(
        std::find(page->calls.begin(), page->calls.end(), "CoverPolygon(70,100)(70,160)(130,160)(130,100)(70,100)"),
        page->calls.end());
}

TEST_F(PrinterStylesTest, BandsAreLinesOnPrinters)
{
    BarStyle dotted(7, kStyleOutlineThin, 3);
    // 41 + 20 = 61 puts the band on rows 30 and 31, the same rows the screen gives for an odd
    // total.
    DrawBar(dotted, *page, 10, 41, 60, 20);
    // One line for each row of the band, both ends included.
    EXPECT_EQ(Count("MoveTo"), 2);
    EXPECT_EQ(Count("PaintRectangle"), 0);
    EXPECT_EQ(page->calls[0], "MoveTo(10,30)");
    EXPECT_EQ(page->calls[2], "MoveTo(10,31)");
    ReleaseBarStyle(dotted);
}

// A one-page print job whose page is drawn through a canvas on it.
class CanvasJob : public Printer {
public:
    CanvasJob(const std::string& output, std::function<void(Canvas&)> draw)
        : Printer(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", output.c_str()), draw_(std::move(draw))
    {}

protected:
    bool PrintPage(int16_t) override
    {
        // The canvas lives only while this page is drawn, and returning false ends the job after
        // it.
        Canvas canvas(*this);
        draw_(canvas);
        return false;
    }

private:
    std::function<void(Canvas&)> draw_;
};

class PdfStylesTest : public canvastest::CanvasTest {};

TEST_F(PdfStylesTest, EveryBarTypeAndSymbolShapePrintsOnA300DpiPage)
{
    // At 300 dots to the inch this is a sheet of 8.5 by 11 inches.
    UseSheet(2550, 3300);
    setup.colorPrinter = 1;
    const std::filesystem::path pdf = temp_.Path() / "styles.pdf";
    int16_t pageHeight = 0;
    {
        // The job writes to drive T: and the file is looked for in the temporary folder, so that
        // drive has to stand for the folder. The enclosing block destroys the job before the file
        // is read.
        CanvasJob job("T:\\styles.pdf", [](Canvas& canvas) {
            DrawAllStyles(canvas, 12);
            BarStyle thick(1, kStyleOutlineThick, 2);
            DrawBar(thick, canvas, 200, 2400, 800, 2200);
            SymbolStyle hollow(5, kStyleOutlineThick, 6);
            DrawSymbol(hollow, canvas, 1200, 2461, 2200);
            ReleaseBarStyle(thick);
        });
        ASSERT_TRUE(job.isValid());
        RegisterCurrentPrinter(&job);
        // The height is kept for later: the page counts y from the bottom and the rendered picture
        // from the top, so the rows to render are found by subtracting from it.
        pageHeight = job.PageSize().Height();
        EXPECT_TRUE(job.Start());
        // The registration is a plain pointer to a local object and is cleared before the job
        // goes.
        RegisterCurrentPrinter(nullptr);
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::filesystem::path keep = testsupport::KeptPictureFolder();
    if (!keep.empty())
        std::filesystem::copy_file(pdf, keep / "gantt_styles_300dpi.pdf",
                                   std::filesystem::copy_options::overwrite_existing);

    // The thick frame: six dots of red from the left edge at x 200, then the blank fill.
    const canvastest::Image bar = canvastest::RenderPdf(pdf, temp_.Path(), 300, 190, pageHeight - 2300 - 1, 30, 3);
    ASSERT_TRUE(bar.Valid());
    std::string row;
    for (int x = 0; x < bar.width; ++x)
        row += bar.Light(x, 1) ? '.' : '#';
    // The picture starts at x 190, so character 8 is x 198: two blank dots, the frame from 200 to
    // 205, then two dots of the fill.
    EXPECT_EQ(row.substr(8, 10), "..######..");

    // The hollow square (centre 2330, size 130): four dots of blue from x 1070, white inside.
    const canvastest::Image symbol = canvastest::RenderPdf(pdf, temp_.Path(), 300, 1060, pageHeight - 2330 - 1, 20, 3);
    ASSERT_TRUE(symbol.Valid());
    row.clear();
    for (int x = 0; x < symbol.width; ++x)
        row += symbol.Light(x, 1) ? '.' : '#';
    // The picture starts at x 1060, so character 8 is x 1068. The left side lies at 1200 - 130 =
    // 1070, and the outline covers 1070 to 1073.
    EXPECT_EQ(row.substr(8, 8), "..####..");
}

}  // namespace
