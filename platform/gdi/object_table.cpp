/*
 * Keeps GDI objects in one process-wide table, where a handle is simply an index into entries_.
 * Add hands out handles and Free takes them back through freeList_; Get and its variants turn them
 * into pointers. Retain and Release count the uses of an object, and Delete puts off the freeing
 * of one still in use until the last Release. Stock objects are made on first request and stay
 * through Delete. Bitmaps own a cairo surface, which goes with the object.
 */
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace win::gdi {

ObjectTable& ObjectTable::Instance()
{
    // Lives to the very end of the process: objects of other layers (a window manager's
    // regions, say) may still be let go while static objects are being destroyed.
    static ObjectTable* table = new ObjectTable;
    return *table;
}

// Entry 0 stays empty, so that handle 0 can mean no object.
ObjectTable::ObjectTable() { entries_.resize(1); }

ObjectTable::~ObjectTable()
{
    // Set first, so that objects which release others while being destroyed do not reach into
    // entries already being cleared.
    closing_ = true;
    for (auto& e : entries_)
        e.reset();
}

GdiObject::~GdiObject() { DestroyBitmapSurface(bitmap); }

HGDIOBJ ObjectTable::Add(std::unique_ptr<GdiObject> object)
{
    // The handle freed last is given out first, so a number kept after its object is gone can soon
    // stand for a different object.
    if (!freeList_.empty()) {
        const HGDIOBJ h = freeList_.back();
        freeList_.pop_back();
        entries_[h] = std::move(object);
        return h;
    }
    // Handles are 16 bits wide: the size includes the unused entry 0, so the last handle given out
    // is 0xFFFF.
    if (entries_.size() > 0xFFFF)
        return 0;
    entries_.push_back(std::move(object));
    return HGDIOBJ(entries_.size() - 1);
}

// Still finds an object whose deletion is pending, which Release depends on to finish the job; the
// lookup by kind below refuses it.
GdiObject* ObjectTable::Get(HGDIOBJ handle)
{
    if (handle == 0 || handle >= entries_.size() || !entries_[handle])
        return nullptr;
    GdiObject* o = entries_[handle].get();
    return o->kind == ObjectKind::Free ? nullptr : o;
}

GdiObject* ObjectTable::Get(HGDIOBJ handle, ObjectKind kind)
{
    GdiObject* o = Get(handle);
    return o && o->kind == kind && !o->deletePending ? o : nullptr;
}

DeviceContext* ObjectTable::Dc(HDC handle)
{
    GdiObject* o = Get(handle, ObjectKind::Dc);
    return o ? o->dc.get() : nullptr;
}

void ObjectTable::Retain(HGDIOBJ handle)
{
    if (closing_)
        return;
    if (GdiObject* o = Get(handle))
        ++o->selectCount;
}

// The counterpart of Retain. A count already at zero stays there, and an object goes only if
// Delete was asked for earlier.
void ObjectTable::Release(HGDIOBJ handle)
{
    if (closing_)
        return;
    GdiObject* o = Get(handle);
    if (!o)
        return;
    if (o->selectCount > 0)
        --o->selectCount;
    if (o->selectCount == 0 && o->deletePending)
        Free(handle);
}

bool ObjectTable::Delete(HGDIOBJ handle)
{
    GdiObject* o = Get(handle);
    // DCs are not deleted here; Remove is the way that frees an entry whatever its kind or use
    // count.
    if (!o || o->deletePending || o->kind == ObjectKind::Dc)
        return false;
    if (o->stock)
        return true;  // stock objects stay
    // Reports success although the object lives on. With a count of 2, the first Release leaves 1
    // and the second reaches 0 and frees it.
    if (o->selectCount > 0) {
        o->deletePending = true;
        return true;
    }
    Free(handle);
    return true;
}

void ObjectTable::Free(HGDIOBJ handle)
{
    // The entry is emptied before the object is destroyed, because its destructor may call back
    // into the table. The handle must be a valid index, which the callers check.
    std::unique_ptr<GdiObject> gone = std::move(entries_[handle]);
    freeList_.push_back(handle);
    // A DC being destroyed releases what it holds; those calls see this entry already free.
    gone.reset();
}

void ObjectTable::Remove(HGDIOBJ handle)
{
    if (handle == 0 || handle >= entries_.size() || !entries_[handle])
        return;
    Free(handle);
}

// Counts stock objects and those waiting for their last Release as well, since they still occupy
// handles.
size_t ObjectTable::LiveCount() const
{
    size_t n = 0;
    for (const auto& e : entries_)
        if (e && e->kind != ObjectKind::Free)
            ++n;
    return n;
}

HGDIOBJ ObjectTable::Stock(int16_t which)
{
    if (which < 0 || which >= int16_t(stock_.size()))
        return 0;
    // 0 marks an object not made yet. If Add has no handle left, 0 is stored again and the next
    // call makes another attempt.
    if (stock_[size_t(which)])
        return stock_[size_t(which)];
    auto o = std::make_unique<GdiObject>();
    o->stock = true;
    auto brush = [&](UINT style, COLORREF c) {
        o->kind = ObjectKind::Brush;
        o->brush.style = style;
        o->brush.color = c;
    };
    auto pen = [&](int16_t style, COLORREF c) {
        o->kind = ObjectKind::Pen;
        o->pen.style = style;
        // Width 0 gives a pen one device pixel wide at any mapping scale.
        o->pen.width = 0;
        o->pen.color = c;
    };
    // Each stock font with its own cell (and, for the terminal-like faces, character width) in
    // pixels at 96 dpi, as the display's fonts of those names had them.
    auto font = [&](const char* face, BYTE pitch, int16_t weight, int16_t height, int16_t width) {
        o->kind = ObjectKind::Font;
        o->font = LOGFONT{};
        // A positive height asks for the cell height, and a width of 0 leaves the character width
        // to the face.
        o->font.lfHeight = height;
        o->font.lfWidth = width;
        o->font.lfWeight = weight;
        o->font.lfPitchAndFamily = pitch;
        // Stops one short of the array, so the zeroed LOGFONT always keeps a terminator.
        for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
            o->font.lfFaceName[i] = face[i];
    };
    switch (which) {
    case WHITE_BRUSH:
        brush(BS_SOLID, RGB(255, 255, 255));
        break;
    case LTGRAY_BRUSH:
        brush(BS_SOLID, RGB(192, 192, 192));
        break;
    case GRAY_BRUSH:
        brush(BS_SOLID, RGB(128, 128, 128));
        break;
    case DKGRAY_BRUSH:
        brush(BS_SOLID, RGB(64, 64, 64));
        break;
    case BLACK_BRUSH:
        brush(BS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_BRUSH:
        brush(BS_NULL, 0);
        break;
    case WHITE_PEN:
        pen(PS_SOLID, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        pen(PS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_PEN:
        pen(PS_NULL, 0);
        break;
    case OEM_FIXED_FONT:  // the 8 by 12 terminal font
        font("Courier New", FIXED_PITCH | FF_MODERN, FW_NORMAL, 12, 8);
        break;
    case ANSI_FIXED_FONT:  // a 10-point fixed face
        font("Courier New", FIXED_PITCH | FF_MODERN, FW_NORMAL, 13, 0);
        break;
    case SYSTEM_FIXED_FONT:  // the 8 by 15 fixed system font
        font("Courier New", FIXED_PITCH | FF_MODERN, FW_NORMAL, 15, 8);
        break;
    case ANSI_VAR_FONT:  // an 8-point sans face
        font("Arial", VARIABLE_PITCH | FF_SWISS, FW_NORMAL, 13, 0);
        break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        font("System", VARIABLE_PITCH | FF_SWISS, FW_BOLD, 16, 0);  // the 16-pixel system cell
        break;
    case DEFAULT_PALETTE: {
        o->kind = ObjectKind::Palette;
        // The twenty static colours.
        static const COLORREF colors[20] = {
            RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
            RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
            RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
            RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
        for (COLORREF c : colors)
            o->palette.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
        break;
    }
    default:
        // An index without a stock object; nothing has been added to the table at this point.
        return 0;
    }
    const HGDIOBJ h = Add(std::move(o));
    stock_[size_t(which)] = h;
    return h;
}

void DestroyBitmapSurface(BitmapData& bitmap)
{
    if (bitmap.surface)
        cairo_surface_destroy(bitmap.surface);
    // Cleared so that a second call on the same bitmap does nothing.
    bitmap.surface = nullptr;
}

HBITMAP NewBitmap(int16_t width, int16_t height, uint8_t bitsPixel)
{
    if (width <= 0 || height <= 0)
        return 0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be checked, and that surface is destroyed like any other.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return 0;
    }
    cairo_t* cr = cairo_create(s);
    // A new image surface starts out zeroed, which would be black, so it is painted white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Bitmap;
    o->bitmap.surface = s;
    o->bitmap.width = width;
    o->bitmap.height = height;
    // Depths other than 1 are all recorded as 24. The surface format is RGB24 either way, so a
    // monochrome bitmap differs only in this field.
    o->bitmap.bitsPixel = bitsPixel == 1 ? 1 : 24;
    const HBITMAP h = ObjectTable::Instance().Add(std::move(o));
    if (!h)
        cairo_surface_destroy(s);
    return h;
}

}  // namespace win::gdi

namespace win {

int16_t GetFreeGdiObjectPercent()
{
    constexpr size_t kCapacity = 0xFFFF;  // handles the table can give out
    // The cap keeps the unsigned subtraction below from wrapping.
    const size_t live = std::min(gdi::ObjectTable::Instance().LiveCount(), kCapacity);
    // Rounded down: 1000 live objects leave 64535 of 65535, or 98 percent, and a single live
    // object already gives 99.
    return int16_t((kCapacity - live) * 100 / kCapacity);
}

}  // namespace win
