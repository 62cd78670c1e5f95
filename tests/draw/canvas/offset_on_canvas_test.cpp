// Child panes drawn onto a printer canvas through offset surfaces: nested offsets add up, and
// their covered areas and clips are the page's.
#include <gtest/gtest.h>

#include <memory>

#include "draw/canvas.h"
#include "draw/offset_surface.h"
#include "tests/draw/canvas/canvas_fixture.h"

namespace {

using namespace canvastest;
using drawtest::PaintedFrame;

// Draws through two nested offset surfaces onto one canvas over a 200 by 100 memory page and reads
// the result back as page pixels. The tests call the innermost surface only, so its coordinates,
// covered areas and clip must all be shifted by both offsets before they reach the page. SetUp
// builds from the page outwards, because each surface is handed raw pointers to its pane and to
// the surface below it, and TearDown releases them in the reverse order.
class OffsetOnCanvasTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        UseSheet(200, 100);
        page = std::make_unique<MemoryPage>(200, 100);
        canvas = std::make_unique<Canvas>(nullptr, false);
        canvas->ChangeTarget(page->Window(), true);
        childPane = std::make_unique<PaintedFrame>();
        grandchildPane = std::make_unique<PaintedFrame>();
        child = std::make_unique<OffsetSurface>(canvas.get(), childPane.get(), canvas.get());
        grandchild = std::make_unique<OffsetSurface>(canvas.get(), grandchildPane.get(), child.get());
        child->MoveChild(100, 20, 80, 60, false);
        // The position is relative to the child, so the page corner is (100 + 10, 20 + 20) = (110,
        // 40).
        grandchild->MoveChild(10, 20, 40, 30, false);
    }
    void TearDown() override
    {
        // Reset here, not left to the members' destructors, so that all of it is gone before the
        // base fixture tears down.
        grandchild.reset();
        child.reset();
        grandchildPane.reset();
        childPane.reset();
        canvas.reset();
        page.reset();
        CanvasTest::TearDown();
    }

    std::unique_ptr<MemoryPage> page;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<PaintedFrame> childPane;
    std::unique_ptr<PaintedFrame> grandchildPane;
    std::unique_ptr<OffsetSurface> child;
    std::unique_ptr<OffsetSurface> grandchild;
};

TEST_F(OffsetOnCanvasTest, AGrandchildDrawsAtTheSumOfTheOffsets)
{
    EXPECT_TRUE(grandchild->IsPrinter());
    grandchild->ChangePenByIndex(1);
    grandchild->MoveTo(Point(0, 0));
    // The end point is not painted: 20 dots from page x 110 to 129, with two blank columns checked
    // on either side.
    grandchild->LineTo(Point(20, 0));
    // (0, 0) of the grandchild is (110, 40) on the page.
    EXPECT_EQ(page->Row(40, 108, 131), "..####################..");
}

TEST_F(OffsetOnCanvasTest, CoveredAreasOfAChildPaneAreGoneAroundOnThePage)
{
    grandchild->ResetCoverage();
    grandchild->CoverRectangle(Rectangle(0, 0, 10, 10));  // page (110, 40)-(120, 50)
    grandchild->SetAvoidCovered(true);
    grandchild->ChangePenByIndex(1);
    // On the page this runs from x 90 to 140 at y 45. Without ApplyClip nothing cuts it at the
    // grandchild's left edge, so x 100 is still painted.
    grandchild->MoveTo(Point(-20, 5));
    grandchild->LineTo(Point(30, 5));
    EXPECT_EQ(page->At(100, 45), kBlack);
    EXPECT_EQ(page->At(115, 45), kWhite);
    EXPECT_EQ(page->At(125, 45), kBlack);
}

TEST_F(OffsetOnCanvasTest, AChildsClipIsItsAreaOnThePage)
{
    grandchild->ApplyClip();  // page (110, 40)-(150, 70)
    grandchild->ChangeBrushByIndex(2);
    // Far larger than the clip on every side, so the edges found below are the clip's: columns 110
    // to 149 and rows 40 to 69 are in, 150 and 70 are out.
    grandchild->PaintRectangle(Rectangle(-50, -50, 200, 200), Fill);
    EXPECT_EQ(page->At(110, 40), kBlack);
    EXPECT_EQ(page->At(149, 69), kBlack);
    EXPECT_EQ(page->At(109, 50), kWhite);
    EXPECT_EQ(page->At(150, 50), kWhite);
    EXPECT_EQ(page->At(130, 70), kWhite);
}

}  // namespace
