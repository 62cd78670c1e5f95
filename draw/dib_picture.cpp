#include "draw/dib_picture.h"

#include <algorithm>
#include <optional>

#include "core/disk_file.h"
#include "core/res_message.h"
#include "core/string.h"
#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"

namespace {

// A file may hold its headers and table besides the largest image.
constexpr uint64_t kDibFileLimit = kDibMaxImageBytes + 64 * 1024;

}  // namespace

bool ReadPictureFileBytes(const char* path, uint64_t limit, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    DiskFile file(path);
    if (file.Open(kFileReadDenyNone) != 0)
        return false;
    const uint32_t size = file.GetSize();
    bool good = size <= limit;
    if (good && size > 0) {
        bytes.resize(size);
        uint32_t got = 0;
        good = file.Read(bytes.data(), size, got) == 0 && got == size;
    }
    (void)file.Close();  // only read
    if (!good)
        bytes.clear();
    return good;
}

namespace {

// The header block, colour table and pixel rows of the image in a file's bytes; none when
// its header is damaged. held is set to the bytes of image data the file holds; the rest of
// the image stays zero. Plain rows take only their rows' bytes: a declared image size may
// run far past them (a few bytes of file can declare megabytes), and nothing reads there.
std::optional<std::vector<uint8_t>> WholeDibFromBytes(const std::vector<uint8_t>& file, size_t& held)
{
    held = 0;
    DibSource source{file.data(), file.size(), 0};
    std::optional<DibHeaderBlock> block = ReadDibHeader(source);
    if (!block)
        return std::nullopt;
    DibHeader h;
    DibInfo(*block, h);
    const size_t headerBytes = block->size();
    const size_t imageBytes = h.compression == 0 ? size_t(DibRowBytes(h)) : size_t(h.sizeImage);
    block->resize(headerBytes + imageBytes, 0);
    if (source.position < file.size()) {
        held = std::min<size_t>(imageBytes, file.size() - source.position);
        std::copy_n(file.data() + source.position, held, block->data() + headerBytes);
    }
    return block;
}

}  // namespace

DibPicture::DibPicture(const String& fileName)
{
    // The file is read once: the header and the rows come from the same bytes.
    std::vector<uint8_t> file;
    if (LoadHeader(fileName, file) && image_.empty()) {
        size_t held = 0;
        std::optional<std::vector<uint8_t>> whole = WholeDibFromBytes(file, held);
        if (whole)
            image_ = std::move(*whole);
        else
            Report(kCannotOpenFileId, fileName.Text());
    }
}

DibPicture::~DibPicture() { Free(); }

void DibPicture::Report(uint16_t id, const char* argument)
{
    error_ = id;
    if (argument)
        ShowErrorArg(id, argument);
    else
        ShowError(id);
}

bool DibPicture::LoadHeader(const String& fileName, std::vector<uint8_t>& file)
{
    if (!ReadPictureFileBytes(fileName.Text(), kDibFileLimit, file)) {
        Report(kCannotOpenFileId, fileName.Text());
        return false;
    }
    DibSource source{file.data(), file.size(), 0};
    std::optional<DibHeaderBlock> block = ReadDibHeader(source);
    if (!block) {
        Report(kCannotOpenFileId, fileName.Text());
        return false;
    }
    header_ = std::move(*block);
    palette_ = PaletteFromDibHeader(header_);
    if (!palette_) {
        Report(kCreatePaletteFailedId);
        Free();
        return false;
    }
    DibHeader h;
    DibInfo(header_, h);
    hasColorTable_ = h.bitCount != 24;
    loaded_ = true;
    if (h.compression != 0) {
        // Run data that breaks off inside a run cannot be decoded: the image is refused.
        size_t held = 0;
        std::optional<std::vector<uint8_t>> whole = WholeDibFromBytes(file, held);
        if (whole && !DibRunsComplete(h, whole->data() + header_.size(), held))
            whole.reset();
        if (!whole) {
            Report(kCouldNotLoadRleId);
            Free();
            return false;
        }
        image_ = std::move(*whole);
    }
    return true;
}

bool DibPicture::Draw(Window& window, win::POINT first, win::POINT second, win::HDC dc)
{
    if (!loaded_ || image_.empty())
        return false;
    DibHeader h;
    DibInfo(image_, h);
    const uint8_t* bits = image_.data() + header_.size();
    // The context given, else the one the window draws on now, else one got for the drawing.
    win::HDC target = dc ? dc : window.CurrentDC();
    const bool obtained = target == 0;
    if (obtained)
        target = win::GetDC(window.Handle());
    // The drawer reads the header and colour table as the packed bytes they are.
    const auto* info = reinterpret_cast<const win::BITMAPINFO*>(image_.data());
    const int16_t drawn = target ? win::StretchDIBits(target, first.x, first.y, int16_t(second.x - first.x),
                                                      int16_t(second.y - first.y), 0, 0, int16_t(h.width),
                                                      int16_t(h.height), bits, info, win::DIB_RGB_COLORS, win::SRCCOPY)
                                 : 0;
    if (obtained && target)
        win::ReleaseDC(window.Handle(), target);
    if (drawn == 0) {
        Report(kUnableToDrawBitmapId);
        return false;
    }
    return true;
}

void DibPicture::Free()
{
    if (palette_)
        win::DeleteObject(palette_);
    palette_ = 0;
    image_.clear();
    header_.clear();
    hasColorTable_ = false;
    loaded_ = false;
}
