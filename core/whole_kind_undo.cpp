/*
 * Saves one field of many records in a single heap block and later exchanges or restores the
 * values. The base class owns the block and does the slot arithmetic; the derived constructors
 * fill the slots and their Swap methods read them back. No records or a failed allocation leave
 * block_ null, so it must be tested before a slot is touched.
 */
#include "core/whole_kind_undo.h"

#include "core/private_heaps.h"
#include "core/string.h"
#include "core/undo_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

uint16_t KeptCount(std::size_t records) { return uint16_t(std::min<std::size_t>(records, UINT16_MAX)); }

uint16_t LongestText(std::span<String* const> texts)
{
    // Only the texts that will get a slot are measured; no texts at all give 0.
    int16_t longest = 0;
    for (std::size_t i = 0; i < KeptCount(texts.size()); ++i)
        longest = std::max(longest, texts[i]->Length());
    return uint16_t(longest);
}

}  // namespace

// ---- BaseAllObjectsUndo ----

BaseAllObjectsUndo::BaseAllObjectsUndo(std::size_t records, uint16_t fieldSize)
    : fieldSize_(fieldSize), count_(KeptCount(records))
{
    if (count_ > 0)
        block_ =
            static_cast<unsigned char*>(GeneralHeap().Allocate(std::size_t(count_) * (sizeof(void*) + fieldSize_)));
}

// The block changes hands: other keeps a null block_, so its destructor does not release the
// memory this record now uses.
BaseAllObjectsUndo::BaseAllObjectsUndo(BaseAllObjectsUndo&& other) noexcept
    : TUndo(std::move(other)), fieldSize_(other.fieldSize_), count_(other.count_),
      block_(std::exchange(other.block_, nullptr))
{}

BaseAllObjectsUndo::~BaseAllObjectsUndo()
{
    if (block_)
        GeneralHeap().Release(block_);
}

unsigned char* BaseAllObjectsUndo::Slot(uint16_t index) const
{
    // With 8-byte pointers and a 2-byte field a slot takes 10 bytes, so slot 3 starts at byte 30.
    return block_ + std::size_t(index) * (sizeof(void*) + fieldSize_);
}

void BaseAllObjectsUndo::KeepField(uint16_t index, void* field) const
{
    // Slots are packed without padding, so the pointer may stand at an unaligned address, where
    // memcpy is valid and a direct store is not.
    std::memcpy(Slot(index), &field, sizeof field);
}

void* BaseAllObjectsUndo::FieldAt(uint16_t index) const
{
    void* field = nullptr;
    std::memcpy(&field, Slot(index), sizeof field);
    return field;
}

unsigned char* BaseAllObjectsUndo::SavedValue(uint16_t index) const { return Slot(index) + sizeof(void*); }

// ---- FieldBytesUndo ----

FieldBytesUndo::FieldBytesUndo(std::span<void* const> fields, uint16_t fieldSize)
    : BaseAllObjectsUndo(fields.size(), fieldSize)
{
    if (!block_)
        return;
    for (uint16_t index = 0; index < count_; ++index) {
        KeepField(index, fields[index]);
        std::memcpy(SavedValue(index), fields[index], fieldSize_);
    }
}

bool FieldBytesUndo::Swap()
{
    if (!block_)
        return true;
    for (uint16_t index = 0; index < count_; ++index) {
        auto* field = static_cast<unsigned char*>(FieldAt(index));
        // Afterwards the block holds the values just replaced, so a second call puts them back.
        std::swap_ranges(field, field + fieldSize_, SavedValue(index));
    }
    return true;
}

// ---- AllStringsUndo ----

AllStringsUndo::AllStringsUndo(std::span<String* const> texts)
    : UndoRecord(texts.size(), uint16_t(LongestText(texts) + 1))
{
    if (!block_)
        return;
    for (uint16_t index = 0; index < count_; ++index) {
        KeepField(index, texts[index]);
        // The extra byte is the terminating zero, which lets SavedText hand out the slot as a C
        // string.
        std::memcpy(SavedValue(index), texts[index]->Text(), std::size_t(texts[index]->Length()) + 1);
    }
}

const char* AllStringsUndo::SavedText(uint16_t index) const
{
    return block_ && index < count_ ? reinterpret_cast<const char*>(SavedValue(index)) : "";
}

bool AllStringsUndo::Swap()
{
    if (!block_)
        return false;
    std::vector<String*> texts(count_);
    for (uint16_t index = 0; index < count_; ++index)
        texts[index] = static_cast<String*>(FieldAt(index));
    // This must come before the assignments below, since the new record copies the texts as they
    // are now.
    RecordUndo<AllStringsUndo>(std::span<String* const>(texts));
    for (uint16_t index = 0; index < count_; ++index)
        *texts[index] = SavedText(index);
    return false;
}
