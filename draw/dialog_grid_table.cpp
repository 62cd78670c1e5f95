/*
 * Keeps the table's columns, row count and placement apart from the grid that shows them. Create
 * stores the grid in grid_, and calls about focus, selection, editing and drawing go through that
 * pointer, with a neutral answer while it is null. A new text takes the path of EnterText, which
 * checks the cell, offers the text to the derived class through SetCellText, and then either
 * reports the refusal or redraws the row and calls CellChanged.
 */
#include "draw/dialog_grid_table.h"

#include <algorithm>

#include "grid/services/sheet_grid_services.h"
#include "platform/classlib/dialog_window.h"
#include "platform/kernel/resources.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {

std::string LoadText(uint16_t id)
{
    // A string longer than 255 characters is cut to fit, and a missing one gives an empty text.
    char buffer[256];
    const int16_t n = win::LoadString(0, id, buffer, int16_t(sizeof buffer));
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

}  // namespace

// The grid is not made here because Create hands out *this, whose pure virtual methods can be
// called only once the derived object is built.
DialogGridTable::DialogGridTable(DialogWindow& dialog, const DialogGridPlace& place, int16_t rows,
                                 std::vector<GridColumn> columns)
    : dialog_(dialog), place_(place), rows_(std::max<int16_t>(rows, 0)), columns_(std::move(columns))
{
    place_.visibleRows = std::max<int16_t>(place_.visibleRows, 1);
}

DialogGridTable::~DialogGridTable() { grid_.reset(); }

bool DialogGridTable::Create()
{
    if (grid_)
        return true;
    grid_ = GetSheetGridServices().createDialogGrid(dialog_, *this, place_);
    return grid_ != nullptr;
}

std::vector<std::string> DialogGridTable::DropDownItems(int16_t) const { return {}; }

void DialogGridTable::CellChanged(int16_t, int16_t) {}

void DialogGridTable::ReportRefusal(uint16_t stringId)
{
    const std::string text = LoadText(stringId);
    win::MessageBox(Handle() ? Handle() : dialog_.Handle(), text.c_str(), nullptr,
                    win::MB_OK | win::MB_ICONEXCLAMATION);
}

void DialogGridTable::SetRowCount(int16_t rows)
{
    // The count is stored before the grid is told, so that RowCount already answers the new value
    // during RowsChanged.
    rows_ = std::max<int16_t>(rows, 0);
    if (grid_)
        grid_->RowsChanged();
}

std::string DialogGridTable::HeadText(int16_t column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    const GridColumn& head = columns_[size_t(column)];
    return head.headText ? std::string(head.headText) : LoadText(head.headStringId);
}

bool DialogGridTable::EnterText(int16_t row, int16_t column, const std::string& text)
{
    // A bad position or a read-only column is turned down silently; only a refusal by SetCellText
    // shows a message.
    if (row < 0 || row >= rows_ || column < 0 || column >= ColumnCount() || columns_[size_t(column)].readOnly)
        return false;
    const uint16_t refusal = SetCellText(row, column, text);
    if (refusal != 0) {
        ReportRefusal(refusal);
        return false;
    }
    // Only this row is redrawn; a CellChanged override that alters other rows has to redraw them
    // itself.
    RedrawRow(row);
    CellChanged(row, column);
    return true;
}

bool DialogGridTable::isValid() const { return grid_ != nullptr; }
win::HWND DialogGridTable::Handle() const { return grid_ ? grid_->GridWindow().Handle() : win::HWND(0); }
bool DialogGridTable::hasFocus() const { return grid_ && grid_->GridWindow().hasFocus(); }

void DialogGridTable::SetFocus()
{
    if (grid_)
        grid_->GridWindow().SetFocus();
}

// Without a grid the answer is -1, since 0 is a real row.
int16_t DialogGridTable::CurrentRow() const { return grid_ ? grid_->CurrentRow() : int16_t(-1); }

bool DialogGridTable::SelectedWholeRows(int16_t& first, int16_t& count) const
{
    return grid_ && grid_->SelectedWholeRows(first, count);
}
int16_t DialogGridTable::CurrentColumn() const { return grid_ ? grid_->CurrentColumn() : int16_t(-1); }

void DialogGridTable::SetCurrentCell(int16_t row, int16_t column)
{
    if (grid_)
        grid_->SetCurrentCell(row, column);
}

bool DialogGridTable::IsEditing() const { return grid_ && grid_->IsEditing(); }
bool DialogGridTable::BeginEdit(const std::string& text) { return grid_ && grid_->BeginEdit(text); }
// Without a grid there is no edit to commit, so this succeeds where the neighbouring calls answer
// false.
bool DialogGridTable::CommitEdit() { return !grid_ || grid_->CommitEdit(); }

void DialogGridTable::CancelEdit()
{
    if (grid_)
        grid_->CancelEdit();
}

void DialogGridTable::RedrawRow(int16_t row)
{
    if (grid_)
        grid_->RedrawRow(row);
}

win::RECT DialogGridTable::CellRect(int16_t row, int16_t column) const
{
    return grid_ ? grid_->CellRect(row, column) : win::RECT{};
}

int16_t DialogGridTable::RowHeight() const { return grid_ ? grid_->RowHeight() : int16_t(0); }

bool DialogGridTable::TakeControlEvent(const ControlEvt& event, bool listChoice)
{
    return grid_ && grid_->TakeControlEvent(event, listChoice);
}
