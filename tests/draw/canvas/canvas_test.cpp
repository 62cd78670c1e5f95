// The page canvas drawn onto memory bitmaps: the scaling of preview pages, and the printer's
// rules for lines, colours, boxes, pattern fills and covered areas on a canvas whose target
// is taken as the printer's.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/canvas.h"
#include "draw/color_choice.h"
#include "draw/font_pool.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/draw/fonts_pictures/font_fixture.h"
#include "tests/draw/fonts_pictures/picture_fixture.h"
#include "draw/dib_picture.h"

namespace {

using namespace canvastest;

class PageCanvasTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        UseSheet(200, 100);
    }
    // A canvas on the page that follows the printer's rules.
    std::unique_ptr<Canvas> PrinterCanvas(MemoryPage& page)
    {
        auto canvas = std::make_unique<Canvas>(nullptr, false);
        canvas->ChangeTarget(page.Window(), true);
        return canvas;
    }
    // How many pixels of a column are of the colour.
    static int CountInColumn(const MemoryPage& page, int16_t x, int16_t y0, int16_t y1, uint32_t color)
    {
        int n = 0;
        for (int16_t y = y0; y <= y1; ++y)
            n += page.At(x, y) == color ? 1 : 0;
        return n;
    }
};

TEST_F(PageCanvasTest, PreviewMapsViewUnitsByScaleOriginAndShift)
{
    MemoryPage page(200, 100);
    setup.leftMargin = 0.1;  // 30 dots
    setup.bottomMargin = 0.1;
    Canvas canvas(page.Window(), false);
    EXPECT_FALSE(canvas.IsPrinter());
    EXPECT_EQ(canvas.SurfaceKind(), kCanvasSurface);
    canvas.SetScale(0.5);
    canvas.SetShift(Point(10, 5));
    EXPECT_EQ(canvas.GetOrigin(), Point(30, 30));
    canvas.ChangeBrushByIndex(kRedBrush);
    canvas.PaintRectangle(Rectangle(20, 10, 40, 20), Fill);
    // Left (20 + 30) x 0.5 + 10 = 35, bottom (10 + 30) x 0.5 + 5 = 25; right 55, top 35.
    ExpectPixels(
        page, {{35, 25, kRed}, {54, 34, kRed}, {34, 30, kWhite}, {55, 30, kWhite}, {40, 24, kWhite}, {40, 35, kWhite}});
}

TEST_F(PageCanvasTest, AFlatRectangleStillPaintsOneRow)
{
    MemoryPage page(200, 100);
    Canvas canvas(page.Window(), false);
    canvas.ChangeBrushByIndex(kRedBrush);
    canvas.PaintRectangle(Rectangle(10, 40, 20, 0), Fill);
    EXPECT_EQ(page.Row(40, 8, 31), "..####################..");
    EXPECT_EQ(page.At(15, 41), kWhite);
}

TEST_F(PageCanvasTest, PageSizesFitAndCentre)
{
    UseSheet(800, 1000);
    setup.leftMargin = setup.rightMargin = 0.5;  // 150 dots each
    MemoryPage page(400, 300);
    Canvas canvas(page.Window(), false);
    canvas.FitScale(Dimension(400, 300));
    EXPECT_DOUBLE_EQ(canvas.GetScale(), 0.3);
    EXPECT_EQ(canvas.GetPageSize(), Dimension(240, 300));
    EXPECT_EQ(canvas.GetBodySize(), Dimension(150, 300));  // (800 - 300) x 0.3
    EXPECT_EQ(canvas.GetBodyRect(), Rectangle(0, 0, 500, 1000));
    canvas.CentrePage(Rectangle(0, 0, 400, 300));
    EXPECT_EQ(canvas.GetShift(), Point(80, 0));
    EXPECT_EQ(canvas.GetPageDeviceRect(), Rectangle(80, 0, 240, 300));
    // The odd half rounds toward zero.
    canvas.CentrePage(Rectangle(-1, 3, 245, 305));
    EXPECT_EQ(canvas.GetShift(), Point(1, 5));
}

TEST_F(PageCanvasTest, RectanglesTouchingTheCanvasAreVisible)
{
    MemoryPage page(100, 80);
    Canvas preview(page.Window(), false);
    EXPECT_TRUE(preview.IsRectVisible(Rectangle(100, 10, 5, 5)));  // touches the right edge
    EXPECT_TRUE(preview.IsRectVisible(Rectangle(-5, 80, 5, 5)));   // touches the top-left corner
    EXPECT_FALSE(preview.IsRectVisible(Rectangle(101, 10, 5, 5)));
    EXPECT_FALSE(preview.IsRectVisible(Rectangle(10, -20, 5, 5)));
    auto printer = PrinterCanvas(page);
    EXPECT_TRUE(printer->IsRectVisible(Rectangle(5000, 5000, 5, 5)));
}

TEST_F(PageCanvasTest, LinesRunFromTheCurrentDevicePoint)
{
    MemoryPage page(200, 100);
    Canvas canvas(page.Window(), false);
    canvas.SetScale(2.0);
    canvas.ChangePenByIndex(kRedPen);
    EXPECT_EQ(canvas.MoveTo(Point(5, 10)), Point(0, 0));
    canvas.LineTo(Point(20, 10));
    EXPECT_EQ(canvas.MoveTo(Point(30, 30)), Point(40, 20));  // the previous point, in device units
    ExpectPixels(page, {{10, 20, kRed}, {39, 20, kRed}, {40, 20, kWhite}, {9, 20, kWhite}});
}

TEST_F(PageCanvasTest, AWideColouredLineOnABlackAndWhitePrinterIsBlackAtPrinterWidth)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    const int16_t wideRed = AcquirePen(win::PS_SOLID, 2, Color(255, 0, 0), false);
    ASSERT_GE(wideRed, kFirstCustomPen);
    canvas->ChangePenByIndex(wideRed);
    canvas->MoveTo(Point(10, 50));
    canvas->LineTo(Point(150, 50));
    // 2 x 300 / 100 = 6 device rows, all black; nothing red.
    EXPECT_EQ(CountInColumn(page, 80, 30, 70, kBlack), 6);
    EXPECT_EQ(CountInColumn(page, 80, 30, 70, kRed), 0);
    // The substitute was given back: the canvas draws with the table's pen again.
    EXPECT_EQ(page.Window()->GetPen(), canvas->GetPen(wideRed));

    // On a colour printer the colour stays.
    page.Clear();
    setup.colorPrinter = 1;
    canvas->MoveTo(Point(10, 50));
    canvas->LineTo(Point(150, 50));
    EXPECT_EQ(CountInColumn(page, 80, 30, 70, kRed), 6);
    ReleasePen(wideRed, false);
}

TEST_F(PageCanvasTest, NullPensDrawNothingOnAPrinter)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    const int16_t wideNull = AcquirePen(win::PS_NULL, 3, Color(255, 0, 0), false);
    ASSERT_GE(wideNull, kFirstCustomPen);
    for (const int16_t pen : {int16_t(13), wideNull}) {  // the standard null pen and a wide one
        SCOPED_TRACE(pen);
        page.Clear();
        canvas->ChangePenByIndex(pen);
        canvas->MoveTo(Point(10, 50));
        canvas->LineTo(Point(150, 50));
        EXPECT_EQ(CountInColumn(page, 80, 0, 99, kWhite), 100);
        // The line still ends where it was drawn to: the next one starts there.
        canvas->ChangePenByIndex(kBlackPenIndex);
        canvas->LineTo(Point(150, 80));
        EXPECT_EQ(CountInColumn(page, 150, 55, 75, kBlack), 21);
    }
    ReleasePen(wideNull, false);
}

TEST_F(PageCanvasTest, StyledLinesOnAPrinterAreDashesAtPrinterScale)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    const int16_t dotted = AcquirePen(win::PS_DOT, 1, Color(0, 0, 0), false);
    canvas->ChangePenByIndex(dotted);
    canvas->MoveTo(Point(10, 50));
    canvas->LineTo(Point(190, 50));
    // Dots of 2 and gaps of 3 at 300 percent: runs of about 6 with gaps of about 9.
    const std::string row = page.Row(50, 10, 189);
    int runs = 0;
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == '#' && (i == 0 || row[i - 1] == '.'))
            ++runs;
    EXPECT_EQ(runs, 12) << row;
    EXPECT_EQ(row.substr(0, 14), "########......") << "dots and gaps of the wide pen";
    ReleasePen(dotted, false);
}

TEST_F(PageCanvasTest, LinesGoAroundCoveredAreasOnAPrinter)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    canvas->SetAvoidCovered(true);
    EXPECT_FALSE(canvas->AvoidsCovered()) << "nothing is stored before the list of covered areas exists";
    canvas->ResetCoverage();
    canvas->CoverRectangle(Rectangle(40, 30, 20, 40));
    canvas->SetAvoidCovered(true);
    EXPECT_TRUE(canvas->AvoidsCovered());
    canvas->ChangePenByIndex(kBlackPenIndex);
    canvas->MoveTo(Point(10, 50));
    canvas->LineTo(Point(90, 50));
    EXPECT_EQ(page.Row(50, 8, 91),
              "..##############################....................##############################..");
    // A line that ends inside the box stops at its edge; one wholly inside draws nothing.
    canvas->MoveTo(Point(10, 60));
    canvas->LineTo(Point(50, 60));
    EXPECT_EQ(page.Row(60, 38, 42), "##...");
    canvas->MoveTo(Point(45, 40));
    canvas->LineTo(Point(55, 40));
    EXPECT_EQ(page.Row(40, 40, 60), std::string(21, '.'));
    // The box is widened by one unit at top and bottom: a line along its top edge is covered.
    canvas->MoveTo(Point(45, 70));
    canvas->LineTo(Point(55, 70));
    EXPECT_EQ(page.Row(70, 44, 56), std::string(13, '.'));
    // Drawn line objects go around the box too.
    canvas->DrawLine(LineObject(Point(10, 45), Point(90, 45), Pen(Color(0, 0, 255))));
    EXPECT_EQ(page.At(20, 45), kBlue);
    EXPECT_EQ(page.At(50, 45), kWhite);
    // ResetCoverage starts a new list: the same line is whole again.
    canvas->ResetCoverage();
    canvas->MoveTo(Point(10, 50));
    canvas->LineTo(Point(90, 50));
    EXPECT_EQ(page.At(50, 50), kBlack);
}

TEST_F(PageCanvasTest, CoverageBelongsToPrinterCanvasesOnly)
{
    MemoryPage page(200, 100);
    Canvas preview(page.Window(), false);
    preview.ResetCoverage();
    EXPECT_EQ(preview.Coverage(), nullptr);
    preview.CoverRectangle(Rectangle(40, 30, 20, 40));
    preview.SetAvoidCovered(true);
    preview.ChangePenByIndex(kBlackPenIndex);
    preview.MoveTo(Point(10, 50));
    preview.LineTo(Point(90, 50));
    EXPECT_EQ(page.At(50, 50), kBlack);
}

TEST_F(PageCanvasTest, CoveredPolygonsAreTransformedInTheCallersArray)
{
    MemoryPage page(200, 100);
    setup.leftMargin = 0.1;  // origin x 30 on the printer
    auto canvas = PrinterCanvas(page);
    canvas->ResetCoverage();
    Point diamond[] = {Point(20, 70), Point(40, 50), Point(20, 30), Point(0, 50)};
    canvas->CoverPolygon(diamond, 4);
    EXPECT_EQ(diamond[0], Point(50, 70));
    EXPECT_EQ(canvas->Coverage()->PolygonCount(), 1);
    canvas->SetAvoidCovered(true);
    canvas->MoveTo(Point(-20, 50));
    canvas->LineTo(Point(60, 50));
    ExpectPixels(page, {{20, 50, kBlack}, {50, 50, kWhite}, {80, 50, kBlack}});
}

TEST_F(PageCanvasTest, PrinterTextColour)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    canvas->ChangePenByIndex(kRedPen);
    auto countRed = [&] {
        int red = 0;
        int black = 0;
        for (int16_t y = 0; y < 100; ++y)
            for (int16_t x = 0; x < 200; ++x) {
                red += page.At(x, y) == kRed ? 1 : 0;
                black += page.At(x, y) == kBlack ? 1 : 0;
            }
        return std::pair<int, int>(red, black);
    };
    canvas->TextPrintInRect(String("MMMM"), Point(10, 20), Dimension(150, 60), kAlignLeft, kAlignBottom, false);
    const auto [redOnMono, blackOnMono] = countRed();
    EXPECT_EQ(redOnMono, 0);
    EXPECT_GT(blackOnMono, 20);
    // Text on a printer is always transparent: the rectangle is not filled.
    EXPECT_EQ(page.At(150, 70), kWhite);

    page.Clear();
    setup.colorPrinter = 1;
    canvas->TextPrintInRect(String("MMMM"), Point(10, 20), Dimension(150, 60), kAlignLeft, kAlignBottom, false);
    const auto [redOnColour, blackOnColour] = countRed();
    EXPECT_GT(redOnColour, 20);
    EXPECT_EQ(blackOnColour, 0);
    // The colour goes back to black after the text.
    EXPECT_EQ(page.Window()->GetTextColor(), Color::Black());
}

TEST_F(PageCanvasTest, PrinterBoxesOutlinesAndMappedFills)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    setup.colorPrinter = 1;
    canvas->ChangeBrushByIndex(kRedBrush);
    canvas->PaintRectangle(Rectangle(10, 10, 30, 30), Fill);
    EXPECT_EQ(page.At(20, 20), kRed);
    canvas->PaintRectangle(Rectangle(60, 10, 30, 30), Outline);
    EXPECT_EQ(page.At(60, 20), kRed);  // the outline in the pen nearest to the brush
    EXPECT_EQ(page.At(75, 25), kWhite);
    // Map Colors To Black: the fill and the outline are black.
    setup.mapColorsToBlack = 1;
    canvas->PaintRectangle(Rectangle(110, 10, 30, 30), Fill);
    EXPECT_EQ(page.At(120, 20), kBlack);
    canvas->PaintRectangle(Rectangle(160, 10, 30, 30), Outline);
    EXPECT_EQ(page.At(160, 20), kBlack);
    EXPECT_EQ(page.At(175, 25), kWhite);
}

TEST_F(PageCanvasTest, PatternBrushesAreHatchedOnAPrinter)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    const int16_t pattern = AcquirePatternBrush(kPatternThinHatch, kColorRed, false);
    ASSERT_GE(pattern, kFirstPatternBrush);
    canvas->ChangeBrushByIndex(kBlueBrush);
    const Brush selected = page.Window()->GetBrush();
    canvas->ChangeBrushByIndex(pattern);
    EXPECT_EQ(page.Window()->GetBrush(), selected) << "the pattern brush is not selected on a printer";
    EXPECT_EQ(canvas->BrushIndex(), pattern);
    canvas->PaintRectangle(Rectangle(0, 0, 50, 20), Fill);
    // Vertical lines a twenty-fifth of an inch (12 dots) apart, in black on this printer.
    EXPECT_EQ(page.Row(10, 0, 49), ".............#............#............#..........");
    EXPECT_EQ(page.At(13, 10), kBlack);
    setup.colorPrinter = 1;
    page.Clear();
    canvas->PaintRectangle(Rectangle(0, 0, 50, 20), Fill);
    EXPECT_EQ(page.At(26, 10), kRed);
    ReleaseBrush(pattern, false);

    // A preview selects the pattern brush itself.
    Canvas preview(page.Window(), false);
    const int16_t again = AcquirePatternBrush(kPatternThinHatch, kColorRed, false);
    preview.ChangeBrushByIndex(again);
    EXPECT_EQ(page.Window()->GetBrush(), preview.GetBrush(again));
    ReleaseBrush(again, false);
}

TEST_F(PageCanvasTest, ClipRectLimitsGraphicsAndEraseDrawsUnclipped)
{
    MemoryPage page(200, 100);
    auto canvas = PrinterCanvas(page);
    canvas->SetClipRect(Rectangle(40, 20, 40, 40));
    canvas->ChangePenByIndex(kBlackPenIndex);
    canvas->MoveTo(Point(10, 50));
    canvas->LineTo(Point(150, 50));
    ExpectPixels(page, {{30, 50, kWhite}, {50, 50, kBlack}, {100, 50, kWhite}});
    // EraseRect first lets go of the clip: white over the whole line.
    canvas->EraseRect(Rectangle(0, 45, 200, 10));
    EXPECT_EQ(page.At(50, 50), kWhite);
    canvas->ChangeBrushByIndex(kRedBrush);
    canvas->PaintRectangle(Rectangle(0, 0, 200, 100), Fill);
    EXPECT_EQ(page.At(10, 10), kRed);
}

TEST_F(PageCanvasTest, GraphicsAreClippedInTheDriversScaledCoordinates)
{
    MemoryPage page(200, 100);
    setup.driverScaleX = 2;
    auto canvas = PrinterCanvas(page);
    auto clipBox = [&] {
        win::RECT box{};
        win::GetClipBox(page.Dc(), &box);
        return std::vector<int>{box.left, box.top, box.right, box.bottom};
    };
    canvas->SetClipRect(Rectangle(40, 20, 40, 40));
    // Text clip first: the rectangle itself, in device rows from the top.
    EXPECT_EQ(clipBox(), (std::vector<int>{40, 40, 80, 80}));
    canvas->UseGraphicsClip(true);
    // x divided by the driver's factor of 2, and widened by one because a factor exceeds 1.
    EXPECT_EQ(clipBox(), (std::vector<int>{19, 39, 41, 81}));
    canvas->UseGraphicsClip(false);
    EXPECT_EQ(clipBox(), (std::vector<int>{40, 40, 80, 80}));
    canvas->ReleaseClip();
    EXPECT_EQ(clipBox(), (std::vector<int>{0, 0, 200, 100}));

    // A preview below full size widens its clip by one; it never selects a graphics clip.
    Canvas preview(page.Window(), false);
    preview.SetScale(0.5);
    preview.SetClipRect(Rectangle(40, 20, 40, 40));
    EXPECT_EQ(clipBox(), (std::vector<int>{19, 69, 41, 91}));
    preview.UseGraphicsClip(true);
    EXPECT_EQ(clipBox(), (std::vector<int>{19, 69, 41, 91}));
}

TEST_F(PageCanvasTest, APreviewPaneIsClippedWhileItPaints)
{
    drawtest::PaintedFrame pane;
    Paint(pane, [](Window& window) {
        Canvas preview(&window, false);
        preview.SetClipRect(Rectangle(20, 20, 30, 30));
        preview.ChangeBrushByIndex(kRedBrush);
        preview.PaintRectangle(Rectangle(0, 0, 100, 100), Fill);
    });
    EXPECT_EQ(PixelAt(pane, Point(30, 30)), kRed);
    EXPECT_EQ(PixelAt(pane, Point(10, 30)), kWhite);
    EXPECT_EQ(PixelAt(pane, Point(60, 30)), kWhite);
    EXPECT_EQ(PixelAt(pane, Point(30, 55)), kWhite);
}

TEST_F(PageCanvasTest, FrameBodyOutlinesThePageBody)
{
    UseSheet(200, 100);
    setup.leftMargin = setup.rightMargin = setup.topMargin = setup.bottomMargin = 0.1;  // 30 dots
    MemoryPage page(200, 100);
    Canvas preview(page.Window(), false);
    preview.ChangePenByIndex(kRedPen);
    preview.FrameBody();
    // Body 140 x 40 at (30, 30).
    ExpectPixels(
        page, {{30, 50, kRed}, {169, 50, kRed}, {100, 30, kRed}, {100, 69, kRed}, {100, 50, kWhite}, {29, 50, kWhite}});
}

TEST_F(PageCanvasTest, DrawnObjectsArePlacedAndSizedOnTheDeviceAndLeftUnchanged)
{
    MemoryPage page(200, 100);
    Canvas canvas(page.Window(), false);
    canvas.SetScale(2.0);
    const RectangleObject box(Point(5, 5), Dimension(10, 5), Pen(Color(0, 0, 255)), Brush(Color(255, 0, 0)));
    canvas.DrawRectangle(box);
    EXPECT_EQ(box.GetPosition(), Point(5, 5));
    EXPECT_EQ(box.GetSize(), Dimension(10, 5));
    // Device (10, 10)-(30, 20): a blue frame around red.
    ExpectPixels(page, {{10, 15, kBlue}, {20, 15, kRed}, {31, 15, kWhite}});
    canvas.DrawEllipse(EllipseObject(Point(50, 5), Dimension(20, 20), Pen::Null(), Brush(Color(0, 0, 255))));
    EXPECT_EQ(page.At(120, 30), kBlue);   // the centre of (100, 10)-(140, 50)
    EXPECT_EQ(page.At(101, 11), kWhite);  // outside the ellipse in its box's corner
    canvas.DrawLine(LineObject(Point(0, 40), Point(50, 40), Pen(Color(255, 0, 0))));
    ExpectPixels(page, {{0, 80, kRed}, {99, 80, kRed}, {100, 80, kWhite}});

    const Bitmap red(Dimension(2, 2));
    ASSERT_TRUE(red.isValid());
    {
        const win::HDC memory = win::CreateCompatibleDC(0);
        const win::HGDIOBJ old = win::SelectObject(memory, red.Handle());
        const win::HBRUSH fill = win::CreateSolidBrush(Color(255, 0, 0).ColorRef());
        const win::RECT all{0, 0, 2, 2};
        win::FillRect(memory, &all, fill);
        win::DeleteObject(fill);
        win::SelectObject(memory, old);
        win::DeleteDC(memory);
    }
    const BitmapObject picture(red, Point(80, 30), Dimension(4, 4));
    canvas.DrawBitmap(picture);
    EXPECT_EQ(picture.GetPosition(), Point(80, 30));
    ExpectPixels(page, {{160, 60, kRed}, {167, 67, kRed}, {168, 60, kWhite}});
}

TEST_F(PageCanvasTest, PicturesAreDrawnIntoTheTransformedRectangle)
{
    const std::string bmp = WriteFile("blue.bmp", picturetest::SolidBmp(2, 2, kBlue));
    MemoryPage page(200, 100);
    Canvas canvas(page.Window(), false);
    canvas.SetScale(0.5);
    EXPECT_EQ(canvas.DrawPicture(Rectangle(40, 40, 60, 40), String(bmp.c_str())), 0);
    // Device (20, 20)-(50, 40).
    ExpectPixels(page, {{20, 20, kBlue}, {49, 39, kBlue}, {50, 30, kWhite}, {30, 40, kWhite}});
    EXPECT_EQ(canvas.DrawPicture(Rectangle(0, 0, 10, 10), String("T:\\missing.bmp")), kCannotOpenFileId);
}

// Font variants of a canvas: scaled to its percent, deselected when the scale changes.
class CanvasFontTest : public PageCanvasTest {
protected:
    void SetUp() override
    {
        PageCanvasTest::SetUp();
        CreateFontPool();
        std::vector<std::unique_ptr<FontFace>> faces;
        faces.push_back(fonttest::MakeFace("Arial", true, false, 96, {{10}}));
        TheFontPool()->SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(faces)));
        entry = TheFontPool()->GetFontFaceList(false)->At(0)->At(0);
    }
    void TearDown() override
    {
        DestroyFontPool();
        PageCanvasTest::TearDown();
    }
    FontEntry* entry = nullptr;
};

TEST_F(CanvasFontTest, FontScalePercentFollowsTheScaleAndDropsAtTheEnd)
{
    MemoryPage page(200, 100);
    {
        Canvas canvas(page.Window(), false);
        EXPECT_EQ(entry->scalePercent, 100);
        canvas.SetScale(0.25);
        EXPECT_EQ(entry->scalePercent, 25);
        canvas.SelectFont(entry, false);
        ASSERT_TRUE(entry->Variant(kScaledPageUse, false).font.has_value());
        EXPECT_EQ(page.Window()->GetFont(), *entry->Variant(kScaledPageUse, false).font);
        // Unchanged font scaling neither deselects the font nor changes the percent.
        canvas.SetFontScaling(true);
        EXPECT_EQ(page.Window()->GetFont(), *entry->Variant(kScaledPageUse, false).font);
        EXPECT_EQ(entry->scalePercent, 25);
        // Switched off on a preview page the percent stays the scale (the page setup's is 1).
        setup.pageScale = 2.0;
        canvas.SetFontScaling(false);
        EXPECT_EQ(page.Window()->GetFont(), Font()) << "the font was deselected";
        EXPECT_EQ(entry->scalePercent, 50);
        EXPECT_FALSE(entry->Variant(kScaledPageUse, false).font.has_value()) << "variants of the old percent go";
    }
    EXPECT_EQ(entry->scalePercent, 0);
    EXPECT_FALSE(entry->Variant(kScaledPageUse, false).font.has_value());
}

TEST_F(CanvasFontTest, TextSizeInFontIsInViewUnits)
{
    MemoryPage page(200, 100);
    Canvas canvas(page.Window(), false);
    canvas.SetScale(0.5);
    // Without a printer: the screen font measured and divided by the scale.
    TheFontPool()->SelectVariant(*entry, *page.Window(), kScreenUse, false);
    const Dimension screen = page.Window()->TextSize("Mix");
    const Dimension view = canvas.TextSizeInFont(entry, "Mix", false);
    EXPECT_EQ(view, Dimension(int16_t(screen.Width() * 2), int16_t(screen.Height() * 2)));
    // The scaled variant is selected afterwards.
    EXPECT_EQ(page.Window()->GetFont(), *entry->Variant(kScaledPageUse, false).font);
}

}  // namespace
