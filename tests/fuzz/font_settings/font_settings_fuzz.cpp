// Reads the bytes after the first as a font reference in the form the first byte picks. A
// font found writes again, and what it writes finds the same font.
#include "draw/font_setting.h"
#include "font_pool_world.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using fuzzsupport::FontForm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FontPool& pool = fuzzsupport::FontPoolWorld::Get().pool;
    if (size == 0)
        return 0;
    fonttest::MemoryStream in;
    in.bytes.assign(data + 1, data + size);
    FontEntry* entry = nullptr;
    bool exact = false;
    switch (FontForm(data[0] % uint8_t(FontForm::Count))) {
    case FontForm::Binary:
        (void)ReadFontEntry(in, pool, entry, exact);
        break;
    case FontForm::SettingLine:
        (void)ReadFontSetting(in, fuzzsupport::kFontSettingKey, pool, entry, exact);
        break;
    case FontForm::SettingValue:
        (void)ResolveFontSetting(std::string(in.bytes.begin(), in.bytes.end()), pool, entry, exact);
        break;
    case FontForm::Count:
        break;
    }
    if (!entry)
        return 0;
    fonttest::MemoryStream binary;
    if (WriteFontEntry(binary, entry) != 0)
        std::abort();
    FontEntry* back = nullptr;
    if (ReadFontEntry(binary, pool, back, exact) != 0 || back != entry || !exact)
        std::abort();
    fonttest::MemoryStream line;
    if (WriteFontSetting(line, fuzzsupport::kFontSettingKey, entry) != 0)
        std::abort();
    back = nullptr;
    if (!ReadFontSetting(line, fuzzsupport::kFontSettingKey, pool, back, exact) || back != entry)
        std::abort();
    return 0;
}
