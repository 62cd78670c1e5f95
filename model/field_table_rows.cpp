/*
 * Turns a kind's rows into descriptors. Each row is spread into a setup, the kind's finisher may
 * then change that setup, and the descriptor made from it is stored at the row's own index.
 */
#include "model/field_table_rows.h"

FieldDescriptorSetup DescriptorSetupOfRow(const FieldTableRow& row, int16_t index, const FieldTableNaming& naming)
{
    const FieldRowItems& items = row.items;
    FieldDescriptorSetup descriptorSetup;
    // A row's own name id wins over the naming rule. With a long name offset of 100, name id 40
    // gets long name 140; with no id, a first name id of 200 gives row 3 the name 203.
    if (items.nameId != 0) {
        descriptorSetup.nameId = items.nameId;
        descriptorSetup.longNameId = uint16_t(items.nameId + naming.longNameOffset);
    } else {
        descriptorSetup.nameId = uint16_t(naming.firstNameId + index);
        descriptorSetup.longNameId = uint16_t(naming.firstLongNameId + index);
    }
    // The marker for "use the index" is 0xFFFF and not 0, so a row can still give 0 as its field
    // id.
    descriptorSetup.fieldId = items.fieldId == FieldRowItems::kIdOfIndex ? uint16_t(index) : items.fieldId;
    descriptorSetup.type = row.type;
    descriptorSetup.flags = row.flags;
    descriptorSetup.exchangeFlags = row.exchangeFlags;
    descriptorSetup.columnWidth = row.columnWidth;
    descriptorSetup.charWidth = row.charWidth;
    descriptorSetup.alignment = row.alignment;
    descriptorSetup.summaryRule = items.summaryRule;
    descriptorSetup.valueHandler = items.value;
    descriptorSetup.setHandler = items.set;
    descriptorSetup.resetHandler = items.reset;
    descriptorSetup.readOnlyHandler = items.readOnly;
    descriptorSetup.refField = items.refField;
    descriptorSetup.refField2 = items.refField2;
    descriptorSetup.formatWord = items.formatWord;
    descriptorSetup.formatWord2 = items.formatWord2;
    descriptorSetup.storeHandler = items.store;
    descriptorSetup.listHandler = items.list;
    descriptorSetup.choiceHandler = items.choice;
    descriptorSetup.summaryHandler = items.summary;
    descriptorSetup.altValueHandlerA = items.altValueA;
    descriptorSetup.altValueHandlerB = items.altValueB;
    return descriptorSetup;
}

FieldTable BuildFieldTable(std::span<const FieldTableRow> rows, const FieldTableNaming& naming,
                           const FieldRowFinisher& finish)
{
    FieldTable table(int16_t(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int16_t index = int16_t(i);
        FieldDescriptorSetup descriptorSetup = DescriptorSetupOfRow(rows[i], index, naming);
        // Calling an empty std::function throws, so a kind without a finisher must be passed over
        // here.
        if (finish)
            finish(index, descriptorSetup);
        table.Set(index, FieldDescriptor(descriptorSetup));
    }
    return table;
}
