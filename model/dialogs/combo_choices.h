// A combo box as the list the record layer's field services fill.
#pragma once

#include "model/field_descriptor.h"
#include "platform/classlib/list_box.h"

class ComboChoices final : public FieldChoiceList {
public:
    explicit ComboChoices(ComboBox& box) : box_(box) {}
    void Clear() override { box_.Clear(); }
    void AddString(const char* text) override { box_.AddString(text); }

private:
    ComboBox& box_;
};
