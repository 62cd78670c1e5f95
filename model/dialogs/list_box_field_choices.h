// A list box filled from a field list of the record layer (the field names of a record kind, a
// field's choices): the edit bar's drop list of the sheets.
#pragma once

#include "model/field_descriptor.h"
#include "platform/classlib/list_box.h"

class ListBoxFieldChoices final : public FieldChoiceList {
public:
    explicit ListBoxFieldChoices(ListBox& list) : list_(list) {}
    void Clear() override { list_.Clear(); }
    void AddString(const char* text) override { (void)list_.AddString(text); }

private:
    ListBox& list_;
};
