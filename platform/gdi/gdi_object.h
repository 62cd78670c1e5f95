// The objects behind GDI handles and the table the handles index. A selected object is freed only
// when the last DC lets go of it; stock objects are never freed.
#pragma once

#include <array>
#include <cairo.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"
#include "platform/kernel/win_types.h"

namespace win::gdi {

class DeviceContext;

enum class ObjectKind : uint8_t { Free, Pen, Brush, Font, Bitmap, Region, Palette, Metafile, Dc };

struct PenData {
    int16_t style = PS_SOLID;
    int16_t width = 1;  // logical units; 0 = one device pixel
    COLORREF color = 0;
};

struct BrushData {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int16_t hatch = 0;
    // BS_PATTERN: 8x8 pixels as COLORREFs, or as bits when the source bitmap was monochrome
    // (a set bit takes the DC's background colour, a clear one its text colour).
    bool monoPattern = false;
    std::array<COLORREF, 64> pattern{};
};

// Pixels of a bitmap: a cairo image (RGB24) that the object owns. Monochrome bitmaps hold only
// black and white pixels.
struct BitmapData {
    cairo_surface_t* surface = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    uint8_t bitsPixel = 24;
    bool Monochrome() const { return bitsPixel == 1; }
};

struct GdiObject {
    GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject();
    ObjectKind kind = ObjectKind::Free;
    bool stock = false;
    bool deletePending = false;
    int32_t selectCount = 0;
    PenData pen;
    BrushData brush;
    LOGFONT font;
    BitmapData bitmap;
    Region region;
    std::vector<PALETTEENTRY> palette;
    std::vector<uint8_t> metafile;  // the records, metafile header first
    std::unique_ptr<DeviceContext> dc;
};

class ObjectTable {
public:
    static ObjectTable& Instance();

    HGDIOBJ Add(std::unique_ptr<GdiObject> object);   // 0 when the table is full
    GdiObject* Get(HGDIOBJ handle, ObjectKind kind);  // null for a wrong or free handle
    GdiObject* Get(HGDIOBJ handle);
    DeviceContext* Dc(HDC handle);

    // Selection reference counts.
    void Retain(HGDIOBJ handle);
    void Release(HGDIOBJ handle);
    // Frees the object now, or marks it to go when the last DC releases it. False for a bad handle.
    bool Delete(HGDIOBJ handle);
    // Frees the entry at once, whatever it holds (DCs go this way).
    void Remove(HGDIOBJ handle);
    HGDIOBJ Stock(int16_t which);
    size_t LiveCount() const;  // objects in use, stock objects included

    ~ObjectTable();

private:
    ObjectTable();
    bool closing_ = false;  // the process is ending: entries go without bookkeeping
    void Free(HGDIOBJ handle);
    std::vector<std::unique_ptr<GdiObject>> entries_;  // index = handle; entry 0 unused
    std::vector<HGDIOBJ> freeList_;
    std::array<HGDIOBJ, 17> stock_{};
};

void DestroyBitmapSurface(BitmapData& bitmap);
// A new bitmap object of the size (white pixels); 0 when out of handles or memory.
HBITMAP NewBitmap(int16_t width, int16_t height, uint8_t bitsPixel);

}  // namespace win::gdi
