// Whole-kind undo records: one field of every record of a kind, saved in one block.
//
// The record layer walks the records of the kind and hands each record's field, reached
// through the field's accessor: its address, or for a text field the String itself. Each slot
// of the block keeps the handed field with its saved value, so Undo and Redo exchange every
// field at its own place whatever the present order of the records. Recording the active
// project before them is the record layer's part as well (model/whole_kind_undo_recorder.h).
#pragma once

#include "core/undo_record.h"

#include <cstddef>
#include <cstdint>
#include <span>

class String;

class BaseAllObjectsUndo : public TUndo {
public:
    ~BaseAllObjectsUndo() override;
    bool IsComplete() const override { return count_ == 0 || block_ != nullptr; }

    uint16_t RecordCount() const { return count_; }
    // Bytes saved for each record: the field's size, or for texts one more than the longest.
    uint16_t FieldSize() const { return fieldSize_; }

protected:
    // records: how many fields are handed (at most 65535 are kept).
    BaseAllObjectsUndo(std::size_t records, uint16_t fieldSize);
    BaseAllObjectsUndo(BaseAllObjectsUndo&& other) noexcept;

    // A slot is the field's place followed by its saved value.
    void KeepField(uint16_t index, void* field) const;
    void* FieldAt(uint16_t index) const;
    unsigned char* SavedValue(uint16_t index) const;

    uint16_t fieldSize_;
    uint16_t count_;
    unsigned char* block_ = nullptr;

private:
    unsigned char* Slot(uint16_t index) const;
};

// The bytes of one field (2 or 4, as a rule) of every record handed, exchanged on Undo and Redo.
class FieldBytesUndo : public BaseAllObjectsUndo {
public:
    FieldBytesUndo(std::span<void* const> fields, uint16_t fieldSize);
    FieldBytesUndo(FieldBytesUndo&&) noexcept = default;

    bool Swap() override;
};

// A field of every record of a kind (renumbering, outline levels).
class AllObjectsUndo final : public UndoRecord<AllObjectsUndo, FieldBytesUndo> {
public:
    using UndoRecord::UndoRecord;
    const char* ClassName() const override { return "AllObjectsUndo"; }
};

// The list link of every record, so that a re-sort is taken back whatever the present order is.
class ListOrderUndo final : public UndoRecord<ListOrderUndo, FieldBytesUndo> {
public:
    using UndoRecord::UndoRecord;
    const char* ClassName() const override { return "ListOrderUndo"; }
};

// A String field of every record: each text in a slot one longer than the longest text.
class AllStringsUndo final : public UndoRecord<AllStringsUndo, BaseAllObjectsUndo> {
public:
    explicit AllStringsUndo(std::span<String* const> texts);
    AllStringsUndo(AllStringsUndo&&) noexcept = default;

    // Pushes a record of the present texts (when recording), then puts the saved texts back.
    bool Swap() override;
    const char* ClassName() const override { return "AllStringsUndo"; }

    const char* SavedText(uint16_t index) const;
};
