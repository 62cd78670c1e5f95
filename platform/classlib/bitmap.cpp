/*
 * Wraps the system's bitmaps, icons and cursors, made from resources, a size or the bytes of a BMP
 * image. Reading an image checks its headers, colour table and pixel range in turn, and returns an
 * empty Bitmap at the first failure. Only then is a device bitmap created and passed to Adopt,
 * which sized bitmaps use too.
 */
#include "platform/classlib/bitmap.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/resource_tables.h"
#include "platform/kernel/resources.h"
#include "platform/user/resource_pictures.h"
#include "platform/user/user.h"

#include <cstring>

namespace {

// Assembling values byte by byte reads little-endian fields at any alignment, whatever the host's
// byte order.
uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t DWord(const uint8_t* p) { return uint32_t(Word(p)) | (uint32_t(Word(p + 2)) << 16); }

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

}  // namespace

Bitmap::Bitmap(uint16_t resourceId) : Bitmap(win::LoadBitmap(0, win::MAKEINTRESOURCE(resourceId)), true) {}

Bitmap::Bitmap(Dimension size)
{
    if (size.Width() <= 0 || size.Height() <= 0)
        return;
    const win::HDC screen = win::GetDC(0);
    // Without a screen context to match, the bitmap gets one plane of 32 bits per pixel.
    const win::HBITMAP handle = screen ? win::CreateCompatibleBitmap(screen, size.Width(), size.Height())
                                       : win::CreateBitmap(size.Width(), size.Height(), 1, 32, nullptr);
    if (screen)
        win::ReleaseDC(0, screen);
    *this = Adopt(handle);
}

// A ".BMP" image: the file header ("BM", size, offset of the bits), a BITMAPINFOHEADER and its
// colour table, then the rows. Every field is read and checked against the image's size, so a
// damaged picture gives an invalid bitmap rather than a read past its end.
Bitmap Bitmap::FromFileBytes(const uint8_t* data, uint32_t size)
{
    if (!data || size < kFileHeaderBytes + kInfoHeaderBytes || data[0] != 'B' || data[1] != 'M')
        return Bitmap();
    const uint32_t bitsOffset = DWord(data + 10);
    const uint8_t* h = data + kFileHeaderBytes;
    // The file may carry a longer header than the 40 bytes read here; the colour table follows
    // it in the file, but in the BITMAPINFO built below it follows the 40 bytes themselves, so
    // the header passed on says 40 whatever the file said.
    const uint32_t fileHeaderBytes = DWord(h);
    // The first check guarantees at least 54 bytes, so this subtraction can't wrap.
    if (fileHeaderBytes < kInfoHeaderBytes || fileHeaderBytes > size - kFileHeaderBytes)
        return Bitmap();
    win::BITMAPINFO info;
    info.bmiHeader.biSize = kInfoHeaderBytes;
    info.bmiHeader.biWidth = win::LONG(DWord(h + 4));
    info.bmiHeader.biHeight = win::LONG(DWord(h + 8));
    info.bmiHeader.biPlanes = Word(h + 12);
    info.bmiHeader.biBitCount = Word(h + 14);
    info.bmiHeader.biCompression = DWord(h + 16);
    info.bmiHeader.biSizeImage = DWord(h + 20);
    info.bmiHeader.biXPelsPerMeter = win::LONG(DWord(h + 24));
    info.bmiHeader.biYPelsPerMeter = win::LONG(DWord(h + 28));
    info.bmiHeader.biClrUsed = DWord(h + 32);
    info.bmiHeader.biClrImportant = DWord(h + 36);
    const win::BITMAPINFOHEADER& header = info.bmiHeader;
    // A negative height marks rows stored top-down, so only its magnitude is limited. The limit
    // also keeps the negation for the row count from overflowing.
    if (header.biWidth <= 0 || header.biWidth > 0x7FFF || header.biHeight == 0 || header.biHeight > 0x7FFF ||
        header.biHeight < -0x7FFF)
        return Bitmap();
    uint32_t colours = header.biClrUsed;
    // A zero count means a full palette for the depth: 4 bits per pixel give 16 entries, or 64
    // bytes of table.
    if (colours == 0 && header.biBitCount <= 8)
        colours = 1u << header.biBitCount;
    if (colours > 256)
        return Bitmap();
    const uint32_t tableOffset = kFileHeaderBytes + fileHeaderBytes;
    if (tableOffset + colours * 4 > size)
        return Bitmap();
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* q = data + tableOffset + i * 4;
        info.bmiColors[i].rgbBlue = q[0];
        info.bmiColors[i].rgbGreen = q[1];
        info.bmiColors[i].rgbRed = q[2];
    }
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits make 120 bits, rounded up to 4
    // units, so 16 bytes. The 64-bit type keeps large products from wrapping.
    const uint64_t stride = (uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const uint64_t rows = uint64_t(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    // Compressed rows have no fixed length, so the size stated in the header is used instead.
    const uint64_t needed = header.biCompression ? header.biSizeImage : stride * rows;
    // The offset is tested first because size minus offset would wrap if the offset were larger,
    // letting an oversized image through.
    if (header.biBitCount == 0 || bitsOffset > size || needed > size - bitsOffset)
        return Bitmap();
    const win::HDC screen = win::GetDC(0);
    // CBM_INIT copies the pixels into the new bitmap, so the caller's data need not outlive this
    // call.
    const win::HBITMAP handle =
        win::CreateDIBitmap(screen, &info.bmiHeader, win::CBM_INIT, data + bitsOffset, &info, win::DIB_RGB_COLORS);
    if (screen)
        win::ReleaseDC(0, screen);
    return Adopt(handle);
}

Bitmap Bitmap::Adopt(win::HBITMAP handle) { return Bitmap(handle, true); }

Dimension Bitmap::Size() const
{
    win::BITMAP info;
    if (!isValid() || win::GetObject(Handle(), int16_t(sizeof(info)), &info) == 0)
        return Dimension();
    return Dimension(info.bmWidth, info.bmHeight);
}

Icon::Icon(uint16_t resourceId) : id_(resourceId), handle_(win::LoadIcon(0, win::MAKEINTRESOURCE(resourceId))) {}

Icon::~Icon()
{
    if (handle_)
        win::DestroyIcon(handle_);
}

Pointer::Pointer(Shape shape)
{
    static constexpr win::UINT kIds[] = {win::IDC_ARROW,   win::IDC_IBEAM, win::IDC_WAIT,     win::IDC_CROSS,
                                         win::IDC_UPARROW, win::IDC_SIZE,  win::IDC_SIZENWSE, win::IDC_SIZENESW,
                                         win::IDC_SIZEWE,  win::IDC_SIZENS};
    // The shape's value indexes the table, so the entries must keep the order of the Shape
    // enumerators. A value beyond SizeNS falls back to the arrow.
    handle_ = win::LoadCursor(0, kIds[shape <= SizeNS ? shape : Arrow]);
}

Pointer Pointer::FromResource(uint16_t resourceId)
{
    Pointer pointer{Empty{}};
    // The non-zero instance asks for a cursor from the program's resources; the shape constructor
    // passes zero for the system's predefined ones.
    pointer.handle_ = win::LoadCursor(win::HINSTANCE(1), resourceId);
    return pointer;
}
