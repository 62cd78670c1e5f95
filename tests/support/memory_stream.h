// A byte stream over bytes in memory, for tests and harnesses of the fixed records that read
// and write through a ByteStream: reads take what is left, writes append.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/byte_stream.h"

namespace testsupport {

class MemoryStream final : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> input) : bytes(std::move(input)) {}
    MemoryStream(const uint8_t* data, size_t size) : bytes(data, data + size) {}

    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        countRead = uint16_t(std::min<size_t>(count, bytes.size() - at));
        if (countRead)
            std::memcpy(buffer, bytes.data() + at, countRead);
        at += countRead;
        return 0;
    }
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        const auto* from = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), from, from + count);
        countWritten = count;
        return 0;
    }
    bool StepBackOneByte() override
    {
        if (at == 0)
            return false;
        --at;
        return true;
    }

    std::vector<uint8_t> bytes;
    size_t at = 0;
};

}  // namespace testsupport
