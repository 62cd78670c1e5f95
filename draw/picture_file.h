// Pictures from user files drawn scaled into a rectangle of a window: ".BMP" files as
// device-independent bitmaps, ".WMF" files as placeable metafiles.
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"

class String;
class Window;

inline constexpr uint16_t kBmpExtensionId = 6320;            // .BMP
inline constexpr uint16_t kWmfExtensionId = 6321;            // .WMF
inline constexpr uint16_t kCannotOpenInputFileId = 6418;     // Cannot open input file "%s".
inline constexpr uint16_t kNotPlaceableMetafileId = 6420;    // This file is not a placeable metafile.
inline constexpr uint16_t kMetafilePlaybackFailedId = 6421;  // Fails in playing back metafile.

// What drawing a picture file came to: 0 when it drew, else the string id of the message that
// reported why not. An extension that is neither ".BMP" nor ".WMF" draws nothing and gives 0.
using PictureResult = uint16_t;

// The corners are device coordinates of the window (top-down). dc is the device context to
// draw on, or 0 for the window's own.
PictureResult DrawPictureFile(Window& window, win::POINT first, win::POINT second, const String& fileName,
                              win::HDC dc = 0);

// Plays a placeable metafile file so that its bounding box fills the rectangle between the
// corners (device coordinates); the device context's mapping is as it was afterwards. The
// file is played from memory: no temporary file is made.
PictureResult DrawPlaceableMetafile(const String& fileName, Window& window, win::POINT first, win::POINT second,
                                    win::HDC dc = 0);
