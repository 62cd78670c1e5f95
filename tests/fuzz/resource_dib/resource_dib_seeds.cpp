// Seeds for the resource harness: every BITMAP resource of the program as compiled into it,
// the seed scene as ".BMP" files of the forms resources take, and an icon made of it.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/bmp_picture/bmp_writer.h"
#include "fuzz/fuzz_support.h"
#include "platform/kernel/resources.h"

namespace {

// An icon file of one image: the directory, the image's header with the height doubled for
// the mask, its colour table and rows, then the mask rows (the left half clear).
std::vector<uint8_t> IconFile(const picturefuzz::Picture& p)
{
    using testsupport::Put16;
    using testsupport::Put32;
    std::vector<uint8_t> image = picturefuzz::BmpFile(p, 4, 0, false, false);
    const uint32_t doubled = uint32_t(2 * p.height);
    std::memcpy(&image[8], &doubled, 4);
    const size_t maskStride = (size_t(p.width) + 31) / 32 * 4;
    for (int32_t y = 0; y < p.height; ++y)
        for (size_t i = 0; i < maskStride; ++i)
            image.push_back(i < size_t(p.width) / 16 ? 0xFF : 0x00);
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    file.push_back(uint8_t(p.width));
    file.push_back(uint8_t(p.height));
    file.push_back(16);
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 4);
    Put32(file, uint32_t(image.size()));
    Put32(file, 6 + 16);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    bool ok = true;
    int written = 0;
    for (uint32_t id = 1; id <= 0xFFFF; ++id) {
        const win::FileResource* r = win::FindFileResource(win::RT_BITMAP, win::ResourceNameOf(uint16_t(id)));
        if (!r || !r->data)
            continue;
        ok = fuzzsupport::WriteSeed(argv[1], "resource" + std::to_string(id) + ".bmp",
                                    std::string(reinterpret_cast<const char*>(r->data), r->size)) &&
             ok;
        ++written;
    }
    const picturefuzz::Picture scene = picturefuzz::DrawScene(16, 16);
    for (const uint16_t bits : {1, 4, 8, 24})
        ok = fuzzsupport::WriteSeed(argv[1], "scene" + std::to_string(bits) + ".bmp",
                                    picturefuzz::AsText(picturefuzz::BmpFile(scene, bits))) &&
             ok;
    ok = fuzzsupport::WriteSeed(argv[1], "scene-core.bmp",
                                picturefuzz::AsText(picturefuzz::BmpFile(scene, 8, 0, true))) &&
         ok;
    ok = fuzzsupport::WriteSeed(argv[1], "scene.ico", picturefuzz::AsText(IconFile(scene))) && ok;
    return ok && written > 0 ? 0 : 1;
}
