#include "model/field_descriptor.h"

#include <cstring>

FieldDescriptor::FieldDescriptor(const FieldDescriptorSpec& spec)
{
    const FieldTypeInfo info = FieldTypeInfo::Describe(spec.type);

    nameId = spec.nameId;
    longNameId = spec.longNameId != 0 ? spec.longNameId : spec.nameId;
    fieldId = spec.fieldId;
    exchangeFlags = spec.exchangeFlags;
    type = spec.type;
    summaryRule = spec.summaryRule;
    formulaName[0] = '\0';

    textWidth = info.textWidth;
    std::strncpy(format, info.format, kFormatChars);
    format[kFormatChars] = '\0';
    columnWidth = spec.columnWidth;
    charWidth = spec.charWidth;

    setHandler = spec.setHandler;
    storeHandler = spec.storeHandler;
    listHandler = spec.listHandler;
    resetHandler = spec.resetHandler;
    choiceHandler = spec.choiceHandler;
    altValueHandlerA = spec.altValueHandlerA;
    altValueHandlerB = spec.altValueHandlerB;

    alignment = spec.alignment == AlignOfType ? info.alignment : spec.alignment;
    flags = spec.flags;

    valueHandler = spec.valueHandler;
    refField = spec.refField;
    refField2 = spec.refField2;
    fixedRecord = spec.fixedRecord;
    summaryHandler = spec.summaryHandler;
    readOnlyHandler = spec.readOnlyHandler;

    kind = spec.kind;
    if (valueHandler || summaryHandler)
        kind |= FieldKind::HasValueHandler;
    if (altValueHandlerA || altValueHandlerB)
        kind |= FieldKind::HasAltValueHandler;
    if (kind & (FieldKind::Formula | FieldKind::Filter))
        summaryRule = 0;
}

void FieldDescriptor::SetFormulaName(const char* name)
{
    std::strncpy(formulaName, name ? name : "", kFormulaNameChars);
    formulaName[kFormulaNameChars] = '\0';
}
