// The undo of a field edited as text, recorded by the record layer itself: the record knows
// its fields, their short names and its kind's refresh code, so the undo stack is handed a
// finished record and only keeps and swaps it.
//
// The seam for every edit of one field by text: RecordFieldEdit opens the edit's own group
// and records the field; an edit that joins a group already open records a PutUndo alone.
#pragma once

#include "core/undo_record.h"

#include <cstddef>
#include <cstdint>

class DataRecord;

// The edit of one field as text: the field's text at the time of recording. Undo and Redo put
// the saved text back through the record's own text operation, recording nothing while they
// do, and keep the text it replaced. A field whose edits are not undone (NoTextUndo) is left.
class PutUndo final : public UndoRecord<PutUndo> {
public:
    static constexpr std::size_t kTextChars = 256;

    PutUndo(DataRecord* record, uint16_t fieldId);
    PutUndo(PutUndo&& other) noexcept;

    bool Swap() override;
    bool IsPut() const override { return true; }
    const char* ClassName() const override { return "PutUndo"; }

    DataRecord* Record() const { return record_; }
    uint16_t FieldId() const { return fieldId_; }
    const char* Text() const { return text_; }

private:
    DataRecord* record_;
    uint16_t fieldId_;
    char text_[kTextChars + 1];
};

// The name of the group of an edit of the field: "Edit" and the field's short name.
void FieldEditGroupName(DataRecord& record, uint16_t fieldId, char* out, std::size_t size);
// The change code broadcast after an edit of the record, and after its Undo and Redo: the
// kind's refresh code, or the task-data code when the kind has none.
int16_t FieldEditChangeCode(const DataRecord& record);

// Opens the group of an edit of one field (FieldEditGroupName, FieldEditChangeCode) and records
// the field's present text. Nothing without an undo manager or a record.
void RecordFieldEdit(DataRecord* record, uint16_t fieldId);
