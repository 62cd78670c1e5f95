// Drawing on a window's canvas: origin at the bottom-left of the client area, y upwards.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/classlib/app_window.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/classlib/classlib_test_support.h"

namespace {

using namespace classlibtest;

// A frame that paints with a callable of the test's own and records the exposed areas.
class PaintedFrame : public TopAppWindow {
public:
    // The white background makes an unpainted pixel compare equal to kWhite in the tests.
    PaintedFrame() : TopAppWindow("Canvas", nullptr, Dimension(240, 180)) { ChangeBackground(Brush(Brush::White)); }
    // Records the area before it paints, and copes with no callable being set, as a frame can be
    // exposed before a test has given it one; calling an empty std::function would throw.
    long Expose(const ExposeEvt& event) override
    {
        exposed.push_back(event.GetExposedRect());
        if (paint)
            paint(*this);
        return 0;
    }
    std::function<void(Window&)> paint;
    std::vector<Rectangle> exposed;
};

class CanvasTest : public ClassLibTest {
protected:
    // The callable is set before Show, so it is there for the first exposure. It can run more than
    // once, so it has to give the same picture each time, and it stays installed afterwards until
    // a test replaces it. The pump delivers the paint messages, without which the pixels could not
    // be read yet.
    void Paint(PaintedFrame& frame, std::function<void(Window&)> paint)
    {
        frame.paint = std::move(paint);
        frame.Show();
        frame.RePaint();
        win::user::PumpUntilIdle();
    }
};

TEST_F(CanvasTest, TheOriginIsTheBottomLeftPixelOfTheClientArea)
{
    PaintedFrame frame;
    Paint(frame, [](Window& w) {
        w.ChangeBrush(Brush(Color(255, 0, 0)));
        w.PaintRectangle(Rectangle(0, 0, 1, 1));
    });
    const int16_t height = frame.CanvasRect().Height();
    // Client coordinates count down from the top, so canvas y 0 is client y height - 1: with a
    // client area 150 high, 149. Going through ClientToScreen here checks the canvas origin
    // against the window system itself.
    win::POINT bottomLeft{0, int16_t(height - 1)};
    win::ClientToScreen(frame.Handle(), &bottomLeft);
    EXPECT_EQ(win::user::CurrentScreen().PixelAt(bottomLeft.x, bottomLeft.y), kRed);
    // Only that pixel: the ones above and to the right keep the background.
    EXPECT_EQ(PixelAt(frame, Point(0, 1)), kWhite);
    EXPECT_EQ(PixelAt(frame, Point(1, 0)), kWhite);
    win::POINT topLeft{0, 0};
    win::ClientToScreen(frame.Handle(), &topLeft);
    EXPECT_EQ(win::user::CurrentScreen().PixelAt(topLeft.x, topLeft.y), kWhite);
}

TEST_F(CanvasTest, RectanglesGrowUpwardsFromTheirBottomLeft)
{
    PaintedFrame frame;
    Paint(frame, [](Window& w) {
        w.ChangeBrush(Brush(Color(0, 0, 255)));
        // Covers x from 10 to 10 + 30 - 1 = 39 and y from 20 to 20 + 5 - 1 = 24.
        w.PaintRectangle(Rectangle(10, 20, 30, 5));
    });
    EXPECT_EQ(PixelAt(frame, Point(10, 20)), kBlue);
    EXPECT_EQ(PixelAt(frame, Point(39, 24)), kBlue);
    EXPECT_EQ(PixelAt(frame, Point(10, 25)), kWhite);  // the top edge is outside
    EXPECT_EQ(PixelAt(frame, Point(40, 20)), kWhite);  // the right edge is outside
    EXPECT_EQ(PixelAt(frame, Point(10, 19)), kWhite);
}

TEST_F(CanvasTest, LinesAndTheirPositionUseCanvasCoordinates)
{
    PaintedFrame frame;
    Point previous(-1, -1);
    Paint(frame, [&](Window& w) {
        w.ChangePen(Pen(Color(255, 0, 0)));
        w.MoveTo(Point(0, 0));
        w.LineTo(Point(10, 0));
        // MoveTo answers the position it replaces. After the line that is its end point (10,0),
        // although that pixel itself is not drawn.
        previous = w.MoveTo(Point(5, 3));
        w.LineTo(Point(5, 8));
    });
    EXPECT_EQ(previous, Point(10, 0));
    EXPECT_EQ(PixelAt(frame, Point(0, 0)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(9, 0)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(10, 0)), kWhite);  // up to, not including, the end point
    EXPECT_EQ(PixelAt(frame, Point(0, 1)), kWhite);
    EXPECT_EQ(PixelAt(frame, Point(5, 3)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(5, 7)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(5, 8)), kWhite);
}

TEST_F(CanvasTest, TextPrintPutsTheTextCellAboveThePoint)
{
    PaintedFrame frame;
    Dimension size;
    Paint(frame, [&](Window& w) {
        size = w.TextSize("HHHH");
        w.TextPrint("HHHH", Point(20, 30));
    });
    ASSERT_GT(size.Width(), 0);
    ASSERT_GT(size.Height(), 0);
    int inside = 0;
    int outside = 0;
    for (int16_t x = 0; x < 80; ++x)
        for (int16_t y = 0; y < 80; ++y) {
            // A pixel of any colour other than the background counts, so tinted edge pixels of the
            // letters must lie in the cell too.
            if (PixelAt(frame, Point(x, y)) == kWhite)
                continue;
            const bool inCell = x >= 20 && x < 20 + size.Width() && y >= 30 && y < 30 + size.Height();
            (inCell ? inside : outside)++;
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(CanvasTest, DrawObjectsUseTheirOwnTools)
{
    PaintedFrame frame;
    Paint(frame, [](Window& w) {
        w.ChangeBrush(Brush(Color(0, 255, 0)));  // not used by the objects
        w.Draw(RectangleObject(Point(10, 10), Dimension(20, 10), Pen(Color(255, 0, 0)), Brush(Color(0, 0, 255))));
        w.Draw(LineObject(Point(50, 5), Point(50, 15), Pen(Color(0, 0, 0))));
        // A 21 by 21 box from (60,10) reaches to (80,30), so its centre is (60 + 10, 10 + 10) =
        // (70,20). The null pen leaves out the outline.
        w.Draw(EllipseObject(Point(60, 10), Dimension(21, 21), Pen::Null(), Brush(Color(255, 0, 0))));
    });
    EXPECT_EQ(PixelAt(frame, Point(10, 10)), kRed);   // the outline's bottom-left corner
    EXPECT_EQ(PixelAt(frame, Point(29, 19)), kRed);   // and its top-right
    EXPECT_EQ(PixelAt(frame, Point(15, 15)), kBlue);  // filled inside
    EXPECT_EQ(PixelAt(frame, Point(50, 5)), kBlack);
    EXPECT_EQ(PixelAt(frame, Point(50, 14)), kBlack);
    EXPECT_EQ(PixelAt(frame, Point(70, 20)), kRed);    // the ellipse's centre
    EXPECT_EQ(PixelAt(frame, Point(60, 10)), kWhite);  // its box's corner is outside it
}

TEST_F(CanvasTest, BitmapsArePlacedByTheirBottomLeft)
{
    PaintedFrame frame;
    Bitmap bitmap(Dimension(4, 3));
    ASSERT_TRUE(bitmap.isValid());
    EXPECT_EQ(bitmap.Size(), Dimension(4, 3));
    {
        // The bitmap is filled through a memory device context, whose y counts downwards, so row 2
        // of 0 to 2 is the bottom one. It has to be selected out again before the drawing below,
        // since a bitmap can be selected into just one device context at a time.
        const win::HDC screen = win::GetDC(0);
        const win::HDC memory = win::CreateCompatibleDC(screen);
        const win::HGDIOBJ old = win::SelectObject(memory, bitmap.Handle());
        const win::RECT all{0, 0, 4, 3};
        const win::HBRUSH blue = win::CreateSolidBrush(win::RGB(0, 0, 255));
        win::FillRect(memory, &all, blue);
        win::SetPixel(memory, 0, 2, win::RGB(255, 0, 0));  // the bitmap's bottom-left pixel
        win::SelectObject(memory, old);
        win::DeleteObject(blue);
        win::DeleteDC(memory);
        win::ReleaseDC(0, screen);
    }
    Paint(frame, [&](Window& w) { w.Draw(BitmapObject(bitmap, Point(30, 40))); });
    // The 4 by 3 bitmap at (30,40) covers x 30 to 33 and y 40 to 42; red at its lower left shows
    // that it is not upside down.
    EXPECT_EQ(PixelAt(frame, Point(30, 40)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(33, 42)), kBlue);
    EXPECT_EQ(PixelAt(frame, Point(34, 40)), kWhite);
    EXPECT_EQ(PixelAt(frame, Point(30, 43)), kWhite);
}

TEST_F(CanvasTest, ExposeReportsTheInvalidAreaInCanvasCoordinates)
{
    PaintedFrame frame;
    frame.Show();
    win::user::PumpUntilIdle();
    // Showing the frame exposes it as well; those entries are dropped so that the count of one
    // below belongs to RePaintRect.
    frame.exposed.clear();
    frame.RePaintRect(Rectangle(5, 10, 20, 8));
    win::user::PumpUntilIdle();
    ASSERT_EQ(frame.exposed.size(), 1u);
    EXPECT_EQ(frame.exposed[0], Rectangle(5, 10, 20, 8));
}

TEST_F(CanvasTest, ScrollMovesPixelsUpForAPositiveOffset)
{
    PaintedFrame frame;
    Paint(frame, [](Window& w) {
        w.ChangeBrush(Brush(Color(255, 0, 0)));
        w.PaintRectangle(Rectangle(0, 0, 4, 4));
    });
    frame.paint = nullptr;  // what the scroll uncovers is painted white
    // The red block on rows 0 to 3 moves up by 5 to rows 5 to 8, so row 9 and the uncovered row 0
    // must be white.
    frame.Scroll(frame.CanvasRect(), 0, 5);
    win::user::PumpUntilIdle();
    EXPECT_EQ(PixelAt(frame, Point(0, 5)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(3, 8)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(0, 0)), kWhite);
    EXPECT_EQ(PixelAt(frame, Point(0, 9)), kWhite);
}

TEST_F(CanvasTest, ChildPositionsAreBottomLeftInTheParentsCanvas)
{
    PaintedFrame frame;
    ChildAppWindow child(&frame);
    ASSERT_TRUE(child.isValid());
    child.ChangeSize(Dimension(50, 30));
    child.ChangePosition(Point(10, 20));
    EXPECT_EQ(child.GetPosition(), Point(10, 20));
    EXPECT_EQ(child.WindowRect(), Rectangle(10, 20, 50, 30));
    // In the window manager's terms the child's top is the parent's height less 20 and 30.
    win::RECT rect;
    win::GetWindowRect(child.Handle(), &rect);
    win::POINT topLeft{rect.left, rect.top};
    win::ScreenToClient(frame.Handle(), &topLeft);
    EXPECT_EQ(topLeft.x, 10);
    // Client y runs downwards: with a client area 150 high, the child's top is at 150 - 20 - 30 =
    // 100.
    EXPECT_EQ(topLeft.y, frame.CanvasRect().Height() - 20 - 30);
    // A new size keeps the bottom-left corner.
    child.ChangeSize(Dimension(60, 40));
    EXPECT_EQ(child.GetPosition(), Point(10, 20));
    EXPECT_EQ(child.GetSize(), Dimension(60, 40));
}

TEST_F(CanvasTest, ToolsComeBackAsSetAndNullRestoresTheDefaults)
{
    PaintedFrame frame;
    const Brush red(Color(255, 0, 0));
    const Pen blue(Color(0, 0, 255), 3);
    frame.ChangeBrush(red);
    frame.ChangePen(blue);
    EXPECT_EQ(frame.GetBrush(), red);
    EXPECT_EQ(frame.GetPen(), blue);
    EXPECT_EQ(frame.GetPen().Width(), 3);
    // A null pointer asks for the default tool and is not an error, so afterwards the frame's
    // tools compare equal to a default-constructed Brush and Pen.
    frame.ChangeBrush(nullptr);
    frame.ChangePen(nullptr);
    EXPECT_EQ(frame.GetBrush(), Brush());
    EXPECT_EQ(frame.GetPen(), Pen());
}

TEST_F(CanvasTest, RectanglePointTestIncludesBottomLeftEdgesOnly)
{
    const Rectangle r(10, 20, 5, 4);
    // Top and Right lie one past the last pixel: 20 + 4 = 24 and 10 + 5 = 15, so (14,23) is the
    // last point inside.
    EXPECT_EQ(r.Top(), 24);
    EXPECT_EQ(r.Right(), 15);
    EXPECT_TRUE(r.PtInRect(Point(10, 20)));
    EXPECT_TRUE(r.PtInRect(Point(14, 23)));
    EXPECT_FALSE(r.PtInRect(Point(15, 23)));
    EXPECT_FALSE(r.PtInRect(Point(14, 24)));
    EXPECT_FALSE(r.PtInRect(Point(9, 20)));
}

}  // namespace
