// Freeing of the objects that undo records own: a removed object stays alive, owned by its
// removal record, until the record is discarded. The code that hands an object over knows its
// type and passes the object's freer with it; the record keeps the freer and calls it.
#pragma once

// Frees one object of a known type; null for an object the record must never free (one
// owned through another list, or a plain node).
using ObjectFreer = void (*)(void* object);

// The freer of objects made with plain new as T.
template <class T>
void DeleteAs(void* object)
{
    delete static_cast<T*>(object);
}

// The freer of a plain block of the current free store (no destructor runs).
void FreePlainBlock(void* block);

// Frees the object through its freer. Does nothing for a null object or freer, and while the
// undo manager does not free owned objects.
void FreeOwnedObject(void* object, ObjectFreer freer);
