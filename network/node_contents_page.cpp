/*
 * Lets the user arrange the task fields of each node shape on a grid of five lines by three cells
 * and see the result in a preview pane. The page edits its own copies of the field and
 * justification grids, and the NodeFormat it was given changes only when Store writes them back.
 * The preview keeps no grid: it reads the current row and the selected cell from the page and
 * turns presses into SelectCell and DeleteSelectedField calls. A change of shape, selection or
 * fields ends in a repaint and in ShowJustification, which keeps the radio buttons in step with
 * the selected cell.
 */
#include "network/node_contents_page.h"

#include <algorithm>

#include "core/res_message.h"
#include "draw/pen_table.h"
#include "model/data_record.h"
#include "model/dialogs/list_box_field_choices.h"
#include "model/field_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "network/node_preference_pages.h"
#include "platform/classlib/event.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

namespace ids = node_contents_ids;

namespace {

// The index of a name is the shape's number, because the combo box's selection goes to ShowShape
// as the shape.
constexpr uint16_t kShapeNames[node_shapes::kDrawn] = {72, 300, 301, 302, 303};
// The same mark as in NodeFormat's grids, where -1 stands for an empty cell.
constexpr int16_t kNoField = -1;
constexpr int16_t kColumns = NodeFormat::kColumnsPerLine;
constexpr int16_t kLines = NodeFormat::kLines;

DataRecord* TaskFields() { return GetPrototypes().taskTemplate; }

int16_t LineOf(int16_t cell) { return int16_t(cell / kColumns); }
int16_t ColumnOf(int16_t cell) { return int16_t(cell % kColumns); }
int16_t CellOf(int16_t line, int16_t column) { return int16_t(line * kColumns + column); }

}  // namespace

// ---- The preview ----

NodeContentsPreview::NodeContentsPreview(NodeContentsPage& page, Dimension size)
    : ChildPane(&page, &page, ids::Preview), page_(page), width_(size.Width()), height_(size.Height()),
      lineHeight_(int16_t((size.Height() - 1) / kLines)), half_(int16_t((size.Width() - 1) / 2)),
      third_(int16_t((size.Width() - 1) / 3))
{
    ChangeBackground(Brush(Brush::White));
    EnableBorder(false);
}

int16_t NodeContentsPreview::CellAt(Point point) const
{
    // Heights up to H' are line 5, up to 2H' line 4, and so on up to line 1 at the top.
    const int16_t band = lineHeight_ > 0 ? int16_t(std::max(0, point.Y() - 1) / lineHeight_) : 0;
    const int16_t line = int16_t(kLines - 1 - std::min<int16_t>(band, kLines - 1));
    const int16_t fields = page_.FieldsOnLine(line);
    int16_t column = 0;
    if (fields == 2)
        column = point.X() < half_ ? 0 : 1;
    else if (fields == 3)
        column = point.X() < third_ ? 0 : point.X() < 2 * third_ ? 1 : 2;
    return CellOf(line, column);
}

Rectangle NodeContentsPreview::CellBox(int16_t cell) const
{
    const int16_t line = LineOf(cell);
    const int16_t column = ColumnOf(cell);
    // A cell behind the line's last field still gets a box, as if the line were filled up to it:
    // column 1 of a line with one field is given the right half.
    const int16_t cells = std::max<int16_t>(page_.FieldsOnLine(line), int16_t(column + 1));
    const int16_t right = int16_t(width_ - 1);
    int16_t left = 0;
    int16_t end = right;
    if (cells == 2) {
        left = column == 0 ? int16_t(0) : half_;
        end = column == 0 ? half_ : right;
    } else if (cells == 3) {
        left = int16_t(column * third_);
        // The last column runs to the right edge and takes what the division by three leaves over:
        // with a width of 101 the columns start at 0, 33 and 66, and the last is 34 wide.
        end = column == 2 ? right : int16_t((column + 1) * third_);
    }
    const int16_t bottom = int16_t((kLines - 1 - line) * lineHeight_);
    return Rectangle(left, bottom, int16_t(end - left), lineHeight_);
}

std::string NodeContentsPreview::FittedName(const std::string& name, int16_t width)
{
    std::string text = name;
    // The loop ends at the empty string at the latest, so a cell too narrow for one character
    // shows nothing.
    while (!text.empty() && TextSize(text.c_str()).Width() > width)
        text.pop_back();
    return text;
}

long NodeContentsPreview::Expose(const ExposeEvt&)
{
    ChangePenByIndex(kBlackPen);
    const int16_t right = int16_t(width_ - 1);
    const int16_t top = int16_t(height_ - 1);
    auto line = [this](int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        MoveTo(Point(x0, y0));
        LineTo(Point(x1, y1));
    };
    line(0, 0, right, 0);
    line(right, 0, right, top);
    line(right, top, 0, top);
    line(0, top, 0, 0);
    for (int16_t k = 1; k < kLines; ++k)
        line(0, int16_t(k * lineHeight_), right, int16_t(k * lineHeight_));
    for (int16_t l = 0; l < kLines; ++l) {
        const int16_t fields = page_.FieldsOnLine(l);
        for (int16_t c = 0; c < fields; ++c) {
            const Rectangle box = CellBox(CellOf(l, c));
            // Column 0 needs no divider, as the frame's left side already bounds it.
            if (c > 0)
                line(box.Left(), box.Bottom(), box.Left(), int16_t(box.Bottom() + lineHeight_));
            const std::string name = FittedName(NodeContentsPage::FieldName(page_.FieldRow()[size_t(CellOf(l, c))]),
                                                int16_t(box.Width() - 2));
            const Dimension size = TextSize(name.c_str());
            const int16_t x = int16_t(box.Left() + (box.Width() - size.Width()) / 2);
            const int16_t y = int16_t(box.Bottom() + (lineHeight_ - size.Height()) / 2 + 1);
            TextPrint(name.c_str(), Point(x, y));
        }
    }
    // The selected cell framed twice, the second frame a pixel inside the first.
    const Rectangle box = CellBox(page_.SelectedCell());
    for (int16_t inset = 0; inset < 2; ++inset) {
        const int16_t x0 = int16_t(box.Left() + inset);
        const int16_t y0 = int16_t(box.Bottom() + inset);
        const int16_t x1 = int16_t(box.Left() + box.Width() - inset);
        const int16_t y1 = int16_t(box.Bottom() + box.Height() - inset);
        line(x0, y0, x1, y0);
        line(x1, y0, x1, y1);
        line(x1, y1, x0, y1);
        line(x0, y1, x0, y0);
    }
    return 0;
}

long NodeContentsPreview::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    const int16_t cell = CellAt(event.Where());
    // The mouse is trapped only when the press changes the selection. captured_ records that, so
    // MouseButtonUp releases only a trap that was set here.
    if (cell != page_.SelectedCell()) {
        page_.SelectCell(cell);
        MouseTrap(true);
        captured_ = true;
    }
    return 0;
}

long NodeContentsPreview::MouseButtonUp(const MouseEvt&)
{
    if (captured_) {
        MouseTrap(false);
        captured_ = false;
    }
    return 0;
}

long NodeContentsPreview::MouseButtonDblClk(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    const int16_t cell = CellAt(event.Where());
    // The cell is selected first because DeleteSelectedField works on the page's selection. The
    // check after it keeps a double click on an empty line from bringing up the LineBlank error.
    page_.SelectCell(cell);
    if (page_.FieldRow()[size_t(cell)] != kNoField)
        page_.DeleteSelectedField();
    return 0;
}

// ---- The page ----

NodeContentsPage::NodeContentsPage(PreferencesDialog& host, NodeFormat& format, int16_t changeCode, bool treeLabels)
    : StoringPreferencePage(host, ids::Dialog, {2428, 2436}, changeCode), format_(format), fields_(format.fields),
      justifications_(format.justifications)
{
    shapes_ = std::make_unique<ComboBox>(this, ids::Shape);
    for (const uint16_t name : kShapeNames)
        (void)shapes_->AddString(LoadResText(name).c_str());
    fieldList_ = std::make_unique<ListBox>(this, ids::Fields);
    if (DataRecord* task = TaskFields()) {
        ListBoxFieldChoices choices(*fieldList_);
        (void)FillFieldListBox(*task, choices, 0);
    }
    fieldList_->ChangeSelection(0);
    arrowheads_ = std::make_unique<CheckBox>(this, ids::Arrowheads);
    justify_[0] = std::make_unique<RadioButton>(this, ids::Left);
    justify_[1] = std::make_unique<RadioButton>(this, ids::Right);
    justify_[2] = std::make_unique<RadioButton>(this, ids::Centered);
    tailToHead_ = std::make_unique<RadioButton>(this, ids::TailToHead);
    headToTail_ = std::make_unique<RadioButton>(this, ids::HeadToTail);
    if (treeLabels) {
        win::SetDlgItemText(Handle(), int16_t(ids::TailToHead), LoadResText(ids::ParentToChild).c_str());
        win::SetDlgItemText(Handle(), int16_t(ids::HeadToTail), LoadResText(ids::ChildToParent).c_str());
    }
    // The preview takes the place and size of its placeholder.
    win::RECT area;
    // The placeholder is measured and hidden before the preview exists, because the preview takes
    // the same control id. GetWindowRect gives screen coordinates while a child window is moved in
    // its parent's, hence the conversion.
    win::GetWindowRect(ControlHandle(ids::Preview), &area);
    win::POINT topLeft{area.left, area.top};
    win::ScreenToClient(Handle(), &topLeft);
    const Dimension size(int16_t(area.right - area.left), int16_t(area.bottom - area.top));
    win::ShowWindow(ControlHandle(ids::Preview), win::SW_HIDE);
    preview_ = std::make_unique<NodeContentsPreview>(*this, size);
    (void)win::MoveWindow(preview_->Handle(), int16_t(topLeft.x), int16_t(topLeft.y), size.Width(), size.Height(),
                          true);
    preview_->Show();

    shape_ = StartOfNodePages(format).shape;
    shapes_->ChangeSelection(shape_);
    // ShowShape repaints the preview and sets the justification buttons, so both must have been
    // created by now.
    ShowShape(shape_);
    arrowheads_->SetCheck(format.showArrowheads ? 1 : 0);
    ChooseOne(*tailToHead_, *headToTail_, format.linkTailToHead == 1);
    EnableHelp(true);
}

NodeContentsPage::~NodeContentsPage() = default;

std::string NodeContentsPage::FieldName(int16_t field)
{
    DataRecord* task = TaskFields();
    // An empty cell's -1 gives an empty name, so the preview can pass a cell's content on without
    // a check.
    if (!task || field < 0)
        return std::string();
    char name[kFieldNameBuffer] = {};
    task->GetFieldName(field, name);
    return name;
}

int16_t NodeContentsPage::FieldsOnLine(int16_t line) const
{
    const CellRow& row = FieldRow();
    int16_t count = 0;
    // Stopping at the first empty cell gives the right count only while the fields are packed from
    // the left, which adding and deleting must preserve.
    while (count < kColumns && row[size_t(CellOf(line, count))] != kNoField)
        ++count;
    return count;
}

void NodeContentsPage::ShowShape(int16_t shape)
{
    // ListBoxSel passes the combo box's selection on unchecked; a number outside the drawn shapes
    // leaves the current shape standing.
    if (shape < 0 || shape >= node_shapes::kDrawn)
        return;
    shape_ = shape;
    selected_ = 0;
    preview_->RePaint();
    ShowJustification();
}

void NodeContentsPage::ShowJustification()
{
    const int16_t justification = JustificationRow()[size_t(selected_)];
    // The buttons are stored in the order of the justification values, 0 left, 1 right and 2
    // centered, so the index can be compared with the value.
    for (int16_t i = 0; i < 3; ++i)
        justify_[size_t(i)]->SetCheck(justification == i);
}

void NodeContentsPage::SelectCell(int16_t cell)
{
    if (cell < 0 || cell >= NodeFormat::kCells || cell == selected_)
        return;
    selected_ = cell;
    preview_->RePaint();
    ShowJustification();
}

// Puts the chosen field on the selected cell's line and selects it there. If a line holds A, B and
// A is selected, B moves to the third cell and the new field F lands between them: A, F, B. With B
// selected nothing moves and the line becomes A, B, F.
void NodeContentsPage::AddChosenField()
{
    CellRow& fields = fields_[size_t(shape_)];
    CellRow& justifications = justifications_[size_t(shape_)];
    const int16_t line = LineOf(selected_);
    const int16_t column = ColumnOf(selected_);
    // In a packed line a filled third cell means a full line. The test must come before the shift
    // below, which overwrites that cell.
    if (fields[size_t(CellOf(line, 2))] != kNoField) {
        ShowError(ids::LineFull, Handle());
        SetFocus();
        return;
    }
    // A field added at the first cell pushes the second one to the third; a field goes into
    // an empty first cell, or else behind the selected one. Justifications move with their
    // fields.
    if (column == 0) {
        fields[size_t(CellOf(line, 2))] = fields[size_t(CellOf(line, 1))];
        justifications[size_t(CellOf(line, 2))] = justifications[size_t(CellOf(line, 1))];
        fields[size_t(CellOf(line, 1))] = kNoField;
    }
    const bool intoSelected = (column == 0 && fields[size_t(selected_)] == kNoField) || column == 2;
    const int16_t target = intoSelected ? selected_ : int16_t(selected_ + 1);
    // The field takes on the justification already stored for its cell, and ShowJustification then
    // shows it.
    fields[size_t(target)] = chosenField_;
    selected_ = target;
    preview_->RePaint();
    ShowJustification();
}

// Closes the gap by moving the later cells one place to the left: deleting B from A, B, C leaves
// A, C and an empty third cell.
void NodeContentsPage::DeleteSelectedField()
{
    CellRow& fields = fields_[size_t(shape_)];
    CellRow& justifications = justifications_[size_t(shape_)];
    if (fields[size_t(selected_)] == kNoField) {
        ShowError(ids::LineBlank, Handle());
        SetFocus();
        return;
    }
    const int16_t line = LineOf(selected_);
    const int16_t column = ColumnOf(selected_);
    for (int16_t c = column; c < kColumns - 1; ++c) {
        fields[size_t(CellOf(line, c))] = fields[size_t(CellOf(line, int16_t(c + 1)))];
        justifications[size_t(CellOf(line, c))] = justifications[size_t(CellOf(line, int16_t(c + 1)))];
    }
    fields[size_t(CellOf(line, kColumns - 1))] = kNoField;
    // After a delete at the third cell the second one still holds a field. In the other cases the
    // first cell is taken, which can stay selected even on an empty line.
    selected_ = CellOf(line, column == 2 ? int16_t(1) : int16_t(0));
    preview_->RePaint();
    ShowJustification();
}

void NodeContentsPage::TakeChosenFieldFromList()
{
    DataRecord* task = TaskFields();
    const int16_t chosen = fieldList_->GetSelection();
    if (!task || chosen < 0)
        return;
    // The field is looked up by name, so the list may be in another order than the field numbers.
    // An unknown name leaves the earlier choice in place.
    const int16_t field = FindFieldByName(*task, fieldList_->GetString(chosen).c_str());
    if (field >= 0)
        chosenField_ = field;
}

long NodeContentsPage::ButtonClick(const ControlEvt& event)
{
    StoringPreferencePage::ButtonClick(event);
    switch (event.GetControlID()) {
    case ids::Add:
        AddChosenField();
        break;
    case ids::Delete:
        DeleteSelectedField();
        break;
    case ids::Left:
    case ids::Right:
    case ids::Centered:
        // The three ids follow one another in the order of the justification values: Centered
        // gives 1884 - 1882 = 2.
        justifications_[size_t(shape_)][size_t(selected_)] = int16_t(event.GetControlID() - ids::Left);
        ShowJustification();
        break;
    case ids::TailToHead:
    case ids::HeadToTail:
        // Only the buttons change here; Store later reads the direction from them.
        ChooseOne(*tailToHead_, *headToTail_, event.GetControlID() == ids::TailToHead);
        break;
    default:
        break;
    }
    return 0;
}

long NodeContentsPage::ListBoxSel(const ControlEvt& event)
{
    StoringPreferencePage::ListBoxSel(event);
    if (event.GetControlID() == ids::Shape)
        ShowShape(shapes_->GetSelection());
    else if (event.GetControlID() == ids::Fields)
        TakeChosenFieldFromList();
    return 0;
}

long NodeContentsPage::ListBoxClk(const ControlEvt& event)
{
    StoringPreferencePage::ListBoxClk(event);
    if (event.GetControlID() == ids::Fields) {
        // The field is taken from the list again, so adding it does not depend on an earlier
        // ListBoxSel.
        TakeChosenFieldFromList();
        AddChosenField();
    }
    return 0;
}

// Writes the grids of all shapes, not just the one on show. The format's class styles, zoom and
// font are not this page's and stay as they are.
void NodeContentsPage::Store()
{
    format_.showArrowheads = arrowheads_->isChecked() ? 1 : 0;
    format_.linkTailToHead = tailToHead_->isChecked() ? 1 : 0;
    format_.fields = fields_;
    format_.justifications = justifications_;
}
