/*
 * Draws one line of text clipped to a rectangle and aligned in it. PlaceTextInRect is pure
 * arithmetic: it works in 32 bits, then clamps the results to 16-bit device coordinates.
 * DrawTextInRect picks the device context, measures the font, asks for the placement and draws.
 * Whether the caller passed a context decides the direction of y, the font and colour used, and
 * what is restored.
 */
#include "draw/text_in_rect.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace {

constexpr int32_t kCoordinateLimit = 32767;

// The range is symmetric, -32767 to 32767, so a result can be negated without overflowing 16 bits.
int16_t Clamp(int32_t value) { return int16_t(std::clamp<int32_t>(value, -kCoordinateLimit, kCoordinateLimit)); }

}  // namespace

TextInRectPlacement PlaceTextInRect(int16_t left, int16_t bottom, int16_t width, int16_t height, int16_t mHeight,
                                    int16_t horizontal, int16_t vertical, int32_t canvasHeight)
{
    const bool yDown = canvasHeight < 0;
    // Edges in the rectangle's own sense: the far edge is the top (y up) or its y-down mirror.
    const int32_t nearEdge = bottom;
    const int32_t farEdge = yDown ? int32_t(bottom) - height : int32_t(bottom) + height;
    // Limited before the centre is worked out: left 100 and width 32767 give 32767 instead of
    // 32867, and a centre of 16433.
    const int32_t right = std::min<int32_t>(int32_t(left) + width, kCoordinateLimit);

    TextInRectPlacement placement{};
    int32_t x = left;
    switch (horizontal) {
    case 1:
        x = right;
        placement.align = win::TA_RIGHT;
        break;
    case 2:
        x = (int32_t(left) + right) / 2;
        placement.align = win::TA_CENTER;
        break;
    default:
        placement.align = win::TA_LEFT;
        break;
    }
    int32_t y = nearEdge;
    switch (vertical) {
    case 0:
        y = farEdge;
        placement.align |= win::TA_TOP;
        break;
    case 2: {
        // Height 40 and an "M" of 16 give 12, so the text's bottom sits 12 inside the near edge.
        // An "M" taller than the rectangle makes this negative and moves the text out past that
        // edge.
        const int32_t half = (int32_t(height) - mHeight) / 2;  // rounds toward zero
        y = yDown ? nearEdge - half : nearEdge + half;
        placement.align |= win::TA_BOTTOM;
        break;
    }
    default:
        placement.align |= win::TA_BOTTOM;
        break;
    }

    // Into the device's top-down sense: the window's canvas is flipped, a passed context is not.
    auto device = [&](int32_t v) { return yDown ? v : canvasHeight - v; };
    // Flipping swaps which edge is smaller, so the two are sorted. With canvas height 300, bottom
    // 50 and height 40, the edges become 250 and 210, and the clip runs from 210 to 250.
    const int32_t top = std::min(device(nearEdge), device(farEdge));
    const int32_t bottomEdge = std::max(device(nearEdge), device(farEdge));
    placement.clip = win::RECT{Clamp(left), Clamp(top), Clamp(right), Clamp(bottomEdge)};
    placement.x = Clamp(x);
    placement.y = Clamp(device(y));
    return placement;
}

void DrawTextInRect(Window& window, const String& text, int16_t left, int16_t bottom, int16_t width, int16_t height,
                    int16_t horizontal, int16_t vertical, bool transparent, win::HDC dc)
{
    // The height of "M" in the window's current font places a vertically centred text.
    const int16_t mHeight = window.TextSize("M").Height();
    // Remembered now because dc is overwritten below, and the later steps still depend on who
    // supplied it.
    const bool ownContext = dc == 0;
    bool release = false;
    if (ownContext) {
        dc = window.CurrentDC();
        if (!dc) {
            dc = win::GetDC(window.Handle());
            // Only a context fetched here is released; the window's current one stays with the
            // window.
            release = dc != 0;
        }
    }
    if (!dc)
        return;

    // The window's own context draws in the window's font and text colour, as its other text does.
    win::HGDIOBJ oldFont = 0;
    win::COLORREF oldColor = 0;
    if (ownContext) {
        oldFont = win::SelectObject(dc, window.GetFont().Handle());
        oldColor = win::SetTextColor(dc, window.GetTextColor().ColorRef());
    }

    const TextInRectPlacement placement = PlaceTextInRect(left, bottom, width, height, mHeight, horizontal, vertical,
                                                          ownContext ? int32_t(window.CanvasHeight()) : -1);

    const win::UINT oldAlign = win::SetTextAlign(dc, placement.align);
    const int16_t oldMode = win::SetBkMode(dc, transparent ? win::TRANSPARENT : win::OPAQUE);
    const win::UINT options = transparent ? win::ETO_CLIPPED : (win::ETO_CLIPPED | win::ETO_OPAQUE);
    // A negative length counts as 0; opaque drawing still fills the rectangle then.
    win::ExtTextOut(dc, placement.x, placement.y, options, &placement.clip, text.Text(),
                    win::UINT(std::max<int16_t>(text.Length(), 0)), nullptr);

    // The old font and settings go back before the release, since the window's current context may
    // go on being used for other drawing.
    if (ownContext) {
        win::SetTextAlign(dc, oldAlign);
        win::SetBkMode(dc, oldMode);
        win::SetTextColor(dc, oldColor);
        if (oldFont)
            win::SelectObject(dc, oldFont);
    }
    if (release)
        win::ReleaseDC(window.Handle(), dc);
}
