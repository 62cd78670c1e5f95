/*
 * Shows a dialog's table as a sheet grid with an edit bar. The grid sizes itself once at
 * construction and then answers the base grid's questions from the table, while edited text goes
 * back to the table, which may refuse it. A wrapper owns the edit bar and the grid and passes the
 * dialog's calls and control events on to them. The bar has to exist before the grid, which is
 * given its parts, and has to outlive it. The factory hands out the wrapper only if the grid's
 * window was made.
 */
#include "grid/table_dialog_grid.h"

#include <algorithm>
#include <cstdlib>

#include "platform/classlib/dialog_window.h"
#include "platform/classlib/event.h"
#include "platform/classlib/list_box.h"
#include "platform/user/user.h"

TableDialogGrid::TableDialogGrid(DialogWindow& dialog, DialogGridTable& table, const DialogGridPlace& place,
                                 const EditBarParts& editBar)
    : DialogSheetGrid(dialog, nullptr, editBar, false, place.verticalBar, place.gridId), table_(table)
{
    // Sizes are kept at 1 or more, so an empty area still gives a window and the divisions below
    // give a usable row height.
    const win::RECT& area = place.area;
    const auto width = int16_t(std::max<int32_t>(area.right - area.left, 1));
    const auto height = int16_t(std::max<int32_t>(area.bottom - area.top, 1));
    (void)win::MoveWindow(Handle(), area.left, area.top, width, height, true);
    win::RECT client{};
    win::GetClientRect(Handle(), &client);
    width_ = int16_t(client.right - client.left);
    // The extra row is the head row. A client height of 130 with 5 visible rows gives 130 / 6 = 21
    // pixels per row; the strip is then 130 - 126 = 4, and the window shrinks by 4.
    rowHeight_ = int16_t(std::max<int32_t>((client.bottom - client.top) / (place.visibleRows + 1), 1));
    // The window loses the strip that no whole row would fill.
    const int32_t strip = (client.bottom - client.top) - rowHeight_ * (place.visibleRows + 1);
    if (strip > 0)
        (void)win::MoveWindow(Handle(), area.left, area.top, width, int16_t(height - strip), true);
    // The hooks answer from width_ and rowHeight_, so both must be set before the grid starts up.
    Show();
    Initialize();
}

// Shuts down here because, once the base destructor runs, virtual calls no longer reach this
// class's hooks.
TableDialogGrid::~TableDialogGrid() { Shutdown(); }

int32_t TableDialogGrid::RowCount() { return table_.RowCount(); }
int32_t TableDialogGrid::ColumnCount() { return table_.ColumnCount(); }

// Scales the summed weights before the column, so rounding never adds up: three equal weights over
// 100 pixels start at 0, 33 and 66, and the last column ends at 100. Weights below 1 count as 1,
// and a column past the end starts at width_.
int16_t TableDialogGrid::ColumnStart(int32_t column) const
{
    int32_t total = 0;
    for (int16_t i = 0; i < table_.ColumnCount(); ++i)
        total += std::max<int16_t>(table_.Column(i).widthWeight, 1);
    if (column >= table_.ColumnCount())
        return width_;
    int32_t before = 0;
    for (int16_t i = 0; i < column; ++i)
        before += std::max<int16_t>(table_.Column(i).widthWeight, 1);
    return total > 0 ? int16_t(before * width_ / total) : int16_t(0);
}

int16_t TableDialogGrid::ColumnWidth(int32_t column)
{
    if (column < 0 || column >= table_.ColumnCount())
        return 0;
    // The grid line at the right of each column lies inside its share.
    return int16_t(std::max<int32_t>(ColumnStart(column + 1) - ColumnStart(column) - 1, 1));
}

FontEntry* TableDialogGrid::ColumnTitle(int32_t column, std::string& text)
{
    text = table_.HeadText(int16_t(column));
    return nullptr;
}

std::string TableDialogGrid::CellText(int32_t row, int32_t column)
{
    if (row < 0 || row >= table_.RowCount() || column < 0 || column >= table_.ColumnCount())
        return {};
    return table_.GetCellText(int16_t(row), int16_t(column));
}

int16_t TableDialogGrid::ColumnAlignment(int32_t, int32_t column)
{
    return column >= 0 && column < table_.ColumnCount() && table_.Column(int16_t(column)).rightAligned ? 2 : 0;
}

// Cells outside the table count as read-only. HasDropList and CommitCell rely on this as their
// bounds check before they ask the table about a column.
bool TableDialogGrid::IsCellReadOnly(int32_t row, int32_t column)
{
    return row < 0 || row >= table_.RowCount() || column < 0 || column >= table_.ColumnCount() ||
           table_.Column(int16_t(column)).readOnly;
}

bool TableDialogGrid::HasDropList(int32_t row, int32_t column)
{
    return !IsCellReadOnly(row, column) && table_.Column(int16_t(column)).dropDown;
}

void TableDialogGrid::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    if (!HasDropList(row, column))
        return;
    for (const std::string& item : table_.DropDownItems(int16_t(column)))
        (void)list.AddString(item.c_str());
}

// False means the table refused the text and the refusal was reported. A read-only cell returns
// true with nothing stored, and null text is stored as empty text.
bool TableDialogGrid::CommitCell(const char* text, int32_t row, int32_t column)
{
    if (IsCellReadOnly(row, column))
        return true;
    const uint16_t refusal = table_.SetCellText(int16_t(row), int16_t(column), text ? text : "");
    if (refusal != 0) {
        table_.ReportRefusal(refusal);
        return false;
    }
    (void)RefreshCells(row, 0, row, -1, false);
    // Told only after the text was accepted, so the table already holds the new value.
    table_.CellChanged(int16_t(row), int16_t(column));
    return true;
}

// The current cell is put right before the refresh: with 5 rows left, current row 9 moves to row 4
// in the same column. With no rows, RefreshCells itself takes the current cell away.
void TableDialogGrid::RowsChanged()
{
    if (IsClosing())
        return;
    const int32_t rows = RowCount();
    if (rows > 0 && CurrentRow() < 0)
        (void)SetCurrentCell(0, 0, false);
    else if (rows > 0 && CurrentRow() >= rows)
        (void)SetCurrentCell(rows - 1, std::max<int32_t>(CurrentColumn(), 0), false);
    (void)RefreshCells(0, 0, -1, -1, false);
    PaintAll();
}

// A negative row asks for the head cell. The result is an empty rectangle when the column or row
// has no position.
win::RECT TableDialogGrid::CellRect(int16_t row, int16_t column)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!ColumnLeft(column, x))
        return {};
    int32_t height = rowHeight_;
    if (row < 0) {
        y = 0;
        height = TitleHeight();
    } else if (!RowTop(row, y)) {
        return {};
    }
    return win::RECT{int16_t(x), int16_t(y), int16_t(x + WidthOfColumn(column)), int16_t(y + height)};
}

namespace {

// The edit bar first, so that the grid, made over it, goes before it.
class TableGridWithBar final : public DialogGridControl {
public:
    TableGridWithBar(DialogWindow& dialog, DialogGridTable& table, const DialogGridPlace& place)
        : fieldId_(place.fieldId), listId_(place.listId)
    {
        (void)CreateEditBar(&dialog, Point(int16_t(place.barAt.x), int16_t(place.barAt.y)), uint16_t(kEditBarOkId),
                            uint16_t(kEditBarCancelId), place.fieldId, place.barCharacters, place.listId != 0,
                            place.listId, bar_);
        grid_ = std::make_unique<TableDialogGrid>(dialog, table, place, bar_.Parts());
        // In the Tab order the grid stands where the bar's field was made.
        (void)win::SetWindowPos(grid_->Handle(), bar_.field->FieldWindow(), 0, 0, 0, 0,
                                win::SWP_NOMOVE | win::SWP_NOSIZE);
    }
    // Runs before the members are destroyed, so the grid goes first whatever their order of
    // declaration.
    ~TableGridWithBar() override { grid_.reset(); }

    ::Window& GridWindow() override { return *grid_; }
    int16_t CurrentRow() const override { return int16_t(grid_->CurrentRow()); }
    int16_t CurrentColumn() const override { return int16_t(grid_->CurrentColumn()); }
    void SetCurrentCell(int16_t row, int16_t column) override { (void)grid_->SetCurrentCell(row, column, true); }
    bool IsEditing() const override { return grid_->Editing(); }
    bool BeginEdit(const std::string& text) override { return grid_->OpenWith(text); }
    // True also when no edit is open; false means the edit was not accepted.
    bool CommitEdit() override { return !grid_->Editing() || grid_->AcceptEdit(); }
    void CancelEdit() override
    {
        if (grid_->Editing())
            grid_->RejectEdit();
    }
    void RowsChanged() override { grid_->RowsChanged(); }
    void RedrawRow(int16_t row) override { (void)grid_->RefreshCells(row, 0, row, -1, false); }
    win::RECT CellRect(int16_t row, int16_t column) override { return grid_->CellRect(row, column); }
    int16_t RowHeight() override { return grid_->RowPixels(); }
    // Succeeds for exactly one range that is flagged as whole rows. Anchor row 6 and end row 3
    // give first 3 and count 4.
    bool SelectedWholeRows(int16_t& first, int16_t& count) const override
    {
        const SelectionBlock& block = grid_->Selection();
        if (block.rangeCount != 1 || !block.ranges[0].wholeRows)
            return false;
        const SelectionRange& range = block.ranges[0];
        first = int16_t(std::min(range.anchorRow, range.endRow));
        count = int16_t(std::abs(range.endRow - range.anchorRow) + 1);
        return first >= 0;
    }
    // Returns false for events that belong to neither the bar's field nor its list, so the dialog
    // can handle them. A listId_ of 0 means the bar was made without a list.
    bool TakeControlEvent(const ControlEvt& event, bool listChoice) override
    {
        const auto id = uint16_t(event.GetControlID());
        if (!listChoice && id == fieldId_ && bar_.field) {
            bar_.field->ForwardEvent(event);
            return true;
        }
        if (listChoice && listId_ != 0 && id == listId_ && bar_.popup) {
            bar_.popup->Select();
            return true;
        }
        return false;
    }

private:
    uint16_t fieldId_;
    uint16_t listId_;
    EditBar bar_;
    std::unique_ptr<TableDialogGrid> grid_;
};

}  // namespace

std::unique_ptr<DialogGridControl> CreateTableDialogGrid(DialogWindow& dialog, DialogGridTable& table,
                                                         const DialogGridPlace& place)
{
    auto control = std::make_unique<TableGridWithBar>(dialog, table, place);
    // Returning null destroys the control, and with it the grid and the edit bar already made.
    if (!control->GridWindow().isValid())
        return nullptr;
    return control;
}
