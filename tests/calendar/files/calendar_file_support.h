// Streams and calendars shared by the tests of the calendar files.
#pragma once

#include "calendar/calendar.h"
#include "core/byte_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace calfiletest {

// A byte stream over a string: reads from the front, appends on writes.
class MemoryStream : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        // Cannot wrap below zero: reads advance position_ by at most what is left, stepping back
        // stops at 0, and writes only lengthen the string.
        const std::size_t left = bytes_.size() - position_;
        // A read past the end is cut short and still returns 0. With 3 bytes left, asking for 4
        // sets countRead to 3.
        countRead = uint16_t(std::min<std::size_t>(count, left));
        std::memcpy(buffer, bytes_.data() + position_, countRead);
        position_ += countRead;
        return 0;
    }
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        // Leaves position_ alone, so what was written can be read back from the front through the
        // same stream.
        bytes_.append(static_cast<const char*>(buffer), count);
        countWritten = count;
        return 0;
    }
    bool StepBackOneByte() override
    {
        if (position_ == 0)
            return false;
        --position_;
        return true;
    }

    const std::string& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

// A calendar with overtime on weekday evenings, a Saturday shift and exception days.
inline Calendar BusyCalendar(const char* name = "Plant")
{
    Calendar calendar(name);
    // Start and end pairs in minutes after midnight: 480 to 720 is 8:00 to 12:00, and the third
    // pair, 17:00 to 19:00, is the overtime marked by the third flag. EmptyTime fills the unused
    // pair.
    const int16_t times[8] = {480, 720, 780, 1020, 1020, 1140, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 1, 0};
    int16_t index = -1;
    calendar.SetWeekdayHours(1, 5, times, flags, index);
    const int16_t saturday[8] = {540, 780, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
    const uint8_t none[4] = {0, 0, 0, 0};
    calendar.SetWeekdayHours(6, 6, saturday, none, index);
    const int32_t day = DateToDayNumber(YearToYearIndex(2026), 12, 24);
    // A Thursday and the Friday after it, both given hours by the week above, so these are real
    // exceptions to it.
    calendar.SetDaysNonWorking(day, day + 1);
    calendar.SetDaysWorking(day + 3, day + 3);  // a Sunday
    return calendar;
}

inline void Put16(std::string& bytes, std::size_t at, int16_t value)
{
    // Low byte first, overwriting in place, so the string must already reach at + 1. For -2 the
    // bytes are FE FF.
    bytes[at] = char(uint16_t(value) & 0xFF);
    bytes[at + 1] = char(uint16_t(value) >> 8);
}

inline void Put32(std::string& bytes, std::size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((uint32_t(value) >> (8 * i)) & 0xFF);
}

inline int16_t Get16(const std::string& bytes, std::size_t at)
{
    // The uint8_t casts keep a byte such as FE from being sign-extended and spoiling the other
    // half.
    return int16_t(uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)));
}

inline std::string StreamOf(const Calendar& calendar)
{
    MemoryStream stream;
    calendar.Write(stream);
    return stream.Bytes();
}

}  // namespace calfiletest
