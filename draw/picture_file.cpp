/*
 * Draws a picture file into a rectangle of a window, choosing the way by the file's extension.
 * DrawPictureFile hands bitmaps to DibPicture and metafiles to DrawPlaceableMetafile, which reads
 * the file into memory, checks its header and bounds, and plays it through a temporary mapping.
 * Each failure the metafile path finds is shown to the user there, and the message's id is
 * returned.
 */
#include "draw/picture_file.h"

#include <cstring>
#include <vector>

#include "core/dos_path.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/dib_picture.h"
#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr uint64_t kMetafileFileLimit = 64u * 1024u * 1024u;

bool ExtensionIs(const String& extension, uint16_t id)
{
    return strcasecmp(extension.Text(), LoadResText(id).c_str()) == 0;
}

// The extension of a file name with its dot, up to 4 characters, upper-cased.
std::string PictureExtension(const String& fileName)
{
    String dir, base, ext;
    SplitPath(fileName, dir, base, ext);
    std::string text = ext.Text();
    if (text.size() > 4)
        text.resize(4);
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

}  // namespace

PictureResult DrawPlaceableMetafile(const String& fileName, Window& window, win::POINT first, win::POINT second,
                                    win::HDC dc)
{
    std::vector<uint8_t> bytes;
    if (!ReadPictureFileBytes(fileName.Text(), kMetafileFileLimit, bytes)) {
        ShowErrorArg(kCannotOpenInputFileId, fileName.Text());
        return kCannotOpenInputFileId;
    }
    // The key is stored low byte first: D7 CD C6 9A reads as 0x9AC6CDD7. A file shorter than 4
    // bytes gives 0, which does not match.
    const uint32_t key = bytes.size() >= 4 ? uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                                 uint32_t(bytes[3]) << 24
                                           : 0;
    win::RECT bounds{};
    uint16_t unitsPerInch = 0;
    win::HMETAFILE metafile = 0;
    if (key == kPlaceableKey && bytes.size() >= kPlaceableHeaderBytes)
        metafile = win::PlaceableMetaFileFromBytes(bytes, &bounds, &unitsPerInch);
    // The extents are worked out in 32 bits because a box from -20000 to 20000 is 40000 wide, too
    // much for the int16_t passed to SetWindowExt; the test below turns it down. Negative extents
    // are allowed.
    const int32_t pictureWidth = int32_t(bounds.right) - bounds.left;
    const int32_t pictureHeight = int32_t(bounds.bottom) - bounds.top;
    // A picture without area cannot be mapped onto the rectangle.
    if (!metafile || pictureWidth == 0 || pictureHeight == 0 || pictureWidth > 32767 || pictureHeight > 32767 ||
        pictureWidth < -32767 || pictureHeight < -32767) {
        // The metafile may have loaded and only its bounds be unusable, so it still has to be
        // deleted.
        if (metafile)
            win::DeleteMetaFile(metafile);
        ShowError(kNotPlaceableMetafileId);
        return kNotPlaceableMetafileId;
    }
    // The context given, else the one the window draws on now, else one got for the drawing.
    win::HDC target = dc ? dc : window.CurrentDC();
    // Only a context got here is released below; one from the caller or the window stays theirs.
    const bool obtained = target == 0;
    if (obtained)
        target = win::GetDC(window.Handle());
    win::BOOL played = 0;
    if (target) {
        const int16_t saved = win::SaveDC(target);
        // The mode must be set before the extents, which GDI ignores in the fixed mapping modes.
        // With bounds from 0 to 1000 and corners at x 100 and 300, picture x 500 lands at 100 +
        // 500 * 200 / 1000 = 200. A second corner left of the first gives a negative extent and
        // mirrors the picture.
        win::SetMapMode(target, win::MM_ANISOTROPIC);
        win::SetWindowOrg(target, bounds.left, bounds.top);
        win::SetWindowExt(target, int16_t(pictureWidth), int16_t(pictureHeight));
        win::SetViewportOrg(target, first.x, first.y);
        win::SetViewportExt(target, int16_t(second.x - first.x), int16_t(second.y - first.y));
        played = win::PlayMetaFile(target, metafile);
        win::RestoreDC(target, saved);
        if (obtained)
            win::ReleaseDC(window.Handle(), target);
    }
    win::DeleteMetaFile(metafile);
    // Also reached with played still 0 when no device context could be had.
    if (!played) {
        ShowError(kMetafilePlaybackFailedId);
        return kMetafilePlaybackFailedId;
    }
    return 0;
}

PictureResult DrawPictureFile(Window& window, win::POINT first, win::POINT second, const String& fileName, win::HDC dc)
{
    const String extension(PictureExtension(fileName).c_str());
    if (ExtensionIs(extension, kBmpExtensionId)) {
        DibPicture picture(fileName);
        if (picture.Error() != 0)
            return picture.Error();
        return picture.Draw(window, first, second, dc) ? 0 : picture.Error();
    }
    if (ExtensionIs(extension, kWmfExtensionId))
        return DrawPlaceableMetafile(fileName, window, first, second, dc);
    return 0;
}
