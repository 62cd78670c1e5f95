// The helpers each window base offers: moving a child in canvas coordinates, text in a
// rectangle, the shared brush and pen by index, the pointer, a row of control states, raising
// a window and the refresh request; checked on the headless screen.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "draw/standard_dialog.h"
#include "draw/window_helpers.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;

// PixelAt values are compared as 0xRRGGBB; this is the colour of the pane wherever nothing was
// drawn.
constexpr uint32_t kWhite = 0xFFFFFF;

// A pane that paints with the test's callable on a white background.
class PaintedPane : public ChildPane {
public:
    explicit PaintedPane(::Window* parent) : ChildPane(parent) {}
    long Expose(const ExposeEvt&) override
    {
        // The callable is empty until Paint sets it, so the first expose in SetUp draws nothing.
        if (paint)
            paint(*this);
        return 0;
    }
    long Dispatch(const Event& event) override
    {
        // The refresh request arrives as WM_USER. It is counted and still passed on, so the base
        // class handles it as usual.
        if (event.Message() == win::WM_USER)
            ++refreshRequests;
        return ChildPane::Dispatch(event);
    }
    std::function<void(PaintedPane&)> paint;
    int refreshRequests = 0;
};

class WindowHelpersTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        // The tables are made before the pane and destroyed after it, so they outlive a pane that
        // still has one of their brushes or pens selected.
        CreateBrushTable();
        CreatePenTable();
        pane = std::make_unique<PaintedPane>(frame.get());
        // A white background makes untouched and erased pixels equal to kWhite.
        pane->ChildAppWindow::ChangeBackground(Brush(Brush::White));
        MoveChildWindow(pane.get(), 10, 10, 200, 120, true);
        pane->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        pane.reset();
        DestroyPenTable();
        DestroyBrushTable();
        FoundationTest::TearDown();
    }
    // Returns once the expose has been handled, so pixels can be read straight away. The callable
    // stays set and runs again on a later expose, so whatever it captures by reference must still
    // exist then.
    void Paint(std::function<void(PaintedPane&)> paint)
    {
        pane->paint = std::move(paint);
        pane->RePaint();
        win::user::PumpUntilIdle();
    }
    // The child's rectangle in its parent's client coordinates (y down).
    static win::RECT RectInParent(const Window& child)
    {
        win::RECT r{};
        // GetWindowRect answers in screen coordinates, so both corners are converted to the
        // parent's client area. The rectangle includes the child's border.
        win::GetWindowRect(child.Handle(), &r);
        win::POINT topLeft{r.left, r.top};
        win::POINT bottomRight{r.right, r.bottom};
        const win::HWND parent = win::GetParent(child.Handle());
        win::ScreenToClient(parent, &topLeft);
        win::ScreenToClient(parent, &bottomRight);
        return win::RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    static int16_t ClientHeight(win::HWND window)
    {
        win::RECT r{};
        win::GetClientRect(window, &r);
        return int16_t(r.bottom - r.top);
    }

    std::unique_ptr<PaintedPane> pane;
};

// Every base reaches the same helpers.
using MoveFunction = void (*)(Window*, int16_t, int16_t, int16_t, int16_t, bool);
using MoveToRectFunction = void (*)(Window*, const Rectangle&, bool);

TEST_F(WindowHelpersTest, EachBaseMovesAChildByItsBottomLeftCornerInCanvasCoordinates)
{
    struct Base {
        const char* name;
        MoveFunction move;
        MoveToRectFunction moveToRect;
    };
    // The same checks run through each base's own static functions, so a base that forwards its
    // arguments in the wrong order fails under its own name.
    const Base bases[] = {
        {"StandardDialog", &StandardDialog::MoveChildWindow, &StandardDialog::MoveChildWindowToRect},
        {"PaneDialog", &PaneDialog::MoveChildWindow, &PaneDialog::MoveChildWindowToRect},
        {"ChildPane", &ChildPane::MoveChildWindow, &ChildPane::MoveChildWindowToRect},
        {"BroadcastWindow", &BroadcastWindow::MoveChildWindow, &BroadcastWindow::MoveChildWindowToRect},
    };
    ChildAppWindow child(pane.get());
    child.Show();
    // Measured rather than taken as 120, the height given in SetUp, because the border takes part
    // of it.
    const int16_t height = ClientHeight(pane->Handle());  // the pane's canvas, inside its border
    ASSERT_GT(height, 100);
    for (const Base& base : bases) {
        SCOPED_TRACE(base.name);
        base.move(&child, 15, 20, 60, 30, true);
        win::RECT r = RectInParent(child);
        // Bottom-left (15, 20): the top edge is height - (20 + 30) down.
        EXPECT_EQ(r.left, 15);
        EXPECT_EQ(r.top, height - 50);
        EXPECT_EQ(r.right - r.left, 60);
        EXPECT_EQ(r.bottom - r.top, 30);
        // Reading the position back must give the canvas rectangle that was passed in, with y
        // upwards again.
        EXPECT_EQ(child.WindowRect(), Rectangle(15, 20, 60, 30));

        // A bottom of 0 and the full height put the top edge at height - (0 + height) = 0.
        base.moveToRect(&child, Rectangle(0, 0, 40, height), false);  // the whole left strip
        r = RectInParent(child);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, 40);
        EXPECT_EQ(r.bottom, height);
    }
}

TEST_F(WindowHelpersTest, ChildrenOfATopWindowAreMovedInItsCanvas)
{
    ChildAppWindow child(frame.get());
    BroadcastWindow::MoveChildWindow(&child, 0, 0, 50, 25, true);
    const win::RECT r = RectInParent(child);
    // A bottom of 0 in a canvas whose y runs upwards is the full client height when measured
    // downwards.
    EXPECT_EQ(r.bottom, ClientHeight(frame->Handle()));  // flush with the frame's bottom edge
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 25);
}

TEST_F(WindowHelpersTest, TextInARectangleIsClippedToItAndBothFormsDrawAlike)
{
    // At 60 pixels wide, the 32 letters would have less than two pixels each, so the text must run
    // past the rectangle unless it is clipped.
    const String text("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    struct Form {
        const char* name;
        std::function<void(PaintedPane&)> draw;
    };
    const Form forms[] = {
        {"origin and size",
         [&](PaintedPane& p) { ChildPane::WindowTextInRect(&p, text, Point(20, 40), Dimension(60, 30), 0, 1, false); }},
        {"rectangle",
         [&](PaintedPane& p) { ChildPane::WindowTextInRect(&p, text, Rectangle(20, 40, 60, 30), 0, 1, false); }},
    };
    std::vector<std::vector<uint32_t>> drawn;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        Paint([&](PaintedPane& p) {
            // Erased first, or the glyphs of the previous form would still be there and hide a
            // form that draws nothing.
            p.ChildAppWindow::CanvasErase();
            form.draw(p);
        });
        std::vector<uint32_t> pixels;
        int inside = 0;
        // The scan reaches past the rectangle on all four sides: 10 pixels to the left, above and
        // below, and 20 to the right. Text that spills over is therefore seen.
        for (int16_t y = 30; y < 80; ++y)
            for (int16_t x = 10; x < 100; ++x) {
                const uint32_t pixel = PixelAt(*pane, Point(x, y));
                pixels.push_back(pixel);
                // The rectangle has its origin at (20, 40) and measures 60 by 30, so x = 80 and y
                // = 70 are already outside.
                const bool in = x >= 20 && x < 80 && y >= 40 && y < 70;
                if (!in)
                    EXPECT_EQ(pixel, kWhite) << x << "," << y;  // nothing outside the rectangle
                else if (pixel != kWhite)
                    ++inside;
            }
        // Without this, a form that draws nothing would pass the check for a clean outside.
        EXPECT_GT(inside, 20);  // the glyphs are there
        drawn.push_back(pixels);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(WindowHelpersTest, TheSharedBrushAndPenOfAnIndexDraw)
{
    struct Case {
        int16_t brush;
        int16_t pen;
        uint32_t fill;
        uint32_t line;
    };
    const Case cases[] = {
        {3, 4, 0xFF0000, 0x0000FF},  // red fill, blue line
        {5, 2, 0x0000FF, 0xFF0000},
        {12, 9, 0x7F7F7F, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "brush " << c.brush << " pen " << c.pen);
        Paint([&](PaintedPane& p) {
            p.ChildAppWindow::CanvasErase();
            // Brush and pen are chosen inside the expose, just before the drawing that uses them.
            // The fill covers 10 to 60 both ways and the line runs from x = 100 to 180, so the two
            // pixels read below lie well within each.
            ChildPane::SetWindowBrush(&p, c.brush);
            ChildPane::SetWindowPen(&p, c.pen);
            p.ChildAppWindow::PaintRectangle(Rectangle(10, 10, 50, 50), Fill);
            p.ChildAppWindow::MoveTo(Point(100, 20));
            p.ChildAppWindow::LineTo(Point(180, 20));
        });
        EXPECT_EQ(PixelAt(*pane, Point(30, 30)), c.fill);
        EXPECT_EQ(PixelAt(*pane, Point(140, 20)), c.line);
        // Equal handles show that the pane uses the table's own object; the colour alone would
        // also match a copy.
        EXPECT_EQ(pane->ChildAppWindow::GetBrush().Handle(), GetBrush(c.brush, false)->Handle());
        EXPECT_EQ(pane->ChildAppWindow::GetPen().Handle(), GetPen(c.pen, false)->Handle());
    }
    // An index the table has nothing for leaves the tools as they were.
    const win::HBRUSH brush = pane->ChildAppWindow::GetBrush().Handle();
    // The pane still has brush 12 from the last case, and an index of 200 must not replace it.
    StandardDialog::SetWindowBrush(pane.get(), 200);
    EXPECT_EQ(pane->ChildAppWindow::GetBrush().Handle(), brush);
    // The pane lets go of the shared brush and pen before TearDown destroys the tables.
    pane->ChildAppWindow::ChangeBrush(nullptr);
    pane->ChildAppWindow::ChangePen(nullptr);
}

TEST_F(WindowHelpersTest, PointerAndBusyPointerFromTheBases)
{
    PaneDialog::SetWindowPointer(pane.get(), GetMousePointer(3));
    EXPECT_EQ(pane->GetPointer().Handle(), GetMousePointer(3)->Handle());
    // The call answers the busy state that was set before it: false here, then true below,
    // although the second call goes through another base. The state is thus shared between the
    // bases.
    EXPECT_FALSE(BroadcastWindow::SetBusyPointer(pane.get(), true));
    EXPECT_EQ(pane->GetPointer().Handle(), GetMousePointer(kBusyPointer)->Handle());
    EXPECT_TRUE(ChildPane::SetBusyPointer(pane.get(), false));
    EXPECT_EQ(pane->GetPointer().Handle(), GetMousePointer(kNormalPointer)->Handle());
}

TEST_F(WindowHelpersTest, ControlStatesHideAndDisableByTheirFlagBits)
{
    std::vector<std::unique_ptr<ChildAppWindow>> controls;
    for (int i = 0; i < 4; ++i) {
        controls.push_back(std::make_unique<ChildAppWindow>(pane.get(), nullptr, uint16_t(100 + i)));
        controls.back()->Show();
        // Controls 0 and 2 start out disabled. Flag 0 must enable control 0 again, so the helper
        // has to set both states and not merely hide and disable.
        if (i % 2 == 0)
            controls.back()->Disable();
    }
    // A fifth control after the end of the list keeps its state.
    ChildAppWindow beyond(pane.get(), nullptr, 200);
    // Disabled and not shown. If the list were read past its null entry, the flag 0 in the sixth
    // place would show and enable this control.
    beyond.Disable();
    Window* list[] = {controls[0].get(), controls[1].get(), controls[2].get(), controls[3].get(), nullptr, &beyond};
    // Bit 1 hides and bit 2 disables, so 3 does both. The flags run parallel to the list, and the
    // fifth belongs to the null entry.
    const uint16_t flags[] = {0, 1, 2, 3, 0, 0};
    StandardDialog::ApplyControlStates(list, flags);
    struct Expected {
        bool visible;
        bool enabled;
    };
    const Expected expected[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // IsWindowVisible also needs the parents to be visible, so this check depends on the pane
        // having been shown in SetUp.
        EXPECT_EQ(win::IsWindowVisible(controls[size_t(i)]->Handle()) != 0, expected[i].visible);
        EXPECT_EQ(win::IsWindowEnabled(controls[size_t(i)]->Handle()) != 0, expected[i].enabled);
    }
    EXPECT_FALSE(win::IsWindowEnabled(beyond.Handle()));
    EXPECT_FALSE(win::IsWindowVisible(beyond.Handle()));
}

TEST_F(WindowHelpersTest, ARaisedWindowIsDrawnOverItsSibling)
{
    ChildAppWindow lower(pane.get(), nullptr, 101);
    ChildAppWindow upper(pane.get(), nullptr, 102);
    lower.ChangeBackground(Brush(Color(255, 0, 0)));
    upper.ChangeBackground(Brush(Color(0, 0, 255)));
    // The lower window covers 10 to 90 both ways, the upper one x from 50 to 130 and y from 50 to
    // 110. They overlap from 50 to 90, and (70, 70) is the middle of that.
    MoveChildWindow(&lower, 10, 10, 80, 80, true);
    MoveChildWindow(&upper, 50, 50, 80, 60, true);
    lower.Show();
    upper.Show();
    win::user::PumpUntilIdle();
    // Where the two overlap, the one made last is on top until the other is raised.
    EXPECT_EQ(PixelAt(*pane, Point(70, 70)), 0x0000FFu);
    ChildPane::BringWindowToTop(lower.Handle());
    // The newly uncovered part is painted by messages, so they must be handled before the pixel is
    // read.
    win::user::PumpUntilIdle();
    EXPECT_EQ(PixelAt(*pane, Point(70, 70)), 0xFF0000u);
    // The top of the pane's child order is checked too, since the colour shows only what was
    // painted.
    EXPECT_EQ(win::GetTopWindow(pane->Handle()), lower.Handle());
}

TEST_F(WindowHelpersTest, TheRefreshRequestArrivesBeforeTheCallReturns)
{
    BroadcastWindow::SendUserMessage(pane.get());
    // Messages are not pumped in between, so a count of 1 means the request was sent and handled
    // at once, not posted.
    EXPECT_EQ(pane->refreshRequests, 1);
    // A null window is accepted, and the pane's count stays as it was.
    PaneDialog::SendUserMessage(nullptr);  // nothing to ask
    EXPECT_EQ(pane->refreshRequests, 1);
}

}  // namespace
