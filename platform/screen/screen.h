// The virtual screen: one image that every window draws on, and where it is shown. The headless
// screen keeps it in memory (it can be saved as PNG); the SDL screen shows it in a real window,
// pixel for pixel, takes the window's size when the user resizes it, and turns the window's
// mouse and keyboard into input events.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen/input_event.h"

namespace win::screen {

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The shapes of the pointer that a screen can show.
enum class PointerShape : uint8_t {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeAll,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    Hidden
};

class Screen {
public:
    static constexpr int32_t kDefaultWidth = 1024;
    static constexpr int32_t kDefaultHeight = 768;
    static constexpr int32_t kDefaultDpi = 96;
    // The smallest screen the program supports, and the most 16-bit coordinates hold.
    static constexpr int32_t kMinWidth = 640;
    static constexpr int32_t kMinHeight = 480;
    static constexpr int32_t kMaxSide = 8192;

    Screen(int32_t width, int32_t height);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    cairo_surface_t* Surface() const { return surface_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Dpi() const { return kDefaultDpi; }

    // The colour of one pixel as 0x00RRGGBB (0 outside the screen).
    uint32_t PixelAt(int32_t x, int32_t y) const;
    bool SaveAsPng(const std::string& path) const;
    // A new image of the size (kept within the supported sizes), with what fits of the old one;
    // false when the size stays. A DC still drawing on the old image keeps it alive.
    bool Resize(int32_t width, int32_t height);

    // Something was drawn into rect: a real screen shows it at the next poll.
    virtual void Changed(const PixelRect& rect) { (void)rect; }
    // Hands pending input to sink, waiting up to waitMs for some; true when any was delivered.
    virtual bool PollInput(InputSink& sink, uint32_t waitMs) = 0;
    virtual void SetPointerShape(PointerShape shape) { (void)shape; }
    virtual bool IsHeadless() const = 0;

protected:
    // The image has a new size: a real screen shows it from now on.
    virtual void Resized() {}

private:
    int32_t width_;
    int32_t height_;
    cairo_surface_t* surface_;
};

// "WIDTHxHEIGHT" of at least 640x480 and at most 8192 on a side; false (and nothing changed) otherwise.
bool ParseScreenSize(const char* text, int32_t* width, int32_t* height);

// The headless screen unless a display is there and KW6_SCREEN is not "headless"; falls back to
// headless when no real window can be opened. KW6_SCREEN_SIZE ("800x600") overrides the size.
std::unique_ptr<Screen> CreateScreen(int32_t width = Screen::kDefaultWidth, int32_t height = Screen::kDefaultHeight);

// The screen a program run shows itself on: headless when KW6_SCREEN is "headless", else a real
// window of the default size (or KW6_SCREEN_SIZE). Null, with what went wrong in *problem, when
// no window can be opened: a program nobody can see must not run on unseen.
std::unique_ptr<Screen> CreateProgramScreen(std::string* problem);

}  // namespace win::screen
