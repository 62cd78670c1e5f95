// Bitmaps, DIBs and block transfers.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace win {

using namespace gdi;

namespace gdi {

// Keeps bitmaps as 32-bit cairo image surfaces, converts them to and from packed device rows and
// DIBs, and draws pixel blocks onto device contexts. Creation calls make the surface and may fill
// it; the bit-copying calls then work on its rows directly, so they flush cairo before access and
// mark the surface dirty after writing. Drawing calls turn logical rectangles into device ones,
// obtain source pixels by decoding a DIB or copying another DC, and meet in one blit helper that
// applies clip and raster operation. On a DC with a metafile recorder they record the operation
// instead and draw nothing.
bool BitmapSource(const BitmapData& bitmap, SourcePixels& out)
{
    if (!bitmap.surface)
        return false;
    cairo_surface_flush(bitmap.surface);
    out.data = cairo_image_surface_get_data(bitmap.surface);
    out.stride = cairo_image_surface_get_stride(bitmap.surface);
    out.width = bitmap.width;
    out.height = bitmap.height;
    out.monochrome = bitmap.Monochrome();
    return out.data != nullptr;
}

}  // namespace gdi

namespace {

// Points straight into cairo's pixel memory, bypassing its drawing calls. The caller flushes the
// surface first, keeps y within the bitmap's height, and marks the surface dirty after writing.
// Rows are stepped by cairo's own stride, not by the width.
uint32_t* PixelRow(BitmapData& b, int32_t y)
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b.surface) +
                                       size_t(y) * size_t(cairo_image_surface_get_stride(b.surface)));
}

// Rounds the row's bits up to whole 16-bit words and gives the result in bytes. A monochrome row
// 17 pixels wide needs (17 + 15) / 16 = 2 words, so 4 bytes; a 24-bit row 3 pixels wide has 72
// bits, needs 5 words and takes 10 bytes, the last one padding.
int32_t DdbStride(const BitmapData& b) { return ((int32_t(b.width) * (b.Monochrome() ? 1 : 24) + 15) / 16) * 2; }

// Device-dependent rows: 1 bit per pixel (set = white) or 3 bytes blue, green, red; each row even.
LONG WriteDdb(BitmapData& b, const uint8_t* bits, size_t size)
{
    const int32_t stride = DdbStride(b);
    cairo_surface_flush(b.surface);
    size_t used = 0;
    // Only complete rows are taken: with a 4-byte stride and 10 bytes of input, two rows are
    // written and the last 2 bytes are ignored. Rows the input doesn't reach keep their pixels,
    // and the return value counts the bytes used.
    for (int32_t y = 0; y < b.height && used + size_t(stride) <= size; ++y, used += size_t(stride)) {
        const uint8_t* row = bits + used;
        uint32_t* dst = PixelRow(b, y);
        for (int32_t x = 0; x < b.width; ++x) {
            uint32_t v;
            // The leftmost pixel is the highest bit of its byte, so x = 10 reads row[1] shifted
            // right by 5.
            if (b.Monochrome())
                v = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0xFFFFFF : 0;
            else
                v = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
            // The top byte is forced to opaque, which lets SetDIBits copy decoded rows in
            // unchanged and lets readers mask it off.
            dst[x] = 0xFF000000u | v;
        }
    }
    cairo_surface_mark_dirty(b.surface);
    return LONG(used);
}

// The reverse of WriteDdb, with the same row layout and the same rule that a row which does not
// fit completely is left out. Returns the bytes written.
LONG ReadDdb(BitmapData& b, uint8_t* bits, size_t size)
{
    const int32_t stride = DdbStride(b);
    cairo_surface_flush(b.surface);
    size_t used = 0;
    for (int32_t y = 0; y < b.height && used + size_t(stride) <= size; ++y, used += size_t(stride)) {
        uint8_t* row = bits + used;
        // Clearing the row first is needed because monochrome pixels are only ever ORed in, and it
        // also gives the padding bytes a defined value.
        std::memset(row, 0, size_t(stride));
        const uint32_t* src = PixelRow(b, y);
        for (int32_t x = 0; x < b.width; ++x) {
            const uint32_t v = src[x] & 0xFFFFFF;
            if (b.Monochrome()) {
                if (v)
                    row[x / 8] = uint8_t(row[x / 8] | (0x80 >> (x % 8)));
            } else {
                row[3 * x] = uint8_t(v);
                row[3 * x + 1] = uint8_t(v >> 8);
                row[3 * x + 2] = uint8_t(v >> 16);
            }
        }
    }
    return LONG(used);
}

// True only for a memory DC whose selected bitmap is monochrome. A null DC gives false, which
// CreateDIBitmap relies on when it is called without a handle.
bool MonoDc(DeviceContext* dc)
{
    if (!dc || dc->kind != DeviceContext::Kind::Memory)
        return false;
    GdiObject* b = ObjectTable::Instance().Get(dc->state.bitmap);
    return b && b->bitmap.Monochrome();
}

// Converts the DC's selected palette to 0xRRGGBB values in index order, for DIBs whose colour
// tables hold palette indexes. The list is empty when no palette object is found.
std::vector<uint32_t> PaletteOf(DeviceContext& dc)
{
    std::vector<uint32_t> colors;
    if (GdiObject* p = ObjectTable::Instance().Get(dc.state.palette); p && p->kind == ObjectKind::Palette)
        for (const PALETTEENTRY& e : p->palette)
            colors.push_back(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
    return colors;
}

// The device rectangle of a logical one, and whether it runs backwards on each axis.
struct Placement {
    IntRect rect;
    bool flipX = false;
    bool flipY = false;
};

// Maps two opposite corners and sorts them, so rect has left <= right and top <= bottom even for
// negative extents or a mapping that reverses an axis. With device units equal to logical ones, x
// = 10 and w = -4 give corners 10 and 6: the rectangle runs from 6 to 10 and flipX is set.
Placement Place(const DeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const IntPoint a = dc.ToDevice(x, y), b = dc.ToDevice(x + w, y + h);
    Placement p;
    p.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    p.flipX = b.x < a.x;
    p.flipY = b.y < a.y;
    return p;
}

// A blit onto the DC: source pixels (or none) through the raster operation.
BOOL BlitOnto(DeviceContext& dc, const Placement& dest, const SourcePixels* source, IntRect src, bool srcFlipX,
              bool srcFlipY, DWORD rop)
{
    // Without a painter there is nothing to draw on; this counts as success except on a printer
    // DC, where the caller is told of the failure.
    auto painter = dc.MakePainter();
    if (!painter)
        return dc.kind == DeviceContext::Kind::Printer ? FALSE : TRUE;
    const Region clip = dc.EffectiveClip();
    // Mirroring on both sides cancels out, so an axis is drawn reversed only when exactly one of
    // destination and source runs backwards.
    BlitColors colors{dc.state.textColor, dc.state.bkColor, dest.flipX != srcFlipX, dest.flipY != srcFlipY};
    // Bits 16 to 23 of the raster operation are its truth table over pattern, source and
    // destination; SRCCOPY, 0x00CC0020, passes 0xCC.
    painter->Blit(dest.rect, source, src, dc.BrushPaint(dc.state.brush), uint8_t(rop >> 16), colors, clip);
    dc.NoteDrawn(Intersect(dest.rect, clip.Bounds()));
    return TRUE;
}

bool UsesSource(DWORD rop)
{
    // In the truth table, bits 2, 3, 6 and 7 are the results for S = 1, and bits 0, 1, 4 and 5
    // those for S = 0. Shifting by 2 lines the two sets up. PATCOPY (0xF0) gives 0x30 on both
    // sides, so the source is ignored; SRCCOPY (0xCC) gives 0x33 against 0, so it matters.
    const uint8_t t = uint8_t(rop >> 16);
    // The source matters when the result differs between S = 0 and S = 1 somewhere.
    return ((t >> 2) & 0x33) != (t & 0x33);
}

// Whether the DC draws on pixels (a window's area or a memory bitmap), where a blit reads one
// source pixel for each destination pixel and no more.
bool DrawsOnPixels(DeviceContext& dc)
{
    const auto painter = dc.MakePainter();
    return painter && painter->IsImage();
}

// The image positions along one axis that a stretch onto pixels reads, in the order the blit
// takes them, the destination run they are blitted to, and whether that blit still runs
// mirrored. Where fewer destination pixels show than the source has, only the positions those
// sample are read, blitted one to one onto the pixels that show; else the whole source run
// onto the whole destination, mirrored as it was.
struct StretchAxis {
    std::vector<int32_t> positions;
    int32_t destFirst = 0;
    int32_t destEnd = 0;
    bool mirror = false;
    bool sampled = false;
};

StretchAxis AxisOfStretch(int32_t first, int32_t count, int32_t destFirst, int32_t destEnd, int32_t shownFirst,
                          int32_t shownEnd, bool mirror)
{
    StretchAxis axis;
    // With 100 source pixels stretched onto 400 of which 50 show, 50 < 100 and the axis is
    // sampled; with 200 showing, the whole source run is kept.
    if (shownEnd - shownFirst < count) {
        // The shown range is passed relative to the destination's start, since the samples depend
        // on the position within the full stretch and not within the clip. Mirroring goes into the
        // order of the positions, so axis.mirror stays false and the blit does not reverse them
        // again.
        axis.positions =
            StretchSamples(first, count, destEnd - destFirst, shownFirst - destFirst, shownEnd - destFirst, mirror);
        axis.destFirst = shownFirst;
        axis.destEnd = shownEnd;
        axis.sampled = true;
        return axis;
    }
    axis.positions.resize(size_t(count));
    std::iota(axis.positions.begin(), axis.positions.end(), first);
    axis.destFirst = destFirst;
    axis.destEnd = destEnd;
    axis.mirror = mirror;
    return axis;
}

// Stretches the rows of a DIB onto pixels, decoding only the pixels the blit reads, when on
// some axis fewer destination pixels show than the source has: a shrinking stretch, or an
// enlarging one mostly outside the clip. The pixels drawn are those of the whole image. False
// when the stretch is not of that kind (nothing is drawn); drawn is set to the result.
bool StretchShownPart(DeviceContext& dc, const DibReader& reader, const void* bits, const Placement& dest,
                      const IntRect& src, bool srcFlipX, bool srcFlipY, DWORD rop, int16_t& drawn)
{
    const int32_t sw = src.right - src.left, sh = src.bottom - src.top;
    const bool sourceInside =
        src.left >= 0 && src.top >= 0 && src.right <= reader.Width() && src.bottom <= reader.Height();
    // Cases that cannot be sampled pixel by pixel go back to the caller for the whole-image path.
    // The source rectangle must lie inside the image because the positions are used directly as
    // image columns and rows.
    if (!UsesSource(rop) || reader.Compressed() || dest.rect.Empty() || sw <= 0 || sh <= 0 || !sourceInside ||
        !DrawsOnPixels(dc))
        return false;
    // Only the bounding box of the clip is used here, which may cover more than the clip itself;
    // BlitOnto still applies the exact region.
    const IntRect shown = Intersect(dest.rect, dc.EffectiveClip().Bounds());
    if (shown.Empty()) {
        drawn = int16_t(sh);  // nothing shows, as the blit would find
        return true;
    }
    const StretchAxis across =
        AxisOfStretch(src.left, sw, dest.rect.left, dest.rect.right, shown.left, shown.right, dest.flipX != srcFlipX);
    const StretchAxis down =
        AxisOfStretch(src.top, sh, dest.rect.top, dest.rect.bottom, shown.top, shown.bottom, dest.flipY != srcFlipY);
    // One sampled axis is enough to go on; the other then supplies its full run of positions.
    if (!across.sampled && !down.sampled)
        return false;
    DibPixels picked;
    // A failed decode still returns true, with drawn at 0, so that the caller reports failure and
    // does not go on to decode the whole image.
    if (!reader.DecodeSampled(bits, 0, across.positions, down.positions, picked)) {
        drawn = 0;
        return true;
    }
    const SourcePixels source = picked.AsSource();
    // Copying dest keeps its flip flags, which the next call depends on.
    Placement part = dest;
    part.rect = {across.destFirst, down.destFirst, across.destEnd, down.destEnd};
    // BlitOnto compares the source flip with dest's flip. Passing dest.flipX != across.mirror
    // makes that comparison come out as across.mirror itself: with dest.flipX true and mirror
    // false, true is passed, and true != true gives an unmirrored blit. The vertical axis works
    // the same way.
    BlitOnto(dc, part, &source, {0, 0, picked.width, picked.height}, dest.flipX != across.mirror,
             dest.flipY != down.mirror, rop);
    drawn = int16_t(sh);
    return true;
}

}  // namespace

// Bitmaps are kept in two forms only, monochrome for one plane of one bit and 24-bit for the rest.
// Initial bits are read only for 1 or 24 bits per pixel, and the buffer must then hold the full
// height in DdbStride rows.
HBITMAP CreateBitmap(int16_t width, int16_t height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || planes == 0)
        return 0;
    const bool mono = planes == 1 && bitsPerPixel == 1;
    const HBITMAP h = NewBitmap(width, height, mono ? 1 : 24);
    if (!h)
        return 0;
    GdiObject* o = ObjOf(h, ObjectKind::Bitmap);
    if (bits && (mono || bitsPerPixel == 24)) {
        WriteDdb(o->bitmap, static_cast<const uint8_t*>(bits), size_t(DdbStride(o->bitmap)) * size_t(height));
    } else if (mono && !bits) {
        // A new monochrome bitmap starts black, as GDI's does.
        cairo_t* cr = cairo_create(o->bitmap.surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm)
{
    return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : 0;
}

HBITMAP CreateCompatibleBitmap(HDC handle, int16_t width, int16_t height)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return 0;
    // Compatible with a memory DC means like the bitmap in it: monochrome for a fresh one.
    return NewBitmap(width, height, MonoDc(dc) ? 1 : 24);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    GdiObject* o = ObjOf(bitmap, ObjectKind::Bitmap);
    // Size is tested while still signed; a negative value cast to size_t would become a huge
    // buffer length.
    if (!o || !bits || size <= 0)
        return 0;
    return ReadDdb(o->bitmap, static_cast<uint8_t*>(bits), size_t(size));
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    GdiObject* o = ObjOf(bitmap, ObjectKind::Bitmap);
    if (!o || !bits)
        return 0;
    return WriteDdb(o->bitmap, static_cast<const uint8_t*>(bits), size);
}

// Decodes the given scans and copies them to the top-left of the bitmap, without scaling. The DC
// serves only to supply the palette for DIB_PAL_COLORS and may be missing; the return value is the
// number of scans within the DIB, including those beyond the bitmap's height.
int16_t SetDIBits(HDC handle, HBITMAP bitmap, UINT startScan, UINT scans, const void* bits, const BITMAPINFO* info,
                  UINT usage)
{
    DeviceContext* dc = DcOf(handle);
    GdiObject* o = ObjOf(bitmap, ObjectKind::Bitmap);
    if (!o || !bits || !info)
        return 0;
    std::vector<uint32_t> pal;
    if (usage == DIB_PAL_COLORS && dc)
        pal = PaletteOf(*dc);
    DibReader reader;
    if (!reader.ReadHeader(info, 0, usage == DIB_PAL_COLORS ? &pal : nullptr))
        return 0;
    DibPixels px;
    if (!reader.Decode(bits, 0, int32_t(startScan), int32_t(scans), px))
        return 0;
    BitmapData& b = o->bitmap;
    cairo_surface_flush(b.surface);
    // Limits the scans to those the image has: for a height of 100, startScan 90 and scans 20 give
    // 10. A start past the end makes count negative, so the loop does not run and the return value
    // is raised to 0.
    const int32_t first = int32_t(startScan), count = std::min<int32_t>(int32_t(scans), reader.Height() - first);
    const int32_t width = std::min<int32_t>(b.width, px.width);
    const bool monochrome = b.Monochrome();
    for (int32_t s = 0; s < count; ++s) {
        const int32_t stored = first + s;
        // Scans are numbered in storage order, while bitmap rows run from the top. In a bottom-up
        // DIB of height 100, scan 0 is row 99.
        const int32_t y = reader.BottomUp() ? reader.Height() - 1 - stored : stored;
        if (y >= b.height)
            continue;
        uint32_t* dst = PixelRow(b, y);
        // Decoded rows are addressed by their place in the whole image, so y is used here and not
        // s.
        const uint32_t* srcRow = px.pixels.get() + size_t(y) * size_t(px.width);
        if (monochrome) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t v = srcRow[x];
                const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, bl = v & 0xFF;
                // The weights add up to 100, so 12800 means a brightness of 128. Pure green scores
                // 255 * 59 = 15045 and turns white; pure red scores 7650 and turns black.
                dst[x] = 0xFF000000u | ((r * 30 + g * 59 + bl * 11) >= 12800 ? 0xFFFFFFu : 0u);
            }
        } else if (width > 0) {
            // Decoded pixels are opaque, as the bitmap's own are: the row copies as it stands.
            std::memcpy(dst, srcRow, size_t(width) * sizeof(uint32_t));
        }
    }
    cairo_surface_mark_dirty(b.surface);
    return int16_t(std::max(count, 0));
}

// Works in two ways: with null bits it only describes the bitmap in the header and returns its
// height; otherwise it writes scans bottom-up and returns how many were written. The DC and the
// usage argument are ignored.
int16_t GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scans, void* bits, BITMAPINFO* info, UINT)
{
    GdiObject* o = ObjOf(bitmap, ObjectKind::Bitmap);
    if (!o || !info)
        return 0;
    BitmapData& b = o->bitmap;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A zero bit count asks for the bitmap's own depth, and with a buffer present the copy goes on
    // using it. If the caller gave both a depth and a buffer, the header is left as it was.
    if (h.biBitCount == 0 || !bits) {
        h.biSize = 40;
        h.biWidth = b.width;
        h.biHeight = b.height;
        h.biPlanes = 1;
        if (h.biBitCount == 0)
            h.biBitCount = b.Monochrome() ? 1 : 24;
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD((size_t(b.width) * h.biBitCount + 31) / 32 * 4 * size_t(b.height));
        if (!bits)
            return int16_t(b.height);
    }
    if (h.biBitCount != 1 && h.biBitCount != 24 && h.biBitCount != 32)
        return 0;
    if (h.biBitCount == 1) {
        // Index 0 is black and 1 white, matching the bits set below. The caller's info needs room
        // for both entries after the header.
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    }
    // DIB rows are padded to 4 bytes, unlike the 2 of DdbStride: 10 pixels at 24 bits are 240
    // bits, rounded up to 8 double words, or 32 bytes.
    const size_t stride = (size_t(b.width) * h.biBitCount + 31) / 32 * 4;
    cairo_surface_flush(b.surface);
    auto* out = static_cast<uint8_t*>(bits);
    int32_t done = 0;
    for (UINT s = 0; s < scans && int32_t(startScan + s) < b.height; ++s, ++done) {
        // Scan 0 is the bottom row of the bitmap, and the loop ends at the top row even when more
        // scans are asked for.
        const int32_t y = b.height - 1 - int32_t(startScan + s);
        const uint32_t* src = PixelRow(b, y);
        uint8_t* row = out + size_t(s) * stride;
        // Clears the padding, the bits that are ORed in below, and the fourth byte of 32-bit
        // pixels, which is not written otherwise.
        std::memset(row, 0, stride);
        for (int32_t x = 0; x < b.width; ++x) {
            const uint32_t v = src[x] & 0xFFFFFF;
            if (h.biBitCount == 1) {
                // When a colour bitmap is read as 1 bit per pixel, only pure white sets the bit;
                // all other colours become black.
                if (v == 0xFFFFFF || (b.Monochrome() && v))
                    row[x / 8] = uint8_t(row[x / 8] | (0x80 >> (x % 8)));
            } else {
                const size_t bpp = h.biBitCount / 8;
                row[bpp * size_t(x)] = uint8_t(v);
                row[bpp * size_t(x) + 1] = uint8_t(v >> 8);
                row[bpp * size_t(x) + 2] = uint8_t(v >> 16);
            }
        }
    }
    return int16_t(done);
}

// The size comes from header, while the pixels are decoded through info. Initialising is optional,
// and the new bitmap is returned even if SetDIBits copies nothing.
HBITMAP CreateDIBitmap(HDC handle, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage)
{
    if (!header)
        return 0;
    DibReader reader;
    // The header alone gives the size (no colour table needed for that).
    const auto* p = reinterpret_cast<const uint8_t*>(header);
    int32_t w, h;
    uint32_t size;
    std::memcpy(&size, p, 4);
    // The 12-byte core header stores width and height as 16-bit fields; headers of 40 bytes or
    // more store them as signed 32-bit ones.
    if (size == 12) {
        uint16_t w16, h16;
        std::memcpy(&w16, p + 4, 2);
        std::memcpy(&h16, p + 6, 2);
        w = w16;
        h = h16;
    } else if (size >= 40) {
        std::memcpy(&w, p + 4, 4);
        std::memcpy(&h, p + 8, 4);
        // A negative height marks a top-down DIB; the bitmap itself needs only the magnitude.
        h = std::abs(h);
    } else {
        return 0;
    }
    // The size must be checked before the casts to int16_t below, which would cut off larger
    // values.
    if (!DibSizeDecodable(w, h))
        return 0;
    DeviceContext* dc = handle ? DcOf(handle) : nullptr;
    const HBITMAP bm = NewBitmap(int16_t(w), int16_t(h), MonoDc(dc) ? 1 : 24);
    if (!bm)
        return 0;
    if ((init & CBM_INIT) && bits && info)
        SetDIBits(handle, bm, 0, UINT(h), bits, info, usage);
    return bm;
}

namespace {

// Records a DIB blit on a metafile.
void RecordDib(MetafileRecorder& rec, uint16_t function, const std::vector<uint16_t>& params,
               const std::vector<uint8_t>& dib)
{
    // The parameter words come first and the DIB follows as words in the same record. Callers list
    // the parameters from the last argument to the first, as metafile records store them.
    WordWriter w;
    w.words = params;
    w.Bytes(dib.data(), dib.size());
    rec.Record(function, w.words);
}

// A DIB's header, colour table and the first `scans` rows, packed as one block.
std::vector<uint8_t> PackedDib(const BITMAPINFO* info, const DibReader& r, const void* bits, UINT scans)
{
    // Compressed rows have no fixed length, so the whole image is taken and scans is ignored.
    // Otherwise scans is capped at the height: a stride of 32, a height of 10 and 50 scans give
    // 320 bytes.
    const size_t image = r.Compressed() ? r.ImageBytes() : r.Stride() * std::min<size_t>(scans, size_t(r.Height()));
    std::vector<uint8_t> out(r.HeaderBytes() + image);
    std::memcpy(out.data(), info, r.HeaderBytes());
    std::memcpy(out.data() + r.HeaderBytes(), bits, out.size() - r.HeaderBytes());
    return out;
}

}  // namespace

int16_t StretchDIBits(HDC handle, int16_t destX, int16_t destY, int16_t destWidth, int16_t destHeight, int16_t srcX,
                      int16_t srcY, int16_t srcWidth, int16_t srcHeight, const void* bits, const BITMAPINFO* info,
                      UINT usage, DWORD rop)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || !bits || !info)
        return 0;
    std::vector<uint32_t> pal;
    if (usage == DIB_PAL_COLORS)
        pal = PaletteOf(*dc);
    DibReader reader;
    if (!reader.ReadHeader(info, 0, usage == DIB_PAL_COLORS ? &pal : nullptr))
        return 0;
    // Recording comes before any mapping or decoding, so the record holds the logical coordinates
    // and the complete DIB.
    if (auto* rec = RecorderOf(dc)) {
        RecordDib(*rec, meta::STRETCHDIB,
                  {Lo(rop), Hi(rop), W(usage), W(srcHeight), W(srcWidth), W(srcY), W(srcX), W(destHeight), W(destWidth),
                   W(destY), W(destX)},
                  PackedDib(info, reader, bits, UINT(reader.Height())));
        return int16_t(reader.Height());
    }
    // Source rows count from the bottom in a bottom-up DIB.
    const int32_t sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    // A negative extent means the rectangle reaches back from its start: srcX = 10 with srcWidth =
    // -4 covers columns 6 to 10. The sign itself is passed on below as the mirror flag.
    const int32_t sx = srcWidth < 0 ? srcX + srcWidth : srcX;
    int32_t sy = srcHeight < 0 ? srcY + srcHeight : srcY;
    if (reader.BottomUp())
        sy = reader.Height() - sy - sh;
    const Placement dest = Place(*dc, destX, destY, destWidth, destHeight);
    // Only the pixels the stretch reads are decoded where, along an axis, fewer show than the
    // source has.
    int16_t drawn = 0;
    if (StretchShownPart(*dc, reader, bits, dest, {sx, sy, sx + sw, sy + sh}, srcWidth < 0, srcHeight < 0, rop, drawn))
        return drawn;
    // A stretch to or from nothing draws nothing, whatever the image holds: it is not decoded.
    if (dest.rect.Empty() || sw == 0 || sh == 0)
        return 0;
    DibPixels px;
    if (!reader.Decode(bits, 0, 0, reader.Height(), px))
        return 0;
    const SourcePixels source = px.AsSource();
    BlitOnto(*dc, dest, UsesSource(rop) ? &source : nullptr, {sx, sy, sx + sw, sy + sh}, srcWidth < 0, srcHeight < 0,
             rop);
    return int16_t(sh);
}

int16_t SetDIBitsToDevice(HDC handle, int16_t destX, int16_t destY, int16_t width, int16_t height, int16_t srcX,
                          int16_t srcY, UINT startScan, UINT scans, const void* bits, const BITMAPINFO* info,
                          UINT usage)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || !bits || !info)
        return 0;
    std::vector<uint32_t> pal;
    if (usage == DIB_PAL_COLORS)
        pal = PaletteOf(*dc);
    DibReader reader;
    if (!reader.ReadHeader(info, 0, usage == DIB_PAL_COLORS ? &pal : nullptr))
        return 0;
    if (auto* rec = RecorderOf(dc)) {
        RecordDib(*rec, meta::SETDIBTODEV,
                  {W(usage), W(scans), W(startScan), W(srcY), W(srcX), W(height), W(width), W(destY), W(destX)},
                  PackedDib(info, reader, bits, scans));
        return int16_t(scans);
    }
    DibPixels px;
    if (!reader.Decode(bits, 0, int32_t(startScan), int32_t(scans), px))
        return 0;
    const SourcePixels source = px.AsSource();
    // With a bottom-up image 100 high, srcY = 0 and height = 30 select rows 70 to 100, the lowest
    // ones.
    const int32_t sy = reader.BottomUp() ? reader.Height() - srcY - height : srcY;
    // One source pixel per device pixel, whatever the mapping.
    const IntPoint at = dc->ToDevice(destX, destY);
    // Only the origin goes through the mapping; width and height are added as device pixels and
    // both flip flags keep their false default.
    Placement dest;
    dest.rect = {at.x, at.y, at.x + width, at.y + height};
    BlitOnto(*dc, dest, &source, {srcX, sy, srcX + width, sy + height}, false, false, SRCCOPY);
    return int16_t(scans);
}

BOOL PatBlt(HDC handle, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop)
{
    DeviceContext* dc = DcOf(handle);
    // An operation that needs a source is refused, as there is none to give; StretchBlt sends only
    // source-free ones here.
    if (!dc || UsesSource(rop))
        return FALSE;
    if (auto* rec = RecorderOf(dc)) {
        rec->Record(meta::PATBLT, {Lo(rop), Hi(rop), W(height), W(width), W(y), W(x)});
        return TRUE;
    }
    const Placement dest = Place(*dc, x, y, width, height);
    if (dest.rect.Empty())
        return TRUE;
    return BlitOnto(*dc, dest, nullptr, {}, false, false, rop);
}

BOOL StretchBlt(HDC destHandle, int16_t x, int16_t y, int16_t width, int16_t height, HDC srcHandle, int16_t srcX,
                int16_t srcY, int16_t srcWidth, int16_t srcHeight, DWORD rop)
{
    DeviceContext* dc = DcOf(destHandle);
    if (!dc)
        return FALSE;
    // This comes before the source handle is looked up, so a pattern-only operation works even
    // with a null source DC.
    if (!UsesSource(rop))
        return PatBlt(destHandle, x, y, width, height, rop);
    DeviceContext* src = DcOf(srcHandle);
    if (!src)
        return FALSE;
    auto srcPainter = src->MakePainter();
    SourcePixels source;
    if (!srcPainter || !srcPainter->Source(source))
        return FALSE;
    // GDI uses the source DC's background colour to decide which pixels turn white when colour
    // goes to monochrome, so it travels with the pixels.
    source.background = src->state.bkColor;
    const Placement from = Place(*src, srcX, srcY, srcWidth, srcHeight);
    if (auto* rec = RecorderOf(dc)) {
        const std::vector<uint8_t> dib = PackDib24(source, from.rect);
        const int16_t sw = int16_t(from.rect.right - from.rect.left), sh = int16_t(from.rect.bottom - from.rect.top);
        // Equal sizes need no source extents and use the shorter record. The source origin is 0, 0
        // in both, because the packed DIB starts at the corner of the source rectangle.
        if (width == srcWidth && height == srcHeight)
            RecordDib(*rec, meta::DIBBITBLT, {Lo(rop), Hi(rop), 0, 0, W(height), W(width), W(y), W(x)}, dib);
        else
            RecordDib(*rec, meta::DIBSTRETCHBLT,
                      {Lo(rop), Hi(rop), W(sh), W(sw), 0, 0, W(height), W(width), W(y), W(x)}, dib);
        return TRUE;
    }
    const Placement dest = Place(*dc, x, y, width, height);
    if (dest.rect.Empty() || from.rect.Empty())
        return TRUE;
    // The source is copied out first: on one surface (scrolling a window) source and
    // destination overlap.
    const IntRect part =
        Intersect(from.rect, {source.left, source.top, source.left + source.width, source.top + source.height});
    if (part.Empty())
        return TRUE;
    std::vector<uint32_t> copy(size_t(part.right - part.left) * size_t(part.bottom - part.top));
    for (int32_t row = part.top; row < part.bottom; ++row)
        for (int32_t col = part.left; col < part.right; ++col)
            copy[size_t(row - part.top) * size_t(part.right - part.left) + size_t(col - part.left)] =
                source.At(col, row);
    // The remaining fields, such as the monochrome flag and background, carry over from the
    // source. held points into copy, which must stay alive until the blit is done.
    SourcePixels held = source;
    held.left = held.top = 0;
    held.data = reinterpret_cast<const uint8_t*>(copy.data());
    held.stride = (part.right - part.left) * 4;
    held.width = part.right - part.left;
    held.height = part.bottom - part.top;
    // The full rectangle is shifted but not cut, so that the scale stays right. For a source 0 to
    // 100 wide and a request from 90 to 110, 10 columns are copied and srcRect runs from 0 to 20,
    // beyond the held pixels.
    IntRect srcRect = from.rect;
    srcRect.left -= part.left;
    srcRect.right -= part.left;
    srcRect.top -= part.top;
    srcRect.bottom -= part.top;
    return BlitOnto(*dc, dest, &held, srcRect, from.flipX, from.flipY, rop);
}

BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src, int16_t srcX, int16_t srcY,
            DWORD rop)
{
    // Both sides get the same logical size, yet each is mapped by its own DC, so the blit can
    // still scale when their mappings differ.
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

}  // namespace win
