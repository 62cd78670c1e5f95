// The header block of a device-independent bitmap read from a ".BMP" file: the 40-byte
// information header (a 12-byte core header is widened to it) followed by the colour table in
// 4-byte entries, and the helpers that answer its colour count and make its palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/kernel/win_types.h"

inline constexpr uint32_t kDibInfoHeaderBytes = 40;
inline constexpr uint32_t kDibCoreHeaderBytes = 12;
// The largest pixel block a picture may declare; larger ones are refused as damaged.
inline constexpr uint64_t kDibMaxImageBytes = 64u * 1024u * 1024u;

// The fields of the 40-byte header, decoded.
struct DibHeader {
    uint32_t size = 0;  // of the header as stored in the file: 12 or 40
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};

// A file's bytes read with a position, as the reader walks the file.
struct DibSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// The header block: the 40-byte header (a core header is widened to one, size field 40) and
// the colour table, 4 bytes an entry.
using DibHeaderBlock = std::vector<uint8_t>;

// Reads the optional "BM" file header, the bitmap header and the colour table; leaves the
// source at the first byte of the pixel rows. None for a short or damaged header: an unknown
// header size or compression, a width or height that is not positive or above 32767, a bit
// count the drawer cannot take, more than 256 colours, a declared image smaller than its rows
// or larger than kDibMaxImageBytes, or an image whose pixels take more than kDibMaxImageBytes
// once decoded at 4 bytes a pixel.
std::optional<DibHeaderBlock> ReadDibHeader(DibSource& source);

// The header of a block, with a zero image size and a zero colours-used filled in; false for
// an empty block.
bool DibInfo(const DibHeaderBlock& block, DibHeader& header);
DibHeader DecodeDibHeader(const uint8_t* bytes);

// Colour-table entries: by bit count for a core header, else colours-used when not 0, else
// 2, 16 or 256 for 1, 4 or 8 bits per pixel and 0 for any other bit count.
uint32_t DibNumColors(const DibHeader& header);
// Bytes of the colour table as stored: 3 per entry for a core header, else 4.
uint32_t DibPaletteSize(const DibHeader& header);
// Bytes of the pixel rows of an uncompressed image: rows padded to 32 bits.
uint64_t DibRowBytes(const DibHeader& header);
// Whether the run data of a compressed image is whole within the size bytes given: no
// literal run or position escape reaches past them. The data may end without its end
// marker (the rows left are blank). Plain rows always answer true.
bool DibRunsComplete(const DibHeader& header, const uint8_t* bits, size_t size);

// The logical palette of an image: its colour table, or for a 24-bit image without one the
// fixed 256-entry palette; 0 for any other image or a header that is not 40 bytes.
win::HPALETTE PaletteFromDibHeader(const DibHeaderBlock& block);
