// A ".BMP" picture: a device-independent bitmap read from a file and stretched into a
// rectangle of a window. Every failure is reported once with its message and remembered as
// the picture's error (the message's string id), so callers and tests can tell a picture that
// drew from one that could not.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/dib_header.h"
#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

class String;
class Window;

inline constexpr uint16_t kCannotOpenFileId = 4308;       // Cannot open file "%s".
inline constexpr uint16_t kCreatePaletteFailedId = 4309;  // CreatePalette() Failed
inline constexpr uint16_t kCouldNotLoadRleId = 4310;      // Could not load RLE!
inline constexpr uint16_t kUnableToDrawBitmapId = 4312;   // Unable to draw bitmap file

// The bytes of a file named by a DOS path, at most limit of them; false when it cannot be
// opened or read, or is larger than the limit.
bool ReadPictureFileBytes(const char* path, uint64_t limit, std::vector<uint8_t>& bytes);

class DibPicture {
public:
    explicit DibPicture(const String& fileName);
    ~DibPicture();
    DibPicture(const DibPicture&) = delete;
    DibPicture& operator=(const DibPicture&) = delete;

    // Reads the file's bytes into file and takes its header, colour table and (for run-length
    // data) its image from them; false, with the error reported, when it cannot.
    bool LoadHeader(const String& fileName, std::vector<uint8_t>& file);
    // Stretches the whole image to the rectangle between the corners (device coordinates of
    // the window, top-down); dc is the device context to draw on, or 0 for the window's.
    // False when nothing was drawn.
    bool Draw(Window& window, win::POINT first, win::POINT second, win::HDC dc = 0);
    void Free();

    bool IsLoaded() const { return loaded_; }
    bool HasColorTable() const { return hasColorTable_; }
    bool HasImage() const { return !image_.empty(); }
    win::HPALETTE Palette() const { return palette_; }
    const DibHeaderBlock& HeaderBlock() const { return header_; }
    // The string id of the message of the last failure, 0 when there was none.
    uint16_t Error() const { return error_; }

private:
    void Report(uint16_t id, const char* argument = nullptr);

    bool hasColorTable_ = false;
    bool loaded_ = false;
    win::HPALETTE palette_ = 0;
    std::vector<uint8_t> image_;
    DibHeaderBlock header_;
    uint16_t error_ = 0;
};
