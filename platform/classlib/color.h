// Color: a red, green, blue value as the drawing objects take it.
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"

// Keeps a colour as three separate bytes and converts it to and from the packed COLORREF that GDI
// takes, with red in the lowest byte. Being constexpr throughout, it can fill colour tables at
// compile time.
class Color {
public:
    constexpr Color() = default;
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue) : red_(red), green_(green), blue_(blue) {}
    static constexpr Color FromColorRef(win::COLORREF value)
    {
        // The top byte is dropped, so 0x020000FF becomes Color(255, 0, 0).
        return Color(uint8_t(value & 0xFF), uint8_t((value >> 8) & 0xFF), uint8_t((value >> 16) & 0xFF));
    }

    constexpr uint8_t Red() const { return red_; }
    constexpr uint8_t Green() const { return green_; }
    constexpr uint8_t Blue() const { return blue_; }
    constexpr win::COLORREF ColorRef() const
    {
        return win::COLORREF(red_) | (win::COLORREF(green_) << 8) | (win::COLORREF(blue_) << 16);
    }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Black() { return Color(0, 0, 0); }
    static constexpr Color White() { return Color(255, 255, 255); }

private:
    uint8_t red_ = 0;
    uint8_t green_ = 0;
    uint8_t blue_ = 0;
};
