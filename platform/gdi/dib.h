// Device-independent bitmaps: reading a header (BITMAPINFOHEADER or BITMAPCOREHEADER) with its
// colour table, and turning the rows into top-down 0xFFRRGGBB pixels (opaque, as a bitmap's own
// pixels are, so that rows copy straight into one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/painter.h"
#include "platform/kernel/win_types.h"

namespace win::gdi {

// The most memory the decoded pixels of one DIB may take (4 bytes a pixel, 4096 x 4096 at
// most). A larger image is refused as damaged whatever its stored form: run-length data and
// short files can declare a huge image in a few bytes.
inline constexpr size_t kMaxDibPixelBytes = size_t(64) * 1024 * 1024;

// Whether an image of the size can be decoded within kMaxDibPixelBytes.
bool DibSizeDecodable(int64_t width, int64_t height);

struct DibPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;  // top-down rows, width * height
    SourcePixels AsSource() const;
};

class DibReader {
public:
    // header points at the header and its colour table; headerLimit bounds them (0 = trust).
    // palette maps DIB_PAL_COLORS indices; null for DIB_RGB_COLORS. False for a damaged header
    // or an image too large to decode (DibSizeDecodable).
    bool ReadHeader(const void* header, size_t headerLimit, const std::vector<uint32_t>* palette);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool BottomUp() const { return bottomUp_; }
    uint16_t BitCount() const { return bitCount_; }
    size_t HeaderBytes() const { return headerBytes_; }  // header and colour table
    size_t Stride() const { return (size_t(width_) * bitCount_ + 31) / 32 * 4; }
    // Bytes of the pixel data: the header's image size for run-length encoded bitmaps.
    size_t ImageBytes() const { return compression_ ? sizeImage_ : Stride() * size_t(height_); }
    bool Compressed() const { return compression_ != 0; }
    // Rows [first, first + count) counted from the DIB's first stored row. Run-length data
    // fills the whole image; a run or move past a row's end or the last row draws nothing.
    bool Decode(const void* bits, size_t bitsLimit, int32_t firstScan, int32_t scans, DibPixels& out) const;
    // Of plain rows only: the pixels where the listed columns cross the listed rows (image
    // positions, top-down), columns.size() x rows.size() of them in the lists' order, each the
    // pixel Decode gives there. False for run-length data, a position outside the image, or
    // rows not all within bitsLimit (0 = trust).
    bool DecodeSampled(const void* bits, size_t bitsLimit, const std::vector<int32_t>& columns,
                       const std::vector<int32_t>& rows, DibPixels& out) const;

private:
    bool DecodeRle(const uint8_t* bits, size_t limit, DibPixels& out) const;
    // The opaque pixel at column x of a stored row of plain pixels.
    uint32_t PixelAt(const uint8_t* row, int32_t x) const;
    uint32_t compression_ = 0;
    size_t sizeImage_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool bottomUp_ = true;
    uint16_t bitCount_ = 0;
    size_t headerBytes_ = 0;
    std::vector<uint32_t> colors_;
};

// The source positions a stretch of the count pixels from first onto destCount pixels reads
// for the destination pixels [shownFirst, shownEnd) of those, one for each in order: counted
// from the far end when mirrored.
std::vector<int32_t> StretchSamples(int32_t first, int32_t count, int32_t destCount, int32_t shownFirst,
                                    int32_t shownEnd, bool mirror);

// A packed DIB of 24-bit pixels from a rectangle of a source.
std::vector<uint8_t> PackDib24(const SourcePixels& source, const IntRect& rect);

}  // namespace win::gdi
