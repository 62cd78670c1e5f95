#include "database/buffered_line_reader.h"

#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr char kEndOfFile = '\x1A';

}  // namespace

BufferedLineReader::BufferedLineReader(DiskFile& file)
    : file_(file), buffer_(std::make_unique_for_overwrite<char[]>(kBlockBytes))
{}

bool BufferedLineReader::Fill()
{
    at_ = 0;
    end_ = 0;
    uint32_t read = 0;
    if (file_.Read(buffer_.get(), uint32_t(kBlockBytes), read) != 0)
        return false;
    end_ = read;
    return true;
}

int16_t BufferedLineReader::ReadLine(std::string& line, bool& eof)
{
    line.clear();
    for (;;) {
        if (at_ == end_) {
            if (!Fill())
                return 1;
            if (end_ == 0) {
                eof = true;
                return 0;
            }
        }
        // The line runs to the first of the three ends: each is looked for up to where an end
        // was found before it.
        const char* const data = buffer_.get();
        std::size_t stop = end_;
        for (const char ending : {'\n', '\r', kEndOfFile}) {
            if (const void* found = std::memchr(data + at_, ending, stop - at_))
                stop = std::size_t(static_cast<const char*>(found) - data);
        }
        line.append(data + at_, stop - at_);
        at_ = stop;
        if (stop == end_)
            continue;
        const char ending = data[at_++];
        if (ending == kEndOfFile) {
            eof = true;
            return 0;
        }
        if (ending == '\n')
            return 0;
        // A CR: an LF right after it belongs to the same line end.
        if (at_ == end_ && !Fill())
            return 1;
        if (at_ < end_ && buffer_[at_] == '\n')
            ++at_;
        return 0;
    }
}
