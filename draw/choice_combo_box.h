// A combo box filled from a fixed choice list of string ids: the list's first word is the
// index selected at first, then come the ids of the items in display order, then 0. The
// chosen value is the current index, which callers map by position in their list.
#pragma once

#include <cstdint>

#include "platform/classlib/geometry.h"
#include "platform/classlib/list_box.h"

using ChoiceList = const uint16_t*;

// The number of string ids in the list (between the first word and the 0); 0 for none.
int16_t CountChoices(ChoiceList list);

class ChoiceComboBox : public ComboBox {
public:
    // Attaches to the combo box control of a dialog.
    ChoiceComboBox(DialogWindow* dialog, uint16_t id, ChoiceList list);
    // Creates a combo box child window (style CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST).
    ChoiceComboBox(Window* parent, uint16_t id, Point position, Dimension size, win::DWORD style, ChoiceList list);

    // Empties the box and, given a list, adds its items and selects the list's first word.
    void Fill(ChoiceList list);
    // Selects the item of the string id; an id not in the list leaves nothing selected.
    void SelectById(ChoiceList list, uint16_t stringId);
    // The widest item text in the parent's font, plus the width of "MM".
    int16_t WidestItemWidth();

private:
    Window* parent_;
};
