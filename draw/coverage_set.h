// The covered areas of a printing surface: convex polygons (boxes of text and nodes) that
// lines are drawn around, in pieces, so that no line crosses a covered area.
#pragma once

#include <cstdint>

#include "core/single_list.h"
#include "platform/kernel/win_types.h"

class Window;

struct CoveredPolygon : SingleListNode {
    int16_t count = 0;
    win::POINT* points = nullptr;  // owned
};

struct LinePiece : SingleListNode {
    win::POINT start;
    win::POINT end;
};

class CoverageSet {
public:
    CoverageSet() = default;
    ~CoverageSet();
    CoverageSet(const CoverageSet&) = delete;
    CoverageSet& operator=(const CoverageSet&) = delete;

    // Frees every covered polygon.
    void Clear();
    // Takes the polygon to the front of the list; a polygon without points is freed, false.
    bool AddPolygon(CoveredPolygon* polygon);
    // Covers the rectangle between the corners; false unless left < right and bottom < top.
    bool AddRectangle(win::POINT topLeft, win::POINT bottomRight);
    // Covers a copy of the points; false when count is 0 or less.
    bool AddPoints(const win::POINT* points, int16_t count);
    // Draws start-end on the window's canvas with gaps where it crosses a covered polygon.
    void DrawLineAround(Window& window, win::POINT start, win::POINT end);

    // The polygons, newest first.
    const CoveredPolygon* FirstPolygon() const { return static_cast<const CoveredPolygon*>(polygons_.Head()); }
    int32_t PolygonCount() const { return polygons_.Count(); }

private:
    static void FreePolygon(CoveredPolygon* polygon);
    void ClearPieces();
    void CutPiecesBy(const CoveredPolygon& polygon);

    SingleList polygons_;
    SingleList pieces_;
};
