#include "report/report_layout_drag.h"

#include <algorithm>
#include <memory>

#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_editor_model.h"
#include "report/report_line.h"
#include "report/report_units.h"
#include "report/run_definition.h"

namespace {

// The least distance of a dragged height's pointer from the canvas bottom.
constexpr int32_t kBottomRoom = 4;

// A row crosses a boundary once the pointer has passed this share of its height.
constexpr int32_t kCrossingShare = 3;

int32_t UpperEdge(const ReportLine& row) { return row.PaneY() + row.GetHeight(); }

// The line that stands directly before (after) the block among its parent's children; none
// when that item is a block, so that a boundary never takes a loop along.
ReportLine* LineBeside(const ReportBlock& block, bool before)
{
    const ReportBlock* parent = block.Parent();
    if (!parent)
        return nullptr;
    const auto& children = parent->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() != &block)
            continue;
        if (before)
            return i > 0 ? children[i - 1]->AsLine() : nullptr;
        return i + 1 < children.size() ? children[i + 1]->AsLine() : nullptr;
    }
    return nullptr;
}

// The row moved across the block's boundary: into the block as its first or last child, or
// out of it into its parent just before or after it.
void MoveIntoBlock(ReportBlock& block, ReportLine& row, bool asFirst)
{
    ReportBlock* from = row.Parent();
    std::unique_ptr<ReportItem> taken = from ? from->TakeChild(&row) : nullptr;
    if (taken)
        block.AddChild(std::move(taken), asFirst ? 1 : 0);
}

void MoveOutOfBlock(ReportBlock& block, ReportLine& row, bool before)
{
    ReportBlock* parent = block.Parent();
    std::unique_ptr<ReportItem> taken = parent ? block.TakeChild(&row) : nullptr;
    if (!taken)
        return;
    if (before)
        parent->InsertChildBefore(std::move(taken), &block);
    else
        parent->InsertChildAfter(std::move(taken), &block);
}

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

bool ReportLayoutDrag::StartBoundary(Point point)
{
    End();
    ReportBlock* root = model_.Root();
    if (!root)
        return false;
    root->UpdateGrips();
    for (bool top : {false, true})
        if (ReportBlock* block = root->FindGripBlock(point, top)) {
            block_ = block;
            top_ = top;
            return true;
        }
    return false;
}

void ReportLayoutDrag::End()
{
    row_ = nullptr;
    cell_ = nullptr;
    block_ = nullptr;
}

bool ReportLayoutDrag::MoveTo(Point point, const Rectangle& canvas)
{
    if (row_)
        return MoveHeight(point.Y(), canvas);
    if (cell_)
        return MoveWidth(point.X(), canvas);
    if (block_) {
        const int32_t y =
            std::max(int32_t(canvas.Bottom()) + kBottomRoom, std::min(int32_t(point.Y()), int32_t(canvas.Top())));
        return top_ ? MoveTopBoundary(y) : MoveBottomBoundary(y);
    }
    return false;
}

// Above the block the rows before it join it while the pointer is past two thirds of them;
// inside it its first rows leave it the same way.
bool ReportLayoutDrag::MoveTopBoundary(int32_t y)
{
    ReportLine* first = block_->FirstLine();
    if (!first)
        return false;
    bool moved = false;
    if (UpperEdge(*first) < y) {
        for (ReportLine* before = LineBeside(*block_, true); before && block_->CanExtendUp();
             before = LineBeside(*block_, true)) {
            if (y < UpperEdge(*before) - before->GetHeight() / kCrossingShare)
                break;
            MoveIntoBlock(*block_, *before, true);
            moved = true;
        }
    } else {
        while (first && block_->CanShrinkTop()) {
            if (first->PaneY() + first->GetHeight() / kCrossingShare < y)
                break;
            MoveOutOfBlock(*block_, *first, true);
            moved = true;
            first = block_->FirstLine();
        }
    }
    return moved;
}

bool ReportLayoutDrag::MoveBottomBoundary(int32_t y)
{
    ReportLine* last = block_->LastLine();
    if (!last)
        return false;
    bool moved = false;
    if (y < last->PaneY()) {
        for (ReportLine* after = LineBeside(*block_, false); after && block_->CanExtendDown();
             after = LineBeside(*block_, false)) {
            if (after->PaneY() + after->GetHeight() / kCrossingShare < y)
                break;
            MoveIntoBlock(*block_, *after, false);
            moved = true;
        }
    } else {
        while (last && block_->CanShrinkBottom()) {
            if (y < UpperEdge(*last) - last->GetHeight() / kCrossingShare)
                break;
            MoveOutOfBlock(*block_, *last, false);
            moved = true;
            last = block_->LastLine();
        }
    }
    return moved;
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

bool ReportLayoutDrag::OverBoundaryHandle(Point point) const
{
    ReportBlock* root = model_.Root();
    return root && (root->FindGripBlock(point, false) || root->FindGripBlock(point, true));
}

bool ReportLayoutDrag::OverWidthHandle(Point point) const
{
    ReportBlock* root = model_.Root();
    return root && root->HitCellWidthGrip(point);
}
