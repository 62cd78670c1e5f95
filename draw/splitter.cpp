/*
 * Runs a divider drag: BeginDrag lays the bar window over the area the line may cross, the bar
 * traps the mouse, and the owner's Adjust method may correct each new position before the line is
 * redrawn. Releasing the button erases the line, hides the bar and hands the final point to Drop.
 * The bar keeps the line in its own coordinates and adds its position when it talks to the owner.
 * LayoutPanes stands apart and holds no state.
 */
#include "draw/splitter.h"

#include "draw/window_helpers.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {
const Color kDragLineColor(65, 65, 65);
constexpr int16_t kDragLineWidth = 3;
}  // namespace

SplitterBar::SplitterBar(Window* parent, Splitter& owner) : BarePane(parent), owner_(owner) { Hide(); }

// Canvas y grows upwards, so the bar sits at its bottom-left corner. An area from (10, 200) to
// (110, 50) pressed at (60, 120) gives a 100 by 150 bar at (10, 50), with lastX_ 50 and lastY_ 70.
void SplitterBar::Begin(Point topLeft, Point bottomRight, Point press, int16_t kind)
{
    const int16_t left = topLeft.X();
    const int16_t top = topLeft.Y();
    const int16_t right = bottomRight.X();
    const int16_t bottom = bottomRight.Y();
    ChangePosition(Point(left, bottom));
    ChangeSize(Dimension(int16_t(right - left), int16_t(top - bottom)));
    Show();
    MouseTrap(true);
    dragKind_ = kind;
    lastX_ = int16_t(press.X() - left);
    lastY_ = int16_t(press.Y() - bottom);
    pen_ = std::make_unique<Pen>(kDragLineColor, kDragLineWidth, win::PS_SOLID);
    line_ = std::make_unique<LineObject>(Point(), Point(), *pen_);
    PlaceLine();
    DrawDragLine();
}

// The ends lie one unit past the bar's edges, so the line spans it fully. A kind other than the
// vertical divider is placed as a horizontal one.
void SplitterBar::PlaceLine()
{
    const Rectangle canvas = CanvasRect();
    if (dragKind_ == kDragVerticalDivider) {
        line_->ChangeStart(Point(lastX_, -1));
        line_->ChangeEnd(Point(lastX_, int16_t(canvas.Top() + 1)));
    } else {
        line_->ChangeStart(Point(-1, lastY_));
        line_->ChangeEnd(Point(int16_t(canvas.Right() + 1), lastY_));
    }
}

void SplitterBar::DrawDragLine()
{
    // Exclusive-or: the same line drawn twice leaves the pixels as they were.
    if (!line_ || !isValid())
        return;
    const win::HDC dc = win::GetDC(Handle());
    if (dc == 0)
        return;
    const int16_t oldRop = win::SetROP2(dc, win::R2_XORPEN);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, line_->GetPen().Handle());
    const win::POINT start = ToWindowPoint(line_->GetStart());
    const win::POINT end = ToWindowPoint(line_->GetEnd());
    win::MoveTo(dc, start.x, start.y);
    win::LineTo(dc, end.x, end.y);
    win::SelectObject(dc, oldPen);
    win::SetROP2(dc, oldRop);
    win::ReleaseDC(Handle(), dc);
}

long SplitterBar::MouseDrag(const MouseEvt& event)
{
    if (dragKind_ == kDragNone)
        return 0;
    const Point origin = GetPosition();
    Point p(int16_t(event.Where().X() + origin.X()), int16_t(event.Where().Y() + origin.Y()));
    if (dragKind_ == kDragVerticalDivider) {
        // With the bar at x 10, a pointer at 65 is offered to the owner as 75; if the owner limits
        // it to 70, the line goes to 60.
        owner_.AdjustVerticalDrag(p);
        const int16_t x = int16_t(p.X() - origin.X());
        if (x == lastX_)
            return 0;
        // Erases the line at its old place, so it must run before PlaceLine moves the ends.
        DrawDragLine();
        lastX_ = x;
    } else {
        owner_.AdjustHorizontalDrag(p);
        const int16_t y = int16_t(p.Y() - origin.Y());
        if (y == lastY_)
            return 0;
        DrawDragLine();
        lastY_ = y;
    }
    PlaceLine();
    DrawDragLine();
    return 0;
}

long SplitterBar::MouseButtonUp(const MouseEvt& event)
{
    if (dragKind_ == kDragNone)
        return 0;
    DrawDragLine();
    // Read before the bar is moved to (0, 0), because the final point needs the old origin.
    const Point origin = GetPosition();
    const Point where = event.Where();
    // The dragged axis takes the line's last position, which keeps the owner's limits; the other
    // axis is the raw pointer.
    const Point final = dragKind_ == kDragVerticalDivider
                            ? Point(int16_t(lastX_ + origin.X()), int16_t(where.Y() + origin.Y()))
                            : Point(int16_t(where.X() + origin.X()), int16_t(lastY_ + origin.Y()));
    line_.reset();
    pen_.reset();
    dragKind_ = kDragNone;
    MouseTrap(false);
    ChangePosition(Point(0, 0));
    ChangeSize(Dimension(0, 0));
    Hide();
    // Comes last, so the owner's handler runs with the bar hidden and the drag state cleared.
    owner_.Drop(final);
    return 0;
}

Splitter::Splitter(Window* parent) : bar_(std::make_unique<SplitterBar>(parent, *this)) {}

Splitter::~Splitter() = default;

void Splitter::AdjustVerticalDrag(Point&) {}
void Splitter::AdjustHorizontalDrag(Point&) {}
void Splitter::Drop(Point) {}

void Splitter::BeginDrag(Point topLeft, Point bottomRight, Point press, int16_t kind)
{
    if (kind == kDragNone)
        return;
    press_ = press;
    bar_->Begin(topLeft, bottomRight, press, kind);
}

// Side by side from 0 to 100 with gap 2 and sizes 30 and 20, three panes start at 0, 32 and 54,
// and the last is 46 wide; its own size entry is not read.
void LayoutPanes(Point topLeft, Point bottomRight, Window* const* panes, const int16_t* sizes, int16_t count,
                 bool sideBySide, bool repaint, int16_t gap)
{
    if (panes == nullptr || sizes == nullptr)
        return;
    const int16_t left = topLeft.X();
    const int16_t top = topLeft.Y();
    const int16_t right = bottomRight.X();
    const int16_t bottom = bottomRight.Y();
    int16_t edge = sideBySide ? left : top;
    for (int16_t i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        if (sideBySide) {
            const int16_t width = last ? int16_t(right - edge) : sizes[i];
            MoveChildWindow(panes[i], edge, bottom, width, int16_t(top - bottom), repaint);
            edge = int16_t(edge + width + gap);
        } else {
            // When stacking, edge is the top of the next pane and moves down, while the pane is
            // placed by its bottom, edge - height.
            const int16_t height = last ? int16_t(edge - bottom) : sizes[i];
            MoveChildWindow(panes[i], left, int16_t(edge - height), int16_t(right - left), height, repaint);
            edge = int16_t(edge - (height + gap));
        }
    }
}
