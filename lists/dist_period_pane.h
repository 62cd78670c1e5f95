// DistPeriodPane: the right-hand grid of the distribution spreadsheet, one column per period
// (after a value-kind column when an assignment shows more than one value row). Its cells show
// the row's value in the period (lists/dist_cell_contents.h) and take entries
// (lists/dist_cell_entry.h); an entry made outside a paste owes the other views the change
// broadcast, paid when the pane loses its active state, the current cell moves to another
// task or the view is changed. When the periods move (the project's span changed) the pane
// keeps the date at its left edge.
#pragma once

#include <cstdint>
#include <string>

#include "lists/dist_cell_contents.h"
#include "lists/dist_pane.h"
#include "lists/dist_periods.h"

class DistPeriodPane final : public DistPane {
public:
    DistPeriodPane(DistSheetView& view, const EditBarParts& editBar, DrawSurface* pageSurface = nullptr);
    ~DistPeriodPane() override;

    DistPeriods& Periods() { return periods_; }
    // Whether the first column is the value-kind column.
    static bool HasKindColumn() { return DistRowModel::ShownRows() > 1; }
    // The period of a grid column, -1 for the value-kind column.
    static int32_t PeriodOfColumn(int32_t column) { return HasKindColumn() ? column - 1 : column; }
    DateTime PeriodStart(int32_t column);
    int32_t ColumnOfDate(DateTime date);
    DateTime LeftDate() const { return leftDate_; }
    bool PendingBroadcast() const { return pendingBroadcast_; }
    void PayPendingBroadcast();
    // Keeps the left date in view after the periods moved; true when the pane scrolled.
    bool Reanchor();
    void ForgetCellCache() { cachedRow_ = cachedColumn_ = -2; }

    // ---- Grid hooks ----
    int32_t ColumnCount() override;
    int16_t ColumnWidth(int32_t column) override;
    bool SetColumnWidth(int32_t column, int16_t pixels) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    int16_t ColumnAlignment(int32_t row, int32_t column) override;
    bool HasFixedColumns() override { return HasKindColumn(); }
    bool IsColumnFixed(int32_t column) override { return HasKindColumn() && column == 0; }
    std::string CellText(int32_t row, int32_t column) override;
    FontEntry* CellFont(int32_t row, int32_t column) override;
    int16_t CellBrush(int32_t row, int32_t column) override;
    int16_t CellTextPen(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    int16_t TextLimit(int32_t row, int32_t column) override;
    bool CommitCell(const char* text, int32_t row, int32_t column) override;
    void ClearCell(int32_t row, int32_t column) override;
    void LeftColumnChanged(int32_t column) override;
    // The Preferences on a title, else the period's detailed effort where one number cannot
    // tell it (lists/detailed_effort_dialogs.h).
    void CellDoubleClick(int32_t row, int32_t column) override;
    void Deactivate() override { PayPendingBroadcast(); }
    void BeginPaste(bool rows) override;
    void EndPaste(bool rows) override;
    void EditMenuInit(win::HMENU bar) override;
    // Cut, Copy, Paste and Clear of the period cells, each in its undo group; a command the
    // selection does not allow beeps.
    bool Command(int16_t commandId) override;

private:
    // The cell's contents, computed once per cell while the view's row cache is on.
    const DistCell& Contents(int32_t row, int32_t column);
    DistSpan PeriodOfCell(int32_t column) { return periods_.Bounds(PeriodOfColumn(column)); }
    void RepaintRowsOfKind(int32_t firstRow, int16_t kind);
    // The detailed-effort dialog a double-click on the cell opens; false when none applies.
    bool ShowDetailedEffort(const DistRow& row, DistSpan period);
    void OpenPreferences();

    DistPeriods periods_;  // a pane on the screen reaches a year past the projects
    DateTime leftDate_ = 0;
    DateTime anchorStart_ = -1;
    bool pendingBroadcast_ = false;
    int32_t cachedRow_ = -2;
    int32_t cachedColumn_ = -2;
    DistCell cachedCell_;
};
