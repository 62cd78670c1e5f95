// The layout editor's drags: a row's height by the handle at its lower edge in the margin
// pane, a cell's width by the handle at its right edge in the page pane, and a loop's top or
// bottom boundary in the margin pane, which takes the rows the pointer passes into the loop
// or out of it. The drag holds the row, cell or block it changes from the press to the
// release; each move of the pointer applies what the pointer has reached.
#pragma once

#include <cstdint>

#include "platform/classlib/geometry.h"

class ReportBlock;
class ReportCell;
class ReportEditorModel;
class ReportLine;

class ReportLayoutDrag {
public:
    // The least height and width the drags give, in characters.
    static constexpr int16_t kLeastSize = 2;

    explicit ReportLayoutDrag(ReportEditorModel& model) : model_(model) {}

    // A press on a row's height handle (a cell's width handle) starts its drag; false when the
    // point is on no handle.
    bool StartHeight(Point point);
    bool StartWidth(Point point);
    // A press on a loop's bottom (then top) boundary handle starts its boundary drag.
    bool StartBoundary(Point point);
    bool Running() const { return row_ || cell_ || block_; }
    ReportBlock* BoundaryBlock() const { return block_; }
    ReportLine* HeightRow() const { return row_; }
    ReportCell* WidthCell() const { return cell_; }

    // The pointer at the point of the pane's canvas: the dragged item takes the size up to it;
    // true when the size changed.
    bool MoveTo(Point point, const Rectangle& canvas);
    void End();

    // Whether a pointer over the point shows the resize pointer of the pane.
    bool OverHeightHandle(Point point) const;
    bool OverWidthHandle(Point point) const;
    bool OverBoundaryHandle(Point point) const;

private:
    bool MoveHeight(int32_t y, const Rectangle& canvas);
    bool MoveWidth(int32_t x, const Rectangle& canvas);
    bool MoveTopBoundary(int32_t y);
    bool MoveBottomBoundary(int32_t y);

    ReportEditorModel& model_;
    ReportLine* row_ = nullptr;
    ReportCell* cell_ = nullptr;
    ReportBlock* block_ = nullptr;
    bool top_ = false;
};
