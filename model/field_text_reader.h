// FieldTextReader: the text of one field, read from record after record of one kind, with
// what the field's text needs looked up once: its descriptor, its type, and where its value
// comes from (the place it is stored at, or the handler that gives it). A run that reads the
// same fields of many records (an export) keeps one reader per field, for that run only: a
// date, duration, decimal, units or rate field's reader keeps the text of each value it made
// (those of one unit at a time for units and rates), and every reader the text of a value that
// cannot be given, which the date and duration preferences, the unit letters and the decimal
// separator make and which cannot change during the run. A reference's text is the text of the
// field it names of the record it leads to, read by a reader of that record's kind learnt from
// the first one (references lead to model records, which show their fields through
// DataRecord::FieldText; a record of another class than the first is asked for its text).
#pragma once

#include "calendar/value_text_memo.h"
#include "model/data_record.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

class FieldTextReader {
public:
    // Learns the field index of the records of sample's kind. The reader serves records of
    // that kind that show their fields through DataRecord::FieldText, for as long as the
    // kind's field table stands unchanged.
    FieldTextReader(const DataRecord& sample, int16_t index);

    // The field's text of the record (summary mode 0) into out (kFieldTextBuffer bytes): the
    // text DataRecord::FieldText makes. Answers its length.
    std::size_t Read(DataRecord& record, char* out) const { return Read(record, record.IsTemplatePrototype(), out); }
    // The same for a caller that reads many fields of one record and asked once whether it is
    // its kind's template prototype (whose fields read empty).
    std::size_t Read(DataRecord& record, bool templatePrototype, char* out) const;
    // Whether every text it reads is a number without blanks or tabs around it, or empty (a
    // field of an integer or decimal type read where it is stored or by its descriptor).
    bool ReadsBareNumbers() const
    {
        return (route_ == Route::Stored || route_ == Route::Value) &&
               (type_ == Integer || type_ == Long || type_ == Decimal);
    }

private:
    // The field's value as FieldValueBy gives it: from its value handler straight, when that
    // is all the descriptor has to give it.
    FieldValue ValueOf(DataRecord& record) const
    {
        return handler_ ? handler_(record) : record.FieldValueBy(*descriptor_, index_);
    }
    // The text of a value read by the descriptor into out: its length.
    std::size_t WriteValue(DataRecord& record, const void* value, char* out) const;
    // The text of the referenced field of the record a reference leads to: its length.
    std::size_t ReadTarget(DataRecord& target, char* out) const;

    // How the value is had: through FieldText itself (lists and pairs, whose texts are those
    // of other records), read where it is stored, asked of the record by the field's
    // descriptor (handlers, formulas, filters), or read from the record a reference leads to.
    enum class Route : uint8_t { FieldText, Stored, Value, Reference };

    int16_t index_;
    Route route_ = Route::FieldText;
    const FieldDescriptor* descriptor_ = nullptr;
    int16_t type_ = 0;
    FieldLocator locator_ = nullptr;
    FieldValueHandler handler_ = nullptr;                 // a descriptor whose one way to a value it is
    mutable ValueTextMemo valueTexts_;                    // of a Date, Duration, Decimal, Units or Rate field
    mutable uint32_t keptUnits_ = 0;                      // the unit codes of the Units or Rate texts kept
    mutable std::optional<std::string> unavailableText_;  // of a value that cannot be given
    // A reference's: the reader of the referenced field and the class of record it reads.
    mutable std::shared_ptr<const FieldTextReader> targetReader_;
    mutable const std::type_info* targetClass_ = nullptr;
};
