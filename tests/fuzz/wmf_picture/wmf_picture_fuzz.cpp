// Draws bytes as a ".WMF" placeable metafile through DrawPictureFile, the way a view draws a
// picture the user named, then plays its records onto a metafile DC, the way a copied page
// records a picture: a damaged file must answer one of the player's messages, and what is
// recorded again must be a sound metafile.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/bmp_picture/picture_session.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr size_t kPlaceableHeaderBytes = 22;

uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// The placeable header's checksum is mended, so that the records behind it are reached; a
// wrong checksum is refused before any record is read.
void MendChecksum(std::vector<uint8_t>& bytes)
{
    if (bytes.size() < kPlaceableHeaderBytes || Word(bytes, 0) != 0xCDD7 || Word(bytes, 2) != 0x9AC6)
        return;
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= Word(bytes, i);
    bytes[20] = uint8_t(sum);
    bytes[21] = uint8_t(sum >> 8);
}

void Rerecord(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() <= kPlaceableHeaderBytes)
        return;
    const std::vector<uint8_t> records(bytes.begin() + long(kPlaceableHeaderBytes), bytes.end());
    const win::HMETAFILE played = win::MetaFileFromBytes(records);
    if (!played)
        return;
    const win::HDC recorder = win::CreateMetaFile(nullptr);
    win::PlayMetaFile(recorder, played);
    const win::HMETAFILE again = win::CloseMetaFile(recorder);
    win::DeleteMetaFile(played);
    if (!again)
        std::abort();  // a metafile DC always closes into a metafile
    const win::HMETAFILE reread = win::MetaFileFromBytes(win::MetaFileBytes(again));
    if (!reread)
        std::abort();  // what the recorder wrote must read back
    win::DeleteMetaFile(reread);
    win::DeleteMetaFile(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    MendChecksum(bytes);
    const PictureResult result = picturefuzz::PictureSession::Get().Draw("FUZZ.WMF", bytes.data(), bytes.size());
    if (result != 0 && result != kCannotOpenInputFileId && result != kNotPlaceableMetafileId &&
        result != kMetafilePlaybackFailedId)
        std::abort();  // a failure no message of the player names
    Rerecord(bytes);
    return 0;
}
