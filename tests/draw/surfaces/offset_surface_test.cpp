// Offset surfaces: which surface a pane gets, panes nested on a page drawing on the outermost
// surface with their offsets added up, what goes to the page shifted and what stays the pane's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/child_pane.h"
#include "draw/offset_surface.h"
#include "draw/screen_surface.h"
#include "report/services/page_setup_services.h"
#include "tests/draw/surfaces/surface_fixture.h"

namespace {

using namespace surfacetest;
using Calls = std::vector<std::string>;

// Draws through panes nested on a page and checks that the calls reach the outermost surface with
// the panes' positions added up. The fixture builds page, child and grandchild in that order,
// because each pane is given the surface of the one before it, and takes them down in reverse so
// that no pane outlives a surface it uses. With the child at (100,200) and the grandchild at
// (10,20) in it, the grandchild's origin is (110,220) on the page. Most tests act on the
// grandchild and compare the page's record of calls as text.
class OffsetSurfaceTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        page = std::make_unique<TestPage>(frame.get());
        child = std::make_unique<ChildPane>(frame.get(), nullptr, 1, page.get());
        child->MoveChild(100, 200, 300, 250, false);
        grandchild = std::make_unique<ChildPane>(child.get(), nullptr, 1, child->Surface());
        grandchild->MoveChild(10, 20, 50, 40, false);
        // Drops whatever building and moving the panes recorded, since the tests compare the whole
        // list.
        page->calls.clear();
    }
    void TearDown() override
    {
        grandchild.reset();
        child.reset();
        page.reset();
        SurfaceTest::TearDown();
    }
    std::unique_ptr<TestPage> page;
    std::unique_ptr<ChildPane> child;
    std::unique_ptr<ChildPane> grandchild;
};

TEST_F(OffsetSurfaceTest, APaneGetsTheSurfaceItsOwnerCallsFor)
{
    ScreenSurface screen(frame.get());
    struct Case {
        const char* name;
        DrawSurface* owner;
        int16_t kind;
        DrawSurface* outer;  // for offset surfaces
    };
    const Case cases[] = {
        {"no owner", nullptr, kScreenSurface, nullptr},
        {"screen owner", &screen, kScreenSurface, nullptr},
        {"page owner", page.get(), kOffsetSurface, page.get()},
        // An offset owner passes its own outer surface on, not itself.
        {"offset owner", grandchild->Surface(), kOffsetSurface, page.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<DrawSurface> surface = CreatePaneSurface(frame.get(), c.owner);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->SurfaceKind(), c.kind);
        if (c.kind == kOffsetSurface) {
            auto* offset = dynamic_cast<OffsetSurface*>(surface.get());
            ASSERT_NE(offset, nullptr);
            // Outer and Owner differ only in the last case: the owner is the grandchild's surface,
            // while the outer one is already the page.
            EXPECT_EQ(offset->Outer(), c.outer);
            EXPECT_EQ(offset->Owner(), c.owner);
        } else {
            EXPECT_EQ(surface->GetWindow(), frame.get());
        }
    }
}

TEST_F(OffsetSurfaceTest, AGrandchildDrawsOnThePageWithBothOffsetsAdded)
{
    // The pane answers its place on the page: 100 + 10 and 200 + 20. The line's end below adds the
    // same offset to (30,5), giving (140,225).
    EXPECT_EQ(grandchild->GetPosition(), Point(110, 220));
    grandchild->MoveTo(Point(0, 0));
    grandchild->LineTo(Point(30, 5));
    EXPECT_EQ(page->calls, (Calls{"MoveTo(110,220)", "LineTo(140,225)"}));
    // The pane's own window is placed in its parent as on the screen.
    EXPECT_EQ(grandchild->ChildAppWindow::GetPosition(), Point(10, 20));
    EXPECT_EQ(grandchild->ChildAppWindow::GetSize(), Dimension(50, 40));
}

TEST_F(OffsetSurfaceTest, TheCanvasRectangleStaysThePanesOwnWhereverItLies)
{
    const Rectangle own(0, 0, 50, 40);
    EXPECT_EQ(grandchild->CanvasRect(), own);
    EXPECT_EQ(grandchild->WindowRect(), own);
    EXPECT_EQ(grandchild->GetSize(), Dimension(50, 40));

    // The position is set relative to the parent but read back on the page, so (7,9) reads as
    // (107,209). Passing the read value back in would add the child's offset twice.
    grandchild->ChangePosition(Point(7, 9));
    EXPECT_EQ(grandchild->CanvasRect(), own);
    EXPECT_EQ(grandchild->GetPosition(), Point(107, 209));

    grandchild->MoveChildToRect(Rectangle(5, 6, 70, 80), false);
    EXPECT_EQ(grandchild->CanvasRect(), Rectangle(0, 0, 70, 80));
    EXPECT_EQ(grandchild->GetPosition(), Point(105, 206));

    grandchild->ChangeSize(Dimension(33, 44));
    EXPECT_EQ(grandchild->CanvasRect(), Rectangle(0, 0, 33, 44));
    EXPECT_EQ(grandchild->ChildAppWindow::GetSize(), Dimension(33, 44));
}

TEST_F(OffsetSurfaceTest, ShowingAPaneOnAPageDoesNotShowItsWindow)
{
    // The frame must be shown first: a window in a hidden parent counts as not visible, and the
    // check on the child would then prove nothing.
    frame->Show();
    child->Show();
    grandchild->Show();
    EXPECT_FALSE(win::IsWindowVisible(child->Handle()));
    // The counterpart: with no owner surface the pane is on the screen, and Show does show its
    // window.
    ChildPane onScreen(frame.get());
    onScreen.Show();
    EXPECT_TRUE(win::IsWindowVisible(onScreen.Handle()));
}

TEST_F(OffsetSurfaceTest, DrawingGoesToThePageShifted)
{
    Point polygon[] = {Point(0, 0), Point(5, 0), Point(5, 5)};
    RectangleObject box(Point(1, 2), Dimension(3, 4));
    LineObject line(Point(1, 1), Point(9, 9));
    EllipseObject ellipse(Point(4, 4), Dimension(2, 2));

    // These three take no rectangle; the page gets the pane's canvas, 50 x 40, at its place on the
    // page.
    grandchild->CanvasErase();
    grandchild->ApplyClip();
    grandchild->FrameArea();
    grandchild->PaintRectangle(Rectangle(1, 2, 3, 4), Fill);
    grandchild->TextPrint("Hi", Point(2, 3));
    grandchild->TextPrintInRect(String("Box"), Point(4, 5), Dimension(10, 10), 0, 0, true);
    grandchild->DrawRectangle(box);
    grandchild->DrawLine(line);
    grandchild->DrawEllipse(ellipse);
    grandchild->DrawBitmap(BitmapObject(Bitmap(), Point(6, 7)));
    EXPECT_EQ(grandchild->DrawPicture(Rectangle(2, 2, 8, 8), String("T:\\LOGO.BMP")), 0);
    // Reaches the page without any rectangle, so a pane cannot clear just its own part of the
    // coverage.
    grandchild->ResetCoverage();
    grandchild->CoverRectangle(Rectangle(0, 0, 10, 10));
    // The caller's array is changed, so covering with the same points again would shift them
    // twice: (5,5) becomes (115,225), then (225,445).
    grandchild->CoverPolygon(polygon, 3);

    // Comparing the whole list also catches an extra, missing or reordered call. Positions are
    // shifted while sizes stay as given.
    EXPECT_EQ(page->calls, (Calls{
                               "EraseRect[110,220 50x40]",
                               "SetClipRect[110,220 50x40]",
                               "FrameRect[110,220 50x40]",
                               "PaintRectangle[111,222 3x4]",
                               "TextPrint Hi(112,223)",
                               "TextPrintInRect Box(114,225)",
                               "DrawRectangle[111,222 3x4]",
                               "DrawLine(111,221)(119,229)",
                               "DrawEllipse(114,224)",
                               "DrawBitmap(116,227)",
                               "DrawPicture T:\\LOGO.BMP[112,222 8x8]",
                               "ResetCoverage",
                               "CoverRectangle[110,220 10x10]",
                               "CoverPolygon(110,220)(115,220)(115,225)",
                           }));
    // The objects are the caller's and stay where they were; the polygon's points are shifted in
    // place, as the page needs them.
    EXPECT_EQ(box.GetPosition(), Point(1, 2));
    EXPECT_EQ(line.GetStart(), Point(1, 1));
    EXPECT_EQ(ellipse.GetPosition(), Point(4, 4));
    EXPECT_EQ(polygon[2], Point(115, 225));
}

TEST_F(OffsetSurfaceTest, VisibilityAndTheDeviceAreThePages)
{
    EXPECT_TRUE(grandchild->IsRectVisible(Rectangle(0, 0, 5, 5)));
    EXPECT_FALSE(grandchild->IsRectVisible(Rectangle(900, 0, 5, 5)));  // 1010 on the page
    EXPECT_EQ(page->calls, (Calls{"IsRectVisible[110,220 5x5]", "IsRectVisible[1010,220 5x5]"}));
    EXPECT_TRUE(grandchild->IsPrinter());
    EXPECT_FALSE(grandchild->IsMetafile());
    // An offset surface answers the page's window, not the pane's own as a screen surface does.
    EXPECT_EQ(grandchild->Surface()->GetWindow(), frame.get());

    PageSetupFields setup;
    // The two resolutions differ so that swapping x and y would show.
    setup.printerDpiX = 600;
    setup.printerDpiY = 300;
    RegisterPageSetup(&setup);
    EXPECT_EQ(grandchild->GetPixelsPerInch(), Point(600, 300));
    // The setup is a local of this test, so it is unregistered before it goes out of scope.
    RegisterPageSetup(nullptr);
}

TEST_F(OffsetSurfaceTest, APanesLinesGoAroundWhatItCoveredOnThePage)
{
    // Puts the grandchild's origin at (40,30) on the page, which the page coordinates noted below
    // build on.
    child->MoveChild(40, 30, 150, 100, false);
    grandchild->MoveChild(0, 0, 150, 100, false);
    // The second pass is the control: the same line over the same covered rectangle, now drawn
    // straight through.
    for (bool avoid : {true, false}) {
        SCOPED_TRACE(avoid);
        Paint(*frame, [&](Window&) {
            grandchild->ResetCoverage();
            grandchild->CoverRectangle(Rectangle(20, 0, 30, 40));  // x 60..90 on the page
            grandchild->SetAvoidCovered(avoid);
            grandchild->ChangePenByIndex(1);
            grandchild->MoveTo(Point(0, 10));
            grandchild->LineTo(Point(100, 10));  // y 40 on the page, x 40..140
            grandchild->SetAvoidCovered(false);
        });
        // The three points lie before, inside and after the covered stretch, so the line must go
        // on beyond the gap and not just stop at it. The fourth, one pixel lower, shows that the
        // line is 1 wide.
        EXPECT_EQ(PixelAt(*frame, Point(50, 40)), drawtest::kBlackPixel);
        EXPECT_EQ(PixelAt(*frame, Point(75, 40)), avoid ? drawtest::kWhitePixel : drawtest::kBlackPixel);
        EXPECT_EQ(PixelAt(*frame, Point(120, 40)), drawtest::kBlackPixel);
        EXPECT_EQ(PixelAt(*frame, Point(120, 41)), drawtest::kWhitePixel);
    }
    // The pen was chosen through the pane, but the drawing was on the frame, so the frame's pen is
    // the one to reset.
    frame->ChangePen(nullptr);
}

}  // namespace
