// DialogGridTable: a table that a dialog of a lower folder shows in a dialog sheet grid. The
// table says what the grid shows and takes the texts typed into it: a fixed set of columns with
// heads from the string table, a number of rows, the text of each cell and the acceptance of a
// new one (which may refuse it with a string id), and the choices of drop-down columns. The
// grid itself, with its edit bar, is made by the sheet grid's library through the factory it
// installs at start-up (SheetGridServices::createDialogGrid); without it the table has no
// window and the dialog works without its grid.
//
// The dialog that holds the table calls Create once the table is built, and passes the change
// notifications of the grid's edit field and the choices of its field list on
// (TakeControlEvent), as every window that hosts an edit bar does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/result.h"
#include "grid/services/dialog_grid_table.h"
#include "platform/kernel/win_types.h"

class ControlEvt;
class DialogWindow;
class Window;

class DialogGridTable {
public:
    DialogGridTable(DialogWindow& dialog, const DialogGridPlace& place, int16_t rows, std::vector<GridColumn> columns);
    virtual ~DialogGridTable();
    DialogGridTable(const DialogGridTable&) = delete;
    DialogGridTable& operator=(const DialogGridTable&) = delete;

    // Makes the grid and its edit bar; false when no grid can be made.
    bool Create();

    // ---- What the table shows and takes ----
    virtual std::string GetCellText(int16_t row, int16_t column) const = 0;
    // 0 when the text was taken, else the string id of the refusal.
    virtual Result SetCellText(int16_t row, int16_t column, const std::string& text) = 0;
    // The values of a drop-down column, in list order.
    virtual std::vector<std::string> DropDownItems(int16_t column) const;
    // After an accepted change of a cell.
    virtual void CellChanged(int16_t row, int16_t column);
    // Tells the user why a text was refused; by default a message box with the string.
    virtual void ReportRefusal(uint16_t stringId);

    int16_t RowCount() const { return rows_; }
    void SetRowCount(int16_t rows);
    int16_t ColumnCount() const { return int16_t(columns_.size()); }
    const GridColumn& Column(int16_t column) const { return columns_[size_t(column)]; }
    std::string HeadText(int16_t column) const;
    int16_t VisibleRows() const { return place_.visibleRows; }
    DialogWindow& Dialog() const { return dialog_; }

    // Sets a cell as a typed text would (the refusal is reported); true when taken.
    bool EnterText(int16_t row, int16_t column, const std::string& text);

    // ---- The grid (each does nothing, or answers none, without one) ----
    bool isValid() const;
    win::HWND Handle() const;
    bool hasFocus() const;
    void SetFocus();
    int16_t CurrentRow() const;
    // When the grid's selection is exactly one block of whole rows: its first row and count.
    bool SelectedWholeRows(int16_t& first, int16_t& count) const;
    int16_t CurrentColumn() const;
    void SetCurrentCell(int16_t row, int16_t column);
    bool IsEditing() const;
    bool BeginEdit(const std::string& text);
    bool CommitEdit();
    void CancelEdit();
    void RedrawRow(int16_t row);
    win::RECT CellRect(int16_t row, int16_t column) const;
    int16_t RowHeight() const;
    // The hosting dialog's EditChange (listChoice false) and ListBoxSel/ListBoxClk (true).
    bool TakeControlEvent(const ControlEvt& event, bool listChoice);
    // The grid made for the table, null before Create or without one.
    DialogGridControl* Control() const { return grid_.get(); }

private:
    DialogWindow& dialog_;
    DialogGridPlace place_;
    int16_t rows_;
    std::vector<GridColumn> columns_;
    std::unique_ptr<DialogGridControl> grid_;
};
