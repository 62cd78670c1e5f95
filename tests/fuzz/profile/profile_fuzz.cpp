// Reads bytes as an .ini file through the profile calls and the document they are built on,
// and checks that a key set is then read back as set.
#include "fuzz/fuzz_support.h"
#include "platform/kernel/ini_document.h"
#include "platform/kernel/profile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The "[name]" lines of the text, at most a few.
std::vector<std::string> SectionNames(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < text.size() && names.size() < 8) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open)
            names.push_back(line.substr(open + 1, close - open - 1));
        at = end + 1;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int16_t bufferSize = int16_t(size ? 1 + data[0] % 200 : 64);

    win::IniDocument document;
    document.Parse(text);
    const std::string round = document.Text();
    win::IniDocument again;
    again.Parse(round);
    if (again.Text() != round)
        std::abort();  // the document's own text must read back as itself

    // Every key a section lists has a value there.
    const std::vector<std::string> sections = SectionNames(text);
    for (const std::string& section : sections) {
        for (const std::string& key : document.Keys(section))
            if (!document.Get(section, key))
                std::abort();
    }

    // Under the name the calls give, so that each finds it without a search of the folder.
    folder.Write("home/FUZZ.INI", data, size);
    std::vector<char> buffer(std::size_t(bufferSize) + 1, '\0');
    // Through the profile calls (each reads the file again), a few sections and keys.
    for (std::size_t s = 0; s < sections.size() && s < 2; ++s) {
        const std::string& section = sections[s];
        win::GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), bufferSize, "FUZZ.INI");
        const std::vector<std::string> keys = document.Keys(section);
        for (std::size_t i = 0; i < keys.size() && i < 3; ++i) {
            win::GetPrivateProfileString(section.c_str(), keys[i].c_str(), "none", buffer.data(), bufferSize,
                                         "FUZZ.INI");
            (void)win::GetPrivateProfileInt(section.c_str(), keys[i].c_str(), 7, "FUZZ.INI");
        }
    }

    // A key set is read back as set, whatever else the file holds, and the rest stays.
    const std::string section = sections.empty() ? "Corvelle" : sections.front();
    if (section.find_first_of("]\r\n") != std::string::npos)
        return 0;
    const std::vector<std::string> keysBefore = document.Keys(section);
    document.Set(section, "FuzzKey", "value 1");
    if (document.Get(section, "FuzzKey") != std::optional<std::string>("value 1"))
        std::abort();
    document.RemoveKey(section, "FuzzKey");
    if (document.Get(section, "FuzzKey") || document.Keys(section).size() > keysBefore.size())
        std::abort();
    return 0;
}
