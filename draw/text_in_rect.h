// DrawTextInRect: a text drawn clipped to a rectangle and aligned in it, on a window's own
// device context (canvas coordinates, y up) or on a device context the caller passes (a
// metafile being recorded: y grows downwards).
#pragma once

#include <cstdint>

#include "core/string.h"
#include "platform/classlib/window.h"
#include "platform/kernel/win_types.h"

// The clip rectangle and the reference point that DrawTextInRect draws with, in the
// coordinates of the device context drawn on (window coordinates, y down, when the window's own
// context is used).
struct TextInRectPlacement {
    win::RECT clip;
    int16_t x;
    int16_t y;
    win::UINT align;  // TA_ flags
};

// Where a text goes: the rectangle of (left, bottom) and size, the height of "M" in the font,
// the alignments (0 left, 1 right, 2 centre; 0 top, 1 bottom, 2 centre). canvasHeight is the
// window's canvas height when the window's own context is used (y up is flipped), or -1 when
// the caller's context is drawn on as it is (y down).
TextInRectPlacement PlaceTextInRect(int16_t left, int16_t bottom, int16_t width, int16_t height, int16_t mHeight,
                                    int16_t horizontal, int16_t vertical, int32_t canvasHeight);

// Draws the String's text (its length; no terminator is looked for) in the rectangle. Opaque
// text fills the rectangle with the background colour first. On the window's own context the
// text alignment and background mode are put back afterwards; a passed context keeps them.
void DrawTextInRect(Window& window, const String& text, int16_t left, int16_t bottom, int16_t width, int16_t height,
                    int16_t horizontal, int16_t vertical, bool transparent, win::HDC dc = 0);
