/*
 * Keeps resources in two orders at once: a singly linked list that owns them, and an RBS outline
 * whose nodes sit inside the resources. The order_ setting (0 list, 1 outline) decides which of
 * the two the walks, row numbers and selection follow. Code that changes which resources are
 * listed, their list order or their key values also drops the key lookup, which would otherwise
 * hold stale pointers. For a save, NumberForFile must run before WriteTableRecord, since links are
 * stored as list ordinals. For a load, ReadTableRecord and the filled list must both be in place
 * before ResolveOutline turns those ordinals back into pointers.
 */
#include "resource/resource_table.h"

#include "calendar/calendar.h"
#include "core/byte_stream.h"
#include "core/change_codes.h"
#include "core/scramble.h"
#include "core/undo_manager.h"
#include "filters/services/filter_services.h"
#include "model/code_sort_key.h"
#include "model/project_list.h"
#include "resource/recorded_change.h"
#include "resource/services/resource_services.h"
#include "resource/stored_bytes.h"

#include <cstring>
#include <set>
#include <strings.h>

namespace {

// Not owned: SetGlobal deletes no earlier table, and a table that is destroyed while global clears
// this pointer itself.
ResourceTable* globalTable = nullptr;
constexpr uint16_t kFormatError = 501;
// The top of int16_t, the type of a Res#. Code that counts towards it uses int32_t, so that one
// step past the top shows as 32768 and does not wrap.
constexpr int16_t kHighestNumber = 32767;
// The resource's code field: RBS Code.
constexpr CodeKeyField kResourceCodeKeyFields[] = {{2, CodeKind::Rbs}};

}  // namespace

// ---- The RBS outline ----

// Siblings order by the table's sort keys, as the resource list does.
int16_t ResourceOutline::Compare(const OutlineNode* a, const OutlineNode* b) const
{
    return table_.CompareByKeys(*Resource::OfNode(a), *Resource::OfNode(b));
}

// ---- Ordinal index ----

Result ResourceOrdinalIndex::Build(Resource* first, int32_t announcedCount)
{
    blocks_.clear();
    int32_t actual = 0;
    for (Resource* r = first; r; r = r->NextInList())
        ++actual;
    // The stored ordinals only make sense against the list they were written for, so a count that
    // differs from the actual list rejects the whole index.
    if (announcedCount < 0 || announcedCount != actual)
        return kFormatError;
    count_ = actual;
    // Rounded up, so that there are never more than kMaxBlocks block starts. An empty list gets 1,
    // which keeps the division in Resolve valid.
    blockSize_ = actual > 0 ? (actual + kMaxBlocks - 1) / kMaxBlocks : 1;
    int32_t i = 0;
    for (Resource* r = first; r; r = r->NextInList(), ++i)
        if (i % blockSize_ == 0)
            blocks_.push_back(r);
    return 0;
}

// Turns a stored ordinal into its resource. A negative ordinal means "no link" and gives null
// without an error; one past the end gives null and sets failed. The flag is only ever set here,
// never cleared, so a caller can pass the same one through many calls and test it once.
Resource* ResourceOrdinalIndex::Resolve(int32_t ordinal, bool& failed) const
{
    if (ordinal < 0)
        return nullptr;
    std::size_t block = std::size_t(ordinal / blockSize_);
    if (ordinal >= count_ || block >= blocks_.size()) {
        failed = true;
        return nullptr;
    }
    // Starts at the block's first resource and walks the remainder: with blocks of 4, ordinal 10
    // starts at block 2 (ordinal 8) and takes 2 steps.
    Resource* r = blocks_[block];
    for (int32_t steps = ordinal % blockSize_; r && steps > 0; --steps)
        r = r->NextInList();
    if (!r)
        failed = true;
    return r;
}

// ---- The table ----

ResourceTable::ResourceTable() : outline_(*this) {}

ResourceTable::~ResourceTable()
{
    Resource* r = FirstInList();
    while (r) {
        // Read before the delete, because the link to the next resource lives inside the one being
        // freed.
        Resource* next = r->NextInList();
        delete r;
        r = next;
    }
    if (globalTable == this)
        globalTable = nullptr;
}

ResourceTable* ResourceTable::Global() { return globalTable; }

void ResourceTable::SetGlobal(ResourceTable* table) { globalTable = table; }

// The start of a walk in the table's current order; continue it with Next(order_), or the walk
// mixes the two orders. A resource that is on the list only is not reached in outline order.
Resource* ResourceTable::First() const
{
    if (order_ == 1)
        return Resource::OfNode(outline_.head);
    return FirstInList();
}

// Goes by list order even when the table shows the outline, so the answer does not change with the
// display order.
Resource* ResourceTable::FirstAvailable() const
{
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        if (r->availability > 0.0)
            return r;
    return nullptr;
}

Resource* ResourceTable::FindByNumber(int16_t number) const
{
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        if (r->number == number)
            return r;
    return nullptr;
}

Resource* ResourceTable::FindByResId(const char* resId) const
{
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        if (TextEquals(r->resId, resId))
            return r;
    return nullptr;
}

// Compares the text as the field displays it, exactly and with case. Each resource on the way has
// its field formatted, which makes this dearer than the searches on a stored member.
Resource* ResourceTable::FindResourceByFieldText(int16_t field, const char* text) const
{
    char shown[kFieldTextBuffer];
    for (Resource* r = FirstInList(); r; r = r->NextInList()) {
        r->FieldText(field, shown, 0);
        if (std::strcmp(shown, text) == 0)
            return r;
    }
    return nullptr;
}

// Scopes may nest: the count lets an inner one end without dropping the lookup the outer one still
// uses. A null table makes the scope do nothing.
ResourceTable::KeyLookupScope::KeyLookupScope(ResourceTable* table) : table_(table)
{
    if (table_)
        ++table_->keyLookupScopes_;
}

ResourceTable::KeyLookupScope::~KeyLookupScope()
{
    if (table_ && --table_->keyLookupScopes_ == 0)
        table_->keyLookup_.Forget();
}

// Two kinds of "nothing" come back: nullopt means the lookup gives no answer (no scope is open, or
// the field or value is not one it handles) and the caller must search another way; a null pointer
// inside means that no resource holds the value.
std::optional<Resource*> ResourceTable::FindByKeyField(int16_t field, const void* value)
{
    if (keyLookupScopes_ <= 0)
        return std::nullopt;
    return keyLookup_.Find(FirstInList(), field, value);
}

// When given, found receives the holder, or null if the number is free, so it is written in both
// cases.
bool ResourceTable::NumberInUse(int16_t number, Resource** found) const
{
    Resource* r = FindByNumber(number);
    if (found)
        *found = r;
    return r != nullptr;
}

// Follows the order passed in, not the table's own order_; any order but 0 and 1 gives null.
// hintRow must be the row of hintResource in that same order and with the same switches. Without a
// hint resource the row is passed as -1.
Resource* ResourceTable::NthVisible(int32_t n, int16_t order, bool showParents, bool expandAll, int32_t hintRow,
                                    const Resource* hintResource) const
{
    if (n < 0)
        return nullptr;
    if (order == 0) {
        SingleListNode* hint = hintResource ? const_cast<ResourceLink*>(&hintResource->link) : nullptr;
        return Resource::OfLink(NthAccepted(n, hint ? hintRow : -1, hint));
    }
    if (order != 1)
        return nullptr;
    OutlineNode* hint = hintResource ? const_cast<OutlineNode*>(&hintResource->rbs) : nullptr;
    return Resource::OfNode(outline_.NthVisible(n, showParents, expandAll, hint ? hintRow : -1, hint));
}

// The reverse of NthVisible, but in the table's own order_. In list order the two outline switches
// have no effect.
int32_t ResourceTable::RowOf(const Resource* resource, bool showParents, bool expandAll) const
{
    if (!resource)
        return -1;
    if (order_ == 0)
        return AcceptedIndexOf(&resource->link);
    return outline_.VisibleIndexOf(&resource->rbs, showParents, expandAll);
}

int32_t ResourceTable::RowCount(bool showParents, bool expandAll) const
{
    if (order_ == 0)
        return AcceptedCount();
    return outline_.CountVisible(showParents, expandAll);
}

// Only ever raises the mark. Removing the resource with the highest number leaves it where it is
// until RecomputeHighestNumber or AssignNextNumber sets it anew.
void ResourceTable::RaiseHighest(int16_t number)
{
    if (highestNumber_ < number)
        Change(highestNumber_, number);
}

// The last step of each way of adding a resource, which is why a newly added resource becomes the
// current one.
void ResourceTable::TakeIntoCount(Resource* resource)
{
    Change(count_, int16_t(count_ + 1));
    SetCurrentResource(resource);
}

void ResourceTable::SetCurrentResource(Resource* resource) { Change(current_, resource); }

// Does not check that the number is free: the caller sees to that, as CreateWithNumber does. The
// resource joins the outline at root level whatever the current order is.
bool ResourceTable::Append(Resource* resource)
{
    keyLookup_.Forget();
    RaiseHighest(resource->number);
    LSingleList::Append(&resource->link, resource, kResourceFreer);
    outline_.AppendRoot(&resource->rbs);
    TakeIntoCount(resource);
    return true;
}

bool ResourceTable::InsertBefore(Resource* anchor, Resource* resource)
{
    keyLookup_.Forget();
    RaiseHighest(resource->number);
    // The anchor counts only in the order being shown: in list order the resource goes before it
    // on the list and to the end of the outline, in outline order the other way round.
    if (order_ == 0) {
        LSingleList::InsertBefore(anchor ? &anchor->link : nullptr, &resource->link, resource, kResourceFreer);
        outline_.AppendRoot(&resource->rbs);
    } else {
        LSingleList::Append(&resource->link, resource, kResourceFreer);
        // An anchor outside the outline (a resource appended to the list only) counts as none.
        OutlineNode* before = anchor && outline_.Contains(&anchor->rbs) ? &anchor->rbs : nullptr;
        resource->rbs.next = nullptr;
        outline_.InsertBefore(before, &resource->rbs, true);
    }
    TakeIntoCount(resource);
    return true;
}

bool ResourceTable::InsertAfter(Resource* anchor, Resource* resource)
{
    keyLookup_.Forget();
    RaiseHighest(resource->number);
    if (order_ == 0) {
        LSingleList::InsertAfter(anchor ? &anchor->link : nullptr, &resource->link, resource, kResourceFreer);
        outline_.AppendRoot(&resource->rbs);
    } else {
        // In outline order the list position is of no interest to the caller, so the resource
        // simply goes to the list's end.
        LSingleList::Append(&resource->link, resource, kResourceFreer);
        // An anchor outside the outline counts as none: the resource goes to the front.
        OutlineNode* after = anchor && outline_.Contains(&anchor->rbs) ? &anchor->rbs : nullptr;
        resource->rbs.next = nullptr;
        outline_.InsertAfter(after, &resource->rbs, true, true);
    }
    TakeIntoCount(resource);
    return true;
}

// Puts the resource on the list only and leaves its outline node unlinked, so a walk in outline
// order does not meet it. AssignNextNumber has already set the highest number, so no RaiseHighest
// is needed.
bool ResourceTable::AppendNumbered(Resource* resource)
{
    keyLookup_.Forget();
    resource->number = AssignNextNumber();
    LSingleList::Append(&resource->link, resource, kResourceFreer);
    TakeIntoCount(resource);
    return true;
}

bool ResourceTable::CreateResource()
{
    Resource* resource = new Resource();
    if (!resource)
        return false;
    resource->number = AssignNextNumber();
    return Append(resource);
}

bool ResourceTable::CreateWithName(const char* name)
{
    Resource* resource = new Resource();
    if (!resource)
        return false;
    resource->name = name ? name : "";
    resource->number = AssignNextNumber();
    return Append(resource);
}

bool ResourceTable::CreateWithNumber(int16_t number)
{
    if (NumberInUse(number))
        return false;
    Resource* resource = new Resource();
    if (!resource)
        return false;
    resource->number = number;
    return Append(resource);
}

// The outline node is cut first and the list removal comes last, because that removal may free the
// resource and the node inside it. A resource on the list only has no outline place to cut.
void ResourceTable::Remove(Resource* resource)
{
    keyLookup_.Forget();
    if (outline_.Contains(&resource->rbs))
        outline_.CutCount(&resource->rbs, 1, true);
    Change(count_, int16_t(count_ - 1));
    if (current_ == resource && !UndoIsRecording())
        current_ = nullptr;  // the resource is freed at once: keep no pointer to it
    LSingleList::RemoveNode(&resource->link, resource, kResourceFreer);
}

void ResourceTable::RemoveByNumber(int16_t number)
{
    if (Resource* r = FindByNumber(number))
        Remove(r);
}

// Changes the list alone; the outline keeps its shape. The lookup is dropped although no value
// changes, since the first holder of a duplicate value may now be another resource.
void ResourceTable::Move(Resource* anchor, Resource* resource)
{
    keyLookup_.Forget();
    LSingleList::Move(&resource->link, anchor ? &anchor->link : nullptr);
}

void ResourceTable::Clear()
{
    keyLookup_.Forget();
    // The outline is emptied before the list, as its nodes are part of the resources that the loop
    // below takes away.
    if (outline_.head)
        outline_.CutBlock(outline_.head, outline_.tail, false, true);
    RecordEnds();
    bool recording = UndoIsRecording();
    while (SingleListNode* head = Head()) {
        Resource* r = Resource::OfLink(head);
        // With undo recording, the removal goes through the list with the freer, and the resource
        // is not deleted here; otherwise it is detached and deleted at once.
        if (recording) {
            LSingleList::Remove(head, nullptr, r, kResourceFreer);
        } else {
            Detach(head);
            delete r;
        }
    }
    TailCell() = nullptr;
    Change(highestNumber_, int16_t(0));
    Change(current_, nullptr);
    Change(count_, int16_t(0));
    SetSaved(true);
}

// A number held by another resource is refused before anything is changed; a resource's own number
// is accepted.
bool ResourceTable::SetNumber(Resource& resource, int16_t number)
{
    Resource* holder = FindByNumber(number);
    if (holder && holder != &resource)
        return false;
    RaiseHighest(number);
    if (resource.number != number)
        keyLookup_.Forget();
    Change(resource.number, number);
    return true;
}

// An empty table gives 0, so the first number handed out is 1. Numbers below 0 never count as the
// highest.
int16_t ResourceTable::MaxNumberInUse() const
{
    int16_t highest = 0;
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        if (r->number > highest)
            highest = r->number;
    return highest;
}

// Works from the numbers in use, not from highestNumber_, so the number of a removed last resource
// is given out again: with 1, 2 and 5 in use the next is 6, and once 5 is removed it is 3.
int16_t ResourceTable::AssignNextNumber()
{
    int32_t n = int32_t(MaxNumberInUse()) + 1;
    if (n > kHighestNumber) {
        // The top number is taken, so the lowest free number from 1 up is used: with 1, 2 and
        // 32767 in use that is 3.
        n = 1;
        while (n <= kHighestNumber && NumberInUse(int16_t(n)))
            ++n;
        if (n > kHighestNumber)
            n = kHighestNumber;  // every number is taken; the table cannot hold more
    }
    Change(highestNumber_, int16_t(n));
    return int16_t(n);
}

void ResourceTable::RecomputeHighestNumber() { Change(highestNumber_, MaxNumberInUse()); }

void ResourceTable::Renumber(int16_t start, int16_t increment)
{
    keyLookup_.Forget();
    int32_t number = start;
    int32_t last = highestNumber_;
    for (Resource* r = First(); r; r = r->Next(order_)) {
        // The running number is kept in 32 bits and clamped only when stored: starting at 32760 in
        // steps of 5, the third resource would get 32770 and is held at 32767.
        int16_t value = int16_t(number < -32768 ? -32768 : number > kHighestNumber ? kHighestNumber : number);
        r->number = value;
        last = value;
        number += increment;
    }
    highestNumber_ = int16_t(last);
}

// Wraps from the last resource to the first in the current order. kNoValue comes back only when
// there is no current resource to start from.
int16_t ResourceTable::SelectNext()
{
    if (!current_)
        return kNoValue;
    Resource* next = current_->Next(order_);
    current_ = next ? next : First();
    return 1;
}

int16_t ResourceTable::SelectPrevious()
{
    if (!current_)
        return kNoValue;
    if (current_ == First()) {
        // Stepping back from the first resource wraps to the last one in the same order; an
        // outline without a tail leaves the selection as it is.
        current_ = order_ == 1 ? (outline_.tail ? Resource::OfNode(outline_.tail) : current_) : LastInList();
        return 1;
    }
    // The links used here run forward only, so the predecessor is found by walking from the front.
    // If the current resource is not in this order, the selection stays and 1 is still returned.
    for (Resource* r = First(); r; r = r->Next(order_)) {
        if (r->Next(order_) == current_) {
            current_ = r;
            break;
        }
    }
    return 1;
}

namespace {

// Uses only "less than", so values that are neither less nor greater, a NaN among them, compare as
// equal.
template <class T>
int16_t Sign(T a, T b)
{
    return a < b ? int16_t(-1) : b < a ? int16_t(1) : int16_t(0);
}

// strcmp promises only the sign of its result, not its size, so it is brought down to -1, 0 or 1
// and not just narrowed to int16_t.
int16_t TextSign(const char* a, const char* b)
{
    int c = std::strcmp(a, b);
    return c < 0 ? int16_t(-1) : c > 0 ? int16_t(1) : int16_t(0);
}

// One field of two resources compared by the field's type.
int16_t CompareField(const Resource& a, const Resource& b, int16_t field)
{
    // The case numbers are the field indices of resource_fields.h and must change with them. A
    // field without a case, such as Tasks (11), compares as equal.
    switch (field) {
    case 0:
        return Sign(a.number, b.number);
    case 1:
        return TextSign(a.resId.Text(), b.resId.Text());
    case 2:
        return TextSign(a.rbsCode.Text(), b.rbsCode.Text());
    case 3:
        return TextSign(a.name.Text(), b.name.Text());
    case 4:
        return TextSign(a.TypeText(), b.TypeText());
    case 5:
        return Sign(a.cost, b.cost);
    case 6:
        return Sign(a.overtimeCost, b.overtimeCost);
    case 7:
        // The blank letter, a space, sorts before A to J.
        return Sign(a.inflationLetter, b.inflationLetter);
    case 8:
        return Sign(a.availability, b.availability);
    case 9:
        return Sign(a.defaultRate, b.defaultRate);
    // A resource without a calendar compares as one with an empty name, and so comes before those
    // with a named calendar.
    case 10: {
        const Calendar* ca = a.calendar;
        const Calendar* cb = b.calendar;
        return TextSign(ca ? ca->Name() : "", cb ? cb->Name() : "");
    }
    case 12:
        return TextSign(a.text.Text(), b.text.Text());
    default:
        // The first user cost is field 13, so Cost3 (15) reads userCosts[2]. Only the amounts are
        // compared, not the units they are shown in.
        if (field >= 13 && field <= 17)
            return Sign(a.userCosts[field - 13].value, b.userCosts[field - 13].value);
        // Number3 (field 20) reads numbers[2].
        if (field >= 18 && field <= 22)
            return Sign(a.numbers[field - 18], b.numbers[field - 18]);
        return 0;
    }
}

}  // namespace

// The sort keys in turn; a key on RBS Code compares the codes on the RBS code structure, so
// that "1.10" follows "1.9" where a level holds numbers.
int16_t ResourceTable::CompareByKeys(const Resource& a, const Resource& b) const
{
    return CompareBySortKeys<ResourceSortKey>(
        sortKeys, kResourceCodeKeyFields, a, b,
        [](const Resource& resource, CodeKind) { return resource.rbsCode.Text(); }, CompareField);
}

// The list's counterpart of ResourceOutline::Compare. Both end in CompareByKeys, so the two orders
// follow the same sort keys.
int ResourceTable::Compare(const Node* a, const Node* b) const
{
    return CompareByKeys(*static_cast<const ResourceLink*>(a)->resource,
                         *static_cast<const ResourceLink*>(b)->resource);
}

void ResourceTable::ClearMarks()
{
    // Clears only the lowest bit; the other bits of marks keep their values.
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        r->marks = uint8_t(r->marks & ~1);
}

bool ResourceTable::IndentMarked(bool indent)
{
    if (order_ != 1)
        return false;
    if (UndoManager* manager = UndoManager::Instance(); manager && manager->IsRecording())
        manager->OpenGroup(indent ? undo_group_names::kIndentResource : undo_group_names::kUndentResource,
                           change_codes::kResourceDataChanged);
    // The runs of consecutive marked resources, found before any of them moves.
    std::vector<std::pair<OutlineNode*, int32_t>> runs;
    // With A, B, C, D, E in outline order and B, C and E marked, this gives the runs (B, 2) and
    // (E, 1).
    for (OutlineNode* node = outline_.head; node; node = node->next) {
        if (!Resource::OfNode(node)->IsMarked())
            continue;
        int32_t length = 1;
        OutlineNode* last = node;
        while (last->next && Resource::OfNode(last->next)->IsMarked()) {
            last = last->next;
            ++length;
        }
        runs.emplace_back(node, length);
        // Continues behind the run, so that its later members do not start runs of their own.
        node = last;
    }
    bool changed = false;
    // The |= does not short-circuit: each run is still moved after an earlier one has reported a
    // change.
    for (const auto& [first, length] : runs)
        changed |= indent ? outline_.IndentRun(first, length) : outline_.UndentRun(first, length);
    // With nothing marked the command applies to the current resource, provided it has a place in
    // the outline.
    if (runs.empty() && current_ && outline_.Contains(&current_->rbs))
        changed = indent ? outline_.Indent(&current_->rbs) : outline_.Undent(&current_->rbs);
    return changed;
}

bool ResourceTable::SummarizeMarked(bool collapse)
{
    if (order_ != 1)
        return false;
    if (UndoManager* manager = UndoManager::Instance(); manager && manager->IsRecording())
        manager->OpenGroup(collapse ? undo_group_names::kSummarizeResource : undo_group_names::kUnsummarizeResource,
                           change_codes::kResourceDataChanged);
    bool changed = false, anyMarked = false;
    const uint8_t flag = collapse ? 1 : 0;
    for (Resource* r = FirstInList(); r; r = r->NextInList()) {
        if (!r->IsMarked())
            continue;
        anyMarked = true;
        changed |= outline_.SetCollapsed(&r->rbs, flag);
    }
    // The current resource stands in only when no resource at all is marked, not when the marked
    // ones were already in the wanted state.
    if (!anyMarked && current_)
        changed = outline_.SetCollapsed(&current_->rbs, flag);
    return changed;
}

void ResourceTable::RecountResources() { count_ = int16_t(Count()); }

// The seed keeps its place between calls, so a later call goes on from the last ID made. The
// resource's present ID counts as taken too, so it gets a different one.
void ResourceTable::MakeIdUnique(Resource& resource)
{
    keyLookup_.Forget();
    for (;;) {
        idSeed_.IncrementBase32();
        if (!FindByResId(idSeed_.Text()))
            break;
    }
    resource.resId = idSeed_.Text();
}

// Which resource changed does not matter: the schedules of the open projects are invalidated as a
// whole.
void ResourceTable::NoteResourceChanged(Resource&)
{
    if (ProjectList* projects = OpenProjects())
        projects->InvalidateSchedules();
}

// True also for an empty table or one with unit-based resources only; the first time-based match
// ends the search.
bool ResourceTable::NoTimeBasedMatches(Filter* filter) const
{
    const FilterServices& filters = GetFilterServices();
    for (Resource* r = FirstInList(); r; r = r->NextInList()) {
        if (r->IsUnitBased())
            continue;
        // Without a filter, or without a filter layer, every resource counts.
        if (!filter || filters.matches(filter, r))
            return false;
    }
    return true;
}

bool ResourceTable::HasOldFileName() const
{
    const char* name = fileName_.Text();
    const char* dot = std::strrchr(name, '.');
    const char* slash = std::strrchr(name, '\\');
    // A dot before the last backslash belongs to a folder name: in "C:\OLD.TBX\PLAN" the file
    // itself has no extension.
    if (!dot || (slash && slash > dot))
        return false;
    return strcasecmp(dot, ".tbx") == 0;
}

bool ResourceTable::NeedsSaveAs() const { return fileName_.Length() == 0 || HasOldFileName(); }

// Gives ordinals from 0 in list order, the same numbering that ResourceOrdinalIndex counts out on
// reading. Adding, removing or moving a resource afterwards makes them stale.
void ResourceTable::NumberForFile()
{
    int16_t ordinal = 0;
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        r->fileOrdinal = ordinal++;
    RecountResources();
}

// The sequence and widths here must match ReadTableRecord step for step, including the 6 bytes
// written as zeros and skipped there.
Result ResourceTable::WriteTableRecord(ByteStream& stream, int16_t)
{
    StoredWriter out(stream);
    out.Zeros(6);
    out.I16(highestNumber_);
    for (const ResourceSortKey& key : sortKeys) {
        out.I16(key.field);
        out.I8(key.ascending);
    }
    out.I16(order_);
    out.I8(flags_);
    out.I16(count_);
    // Scrambled only for the write: memory keeps the clear text.
    String passwords[2] = {readWritePassword, readOnlyPassword};
    for (String& password : passwords) {
        ScrambleText(password);
        out.Text(password);
    }
    // An empty outline is stored as -1 at both ends, which Resolve later reads as "no link".
    out.I16(outline_.head ? Resource::OfNode(outline_.head)->fileOrdinal : int16_t(-1));
    out.I16(outline_.tail ? Resource::OfNode(outline_.tail)->fileOrdinal : int16_t(-1));
    return out.Result();
}

Result ResourceTable::ReadTableRecord(ByteStream& stream, int16_t)
{
    StoredReader in(stream);
    in.Skip(6);
    int16_t highest = in.I16();
    // Everything is read into locals first, so that a short or inconsistent record leaves the
    // table's settings as they were.
    ResourceSortKey keys[4];
    for (ResourceSortKey& key : keys) {
        key.field = in.I16();
        key.ascending = in.U8();
    }
    int16_t order = in.I16();
    uint8_t flags = in.U8();
    int16_t count = in.I16();
    String passwords[2];
    for (String& password : passwords)
        in.Text(password, kMaxStoredPasswordChars);
    int16_t first = in.I16();
    int16_t last = in.I16();
    if (!in.Ok())
        return in.Result();
    // Both ends are -1 or neither is, and each lies below the count: with 3 resources, 0 and 2
    // pass, while 0 and -1, or 0 and 3, are rejected.
    if (count < 0 || first < -1 || last < -1 || (first < 0) != (last < 0) || first >= count || last >= count)
        return kFormatError;
    for (String& password : passwords)
        UnscrambleText(password);
    highestNumber_ = highest;
    for (int i = 0; i < 4; ++i)
        sortKeys[i] = keys[i];
    // Any stored order other than 1 is taken as list order, so order_ holds only 0 or 1 after a
    // read.
    order_ = order == 1 ? 1 : 0;
    flags_ = flags;
    // Kept apart from count_ until ResolveOutline has found that the list really holds this many
    // resources.
    readCount_ = count;
    readWritePassword = passwords[0];
    readOnlyPassword = passwords[1];
    readFirstOrdinal_ = first;
    readLastOrdinal_ = last;
    return 0;
}

// Takes over what ReadTableRecord filled in on another table, with the outline ends still as
// ordinals. No resources and no pointers come along, so ResolveOutline must still run on this
// table.
void ResourceTable::TakeRecordSettings(const ResourceTable& read)
{
    highestNumber_ = read.highestNumber_;
    for (int i = 0; i < 4; ++i)
        sortKeys[i] = read.sortKeys[i];
    order_ = read.order_;
    flags_ = read.flags_;
    readCount_ = read.readCount_;
    readWritePassword = read.readWritePassword;
    readOnlyPassword = read.readOnlyPassword;
    readFirstOrdinal_ = read.readFirstOrdinal_;
    readLastOrdinal_ = read.readLastOrdinal_;
}

// Returns true on failure, unlike the table's other bool methods that report success. An end
// stored as -1 becomes null and is no failure.
bool ResourceTable::ResolveOutlineEnds(const ResourceOrdinalIndex& index)
{
    bool failed = false;
    Resource* first = index.Resolve(readFirstOrdinal_, failed);
    Resource* last = index.Resolve(readLastOrdinal_, failed);
    outline_.head = first ? &first->rbs : nullptr;
    outline_.tail = last ? &last->rbs : nullptr;
    return failed;
}

Result ResourceTable::ResolveOutline()
{
    ResourceOrdinalIndex index;
    if (uint16_t result = index.Build(FirstInList(), readCount_))
        return result;
    bool failed = false;
    // All links are resolved before the outline is checked, since the check follows next and
    // parent pointers from node to node.
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        failed |= r->ResolveOutlineLinks(index);
    failed |= ResolveOutlineEnds(index);
    if (failed || !OutlineIsSound()) {
        // Nothing half-linked is left behind: the outline is empty until the table is read
        // again, and no resource keeps a link into it.
        outline_.head = outline_.tail = nullptr;
        for (Resource* r = FirstInList(); r; r = r->NextInList())
            r->rbs.Init();
        return kFormatError;
    }
    count_ = readCount_;
    return 0;
}

// Returns true when an ordinal points past the list. The record pointer is set as well, so that
// the node leads back to its resource.
bool Resource::ResolveOutlineLinks(const ResourceOrdinalIndex& index)
{
    bool failed = false;
    Resource* parent = index.Resolve(parentOrdinal, failed);
    Resource* following = index.Resolve(nextOrdinal, failed);
    rbs.record = this;
    rbs.parent = parent ? &parent->rbs : nullptr;
    rbs.next = following ? &following->rbs : nullptr;
    return failed;
}

bool ResourceTable::OutlineIsSound() const
{
    // An empty outline is sound, but one with only a head or only a tail is not.
    if (!outline_.head || !outline_.tail)
        return !outline_.head && !outline_.tail;
    // A damaged file may link the nodes into a circle: the walk never takes more steps than
    // there are resources.
    std::set<const OutlineNode*> seen;
    const int32_t limit = Count();
    // Holds the latest node met at each level. The one a level above the current node is the only
    // parent it may name.
    const OutlineNode* open[kMaxOutlineLevel + 1] = {};
    const OutlineNode* previous = nullptr;
    for (const OutlineNode* p = outline_.head; p; previous = p, p = p->next) {
        if (int32_t(seen.size()) >= limit || !seen.insert(p).second)
            return false;
        // The first node must be at the lowest level, and a later one at most one level below its
        // predecessor: after level 2, level 3 may follow but not 4. This also keeps open[level -
        // 1] on the current branch.
        const uint8_t most = previous ? uint8_t(previous->level + 1) : kMinOutlineLevel;
        if (p->level < kMinOutlineLevel || p->level > kMaxOutlineLevel || p->level > most)
            return false;
        if (p->parent != (p->level > kMinOutlineLevel ? open[p->level - 1] : nullptr))
            return false;
        open[p->level] = p;
    }
    // The chain must end at the stored tail. Resources that are on the list but not in the outline
    // do not make it unsound.
    return previous == outline_.tail;
}

// Searches the global table; with no global table set, the result is the same null as for a text
// that is not found.
Resource* FindResourceByFieldText(int16_t field, const char* text)
{
    ResourceTable* table = ResourceTable::Global();
    return table ? table->FindResourceByFieldText(field, text) : nullptr;
}
