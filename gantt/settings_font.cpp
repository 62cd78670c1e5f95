/*
 * Moves a pooled font between a settings key and its text value, splitting the text into list
 * items to write it and resolving the stored text against the pool to read it.
 */
#include "gantt/settings_font.h"

#include <string>
#include <vector>

#include "draw/font_face.h"
#include "draw/font_setting.h"
#include "files/settings_file.h"

bool PutFontSetting(SettingsFile& file, const char* key, const FontEntry* entry)
{
    if (!entry)
        return false;
    // The same four items as the font's own setting form.
    const std::string value = FontSettingValue(*entry);
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    for (const char c : value) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // A comma inside quotes stays in its item: "A,B",10 gives the two items A,B and 10.
        if (c == ',' && !quoted) {
            items.push_back(item);
            item.clear();
            continue;
        }
        item.push_back(c);
    }
    // No comma follows the last item, so it is added here.
    items.push_back(item);
    return file.PutListNamed(key, items, int16_t(items.size()));
}

bool GetFontSetting(const SettingsFile& file, const char* key, FontPool& pool, FontEntry*& entry)
{
    const std::string* value = file.FindKey(key);
    if (!value)
        return false;
    FontEntry* found = nullptr;
    bool exact = false;
    // An inexact match is accepted too, as the exact flag is not consulted.
    if (!ResolveFontSetting(*value, pool, found, exact) || !found)
        return false;
    entry = found;
    return true;
}
