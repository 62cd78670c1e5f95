// The splitter's drag line over real panes: drawn in exclusive-or so that the pixels come back,
// clamped by the owner, dropped at the last place; and LayoutPanes.
#include <gtest/gtest.h>

#include <vector>

#include "draw/splitter.h"
#include "draw/window_helpers.h"
#include "platform/user/input_injection.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;
namespace inject = win::user::inject;

// A pane painted in stripes, so that a line over it shows.
class StripedPane : public ChildPane {
public:
    // Without a border the canvas starts at the pane's own corner. With the pane at (0, 0) of the
    // frame, one Point then means the same place in both, which the tests rely on when they press
    // in the frame and read pixels from the pane.
    explicit StripedPane(::Window* parent) : ChildPane(parent) { EnableBorder(false); }
    long Expose(const ExposeEvt&) override
    {
        const Rectangle area = CanvasRect();
        for (int16_t x = 0; x < area.Right(); x += 8) {
            // Stripes are 8 wide: x = 96 to 103 gives 12, an even number, so yellow, and x = 104
            // to 111 gives 13, so blue.
            ChangeBrush(Brush((x / 8) % 2 ? Color(0, 0, 160) : Color(255, 255, 0)));
            PaintRectangle(Rectangle(x, 0, 8, area.Top()), Fill);
        }
        ChangeBrush(nullptr);
        return 0;
    }
};

// Stands in for an owner: it limits the drag line and records the drops. The starting limits lie
// outside the coordinates used here, so a drag is free until a test narrows them.
class ClampingSplitter : public Splitter {
public:
    explicit ClampingSplitter(::Window* parent) : Splitter(parent) {}
    void AdjustVerticalDrag(Point& point) override
    {
        // Only x is limited; the pointer's y passes through and turns up in the recorded drop.
        if (point.X() > maxX)
            point = Point(maxX, point.Y());
    }
    void AdjustHorizontalDrag(Point& point) override
    {
        if (point.Y() < minY)
            point = Point(point.X(), minY);
    }
    void Drop(Point point) override { drops.push_back(point); }
    int16_t maxX = 1000;
    int16_t minY = -1000;
    std::vector<Point> drops;
};

class SplitterTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        pane = std::make_unique<StripedPane>(frame.get());
        // The pane fills the canvas from (0, 0) to (300, 200), the same area that Begin gives the
        // splitter as its two corners.
        MoveChildWindow(pane.get(), 0, 0, 300, 200, true);
        pane->Show();
        splitter = std::make_unique<ClampingSplitter>(frame.get());
        Pump();
    }
    void TearDown() override
    {
        // Both were made with the frame as parent, so they are destroyed before the base class
        // tears down.
        splitter.reset();
        pane.reset();
        FoundationTest::TearDown();
    }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> pixels;
        // Every third row is read, 300 pixels each, so the pixel (x, y) of a sampled row sits at
        // index y / 3 * 300 + x. Tests that index the result depend on this layout.
        for (int16_t y = 0; y < 200; y += 3)
            for (int16_t x = 0; x < 300; ++x)
                pixels.push_back(PixelAt(*pane, Point(x, y)));
        return pixels;
    }
    // Presses at a point of the frame's canvas and starts a drag there (a vertical divider
    // unless told).
    void Begin(Point press, int16_t kind = kDragVerticalDivider)
    {
        const win::POINT at = ScreenPoint(*frame, press);
        // The button is already down, and its message handled, when the drag begins; Release later
        // sends the matching button-up that ends it.
        inject::ButtonDown(at.x, at.y);
        Pump();
        splitter->BeginDrag(Point(0, 200), Point(300, 0), press, kind);
    }
    void MoveTo(Point where)
    {
        const win::POINT at = ScreenPoint(*frame, where);
        inject::MoveMouse(at.x, at.y);
        Pump();
    }
    void Release(Point where)
    {
        const win::POINT at = ScreenPoint(*frame, where);
        inject::ButtonUp(at.x, at.y);
        Pump();
    }

    std::unique_ptr<StripedPane> pane;
    std::unique_ptr<ClampingSplitter> splitter;
};

TEST_F(SplitterTest, TheDragLineFollowsThePointerAndLeavesThePixelsAsTheyWere)
{
    const std::vector<uint32_t> before = Pixels();
    const uint32_t under = PixelAt(*pane, Point(100, 50));
    Begin(Point(100, 50));
    EXPECT_NE(PixelAt(*pane, Point(100, 50)), under);
    // Row 199 is not sampled, so it is compared with row 198, index 66; the stripes run
    // vertically, so both rows have the same colours.
    EXPECT_NE(PixelAt(*pane, Point(100, 199)), before[size_t(66 * 300 + 100)]);  // the full height

    MoveTo(Point(150, 60));
    // Exclusive-or drawing twice at one place restores the pixel, so a move must first redraw the
    // line where it last stood.
    EXPECT_EQ(PixelAt(*pane, Point(100, 50)), under);  // drawn again at the old place: gone
    EXPECT_NE(PixelAt(*pane, Point(150, 51)), before[size_t(17 * 300 + 150)]);

    Release(Point(150, 70));
    EXPECT_EQ(Pixels(), before);
    ASSERT_EQ(splitter->drops.size(), 1u);
    EXPECT_EQ(splitter->drops[0], Point(150, 70));
    EXPECT_EQ(splitter->Bar()->DragKind(), kDragNone);
    EXPECT_FALSE(splitter->Bar()->isVisible());
}

TEST_F(SplitterTest, AClampedDragStopsAtTheClampAndDropsThere)
{
    // Set before the press, so the whole drag runs under the limit; the start at x = 100 is still
    // inside it.
    splitter->maxX = 120;
    Begin(Point(100, 50));
    MoveTo(Point(200, 50));
    // Read with the pointer at 200 and the line held at 120. Had a line been drawn at 200, the
    // next move would take it away and change this pixel.
    const uint32_t beyond = PixelAt(*pane, Point(200, 40));
    MoveTo(Point(210, 50));
    EXPECT_EQ(PixelAt(*pane, Point(200, 40)), beyond);  // nothing drawn past the clamp
    Release(Point(210, 30));
    ASSERT_EQ(splitter->drops.size(), 1u);
    // The x is the clamp's, the y is the release point's.
    EXPECT_EQ(splitter->drops[0], Point(120, 30));
}

TEST_F(SplitterTest, ADragThatDoesNotMoveDropsAtThePressPointsX)
{
    Begin(Point(80, 50));
    // No move comes between press and release, so the x is still that of the press while the y is
    // taken from the release.
    Release(Point(80, 90));
    ASSERT_EQ(splitter->drops.size(), 1u);
    EXPECT_EQ(splitter->drops[0], Point(80, 90));
}

TEST_F(SplitterTest, AHorizontalDividerRunsAcrossAndIsClampedByTheOwner)
{
    const std::vector<uint32_t> before = Pixels();
    const uint32_t left = PixelAt(*pane, Point(0, 81));
    const uint32_t right = PixelAt(*pane, Point(299, 81));
    Begin(Point(100, 81), kDragHorizontalDivider);
    // The first and last columns of the 300-wide pane are checked, so a line that falls short at
    // either end fails.
    EXPECT_NE(PixelAt(*pane, Point(0, 81)), left);  // across the whole width
    EXPECT_NE(PixelAt(*pane, Point(299, 81)), right);

    MoveTo(Point(140, 120));
    EXPECT_EQ(PixelAt(*pane, Point(0, 81)), left);  // the old line is gone
    // Row 120 is sample 40, and x = 0 is the first entry of that row.
    EXPECT_NE(PixelAt(*pane, Point(0, 120)), before[size_t(40 * 300)]);

    // The limit is changed in the middle of the drag; it counts from the next move because
    // AdjustHorizontalDrag reads minY on each call. The pointer at (60, 30) then gives a line at y
    // = 99, sample row 33.
    splitter->minY = 99;
    MoveTo(Point(60, 30));  // below the limit: the line stops at it
    EXPECT_NE(PixelAt(*pane, Point(0, 99)), before[size_t(33 * 300)]);
    EXPECT_EQ(PixelAt(*pane, Point(0, 120)), before[size_t(40 * 300)]);

    Release(Point(70, 20));
    EXPECT_EQ(Pixels(), before);
    ASSERT_EQ(splitter->drops.size(), 1u);
    // The release at y = 20 is clamped as well, so the drop lands at 99 and not under the pointer.
    EXPECT_EQ(splitter->drops[0], Point(70, 99));  // the pointer's x, the line's y
}

TEST_F(SplitterTest, KindZeroStartsNothing)
{
    // No button is pressed here: with this kind the call must leave the bar hidden and idle.
    splitter->BeginDrag(Point(0, 200), Point(300, 0), Point(10, 10), kDragNone);
    EXPECT_FALSE(splitter->Bar()->isVisible());
    EXPECT_EQ(splitter->Bar()->DragKind(), kDragNone);
}

TEST_F(FoundationTest, LayoutPanesStacksFromTheTopAndSideBySideFromTheLeft)
{
    ChildPane top(frame.get());
    ChildPane middle(frame.get());
    ChildPane bottom(frame.get());
    ::Window* panes[] = {&top, &middle, &bottom};
    // The 999 would not fit in an area 300 high, so it shows that the last pane's size is not
    // used.
    const int16_t sizes[] = {50, 30, 999};
    // Stacked with a gap of 4, y upwards: 300 - 50 = 250, less 4 is 246; 246 - 30 = 216, less 4 is
    // 212; the last pane runs from there down to 0.
    LayoutPanes(Point(10, 300), Point(210, 0), panes, sizes, 3, false, false, 4);
    EXPECT_EQ(top.WindowRect().Top(), 300);
    EXPECT_EQ(top.WindowRect().Bottom(), 250);
    EXPECT_EQ(middle.WindowRect().Top(), 246);
    EXPECT_EQ(middle.WindowRect().Bottom(), 216);
    EXPECT_EQ(bottom.WindowRect().Top(), 212);
    EXPECT_EQ(bottom.WindowRect().Bottom(), 0);  // the last takes the rest
    EXPECT_EQ(bottom.WindowRect().Left(), 10);
    EXPECT_EQ(bottom.WindowRect().Right(), 210);

    // Side by side with a gap of 2: the first pane ends at 0 + 50 = 50, the second starts at 52
    // and, being the last of two, runs to 400 whatever its size of 30 says.
    LayoutPanes(Point(0, 100), Point(400, 20), panes, sizes, 2, true, false, 2);
    EXPECT_EQ(top.WindowRect().Left(), 0);
    EXPECT_EQ(top.WindowRect().Right(), 50);
    EXPECT_EQ(middle.WindowRect().Left(), 52);
    EXPECT_EQ(middle.WindowRect().Right(), 400);
    EXPECT_EQ(middle.WindowRect().Bottom(), 20);

    // With a count of one the first pane is also the last, so its size of 50 is ignored.
    LayoutPanes(Point(0, 100), Point(400, 20), panes, sizes, 1, true, false, 2);
    EXPECT_EQ(top.WindowRect().Right(), 400);  // a single pane gets the whole area
}

}  // namespace
