// Lines, shapes and fills.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace win {

using namespace gdi;

namespace gdi {

// Callers pass device coordinates and a raster operation of their own choosing. The area is cut to
// the effective clip before painting, and the same clipped bounds go to NoteDrawn, so pixels
// outside the clip are neither painted nor reported. Without a painter the call does nothing.
void FillDeviceArea(DeviceContext& dc, const Region& area, const Paint& paint, int16_t rop2)
{
    auto painter = dc.MakePainter();
    if (!painter)
        return;
    const Region clipped = area.Combine(dc.EffectiveClip(), Region::Op::And);
    painter->FillArea(clipped, paint, rop2);
    dc.NoteDrawn(clipped.Bounds());
}

}  // namespace gdi

namespace {

// The selected pen in device terms.
struct DevicePen {
    bool none = true;
    bool thin = true;
    bool insideFrame = false;
    int32_t width = 1;
    COLORREF color = 0;
    LineStyle style;
};

DevicePen PenOf(DeviceContext& dc)
{
    // The defaults describe no pen. A missing handle, an object that is not a pen and a PS_NULL
    // pen all return them, so callers need to test just none.
    DevicePen p;
    GdiObject* o = ObjectTable::Instance().Get(dc.state.pen);
    if (!o || o->kind != ObjectKind::Pen || o->pen.style == PS_NULL)
        return p;
    p.none = false;
    p.color = o->pen.color;
    // A width of zero or less means one device pixel. Other widths are scaled, the sign is dropped
    // for mirrored axes, and a result of 0 is raised to 1: a scaled -6 gives 6, a scaled 0 gives
    // 1.
    p.width = o->pen.width <= 0 ? 1 : std::max(1, std::abs(dc.ScaleX(o->pen.width)));
    p.thin = p.width <= 1;
    p.insideFrame = o->pen.style == PS_INSIDEFRAME;
    // Dash patterns are set just for one-pixel pens. The test uses the scaled width, so a PS_DASH
    // pen that scales to 3 pixels keeps an empty dash list and is drawn solid.
    if (p.thin) {
        switch (o->pen.style) {
        case PS_DASH:
            p.style.dashes = {18, 6};
            break;
        case PS_DOT:
            p.style.dashes = {3, 3};
            break;
        case PS_DASHDOT:
            p.style.dashes = {9, 6, 3, 6};
            break;
        case PS_DASHDOTDOT:
            p.style.dashes = {9, 3, 3, 3, 3, 3};
            break;
        default:
            break;
        }
        // In OPAQUE background mode the gaps between dashes take the DC's background colour; in
        // the other mode they are marked as not opaque.
        p.style.opaqueGaps = dc.state.bkMode == OPAQUE;
        p.style.gapColor = dc.state.bkColor;
    }
    return p;
}

// Runs a drawing step on the DC's target with its clip, then tells the screen.
template <typename F>
BOOL Draw(DeviceContext& dc, F&& step)
{
    auto painter = dc.MakePainter();
    // A missing painter is an error for a printer DC alone. For the other kinds the drawing call
    // still reports success, although nothing was drawn.
    if (!painter)
        return dc.kind == DeviceContext::Kind::Printer ? FALSE : TRUE;
    const Region clip = dc.EffectiveClip();
    // An empty clip counts as success and the step is not run, so steps may rely on a clip that
    // holds something.
    if (clip.Empty())
        return TRUE;
    step(*painter, clip);
    // The step does not report what it touched, so the bounds of the whole clip are noted. That
    // may be more than was drawn.
    dc.NoteDrawn(clip.Bounds());
    return TRUE;
}

// Metafile records keep these parameters last argument first: a rectangle (1, 2, 30, 40) becomes
// {40, 30, 2, 1}.
std::vector<uint16_t> RectParams(int16_t l, int16_t t, int16_t r, int16_t b) { return {W(b), W(r), W(t), W(l)}; }

// Unlike the rectangle records, points stay in reading order: the count, then x and y of each
// point. Two points give five words.
std::vector<uint16_t> PointParams(const POINT* points, int16_t count)
{
    // The braces make a vector with one element that holds the count. Parentheses would make count
    // zeroed elements instead.
    std::vector<uint16_t> p{W(count)};
    for (int16_t i = 0; i < count; ++i) {
        p.push_back(W(points[i].x));
        p.push_back(W(points[i].y));
    }
    return p;
}

std::vector<IntPoint> ToDevice(DeviceContext& dc, const POINT* points, int16_t count)
{
    std::vector<IntPoint> out;
    // A negative count cast to size_t would ask for an enormous reservation, so it is raised to 0.
    // The loop then adds nothing and the result is empty.
    out.reserve(size_t(std::max<int16_t>(count, 0)));
    for (int16_t i = 0; i < count; ++i)
        out.push_back(dc.ToDevice(points[i].x, points[i].y));
    return out;
}

void StrokePolyline(DeviceContext& dc, Painter& painter, const Region& clip, const std::vector<IntPoint>& pts,
                    const DevicePen& pen)
{
    // A single point makes no line, so fewer than two points draw nothing, as does a missing pen.
    if (pen.none || pts.size() < 2)
        return;
    if (pen.thin) {
        painter.ThinPolyline(pts, pen.style, pen.color, dc.state.rop2, clip);
        return;
    }
    // Wide pens go through a cairo path rather than ThinPolyline. They carry no dash style,
    // because PenOf fills that in for thin pens alone.
    painter.StrokePath(
        [&](cairo_t* cr) {
            // Device points name whole pixels, while cairo coordinates name the corners between
            // them. Adding 0.5 runs the path through pixel centres: pixel (3, 4) becomes (3.5,
            // 4.5).
            cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
            for (size_t i = 1; i < pts.size(); ++i)
                cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
        },
        pen.width, Paint::Solid(pen.color), dc.state.rop2, clip);
}

// A rectangle smaller than twice the amount comes out inverted: {0, 0, 3, 3} deflated by 2 is {2,
// 2, 1, 1}. DrawFigure therefore checks the result with Empty before making a region of it.
IntRect Deflate(const IntRect& r, int32_t by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The outline of a closed figure given by a region maker, as the pen draws it on pixels: the
// figure's outer pixels, pen-width deep, and the interior inside them.
template <typename MakeRegion>
void DrawFigure(DeviceContext& dc, Painter& painter, const Region& clip, const IntRect& box, MakeRegion make,
                const PathBuilder& path, const std::function<std::vector<IntPoint>()>& outline)
{
    // The caller describes one figure in three ways, which must agree. make builds its pixel
    // region for any box, path gives the vector shape for targets that are not images, and outline
    // lists the border pixels and is called just for thin dashed pens.
    const DevicePen pen = PenOf(dc);
    const Paint brush = dc.BrushPaint(dc.state.brush);
    const int16_t rop = dc.state.rop2;
    if (!painter.IsImage()) {
        // Paper: vector shapes through the pixel centres of the outline.
        const bool winding = dc.state.polyFillMode == WINDING;
        painter.FillPath(path, winding, brush, rop, clip);
        if (!pen.none)
            painter.StrokePath(path, pen.width, Paint::Solid(pen.color), rop, clip);
        return;
    }
    if (pen.none) {
        // Without a pen the figure is a pixel smaller on the right and at the bottom.
        painter.FillArea(make(IntRect{box.left, box.top, box.right - 1, box.bottom - 1}).Combine(clip, Region::Op::And),
                         brush, rop);
        return;
    }
    IntRect outerBox = box, innerBox;
    // Thin and PS_INSIDEFRAME pens keep the border within the box, so the box itself is the outer
    // edge and the interior starts one pen width further in.
    if (pen.insideFrame || pen.thin) {
        innerBox = Deflate(box, pen.width);
    } else {
        // Other wide pens straddle the box edge, with the odd pixel shared out by the integer
        // divisions. A box {10, 10, 20, 20} with width 5 grows to {8, 8, 22, 22}, and its interior
        // is {13, 13, 17, 17}.
        outerBox = {box.left - (pen.width - 1) / 2, box.top - (pen.width - 1) / 2, box.right + pen.width / 2,
                    box.bottom + pen.width / 2};
        innerBox = Deflate(outerBox, pen.width);
    }
    if (pen.thin && !pen.style.dashes.empty()) {
        // A styled outline walks round the figure so that the dashes run on; the brush fills
        // up to it.
        const std::vector<IntPoint> points = outline();
        // OutlinePoints returns nothing for a box less than two pixels wide or high. Such a figure
        // falls through to the region code below and gets a solid border.
        if (points.size() > 2) {
            std::vector<std::pair<double, double>> centres;
            centres.reserve(points.size());
            for (const IntPoint& q : points)
                centres.emplace_back(q.x + 0.5, q.y + 0.5);
            const IntRect rows = clip.Bounds();
            const Region inside = Region::Polygon(centres, false, &rows);
            // The brush goes down before the dashes, so that the outline ends up on top of the
            // fill.
            painter.FillArea(inside.Combine(clip, Region::Op::And), brush, rop);
            painter.ThinPolyline(points, pen.style, pen.color, rop, clip);
            return;
        }
    }
    // The figure's outer pixels pen-width deep, and the interior inside them.
    const Region outer = make(outerBox);
    // When the pen is deeper than half the box there is no interior. The empty region then makes
    // the border below the whole outer figure.
    const Region inner = innerBox.Empty() ? Region() : make(innerBox);
    painter.FillArea(inner.Combine(clip, Region::Op::And), brush, rop);
    // Taking the interior out of the border keeps the two fills from sharing a pixel. With a
    // raster operation that depends on what is already there, such as R2_XORPEN, a pixel painted
    // by both would come out wrong.
    const Region border = outer.Combine(inner, Region::Op::Diff).Combine(clip, Region::Op::And);
    painter.FillArea(border, Paint::Solid(pen.color), rop);
}

// Every how many steps an arc's points take the exact cosine and sine again (see AppendArcPoints).
constexpr int32_t kArcExactEvery = 64;

// Appends the pixels of the ellipse centred on (cx, cy) with radii rx, ry at the steps + 1
// angles a0 + span * i / steps (counter-clockwise as the screen shows them), each unless it is
// the pixel before. From one angle to the next the cosine and sine turn by a rotation, four
// multiplications where a cosine and a sine cost far more; the exact pair is taken again
// every kArcExactEvery steps and at the last angle, so that rounding cannot build up and the
// arc ends where its end radial says.
void AppendArcPoints(double cx, double cy, double rx, double ry, double a0, double span, int32_t steps,
                     std::vector<IntPoint>& pts)
{
    // One step's rotation is worked out once and reused. steps must be above zero, since it
    // divides here and in the exact angle below; the callers clamp it to at least 2 or 4.
    const double turnCos = std::cos(span / steps), turnSin = std::sin(span / steps);
    double c = 1, s = 0;
    for (int32_t i = 0; i <= steps; ++i) {
        // The first pass always lands here because i is 0, so the starting values of c and s are
        // never drawn. With 100 steps the exact pair is taken at 0, 64 and 100.
        if (i % kArcExactEvery == 0 || i == steps) {
            const double a = a0 + span * i / steps;
            c = std::cos(a);
            s = std::sin(a);
        } else {
            // The new cosine waits in turned because the sine on the next line still needs the old
            // one.
            const double turned = c * turnCos - s * turnSin;
            s = s * turnCos + c * turnSin;
            c = turned;
        }
        // The sine is subtracted because y grows downwards while the angles count
        // counter-clockwise on the screen.
        const IntPoint p{int32_t(std::lround(cx + rx * c)), int32_t(std::lround(cy - ry * s))};
        // The comparison also covers points that were in the list before this call. Neighbouring
        // corners, or a pie's centre and a tiny arc, therefore do not repeat a pixel.
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y)
            pts.push_back(p);
    }
}

// The outline of a rectangle with elliptic corners (ew x eh; 0 for square ones) through the
// centres of its outer pixels, closed, each point once apart from the first.
std::vector<IntPoint> OutlinePoints(const IntRect& b, int32_t ew, int32_t eh)
{
    const int32_t w = b.right - b.left, h = b.bottom - b.top;
    if (w < 2 || h < 2)
        return {};
    // Corner sizes are limited to the box. At the full width and height the four corners meet and
    // the outline is an ellipse, which is how Ellipse uses this function.
    ew = std::min(std::abs(ew), w);
    eh = std::min(std::abs(eh), h);
    // A corner less than two pixels wide or high has no curve to follow, so the outline is the
    // four corner pixels and the first one again.
    if (ew < 2 || eh < 2)
        return {{b.left, b.top},
                {b.right - 1, b.top},
                {b.right - 1, b.bottom - 1},
                {b.left, b.bottom - 1},
                {b.left, b.top}};
    // Radii run between the centres of the outermost pixels: a corner ellipse 10 pixels wide
    // covers pixels 0 to 9, so its radius is 4.5, not 5.
    const double rx = (ew - 1) / 2.0, ry = (eh - 1) / 2.0;
    // These are the corner ellipses' centres in pixel numbers. For a box from 0 to 20 with ew 6,
    // rx is 2.5, l is 2.5 and r is 16.5, so the curves reach pixels 0 and 19.
    const double l = b.left + rx, r = b.right - 1 - rx, t = b.top + ry, bt = b.bottom - 1 - ry;
    std::vector<IntPoint> pts;
    // About one step per pixel along a quarter arc of the larger radius. Radius 1.5 gives an arc
    // of 2.36, hence 3 steps; the upper limit bounds the work for huge figures.
    const int32_t steps = std::clamp(int32_t(std::max(rx, ry) * M_PI / 2) + 1, 2, 20000);
    pts.reserve(4 * (size_t(steps) + 1) + 1);
    auto corner = [&](double cx, double cy, double a0) { AppendArcPoints(cx, cy, rx, ry, a0, M_PI / 2, steps, pts); };
    // Counter-clockwise from the top right, as the screen shows it.
    corner(r, t, 0);
    corner(l, t, M_PI / 2);
    corner(l, bt, M_PI);
    corner(r, bt, 3 * M_PI / 2);
    pts.push_back(pts.front());
    return pts;
}

// Two crossing bands cover everything but the corners, and an ellipse in each corner rounds them
// off. For a box {0, 0, 20, 10} with corners 6 x 4, the bands are x 3 to 17 at full height and y 2
// to 8 at full width. Corners under two pixels leave the plain box.
Region RoundRectRegion(const IntRect& b, int32_t ew, int32_t eh, const IntRect& rows)
{
    ew = std::min(std::abs(ew), b.right - b.left);
    eh = std::min(std::abs(eh), b.bottom - b.top);
    if (ew < 2 || eh < 2)
        return Region(b);
    Region r(IntRect{b.left + ew / 2, b.top, b.right - ew / 2, b.bottom});
    r = r.Combine(Region(IntRect{b.left, b.top + eh / 2, b.right, b.bottom - eh / 2}), Region::Op::Or);
    for (const IntRect& c :
         {IntRect{b.left, b.top, b.left + ew, b.top + eh}, IntRect{b.right - ew, b.top, b.right, b.top + eh},
          IntRect{b.left, b.bottom - eh, b.left + ew, b.bottom},
          IntRect{b.right - ew, b.bottom - eh, b.right, b.bottom}})
        r = r.Combine(Region::Ellipse(c, &rows), Region::Op::Or);
    return r;
}

void EllipsePath(cairo_t* cr, const IntRect& b)
{
    const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
    // The path runs through pixel centres, so a 10-pixel box gives a radius of 4.5. The minimum of
    // 0.5 keeps the scale below from becoming zero for a one-pixel box, which cairo would reject
    // as a singular matrix.
    const double rx = std::max(0.5, (b.right - b.left - 1) / 2.0), ry = std::max(0.5, (b.bottom - b.top - 1) / 2.0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The points already added keep their elliptic shape, while the restored matrix lets a later
    // stroke have the same width all round instead of being stretched with the ellipse.
    cairo_restore(cr);
}

}  // namespace

// The position is kept in logical units, and it is updated on a recording DC as well, so the
// returned old position is right there too. A result of 0 can mean a bad handle or the position
// (0, 0).
DWORD MoveTo(HDC h, int16_t x, int16_t y)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return 0;
    if (auto* r = RecorderOf(dc))
        r->Record(meta::MOVETO, {W(y), W(x)});
    const DWORD old = Pack(dc->state.curX, dc->state.curY);
    dc->state.curX = x;
    dc->state.curY = y;
    return old;
}

// The handle is looked up here first because MoveTo's 0 for a bad handle looks like a valid
// position.
BOOL MoveToEx(HDC h, int16_t x, int16_t y, POINT* old)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return FALSE;
    const DWORD o = MoveTo(h, x, y);
    // The casts bring back the sign that packing into 16-bit halves hides: a low word of 0xFFFF is
    // x = -1.
    if (old)
        *old = {int16_t(LOWORD(o)), int16_t(HIWORD(o))};
    return TRUE;
}

DWORD GetCurrentPosition(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? Pack(dc->state.curX, dc->state.curY) : 0;
}

BOOL LineTo(HDC h, int16_t x, int16_t y)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return FALSE;
    // The start must be read before the position is overwritten below, or the line would have no
    // length.
    const IntPoint from = dc->ToDevice(dc->state.curX, dc->state.curY), to = dc->ToDevice(x, y);
    // The position moves for a recording DC too, and whether or not anything can be drawn, so a
    // following LineTo carries on from here.
    dc->state.curX = x;
    dc->state.curY = y;
    if (auto* r = RecorderOf(dc)) {
        r->Record(meta::LINETO, {W(y), W(x)});
        return TRUE;
    }
    return Draw(*dc, [&](Painter& p, const Region& clip) { StrokePolyline(*dc, p, clip, {from, to}, PenOf(*dc)); });
}

// The current position is neither used nor changed. Fewer than two points is a failure, and
// nothing is recorded for it.
BOOL Polyline(HDC h, const POINT* points, int16_t count)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !points || count < 2)
        return FALSE;
    if (auto* r = RecorderOf(dc)) {
        r->Record(meta::POLYLINE, PointParams(points, count));
        return TRUE;
    }
    const auto pts = ToDevice(*dc, points, count);
    return Draw(*dc, [&](Painter& p, const Region& clip) { StrokePolyline(*dc, p, clip, pts, PenOf(*dc)); });
}

namespace {

BOOL FillPolygons(DeviceContext& dc, const std::vector<std::vector<IntPoint>>& polys)
{
    return Draw(dc, [&](Painter& p, const Region& clip) {
        const bool winding = dc.state.polyFillMode == WINDING;
        const Paint brush = dc.BrushPaint(dc.state.brush);
        if (p.IsImage()) {
            Region area;
            const IntRect rows = clip.Bounds();
            if (polys.size() == 1) {
                area = Region::Polygon(polys[0], winding, &rows);
            } else {
                // Several polygons fill as one figure under the fill mode.
                for (const auto& poly : polys)
                    area = area.Combine(Region::Polygon(poly, winding, &rows), Region::Op::Xor);
            }
            p.FillArea(area.Combine(clip, Region::Op::And), brush, dc.state.rop2);
        } else {
            p.FillPath(
                [&](cairo_t* cr) {
                    for (const auto& poly : polys) {
                        if (poly.empty())
                            continue;
                        cairo_move_to(cr, poly[0].x, poly[0].y);
                        for (size_t i = 1; i < poly.size(); ++i)
                            cairo_line_to(cr, poly[i].x, poly[i].y);
                        cairo_close_path(cr);
                    }
                },
                winding, brush, dc.state.rop2, clip);
        }
        const DevicePen pen = PenOf(dc);
        // Each polygon is copied because its first point is appended to close the outline, and the
        // list itself is const. The outlines come after the whole fill, so the brush cannot cover
        // them.
        for (auto poly : polys) {
            if (poly.size() < 2)
                continue;
            poly.push_back(poly.front());
            StrokePolyline(dc, p, clip, poly, pen);
        }
    });
}

}  // namespace

BOOL Polygon(HDC h, const POINT* points, int16_t count)
{
    DeviceContext* dc = DcOf(h);
    // Two points are enough: the outline then runs to the second point and back.
    if (!dc || !points || count < 2)
        return FALSE;
    if (auto* r = RecorderOf(dc)) {
        r->Record(meta::POLYGON, PointParams(points, count));
        return TRUE;
    }
    return FillPolygons(*dc, {ToDevice(*dc, points, count)});
}

BOOL PolyPolygon(HDC h, const POINT* points, const int16_t* counts, int16_t polygons)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE;
    // The total fits an int32_t: at most 32767 polygons of 32767 points make 1,073,676,289.
    int32_t total = 0;
    for (int16_t i = 0; i < polygons; ++i) {
        // A negative count fails the whole call before any point is read or anything is recorded.
        if (counts[i] < 0)
            return FALSE;
        total += counts[i];
    }
    if (auto* r = RecorderOf(dc)) {
        // The record holds the number of polygons, then all the counts, then all the points. Two
        // triangles take 1 + 2 + 12 = 15 words.
        std::vector<uint16_t> p{W(polygons)};
        for (int16_t i = 0; i < polygons; ++i)
            p.push_back(W(counts[i]));
        for (int32_t i = 0; i < total; ++i) {
            p.push_back(W(points[i].x));
            p.push_back(W(points[i].y));
        }
        r->Record(meta::POLYPOLYGON, p);
        return TRUE;
    }
    std::vector<std::vector<IntPoint>> polys;
    // The points of all polygons lie one after another, so at moves on by each polygon's count.
    // With counts {3, 4} the second polygon starts at points[3].
    const POINT* at = points;
    for (int16_t i = 0; i < polygons; ++i) {
        polys.push_back(ToDevice(*dc, at, counts[i]));
        at += counts[i];
    }
    return FillPolygons(*dc, polys);
}

BOOL Rectangle(HDC h, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return FALSE;
    if (auto* r = RecorderOf(dc)) {
        r->Record(meta::RECTANGLE, RectParams(left, top, right, bottom));
        return TRUE;
    }
    const IntRect box = dc->ToDeviceRect(left, top, right, bottom);
    // A box without pixels counts as drawn, here and in the other box figures.
    if (box.Empty())
        return TRUE;
    return Draw(*dc, [&](Painter& p, const Region& clip) {
        DrawFigure(
            *dc, p, clip, box, [](const IntRect& b) { return Region(b); },
            [&](cairo_t* cr) {
                // Width and height are one less than the box because the path joins pixel centres:
                // a box {0, 0, 10, 10} becomes a 9 x 9 rectangle at (0.5, 0.5).
                cairo_rectangle(cr, box.left + 0.5, box.top + 0.5, box.right - box.left - 1, box.bottom - box.top - 1);
            },
            [&] { return OutlinePoints(box, 0, 0); });
    });
}

BOOL Ellipse(HDC h, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return FALSE;
    if (auto* r = RecorderOf(dc)) {
        r->Record(meta::ELLIPSE, RectParams(left, top, right, bottom));
        return TRUE;
    }
    const IntRect box = dc->ToDeviceRect(left, top, right, bottom);
    if (box.Empty())
        return TRUE;
    return Draw(*dc, [&](Painter& p, const Region& clip) {
        // The clip's bounds go along to the region maker as its row limit. DrawFigure intersects
        // the result with the clip anyway, so nothing visible depends on rows outside them.
        const IntRect rows = clip.Bounds();
        DrawFigure(
            *dc, p, clip, box, [&](const IntRect& b) { return Region::Ellipse(b, &rows); },
            [&](cairo_t* cr) { EllipsePath(cr, box); },
            [&] { return OutlinePoints(box, box.right - box.left, box.bottom - box.top); });
    });
}

BOOL RoundRect(HDC h, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t ew, int16_t eh)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return FALSE;
    if (auto* r = RecorderOf(dc)) {
        r->Record(meta::ROUNDRECT, {W(eh), W(ew), W(bottom), W(right), W(top), W(left)});
        return TRUE;
    }
    const IntRect box = dc->ToDeviceRect(left, top, right, bottom);
    if (box.Empty())
        return TRUE;
    // Negative corner sizes, given by the caller or produced by a mirrored axis, count by their
    // magnitude.
    const int32_t dw = std::abs(dc->ScaleX(ew)), dh = std::abs(dc->ScaleY(eh));
    return Draw(*dc, [&](Painter& p, const Region& clip) {
        const IntRect rows = clip.Bounds();
        DrawFigure(
            *dc, p, clip, box, [&](const IntRect& b) { return RoundRectRegion(b, dw, dh, rows); },
            [&](cairo_t* cr) {
                const double rx = std::min(dw, box.right - box.left) / 2.0,
                             ry = std::min(dh, box.bottom - box.top) / 2.0;
                const double l = box.left + 0.5, t = box.top + 0.5, r = box.right - 0.5, b = box.bottom - 0.5;
                // Starting a new sub-path stops cairo from joining the first corner to an earlier
                // current point.
                cairo_new_sub_path(cr);
                auto corner = [&](double cx, double cy, double a0) {
                    cairo_save(cr);
                    cairo_translate(cr, cx, cy);
                    // A corner size of 0 would make the scale singular, so a tiny radius stands in
                    // and the corner looks square.
                    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
                    cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
                    cairo_restore(cr);
                };
                // The corners go clockwise from the top right. cairo_arc joins each start to the
                // current point with a line, which draws the straight sides, and closing the path
                // adds the last one.
                corner(r - rx, t + ry, -M_PI / 2);
                corner(r - rx, b - ry, 0);
                corner(l + rx, b - ry, M_PI / 2);
                corner(l + rx, t + ry, M_PI);
                cairo_close_path(cr);
            },
            [&] { return OutlinePoints(box, dw, dh); });
    });
}

namespace {

BOOL ArcOrPie(HDC h, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t xs, int16_t ys, int16_t xe,
              int16_t ye, bool pie)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return FALSE;
    if (auto* r = RecorderOf(dc)) {
        r->Record(pie ? meta::PIE : meta::ARC, {W(ye), W(xe), W(ys), W(xs), W(bottom), W(right), W(top), W(left)});
        return TRUE;
    }
    const IntRect box = dc->ToDeviceRect(left, top, right, bottom);
    if (box.Empty())
        return TRUE;
    const IntPoint s = dc->ToDevice(xs, ys), e = dc->ToDevice(xe, ye);
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    // The minimum radius keeps the divisions in the angle formulas away from zero when the box is
    // one pixel wide or high.
    const double rx = std::max(0.5, (box.right - box.left - 1) / 2.0),
                 ry = std::max(0.5, (box.bottom - box.top - 1) / 2.0);
    // Angles counted counter-clockwise as seen on the screen (y grows downwards), from the start
    // radial round to the end radial; equal radials make the whole ellipse.
    const double a0 = std::atan2(-(s.y - cy) / ry, (s.x - cx) / rx);
    // Dividing by the radii turns the ellipse into a unit circle. The radial points thus give just
    // a direction and need not lie on the curve.
    double a1 = std::atan2(-(e.y - cy) / ry, (e.x - cx) / rx);
    // The end must lie after the start going counter-clockwise. From 0 to -pi/2 the end becomes
    // 3*pi/2, three quarters of the ellipse; equal angles give a full 2*pi.
    while (a1 <= a0)
        a1 += 2 * M_PI;
    // About one step per pixel of the arc, counted in double: an arc across a billion pixels
    // would overflow an int.
    const int32_t steps = int32_t(std::clamp((a1 - a0) * std::max(rx, ry) + 1, 4.0, 20000.0));
    return Draw(*dc, [&](Painter& p, const Region& clip) {
        const DevicePen pen = PenOf(*dc);
        // On pixels, everything drawn (the curve, the pie's centre and fill, the pen's reach)
        // lies within the box widened by the pen: a box beyond the clip leaves nothing to
        // draw, and the thousands of points of a huge ellipse are not worked out.
        const IntRect shown = clip.Bounds();
        // The sums are done in 64 bits because a box edge near the int32_t limit would overflow
        // when the reach is added.
        const int64_t reach = int64_t(pen.width) + 2;
        if (p.IsImage() && (int64_t(box.right) + reach <= shown.left || int64_t(box.left) - reach >= shown.right ||
                            int64_t(box.bottom) + reach <= shown.top || int64_t(box.top) - reach >= shown.bottom))
            return;
        std::vector<IntPoint> pts;
        // Room for steps + 1 arc points and, for a pie, the centre at both ends.
        pts.reserve(size_t(steps) + 3);
        // The centre goes in first and again after the arc, so one closed list serves both the
        // fill and the two straight edges.
        if (pie)
            pts.push_back({int32_t(std::lround(cx)), int32_t(std::lround(cy))});
        AppendArcPoints(cx, cy, rx, ry, a0, a1 - a0, steps, pts);
        if (pie)
            pts.push_back(pts.front());
        if (pie) {
            if (p.IsImage()) {
                p.FillArea(Region::Polygon(pts, false, &shown).Combine(clip, Region::Op::And),
                           dc->BrushPaint(dc->state.brush), dc->state.rop2);
            } else {
                const auto path = [&](cairo_t* cr) {
                    cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
                    for (size_t i = 1; i < pts.size(); ++i)
                        cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
                };
                p.FillPath(path, false, dc->BrushPaint(dc->state.brush), dc->state.rop2, clip);
            }
        }
        // The outline follows the fill so that it stays visible. For an arc the list is open and
        // this stroke is all that is drawn.
        StrokePolyline(*dc, p, clip, pts, pen);
    });
}

}  // namespace

BOOL Arc(HDC h, int16_t l, int16_t t, int16_t r, int16_t b, int16_t xs, int16_t ys, int16_t xe, int16_t ye)
{
    return ArcOrPie(h, l, t, r, b, xs, ys, xe, ye, false);
}

BOOL Pie(HDC h, int16_t l, int16_t t, int16_t r, int16_t b, int16_t xs, int16_t ys, int16_t xe, int16_t ye)
{
    return ArcOrPie(h, l, t, r, b, xs, ys, xe, ye, true);
}

namespace {

// Records a fill with a brush other than the selected one: select, blit the pattern, select back.
void RecordBrushBlit(DeviceContext& dc, GdiObject& brush, const RECT& r, DWORD rop)
{
    // The DC must have a recorder; it is used without a check, so callers test for it first.
    MetafileRecorder& rec = *dc.recorder;
    rec.Select(brush, ObjectKind::Brush);
    // The words are the raster operation's low and high halves, then height, width, top and left.
    // Sizes are stored rather than the right and bottom edges: a rectangle from (2, 3) to (12, 8)
    // gives 5, 10, 3, 2.
    rec.Record(meta::PATBLT, {Lo(rop), Hi(rop), W(r.bottom - r.top), W(r.right - r.left), W(r.top), W(r.left)});
    // The DC's own state never changed, so the selected brush is put back in the recording to keep
    // playback in step with it for later figures.
    if (GdiObject* current = ObjectTable::Instance().Get(dc.state.brush))
        rec.Select(*current, ObjectKind::Brush);
}

}  // namespace

int16_t FillRect(HDC h, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcOf(h);
    GdiObject* b = ObjOf(brush, ObjectKind::Brush);
    if (!dc || !rect || !b)
        return 0;
    if (dc->recorder) {
        RecordBrushBlit(*dc, *b, *rect, PATCOPY);
        return 1;
    }
    const IntRect box = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // The fill always copies the brush; the DC's selected raster operation and pen play no part.
    FillDeviceArea(*dc, Region(box), dc->BrushPaint(brush), R2_COPYPEN);
    return 1;
}

int16_t FrameRect(HDC h, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcOf(h);
    GdiObject* b = ObjOf(brush, ObjectKind::Brush);
    if (!dc || !rect || !b)
        return 0;
    // An empty or inverted rectangle reports success without drawing or recording.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    if (dc->recorder) {
        // The top and bottom strips take the corners and the side strips leave them out. For {0,
        // 0, 10, 5} the rows are y 0 and 4, and the sides run from y 1 up to 4.
        const RECT edges[4] = {
            {rect->left, rect->top, rect->right, int16_t(rect->top + 1)},
            {rect->left, int16_t(rect->bottom - 1), rect->right, rect->bottom},
            {rect->left, int16_t(rect->top + 1), int16_t(rect->left + 1), int16_t(rect->bottom - 1)},
            {int16_t(rect->right - 1), int16_t(rect->top + 1), rect->right, int16_t(rect->bottom - 1)}};
        for (const RECT& e : edges)
            RecordBrushBlit(*dc, *b, e, PATCOPY);
        return 1;
    }
    const IntRect box = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // The frame is one device pixel deep whatever the mapping, since the rectangle is converted
    // before it is deflated.
    const Region frame = Region(box).Combine(Region(Deflate(box, 1)), Region::Op::Diff);
    FillDeviceArea(*dc, frame, dc->BrushPaint(brush), R2_COPYPEN);
    return 1;
}

void InvertRect(HDC h, const RECT* rect)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !rect)
        return;
    if (auto* r = RecorderOf(dc)) {
        // DSTINVERT uses no brush, so nothing has to be selected around this record.
        r->Record(meta::PATBLT, {Lo(DSTINVERT), Hi(DSTINVERT), W(rect->bottom - rect->top), W(rect->right - rect->left),
                                 W(rect->top), W(rect->left)});
        return;
    }
    const IntRect box = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // R2_NOT inverts the target and ignores the paint, so the colour 0 is just a filler.
    FillDeviceArea(*dc, Region(box), Paint::Solid(0), R2_NOT);
}

void DrawFocusRect(HDC h, const RECT* rect)
{
    DeviceContext* dc = DcOf(h);
    // On a recording DC the call leaves no trace: neither a record nor any drawing.
    if (!dc || !rect || dc->recorder)
        return;
    const IntRect box = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (box.Empty())
        return;
    // Every other pixel of the one-pixel frame inverted: drawing it again takes it away.
    Paint dots;
    dots.kind = Paint::Kind::Pattern;
    // Pixels with an even x + y are white and the others 0. Under XOR white flips a pixel and 0
    // leaves it alone.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            dots.pattern[size_t(y * 8 + x)] = ((x + y) & 1) ? 0 : 0xFFFFFF;
    const Region frame = Region(box).Combine(Region(Deflate(box, 1)), Region::Op::Diff);
    FillDeviceArea(*dc, frame, dots, R2_XORPEN);
}

COLORREF SetPixel(HDC h, int16_t x, int16_t y, COLORREF color)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return CLR_INVALID;
    if (auto* r = RecorderOf(dc)) {
        r->Record(meta::SETPIXEL, {Lo(color), Hi(color), W(y), W(x)});
        return color;
    }
    const IntPoint p = dc->ToDevice(x, y);
    // A pixel outside the clip is not painted, and CLR_INVALID tells the caller so.
    if (!dc->EffectiveClip().Contains(p.x, p.y))
        return CLR_INVALID;
    FillDeviceArea(*dc, Region(IntRect{p.x, p.y, p.x + 1, p.y + 1}), Paint::Solid(color), R2_COPYPEN);
    // The colour is read back because the target may hold something other than what was asked for.
    // If it cannot be read, the requested colour is returned.
    return GetPixel(h, x, y) == CLR_INVALID ? color : GetPixel(h, x, y);
}

COLORREF GetPixel(HDC h, int16_t x, int16_t y)
{
    DeviceContext* dc = DcOf(h);
    if (!dc)
        return CLR_INVALID;
    auto painter = dc->MakePainter();
    if (!painter)
        return CLR_INVALID;
    const IntPoint p = dc->ToDevice(x, y);
    COLORREF c;
    // c is uninitialised until the painter fills it in, so it is used just when the read succeeds.
    // The clip is not consulted here.
    return painter->GetPixel(p.x, p.y, c) ? c : CLR_INVALID;
}

void LineDDA(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::function<void(int16_t, int16_t)>& proc)
{
    // Calling an empty std::function would throw, so an empty one ends the call before any pixel
    // is worked out.
    if (!proc)
        return;
    for (const IntPoint& p : LinePixels({x1, y1}, {x2, y2}))
        proc(int16_t(p.x), int16_t(p.y));
}

void LineDDA(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LINEDDAPROC proc, LPARAM data)
{
    // The pointer must be tested here: the lambda below is never empty, so the check in the other
    // overload would not catch a null proc.
    if (!proc)
        return;
    LineDDA(x1, y1, x2, y2, [&](int16_t x, int16_t y) { proc(x, y, data); });
}

// ---- Region painting -------------------------------------------------------------------------

namespace {

// A region object (device units of the DC it is painted on) as the DC's device area.
const Region* RegionOf(HRGN h)
{
    GdiObject* o = ObjOf(h, ObjectKind::Region);
    // The pointer leads into the region object itself, so it must not be kept beyond the object's
    // life. A handle of another kind gives null.
    return o ? &o->region : nullptr;
}

}  // namespace

BOOL FillRgn(HDC h, HRGN region, HBRUSH brush)
{
    DeviceContext* dc = DcOf(h);
    const Region* r = RegionOf(region);
    GdiObject* b = ObjOf(brush, ObjectKind::Brush);
    if (!dc || !r || !b)
        return FALSE;
    if (dc->recorder) {
        // The recording needs its own copies of the region and brush. They occupy slots just long
        // enough for the record to name them and are then released, so repeated calls do not pile
        // up objects.
        const int32_t rs = dc->recorder->CreateObject(*ObjOf(region, ObjectKind::Region));
        const int32_t bs = dc->recorder->CreateObject(*b);
        dc->recorder->Record(meta::FILLREGION, {W(rs), W(bs)});
        dc->recorder->DeleteSlot(bs);
        dc->recorder->DeleteSlot(rs);
        return TRUE;
    }
    // The region is used as it stands, without conversion from logical units, unlike the
    // rectangles in FillRect.
    FillDeviceArea(*dc, *r, dc->BrushPaint(brush), R2_COPYPEN);
    return TRUE;
}

BOOL PaintRgn(HDC h, HRGN region)
{
    DeviceContext* dc = DcOf(h);
    // The handle is tested first because the brush is read from the DC's state. Recording and
    // brush checks are left to FillRgn.
    return dc ? FillRgn(h, region, dc->state.brush) : FALSE;
}

BOOL InvertRgn(HDC h, HRGN region)
{
    DeviceContext* dc = DcOf(h);
    const Region* r = RegionOf(region);
    if (!dc || !r)
        return FALSE;
    if (dc->recorder) {
        const int32_t rs = dc->recorder->CreateObject(*ObjOf(region, ObjectKind::Region));
        // Inverting needs no brush, so the region's slot is the sole parameter.
        dc->recorder->Record(meta::INVERTREGION, {W(rs)});
        dc->recorder->DeleteSlot(rs);
        return TRUE;
    }
    FillDeviceArea(*dc, *r, Paint::Solid(0), R2_NOT);
    return TRUE;
}

BOOL FrameRgn(HDC h, HRGN region, HBRUSH brush, int16_t width, int16_t height)
{
    DeviceContext* dc = DcOf(h);
    const Region* r = RegionOf(region);
    GdiObject* b = ObjOf(brush, ObjectKind::Brush);
    // A frame size below 1 in either direction is a failure, not an empty frame.
    if (!dc || !r || !b || width < 1 || height < 1)
        return FALSE;
    if (dc->recorder) {
        const int32_t rs = dc->recorder->CreateObject(*ObjOf(region, ObjectKind::Region));
        const int32_t bs = dc->recorder->CreateObject(*b);
        dc->recorder->Record(meta::FRAMEREGION, {W(rs), W(bs), W(height), W(width)});
        dc->recorder->DeleteSlot(bs);
        dc->recorder->DeleteSlot(rs);
        return TRUE;
    }
    // The inside is where the region holds after shifting it by the frame's size every way.
    Region inside = *r;
    // A pixel stays inside if the region also covers the pixels the frame's width to its left and
    // right and its height above and below. For a 10 x 10 square at 0 with width 2 and height 1,
    // that leaves x 2 to 8 and y 1 to 9.
    for (auto [dx, dy] :
         {std::pair<int32_t, int32_t>{width, 0}, {-int32_t(width), 0}, {0, int32_t(height)}, {0, -int32_t(height)}}) {
        Region shifted = *r;
        shifted.Offset(dx, dy);
        inside = inside.Combine(shifted, Region::Op::And);
    }
    // The frame is the region without that inside, so it lies wholly within the region. Where a
    // part is too narrow to have an inside, the frame fills it.
    FillDeviceArea(*dc, r->Combine(inside, Region::Op::Diff), dc->BrushPaint(brush), R2_COPYPEN);
    return TRUE;
}

}  // namespace win
