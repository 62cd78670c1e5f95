// Owners of all 28 sections for the settings-file harness and its seeds: each keeps a number,
// a text and a list, in a text section or a binary record (its id, the number, the text).
#pragma once

#include "files/all_settings.h"
#include "files/settings_file.h"

#include <map>
#include <string>
#include <vector>

namespace settingsfuzz {

// Stands in for the program's real section owners by keeping what they read and write in one map,
// keyed by section id. RegisterOwners adds a read and a write callback for each id in
// kDefaultSectionList; both reach the map through AllValues, so callers can fill, inspect or clear
// it between calls. The list travels in the text form only.
struct Values {
    int16_t number = 0;
    std::string text;
    std::vector<std::string> list;
};

inline std::map<uint16_t, Values>& AllValues()
{
    static std::map<uint16_t, Values> values;
    return values;
}

inline void RegisterOwners()
{
    for (const uint16_t id : kDefaultSectionList) {
        SettingsOwner owner;
        // The id is captured by value, as the callback outlives the loop variable.
        owner.read = [id](SettingsFile& file, bool binary) {
            Values& values = AllValues()[id];
            if (binary) {
                DiskFile& disk = file.File();
                int16_t number = 0;
                String text;
                // Reading into locals leaves the kept values untouched when a record breaks off.
                if (!ReadSectionId(disk, id) || !disk.ReadExact(&number, 2) || text.Read(disk) != kReadGood)
                    return false;
                values.number = number;
                values.text = text.Text();
                return true;
            }
            if (!file.SelectSection(id))
                return false;
            String text;
            // Goes in as the most items to take, here 20.
            int16_t count = 20;
            file.GetShortNamed("Number", values.number);
            if (file.GetStringNamed("Text", text))
                values.text = text.Text();
            file.GetListNamed("List", values.list, count);
            return true;
        };
        owner.write = [id](SettingsFile& file, bool binary) {
            // An id without an entry gets one here and writes 0 and empty texts.
            const Values& values = AllValues()[id];
            if (binary) {
                DiskFile& disk = file.File();
                return WriteSectionId(disk, id) && disk.WriteExact(&values.number, 2) &&
                       String(values.text.c_str()).Write(disk) == kReadGood;
            }
            (void)file.SelectOrAddSection(id);
            return file.PutShortNamed("Number", values.number) &&
                   file.PutStringNamed("Text", String(values.text.c_str())) &&
                   file.PutListNamed("List", values.list, int16_t(values.list.size()));
        };
        GetSettingsOwners().Register(id, std::move(owner));
    }
}

}  // namespace settingsfuzz
