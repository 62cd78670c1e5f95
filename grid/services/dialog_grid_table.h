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

#include "platform/kernel/win_types.h"

class ControlEvt;
class DialogWindow;
class Window;

struct GridColumn {
    uint16_t headStringId = 0;  // the column head, from the string table
    int16_t widthWeight = 1;    // the column's share of the grid's width
    bool readOnly = false;
    bool dropDown = false;
    // A head shown as it stands instead of a string of the table; null for none.
    const char* headText = nullptr;
    // Cell texts stand at the right edge (numbers), else at the left.
    bool rightAligned = false;
};

// A dialog grid's control id where the dialog gives none: clear of the dialogs' own buttons.
inline constexpr uint16_t kDialogGridId = 999;

// Where the dialog puts the grid and its edit bar (dialog client pixels, top-down).
struct DialogGridPlace {
    uint16_t gridId = kDialogGridId;  // the grid's control id
    win::RECT area{};       // the grid: the head row and visibleRows rows share its height
    win::POINT barAt{};     // the edit bar's top-left
    uint16_t fieldId = 0;   // the cell edit field
    uint16_t listId = 0;    // the field list of the drop-down columns; 0 builds none
    int16_t visibleRows = 1;
    int16_t barCharacters = 24;  // the field's width in letters "M"
    bool verticalBar = false;    // a scroll bar for rows beyond the visible ones
};

// What a table asks of the grid made for it.
class DialogGridControl {
public:
    virtual ~DialogGridControl() = default;
    virtual ::Window& GridWindow() = 0;
    virtual int16_t CurrentRow() const = 0;
    virtual int16_t CurrentColumn() const = 0;
    virtual void SetCurrentCell(int16_t row, int16_t column) = 0;
    virtual bool IsEditing() const = 0;
    // Opens the current cell with the text as if it had been typed; false for a read-only cell.
    virtual bool BeginEdit(const std::string& text) = 0;
    // Commits an open cell; true when none was open or it was accepted.
    virtual bool CommitEdit() = 0;
    virtual void CancelEdit() = 0;
    // The table's rows came or went: the current cell stays within them, all is drawn again.
    virtual void RowsChanged() = 0;
    virtual void RedrawRow(int16_t row) = 0;
    // A cell's rectangle in the grid's client pixels (top-down); row -1 the head row.
    virtual win::RECT CellRect(int16_t row, int16_t column) = 0;
    virtual int16_t RowHeight() = 0;
    // When the selection is exactly one block of whole rows: its first row and its row count.
    virtual bool SelectedWholeRows(int16_t& first, int16_t& count) const = 0;
    // A change of the edit field or a choice of the field list; false for another control.
    virtual bool TakeControlEvent(const ControlEvt& event, bool listChoice) = 0;
};

using DialogGridFactory = std::unique_ptr<DialogGridControl> (*)(DialogWindow& dialog, class DialogGridTable& table,
                                                                  const DialogGridPlace& place);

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
    virtual uint16_t SetCellText(int16_t row, int16_t column, const std::string& text) = 0;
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
