/*
 * Fills a combo box from a list of string ids that ends in 0, and selects items by their position
 * in that list. Item i of the box comes from word 1 + i of the list, because word 0 holds the
 * first selection. Both constructors go through Fill; SelectById searches the list it is handed,
 * not the box, so it needs the list that filled the box.
 */
#include "draw/choice_combo_box.h"

#include <algorithm>

#include "core/res_message.h"
#include "platform/classlib/dialog_window.h"

namespace {

constexpr int16_t kItemLength = 80;

}  // namespace

int16_t CountChoices(ChoiceList list)
{
    if (!list)
        return 0;
    int16_t count = 0;
    // The scan starts at word 1, since word 0 may itself be 0: {0, 501, 502, 0} counts 2.
    while (list[1 + count] != 0)
        ++count;
    return count;
}

ChoiceComboBox::ChoiceComboBox(DialogWindow* dialog, uint16_t id, ChoiceList list)
    : ComboBox(dialog, id), parent_(dialog)
{
    Fill(list);
}

ChoiceComboBox::ChoiceComboBox(Window* parent, uint16_t id, Point position, Dimension size, win::DWORD style,
                               ChoiceList list)
    : ComboBox(parent, id, Rectangle(position, size), style), parent_(parent)
{
    Fill(list);
}

void ChoiceComboBox::Fill(ChoiceList list)
{
    Clear();
    if (!list)
        return;
    const int16_t count = CountChoices(list);
    char text[kItemLength + 1];
    for (int16_t i = 0; i < count; ++i) {
        LoadResString(list[1 + i], text, sizeof text);
        // Index -1 appends, which keeps the box in list order.
        InsertString(-1, text);
    }
    // A first word past the items selects nothing.
    ChangeSelection(list[0] < uint16_t(count) ? int16_t(list[0]) : int16_t(-1));
}

void ChoiceComboBox::SelectById(ChoiceList list, uint16_t stringId)
{
    const int16_t count = CountChoices(list);
    int16_t index = 0;
    // The count test stops ahead of the ending 0, so an id of 0 selects nothing, as does a null
    // list.
    while (index < count && list[1 + index] != stringId)
        ++index;
    ChangeSelection(index < count ? index : int16_t(-1));
}

int16_t ChoiceComboBox::WidestItemWidth()
{
    Window* measure = parent_ ? parent_ : this;
    int16_t widest = 0;
    const int16_t count = GetCount();
    for (int16_t i = 0; i < count; ++i) {
        const std::string text = GetString(i, kItemLength + 1);
        widest = std::max(widest, measure->TextSize(text.c_str()).Width());
    }
    return int16_t(widest + measure->TextSize("MM").Width());
}
