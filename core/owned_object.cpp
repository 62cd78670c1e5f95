#include "core/owned_object.h"

#include "core/undo_manager.h"
#include "model/services/model_services.h"
#include "platform/freestore/free_store.h"
#include "resource/services/resource_services.h"

namespace {

void (*calendarFreer)(void*) = nullptr;

template <class T>
void Call(void (*freer)(T*), void* object)
{
    if (freer)
        freer(static_cast<T*>(object));
}

}  // namespace

void SetCalendarFreer(void (*freer)(void* calendar)) { calendarFreer = freer; }

void FreeOwnedObject(void* object, int16_t ownerType)
{
    if (!object)
        return;
    if (UndoManager* manager = UndoManager::Instance(); manager && !manager->FreesOwnedObjects())
        return;
    const ModelServices& model = GetModelServices();
    const ResourceServices& resources = GetResourceServices();
    switch (ownerType) {
    case kOwnsTask:
        Call(model.deleteTask, object);
        break;
    case kOwnsResource:
        Call(resources.freeResource, object);
        break;
    case kOwnsProject:
        Call(model.deleteProject, object);
        break;
    case kOwnsLink:
        Call(model.deleteLink, object);
        break;
    case kOwnsAssignment:
        Call(resources.deleteAssignment, object);
        break;
    case kOwnsDistributionSegment:
        Call(resources.deleteDistributionSegment, object);
        break;
    case kOwnsGroupMember:
        Call(model.freeGroupMember, object);
        break;
    case kOwnsPlainBlock:
        FreeStore::Delete(object);
        break;
    case kOwnsCalendar:
        Call(calendarFreer, object);
        break;
    default:
        break;
    }
}
