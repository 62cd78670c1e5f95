// Loading BITMAP and ICON resources into GDI bitmaps, and drawing icons.
#include "platform/user/resource_pictures.h"

#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"

namespace win::user {

namespace {

// Turns BMP and ICO resource files into GDI bitmaps and draws icons from them. Both loaders check
// the file's own header, then hand the picture to ReadDib, which validates it against the bytes
// available and normalises its header, and MakeBitmap turns the result into a bitmap. Bitmaps are
// made anew on each load, while icons live in a table shared by the functions here, where a
// resource already loaded gives back its existing handle. DestroyIcon removes a table entry, and
// DrawIcon combines the entry's mask and colour bitmaps on the target.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Rows of a DIB are padded to whole 32-bit units: 10 pixels at 24 bits are 240 bits, (240 + 31) /
// 32 = 8 units, so 32 bytes.
uint32_t RowBytes(int32_t width, uint16_t bitCount) { return ((uint32_t(width) * bitCount + 31) / 32) * 4; }

}  // namespace

// On success *bits points into data, so the caller must keep that buffer alive while it uses the
// pixels. On failure *bits and *bitsSize stay untouched, but *info may already be partly filled.
bool ReadDib(const uint8_t* data, uint32_t size, uint32_t bitsOffset, BITMAPINFO* info, const uint8_t** bits,
             uint32_t* bitsSize)
{
    if (!data || size < 12)
        return false;
    const uint32_t headerSize = U32(data);
    BITMAPINFOHEADER& h = info->bmiHeader;
    h = BITMAPINFOHEADER{};
    uint32_t colourBytes = 4;
    if (headerSize == 12) {
        h.biWidth = U16(data + 4);
        h.biHeight = int16_t(U16(data + 6));
        h.biPlanes = U16(data + 8);
        h.biBitCount = U16(data + 10);
        // The 12-byte core header is followed by 3-byte colours, the 40-byte one by 4-byte
        // colours.
        colourBytes = 3;
    } else if (headerSize >= 40 && headerSize <= size) {
        h.biWidth = LONG(U32(data + 4));
        h.biHeight = LONG(U32(data + 8));
        h.biPlanes = U16(data + 12);
        h.biBitCount = U16(data + 14);
        h.biCompression = U32(data + 16);
        h.biSizeImage = U32(data + 20);
        h.biClrUsed = U32(data + 32);
    } else {
        return false;
    }
    const uint16_t bc = h.biBitCount;
    // These limits also keep the size sums below within 32 bits: 8192 rows of 8192 pixels at 24
    // bits need 201,326,592 bytes. A negative height, meaning rows stored top-down, is accepted.
    if (h.biWidth <= 0 || h.biWidth > 8192 || h.biHeight == 0 || h.biHeight > 8192 || h.biHeight < -8192)
        return false;
    if (h.biPlanes != 1 || (bc != 1 && bc != 4 && bc != 8 && bc != 24) || h.biCompression != BI_RGB)
        return false;
    // A zero count means the full table for the depth, so 16 entries at 4 bits; 24-bit images get
    // none.
    uint32_t colours = bc <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bc)) : 0;
    if (colours > 256)
        return false;
    const uint32_t tableStart = headerSize;
    if (tableStart + colours * colourBytes > size)
        return false;
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* c = data + tableStart + i * colourBytes;
        info->bmiColors[i] = RGBQUAD{c[0], c[1], c[2], 0};
    }
    // Whichever header was read, the caller gets a 40-byte one with the real colour count, so the
    // bitmap calls need to know one layout only.
    h.biSize = 40;
    h.biClrUsed = colours;
    const uint32_t offset = bitsOffset ? bitsOffset : tableStart + colours * colourBytes;
    const uint32_t rows = uint32_t(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    const uint32_t need = RowBytes(h.biWidth, bc) * rows;
    // Comparing offset first keeps size - offset from wrapping below zero.
    if (offset > size || size - offset < need)
        return false;
    h.biSizeImage = need;
    *bits = data + offset;
    *bitsSize = need;
    return true;
}

namespace {

struct IconRecord {
    const FileResource* resource = nullptr;
    HBITMAP colour = 0;
    HBITMAP mask = 0;
    int16_t width = 0;
    int16_t height = 0;
};

std::map<HICON, IconRecord>& Icons()
{
    static std::map<HICON, IconRecord> icons;
    return icons;
}

// CBM_INIT fills the bitmap from bits during the call, which lets LoadIcon pass pointers into a
// buffer that ends with it.
HBITMAP MakeBitmap(const BITMAPINFO& info, const uint8_t* bits)
{
    const HDC screen = GetDC(0);
    const HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS);
    if (screen)
        ReleaseDC(0, screen);
    return bitmap;
}

}  // namespace

}  // namespace win::user

namespace win {

using namespace user;

HBITMAP LoadBitmap(HINSTANCE, const char* name)
{
    if (!name)
        return 0;
    const FileResource* r = FindFileResource(RT_BITMAP, ResourceNameOf(name));
    if (!r || !r->data || r->size < 14 + 12 || r->data[0] != 'B' || r->data[1] != 'M')
        return 0;
    // This offset counts from the start of the file, ReadDib's from the header behind the 14-byte
    // file header. For a two-colour image 62 becomes 48, which is 40 + 2 * 4. The minimum of 26
    // also keeps the difference from being 0, which ReadDib would take as "right after the table".
    const uint32_t offBits = U32(r->data + 10);
    if (offBits < 14 + 12)
        return 0;
    BITMAPINFO info;
    const uint8_t* bits = nullptr;
    uint32_t bitsSize = 0;
    if (!ReadDib(r->data + 14, r->size - 14, offBits - 14, &info, &bits, &bitsSize))
        return 0;
    return MakeBitmap(info, bits);
}

HICON LoadIcon(HINSTANCE, const char* name)
{
    if (!name)
        return 0;
    const FileResource* r = FindFileResource(RT_ICON, ResourceNameOf(name));
    if (!r || !r->data || r->size < 6 + 16)
        return 0;
    // One resource has one handle, however often it is loaded.
    for (const auto& [handle, icon] : Icons())
        if (icon.resource == r)
            return handle;
    const uint8_t* d = r->data;
    if (U16(d) != 0 || U16(d + 2) != 1 || U16(d + 4) == 0)
        return 0;
    // The first image of the directory: the one made for the screens of the time.
    const uint32_t bytes = U32(d + 6 + 8);
    const uint32_t offset = U32(d + 6 + 12);
    if (offset > r->size || bytes > r->size - offset)
        return 0;
    BITMAPINFO info;
    const uint8_t* xorBits = nullptr;
    uint32_t xorSize = 0;
    // The image's header counts the mask's rows in its height.
    const uint8_t* image = d + offset;
    if (bytes < 40)
        return 0;
    if (U32(image) != 40)
        return 0;
    const LONG fullHeight = LONG(U32(image + 8));
    if (fullHeight <= 1 || fullHeight % 2 || fullHeight > 16384)
        return 0;
    // The height has to be halved before ReadDib sees it, so the image is copied rather than
    // changed in the resource. A 32 by 32 icon states 64, and the copy gets 32.
    std::vector<uint8_t> header(image, image + bytes);
    const uint32_t half = uint32_t(fullHeight / 2);
    header[8] = uint8_t(half);
    header[9] = uint8_t(half >> 8);
    header[10] = header[11] = 0;
    if (!ReadDib(header.data(), uint32_t(header.size()), 0, &info, &xorBits, &xorSize))
        return 0;
    // The mask follows the colour pixels directly. For 32 by 32 at 4 bits that is 40 + 64 + 512 =
    // 616, with 4 * 32 = 128 mask bytes after it.
    const uint32_t maskOffset = uint32_t(xorBits - header.data()) + xorSize;
    const int32_t width = info.bmiHeader.biWidth;
    const uint32_t maskRow = ((uint32_t(width) + 31) / 32) * 4;
    if (maskOffset > header.size() || header.size() - maskOffset < maskRow * half)
        return 0;
    BITMAPINFO maskInfo;
    maskInfo.bmiHeader.biWidth = width;
    maskInfo.bmiHeader.biHeight = LONG(half);
    maskInfo.bmiHeader.biBitCount = 1;
    maskInfo.bmiHeader.biClrUsed = 2;
    maskInfo.bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    maskInfo.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    IconRecord icon;
    icon.resource = r;
    icon.colour = MakeBitmap(info, xorBits);
    icon.mask = MakeBitmap(maskInfo, header.data() + maskOffset);
    icon.width = int16_t(width);
    icon.height = int16_t(half);
    if (!icon.colour || !icon.mask) {
        if (icon.colour)
            DeleteObject(icon.colour);
        if (icon.mask)
            DeleteObject(icon.mask);
        return 0;
    }
    // Destroyed icons leave gaps, so the count alone may name a handle in use. With 0x3001 and
    // 0x3002 left, the search starts at 0x3002 and settles on 0x3003.
    HICON handle = HICON(0x3000 + Icons().size());
    while (Icons().count(handle))
        handle = HICON(handle + 1);
    Icons()[handle] = icon;
    return handle;
}

// There is no reference count: the handle ends for everyone who loaded the same resource.
BOOL DestroyIcon(HICON icon)
{
    auto it = Icons().find(icon);
    if (it == Icons().end())
        return FALSE;
    DeleteObject(it->second.colour);
    DeleteObject(it->second.mask);
    Icons().erase(it);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int16_t x, int16_t y, HICON icon)
{
    auto it = Icons().find(icon);
    if (it == Icons().end() || !dc)
        return FALSE;
    const IconRecord& r = it->second;
    const HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return FALSE;
    const HGDIOBJ old = SelectObject(memory, r.mask);
    // White mask pixels keep the background and black ones clear it to 0. The XOR that follows
    // puts the colours into the cleared places, so this order matters.
    BitBlt(dc, x, y, r.width, r.height, memory, 0, 0, SRCAND);
    SelectObject(memory, r.colour);
    BitBlt(dc, x, y, r.width, r.height, memory, 0, 0, SRCINVERT);
    SelectObject(memory, old);
    DeleteDC(memory);
    return TRUE;
}

}  // namespace win
