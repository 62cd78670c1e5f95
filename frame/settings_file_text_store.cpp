/*
 * Each call is passed on to the settings file, with lists converted between the caller's String
 * array and a vector of std::string.
 */
#include "frame/settings_file_text_store.h"

#include <string>
#include <vector>

#include "core/string.h"
#include "files/settings_file.h"

bool SettingsFileTextStore::GetString(const char* key, String& text) { return file_.GetStringNamed(key, text); }

bool SettingsFileTextStore::PutString(const char* key, const String& text) { return file_.PutStringNamed(key, text); }

bool SettingsFileTextStore::GetListNamed(const char* key, String items[], int16_t& count)
{
    std::vector<std::string> found;
    // A copy goes to the file, so the caller's count is unchanged when the lookup fails.
    int16_t wanted = count;
    if (!file_.GetListNamed(key, found, wanted))
        return false;
    // On entry count is the room in items, on success the number filled: room 3 with 5 found gives
    // 3.
    count = int16_t(found.size() < std::size_t(count) ? found.size() : std::size_t(count));
    for (int16_t i = 0; i < count; ++i)
        items[i] = found[std::size_t(i)].c_str();
    return true;
}

bool SettingsFileTextStore::PutListNamed(const char* key, const String items[], int16_t count)
{
    std::vector<std::string> values;
    for (int16_t i = 0; i < count; ++i)
        values.emplace_back(items[i].Text());
    return file_.PutListNamed(key, values, count);
}
