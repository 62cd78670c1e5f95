#include "resource/resource_key_lookup.h"

#include "core/undo_manager.h"
#include "model/data_record.h"
#include "model/record_string.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"

#include <cstring>

namespace {

// Whether a value a resource's field gives is one a given value can equal: not a value that
// is not available. (A computed value lives in the FieldValue: the caller keeps that alive
// while it reads the bytes.)
bool Comparable(const FieldValue& value)
{
    const void* held = value.Data();
    return held && held != UnavailableValue;
}

std::string HeldText(const FieldValue& value)
{
    const char* text = static_cast<const RecordString*>(value.Data())->Text();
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
        if (const FieldValue number = r->FieldValueOf(ResourceField::ResNumber); Comparable(number)) {
            int16_t held = 0;
            std::memcpy(&held, number.Data(), sizeof held);
            numbers_.try_emplace(held, r);
        }
        if (const FieldValue id = r->FieldValueOf(ResourceField::ResId); Comparable(id))
            ids_.try_emplace(HeldText(id), r);
        if (const FieldValue name = r->FieldValueOf(ResourceField::ResourceName); Comparable(name))
            names_.try_emplace(HeldText(name), r);
    }
    made_ = !walking;
    manager_ = manager;
    walkCount_ = walks;
}
