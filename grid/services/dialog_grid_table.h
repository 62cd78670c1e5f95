// What a dialog of a lower folder and the sheet grid's library share about the dialog sheet
// grid a DialogGridTable (draw/dialog_grid_table.h) shows: its columns, its place in the
// dialog, what the table asks of the grid made for it, and the factory that makes that grid,
// which the grid's library installs at start-up (SheetGridServices::createDialogGrid).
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
    [[nodiscard]] virtual bool BeginEdit(const std::string& text) = 0;
    // Commits an open cell; true when none was open or it was accepted.
    [[nodiscard]] virtual bool CommitEdit() = 0;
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
