// One stack of undo records, kept in pages of 4096 bytes from the general heap.
//
// A record of size n takes a slot of n + 2 bytes rounded up to the strictest alignment; the
// last two bytes of the slot hold the slot size, so that the newest record of a page is
// found from the page's fill pointer. A record always stands whole in one page. Pages are
// linked from the newest (top) to the oldest (bottom); a page left empty is freed at once.
#pragma once

#include "core/undo_record.h"

#include <cstddef>
#include <cstdint>

struct UndoPage {
    static constexpr std::size_t kDataBytes = 4096;

    alignas(std::max_align_t) unsigned char data[kDataBytes];
    unsigned char* start;  // first live byte (the oldest record of the page)
    unsigned char* fill;   // just behind the newest record
    UndoPage* older;       // the previous, older page; null for the oldest
};

class UndoStack {
public:
    UndoStack() = default;
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;
    // Destroys every record that is left and frees the pages.
    ~UndoStack();

    // Storage for a record of size bytes on top of the stack, or null when no page can be
    // had (pages are taken without calling the low-memory handlers) or the record is larger
    // than a page.
    void* Allocate(std::size_t size);

    bool IsEmpty() const { return top_ == nullptr; }
    TUndo* Newest() const;
    TUndo* Oldest() const;
    // Removes the newest or the oldest record; with destroy, its destructor runs first.
    void PopNewest(bool destroy);
    void PopOldest(bool destroy);

    // The newest record answering IsSeparator, walking down through the pages; null if none.
    TUndo* NewestSeparator() const;
    // Number of records and of pages (for the Edit menu and the tests).
    std::size_t RecordCount() const;
    std::size_t PageCount() const;

    static std::size_t SlotSize(std::size_t recordSize);

private:
    static uint16_t TrailerBelow(const unsigned char* end);
    void FreeEmptyTop();
    void FreeEmptyBottom();

    UndoPage* top_ = nullptr;
    UndoPage* bottom_ = nullptr;
};
