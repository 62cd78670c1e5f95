/*
 * Keeps undo records of differing sizes in linked pages that can be popped at both ends. Each slot
 * ends in a two-byte trailer holding the slot's size, so walks from the newest end step down by
 * trailers, while the oldest end advances by the record's own Size. A page is freed as soon as it
 * empties, so pages exist only while there are records.
 */
#include "core/undo_stack.h"

#include "core/private_heaps.h"

#include <cstring>

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);

UndoPage* NewPage(UndoPage* older)
{
    void* block = GeneralHeap().Allocate(sizeof(UndoPage));
    if (!block)
        return nullptr;
    auto* page = ::new (block) UndoPage;
    page->start = page->data;
    page->fill = page->data;
    page->older = older;
    return page;
}

void FreePage(UndoPage* page)
{
    page->~UndoPage();
    GeneralHeap().Release(page);
}

}  // namespace

// Room for the record and its trailer, rounded up to keep the next record aligned: with an
// alignment of 16, 46 bytes take a slot of 48 and 47 bytes one of 64.
std::size_t UndoStack::SlotSize(std::size_t recordSize) { return (recordSize + 2 + kAlign - 1) / kAlign * kAlign; }

uint16_t UndoStack::TrailerBelow(const unsigned char* end)
{
    uint16_t slot = 0;
    std::memcpy(&slot, end - 2, sizeof slot);
    return slot;
}

UndoStack::~UndoStack()
{
    while (!IsEmpty())
        PopNewest(true);
}

void* UndoStack::Allocate(std::size_t size)
{
    const std::size_t slot = SlotSize(size);
    // Refused before a page is made, since in an empty page Newest would read a trailer that is
    // not there.
    if (slot > UndoPage::kDataBytes || slot > UINT16_MAX)
        return nullptr;
    if (!top_) {
        top_ = bottom_ = NewPage(nullptr);
        if (!top_)
            return nullptr;
    }
    if (std::size_t(top_->data + UndoPage::kDataBytes - top_->fill) < slot) {
        UndoPage* page = NewPage(top_);
        if (!page)
            return nullptr;
        top_ = page;
    }
    unsigned char* record = top_->fill;
    const uint16_t trailer = uint16_t(slot);
    std::memcpy(record + slot - 2, &trailer, sizeof trailer);
    // From here on Newest returns this storage, though the caller has yet to build the record in
    // it.
    top_->fill = record + slot;
    return record;
}

TUndo* UndoStack::Newest() const
{
    if (!top_)
        return nullptr;
    return reinterpret_cast<TUndo*>(top_->fill - TrailerBelow(top_->fill));
}

TUndo* UndoStack::Oldest() const
{
    if (!bottom_)
        return nullptr;
    return reinterpret_cast<TUndo*>(bottom_->start);
}

void UndoStack::PopNewest(bool destroy)
{
    TUndo* record = Newest();
    if (!record)
        return;
    if (destroy)
        record->~TUndo();
    top_->fill = reinterpret_cast<unsigned char*>(record);
    FreeEmptyTop();
}

void UndoStack::PopOldest(bool destroy)
{
    TUndo* record = Oldest();
    if (!record)
        return;
    // Size is virtual, so it is read before the destructor runs; it must match the size given to
    // Allocate, or start would miss the next record.
    const std::size_t slot = SlotSize(record->Size());
    if (destroy)
        record->~TUndo();
    bottom_->start += slot;
    FreeEmptyBottom();
}

void UndoStack::FreeEmptyTop()
{
    // Compared with start, not data, because PopOldest may have moved start up in this same page.
    if (top_->fill != top_->start)
        return;
    UndoPage* emptied = top_;
    top_ = emptied->older;
    if (!top_)
        bottom_ = nullptr;
    FreePage(emptied);
}

void UndoStack::FreeEmptyBottom()
{
    if (bottom_->fill != bottom_->start)
        return;
    UndoPage* emptied = bottom_;
    if (emptied == top_) {
        top_ = bottom_ = nullptr;
    } else {
        // Pages link only to older ones, so the page above is searched for from the top.
        UndoPage* above = top_;
        while (above->older != emptied)
            above = above->older;
        above->older = nullptr;
        bottom_ = above;
    }
    FreePage(emptied);
}

TUndo* UndoStack::NewestSeparator() const
{
    for (UndoPage* page = top_; page; page = page->older) {
        for (unsigned char* end = page->fill; end != page->start;) {
            end -= TrailerBelow(end);
            auto* record = reinterpret_cast<TUndo*>(end);
            if (record->IsSeparator())
                return record;
        }
    }
    return nullptr;
}

std::size_t UndoStack::RecordCount() const
{
    std::size_t count = 0;
    for (UndoPage* page = top_; page; page = page->older)
        for (unsigned char* end = page->fill; end != page->start; end -= TrailerBelow(end))
            ++count;
    return count;
}

std::size_t UndoStack::PageCount() const
{
    std::size_t count = 0;
    for (UndoPage* page = top_; page; page = page->older)
        ++count;
    return count;
}
