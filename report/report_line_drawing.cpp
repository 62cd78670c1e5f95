// The line in the layout editor: its gutter (the loops the row belongs to, its handle, its
// loop tag and its header or footer letter) and its band of cells; and the line's part in
// fitting and rebuilding the parts of a time-scaled report.
#include <array>

#include "core/res_message.h"
#include "draw/child_pane.h"
#include "draw/font_pool.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_drawing.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_string_ids.h"
#include "report/report_time_scale.h"

using namespace report_drawing;

// The mask is compared whole, not bit by bit, so a mask that combines kinds, or any kind not
// listed, comes out black. Several kinds share a colour pair, which means the colours alone do not
// tell two loops apart. A link is the one kind whose brush and pen differ in colour.
GutterColour GutterColourOf(uint32_t mask)
{
    namespace K = RecordKind;
    switch (mask) {
    case K::Report:
        return {kWhiteBrush, kWhitePen};
    case K::Project:
        return {kCyanBrush, kCyanPen};
    case K::Task:
        return {kGreenBrush, kGreenPen};
    case K::Resource:
        return {kMagentaBrush, kMagentaPen};
    case K::Link:
        return {kYellowBrush, kBluePen};
    case K::Predecessor:
    case K::Successor:
        return {kYellowBrush, kYellowPen};
    case K::Notes:
        return {kRedBrush, kRedPen};
    case K::Calendar:
        return {kGreenBrush, kGreenPen};
    case K::StandardDay:
    case K::ExceptionDay:
        return {kCyanBrush, kCyanPen};
    case K::Graph:
        return {kGreenBrush, kGreenPen};
    case K::GraphElement:
        return {kCyanBrush, kCyanPen};
    case K::Formula:
        return {kRedBrush, kRedPen};
    case K::TaskFilter:
    case K::ResourceFilter:
        return {kGreenBrush, kGreenPen};
    case K::FilterCriterion:
        return {kCyanBrush, kCyanPen};
    default:
        return {kBlackBrush, kBlackPen};
    }
}

uint16_t LoopTagId(uint32_t mask)
{
    namespace K = RecordKind;
    // The place in this table is the offset from FirstLoopTag, so the entries must stay in the
    // order of the string ids: Task, at index 1, gives FirstLoopTag + 1. Kinds left out, such as
    // Report and Link, get 0, which DrawGutter turns into an empty tag.
    constexpr std::array<uint32_t, 15> kTagged = {
        K::Project,      K::Task,     K::Resource,    K::Predecessor,    K::Successor,
        K::Notes,        K::Calendar, K::StandardDay, K::ExceptionDay,   K::Graph,
        K::GraphElement, K::Formula,  K::TaskFilter,  K::ResourceFilter, K::FilterCriterion,
    };
    for (size_t i = 0; i < kTagged.size(); ++i)
        if (kTagged[i] == mask)
            return uint16_t(ReportStringId::FirstLoopTag + i);
    return 0;
}

// ---- Gutter ----

void ReportLine::DrawGutter(ChildPane& pane, int16_t /*reportKind*/, uint8_t moveOnly)
{
    // Heights grow upwards here: paneY_ is the foot of the row and paneY_ plus the height its
    // head, which is why each Area has a larger top than bottom. With moveOnly set, only the
    // handle further down is painted.
    if (!inView_)
        return;
    const int64_t h = GetHeight();
    const int64_t y = paneY_;
    const bool draw = moveOnly == 0;
    std::array<GutterColour, kGutterLevels> colours{};
    for (int16_t i = 0; i < kGutterLevels; ++i)
        colours[size_t(i)] = GutterColourOf(levels_[size_t(i)]);

    if (draw) {
        pane.ChangePenByIndex(kBlackPen);
        VerticalLine(pane, 0, y - 1, y - 1 + h + 2);
    }
    int64_t x = 1;
    std::array<int64_t, kGutterLevels> lefts{};
    std::array<int64_t, kGutterLevels> widths{};
    for (int16_t i = 0; i < kGutterLevels; ++i) {
        // The level widths and the handle's fixed left edge depend on each other. With four
        // levels, for instance, the bands start at 1, 12, 23 and 34, each followed by a divider
        // one unit wide, and the last divider falls on 74, where the handle's outline begins.
        // Changing a width here means moving the handle, tag and letter too.
        const int64_t width = i == kGutterLevels - 1 ? 40 : 10;
        lefts[size_t(i)] = x;
        widths[size_t(i)] = width;
        if (draw)
            FillArea(pane, colours[size_t(i)].brush, Area(x, y - 1 + h + 1, x + width, y - 1));
        x += width;
        const bool last = i == kGutterLevels - 1;
        // The innermost level has no neighbour to its right, so it is compared with the row's
        // association mask instead.
        const uint32_t next = last ? associationMask_ : levels_[size_t(i + 1)];
        const bool same = levels_[size_t(i)] == next;
        if (draw) {
            // Between two levels of the same loop the divider takes the next level's colour, so
            // that the bands run together as one; between different loops it is black. The last
            // divider stays black in either case, and a match there only makes it one unit
            // shorter.
            pane.ChangePenByIndex(same && !last ? colours[size_t(i + 1)].pen : kBlackPen);
            VerticalLine(pane, x, y - 1, y - 1 + (same ? h + 1 : h + 2));
        }
        x += 1;
    }

    // The loops that begin or end with this row, from the level where they begin on.
    if (draw) {
        pane.ChangePenByIndex(kBlackPen);
        bool beginDue = false;
        bool endDue = false;
        for (int16_t i = 0; i < kGutterLevels; ++i) {
            const uint32_t mask = levels_[size_t(i)];
            const bool newLevel = i == 0 || mask != levels_[size_t(i - 1)];
            // Once set, beginDue and endDue stay set for the levels further in, so a loop's edge
            // runs from its own level to the innermost one. If only the mask at index 1 begins
            // here, index 0 gets no line and index 1 and those after it do. A beginning is drawn
            // along the head of the row, an end along its foot.
            beginDue = beginDue || ((mask & loopBegin_) != 0 && newLevel);
            endDue = endDue || ((mask & loopEnd_) != 0 && newLevel);
            const int64_t left = lefts[size_t(i)];
            const int64_t right = left + widths[size_t(i)] + 1;
            if (beginDue)
                HorizontalLine(pane, y + h, left, right);
            if (endDue)
                HorizontalLine(pane, y - 1, left, right);
        }
    }

    // The row handle.
    pane.ChangeFont(nullptr);
    OutlineArea(pane, kBlackBrush, Area(74, y - 1 + h + 2, 94, y - 1));
    const int16_t handleBrush = selected_ ? kBlueBrush : colours[kGutterLevels - 1].brush;
    FillArea(pane, handleBrush, Area(75, y + h, 93, y));
    if (!draw)
        return;

    // Only the first line of a block carries the tag. The search runs down to level 0 without
    // stopping, so the tag starts at the outermost level with the innermost mask: for Project,
    // Task, Task, Task it starts at index 1 and has the three Task bands to spread over.
    if (parent_ && parent_->FirstLine() == this) {
        int64_t tagLeft = LevelLeft(kGutterLevels - 1);
        for (int16_t i = kGutterLevels - 2; i >= 0; --i)
            if (levels_[size_t(i)] == levels_[kGutterLevels - 1])
                tagLeft = LevelLeft(i);
        const uint16_t tagId = LoopTagId(levels_[kGutterLevels - 1]);
        const String tag(tagId ? LoadResText(tagId).c_str() : "");
        WriteText(pane, handleBrush, tag, Area(tagLeft + 3, y + h - 1, 73, y + 1), kLeftAligned, kCentred, true);
    }

    if (associationKind_ == kHeaderRow || associationKind_ == kFooterRow) {
        const GutterColour association = GutterColourOf(associationMask_);
        const String letter(
            LoadResText(associationKind_ == kHeaderRow ? ReportStringId::HeaderLetter : ReportStringId::FooterLetter)
                .c_str());
        // The letter's background has to match the handle fill beneath it, and is blue when the
        // row is selected. It is set to light grey again afterwards, so that later text on this
        // pane does not take on the association's colour.
        pane.ChangeBackground(pane.GetBrush(selected_ ? kBlueBrush : association.brush));
        WriteText(pane, selected_ ? association.pen : kBlackPen, letter, Area(75, y + h - 1, 93, y - 1), kCentred,
                  kCentred, false);
        pane.ChangeBackground(pane.GetBrush(kLightGreyBrush));
    }
}

// ---- Cells ----

void ReportLine::DrawCells(ChildPane& pane, const ReportPosition* from, int16_t reportKind)
{
    if (!inView_)
        return;
    // Drawing starts at the cell of the given position. Without a position, or when its cell is
    // not in this line, the whole line is drawn.
    auto start = cells_.begin();
    if (const ReportCell* first = from ? from->Cell() : nullptr) {
        auto at = Find(first);
        if (at != cells_.end())
            start = at;
    }
    const ReportCell* lastDrawn = nullptr;
    for (auto it = start; it != cells_.end(); ++it) {
        (*it)->DrawInEditor(pane, reportKind);
        lastDrawn = it->get();
    }
    if (!lastDrawn)
        return;
    // The rest of the band, from just inside the last cell's right edge to the edge of the canvas,
    // is painted grey, two units beyond the row at head and foot. A line without cells returns
    // before this and paints nothing.
    const int64_t edge = int64_t(lastDrawn->ViewRight()) - 1;
    const Rectangle drawable = pane.CanvasRect();
    if (drawable.Right() > edge)
        FillArea(pane, kLightGreyBrush,
                 Area(edge, int64_t(paneY_) + GetHeight() + 2, drawable.Right(), int64_t(paneY_) - 2));
}

void ReportLine::Draw(ChildPane& gutter, ChildPane& cells, const ReportPosition* /*from*/, int16_t reportKind)
{
    DrawGutter(gutter, reportKind, 0);
    DrawCells(cells, nullptr, reportKind);
}

void ReportLine::DrawSelection(ChildPane& pane)
{
    for (const auto& cell : cells_)
        cell->DrawSelectionFrame(pane);
}

// ---- The parts of a time-scaled line ----

namespace {

bool CountsForWidths(const ReportCell& cell) { return !cell.IsFiller() && !cell.IsRepeated() && !cell.IsPageBreak(); }

}  // namespace

// Widens the scale's parts to hold this line's cells and never narrows them, so after a call for
// each line every part has the width its widest line needs. Description cells of 40 and 30 raise a
// width of 60 to 70 but leave one of 80 alone.
void ReportLine::FitPeriodWidths(ReportTimeScale& scale)
{
    if (associationKind_ != kOrdinaryRow)
        return;
    std::array<int64_t, 3> sums = {0, 0, 0};
    for (const auto& cell : cells_) {
        const int16_t role = cell->ColumnRole();
        // The role less one is the index into both sums and kParts, so the description, period and
        // total roles must keep the values 1, 2 and 3 in that order.
        if (CountsForWidths(*cell) && role >= kDescriptionRole && role <= kTotalRole)
            sums[size_t(role - 1)] += cell->DeviceWidth();
    }
    constexpr std::array<ReportColumn, 3> kParts = {ReportColumn::Description, ReportColumn::Period,
                                                    ReportColumn::Total};
    for (size_t i = 0; i < kParts.size(); ++i)
        if (scale.DeviceWidth(kParts[i]) < sums[i])
            scale.SetDeviceWidth(kParts[i], ClampToLong(sums[i]));
}

// Completes a line that has only one or two of the three parts, so that its cells read
// description, period, total. Lines with all three parts or none stay as they are, as do header,
// footer and page break lines. Only real cells count in deciding which parts are there.
void ReportLine::RebuildPeriodCells()
{
    const ReportSettings* settings = CurrentReportSettings();
    if (associationKind_ != kOrdinaryRow || pageBreak_ || !settings)
        return;
    ReportCell* firstReal = nullptr;
    ReportCell* lastDescription = nullptr;
    ReportCell* firstPeriod = nullptr;
    ReportCell* lastPeriod = nullptr;
    ReportCell* firstTotal = nullptr;
    for (const auto& owned : cells_) {
        ReportCell* cell = owned.get();
        if (!cell->IsReal())
            continue;
        if (!firstReal)
            firstReal = cell;
        switch (cell->ColumnRole()) {
        case kDescriptionRole:
            // The last description cell is kept, but the first of the totals and both ends of the
            // periods, because these are the cells the new parts are put next to.
            lastDescription = cell;
            break;
        case kPeriodRole:
            firstPeriod = firstPeriod ? firstPeriod : cell;
            lastPeriod = cell;
            break;
        case kTotalRole:
            firstTotal = firstTotal ? firstTotal : cell;
            break;
        default:
            break;
        }
    }
    const bool description = lastDescription != nullptr;
    const bool period = firstPeriod != nullptr;
    const bool total = firstTotal != nullptr;
    if (!firstReal || (description && period && total) || (!description && !period && !total))
        return;

    // Each part as wide as the time scale says; a part the scale gives almost no room takes
    // the width of the line's last real cell.
    const ReportCell* last = LastRealCell();
    // Example: if the scale gives a part 4 units, the new cell takes the width of the last real
    // cell, say 60; were that cell only 6 wide, it would get 10.
    const int32_t fallback = std::max<int32_t>(10, last ? last->DeviceWidth() : 10);
    const ReportTimeScale& scale = settings->TimeScale();
    auto partWidth = [&](ReportColumn part) {
        const int32_t width = scale.DeviceWidth(part);
        return width < 10 ? fallback : width;
    };
    // New cells copy font, underline, borders and justification from the first real cell. It is
    // looked up before anything is inserted, so a new description cell cannot become the model for
    // the others.
    const ReportCell* model = FirstRealCell();
    FontEntry* defaultFont = TheFontPool() ? TheFontPool()->GetDefaultFont() : nullptr;
    auto makeCell = [&](int16_t role, ReportColumn part) {
        std::unique_ptr<ReportCell> cell(new ReportCell(RecordKind::Text, 0));
        if (!cell)
            return cell;
        cell->SetFont(model ? model->Font() : defaultFont);
        if (model) {
            cell->SetUnderline(model->Underline());
            cell->SetTopBorder(model->TopBorder());
            cell->SetBottomBorder(model->BottomBorder());
            cell->SetLeftBorder(model->LeftBorder());
            cell->SetRightBorder(model->RightBorder());
            cell->SetJustification(model->Justification());
        }
        cell->SetDeviceWidth(partWidth(part));
        cell->SetColumnRole(role);
        return cell;
    };
    if (!description && period) {
        InsertCellBefore(makeCell(kDescriptionRole, ReportColumn::Description), firstPeriod);
        if (!total)
            InsertCellAfter(makeCell(kTotalRole, ReportColumn::Total), lastPeriod);
    } else if (!description && !period) {
        // Both cells go in front of the same total, so the description must be inserted first to
        // end up on the left.
        InsertCellBefore(makeCell(kDescriptionRole, ReportColumn::Description), firstTotal);
        InsertCellBefore(makeCell(kPeriodRole, ReportColumn::Period), firstTotal);
    } else if (!period && total) {
        InsertCellAfter(makeCell(kPeriodRole, ReportColumn::Period), lastDescription);
    } else if (!period) {
        // Both cells go directly after the last description, so the total is inserted first and
        // the period then pushes it to the right. The other order would leave the total ahead of
        // the period.
        InsertCellAfter(makeCell(kTotalRole, ReportColumn::Total), lastDescription);
        InsertCellAfter(makeCell(kPeriodRole, ReportColumn::Period), lastDescription);
    } else {
        InsertCellAfter(makeCell(kTotalRole, ReportColumn::Total), lastPeriod);
    }
}
