// The code-structure harness's input: a first byte that picks the form, then the settings
// in binary form, or as "key=value" lines of the text form.
#pragma once

#include "model/settings_text_store.h"

#include <cstdint>
#include <string>

namespace fuzzsupport {

enum class CodeForm : uint8_t { Binary, Text, Count };

// "key=value" lines into the store (a line without "=" is skipped).
inline void FillStore(const std::string& text, MemorySettingsStore& store)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            store.SetValue(line.substr(0, equals), line.substr(equals + 1));
        at = end + 1;
    }
}

// The store's keys of the prefix as "key=value" lines.
inline std::string StoreLines(const MemorySettingsStore& store, const std::string& prefix)
{
    std::string text;
    for (const char* level : {"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}) {
        const std::string key = prefix + "Level" + level;
        if (store.Has(key))
            text += key + "=" + store.Value(key) + "\n";
    }
    return text;
}

}  // namespace fuzzsupport
