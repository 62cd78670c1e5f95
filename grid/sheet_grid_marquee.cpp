// The copy marquee: the blinking frame around a block that was copied or cut. Its edges lie on
// the block's grid lines; it alternates every 130 ms between a dotted black line and the
// inverse of its solid shape, and is erased by drawing the grid's own lines back.
#include <algorithm>

#include "core/change_codes.h"
#include "grid/grid_axis.h"
#include "grid/sheet_grid.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr int16_t kSolidBlackPen = 1;

// The marquee's drawn pieces (top-down pixels, ends included): the edges are horizontal from
// left to right and vertical between them, so that no pixel is drawn twice.
struct MarqueeShape {
    bool visible = false;
    bool top = false;
    bool left = false;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // clipped extents of the edges
    int32_t topY = 0, bottomY = 0, leftX = 0, rightX = 0;
};

}  // namespace

bool SheetGrid::SetCopyMarquee(const CopiedRange* range)
{
    if (closing_)
        return true;
    ClearCopyMarquee();
    BroadcastChange(this, change_codes::kGridLayoutChanged, -1);
    CopiedRange block;
    if (range) {
        block = *range;
    } else {
        if (block_.rangeCount != 1)
            return false;
        const SelectionRange& only = block_.ranges[0];
        block = CopiedRange{only.wholeRows, only.wholeColumns, only.anchorRow,
                            only.endRow,    only.anchorColumn, only.endColumn};
    }
    if (block.rowFrom > block.rowTo)
        std::swap(block.rowFrom, block.rowTo);
    if (block.columnFrom > block.columnTo)
        std::swap(block.columnFrom, block.columnTo);
    marqueeBlock_ = block;
    marqueeActive_ = 1;
    DrawMarquee();
    return true;
}

void SheetGrid::ClearCopyMarquee()
{
    EraseMarquee();
    marqueeActive_ = 0;
}

void SheetGrid::GetCopyMarquee(CopiedRange& range) const
{
    if (marqueeActive_)
        range = marqueeBlock_;
    else
        range = CopiedRange{0, 0, -1, -1, -1, -1};
}

void SheetGrid::DrawMarquee()
{
    if (!marqueeActive_ || !marksShown_ || offScreen_)
        return;
    if (marqueeTimer_) {
        TimerService::Instance().Stop(marqueeTimer_);
        marqueeTimer_ = 0;
    }
    const GridAxis rows(*this, true);
    const GridAxis columns(*this, false);
    int32_t x = 0, y = 0;
    marqueeLeft_ = columns.Start(marqueeBlock_.columnFrom, x) ? x : -1;
    marqueeRight_ = columns.Start(marqueeBlock_.columnTo, x) ? x + columns.Size(marqueeBlock_.columnTo) : -1;
    marqueeTop_ = rows.Start(marqueeBlock_.rowFrom, y) ? y : -1;
    marqueeBottom_ = rows.Start(marqueeBlock_.rowTo, y) ? y + rows.Size(marqueeBlock_.rowTo) : -1;
    marqueeClipLeft_ = RowTitlesWidth();
    marqueeClipTop_ = TitleHeight();
    const GridAxis::Fit columnFit = columns.Fitting(CanvasWidth());
    const GridAxis::Fit rowFit = rows.Fitting(CanvasHeight() - marqueeClipTop_);
    marqueeClipRight_ = marqueeClipLeft_ + columnFit.walkedSize;
    marqueeClipBottom_ = marqueeClipTop_ + rowFit.walkedSize;
    marqueeAllColumnsFit_ = columnFit.allFit ? 1 : 0;
    marqueeAllRowsFit_ = rowFit.allFit ? 1 : 0;
    marqueeExtendsBelow_ = ExtendsBelow() ? 1 : 0;
    DrawMarqueeEdges(false, marqueePen_);
    marqueePhase_ = 0;
    marqueeDrawn_ = 1;
    marqueeTimer_ = TimerService::Instance().Start(this, kMarqueeBlinkMs, false);
}

namespace {

MarqueeShape ShapeOf(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t clipLeft, int32_t clipTop,
                     int32_t clipRight, int32_t clipBottom)
{
    MarqueeShape shape;
    if (right <= clipLeft || bottom <= clipTop || left >= clipRight || top >= clipBottom)
        return shape;
    shape.visible = true;
    shape.top = top > clipTop;
    shape.left = left > clipLeft;
    shape.x0 = std::max(left, clipLeft + 1);
    shape.x1 = std::min(right, clipRight + 1);
    shape.y0 = std::max(top, clipTop + 1);
    shape.y1 = std::min(bottom, clipBottom + 1);
    shape.topY = top;
    shape.bottomY = shape.y1;
    shape.leftX = left;
    shape.rightX = shape.x1;
    return shape;
}

}  // namespace

void SheetGrid::DrawMarqueeEdges(bool invert, int16_t pen)
{
    const MarqueeShape shape = ShapeOf(marqueeLeft_, marqueeTop_, marqueeRight_, marqueeBottom_, marqueeClipLeft_,
                                       marqueeClipTop_, marqueeClipRight_, marqueeClipBottom_);
    if (!shape.visible)
        return;
    const int32_t verticalTop = shape.top ? shape.topY + 1 : shape.y0;
    const int32_t verticalBottom = shape.bottomY - 1;
    struct Piece {
        bool drawn;
        int32_t x0, y0, x1, y1;
    };
    const Piece pieces[] = {
        {shape.top, shape.x0, shape.topY, shape.x1, shape.topY},
        {true, shape.x0, shape.bottomY, shape.x1, shape.bottomY},
        {shape.left, shape.leftX, verticalTop, shape.leftX, verticalBottom},
        {true, shape.rightX, verticalTop, shape.rightX, verticalBottom},
    };
    if (invert) {
        win::HDC dc = win::GetDC(Handle());
        if (!dc)
            return;
        const int16_t oldRop = win::SetROP2(dc, win::R2_NOT);
        for (const Piece& piece : pieces) {
            if (!piece.drawn || piece.x1 < piece.x0 || piece.y1 < piece.y0)
                continue;
            win::MoveTo(dc, int16_t(piece.x0), int16_t(piece.y0));
            if (piece.y0 == piece.y1)
                win::LineTo(dc, int16_t(piece.x1 + 1), int16_t(piece.y1));
            else
                win::LineTo(dc, int16_t(piece.x1), int16_t(piece.y1 + 1));
        }
        win::SetROP2(dc, oldRop);
        win::ReleaseDC(Handle(), dc);
        return;
    }
    // Copy mode: pen -1 asks for the grid's own lines back (the erase), the solid black of the
    // outer frame where an edge lies on it.
    const bool erase = pen < 0;
    if (erase && (!ShowHorizontalGrid() || !ShowVerticalGrid())) {
        // Without grid lines an edge lies on whatever the cells leave there, not on a line of
        // the grid pen: the grid paints those strips again instead.
        for (const Piece& piece : pieces)
            if (piece.drawn && piece.x1 >= piece.x0 && piece.y1 >= piece.y0)
                RepaintStrip(piece.x0, piece.y0, piece.x1, piece.y1);
        return;
    }
    const bool rightOnBorder = erase && marqueeAllColumnsFit_ && shape.rightX == marqueeClipRight_;
    const bool bottomOnBorder =
        erase && marqueeAllRowsFit_ && !marqueeExtendsBelow_ && shape.bottomY == marqueeClipBottom_;
    const auto line = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t linePen) {
        if (x1 < x0 || y1 < y0)
            return;
        ChangePenByIndex(linePen);
        MoveTo(ToSurface(x0, y0));
        LineTo(y0 == y1 ? ToSurface(x1 + 1, y1) : ToSurface(x1, y1 + 1));
    };
    const int16_t edgePen = erase ? gridPen_ : pen;
    for (int i = 0; i < 4; ++i) {
        const Piece& piece = pieces[i];
        if (!piece.drawn)
            continue;
        const bool horizontal = i < 2;
        const bool onBorder = (i == 1 && bottomOnBorder) || (i == 3 && rightOnBorder);
        line(piece.x0, piece.y0, piece.x1, piece.y1, onBorder ? kSolidBlackPen : edgePen);
        // The end of a horizontal edge on the right border belongs to the border.
        if (horizontal && rightOnBorder && !onBorder)
            line(piece.x1, piece.y0, piece.x1, piece.y0, kSolidBlackPen);
    }
    ChangePenByIndex(kSolidBlackPen);
}

void SheetGrid::RepaintStrip(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Painted at once, so that a blit that follows moves the erased pixels; the marquee being
    // erased is not drawn back by that paint.
    const auto clamp = [](int32_t value) { return int16_t(std::clamp<int32_t>(value, -32768, 32767)); };
    const win::RECT strip{clamp(x0), clamp(y0), clamp(x1 + 1), clamp(y1 + 1)};
    win::InvalidateRect(Handle(), &strip, win::TRUE);
    const uint8_t active = marqueeActive_;
    marqueeActive_ = 0;
    win::UpdateWindow(Handle());
    marqueeActive_ = active;
}

void SheetGrid::EraseMarquee()
{
    if (!marqueeDrawn_)
        return;
    if (marqueeTimer_) {
        TimerService::Instance().Stop(marqueeTimer_);
        marqueeTimer_ = 0;
    }
    DrawMarqueeEdges(false, -1);
    marqueeDrawn_ = 0;
}

void SheetGrid::OnTimer(int16_t slot)
{
    // The one-shot auto-scroll of a dragged selection: one more step where the pointer is.
    if (!closing_ && slot != 0 && slot == autoScrollTimer_) {
        autoScrollTimer_ = 0;
        DragStep(lastPointerX_, lastPointerY_);
        return;
    }
    if (closing_ || slot != marqueeTimer_ || !marqueeDrawn_)
        return;
    if (marqueePhase_ == 1) {
        DrawMarqueeEdges(false, marqueePen_);
        marqueePhase_ = 0;
    } else {
        DrawMarqueeEdges(true, marqueeSecondPen_);
        marqueePhase_ = 1;
    }
}
