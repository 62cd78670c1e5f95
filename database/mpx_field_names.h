// The MPX field names of the resource and task table definitions with their MPX field
// numbers: the names come from the string table (a translated table renames them), the
// numbers are the exchange format's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MpxFieldName {
    std::string name;
    int16_t number = 0;
};

inline constexpr int kMpxResourceFieldNames = 34;
inline constexpr int kMpxTaskFieldNames = 102;

// The two tables, loaded from the string table on each call.
std::vector<MpxFieldName> LoadMpxResourceFieldNames();
std::vector<MpxFieldName> LoadMpxTaskFieldNames();
// The MPX number of a name (letter case counts), -1 when the table has none.
int16_t FindMpxFieldNumber(const std::vector<MpxFieldName>& table, const std::string& name);
// The MPX number of a name that the format's later version gives a field of the same meaning
// ("Baseline Start" for "Planned Start", "Start" for "Scheduled Start"), -1 for any other.
int16_t FindLaterMpxTaskFieldNumber(const std::string& name);
int16_t FindLaterMpxResourceFieldNumber(const std::string& name);
