/*
 * Keeps an ordered tree of lines and nested blocks and carries out most operations by recursion: a
 * block hands the call to its children in list order and the lines at the ends of the tree act on
 * it. Children are owned through unique pointers, while the parent link is a plain pointer set by
 * whichever method inserts the child. Format values travel both ways, with SetProperty pushing a
 * value down and AggregateProperty folding the children's values back up to the root. Drawing can
 * begin at a line deep in the tree, which DrawFrom locates level by level.
 */
#include "report/report_block.h"

#include <algorithm>

#include "report/fixed_record.h"
#include "report/record_kinds.h"
#include "report/report_cell.h"
#include "report/report_line.h"

ReportBlock::ReportBlock(uint32_t recordMask) { SetRecordMask(recordMask); }

ReportBlock::~ReportBlock() = default;

// The format is copied field by field, so a field added to it must be added here to survive a
// clone.
std::unique_ptr<ReportBlock> ReportBlock::Clone() const
{
    std::unique_ptr<ReportBlock> copy(new ReportBlock(recordMask_));
    if (!copy)
        return nullptr;
    copy->reserved_ = reserved_;
    copy->format_.bold = format_.bold;
    copy->format_.italic = format_.italic;
    copy->format_.underline = format_.underline;
    copy->format_.topBorder = format_.topBorder;
    copy->format_.bottomBorder = format_.bottomBorder;
    copy->format_.leftBorder = format_.leftBorder;
    copy->format_.rightBorder = format_.rightBorder;
    copy->justification_ = justification_;
    copy->justificationMixed_ = justificationMixed_;
    copy->selected_ = selected_;
    copy->SetPosition(GetPosition());
    copy->children_.reserve(children_.size());
    for (const auto& child : children_) {
        std::unique_ptr<ReportItem> childCopy;
        if (const ReportLine* line = child->AsLine())
            childCopy = line->Clone();
        else if (const ReportBlock* block = child->AsBlock())
            childCopy = block->Clone();
        // One child without a copy ends the whole clone, and the partial tree is destroyed through
        // its unique_ptr.
        if (!childCopy)
            return nullptr;
        // AddChild makes the new block the parent of the copied child, and the 0 appends it, which
        // keeps the output order.
        copy->AddChild(std::move(childCopy), 0);
    }
    return copy;
}

// ---- Children ----

ReportBlock::ChildList::iterator ReportBlock::Find(const ReportItem* item)
{
    // Compares addresses of direct children only. An item nested deeper gives end(), and so does
    // null, because the adding methods refuse null items.
    return std::find_if(children_.begin(), children_.end(), [item](const auto& child) { return child.get() == item; });
}

void ReportBlock::AddChild(std::unique_ptr<ReportItem> item, uint8_t atFront)
{
    if (!item)
        return;
    // The parent has to be set before the insert, as item is empty once it has been moved into the
    // list.
    item->SetParent(this);
    children_.insert(atFront ? children_.begin() : children_.end(), std::move(item));
}

void ReportBlock::InsertChildBefore(std::unique_ptr<ReportItem> item, const ReportItem* reference)
{
    if (!item)
        return;
    item->SetParent(this);
    // A reference that is not a direct child makes Find return end(), so the item is then appended
    // instead of going to the front.
    children_.insert(reference ? Find(reference) : children_.begin(), std::move(item));
}

void ReportBlock::InsertChildAfter(std::unique_ptr<ReportItem> item, const ReportItem* reference)
{
    if (!item)
        return;
    item->SetParent(this);
    auto at = reference ? Find(reference) : children_.end();
    // end() must not be advanced, so an unknown reference leaves the item at the end. With
    // children A and B and reference A, the step passes A and the item lands between them.
    if (at != children_.end())
        ++at;
    children_.insert(at, std::move(item));
}

void ReportBlock::DeleteChild(const ReportItem* item)
{
    if (!item)
        return;
    auto at = Find(item);
    if (at != children_.end())
        children_.erase(at);
}

std::unique_ptr<ReportItem> ReportBlock::TakeChild(const ReportItem* item)
{
    auto at = Find(item);
    if (!item || at == children_.end())
        return nullptr;
    // Moving the pointer out first leaves an empty slot, so the erase removes the entry without
    // destroying the item.
    std::unique_ptr<ReportItem> taken = std::move(*at);
    children_.erase(at);
    taken->SetParent(nullptr);
    return taken;
}

ReportBlock::ChildList ReportBlock::DetachAll()
{
    // The detached items keep their parent pointer, unlike one from TakeChild; adding them to a
    // block sets a new one.
    ChildList detached = std::move(children_);
    children_.clear();
    return detached;
}

// ---- Lines in output order ----

ReportLine* ReportBlock::FirstLine() const
{
    for (const auto& child : children_) {
        if (ReportLine* line = child->AsLine())
            return line;
        // A child that is not a line has to be a block, since the pointer is used unchecked. A
        // block without lines gives null and the search goes on with the next child.
        if (ReportLine* line = child->AsBlock()->FirstLine())
            return line;
    }
    return nullptr;
}

ReportLine* ReportBlock::LastLine() const
{
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (ReportLine* line = (*it)->AsLine())
            return line;
        if (ReportLine* line = (*it)->AsBlock()->LastLine())
            return line;
    }
    return nullptr;
}

// Walks the tree in output order and carries the latest line seen in previous. With children L1, a
// block of L2 and L3, and L4, the line before L4 is L3, taken from the block's LastLine, and the
// line before L2 is L1. Null means that the line is the first one or is not under this block.
ReportLine* ReportBlock::PreviousLine(const ReportLine* line) const
{
    ReportLine* previous = nullptr;
    for (const auto& child : children_) {
        if (ReportLine* childLine = child->AsLine()) {
            if (childLine == line)
                return previous;
            previous = childLine;
            continue;
        }
        const ReportBlock* block = child->AsBlock();
        // The first line of a nested block has to be caught here, because the block's own
        // PreviousLine would return null for it, just as for a line it does not hold.
        if (block->FirstLine() == line)
            return previous;
        if (ReportLine* found = block->PreviousLine(line))
            return found;
        if (ReportLine* last = block->LastLine())
            previous = last;
    }
    return nullptr;
}

// Searches for the line and then returns the first line that follows it. Once found is set, blocks
// without lines are skipped, because their FirstLine is null.
ReportLine* ReportBlock::NextLine(const ReportLine* line) const
{
    bool found = false;
    for (const auto& child : children_) {
        ReportLine* childLine = child->AsLine();
        const ReportBlock* block = child->AsBlock();
        if (found) {
            ReportLine* next = childLine ? childLine : block->FirstLine();
            if (next)
                return next;
            continue;
        }
        if (childLine) {
            found = childLine == line;
            continue;
        }
        // The successor of a block's last line lies outside that block, so the search ends here
        // and the next sibling supplies the answer.
        if (block->LastLine() == line) {
            found = true;
            continue;
        }
        if (ReportLine* next = block->NextLine(line))
            return next;
    }
    return nullptr;
}

// ---- Loops and aggregation ----

bool ReportBlock::IsLoopedOver(uint32_t mask) const
{
    // Starts with this block and climbs to the root. Masks are compared as whole values, so a mask
    // of two kinds does not match a block that loops over one of them.
    for (const ReportBlock* block = this; block; block = block->parent_)
        if (block->recordMask_ == mask)
            return true;
    return false;
}

// The callers take a null result as a property that has no field in format_ and treat it as
// justification.
int16_t* ReportBlock::AggregateField(int16_t kind) { return format_.Field(kind); }

namespace {

int16_t ChildValue(const ReportItem& child, int16_t kind)
{
    switch (kind) {
    case ReportProperty::Bold:
        return child.GetBold();
    case ReportProperty::Underline:
        return child.GetUnderline();
    case ReportProperty::Italic:
        return child.GetItalic();
    case ReportProperty::RightBorder:
        return child.GetRightBorder();
    case ReportProperty::LeftBorder:
        return child.GetLeftBorder();
    case ReportProperty::BottomBorder:
        return child.GetBottomBorder();
    case ReportProperty::TopBorder:
        return child.GetTopBorder();
    default:
        // The justification kinds share one stored value, so whichever of them is asked for, the
        // same number is compared.
        return child.GetJustification();
    }
}

// Relies on the border constants being consecutive, from RightBorder up to TopBorder.
bool IsBorderKind(int16_t kind) { return kind >= ReportProperty::RightBorder && kind <= ReportProperty::TopBorder; }

}  // namespace

// Folds one property of the direct children into this block and then climbs to the root. The
// children's values have to be current before the call, since nothing below them is recomputed. A
// block without children keeps its value, unless a mixed non-border property is reported to it.
void ReportBlock::AggregateProperty(int16_t kind, bool mixed)
{
    if (kind < ReportProperty::Bold || kind > ReportProperty::TopBorder)
        return;
    bool mixedFound = false;
    int16_t* field = AggregateField(kind);
    // A mixed child already makes this block mixed, so no comparison is needed. For borders the
    // hint is disregarded and the children are compared anyway.
    if (mixed && !IsBorderKind(kind)) {
        mixedFound = true;
        if (field)
            *field = kPropertyMixed;
        else
            justificationMixed_ = 1;
    } else if (!children_.empty()) {
        const int16_t reference = ChildValue(*children_.front(), kind);
        // Comparing each child with the first is enough to find a difference: 1, 1, 0 is mixed and
        // 1, 1, 1 is not. A single child is never mixed by this test.
        mixedFound = std::any_of(children_.begin() + 1, children_.end(),
                                 [&](const auto& child) { return ChildValue(*child, kind) != reference; });
        // If all children already read kPropertyMixed they compare equal, and reference itself
        // then carries the mixed state into the field.
        if (field) {
            *field = mixedFound ? kPropertyMixed : reference;
        } else if (mixedFound) {
            // Justification has no mixed value of its own: the flag is set and justification_
            // keeps its former number.
            justificationMixed_ = 1;
        } else {
            justification_ = reference;
            justificationMixed_ = 0;
        }
    }
    if (parent_)
        parent_->AggregateProperty(kind, mixedFound);
}

// Works downwards first and upwards second. The parent compares its children's values, so this
// block must hold the new one before the parent is recomputed.
void ReportBlock::ApplyProperty(int16_t kind, uint8_t value)
{
    SetProperty(kind, value);
    if (parent_)
        parent_->AggregateProperty(kind, false);
}

void ReportBlock::SetProperty(int16_t kind, uint8_t value)
{
    if (int16_t* field = AggregateField(kind)) {
        *field = value;
    } else if (kind >= ReportProperty::JustifyLeft && kind <= ReportProperty::JustifyCentre) {
        // Stores the distance from JustifyLeft, so JustifyLeft itself gives 0. The value argument
        // plays no part here; the kind alone selects the justification.
        justification_ = int16_t(kind - ReportProperty::JustifyLeft);
        justificationMixed_ = 0;
    }
    for (const auto& child : children_)
        child->SetProperty(kind, value);
}

// ---- Tree operations ----

void ReportBlock::Layout(int32_t& running)
{
    // Each child starts at the running position, and a nested block advances that same variable
    // while it lays out its own children.
    for (const auto& child : children_) {
        child->SetPosition(running);
        child->Layout(running);
        const int64_t height = child->GetHeight();
        // A child with a height is followed by one unit of space: with running at 100 and a height
        // of 20 the next child starts at 121. A height of 0 adds nothing. The sum is made in 64
        // bits so that it can be clamped instead of overflowing.
        const int64_t next = int64_t(running) + height + (height != 0 ? 1 : 0);
        running = int32_t(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
    }
}

// Follows the path from this block down to the item and tests each block's own mask before going
// deeper. The outermost match therefore wins when several enclosing blocks have the same mask, and
// the item itself is not considered.
ReportBlock* ReportBlock::FindBlock(const ReportItem* item, uint32_t mask)
{
    for (const auto& child : children_) {
        // The child that is the item or holds it lies on the path to the item.
        if (child.get() != item && !child->Contains(item))
            continue;
        if (recordMask_ == mask)
            return this;
        if (ReportBlock* found = child->FindBlock(item, mask))
            return found;
    }
    return nullptr;
}

// Besides resetting the children, this removes child blocks that are empty. A block is tested
// before its own reset, so one that loses its last child during this call stays until the next
// one.
void ReportBlock::ResetLoopMarks()
{
    const ReportItem* remembered = nullptr;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (remembered) {
            const size_t before = children_.size();
            DeleteChild(remembered);
            remembered = nullptr;
            // The deletion shifts the current child down by one place. With an empty block at 0
            // and a line at 1, i goes back to 0, where the line now stands; without the step the
            // line would be skipped.
            if (children_.size() < before)
                --i;  // the remembered child stood before this one
        }
        ReportItem* child = children_[i].get();
        // The child is only remembered, because its ResetLoopMarks is still called below. The
        // deletion follows in the next round, or after the loop for the last child.
        if (const ReportBlock* block = child->AsBlock(); block && block->children_.empty())
            remembered = child;
        child->ResetLoopMarks();
    }
    DeleteChild(remembered);
}

// Finds the first and last line under this block and marks them as the bounds of its loop. Nested
// blocks do so before their parent: for a Project block around a Task block with one line, that
// line receives 0x8 first and then 0x4, both as begin and as end.
void ReportBlock::MarkLoopBounds(ReportLine*& first, ReportLine*& last)
{
    ReportLine* ownFirst = nullptr;
    ReportLine* ownLast = nullptr;
    for (const auto& child : children_)
        child->MarkLoopBounds(ownFirst, ownLast);
    if (ownFirst)
        ownFirst->AddLoopBegin(recordMask_);
    if (ownLast)
        ownLast->AddLoopEnd(recordMask_);
    // The caller passes the same two variables to all its children, so first keeps the earliest
    // line while last moves on with each later one.
    if (!first)
        first = ownFirst;
    // A block left without lines (its empty blocks go only at the next reset) does not undo
    // the last line found before it.
    if (ownLast)
        last = ownLast;
}

// The block does not count as containing itself, which is why callers that want to include a child
// compare it separately.
bool ReportBlock::Contains(const ReportItem* item) const
{
    return std::any_of(children_.begin(), children_.end(),
                       [item](const auto& child) { return child.get() == item || child->Contains(item); });
}

namespace {

// Asks the children in output order and stops at the first one that answers, so where areas
// overlap the earlier item wins. The callable picks the kind of area to test.
template <typename Hit>
ReportItem* FirstHit(const ReportBlock::ChildList& children, Hit hit)
{
    for (const auto& child : children)
        if (ReportItem* found = hit(*child))
            return found;
    return nullptr;
}

}  // namespace

ReportItem* ReportBlock::HitHeightGrip(Point point)
{
    return FirstHit(children_, [point](ReportItem& child) { return child.HitHeightGrip(point); });
}

ReportItem* ReportBlock::HitCellWidthGrip(Point point)
{
    return FirstHit(children_, [point](ReportItem& child) { return child.HitCellWidthGrip(point); });
}

ReportItem* ReportBlock::HitCell(Point point)
{
    return FirstHit(children_, [point](ReportItem& child) { return child.HitCell(point); });
}

ReportItem* ReportBlock::HitRowHandle(Point point)
{
    return FirstHit(children_, [point](ReportItem& child) { return child.HitRowHandle(point); });
}

ReportItem* ReportBlock::HitGutter(Point point)
{
    return FirstHit(children_, [point](ReportItem& child) { return child.HitGutter(point); });
}

// The offsets are passed on unchanged at each level, so nesting adds no shift of its own.
void ReportBlock::PlaceInView(const PaneArea& visible, int32_t scrollTop, int32_t scrollLeft)
{
    for (const auto& child : children_)
        child->PlaceInView(visible, scrollTop, scrollLeft);
}

void ReportBlock::AddHeightGrips(RectList* list)
{
    for (const auto& child : children_)
        child->AddHeightGrips(list);
}

void ReportBlock::AddCellWidthGrips(RectList* list, int16_t ignored)
{
    for (const auto& child : children_)
        child->AddCellWidthGrips(list, ignored);
}

void ReportBlock::AddCellAreas(RectList* list)
{
    for (const auto& child : children_)
        child->AddCellAreas(list);
}

void ReportBlock::AddRowHandles(RectList* list)
{
    for (const auto& child : children_)
        child->AddRowHandles(list);
}

void ReportBlock::AddGutterAreas(RectList* list)
{
    for (const auto& child : children_)
        child->AddGutterAreas(list);
}

void ReportBlock::ArrangeCells(ReportPageLayout* layout, int16_t reportKind)
{
    for (const auto& child : children_)
        child->ArrangeCells(layout, reportKind);
}

// The block keeps the flag itself as well as passing it on, and the flag is part of the stored
// format record.
void ReportBlock::SetSelected(uint8_t selected)
{
    selected_ = selected;
    for (const auto& child : children_)
        child->SetSelected(selected);
}

// A block stores no font; GetCommonFont works it out from the children whenever it is asked.
void ReportBlock::SetFont(FontEntry* font)
{
    for (const auto& child : children_)
        child->SetFont(font);
}

// The widest child decides, and a block without children counts 0 columns.
int16_t ReportBlock::GetColumnCount() const
{
    int16_t count = 0;
    for (const auto& child : children_)
        count = std::max(count, child->GetColumnCount());
    return count;
}

// A block has no gutter levels of its own to hand over, so the target line gets Report in all
// four.
void ReportBlock::CopyLevelMasks(ReportLine* target) const
{
    if (target)
        target->SetLevelMasks({RecordKind::Report, RecordKind::Report, RecordKind::Report, RecordKind::Report});
}

void ReportBlock::UpdateRowKind()
{
    for (const auto& child : children_)
        child->UpdateRowKind();
}

void ReportBlock::ClearCells()
{
    for (const auto& child : children_)
        child->ClearCells();
}

void ReportBlock::PadToColumns(ReportPageLayout* layout)
{
    for (const auto& child : children_)
        child->PadToColumns(layout);
}

void ReportBlock::FitPeriodWidths(ReportTimeScale& scale)
{
    for (const auto& child : children_)
        child->FitPeriodWidths(scale);
}

void ReportBlock::RebuildPeriodCells()
{
    for (const auto& child : children_)
        child->RebuildPeriodCells();
}

ReportCell* ReportBlock::FindNotesCell()
{
    for (const auto& child : children_)
        if (ReportCell* cell = child->FindNotesCell())
            return cell;
    return nullptr;
}

// Returns the font that the children share, compared by pointer, or null when they differ. For
// lines with font A, a page break and font A again the result is A; for A and then B it is null.
FontEntry* ReportBlock::GetCommonFont() const
{
    FontEntry* candidate = nullptr;
    for (const auto& child : children_) {
        FontEntry* font = child->GetCommonFont();
        if (!font) {
            // A page break line has no font and must not spoil the result. A null from any other
            // child settles the answer at once.
            const ReportLine* line = child->AsLine();
            if (line && line->IsPageBreak())
                continue;
            return nullptr;
        }
        if (!candidate)
            candidate = font;
        else if (font != candidate)
            return nullptr;
    }
    return candidate;
}

// FirstLine and LastLine look into nested blocks, so the top and bottom edges fall on the
// outermost rows at whatever depth they stand. A block with a single row gets both edges on it.
void ReportBlock::SetBox()
{
    SetSideBorders();
    if (ReportLine* first = FirstLine())
        first->SetAllTopBorders();
    if (ReportLine* last = LastLine())
        last->SetAllBottomBorders();
}

void ReportBlock::SetSideBorders()
{
    for (const auto& child : children_)
        child->SetSideBorders();
}

bool ReportBlock::HasSideBorders() const
{
    // A block without children gives true, so it does not stop its parent from counting as
    // bordered.
    return std::all_of(children_.begin(), children_.end(), [](const auto& child) { return child->HasSideBorders(); });
}

bool ReportBlock::RemapFonts()
{
    bool changed = false;
    // The call stands before the || so that it is made for each child; the other way round, the
    // first change would keep the later children from being remapped.
    for (const auto& child : children_)
        changed = child->RemapFonts() || changed;
    return changed;
}

void ReportBlock::RemoveFillerCells()
{
    for (const auto& child : children_)
        child->RemoveFillerCells();
}

// ---- Drawing in the editor ----

template <typename DrawItem>
void ReportBlock::DrawFrom(const ReportPosition* from, DrawItem drawItem)
{
    // Without a line position start is null, and the whole block is drawn.
    const ReportLine* start = from && from->Kind() == ReportPosition::kLine ? from->Line() : nullptr;
    if (!start) {
        for (const auto& child : children_)
            drawItem(*child, nullptr);
        return;
    }
    // A start line that lies outside this block means that nothing here is drawn.
    if (!Contains(start))
        return;
    bool reached = false;
    for (const auto& child : children_) {
        if (reached) {
            drawItem(*child, nullptr);
        } else if (child.get() == start) {
            drawItem(*child, nullptr);
            reached = true;
        } else if (child->AsBlock() && child->Contains(start)) {
            // The start lies inside this nested block, so the position goes down with the call and
            // the block skips its own earlier rows. Siblings after it get a null position and are
            // drawn in full.
            drawItem(*child, from);
            reached = true;
        }
    }
}

void ReportBlock::DrawCells(ChildPane& pane, const ReportPosition* from, int16_t reportKind)
{
    DrawFrom(from,
             [&](ReportItem& child, const ReportPosition* childFrom) { child.DrawCells(pane, childFrom, reportKind); });
}

void ReportBlock::Draw(ChildPane& gutter, ChildPane& cells, const ReportPosition* from, int16_t reportKind)
{
    DrawFrom(from, [&](ReportItem& child, const ReportPosition* childFrom) {
        child.Draw(gutter, cells, childFrom, reportKind);
    });
}

void ReportBlock::DrawGutter(ChildPane& pane, int16_t reportKind, uint8_t moveOnly)
{
    // The gutter takes no start position, so all children are passed the call, unlike in
    // DrawCells.
    for (const auto& child : children_)
        child->DrawGutter(pane, reportKind, moveOnly);
}

void ReportBlock::DrawSelection(ChildPane& pane)
{
    for (const auto& child : children_)
        child->DrawSelection(pane);
}

// ---- Stored form ----

Result ReportBlock::ReadFormat(ByteStream& file)
{
    // The record is 4 bytes for reserved_, eight 2-byte values and two single bytes, 22 in all.
    // The order of the fields is the file format and has to match WriteFormat. The record mask and
    // the children are not part of it.
    return ReadFixedRecord<kFormatBytes>(file, [this](LittleEndianReader& record) {
        reserved_ = uint32_t(record.Long());
        for (int16_t* field : {&format_.bold, &format_.italic, &format_.underline, &format_.topBorder,
                               &format_.bottomBorder, &format_.leftBorder, &format_.rightBorder, &justification_})
            *field = record.Short();
        justificationMixed_ = record.Byte();
        selected_ = record.Byte();
    });
}

Result ReportBlock::WriteFormat(ByteStream& file) const
{
    // Writes the same sequence that ReadFormat expects, so a change to one side needs the same
    // change on the other and in kFormatBytes.
    return WriteFixedRecord<kFormatBytes>(file, [this](LittleEndianWriter& record) {
        record.Long(int32_t(reserved_));
        for (int16_t field : {format_.bold, format_.italic, format_.underline, format_.topBorder, format_.bottomBorder,
                              format_.leftBorder, format_.rightBorder, justification_})
            record.Short(field);
        record.Byte(justificationMixed_);
        record.Byte(selected_);
    });
}
