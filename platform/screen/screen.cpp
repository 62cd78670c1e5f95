/*
 * Keeps the image that the windows draw on, reads it back as pixels or a PNG file, and picks the
 * kind of screen to run with. Screen owns one cairo surface; Resize swaps it for another and then
 * calls Resized so that a derived screen can follow. CreateScreen and CreateProgramScreen read the
 * same environment variables but part ways when no window can be opened: the first goes on in
 * memory, the second returns null with the reason.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>

#include "platform/screen/headless_screen.h"
#include "platform/screen/sdl_screen.h"

namespace win::screen {

Screen::Screen(int32_t width, int32_t height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))
{}

Screen::~Screen() { cairo_surface_destroy(surface_); }

uint32_t Screen::PixelAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    // Cairo may hold drawing back; the flush brings it into the memory that is read directly
    // below.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    uint32_t pixel = 0;
    // A pixel is one 32-bit word in the machine's byte order, and rows lie stride bytes apart. The
    // top byte of RGB24 is unused, so it is masked off before returning.
    std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
    return pixel & 0x00FFFFFF;
}

namespace {

// A screen is mostly flat colour and its rows repeat: each row told by the one above it and a
// light deflate write a frame in about a fourth of the time that trying every filter at the
// default level takes, for a file less than twice as large. The pixels are the same.
constexpr int kPngCompressionLevel = 3;

// Frees the libpng structures and closes the file on the ways out of SaveAsPng, the early returns
// included.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    ~PngWriter()
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file)
            std::fclose(file);
    }
};

}  // namespace

bool Screen::SaveAsPng(const std::string& path) const
{
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    if (!data)
        return false;
    PngWriter out;
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!out.png || !(out.info = png_create_info_struct(out.png)))
        return false;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file)
        return false;
    std::vector<png_byte> row(std::size_t(width_) * 3);
    // libpng reports its errors by a long jump back here; nothing that needs unwinding is made
    // after this point.
    if (setjmp(png_jmpbuf(out.png)))
        return false;
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, png_uint_32(width_), png_uint_32(height_), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(out.png, kPngCompressionLevel);
    png_set_filter(out.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(out.png, out.info);
    for (int32_t y = 0; y < height_; ++y) {
        const unsigned char* source = data + std::ptrdiff_t(y) * stride;
        for (int32_t x = 0; x < width_; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, source + std::ptrdiff_t(x) * 4, sizeof pixel);
            // Shifting the word works in either byte order: 0x00123456 is stored as 0x12, 0x34,
            // 0x56.
            row[std::size_t(x) * 3] = png_byte(pixel >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(pixel >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(pixel);
        }
        png_write_row(out.png, row.data());
    }
    png_write_end(out.png, nullptr);
    // Buffered bytes can still fail to reach the file here, so both the flush and the close decide
    // the result. The pointer is then cleared, or PngWriter would close the file a second time.
    const bool written = std::fflush(out.file) == 0 && !std::ferror(out.file);
    const bool closed = std::fclose(out.file) == 0;
    out.file = nullptr;
    return written && closed;
}

bool Screen::Resize(int32_t width, int32_t height)
{
    // Clamped before the comparison: asking a 640x480 screen for 100x100 changes nothing and
    // returns false.
    width = std::clamp(width, kMinWidth, kMaxSide);
    height = std::clamp(height, kMinHeight, kMaxSide);
    if (width == width_ && height == height_)
        return false;
    // A new cairo image starts out black and the old one is painted at its top left corner, so
    // added space stays black and what no longer fits is cut off.
    cairo_surface_t* grown = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(grown);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
    surface_ = grown;
    width_ = width;
    height_ = height;
    // Called last, so an override already sees the new surface and size.
    Resized();
    return true;
}

// For "800x600" the first strtol stops at the x with 800 and the second must end at the terminator
// with 600; "800x" fails. The outputs are written only after all checks, so callers can fill in
// defaults beforehand.
bool ParseScreenSize(const char* text, int32_t* width, int32_t* height)
{
    if (!text)
        return false;
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0')
        return false;
    if (w < Screen::kMinWidth || h < Screen::kMinHeight || w > Screen::kMaxSide || h > Screen::kMaxSide)
        return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

namespace {

bool HeadlessAskedFor()
{
    const char* choice = std::getenv("KW6_SCREEN");
    return choice != nullptr && std::strcmp(choice, "headless") == 0;
}

const char* DisplayName()
{
    const char* x = std::getenv("DISPLAY");
    if (x && *x)
        return x;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? wayland : nullptr;
}

}  // namespace

std::unique_ptr<Screen> CreateScreen(int32_t width, int32_t height)
{
    // The result is not needed: when the variable is missing or malformed, the size passed in
    // stays.
    ParseScreenSize(std::getenv("KW6_SCREEN_SIZE"), &width, &height);
    if (!HeadlessAskedFor() && DisplayName()) {
        if (auto real = SdlScreen::Open(width, height))
            return real;
    }
    return std::make_unique<HeadlessScreen>(width, height);
}

std::unique_ptr<Screen> CreateProgramScreen(std::string* problem)
{
    int32_t width = Screen::kDefaultWidth;
    int32_t height = Screen::kDefaultHeight;
    ParseScreenSize(std::getenv("KW6_SCREEN_SIZE"), &width, &height);
    if (HeadlessAskedFor())
        return std::make_unique<HeadlessScreen>(width, height);
    const char* display = DisplayName();
    if (!display) {
        if (problem)
            *problem = "no display to open a window on (DISPLAY is not set); --headless draws on the in-memory "
                       "screen instead";
        return nullptr;
    }
    std::string why;
    if (auto real = SdlScreen::Open(width, height, &why))
        return real;
    if (problem)
        *problem = std::string("cannot open a window on display ") + display + ": " + why;
    return nullptr;
}

}  // namespace win::screen
