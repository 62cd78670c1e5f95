#include "resource/resource_table.h"

#include "calendar/calendar.h"
#include "core/byte_stream.h"
#include "core/scramble.h"
#include "core/undo_manager.h"
#include "resource/recorded_change.h"
#include "resource/services/resource_services.h"
#include "resource/stored_bytes.h"

#include <cstring>
#include <strings.h>

namespace {

ResourceTable* globalTable = nullptr;
void (*scheduleInvalidator)() = nullptr;
constexpr uint16_t kFormatError = 501;
constexpr int16_t kHighestNumber = 32767;
constexpr uint8_t kMaxOutlineLevel = 10;

}  // namespace

// ---- The RBS outline ----

void ResourceOutline::AppendRoot(ResourceNode* node)
{
    Change(node->level, uint8_t(1));
    Change(node->parent, nullptr);
    Change(node->next, nullptr);
    if (last_)
        Change(last_->next, node);
    else
        Change(first_, node);
    Change(last_, node);
}

ResourceNode* ResourceOutline::Predecessor(const ResourceNode* node) const
{
    ResourceNode* previous = nullptr;
    for (ResourceNode* n = first_; n && n != node; n = n->next)
        previous = n;
    return previous;
}

bool ResourceOutline::Contains(const ResourceNode* node) const
{
    for (const ResourceNode* n = first_; n; n = n->next)
        if (n == node)
            return true;
    return false;
}

void ResourceOutline::InsertBefore(ResourceNode* anchor, ResourceNode* node)
{
    if (!anchor || !Contains(anchor)) {
        AppendRoot(node);
        return;
    }
    Change(node->level, anchor->level ? anchor->level : uint8_t(1));
    Change(node->parent, anchor->parent);
    Change(node->next, anchor);
    if (ResourceNode* previous = Predecessor(anchor))
        Change(previous->next, node);
    else
        Change(first_, node);
}

void ResourceOutline::InsertAfter(ResourceNode* anchor, ResourceNode* node)
{
    if (!anchor || !Contains(anchor)) {
        // At the front.
        Change(node->level, uint8_t(1));
        Change(node->parent, nullptr);
        Change(node->next, first_);
        Change(first_, node);
        if (!last_)
            Change(last_, node);
        return;
    }
    // After the anchor's sub-tree, at the anchor's level.
    ResourceNode* after = anchor;
    while (after->next && after->next->level > anchor->level)
        after = after->next;
    Change(node->level, anchor->level);
    Change(node->parent, anchor->parent);
    Change(node->next, after->next);
    Change(after->next, node);
    if (last_ == after)
        Change(last_, node);
}

void ResourceOutline::Cut(ResourceNode* node)
{
    ResourceNode* previous = Predecessor(node);
    if (!previous && first_ != node)
        return;  // not in the outline
    for (ResourceNode* n = node->next; n && n->level > node->level; n = n->next) {
        Change(n->level, uint8_t(n->level - 1));
        if (n->parent == node)
            Change(n->parent, node->parent);
    }
    if (previous)
        Change(previous->next, node->next);
    else
        Change(first_, node->next);
    if (last_ == node)
        Change(last_, previous);
    Change(node->next, nullptr);
    Change(node->parent, nullptr);
    Change(node->level, uint8_t(0));
}

void ResourceOutline::CutAll()
{
    Change(first_, nullptr);
    Change(last_, nullptr);
}

bool ResourceOutline::IsVisible(const ResourceNode* node)
{
    for (const ResourceNode* p = node->parent; p; p = p->parent)
        if (p->collapsed)
            return false;
    return true;
}

bool ResourceOutline::Indent(ResourceNode* node)
{
    ResourceNode* previous = Predecessor(node);
    if (!previous || previous->level < node->level || node->level >= kMaxOutlineLevel)
        return false;
    // The new parent: the nearest node before it at its own level.
    ResourceNode* parent = previous;
    while (parent && parent->level > node->level)
        parent = parent->parent;
    uint8_t level = node->level;
    for (ResourceNode* n = node->next; n && n->level > level; n = n->next)
        if (n->level >= kMaxOutlineLevel)
            return false;
    for (ResourceNode* n = node->next; n && n->level > level; n = n->next)
        Change(n->level, uint8_t(n->level + 1));
    Change(node->level, uint8_t(level + 1));
    Change(node->parent, parent);
    return true;
}

bool ResourceOutline::Undent(ResourceNode* node)
{
    if (node->level <= 1 || !node->parent)
        return false;
    uint8_t level = node->level;
    for (ResourceNode* n = node->next; n && n->level > level; n = n->next)
        Change(n->level, uint8_t(n->level - 1));
    // Later siblings become its children.
    for (ResourceNode* n = node->next; n && n->level >= level; n = n->next)
        if (n->parent == node->parent && n->level == level)
            Change(n->parent, node);
    Change(node->level, uint8_t(level - 1));
    Change(node->parent, node->parent->parent);
    return true;
}

// ---- Ordinal index ----

uint16_t ResourceOrdinalIndex::Build(Resource* first, int32_t announcedCount)
{
    blocks_.clear();
    int32_t actual = 0;
    for (Resource* r = first; r; r = r->NextInList())
        ++actual;
    if (announcedCount < 0 || announcedCount != actual)
        return kFormatError;
    count_ = actual;
    blockSize_ = actual > 0 ? (actual + kMaxBlocks - 1) / kMaxBlocks : 1;
    int32_t i = 0;
    for (Resource* r = first; r; r = r->NextInList(), ++i)
        if (i % blockSize_ == 0)
            blocks_.push_back(r);
    return 0;
}

Resource* ResourceOrdinalIndex::Resolve(int32_t ordinal, bool& failed) const
{
    if (ordinal < 0)
        return nullptr;
    std::size_t block = std::size_t(ordinal / blockSize_);
    if (ordinal >= count_ || block >= blocks_.size()) {
        failed = true;
        return nullptr;
    }
    Resource* r = blocks_[block];
    for (int32_t steps = ordinal % blockSize_; r && steps > 0; --steps)
        r = r->NextInList();
    if (!r)
        failed = true;
    return r;
}

// ---- The table ----

ResourceTable::ResourceTable()
{
    ResourceServices& services = GetResourceServices();
    if (!services.freeResource)
        services.freeResource = FreeResource;
}

ResourceTable::~ResourceTable()
{
    Resource* r = FirstInList();
    while (r) {
        Resource* next = r->NextInList();
        delete r;
        r = next;
    }
    if (globalTable == this)
        globalTable = nullptr;
}

ResourceTable* ResourceTable::Global()
{
    return globalTable;
}

void ResourceTable::SetGlobal(ResourceTable* table)
{
    globalTable = table;
}

void ResourceTable::SetScheduleInvalidator(void (*invalidate)())
{
    scheduleInvalidator = invalidate;
}

Resource* ResourceTable::First() const
{
    if (order_ == 1)
        return outline_.First() ? outline_.First()->resource : nullptr;
    return FirstInList();
}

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

bool ResourceTable::NumberInUse(int16_t number, Resource** found) const
{
    Resource* r = FindByNumber(number);
    if (found)
        *found = r;
    return r != nullptr;
}

Resource* ResourceTable::NthVisible(int32_t n, int16_t order, bool expandAll) const
{
    if (n < 0)
        return nullptr;
    if (order == 0)
        return Resource::OfLink(Nth(n));
    if (order != 1)
        return nullptr;
    for (ResourceNode* node = outline_.First(); node; node = node->next) {
        if (!expandAll && !ResourceOutline::IsVisible(node))
            continue;
        if (n-- == 0)
            return node->resource;
    }
    return nullptr;
}

int32_t ResourceTable::RowOf(const Resource* resource, bool expandAll) const
{
    if (!resource)
        return -1;
    if (order_ == 0)
        return IndexOf(&resource->link);
    int32_t row = 0;
    for (ResourceNode* node = outline_.First(); node; node = node->next) {
        bool visible = expandAll || ResourceOutline::IsVisible(node);
        if (node == &resource->rbs)
            return visible ? row : -1;
        if (visible)
            ++row;
    }
    return -1;
}

void ResourceTable::RaiseHighest(int16_t number)
{
    if (highestNumber_ < number)
        Change(highestNumber_, number);
}

void ResourceTable::TakeIntoCount(Resource* resource)
{
    Change(count_, int16_t(count_ + 1));
    SetCurrentResource(resource);
}

void ResourceTable::SetCurrentResource(Resource* resource)
{
    Change(current_, resource);
}

bool ResourceTable::Append(Resource* resource)
{
    RaiseHighest(resource->number);
    LSingleList::Append(&resource->link, resource, kOwnerType);
    outline_.AppendRoot(&resource->rbs);
    TakeIntoCount(resource);
    return true;
}

bool ResourceTable::InsertBefore(Resource* anchor, Resource* resource)
{
    RaiseHighest(resource->number);
    if (order_ == 0) {
        LSingleList::InsertBefore(anchor ? &anchor->link : nullptr, &resource->link, resource, kOwnerType);
        outline_.AppendRoot(&resource->rbs);
    } else {
        LSingleList::Append(&resource->link, resource, kOwnerType);
        outline_.InsertBefore(anchor ? &anchor->rbs : nullptr, &resource->rbs);
    }
    TakeIntoCount(resource);
    return true;
}

bool ResourceTable::InsertAfter(Resource* anchor, Resource* resource)
{
    RaiseHighest(resource->number);
    if (order_ == 0) {
        LSingleList::InsertAfter(anchor ? &anchor->link : nullptr, &resource->link, resource, kOwnerType);
        outline_.AppendRoot(&resource->rbs);
    } else {
        LSingleList::Append(&resource->link, resource, kOwnerType);
        outline_.InsertAfter(anchor ? &anchor->rbs : nullptr, &resource->rbs);
    }
    TakeIntoCount(resource);
    return true;
}

bool ResourceTable::AppendNumbered(Resource* resource)
{
    resource->number = AssignNextNumber();
    LSingleList::Append(&resource->link, resource, kOwnerType);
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

void ResourceTable::Remove(Resource* resource)
{
    if (outline_.Contains(&resource->rbs))
        outline_.Cut(&resource->rbs);
    Change(count_, int16_t(count_ - 1));
    if (current_ == resource && !UndoIsRecording())
        current_ = nullptr;  // the resource is freed at once: keep no pointer to it
    LSingleList::RemoveNode(&resource->link, resource, kOwnerType);
}

void ResourceTable::RemoveByNumber(int16_t number)
{
    if (Resource* r = FindByNumber(number))
        Remove(r);
}

void ResourceTable::Move(Resource* anchor, Resource* resource)
{
    LSingleList::Move(&resource->link, anchor ? &anchor->link : nullptr);
}

void ResourceTable::Clear()
{
    outline_.CutAll();
    RecordEnds();
    bool recording = UndoIsRecording();
    while (SingleListNode* head = Head()) {
        Resource* r = Resource::OfLink(head);
        if (recording) {
            LSingleList::Remove(head, nullptr, r, kOwnerType);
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

bool ResourceTable::SetNumber(Resource& resource, int16_t number)
{
    Resource* holder = FindByNumber(number);
    if (holder && holder != &resource)
        return false;
    RaiseHighest(number);
    Change(resource.number, number);
    return true;
}

int16_t ResourceTable::MaxNumberInUse() const
{
    int16_t highest = 0;
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        if (r->number > highest)
            highest = r->number;
    return highest;
}

int16_t ResourceTable::AssignNextNumber()
{
    int32_t n = int32_t(MaxNumberInUse()) + 1;
    if (n > kHighestNumber) {
        n = 1;
        while (n <= kHighestNumber && NumberInUse(int16_t(n)))
            ++n;
        if (n > kHighestNumber)
            n = kHighestNumber;  // every number is taken; the table cannot hold more
    }
    Change(highestNumber_, int16_t(n));
    return int16_t(n);
}

void ResourceTable::RecomputeHighestNumber()
{
    Change(highestNumber_, MaxNumberInUse());
}

void ResourceTable::Renumber(int16_t start, int16_t increment)
{
    int32_t number = start;
    int32_t last = highestNumber_;
    for (Resource* r = First(); r; r = r->Next(order_)) {
        int16_t value = int16_t(number < -32768 ? -32768 : number > kHighestNumber ? kHighestNumber : number);
        r->number = value;
        last = value;
        number += increment;
    }
    highestNumber_ = int16_t(last);
}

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
        current_ = order_ == 1 ? (outline_.Last() ? outline_.Last()->resource : current_) : LastInList();
        return 1;
    }
    for (Resource* r = First(); r; r = r->Next(order_)) {
        if (r->Next(order_) == current_) {
            current_ = r;
            break;
        }
    }
    return 1;
}

namespace {

template <class T>
int16_t Sign(T a, T b)
{
    return a < b ? int16_t(-1) : b < a ? int16_t(1) : int16_t(0);
}

int16_t TextSign(const char* a, const char* b)
{
    int c = std::strcmp(a, b);
    return c < 0 ? int16_t(-1) : c > 0 ? int16_t(1) : int16_t(0);
}

// One field of two resources compared by the field's type.
int16_t CompareField(const Resource& a, const Resource& b, int16_t field)
{
    switch (field) {
    case 0: return Sign(a.number, b.number);
    case 1: return TextSign(a.resId.Text(), b.resId.Text());
    case 2: return TextSign(a.rbsCode.Text(), b.rbsCode.Text());
    case 3: return TextSign(a.name.Text(), b.name.Text());
    case 4: return TextSign(a.TypeText(), b.TypeText());
    case 5: return Sign(a.cost, b.cost);
    case 6: return Sign(a.overtimeCost, b.overtimeCost);
    case 7: return Sign(a.inflationLetter, b.inflationLetter);
    case 8: return Sign(a.availability, b.availability);
    case 9: return Sign(a.defaultRate, b.defaultRate);
    case 10: {
        const Calendar* ca = a.calendar;
        const Calendar* cb = b.calendar;
        return TextSign(ca ? ca->Name() : "", cb ? cb->Name() : "");
    }
    case 12: return TextSign(a.text.Text(), b.text.Text());
    default:
        if (field >= 13 && field <= 17)
            return Sign(a.userCosts[field - 13].value, b.userCosts[field - 13].value);
        if (field >= 18 && field <= 22)
            return Sign(a.numbers[field - 18], b.numbers[field - 18]);
        return 0;
    }
}

}  // namespace

int16_t ResourceTable::CompareByKeys(const Resource& a, const Resource& b) const
{
    for (const ResourceSortKey& key : sortKeys) {
        int16_t c = CompareField(a, b, key.field);
        if (c != 0)
            return key.ascending ? c : int16_t(-c);
    }
    return 0;
}

int ResourceTable::Compare(const Node* a, const Node* b) const
{
    return CompareByKeys(*static_cast<const ResourceLink*>(a)->resource, *static_cast<const ResourceLink*>(b)->resource);
}

void ResourceTable::ClearMarks()
{
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        r->marks = uint8_t(r->marks & ~1);
}

bool ResourceTable::IndentMarked(bool indent)
{
    if (order_ != 1)
        return false;
    if (UndoManager* manager = UndoManager::Instance(); manager && manager->IsRecording())
        manager->OpenGroup(uint16_t(indent ? 4018 : 4019), 16);
    bool changed = false, anyMarked = false;
    std::vector<ResourceNode*> marked;
    for (ResourceNode* node = outline_.First(); node; node = node->next)
        if (node->resource->IsMarked())
            marked.push_back(node);
    for (ResourceNode* node : marked) {
        anyMarked = true;
        changed |= indent ? outline_.Indent(node) : outline_.Undent(node);
    }
    if (!anyMarked && current_)
        changed = indent ? outline_.Indent(&current_->rbs) : outline_.Undent(&current_->rbs);
    return changed;
}

bool ResourceTable::SummarizeMarked(bool collapse)
{
    if (order_ != 1)
        return false;
    if (UndoManager* manager = UndoManager::Instance(); manager && manager->IsRecording())
        manager->OpenGroup(uint16_t(collapse ? 4020 : 4021), 16);
    bool changed = false, anyMarked = false;
    uint8_t flag = collapse ? 1 : 0;
    for (Resource* r = FirstInList(); r; r = r->NextInList()) {
        if (!r->IsMarked())
            continue;
        anyMarked = true;
        if (r->rbs.collapsed != flag) {
            Change(r->rbs.collapsed, flag);
            changed = true;
        }
    }
    if (!anyMarked && current_ && current_->rbs.collapsed != flag) {
        Change(current_->rbs.collapsed, flag);
        changed = true;
    }
    return changed;
}

void ResourceTable::RecountResources()
{
    count_ = int16_t(Count());
}

void ResourceTable::MakeIdUnique(Resource& resource)
{
    for (;;) {
        idSeed_.IncrementBase32();
        if (!FindByResId(idSeed_.Text()))
            break;
    }
    resource.resId = idSeed_.Text();
}

void ResourceTable::NoteResourceChanged(Resource&)
{
    if (scheduleInvalidator)
        scheduleInvalidator();
}

bool ResourceTable::HasOldFileName() const
{
    const char* name = fileName_.Text();
    const char* dot = std::strrchr(name, '.');
    const char* slash = std::strrchr(name, '\\');
    if (!dot || (slash && slash > dot))
        return false;
    return strcasecmp(dot, ".tbx") == 0;
}

bool ResourceTable::NeedsSaveAs() const
{
    return fileName_.Length() == 0 || HasOldFileName();
}

void ResourceTable::NumberForFile()
{
    int16_t ordinal = 0;
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        r->fileOrdinal = ordinal++;
    RecountResources();
}

uint16_t ResourceTable::WriteTableRecord(ByteStream& stream, int16_t)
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
    out.I16(outline_.First() ? outline_.First()->resource->fileOrdinal : int16_t(-1));
    out.I16(outline_.Last() ? outline_.Last()->resource->fileOrdinal : int16_t(-1));
    return out.Result();
}

uint16_t ResourceTable::ReadTableRecord(ByteStream& stream, int16_t)
{
    StoredReader in(stream);
    in.Skip(6);
    int16_t highest = in.I16();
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
        in.Text(password, kMaxPasswordChars);
    int16_t first = in.I16();
    int16_t last = in.I16();
    if (!in.Ok())
        return in.Result();
    if (count < 0 || first < -1 || last < -1 || (first < 0) != (last < 0) || first >= count || last >= count)
        return kFormatError;
    for (String& password : passwords)
        UnscrambleText(password);
    highestNumber_ = highest;
    for (int i = 0; i < 4; ++i)
        sortKeys[i] = keys[i];
    order_ = order == 1 ? 1 : 0;
    flags_ = flags;
    readCount_ = count;
    readWritePassword = passwords[0];
    readOnlyPassword = passwords[1];
    readFirstOrdinal_ = first;
    readLastOrdinal_ = last;
    return 0;
}

bool ResourceTable::ResolveOutlineEnds(const ResourceOrdinalIndex& index)
{
    bool failed = false;
    Resource* first = index.Resolve(readFirstOrdinal_, failed);
    Resource* last = index.Resolve(readLastOrdinal_, failed);
    outline_.SetEnds(first ? &first->rbs : nullptr, last ? &last->rbs : nullptr);
    return failed;
}

uint16_t ResourceTable::ResolveOutline()
{
    ResourceOrdinalIndex index;
    if (uint16_t result = index.Build(FirstInList(), readCount_))
        return result;
    bool failed = false;
    for (Resource* r = FirstInList(); r; r = r->NextInList())
        failed |= r->ResolveOutlineLinks(index);
    failed |= ResolveOutlineEnds(index);
    if (failed) {
        // Nothing half-linked is left behind: the outline is empty until the table is read again.
        outline_.SetEnds(nullptr, nullptr);
        return kFormatError;
    }
    count_ = readCount_;
    return 0;
}

bool Resource::ResolveOutlineLinks(const ResourceOrdinalIndex& index)
{
    bool failed = false;
    Resource* parent = index.Resolve(parentOrdinal, failed);
    Resource* following = index.Resolve(nextOrdinal, failed);
    rbs.parent = parent ? &parent->rbs : nullptr;
    rbs.next = following ? &following->rbs : nullptr;
    return failed;
}

Resource* FindResourceByFieldText(int16_t field, const char* text)
{
    ResourceTable* table = ResourceTable::Global();
    return table ? table->FindResourceByFieldText(field, text) : nullptr;
}
