/*
 * Turns the start of a bitmap file into one uniform block, a 40-byte header followed by 4-byte
 * colour entries, and answers questions about such a block. ReadDibHeader moves through a
 * DibSource with Take, decodes either header form, checks the sizes and encodes the result again.
 * DibInfo and PaletteFromDibHeader later decode that block, so the offsets used for reading and
 * writing have to agree. The colour count from DibNumColors fixes where the table ends and is used
 * by both sides.
 */
#include "draw/dib_header.h"

#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

// Values are put together byte by byte, low byte first, so neither the alignment of p nor the byte
// order of the machine matters.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, uint16_t(v));
    Put16(p + 2, uint16_t(v >> 16));
}

// The offsets mirror those in DecodeDibHeader; a field moved in one must move in the other. The
// buffer needs 40 bytes.
void EncodeDibHeader(const DibHeader& h, uint8_t* p)
{
    Put32(p, h.size);
    Put32(p + 4, uint32_t(h.width));
    Put32(p + 8, uint32_t(h.height));
    Put16(p + 12, h.planes);
    Put16(p + 14, h.bitCount);
    Put32(p + 16, h.compression);
    Put32(p + 20, h.sizeImage);
    Put32(p + 24, uint32_t(h.xPelsPerMeter));
    Put32(p + 28, uint32_t(h.yPelsPerMeter));
    Put32(p + 32, h.colorsUsed);
    Put32(p + 36, h.colorsImportant);
}

bool Take(DibSource& source, uint8_t* buffer, size_t count)
{
    // The position is compared first so that the subtraction cannot wrap when it lies past the
    // end. A failed take leaves the position where it was.
    if (source.position > source.size || source.size - source.position < count)
        return false;
    std::memcpy(buffer, source.data + source.position, count);
    source.position += count;
    return true;
}

bool DrawableBitCount(uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Compression 0 (rows), 1 (8-bit runs) or 2 (4-bit runs) with the bit count it belongs to.
bool KnownCompression(const DibHeader& h)
{
    return h.compression == 0 || (h.compression == 1 && h.bitCount == 8) || (h.compression == 2 && h.bitCount == 4);
}

}  // namespace

DibHeader DecodeDibHeader(const uint8_t* p)
{
    DibHeader h;
    h.size = Get32(p);
    h.width = int32_t(Get32(p + 4));
    h.height = int32_t(Get32(p + 8));
    h.planes = Get16(p + 12);
    h.bitCount = Get16(p + 14);
    h.compression = Get32(p + 16);
    h.sizeImage = Get32(p + 20);
    h.xPelsPerMeter = int32_t(Get32(p + 24));
    h.yPelsPerMeter = int32_t(Get32(p + 28));
    h.colorsUsed = Get32(p + 32);
    h.colorsImportant = Get32(p + 36);
    return h;
}

uint32_t DibNumColors(const DibHeader& h)
{
    // A core header has no colours-used field, so its count comes from the bit depth alone.
    if (h.size != kDibCoreHeaderBytes && h.colorsUsed != 0)
        return h.colorsUsed;
    switch (h.bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

uint32_t DibPaletteSize(const DibHeader& h) { return DibNumColors(h) * (h.size == kDibCoreHeaderBytes ? 3 : 4); }

uint64_t DibRowBytes(const DibHeader& h)
{
    const uint64_t width = h.width > 0 ? uint64_t(h.width) : 0;
    const uint64_t height = h.height > 0 ? uint64_t(h.height) : 0;
    // The bits of a row are rounded up to whole 32-bit units: 5 pixels at 24 bits are 120 bits,
    // (120 + 31) / 32 = 4 units, so 16 bytes. The 64-bit arithmetic keeps large headers from
    // overflowing before their sizes have been checked.
    return (width * h.bitCount + 31) / 32 * 4 * height;
}

bool DibRunsComplete(const DibHeader& h, const uint8_t* bits, size_t size)
{
    if (h.compression == 0)
        return true;
    const bool fourBit = h.compression == 2;
    size_t at = 0;
    // The data is read in byte pairs; a single byte left at the end stops the loop and still
    // counts as complete.
    while (at + 2 <= size) {
        const uint8_t count = bits[at];
        const uint8_t value = bits[at + 1];
        at += 2;
        if (count > 0 || value == 0)
            continue;  // an encoded run or the end of a line
        if (value == 1)
            return true;  // the end of the image
        // A position escape is followed by two more bytes, the right and down offsets.
        if (value == 2) {
            if (size - at < 2)
                return false;
            at += 2;
            continue;
        }
        // A literal run of value pixels, padded to a whole word.
        const size_t bytes = fourBit ? (size_t(value) + 1) / 2 : value;
        if (size - at < bytes)
            return false;
        // Three 8-bit pixels take 3 bytes but advance by 4. The padding byte is not required to be
        // present, so at may end one past size, which the loop condition handles.
        at += (bytes + 1) & ~size_t(1);
    }
    return true;
}

std::optional<DibHeaderBlock> ReadDibHeader(DibSource& source)
{
    // Kept because the pixel offset in the file header counts from here, not from the bitmap
    // header.
    const size_t start = source.position;
    uint8_t fileHeader[14];
    if (!Take(source, fileHeader, sizeof fileHeader))
        return std::nullopt;
    uint32_t bitsOffset = 0;
    // Without the "BM" mark the 14 bytes already belong to the bitmap header, so the position goes
    // back.
    if (fileHeader[0] == 'B' && fileHeader[1] == 'M')
        bitsOffset = Get32(fileHeader + 10);
    else
        source.position = start;

    const size_t headerStart = source.position;
    uint8_t raw[kDibInfoHeaderBytes];
    if (!Take(source, raw, sizeof raw))
        return std::nullopt;
    DibHeader h;
    const uint32_t storedSize = Get32(raw);
    if (storedSize == kDibCoreHeaderBytes) {
        h.size = kDibCoreHeaderBytes;
        h.width = Get16(raw + 4);
        h.height = Get16(raw + 6);
        h.planes = Get16(raw + 8);
        h.bitCount = Get16(raw + 10);
        // The 40-byte read ran on into the colour table, which begins right after the 12 bytes.
        source.position = headerStart + kDibCoreHeaderBytes;
    } else if (storedSize == kDibInfoHeaderBytes) {
        h = DecodeDibHeader(raw);
    } else {
        return std::nullopt;
    }
    // Counted before the core header is widened, because DibNumColors treats the two sizes
    // differently.
    const uint32_t colors = DibNumColors(h);
    const bool core = h.size == kDibCoreHeaderBytes;
    if (core) {
        h.size = kDibInfoHeaderBytes;
        h.colorsUsed = colors;
    }
    // Sizes the drawer and the arithmetic below can take; bottom-up rows only.
    if (h.width <= 0 || h.height <= 0 || h.width > 32767 || h.height > 32767 || !DrawableBitCount(h.bitCount) ||
        !KnownCompression(h) || colors > 256)
        return std::nullopt;
    // The drawer decodes the image to 4 bytes a pixel: that too must stay within the bound.
    if (uint64_t(h.width) * uint64_t(h.height) * 4 > kDibMaxImageBytes)
        return std::nullopt;
    const uint64_t rowBytes = DibRowBytes(h);
    if (h.sizeImage == 0) {
        // The size of run data cannot be worked out from width and height, so a compressed image
        // must declare it.
        if (h.compression != 0 || rowBytes > kDibMaxImageBytes)
            return std::nullopt;
        h.sizeImage = uint32_t(rowBytes);
    }
    if (h.sizeImage > kDibMaxImageBytes || (h.compression == 0 && h.sizeImage < rowBytes))
        return std::nullopt;
    if (h.colorsUsed == 0)
        h.colorsUsed = colors;

    // With 256 colours the block is 40 + 1024 = 1064 bytes.
    DibHeaderBlock block(kDibInfoHeaderBytes + 4 * size_t(colors), 0);
    EncodeDibHeader(h, block.data());
    uint8_t* table = block.data() + kDibInfoHeaderBytes;
    if (core) {
        if (!Take(source, table, 3 * size_t(colors)))
            return std::nullopt;
        // Widen the 3-byte entries in place, from the last to the first.
        for (uint32_t i = colors; i-- > 0;) {
            // Going backwards, each write lands on entries already moved: entry 1 goes from bytes
            // 3-5 to bytes 4-6, after entry 2 has left byte 6. Within an entry the high bytes go
            // first for the same reason.
            table[4 * i + 3] = 0;
            table[4 * i + 2] = table[3 * i + 2];
            table[4 * i + 1] = table[3 * i + 1];
            table[4 * i] = table[3 * i];
        }
    } else if (!Take(source, table, 4 * size_t(colors))) {
        return std::nullopt;
    }
    // This skips any gap between table and pixels. The offset is not compared with the source size
    // here, so a caller must do that before reading pixels.
    if (bitsOffset != 0)
        source.position = start + bitsOffset;
    return block;
}

bool DibInfo(const DibHeaderBlock& block, DibHeader& header)
{
    if (block.size() < kDibInfoHeaderBytes)
        return false;
    header = DecodeDibHeader(block.data());
    if (header.sizeImage == 0)
        header.sizeImage = uint32_t(DibRowBytes(header));
    if (header.colorsUsed == 0)
        header.colorsUsed = DibNumColors(header);
    return true;
}

win::HPALETTE PaletteFromDibHeader(const DibHeaderBlock& block)
{
    DibHeader h;
    if (!DibInfo(block, h) || h.size != kDibInfoHeaderBytes)
        return 0;
    win::LOGPALETTE palette;
    palette.palVersion = 0x300;
    const uint32_t colors = DibNumColors(h);
    if (colors > 0 && colors <= 256 && block.size() >= kDibInfoHeaderBytes + 4 * size_t(colors)) {
        const uint8_t* table = block.data() + kDibInfoHeaderBytes;
        palette.palNumEntries = uint16_t(colors);
        for (uint32_t i = 0; i < colors; ++i) {
            // Table entries are stored blue, green, red, the reverse of the palette's fields.
            palette.palPalEntry[i].peRed = table[4 * i + 2];
            palette.palPalEntry[i].peGreen = table[4 * i + 1];
            palette.palPalEntry[i].peBlue = table[4 * i];
            palette.palPalEntry[i].peFlags = 0;
        }
    } else if (h.bitCount == 24) {
        palette.palNumEntries = 256;
        for (uint32_t i = 0; i < 256; ++i) {
            // Eight levels of red, eight of green and four of blue fill the 256 entries. Entry 77
            // gets red 32 * 5 = 160, green 32 * 1 = 32 and blue 64 * 1 = 64.
            palette.palPalEntry[i].peRed = uint8_t(32 * (i % 8));
            palette.palPalEntry[i].peGreen = uint8_t(32 * ((i / 8) % 8));
            palette.palPalEntry[i].peBlue = uint8_t(64 * (i / 64));
            palette.palPalEntry[i].peFlags = 0;
        }
    } else {
        return 0;
    }
    // The caller owns the palette and has to delete it.
    return win::CreatePalette(&palette);
}
