// Pictures of the program's resources: bitmaps from BITMAP resources (.BMP files) and icons from
// ICON resources (.ICO files), with DrawIcon. A damaged or missing file loads as 0.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"

namespace win {

HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);
BOOL DestroyIcon(HICON icon);
// Draws the icon with its top-left at (x, y): the mask keeps the background where the icon is clear.
BOOL DrawIcon(HDC dc, int16_t x, int16_t y, HICON icon);

}  // namespace win

namespace win::user {

// Reads a device-independent bitmap held in memory (the BITMAPINFOHEADER or BITMAPCOREHEADER,
// the colour table, then the pixels at bitsOffset from the header's start, or right after the
// colour table when bitsOffset is 0). False when the data is short or makes no sense.
bool ReadDib(const uint8_t* data, uint32_t size, uint32_t bitsOffset, BITMAPINFO* info, const uint8_t** bits,
             uint32_t* bitsSize);

}  // namespace win::user
