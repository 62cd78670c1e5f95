// The MPX field names and numbers of the resource and task table definitions.
#include "database/mpx_field_names.h"

#include "core/res_message.h"

namespace {

// The names are read as unbroken runs from these ids: the 34 resource names take 5230 to 5263, the
// 102 task names 5270 to 5371.
constexpr uint16_t kFirstResourceNameId = 5230;
constexpr uint16_t kFirstTaskNameId = 5270;
constexpr int16_t kNameCapacity = 81;

// The numbers in the order of the names in the string table.
constexpr int16_t kResourceNumbers[kMpxResourceFieldNames] = {26, 45, 32, 22, 48, 4,  30, 44, 34, 3,  40, 2,
                                                              51, 41, 1,  10, 50, 46, 43, 24, 47, 31, 21, 33,
                                                              23, 42, 5,  6,  7,  8,  9,  49, 20, 25};
// Position alone ties a number to its name: the third entry, 42, belongs to string 5272. An entry
// moved or added here needs the same change in the string table. The list must also be as long as
// the count in the header, since a shorter one would compile with zeros at its end.
constexpr int16_t kTaskNumbers[kMpxTaskFieldNames] = {
    25,  32, 42, 59,  58,  22,  86,  85,  68,  91,  30,  34,  125, 82,  88,  92,  40,  45,  53, 52, 67,
    61,  63, 65, 127, 129, 80,  35,  110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 93,  90, 55, 54,
    122, 83, 81, 1,   14,  140, 141, 142, 143, 144, 121, 3,   99,  44,  31,  41,  57,  56,  21, 70, 95,
    97,  33, 43, 23,  73,  72,  151, 152, 84,  51,  50,  66,  60,  62,  64,  126, 128, 150, 96, 71, 120,
    87,  4,  5,  6,   7,   8,   9,   10,  11,  12,  13,  94,  98,  74,  75,  2,   20,  24};

// The later version's names of fields whose meaning stayed; its files carry them in their
// table definitions.
struct LaterName {
    const char* name;
    int16_t number;
};
constexpr LaterName kLaterTaskNames[] = {{"Baseline Work", 21},     {"Baseline Cost", 31},  {"Baseline Duration", 41},
                                         {"Baseline Start", 56},    {"Baseline Finish", 57}, {"Start", 50},
                                         {"Finish", 51}};
constexpr LaterName kLaterResourceNames[] = {{"Baseline Work", 21}, {"Baseline Cost", 31}};

// Takes the array by reference, so one function serves both lists whatever their lengths. The
// names are literals compared exactly, so a translated string table does not change what matches
// here.
template <std::size_t N>
int16_t FindLaterName(const LaterName (&table)[N], const std::string& name)
{
    for (const LaterName& entry : table)
        if (name == entry.name)
            return entry.number;
    return -1;
}

std::vector<MpxFieldName> LoadTable(uint16_t firstId, const int16_t* numbers, int count)
{
    std::vector<MpxFieldName> table;
    table.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        table.push_back({LoadResText(uint16_t(firstId + i), kNameCapacity), numbers[i]});
    return table;
}

}  // namespace

std::vector<MpxFieldName> LoadMpxResourceFieldNames()
{
    return LoadTable(kFirstResourceNameId, kResourceNumbers, kMpxResourceFieldNames);
}

std::vector<MpxFieldName> LoadMpxTaskFieldNames()
{
    return LoadTable(kFirstTaskNameId, kTaskNumbers, kMpxTaskFieldNames);
}

int16_t FindMpxFieldNumber(const std::vector<MpxFieldName>& table, const std::string& name)
{
    // Entries with an empty name are passed over, so an empty name gives -1 and not the number of
    // a string that loaded empty. If two entries share a name, the first wins.
    for (const MpxFieldName& entry : table)
        if (!entry.name.empty() && entry.name == name)
            return entry.number;
    return -1;
}

int16_t FindLaterMpxTaskFieldNumber(const std::string& name) { return FindLaterName(kLaterTaskNames, name); }

int16_t FindLaterMpxResourceFieldNumber(const std::string& name) { return FindLaterName(kLaterResourceNames, name); }
