/*
 * Keeps a list of covered polygons and draws lines only where these leave them free.
 * DrawLineAround starts with the whole line as one piece, lets the polygons cut it in turn through
 * CutPiecesBy, and draws what is left. The polygons stay until Clear, while the pieces serve a
 * single call. The set owns the nodes of both lists.
 */
#include "draw/coverage_set.h"

#include <algorithm>

#include "draw/geometry.h"
#include "platform/classlib/window.h"

namespace {

bool SamePoint(win::POINT a, win::POINT b) { return a.x == b.x && a.y == b.y; }

LinePiece* NewPiece(win::POINT start, win::POINT end)
{
    auto* piece = new LinePiece;
    piece->start = start;
    piece->end = end;
    return piece;
}

}  // namespace

CoverageSet::~CoverageSet()
{
    Clear();
    ClearPieces();
}

void CoverageSet::FreePolygon(CoveredPolygon* polygon)
{
    delete[] polygon->points;
    delete polygon;
}

void CoverageSet::Clear()
{
    // The link is part of the polygon, so the node leaves the list before it is freed.
    while (SingleListNode* node = polygons_.Head()) {
        polygons_.Unlink(nullptr, node);
        FreePolygon(static_cast<CoveredPolygon*>(node));
    }
}

void CoverageSet::ClearPieces()
{
    while (SingleListNode* node = pieces_.Head()) {
        pieces_.Unlink(nullptr, node);
        delete static_cast<LinePiece*>(node);
    }
}

// Takes ownership even on failure: a polygon without points is freed here, so the caller must not
// use the pointer after false.
bool CoverageSet::AddPolygon(CoveredPolygon* polygon)
{
    if (!polygon)
        return false;
    if (polygon->count <= 0) {
        FreePolygon(polygon);
        return false;
    }
    polygons_.InsertAfterNoUndo(nullptr, polygon);
    return true;
}

bool CoverageSet::AddPoints(const win::POINT* points, int16_t count)
{
    auto* polygon = new CoveredPolygon;
    if (count > 0 && points) {
        polygon->count = count;
        polygon->points = new win::POINT[size_t(count)];
        std::copy(points, points + count, polygon->points);
    }
    return AddPolygon(polygon);
}

bool CoverageSet::AddRectangle(win::POINT topLeft, win::POINT bottomRight)
{
    // Y grows upwards here: (10,50) to (40,20) is accepted, while an empty or upside-down
    // rectangle is refused.
    if (!(topLeft.x < bottomRight.x && bottomRight.y < topLeft.y))
        return false;
    const win::POINT corners[4] = {
        {topLeft.x, topLeft.y}, {bottomRight.x, topLeft.y}, {bottomRight.x, bottomRight.y}, {topLeft.x, bottomRight.y}};
    return AddPoints(corners, 4);
}

// Takes the part inside the polygon out of the pieces. With a polygon from x 30 to 60, the piece
// (0,0)-(100,0) becomes (0,0)-(30,0) and (60,0)-(100,0).
void CoverageSet::CutPiecesBy(const CoveredPolygon& polygon)
{
    bool cutOne = false;
    SingleListNode* before = nullptr;
    SingleListNode* node = pieces_.Head();
    while (node) {
        auto* piece = static_cast<LinePiece*>(node);
        // Read before any change: the piece may be deleted, and a tail inserted after it needs no
        // second test against this polygon.
        SingleListNode* next = node->next;
        if (SegmentMissesPolygonBox(piece->start, piece->end, polygon.points, polygon.count)) {
            before = node;
            node = next;
            continue;
        }
        win::POINT clippedStart = piece->start;
        win::POINT clippedEnd = piece->end;
        // True means that no part of the piece lies inside; otherwise the two copies now bound the
        // covered part.
        if (ClipSegmentToPolygon(&clippedStart, &clippedEnd, polygon.points, polygon.count)) {
            if (cutOne)
                return;  // the polygon is convex: past it, no later piece can be cut
            before = node;
            node = next;
            continue;
        }
        cutOne = true;
        const bool atStart = SamePoint(clippedStart, piece->start);
        const bool atEnd = SamePoint(clippedEnd, piece->end);
        // Both ends unmoved means the whole piece is covered. The node before it stays the
        // predecessor for the next round.
        if (atStart && atEnd) {
            pieces_.Unlink(before, node);
            delete piece;
        } else if (atStart) {
            piece->start = clippedEnd;
            before = node;
        } else if (atEnd) {
            piece->end = clippedStart;
            before = node;
        } else {
            // The tail takes the old end, so it is made before the piece is shortened.
            LinePiece* tail = NewPiece(clippedEnd, piece->end);
            piece->end = clippedStart;
            pieces_.InsertAfterNoUndo(piece, tail);
            before = tail;
        }
        node = next;
    }
}

void CoverageSet::DrawLineAround(Window& window, win::POINT start, win::POINT end)
{
    ClearPieces();
    pieces_.InsertAfterNoUndo(nullptr, NewPiece(start, end));
    for (auto* polygon = static_cast<CoveredPolygon*>(polygons_.Head()); polygon && pieces_.Head();
         polygon = static_cast<CoveredPolygon*>(polygon->next)) {
        // Pieces never reach beyond the full line, so a polygon whose box the line misses cannot
        // cut one.
        if (SegmentMissesPolygonBox(start, end, polygon->points, polygon->count))
            continue;
        CutPiecesBy(*polygon);
    }
    for (auto* piece = static_cast<LinePiece*>(pieces_.Head()); piece; piece = static_cast<LinePiece*>(piece->next)) {
        window.MoveTo(Point(piece->start.x, piece->start.y));
        window.LineTo(Point(piece->end.x, piece->end.y));
    }
    ClearPieces();
}
