// Seeds: the pool's fonts written in the binary form, as a settings line and as its value.
#include "draw/font_setting.h"
#include "font_pool_world.h"

#include <string>

using fuzzsupport::FontForm;

// Writes each of three pool fonts in three forms, giving nine seeds, font0 to font8. Each entry is
// looked up, written by the same functions the harness checks, and stored behind its form's byte.
// The first failure ends the run with 1 and leaves earlier files in place.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    FontPool& pool = fuzzsupport::FontPoolWorld::Get().pool;
    int n = 0;
    for (const char* face : {"Times New Roman", "Courier New", "Aardvark"}) {
        bool exact = false;
        // Just a null entry counts as failure; exact is not looked at, as Aardvark is listed with
        // 9 while 10 is asked for.
        FontEntry* entry = pool.LookupFont(face, 10, false, false, false, exact);
        if (!entry)
            return 1;
        fonttest::MemoryStream binary;
        fonttest::MemoryStream line;
        if (WriteFontEntry(binary, entry) != 0 || WriteFontSetting(line, fuzzsupport::kFontSettingKey, entry) != 0)
            return 1;
        const std::pair<FontForm, std::string> seeds[] = {
            {FontForm::Binary, std::string(binary.bytes.begin(), binary.bytes.end())},
            {FontForm::SettingLine, std::string(line.bytes.begin(), line.bytes.end())},
            {FontForm::SettingValue, FontSettingValue(*entry)},
        };
        for (const auto& [form, bytes] : seeds)
            if (!fuzzsupport::WriteSeed(argv[1], "font" + std::to_string(n++), std::string(1, char(form)) + bytes))
                return 1;
    }
    return 0;
}
