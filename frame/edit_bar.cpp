// The edit bar's controls and their layout.
#include "frame/edit_bar.h"

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace {

constexpr int16_t kButtonGap = 2;
// This is counted from the bare widths of the two buttons, so kButtonGap is part of it: 6 leaves 4
// pixels between Cancel and the field.
constexpr int16_t kFieldGap = 6;
constexpr int16_t kFieldPadding = 8;

// Width and height of a text in a window's font.
win::SIZE TextSize(::Window* window, const std::string& text)
{
    // This stays 0 by 0 when no device context can be had; CreateEditBar then gets a side of
    // kFieldPadding alone.
    win::SIZE size{0, 0};
    const win::HWND handle = window ? window->Handle() : 0;
    const win::HDC dc = win::GetDC(handle);
    if (!dc)
        return size;
    // A window that was never given a font answers 0. The text is then measured in the font the
    // device context already holds, and there is nothing to put back.
    const auto font = win::HGDIOBJ(win::SendMessage(handle, win::WM_GETFONT, 0, 0));
    const win::HGDIOBJ old = font ? win::SelectObject(dc, font) : 0;
    (void)win::GetTextExtentPoint(dc, text.c_str(), int16_t(text.size()), &size);
    // The window's font must not stay selected in a device context that is being released.
    if (old)
        (void)win::SelectObject(dc, old);
    (void)win::ReleaseDC(handle, dc);
    return size;
}

void Place(win::HWND window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    win::MoveWindow(window, int16_t(x), int16_t(y), int16_t(width), int16_t(height), true);
}

}  // namespace

// ---- CellEditField ---------------------------------------------------------------------------

CellEditField::CellEditField(::Window* parent, uint16_t id, ChangeNode* owner)
    : SingleLineField(parent, id, Rectangle(0, 0, 10, 10), owner, false, true)
{
    // No grid is attached yet, so the field starts in the same disabled state that Detach leaves.
    GetControl()->Disable();
}

void CellEditField::ShowField() { GetControl()->Show(); }

void CellEditField::EnableField(bool enabled)
{
    if (enabled)
        GetControl()->Enable();
    else
        GetControl()->Disable();
}

// A grid already attached is replaced without a call to it, and its text stays in the field until
// the new one sets its own. Null empties and disables the field.
void CellEditField::Attach(EditBarClient* client)
{
    client_ = client;
    if (client) {
        EnableField(true);
        return;
    }
    SetText("");
    EnableField(false);
}

void CellEditField::Detach(EditBarClient* client)
{
    // A late Detach from a former grid must not disturb the present one: if A attached, then B, a
    // Detach from A changes nothing.
    if (!client_ || client_ != client)
        return;
    // Cleared before the text is, so that a change notification arriving through ForwardEvent
    // while the field is emptied finds no grid to call.
    client_ = nullptr;
    SetText("");
    EnableField(false);
}

// The grid's answers are read in two ways. For a key, true ends the handling with 0; for other
// messages a non-zero answer is returned as it is, and 0 means the field should handle the message
// itself.
long CellEditField::FilterMessage(const Event& event)
{
    if (EditBarClient* client = client_) {
        const uint16_t message = event.Message();
        if (message == win::WM_KEYDOWN || message == win::WM_SYSKEYDOWN) {
            if (client->EditFieldKeyDown(KeyEvt(event)))
                return 0;
        } else if (message == win::WM_KEYUP || message == win::WM_SYSKEYUP) {
            if (client->EditFieldKeyUp(KeyEvt(event)))
                return 0;
        } else if (const long answer = client->EditFieldMessage(event); answer != 0) {
            return answer;
        }
    }
    return SingleLineField::FilterMessage(event);
}

void CellEditField::ForwardEvent(const ControlEvt& event)
{
    if (client_)
        (void)client_->EditChange(event);
}

// ---- EditBarButton ---------------------------------------------------------------------------

EditBarButton::EditBarButton(::Window* parent, uint16_t id, Point position, Dimension size)
    : PictureButton(parent, id, position, size, id, true, false)
{}

void EditBarButton::ShowButton(bool shown)
{
    if (shown)
        Show();
    else
        Hide();
}

// The button's own id serves as the command. For the drop button the listener is the
// FieldListPopup, whose TakeCommand ignores the id and toggles the list.
void EditBarButton::OnClick(uint16_t controlId, int32_t)
{
    if (listener_)
        (void)listener_->TakeCommand(controlId);
}

// ---- FieldListPopup --------------------------------------------------------------------------

FieldListPopup::FieldListPopup(::Window* parent, uint16_t listId, int16_t buttonX, int16_t buttonY, int16_t buttonSide,
                               int16_t listWidth)
    : buttonSide_(buttonSide), listWidth_(listWidth)
{
    // The button takes the id after the list's, 466 for the main frame's list 465, so the parent
    // must keep that id free.
    dropButton_ = std::make_unique<EditBarButton>(parent, uint16_t(listId + 1), Point(buttonX, buttonY),
                                                  Dimension(buttonSide, buttonSide));
    Place(dropButton_->Handle(), buttonX, buttonY, buttonSide, buttonSide);
    dropButton_->SetCommandListener(this);
    dropButton_->Hide();
    list_ = std::make_unique<ListBox>(parent, listId, Rectangle(0, 0, listWidth, 10), 0);
    list_->Hide();
    // The list's own item height, so that the rows it opens with show whole; the text height of
    // its font when it does not answer.
    const auto itemHeight = int32_t(win::SendMessage(list_->Handle(), win::LB_GETITEMHEIGHT, 0, 0));
    // At least 1, even if neither the list nor its font gives a height, so that Toggle's height
    // grows with the row count.
    rowHeight_ = int16_t(std::max<int32_t>(1, itemHeight > 0 ? itemHeight : TextSize(list_.get(), "M").cy));
    // It drops from under the button, right-aligned with it.
    listLeft_ = int16_t(buttonX + buttonSide - listWidth);
    listTop_ = int16_t(buttonY + buttonSide);
    // The closed list has no height; Toggle gives it one from its row count before showing it.
    PlaceList(0);
}

FieldListPopup::~FieldListPopup() = default;

// The height is remembered because MoveTo places the list again with it and ListPlace reports it.
void FieldListPopup::PlaceList(int16_t height)
{
    listHeight_ = height;
    Place(list_->Handle(), listLeft_, listTop_, listWidth_, height);
}

win::RECT FieldListPopup::ListPlace() const
{
    return win::RECT{listLeft_, listTop_, int16_t(listLeft_ + listWidth_), int16_t(listTop_ + listHeight_)};
}

// Whoever calls, the button is hidden and the list closed, but the listener is forgotten only if
// it is the caller's own.
void FieldListPopup::Detach(DropListListener* listener)
{
    if (dropButton_->isVisible())
        dropButton_->Hide();
    CloseList();
    if (listener_ == listener)
        listener_ = nullptr;
}

void FieldListPopup::Hide()
{
    if (dropButton_->isVisible())
        dropButton_->Hide();
    CloseList();
}

void FieldListPopup::ShowDropButton()
{
    dropButton_->Show();
    dropButton_->Enable();
}

void FieldListPopup::CloseList()
{
    list_->Hide();
    // Cleared together with hiding the list; otherwise the next Toggle would take the list for
    // open and only close it again.
    shown_ = 0;
}

bool FieldListPopup::TakeCommand(uint16_t) { return Toggle(); }

bool FieldListPopup::Toggle()
{
    if (!listener_)
        return false;
    if (shown_) {
        CloseList();
        return true;
    }
    shown_ = 1;
    // The listener fills the list afresh at each opening, so rows from the last one must go first.
    list_->Clear();
    listener_->FillDropList(*list_);
    const int16_t count = list_->GetCount();
    // At most kFieldListRows rows show. With rows 13 high, 3 entries give 41 pixels, 14 entries
    // give 10 * 13 + 2 = 132, and an empty list gives 2.
    PlaceList(int16_t(std::min<int16_t>(count, kFieldListRows) * rowHeight_ + 2));
    // The list overlaps other children of the same parent and would be covered by them if it were
    // lower in the window order.
    win::BringWindowToTop(list_->Handle());
    list_->Show();
    return true;
}

void FieldListPopup::Select()
{
    // Negative when nothing is selected; the listener is then not called, but the list still
    // closes.
    const int16_t index = list_->GetSelection();
    // The local string owns the text, so the pointer handed to the listener holds only during the
    // call.
    const std::string text = index >= 0 ? list_->GetString(index, 256) : std::string();
    if (listener_ && index >= 0)
        listener_->AcceptDropListText(text.c_str());
    dropButton_->Enable();
    CloseList();
}

void FieldListPopup::MoveTo(int16_t x, int16_t y)
{
    listLeft_ = x;
    listTop_ = int16_t(y + buttonSide_);
    PlaceList(listHeight_);
    // This reverses the constructor's sum: a list at x 60, 189 wide, with a side of 24 puts the
    // button at 60 + 189 - 24 = 225.
    Place(dropButton_->Handle(), x + listWidth_ - buttonSide_, y, buttonSide_, buttonSide_);
}

// ---- Building a bar --------------------------------------------------------------------------

namespace {

// Lays the parts out from left to right, the buttons hidden until they are asked for. At x 4 with
// a 168 by 24 field, OK stands at 4, Cancel at 30 and the field at 58. The drop button stands at
// 225, overlapping the field's last pixel, and its list runs from 60 to 249.
int16_t BuildBar(::Window* parent, Point position, int16_t fieldWidth, int16_t side, uint16_t okId, uint16_t cancelId,
                 uint16_t fieldId, bool withPopup, uint16_t listId, EditBar& bar)
{
    const int16_t x = position.X();
    const int16_t y = position.Y();
    bar.okButton = std::make_unique<EditBarButton>(parent, okId, Point(x, y), Dimension(side, side));
    Place(bar.okButton->Handle(), x, y, side, side);
    bar.okButton->Hide();
    const int16_t cancelX = int16_t(x + side + kButtonGap);
    bar.cancelButton = std::make_unique<EditBarButton>(parent, cancelId, Point(cancelX, y), Dimension(side, side));
    Place(bar.cancelButton->Handle(), cancelX, y, side, side);
    bar.cancelButton->Hide();
    const int16_t fieldX = int16_t(x + 2 * side + kFieldGap);
    bar.field = std::make_unique<CellEditField>(parent, fieldId, nullptr);
    Place(bar.field->FieldWindow(), fieldX, y, fieldWidth, side);
    if (withPopup)
        bar.popup = std::make_unique<FieldListPopup>(parent, listId, int16_t(fieldX + fieldWidth - 1), y, side,
                                                     int16_t(fieldWidth + side - 3));
    // Room for the drop button is counted even without a popup, so the answer is the same either
    // way: 58 + 168 + 24 = 250 in the example above.
    return int16_t(fieldX + fieldWidth + side);
}

}  // namespace

int16_t CreateMainEditBar(::Window* parent, Point position, Dimension fieldSize, uint16_t okId, uint16_t cancelId,
                          uint16_t fieldId, uint16_t listId, EditBar& bar)
{
    return BuildBar(parent, position, fieldSize.Width(), fieldSize.Height(), okId, cancelId, fieldId, true, listId,
                    bar);
}

int16_t CreateEditBar(::Window* parent, Point position, uint16_t okId, uint16_t cancelId, uint16_t fieldId,
                      int16_t characters, bool withPopup, uint16_t listId, EditBar& bar)
{
    // The floor of 1 matters because a negative count turned into size_t would ask for an enormous
    // string.
    const win::SIZE text = TextSize(parent, std::string(size_t(std::max<int16_t>(characters, 1)), 'M'));
    // The side is both the field's height and the edge of the square buttons: text 16 high gives
    // 24.
    const auto side = int16_t(text.cy + kFieldPadding);
    return BuildBar(parent, position, int16_t(text.cx), side, okId, cancelId, fieldId, withPopup, listId, bar);
}
