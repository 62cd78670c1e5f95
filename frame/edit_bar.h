// The edit bar: OK and Cancel buttons, the cell edit field and an optional field-list popup
// that one grid at a time borrows. The bar knows nothing of cells: it passes keys, messages,
// text changes, button clicks and list choices to the attached grid and shows what the grid
// puts into it. The main frame owns one bar all view grids share; dialogs and panes with grids
// build their own.
#pragma once

#include <cstdint>
#include <memory>

#include "core/field_controls.h"
#include "draw/button_window.h"
#include "grid/services/edit_bar_ports.h"
#include "platform/classlib/list_box.h"

// The main frame's control ids.
inline constexpr uint16_t kMainEditFieldId = 463;
inline constexpr uint16_t kMainFieldListId = 465;
inline constexpr uint16_t kFieldListRows = 10;

// The shared single-line field, with its insert and overstrike modes, and the grid it is
// attached to. Detached it is empty and disabled.
class CellEditField : public SingleLineField, public CellEditPort {
public:
    CellEditField(::Window* parent, uint16_t id, ChangeNode* owner);

    void Attach(EditBarClient* client) override;
    void Detach(EditBarClient* client) override;
    EditBarClient* AttachedClient() const override { return client_; }
    void ShowField() override;
    void SetFieldText(const char* text) override { SetText(text); }
    void GetFieldText(char* text, int16_t size) const override { (void)GetText(text, size); }
    void SetTextLimit(int16_t characters) override { FieldControl::SetTextLimit(characters); }
    void SelectText(int16_t from, int16_t to) override { ChangeSelection(from, to); }
    void EnableField(bool enabled) override;
    win::HWND FieldWindow() const override { return GetControl()->Handle(); }

    // Keys and messages go to the attached grid first; the field handles what it leaves.
    long FilterMessage(const Event& event) override;
    // The field's change notification as the hosting window received it.
    void ForwardEvent(const ControlEvt& event);

private:
    EditBarClient* client_ = nullptr;
};

// A picture button of the bar whose click goes to its command listener.
class EditBarButton : public PictureButton, public EditBarButtonPort {
public:
    EditBarButton(::Window* parent, uint16_t id, Point position, Dimension size);

    void SetCommandListener(CommandListener* listener) override { listener_ = listener; }
    CommandListener* Listener() const override { return listener_; }
    void ShowButton(bool shown) override;
    win::HWND ButtonWindow() const override { return Handle(); }
    void OnClick(uint16_t controlId, int32_t userData) override;

private:
    CommandListener* listener_ = nullptr;
};

// The drop-down list of the bar: a drop button and a list box in the bar's parent, filled by
// the focused grid when opened.
class FieldListPopup : public FieldListPort, private CommandListener {
public:
    // The button's top-left and side, in the parent's top-down pixels.
    FieldListPopup(::Window* parent, uint16_t listId, int16_t buttonX, int16_t buttonY, int16_t buttonSide,
                   int16_t listWidth);
    ~FieldListPopup() override;
    FieldListPopup(const FieldListPopup&) = delete;
    FieldListPopup& operator=(const FieldListPopup&) = delete;

    void SetListener(DropListListener* listener) override { listener_ = listener; }
    void Detach(DropListListener* listener) override;
    DropListListener* Listener() const override { return listener_; }
    void Hide() override;
    void ShowDropButton() override;
    void CloseList() override;
    win::HWND ListWindow() const override { return list_->Handle(); }
    win::HWND DropButtonWindow() const override { return dropButton_->Handle(); }

    // The drop button's click: opens or closes the list; false without a listener.
    bool Toggle();
    // The hosting window's list-box click and selection: the chosen text goes to the grid.
    void Select();
    // The drop button's top at y, right-aligned with the list; the list's left edge at x, its
    // top under the button.
    void MoveTo(int16_t x, int16_t y);

    bool IsOpen() const { return shown_ != 0; }
    ListBox& List() { return *list_; }
    EditBarButton& DropButton() { return *dropButton_; }
    int16_t RowHeight() const { return rowHeight_; }
    // The list's place in the parent's top-down pixels.
    win::RECT ListPlace() const;

private:
    bool TakeCommand(uint16_t commandId) override;
    void PlaceList(int16_t height);

    DropListListener* listener_ = nullptr;
    std::unique_ptr<EditBarButton> dropButton_;
    std::unique_ptr<ListBox> list_;
    uint8_t shown_ = 0;
    int16_t rowHeight_ = 0;
    int16_t buttonSide_ = 0;
    int16_t listLeft_ = 0;
    int16_t listTop_ = 0;
    int16_t listWidth_ = 0;
    int16_t listHeight_ = 0;
};

// One bar's parts, owned together.
struct EditBar {
    std::unique_ptr<EditBarButton> okButton;
    std::unique_ptr<EditBarButton> cancelButton;
    std::unique_ptr<CellEditField> field;
    std::unique_ptr<FieldListPopup> popup;

    EditBarParts Parts() const { return EditBarParts{field.get(), popup.get(), okButton.get(), cancelButton.get()}; }
};

// The main frame's bar at (x, y), the field of the given size, the buttons squares of its
// height; answers the right end.
int16_t CreateMainEditBar(::Window* parent, Point position, Dimension fieldSize, uint16_t okId, uint16_t cancelId,
                          uint16_t fieldId, uint16_t listId, EditBar& bar);
// A dialog's or pane's bar at (x, y): the field as wide as that many letters "M" of the parent's
// font and 8 pixels higher than them; withPopup false builds no list. Answers the right end.
int16_t CreateEditBar(::Window* parent, Point position, uint16_t okId, uint16_t cancelId, uint16_t fieldId,
                      int16_t characters, bool withPopup, uint16_t listId, EditBar& bar);
