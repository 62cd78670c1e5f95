/*
 * Turns a shape number into scaled points and draws them as a symbol between two rows, on a
 * drawing surface or directly on a window. Both draw functions start with PlaceSymbol, which
 * derives the pen, centre and size, and then send polylines from SymbolOutline to a target object
 * that picks pens from the table and puts the old pen back when it goes out of scope. Areas are
 * filled with nested outlines, so the order of fill, coloured outline and black outline decides
 * what stays visible.
 */
#include "gantt/symbol_style.h"

#include <algorithm>
#include <array>

#include "draw/color_choice.h"
#include "draw/draw_surface.h"
#include "draw/pen_table.h"
#include "platform/classlib/window.h"
#include "report/services/page_setup_services.h"

namespace {

struct Offset {
    int8_t dx;
    int8_t dy;
};
using OffsetList = std::vector<Offset>;

// Each list in the table repeats its first offset at the end, which is what closes the figure. The
// returned reference stays valid because the lists are static.
const OffsetList& Offsets(int16_t shape)
{
    static const OffsetList square = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    static const std::array<OffsetList, 31> byShape = {{
        {},
        {{-1, -1}, {-1, 1}, {1, 0}, {-1, -1}},
        {{0, -1}, {-1, 1}, {1, 1}, {0, -1}},
        {{-1, -1}, {-1, 1}, {0, 1}, {1, 0}, {0, -1}, {-1, -1}},
        {{0, -1}, {-1, 0}, {-1, 1}, {1, 1}, {1, 0}, {0, -1}},
        square,
        {{0, -1}, {0, 1}, {1, 0}, {0, -1}},
        {{-1, -1}, {-1, 1}, {0, 0}, {-1, -1}},
        {{0, 0}, {-1, 1}, {1, 1}, {0, 0}},
        {{0, -1}, {-1, 0}, {1, 0}, {0, -1}},
        {{0, -1}, {0, 1}, {0, -1}},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {{-1, -1}, {0, 0}, {-1, 1}, {0, 0}, {-1, -1}},
        {{-1, 0}, {1, 1}, {1, -1}, {-1, 0}},
        {{-1, -1}, {0, 1}, {1, -1}, {-1, -1}},
        {{0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, -1}, {0, -1}},
        {{-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {1, -1}, {-1, -1}},
        {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}},
        {{-1, 0}, {0, 1}, {0, -1}, {-1, 0}},
        {{0, 0}, {1, 1}, {1, -1}, {0, 0}},
        {{-1, -1}, {0, 0}, {1, -1}, {-1, -1}},
        {{-1, 0}, {0, 1}, {1, 0}, {-1, 0}},
        {{1, -1}, {0, 0}, {1, 1}, {0, 0}, {1, -1}},
    }};
    // The solid shapes share the figures of the hollow ones ten below them.
    int16_t figure = shape;
    // Shape 13 uses entry 3 and shape 35 uses entry 25.
    if ((shape >= 11 && shape <= 19) || (shape >= 31 && shape <= 39))
        figure = int16_t(shape - 10);
    // Negative shapes and those from 40 up end here too. The range test must come before the table
    // is indexed.
    if (figure <= 0 || figure > 30 || byShape[size_t(figure)].empty())
        return square;
    return byShape[size_t(figure)];
}

// These figures run back along their own path and enclose no area, so DrawSymbol and
// DrawSymbolOnWindow thicken them by a sideways shift instead of a smaller copy.
bool IsLineFigure(int16_t shape) { return shape == 10 || shape == 20 || shape == 30; }
bool IsSolid(int16_t shape) { return (shape >= 11 && shape <= 19) || (shape >= 31 && shape <= 39); }

// A figure of size 0 has all its points on the centre; it is drawn as that one point, so that
// a filled figure has no hole in its middle.
bool IsOnePoint(const std::vector<Point>& points)
{
    for (const Point& p : points)
        if (!(p == points.front()))
            return false;
    return true;
}

// Moves to the first point and draws to each next one, on a surface or a window.
template <class Target>
void Trace(Target& target, const std::vector<Point>& points)
{
    // The points must not be empty; both Polyline methods check that before calling.
    target.MoveTo(points.front());
    // With every point equal, the lines below would have no length. This step one pixel to the
    // right gives the pen a stroke, and the loop then returns to the centre.
    if (IsOnePoint(points))
        target.LineTo(Point(int16_t(points.front().X() + 1), points.front().Y()));
    for (size_t i = 1; i < points.size(); ++i)
        target.LineTo(points[i]);
}

// Draws polylines with pens of the table on one kind of target.
class SymbolTarget {
public:
    virtual ~SymbolTarget() = default;
    virtual void Polyline(const std::vector<Point>& points, int16_t pen) = 0;
};

// Remembers the surface's pen on construction and puts it back on destruction, so one object
// should span a whole symbol. It holds a reference, so the surface must outlive it.
class SurfaceTarget : public SymbolTarget {
public:
    explicit SurfaceTarget(DrawSurface& surface) : surface_(surface), previous_(surface.GetCurrentPen()) {}
    ~SurfaceTarget() override { surface_.ChangePen(previous_); }
    void Polyline(const std::vector<Point>& points, int16_t pen) override
    {
        if (points.empty())
            return;
        surface_.ChangePenByIndex(pen);
        Trace(surface_, points);
    }

private:
    DrawSurface& surface_;
    Pen previous_;
};

class WindowTarget : public SymbolTarget {
public:
    explicit WindowTarget(Window& window) : window_(window), previous_(window.GetPen()) {}
    ~WindowTarget() override { window_.ChangePen(previous_); }
    void Polyline(const std::vector<Point>& points, int16_t pen) override
    {
        if (points.empty())
            return;
        window_.ChangePen(SurfacePen(pen, false));
        Trace(window_, points);
    }

private:
    Window& window_;
    Pen previous_;
};

// The outline at every size from the largest down to 0.
void FillDown(SymbolTarget& target, int16_t shape, Point centre, int16_t largest, int16_t pen)
{
    // Size 3 gives four outlines, 3, 2, 1 and 0. A largest size below 0 draws nothing, which
    // happens when a small symbol has its fill reduced for the outline.
    for (int16_t size = largest; size >= 0; --size)
        target.Polyline(SymbolOutline(shape, centre, size), pen);
}

int16_t WhitePen() { return ColorChoiceToPenIndex(kColorWhite); }

void EnsurePen(SymbolStyle& style)
{
    // Pen 0 counts as not derived yet. The result is written to the caller's style, so later draws
    // reuse it.
    if (style.pen == 0)
        style.pen = ColorChoiceToPenIndex(ColorChoice(style.colour));
}

}  // namespace

void SetSymbolStyleShape(SymbolStyle& style, int16_t shape) { style.shape = shape; }

void SetSymbolStyleOutline(SymbolStyle& style, int16_t outline) { style.outline = outline; }

void SetSymbolStyleColour(SymbolStyle& style, int16_t colour)
{
    style.colour = colour;
    // The pen must follow the colour here, because EnsurePen leaves a non-zero pen alone and would
    // keep the old colour.
    style.pen = ColorChoiceToPenIndex(ColorChoice(colour));
}

std::vector<Point> SymbolOutline(int16_t shape, Point centre, int16_t size)
{
    std::vector<Point> points;
    if (shape == 0)
        return points;
    // Shape 6 at centre (50, 20) and size 4 gives (50, 16), (50, 24), (54, 20) and (50, 16).
    for (const Offset& offset : Offsets(shape))
        points.emplace_back(int16_t(centre.X() + offset.dx * size), int16_t(centre.Y() + offset.dy * size));
    return points;
}

// For y1 = 20 and y2 = 9 the centre is 14 and the size 5, covering rows 9 to 19; row y1 itself
// stays free.
int16_t SymbolCentre(int16_t y1, int16_t y2) { return int16_t((int32_t(y1) + y2 - 1) / 2); }

int16_t SymbolSize(int16_t y1, int16_t y2) { return int16_t((int32_t(y1) - y2 - 1) / 2); }

namespace {

// Where a symbol goes over [y2, y1] at x; false when it draws nothing (shape 0, or no room).
// The pen is derived first.
bool PlaceSymbol(SymbolStyle& style, int16_t x, int16_t y1, int16_t y2, Point& centre, int16_t& size)
{
    if (style.shape == 0)
        return false;
    EnsurePen(style);
    centre = Point(x, SymbolCentre(y1, y2));
    size = SymbolSize(y1, y2);
    // Equal rows still give size 0, since -1 / 2 truncates to 0, and draw one point. With y1 two
    // below y2 the size is -1 and nothing is drawn.
    return size >= 0;
}

}  // namespace

void DrawSymbol(SymbolStyle& style, DrawSurface& surface, int16_t x, int16_t y1, int16_t y2)
{
    Point centre;
    int16_t size = 0;
    if (!PlaceSymbol(style, x, y1, y2, centre, size))
        return;
    const int16_t shape = style.shape;
    const bool thick = style.outline == kStyleOutlineThick;
    const bool black = style.outline == kStyleOutlineBlack;

    // Shape 10 has no area to cover as a polygon, so a strip one pixel wide is recorded: 9 rows
    // for size 4. Shapes 20 and 30 record nothing.
    if (shape == 10) {
        surface.CoverRectangle(Rectangle(x, int16_t(centre.Y() - size), 1, int16_t(2 * size + 1)));
    } else if (shape != 20 && shape != 30) {
        std::vector<Point> outline = SymbolOutline(shape, centre, size);
        surface.CoverPolygon(outline.data(), int16_t(outline.size()));
    }

    SurfaceTarget target(surface);
    if (IsSolid(shape)) {
        // A black outline takes the outermost size, so the colour stops one step inside it.
        FillDown(target, shape, centre, black ? int16_t(size - 1) : size, style.pen);
    } else {
        // The white starts inside the outline: at size 5 it begins at 4, or at 3 when the outline
        // is thick.
        FillDown(target, shape, centre, int16_t(size - (thick ? 2 : 1)), WhitePen());
        if (!black) {
            // On a printer the extra width grows with the resolution: 600 dots per inch gives 6,
            // so seven outlines are drawn. On screen a thick outline is two.
            const int16_t widest =
                thick ? (surface.IsPrinter() ? int16_t(std::max(1, GetPageSetup().printerDpiY / 100)) : int16_t(1))
                      : int16_t(0);
            for (int16_t k = widest; k >= 0; --k) {
                if (IsLineFigure(shape))
                    target.Polyline(SymbolOutline(shape, Point(int16_t(x + k), centre.Y()), size), style.pen);
                else
                    target.Polyline(SymbolOutline(shape, centre, int16_t(size - k)), style.pen);
            }
        }
    }
    // Drawn last so that it lies on top of the fill.
    if (black)
        target.Polyline(SymbolOutline(shape, centre, size), kBlackPen);
}

void DrawSymbolOnWindow(SymbolStyle& style, Window& window, int16_t x, int16_t y1, int16_t y2)
{
    Point centre;
    int16_t size = 0;
    if (!PlaceSymbol(style, x, y1, y2, centre, size))
        return;
    const int16_t shape = style.shape;
    WindowTarget target(window);
    if (IsSolid(shape)) {
        FillDown(target, shape, centre, size, style.pen);
    } else {
        // The white fill reaches the full size here, so the coloured outline has to come after it.
        FillDown(target, shape, centre, size, WhitePen());
        target.Polyline(SymbolOutline(shape, centre, size), style.pen);
        if (style.outline == kStyleOutlineThick) {
            if (IsLineFigure(shape))
                target.Polyline(SymbolOutline(shape, Point(int16_t(x + 1), centre.Y()), size), style.pen);
            else
                target.Polyline(SymbolOutline(shape, centre, int16_t(size - 1)), style.pen);
        }
    }
    if (style.outline == kStyleOutlineBlack)
        target.Polyline(SymbolOutline(shape, centre, size), kBlackPen);
}
