#include "model/field_text_reader.h"

#include "model/field_text.h"
#include "model/field_type.h"

#include <cstring>

namespace {

// The value handler of a descriptor that has nothing else to give its value by (no formula,
// filter or alternative handlers; FieldValueBy calls the handler then), else null.
FieldValueHandler OnlyHandlerOf(const FieldDescriptor& descriptor)
{
    return descriptor.kind == FieldKind::HasValueHandler && descriptor.type != FixedList ? descriptor.valueHandler
                                                                                         : nullptr;
}

}  // namespace

FieldTextReader::FieldTextReader(const DataRecord& sample, int16_t index) : index_(index)
{
    // Only a kind whose records share their descriptors (one table of built-in fields, one
    // formula table, the one filter-field descriptor) has one descriptor for every record.
    if (index < 0 || !sample.BuiltInFieldTable() || !sample.IsFieldIndex(index))
        return;
    const FieldDescriptor& descriptor = sample.DescriptorAt(index);
    switch (descriptor.type) {
    case RecordRef:
        descriptor_ = &descriptor;
        route_ = Route::Reference;
        handler_ = OnlyHandlerOf(descriptor);
        return;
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
        handler_ = OnlyHandlerOf(descriptor);
    }
}

std::size_t FieldTextReader::Read(DataRecord& record, bool templatePrototype, char* out) const
{
    out[0] = '\0';
    switch (route_) {
    case Route::Stored:
        if (templatePrototype)
            return 0;
        return WriteValue(record, locator_ ? locator_(record) : nullptr, out);
    case Route::Value:
        if (templatePrototype)
            return 0;
        return WriteValue(record, ValueOf(record).Data(), out);
    case Route::Reference: {
        if (templatePrototype)
            return 0;
        const FieldValue value = ValueOf(record);
        const auto* cell = static_cast<DataRecord* const*>(value.Data());
        DataRecord* target = cell ? *cell : nullptr;
        return target ? ReadTarget(*target, out) : 0;
    }
    case Route::FieldText:
    default:
        record.FieldText(index_, out, 0);
        return std::strlen(out);
    }
}

std::size_t FieldTextReader::WriteValue(DataRecord& record, const void* value, char* out) const
{
    // A value that cannot be given has one text, whatever the field's type.
    if (value == UnavailableValue) {
        if (!unavailableText_) {
            const std::size_t length = std::size_t(WriteValueOfType(record, *descriptor_, type_, out, value) - out);
            unavailableText_.emplace(out, length);
        }
        std::memcpy(out, unavailableText_->c_str(), unavailableText_->size() + 1);
        return unavailableText_->size();
    }
    if (type_ != Date && type_ != Duration && type_ != Decimal && type_ != Units && type_ != Rate)
        return std::size_t(WriteValueOfType(record, *descriptor_, type_, out, value) - out);
    // A date's text is made of its value, a duration's of its minutes and the record's unit, a
    // decimal's of its value (every bit of it: two values that differ anywhere are two keys),
    // a units or rate value's of its amount (every bit) and its unit codes, and each of the
    // field's descriptor, which is the reader's own.
    const bool kept = value && value != BlankValue;
    int64_t key = 0;
    if (kept) {
        if (type_ == Decimal || type_ == Units || type_ == Rate) {
            static_assert(sizeof(double) == sizeof key);
            std::memcpy(&key, value, sizeof key);
        } else {
            int32_t number = 0;
            std::memcpy(&number, value, sizeof number);
            key = type_ == Date ? int64_t(number) : int64_t(number) * 65536 + (*record.DurationUnitCell() & 0xFFFF);
        }
        if (type_ == Units || type_ == Rate) {
            // The amount is the key: the texts kept are those of one unit (and per unit), and a
            // value of other units starts the memo again (a column's values mostly share theirs).
            uint16_t codes[2] = {0, 0};
            std::memcpy(codes, static_cast<const char*>(value) + 8, type_ == Rate ? 4 : 2);
            const uint32_t units = uint32_t(codes[0]) << 16 | codes[1];
            if (units != keptUnits_) {
                valueTexts_ = ValueTextMemo();
                keptUnits_ = units;
            }
        }
        if (const std::optional<std::string_view> text = valueTexts_.Find(key)) {
            std::memcpy(out, text->data(), text->size());
            out[text->size()] = '\0';
            return text->size();
        }
    }
    const std::size_t length = std::size_t(WriteValueOfType(record, *descriptor_, type_, out, value) - out);
    if (kept)
        valueTexts_.Keep(key, std::string_view(out, length));
    return length;
}

std::size_t FieldTextReader::ReadTarget(DataRecord& target, char* out) const
{
    if (!targetClass_) {
        targetClass_ = &typeid(target);
        targetReader_ = std::make_shared<const FieldTextReader>(target, descriptor_->refField);
    }
    if (typeid(target) == *targetClass_)
        return targetReader_->Read(target, out);
    target.FieldText(descriptor_->refField, out, 0);
    return std::strlen(out);
}
