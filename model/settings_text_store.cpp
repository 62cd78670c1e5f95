/*
 * Turns lists of items into one comma-separated text and back, and keeps such texts in a map in
 * memory. Reading strips quotes from single values and from each split item, so the writers add
 * quotes where the readers would otherwise take something away. Value hands out the stored text
 * with its quotes still on.
 */
#include "model/settings_text_store.h"

namespace {

// Each end is tested on its own, so an unpaired quote goes too; a lone quote mark is erased by the
// first test and leaves nothing for the second.
std::string WithoutOuterQuotes(std::string text)
{
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    return text;
}

}  // namespace

int16_t SplitSettingsList(const std::string& value, String items[], int16_t maximum)
{
    int16_t count = 0;
    std::string item;
    bool quoted = false;
    for (std::size_t i = 0; i <= value.size() && count < maximum; ++i) {
        // A comma is supplied one place past the end, and the end closes the last item even inside
        // an open quote. So a,"b,c" gives a and b,c, and an empty value gives one empty item when
        // maximum allows it.
        const char c = i < value.size() ? value[i] : ',';
        if (c == '"')
            quoted = !quoted;
        if ((c == ',' && !quoted) || i == value.size()) {
            items[count++] = WithoutOuterQuotes(item).c_str();
            item.clear();
            continue;
        }
        item += c;
    }
    return count;
}

std::string JoinSettingsList(const String items[], int16_t count)
{
    std::string value;
    for (int16_t i = 0; i < count; ++i) {
        if (i > 0)
            value += ',';
        const std::string item = items[i].Text();
        if (item.find(' ') != std::string::npos)
            value += '"' + item + '"';
        else
            value += item;
    }
    return value;
}

bool MemorySettingsStore::GetString(const char* key, String& text)
{
    // A null key is treated as the empty key, as in the other calls that take a char pointer.
    auto found = values_.find(key ? key : "");
    if (found == values_.end())
        return false;
    text = WithoutOuterQuotes(found->second).c_str();
    return true;
}

bool MemorySettingsStore::PutString(const char* key, const String& text)
{
    // Quoted as a settings file quotes it, so that reading gives back exactly what was put:
    // a value that begins or ends with a quote mark would otherwise lose it.
    std::string value = text.Text();
    if (!value.empty() && (value.front() == '"' || value.back() == '"'))
        value = '"' + value + '"';
    values_[key ? key : ""] = value;
    return true;
}

bool MemorySettingsStore::GetListNamed(const char* key, String items[], int16_t& count)
{
    auto found = values_.find(key ? key : "");
    if (found == values_.end())
        return false;
    count = SplitSettingsList(found->second, items, count);
    return true;
}

bool MemorySettingsStore::PutListNamed(const char* key, const String items[], int16_t count)
{
    values_[key ? key : ""] = JoinSettingsList(items, count);
    return true;
}

std::string MemorySettingsStore::Value(const std::string& key) const
{
    auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}
