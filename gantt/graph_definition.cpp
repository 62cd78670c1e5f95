/*
 * Stores graphs in the graph library file, reads them back, copies them and answers which filters
 * a graph rests on. A graph's record is a 129-byte head that ends in the item count, followed by
 * one record per item. Write and Read use the same byte offsets, so a change to one needs the same
 * change in the other. Filters are stored by name and looked up again on reading. A failed read or
 * write ends the call with false; settings out of range are replaced, while a bad text length or a
 * negative item count is refused.
 */
#include "gantt/graph_definition.h"

#include <cstring>

#include "core/disk_file.h"
#include "filters/services/filter_services.h"

namespace {

constexpr const char* kCurrentTaskFilterName = "Current Task";
constexpr const char* kCurrentResourceFilterName = "Current Resource";

// Low byte first: the bytes 0x2C 0x01 give 300, and 0xFF 0xFF gives -1 through the cast to
// int16_t.
int16_t Int16At(const uint8_t* bytes) { return int16_t(uint16_t(bytes[0] | (bytes[1] << 8))); }

void PutInt16(uint8_t* bytes, int16_t value)
{
    bytes[0] = uint8_t(uint16_t(value) & 0xFF);
    bytes[1] = uint8_t(uint16_t(value) >> 8);
}

// A name field: the characters up to the first NUL, at most field size - 1 of them.
std::string FieldText(const uint8_t* field, size_t fieldSize)
{
    // Stopping one short of the field size bounds the scan even when the field holds no NUL: a
    // full 40-byte field gives 39 characters.
    size_t length = 0;
    while (length + 1 < fieldSize && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

void PutFieldText(uint8_t* field, size_t fieldSize, const std::string& text)
{
    // Zeroing the whole field supplies the closing NUL and keeps stray stack bytes out of the
    // file. A 45-character name in a 40-byte field keeps its first 39 characters.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

// A text in its counted form: 16-bit length, the characters and a NUL.
bool WriteCountedText(DiskFile& file, const std::string& text)
{
    // The length leaves out the NUL, but the NUL is written: "All Tasks" takes 2 + 10 bytes with
    // the length 9.
    return WriteGraphInt16(file, int16_t(text.size())) && file.WriteExact(text.c_str(), uint32_t(text.size()) + 1);
}

bool ReadCountedText(DiskFile& file, size_t maximum, std::string& text)
{
    int16_t length = 0;
    if (!ReadGraphInt16(file, length) || length < 0 || size_t(length) > maximum)
        return false;
    char buffer[256];
    // The extra byte is the NUL, read to keep the file position right and then left out of the
    // text. Both callers allow 79 characters, so at most 80 of the 256 bytes are filled.
    if (!file.ReadExact(buffer, uint32_t(length) + 1))
        return false;
    text.assign(buffer, size_t(length));
    return true;
}

// The list's first filter: the built-in one an item starts with.
GraphFilterRef FirstFilter(FilterList* (*listOf)(), const char* builtInName)
{
    const FilterServices& filters = GetFilterServices();
    FilterList* list = listOf();
    GraphFilterRef ref{nullptr, builtInName};
    // Without a list, or with an empty one, the reference holds only the built-in name, and
    // StoredName falls back on that.
    if (list && filters.count(list) > 0)
        ref.filter = filters.byNumber(list, filters.numberAt(list, 0));
    return ref;
}

bool IsBuiltInNamed(const GraphFilterRef& ref, const char* name)
{
    // With a filter at hand the name alone is not enough: a filter that is not built in does not
    // count, even under the same name. Without one, the stored name decides.
    if (ref.filter)
        return GetFilterServices().isBuiltIn(ref.filter) && ref.StoredName() == name;
    return ref.name == name;
}

// Whether the filter uses the built-in filter of that name, directly or through others.
bool RefersToBuiltIn(const GraphFilterRef& ref, FilterList* (*listOf)(), const char* name)
{
    if (IsBuiltInNamed(ref, name))
        return true;
    const FilterServices& filters = GetFilterServices();
    FilterList* list = listOf();
    if (!ref.filter || !list)
        return false;
    // The built-in filter has to be found in its list first, because refersTo compares filters,
    // not names. If the list lacks it, the answer is false.
    for (int16_t i = 0; i < filters.count(list); ++i) {
        Filter* target = filters.byNumber(list, filters.numberAt(list, i));
        if (target && IsBuiltInNamed(GraphFilterRef{target, {}}, name))
            return filters.refersTo(ref.filter, target, nullptr);
    }
    return false;
}

bool InRange(int16_t value, int16_t low, int16_t high) { return value >= low && value <= high; }

}  // namespace

bool WriteGraphInt16(DiskFile& file, int16_t value)
{
    const uint8_t bytes[2] = {uint8_t(uint16_t(value) & 0xFF), uint8_t(uint16_t(value) >> 8)};
    return file.WriteExact(bytes, 2);
}

bool ReadGraphInt16(DiskFile& file, int16_t& value)
{
    uint8_t bytes[2];
    if (!file.ReadExact(bytes, 2))
        return false;
    value = int16_t(uint16_t(bytes[0] | (bytes[1] << 8)));
    return true;
}

GraphFilterRef GraphFilterRef::Named(FilterList* (*listOf)(), const std::string& name)
{
    FilterList* list = listOf();
    return GraphFilterRef{list ? GetFilterServices().findOrAdd(list, name.c_str()) : nullptr, name};
}

std::string GraphFilterRef::StoredName() const
{
    if (filter)
        if (const char* own = GetFilterServices().name(filter))
            return own;
    return name;
}

GraphItem::GraphItem()
    : resourceFilter(FirstFilter(GetFilterServices().resourceFilters, kAllResourcesFilterName)),
      taskFilter(FirstFilter(GetFilterServices().taskFilters, kAllTasksFilterName))
{}

GraphItem GraphItem::CopyForDefinition() const
{
    GraphItem copy = *this;
    // The pen and brush stay with the source item. If the numbers were copied, two items would
    // claim the same drawing objects, and both would give them back on release.
    copy.pen = 0;
    copy.brush = 0;
    return copy;
}

bool GraphItem::Write(DiskFile& file) const
{
    uint8_t head[kHeadBytes];
    PutFieldText(head, 40, customName);
    PutInt16(head + 40, valueKind);
    PutInt16(head + 42, int16_t(type));
    PutInt16(head + 44, colour);
    PutInt16(head + 46, pattern);
    // The task filter's name comes before the resource filter's, and Read takes them in that
    // order.
    return file.WriteExact(head, kHeadBytes) && WriteCountedText(file, taskFilter.StoredName()) &&
           WriteCountedText(file, resourceFilter.StoredName());
}

bool GraphItem::Read(DiskFile& file)
{
    uint8_t head[kHeadBytes];
    std::string taskName;
    std::string resourceName;
    if (!file.ReadExact(head, kHeadBytes) || !ReadCountedText(file, kFilterNameLength, taskName) ||
        !ReadCountedText(file, kFilterNameLength, resourceName))
        return false;
    // A fresh item supplies the fallback values, so they follow the defaults in the class
    // declaration.
    const GraphItem defaults;
    customName = FieldText(head, 40);
    // Values that index tables later take their defaults when out of range.
    const int16_t kind = Int16At(head + 40);
    valueKind = InRange(kind, graph_value_kinds::Effort, graph_value_kinds::Availability) ? kind : defaults.valueKind;
    const int16_t itemType = Int16At(head + 42);
    type = InRange(itemType, 0, 1) ? GraphItemType(itemType) : defaults.type;
    const int16_t itemColour = Int16At(head + 44);
    colour = InRange(itemColour, 0, 7) ? itemColour : defaults.colour;
    const int16_t itemPattern = Int16At(head + 46);
    // The valid patterns depend on the type, so the type must be settled first. A bar stored with
    // pattern 3 gets the default 7; a line stored with 7 gets 1, as the default lies outside a
    // line's range of 1 to 5.
    if (type == GraphItemType::Bar)
        pattern = InRange(itemPattern, 4, 7) ? itemPattern : defaults.pattern;
    else
        pattern = InRange(itemPattern, 1, 5) ? itemPattern : 1;
    // Looking up a name can add a filter to the list, so this waits until the whole record has
    // been read; a record cut short adds none and leaves the item's fields as they were.
    taskFilter = GraphFilterRef::Named(GetFilterServices().taskFilters, taskName);
    resourceFilter = GraphFilterRef::Named(GetFilterServices().resourceFilters, resourceName);
    pen = 0;
    brush = 0;
    return true;
}

GraphDefinition::GraphDefinition(std::string name) : name(std::move(name)) {}

void GraphDefinition::CopyFrom(const GraphDefinition& source)
{
    // Copying onto itself must stop here, since clearing the items below would also empty the
    // source.
    if (&source == this)
        return;
    name = source.name;
    note = source.note;
    std::memcpy(reserved, source.reserved, sizeof reserved);
    units = source.units;
    cumulative = source.cumulative;
    barStyle = source.barStyle;
    items.clear();
    items.reserve(source.items.size());
    for (const GraphItem& item : source.items)
        items.push_back(item.CopyForDefinition());
    run = RunState{};
}

bool GraphDefinition::Write(DiskFile& file) const
{
    // The two bytes beyond kHeadBytes hold the item count at offset 127, so head and count go out
    // in one write.
    uint8_t head[kHeadBytes + 2];
    PutFieldText(head, 40, name);
    PutFieldText(head + 40, 80, note);
    std::memcpy(head + 120, reserved, 3);
    head[123] = units;
    head[124] = cumulative;
    PutInt16(head + 125, int16_t(barStyle));
    PutInt16(head + 127, int16_t(items.size()));
    if (!file.WriteExact(head, sizeof head))
        return false;
    for (const GraphItem& item : items)
        if (!item.Write(file))
            return false;
    return true;
}

bool GraphDefinition::Read(DiskFile& file)
{
    // The old items go before anything is read. After a failure the definition may hold a new head
    // and the items read so far, so its contents count only when the result is true.
    items.clear();
    uint8_t head[kHeadBytes + 2];
    if (!file.ReadExact(head, sizeof head))
        return false;
    name = FieldText(head, 40);
    note = FieldText(head + 40, 80);
    std::memcpy(reserved, head + 120, 3);
    units = head[123] != 0 ? 1 : 0;
    cumulative = head[124] != 0 ? 1 : 0;
    const int16_t style = Int16At(head + 125);
    barStyle = InRange(style, 0, 2) ? GraphBarStyle(style) : GraphBarStyle::SideBySide;
    const int16_t count = Int16At(head + 127);
    if (count < 0)
        return false;
    for (int16_t i = 0; i < count; ++i) {
        GraphItem item;
        if (!item.Read(file))
            return false;
        items.push_back(std::move(item));
    }
    run = RunState{};
    return true;
}

bool GraphDefinition::UsesFilter(const Filter* filter) const
{
    // A null filter matches any item with a reference that has no filter behind it.
    for (const GraphItem& item : items)
        if (item.taskFilter.filter == filter || item.resourceFilter.filter == filter)
            return true;
    return false;
}

bool GraphDefinition::DependsOnCurrentTask() const
{
    for (const GraphItem& item : items)
        if (RefersToBuiltIn(item.taskFilter, GetFilterServices().taskFilters, kCurrentTaskFilterName))
            return true;
    return false;
}

bool GraphDefinition::DependsOnCurrentResource() const
{
    const FilterServices& filters = GetFilterServices();
    // The task filter is tested against the resource filter list too, because a task filter can
    // itself refer to "Current Resource".
    for (const GraphItem& item : items)
        if (RefersToBuiltIn(item.resourceFilter, filters.resourceFilters, kCurrentResourceFilterName) ||
            RefersToBuiltIn(item.taskFilter, filters.resourceFilters, kCurrentResourceFilterName))
            return true;
    return false;
}

Filter* GraphDefinition::AvailabilityResourceFilter() const
{
    for (const GraphItem& item : items)
        if (item.valueKind == graph_value_kinds::Availability)
            return item.resourceFilter.filter;
    return nullptr;
}

Filter* GraphDefinition::OverallocationSearchFilter() const
{
    // The first availability item decides, and later ones are not looked at. Null therefore has
    // several meanings: no such item, the built-in "Current Resource", or a filter known only by
    // name.
    for (const GraphItem& item : items)
        if (item.valueKind == graph_value_kinds::Availability)
            return IsBuiltInNamed(item.resourceFilter, kCurrentResourceFilterName) ? nullptr
                                                                                   : item.resourceFilter.filter;
    return nullptr;
}

bool GraphDefinition::UsesColour(int16_t wanted) const
{
    for (const GraphItem& item : items)
        if (item.colour == wanted)
            return true;
    return false;
}
