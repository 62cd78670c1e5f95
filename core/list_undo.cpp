#include "core/list_undo.h"

BI_IListUndo::BI_IListUndo(ObjectCollection* collection, void* object, int16_t ownerType)
    : collection_(collection), object_(object), ownerType_(ownerType)
{}

BI_IListUndo::BI_IListUndo(BI_IListUndo&& other) noexcept
    : UndoRecord(std::move(other)), collection_(other.collection_), object_(std::exchange(other.object_, nullptr)),
      ownerType_(other.ownerType_)
{}

BI_IListUndo::~BI_IListUndo() { FreeOwnedObject(object_, ownerType_); }

bool BI_IListUndo::Swap()
{
    void* object = std::exchange(object_, nullptr);
    collection_->Add(object);
    RecordUndo<BI_IListInsertUndo>(collection_, object, ownerType_);
    return false;
}

BI_IListInsertUndo::BI_IListInsertUndo(ObjectCollection* collection, void* object, int16_t ownerType)
    : collection_(collection), object_(object), ownerType_(ownerType)
{}

bool BI_IListInsertUndo::Swap()
{
    collection_->Detach(object_);
    if (!RecordUndo<BI_IListUndo>(collection_, object_, ownerType_))
        FreeOwnedObject(object_, ownerType_);
    return false;
}
