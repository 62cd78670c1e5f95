// FieldTextReader: the text of one field, read from record after record of one kind, with
// what the field's text needs looked up once: its descriptor, its type, and where its value
// comes from (the place it is stored at, or the handler that gives it). A run that reads the
// same fields of many records (an export) keeps one reader per field, for that run only: a
// date or duration field's reader keeps the text of each value it made, which the date and
// duration preferences make and which cannot change during the run.
#pragma once

#include "calendar/value_text_memo.h"
#include "model/data_record.h"

#include <cstddef>
#include <cstdint>

class FieldTextReader {
public:
    // Learns the field index of the records of sample's kind. The reader serves records of
    // that kind that show their fields through DataRecord::FieldText, for as long as the
    // kind's field table stands unchanged.
    FieldTextReader(const DataRecord& sample, int16_t index);

    // The field's text of the record (summary mode 0) into out (kFieldTextBuffer bytes): the
    // text DataRecord::FieldText makes. Answers its length.
    std::size_t Read(DataRecord& record, char* out) const;

private:
    // The text of a value read by the descriptor into out: its length.
    std::size_t WriteValue(DataRecord& record, const void* value, char* out) const;

    // How the value is had: through FieldText itself (references and lists, whose texts are
    // those of other records), read where it is stored, or asked of the record by the
    // field's descriptor (handlers, formulas, filters).
    enum class Route : uint8_t { FieldText, Stored, Value };

    int16_t index_;
    Route route_ = Route::FieldText;
    const FieldDescriptor* descriptor_ = nullptr;
    int16_t type_ = 0;
    FieldLocator locator_ = nullptr;
    mutable ValueTextMemo valueTexts_;  // of a Date or Duration field
};
