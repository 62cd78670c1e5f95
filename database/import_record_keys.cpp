/*
 * Answers key lookups for one list of tasks or resources from maps instead of a walk. Make walks
 * the list once and Count enters each record; afterwards Find reads the maps, and Refresh moves a
 * record whose texts have changed. The entry kept per record holds the texts it was counted under,
 * so that exactly those can be taken out again. The two listing structs supply the walk, the count
 * and the fields that can be indexed, which lets one template serve both lists.
 */
#include "database/import_record_keys.h"

#include "model/data_record.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

#include <algorithm>

namespace {

// The number and ID fields of both lists: Task# and Task ID, Res# and Res ID.
constexpr int16_t kNumberField = 0;
constexpr int16_t kIdField = 1;
// Count and Refresh read both kinds of record through these two constants, so the field numbers
// have to agree.
static_assert(TaskField::TaskNumber == kNumberField && TaskField::TaskId == kIdField);
static_assert(ResourceField::ResNumber == kNumberField && ResourceField::ResId == kIdField);

// The text as CompareNoCase sees it: ASCII letters in one case (into folded).
void Fold(const char* text, std::string& folded)
{
    // A null text becomes an empty one. "Pump a1" folds to "PUMP A1"; bytes outside a to z stay as
    // they are.
    folded.assign(text ? text : "");
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}

// Empty texts are not counted, so records without an ID do not clash with each other.
void Add(TextIndex<int32_t>& counts, const std::string& text)
{
    if (!text.empty())
        ++counts.Of(text);
}

void Drop(TextIndex<int32_t>& counts, const std::string& text)
{
    if (text.empty())
        return;
    // The entry stays at zero once its last holder is gone, which is why EmptyWhenHeld tests the
    // value and not just the presence.
    if (auto* held = counts.Find(text); held && held->value > 0)
        --held->value;
}

// Empties the text when a record holds it (an empty text is held by none).
void EmptyWhenHeld(const TextIndex<int32_t>& counts, std::string* text)
{
    if (!text || text->empty())
        return;
    if (const auto* held = counts.Find(*text); held && held->value > 0)
        text->clear();
}

}  // namespace

Task* TaskKeyListing::First(Project& project) { return project.firstSheet; }
Task* TaskKeyListing::Next(Task& task) { return task.nextInSheet; }
std::size_t TaskKeyListing::Count(const Project& project)
{
    // A negative count cast to size_t would become a huge number and never match the entries.
    return std::size_t(project.taskCount < 0 ? 0 : project.taskCount);
}
bool TaskKeyListing::Indexes(int16_t keyField)
{
    return keyField == TaskField::TaskNumber || keyField == TaskField::TaskId || keyField == TaskField::TaskName;
}

Resource* ResourceKeyListing::First(ResourceTable& table) { return table.FirstInList(); }
Resource* ResourceKeyListing::Next(Resource& resource) { return resource.NextInList(); }
std::size_t ResourceKeyListing::Count(const ResourceTable& table)
{
    return std::size_t(table.ResourceCount() < 0 ? 0 : table.ResourceCount());
}
bool ResourceKeyListing::Indexes(int16_t keyField)
{
    return keyField == ResourceField::ResNumber || keyField == ResourceField::ResId ||
           keyField == ResourceField::ResourceName;
}

template <class Listing>
ImportRecordKeys<Listing>::ImportRecordKeys(Owner& owner, int16_t keyField) : owner_(owner), keyField_(keyField)
{
    Make();
}

// Runs from the constructor and again from Find. Orders restart at 0 and follow the list.
template <class Listing>
void ImportRecordKeys<Listing>::Make()
{
    entries_.clear();
    keys_.Clear();
    numbers_.Clear();
    ids_.Clear();
    nextOrder_ = 0;
    for (Record* r = Listing::First(owner_); r; r = Listing::Next(*r))
        Count(*r, nextOrder_++);
}

// The number and ID are stored before the key is read, because KeyText may take the key from the
// entry. An empty key is indexed like any other.
template <class Listing>
void ImportRecordKeys<Listing>::Count(Record& record, uint32_t order)
{
    Entry& entry = entries_[&record];
    entry.order = order;
    entry.number = ReadText(record, kNumberField);
    entry.id = ReadText(record, kIdField);
    Fold(KeyText(record, entry), entry.key);
    AddToKey(entry.key, order, record);
    Add(numbers_, entry.number);
    Add(ids_, entry.id);
}

// All reads share one buffer, so a result must be copied or compared before the next read.
template <class Listing>
const char* ImportRecordKeys<Listing>::ReadText(Record& record, int16_t field)
{
    // (The text ends at its terminator: the room after it need not be cleared.)
    text_[0] = '\0';
    record.FieldText(field, text_, 0);
    return text_;
}

template <class Listing>
const char* ImportRecordKeys<Listing>::KeyText(Record& record, const Entry& entry)
{
    // (A key of the number or the ID is the text just read.)
    return keyField_ == kNumberField ? entry.number.c_str()
           : keyField_ == kIdField   ? entry.id.c_str()
                                     : ReadText(record, keyField_);
}

// Keeps byOrder sorted so that a renamed record regains its place in the list. With orders 2, 5
// and 9 held, adding 7 inserts it before 9 and last remains the record of 9; adding 5 again
// replaces that pair.
template <class Listing>
void ImportRecordKeys<Listing>::AddToKey(const std::string& key, uint32_t order, Record& record)
{
    KeyRecords& records = keys_.Of(key);
    auto& byOrder = records.byOrder;
    const auto place =
        std::lower_bound(byOrder.begin(), byOrder.end(), std::make_pair(order, static_cast<Record*>(nullptr)));
    if (place != byOrder.end() && place->first == order)
        place->second = &record;
    else
        byOrder.insert(place, {order, &record});
    records.last = byOrder.back().second;
}

template <class Listing>
void ImportRecordKeys<Listing>::DropFromKey(const std::string& key, uint32_t order)
{
    if (auto* known = keys_.Find(key)) {
        KeyRecords& records = known->value;
        std::erase_if(records.byOrder, [&](const std::pair<uint32_t, Record*>& held) { return held.first == order; });
        // With no records left, last is null and Find answers as for an unknown key.
        records.last = records.byOrder.empty() ? nullptr : records.byOrder.back().second;
    }
}

template <class Listing>
void ImportRecordKeys<Listing>::Refresh(Record& record)
{
    const auto it = entries_.find(&record);
    if (it == entries_.end()) {
        Count(record, nextOrder_++);
        return;
    }
    // Most lines leave the texts as they were: only a text that changed is counted again.
    Entry& entry = it->second;
    if (const char* number = ReadText(record, kNumberField); entry.number != number) {
        Drop(numbers_, entry.number);
        entry.number = number;
        Add(numbers_, entry.number);
    }
    if (const char* id = ReadText(record, kIdField); entry.id != id) {
        Drop(ids_, entry.id);
        entry.id = id;
        Add(ids_, entry.id);
    }
    // Follows the number and ID updates, since a key on either field is taken from the entry.
    Fold(KeyText(record, entry), folded_);
    if (folded_ != entry.key) {
        // The old key is dropped before the swap overwrites it. Renaming "Pump" to "Valve" at
        // order 3 takes 3 out of PUMP and puts it into VALVE.
        DropFromKey(entry.key, entry.order);
        entry.key.swap(folded_);
        AddToKey(entry.key, entry.order, record);
    }
}

template <class Listing>
typename ImportRecordKeys<Listing>::Record* ImportRecordKeys<Listing>::Find(const char* keyText,
                                                                          std::string* numberText,
                                                                          std::string* idText)
{
    // Records placed or taken out behind the import's back: the list is read again.
    if (entries_.size() != Listing::Count(owner_))
        Make();
    // A null key finds no record, yet the number and ID texts are still checked below.
    Record* found = nullptr;
    if (keyText) {
        Fold(keyText, folded_);
        if (const auto* records = keys_.Find(folded_))
            found = records->value.last;
    }
    // Any holder counts, the record just found included: a count of 1 for "12" empties the text.
    EmptyWhenHeld(numbers_, numberText);
    EmptyWhenHeld(ids_, idText);
    return found;
}

// The member definitions are in this source file and the header declares these instances extern,
// so another listing would need its own line here.
template class ImportRecordKeys<TaskKeyListing>;
template class ImportRecordKeys<ResourceKeyListing>;
