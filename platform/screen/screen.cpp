#include "platform/screen/screen.h"

#include <cstdlib>
#include <cstring>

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
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    uint32_t pixel = 0;
    std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
    return pixel & 0x00FFFFFF;
}

bool Screen::SaveAsPng(const std::string& path) const
{
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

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
    // At least the smallest screen the program supports; at most what 16-bit coordinates hold.
    if (w < 640 || h < 480 || w > 8192 || h > 8192)
        return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

std::unique_ptr<Screen> CreateScreen(int32_t width, int32_t height)
{
    ParseScreenSize(std::getenv("KW6_SCREEN_SIZE"), &width, &height);
    const char* choice = std::getenv("KW6_SCREEN");
    const bool wantHeadless = choice != nullptr && std::strcmp(choice, "headless") == 0;
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!wantHeadless && haveDisplay) {
        if (auto real = SdlScreen::Open(width, height))
            return real;
    }
    return std::make_unique<HeadlessScreen>(width, height);
}

}  // namespace win::screen
