/*
 * Tests and clips points, segments and rectangles against half-planes, rectangles and convex
 * polygons. SideOfLine decides what counts as inside, LineIntersection finds the crossing, and
 * ClipSegmentToHalfPlane joins the two; the rectangle and polygon clippers run it edge by edge,
 * each edge working on what the last one left. They depend on clockwise edges, since the opposite
 * order would swap inside and outside. No state is kept between calls.
 */
#include "draw/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"

bool SideOfLine(DoublePoint point, DoublePoint lineStart, DoublePoint lineEnd)
{
    // The sign of the cross product gives the side. For the edge (0,10) to (10,10) and the point
    // (5,5) it is 10 * (5 - 10) - 0 = -50, so the point is on the right; zero means it is on the
    // line.
    const double cross =
        (lineEnd.x - lineStart.x) * (point.y - lineStart.y) - (lineEnd.y - lineStart.y) * (point.x - lineStart.x);
    return cross <= 0;
}

bool LineIntersection(DoublePoint a, DoublePoint b, DoublePoint c, DoublePoint d, DoublePoint* out)
{
    const bool abVertical = a.x == b.x;
    const bool cdVertical = c.x == d.x;
    // out stays unwritten whenever the answer is false.
    if (abVertical && cdVertical)
        return false;
    // A vertical line has no slope, so its x is taken as it is and y is read off the other line,
    // which avoids dividing by zero.
    if (cdVertical) {
        out->x = c.x;
        out->y = a.y + (b.y - a.y) * (c.x - a.x) / (b.x - a.x);
        return true;
    }
    if (abVertical) {
        out->x = a.x;
        out->y = c.y + (d.y - c.y) * (a.x - c.x) / (d.x - c.x);
        return true;
    }
    const double m1 = (b.y - a.y) / (b.x - a.x);
    const double m2 = (d.y - c.y) / (d.x - c.x);
    if (m1 == m2)
        return false;
    // This solves a.y + (x - a.x) * m1 = c.y + (x - c.x) * m2 for x. Because y is then taken from
    // the second line, a horizontal c-d gives exactly c.y.
    const double x = (a.x * m1 - c.x * m2 + c.y - a.y) / (m1 - m2);
    out->x = x;
    out->y = (x - c.x) * m2 + c.y;
    return true;
}

bool ClipSegmentToHalfPlane(DoublePoint* p, DoublePoint* q, DoublePoint edgeStart, DoublePoint edgeEnd)
{
    const bool pInside = SideOfLine(*p, edgeStart, edgeEnd);
    const bool qInside = SideOfLine(*q, edgeStart, edgeEnd);
    if (pInside && qInside)
        return false;
    if (!pInside && !qInside)
        return true;
    DoublePoint crossing;
    // If the slopes compare equal no crossing is found, and both ends stay as they were.
    if (LineIntersection(*p, *q, edgeStart, edgeEnd, &crossing)) {
        if (pInside)
            *q = crossing;
        else
            *p = crossing;
    }
    return false;
}

bool PointInsideRect(const RectD& rect, DoublePoint point)
{
    return rect.left < point.x && point.x < rect.right && rect.bottom < point.y && point.y < rect.top;
}

void MoveInsideEndToBorder(const RectD& rect, DoublePoint* inside, DoublePoint outside)
{
    if (inside->x == outside.x) {
        inside->y = outside.y > inside->y ? rect.top : rect.bottom;
        return;
    }
    if (inside->y == outside.y) {
        inside->x = outside.x > inside->x ? rect.right : rect.left;
        return;
    }
    DoublePoint crossing;
    // The side edge is tried first, then the top or bottom. In a rectangle from 0 to 10 both ways,
    // (5,5) to (15,25) meets x = 10 at y = 15, which is above the top, so the second crossing at y
    // = 10 gives (7.5,10).
    const double edgeX = outside.x < inside->x ? rect.left : rect.right;
    LineIntersection(*inside, outside, DoublePoint{edgeX, rect.bottom}, DoublePoint{edgeX, rect.top}, &crossing);
    if (crossing.y > rect.top || crossing.y < rect.bottom) {
        const double edgeY = outside.y > inside->y ? rect.top : rect.bottom;
        LineIntersection(*inside, outside, DoublePoint{rect.left, edgeY}, DoublePoint{rect.right, edgeY}, &crossing);
    }
    *inside = crossing;
}

bool ClipSegmentToRect(const RectD& rect, DoublePoint* p, DoublePoint* q, bool outsidePartOnly)
{
    if (outsidePartOnly) {
        const bool pInside = PointInsideRect(rect, *p);
        const bool qInside = PointInsideRect(rect, *q);
        // Two outside ends also count as equal, even if the segment between them crosses the
        // rectangle.
        if (pInside == qInside)
            return false;
        if (pInside)
            MoveInsideEndToBorder(rect, p, *q);
        else
            MoveInsideEndToBorder(rect, q, *p);
        return true;
    }
    const DoublePoint topLeft{rect.left, rect.top};
    const DoublePoint topRight{rect.right, rect.top};
    const DoublePoint bottomRight{rect.right, rect.bottom};
    const DoublePoint bottomLeft{rect.left, rect.bottom};
    const DoublePoint edges[5] = {topLeft, topRight, bottomRight, bottomLeft, topLeft};
    for (int i = 0; i < 4; ++i) {
        if (ClipSegmentToHalfPlane(p, q, edges[i], edges[i + 1]))
            return false;
    }
    return true;
}

bool PointNearSegment(win::POINT point, win::POINT end1, win::POINT end2, int16_t tolerance)
{
    const int32_t px = point.x, py = point.y;
    const int32_t x1 = end1.x, y1 = end1.y, x2 = end2.x, y2 = end2.y;
    const bool vertical = x1 == x2;
    const bool horizontal = y1 == y2;
    // The tolerance widens only the axis in which the segment has no extent. Otherwise the point
    // must lie strictly between the ends, so a click just past an end misses.
    const bool withinX =
        vertical ? (px > x1 - tolerance && px < x1 + tolerance) : (px > std::min(x1, x2) && px < std::max(x1, x2));
    const bool withinY =
        horizontal ? (py > y1 - tolerance && py < y1 + tolerance) : (py > std::min(y1, y2) && py < std::max(y1, y2));
    if (!withinX || !withinY)
        return false;
    if (vertical || horizontal)
        return true;
    const double m = double(y1 - y2) / double(x1 - x2);
    // A flat line is compared in y and a steep one in x, which keeps the measured gap near the
    // true distance. For (0,0) to (10,5) and the point (4,3), m is 0.5 and y is 2, a gap of 1.
    if (m > -1 && m < 1) {
        const double y = (px - x2) * m + y2;
        return std::abs(y - py) <= tolerance;
    }
    const double x = (py - y2) / m + x2;
    return std::abs(x - px) <= tolerance;
}

void IntersectRectangles(win::RECT* out, const RectD& rect, win::POINT topLeft, win::POINT bottomRight)
{
    const int32_t left = std::max(DoubleToLong(rect.left), int32_t(topLeft.x));
    const int32_t right = std::min(DoubleToLong(rect.right), int32_t(bottomRight.x));
    const int32_t top = std::min(DoubleToLong(rect.top), int32_t(topLeft.y));
    const int32_t bottom = std::max(DoubleToLong(rect.bottom), int32_t(bottomRight.y));
    if (left > right || bottom > top) {
        *out = win::RECT{0, 0, 0, 0};
        return;
    }
    // The casts lose nothing: a non-empty overlap lies between the corners of the 16-bit
    // rectangle.
    out->left = int16_t(left);
    out->top = int16_t(top);
    out->right = int16_t(right);
    out->bottom = int16_t(bottom);
}

void PolygonExitPoint(DoublePoint* p, DoublePoint q, const DoublePoint* closedPolygon)
{
    const DoublePoint first = closedPolygon[0];
    // With p inside, each edge can only pull q inwards, so q ends at the exit point. The loop
    // stops only at a point equal to the first, so the array has to be closed.
    for (int i = 0;; ++i) {
        ClipSegmentToHalfPlane(p, &q, closedPolygon[i], closedPolygon[i + 1]);
        if (closedPolygon[i + 1] == first)
            break;
    }
    *p = q;
}

bool ClipSegmentToPolygon(win::POINT* start, win::POINT* end, const win::POINT* points, int16_t count)
{
    if (count <= 0)
        return true;
    DoublePoint p{double(start->x), double(start->y)};
    DoublePoint q{double(end->x), double(end->y)};
    bool outside = false;
    for (int16_t i = 0; i < count && !outside; ++i) {
        const win::POINT a = points[i];
        const win::POINT b = points[i + 1 < count ? i + 1 : 0];
        outside = ClipSegmentToHalfPlane(&p, &q, DoublePoint{double(a.x), double(a.y)},
                                         DoublePoint{double(b.x), double(b.y)});
    }
    // The ends are written back even when the segment is outside, as the edges tried so far left
    // them.
    start->x = RoundToInt(p.x);
    start->y = RoundToInt(p.y);
    end->x = RoundToInt(q.x);
    end->y = RoundToInt(q.y);
    return outside;
}

bool SegmentMissesPolygonBox(win::POINT start, win::POINT end, const win::POINT* points, int16_t count)
{
    const int16_t minX = std::min(start.x, end.x), maxX = std::max(start.x, end.x);
    const int16_t minY = std::min(start.y, end.y), maxY = std::max(start.y, end.y);
    // With no points all four flags stay true and the segment counts as missing. False does not
    // prove a hit, as only the boxes are compared.
    bool allLeft = true, allRight = true, allBelow = true, allAbove = true;
    for (int16_t i = 0; i < count; ++i) {
        allLeft = allLeft && points[i].x < minX;
        allRight = allRight && points[i].x > maxX;
        allBelow = allBelow && points[i].y < minY;
        allAbove = allAbove && points[i].y > maxY;
    }
    return allLeft || allRight || allBelow || allAbove;
}
