/*
 * Undoes and redoes adding an object to a collection or removing it, through two records that
 * replace each other and pass the object's ownership along.
 */
#include "core/list_undo.h"

BI_IListUndo::BI_IListUndo(ObjectCollection* collection, void* object, ObjectFreer freer)
    : collection_(collection), object_(object), freer_(freer)
{}

BI_IListUndo::BI_IListUndo(BI_IListUndo&& other) noexcept
    : UndoRecord(std::move(other)), collection_(other.collection_), object_(std::exchange(other.object_, nullptr)),
      freer_(other.freer_)
{}

BI_IListUndo::~BI_IListUndo() { FreeOwnedObject(object_, freer_); }

bool BI_IListUndo::Swap()
{
    // Emptied first, so that this record's destructor cannot free an object the collection holds
    // again.
    void* object = std::exchange(object_, nullptr);
    collection_->Add(object);
    RecordUndo<BI_IListInsertUndo>(collection_, object, freer_);
    return false;
}

BI_IListInsertUndo::BI_IListInsertUndo(ObjectCollection* collection, void* object, ObjectFreer freer)
    : collection_(collection), object_(object), freer_(freer)
{}

bool BI_IListInsertUndo::Swap()
{
    collection_->Detach(object_);
    // When no removal record is made to own the detached object, it is freed here.
    if (!RecordUndo<BI_IListUndo>(collection_, object_, freer_))
        FreeOwnedObject(object_, freer_);
    return false;
}
