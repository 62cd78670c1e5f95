/*
 * Builds a field table and an input order list from descriptor rows once, in the constructor, and
 * then answers questions about a field by its index. The row list is kept by pointer and read
 * again for English names, so it must outlive the adapter.
 */
#include "database/imex_row_adapter.h"

ImexRowAdapter::ImexRowAdapter(const std::vector<ImexRowDescriptor>* rows, const std::vector<ImexOrderAndFlags>* order)
    : rows_(rows), descriptors_(rows ? int16_t(rows->size()) : int16_t(0))
{
    if (!rows)
        return;
    inputOrder_.reserve(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const ImexRowDescriptor& row = (*rows)[i];
        FieldDescriptorSetup setup;
        setup.nameId = row.displayNameId;
        setup.fieldId = uint16_t(i);
        setup.type = row.type;
        setup.charWidth = row.width;
        setup.columnWidth = int16_t(row.width * 8);
        // The order list may be missing or shorter than the rows. With four entries, row 5 gets
        // flags 0 here and its own index, 5, as input order below.
        setup.exchangeFlags = order && i < order->size() ? (*order)[i].flags : 0;
        descriptors_.Set(int16_t(i), FieldDescriptor(setup));
        inputOrder_.push_back(order && i < order->size() ? (*order)[i].order : int16_t(i));
    }
}

const FieldDescriptor& ImexRowAdapter::BuiltInDescriptor(int16_t index) const
{
    // The result is a reference, so the answer for a bad index must be an object that outlives the
    // call.
    static const FieldDescriptor unset;
    if (index < 0 || index >= descriptors_.Count())
        return unset;
    return descriptors_.At(index);
}

const FieldLocatorTable& ImexRowAdapter::FieldOffsetTable() const
{
    // Row fields are not stored at fixed places in the adapter.
    static const FieldLocatorTable none;
    return none;
}

std::string ImexRowAdapter::EnglishName(int16_t index) const
{
    if (!rows_ || index < 0 || std::size_t(index) >= rows_->size())
        return std::string();
    return (*rows_)[std::size_t(index)].englishName;
}

int16_t ImexRowAdapter::InputOrder(int16_t index) const
{
    if (index < 0 || std::size_t(index) >= inputOrder_.size())
        return -1;
    return inputOrder_[std::size_t(index)];
}
