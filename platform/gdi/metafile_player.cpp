/*
 * Plays a Windows metafile held in memory by walking its records and turning them into GDI calls
 * on a device context. Play checks the whole record chain first, then hands the records one at a
 * time to PlayRecord, which reads parameters through P from params_ and words_. Objects the
 * metafile creates go into objects_, and later records name them by slot number, so creation order
 * and slot reuse have to match the recording. A malformed record stops playback, yet the DC's own
 * pen, brush and font are still selected again and the created objects deleted.
 */
#include "platform/gdi/metafile_player.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace win::gdi {

namespace {

// Builds little-endian values from single bytes, so the data needs no alignment and the host's
// byte order does not matter.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16; }

}  // namespace

// Checks the 18-byte header and follows the record sizes up to the end record, so that Play can
// walk the same chain without repeating the bounds checks. The contents of the records are checked
// in PlayRecord.
bool ValidMetafile(const std::vector<uint8_t>& b)
{
    if (b.size() < 18)
        return false;
    const uint16_t type = U16(&b[0]), headerWords = U16(&b[2]), version = U16(&b[4]);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0300 && version != 0x0100))
        return false;
    size_t at = 18;
    while (at + 6 <= b.size()) {
        const uint32_t size = U32(&b[at]);
        const uint16_t function = U16(&b[at + 4]);
        // Sizes count 16-bit words and include the three words of size and function, so a smaller
        // one is malformed, and 0 would keep the loop in place. A size of 5 means 10 bytes, 4 of
        // them parameters.
        if (size < 3 || size_t(size) * 2 > b.size() - at)
            return false;
        if (function == 0)
            return true;
        at += size_t(size) * 2;
    }
    return false;  // no end record
}

// Reads beyond the record give 0 instead of the next record's bytes.
int16_t MetafilePlayer::P(size_t i) const { return i < words_ ? int16_t(U16(params_ + 2 * i)) : 0; }

// Gives 0 both for an empty slot and for an index beyond the table.
HGDIOBJ MetafilePlayer::Slot(uint16_t index) const { return index < objects_.size() ? objects_[index] : 0; }

void MetafilePlayer::Store(HGDIOBJ object)
{
    // The lowest free slot, as the recorder numbered them. An object that could not be made
    // leaves its slot empty, so the next one takes it.
    if (freeSlots_.empty()) {
        objects_.push_back(object);
        if (!object)
            freeSlots_.push(objects_.size() - 1);
        return;
    }
    const size_t slot = freeSlots_.top();
    objects_[slot] = object;
    // The slot leaves the free list once something is in it, so a failed creation keeps its one
    // entry. With slots 0 to 2 filled and 1 deleted, the next object lands in 1 and the one after
    // in 3.
    if (object)
        freeSlots_.pop();
}

bool MetafilePlayer::Play()
{
    if (!ValidMetafile(bytes_))
        return false;
    DeviceContext* dc = DcOf(dc_);
    if (!dc)
        return false;
    // Number of states the caller had saved; RESTOREDC must not reach down into them.
    baseDepth_ = dc->saved.size();
    const HGDIOBJ pen = dc->state.pen, brush = dc->state.brush, font = dc->state.font;
    // Keep the DC's own objects alive while the metafile selects others.
    ObjectTable& t = ObjectTable::Instance();
    t.Retain(pen);
    t.Retain(brush);
    t.Retain(font);
    size_t at = 18;
    bool ok = true;
    while (at + 6 <= bytes_.size()) {
        const uint32_t size = U32(&bytes_[at]);
        const uint16_t function = U16(&bytes_[at + 4]);
        if (function == 0)
            break;
        // The size includes the three header words, so size - 3 words of parameters remain.
        if (!PlayRecord(function, &bytes_[at + 6], size_t(size) - 3)) {
            // Leaves the loop rather than the method, because the cleanup below has to run after a
            // bad record too.
            ok = false;
            break;
        }
        at += size_t(size) * 2;
    }
    // The original objects go back before the deletions, so the metafile's pen, brush and font are
    // no longer selected when they are deleted. Other settings the records changed are not put
    // back here.
    SelectObject(dc_, pen);
    SelectObject(dc_, brush);
    SelectObject(dc_, font);
    t.Release(pen);
    t.Release(brush);
    t.Release(font);
    for (HGDIOBJ o : objects_)
        if (o)
            DeleteObject(o);
    return ok;
}

// Returns false for a record that is too short or cannot be read, which ends playback; whether a
// GDI call succeeded is not looked at. Parameters mostly come in the reverse order of the call's
// arguments, so P(0) is usually the last one.
bool MetafilePlayer::PlayRecord(uint16_t function, const uint8_t* params, size_t words)
{
    params_ = params;
    words_ = words;
    auto need = [&](size_t n) { return words >= n; };
    // Stored from word i on as bottom, right, top, left.
    auto rect = [&](size_t i) { return RECT{P(i + 3), P(i + 2), P(i + 1), P(i)}; };
    // Low word first. Going through uint16_t keeps a word with its top bit set from sign-extending
    // into the other half.
    auto color = [&](size_t i) { return COLORREF(uint16_t(P(i))) | (COLORREF(uint16_t(P(i + 1))) << 16); };
    // Points are stored x before y, unlike most other coordinates in these records.
    auto points = [&](size_t first, size_t count, std::vector<POINT>& out) {
        if (words < first + 2 * count)
            return false;
        out.resize(count);
        for (size_t i = 0; i < count; ++i)
            out[i] = {P(first + 2 * i), P(first + 2 * i + 1)};
        return true;
    };
    // A DIB inside the record, from word `first` on, checked against the record's end: its
    // header, colour table and every byte of pixel data the drawing reads (plain rows: the
    // rows given, else all of them; run-length data: the whole declared image).
    auto dibAt = [&](size_t first, DibReader& reader, int32_t rows = -1) -> const uint8_t* {
        // Also keeps the subtraction for limit from wrapping around.
        if (words <= first)
            return nullptr;
        const uint8_t* dib = params + 2 * first;
        const size_t limit = (words - first) * 2;
        if (!reader.ReadHeader(dib, limit, nullptr))
            return nullptr;
        // Run-length rows have no fixed size, so for them a row count cannot shorten the check.
        const size_t image = rows < 0 || reader.Compressed() ? reader.ImageBytes() : reader.Stride() * size_t(rows);
        if (reader.HeaderBytes() + image > limit)
            return nullptr;
        return dib;
    };
    using namespace meta;
    switch (function) {
    case SAVEDC:
        SaveDC(dc_);
        return true;
    case RESTOREDC: {
        if (!need(1))
            return false;
        // The metafile restores only what it saved: the caller's saved states stay as they are.
        const int32_t depth = DcOf(dc_) ? int32_t(DcOf(dc_)->saved.size()) : 0;
        // A negative argument counts back from the current depth. With two states saved by the
        // caller and one by the metafile, depth is 3: -1 aims at 3, above baseDepth_, and is
        // carried out, while -2 aims at 2 and is passed over.
        const int32_t target = P(0) < 0 ? depth + P(0) + 1 : P(0);
        if (target > int32_t(baseDepth_))
            RestoreDC(dc_, P(0));
        return true;
    }
    // The comma expression makes the call and then yields true, so cases written this way fail
    // just when words are lacking.
    case SETBKMODE:
        return need(1) && (SetBkMode(dc_, P(0)), true);
    case SETMAPMODE:
        return need(1) && (SetMapMode(dc_, P(0)), true);
    case SETROP2:
        return need(1) && (SetROP2(dc_, P(0)), true);
    case SETRELABS:
    case SETMAPPERFLAGS:
    case REALIZEPALETTE:
        return true;
    case SETPOLYFILLMODE:
        return need(1) && (SetPolyFillMode(dc_, P(0)), true);
    case SETSTRETCHBLTMODE:
        return need(1) && (SetStretchBltMode(dc_, P(0)), true);
    case SETTEXTCHAREXTRA:
        return need(1) && (SetTextCharacterExtra(dc_, P(0)), true);
    case SETTEXTALIGN:
        return need(1) && (SetTextAlign(dc_, UINT(P(0))), true);
    case SETBKCOLOR:
        return need(2) && (SetBkColor(dc_, color(0)), true);
    case SETTEXTCOLOR:
        return need(2) && (SetTextColor(dc_, color(0)), true);
    case SETTEXTJUSTIFICATION:
        return need(2) && (SetTextJustification(dc_, P(1), P(0)), true);
    case SETWINDOWORG:
        return need(2) && (SetWindowOrg(dc_, P(1), P(0)), true);
    case SETWINDOWEXT:
        return need(2) && (SetWindowExt(dc_, P(1), P(0)), true);
    case SETVIEWPORTORG:
        return need(2) && (SetViewportOrg(dc_, P(1), P(0)), true);
    case SETVIEWPORTEXT:
        return need(2) && (SetViewportExt(dc_, P(1), P(0)), true);
    case OFFSETWINDOWORG:
        return need(2) && (OffsetWindowOrg(dc_, P(1), P(0)), true);
    case OFFSETVIEWPORTORG:
        return need(2) && (OffsetViewportOrg(dc_, P(1), P(0)), true);
    case SCALEWINDOWEXT:
        return need(4) && (ScaleWindowExt(dc_, P(3), P(2), P(1), P(0)), true);
    case SCALEVIEWPORTEXT:
        return need(4) && (ScaleViewportExt(dc_, P(3), P(2), P(1), P(0)), true);
    case LINETO:
        return need(2) && (LineTo(dc_, P(1), P(0)), true);
    case MOVETO:
        return need(2) && (MoveTo(dc_, P(1), P(0)), true);
    case OFFSETCLIPRGN:
        return need(2) && (OffsetClipRgn(dc_, P(1), P(0)), true);
    case EXCLUDECLIPRECT: {
        if (!need(4))
            return false;
        const RECT r = rect(0);
        ExcludeClipRect(dc_, r.left, r.top, r.right, r.bottom);
        return true;
    }
    case INTERSECTCLIPRECT: {
        if (!need(4))
            return false;
        const RECT r = rect(0);
        IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
        return true;
    }
    case ELLIPSE:
    case RECTANGLE: {
        if (!need(4))
            return false;
        const RECT r = rect(0);
        if (function == ELLIPSE)
            Ellipse(dc_, r.left, r.top, r.right, r.bottom);
        else
            Rectangle(dc_, r.left, r.top, r.right, r.bottom);
        return true;
    }
    case ROUNDRECT: {
        if (!need(6))
            return false;
        // The height and width of the corner ellipse take words 0 and 1, so the rectangle begins
        // at word 2.
        const RECT r = rect(2);
        RoundRect(dc_, r.left, r.top, r.right, r.bottom, P(1), P(0));
        return true;
    }
    case ARC:
    case PIE: {
        if (!need(8))
            return false;
        // Words 0 to 3 hold the end point and then the start point of the curve, y before x; the
        // rectangle follows.
        const RECT r = rect(4);
        if (function == ARC)
            Arc(dc_, r.left, r.top, r.right, r.bottom, P(3), P(2), P(1), P(0));
        else
            Pie(dc_, r.left, r.top, r.right, r.bottom, P(3), P(2), P(1), P(0));
        return true;
    }
    case SETPIXEL:
        return need(4) && (SetPixel(dc_, P(3), P(2), color(0)), true);
    case PATBLT:
        if (!need(6))
            return false;
        // The raster operation is a 32-bit value in the first two words, put together the same way
        // as a colour.
        PatBlt(dc_, P(5), P(4), P(3), P(2), DWORD(color(0)));
        return true;
    case TEXTOUT: {
        if (!need(1))
            return false;
        const int16_t n = P(0);
        // The text is padded to whole words and the position follows it. For n = 5 it takes 3
        // words, so y is word 4, x is word 5 and the record needs 6. The clamp keeps a negative n
        // from becoming a huge size before it is refused.
        const size_t strWords = (size_t(std::max<int16_t>(n, 0)) + 1) / 2;
        if (n < 0 || !need(1 + strWords + 2))
            return false;
        const char* text = reinterpret_cast<const char*>(params + 2);
        TextOut(dc_, P(2 + strWords), P(1 + strWords), text, n);
        return true;
    }
    case EXTTEXTOUT: {
        if (!need(4))
            return false;
        const int16_t n = P(2);
        const UINT options = UINT(uint16_t(P(3)));
        size_t at = 4;
        RECT r{};
        // The rectangle is present just when one of these options asks for it. It is stored left,
        // top, right, bottom, and moves the text from word 4 to word 8.
        const bool withRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (withRect) {
            if (!need(8))
                return false;
            r = {P(4), P(5), P(6), P(7)};
            at = 8;
        }
        const size_t strWords = (size_t(std::max<int16_t>(n, 0)) + 1) / 2;
        if (n < 0 || !need(at + strWords))
            return false;
        const char* text = reinterpret_cast<const char*>(params + 2 * at);
        std::vector<int16_t> dx;
        // Character spacing is optional: unless all n values fit in the record, none is used and a
        // null array is passed.
        if (words >= at + strWords + size_t(n))
            for (int16_t i = 0; i < n; ++i)
                dx.push_back(P(at + strWords + size_t(i)));
        ExtTextOut(dc_, P(1), P(0), options, withRect ? &r : nullptr, text, UINT(n), dx.empty() ? nullptr : dx.data());
        return true;
    }
    case POLYGON:
    case POLYLINE: {
        if (!need(1) || P(0) < 0)
            return false;
        std::vector<POINT> pts;
        if (!points(1, size_t(P(0)), pts))
            return false;
        if (function == POLYGON)
            Polygon(dc_, pts.data(), int16_t(pts.size()));
        else
            Polyline(dc_, pts.data(), int16_t(pts.size()));
        return true;
    }
    case POLYPOLYGON: {
        if (!need(1) || P(0) <= 0)
            return false;
        const size_t polys = size_t(P(0));
        if (!need(1 + polys))
            return false;
        // The point counts of all polygons come first and the points follow in one run, so the sum
        // is checked against the record before anything is drawn.
        std::vector<int16_t> counts;
        size_t total = 0;
        for (size_t i = 0; i < polys; ++i) {
            if (P(1 + i) < 0)
                return false;
            counts.push_back(P(1 + i));
            total += size_t(P(1 + i));
        }
        std::vector<POINT> pts;
        if (!points(1 + polys, total, pts))
            return false;
        PolyPolygon(dc_, pts.data(), counts.data(), int16_t(polys));
        return true;
    }
    case SELECTOBJECT: {
        if (!need(1))
            return false;
        // An empty slot is passed over, which leaves the current object selected.
        if (HGDIOBJ o = Slot(uint16_t(P(0))))
            SelectObject(dc_, o);
        return true;
    }
    case SELECTPALETTE: {
        if (!need(1))
            return false;
        if (HGDIOBJ o = Slot(uint16_t(P(0))))
            SelectPalette(dc_, o, FALSE);
        return true;
    }
    case SELECTCLIPREGION: {
        if (!need(1))
            return false;
        const HGDIOBJ o = Slot(uint16_t(P(0)));
        // An empty slot is not skipped here: the 0 is passed on, which in GDI means removing the
        // clip region.
        SelectClipRgn(dc_, o);
        return true;
    }
    case DELETEOBJECT: {
        if (!need(1))
            return false;
        const uint16_t i = uint16_t(P(0));
        // Testing for a filled slot also stops a repeated delete of the same index from listing
        // the slot as free twice.
        if (i < objects_.size() && objects_[i]) {
            DeleteObject(objects_[i]);
            objects_[i] = 0;
            freeSlots_.push(i);
        }
        return true;
    }
    case CREATEPENINDIRECT: {
        if (!need(5))
            return false;
        // Word 2 is the y half of the pen's width, which GDI does not use.
        Store(CreatePen(P(0), P(1), color(3)));
        return true;
    }
    case CREATEBRUSHINDIRECT: {
        if (!need(4))
            return false;
        LOGBRUSH lb{UINT(uint16_t(P(0))), color(1), P(3)};
        // A pattern style would need a bitmap handle, which means nothing outside the program that
        // recorded it. A black brush fills the slot instead, because a slot left empty would be
        // taken by the next object and shift the numbering.
        HBRUSH b = lb.lbStyle == BS_PATTERN ? 0 : CreateBrushIndirect(&lb);
        Store(b ? b : CreateSolidBrush(0));
        return true;
    }
    case DIBCREATEPATTERNBRUSH: {
        DibReader reader;
        const uint8_t* dib = dibAt(2, reader);
        if (!dib)
            return false;
        DibPixels px;
        reader.Decode(dib + reader.HeaderBytes(), reader.ImageBytes(), 0, reader.Height(), px);
        const bool mono = reader.BitCount() == 1;
        // The brush takes at most 8 by 8 of the decoded pixels, from the first row and column on.
        // px.width stays the row step into them even when the copy is narrower.
        const HBITMAP bm =
            CreateBitmap(int16_t(std::min(px.width, 8)), int16_t(std::min(px.height, 8)), 1, mono ? 1 : 24, nullptr);
        if (GdiObject* o = ObjOf(bm, ObjectKind::Bitmap)) {
            // The pixels are written behind cairo's back, hence the flush before and the
            // mark_dirty after.
            cairo_surface_flush(o->bitmap.surface);
            uint8_t* data = cairo_image_surface_get_data(o->bitmap.surface);
            const int stride = cairo_image_surface_get_stride(o->bitmap.surface);
            for (int32_t y = 0; y < o->bitmap.height; ++y)
                for (int32_t x = 0; x < o->bitmap.width; ++x)
                    reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                        0xFF000000u | px.pixels[size_t(y * px.width + x)];
            cairo_surface_mark_dirty(o->bitmap.surface);
        }
        const HBRUSH b = CreatePatternBrush(bm);
        DeleteObject(bm);
        Store(b ? b : CreateSolidBrush(0));
        return true;
    }
    case CREATEFONTINDIRECT: {
        if (!need(9))
            return false;
        LOGFONT lf;
        lf.lfHeight = P(0);
        lf.lfWidth = P(1);
        lf.lfEscapement = P(2);
        lf.lfOrientation = P(3);
        lf.lfWeight = P(4);
        // After five words come eight single-byte fields at byte 10, then the face name at byte
        // 18.
        const uint8_t* b = params + 10;
        lf.lfItalic = b[0];
        lf.lfUnderline = b[1];
        lf.lfStrikeOut = b[2];
        lf.lfCharSet = b[3];
        lf.lfOutPrecision = b[4];
        lf.lfClipPrecision = b[5];
        lf.lfQuality = b[6];
        lf.lfPitchAndFamily = b[7];
        // need(9) guarantees 18 bytes, so the subtraction cannot wrap. The name takes what is left
        // of the record, up to LF_FACESIZE - 1 bytes, which leaves room for the zero added below.
        const size_t faceBytes = std::min<size_t>(LF_FACESIZE - 1, words * 2 - 18);
        std::memcpy(lf.lfFaceName, b + 8, faceBytes);
        lf.lfFaceName[std::min<size_t>(faceBytes, LF_FACESIZE - 1)] = 0;
        Store(CreateFontIndirect(&lf));
        return true;
    }
    case CREATEPALETTE: {
        if (!need(2))
            return false;
        const size_t n = size_t(uint16_t(P(1)));
        // An entry takes two words, so 16 colours need 2 + 32 = 34 words.
        if (n == 0 || n > 256 || !need(2 + 2 * n))
            return false;
        LOGPALETTE lp;
        lp.palNumEntries = WORD(n);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* e = params + 4 + 4 * i;
            lp.palPalEntry[i] = {e[0], e[1], e[2], e[3]};
        }
        Store(CreatePalette(&lp));
        return true;
    }
    case CREATEREGION: {
        Region r;
        std::vector<uint16_t> w(words);
        for (size_t i = 0; i < words; ++i)
            w[i] = uint16_t(P(i));
        if (!ReadRegionObject(w.data(), w.size(), r))
            return false;
        // Creates an empty region to get a handle, then replaces its contents with the region read
        // from the record.
        const HRGN h = CreateRectRgn(0, 0, 0, 0);
        if (GdiObject* o = ObjOf(h, ObjectKind::Region))
            o->region = r;
        Store(h);
        return true;
    }
    case FILLREGION:
        return need(2) && (FillRgn(dc_, Slot(uint16_t(P(0))), Slot(uint16_t(P(1)))), true);
    // The region and brush slots come first here; the frame's height and width follow as words 2
    // and 3.
    case FRAMEREGION:
        return need(4) && (FrameRgn(dc_, Slot(uint16_t(P(0))), Slot(uint16_t(P(1))), P(3), P(2)), true);
    case INVERTREGION:
        return need(1) && (InvertRgn(dc_, Slot(uint16_t(P(0)))), true);
    case PAINTREGION:
        return need(1) && (PaintRgn(dc_, Slot(uint16_t(P(0)))), true);
    case STRETCHDIB: {
        DibReader reader;
        // Eleven fixed words come before the DIB, and dibAt fails for a record that ends there, so
        // the P calls below read words that are present.
        const uint8_t* dib = dibAt(11, reader);
        if (!dib)
            return false;
        StretchDIBits(dc_, P(10), P(9), P(8), P(7), P(6), P(5), P(4), P(3), dib + reader.HeaderBytes(),
                      reinterpret_cast<const BITMAPINFO*>(dib), UINT(P(2)), DWORD(color(0)));
        return true;
    }
    case SETDIBTODEV: {
        DibReader reader;
        // Word 1 gives the row count passed to dibAt, so the length has to be checked before that
        // call.
        if (!need(9))
            return false;
        // A record may carry just a band of the image, so only the rows it names have to be
        // present, unless the data is compressed.
        const uint8_t* dib = dibAt(9, reader, uint16_t(P(1)));
        if (!dib)
            return false;
        // The row count can exceed the height in the DIB's header; the smaller of the two is used.
        const UINT scans = UINT(std::min<int32_t>(uint16_t(P(1)), reader.Height()));
        SetDIBitsToDevice(dc_, P(8), P(7), P(6), P(5), P(4), P(3), UINT(uint16_t(P(2))), scans,
                          dib + reader.HeaderBytes(), reinterpret_cast<const BITMAPINFO*>(dib), UINT(P(0)));
        return true;
    }
    case DIBBITBLT: {
        const DWORD rop = DWORD(color(0));
        if (words == 7) {  // no source: a pattern blit
            PatBlt(dc_, P(6), P(5), P(4), P(3), rop);
            return true;
        }
        DibReader reader;
        const uint8_t* dib = dibAt(8, reader);
        if (!dib)
            return false;
        // This blit does not scale, so words 5 and 4 serve as width and height for both source and
        // destination.
        StretchDIBits(dc_, P(7), P(6), P(5), P(4), P(3), P(2), P(5), P(4), dib + reader.HeaderBytes(),
                      reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, rop);
        return true;
    }
    case DIBSTRETCHBLT: {
        const DWORD rop = DWORD(color(0));
        if (words == 9) {
            PatBlt(dc_, P(8), P(7), P(6), P(5), rop);
            return true;
        }
        DibReader reader;
        const uint8_t* dib = dibAt(10, reader);
        if (!dib)
            return false;
        // The source has its own width and height in words 3 and 2, so the image can be stretched;
        // the two extra words put the DIB at word 10 instead of 8.
        StretchDIBits(dc_, P(9), P(8), P(7), P(6), P(5), P(4), P(3), P(2), dib + reader.HeaderBytes(),
                      reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, rop);
        return true;
    }
    case 0x01F9:  // old-style pattern brush on a device bitmap
    case 0x00F8:  // brush from a packed bitmap
    case 0x02FD:  // bitmap objects
    case 0x06FE:
        // Objects this layer does not make still take their slot, so later slots keep their numbers.
        Store(CreateSolidBrush(RGB(128, 128, 128)));
        return true;
    default:
        // Records this layer does not draw are passed over.
        return true;
    }
}

}  // namespace win::gdi
