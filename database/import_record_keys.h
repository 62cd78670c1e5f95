// The records of one list (the tasks of a project, the resources of the table) by the text of
// the exchange's key field, with the number and ID texts they hold (Task# and Task ID, Res#
// and Res ID), so that an import which looks a record up on every line does not walk the list
// each time. It answers as FindTaskByKey and FindResourceByKey (database/imex_key_lookup.h)
// do: the last record in list order whose key text matches without regard to case, and
// whether any record already holds the line's number or ID text.
//
// Only key fields that the record stores as typed are indexed (the number, the ID and the
// name): no schedule run, roll-up or outline change alters their texts, which change only when
// the record's own field is set; the import follows that by calling Refresh for the record a
// line wrote, and for a record it appends. When the list's count is not the number of records
// the index knows, it is made again from the list.
#pragma once

#include "database/text_index.h"
#include "model/data_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Project;
class Resource;
class ResourceTable;
class Task;

// The tasks of a project in sheet order.
struct TaskKeyListing {
    using Owner = Project;
    using Record = Task;
    static Task* First(Project& project);
    static Task* Next(Task& task);
    static std::size_t Count(const Project& project);
    static bool Indexes(int16_t keyField);
};

// The resources of a table in list order.
struct ResourceKeyListing {
    using Owner = ResourceTable;
    using Record = Resource;
    static Resource* First(ResourceTable& table);
    static Resource* Next(Resource& resource);
    static std::size_t Count(const ResourceTable& table);
    static bool Indexes(int16_t keyField);
};

template <class Listing>
class ImportRecordKeys {
public:
    using Owner = typename Listing::Owner;
    using Record = typename Listing::Record;

    ImportRecordKeys(Owner& owner, int16_t keyField);

    // Whether a key field's texts can be indexed: those that no schedule run changes.
    static bool Indexes(int16_t keyField) { return Listing::Indexes(keyField); }

    Owner& IndexedOwner() const { return owner_; }
    int16_t KeyField() const { return keyField_; }

    // The lookup by key over the indexed list; numberText and idText (either may be null) are
    // emptied when another record already holds them.
    Record* Find(const char* keyText, std::string* numberText, std::string* idText);
    // The record's texts read again (a record not yet known counts as the last in list order).
    void Refresh(Record& record);

private:
    struct Entry {
        uint32_t order = 0;
        std::string key;  // folded
        std::string number;
        std::string id;
    };

    // The records of one folded key text, in list order (most keys name one record), and the
    // last of them, which a lookup answers: kept beside the key, so that a lookup reads no more
    // than the key's entry.
    struct KeyRecords {
        std::vector<std::pair<uint32_t, Record*>> byOrder;
        Record* last = nullptr;
    };

    void Make();
    // The record's texts read and counted (it was not counted before).
    void Count(Record& record, uint32_t order);
    // The field's text of the record, read into text_ (valid until the next read).
    const char* ReadText(Record& record, int16_t field);
    // The record's key text: its number or ID as the entry holds it, else read.
    const char* KeyText(Record& record, const Entry& entry);
    void AddToKey(const std::string& key, uint32_t order, Record& record);
    void DropFromKey(const std::string& key, uint32_t order);

    Owner& owner_;
    int16_t keyField_;
    uint32_t nextOrder_ = 0;
    std::unordered_map<const Record*, Entry> entries_;
    // The records of each folded key text (a key once made is kept, its records perhaps none).
    TextIndex<KeyRecords> keys_;
    // The folded text of the key being looked up or read again (its room kept from line to
    // line), and the field text last read.
    std::string folded_;
    char text_[kFieldTextBuffer];
    // How many records hold each number and ID text.
    TextIndex<int32_t> numbers_;
    TextIndex<int32_t> ids_;
};

using ImportTaskKeys = ImportRecordKeys<TaskKeyListing>;
using ImportResourceKeys = ImportRecordKeys<ResourceKeyListing>;

extern template class ImportRecordKeys<TaskKeyListing>;
extern template class ImportRecordKeys<ResourceKeyListing>;
