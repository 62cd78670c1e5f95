/*
 * Decodes Windows bitmaps of 1 to 32 bits per pixel into opaque 32-bit pixels with the top row
 * first, and packs pixels back into a 24-bit bitmap. ReadHeader must succeed before either decoder
 * runs, because they rely on the size, depth, row order and colour table it stores. Decode fills a
 * whole image, run-length forms included, while DecodeSampled reads just the chosen columns and
 * rows, which StretchSamples can list for a stretch. A limit of 0 means that the length of the
 * input is unknown, and the checks against it are skipped.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>

namespace win::gdi {

namespace {

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter.
uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, uint16_t(x));
    Put16(v, uint16_t(x >> 16));
}

// The top byte of every decoded pixel: opaque.
constexpr uint32_t kOpaque = 0xFF000000u;

// Room for the image's pixels, all white: the rows a stored form does not reach stay so.
void StartWhite(DibPixels& out, int32_t width, int32_t height)
{
    const size_t count = size_t(width) * size_t(height);
    out.width = width;
    out.height = height;
    out.pixels.reset(new uint32_t[count]);
    // Filling with 0xFF bytes makes each pixel 0xFFFFFFFF, opaque white; new left the array
    // uninitialised.
    std::memset(out.pixels.get(), 0xFF, count * sizeof(uint32_t));
}

}  // namespace

// The sides are tested for sign first, so the casts to unsigned in the product are exact.
// ReadHeader relies on this to bound what the decoders allocate.
bool DibSizeDecodable(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
           uint64_t(width) * uint64_t(height) * 4 <= kMaxDibPixelBytes;
}

// The result points into this object's pixels, so it must not outlive them.
SourcePixels DibPixels::AsSource() const
{
    SourcePixels s;
    s.data = reinterpret_cast<const uint8_t*>(pixels.get());
    s.stride = width * 4;
    s.width = width;
    s.height = height;
    return s;
}

// On failure some members may already be overwritten, so a reader that returned false must not be
// used to decode. Given a palette, the colour table is read as 16-bit indices into it.
bool DibReader::ReadHeader(const void* header, size_t limit, const std::vector<uint32_t>* palette)
{
    const auto* p = static_cast<const uint8_t*>(header);
    if (!p || (limit && limit < 12))
        return false;
    // The header's own size comes first and tells which form follows.
    const uint32_t size = U32(p);
    uint32_t colorsUsed = 0;
    size_t entry;
    compression_ = 0;
    sizeImage_ = 0;
    // The 12-byte core header has unsigned 16-bit sides, no compression and 3-byte colour entries,
    // and its rows are bottom-up.
    if (size == 12) {
        width_ = U16(p + 4);
        height_ = U16(p + 6);
        bitCount_ = U16(p + 10);
        bottomUp_ = true;
        entry = 3;
    } else if (size >= 40) {
        if (limit && limit < size)
            return false;
        const int32_t w = int32_t(U32(p + 4)), h = int32_t(U32(p + 8));
        bitCount_ = U16(p + 14);
        compression_ = U32(p + 16);
        sizeImage_ = U32(p + 20);
        // Besides plain rows, the run-length forms of 8 and 4 bits per pixel (bottom-up only).
        if (compression_ > 2 || (compression_ == 1 && bitCount_ != 8) || (compression_ == 2 && bitCount_ != 4) ||
            (compression_ && (sizeImage_ == 0 || h < 0)))
            return false;
        colorsUsed = U32(p + 32);
        width_ = w;
        bottomUp_ = h > 0;
        // A top-down height is negative; the most negative has no positive counterpart.
        if (h == INT32_MIN)
            return false;
        height_ = h > 0 ? h : -h;
        entry = 4;
    } else {
        return false;
    }
    if (!DibSizeDecodable(width_, height_))
        return false;
    if (bitCount_ != 1 && bitCount_ != 4 && bitCount_ != 8 && bitCount_ != 16 && bitCount_ != 24 && bitCount_ != 32)
        return false;
    size_t count = 0;
    // Only depths up to 8 bits are decoded through a table. A count of 0 means a full one: 16
    // colours at 4 bits.
    if (bitCount_ <= 8)
        count = colorsUsed ? colorsUsed : (size_t(1) << bitCount_);
    if (count > 256)
        return false;
    const bool palIndices = palette != nullptr;
    // For a 40-byte header with 16 colours the table takes 64 bytes, so the header part is 104
    // bytes; with palette indices it is 32, giving 72.
    const size_t tableBytes = count * (palIndices ? 2 : entry);
    headerBytes_ = size + tableBytes;
    if (limit && limit < headerBytes_)
        return false;
    colors_.clear();
    const uint8_t* t = p + size;
    for (size_t i = 0; i < count; ++i) {
        if (palIndices) {
            const uint16_t idx = U16(t + 2 * i);
            // An index past the end of the palette becomes black.
            colors_.push_back(kOpaque | (idx < palette->size() ? (*palette)[idx] : 0));
        } else {
            const uint8_t* e = t + entry * i;
            // Entries are stored blue, green, red; they are turned into 0xFFRRGGBB.
            colors_.push_back(kOpaque | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
        }
    }
    return true;
}

bool DibReader::DecodeRle(const uint8_t* b, size_t limit, DibPixels& out) const
{
    // Bottom-up rows; anything the runs do not reach stays white. The stream stops at its end
    // marker or at the end of the image data, whichever comes first. x never passes the row's
    // end (pixels beyond it are dropped until the next line), so no count of runs or moves can
    // take a write outside the image.
    const size_t end = limit ? std::min(limit, sizeImage_) : sizeImage_;
    const bool four = compression_ == 2;
    int32_t x = 0, row = 0;
    size_t at = 0;
    // Row 0 is the bottom one, hence the flip. An index beyond the colour table draws opaque
    // black.
    auto put = [&](size_t index) {
        if (x >= width_)
            return;
        const uint32_t v = index < colors_.size() ? colors_[index] : kOpaque;
        out.pixels[size_t(height_ - 1 - row) * size_t(width_) + size_t(x)] = v;
        ++x;
    };
    // The stream is read in byte pairs: a nonzero first byte is a run, a zero one introduces an
    // escape. The row is tested again after each pair, as an escape may have moved it past the
    // top.
    while (at + 2 <= end && row < height_) {
        const uint8_t count = b[at], value = b[at + 1];
        at += 2;
        if (count > 0) {
            // With a width of 10 and x at 8, a run of 5 draws 2 pixels.
            const int32_t shown = std::min<int32_t>(count, width_ - x);
            // A 4-bit run alternates the two halves of its byte: 0x3A draws 3, 10, 3, 10.
            for (int32_t i = 0; i < shown; ++i)
                put(four ? ((i % 2) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > end)
                return false;
            // A move goes right and up from the current position, and the skipped pixels stay
            // white. x is capped at the width; too large a row ends the loop.
            x = std::min<int32_t>(x + b[at], width_);
            row += b[at + 1];
            at += 2;
        } else {
            // Here the value is a count of literal pixels: 5 of them take 5 bytes at 8 bits, but 3
            // at 4 bits.
            const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (at + bytes > end)
                return false;
            for (int i = 0; i < value; ++i)
                put(four ? ((i % 2) ? b[at + size_t(i / 2)] & 0xF : b[at + size_t(i / 2)] >> 4) : b[at + size_t(i)]);
            // Literals are padded to an even length, so 3 bytes advance by 4. A missing last pad
            // byte does no harm: the position is then past the end and the loop stops.
            at += (bytes + 1) & ~size_t(1);
        }
    }
    return true;
}

// The scan numbers count stored rows, so in a bottom-up image scan 0 is the bottom row. Rows
// outside the given range stay white. The run-length forms ignore the range and decode the whole
// stream.
bool DibReader::Decode(const void* bits, size_t limit, int32_t firstScan, int32_t scans, DibPixels& out) const
{
    const auto* b = static_cast<const uint8_t*>(bits);
    if (!b || firstScan < 0 || scans < 0)
        return false;
    if (compression_) {
        StartWhite(out, width_, height_);
        return DecodeRle(b, limit, out);
    }
    const size_t stride = Stride();
    // All the scans asked for must be present, even those that would fall beyond the height.
    if (limit && limit < stride * size_t(scans))
        return false;
    StartWhite(out, width_, height_);
    for (int32_t s = 0; s < scans && firstScan + s < height_; ++s) {
        const uint8_t* row = b + size_t(s) * stride;
        const int32_t stored = firstScan + s;
        // With a height of 10, stored row 2 of a bottom-up image lands on y = 7.
        const int32_t y = bottomUp_ ? height_ - 1 - stored : stored;
        uint32_t* dst = out.pixels.get() + size_t(y) * size_t(width_);
        for (int32_t x = 0; x < width_; ++x)
            dst[x] = PixelAt(row, x);
    }
    return true;
}

// Makes an image of one pixel per listed column and row, both counted from the top left; repeats
// and any order are fine. The bits must hold the full image, and run-length forms are refused
// because their rows cannot be found by stride.
bool DibReader::DecodeSampled(const void* bits, size_t limit, const std::vector<int32_t>& columns,
                              const std::vector<int32_t>& rows, DibPixels& out) const
{
    const auto* b = static_cast<const uint8_t*>(bits);
    const size_t stride = Stride();
    if (!b || compression_ || (limit && limit < stride * size_t(height_)))
        return false;
    const auto inside = [](const std::vector<int32_t>& at, int32_t size) {
        return std::all_of(at.begin(), at.end(), [size](int32_t v) { return v >= 0 && v < size; });
    };
    // The loops below index without further checks, so one position outside the image refuses the
    // whole call.
    if (columns.empty() || rows.empty() || !inside(columns, width_) || !inside(rows, height_))
        return false;
    const int32_t width = int32_t(columns.size()), height = int32_t(rows.size());
    out.width = width;
    out.height = height;
    // No white fill is needed, since each pixel is written below.
    out.pixels.reset(new uint32_t[size_t(width) * size_t(height)]);
    for (int32_t j = 0; j < height; ++j) {
        const int32_t stored = bottomUp_ ? height_ - 1 - rows[size_t(j)] : rows[size_t(j)];
        const uint8_t* row = b + size_t(stored) * stride;
        uint32_t* dst = out.pixels.get() + size_t(j) * size_t(width);
        for (int32_t i = 0; i < width; ++i)
            dst[i] = PixelAt(row, columns[size_t(i)]);
    }
    return true;
}

// The caller must keep x within the row.
uint32_t DibReader::PixelAt(const uint8_t* row, int32_t x) const
{
    uint32_t v = 0;
    switch (bitCount_) {
    case 1: {
        // The leftmost pixel is in the highest bit: x = 10 reads byte 1, shifted right by 5.
        const size_t i = (row[x / 8] >> (7 - x % 8)) & 1;
        v = i < colors_.size() ? colors_[i] : kOpaque;
        break;
    }
    case 4: {
        const size_t i = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
        v = i < colors_.size() ? colors_[i] : kOpaque;
        break;
    }
    case 8: {
        const size_t i = row[x];
        v = i < colors_.size() ? colors_[i] : kOpaque;
        break;
    }
    case 16: {
        const uint16_t w = U16(row + 2 * x);
        // Five bits per channel with the top bit unused, scaled so that 31 becomes 255 and 16
        // becomes 131.
        const uint32_t r = (w >> 10) & 31, g = (w >> 5) & 31, bl = w & 31;
        v = (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (bl * 255 / 31);
        break;
    }
    case 24:
        v = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
        break;
    // The fourth byte is ignored; the result is made opaque like the others.
    case 32:
        v = uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x];
        break;
    default:
        break;
    }
    return kOpaque | v;
}

// Lists the source position for each destination pixel in the shown range, after cutting that
// range to the destination. An empty source or range gives an empty list, which DecodeSampled
// refuses.
std::vector<int32_t> StretchSamples(int32_t first, int32_t count, int32_t destCount, int32_t shownFirst,
                                    int32_t shownEnd, bool mirror)
{
    std::vector<int32_t> at;
    shownFirst = std::max(shownFirst, 0);
    shownEnd = std::min(shownEnd, destCount);
    if (count <= 0 || shownEnd <= shownFirst)
        return at;
    at.reserve(size_t(shownEnd - shownFirst));
    for (int32_t i = shownFirst; i < shownEnd; ++i) {
        const int32_t offset = StretchSourceOffset(i, count, destCount);
        // Mirrored, the offsets run back from the last source pixel: with first 10 and count 4,
        // offset 0 gives 13 and offset 3 gives 10.
        at.push_back(mirror ? first + count - 1 - offset : first + offset);
    }
    return at;
}

std::vector<uint8_t> PackDib24(const SourcePixels& source, const IntRect& r)
{
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint8_t> out;
    if (w <= 0 || h <= 0)
        return out;
    // Rows are padded to 4 bytes: 3 pixels are 72 bits, (72 + 31) / 32 * 4 = 12 bytes, of which 3
    // are padding.
    const size_t stride = (size_t(w) * 24 + 31) / 32 * 4;
    Put32(out, 40);
    Put32(out, uint32_t(w));
    // A positive height declares bottom-up rows, which is why the loop below starts at the last
    // one.
    Put32(out, uint32_t(h));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, uint32_t(stride * size_t(h)));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int32_t row = h - 1; row >= 0; --row) {
        const int32_t sy = r.top + row;
        size_t written = 0;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t sx = r.left + x;
            // Parts of the rectangle outside the source come out white.
            uint32_t p = 0xFFFFFF;
            if (sx >= source.left && sy >= source.top && sx < source.left + source.width &&
                sy < source.top + source.height)
                p = source.At(sx, sy);
            out.push_back(uint8_t(p));
            out.push_back(uint8_t(p >> 8));
            out.push_back(uint8_t(p >> 16));
            written += 3;
        }
        while (written++ < stride)
            out.push_back(0);
    }
    return out;
}

}  // namespace win::gdi
