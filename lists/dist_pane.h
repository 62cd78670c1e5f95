// DistPane: what the three grids of the distribution spreadsheet share. Each shows the view's
// rows (lists/dist_row_model.h), reports its current row to the view, scrolls its rows with
// the other two, takes the frame's commands while it holds the focus and says so with its
// focus code.
#pragma once

#include <cstdint>
#include <string>

#include "grid/command_target_hold.h"
#include "grid/edit_sheet.h"

class DistSheetView;

namespace dist_focus_codes {
inline constexpr int16_t PeriodPane = 64;
inline constexpr int16_t TaskPane = 65;
inline constexpr int16_t ResourcePane = 66;
}  // namespace dist_focus_codes

class DistPane : public EditSheet {
public:
    // pageSurface: the page a print copy draws on (null on the screen); such a pane never takes
    // the focus and stays off the focus stack.
    DistPane(DistSheetView& view, int16_t focusCode, bool verticalBar, const EditBarParts& editBar,
             DrawSurface* pageSurface);
    ~DistPane() override;

    DistSheetView& View() const { return view_; }
    int16_t FocusCode() const { return focusCode_; }
    void RepaintAll() { (void)RefreshCells(-1, -1, -1, -1, false); }
    void RepaintRow(int32_t row) { (void)RefreshCells(row, -1, row, -1, false); }

    long FocusChange(const FocusChangeEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    void CurrentRowChanged(int32_t row, int32_t column) override;
    void TopRowChanged(int32_t row) override;
    int16_t TitleRowHeight() override;
    int16_t RowHeight(int32_t row) override;
    bool HasFixedRows() override;
    bool IsRowFixed(int32_t row) override;
    bool AllowsColumnResize() override { return true; }
    int32_t RowCount() override;
    bool ShowHorizontalGrid() override { return true; }
    bool ShowVerticalGrid() override { return true; }
    void Activate() override {}
    void Deactivate() override {}
    bool CanCopy() override;
    bool CanCut() override { return CanCopy(); }
    int32_t TrailingRows() override { return 0; }
    // The view's functions (items 256 to 260) act on this pane's selection; the rest of the
    // commands are the grid's.
    bool TakeCommand(uint16_t id) override;

protected:
    static FontEntry* HeaderFont();
    static FontEntry* DataFont();

private:
    DistSheetView& view_;
    int16_t focusCode_;
    int16_t titleHeight_ = -1;
    int16_t rowHeight_ = -1;
    CommandTargetHold commandTarget_{*this};
};
