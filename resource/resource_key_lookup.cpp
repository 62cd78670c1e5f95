#include "resource/resource_key_lookup.h"

#include "core/undo_manager.h"
#include "model/data_record.h"
#include "model/record_string.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"

#include <cstring>

namespace {

// The value a resource's field holds, as the field comparison reads it; null for a value
// that equals no given one (none stored, or not available).
const void* HeldValue(Resource& resource, int16_t field)
{
    const void* held = resource.FieldValueOf(field).Data();
    return held == UnavailableValue ? nullptr : held;
}

std::string HeldText(const void* held)
{
    const char* text = static_cast<const RecordString*>(held)->Text();
    return text ? text : "";
}

template <class Key>
std::optional<Resource*> Found(const std::unordered_map<Key, Resource*>& map, const Key& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

std::optional<Resource*> ResourceKeyLookup::Find(Resource* first, int16_t field, const void* value)
{
    if (field != ResourceField::ResNumber && field != ResourceField::ResId && field != ResourceField::ResourceName)
        return std::nullopt;
    if (!value || value == UnavailableValue || value == BlankValue)
        return std::nullopt;
    MakeCurrent(first);
    if (field == ResourceField::ResNumber) {
        int16_t number = 0;
        std::memcpy(&number, value, sizeof number);
        return Found(numbers_, number);
    }
    const std::string text = static_cast<const char*>(value);
    return Found(field == ResourceField::ResId ? ids_ : names_, text);
}

void ResourceKeyLookup::Forget()
{
    made_ = false;
    numbers_.clear();
    ids_.clear();
    names_.clear();
}

void ResourceKeyLookup::MakeCurrent(Resource* first)
{
    const UndoManager* manager = UndoManager::Instance();
    const uint32_t walks = manager ? manager->WalkCount() : 0;
    const bool walking =
        manager && (manager->GetMode() == UndoManager::kUndoing || manager->GetMode() == UndoManager::kRedoing);
    if (made_ && !walking && manager == manager_ && walks == walkCount_)
        return;
    Forget();
    // The first holder of each value stays: the walk it stands for stops there.
    for (Resource* r = first; r; r = r->NextInList()) {
        if (const void* held = HeldValue(*r, ResourceField::ResNumber)) {
            int16_t number = 0;
            std::memcpy(&number, held, sizeof number);
            numbers_.try_emplace(number, r);
        }
        if (const void* held = HeldValue(*r, ResourceField::ResId))
            ids_.try_emplace(HeldText(held), r);
        if (const void* held = HeldValue(*r, ResourceField::ResourceName))
            names_.try_emplace(HeldText(held), r);
    }
    made_ = !walking;
    manager_ = manager;
    walkCount_ = walks;
}
