// A combo box filled from a field list of the record layer (the field names of a record kind,
// a field's choices), for the dialogs that let the user pick a field.
#pragma once

#include "model/field_descriptor.h"
#include "platform/classlib/list_box.h"

class ComboFieldChoices final : public FieldChoiceList {
public:
    explicit ComboFieldChoices(ComboBox& box) : box_(box) {}
    void Clear() override { box_.Clear(); }
    void AddString(const char* text) override { box_.AddString(text); }

private:
    ComboBox& box_;
};
