// The dialog sheet grid over a lower folder's table (DialogGridTable), with the edit bar it
// builds in the dialog: the grid's hooks answer from the table, a commit hands the text to the
// table and reports its refusal. The columns share the grid's width by their weights, and the
// head row and the visible rows share its height.
#pragma once

#include <memory>
#include <vector>

#include "frame/edit_bar.h"
#include "grid/dialog_sheet_grid.h"
#include "draw/dialog_grid_table.h"

class TableDialogGrid final : public DialogSheetGrid {
public:
    TableDialogGrid(DialogWindow& dialog, DialogGridTable& table, const DialogGridPlace& place,
                    const EditBarParts& editBar);
    ~TableDialogGrid() override;

    bool Editing() const { return IsEditing(); }
    bool OpenWith(const std::string& text) { return OpenCellWithText(text.c_str()); }
    void RowsChanged();
    win::RECT CellRect(int16_t row, int16_t column);
    int16_t RowPixels() const { return rowHeight_; }
    const EditBarParts& Bar() const { return EditBar(); }

    int32_t RowCount() override;
    int32_t ColumnCount() override;
    int16_t TitleRowHeight() override { return rowHeight_; }
    int16_t RowHeight(int32_t) override { return rowHeight_; }
    int16_t RowTitleWidth() override { return 0; }
    int16_t ColumnWidth(int32_t column) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    std::string CellText(int32_t row, int32_t column) override;
    int16_t ColumnAlignment(int32_t row, int32_t column) override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    bool HasFixedColumns() override { return false; }
    bool AllowsColumnResize() override { return false; }
    bool ExtendsBelowLastRow() override { return false; }
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    [[nodiscard]] bool CommitCell(const char* text, int32_t row, int32_t column) override;

private:
    int16_t ColumnStart(int32_t column) const;

    DialogGridTable& table_;
    int16_t width_ = 0;
    int16_t rowHeight_ = 1;
};

// The factory the grid's library installs: the edit bar and the grid for a table.
std::unique_ptr<DialogGridControl> CreateTableDialogGrid(DialogWindow& dialog, DialogGridTable& table,
                                                         const DialogGridPlace& place);
