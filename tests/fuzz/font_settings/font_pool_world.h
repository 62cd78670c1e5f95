// The font pool of the font-settings harness: screen faces and a printer face as a device
// would list them. The first byte of an input picks the form its other bytes are in.
#pragma once

#include "draw/fonts_pictures/font_fixture.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fuzzsupport {

enum class FontForm : uint8_t { Binary, SettingLine, SettingValue, Count };

inline constexpr const char* kFontSettingKey = "Legend Font";

class FontPoolWorld {
public:
    static FontPoolWorld& Get()
    {
        static FontPoolWorld world;
        return world;
    }
    FontPool pool;

private:
    FontPoolWorld()
    {
        FuzzFolder::Get();
        std::vector<std::unique_ptr<FontFace>> screen;
        screen.push_back(fonttest::MakeFace("Times New Roman", true, false, 96, {{10}, {10, true}, {12}}));
        screen.push_back(fonttest::MakeFace("Courier New", true, false, 96, {{10}}));
        screen.push_back(fonttest::MakeFace("Aardvark", false, false, 96, {{9}}));
        pool.SetScreenResolution(96);
        pool.SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(screen)));
        pool.SetPrinterDevice(0, 300);
        std::vector<std::unique_ptr<FontFace>> printer;
        printer.push_back(fonttest::MakeFace("Courier New", true, true, 300, {{10}, {10, true}}));
        pool.SetFontFaceList(true, fonttest::MakeList(true, 300, std::move(printer)));
    }
};

}  // namespace fuzzsupport
