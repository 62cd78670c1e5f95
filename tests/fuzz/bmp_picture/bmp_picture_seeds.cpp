// Seeds for the ".BMP" picture harness: one scene in every stored form the reader takes.
#include <cstdio>

#include "fuzz/bmp_picture/bmp_writer.h"
#include "fuzz/fuzz_support.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    using picturefuzz::AsText;
    using picturefuzz::BmpFile;
    // Both sizes feed the row padding: at 8 bits a row of 24 pixels fills its 24 bytes exactly,
    // while one of 13 is padded to 16.
    const picturefuzz::Picture scene = picturefuzz::DrawScene(24, 16);
    const picturefuzz::Picture odd = picturefuzz::DrawScene(13, 7);
    bool ok = true;
    // The write stands left of "&& ok", so every seed is still attempted after one fails, and a
    // single failure keeps ok false to the end.
    for (const uint16_t bits : {1, 4, 8, 16, 24, 32})
        ok =
            fuzzsupport::WriteSeed(argv[1], "rows" + std::to_string(bits) + ".bmp", AsText(BmpFile(scene, bits))) && ok;
    ok = fuzzsupport::WriteSeed(argv[1], "rle8.bmp", AsText(BmpFile(scene, 8, 1))) && ok;
    ok = fuzzsupport::WriteSeed(argv[1], "rle4.bmp", AsText(BmpFile(scene, 4, 2))) && ok;
    ok = fuzzsupport::WriteSeed(argv[1], "rle8-odd.bmp", AsText(BmpFile(odd, 8, 1))) && ok;
    ok = fuzzsupport::WriteSeed(argv[1], "rle4-odd.bmp", AsText(BmpFile(odd, 4, 2))) && ok;
    ok = fuzzsupport::WriteSeed(argv[1], "core4.bmp", AsText(BmpFile(odd, 4, 0, true))) && ok;
    ok = fuzzsupport::WriteSeed(argv[1], "core24.bmp", AsText(BmpFile(odd, 24, 0, true))) && ok;
    // The last argument drops the 14-byte file header, so this seed starts directly with the
    // 40-byte info header.
    ok = fuzzsupport::WriteSeed(argv[1], "bare8.bmp", AsText(BmpFile(odd, 8, 0, false, false))) && ok;
    return ok ? 0 : 1;
}
