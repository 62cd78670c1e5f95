/*
 * Holds the fixed descriptions of the import/export tables and turns them into one shared set of
 * descriptors with their texts loaded from the resources. The constant arrays give string ids,
 * widths, types and owning tables; BuildImexTableDescriptors resolves them, and the lookup
 * functions then hand out entries by index. Before the build and after FreeImexTableDescriptors
 * the lookups give null or an empty text, and pointers or references to entries end with the set
 * they came from. FindImexTable and TableCodeOfKindName read constant data and work without it.
 * The last three functions are small text-scanning helpers that share no state.
 */
#include "database/imex_tables.h"

#include "core/res_message.h"

#include <cstring>
#include <memory>

namespace {

// Both searches take the first match, so codes and kind name ids have to be unique among the rows.
constexpr ImexTableInfo kTables[] = {
    {imex_tables::Project, 2422, 2486, 2485, 6162},      {imex_tables::Task, 2423, 2487, 2600, 6160},
    {imex_tables::Resource, 2424, 2488, 2601, 6161},     {imex_tables::Link, 2425, 2489, 2602, 321},
    {imex_tables::Assignment, 2426, 2490, 2603, 495},    {imex_tables::Distribution, 2427, 2491, 2604, 2435},
    {imex_tables::Calendar, 2428, 2492, 2605, 2436},
};

// Keyword entries: string id and capacity in characters (the terminator included).
struct KeywordSource {
    uint16_t id;
    int16_t capacity;
};
// The position is the entry number that ImexKeyword takes, so a new entry in the middle would
// shift all later ones. Entry 16, for example, is string 2653 with room for 79 characters and the
// terminator.
constexpr KeywordSource kKeywordSources[kImexKeywordCount] = {
    {2486, 15}, {2487, 15}, {2488, 15}, {2489, 15}, {2490, 15}, {2491, 15}, {2492, 15}, {2493, 15},  // 0-7
    {2431, 15}, {2432, 15},                                                                          // 8-9
    {2619, 5},  {2620, 5},  {2621, 5},  {2622, 5},                                                   // 10-13
    {2654, 15}, {2655, 15}, {2653, 80},                                                              // 14-16
    {2638, 5},  {2636, 5},  {2640, 5},  {2639, 10}, {2637, 10}, {2641, 10},                          // 17-22
    {2649, 5},  {2647, 5},  {2651, 5},  {2650, 10}, {2648, 10}, {2652, 10},                          // 23-28
    {2485, 5},  {2600, 5},  {2601, 5},  {2602, 5},  {2603, 5},  {2604, 5},  {2605, 5},               // 29-35
    {2481, 3},  {2627, 2},  {2626, 5},  {2628, 2},  {2629, 2},  {2484, 3},  {2630, 2},               // 36-42
    {2446, 5},  {2447, 5},  {2483, 2},  {2482, 2},  {2449, 2},  {2480, 5},                           // 43-48
    {2442, 2},  {2443, 10}, {2444, 2},                                                               // 49-51
    {2438, 20}, {2439, 25}, {2440, 20}, {2441, 25},                                                  // 52-55
    {2631, 10}, {2632, 10}, {2634, 10}, {2633, 10}, {2635, 20},                                      // 56-60
    {2642, 10}, {2643, 10}, {2645, 10}, {2644, 10}, {2646, 20},                                      // 61-65
};

// The constant part of a row descriptor; MakeRow adds the two loaded names.
struct RowSource {
    uint16_t displayNameId;
    uint16_t englishNameId;
    int16_t width;
    int16_t type;
    int16_t table;
};

// The position is the field index within a distribution row. BuildImexTableDescriptors marks the
// first three as row keys, so reordering would change which columns identify a row.
constexpr RowSource kDistributionRows[kDistributionRowFieldCount] = {
    {2455, 2800, 1, imex_types::Text, imex_tables::Distribution},
    {2460, 2803, 20, imex_types::DateTime, imex_tables::Distribution},
    {2461, 2804, 20, imex_types::DateTime, imex_tables::Distribution},
    {2462, 2805, 20, imex_types::DateTime, imex_tables::Distribution},
    {2463, 2806, 20, imex_types::DateTime, imex_tables::Distribution},
    {2658, 2826, 6, imex_types::SmallInteger, imex_tables::Distribution},
    {2623, 2819, 15, imex_types::Number, imex_tables::Distribution},
    {2624, 2820, 15, imex_types::Number, imex_tables::Distribution},
};

// The position is the field id of an Extra item, and the binary settings store that id, so a
// reordered list would change the meaning of saved ones. Fields that two tables share, such as
// 2477, are listed once for each table.
constexpr RowSource kExtraFields[kExtraFieldCount] = {
    {2476, 2821, 1, imex_types::UnitCode, imex_tables::Task},
    {2477, 2822, 1, imex_types::UnitCode, imex_tables::Resource},
    {2478, 2823, 1, imex_types::UnitCode, imex_tables::Resource},
    {2477, 2822, 1, imex_types::UnitCode, imex_tables::Assignment},
    {2478, 2823, 1, imex_types::UnitCode, imex_tables::Assignment},
    {2479, 2824, 20, imex_types::DateTime, imex_tables::Task},
    {2448, 2825, 15, imex_types::Text, imex_tables::Project},
};

// The fixed (field id, width) of the key-field table's entries.
constexpr int16_t kInitialKeyFieldIds[kKeyFieldCount] = {0, 0, 0, 0, 0, 1, 2, 0, 1};

// Without the terminator; MakeRow adds 1 to get the capacity.
constexpr int16_t kNameChars = 40;

// The single owner of the descriptors. The static inside the function is made on first use, so it
// does not depend on the order in which other static objects are set up.
std::unique_ptr<ImexTableDescriptors>& Owned()
{
    static std::unique_ptr<ImexTableDescriptors> descriptors;
    return descriptors;
}

ImexRowDescriptor MakeRow(const RowSource& source)
{
    return {source.displayNameId,
            source.englishNameId,
            source.width,
            source.type,
            source.table,
            LoadResText(source.displayNameId, kNameChars + 1),
            LoadResText(source.englishNameId, kNameChars + 1)};
}

// Gives null for a missing list, a negative index or one past the end, so the row lookups need no
// range checks of their own.
const ImexRowDescriptor* RowAt(const std::vector<ImexRowDescriptor>* rows, int16_t index)
{
    if (!rows || index < 0 || std::size_t(index) >= rows->size())
        return nullptr;
    return &(*rows)[std::size_t(index)];
}

}  // namespace

const ImexTableInfo* FindImexTable(int16_t code)
{
    for (const ImexTableInfo& table : kTables)
        if (table.code == code)
            return &table;
    return nullptr;
}

int16_t TableCodeOfKindName(uint16_t kindNameId)
{
    for (const ImexTableInfo& table : kTables)
        if (table.kindNameId == kindNameId)
            return table.code;
    return imex_tables::None;
}

// Fills a new set and installs it only at the end, so the old one stays in use if something throws
// on the way. Installing destroys the old set along with the pointers handed out from it.
void BuildImexTableDescriptors()
{
    auto descriptors = std::make_unique<ImexTableDescriptors>();
    for (int i = 0; i < kImexKeywordCount; ++i)
        descriptors->keywords[std::size_t(i)] = LoadResText(kKeywordSources[i].id, kKeywordSources[i].capacity);
    for (const RowSource& row : kDistributionRows)
        descriptors->distributionRows.push_back(MakeRow(row));
    // Calendar rows: Name, Day, then the eight regular and the eight overtime period columns.
    descriptors->calendarRows.push_back(MakeRow({2458, 2801, 34, imex_types::Text, imex_tables::Calendar}));
    descriptors->calendarRows.push_back(MakeRow({2459, 2802, 20, imex_types::Text, imex_tables::Calendar}));
    // The string ids must be consecutive: i = 0 gives 2460 and 2803, i = 8 starts the overtime
    // columns with 2468 and 2811, and i = 15 ends with 2475 and 2818. The first four pairs are the
    // same strings that distribution rows 1 to 4 use.
    for (uint16_t i = 0; i < 16; ++i)
        descriptors->calendarRows.push_back(
            MakeRow({uint16_t(2460 + i), uint16_t(2803 + i), 10, imex_types::Text, imex_tables::Calendar}));
    for (const RowSource& row : kExtraFields)
        descriptors->extraFields.push_back(MakeRow(row));
    // The initial order is simply 0, 1, 2 and so on; the first three distribution columns and the
    // first two calendar columns carry the RowKey flag.
    for (int16_t i = 0; i < kDistributionRowFieldCount; ++i)
        descriptors->distributionOrder.push_back({i, uint16_t(i < 3 ? imex_flags::RowKey : 0)});
    for (int16_t i = 0; i < kCalendarRowFieldCount; ++i)
        descriptors->calendarOrder.push_back({i, uint16_t(i < 2 ? imex_flags::RowKey : 0)});
    // Only the field id is set here; the other members keep the values the new set was created
    // with.
    for (int i = 0; i < kKeyFieldCount; ++i)
        descriptors->keyFields[std::size_t(i)].fieldId = kInitialKeyFieldIds[i];
    Owned() = std::move(descriptors);
}

void FreeImexTableDescriptors() { Owned().reset(); }

ImexTableDescriptors* GetImexTableDescriptors() { return Owned().get(); }

// Returns a reference, so an entry out of range or a missing set needs a lasting empty string to
// refer to.
const std::string& ImexKeyword(int entry)
{
    static const std::string empty;
    const ImexTableDescriptors* descriptors = GetImexTableDescriptors();
    if (!descriptors || entry < 0 || entry >= kImexKeywordCount)
        return empty;
    return descriptors->keywords[std::size_t(entry)];
}

const ImexRowDescriptor* CalendarRowField(int16_t index)
{
    ImexTableDescriptors* descriptors = GetImexTableDescriptors();
    return RowAt(descriptors ? &descriptors->calendarRows : nullptr, index);
}

const ImexRowDescriptor* DistributionRowField(int16_t index)
{
    ImexTableDescriptors* descriptors = GetImexTableDescriptors();
    return RowAt(descriptors ? &descriptors->distributionRows : nullptr, index);
}

const ImexRowDescriptor* ExtraField(int16_t index)
{
    ImexTableDescriptors* descriptors = GetImexTableDescriptors();
    return RowAt(descriptors ? &descriptors->extraFields : nullptr, index);
}

// The entry is shared and can be changed through the pointer; a width changed here is what the
// text form of the settings writes for ExtKey items.
ImexKeyField* KeyFieldEntry(int16_t index)
{
    ImexTableDescriptors* descriptors = GetImexTableDescriptors();
    if (!descriptors || index < 0 || index >= kKeyFieldCount)
        return nullptr;
    return &descriptors->keyFields[std::size_t(index)];
}

// Null means that nothing but blanks was left, so callers can test for the end directly. For
// blank, tab, "x" the result points at the tab when blanksAndTabs is false and at "x" when it is
// true.
const char* SkipBlanks(const char* text, bool blanksAndTabs)
{
    if (!text)
        return nullptr;
    while (*text == ' ' || (blanksAndTabs && *text == '\t'))
        ++text;
    return *text ? text : nullptr;
}

// Cuts the token in place by overwriting the delimiter, so the text must be writable and not null.
// For "a;b" with ";" the text becomes "a", the result is ';' and end + 1 is the start of "b". A
// result of 0 means the text is used up: end is then at its terminator and must not be stepped
// over.
char NextToken(char* text, const char* delimiters, char*& end)
{
    char* found = text + std::strcspn(text, delimiters);
    end = found;
    const char delimiter = *found;
    if (delimiter)
        *found = '\0';
    return delimiter;
}

int16_t CharIndex(const char* text, char ch)
{
    // The null character is turned away because strchr would find the terminator and return the
    // text's length as a match.
    if (!text || !ch)
        return -1;
    const char* found = std::strchr(text, ch);
    return found ? int16_t(found - text) : int16_t(-1);
}
