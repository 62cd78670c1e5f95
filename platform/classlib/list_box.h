// List boxes and combo boxes: items added, inserted, deleted and read by index, the current
// selection, and a combo box's edit text. BaseListBox holds what both share; each class knows
// its own messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classlib/control.h"

class BaseListBox : public Control {
public:
    // The index the item got, or -1 when it could not be added.
    int16_t AddString(const char* text);
    int16_t InsertString(int16_t index, const char* text);  // -1: at the end
    bool DeleteString(int16_t index);
    void Clear();
    int16_t GetCount() const;
    // The item's text, cut to maxLength - 1 characters; empty for no such item.
    std::string GetString(int16_t index, int16_t maxLength = 256) const;
    // The first item from after start that begins with the text (case-insensitively), or -1.
    int16_t FindString(const char* prefix, int16_t start = -1) const;
    // The current item, -1 for none; ChangeSelection(-1) selects none.
    int16_t GetSelection() const;
    bool ChangeSelection(int16_t index);

    // The messages of one kind of list.
    struct Messages {
        win::UINT add, insert, remove, reset, count, text, textLength, find, getSelection, setSelection;
    };

protected:
    BaseListBox(DialogWindow* dialog, uint16_t id, const Messages& messages) : Control(dialog, id), messages_(messages)
    {}
    BaseListBox(Window* parent, uint16_t id, const char* className, win::DWORD style, const Rectangle& area,
                const Messages& messages)
        : Control(parent, id, className, style, area, ""), messages_(messages)
    {}

private:
    Messages messages_;
};

class ListBox : public BaseListBox {
public:
    ListBox(DialogWindow* dialog, uint16_t id);
    ListBox(Window* parent, uint16_t id, const Rectangle& area, win::DWORD style = 0);
};

// A list box whose items are columns separated by tabs, at tab stops in dialog units.
class TabularListBox : public ListBox {
public:
    TabularListBox(DialogWindow* dialog, uint16_t id) : ListBox(dialog, id) {}
    TabularListBox(Window* parent, uint16_t id, const Rectangle& area, win::DWORD style = 0);
    bool SetTabStops(const std::vector<int16_t>& stops);
};

class ComboBox : public BaseListBox {
public:
    ComboBox(DialogWindow* dialog, uint16_t id);
    // style: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
    ComboBox(Window* parent, uint16_t id, const Rectangle& area, win::DWORD style);
    std::string GetText() const { return Window::GetText(); }
    void SetText(const char* text) { Window::SetText(text); }
    void SetTextLimit(int16_t limit);
    void ShowList(bool show);
};

// A scroll-bar control: its range and thumb position.
class ScrollBar : public Control {
public:
    ScrollBar(DialogWindow* dialog, uint16_t id) : Control(dialog, id) {}
    ScrollBar(Window* parent, uint16_t id, const Rectangle& area, bool vertical);
    void SetRange(int16_t minimum, int16_t maximum);
    void GetRange(int16_t* minimum, int16_t* maximum) const;
    void SetPosition(int16_t position);
    int16_t GetPosition() const;
    // The page step the owner uses for page-up and page-down requests (at least 1).
    void SetBlock(int16_t block) { block_ = block < 1 ? int16_t(1) : block; }
    int16_t GetBlock() const { return block_; }

private:
    int16_t block_ = 1;
};
