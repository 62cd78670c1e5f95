/*
 * Builds a field descriptor from its setup, taking the text width, the format and, where asked,
 * the alignment from the field type. The kind bits for handlers are worked out from the handlers
 * given, so builders pass only the formula and filter bits.
 */
#include "model/field_descriptor.h"

#include <cstring>

FieldDescriptor::FieldDescriptor(const FieldDescriptorSetup& descriptorSetup)
{
    const FieldTypeInfo info = FieldTypeInfo::Describe(descriptorSetup.type);

    nameId = descriptorSetup.nameId;
    longNameId = descriptorSetup.longNameId != 0 ? descriptorSetup.longNameId : descriptorSetup.nameId;
    fieldId = descriptorSetup.fieldId;
    exchangeFlags = descriptorSetup.exchangeFlags;
    type = descriptorSetup.type;
    summaryRule = descriptorSetup.summaryRule;
    formulaName[0] = '\0';

    textWidth = info.textWidth;
    // strncpy adds no terminator when the source fills all 10 characters, so the next line sets
    // one.
    std::strncpy(format, info.format, kFormatChars);
    format[kFormatChars] = '\0';
    columnWidth = descriptorSetup.columnWidth;
    charWidth = descriptorSetup.charWidth;

    setHandler = descriptorSetup.setHandler;
    storeHandler = descriptorSetup.storeHandler;
    listHandler = descriptorSetup.listHandler;
    resetHandler = descriptorSetup.resetHandler;
    choiceHandler = descriptorSetup.choiceHandler;
    altValueHandlerA = descriptorSetup.altValueHandlerA;
    altValueHandlerB = descriptorSetup.altValueHandlerB;

    alignment = descriptorSetup.alignment == AlignOfType ? info.alignment : descriptorSetup.alignment;
    flags = descriptorSetup.flags;

    valueHandler = descriptorSetup.valueHandler;
    refField = descriptorSetup.refField;
    refField2 = descriptorSetup.refField2;
    fixedRecord = descriptorSetup.fixedRecord;
    formatWord = descriptorSetup.formatWord;
    formatWord2 = descriptorSetup.formatWord2;
    summaryHandler = descriptorSetup.summaryHandler;
    readOnlyHandler = descriptorSetup.readOnlyHandler;

    kind = descriptorSetup.kind;
    if (valueHandler || summaryHandler)
        kind |= FieldKind::HasValueHandler;
    if (altValueHandlerA || altValueHandlerB)
        kind |= FieldKind::HasAltValueHandler;
    // Overrides the rule copied above: a setup with kind Formula (0x02) and a value handler ends
    // with kind 0x03 and summaryRule 0.
    if (kind & (FieldKind::Formula | FieldKind::Filter))
        summaryRule = 0;
}

void FieldDescriptor::SetFormulaName(const char* name)
{
    // A null name gives an empty one, and a name over 20 characters is cut to 20.
    std::strncpy(formulaName, name ? name : "", kFormulaNameChars);
    formulaName[kFormulaNameChars] = '\0';
}
