// Pictures on a headless screen: a window test whose temporary directory is drive T:, with
// messages kept quiet (every failure is checked through the result instead), the shared pen
// table made, and builders of ".BMP" files of each form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../draw_test_support.h"
#include "core/res_message.h"
#include "draw/pen_table.h"
#include "platform/kernel/dos_drives.h"
#include "support/little_endian.h"
#include "support/temp_dir.h"

namespace picturetest {

class PictureTest : public drawtest::WindowTest {
protected:
    void SetUp() override
    {
        drawtest::WindowTest::SetUp();
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
        SetMessagesSuppressed(true);
        CreatePenTable();
    }
    void TearDown() override
    {
        DestroyPenTable();
        SetMessagesSuppressed(false);
        win::ResetDrives();
        drawtest::WindowTest::TearDown();
    }
    // Writes a file below drive T: and answers its DOS path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        temp_.Write(name, std::string(bytes.begin(), bytes.end()));
        return "T:\\" + name;
    }
    // The screen pixel under a device (client, top-down) point of the window.
    static uint32_t DevicePixel(const Window& window, int16_t x, int16_t y)
    {
        win::POINT p{x, y};
        win::ClientToScreen(window.Handle(), &p);
        return win::user::CurrentScreen().PixelAt(p.x, p.y);
    }

    testsupport::TempDir temp_;
};

// Little-endian builders.
using testsupport::Put16;
using testsupport::Put32;

struct BmpLayout {
    int32_t width = 4;
    int32_t height = 2;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    bool fileHeader = true;
    bool coreHeader = false;
    std::vector<uint32_t> colors;    // 0x00RRGGBB table entries
    std::vector<uint8_t> bits;       // the pixel data as stored
    int64_t sizeImageOverride = -1;  // else 0 for plain rows, the data's size for runs
    int32_t heightOverride = 0;      // stored height when not 0
};

inline std::vector<uint8_t> BuildBmp(const BmpLayout& s)
{
    std::vector<uint8_t> header;
    if (s.coreHeader) {
        Put32(header, 12);
        Put16(header, uint32_t(s.width));
        Put16(header, uint32_t(s.height));
        Put16(header, 1);
        Put16(header, s.bitCount);
        for (uint32_t c : s.colors) {
            header.push_back(uint8_t(c));
            header.push_back(uint8_t(c >> 8));
            header.push_back(uint8_t(c >> 16));
        }
    } else {
        Put32(header, 40);
        Put32(header, uint32_t(s.width));
        Put32(header, uint32_t(s.heightOverride ? s.heightOverride : s.height));
        Put16(header, 1);
        Put16(header, s.bitCount);
        Put32(header, s.compression);
        const uint32_t sizeImage = s.sizeImageOverride >= 0 ? uint32_t(s.sizeImageOverride)
                                   : s.compression          ? uint32_t(s.bits.size())
                                                            : 0;
        Put32(header, sizeImage);
        Put32(header, 0);
        Put32(header, 0);
        Put32(header, uint32_t(s.colors.size()));
        Put32(header, 0);
        for (uint32_t c : s.colors)
            Put32(header, c);
    }
    std::vector<uint8_t> file;
    if (s.fileHeader) {
        file.push_back('B');
        file.push_back('M');
        Put32(file, uint32_t(14 + header.size() + s.bits.size()));
        Put32(file, 0);
        Put32(file, uint32_t(14 + header.size()));
    }
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), s.bits.begin(), s.bits.end());
    return file;
}

// Rows stored bottom-up, each padded to 32 bits, from a picker of each pixel's value (x, row
// counted from the bottom) packed at the bit count.
inline std::vector<uint8_t> PackRows(int32_t width, int32_t height, uint16_t bitCount,
                                     const std::function<uint32_t(int32_t x, int32_t row)>& value)
{
    std::vector<uint8_t> out;
    const size_t stride = (size_t(width) * bitCount + 31) / 32 * 4;
    for (int32_t row = 0; row < height; ++row) {
        std::vector<uint8_t> line(stride, 0);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = value(x, row);
            if (bitCount >= 8) {
                for (int b = 0; b < bitCount / 8; ++b)
                    line[size_t(x) * (bitCount / 8) + b] = uint8_t(v >> (8 * b));
            } else {
                const size_t bit = size_t(x) * bitCount;
                const int shift = 8 - bitCount - int(bit % 8);
                line[bit / 8] = uint8_t(line[bit / 8] | (v << shift));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// A 24-bit ".BMP" file of one colour (0xRRGGBB).
inline std::vector<uint8_t> SolidBmp(int32_t width, int32_t height, uint32_t rgb)
{
    BmpLayout bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = 24;
    bmp.bits = PackRows(width, height, 24, [rgb](int32_t, int32_t) { return rgb; });
    return BuildBmp(bmp);
}

}  // namespace picturetest
