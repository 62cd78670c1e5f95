/*
 * Works list boxes, combo boxes and scroll bars by asking the control itself, which holds the
 * items, selection and range; no copy is kept here. The shared list methods take their message
 * numbers from the table given at construction, so one body serves both kinds of list. Negative
 * replies are turned into each method's own failure value. Scroll bars use the system's scroll
 * functions instead of the table.
 */
#include "platform/classlib/list_box.h"

#include "platform/user/controls.h"
#include "platform/user/user.h"

// Folds the control's different negative errors, such as a bad request and lack of space, into -1.
int16_t BaseListBox::AddString(const char* text)
{
    const win::LParamPointer token(text ? text : "");
    const long index = Send(messages_.add, 0, token.Value());
    return index < 0 ? int16_t(-1) : int16_t(index);
}

// Index -1 travels as 0xFFFF in the 16-bit wParam, which the control takes as the end. Unlike
// AddString, inserting does not sort, even in a sorted list.
int16_t BaseListBox::InsertString(int16_t index, const char* text)
{
    const win::LParamPointer token(text ? text : "");
    const long result = Send(messages_.insert, win::WPARAM(index), token.Value());
    return result < 0 ? int16_t(-1) : int16_t(result);
}

bool BaseListBox::DeleteString(int16_t index) { return Send(messages_.remove, win::WPARAM(index)) >= 0; }

void BaseListBox::Clear() { Send(messages_.reset); }

int16_t BaseListBox::GetCount() const
{
    const long count = Send(messages_.count);
    return count < 0 ? int16_t(0) : int16_t(count);
}

std::string BaseListBox::GetString(int16_t index, int16_t maxLength) const
{
    const long length = Send(messages_.textLength, win::WPARAM(index));
    if (length < 0 || maxLength <= 0)
        return std::string();
    // The text message takes no buffer size and writes the whole item, so the buffer fits the full
    // length plus the terminator. The cut comes afterwards: 300 characters with maxLength 256 are
    // read into 301 bytes and shortened to 255.
    std::string text(size_t(length) + 1, '\0');
    const win::LParamPointer token(text.data());
    const long got = Send(messages_.text, win::WPARAM(index), token.Value());
    text.resize(got < 0 ? 0 : size_t(got));
    if (text.size() > size_t(maxLength - 1))
        text.resize(size_t(maxLength - 1));
    return text;
}

// The control's search wraps round to the top, so the result can lie at or before start.
int16_t BaseListBox::FindString(const char* prefix, int16_t start) const
{
    const win::LParamPointer token(prefix ? prefix : "");
    const long found = Send(messages_.find, win::WPARAM(start), token.Value());
    return found < 0 ? int16_t(-1) : int16_t(found);
}

int16_t BaseListBox::GetSelection() const
{
    const long index = Send(messages_.getSelection);
    return index < 0 ? int16_t(-1) : int16_t(index);
}

bool BaseListBox::ChangeSelection(int16_t index)
{
    const long result = Send(messages_.setSelection, win::WPARAM(index));
    // Clearing the selection makes the control answer with its error value even though it worked,
    // so a negative index counts as success.
    return index < 0 || result >= 0;
}

namespace {

// The entries must follow the field order of Messages: all have the same type, so a swapped pair
// would compile and send the wrong message.
constexpr BaseListBox::Messages kListBoxMessages{
    win::LB_ADDSTRING, win::LB_INSERTSTRING, win::LB_DELETESTRING, win::LB_RESETCONTENT, win::LB_GETCOUNT,
    win::LB_GETTEXT,   win::LB_GETTEXTLEN,   win::LB_FINDSTRING,   win::LB_GETCURSEL,    win::LB_SETCURSEL};
constexpr BaseListBox::Messages kComboBoxMessages{
    win::CB_ADDSTRING, win::CB_INSERTSTRING, win::CB_DELETESTRING, win::CB_RESETCONTENT, win::CB_GETCOUNT,
    win::CB_GETLBTEXT, win::CB_GETLBTEXTLEN, win::CB_FINDSTRING,   win::CB_GETCURSEL,    win::CB_SETCURSEL};

}  // namespace

ListBox::ListBox(DialogWindow* dialog, uint16_t id) : BaseListBox(dialog, id, kListBoxMessages) {}

// LBS_NOTIFY makes the list report selection changes and double clicks to its parent; without it
// ListBoxSel and ListBoxClk would not be called.
ListBox::ListBox(Window* parent, uint16_t id, const Rectangle& area, win::DWORD style)
    : BaseListBox(parent, id, "LISTBOX", style | win::LBS_NOTIFY | win::WS_VSCROLL | win::WS_BORDER | win::WS_TABSTOP,
                  area, kListBoxMessages)
{}

TabularListBox::TabularListBox(Window* parent, uint16_t id, const Rectangle& area, win::DWORD style)
    : ListBox(parent, id, area, style | win::LBS_USETABSTOPS)
{}

// Needs a list with LBS_USETABSTOPS, which only the constructor taking a parent window adds. An
// empty vector sends count 0 and null, which restores the default stops.
bool TabularListBox::SetTabStops(const std::vector<int16_t>& stops)
{
    const win::LParamPointer token(stops.empty() ? nullptr : stops.data());
    return Send(win::LB_SETTABSTOPS, win::WPARAM(stops.size()), token.Value()) != 0;
}

ComboBox::ComboBox(DialogWindow* dialog, uint16_t id) : BaseListBox(dialog, id, kComboBoxMessages) {}

ComboBox::ComboBox(Window* parent, uint16_t id, const Rectangle& area, win::DWORD style)
    : BaseListBox(parent, id, "COMBOBOX", style | win::WS_VSCROLL | win::WS_TABSTOP, area, kComboBoxMessages)
{}

// A negative limit is sent as 0; unclamped, -1 would become 65535.
void ComboBox::SetTextLimit(int16_t limit) { Send(win::CB_LIMITTEXT, win::WPARAM(limit < 0 ? 0 : limit)); }

void ComboBox::ShowList(bool show) { Send(win::CB_SHOWDROPDOWN, show ? 1 : 0); }

ScrollBar::ScrollBar(Window* parent, uint16_t id, const Rectangle& area, bool vertical)
    : Control(parent, id, "SCROLLBAR", vertical ? win::SBS_VERT : win::SBS_HORZ, area, "")
{}

void ScrollBar::SetRange(int16_t minimum, int16_t maximum)
{
    // SB_CTL says the handle is itself the scroll bar, not a window with bars of its own.
    win::SetScrollRange(Handle(), win::SB_CTL, minimum, maximum, win::TRUE);
}

void ScrollBar::GetRange(int16_t* minimum, int16_t* maximum) const
{
    // Reading into locals lets the caller pass null for a bound it does not want.
    int16_t low = 0;
    int16_t high = 0;
    win::GetScrollRange(Handle(), win::SB_CTL, &low, &high);
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

void ScrollBar::SetPosition(int16_t position) { win::SetScrollPos(Handle(), win::SB_CTL, position, win::TRUE); }

int16_t ScrollBar::GetPosition() const { return win::GetScrollPos(Handle(), win::SB_CTL); }
