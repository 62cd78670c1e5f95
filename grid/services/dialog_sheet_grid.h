// DialogSheetGrid: the grid placed inside dialogs. It has a fixed number of rows and columns,
// column heads from a column table, and shows each cell through a get-text operation; a cell
// is changed through a set-text operation that may refuse the text (the refusal is shown and
// the cell keeps its value). Chosen columns offer a drop-down list of their values; read-only
// columns take no edits.
//
// The mouse: a click makes a cell current, a second click on the current cell of a drop-down
// column opens its list, a double click opens the list or edits the cell's text.
// The keyboard: the arrows, Home and End move the current cell; typing starts an edit of the
// current cell with the typed character, F2 with the cell's text; Enter takes the edit (and
// moves down), Escape drops it, Backspace deletes. In a drop-down column F4 or Alt+Down opens
// the list; choosing from it sets the cell. Tab and Escape outside an edit belong to the dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/window.h"

class ComboBox;
class DialogWindow;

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

class DialogSheetGrid : public Window {
public:
    // Made over the rectangle of the dialog's client area given top-down (dialog pixels). The
    // grid shows the head row and visibleRows rows, each the grid's height / (visibleRows + 1).
    DialogSheetGrid(DialogWindow& dialog, uint16_t id, const win::RECT& area, int16_t rows,
                    std::vector<GridColumn> columns, int16_t visibleRows);
    ~DialogSheetGrid() override;

    // ---- What a grid shows and changes ----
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
    // A grid whose rows come and go (at most the rows it shows): the current row stays within
    // them, and the grid is drawn again.
    void SetRowCount(int16_t rows);
    int16_t ColumnCount() const { return int16_t(columns_.size()); }
    const GridColumn& Column(int16_t column) const { return columns_[size_t(column)]; }
    std::string HeadText(int16_t column) const;

    // ---- The current cell and its edit ----
    int16_t CurrentRow() const { return row_; }
    int16_t CurrentColumn() const { return column_; }
    void SetCurrentCell(int16_t row, int16_t column);
    bool IsEditing() const { return editing_; }
    const std::string& EditText() const { return editText_; }
    // Starts an edit of the current cell with the text; false for a read-only cell.
    bool BeginEdit(const std::string& text);
    // Hands the edit to SetCellText; true when there was none or it was taken. A refused edit
    // stays open with its text.
    bool CommitEdit();
    void CancelEdit();
    // Sets a cell as a choice or a typed text would (the refusal is reported); true when taken.
    bool EnterText(int16_t row, int16_t column, const std::string& text);
    // Opens the drop-down list of the current cell; false when its column has none.
    bool DropDown();
    // The list while it is open, else null.
    ComboBox* OpenList() const { return list_.get(); }
    void RedrawRow(int16_t row);

    // ---- Geometry (client pixels, top-down) ----
    int16_t RowHeight() const { return rowHeight_; }
    // row -1 is the head row.
    win::RECT CellRect(int16_t row, int16_t column) const;
    // The cell under a client point; false outside the cells.
    bool CellAt(win::POINT point, int16_t& row, int16_t& column) const;

    long Dispatch(const Event& event) override;

protected:
    long PaintEvent(const Event& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    // A double click on a cell: its list opens, or an edit of its text begins.
    long MouseButtonDblClk(const MouseEvt& event) override;
    long KeyDown(const KeyEvt& event) override;
    long Character(const KeyEvt& event) override;
    long FocusChange(const FocusChangeEvt& event) override;

private:
    void PaintCell(win::HDC dc, int16_t row, int16_t column);
    // The click of a mouse event on a cell: it becomes the current cell (an open edit is taken
    // first); false when the click was not on a cell or the edit was refused.
    bool ClickCell(const MouseEvt& event, bool& again);
    void MoveBy(int16_t rows, int16_t columns);
    void CloseList(bool keepFocus);
    void ListNotification(uint16_t code);
    int16_t ColumnLeft(int16_t column) const;

    int16_t rows_;
    std::vector<GridColumn> columns_;
    int16_t visibleRows_;
    int16_t rowHeight_ = 1;
    int16_t width_ = 0;
    int16_t row_ = 0;
    int16_t column_ = 0;
    bool editing_ = false;
    std::string editText_;
    std::unique_ptr<ComboBox> list_;
    bool closingList_ = false;
    win::HFONT font_ = 0;
};
