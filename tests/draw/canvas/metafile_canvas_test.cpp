// A page recorded through the metafile canvas, put on the clipboard, and played back into a
// memory bitmap to check where its pixels land.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "draw/canvas_clipboard.h"
#include "draw/metafile_canvas.h"
#include "draw/picture_file.h"
#include "frame/services/frame_services.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/draw/fonts_pictures/picture_fixture.h"

namespace {

using namespace canvastest;
using drawtest::PaintedFrame;

// Fixture for pages that travel from a MetafileCanvas through the clipboard to a MemoryPage. A
// test draws on the canvas, Finish or the destructor puts the picture on the clipboard, and
// PlayClipboardPicture plays it into a bitmap whose pixels are then checked. The canvas must be
// finished before playback, since the clipboard is the only link between the two. The sheet and
// the bitmaps are both 640 x 480, so a recorded dot lands on one pixel and the expectations can
// use page coordinates directly.
class MetafileCanvasTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        UseSheet(640, 480);
        frame = std::make_unique<PaintedFrame>();
        // The frame stands in as the program's main window while a test runs; the same handle
        // opens the clipboard again for playback and in TearDown.
        GetFrameServices().mainWindow = frame->Handle();
    }
    void TearDown() override
    {
        // The clipboard outlives a test, so it is emptied here while the frame still exists. A
        // picture left behind would break the test that expects no metafile format to be
        // available.
        if (win::OpenClipboard(frame->Handle())) {
            win::EmptyClipboard();
            win::CloseClipboard();
        }
        // Cleared before the frame is destroyed, so the shared services do not keep the handle of
        // a window that is gone.
        GetFrameServices().mainWindow = 0;
        frame.reset();
        CanvasTest::TearDown();
    }
    // The picture on the clipboard, played at its recorded size into the page.
    void PlayClipboardPicture(MemoryPage& page, MetafilePictureExtents* extents = nullptr)
    {
        PlayClipboardMetafile(frame->Handle(), page, extents);
    }

    // Records a page drawn by the routine, finishes it (which must succeed) and plays the
    // picture it put on the clipboard into the page.
    void RecordAndPlay(MemoryPage& page, const std::function<void(MetafileCanvas&)>& draw)
    {
        {
            // The inner block destroys the canvas before playback. Its destructor runs on a page
            // already finished, so the picture played is the one Finish copied.
            MetafileCanvas canvas;
            draw(canvas);
            EXPECT_EQ(canvas.Finish(), 0);
        }
        PlayClipboardPicture(page);
    }

    std::unique_ptr<PaintedFrame> frame;
};

TEST_F(MetafileCanvasTest, ARecordedPagePlaysBackWhereItWasDrawn)
{
    {
        // The canvas has its own block because the checks after it depend on the destructor having
        // run: the active flag is back to 0 and the printer objects are released.
        MetafileCanvas canvas;
        EXPECT_EQ(canvas.SurfaceKind(), kMetafileSurface);
        EXPECT_TRUE(canvas.IsMetafile());
        EXPECT_FALSE(canvas.IsPrinter());
        EXPECT_EQ(canvas.GetOrigin(), Point(0, 0));
        EXPECT_EQ(canvas.BodySize(), Dimension(640, 480));
        EXPECT_EQ(GetPageSetup().metafileCanvasActive, 1);
        canvas.ChangeBrushByIndex(kRedBrush);
        canvas.PaintRectangle(Rectangle(10, 10, 40, 20), Fill);
        canvas.ChangePenByIndex(kBluePen);
        canvas.MoveTo(Point(100, 400));
        canvas.LineTo(Point(300, 400));
        EXPECT_EQ(canvas.Finish(), 0);
        EXPECT_EQ(canvas.Finish(), 0) << "a second finish does nothing";
    }
    EXPECT_EQ(GetPageSetup().metafileCanvasActive, 0);
    // The printer objects the page used are gone with the canvas.
    EXPECT_FALSE(TheBrushTable()->Entry(kRedBrush)->printer.Exists());
    EXPECT_FALSE(ThePenTable()->Entry(kBluePen)->printer.Exists());

    MemoryPage page(640, 480);
    MetafilePictureExtents extents;
    PlayClipboardPicture(page, &extents);
    // Both extents are 31 units per dot: 640 x 31 = 19840 and 480 x 31 = 14880.
    EXPECT_EQ(extents.x, 19840);
    EXPECT_EQ(extents.y, 14880);
    // y grows downwards in the metafile: the canvas's bottom rows are the picture's last.
    ExpectPixels(page, {
                           {10, 10, kRed},
                           {49, 29, kRed},
                           {50, 20, kWhite},
                           {20, 30, kWhite},
                           {20, 9, kWhite},
                           // Points are recorded as (x, H - y): the line's row is the one just below y on the page.
                           {100, 399, kBlue},
                           {299, 399, kBlue},
                           {300, 399, kWhite},
                           {200, 400, kWhite},
                       });
}

TEST_F(MetafileCanvasTest, LinesAndBoxesAreClippedToTheBody)
{
    MemoryPage page(640, 480);
    RecordAndPlay(page, [&](MetafileCanvas& canvas) {
        canvas.ChangePenByIndex(kRedPen);
        // Wholly outside: nothing recorded, but the next line starts where it ended.
        canvas.MoveTo(Point(-50, 100));
        // The line ends at (-10, 300), and the next one must start there: cut at the left edge, it
        // covers columns 0 to 199 of row 299. Had the start stayed at (-50, 100), the second line
        // would slant and pixel (0, 299) would be white.
        canvas.LineTo(Point(-10, 300));
        canvas.LineTo(Point(200, 300));
        // Crossing the right edge: the part inside is drawn.
        canvas.MoveTo(Point(600, 50));
        canvas.LineTo(Point(700, 50));
        canvas.ChangeBrushByIndex(kRedBrush);
        // Columns 620 to 719 are asked for and the body ends at 639, so 630 is red while 619, just
        // left of the box, stays white.
        canvas.PaintRectangle(Rectangle(620, 200, 100, 20), Fill);
        canvas.PaintRectangle(Rectangle(700, 200, 20, 20), Fill);  // off the page
    });
    ExpectPixels(page, {{0, 299, kRed},
                        {199, 299, kRed},
                        {5, 150, kWhite, "no slanted line from the first point"},
                        {600, 49, kRed},
                        {638, 49, kRed},
                        {630, 210, kRed},
                        {619, 210, kWhite}});
}

TEST_F(MetafileCanvasTest, TextTakesThePenColourAndCutTextIsLeftOut)
{
    MemoryPage page(640, 480);
    RecordAndPlay(page, [&](MetafileCanvas& canvas) {
        canvas.ChangePenByIndex(kRedPen);
        canvas.TextPrint(String("MMMM"), Point(20, 100));
        canvas.TextPrintInRect(String("MMMM"), Point(20, 300), Dimension(200, 40), kAlignLeft, kAlignBottom, true);
        // Cut by the right edge of the body and wider than what remains: not drawn at all.
        canvas.TextPrintInRect(String("MMMMMMMMMMMM"), Point(630, 200), Dimension(200, 40), kAlignLeft, kAlignBottom,
                               true);
    });
    // Counts red pixels in a box with both corners included, y upwards. Glyph shapes depend on the
    // font, so the checks ask for a minimum of ink instead of exact pixels.
    auto redIn = [&](int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        int red = 0;
        for (int16_t y = y0; y <= y1; ++y)
            for (int16_t x = x0; x <= x1; ++x)
                red += page.At(x, y) == kRed ? 1 : 0;
        return red;
    };
    EXPECT_GT(redIn(20, 100, 120, 130), 20) << "the text sits on its baseline reference at the point";
    EXPECT_EQ(redIn(20, 60, 120, 99), 0);
    EXPECT_GT(redIn(20, 300, 220, 340), 20);
    EXPECT_EQ(redIn(600, 150, 639, 479), 0);
}

TEST_F(MetafileCanvasTest, BitmapFilesAreRecordedAndPlaceableMetafilesAreNot)
{
    const std::string bmp = WriteFile("blue.bmp", picturetest::SolidBmp(2, 2, kBlue));
    // Three bytes are no valid metafile, yet DrawPicture returns 0 for it below. A caller cannot
    // tell from the result that the picture was left out; only the white pixel at (320, 120) shows
    // it.
    const std::string wmf = WriteFile("any.wmf", {1, 2, 3});
    MemoryPage page(640, 480);
    RecordAndPlay(page, [&](MetafileCanvas& canvas) {
        EXPECT_EQ(canvas.DrawPicture(Rectangle(100, 100, 50, 40), String(bmp.c_str())), 0);
        EXPECT_EQ(canvas.DrawPicture(Rectangle(300, 100, 50, 40), String(wmf.c_str())), 0);
    });
    ExpectPixels(page, {{100, 100, kBlue}, {149, 139, kBlue}, {150, 120, kWhite}, {320, 120, kWhite}});
}

TEST_F(MetafileCanvasTest, FramesAndErasedAreas)
{
    MemoryPage page(640, 480);
    RecordAndPlay(page, [&](MetafileCanvas& canvas) {
        canvas.ChangeBrushByIndex(kRedBrush);
        // The red ground makes the erased area visible, since white on an empty page would prove
        // nothing. It has to come first, because later records paint over earlier ones.
        canvas.PaintRectangle(Rectangle(0, 0, 640, 480), Fill);
        canvas.EraseRect(Rectangle(100, 100, 200, 100));
        canvas.FrameRect(Rectangle(400, 100, 100, 100));
        canvas.FrameBody();
    });
    ExpectPixels(page, {{150, 150, kWhite},
                        {99, 150, kRed},
                        {400, 150, kBlack},
                        {450, 150, kRed, "a frame is hollow"},
                        {0, 240, kBlack},
                        {320, 479, kBlack}});
}

TEST_F(MetafileCanvasTest, DrawnObjectsAreRecordedWithTheSelectedPenAndBrush)
{
    MemoryPage page(640, 480);
    RecordAndPlay(page, [&](MetafileCanvas& canvas) {
        canvas.ChangePenByIndex(kBluePen);
        canvas.ChangeBrushByIndex(kRedBrush);
        // The rectangle, ellipse and line objects are built without a pen or brush of their own,
        // so the blue outline and red fill can only come from the canvas's selection.
        canvas.DrawRectangle(RectangleObject(Point(10, 10), Dimension(40, 20)));
        canvas.DrawEllipse(EllipseObject(Point(100, 100), Dimension(60, 60)));
        // A line object leaving the page is cut at its edge.
        canvas.DrawLine(LineObject(Point(600, 200), Point(700, 200)));
        canvas.DrawBitmap(BitmapObject(Bitmap(Dimension(4, 4)), Point(300, 300), Dimension(40, 40)));
    });
    ExpectPixels(page, {
                           {10, 20, kBlue},
                           {30, 20, kRed},
                           {130, 130, kRed},
                           {101, 101, kWhite},
                           {620, 199, kBlue},
                           {638, 199, kBlue},
                           // Bitmaps of the screen are not recorded.
                           {320, 320, kWhite},
                       });
}

TEST_F(MetafileCanvasTest, APictureTheClipboardCannotTakeIsReported)
{
    PaintedFrame other;
    // Only one window can hold the clipboard open at a time. While this second frame has it,
    // Finish cannot open it and must return the message id instead of 0.
    ASSERT_TRUE(win::OpenClipboard(other.Handle()));
    uint16_t result = 0;
    {
        MetafileCanvas canvas;
        canvas.ChangeBrushByIndex(kRedBrush);
        canvas.PaintRectangle(Rectangle(10, 10, 40, 20), Fill);
        result = canvas.Finish();
    }
    EXPECT_EQ(result, kPictureNotCopiedId);
    EXPECT_FALSE(win::IsClipboardFormatAvailable(win::CF_METAFILEPICT));
    // Held until here so that the canvas's destructor also ran against a busy clipboard. It must
    // be closed before TearDown, which needs to open it.
    win::CloseClipboard();
    EXPECT_EQ(GetPageSetup().metafileCanvasActive, 0);
}

TEST_F(MetafileCanvasTest, TheDestructorCopiesAPageThatWasNotFinished)
{
    {
        // Finish is deliberately not called, which is why RecordAndPlay cannot be used here.
        MetafileCanvas canvas;
        canvas.ChangeBrushByIndex(kRedBrush);
        canvas.PaintRectangle(Rectangle(10, 10, 40, 20), Fill);
    }
    MemoryPage page(640, 480);
    PlayClipboardPicture(page);
    EXPECT_EQ(page.At(20, 20), kRed);
}

TEST_F(MetafileCanvasTest, IndexZeroRecordsNoBrushAndNoPen)
{
    MemoryPage page(640, 480);
    RecordAndPlay(page, [&](MetafileCanvas& canvas) {
        canvas.ChangeBrushByIndex(kRedBrush);
        canvas.PaintRectangle(Rectangle(10, 10, 40, 20), Fill);
        canvas.ChangePenByIndex(kBluePen);
        canvas.MoveTo(Point(10, 100));
        canvas.LineTo(Point(100, 100));
        // Index 0 is "none": neither the red brush nor the blue pen carries on.
        canvas.ChangeBrushByIndex(0);
        canvas.PaintRectangle(Rectangle(100, 10, 40, 20), Fill);
        canvas.ChangePenByIndex(0);
        canvas.MoveTo(Point(10, 200));
        canvas.LineTo(Point(100, 200));
    });
    // A line at y = 200 would land on row 199. Row 200 is checked as well, so a line one row off
    // would not go unnoticed.
    ExpectPixels(page, {{20, 20, kRed}, {50, 99, kBlue}, {120, 20, kWhite}, {50, 199, kWhite}, {50, 200, kWhite}});
}

TEST_F(MetafileCanvasTest, ARecordedPageSavedAsAPlaceableFilePlaysBackTheSame)
{
    MemoryPage direct(640, 480);
    RecordAndPlay(direct, [&](MetafileCanvas& canvas) {
        canvas.ChangeBrushByIndex(kRedBrush);
        canvas.PaintRectangle(Rectangle(10, 10, 200, 100), Fill);
        canvas.ChangePenByIndex(kBluePen);
        canvas.MoveTo(Point(20, 300));
        canvas.LineTo(Point(600, 420));
        // This ellipse carries its own pen and brush, so it is drawn in red although the blue pen
        // is selected.
        canvas.DrawEllipse(
            EllipseObject(Point(300, 150), Dimension(120, 80), canvas.GetPen(kRedPen), canvas.GetBrush(kRedBrush)));
        canvas.FrameRect(Rectangle(400, 20, 200, 100));
    });

    // The clipboard's picture written as a placeable file in the page's own units...
    ASSERT_TRUE(win::OpenClipboard(frame->Handle()));
    // The handle belongs to the clipboard: it is locked only while the clipboard is open, then
    // unlocked and not freed.
    const auto* picture =
        static_cast<const win::METAFILEPICT*>(win::GlobalLock(win::GetClipboardData(win::CF_METAFILEPICT)));
    ASSERT_NE(picture, nullptr);
    const std::string path = WriteFile("PAGE.WMF", {});
    // The result is kept and asserted only after the unlock and close, so a failed write does not
    // leave the clipboard open.
    const bool written = win::WritePlaceableMetaFile(path.c_str(), picture->hMF, {0, 0, 640, 480}, 96);
    win::GlobalUnlock(win::GetClipboardData(win::CF_METAFILEPICT));
    win::CloseClipboard();
    ASSERT_TRUE(written);

    // ...read back and played into a rectangle of the same size gives the same pixels.
    MemoryPage fromFile(640, 480);
    EXPECT_EQ(DrawPictureFile(*fromFile.Window(), {0, 0}, {640, 480}, String(path.c_str()), fromFile.Dc()), 0);
    // Every second pixel in both directions is compared. The red rectangle alone gives 100 x 50 =
    // 5000 coloured samples, so more than 5000 means that other shapes were played too, and two
    // blank pages cannot pass as equal.
    int differing = 0, coloured = 0;
    for (int16_t y = 0; y < 480; y += 2)
        for (int16_t x = 0; x < 640; x += 2) {
            differing += direct.At(x, y) != fromFile.At(x, y);
            coloured += direct.At(x, y) != kWhite;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(coloured, 5000);
}

}  // namespace
