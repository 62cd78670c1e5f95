// Font pools built by hand: faces with the entries a test needs, at chosen resolutions, and
// a byte stream over memory for the stored forms.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"

namespace fonttest {

struct EntryLayout {
    int16_t points;
    bool bold = false;
    bool italic = false;
    int16_t leading = 0;
};

// A face whose entries have the metrics the platform would report at the resolution.
inline std::unique_ptr<FontFace> MakeFace(const std::string& name, bool scalable, bool printer, int16_t resolution,
                                          const std::vector<EntryLayout>& entries)
{
    auto face = std::make_unique<FontFace>(name, scalable, printer, resolution);
    for (const EntryLayout& s : entries) {
        auto e = std::make_unique<FontEntry>();
        e->points = s.points;
        e->leading = s.leading;
        e->height =
            int16_t(PointsToDevice(resolution, s.points) + (s.leading ? PointsToDevice(resolution, s.leading) : 0));
        e->width = int16_t(e->height / 2);
        e->bold = s.bold;
        e->italic = s.italic;
        e->family = 5;
        face->InsertReplacing(std::move(e));
    }
    return face;
}

inline std::unique_ptr<FontFaceList> MakeList(bool printer, int16_t resolution,
                                              std::vector<std::unique_ptr<FontFace>> faces)
{
    auto list = std::make_unique<FontFaceList>(printer, resolution);
    for (auto& f : faces)
        list->Insert(std::move(f));
    return list;
}

// Reads and writes bytes of a vector; a write limit stands for a full disk.
class MemoryStream : public ByteStream {
public:
    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        countRead = uint16_t(std::min<size_t>(count, bytes.size() - position));
        if (countRead)  // an empty vector's data() may be null, which memcpy must not get
            std::memcpy(buffer, bytes.data() + position, countRead);
        position += countRead;
        return 0;
    }
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        countWritten = uint16_t(std::min<size_t>(count, writeLimit - std::min(writeLimit, bytes.size())));
        const auto* p = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), p, p + countWritten);
        return 0;
    }
    bool StepBackOneByte() override
    {
        if (position == 0)
            return false;
        --position;
        return true;
    }
    std::vector<uint8_t> bytes;
    size_t position = 0;
    size_t writeLimit = size_t(-1);
};

}  // namespace fonttest
