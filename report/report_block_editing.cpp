// The block operations of the layout editor beyond the item interface: the lines beside a
// block, the grips on its top and bottom edges, which loops may stand inside which, the box
// border, new rows and the settings that touch every cell under a block.
#include <algorithm>
#include <memory>

#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_geometry.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"

// ---- Lines beside the block ----

ReportBlock* ReportBlock::FirstChildBlock() const
{
    for (const auto& child : children_)
        if (ReportBlock* block = child->AsBlock())
            return block;
    return nullptr;
}

// Remembers the latest line among the siblings and hands it back on reaching this block, so blocks
// in between are skipped: with the children line A, block B, this block, the answer is A. A block
// without a parent, or with no line ahead of it, gets null.
ReportLine* ReportBlock::LineBefore() const
{
    if (!parent_)
        return nullptr;
    ReportLine* candidate = nullptr;
    for (const auto& child : parent_->children_) {
        if (child.get() == this)
            return candidate;
        if (ReportLine* line = child->AsLine())
            candidate = line;
    }
    return nullptr;
}

// Mirror of LineBefore: the first sibling line past this block, again skipping sibling blocks. The
// search stays among the parent's direct children, so a line that follows the parent itself is not
// found.
ReportLine* ReportBlock::LineAfter() const
{
    if (!parent_)
        return nullptr;
    bool passed = false;
    for (const auto& child : parent_->children_) {
        if (child.get() == this) {
            passed = true;
            continue;
        }
        if (ReportLine* line = child->AsLine(); passed && line)
            return line;
    }
    return nullptr;
}

// ---- Edge grips ----

bool ReportBlock::CanExtendUp() const
{
    const ReportLine* first = FirstLine();
    const ReportLine* before = LineBefore();
    // Extending takes in the line outside the block, so both that line and the block's own edge
    // line have to be in view.
    return first && before && first->InView() && before->InView();
}

bool ReportBlock::CanExtendDown() const
{
    const ReportLine* last = LastLine();
    const ReportLine* after = LineAfter();
    return last && after && last->InView() && after->InView();
}

bool ReportBlock::CanShrinkTop() const
{
    const ReportLine* first = FirstLine();
    // Two different lines are required, so that giving one up still leaves the block a line. The
    // outermost child has to be a line itself; a nested block at the edge refuses the shrink.
    return parent_ && first && first->InView() && first != LastLine() && !children_.empty() &&
           children_.front()->AsLine();
}

bool ReportBlock::CanShrinkBottom() const
{
    const ReportLine* last = LastLine();
    return parent_ && last && last->InView() && last != FirstLine() && !children_.empty() && children_.back()->AsLine();
}

void ReportBlock::ClearGripAreas(bool top) { (top ? topGrips_ : bottomGrips_).Clear(); }

void ReportBlock::AddGripArea(bool top)
{
    // Cleared ahead of the tests, so each early return below leaves the edge without a stale grip.
    ClearGripAreas(top);
    const ReportLine* edge = top ? FirstLine() : LastLine();
    if (!edge)
        return;
    if (top ? !(CanExtendUp() || CanShrinkTop()) : !(CanShrinkBottom() || CanExtendDown()))
        return;
    int16_t lowest = -1;
    int16_t highest = -1;
    // The grip spans from the lowest to the highest gutter level whose mask equals this block's.
    // Matches at levels 1 and 3 give LevelLeft(1) to LevelRight(3), with level 2 covered as well.
    for (int16_t level = 0; level < kGutterLevels; ++level) {
        if (edge->LevelMask(level) != recordMask_)
            continue;
        if (lowest < 0)
            lowest = level;
        highest = level;
    }
    if (lowest < 0)
        return;
    // PaneY is the lower edge of a line and heights count upwards, so the top grip adds the
    // height. With PaneY 100 and height 16 the top edge is 116 and the grip runs from 113 to 119.
    // The sums are made in 64 bits and clamped, so they cannot wrap.
    const int64_t edgeY = top ? int64_t(edge->PaneY()) + edge->GetHeight() : int64_t(edge->PaneY());
    const PaneArea area{LevelLeft(lowest), int32_t(std::clamp<int64_t>(edgeY + 3, INT32_MIN, INT32_MAX)),
                        LevelRight(highest), int32_t(std::clamp<int64_t>(edgeY - 3, INT32_MIN, INT32_MAX))};
    (void)(top ? topGrips_ : bottomGrips_).Add(ToRectangle(area));  // without memory the edge has no grip
}

// Depends on InView and PaneY of the lines, so the lines have to be placed in the pane before this
// runs, and it has to run again after they move.
void ReportBlock::UpdateGrips()
{
    for (const auto& child : children_)
        if (ReportBlock* block = child->AsBlock())
            block->UpdateGrips();
    AddGripArea(true);
    AddGripArea(false);
}

bool ReportBlock::HitGrip(Point point, bool top) const { return (top ? topGrips_ : bottomGrips_).Contains(point); }

ReportBlock* ReportBlock::FindGripBlock(Point point, bool top)
{
    // The block's own grip is tested before those of its children, so where nested grips overlap
    // the outer block wins.
    if (HitGrip(point, top))
        return this;
    for (const auto& child : children_)
        if (ReportBlock* block = child->AsBlock())
            if (ReportBlock* found = block->FindGripBlock(point, top))
                return found;
    return nullptr;
}

// ---- Loop nesting ----

int16_t ReportBlock::CheckLoopNesting(uint32_t mask) const
{
    using namespace RecordKind;
    const auto answer = [](bool allowed) { return allowed ? kLoopNestingAllowed : kLoopNestingRefused; };
    if (IsLoopedOver(mask))
        return kLoopNestingRefused;
    // The kind of this block, the would-be parent, is judged first. Some kinds take no inner loop
    // at all, and calendars, graphs and filters take only their own parts; these cases return here
    // and never reach the switch on mask.
    switch (recordMask_) {
    case Link:
    case Predecessor:
    case Successor:
    case Notes:
    case StandardDay:
    case ExceptionDay:
    case GraphElement:
    case Formula:
    case FilterCriterion:
        return kLoopNestingRefused;
    case RecordKind::Calendar:
        return answer(mask == StandardDay || mask == ExceptionDay);
    case Graph:
        return answer(mask == GraphElement);
    case TaskFilter:
    case ResourceFilter:
        return answer(mask == FilterCriterion);
    default:
        break;
    }
    // Masks are compared whole, so one that combines several kinds ends in the refusing default,
    // as does a StandardDay outside a calendar. Notes in a Task block pass, but not when the tasks
    // are themselves looped over under Resource.
    switch (mask) {
    case Project:
    case Resource:
        return kLoopNestingAllowed;
    case Task:
        return answer(IsLoopedOver(Project));
    case Link:
    case Predecessor:
    case Successor:
    case Notes:
        return answer(recordMask_ == Task && !IsLoopedOver(Resource));
    case RecordKind::Calendar:
    case Graph:
    case Formula:
    case TaskFilter:
    case ResourceFilter:
        return answer(recordMask_ == Report);
    default:
        return kLoopNestingRefused;
    }
}

// ---- Box border, new rows, whole-tree settings ----

bool ReportBlock::HasBox() const
{
    const ReportLine* first = FirstLine();
    const ReportLine* last = LastLine();
    return first && last && HasSideBorders() && first->AllTopBorders() && last->AllBottomBorders();
}

ReportLine* ReportBlock::InsertNewLine(const ReportItem* reference, bool before)
{
    if (!reference)
        return nullptr;
    std::unique_ptr<ReportLine> line(new ReportLine());
    if (!line)
        return nullptr;
    ReportCell* cell = line->AddNewCell(nullptr, 0);
    if (!cell)
        return nullptr;  // a row without a cell is never added
    // On a time-scaled report the single starting cell belongs to the description part and takes
    // that part's width instead of the default one.
    if (const ReportSettings* settings = CurrentReportSettings(); settings && settings->TimeScale().IsOn()) {
        cell->SetColumnRole(kDescriptionRole);
        cell->SetDeviceWidth(settings->TimeScale().DescriptionDeviceWidth());
    }
    reference->CopyLevelMasks(line.get());
    // The plain pointer is taken now because the move below empties the unique_ptr; the tree owns
    // the line from then on.
    ReportLine* added = line.get();
    if (before)
        InsertChildBefore(std::move(line), reference);
    else
        InsertChildAfter(std::move(line), reference);
    return added;
}

// Recurses through nested blocks, so lines at every depth under this block are reached.
void ReportBlock::ResetCellWidths()
{
    for (const auto& child : children_) {
        if (ReportLine* line = child->AsLine())
            line->ResetCellWidths();
        else if (ReportBlock* block = child->AsBlock())
            block->ResetCellWidths();
    }
}

void ReportBlock::SetPeriodCellFormat(int16_t timeUnit)
{
    for (const auto& child : children_) {
        if (ReportLine* line = child->AsLine())
            line->SetPeriodCellFormat(timeUnit);
        else if (ReportBlock* block = child->AsBlock())
            block->SetPeriodCellFormat(timeUnit);
    }
}
