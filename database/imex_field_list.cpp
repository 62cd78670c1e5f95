/*
 * Builds, checks and edits the ordered lists that say which fields of a table are exchanged and in
 * which role: plain field, key, external key, extra, blank or skipped. BuildDefaultFieldList makes
 * a fresh list, while FinishFieldList completes an existing one and calls RepairKeys when
 * CheckKeyStructure refuses its keys. Field ids mean something only together with their kind, and
 * flags, widths and names come from the table's template record. New database items mostly start
 * with an empty column name, which NameDatabaseItems fills in, while default text items have none.
 * SetKeyTableFromList also writes to the key-field table, which is shared beyond the list.
 */
#include "database/imex_field_list.h"

#include "core/res_message.h"
#include "database/column_names.h"
#include "database/imex_record.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kNoColumnNameId = 5017;

bool IsFieldOrKeyKind(uint16_t kind) { return kind == imex_kinds::Field || kind == imex_kinds::Key; }

// How many Key items a table's list holds.
int KeyCountOf(int16_t tableCode)
{
    // Only Key items count here, not external keys. CheckKeyStructure wants exactly this number,
    // and RepairKeys compares it with the table's row keys to see whether the table also takes a
    // key chosen by the list.
    switch (tableCode) {
    case imex_tables::Project:
    case imex_tables::Task:
    case imex_tables::Resource:
        return 1;
    case imex_tables::Distribution:
        return 3;
    case imex_tables::Calendar:
        return 2;
    default:
        return 0;
    }
}

// An empty string marks a database item still to be named; no string at all marks a text item,
// which has no column name.
std::optional<std::string> NameFor(bool database)
{
    return database ? std::optional<std::string>(std::string()) : std::nullopt;
}

// Text lists carry every column at the full text width.
int16_t WidthFor(ImexRecord& tableTemplate, int16_t id, uint16_t kind, bool database)
{
    return database ? tableTemplate.DefaultWidth(id, kind) : kTextWidth;
}

// A field whose name leaves no column name is refused with a message naming it: its item
// keeps an empty column name, which no database statement takes.
void NameItem(ImexFieldItem& item, ImexRecord& tableTemplate)
{
    const std::string fieldName = tableTemplate.ColumnBaseName(item.fieldId, item.kind);
    // The work is done on a copy, so the message can still show the field's own name when no
    // column name can be made from it.
    std::string name = fieldName;
    if (!SanitizeColumnName(name, ImexEnglishColumnNames(), CurrentColumnNameRules())) {
        ShowErrorArg(kNoColumnNameId, fieldName.c_str());
        name.clear();
    }
    item.columnName = name;
}

}  // namespace

// The ids must stay in ascending order, because CheckKeyStructure sorts the ids it finds and
// compares them directly with this result. A link gives {1, 3} for text and {0, 1, 3} for a
// database; a task gives nothing for text and {0} for a database.
std::vector<int16_t> ExternalKeysOf(int16_t tableCode, bool database)
{
    std::vector<int16_t> keys;
    switch (tableCode) {
    case imex_tables::Task:
    case imex_tables::Calendar:
        break;
    case imex_tables::Link:
        keys = {1, 3};
        break;
    case imex_tables::Assignment:
    case imex_tables::Distribution:
        keys = {1, 2};
        break;
    default:
        // Leaving here skips the insertion below, so the remaining tables have no external keys in
        // a database either.
        return keys;
    }
    if (database)
        keys.insert(keys.begin(), 0);
    return keys;
}

// Field and Key are two roles of one field, so Field 7 matches Key 7 but not Extra 7. Blanks match
// each other whatever their ids, and a skipped item matches nothing, not even another skipped one.
// RemoveDuplicateFieldItems encodes the same rules in its sort key, so the two must change
// together.
bool FieldItemsMatch(int16_t id1, uint16_t kind1, int16_t id2, uint16_t kind2)
{
    if (IsFieldOrKeyKind(kind1) && IsFieldOrKeyKind(kind2))
        return id1 == id2;
    if (kind1 == imex_kinds::Skipped || kind2 == imex_kinds::Skipped)
        return false;
    if (kind1 == imex_kinds::Blank || kind2 == imex_kinds::Blank)
        return kind1 == imex_kinds::Blank && kind2 == imex_kinds::Blank;
    return id1 == id2 && kind1 == kind2;
}

// Answers where the first blank went, or -1 when count is not positive. Without a list one is made
// of the blanks alone and position is ignored. A position below 0 or past the end appends: with
// five items, -1 becomes 5.
int16_t InsertBlankFieldItems(std::optional<ImexFieldList>& list, int16_t position, int16_t count, bool withNames)
{
    if (count <= 0)
        return -1;
    ImexFieldItem blank{0, imex_kinds::Blank, 0, withNames ? std::optional<std::string>(std::string()) : std::nullopt};
    if (!list) {
        list = ImexFieldList(std::size_t(count), blank);
        return 0;
    }
    const int16_t n = int16_t(list->size());
    if (position < 0 || position > n)
        position = n;
    list->insert(list->begin() + position, std::size_t(count), blank);
    return position;
}

void DeleteFieldItems(std::optional<ImexFieldList>& list, int16_t start, int16_t count)
{
    if (!list || count <= 0)
        return;
    const int16_t n = int16_t(list->size());
    // The count is limited before it is used to work out a start, so n - count cannot fall below
    // 0. A negative start means the last count items: with five items and a count of 2, start
    // becomes 3 and items 3 and 4 go.
    if (count > n)
        count = n;
    if (start < 0)
        start = int16_t(n - count);
    if (start >= n)
        return;
    const int16_t end = std::min<int16_t>(n, int16_t(start + count));
    list->erase(list->begin() + start, list->begin() + end);
}

int16_t RemoveBlankFieldItems(std::optional<ImexFieldList>& list)
{
    if (!list)
        return 0;
    const std::size_t before = list->size();
    std::erase_if(*list, [](const ImexFieldItem& item) { return item.kind == imex_kinds::Blank; });
    return int16_t(before - list->size());
}

void RemoveDuplicateFieldItems(std::optional<ImexFieldList>& list)
{
    if (!list)
        return;
    ImexFieldList& items = *list;
    // Sorted by what FieldItemsMatch compares and then by place, the items that match stand
    // together with the first of them first: one sort instead of comparing every pair (a list
    // read from a file holds up to a thousand items). Skipped items match nothing.
    const auto matchClass = [](const ImexFieldItem& item) {
        const uint16_t kind = IsFieldOrKeyKind(item.kind) ? imex_kinds::Field : item.kind;
        const uint16_t id = item.kind == imex_kinds::Blank ? 0 : uint16_t(item.fieldId);
        // The kind fills the upper 16 bits and the id the lower 16. The id goes through uint16_t
        // first, since the sign of a negative id would otherwise spread over the kind.
        return uint32_t(kind) << 16 | id;
    };
    std::vector<std::pair<uint32_t, uint32_t>> classes;
    classes.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].kind != imex_kinds::Skipped)
            classes.emplace_back(matchClass(items[i]), uint32_t(i));
    std::sort(classes.begin(), classes.end());
    std::vector<bool> later(items.size(), false);
    // Comparing neighbours is enough after the sort. If matching items stand at places 1, 4 and 6,
    // then 4 and 6 are marked and 1 stays.
    for (std::size_t k = 1; k < classes.size(); ++k)
        if (classes[k].first == classes[k - 1].first)
            later[classes[k].second] = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (later[i])
            continue;
        // The items close up in their old order. The test avoids moving an item onto itself, which
        // could lose its column name.
        if (kept != i)
            items[kept] = std::move(items[i]);
        ++kept;
    }
    items.erase(items.begin() + std::ptrdiff_t(kept), items.end());
}

ImexFieldList AllFieldItems(ImexRecord& tableTemplate, bool withKeys, bool withScaleVariants, bool withExtraFields)
{
    ImexFieldList items;
    const int16_t builtIn = tableTemplate.BuiltInFieldCount();
    // A key-capable field is listed here as a Key and can come again below as a Field, so with
    // withKeys the result may hold two items that FieldItemsMatch calls equal.
    if (withKeys) {
        for (int16_t q = 0; q < builtIn; ++q)
            if (tableTemplate.ImexFlags(q, imex_kinds::Field) & (imex_flags::KeyCapable | imex_flags::RowKey))
                items.push_back({q, imex_kinds::Key, 0, std::string()});
    }
    // The exchangeable fields are the built-in and formula fields; the filter fields that
    // follow them are computed answers, not data.
    const int16_t fixed = tableTemplate.FixedFieldCount();
    for (int16_t k = 0; k < fixed; ++k) {
        const int16_t f = tableTemplate.FieldIndexAt(k);
        const uint16_t flags = tableTemplate.ImexFlags(f, imex_kinds::Field);
        // Both flags are needed to leave a field out; a field with only one of them is still
        // listed.
        if ((flags & imex_flags::NeverImported) && (flags & imex_flags::NotInDefaults))
            continue;
        items.push_back({f, imex_kinds::Field, 0, std::string()});
    }
    if (withScaleVariants) {
        for (int16_t q = 0; q < builtIn; ++q) {
            if (!(tableTemplate.ImexFlags(q, imex_kinds::Field) & imex_flags::Scalable))
                continue;
            // The no-scale variant comes directly before the scale variant, the same order
            // SplitScale makes and CombineScale looks for.
            items.push_back({int16_t(q | kNoScaleBit), imex_kinds::Field, 0, std::string()});
            items.push_back({int16_t(q | kScaleBit), imex_kinds::Field, 0, std::string()});
        }
    }
    if (withExtraFields) {
        for (int16_t l = 0; l < kExtraFieldCount; ++l) {
            const ImexRowDescriptor* extra = ExtraField(l);
            // The id of an Extra item is its index in the extra-field table, not a field number of
            // the record, so it must be read together with its kind.
            if (extra && extra->table == tableTemplate.TableCode())
                items.push_back({l, imex_kinds::Extra, 0, std::string()});
        }
    }
    // Widths come last because DefaultWidth needs the final id, scale bits included, and the kind.
    for (ImexFieldItem& item : items)
        item.width = tableTemplate.DefaultWidth(item.fieldId, item.kind);
    return items;
}

// Without a template record the table still gets a list, but an empty one. Otherwise the items
// come as external keys, own fields and extras, and MoveKeysToFront then puts the keys right after
// the external ones.
void BuildDefaultFieldList(ImexTableSettings& settings, bool database)
{
    settings.selected = 1;
    ImexFieldList items;
    ImexRecord* tableTemplate = settings.templateRecord;
    if (!tableTemplate) {
        settings.fields = items;
        return;
    }
    const int16_t fixed = tableTemplate->FixedFieldCount();
    const std::vector<int16_t> keys = ExternalKeysOf(tableTemplate->TableCode(), database);
    // The limit at 0 keeps a negative field count from turning into a huge size in the
    // reservation.
    items.reserve(keys.size() + std::size_t(std::max<int16_t>(fixed, 0)) + std::size_t(kExtraFieldCount));
    for (const int16_t key : keys)
        items.push_back({key, imex_kinds::ExtKey, 0, std::nullopt});
    for (int16_t p = 0; p < fixed; ++p) {
        const int16_t f = tableTemplate->FieldIndexAt(p);
        const uint16_t flags = tableTemplate->ImexFlags(f, imex_kinds::Field);
        if ((flags & imex_flags::NeverImported) && (flags & imex_flags::NotInDefaults))
            continue;
        const bool key = (flags & (imex_flags::DefaultKey | imex_flags::RowKey)) != 0;
        items.push_back({f, key ? imex_kinds::Key : imex_kinds::Field, 0, std::nullopt});
    }
    for (int16_t l = 0; l < kExtraFieldCount; ++l) {
        const ImexRowDescriptor* extra = ExtraField(l);
        if (!extra || extra->table != tableTemplate->TableCode())
            continue;
        // A text list takes RemainStart as its only extra field, while a database list takes each
        // extra field of the table.
        if (database || l == imex_extra::RemainStart)
            items.push_back({l, imex_kinds::Extra, 0, std::nullopt});
    }
    for (ImexFieldItem& item : items) {
        item.width = database ? tableTemplate->DefaultWidth(item.fieldId, item.kind) : kTextWidth;
        item.columnName = NameFor(database);
    }
    settings.fields = std::move(items);
    MoveKeysToFront(settings);
    // This copies the key's width as well as its id into the key-field table, so it must follow
    // the loop that sets the widths and the assignment of the list.
    SetKeyTableFromList(settings);
}

// A text list only has its keys checked. A database list is first made complete: duplicates go,
// then fields the table does not offer, and offered fields that are missing are added at the end.
void FinishFieldList(std::optional<ImexFieldList>& list, ImexRecord& tableTemplate, bool database)
{
    if (database) {
        RemoveDuplicateFieldItems(list);
        if (!list)
            list = ImexFieldList();
        const ImexFieldList entries = AllFieldItems(tableTemplate, false, false, true);
        std::vector<bool> present(entries.size(), false);
        ImexFieldList& items = *list;
        for (std::size_t i = 0; i < items.size();) {
            const ImexFieldItem& item = items[i];
            // External keys, blanks and skipped items have no entry to match and pass through; the
            // key check below deals with wrong external keys.
            if (item.kind != imex_kinds::Field && item.kind != imex_kinds::Key && item.kind != imex_kinds::Extra) {
                ++i;
                continue;
            }
            bool matched = false;
            for (std::size_t e = 0; e < entries.size(); ++e) {
                // A Key item matches the Field entry of the same id, so a field used as key is
                // marked present and not added a second time.
                if (FieldItemsMatch(item.fieldId, item.kind, entries[e].fieldId, entries[e].kind)) {
                    present[e] = true;
                    matched = true;
                    break;
                }
            }
            // The index moves on only when the item stays, because erasing brings the next item to
            // the same place.
            if (matched)
                ++i;
            else
                items.erase(items.begin() + std::ptrdiff_t(i));
        }
        for (std::size_t e = 0; e < entries.size(); ++e)
            if (!present[e])
                items.push_back({entries[e].fieldId, entries[e].kind, entries[e].width, std::string()});
    }
    // Repair builds the list anew with external and row keys in front, so it runs only on a failed
    // check and a list with proper keys keeps its order.
    if (!CheckKeyStructure(list, tableTemplate, database))
        RepairKeys(list, tableTemplate, database);
}

// Only the set of keys is judged, not where they stand. An absent list counts as having no keys,
// so it passes only for a table that needs neither own nor external keys.
bool CheckKeyStructure(const std::optional<ImexFieldList>& list, ImexRecord& tableTemplate, bool database)
{
    const int16_t table = tableTemplate.TableCode();
    if (table < imex_tables::First || table > imex_tables::Last)
        return false;
    std::vector<int16_t> externalKeys;
    int keys = 0;
    if (list) {
        for (const ImexFieldItem& item : *list) {
            if (item.kind == imex_kinds::Key) {
                if (!(tableTemplate.ImexFlags(item.fieldId, imex_kinds::Field) &
                      (imex_flags::KeyCapable | imex_flags::RowKey)))
                    return false;
                ++keys;
            } else if (item.kind == imex_kinds::ExtKey) {
                externalKeys.push_back(item.fieldId);
            }
        }
    }
    if (externalKeys.size() > 4)
        return false;
    // Sorting makes the order in the list irrelevant, but a repeated key still fails: {1, 1, 3} is
    // not {1, 3}.
    std::sort(externalKeys.begin(), externalKeys.end());
    return externalKeys == ExternalKeysOf(table, database) && keys == KeyCountOf(table);
}

// External keys and row keys are taken out wherever they stand and made anew at the front. Of the
// other keys at most one stays, and the rest become plain fields. When the table needs a key of
// its own and none stayed, one is picked from the remaining items or added.
void RepairKeys(std::optional<ImexFieldList>& list, ImexRecord& tableTemplate, bool database)
{
    if (!list)
        list = ImexFieldList();
    const int16_t table = tableTemplate.TableCode();
    int rowKeys = 0;
    for (int16_t q = 0; q < tableTemplate.BuiltInFieldCount(); ++q)
        if (tableTemplate.ImexFlags(q, imex_kinds::Field) & imex_flags::RowKey)
            ++rowKeys;
    // A table whose keys are all row keys or external keys (links, assignments) keeps no key a
    // list names: such a key is a plain field again.
    const bool takesOwnKey = KeyCountOf(table) > rowKeys;
    ImexFieldList kept;
    int firstKeyCapable = -1;
    int lastDefaultKey = -1;
    bool keyStayed = false;
    for (ImexFieldItem& item : *list) {
        const uint16_t flags = tableTemplate.ImexFlags(item.fieldId, item.kind);
        // A row-key field goes even when it is listed as a plain field, since it would otherwise
        // stand twice once the front part is added.
        if (item.kind == imex_kinds::ExtKey || (flags & imex_flags::RowKey))
            continue;
        if (item.kind == imex_kinds::Key) {
            // The first key-capable Key item wins; later Key items, and those that cannot be keys,
            // turn into fields but stay in the list.
            if (takesOwnKey && !keyStayed && (flags & imex_flags::KeyCapable))
                keyStayed = true;
            else
                item.kind = imex_kinds::Field;
        }
        // The size before the push is the place this item is about to get in kept. The first
        // key-capable item is remembered, but for default keys each new one replaces the one
        // before, so the last counts.
        if (firstKeyCapable < 0 && (flags & imex_flags::KeyCapable))
            firstKeyCapable = int(kept.size());
        if (flags & imex_flags::DefaultKey)
            lastDefaultKey = int(kept.size());
        kept.push_back(std::move(item));
    }
    ImexFieldList front;
    for (const int16_t key : ExternalKeysOf(table, database))
        front.push_back({key, imex_kinds::ExtKey, WidthFor(tableTemplate, key, imex_kinds::ExtKey, database),
                         NameFor(database)});
    for (int16_t q = 0; q < tableTemplate.BuiltInFieldCount(); ++q)
        if (tableTemplate.ImexFlags(q, imex_kinds::Field) & imex_flags::RowKey)
            front.push_back({q, imex_kinds::Key, WidthFor(tableTemplate, q, imex_kinds::Key, database), NameFor(database)});
    const bool complete = !takesOwnKey || keyStayed;
    if (!complete) {
        // A default key is preferred, then a key-capable field, and only then is a new item added.
        // A promoted item keeps its place among the fields; MoveKeysToFront is what would move it.
        // With no default key field either, the list is left without its own key.
        if (lastDefaultKey >= 0) {
            kept[std::size_t(lastDefaultKey)].kind = imex_kinds::Key;
        } else if (firstKeyCapable >= 0) {
            kept[std::size_t(firstKeyCapable)].kind = imex_kinds::Key;
        } else {
            const int16_t key = tableTemplate.FirstDefaultKeyField();
            if (key >= 0)
                front.push_back({key, imex_kinds::Key, WidthFor(tableTemplate, key, imex_kinds::Key, database),
                                 NameFor(database)});
        }
    }
    front.insert(front.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    list = std::move(front);
}

// A search for a Key also finds the same field listed as a plain Field, and the reverse. The first
// match counts, and -1 means there is none.
int16_t FindFieldItem(const ImexTableSettings& settings, int16_t id, uint16_t kind)
{
    if (kind == imex_kinds::Skipped || !settings.fields)
        return -1;
    const ImexFieldList& items = *settings.fields;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].kind != imex_kinds::Skipped && FieldItemsMatch(items[i].fieldId, items[i].kind, id, kind))
            return int16_t(i);
    return -1;
}

void NameDatabaseItems(ImexTableSettings& settings, bool database)
{
    if (!database || !settings.templateRecord || !settings.fields)
        return;
    // Names the items already had are overwritten, and each item that cannot be named shows its
    // own message.
    for (ImexFieldItem& item : *settings.fields)
        if (item.kind != imex_kinds::Skipped)
            NameItem(item, *settings.templateRecord);
}

// The first Key item decides. Without a list, a template record or a Key item, or when that key is
// a row key, the key-field table keeps its old entries. A changed entry also makes ImexColumnPlans
// build its column lists anew, since it compares these ids and widths.
void SetKeyTableFromList(const ImexTableSettings& settings)
{
    if (!settings.fields || !settings.templateRecord)
        return;
    const auto key = std::find_if(settings.fields->begin(), settings.fields->end(),
                                  [](const ImexFieldItem& item) { return item.kind == imex_kinds::Key; });
    if (key == settings.fields->end())
        return;
    if (settings.templateRecord->ImexFlags(key->fieldId, imex_kinds::Field) & imex_flags::RowKey)
        return;
    std::vector<int16_t> entries;
    switch (settings.templateRecord->TableCode()) {
    case imex_tables::Project:
        entries = {0};
        break;
    case imex_tables::Task:
        // A task's key stands in two entries, and both must get the same field and width.
        entries = {1, 3};
        break;
    case imex_tables::Resource:
        entries = {2};
        break;
    default:
        return;
    }
    for (const int16_t entry : entries) {
        if (ImexKeyField* field = KeyFieldEntry(entry)) {
            field->fieldId = key->fieldId;
            field->width = key->width;
        }
    }
}

// Only external keys at the very start stay in front; one further back is sorted in with the other
// items. The answer is the place of the last Key, or -1 without one: external key, field, key,
// field, key has a run of 1 and two keys, which gives 2.
int16_t MoveKeysToFront(ImexTableSettings& settings)
{
    if (!settings.fields)
        return -1;
    ImexFieldList& items = *settings.fields;
    std::size_t run = 0;
    while (run < items.size() && items[run].kind == imex_kinds::ExtKey)
        ++run;
    ImexFieldList keys;
    ImexFieldList others;
    for (std::size_t i = run; i < items.size(); ++i)
        (items[i].kind == imex_kinds::Key ? keys : others).push_back(std::move(items[i]));
    // This drops the places whose items were moved out above, so it may only follow that loop.
    items.resize(run);
    const int16_t last = keys.empty() ? int16_t(-1) : int16_t(run + keys.size() - 1);
    for (ImexFieldItem& item : keys)
        items.push_back(std::move(item));
    for (ImexFieldItem& item : others)
        items.push_back(std::move(item));
    return last;
}

// Turns each scalable field from first to last into a no-scale item followed by a scale item. The
// answer is the number of items inserted, -1 when items changed but none was inserted, or 0 when
// nothing changed. Splitting one item at 2 puts its scale item at 3, moves last from 2 to 3 and
// answers 1.
int16_t SplitScale(ImexTableSettings& settings, int16_t first, int16_t& last, bool database)
{
    if (!settings.fields || !settings.templateRecord || first < 0)
        return 0;
    ImexRecord& tableTemplate = *settings.templateRecord;
    ImexFieldList& items = *settings.fields;
    int16_t inserted = 0;
    bool changed = false;
    for (int16_t i = first; i <= last && std::size_t(i) < items.size(); ++i) {
        ImexFieldItem& item = items[std::size_t(i)];
        if (!(tableTemplate.ImexFlags(item.fieldId, item.kind) & imex_flags::Scalable) ||
            tableTemplate.IsScaleVariant(item.fieldId, item.kind))
            continue;
        const int16_t field = item.fieldId;
        item.fieldId = int16_t(field | kNoScaleBit);
        if (database)
            NameItem(item, tableTemplate);
        changed = true;
        const int16_t scaleId = int16_t(field | kScaleBit);
        // The whole list is searched, not just the range, so a scale item standing elsewhere is
        // not added again.
        const bool present = std::any_of(items.begin(), items.end(),
                                         [scaleId](const ImexFieldItem& other) { return other.fieldId == scaleId; });
        if (present)
            continue;
        ImexFieldItem scale{scaleId, item.kind, WidthFor(tableTemplate, scaleId, item.kind, database), NameFor(database)};
        if (database)
            NameItem(scale, tableTemplate);
        // The insertion can move the list in memory and leaves item unusable, so the item is
        // renamed and its kind copied before this point.
        items.insert(items.begin() + i + 1, std::move(scale));
        ++inserted;
        ++last;
        // Together with the loop's own step this passes over the scale item just inserted.
        ++i;
    }
    return inserted > 0 ? inserted : changed ? int16_t(-1) : int16_t(0);
}

// The reverse of SplitScale, with the same kinds of answer: items deleted, -1 for changes without
// a deletion, or 0.
int16_t CombineScale(ImexTableSettings& settings, int16_t first, int16_t& last, bool database)
{
    if (!settings.fields || !settings.templateRecord || first < 0)
        return 0;
    ImexRecord& tableTemplate = *settings.templateRecord;
    ImexFieldList& items = *settings.fields;
    int16_t deleted = 0;
    bool changed = false;
    for (int16_t i = first; i <= last && std::size_t(i) < items.size();) {
        ImexFieldItem& item = items[std::size_t(i)];
        if (!(tableTemplate.ImexFlags(item.fieldId, item.kind) & imex_flags::Scalable) ||
            !tableTemplate.IsScaleVariant(item.fieldId, item.kind)) {
            ++i;
            continue;
        }
        if (item.fieldId & kNoScaleBit) {
            const int16_t field = int16_t(item.fieldId & ~kModifierBits);
            item.fieldId = field;
            if (database)
                NameItem(item, tableTemplate);
            changed = true;
            const std::size_t next = std::size_t(i) + 1;
            // Only a scale item directly after the no-scale one is taken with it, even when it
            // lies just outside the range. With first and last both 4, the item at 5 is erased,
            // last stays 4 and the answer is 1.
            if (next < items.size() && items[next].fieldId == int16_t(field | kScaleBit)) {
                items.erase(items.begin() + std::ptrdiff_t(next));
                ++deleted;
                if (int16_t(next) <= last)
                    --last;
            }
            ++i;
            continue;
        }
        // A scale item reached on its own is erased without a look for its no-scale partner. The
        // index stays, because the next item now stands here.
        items.erase(items.begin() + i);
        ++deleted;
        --last;
    }
    return deleted > 0 ? deleted : changed ? int16_t(-1) : int16_t(0);
}

// Counts the keys, external keys and extra fields from first to last. RemainStart is not counted
// and can only raise the warning, and that only when distributionSelected is set.
int16_t CountRequiredItems(const std::optional<ImexFieldList>& list, int16_t first, int16_t last,
                           bool distributionSelected, bool* warnOut)
{
    // The flag is cleared before the early return, so a caller that passes one can read it in
    // either case; null means no warning is wanted.
    if (warnOut)
        *warnOut = false;
    if (!list || first < 0)
        return 0;
    int16_t count = 0;
    bool remainStart = false;
    for (int16_t i = first; i <= last && std::size_t(i) < list->size(); ++i) {
        const ImexFieldItem& item = (*list)[std::size_t(i)];
        if (item.kind == imex_kinds::Key || item.kind == imex_kinds::ExtKey)
            ++count;
        else if (item.kind == imex_kinds::Extra) {
            if (item.fieldId == imex_extra::RemainStart)
                remainStart = true;
            else
                ++count;
        }
    }
    if (warnOut && remainStart && distributionSelected)
        *warnOut = true;
    return count;
}
