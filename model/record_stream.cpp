#include "model/record_stream.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Room on the stack for the texts most records hold, and their terminator.
constexpr std::size_t kShortTextBytes = 256;

}  // namespace

Result RecordWriter::WriteString(const RecordString& text)
{
    const auto chars = uint16_t(text.Length() < 0 ? 0 : text.Length());
    if (chars > kMaxStoredTextChars)
        return RecordError::BadRecord;
    // The length, the characters and the terminating zero: a short text in one write (most
    // records hold several, and each write is a call through the stream).
    if (std::size_t(chars) + 3 <= kShortTextBytes) {
        char bytes[kShortTextBytes];
        bytes[0] = char(chars & 0xFF);
        bytes[1] = char(chars >> 8);
        std::memcpy(bytes + 2, text.Text(), std::size_t(chars) + 1);
        return WriteExact(bytes, std::size_t(chars) + 3) ? RecordError::Good : RecordError::BadRecord;
    }
    uint8_t length[2] = {uint8_t(chars & 0xFF), uint8_t(chars >> 8)};
    if (!WriteExact(length, sizeof length))
        return RecordError::BadRecord;
    if (!WriteExact(text.Text(), std::size_t(chars) + 1))
        return RecordError::BadRecord;
    return RecordError::Good;
}

Result RecordReader::ReadString(RecordString& text, uint16_t maxChars)
{
    uint8_t length[2];
    if (!ReadExact(length, sizeof length))
        return RecordError::BadRecord;
    const uint16_t chars = uint16_t(length[0] | (length[1] << 8));
    if (chars > maxChars)
        return RecordError::BadRecord;
    // Most texts are short: they are read on the stack, and only a long one takes a buffer.
    char shortText[kShortTextBytes];
    std::vector<char> longText;
    char* bytes = shortText;
    if (std::size_t(chars) + 1 > sizeof shortText) {
        try {
            longText.resize(std::size_t(chars) + 1);
        } catch (const std::bad_alloc&) {
            return RecordError::OutOfMemory;
        }
        bytes = longText.data();
    }
    if (!ReadExact(bytes, std::size_t(chars) + 1))
        return RecordError::BadRecord;
    // The terminator ends the text, and a text holds no zero of its own.
    if (bytes[chars] != '\0' || std::strlen(bytes) != chars)
        return RecordError::BadRecord;
    // The text is assigned only once it has been read whole and found sound. An empty text
    // read into one that is empty already leaves it as it is (without a buffer of its own,
    // as most texts of a record start).
    if (chars == 0 && text.Length() == 0)
        return RecordError::Good;
    text = bytes;
    if (text.Length() != int16_t(chars))
        return RecordError::OutOfMemory;
    return RecordError::Good;
}

bool MemoryRecordStream::WriteExact(const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + count);
    return true;
}

bool MemoryRecordStream::ReadExact(void* bytes, std::size_t count)
{
    const std::size_t available = bytes_.size() - position_;
    const std::size_t taken = count < available ? count : available;
    if (taken > 0)
        std::memcpy(bytes, bytes_.data() + position_, taken);
    position_ += taken;
    return taken == count;
}

void BlockWriter::Put8(uint8_t v)
{
    if (used_ + 1 <= size_)
        block_[used_] = v;
    used_ += 1;
}

void BlockWriter::Put16(int16_t v)
{
    const auto u = uint16_t(v);
    Put8(uint8_t(u & 0xFF));
    Put8(uint8_t(u >> 8));
}

void BlockWriter::Put32(int32_t v)
{
    const auto u = uint32_t(v);
    Put16(int16_t(uint16_t(u & 0xFFFF)));
    Put16(int16_t(uint16_t(u >> 16)));
}

uint8_t BlockReader::Get8()
{
    const uint8_t v = used_ < size_ ? block_[used_] : uint8_t(0);
    used_ += 1;
    return v;
}

int16_t BlockReader::Get16()
{
    const uint16_t lo = Get8();
    const uint16_t hi = Get8();
    return int16_t(uint16_t(lo | (hi << 8)));
}

int32_t BlockReader::Get32()
{
    const uint32_t lo = uint16_t(Get16());
    const uint32_t hi = uint16_t(Get16());
    return int32_t(lo | (hi << 16));
}
