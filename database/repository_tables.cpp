/*
 * Derives the table and column names of a repository and ties the columns found in a database
 * table to the program's fields. Candidate names are rebuilt from the record templates under the
 * current language and name rules, then compared with what the data source describes; a column
 * without a counterpart is kept but skipped. Key columns and conditions rest on the shared
 * key-field table, so its key fields must be set from the columns read before names or conditions
 * are derived from it. Building the external-key candidates changes that table for a while and
 * puts it back.
 */
#include "database/repository_tables.h"

#include "core/string.h"
#include "database/column_names.h"
#include "database/imex_field_list.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database/imex_tables.h"

#include <algorithm>
#include <array>

namespace {

// The template and the tag's table of each key-field table entry.
int16_t KeyEntryTable(int16_t keyIndex)
{
    switch (keyIndex) {
    case 0:
        return imex_tables::Project;
    case 1:
    case 3:
        return imex_tables::Task;
    case 2:
        return imex_tables::Resource;
    case 4:
    case 5:
    case 6:
        return imex_tables::Distribution;
    default:
        return imex_tables::Calendar;
    }
}

// Plain range tests do not depend on the locale and are defined for negative char values, which
// std::isalpha does not promise.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A candidate's column name; empty when its field's name leaves none (it then matches
// nothing).
std::string CandidateName(ImexRecord& tableTemplate, int16_t id, uint16_t kind)
{
    std::string name = tableTemplate.ColumnBaseName(id, kind);
    if (!SanitizeColumnName(name, ImexEnglishColumnNames(), CurrentColumnNameRules()))
        name.clear();
    return name;
}

const ImexColumn* FindByName(const ImexColumnList& columns, const std::string& name)
{
    // The first match wins, so list order decides between names that differ only in case. Empty
    // candidates are passed over, hence a nameless column finds nothing.
    for (const ImexColumn& column : columns)
        if (column.name && !column.name->empty() && CompareNoCase(column.name->c_str(), name.c_str()) == 0)
            return &column;
    return nullptr;
}

// Number, name and width stay, so the column keeps its place in the table's order; only its tie to
// a field is cleared.
void MarkSkipped(ImexColumn& column)
{
    column.fieldKind = imex_kinds::Skipped;
    column.skipped = 1;
    column.valueClass = imex_value_classes::None;
    column.formatKind = imex_formats::None;
    column.fieldId = 0;
    column.value.reset();
}

}  // namespace

// A reported length of 18 gives 18 and 128 gives 20; zero or less counts as unknown and also gives
// 20.
std::size_t CatalogNameLimit(const OdbcSession& session)
{
    const int16_t limit = session.MaxTableNameLength();
    return limit > 0 ? std::min<std::size_t>(std::size_t(limit), kCatalogNameChars) : kCatalogNameChars;
}

// A reported 18 gives 15 and 23 gives 20. When the remainder would pass 20, as with 30, or the
// reported length is 3 or less, the result is 17.
std::size_t RepositoryNameLimit(const OdbcSession& session)
{
    const int16_t limit = session.MaxTableNameLength();
    return limit > 3 && limit - 3 <= int16_t(kCatalogNameChars) ? std::size_t(limit - 3) : kRepositoryNameChars;
}

bool IsRepositoryIdentifier(const std::string& name, std::size_t limit)
{
    if (name.empty() || name.size() > limit || !IsAsciiLetter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; });
}

std::string RepositoryTableName(const std::string& repository, int16_t tableCode)
{
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last)
        return std::string();
    // The tags lie in the keyword list in table-code order, so code First + 2 takes keyword
    // ShortTags + 2.
    return repository + ImexKeyword(imex_words::ShortTags + tableCode - imex_tables::First);
}

ImexColumnList ExtKeyColumnList()
{
    // The candidates name the key of each field in turn through the key-field table; the
    // entries are given back as they were.
    std::array<ImexKeyField, 4> saved;
    for (int16_t d = 0; d < 4; ++d)
        if (const ImexKeyField* entry = KeyFieldEntry(d))
            saved[std::size_t(d)] = *entry;
    ImexColumnList columns;
    for (const int16_t d : {int16_t(0), int16_t(2), int16_t(1), int16_t(3)}) {
        ImexRecord* keyTemplate = ImexKeyTemplate(d);
        ImexKeyField* entry = KeyFieldEntry(d);
        if (!keyTemplate || !entry)
            continue;
        for (int16_t i = 0; i < keyTemplate->BuiltInFieldCount(); ++i) {
            if (!(keyTemplate->ImexFlags(i, imex_kinds::Field) & (imex_flags::KeyCapable | imex_flags::RowKey)))
                continue;
            // The calls below pass only the entry number d, so the candidate field has to be in
            // the entry before they are made.
            entry->fieldId = i;
            ImexColumn column;
            column.number = uint16_t(columns.size() + 1);
            column.name = CandidateName(*keyTemplate, d, imex_kinds::ExtKey);
            column.fieldId = d;
            column.fieldKind = imex_kinds::ExtKey;
            const int16_t type = keyTemplate->FieldType(d, imex_kinds::ExtKey);
            column.valueClass = ImexValueClassOf(type, true);
            column.formatKind = ImexFormatOf(type, true);
            columns.push_back(std::move(column));
        }
    }
    // Without this the shared entries would keep the last candidate tried as their key field.
    for (int16_t d = 0; d < 4; ++d)
        if (ImexKeyField* entry = KeyFieldEntry(d))
            *entry = saved[std::size_t(d)];
    return columns;
}

std::optional<ImexColumnList> ReadRepositoryTable(OdbcSession& session, const std::string& repository,
                                                  int16_t tableCode)
{
    ImexSettings* settings = GetImexSettings();
    ImexRecord* tableTemplate = settings ? settings->TableTemplate(tableCode) : nullptr;
    if (!tableTemplate)
        return std::nullopt;
    const bool english = ImexEnglishColumnNames();
    std::string prefix =
        ImexKeyword((english ? imex_words::EnglishPrefixes : imex_words::LocalPrefixes) + imex_prefixes::ExtKey);
    // The prefix in the data source's identifier case, compared as it stands.
    RemoveSpecialCharacters(prefix, CurrentColumnNameRules());

    std::optional<ImexColumnList> table = session.DescribeTable(RepositoryTableName(repository, tableCode));
    if (!table)
        return std::nullopt;

    ImexTableSettings candidates;
    candidates.templateRecord = tableTemplate;
    candidates.fields = AllFieldItems(*tableTemplate, true, true, true);
    for (ImexFieldItem& item : *candidates.fields)
        item.columnName = CandidateName(*tableTemplate, item.fieldId, item.kind);
    // A list that cannot be built counts as empty: columns without the external-key prefix are
    // then skipped, and the key check at the end decides about the table.
    const ImexColumnList fieldColumns = BuildColumnList(candidates, true).value_or(ImexColumnList());
    const ImexColumnList extKeys = ExtKeyColumnList();

    for (ImexColumn& column : *table) {
        const std::string name = column.name.value_or(std::string());
        // The prefix alone chooses the list to search, so an external-key column is not mistaken
        // for a field of the table itself. With an empty prefix every column is looked up among
        // the fields.
        const bool external = !prefix.empty() && name.compare(0, prefix.size(), prefix) == 0;
        const ImexColumn* match = FindByName(external ? extKeys : fieldColumns, name);
        if (!match) {
            MarkSkipped(column);
            continue;
        }
        column.valueClass = match->valueClass;
        column.formatKind = match->formatKind;
        column.fieldId = match->fieldId;
        column.fieldKind = match->fieldKind;
        column.skipped = 0;
        // The described width stays unless the session gives a positive size for the class; sizes
        // above 65535 are capped to fit 16 bits.
        const int32_t displaySize = session.ClassDisplaySize(ValueClass(column.valueClass));
        if (displaySize > 0)
            column.width = uint16_t(std::min<int32_t>(displaySize, UINT16_MAX));
        column.value = std::string();
    }
    // The check works on the field ids and kinds just assigned, so it has to follow the matching.
    if (!CheckColumnKeyStructure(*table, *tableTemplate))
        return std::nullopt;
    return table;
}

bool CheckColumnKeyStructure(const ImexColumnList& columns, ImexRecord& tableTemplate)
{
    return CheckKeyStructure(ColumnListToFieldItems(columns, true), tableTemplate, true);
}

void SetKeyFromColumns(const ImexColumnList& columns, ImexRecord& tableTemplate)
{
    ImexTableSettings table;
    table.templateRecord = &tableTemplate;
    table.fields = ColumnListToFieldItems(columns, true);
    SetKeyTableFromList(table);
}

// Run this after the key fields are set: keyColumn is derived from the entry's fieldId. Both
// column names are stored, so a later change of key field needs another call.
void SetRepositoryKeyNames(const std::string& repository)
{
    for (int16_t i = 0; i < kKeyFieldCount; ++i) {
        ImexKeyField* entry = KeyFieldEntry(i);
        ImexRecord* keyTemplate = ImexKeyTemplate(i);
        if (!entry || !keyTemplate)
            continue;
        entry->repositoryTable = RepositoryTableName(repository, KeyEntryTable(i));
        entry->keyColumn = CandidateName(*keyTemplate, entry->fieldId, imex_kinds::Key);
        entry->extKeyColumn = CandidateName(*keyTemplate, i, imex_kinds::ExtKey);
    }
}

// With keyIndex 2 and key field 5, kind Key asks for field 5, while ExtKey asks for 2, the entry
// itself. If the entry or its template is missing, the condition comes back with nothing filled
// in.
DbCondition KeyCondition(int16_t keyIndex, const std::string& value, uint16_t kind)
{
    DbCondition condition;
    const ImexKeyField* entry = KeyFieldEntry(keyIndex);
    ImexRecord* keyTemplate = ImexKeyTemplate(keyIndex);
    if (!entry || !keyTemplate)
        return condition;
    const bool own = kind == imex_kinds::Key;
    const int16_t id = own ? entry->fieldId : keyIndex;
    condition.column = CandidateName(*keyTemplate, id, kind);
    condition.valueClass = ImexValueClassOf(keyTemplate->FieldType(id, kind), true);
    // A width of -1 would become 65535 in the unsigned cast, so negatives are raised to 0 first.
    condition.width = uint16_t(std::max<int16_t>(entry->width, 0));
    condition.value = value;
    return condition;
}
