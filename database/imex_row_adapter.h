// ImexRowAdapter: the base of the records that present what the data dictionary does not
// hold (calendars and distributions) as rows of an exchange table. Its fields are described by
// fixed descriptor rows; it answers their names, widths, types and exchange flags from them.
#pragma once

#include "database/imex_tables.h"
#include "model/data_record.h"
#include "model/field_descriptor.h"
#include "model/field_table.h"

#include <vector>

class ImexRowAdapter : public DataRecord {
public:
    int16_t BuiltInFieldCount() const override { return descriptors_.Count(); }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    const FieldTable* BuiltInFieldTable() const override { return &descriptors_; }
    int16_t TotalFieldCount() const override { return BuiltInFieldCount(); }
    bool IsFieldReadOnly(int16_t) override { return false; }
    bool HasRelatedRecords() const override { return false; }
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t) const override { return nullptr; }

    // The field's English column name, and its place in the order of input (-1 out of range).
    std::string EnglishName(int16_t index) const;
    int16_t InputOrder(int16_t index) const;

protected:
    // rows and order are the adapter's descriptor and order-and-flags lists.
    ImexRowAdapter(const std::vector<ImexRowDescriptor>* rows, const std::vector<ImexOrderAndFlags>* order);

private:
    const std::vector<ImexRowDescriptor>* rows_;
    FieldTable descriptors_;
    std::vector<int16_t> inputOrder_;
};
