#include "report/report_layout_drag.h"

#include <algorithm>

#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_editor_model.h"
#include "report/report_line.h"
#include "report/report_units.h"
#include "report/run_definition.h"

namespace {

// The least distance of a dragged height's pointer from the canvas bottom.
constexpr int32_t kBottomRoom = 4;

}  // namespace

bool ReportLayoutDrag::StartHeight(Point point)
{
    End();
    ReportBlock* root = model_.Root();
    ReportItem* hit = root ? root->HitHeightGrip(point) : nullptr;
    row_ = hit ? hit->AsLine() : nullptr;
    return row_ != nullptr;
}

bool ReportLayoutDrag::StartWidth(Point point)
{
    End();
    ReportBlock* root = model_.Root();
    ReportItem* hit = root ? root->HitCellWidthGrip(point) : nullptr;
    cell_ = hit && hit->AsLine() ? hit->AsLine()->CellWidthGripAt(point) : nullptr;
    return cell_ != nullptr;
}

void ReportLayoutDrag::End()
{
    row_ = nullptr;
    cell_ = nullptr;
}

bool ReportLayoutDrag::MoveTo(Point point, const Rectangle& canvas)
{
    if (row_)
        return MoveHeight(point.Y(), canvas);
    if (cell_)
        return MoveWidth(point.X(), canvas);
    return false;
}

// The height reaches from the row's upper edge down to the pointer: at least the least size,
// at most half a page (which wins on a page too short for both).
bool ReportLayoutDrag::MoveHeight(int32_t y, const Rectangle& canvas)
{
    const int32_t bottom = canvas.Bottom() + kBottomRoom;
    y = std::max(bottom, std::min(y, int32_t(canvas.Top())));
    const int32_t upperEdge = row_->PaneY() + row_->GetHeight();
    const int16_t most = int16_t(RunDefinitionHeightChars(model_.Kind()) / 2);
    const int16_t height = std::min(std::max(DeviceToChars(upperEdge - y), kLeastSize), most);
    if (height == row_->GetHeight20())
        return false;
    row_->SetHeight20(height);
    return true;
}

// The width reaches from the cell's left edge to the pointer: at most a page row, at least
// the least size.
bool ReportLayoutDrag::MoveWidth(int32_t x, const Rectangle& canvas)
{
    x = std::clamp(x, int32_t(canvas.Left()) + 1, int32_t(canvas.Right()) - 1);
    const int16_t most = RunDefinitionWidthChars(model_.Kind());
    const int16_t width = std::max(std::min(DeviceToChars(x - cell_->ViewLeft()), most), kLeastSize);
    if (width == cell_->GetWidth())
        return false;
    cell_->SetWidth(width);
    return true;
}

bool ReportLayoutDrag::OverHeightHandle(Point point) const
{
    ReportBlock* root = model_.Root();
    return root && root->HitHeightGrip(point);
}

bool ReportLayoutDrag::OverWidthHandle(Point point) const
{
    ReportBlock* root = model_.Root();
    return root && root->HitCellWidthGrip(point);
}
