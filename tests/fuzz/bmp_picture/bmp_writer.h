// The seed writers' ".BMP" files: a small scene drawn with the GDI calls on a memory bitmap,
// read back with GetDIBits, and written in each stored form the picture reader takes (1, 4,
// 8, 24 and 32 bits a pixel, 8- and 4-bit run-length data, the 12-byte core header, with and
// without the file header).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "support/little_endian.h"

namespace picturefuzz {

// Pixels 0x00RRGGBB, top-down.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    // Does no range check: x must lie in 0 to width - 1 and y in 0 to height - 1.
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The sixteen colours of the seeds' colour tables (0x00RRGGBB); the scene uses only these.
inline const std::vector<uint32_t>& SeedColors()
{
    // A colour's position is the index stored in 4- and 8-bit pixels, so reordering the list
    // changes those seeds; 0x008080 is index 6 and 0xFF0000 index 9.
    static const std::vector<uint32_t> colors = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return colors;
}

// A COLORREF keeps red in its low byte, the reverse of the 0x00RRGGBB used here, so 0xFF0000
// becomes 0x0000FF.
inline win::COLORREF Ref(uint32_t rgb) { return win::RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

// A scene of boxes, an ellipse, a line and a polygon in a few of the seed colours.
inline Picture DrawScene(int16_t width, int16_t height)
{
    const win::HDC dc = win::CreateCompatibleDC(0);
    const win::HBITMAP bitmap = win::CreateBitmap(width, height, 1, 24, nullptr);
    // The bitmap must be selected before anything is drawn, and the object it replaces is kept so
    // that the bitmap can be taken out again before it is deleted.
    const win::HGDIOBJ old = win::SelectObject(dc, bitmap);
    const win::RECT all{0, 0, width, height};
    // A bitmap created without bits has undefined contents; filling all of it makes the scene the
    // same on every run.
    win::FillRect(dc, &all, win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH)));
    const win::HBRUSH red = win::CreateSolidBrush(Ref(0xFF0000));
    const win::HBRUSH teal = win::CreateSolidBrush(Ref(0x008080));
    const win::HPEN blue = win::CreatePen(win::PS_SOLID, 1, Ref(0x0000FF));
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, red);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, blue);
    win::Rectangle(dc, 1, 1, int16_t(width / 2), int16_t(height / 2));
    win::SelectObject(dc, teal);
    win::Ellipse(dc, int16_t(width / 3), int16_t(height / 3), int16_t(width - 1), int16_t(height - 1));
    win::MoveTo(dc, 0, int16_t(height - 1));
    win::LineTo(dc, int16_t(width - 1), 0);
    const win::POINT triangle[] = {{2, int16_t(height - 2)}, {int16_t(width / 4), int16_t(height / 2)}, {8, 2}};
    win::Polygon(dc, triangle, 3);
    // The old brush and pen go back first, because GDI objects must not be deleted while a DC has
    // them selected.
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(red);
    win::DeleteObject(teal);
    win::DeleteObject(blue);

    win::BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    // A positive height asks for the rows bottom-up, which the copy loop below undoes.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    // Rows are padded to a multiple of four bytes: 13 pixels take 312 bits, and (312 + 31) / 32 *
    // 4 gives 40 bytes for 39 bytes of colour.
    const size_t stride = (size_t(width) * 24 + 31) / 32 * 4;
    std::vector<uint8_t> rows(stride * size_t(height));
    win::GetDIBits(dc, bitmap, 0, win::UINT(height), rows.data(), &info, win::DIB_RGB_COLORS);
    win::SelectObject(dc, old);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        // Turns the bottom-up rows top-down: with a height of 16, y = 0 reads stored row 15.
        const uint8_t* row = rows.data() + size_t(height - 1 - y) * stride;
        // Each stored pixel is blue, green, red, so the third byte moves to the top of the
        // 0x00RRGGBB value.
        for (int32_t x = 0; x < width; ++x)
            picture.pixels[size_t(y) * size_t(width) + size_t(x)] =
                uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    }
    return picture;
}

namespace detail {

using testsupport::Put16;
using testsupport::Put32;

// The index of the nearest table colour.
inline uint8_t Nearest(const std::vector<uint32_t>& table, uint32_t rgb)
{
    size_t best = 0;
    // Negative means no entry has been measured yet, so the first entry is always taken.
    int64_t bestDistance = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        int64_t d = 0;
        // Sums the squared differences of the three channels. Against the black and white table,
        // 0x008080 is 32768 from black and 97283 from white, so it becomes index 0.
        for (int shift : {0, 8, 16}) {
            const int64_t a = (rgb >> shift) & 0xFF, b = (table[i] >> shift) & 0xFF;
            d += (a - b) * (a - b);
        }
        // The strict comparison keeps the lower index when two entries are equally near.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8_t(best);
}

// One row of indices as run-length data: runs of one index as encoded runs, stretches of
// differing indices of 3 or more as literal runs (8-bit only), the line ended.
inline void EncodeRow(const std::vector<uint8_t>& row, bool four, std::vector<uint8_t>& out)
{
    size_t x = 0;
    while (x < row.size()) {
        size_t same = 1;
        // The run length is stored in one byte, hence the limit of 255; a longer run continues as
        // another pair.
        while (x + same < row.size() && row[x + same] == row[x] && same < 255)
            ++same;
        // 4-bit rows always take this branch, even for a single pixel, so the literal code below
        // only ever handles whole-byte indices.
        if (same >= 2 || four) {
            out.push_back(uint8_t(same));
            // A 4-bit run alternates between the high and low half of its byte, so both halves get
            // the index: 9 is written as 0x99.
            out.push_back(four ? uint8_t(row[x] << 4 | row[x]) : row[x]);
            x += same;
            continue;
        }
        // Extends the literal stretch until the next pixel equals the one after it, leaving that
        // pair to start an encoded run. The row 1 2 3 4 4 gives 00 03 01 02 03 00, then 02 04.
        size_t differ = 1;
        while (x + differ < row.size() && differ < 255 &&
               (x + differ + 1 >= row.size() || row[x + differ] != row[x + differ + 1]))
            ++differ;
        // After a zero byte the values 0, 1 and 2 are escape codes, not lengths, so a stretch this
        // short goes out one pixel at a time as runs of length 1.
        if (differ < 3) {
            out.push_back(1);
            out.push_back(row[x]);
            ++x;
            continue;
        }
        out.push_back(0);
        out.push_back(uint8_t(differ));
        out.insert(out.end(), row.begin() + long(x), row.begin() + long(x + differ));
        // Literal data must end on a 16-bit boundary; the padding byte is not counted in the
        // length.
        if (differ % 2)
            out.push_back(0);
        x += differ;
    }
    // The pair 00 00 ends the line.
    out.push_back(0);
    out.push_back(0);
}

}  // namespace detail

// The picture as a ".BMP" file. compression 1 (8-bit runs) and 2 (4-bit runs) go with bit
// counts 8 and 4; a core header takes no compression.
inline std::vector<uint8_t> BmpFile(const Picture& p, uint16_t bitCount, uint32_t compression = 0,
                                    bool coreHeader = false, bool fileHeader = true)
{
    using namespace detail;
    std::vector<uint32_t> table;
    // Above 8 bits the table stays empty, because those pixels hold their colour themselves.
    if (bitCount == 1)
        table = {0x000000, 0xFFFFFF};
    else if (bitCount <= 8)
        table = SeedColors();
    std::vector<uint8_t> bits;
    if (compression == 0) {
        const size_t stride = (size_t(p.width) * bitCount + 31) / 32 * 4;
        // Rows are stored from the bottom up, so the last row of the picture is written first.
        for (int32_t y = p.height - 1; y >= 0; --y) {
            // The zero fill also supplies the row padding and the unused fourth byte of each
            // 32-bit pixel.
            std::vector<uint8_t> line(stride, 0);
            for (int32_t x = 0; x < p.width; ++x) {
                const uint32_t v = p.At(x, y);
                switch (bitCount) {
                case 24:
                case 32:
                    for (int b = 0; b < 3; ++b)
                        line[size_t(x) * (bitCount / 8) + size_t(b)] = uint8_t(v >> (8 * b));
                    break;
                case 16: {
                    // Keeps the top five bits of each channel, packed 5-5-5 with red highest:
                    // 0x008080 gives 0, 16, 16, hence 0x0210, stored as 10 02.
                    const uint32_t r = (v >> 19) & 31, g = (v >> 11) & 31, b = (v >> 3) & 31;
                    const uint32_t w = r << 10 | g << 5 | b;
                    line[2 * size_t(x)] = uint8_t(w);
                    line[2 * size_t(x) + 1] = uint8_t(w >> 8);
                    break;
                }
                default: {
                    // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 3
                    // starts at bit 12, which is byte 1 with a shift of 0.
                    const size_t bit = size_t(x) * bitCount;
                    const int shift = 8 - bitCount - int(bit % 8);
                    line[bit / 8] = uint8_t(line[bit / 8] | (Nearest(table, v) << shift));
                }
                }
            }
            bits.insert(bits.end(), line.begin(), line.end());
        }
    } else {
        for (int32_t y = p.height - 1; y >= 0; --y) {
            std::vector<uint8_t> row;
            for (int32_t x = 0; x < p.width; ++x)
                row.push_back(Nearest(table, p.At(x, y)));
            EncodeRow(row, compression == 2, bits);
        }
        // The pair 00 01 ends the bitmap, after the last row's own end-of-line pair.
        bits.push_back(0);
        bits.push_back(1);
    }

    std::vector<uint8_t> header;
    if (coreHeader) {
        // The core header has 16-bit sizes and no colour count, so a reader infers the table
        // length from the bit count. The table must therefore be full: 2 entries at 1 bit, 16 at 4
        // bits.
        Put32(header, 12);
        Put16(header, uint32_t(p.width));
        Put16(header, uint32_t(p.height));
        Put16(header, 1);
        Put16(header, bitCount);
        for (uint32_t c : table) {
            header.push_back(uint8_t(c));
            header.push_back(uint8_t(c >> 8));
            header.push_back(uint8_t(c >> 16));
        }
    } else {
        Put32(header, 40);
        Put32(header, uint32_t(p.width));
        Put32(header, uint32_t(p.height));
        Put16(header, 1);
        Put16(header, bitCount);
        Put32(header, compression);
        Put32(header, uint32_t(bits.size()));
        Put32(header, 2835);
        Put32(header, 2835);
        // The count is needed at 8 bits, where the table has 16 entries; a zero there would mean
        // the full 256.
        Put32(header, uint32_t(table.size()));
        Put32(header, 0);
        for (uint32_t c : table)
            Put32(header, c);
    }
    std::vector<uint8_t> file;
    if (fileHeader) {
        file.push_back('B');
        file.push_back('M');
        // 14 is the size of the file header itself. The last field is the offset of the pixels: 14
        // + 40 + 16 * 4 = 118 for an 8-bit file with an info header.
        Put32(file, uint32_t(14 + header.size() + bits.size()));
        Put32(file, 0);
        Put32(file, uint32_t(14 + header.size()));
    }
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

inline std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace picturefuzz
