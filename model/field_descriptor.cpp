#include "model/field_descriptor.h"

#include <cstring>

FieldDescriptor::FieldDescriptor(const FieldDescriptorSpec& descriptorSpec)
{
    const FieldTypeInfo info = FieldTypeInfo::Describe(descriptorSpec.type);

    nameId = descriptorSpec.nameId;
    longNameId = descriptorSpec.longNameId != 0 ? descriptorSpec.longNameId : descriptorSpec.nameId;
    fieldId = descriptorSpec.fieldId;
    exchangeFlags = descriptorSpec.exchangeFlags;
    type = descriptorSpec.type;
    summaryRule = descriptorSpec.summaryRule;
    formulaName[0] = '\0';

    textWidth = info.textWidth;
    std::strncpy(format, info.format, kFormatChars);
    format[kFormatChars] = '\0';
    columnWidth = descriptorSpec.columnWidth;
    charWidth = descriptorSpec.charWidth;

    setHandler = descriptorSpec.setHandler;
    storeHandler = descriptorSpec.storeHandler;
    listHandler = descriptorSpec.listHandler;
    resetHandler = descriptorSpec.resetHandler;
    choiceHandler = descriptorSpec.choiceHandler;
    altValueHandlerA = descriptorSpec.altValueHandlerA;
    altValueHandlerB = descriptorSpec.altValueHandlerB;

    alignment = descriptorSpec.alignment == AlignOfType ? info.alignment : descriptorSpec.alignment;
    flags = descriptorSpec.flags;

    valueHandler = descriptorSpec.valueHandler;
    refField = descriptorSpec.refField;
    refField2 = descriptorSpec.refField2;
    fixedRecord = descriptorSpec.fixedRecord;
    formatWord = descriptorSpec.formatWord;
    formatWord2 = descriptorSpec.formatWord2;
    summaryHandler = descriptorSpec.summaryHandler;
    readOnlyHandler = descriptorSpec.readOnlyHandler;

    kind = descriptorSpec.kind;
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
