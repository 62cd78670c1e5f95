/*
 * Common behaviour of the spreadsheet's grids. Row counts come from the view's row model, and
 * current-row and scroll changes go back to the view, so the grids never track each other
 * directly. Gaining the focus broadcasts the pane's focus code, and painting runs inside the
 * view's row cache. On-screen panes join the focus stack in the constructor and leave it in the
 * destructor, while off-screen ones do neither.
 */
#include "lists/dist_pane.h"

#include <algorithm>

#include "core/change_node.h"
#include "core/focus_stack.h"
#include "draw/settings_fonts.h"
#include "grid/services/sheet_grid_services.h"
#include "lists/dist_sheet_view.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"

namespace {

// 3/2 of the height of an "M" in the font, at least one pixel.
int16_t LineHeight(ChildPane& pane, FontEntry* font)
{
    // Integer arithmetic rounds down: an "M" 13 pixels high gives 13 * 3 / 2 = 19.
    return int16_t(std::max<int32_t>(pane.TextSizeInFont(font, "M").Height() * 3 / 2, 1));
}

}  // namespace

DistPane::DistPane(DistSheetView& view, int16_t focusCode, bool verticalBar, const EditBarParts& editBar,
                   DrawSurface* pageSurface)
    : EditSheet(&view, &view, editBar, true, verticalBar, pageSurface), view_(view), focusCode_(focusCode)
{
    EnableBorder(false);
    if (!IsOffScreen())
        FocusStack::Push(this);
}

DistPane::~DistPane()
{
    if (!IsOffScreen())
        (void)FocusStack::Remove(this);
}

FontEntry* DistPane::HeaderFont()
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    return fonts ? fonts->SpreadsheetHeaderFont() : nullptr;
}

FontEntry* DistPane::DataFont()
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    return fonts ? fonts->SpreadsheetDataFont() : nullptr;
}

long DistPane::FocusChange(const FocusChangeEvt& event)
{
    if (event.gainedFocus())
        BroadcastChange(this, focusCode_, -1);
    commandTarget_.FocusChanged(event.gainedFocus());
    return EditSheet::FocusChange(event);
}

long DistPane::Expose(const ExposeEvt& event)
{
    // A paint asks for every cell in ascending rows: the view's row cache makes that linear.
    const bool wasOn = view_.Rows().RowCacheOn();
    // Whoever switched the cache on switches it off, so a paint inside a caller's cached stretch
    // leaves that cache running.
    if (!wasOn)
        view_.BeginRowCache();
    const long result = EditSheet::Expose(event);
    if (!wasOn)
        view_.EndRowCache();
    return result;
}

void DistPane::CurrentRowChanged(int32_t row, int32_t) { view_.CurrentCellChanged(row); }

void DistPane::TopRowChanged(int32_t row) { view_.TopRowChanged(*this, row); }

int16_t DistPane::TitleRowHeight()
{
    // -1 means not yet measured; the height is taken on first use and then kept.
    if (titleHeight_ < 0)
        titleHeight_ = LineHeight(*this, HeaderFont());
    return titleHeight_;
}

int16_t DistPane::RowHeight(int32_t)
{
    if (rowHeight_ < 0)
        rowHeight_ = LineHeight(*this, DataFont());
    return rowHeight_;
}

bool DistPane::HasFixedRows() { return GetDistributionSettings().showSummaryLines != 0; }

// The fixed rows are the totals at the top, one for each shown kind: with three kinds, rows 0 to
// 2.
bool DistPane::IsRowFixed(int32_t row) { return HasFixedRows() && row >= 0 && row < DistRowModel::ShownRows(); }

int32_t DistPane::RowCount() { return view_.Rows().RowCount(); }

bool DistPane::CanCopy()
{
    // Only a single block of cells qualifies, not several ranges or whole rows.
    const SelectionBlock& block = Selection();
    return block.rangeCount == 1 && !block.ranges[0].wholeRows;
}

bool DistPane::TakeCommand(uint16_t id)
{
    if (DistCommands::IsFunction(int16_t(id)))
        return view_.Commands().RunFunction(*this, int16_t(id));
    return EditSheet::TakeCommand(id);
}
