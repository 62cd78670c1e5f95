/*
 * Turns a report definition into a list of saved cursor states and draws pages from that list
 * without walking the definition again. Start sends each record through RunBlock, RunBlockBody and
 * EmitLine, which decides whether a line prints, where it falls and when a new page begins. One
 * cursor serves both passes: layout advances it, and DrawPage overwrites it with each saved state,
 * so Start clears it first. Row edges count downwards from the top of a page and become surface
 * coordinates in DrawRow. Start has to come before DrawPage, which otherwise finds no rows.
 */
#include "report/report_run.h"

#include "draw/draw_surface.h"
#include "report/print_settings.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_tree.h"
#include "report/run_definition.h"
#include "report/summary_table.h"

#include <cmath>
#include <new>
#include <string>

namespace {

constexpr int16_t kBodyRun = 1;
constexpr int16_t kReportUnitsPerInch = 20;

// Halves go away from zero, so 12.5 becomes 13 and -12.5 becomes -13.
int32_t Rounded(double value) { return int32_t(std::lround(value)); }

// While it lives, the run's page layout is the current one.
class CurrentLayoutFor {
public:
    // The layout that was current before is kept and put back by the destructor, so scopes must
    // end in the reverse order of their start. Copying is deleted because a copy would put it back
    // a second time.
    explicit CurrentLayoutFor(ReportPageLayout& layout) : kept_(CurrentPageLayout()) { SetCurrentPageLayout(&layout); }
    ~CurrentLayoutFor() { SetCurrentPageLayout(kept_); }
    CurrentLayoutFor(const CurrentLayoutFor&) = delete;
    CurrentLayoutFor& operator=(const CurrentLayoutFor&) = delete;

private:
    ReportPageLayout* kept_;
};

bool HeaderOnTopPagesOnly()
{
    const ReportWriterPrintSettings* settings = GetReportWriterPrintSettings();
    return settings && settings->HeaderOnTopPagesOnly();
}

}  // namespace

int32_t SurfaceNotesMeter::TextWidth(ReportCell& cell, const char* text, int32_t length)
{
    // The text is a slice of a longer string, so it is copied to get a terminating null at its
    // end; a zero or negative length measures as empty text.
    const std::string part(text, size_t(length > 0 ? length : 0));
    return surface_.TextSizeInFont(cell.FontOrDefault(), part.c_str(), cell.Underline() != 0).Width();
}

// ---- RowList ----

void RowList::Append(std::unique_ptr<CursorState> row)
{
    if (!row)
        return;
    // The page is read before the move, after which row is null.
    if (row->PageDown() > pageCount_)
        pageCount_ = row->PageDown();
    rows_.push_back(std::move(row));
}

void RowList::Clear()
{
    rows_.clear();
    pageCount_ = 0;
}

void RowList::Recount()
{
    pageCount_ = 0;
    for (const auto& row : rows_)
        if (row->PageDown() > pageCount_)
            pageCount_ = row->PageDown();
}

// ---- ReportRun ----

ReportRun::ReportRun(DrawSurface* surface, ReportPageLayout& layout, int16_t runKind)
    : surface_(surface), meter_(surface ? std::make_unique<SurfaceNotesMeter>(*surface) : nullptr), layout_(layout),
      cursor_(runKind)
{
    // The cursor gets a plain pointer while the run owns the meter. Without a surface the pointer
    // is null.
    cursor_.SetNotesLineMeter(meter_.get());
}

void ReportRun::Start(int32_t firstPageOffset)
{
    {
        CurrentLayoutFor current(layout_);
        PrepareReportDates(layout_);
        int32_t unitsPerCharacter =
            unitsPerCharacter_ > 0 ? unitsPerCharacter_ : ReportPageLayout::kDefaultUnitsPerCharacter;
        if (surface_) {
            const int32_t dpi = surface_->GetPixelsPerInch().X();
            // Integer division cuts off the remainder: 600 pixels per inch gives 30 units and 96
            // gives 4. Below 20 the result would be 0, so the earlier value stays. A surface thus
            // takes precedence over SetUnitsPerCharacter.
            if (dpi >= kReportUnitsPerInch)
                unitsPerCharacter = dpi / kReportUnitsPerInch;
        }
        layout_.unitsPerCharacter = unitsPerCharacter;
        PrepareRunDefinition(cursor_.RunKind());
        ReportBlock* root = RunDefinitionRoot(cursor_.RunKind());
        rows_.Clear();
        cursor_.Clear();
        cursor_.SetPageDown(1);
        // The offset applies to page 1 of the body run alone; EmitLine starts later pages at 0.
        if (cursor_.RunKind() == kBodyRun && HeaderOnTopPagesOnly()) {
            cursor_.SetRowTop(firstPageOffset);
            cursor_.SetRowBottom(firstPageOffset);
        }
        if (root) {
            int32_t running = 0;
            root->Layout(running);
            // The reserve must be known before RunBlock, because EmitLine tests every row against
            // the height it leaves.
            bottomReserve_ = root->GetBottomReserve();
            RunBlock(*root);
            RemoveWidowedHeaders();
        }
    }
    pageAcross_ = 1;
    pageDown_ = 1;
}

int16_t ReportRun::PagesAcross() const { return layout_.pagesAcross; }

bool ReportRun::NextAcross()
{
    // After the last column the position stays one past the end, until NextDown or FirstPage sets
    // it back to 1. Callers therefore finish a band with NextAcross before calling NextDown.
    ++pageAcross_;
    return pageAcross_ <= PagesAcross();
}

bool ReportRun::NextDown()
{
    pageAcross_ = 1;
    ++pageDown_;
    return pageDown_ <= PagesDown();
}

int32_t ReportRun::FirstPageHeight() const
{
    int32_t height = 0;
    for (const auto& row : rows_.Rows())
        if (row->PageDown() == 1 && row->RowBottom() > height)
            height = row->RowBottom();
    return height;
}

// ---- The layout pass ----

void ReportRun::RunBlock(ReportBlock& block)
{
    // Recurses with RunBlockBody: all records of an inner block are laid out, once for each record
    // of the outer block, before the outer block's next child.
    for (bool more = cursor_.First(block); more; more = cursor_.Next(block))
        RunBlockBody(block);
}

void ReportRun::RunBlockBody(ReportBlock& block)
{
    for (const auto& child : block.Children()) {
        if (ReportBlock* inner = child->AsBlock())
            RunBlock(*inner);
        else if (ReportLine* line = child->AsLine())
            EmitLine(*line, true, true);
    }
}

void ReportRun::EmitLine(ReportLine& line, bool repeatHeaders, bool footersDeferred)
{
    // A page that is still empty after a page break starts with its headers again. Headers being
    // repeated arrive with repeatHeaders false, which keeps this from calling itself without end.
    if (repeatHeaders && cursor_.RowBottom() == 0 && cursor_.PageDown() > 1 && surface_)
        RepeatHeaders(line);
    if (line.IsPageBreak()) {
        cursor_.SetRowTop(0);
        cursor_.SetRowBottom(0);
        cursor_.SetPageDown(int16_t(cursor_.PageDown() + 1));
        return;
    }
    const int16_t association = line.AssociationKind();
    // A footer comes in with footersDeferred set and is tested against the cursor's records; if
    // one matches, the second call, with the flag clear, lets it pass as a printing row.
    if (association == kFooterRow && footersDeferred) {
        if (cursor_.HasAny(line.AssociationMask()))
            EmitLine(line, true, false);
        return;
    }
    const bool prints = association == kOrdinaryRow || association == kFooterRow ||
                        (association == kHeaderRow && cursor_.HasAny(line.AssociationMask()));
    if (!prints)
        return;
    const double height = double(line.GetHeight()) * cursor_.VerticalScale();
    // An exact fit stays on the page. With height 1100 and a reserve of 200 the limit is 900: a
    // 15-unit row after bottom 885 ends at 900 and stays, while after 890 it would reach 905 and
    // moves to the next page. The test is not repeated there, so a row taller than a page is
    // placed once instead of breaking forever.
    if (double(cursor_.RowBottom()) + height > double(layout_.height - bottomReserve_)) {
        cursor_.SetRowTop(0);
        cursor_.SetRowBottom(0);
        cursor_.SetPageDown(int16_t(cursor_.PageDown() + 1));
        if (repeatHeaders && surface_)
            RepeatHeaders(line);
    }
    cursor_.SetRowTop(cursor_.RowBottom());
    // Each row starts at the rounded bottom of the one before, so neighbours share an edge without
    // gaps. Two rows of 12.5 units end at 13 and 26, not at 25.
    cursor_.SetRowBottom(cursor_.RowBottom() + Rounded(height));
    cursor_.SetLine(&line);
    std::unique_ptr<CursorState> row(new (std::nothrow) CursorState);
    if (!row)
        return;
    cursor_.SaveState(*row);
    rows_.Append(std::move(row));
}

void ReportRun::RepeatHeaders(ReportLine& line)
{
    if (ReportBlock* block = line.Parent())
        RepeatHeadersIn(*block, &line);
}

void ReportRun::RepeatHeadersIn(ReportBlock& block, const void* stopItem)
{
    // Outer blocks go first, so that their headers stand above those of the inner blocks.
    if (ReportBlock* outer = block.Parent())
        RepeatHeadersIn(*outer, &block);
    const auto& children = block.Children();
    size_t start = children.size();
    size_t stop = children.size();
    for (size_t i = 0; i < children.size(); ++i) {
        const ReportItem* child = children[i].get();
        if (child == stopItem) {
            stop = i;
            break;
        }
        // Finds the unbroken group of lines just before the stop item; a block in between starts
        // the search anew, and children.size() means no group yet. For line, block, line, line,
        // stop item the group is children 2 and 3, and the first line is left out.
        if (child->AsBlock())
            start = children.size();
        else if (child->AsLine() && start == children.size())
            start = i;
    }
    if (start >= stop)
        return;
    for (size_t i = start; i < stop; ++i) {
        ReportLine* line = children[i]->AsLine();
        if (line && line->AssociationKind() == kHeaderRow && cursor_.HasAny(line->AssociationMask()))
            ReEmitHeader(*line);
    }
}

void ReportRun::ReEmitHeader(ReportLine& line)
{
    const CursorState* last = nullptr;
    // The last match wins, so the header repeats with the records it most recently printed with. A
    // header that has not printed yet is not repeated.
    for (const auto& row : rows_.Rows())
        if (row->Line() == &line)
            last = row.get();
    if (!last)
        return;
    // EmitLine tests and saves the cursor's records, so the header's old ones are swapped in for
    // the call. They must be swapped back, or the layout would go on from the wrong records.
    CursorState current;
    current.CopyRecordsFrom(cursor_);
    cursor_.CopyRecordsFrom(*last);
    EmitLine(line, false, false);
    cursor_.CopyRecordsFrom(current);
}

// Removes headers that end a page with no other row below them. They are the last rows of their
// page, so no remaining row has to move.
void ReportRun::RemoveWidowedHeaders()
{
    auto& rows = rows_.Rows();
    size_t runStart = 0;
    bool runOpen = false;
    int16_t page = rows.empty() ? 0 : rows.front()->PageDown();
    size_t i = 0;
    while (i <= rows.size()) {
        const bool atEnd = i == rows.size() || !rows[i]->Line();
        if (atEnd || rows[i]->PageDown() != page) {
            if (runOpen) {
                // The index returns to the start of the gap, where the first row of the next page
                // now stands. For header, row, header on page 1 and a row on page 2, the change is
                // seen at index 3, index 2 is erased, and the walk resumes at 2 with the page 2
                // row.
                rows.erase(rows.begin() + std::ptrdiff_t(runStart), rows.begin() + std::ptrdiff_t(i));
                i = runStart;
                runOpen = false;
            }
            if (atEnd)
                break;
            page = rows[i]->PageDown();
        }
        if (rows[i]->Line()->AssociationKind() == kHeaderRow) {
            if (!runOpen) {
                runOpen = true;
                runStart = i;
            }
        } else {
            runOpen = false;
        }
        ++i;
    }
    // The erased headers may have been the only rows of the last page, which then no longer
    // counts.
    rows_.Recount();
}

// ---- Drawing ----

void ReportRun::SetSurface(DrawSurface* surface)
{
    surface_ = surface;
    // The meter holds a reference to its surface, so it is replaced along with it, and the cursor
    // must then be pointed at the new one. Rows already laid out keep their places.
    meter_ = surface ? std::make_unique<SurfaceNotesMeter>(*surface) : nullptr;
    cursor_.SetNotesLineMeter(meter_.get());
}

void ReportRun::DrawPage(const CellOutputContext& context, ReportTextSink* sink, const Rectangle* area)
{
    int32_t bodyLeft = 0;
    int32_t bodyTop = 0;
    if (surface_) {
        // A rectangle's top is the first row above it: the page body starts on the row below,
        // so that a first row's top border is drawn inside the page as its left border is.
        const Rectangle canvas = area ? *area : surface_->CanvasRect();
        bodyLeft = canvas.Left() + Rounded(double(layout_.leftMargin) * cursor_.HorizontalScale());
        bodyTop = canvas.Top() - 1 - Rounded(double(layout_.topMargin) * cursor_.VerticalScale());
    }
    SummaryTable table;
    CellOutputContext withSummaries = context;
    withSummaries.summaries = &table;
    for (const auto& row : rows_.Rows()) {
        // DrawRow takes the line, the row edges and the records from the cursor, not from the row.
        cursor_.RestoreState(*row);
        if (row->PageDown() != pageDown_ || !row->Line())
            continue;
        DrawRow(withSummaries, sink, bodyLeft, bodyTop);
        // Summaries belong to one row's records, so the table is emptied before the next row uses
        // it.
        table.Clear();
    }
}

void ReportRun::DrawRow(const CellOutputContext& context, ReportTextSink* sink, int32_t bodyLeft, int32_t bodyTop)
{
    ReportLine& line = *cursor_.Line();
    const double xScale = cursor_.HorizontalScale();
    CellBox band;
    // Surface coordinates grow upwards, hence the subtraction: with bodyTop 999, a row from 0 to
    // 15 runs from 999 down to 984.
    band.top = bodyTop - cursor_.RowTop();
    band.bottom = bodyTop - cursor_.RowBottom();
    auto boxOf = [&](const ReportCell& cell) {
        CellBox box = band;
        box.left = bodyLeft + Rounded(double(cell.PageX()) * xScale);
        box.right = bodyLeft + Rounded(double(cell.PageRight()) * xScale);
        return box;
    };
    // Without a surface there are no page columns, and the cells of all pages across go into one
    // text line.
    auto onThisPage = [&](const ReportCell& cell) { return !surface_ || cell.Page() == pageAcross_; };
    int16_t first = 0, last = 0;
    bool summaries = false;
    for (const auto& cell : line.Cells()) {
        if (!onThisPage(*cell))
            continue;
        if (cell->ContentKind() != RecordKind::Assignment)
            continue;
        summaries = true;
        if (cell->ColumnRole() == kPeriodRole) {
            // A first of 0 means no period seen yet. Cells for periods 3, 4 and 5 on this page
            // give the range 3 to 5; a row without period cells gives 0 to 0.
            if (first == 0 || cell->Period() < first)
                first = cell->Period();
            if (cell->Period() > last)
                last = cell->Period();
        }
    }
    cursor_.SetPeriodRange(first, last);
    if (summaries && context.summaries) {
        // The const is cast away from the table DrawPage made as a plain local. It must be filled
        // before the cells are drawn, since DrawCell receives it through the context.
        auto& table = const_cast<SummaryTable&>(*context.summaries);
        CollectSummaryKeys(line, table);
        const ReportSettings* settings = CurrentReportSettings();
        table.SizeAll(settings ? settings->TimeScale().Periods().Count() : int16_t(0));
        if (!table.Entries().empty())
            ComputeSummaries(cursor_, table);
    }
    for (const auto& cell : line.Cells()) {
        if (cell->IsFiller() || cell->IsPageMarker() || !onThisPage(*cell))
            continue;
        DrawCell(cursor_, *cell, context, surface_, boxOf(*cell), sink);
    }
    if (!surface_ && sink)
        sink->EndLine();
}
