// Drawing objects: pens, brushes, fonts, bitmaps' object side, palettes; selecting and deleting.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace win {

using namespace gdi;

namespace {

// Creates pens, brushes, fonts and palettes as entries of the shared object table, selects them
// into DCs and answers questions about them. The creators check their input, fill a GdiObject and
// add it here; the simple brush and font calls go through their Indirect forms. Selecting retains
// the new object and releases the old one, and these counts let the table keep a deleted object
// until the last DC drops it. SelectObject, GetObject and GetObjectType treat such a deleted
// object as gone.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> o) { return ObjectTable::Instance().Add(std::move(o)); }

}  // namespace

HGDIOBJ GetStockObject(int16_t which) { return ObjectTable::Instance().Stock(which); }

HPEN CreatePen(int16_t style, int16_t width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Pen;
    o->pen.style = style;
    // A negative width becomes 0, which PenData defines as one device pixel.
    o->pen.width = width < 0 ? 0 : width;
    // Only the three colour bytes are kept: 0x02123456 is stored as 0x00123456.
    o->pen.color = color & 0xFFFFFF;
    return AddObject(std::move(o));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(int16_t(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : 0;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Brush;
    o->brush.style = brush->lbStyle;
    o->brush.color = brush->lbColor & 0xFFFFFF;
    o->brush.hatch = brush->lbHatch;
    switch (brush->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
        break;
    case BS_HATCHED:
        if (brush->lbHatch < HS_HORIZONTAL || brush->lbHatch > HS_DIAGCROSS)
            return 0;
        break;
    case BS_PATTERN: {
        // For a pattern brush lbHatch carries a bitmap handle instead of a hatch style.
        GdiObject* b = ObjOf(HBITMAP(brush->lbHatch), ObjectKind::Bitmap);
        if (!b || !b->bitmap.surface)
            return 0;
        SourcePixels src;
        if (!BitmapSource(b->bitmap, src))
            return 0;
        // This must be set before the loop, which reads it to choose between storing bits and
        // storing colours.
        o->brush.monoPattern = b->bitmap.Monochrome();
        // The pattern is the bitmap's top-left 8x8 pixels, repeated when it is smaller.
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                // The remainder repeats a small bitmap: at a width of 4, pattern column 5 takes
                // source column 1.
                const uint32_t p = src.At(x % src.width, y % src.height);
                // Pixels are copied by value, so the brush does not need the bitmap afterwards.
                o->brush.pattern[size_t(y * 8 + x)] = o->brush.monoPattern ? (p ? 1 : 0) : FromPixel(p);
            }
        break;
    }
    default:
        return 0;
    }
    return AddObject(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int16_t hatch, COLORREF color)
{
    LOGBRUSH lb{BS_HATCHED, color, hatch};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    // The handle travels through the 16-bit lbHatch field and is cast back in CreateBrushIndirect.
    LOGBRUSH lb{BS_PATTERN, 0, int16_t(bitmap)};
    return CreateBrushIndirect(&lb);
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Font;
    o->font = *font;
    // A caller's face name may fill the whole field without a terminator; the forced zero keeps
    // later string reads inside the array.
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddObject(std::move(o));
}

HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation, int16_t weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, const char* face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // strncpy adds no terminator to a name that is too long; CreateFontIndirect puts one in the
    // last place.
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // A palette holds 1 to 256 entries. The upper limit also bounds how much is read from the
    // caller's array below.
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0 || palette->palNumEntries > 256)
        return 0;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Palette;
    o->palette.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return AddObject(std::move(o));
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    DeviceContext* dc = DcOf(handle);
    GdiObject* o = ObjectTable::Instance().Get(object);
    // An object waiting for deletion cannot be selected again, which would prolong its life.
    if (!dc || !o || o->deletePending)
        return 0;
    ObjectTable& t = ObjectTable::Instance();
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case ObjectKind::Pen:
        slot = &dc->state.pen;
        break;
    case ObjectKind::Brush:
        slot = &dc->state.brush;
        break;
    case ObjectKind::Font:
        slot = &dc->state.font;
        break;
    case ObjectKind::Bitmap:
        // A bitmap goes into one memory DC at a time.
        if (dc->kind != DeviceContext::Kind::Memory)
            return 0;
        // Selecting a bitmap again into the DC that already holds it is allowed, and a stock
        // bitmap may be in several DCs at once.
        if (o->selectCount > 0 && dc->state.bitmap != object && !o->stock)
            return 0;
        slot = &dc->state.bitmap;
        break;
    case ObjectKind::Region:
        // A region is copied into the clip rather than held by handle, so no reference is counted.
        // The result is a region complexity code, not the previous object.
        return HGDIOBJ(SelectClipRgn(handle, object));
    // Palettes end up here as well, since they are selected with SelectPalette.
    default:
        return 0;
    }
    if (dc->recorder && o->kind != ObjectKind::Bitmap)
        dc->recorder->Select(*o, o->kind);
    const HGDIOBJ old = *slot;
    // Retaining before releasing matters when the object is already selected: its count goes from
    // 1 to 2 and back to 1, without touching 0 in between.
    t.Retain(object);
    *slot = object;
    t.Release(old);
    // The old object may have been freed just now (deleted while selected): report it anyway,
    // as its handle is what the caller saved; selecting a freed handle later fails cleanly.
    return old;
}

BOOL DeleteObject(HGDIOBJ object) { return ObjectTable::Instance().Delete(object) ? TRUE : FALSE; }

// The handle is lent: no reference is added, so it may go away once the DC selects something else.
HGDIOBJ GetCurrentObject(HDC handle, int16_t type)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return 0;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    case OBJ_PAL:
        return dc->state.palette;
    default:
        return 0;
    }
}

int16_t GetObjectType(HGDIOBJ object)
{
    GdiObject* o = ObjectTable::Instance().Get(object);
    if (!o || o->deletePending)
        return 0;
    switch (o->kind) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Palette:
        return OBJ_PAL;
    case ObjectKind::Metafile:
        return OBJ_METAFILE;
    case ObjectKind::Dc:
        // The metafile test comes first; of the rest, only memory DCs have a type of their own,
        // and a printer DC is reported as OBJ_DC.
        if (o->dc->IsMetafile())
            return OBJ_METADC;
        return o->dc->kind == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}

int16_t GetObject(HGDIOBJ object, int16_t size, void* buffer)
{
    GdiObject* o = ObjectTable::Instance().Get(object);
    if (!o || o->deletePending)
        return 0;
    // Copies no more than the caller's size and returns the number of bytes copied, so a size of 4
    // gets the first 4 bytes of a longer structure. A negative size counts as 0. A null buffer
    // copies nothing and returns the full size needed.
    auto give = [&](const auto& value) -> int16_t {
        const int16_t n = int16_t(std::min<size_t>(size_t(std::max<int16_t>(size, 0)), sizeof(value)));
        if (buffer)
            std::memcpy(buffer, &value, size_t(n));
        return buffer ? n : int16_t(sizeof(value));
    };
    switch (o->kind) {
    case ObjectKind::Pen: {
        LOGPEN lp;
        lp.lopnStyle = UINT(o->pen.style);
        lp.lopnWidth = {o->pen.width, 0};
        lp.lopnColor = o->pen.color;
        return give(lp);
    }
    case ObjectKind::Brush: {
        LOGBRUSH lb{o->brush.style, o->brush.color, o->brush.hatch};
        return give(lb);
    }
    case ObjectKind::Font:
        return give(o->font);
    case ObjectKind::Bitmap: {
        BITMAP bm;
        bm.bmWidth = o->bitmap.width;
        bm.bmHeight = o->bitmap.height;
        bm.bmBitsPixel = o->bitmap.Monochrome() ? 1 : 24;
        // Rows are padded to whole 16-bit words. A monochrome bitmap 10 pixels wide needs 10 bits,
        // so 1 word or 2 bytes; a 24-bit one 3 pixels wide needs 72 bits, so 5 words or 10 bytes.
        const int32_t rowBits = int32_t(bm.bmWidth) * bm.bmBitsPixel;
        bm.bmWidthBytes = int16_t(((rowBits + 15) / 16) * 2);
        bm.bmPlanes = 1;
        return give(bm);
    }
    case ObjectKind::Palette: {
        // A palette reports just its number of entries; the colours come from GetPaletteEntries.
        const WORD n = WORD(o->palette.size());
        return give(n);
    }
    default:
        return 0;
    }
}

// Changes nothing: it only tells whether the handle is a brush or a palette.
BOOL UnrealizeObject(HGDIOBJ object)
{
    GdiObject* o = ObjectTable::Instance().Get(object);
    return o && (o->kind == ObjectKind::Brush || o->kind == ObjectKind::Palette) ? TRUE : FALSE;
}

// The unnamed last argument has no effect here.
HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || !ObjOf(palette, ObjectKind::Palette))
        return 0;
    ObjectTable& t = ObjectTable::Instance();
    const HPALETTE old = dc->state.palette;
    // Same order as in SelectObject: selecting the current palette again must not let its count
    // reach 0, where a palette marked for deletion would be freed.
    t.Retain(palette);
    dc->state.palette = palette;
    t.Release(old);
    return old;
}

// Every device is true colour: realising maps nothing.
UINT RealizePalette(HDC handle) { return DcOf(handle) ? 0 : 0xFFFF; }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    GdiObject* o = ObjOf(palette, ObjectKind::Palette);
    if (!o)
        return 0;
    if (!entries)
        return UINT(o->palette.size());
    // The copy stops at the end of the palette: start 250 and count 10 in a palette of 256 give 6
    // entries, and 6 is returned. A start past the end gives 0.
    UINT n = 0;
    for (; n < count && start + n < o->palette.size(); ++n)
        entries[n] = o->palette[start + n];
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    GdiObject* o = ObjOf(palette, ObjectKind::Palette);
    // Stock palettes are shared, so their entries cannot be changed.
    if (!o || !entries || o->stock)
        return 0;
    UINT n = 0;
    for (; n < count && start + n < o->palette.size(); ++n)
        o->palette[start + n] = entries[n];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    GdiObject* o = ObjOf(palette, ObjectKind::Palette);
    // A bad handle gives 0, which looks the same as a match at entry 0.
    if (!o || o->palette.empty())
        return 0;
    UINT best = 0;
    int32_t bestDist = INT32_MAX;
    for (size_t i = 0; i < o->palette.size(); ++i) {
        const auto& e = o->palette[i];
        const int32_t dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
                      db = e.peBlue - GetBValue(color);
        const int32_t d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equally near entries. The greatest
        // distance is 3 * 255 * 255 = 195075, well inside int32_t.
        if (d < bestDist) {
            bestDist = d;
            best = UINT(i);
        }
    }
    return best;
}

COLORREF GetNearestColor(HDC handle, COLORREF color)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return CLR_INVALID;
    if (dc->kind == DeviceContext::Kind::Memory)
        if (GdiObject* b = ObjectTable::Instance().Get(dc->state.bitmap); b && b->bitmap.Monochrome()) {
            // The weights add up to 100, so lum runs from 0 to 25500 and the limit 12800 is a grey
            // level of 128. Pure red gives 7650 and becomes black; pure green gives 15045 and
            // becomes white.
            const int32_t lum = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
            return lum >= 12800 ? RGB(255, 255, 255) : RGB(0, 0, 0);
        }
    return color & 0xFFFFFF;
}

}  // namespace win
