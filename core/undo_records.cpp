/*
 * Records that save old state when built and exchange it with the live state in Swap, so the same
 * record serves undo and then redo. A separator only carries a group's name and change code. The
 * heap block of a larger data record passes on with the move, so just one record frees it.
 */
#include "core/undo_records.h"

#include "core/private_heaps.h"
#include "core/res_message.h"
#include "core/undo_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Text beyond the given number of characters is cut off; a null source gives an empty text.
void CopyText(char* to, std::size_t chars, const char* from) { std::snprintf(to, chars + 1, "%s", from ? from : ""); }

void AdvanceGroupSerial()
{
    if (UndoManager* manager = UndoManager::Instance())
        manager->NextGroupSerial();
}

}  // namespace

// ---- SeparatorUndo ----

SeparatorUndo::SeparatorUndo(const char* name, int16_t changeCode) : changeCode_(changeCode)
{
    CopyText(name_, kNameChars, name);
    AdvanceGroupSerial();
}

SeparatorUndo::SeparatorUndo(uint16_t nameId, int16_t changeCode) : changeCode_(changeCode)
{
    LoadResString(nameId, name_, int16_t(sizeof name_));
    AdvanceGroupSerial();
}

// A move between stacks opens no new group, so unlike the other constructors this one leaves the
// group serial alone.
SeparatorUndo::SeparatorUndo(SeparatorUndo&& other) noexcept
    : UndoRecord(std::move(other)), changeCode_(other.changeCode_)
{
    std::memcpy(name_, other.name_, sizeof name_);
}

// ---- DataUndo ----

DataUndo::DataUndo(void* address, uint16_t size) : address_(static_cast<unsigned char*>(address)), size_(size)
{
    unsigned char* saved = inline_;
    if (size_ > kInlineBytes) {
        // Eight bytes still fit inline, nine need a block; when it is null nothing is copied and
        // IsComplete answers false.
        block_ = static_cast<unsigned char*>(GeneralHeap().Allocate(size_));
        saved = block_;
    }
    if (saved)
        std::memcpy(saved, address_, size_);
}

DataUndo::DataUndo(DataUndo&& other) noexcept
    : UndoRecord(std::move(other)), address_(other.address_), size_(other.size_),
      block_(std::exchange(other.block_, nullptr))
{
    std::memcpy(inline_, other.inline_, sizeof inline_);
}

DataUndo::~DataUndo()
{
    if (block_)
        GeneralHeap().Release(block_);
}

bool DataUndo::Swap()
{
    unsigned char* saved = SavedInline() ? inline_ : block_;
    if (saved)
        std::swap_ranges(saved, saved + size_, address_);
    return true;
}

// ---- DirtyUndo ----

DirtyUndo::DirtyUndo(void* object, ChangedMarkSetter setMark) : object_(object), setMark_(setMark) {}

bool DirtyUndo::Swap()
{
    if (setMark_)
        setMark_(object_);
    return true;
}

// ---- StringUndo ----

StringUndo::StringUndo(String* target) : copy_(*target), target_(target), complete_(copy_.Length() == target->Length())
{}

bool StringUndo::Swap()
{
    String previous(*target_);
    *target_ = copy_;
    copy_ = previous;
    return true;
}
