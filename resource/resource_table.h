// The resource table: the one collection of all resources of the system, shared by every open
// project. It keeps the resources in list order and in the RBS outline, numbers them, knows
// the current resource of the views, four sort keys, the file it came from with its two
// passwords, and whether it has unsaved changes.
#pragma once

#include "core/locked_file.h"
#include "core/private_heaps.h"
#include "core/result.h"
#include "core/single_list.h"
#include "core/string.h"
#include "model/outline_list.h"
#include "resource/resource.h"
#include "resource/resource_key_lookup.h"

#include <cstdint>
#include <optional>
#include <vector>

class ByteStream;
class Filter;
class ResourceTable;

// The RBS outline: the resources in outline order through their RBS nodes. Its siblings sort by
// their RBS codes on the RBS code structure, equal codes by the table's four keys; every
// resource counts as a visible row.
class ResourceOutline final : public OutlineList {
public:
    explicit ResourceOutline(const ResourceTable& table) : table_(table) {}

    int16_t Compare(const OutlineNode* a, const OutlineNode* b) const override;
    const char* CodeName() const override { return "RBS Code"; }

private:
    const ResourceTable& table_;
};

struct ResourceSortKey {
    int16_t field = 0;
    uint8_t ascending = 1;
};

// Resources by file ordinal, as table files refer to them: every block-size-th resource of the
// list order is kept, so that an ordinal is found in a few steps.
class ResourceOrdinalIndex {
public:
    static constexpr int16_t kMaxBlocks = 50;

    // Built over the table's list after a read; 501 when the announced count does not match
    // the resources read (or is negative), 0 otherwise.
    Result Build(Resource* first, int32_t announcedCount);
    // The resource of an ordinal; null for -1. An ordinal beyond the resources sets failed.
    Resource* Resolve(int32_t ordinal, bool& failed) const;

private:
    int32_t blockSize_ = 1;
    int32_t count_ = 0;
    std::vector<Resource*> blocks_;
};

// The first resource of the shared table whose field, shown as text, equals the text (case
// counts); null when none or when there is no table.
Resource* FindResourceByFieldText(int16_t field, const char* text);

class ResourceTable : public LSingleList, public RecordHeapObject {
public:
    static constexpr ObjectFreer kResourceFreer = DeleteAs<Resource>;
    static constexpr uint16_t kNoValue = 4352;
    static constexpr int16_t kMaxPasswordChars = 10;
    // Passwords are stored as hashes of at most this many characters.
    static constexpr int16_t kMaxStoredPasswordChars = 128;

    ResourceTable();
    ~ResourceTable() override;

    // The application-wide table; null before start-up makes it and after shut-down.
    static ResourceTable* Global();
    static void SetGlobal(ResourceTable* table);

    Resource* FirstInList() const { return Resource::OfLink(Head()); }
    Resource* LastInList() const { return Resource::OfLink(Tail()); }
    Resource* First() const;
    Resource* FirstAvailable() const;
    Resource* FindByNumber(int16_t number) const;
    Resource* FindByResId(const char* resId) const;

    // While one is open, the table keeps its resources by Res#, Res ID and Resource Name, so
    // that a run of assignments naming their resources (an import) finds each without a walk.
    // What is kept is dropped by every change the table makes to its list or numbers, by a
    // Res#, Res ID or Resource Name set through a resource's fields, by an Undo or Redo, and
    // when the last scope closes; code that writes one of those values directly while a scope
    // is open calls ForgetKeyLookup. Outside a scope nothing is kept.
    class KeyLookupScope {
    public:
        explicit KeyLookupScope(ResourceTable* table);
        ~KeyLookupScope();
        KeyLookupScope(const KeyLookupScope&) = delete;
        KeyLookupScope& operator=(const KeyLookupScope&) = delete;

    private:
        ResourceTable* table_;
    };
    // The first resource in list order whose Res# (an int16_t), Res ID or Resource Name (plain
    // texts, compared exactly) equals the value, null when none; nullopt for another field or
    // while no scope is open, when the caller walks the list.
    std::optional<Resource*> FindByKeyField(int16_t field, const void* value);
    void ForgetKeyLookup() { keyLookup_.Forget(); }
    // The first resource whose field, shown as text, equals the text exactly.
    Resource* FindResourceByFieldText(int16_t field, const char* text) const;
    bool NumberInUse(int16_t number, Resource** found = nullptr) const;

    // Row n of an order (0 list, 1 RBS); null past the end or for another order. In RBS order a
    // collapsed resource hides its sub-tree unless expandAll, and with showParents a parent
    // shows when any resource of its sub-tree does. The hint (a row looked up before and its
    // resource; row -1 for none) lets the walk start there when it lies at or before row n.
    Resource* NthVisible(int32_t n, int16_t order, bool showParents = false, bool expandAll = false,
                         int32_t hintRow = -1, const Resource* hintResource = nullptr) const;
    Resource* NthInCurrentOrder(int32_t n, bool showParents = false, bool expandAll = false) const
    {
        return NthVisible(n, order_, showParents, expandAll);
    }
    // The resource's row in the current order; in RBS order a hidden resource answers the row of
    // its collapsed ancestor. -1 when it is not in the order.
    int32_t RowOf(const Resource* resource, bool showParents = false, bool expandAll = false) const;
    // The number of rows of the current order.
    int32_t RowCount(bool showParents = false, bool expandAll = false) const;

    bool Append(Resource* resource);
    bool InsertBefore(Resource* anchor, Resource* resource);
    bool InsertAfter(Resource* anchor, Resource* resource);
    bool AppendNumbered(Resource* resource);
    bool CreateResource();
    bool CreateWithName(const char* name);
    bool CreateWithNumber(int16_t number);
    void Remove(Resource* resource);
    void RemoveByNumber(int16_t number);
    void Move(Resource* anchor, Resource* resource);
    void Clear();

    bool SetNumber(Resource& resource, int16_t number);
    int16_t HighestNumber() const { return highestNumber_; }
    // Puts back the highest number noted before resources were added and taken out again.
    void SetHighestNumber(int16_t number) { highestNumber_ = number; }
    int16_t MaxNumberInUse() const;
    int16_t AssignNextNumber();
    void RecomputeHighestNumber();
    void Renumber(int16_t start, int16_t increment);

    // The four sort keys in turn: the first that differs decides, reversed for a descending key.
    int16_t CompareByKeys(const Resource& a, const Resource& b) const;
    int Compare(const Node* a, const Node* b) const override;
    // Re-sorts the list order by the keys (no undo of its own: the command records the order).
    void SortList()
    {
        keyLookup_.Forget();
        Sort();
    }
    // Orders every group of siblings of the RBS outline by the keys, sub-trees carried along
    // (no undo of its own either).
    void SortOutline() { outline_.Sort(); }

    int16_t SelectNext();
    int16_t SelectPrevious();
    Resource* CurrentResource() const { return current_; }
    void SetCurrentResource(Resource* resource);
    void ClearMarks();
    bool IndentMarked(bool indent);
    bool SummarizeMarked(bool collapse);

    int16_t Order() const { return order_; }
    void SetOrder(int16_t order) { order_ = order == 1 ? 1 : 0; }
    ResourceOutline& Outline() { return outline_; }
    const ResourceOutline& Outline() const { return outline_; }
    int16_t ResourceCount() const { return count_; }
    void RecountResources();
    bool IsSaved() const { return (flags_ & 1) != 0; }
    void SetSaved(bool saved) { flags_ = saved ? uint8_t(flags_ | 1) : uint8_t(flags_ & ~1); }
    ResourceSortKey sortKeys[4];

    const char* IdSeed() const { return idSeed_.Text(); }
    void SetIdSeed(const char* text) { idSeed_ = text; }
    // Gives the resource a Res ID that no other resource of the table has.
    void MakeIdUnique(Resource& resource);
    // A resource changed: every open project is marked for full rescheduling.
    void NoteResourceChanged(Resource& resource);
    // False as soon as a resource that is not counted in units passes the filter; true when
    // every resource that passes is unit-based. Without a filter every resource counts; a
    // filter passes none while the filter layer has not registered its matching.
    bool NoTimeBasedMatches(Filter* filter) const;

    const String& FileName() const { return fileName_; }
    void SetFileName(const char* name) { fileName_ = name; }
    bool NeedsSaveAs() const;
    bool HasOldFileName() const;
    String readWritePassword;
    String readOnlyPassword;

    // The table record of the table file: 0, 1 (short record), 501 (a value that cannot be
    // right) or the String result. The passwords are stored scrambled.
    Result WriteTableRecord(ByteStream& stream, int16_t version);
    Result ReadTableRecord(ByteStream& stream, int16_t version);
    // Numbers the resources in list order (their file ordinals), just before a save.
    void NumberForFile();
    // After the resources are read: the outline ends and every resource's outline links from
    // their ordinals. 501 when an ordinal names no resource or the announced count is wrong.
    Result ResolveOutline();
    // The outline's first and last nodes from the ordinals of the table record; true when one
    // names no resource.
    bool ResolveOutlineEnds(const ResourceOrdinalIndex& index);
    int16_t ReadOutlineFirst() const { return readFirstOrdinal_; }
    int16_t ReadOutlineLast() const { return readLastOrdinal_; }
    int16_t ReadResourceCount() const { return readCount_; }
    // Takes the settings a table record read into another table: the sort keys, the order, the
    // highest Res#, the saved flag, the passwords and what the record says of the resources to
    // come (their count and outline ends).
    void TakeRecordSettings(const ResourceTable& read);
    // The table's file, held open while the table came from it.
    LockedFile file;

private:
    void RaiseHighest(int16_t number);
    void TakeIntoCount(Resource* resource);

    // The outline walk from the first node: false when it does not end at the last node, meets
    // a node twice, or breaks the level and parent rules of an outline.
    bool OutlineIsSound() const;

    ResourceOutline outline_;
    int16_t highestNumber_ = 0;
    int16_t order_ = 0;
    uint8_t flags_ = 1;
    int16_t count_ = 0;
    String fileName_;
    Resource* current_ = nullptr;
    String idSeed_;
    int16_t readFirstOrdinal_ = -1;
    int16_t readLastOrdinal_ = -1;
    int16_t readCount_ = 0;
    ResourceKeyLookup keyLookup_;
    int32_t keyLookupScopes_ = 0;
};
