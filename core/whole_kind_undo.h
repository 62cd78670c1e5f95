// Whole-kind undo records: one field of every record of a kind, saved in one block.
//
// The records of a kind are walked in list order from the kind's prototype (model
// services); the field is addressed by its place inside a record, taken from the field's
// address inside the prototype, so every record of the kind must share the prototype's
// class layout. Each Record... function first records the open-project list's active
// project, so that Undo also brings back the project that was active.
#pragma once

#include "core/undo_record.h"

#include <cstddef>
#include <cstdint>

class DataRecord;

class BaseAllObjectsUndo : public TUndo {
public:
    ~BaseAllObjectsUndo() override;
    bool IsComplete() const override { return count_ == 0 || block_ != nullptr; }

    uint16_t RecordCount() const { return count_; }
    uint16_t FieldSize() const { return fieldSize_; }
    uint16_t FieldOffset() const { return fieldOffset_; }

protected:
    // slotSize: bytes kept per record in the saved block.
    BaseAllObjectsUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize, uint16_t slotSize);
    BaseAllObjectsUndo(BaseAllObjectsUndo&& other) noexcept;

    unsigned char* FieldOf(DataRecord* record) const;
    unsigned char* Slot(uint16_t index) const { return block_ + std::size_t(index) * slotSize_; }

    DataRecord* prototype_;
    uint16_t fieldSize_;
    uint16_t count_;
    unsigned char* block_ = nullptr;
    uint16_t fieldOffset_;
    uint16_t slotSize_;
};

// The field (2 or 4 bytes, as a rule) of every record, in list order.
class AllObjectsUndo final : public UndoRecord<AllObjectsUndo, BaseAllObjectsUndo> {
public:
    AllObjectsUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize);
    AllObjectsUndo(AllObjectsUndo&&) noexcept = default;

    bool Swap() override;
    const char* ClassName() const override { return "AllObjectsUndo"; }
};

// Each record's pointer with its field (the list link), so that a re-sort is taken back
// whatever the present order is.
class ListOrderUndo final : public UndoRecord<ListOrderUndo, BaseAllObjectsUndo> {
public:
    ListOrderUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize);
    ListOrderUndo(ListOrderUndo&&) noexcept = default;

    bool Swap() override;
    const char* ClassName() const override { return "ListOrderUndo"; }
};

// A String field of every record: each text in a slot one longer than the longest text.
class AllStringsUndo final : public UndoRecord<AllStringsUndo, BaseAllObjectsUndo> {
public:
    AllStringsUndo(DataRecord* prototype, const void* fieldInPrototype);
    AllStringsUndo(AllStringsUndo&&) noexcept = default;

    // Pushes a record of the present texts (when recording), then puts the saved texts back.
    bool Swap() override;
    const char* ClassName() const override { return "AllStringsUndo"; }

    const char* SavedText(uint16_t index) const;
};

void RecordAllObjectsUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize);
void RecordListOrderUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize);
void RecordAllStringsUndo(DataRecord* prototype, const void* fieldInPrototype);
