#include "model/field_table_rows.h"

FieldDescriptorSpec DescriptorSpecOfRow(const FieldTableRow& row, int16_t index, const FieldTableNaming& naming)
{
    const FieldRowItems& items = row.items;
    FieldDescriptorSpec descriptorSpec;
    if (items.nameId != 0) {
        descriptorSpec.nameId = items.nameId;
        descriptorSpec.longNameId = uint16_t(items.nameId + naming.longNameOffset);
    } else {
        descriptorSpec.nameId = uint16_t(naming.firstNameId + index);
        descriptorSpec.longNameId = uint16_t(naming.firstLongNameId + index);
    }
    descriptorSpec.fieldId = items.fieldId == FieldRowItems::kIdOfIndex ? uint16_t(index) : items.fieldId;
    descriptorSpec.type = row.type;
    descriptorSpec.flags = row.flags;
    descriptorSpec.exchangeFlags = row.exchangeFlags;
    descriptorSpec.columnWidth = row.columnWidth;
    descriptorSpec.charWidth = row.charWidth;
    descriptorSpec.alignment = row.alignment;
    descriptorSpec.summaryRule = items.summaryRule;
    descriptorSpec.valueHandler = items.value;
    descriptorSpec.setHandler = items.set;
    descriptorSpec.resetHandler = items.reset;
    descriptorSpec.readOnlyHandler = items.readOnly;
    descriptorSpec.refField = items.refField;
    descriptorSpec.refField2 = items.refField2;
    descriptorSpec.formatWord = items.formatWord;
    descriptorSpec.formatWord2 = items.formatWord2;
    return descriptorSpec;
}

FieldTable BuildFieldTable(std::span<const FieldTableRow> rows, const FieldTableNaming& naming,
                           const FieldRowFinisher& finish)
{
    FieldTable table(int16_t(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int16_t index = int16_t(i);
        FieldDescriptorSpec descriptorSpec = DescriptorSpecOfRow(rows[i], index, naming);
        if (finish)
            finish(index, descriptorSpec);
        table.Set(index, FieldDescriptor(descriptorSpec));
    }
    return table;
}
