// Plane geometry of the drawing surfaces and charts, in surface coordinates (y upwards; a
// rectangle's top is its larger y). Polygons are clockwise, their inside to the right of
// each edge.
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"

struct DoublePoint {
    double x = 0;
    double y = 0;
    bool operator==(const DoublePoint&) const = default;
};

struct RectD {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

// True when the point lies on the directed line from start to end or to its right.
bool SideOfLine(DoublePoint point, DoublePoint lineStart, DoublePoint lineEnd);
// The crossing of the line through a and b with the line through c and d; false for two
// vertical lines or equal slopes (exact comparisons).
bool LineIntersection(DoublePoint a, DoublePoint b, DoublePoint c, DoublePoint d, DoublePoint* out);
// Keeps the part of p-q on the inside (SideOfLine true) of the edge's line. True when the
// segment lies wholly outside; otherwise an outside end moves to the edge's line.
bool ClipSegmentToHalfPlane(DoublePoint* p, DoublePoint* q, DoublePoint edgeStart, DoublePoint edgeEnd);
// Strictly inside.
bool PointInsideRect(const RectD& rect, DoublePoint point);
// Without outsidePartOnly: clips p-q to the rectangle, true when some part remains. With it:
// when exactly one end lies strictly inside, that end moves to the border and the answer is
// true; otherwise nothing changes and the answer is false.
bool ClipSegmentToRect(const RectD& rect, DoublePoint* p, DoublePoint* q, bool outsidePartOnly);
// Moves the inside end of a segment to where the segment crosses the rectangle's border.
void MoveInsideEndToBorder(const RectD& rect, DoublePoint* inside, DoublePoint outside);
// Hit test of a point against a segment with a tolerance in pixels.
bool PointNearSegment(win::POINT point, win::POINT end1, win::POINT end2, int16_t tolerance);
// The overlap of a double rectangle and a 16-bit one given by its corners; all zeros when
// they do not overlap.
void IntersectRectangles(win::RECT* out, const RectD& rect, win::POINT topLeft, win::POINT bottomRight);
// With p inside the closed polygon (last point repeats the first) and q outside, p becomes
// the point where p-q leaves the polygon.
void PolygonExitPoint(DoublePoint* p, DoublePoint q, const DoublePoint* closedPolygon);
// Clips start-end to a convex polygon of count points; true when the segment lies wholly
// outside, otherwise start and end hold the inside part (rounded).
bool ClipSegmentToPolygon(win::POINT* start, win::POINT* end, const win::POINT* points, int16_t count);
// True when the polygon's points all lie beyond one side of the segment's bounding box.
bool SegmentMissesPolygonBox(win::POINT start, win::POINT end, const win::POINT* points, int16_t count);
