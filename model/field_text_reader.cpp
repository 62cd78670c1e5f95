#include "model/field_text_reader.h"

#include "model/field_text.h"
#include "model/field_type.h"

#include <cstring>

FieldTextReader::FieldTextReader(const DataRecord& sample, int16_t index) : index_(index)
{
    // Only a kind whose records share their descriptors (one table of built-in fields, one
    // formula table, the one filter-field descriptor) has one descriptor for every record.
    if (index < 0 || !sample.BuiltInFieldTable() || !sample.IsFieldIndex(index))
        return;
    const FieldDescriptor& descriptor = sample.DescriptorAt(index);
    switch (descriptor.type) {
    case RecordRef:
    case RecordPair:
    case RecordList:
    case FixedList:
        return;
    default:
        break;
    }
    descriptor_ = &descriptor;
    type_ = sample.FieldTypeOf(index);
    if (descriptor.kind == 0 && index < sample.BuiltInFieldCount()) {
        route_ = Route::Stored;
        locator_ = sample.FieldOffsetTable().At(index);
    } else {
        route_ = Route::Value;
    }
}

std::size_t FieldTextReader::Read(DataRecord& record, char* out) const
{
    out[0] = '\0';
    switch (route_) {
    case Route::Stored:
        if (record.IsTemplatePrototype())
            return 0;
        return WriteValue(record, locator_ ? locator_(record) : nullptr, out);
    case Route::Value:
        if (record.IsTemplatePrototype())
            return 0;
        return WriteValue(record, record.FieldValueBy(*descriptor_, index_).Data(), out);
    case Route::FieldText:
    default:
        record.FieldText(index_, out, 0);
        return std::strlen(out);
    }
}

std::size_t FieldTextReader::WriteValue(DataRecord& record, const void* value, char* out) const
{
    const bool date = type_ == Date && value && value != BlankValue && value != UnavailableValue;
    DateTime at = -1;
    if (date) {
        std::memcpy(&at, value, sizeof at);
        if (const std::string* kept = dateTexts_.Find(at)) {
            std::memcpy(out, kept->c_str(), kept->size() + 1);
            return kept->size();
        }
    }
    const std::size_t length = std::size_t(WriteValueOfType(record, *descriptor_, type_, out, value) - out);
    if (date)
        dateTexts_.Keep(at, std::string_view(out, length));
    return length;
}
