// Metafiles: recording DCs, metafile objects, playback, and the placeable ".WMF" file form.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_player.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/global_memory.h"

namespace win {

using namespace gdi;

namespace {

// Records drawing calls into metafile objects, plays them back, and moves their bytes between
// handles, global memory blocks and disk. CreateMetaFile gives out a DC with a recorder,
// CloseMetaFile turns the recording into a table entry, and PlayMetaFile runs a copy of the bytes
// through a player. Bytes from a file or memory block get a handle through MetaFileFromBytes,
// which refuses what ValidMetafile rejects. The placeable form puts a 22-byte header with bounds,
// scale and checksum in front of the same bytes.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

HMETAFILE AddMetafile(std::vector<uint8_t> bytes)
{
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Metafile;
    o->metafile = std::move(bytes);
    return ObjectTable::Instance().Add(std::move(o));
}

// The result points into the table's own object, so it must not be used once that metafile is
// deleted.
const std::vector<uint8_t>* BytesOf(HMETAFILE h)
{
    GdiObject* o = ObjOf(h, ObjectKind::Metafile);
    return o ? &o->metafile : nullptr;
}

// The program names files by DOS paths.
std::string HostPath(const char* dosPath)
{
    std::string host;
    // An empty string is the one failure sign for callers: a null or empty name and a path that
    // cannot be converted look the same.
    if (!dosPath || !*dosPath || DosPathToHostPath(dosPath, host) != 0)
        return std::string();
    return host;
}

bool ReadFile(const char* dosPath, std::vector<uint8_t>& out)
{
    const std::string path = HostPath(dosPath);
    if (path.empty())
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        out.insert(out.end(), buf, buf + n);
        // The check follows the append, so a file of exactly 64 MiB passes and a longer one is
        // given up after at most one extra buffer.
        if (out.size() > (size_t(64) << 20)) {  // far beyond any picture the program makes
            std::fclose(f);
            return false;
        }
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so a
    // half-read file is not taken for a whole one.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Writes beside the file, syncs, then renames over it; a failure leaves the old file alone.
bool WriteFileSafely(const char* dosPath, const std::vector<uint8_t>& bytes)
{
    const std::string path = HostPath(dosPath);
    if (path.empty())
        return false;
    // The temporary file sits in the same directory, because rename can replace a file only within
    // one file system.
    const std::string temp = path + ".new~";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from what has been written. A
        // call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // The data is synced before the rename, so the real name does not come to stand for contents
    // that have not reached the disk.
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// A disk metafile differs from one in memory only in the header's first word.
std::vector<uint8_t> AsType(std::vector<uint8_t> bytes, uint16_t type)
{
    // The type word is stored low byte first and its high byte is always set to 0, so only types
    // below 256 fit. Input too short to hold the word comes back unchanged.
    if (bytes.size() >= 2) {
        bytes[0] = uint8_t(type);
        bytes[1] = 0;
    }
    return bytes;
}

// Low byte first, whatever the host's byte order: 0x1234 is appended as 0x34, 0x12.
void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// There is no bounds check: the caller must make sure that at + 1 is inside the vector.
uint16_t Get16(const std::vector<uint8_t>& v, size_t at) { return uint16_t(v[at] | v[at + 1] << 8); }

}  // namespace

HDC CreateMetaFile(const char* fileName)
{
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Kind::Metafile);
    dc->recorder = std::make_unique<MetafileRecorder>();
    // The path is only remembered here; the file is first written in CloseMetaFile.
    if (fileName && *fileName)
        dc->metafilePath = fileName;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Dc;
    o->dc = std::move(dc);
    return ObjectTable::Instance().Add(std::move(o));
}

HMETAFILE CloseMetaFile(HDC handle)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || !dc->recorder)
        return 0;
    // The bytes and the path are taken out before DeleteDC, after which dc must not be used.
    std::vector<uint8_t> bytes = dc->recorder->Finish();
    const std::string path = dc->metafilePath;
    DeleteDC(handle);
    if (!path.empty()) {
        bytes = AsType(std::move(bytes), 2);
        // When the write fails the recording is lost, as its DC is already gone and no metafile
        // object is made.
        if (!WriteFileSafely(path.c_str(), bytes))
            return 0;
    }
    return AddMetafile(std::move(bytes));
}

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile)
{
    const std::vector<uint8_t>* bytes = BytesOf(metafile);
    if (!bytes || !DcOf(dc))
        return FALSE;
    const std::vector<uint8_t> copy = *bytes;  // playback may delete objects, never this one's bytes
    MetafilePlayer player(dc, copy);
    return player.Play() ? TRUE : FALSE;
}

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    if (!BytesOf(metafile))
        return FALSE;
    return ObjectTable::Instance().Delete(metafile) ? TRUE : FALSE;
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, const char* fileName)
{
    const std::vector<uint8_t>* bytes = BytesOf(metafile);
    if (!bytes)
        return 0;
    if (fileName && *fileName) {
        // The new handle keeps the disk form too, so its first word is 2 even in memory. Without a
        // file name the copy keeps the source's first word.
        std::vector<uint8_t> disk = AsType(*bytes, 2);
        if (!WriteFileSafely(fileName, disk))
            return 0;
        return AddMetafile(std::move(disk));
    }
    return AddMetafile(*bytes);
}

HMETAFILE GetMetaFile(const char* fileName)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(fileName, bytes))
        return 0;
    return MetaFileFromBytes(bytes);
}

HGLOBAL GetMetaFileBits(HMETAFILE metafile)
{
    const std::vector<uint8_t>* bytes = BytesOf(metafile);
    if (!bytes || bytes->empty())
        return 0;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes->size()));
    if (!block)
        return 0;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(p, bytes->data(), bytes->size());
    GlobalUnlock(block);
    // Success uses up the metafile handle and leaves the caller with the block. The failure paths
    // above return before this, so the metafile survives them.
    ObjectTable::Instance().Delete(metafile);
    return block;
}

HMETAFILE SetMetaFileBits(HGLOBAL block)
{
    const DWORD size = GlobalSize(block);
    const void* p = size ? GlobalLock(block) : nullptr;
    if (!p)
        return 0;
    // The bytes are copied so that the block can be unlocked before they are checked.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
    GlobalUnlock(block);
    // A block may be longer than its metafile: cut it at the size the header gives.
    if (bytes.size() >= 10) {
        // Bytes 6 to 9 give the length in 16-bit words, low word first. With 16, 0, 0, 0 there,
        // the metafile is 16 words or 32 bytes, and a 64-byte block is cut to 32. A length beyond
        // the block cuts nothing and is left to ValidMetafile.
        const size_t words = size_t(uint16_t(bytes[6] | bytes[7] << 8)) | size_t(uint16_t(bytes[8] | bytes[9] << 8))
                                                                              << 16;
        if (words * 2 <= bytes.size())
            bytes.resize(words * 2);
    }
    const HMETAFILE h = MetaFileFromBytes(bytes);
    // The block is freed only when a metafile was made from it; after a failure it still belongs
    // to the caller.
    if (h)
        GlobalFree(block);
    return h;
}

std::vector<uint8_t> MetaFileBytes(HMETAFILE metafile)
{
    const std::vector<uint8_t>* bytes = BytesOf(metafile);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

HMETAFILE MetaFileFromBytes(const std::vector<uint8_t>& bytes)
{
    if (!ValidMetafile(bytes))
        return 0;
    return AddMetafile(bytes);
}

std::vector<uint8_t> PlaceableMetaFileBytes(HMETAFILE metafile, const RECT& bounds, uint16_t unitsPerInch)
{
    const std::vector<uint8_t>* bytes = BytesOf(metafile);
    if (!bytes)
        return {};
    std::vector<uint8_t> out;
    // The 32-bit key goes out as two words, low word first, as PlaceableMetaFileFromBytes puts it
    // together again.
    Put16(out, uint16_t(kPlaceableKey & 0xFFFF));
    Put16(out, uint16_t(kPlaceableKey >> 16));
    Put16(out, 0);  // handle, unused in a file
    Put16(out, uint16_t(bounds.left));
    Put16(out, uint16_t(bounds.top));
    Put16(out, uint16_t(bounds.right));
    Put16(out, uint16_t(bounds.bottom));
    Put16(out, unitsPerInch);
    Put16(out, 0);
    Put16(out, 0);
    // The checksum is the XOR of the ten words before it. For bounds 0, 0, 100, 50 and 96 units
    // per inch, the key words give 0x5711 and the rest turn it into 0x5727.
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= Get16(out, i);
    Put16(out, sum);
    const std::vector<uint8_t> disk = AsType(*bytes, 2);
    out.insert(out.end(), disk.begin(), disk.end());
    return out;
}

HMETAFILE PlaceableMetaFileFromBytes(const std::vector<uint8_t>& bytes, RECT* bounds, uint16_t* unitsPerInch)
{
    // The 22 bytes are the placeable header and the 18 a bare metafile header. This check also
    // covers the fixed offsets read below.
    if (bytes.size() < 22 + 18)
        return 0;
    const uint32_t key = uint32_t(Get16(bytes, 0)) | uint32_t(Get16(bytes, 2)) << 16;
    if (key != kPlaceableKey)
        return 0;
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= Get16(bytes, i);
    if (sum != Get16(bytes, 20))
        return 0;
    // Zero units per inch would leave the picture without a usable size, so it is refused.
    const uint16_t inch = Get16(bytes, 14);
    if (inch == 0)
        return 0;
    const std::vector<uint8_t> body(bytes.begin() + 22, bytes.end());
    const HMETAFILE h = MetaFileFromBytes(body);
    if (!h)
        return 0;
    // The outputs are written only after the body is accepted, so a failure leaves them as they
    // were. The casts bring back negative coordinates: 0xFFF6 becomes -10.
    if (bounds)
        *bounds = {int16_t(Get16(bytes, 6)), int16_t(Get16(bytes, 8)), int16_t(Get16(bytes, 10)),
                   int16_t(Get16(bytes, 12))};
    if (unitsPerInch)
        *unitsPerInch = inch;
    return h;
}

BOOL WritePlaceableMetaFile(const char* path, HMETAFILE metafile, const RECT& bounds, uint16_t unitsPerInch)
{
    const std::vector<uint8_t> bytes = PlaceableMetaFileBytes(metafile, bounds, unitsPerInch);
    // Empty bytes mean a bad handle, since a live metafile yields at least the header.
    if (bytes.empty())
        return FALSE;
    return WriteFileSafely(path, bytes) ? TRUE : FALSE;
}

HMETAFILE ReadPlaceableMetaFile(const char* path, RECT* bounds, uint16_t* unitsPerInch)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes))
        return 0;
    return PlaceableMetaFileFromBytes(bytes, bounds, unitsPerInch);
}

}  // namespace win
