/*
 * Sets up formula fields as read-only Decimal columns and returns them to their initial state, one
 * at a time or as a whole table.
 */
#include "model/formula_descriptor.h"

#include "filters/services/filter_services.h"
#include "platform/kernel/resources.h"

#include <cstdio>
#include <cstring>

FormulaDescriptor::FormulaDescriptor()
{
    FieldDescriptorSetup descriptorSetup;
    descriptorSetup.type = Decimal;
    descriptorSetup.columnWidth = 88;
    descriptorSetup.charWidth = 15;
    descriptorSetup.flags = FieldFlag::ReadOnly;
    descriptorSetup.kind = FieldKind::Formula;
    // Assigns the base part only; source, result type and compiled pointer keep their own initial
    // values.
    static_cast<FieldDescriptor&>(*this) = FieldDescriptor(descriptorSetup);
}

void FormulaDescriptor::SetSource(const char* source)
{
    // A source longer than 80 characters is cut, and null is stored as the empty text.
    std::snprintf(source_, sizeof source_, "%s", source ? source : "");
}

void FormulaDescriptor::Reset(int16_t number)
{
    if (compiled_)
        GetFilterServices().emptyFormula(compiled_);
    resultType_ = Decimal;
    SetSource("0");
    char word[FieldDescriptor::kFormulaNameChars + 1];
    win::LoadString(win::kProgramInstance, 6368, word, int16_t(sizeof word));  // "Formula"
    char name[40];
    std::snprintf(name, sizeof name, "%s %d", word, int(number));
    SetFormulaName(name);
}

void FormulaTable::Reset()
{
    // The index becomes the number in the name, so the ten names end in 0 to 9.
    for (int16_t i = 0; i < FormulaDescriptor::kFormulasPerTable; ++i)
        entries[i].Reset(i);
}
