// TUndo, the base of every undo record, and the small template that gives each record kind
// its size and its move into another stack.
//
// Records live inside the pages of the undo manager's stacks (see UndoStack). When Undo or
// Redo keeps a record, the record is moved into the other stack with its move constructor;
// the moved-from record is left owning nothing and is then destroyed in place.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

class TUndo {
public:
    TUndo() = default;
    TUndo(const TUndo&) = delete;
    TUndo& operator=(const TUndo&) = delete;

    // Exchanges the live state with the saved state. True keeps the record (Undo and Redo
    // move it to the other stack); false means the record is spent and is destroyed.
    virtual bool Swap() { return false; }
    // Releases what the record owns; its storage belongs to a stack page.
    virtual ~TUndo() = default;
    virtual bool IsSeparator() const { return false; }
    virtual bool IsPut() const { return false; }
    virtual const char* ClassName() const { return "TUndo"; }
    virtual uint16_t Size() const = 0;

    // Move-constructs this record into storage of Size() bytes and returns the new record.
    virtual TUndo* MoveTo(void* storage) = 0;
    // False when the record could not save what it needs (a block of its own was not to be
    // had); the undo manager then drops the record and the history it belonged to.
    virtual bool IsComplete() const { return true; }

protected:
    TUndo(TUndo&&) noexcept {}
};

// Gives a record class D (derived from Base) its Size and MoveTo.
template <class D, class Base = TUndo>
class UndoRecord : public Base {
public:
    using Base::Base;

    uint16_t Size() const override { return uint16_t(sizeof(D)); }
    TUndo* MoveTo(void* storage) override { return ::new (storage) D(std::move(static_cast<D&>(*this))); }
};
