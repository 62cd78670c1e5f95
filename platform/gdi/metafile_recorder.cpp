/*
 * Turns drawing calls and GDI objects into the word stream of a Windows metafile, while mirroring
 * the object table that playback will build from it. Record appends finished records to words_ and
 * tracks the longest; the object methods assemble their parameters in a WordWriter, go through
 * Record, and note in slots_ which table positions are taken. Create records carry no slot number,
 * so recorder and player must both pick the lowest empty slot, or later select and delete records
 * would name other objects. Finish comes last, as it adds the end record and builds the header
 * from the totals.
 */
#include "platform/gdi/metafile_recorder.h"

#include "platform/gdi/device_context.h"

#include <algorithm>

namespace win::gdi {

void WordWriter::Bytes(const uint8_t* data, size_t count)
{
    for (size_t i = 0; i < count; i += 2) {
        const uint16_t lo = data[i];
        // An odd count leaves the last high byte zero: 41 42 43 (hex) becomes the words 0x4241 and
        // 0x0043.
        const uint16_t hi = i + 1 < count ? data[i + 1] : 0;
        words.push_back(uint16_t(lo | (hi << 8)));
    }
}

void MetafileRecorder::Record(uint16_t function, const std::vector<uint16_t>& params)
{
    // The size counts its own two words and the function word too, so a record with one parameter
    // is 4 words long and is stored low word first.
    const uint32_t size = uint32_t(3 + params.size());
    words_.push_back(uint16_t(size & 0xFFFF));
    words_.push_back(uint16_t(size >> 16));
    words_.push_back(function);
    words_.insert(words_.end(), params.begin(), params.end());
    maxRecord_ = std::max(maxRecord_, size);
}

void WriteRegionObject(WordWriter& w, const Region& region)
{
    // One scan per band: its rectangles share top and bottom.
    std::vector<std::vector<IntRect>> scans;
    for (const IntRect& r : region.Rects()) {
        // Only the last band is compared, so this relies on Rects() giving the rectangles of a
        // band one after another.
        if (scans.empty() || scans.back().front().top != r.top || scans.back().front().bottom != r.bottom)
            scans.push_back({});
        scans.back().push_back(r);
    }
    size_t scanWords = 0, maxScan = 0;
    for (const auto& s : scans) {
        // A scan takes four fixed words (the count, top, bottom and the count again) plus a left
        // and right for each rectangle. One rectangle gives 6 words, and with the 22 bytes of
        // header a region size of 34.
        scanWords += 4 + 2 * s.size();
        maxScan = std::max(maxScan, s.size());
    }
    const IntRect b = region.Bounds();
    w.Word(0);                             // next in chain
    w.Word(6);                             // object type
    w.Dword(0x2F6);                        // object count, as GDI writes it
    w.Word(uint16_t(22 + scanWords * 2));  // region size in bytes
    w.Word(uint16_t(scans.size()));
    w.Word(uint16_t(maxScan));
    w.Short(b.left);
    w.Short(b.top);
    w.Short(b.right);
    w.Short(b.bottom);
    for (const auto& s : scans) {
        // The count is in coordinates, not rectangles, and is repeated after the scan;
        // ReadRegionObject steps over that second copy.
        w.Word(uint16_t(s.size() * 2));
        w.Short(s.front().top);
        w.Short(s.front().bottom);
        for (const IntRect& r : s) {
            w.Short(r.left);
            w.Short(r.right);
        }
        w.Word(uint16_t(s.size() * 2));
    }
}

// Takes only the scan count from the header and gathers the rectangles from the scans; the stored
// size, bounds and widest scan are not consulted. A region without scans passes an empty list on
// to FromRects.
bool ReadRegionObject(const uint16_t* p, size_t n, Region& region)
{
    if (n < 11)
        return false;
    const size_t scans = p[5];
    size_t at = 11;
    std::vector<IntRect> rects;
    for (size_t s = 0; s < scans; ++s) {
        // Count, top and bottom must lie inside the record before they are read; the next check
        // covers the coordinates and the closing count.
        if (at + 3 > n)
            return false;
        const size_t count = p[at];
        if (count % 2 != 0 || at + 3 + count + 1 > n)
            return false;
        // Coordinates are signed 16-bit values, so 0xFFFF has to come back as -1 rather than
        // 65535.
        const int32_t top = int16_t(p[at + 1]), bottom = int16_t(p[at + 2]);
        for (size_t i = 0; i < count; i += 2)
            rects.push_back({int16_t(p[at + 3 + i]), top, int16_t(p[at + 4 + i]), bottom});
        at += 3 + count + 1;
    }
    // The list is measured before it is united, and FromRects gets the same limit for the result.
    return rects.size() <= kMaxRegionObjectRects && Region::FromRects(std::move(rects), kMaxRegionObjectRects, region);
}

int32_t MetafileRecorder::CreateObject(const GdiObject& o)
{
    // The lowest empty slot, as the player picks it: with slots 0 and 2 in use the new object gets
    // 1.
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot])
        ++slot;
    WordWriter w;
    uint16_t function;
    switch (o.kind) {
    case ObjectKind::Pen:
        function = meta::CREATEPENINDIRECT;
        w.Word(uint16_t(o.pen.style));
        w.Short(o.pen.width);
        // The pen width is a POINT in the record; its y part is unused.
        w.Short(0);
        w.Dword(o.pen.color);
        break;
    case ObjectKind::Brush:
        if (o.brush.style == BS_PATTERN || o.brush.style == BS_DIBPATTERN) {
            // The pattern as an 8x8 DIB: monochrome patterns keep their two-colour form.
            function = meta::DIBCREATEPATTERNBRUSH;
            w.Word(BS_DIBPATTERN);
            w.Word(DIB_RGB_COLORS);
            const bool mono = o.brush.monoPattern;
            w.Dword(40);
            w.Dword(8);
            w.Dword(8);
            w.Word(1);
            w.Word(mono ? 1 : 24);
            w.Dword(0);
            // Rows fill whole 4-byte units: 8 rows of 4 bytes for one bit per pixel, or 8 rows of
            // 8 * 3 = 24 bytes for colour, which need no padding.
            w.Dword(mono ? 32 : 8 * 24);
            w.Dword(0);
            w.Dword(0);
            w.Dword(mono ? 2 : 0);
            w.Dword(0);
            if (mono) {
                // Colour 0 and 1 mark the two kinds of pattern bits; playback maps them to the
                // DC's text and background colours as a monochrome pattern does.
                w.Dword(0x000000);
                w.Dword(0xFFFFFF);
                // A positive DIB height means bottom-up, so the last pattern row is written first.
                // The leftmost pixel is the top bit: pixels 0 and 7 set give 0x81. The zero word
                // pads the row to 4 bytes.
                for (int32_t row = 7; row >= 0; --row) {
                    uint8_t bits = 0;
                    for (int32_t x = 0; x < 8; ++x)
                        if (o.brush.pattern[size_t(row * 8 + x)])
                            bits = uint8_t(bits | (0x80 >> x));
                    w.Word(bits);
                    w.Word(0);
                }
            } else {
                for (int32_t row = 7; row >= 0; --row) {
                    std::vector<uint8_t> bytes;
                    for (int32_t x = 0; x < 8; ++x) {
                        const COLORREF c = o.brush.pattern[size_t(row * 8 + x)];
                        // DIB pixels are stored blue, green, red, the reverse of a COLORREF's byte
                        // order.
                        bytes.push_back(GetBValue(c));
                        bytes.push_back(GetGValue(c));
                        bytes.push_back(GetRValue(c));
                    }
                    w.Bytes(bytes.data(), bytes.size());
                }
            }
        } else {
            function = meta::CREATEBRUSHINDIRECT;
            w.Word(uint16_t(o.brush.style));
            w.Dword(o.brush.color);
            w.Short(o.brush.hatch);
        }
        break;
    case ObjectKind::Font: {
        function = meta::CREATEFONTINDIRECT;
        const LOGFONT& f = o.font;
        w.Short(f.lfHeight);
        w.Short(f.lfWidth);
        w.Short(f.lfEscapement);
        w.Short(f.lfOrientation);
        w.Short(f.lfWeight);
        const uint8_t bytes[8] = {f.lfItalic,       f.lfUnderline,     f.lfStrikeOut, f.lfCharSet,
                                  f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
        w.Bytes(bytes, 8);
        w.Bytes(reinterpret_cast<const uint8_t*>(f.lfFaceName), LF_FACESIZE);
        break;
    }
    case ObjectKind::Palette:
        function = meta::CREATEPALETTE;
        w.Word(0x300);
        w.Word(uint16_t(o.palette.size()));
        for (const PALETTEENTRY& e : o.palette) {
            const uint8_t b[4] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
            w.Bytes(b, 4);
        }
        break;
    case ObjectKind::Region:
        function = meta::CREATEREGION;
        WriteRegionObject(w, o.region);
        break;
    default:
        // Leaves before anything is recorded or a slot is marked, so a refused object does not
        // disturb the numbering.
        return -1;
    }
    Record(function, w.words);
    if (slot == slots_.size())
        slots_.push_back(true);
    else
        slots_[slot] = true;
    return int32_t(slot);
}

void MetafileRecorder::DeleteSlot(int32_t slot)
{
    // Also takes the -1 of a selection not yet made, and a slot already empty, without writing a
    // record.
    if (slot < 0 || size_t(slot) >= slots_.size() || !slots_[size_t(slot)])
        return;
    Record(meta::DELETEOBJECT, {uint16_t(slot)});
    slots_[size_t(slot)] = false;
}

void MetafileRecorder::Select(const GdiObject& o, ObjectKind kind)
{
    int32_t* current = nullptr;
    switch (kind) {
    case ObjectKind::Pen:
        current = &selected_[0];
        break;
    case ObjectKind::Brush:
        current = &selected_[1];
        break;
    case ObjectKind::Font:
        current = &selected_[2];
        break;
    case ObjectKind::Palette:
        current = &selectedPalette_;
        break;
    default:
        return;
    }
    // The new object is created and selected before the old slot is deleted, so playback does not
    // delete an object that is still selected. Successive pens with nothing else recorded
    // therefore alternate: slot 0, then 1 with 0 deleted, then 0 again.
    const int32_t slot = CreateObject(o);
    if (slot < 0)
        return;
    Record(kind == ObjectKind::Palette ? meta::SELECTPALETTE : meta::SELECTOBJECT, {uint16_t(slot)});
    DeleteSlot(*current);
    *current = slot;
}

void MetafileRecorder::SelectClip(const Region* clip)
{
    if (!clip) {
        // No region (a slot number never used): the clip goes back to the whole surface.
        Record(meta::SELECTCLIPREGION, {0xFFFF});
        return;
    }
    GdiObject o;
    o.kind = ObjectKind::Region;
    o.region = *clip;
    const int32_t slot = CreateObject(o);
    Record(meta::SELECTCLIPREGION, {uint16_t(slot)});
    // Selecting a clip region copies it, so its slot can be freed at once and no current selection
    // has to be remembered.
    DeleteSlot(slot);
}

std::vector<uint8_t> MetafileRecorder::Finish()
{
    // Added before the totals are taken, so that the file size includes it. A second call would
    // append another end record.
    Record(meta::EOF_, {});
    std::vector<uint8_t> out;
    auto word = [&](uint16_t w) {
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    };
    const uint32_t total = uint32_t(9 + words_.size());
    word(1);       // in memory
    word(9);       // header size in words
    word(0x0300);  // version
    word(uint16_t(total & 0xFFFF));
    word(uint16_t(total >> 16));
    // slots_ grows only when no slot is empty and does not shrink, so its size is the largest
    // number of objects alive at one time, which is the table size playback needs.
    word(uint16_t(slots_.size()));
    word(uint16_t(maxRecord_ & 0xFFFF));
    word(uint16_t(maxRecord_ >> 16));
    word(0);
    for (uint16_t w : words_)
        word(w);
    return out;
}

}  // namespace win::gdi
