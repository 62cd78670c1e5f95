/*
 * Keeps one row of a report tree: it owns an ordered list of cells, holds the row's summary of
 * their formatting, and knows where the row stands in the pane. UpdateRowKind derives the row kind
 * and gutter masks from the enclosing blocks, so it has to run again when the row's parents
 * change. PlaceInView sets paneY_ and inView_, which the hit tests and the lists of grips and
 * areas then rely on, so it must come before them. Formatting goes down from the row to its cells
 * through SetProperty and back up to the row and its parent block through UpdateProperty.
 * ReadRecord and WriteRecord move the row's own fields and leave the cells to their caller.
 */
#include "report/report_line.h"

#include <algorithm>
#include <cstdlib>

#include "core/rect_list.h"
#include "report/fixed_record.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_geometry.h"
#include "report/report_page_layout.h"
#include "report/report_units.h"
#include "report/row_placer.h"

namespace {

// Pane positions are summed in 64 bits and pinned to the 32-bit range here, so a row far outside
// the pane cannot wrap round into it: 2147483646 + 3 gives 2147483647.
int32_t ClampToLong(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The nestings that give a row a kind of its own: the masks of the row's block B and of B's
// enclosing blocks P, G and GG (0: not looked at), and the four loop levels the gutter shows.
struct RowNesting {
    // Innermost block first: B, P, G, GG, the order in which UpdateRowKind climbs the tree.
    std::array<uint32_t, 4> blocks;
    // Leftmost gutter column first, so the outer loop leads, the reverse of blocks. A shallow
    // nesting repeats its innermost mask in the columns left over, as {0x2, 0x4, 0x4, 0x4} does
    // for 0x4 inside 0x2.
    std::array<uint32_t, kGutterLevels> levels;
};

// The index in this table is the row kind, so moving an entry renumbers the kinds. Entry 0 is the
// fallback with an empty gutter. Entries that share the same B differ in an enclosing mask that
// both look at, so at most one entry fits a given row.
constexpr std::array<RowNesting, kRowKindCount> kRowNestings = {{
    {{0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0x2, 0, 0, 0}, {0x2, 0x2, 0x2, 0x2}},
    {{0x4, 0x2, 0, 0}, {0x2, 0x4, 0x4, 0x4}},
    {{0x8, 0x4, 0x2, 0}, {0x2, 0x4, 0x8, 0x8}},
    {{0x10, 0x8, 0x4, 0x2}, {0x2, 0x4, 0x8, 0x10}},
    {{0x10, 0x4, 0x2, 0}, {0x2, 0x4, 0x10, 0x10}},
    {{0x8, 0x10, 0x4, 0x2}, {0x2, 0x4, 0x10, 0x8}},
    {{0x40, 0, 0, 0}, {0x2, 0x4, 0x8, 0x40}},
    {{0x80, 0, 0, 0}, {0x2, 0x4, 0x8, 0x80}},
    {{0x200, 0, 0, 0}, {0x2, 0x4, 0x8, 0x200}},
    {{0x10, 0x2, 0, 0}, {0x2, 0x10, 0x10, 0x10}},
    {{0x4, 0x10, 0x2, 0}, {0x2, 0x10, 0x4, 0x4}},
    {{0x8, 0x4, 0x10, 0x2}, {0x2, 0x10, 0x4, 0x8}},
    {{0x20000, 0, 0, 0}, {0x2, 0x20000, 0x20000, 0x20000}},
    {{0x80000, 0x20000, 0, 0}, {0x2, 0x20000, 0x80000, 0x80000}},
    {{0x40000, 0, 0, 0}, {0x2, 0x40000, 0x40000, 0x40000}},
    {{0x80000, 0x40000, 0, 0}, {0x2, 0x40000, 0x80000, 0x80000}},
    {{0x800, 0, 0, 0}, {0x2, 0x800, 0x800, 0x800}},
    {{0x1000, 0, 0, 0}, {0x2, 0x800, 0x1000, 0x1000}},
    {{0x2000, 0, 0, 0}, {0x2, 0x800, 0x2000, 0x2000}},
    {{0x4000, 0, 0, 0}, {0x2, 0x4000, 0x4000, 0x4000}},
    {{0x8000, 0, 0, 0}, {0x2, 0x4000, 0x8000, 0x8000}},
    {{0x10000, 0, 0, 0}, {0x2, 0x10000, 0x10000, 0x10000}},
}};

// Masks are compared as whole values and not bit by bit, so a block whose mask combines several
// bits fits no entry made of single ones.
bool MatchesNesting(const RowNesting& nesting, const std::array<uint32_t, 4>& masks)
{
    // A zero in the entry accepts whatever block stands there, even none; {0x40, 0, 0, 0} fits a
    // row in a 0x40 block at any depth.
    for (size_t i = 0; i < nesting.blocks.size(); ++i)
        if (nesting.blocks[i] != 0 && nesting.blocks[i] != masks[i])
            return false;
    // Without this test the all-zero entry would fit every row.
    return nesting.blocks[0] != 0;
}

// The real cells that count for sums and fonts: neither fillers, page markers, page-break
// cells nor repeated copies.
bool IsOrdinary(const ReportCell& cell) { return cell.IsReal() && !cell.IsPageBreak(); }

}  // namespace

// Levels start at x 0, 11, 22 and 33.
int16_t LevelLeft(int16_t level) { return int16_t(11 * level); }

// Levels end at x 11, 22, 33 and 74, so neighbours share an edge and the last one stops just short
// of kGutterWidth.
int16_t LevelRight(int16_t level) { return level == kGutterLevels - 1 ? int16_t(74) : int16_t(11 * (level + 1)); }

// ---- Construction and copies ----

ReportLine::ReportLine()
{
    // SetHeight records 25 as the given height and converts it; the next line then fixes the
    // character height at 5 whatever the conversion yields.
    SetHeight(25);
    height_ = 5;
    // There is no parent yet, so this gives row kind 0 and empty level masks.
    UpdateRowKind();
}

// The bool only tells this constructor apart from an ordinary copy constructor. The cells stay
// behind because they are owned through unique_ptr; Clone copies them one by one.
ReportLine::ReportLine(const ReportLine& other, bool /*withoutCells*/)
    : height_(other.height_), heightGiven_(other.heightGiven_), spare_(other.spare_), paneY_(other.paneY_),
      format_(other.format_), justification_(other.justification_), justificationMixed_(other.justificationMixed_),
      inView_(other.inView_), selected_(other.selected_), pageBreak_(other.pageBreak_), loopBegin_(other.loopBegin_),
      loopEnd_(other.loopEnd_), levels_(other.levels_), associationMask_(other.associationMask_),
      columnCount_(other.columnCount_), associationKind_(other.associationKind_), rowKind_(other.rowKind_),
      parent_(other.parent_)
{
    // The position belongs to the base class and is not covered by the initializer list.
    SetPosition(other.GetPosition());
}

// Defined here and not in the header, where ReportCell is only declared: destroying the cell list
// needs the complete type.
ReportLine::~ReportLine() = default;

// The copy names the same parent block but is not entered among that block's children; placing it
// in a tree is up to the caller.
std::unique_ptr<ReportLine> ReportLine::Clone() const
{
    std::unique_ptr<ReportLine> copy(new ReportLine(*this, true));
    if (!copy)
        return nullptr;
    copy->cells_.reserve(cells_.size());
    for (const auto& cell : cells_) {
        std::unique_ptr<ReportCell> cellCopy(new ReportCell(*cell));
        if (!cellCopy)
            return nullptr;
        // The copied cell has to refer to the new row, not to the one it was copied from.
        cellCopy->SetLine(copy.get());
        copy->cells_.push_back(std::move(cellCopy));
    }
    return copy;
}

// ---- Cells ----

ReportCell* ReportLine::CellAtIndex(size_t index) const
{
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

// Compares by address and gives end() for a cell that is not in this row, a result each caller has
// to allow for.
ReportLine::CellList::iterator ReportLine::Find(const ReportCell* cell)
{
    return std::find_if(cells_.begin(), cells_.end(), [cell](const auto& owned) { return owned.get() == cell; });
}

// Any nonzero atFront puts the cell first. Ownership passes to the row.
void ReportLine::AddCell(std::unique_ptr<ReportCell> cell, uint8_t atFront)
{
    if (!cell)
        return;
    cell->SetLine(this);
    cells_.insert(atFront ? cells_.begin() : cells_.end(), std::move(cell));
}

// A reference that is not in this row makes Find return end(), so the cell is appended, whereas a
// null reference puts it at the front.
void ReportLine::InsertCellBefore(std::unique_ptr<ReportCell> cell, const ReportCell* reference)
{
    if (!cell)
        return;
    cell->SetLine(this);
    auto at = reference ? Find(reference) : cells_.begin();
    cells_.insert(at, std::move(cell));
}

void ReportLine::InsertCellAfter(std::unique_ptr<ReportCell> cell, const ReportCell* reference)
{
    if (!cell)
        return;
    cell->SetLine(this);
    auto at = reference ? Find(reference) : cells_.end();
    // end() must not be advanced. It turns up for a null reference and for one that is not in this
    // row, and both append the cell.
    if (at != cells_.end())
        ++at;
    cells_.insert(at, std::move(cell));
}

ReportCell* ReportLine::AddNewCell(const ReportCell* reference, uint8_t before)
{
    std::unique_ptr<ReportCell> cell(new ReportCell(RecordKind::Text, 0));
    if (!cell)
        return nullptr;
    // The pointer is taken before ownership moves into the list. It stays valid afterwards because
    // the list holds pointers and the cell itself does not move.
    ReportCell* added = cell.get();
    if (before)
        InsertCellBefore(std::move(cell), reference);
    else
        InsertCellAfter(std::move(cell), reference);
    return added;
}

// Destroys the cell, so pointers to it are dead afterwards. A cell of another row is left alone.
void ReportLine::DeleteCell(const ReportCell* cell)
{
    if (!cell)
        return;
    auto at = Find(cell);
    if (at != cells_.end())
        cells_.erase(at);
}

// The cells come back with no line set, so the new owner has to set it, as AddCell does.
ReportLine::CellList ReportLine::DetachAllCells()
{
    CellList detached = std::move(cells_);
    // A moved-from vector is only guaranteed to be valid, so the list is emptied explicitly.
    cells_.clear();
    for (auto& cell : detached)
        cell->SetLine(nullptr);
    return detached;
}

// ---- Heights ----

int32_t ReportLine::GetHeight() const { return CharsToDevice(height_); }

// Keeps the device height as given beside its conversion to characters. GetHeight converts back
// from the characters, so it need not return exactly the value passed in.
void ReportLine::SetHeight(int32_t height)
{
    heightGiven_ = height;
    height_ = DeviceToChars(height);
}

// ---- Row kinds ----

void ReportLine::UpdateRowKind()
{
    std::array<uint32_t, 4> masks = {0, 0, 0, 0};
    const ReportBlock* block = parent_;
    // Climbs from the innermost block outwards and stops at the root; places beyond it keep 0,
    // which fits no nonzero mask in the table.
    for (uint32_t& mask : masks) {
        if (!block)
            break;
        mask = block->RecordMask();
        block = block->Parent();
    }
    rowKind_ = 0;
    // For a row in a 0x8 block inside 0x4 inside 0x2 the masks are {0x8, 0x4, 0x2, 0}. Entry 3
    // fits, and the gutter levels become {0x2, 0x4, 0x8, 0x8}.
    for (int16_t kind = 1; kind < kRowKindCount; ++kind)
        if (MatchesNesting(kRowNestings[size_t(kind)], masks)) {
            rowKind_ = kind;
            break;
        }
    levels_ = kRowNestings[size_t(rowKind_)].levels;
}

// Hands over the gutter masks alone; the target's row kind stays as it was, and its next
// UpdateRowKind replaces the masks again.
void ReportLine::CopyLevelMasks(ReportLine* target) const
{
    if (target)
        target->levels_ = levels_;
}

// The loop does not stop at the first hit, so on a shared edge the inner level wins: x = 11 lies
// in levels 0 and 1 and gives the mask of level 1. An x beyond 74 gives 0.
uint32_t ReportLine::LevelMaskAt(int16_t x) const
{
    uint32_t found = 0;
    for (int16_t level = 0; level < kGutterLevels; ++level)
        if (LevelLeft(level) <= x && x <= LevelRight(level))
            found = levels_[size_t(level)];
    return found;
}

// ---- Format properties ----

int16_t* ReportLine::AggregateField(int16_t kind) { return format_.Field(kind); }

// Recomputes the row's summary of one property from its cells, then passes the result to the
// parent block. Call it after cells have been changed one by one; the setters on the cells do not
// reach format_ by themselves.
void ReportLine::UpdateProperty(int16_t kind)
{
    // A line without cells keeps its aggregates (the editor never leaves a line without one).
    if (cells_.empty() || kind < ReportProperty::Bold || kind > ReportProperty::TopBorder)
        return;
    const int16_t reference = cells_.front()->PropertyValue(kind);
    bool differs = false;
    // Page-break cells have no say in whether the row is mixed.
    for (const auto& cell : cells_)
        if (!cell->IsPageBreak() && cell->PropertyValue(kind) != reference) {
            differs = true;
            break;
        }
    if (int16_t* field = AggregateField(kind)) {
        *field = differs ? kPropertyMixed : reference;
    } else if (differs) {
        // Justification has no field in format_. A difference raises a flag of its own, and
        // justification_ keeps its last common value.
        justificationMixed_ = 1;
    } else {
        justification_ = reference;
        justificationMixed_ = 0;
    }
    if (parent_)
        parent_->AggregateProperty(kind, differs);
}

// Forces one value on the row and its cells, so the row's summary needs no scan. The parent's
// summary is not touched; ApplyProperty adds that step.
void ReportLine::SetProperty(int16_t kind, uint8_t value)
{
    if (int16_t* field = AggregateField(kind)) {
        *field = value;
    } else if (kind >= ReportProperty::JustifyLeft && kind <= ReportProperty::JustifyCentre) {
        // For justification the kind itself carries the choice and value plays no part in the
        // row's field: JustifyLeft stores 0, the kind after it 1.
        justification_ = int16_t(kind - ReportProperty::JustifyLeft);
        justificationMixed_ = 0;
    }
    for (const auto& cell : cells_)
        if (!cell->IsPageBreak())
            cell->SetPropertyValue(kind, value);
}

// A row outside a block is left entirely unchanged, its cells included.
void ReportLine::ApplyProperty(int16_t kind, uint8_t value)
{
    if (!parent_)
        return;
    SetProperty(kind, value);
    // Passes false because SetProperty has just given the cells one common value.
    parent_->AggregateProperty(kind, false);
}

// True for a row without cells, as all_of is on an empty range; HasBox is still false there
// because HasSideBorders needs a cell.
bool ReportLine::AllTopBorders() const
{
    return std::all_of(cells_.begin(), cells_.end(), [](const auto& cell) { return cell->TopBorder() != 0; });
}

bool ReportLine::AllBottomBorders() const
{
    return std::all_of(cells_.begin(), cells_.end(), [](const auto& cell) { return cell->BottomBorder() != 0; });
}

// Sets the cells only, fillers included. The row's own topBorder summary stays as it was until
// UpdateProperty runs for it.
void ReportLine::SetAllTopBorders()
{
    for (const auto& cell : cells_)
        cell->SetTopBorder(1);
}

void ReportLine::SetAllBottomBorders()
{
    for (const auto& cell : cells_)
        cell->SetBottomBorder(1);
}

bool ReportLine::HasBox() const { return HasSideBorders() && AllTopBorders() && AllBottomBorders(); }

void ReportLine::SetBox()
{
    SetAllTopBorders();
    SetAllBottomBorders();
    SetSideBorders();
}

// The outer edges belong to the first and last ordinary cell, so fillers and markers at the ends
// are passed over. A row with one ordinary cell gets both borders on it.
void ReportLine::SetSideBorders()
{
    if (ReportCell* first = FirstRealCell())
        first->SetLeftBorder(1);
    if (ReportCell* last = LastRealCell())
        last->SetRightBorder(1);
}

bool ReportLine::HasSideBorders() const
{
    const ReportCell* first = FirstRealCell();
    const ReportCell* last = LastRealCell();
    return first && last && first->LeftBorder() && last->RightBorder();
}

void ReportLine::SetSelected(uint8_t selected)
{
    selected_ = selected;
    for (const auto& cell : cells_)
        cell->SetSelected(selected);
}

void ReportLine::SetFont(FontEntry* font)
{
    for (const auto& cell : cells_)
        cell->SetFont(font);
}

// Null means either that the fonts differ or that no ordinary cell has one; a page-break row also
// gives null. Cells without a font are skipped and do not make the row mixed.
FontEntry* ReportLine::GetCommonFont() const
{
    if (pageBreak_)
        return nullptr;
    FontEntry* candidate = nullptr;
    for (const auto& cell : cells_) {
        if (!IsOrdinary(*cell) || !cell->Font())
            continue;
        if (!candidate)
            candidate = cell->Font();
        else if (cell->Font() != candidate)
            return nullptr;
    }
    return candidate;
}

bool ReportLine::RemapFonts()
{
    bool changed = false;
    // RemapFont stands on the left so that it runs for each cell; the other way round, || would
    // skip the remaining cells after the first change.
    for (const auto& cell : cells_)
        changed = cell->RemapFont() || changed;
    return changed;
}

// The cells stay in the row and become empty text, so their number and order are kept.
void ReportLine::ClearCells()
{
    for (const auto& cell : cells_)
        cell->MakeEmptyText();
}

ReportCell* ReportLine::FindNotesCell()
{
    for (const auto& cell : cells_)
        if (cell->ContentKind() == RecordKind::Notes)
            return cell.get();
    return nullptr;
}

void ReportLine::ResetCellWidths()
{
    for (const auto& cell : cells_)
        cell->SetWidth(20);
}

void ReportLine::SetPeriodCellFormat(int16_t timeUnit)
{
    for (const auto& cell : cells_)
        if (cell->ContentKind() == RecordKind::Report && cell->FieldId() == kPeriodDateField)
            cell->SetDefaultPeriodFormat(timeUnit);
}

// ---- Cells in order ----

ReportCell* ReportLine::FirstRealCell() const
{
    for (const auto& cell : cells_)
        if (IsOrdinary(*cell))
            return cell.get();
    return nullptr;
}

ReportCell* ReportLine::LastRealCell() const
{
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it)
        if (IsOrdinary(**it))
            return it->get();
    return nullptr;
}

// Finds the cell to go to when moving between rows. For a cell at page x 30, candidates at 20 and
// 40 are equally near, and the strict comparison keeps the one that comes first in the list. Null
// if this row has no suitable cell on that page.
ReportCell* ReportLine::CellUnder(const ReportCell* cell) const
{
    if (!cell)
        return nullptr;
    ReportCell* nearest = nullptr;
    int64_t nearestDistance = 0;
    for (const auto& candidate : cells_) {
        if (candidate->IsRepeated() || candidate->IsPageBreak() || candidate->IsFiller())
            continue;
        if (candidate->Page() != cell->Page())
            continue;
        // Widened before subtracting, so that two distant positions cannot overflow.
        const int64_t distance = std::llabs(int64_t(candidate->PageX()) - cell->PageX());
        if (!nearest || distance < nearestDistance) {
            nearest = candidate.get();
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The neighbour may lie in another branch of the tree, so the search is handed to the outermost
// block. A row without a parent has no neighbours.
ReportLine* ReportLine::NextLine() const
{
    const ReportBlock* root = parent_;
    if (!root)
        return nullptr;
    while (root->Parent())
        root = root->Parent();
    return root->NextLine(this);
}

ReportLine* ReportLine::PreviousLine() const
{
    const ReportBlock* root = parent_;
    if (!root)
        return nullptr;
    while (root->Parent())
        root = root->Parent();
    return root->PreviousLine(this);
}

int32_t ReportLine::CellDeviceWidth(const ReportCell* cell) const { return cell ? cell->DeviceWidth() : 0; }

// ---- Placement in the pane and hit tests ----

bool ReportLine::IsEditable(const ReportCell& cell) { return !cell.IsFiller() && !cell.IsPageBreak(); }

// Pane y grows upwards while row positions grow downwards, so paneY_ is the row's lower edge. With
// visible.top 300, position 100, scrollTop 40 and height 25, paneY_ is 300 - 60 - 25 = 215 and the
// row reaches up to 240.
void ReportLine::PlaceInView(const PaneArea& visible, int32_t scrollTop, int32_t scrollLeft)
{
    const int64_t y = int64_t(visible.top) - (int64_t(GetPosition()) - scrollTop) - GetHeight();
    paneY_ = ClampToLong(y);
    // The row is out of view when its lower edge is above the pane or its upper edge is no higher
    // than visible.bottom. Its cells are not placed then and keep their old places, so the
    // functions below test inView_ before they look at a cell.
    if (y > visible.top || y + GetHeight() < int64_t(visible.bottom) + 1) {
        inView_ = 0;
        return;
    }
    inView_ = 1;
    for (const auto& cell : cells_)
        cell->PlaceInView(visible, scrollLeft);
}

ReportCell* ReportLine::CellAt(Point point) const
{
    if (!inView_)
        return nullptr;
    for (const auto& cell : cells_) {
        if (!IsEditable(*cell) || cell->IsRepeated())
            continue;
        // The row supplies the vertical extent; left and right start at 0 and are left to the cell
        // to fill in.
        PaneArea area{0, ClampToLong(int64_t(paneY_) + GetHeight()), 0, paneY_};
        cell->InnerArea(&area);
        if (AreaHolds(area, point))
            return cell.get();
    }
    return nullptr;
}

ReportCell* ReportLine::CellWidthGripAt(Point point) const
{
    if (!inView_)
        return nullptr;
    for (const auto& cell : cells_) {
        if (!IsEditable(*cell))
            continue;
        // Leaves out 3 units at the top and bottom of the row, the zone the height grips take up
        // beside the cells.
        PaneArea area{0, ClampToLong(int64_t(paneY_) + GetHeight() - 3), 0, ClampToLong(int64_t(paneY_) + 3)};
        cell->WidthGrip(&area);
        if (AreaHolds(area, point))
            return cell.get();
    }
    return nullptr;
}

// A band of 3 units on either side of the row's lower edge, beside the cells. For paneY_ 215 it
// runs from 212 to 218. AddHeightGrips lists the same rectangle, so the two must change together.
bool ReportLine::InHeightGrip(Point point) const
{
    return inView_ && AreaHolds(PaneArea{kGutterWidth, ClampToLong(int64_t(paneY_) + 3), kRowHandleRight,
                                         ClampToLong(int64_t(paneY_) - 3)},
                                point);
}

// The part of the handle column between this row's height grip and that of the row above: 218 to
// 237 for paneY_ 215 and height 25. AddRowHandles must use the same bounds.
bool ReportLine::InRowHandle(Point point) const
{
    return inView_ && AreaHolds(PaneArea{kGutterWidth, ClampToLong(int64_t(paneY_) + GetHeight() - 3), kRowHandleRight,
                                         ClampToLong(int64_t(paneY_) + 3)},
                                point);
}

// Reaches one unit below the row's lower edge. AddGutterAreas uses the same bounds.
bool ReportLine::InGutterArea(Point point) const
{
    return inView_ && AreaHolds(PaneArea{0, ClampToLong(int64_t(paneY_) + GetHeight()), kGutterWidth,
                                         ClampToLong(int64_t(paneY_) - 1)},
                                point);
}

// The result of Add is dropped, so a rectangle that could not be added is not reported to the
// caller.
void ReportLine::AddHeightGrips(RectList* list)
{
    if (inView_ && list)
        (void)list->Add(ToRectangle(PaneArea{kGutterWidth, ClampToLong(int64_t(paneY_) + 3), kRowHandleRight,
                                             ClampToLong(int64_t(paneY_) - 3)}));
}

void ReportLine::AddCellWidthGrips(RectList* list, int16_t /*ignored*/)
{
    if (!inView_ || !list)
        return;
    for (const auto& cell : cells_) {
        // A row in view may still have cells scrolled out sideways, hence the separate test of the
        // cell.
        if (!cell->InView() || !IsEditable(*cell) || cell->IsRepeated())
            continue;
        PaneArea area{0, ClampToLong(int64_t(paneY_) + GetHeight() - 3), 0, ClampToLong(int64_t(paneY_) + 3)};
        cell->WidthGrip(&area);
        (void)list->Add(ToRectangle(area));
    }
}

void ReportLine::AddCellAreas(RectList* list)
{
    if (!inView_ || !list)
        return;
    for (const auto& cell : cells_) {
        if (!cell->InView() || !IsEditable(*cell) || cell->IsRepeated())
            continue;
        PaneArea area{0, ClampToLong(int64_t(paneY_) + GetHeight()), 0, paneY_};
        cell->InnerArea(&area);
        (void)list->Add(ToRectangle(area));
    }
}

void ReportLine::AddRowHandles(RectList* list)
{
    if (inView_ && list)
        (void)list->Add(ToRectangle(PaneArea{kGutterWidth, ClampToLong(int64_t(paneY_) + GetHeight() - 3),
                                             kRowHandleRight, ClampToLong(int64_t(paneY_) + 3)}));
}

void ReportLine::AddGutterAreas(RectList* list)
{
    if (inView_ && list)
        (void)list->Add(ToRectangle(
            PaneArea{0, ClampToLong(int64_t(paneY_) + GetHeight()), kGutterWidth, ClampToLong(int64_t(paneY_) - 1)}));
}

ReportItem* ReportLine::HitHeightGrip(Point point) { return InHeightGrip(point) ? this : nullptr; }

// Returns the row and not the cell, as the other Hit functions do, so that a search through the
// tree yields an item.
ReportItem* ReportLine::HitCellWidthGrip(Point point)
{
    if (!inView_)
        return nullptr;
    for (const auto& cell : cells_) {
        if (!IsEditable(*cell) || cell->IsRepeated())
            continue;
        PaneArea area{0, ClampToLong(int64_t(paneY_) + GetHeight() - 3), 0, ClampToLong(int64_t(paneY_) + 3)};
        cell->WidthGrip(&area);
        if (AreaHolds(area, point))
            return this;
    }
    return nullptr;
}

// The caller learns which row was hit; CellAt with the same point then names the cell.
ReportItem* ReportLine::HitCell(Point point) { return CellAt(point) ? this : nullptr; }

ReportItem* ReportLine::HitRowHandle(Point point) { return InRowHandle(point) ? this : nullptr; }

ReportItem* ReportLine::HitGutter(Point point) { return InGutterArea(point) ? this : nullptr; }

// ---- Loops ----

void ReportLine::ResetLoopMarks()
{
    loopBegin_ = 0;
    loopEnd_ = 0;
}

// Meant to be called on rows in order with both pointers null at the start: for rows A, B, C,
// first stays at A while last moves on to C.
void ReportLine::MarkLoopBounds(ReportLine*& first, ReportLine*& last)
{
    if (!first)
        first = this;
    last = this;
}

// ---- Row placement ----

// The width comes from the current page layout, which the editor and every run set to the
// page body's before they place a definition.
void ReportLine::ArrangeCells(ReportPageLayout* /*layout*/, int16_t reportKind)
{
    RowPlacer(*this).Arrange(reportKind);
}

void ReportLine::PadToColumns(ReportPageLayout* layout)
{
    if (layout)
        RowPlacer(*this).PadTo(layout->pagesAcross);
}

// Destroys the fillers, page markers and repeated copies, so pointers to them must not be kept.
// Page-break cells survive unless they are also one of these.
void ReportLine::RemoveFillerCells()
{
    std::erase_if(cells_,
                  [](const auto& cell) { return cell->IsFiller() || cell->IsPageMarker() || cell->IsRepeated(); });
}

// ---- Stored form ----

Result ReportLine::ReadRecord(ByteStream& file)
{
    return ReadFixedRecord<kRecordBytes>(file, [this](LittleEndianReader& record) {
        // Both heights are set directly, since SetHeight would derive the characters anew and
        // could change the stored value.
        height_ = record.Short();
        heightGiven_ = record.Long();
        for (int32_t& spare : spare_)
            spare = record.Long();
        paneY_ = record.Long();
        for (int16_t* field : {&format_.bold, &format_.italic, &format_.underline, &format_.topBorder,
                               &format_.bottomBorder, &format_.leftBorder, &format_.rightBorder, &justification_})
            *field = record.Short();
        for (uint8_t* flag : {&justificationMixed_, &inView_, &selected_, &pageBreak_})
            *flag = record.Byte();
        loopBegin_ = uint32_t(record.Long());
        loopEnd_ = uint32_t(record.Long());
        for (uint32_t& level : levels_)
            level = uint32_t(record.Long());
        associationMask_ = uint32_t(record.Long());
        columnCount_ = record.Short();
        associationKind_ = record.Short();
    });
}

Result ReportLine::WriteRecord(ByteStream& file) const
{
    // The pane position, view flag and selection are written as they stand, though PlaceInView
    // works out the first two afresh.
    return WriteFixedRecord<kRecordBytes>(file, [this](LittleEndianWriter& record) {
        record.Short(height_);
        record.Long(heightGiven_);
        for (int32_t spare : spare_)
            record.Long(spare);
        record.Long(paneY_);
        for (int16_t field : {format_.bold, format_.italic, format_.underline, format_.topBorder, format_.bottomBorder,
                              format_.leftBorder, format_.rightBorder, justification_})
            record.Short(field);
        for (uint8_t flag : {justificationMixed_, inView_, selected_, pageBreak_})
            record.Byte(flag);
        record.Long(int32_t(loopBegin_));
        record.Long(int32_t(loopEnd_));
        for (uint32_t level : levels_)
            record.Long(int32_t(level));
        record.Long(int32_t(associationMask_));
        record.Short(columnCount_);
        record.Short(associationKind_);
    });
}
