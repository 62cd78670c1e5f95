/*
 * Draws and drives a small grid of text cells in a dialog: a head row, then as many rows as fit,
 * with one current cell. Cell contents come from GetCellText, and new text goes through EnterText
 * to SetCellText, which may refuse it. Typed text waits in editText_ between BeginEdit and
 * CommitEdit or CancelEdit, while the drop-down list enters each choice at once. SetCurrentCell
 * closes an open list but not an open edit, so the mouse and key handlers commit first. Changes
 * only invalidate a row; PaintEvent does the drawing.
 */
#include "grid/services/dialog_sheet_grid.h"

#include <algorithm>

#include "platform/classlib/dialog_window.h"
#include "platform/classlib/list_box.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {

constexpr int16_t kTextMargin = 3;
// The id of the drop-down list inside the grid.
constexpr uint16_t kListId = 1;
// How many items the dropped list shows at most.
constexpr int16_t kListRows = 6;

std::string LoadText(uint16_t id)
{
    char buffer[256];
    const int16_t n = win::LoadString(0, id, buffer, int16_t(sizeof buffer));
    // A missing string gives empty text; one longer than the buffer is cut off.
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

}  // namespace

DialogSheetGrid::DialogSheetGrid(DialogWindow& dialog, uint16_t id, const win::RECT& area, int16_t rows,
                                 std::vector<GridColumn> columns, int16_t visibleRows)
    : rows_(std::max<int16_t>(rows, 0)), columns_(std::move(columns)), visibleRows_(std::max<int16_t>(visibleRows, 1))
{
    const int16_t width = int16_t(area.right - area.left);
    const int16_t height = int16_t(area.bottom - area.top);
    // The head row takes a share too: a height of 100 with 4 visible rows gives 100 / 5 = 20. The
    // minimum of 1 keeps CellAt from dividing by zero.
    rowHeight_ = std::max<int16_t>(int16_t(height / (visibleRows_ + 1)), 1);
    // Holds until the window exists; the client width then replaces it.
    width_ = width;
    CreateOwnWindow(nullptr, "", win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP | win::WS_CLIPCHILDREN, 0, area.left,
                    area.top, width, height, dialog.Handle(), win::HMENU(id));
    if (isValid()) {
        win::RECT client;
        win::GetClientRect(Handle(), &client);
        width_ = int16_t(client.right - client.left);
        // The font belongs to the dialog, so it is not deleted here. It may be 0, and PaintEvent
        // then keeps the font of the device context.
        font_ = win::HFONT(win::SendMessage(dialog.Handle(), win::WM_GETFONT, 0, 0));
    }
}

DialogSheetGrid::~DialogSheetGrid()
{
    // Destroying the list can send notifications to this window; the flag makes ListNotification
    // ignore them.
    closingList_ = true;
    list_.reset();
}

// No items by default, which makes DropDown return false without building a list.
std::vector<std::string> DialogSheetGrid::DropDownItems(int16_t) const { return {}; }

void DialogSheetGrid::CellChanged(int16_t, int16_t) {}

void DialogSheetGrid::ReportRefusal(uint16_t stringId)
{
    const std::string text = LoadText(stringId);
    win::MessageBox(Handle(), text.c_str(), nullptr, win::MB_OK | win::MB_ICONEXCLAMATION);
}

std::string DialogSheetGrid::HeadText(int16_t column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    const GridColumn& head = columns_[size_t(column)];
    // A literal head wins over the string id.
    return head.headText ? std::string(head.headText) : LoadText(head.headStringId);
}

void DialogSheetGrid::SetRowCount(int16_t rows)
{
    // A negative count becomes 0. The current row moves up to the last one left but never below 0,
    // so with no rows row_ is still 0 and methods test rows_ before using it.
    rows_ = std::max<int16_t>(rows, 0);
    if (row_ >= rows_)
        row_ = std::max<int16_t>(int16_t(rows_ - 1), 0);
    if (isValid())
        win::InvalidateRect(Handle(), nullptr, 1);
}

// ---- The current cell and its edit ----

void DialogSheetGrid::SetCurrentCell(int16_t row, int16_t column)
{
    if (rows_ == 0 || columns_.empty())
        return;
    // Any target is allowed and brought into the grid, which lets MoveBy step past an edge without
    // a test of its own.
    row = std::clamp<int16_t>(row, 0, int16_t(rows_ - 1));
    column = std::clamp<int16_t>(column, 0, int16_t(ColumnCount() - 1));
    if (row == row_ && column == column_)
        return;
    // The list must close while row_ and column_ still name its cell: CloseList redraws row_, and
    // a choice is entered at the current cell.
    CloseList(false);
    const int16_t oldRow = row_;
    row_ = row;
    column_ = column;
    RedrawRow(oldRow);
    RedrawRow(row_);
}

bool DialogSheetGrid::BeginEdit(const std::string& text)
{
    if (rows_ == 0 || columns_.empty() || columns_[size_t(column_)].readOnly)
        return false;
    editing_ = true;
    // The text replaces the cell's contents in the edit: Character starts with none, F2 and a
    // double click with the present text.
    editText_ = text;
    RedrawRow(row_);
    return true;
}

bool DialogSheetGrid::CommitEdit()
{
    if (!editing_)
        return true;
    // On refusal the edit stays open with its text, so that the user can correct it.
    if (!EnterText(row_, column_, editText_))
        return false;
    editing_ = false;
    editText_.clear();
    RedrawRow(row_);
    return true;
}

void DialogSheetGrid::CancelEdit()
{
    if (!editing_)
        return;
    editing_ = false;
    editText_.clear();
    RedrawRow(row_);
}

bool DialogSheetGrid::EnterText(int16_t row, int16_t column, const std::string& text)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= ColumnCount() || columns_[size_t(column)].readOnly)
        return false;
    // Zero means accepted; any other value is the string id of the reason shown to the user.
    const uint16_t refusal = SetCellText(row, column, text);
    if (refusal != 0) {
        ReportRefusal(refusal);
        return false;
    }
    RedrawRow(row);
    // Told only after the cell has taken the text, so the hook can read the new value.
    CellChanged(row, column);
    return true;
}

bool DialogSheetGrid::DropDown()
{
    if (rows_ == 0 || columns_.empty() || !columns_[size_t(column_)].dropDown || !isValid())
        return false;
    // A typed edit still open is dropped, not committed, as the choice from the list replaces it.
    CancelEdit();
    CloseList(false);
    const std::vector<std::string> items = DropDownItems(column_);
    if (items.empty())
        return false;
    win::RECT cell = CellRect(row_, column_);
    // The height of a combo box includes its dropped part: with rows of 20 this is 20 * 7 = 140,
    // one row for the field and six for the items.
    cell.bottom = int16_t(cell.top + rowHeight_ * (kListRows + 1));
    list_ = std::make_unique<ComboBox>(this, kListId, ToCanvasRect(cell), win::CBS_DROPDOWNLIST);
    const std::string current = GetCellText(row_, column_);
    // The first item is selected when the cell's text is not in the list; when it occurs twice,
    // the last match is.
    int16_t selected = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        list_->AddString(items[i].c_str());
        if (items[i] == current)
            selected = int16_t(i);
    }
    list_->ChangeSelection(selected);
    list_->SetFocus();
    list_->ShowList(true);
    return true;
}

void DialogSheetGrid::CloseList(bool keepFocus)
{
    if (!list_ || closingList_)
        return;
    // Hiding the list and moving the focus send notifications that lead back here; the flag ends
    // such calls at once.
    closingList_ = true;
    // Asked before hiding, since the focus may have left the list afterwards.
    const bool hadFocus = list_->hasFocus() || win::IsChild(list_->Handle(), win::GetFocus());
    // Moved out first, so that list_ is already null while the box is taken down.
    std::unique_ptr<ComboBox> list = std::move(list_);
    list->Hide();
    // The grid takes the focus back only if the list had it and the caller wants it; a list closed
    // because the focus went elsewhere must not pull it back.
    if (keepFocus && hadFocus)
        SetFocus();
    list.reset();
    closingList_ = false;
    RedrawRow(row_);
}

void DialogSheetGrid::ListNotification(uint16_t code)
{
    if (!list_ || closingList_)
        return;
    switch (code) {
    case win::CBN_SELCHANGE: {
        // Each change of selection is entered at once, so closing the list has nothing left to
        // commit. A negative index means no selection.
        const int16_t index = list_->GetSelection();
        if (index >= 0)
            EnterText(row_, column_, list_->GetString(index));
        break;
    }
    case win::CBN_CLOSEUP:
        CloseList(true);
        break;
    case win::CBN_KILLFOCUS:
        CloseList(false);
        break;
    default:
        break;
    }
}

void DialogSheetGrid::RedrawRow(int16_t row)
{
    // Rows below the visible ones have no place in the window, so there is nothing to redraw.
    if (!isValid() || row < 0 || row >= rows_ || row >= visibleRows_)
        return;
    win::RECT rect{0, int16_t(rowHeight_ * (row + 1)), width_, int16_t(rowHeight_ * (row + 2))};
    // The background is not erased, because PaintCell fills the whole cell; this avoids flicker.
    win::InvalidateRect(Handle(), &rect, 0);
}

void DialogSheetGrid::MoveBy(int16_t rows, int16_t columns)
{
    SetCurrentCell(int16_t(row_ + rows), int16_t(column_ + columns));
}

// ---- Geometry ----

int16_t DialogSheetGrid::ColumnLeft(int16_t column) const
{
    // Columns share the width by weight, each counting at least 1. Weights 1, 2, 1 in a width of
    // 200 start at 0, 50 and 150, and the edge after the last is 200. Working from the sum of the
    // weights before a column keeps rounding errors from adding up.
    int32_t total = 0;
    for (const GridColumn& c : columns_)
        total += std::max<int16_t>(c.widthWeight, 1);
    int32_t before = 0;
    for (int16_t i = 0; i < column && i < ColumnCount(); ++i)
        before += std::max<int16_t>(columns_[size_t(i)].widthWeight, 1);
    if (column >= ColumnCount())
        return width_;
    return total > 0 ? int16_t(before * width_ / total) : 0;
}

win::RECT DialogSheetGrid::CellRect(int16_t row, int16_t column) const
{
    // The head row is row -1 and so starts at 0; with a row height of 20, row 2 reaches from 60 to
    // 80.
    const int16_t top = int16_t(rowHeight_ * (row + 1));
    return win::RECT{ColumnLeft(column), top, ColumnLeft(int16_t(column + 1)), int16_t(top + rowHeight_)};
}

bool DialogSheetGrid::CellAt(win::POINT point, int16_t& row, int16_t& column) const
{
    if (point.y < rowHeight_ || point.x < 0 || point.x >= width_)
        return false;
    // With a row height of 20, y = 45 gives 45 / 20 - 1 = 1. The outputs are written only when a
    // cell is found.
    const int16_t r = int16_t(point.y / rowHeight_ - 1);
    if (r < 0 || r >= rows_ || r >= visibleRows_)
        return false;
    for (int16_t c = 0; c < ColumnCount(); ++c) {
        // Columns run from left to right, so the first one whose right edge lies beyond the point
        // contains it.
        if (point.x < ColumnLeft(int16_t(c + 1))) {
            row = r;
            column = c;
            return true;
        }
    }
    return false;
}

// ---- Events ----

long DialogSheetGrid::Dispatch(const Event& event)
{
    switch (event.Message()) {
    case win::WM_GETDLGCODE:
        // Arrows and characters always; every key while an edit is open, so that Enter and
        // Escape end the edit instead of the dialog.
        return long(win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | (editing_ ? win::DLGC_WANTALLKEYS : 0));
    case win::WM_COMMAND:
        if (event.WParam() == kListId) {
            ListNotification(uint16_t(event.LParamHi()));
            return 0;
        }
        break;
    case win::WM_SYSKEYDOWN:
        // Alt with the up or down arrow opens the list, as in a combo box.
        if (event.WParam() == win::VK_DOWN || event.WParam() == win::VK_UP) {
            DropDown();
            return 0;
        }
        break;
    default:
        break;
    }
    return Window::Dispatch(event);
}

long DialogSheetGrid::PaintEvent(const Event&)
{
    win::PAINTSTRUCT paint;
    const win::HDC dc = win::BeginPaint(Handle(), &paint);
    const win::HGDIOBJ oldFont = font_ ? win::SelectObject(dc, font_) : 0;
    win::SetBkMode(dc, win::TRANSPARENT);
    // Only the cells the paint needs.
    const win::RECT& need = paint.rcPaint;
    // Starts at -1 to include the head row.
    for (int16_t row = -1; row < rows_ && row < visibleRows_; ++row) {
        for (int16_t column = 0; column < ColumnCount(); ++column) {
            const win::RECT cell = CellRect(row, column);
            if (cell.right > need.left && cell.left < need.right && cell.bottom > need.top && cell.top < need.bottom)
                PaintCell(dc, row, column);
        }
    }
    // Below the last row: the window's colour.
    const int16_t used = int16_t(rowHeight_ * (std::min(rows_, visibleRows_) + 1));
    win::RECT client;
    win::GetClientRect(Handle(), &client);
    if (used < client.bottom) {
        win::RECT rest{0, used, client.right, client.bottom};
        const win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOW));
        win::FillRect(dc, &rest, brush);
        win::DeleteObject(brush);
    }
    // Drawn last, over the cells, so that their fill does not cover the outer edge.
    win::RECT frame = client;
    const win::HBRUSH black = win::HBRUSH(win::GetStockObject(win::BLACK_BRUSH));
    win::FrameRect(dc, &frame, black);
    if (oldFont)
        win::SelectObject(dc, oldFont);
    win::EndPaint(Handle(), &paint);
    return 0;
}

void DialogSheetGrid::PaintCell(win::HDC dc, int16_t row, int16_t column)
{
    win::RECT cell = CellRect(row, column);
    const bool head = row < 0;
    const bool current = !head && row == row_ && column == column_;
    // While the list is open the focus is in the box and not in the grid, yet its cell still
    // counts as focused.
    const bool focused = hasFocus() || (list_ && current);
    win::COLORREF back = win::GetSysColor(head ? win::COLOR_BTNFACE : win::COLOR_WINDOW);
    win::COLORREF text = win::GetSysColor(win::COLOR_WINDOWTEXT);
    // During an edit the cell keeps the normal colours and gets a focus rectangle instead.
    if (current && focused && !editing_) {
        back = win::GetSysColor(win::COLOR_HIGHLIGHT);
        text = win::GetSysColor(win::COLOR_HIGHLIGHTTEXT);
    }
    const win::HBRUSH brush = win::CreateSolidBrush(back);
    win::FillRect(dc, &cell, brush);
    win::DeleteObject(brush);
    // The grid lines: right and bottom edge of every cell.
    const win::HGDIOBJ pen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
    win::MoveTo(dc, int16_t(cell.right - 1), cell.top);
    win::LineTo(dc, int16_t(cell.right - 1), int16_t(cell.bottom - 1));
    // LineTo leaves out its end point, so the line aims one pixel past the left edge to reach it.
    win::LineTo(dc, int16_t(cell.left - 1), int16_t(cell.bottom - 1));
    win::SelectObject(dc, pen);

    std::string shown;
    if (head)
        shown = HeadText(column);
    else if (current && editing_)
        shown = editText_ + "|";
    else
        shown = GetCellText(row, column);
    win::SetTextColor(dc, text);
    win::RECT inner{int16_t(cell.left + kTextMargin), cell.top, int16_t(cell.right - kTextMargin), cell.bottom};
    win::DrawText(dc, shown.c_str(), -1, &inner,
                  win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX |
                      (head                                    ? win::DT_CENTER
                       : columns_[size_t(column)].rightAligned ? win::DT_RIGHT
                                                               : 0));
    if (current && editing_) {
        win::RECT focus{int16_t(cell.left + 1), int16_t(cell.top + 1), int16_t(cell.right - 2),
                        int16_t(cell.bottom - 2)};
        win::DrawFocusRect(dc, &focus);
    }
}

bool DialogSheetGrid::ClickCell(const MouseEvt& event, bool& again)
{
    SetFocus();
    const win::POINT point = ToWindowPoint(event.Where());
    int16_t row = 0;
    int16_t column = 0;
    if (!CellAt(point, row, column))
        return false;
    // Noted before the cell moves; afterwards the two would match for every click.
    again = row == row_ && column == column_;
    // A click in another cell first commits the open edit. If the text is refused, the current
    // cell stays and the click has no further effect.
    if (editing_ && !again && !CommitEdit())
        return false;
    SetCurrentCell(row, column);
    return true;
}

long DialogSheetGrid::MouseButtonDn(const MouseEvt& event)
{
    bool again = false;
    // The first click on a drop-down cell only selects it; a click on the cell that is already
    // current opens the list.
    if (event.isLeftButton() && ClickCell(event, again) && again && columns_[size_t(column_)].dropDown)
        DropDown();
    return 0;
}

long DialogSheetGrid::MouseButtonDblClk(const MouseEvt& event)
{
    bool again = false;
    if (!event.isLeftButton() || !ClickCell(event, again))
        return 0;
    if (columns_[size_t(column_)].dropDown)
        DropDown();
    else if (!editing_)
        BeginEdit(GetCellText(row_, column_));
    return 0;
}

long DialogSheetGrid::KeyDown(const KeyEvt& event)
{
    const uint16_t key = event.VirtualKey();
    if (editing_) {
        switch (key) {
        case win::VK_RETURN:
            // Enter goes on to the next row only when the text was accepted.
            if (CommitEdit())
                MoveBy(1, 0);
            return 0;
        case win::VK_ESCAPE:
            CancelEdit();
            return 0;
        case win::VK_TAB: {
            if (!CommitEdit())
                return 0;
            // An open edit claims all keys from the dialog, Tab included, so the move to the next
            // control is made here; Shift goes backwards.
            const win::HWND dialog = win::GetParent(Handle());
            if (const win::HWND next = win::GetNextDlgTabItem(dialog, Handle(), event.isShiftHeld()))
                win::SetFocus(next);
            return 0;
        }
        case win::VK_BACK:
            if (!editText_.empty()) {
                editText_.pop_back();
                RedrawRow(row_);
            }
            return 0;
        // Other keys are swallowed, so the arrows cannot leave a cell with an edit open.
        default:
            return 0;
        }
    }
    switch (key) {
    case win::VK_UP:
        MoveBy(-1, 0);
        return 0;
    case win::VK_DOWN:
        MoveBy(1, 0);
        return 0;
    case win::VK_LEFT:
        MoveBy(0, -1);
        return 0;
    case win::VK_RIGHT:
        MoveBy(0, 1);
        return 0;
    case win::VK_HOME:
        SetCurrentCell(row_, 0);
        return 0;
    case win::VK_END:
        SetCurrentCell(row_, int16_t(ColumnCount() - 1));
        return 0;
    case win::VK_F2:
        BeginEdit(GetCellText(row_, column_));
        return 0;
    case win::VK_F4:
        DropDown();
        return 0;
    default:
        return Window::KeyDown(event);
    }
}

long DialogSheetGrid::Character(const KeyEvt& event)
{
    // Read as unsigned, so that characters from 0x80 up are not negative and pass the
    // control-character test below.
    const unsigned char c = static_cast<unsigned char>(event.ASCII());
    if (c < 0x20 || c == 0x7F)
        return 0;  // control characters come as keys
    // The first character opens an empty edit and so replaces the old text; in a read-only cell it
    // is dropped.
    if (!editing_ && !BeginEdit(""))
        return 0;
    editText_.push_back(char(c));
    RedrawRow(row_);
    return 0;
}

long DialogSheetGrid::FocusChange(const FocusChangeEvt&)
{
    // The current cell is shown highlighted only while the grid has the focus.
    RedrawRow(row_);
    return 0;
}
