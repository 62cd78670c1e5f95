/*
 * Frees an object through the function stored with it, unless an existing undo manager declines;
 * with no manager the object is still freed.
 */
#include "core/owned_object.h"

#include "core/undo_manager.h"
#include "platform/freestore/free_store.h"

void FreePlainBlock(void* block) { FreeStore::Delete(block); }

void FreeOwnedObject(void* object, ObjectFreer freer)
{
    if (!object || !freer)
        return;
    if (UndoManager* manager = UndoManager::Instance(); manager && !manager->FreesOwnedObjects())
        return;
    freer(object);
}
