// The import/export sections of the settings file: "IMEX Misc" and the fourteen field-list
// sections in the text form, one record of section id 2400 in the binary form.
#include "database/imex_settings.h"

#include "core/disk_file.h"
#include "core/scramble.h"
#include "core/string.h"
#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "files/settings_file.h"
#include "core/res_message.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Both forms use this id: the binary form puts it in front of its record, the text form selects
// the section of shared values by it. The field-list sections are found by name instead.
constexpr uint16_t kSectionId = settings_sections::ImexMisc;

// Limits of what a file may hold; anything beyond is a damaged section.
constexpr std::size_t kMostTextChars = 1024;
// The binary reader refuses a longer text and with it the whole record; the text reader cuts it to
// this length.
constexpr std::size_t kMostParameterChars = 255;
// The binary reader fails on a larger count, while the text reader simply asks for no key beyond
// "Conn64".
constexpr uint16_t kMostRows = 64;
constexpr uint16_t kMostRowTexts = 16;
// A larger count fails the binary read but is only lowered to this limit in the text form.
constexpr uint16_t kMostItems = 1000;
// A database column width above this is not an error: the field's default width takes its place.
constexpr int16_t kMostWidth = 255;

// Reader and writer share these key names, so changing one means that values in existing settings
// files are no longer found.
constexpr const char* kCatalogKey = "RepositoryCatalog";
constexpr const char* kRepositoryKey = "CurrentRepository";
constexpr const char* kDataSourceKey = "DataSourceName";
constexpr const char* kSeparatorKey = "FieldSeparator";
constexpr const char* kPromptKey = "Prompt";
constexpr const char* kHeaderKey = "FieldIDHeader";
constexpr const char* kEnglishKey = "EnglishDBColNames";
constexpr const char* kSelectKey = "SelectTable";
constexpr const char* kCountKey = "CurNumFields";
// Indexed by the imex_separators values, so the order must stay comma, tab, semicolon.
constexpr uint16_t kSeparatorWordIds[3] = {2419, 2420, 2421};
constexpr uint16_t kPasswordWordId = 2446;
constexpr uint16_t kAskWordId = 2449;

// Looks for the password word anywhere in the row's first text, with case counting. The test for
// an empty word is needed because find("") succeeds at position 0, which would make every row with
// a first text a password row.
bool IsPasswordRow(const ImexParameterRow& row)
{
    const std::string word = LoadResText(kPasswordWordId);
    return !row.empty() && !word.empty() && row[0].find(word) != std::string::npos;
}

// A password is not kept in the settings file: its row is written with the value that asks
// for it when connecting.
std::string StoredValue(const ImexParameterRow& row, std::size_t i)
{
    // Index 2 is the third text of the row, the same place RestorePassword reads back. Both
    // readers pad rows to three texts, so the place exists in each row they store.
    if (i == 2 && IsPasswordRow(row))
        return LoadResText(kAskWordId);
    return row[i];
}

// A password a file holds (scrambled, as earlier versions wrote it) is restored to the clear.
void RestorePassword(ImexParameterRow& row)
{
    // The word that asks for the password was never scrambled, so a row holding it is left as it
    // stands.
    if (row.size() > 2 && IsPasswordRow(row) && row[2] != LoadResText(kAskWordId)) {
        String text(row[2].c_str());
        // The row changes only when unscrambling succeeds; otherwise it keeps the text as read.
        if (UnscrambleText(text))
            row[2] = text.Text();
    }
}

// The prefix and the number, of at least two digits ("Fld01"): made by hand, as a settings file
// with many field lists asks for thousands of them and a formatted print cost a tenth of reading it.
std::string NumberedKey(const char* prefix, int number)
{
    std::string key(prefix);
    char digits[16];
    // to_chars writes no terminating NUL, so the length comes from the returned pointer. Sixteen
    // characters hold any int, which is why its error code is not looked at.
    const auto made = std::to_chars(digits, digits + sizeof digits, number);
    const std::size_t length = std::size_t(made.ptr - digits);
    // Pads single digits only: 7 with "Fld" gives "Fld07", 12 gives "Fld12" and 100 gives
    // "Fld100".
    if (number >= 0 && length < 2)
        key += '0';
    key.append(digits, length);
    return key;
}

// Whether an item names a column its table can have; items of other kinds or naming no field
// are dropped when a list is read, so that nothing downstream meets a wild id.
bool ItemNamesAField(ImexRecord& tableTemplate, const ImexFieldItem& item)
{
    // This must come before the masking below: clearing the modifier bits leaves the sign bit, so
    // a negative id could give a negative index and pass the upper-bound test.
    if (item.fieldId < 0)
        return false;
    switch (item.kind) {
    case imex_kinds::Field:
    case imex_kinds::Key: {
        // The id carries its modifier in the same number: 0x2005 is field 5 with the scale bit, so
        // index becomes 5.
        const int16_t index = int16_t(item.fieldId & ~kModifierBits);
        if (index >= tableTemplate.FixedFieldCount())
            return false;
        // Scale and no-scale exclude each other, so an id with both bits names no column.
        if ((item.fieldId & kModifierBits) == kModifierBits)
            return false;
        // One modifier is allowed only on a scalable field. The flags are asked for under kind
        // Field even when the item is of kind Key.
        if ((item.fieldId & kModifierBits) && !(tableTemplate.ImexFlags(index, imex_kinds::Field) & imex_flags::Scalable))
            return false;
        return true;
    }
    case imex_kinds::ExtKey:
        // The id is an index into the key-field table here, 0 to 8; negative ids were refused at
        // the top.
        return item.fieldId < kKeyFieldCount;
    case imex_kinds::Extra: {
        // An extra field belongs to a single table, so an index that exists is still refused in
        // the list of another table.
        const ImexRowDescriptor* extra = ExtraField(item.fieldId);
        return extra && extra->table == tableTemplate.TableCode();
    }
    // A skipped column refers to no field, so its id needs no further check.
    case imex_kinds::Skipped:
        return true;
    // Blank belongs only to lists being edited and is dropped along with unknown kinds.
    default:
        return false;
    }
}

// Both readers call this once a list is stored in its table and before the key table is rebuilt. A
// table without a template is left as it is.
void FinishReadList(ImexTableSettings& table, bool database)
{
    if (table.templateRecord)
        FinishFieldList(table.fields, *table.templateRecord, database);
}

// ---- Binary form ----

class BinaryReader {
public:
    explicit BinaryReader(DiskFile& disk) : disk_(disk) {}

    bool Byte(uint8_t& value) { return disk_.ReadExact(&value, 1); }
    bool Word(uint16_t& value)
    {
        // Words are stored low byte first whatever the machine's own order: the bytes 0x34 0x12
        // give 0x1234. On a short read the caller's value stays untouched.
        uint8_t bytes[2];
        if (!disk_.ReadExact(bytes, 2))
            return false;
        value = uint16_t(bytes[0] | (bytes[1] << 8));
        return true;
    }
    bool Text(std::string& value, std::size_t most)
    {
        // Read into a local text first, so the caller's value changes only when the text was read
        // whole and is within the limit.
        String text;
        if (text.Read(disk_) != kReadGood || std::size_t(text.Length()) > most)
            return false;
        value = text.Text();
        return true;
    }

private:
    DiskFile& disk_;
};

// The counterpart of BinaryReader, with the same byte order and text form. It checks no limits, so
// a record with more rows or longer texts than the reader allows would be written but not read
// back.
class BinaryWriter {
public:
    explicit BinaryWriter(DiskFile& disk) : disk_(disk) {}

    bool Byte(uint8_t value) { return disk_.WriteExact(&value, 1); }
    bool Word(uint16_t value)
    {
        const uint8_t bytes[2] = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
        return disk_.WriteExact(bytes, 2);
    }
    bool Text(const std::string& value)
    {
        const String text(value.c_str());
        return text.Write(disk_) == kReadGood;
    }

private:
    DiskFile& disk_;
};

// What the binary record holds, read in full before any of it is taken.
struct BinaryRecord {
    uint8_t prompt = 1;
    uint8_t header = 1;
    uint8_t english = 0;
    int16_t separator = 1;
    std::string catalog;
    std::string repository;
    std::string dataSource;
    std::vector<ImexParameterRow> rows;
    // Here and in lists, entries 0 to 6 are the text tables and 7 to 13 the database tables, each
    // run in table-code order. Entry 9 is thus a database list, and 9 % 7 + 2 gives code 4, the
    // resource table.
    std::array<uint8_t, 2 * imex_tables::kCount> selected{};
    std::array<ImexFieldList, 2 * imex_tables::kCount> lists;
};

// A list is a selected byte, a count word and then three words per item: id, kind and width. Only
// what can be judged without the table's template is checked here; ReadBinary does the rest.
bool ReadList(BinaryReader& in, uint8_t& selected, ImexFieldList& list, bool database)
{
    uint16_t count = 0;
    if (!in.Byte(selected) || !in.Word(count) || count > kMostItems)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = 0, kind = 0, width = 0;
        if (!in.Word(id) || !in.Word(kind) || !in.Word(width))
            return false;
        // Skipped only after all three words are read, so that the next item starts at the right
        // place. A stored 0xFFFF becomes -1 and is dropped.
        if (int16_t(id) < 0)
            continue;
        ImexFieldItem item{int16_t(id), kind, int16_t(width), std::nullopt};
        if (database) {
            // The record holds no column names: a database item starts with an empty one, while a
            // text item has none at all.
            item.columnName = std::string();
            // Widths 0 to 255 are kept; 300, for example, becomes -1 and is resolved in
            // ReadBinary, where the template is at hand.
            if (item.width < 0 || item.width > kMostWidth)
                item.width = -1;  // the field's default width once its table is known
        } else {
            // The stored width was read only to keep in step with the file; text items all get the
            // same width.
            item.width = kTextWidth;
        }
        list.push_back(std::move(item));
    }
    selected = selected ? 1 : 0;
    return true;
}

// Works in two passes: everything is parsed into a BinaryRecord, and only then are the settings
// touched. No step of the second pass returns failure, so any new check that can fail belongs in
// the first.
bool ReadBinary(ImexSettings& settings, SettingsFile& file)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, kSectionId))
        return false;
    BinaryReader in(disk);
    BinaryRecord record;
    uint16_t separator = 0, rowCount = 0;
    // The order of this chain is the layout of the record and must match the chain in WriteBinary.
    // It stops at the first part that fails.
    if (!in.Byte(record.prompt) || !in.Byte(record.header) || !in.Byte(record.english) || !in.Word(separator) ||
        !in.Text(record.catalog, ImexSettings::kCatalogChars) || !in.Text(record.repository, kMostTextChars) ||
        !in.Text(record.dataSource, kMostTextChars) || !in.Word(rowCount) || rowCount > kMostRows)
        return false;
    record.separator = int16_t(separator);
    for (uint16_t r = 0; r < rowCount; ++r) {
        uint16_t texts = 0;
        if (!in.Word(texts) || texts > kMostRowTexts)
            return false;
        ImexParameterRow row;
        for (uint16_t t = 0; t < texts; ++t) {
            std::string text;
            if (!in.Text(text, kMostParameterChars))
                return false;
            row.push_back(std::move(text));
        }
        // Gives every row at least three texts, so that the value at index 2 exists: a row of two
        // texts gains one empty one.
        while (row.size() < 3)
            row.emplace_back();
        RestorePassword(row);
        record.rows.push_back(std::move(row));
    }
    for (std::size_t l = 0; l < record.lists.size(); ++l)
        if (!ReadList(in, record.selected[l], record.lists[l], l >= imex_tables::kCount))
            return false;

    // The whole record was read: take it.
    ImexConnection& connection = settings.Connection(1);
    connection.prompt = record.prompt ? 1 : 0;
    settings.SetHeaderFlag(record.header);
    settings.SetEnglishNamesFlag(record.english);
    settings.SetSeparatorIndex(record.separator);
    settings.Catalog(1) = record.catalog;
    settings.Repository(1) = record.repository;
    connection.dataSourceName = record.dataSource;
    // A record without rows leaves the present connection rows in place instead of emptying them.
    if (!record.rows.empty())
        connection.rows = std::move(record.rows);
    for (std::size_t l = 0; l < record.lists.size(); ++l) {
        const bool database = l >= imex_tables::kCount;
        // SetKeyTableFromFieldLists works on the lists of the current mode, so the mode must match
        // the list being stored. The database lists come last, which leaves the settings in
        // database mode.
        settings.SetMode(database ? 1 : 0);
        ImexTableSettings& table =
            *settings.ModeTableSettings(int16_t(imex_tables::First + int16_t(l % imex_tables::kCount)), database);
        table.selected = record.selected[l];
        ImexFieldList kept;
        for (ImexFieldItem& item : record.lists[l]) {
            // A table without a template keeps no items, since their ids cannot be checked.
            if (!table.templateRecord || !ItemNamesAField(*table.templateRecord, item))
                continue;
            // Resolves the -1 that ReadList left for a width out of range.
            if (item.width < 0)
                item.width = table.templateRecord->DefaultWidth(item.fieldId, item.kind);
            kept.push_back(std::move(item));
        }
        table.fields = std::move(kept);
        FinishReadList(table, database);
        settings.SetKeyTableFromFieldLists();
    }
    return true;
}

// Writes the parts in exactly the order ReadBinary expects; a change to one needs the same change
// in the other.
bool WriteBinary(ImexSettings& settings, SettingsFile& file)
{
    DiskFile& disk = file.File();
    BinaryWriter out(disk);
    ImexConnection& connection = settings.Connection(1);
    const ParameterRows& rows = connection.rows;
    // A catalog or repository that is not set is written as an empty text, so it comes back from
    // the binary form as set but empty.
    if (!WriteSectionId(disk, kSectionId) || !out.Byte(connection.prompt) || !out.Byte(settings.GetHeaderFlag()) ||
        !out.Byte(settings.GetEnglishNamesFlag()) || !out.Word(uint16_t(settings.GetSeparatorIndex())) ||
        !out.Text(settings.Catalog(1).value_or("")) || !out.Text(settings.Repository(1).value_or("")) ||
        !out.Text(connection.dataSourceName) || !out.Word(uint16_t(rows.size())))
        return false;
    for (const ImexParameterRow& row : rows) {
        if (!out.Word(uint16_t(row.size())))
            return false;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!out.Text(StoredValue(row, i)))
                return false;
    }
    // Text before database, codes 2 to 8 in each, gives the order in which BinaryRecord numbers
    // its lists.
    for (const bool database : {false, true}) {
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
            const ImexTableSettings& table = *settings.ModeTableSettings(code, database);
            // A table with no list at all is written like an empty one, with a count of 0.
            const ImexFieldList none;
            const ImexFieldList& items = table.fields ? *table.fields : none;
            if (!out.Byte(table.selected) || !out.Word(uint16_t(items.size())))
                return false;
            for (const ImexFieldItem& item : items)
                if (!out.Word(uint16_t(item.fieldId)) || !out.Word(item.kind) || !out.Word(uint16_t(item.width)))
                    return false;
        }
    }
    return true;
}

// ---- Text form ----

void ReadFlag(SettingsFile& file, const char* key, uint8_t& value)
{
    // A missing key leaves the value alone, so a setting the file does not mention keeps its
    // present state.
    bool on = false;
    if (file.GetFlagNamed(key, on))
        value = on ? 1 : 0;
}

// A missing or overlong text leaves the value as it was; nothing is cut here.
void ReadText(SettingsFile& file, const char* key, std::optional<std::string>& value, std::size_t most)
{
    String text;
    if (file.GetStringNamed(key, text) && std::size_t(text.Length()) <= most)
        value = std::string(text.Text());
}

// The caller must have set the mode to match the database flag, because the key table is rebuilt
// at the end from the current mode's lists. A missing section is a failure, unlike a missing key
// within one.
bool ReadFieldListSection(ImexSettings& settings, SettingsFile& file, int16_t code, bool database)
{
    if (!file.FindSection(FieldListSectionName(settings, code, database).c_str()))
        return false;
    ImexTableSettings& table = *settings.ModeTableSettings(code, database);
    bool selected = table.selected != 0;
    if (file.GetFlagNamed(kSelectKey, selected))
        table.selected = selected ? 1 : 0;
    // The old list goes as soon as the section is found; a missing or negative count therefore
    // ends in an empty list, not in the old one.
    table.fields.reset();
    int16_t count = 0;
    if (!file.GetShortNamed(kCountKey, count) || count < 0)
        count = 0;
    if (count > int16_t(kMostItems))
        count = int16_t(kMostItems);
    ImexFieldList items;
    items.reserve(std::size_t(count));
    for (int16_t i = 1; i <= count && table.templateRecord; ++i) {
        std::vector<std::string> parts;
        int16_t found = 2;
        // A missing or empty entry is passed over and the loop goes on, so a gap in the numbering
        // does not lose the fields after it.
        if (!file.GetListNamed(NumberedKey("Fld", i).c_str(), parts, found) || parts.size() < 1)
            continue;
        uint16_t kind = imex_kinds::Field;
        // Fields are stored here by display name, not by id as in the binary form. The lookup may
        // also change the kind, which starts as Field.
        const int16_t id = table.templateRecord->FindFieldByDisplayName(parts[0].c_str(), kind);
        if (id < 0)
            continue;  // a field that no longer exists
        ImexFieldItem item{id, kind, kTextWidth, std::nullopt};
        if (database) {
            // A missing or unreadable width counts as 0 and so leads to the default.
            const long stored = parts.size() > 1 ? std::strtol(parts[1].c_str(), nullptr, 10) : 0;
            const bool chosen = table.templateRecord->ImexFlags(id, kind) & imex_flags::WidthChosen;
            // The stored width counts only for a field whose width can be chosen: 30 is then kept,
            // while 0 or 300 gives the default. An external key always takes the default.
            item.width = stored > 0 && stored <= kMostWidth && chosen && kind != imex_kinds::ExtKey
                             ? int16_t(stored)
                             : table.templateRecord->DefaultWidth(id, kind);
            item.columnName = std::string();
        }
        items.push_back(std::move(item));
    }
    table.fields = std::move(items);
    FinishReadList(table, database);
    settings.SetKeyTableFromFieldLists();
    return true;
}

// Takes values as it goes, so the order matters: the named reads work on the section selected
// here, and all of them must be done before the field-list loop moves on to other sections.
bool ReadTextForm(ImexSettings& settings, SettingsFile& file)
{
    if (!file.SelectSection(kSectionId))
        return false;
    ReadText(file, kCatalogKey, settings.Catalog(1), ImexSettings::kCatalogChars);
    ReadText(file, kRepositoryKey, settings.Repository(1), kMostTextChars);
    ImexConnection& connection = settings.Connection(1);
    std::optional<std::string> dataSource;
    ReadText(file, kDataSourceKey, dataSource, kMostTextChars);
    if (dataSource)
        connection.dataSourceName = *dataSource;
    String separator;
    // The separator is stored as a word, compared without regard to case. With a missing or
    // unknown word the result is Tab, whatever the setting was before.
    int16_t index = imex_separators::Tab;
    if (file.GetStringNamed(kSeparatorKey, separator))
        for (int16_t i = 0; i < 3; ++i)
            if (strcasecmp(separator.Text(), LoadResText(kSeparatorWordIds[i]).c_str()) == 0)
                index = i;
    settings.SetSeparatorIndex(index);
    ReadFlag(file, kPromptKey, connection.prompt);
    uint8_t header = settings.GetHeaderFlag();
    ReadFlag(file, kHeaderKey, header);
    settings.SetHeaderFlag(header);
    uint8_t english = settings.GetEnglishNamesFlag();
    ReadFlag(file, kEnglishKey, english);
    settings.SetEnglishNamesFlag(english);
    std::vector<ImexParameterRow> rows;
    for (int number = 1; number <= kMostRows; ++number) {
        std::vector<std::string> parts;
        int16_t count = int16_t(kMostRowTexts);
        // Unlike the field lists, the rows end at the first missing number: with "Conn01" and
        // "Conn03" only the first is read.
        if (!file.GetListNamed(NumberedKey("Conn", number).c_str(), parts, count))
            break;
        if (parts.size() > kMostRowTexts)
            parts.resize(kMostRowTexts);
        for (std::string& part : parts)
            if (part.size() > kMostParameterChars)
                part.resize(kMostParameterChars);
        // Must come before RestorePassword, which leaves rows of fewer than three texts alone.
        while (parts.size() < 3)
            parts.emplace_back();
        RestorePassword(parts);
        rows.push_back(std::move(parts));
    }
    if (!rows.empty())
        connection.rows = std::move(rows);
    for (const bool database : {false, true}) {
        // Set before the tables are read, as ReadFieldListSection rebuilds the key table for the
        // current mode. After a full read the mode is database.
        settings.SetMode(database ? 1 : 0);
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            if (!ReadFieldListSection(settings, file, code, database))
                return false;
    }
    return true;
}

bool WriteFieldListSection(ImexSettings& settings, SettingsFile& file, int16_t code, bool database)
{
    if (!file.FindOrAddSection(FieldListSectionName(settings, code, database).c_str()))
        return false;
    ImexTableSettings& table = *settings.ModeTableSettings(code, database);
    const ImexFieldList none;
    const ImexFieldList& items = table.fields ? *table.fields : none;
    if (!file.PutFlagNamed(kSelectKey, table.selected != 0) || !file.PutShortNamed(kCountKey, int16_t(items.size())))
        return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ImexFieldItem& item = items[i];
        int16_t width = item.width;
        // The width of an external key is held in the key-field table, so the item's own width is
        // written only if no entry is found.
        if (item.kind == imex_kinds::ExtKey)
            if (const ImexKeyField* entry = KeyFieldEntry(item.fieldId))
                width = entry->width;
        const std::string name = table.templateRecord ? table.templateRecord->DisplayName(item.fieldId, item.kind) : "";
        const std::vector<std::string> parts = {name, std::to_string(width)};
        // Numbering starts at 1 to match the reader: item 0 goes under "Fld01".
        if (!file.PutListNamed(NumberedKey("Fld", int(i + 1)).c_str(), parts, 2))
            return false;
    }
    return true;
}

bool WriteTextForm(ImexSettings& settings, SettingsFile& file)
{
    if (!file.SelectOrAddSection(kSectionId))
        return false;
    ImexConnection& connection = settings.Connection(1);
    // The separator index picks the word to write, so it must be 0 to 2; index 1 writes the word
    // for tab.
    if (!file.PutStringNamed(kCatalogKey, String(settings.Catalog(1).value_or("").c_str())) ||
        !file.PutStringNamed(kRepositoryKey, String(settings.Repository(1).value_or("").c_str())) ||
        !file.PutStringNamed(kDataSourceKey, String(connection.dataSourceName.c_str())) ||
        !file.PutStringNamed(kSeparatorKey, String(LoadResText(kSeparatorWordIds[settings.GetSeparatorIndex()]).c_str())) ||
        !file.PutFlagNamed(kPromptKey, connection.prompt != 0) || !file.PutFlagNamed(kHeaderKey, settings.GetHeaderFlag()) ||
        !file.PutFlagNamed(kEnglishKey, settings.GetEnglishNamesFlag()))
        return false;
    {
        // Rows are numbered from 1 without gaps, because the reader stops at the first number it
        // does not find.
        int number = 1;
        for (const ImexParameterRow& row : connection.rows) {
            std::vector<std::string> parts;
            for (std::size_t i = 0; i < row.size(); ++i)
                parts.push_back(StoredValue(row, i));
            if (!file.PutListNamed(NumberedKey("Conn", number++).c_str(), parts, int16_t(parts.size())))
                return false;
        }
    }
    for (const bool database : {false, true})
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            if (!WriteFieldListSection(settings, file, code, database))
                return false;
    return true;
}

}  // namespace

// The two forms share no reading code, and the caller must know which one the file has; nothing
// here detects it.
bool ReadImexSettings(ImexSettings& settings, SettingsFile& file, bool binary)
{
    return binary ? ReadBinary(settings, file) : ReadTextForm(settings, file);
}

bool WriteImexSettings(ImexSettings& settings, SettingsFile& file, bool binary)
{
    return binary ? WriteBinary(settings, file) : WriteTextForm(settings, file);
}
