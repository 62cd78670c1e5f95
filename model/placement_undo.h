// An undo record that keeps an object taken out of its place (a task out of its project's
// orders, a project out of the open-project list) alive for as long as undo or redo can bring
// it back. It owns the object while the removal stands in the undo stack, or while an undone
// insertion stands in the redo stack, and frees it when it is discarded there; each Swap hands
// the ownership over.
#pragma once

#include <utility>

#include "core/undo_record.h"

// Traits: `Object`, `static void Free(Object*)` and `static constexpr const char* kName`.
template <class Traits>
class PlacementUndo final : public UndoRecord<PlacementUndo<Traits>> {
public:
    using Object = typename Traits::Object;

    PlacementUndo(Object* object, bool owns) : object_(object), owns_(owns) {}
    PlacementUndo(PlacementUndo&& other) noexcept
        : UndoRecord<PlacementUndo<Traits>>(std::move(other)), object_(other.object_),
          owns_(std::exchange(other.owns_, false))
    {}
    ~PlacementUndo() override
    {
        if (owns_)
            Traits::Free(object_);
    }
    bool Swap() override
    {
        owns_ = !owns_;
        return true;
    }
    const char* ClassName() const override { return Traits::kName; }

private:
    Object* object_;
    bool owns_;
};
