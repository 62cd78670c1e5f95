// The stored form of a calendar: the 380-byte standard week, the name as a binary String and
// the exception days, 56 bytes each, all little-endian and field by field.
//
// A file can hold anything, so the reader takes nothing on trust: every day must have 0 to 4
// used periods (negative when switched off) with times inside the day, each ending after it
// starts and none overlapping the one before; every total is computed again from the periods;
// a standard week needs some regular working time, since the arithmetic steps over whole weeks
// by their totals. Whatever fails these checks is refused and never stored.
#include "calendar/calendar.h"

#include "core/byte_stream.h"
#include "core/string.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t kWorkDayBytes = 26;
constexpr uint16_t kWeekBytes = 380;
constexpr uint16_t kExceptionBytes = 56;
// Fourteen work days (regular and with overtime for each weekday) and eight 16-bit sums; an
// exception day is its two work days and a 32-bit day number.
static_assert(kWeekBytes == 14 * kWorkDayBytes + 8 * 2);
static_assert(kExceptionBytes == 2 * kWorkDayBytes + 4);
// The name is read into a text of 40 bytes: names of up to 39 characters are taken.
constexpr int16_t kNameFieldBytes = 40;
// Day numbers whose minutes still fit a DateTime.
constexpr int32_t kLastStorableDay = INT32_MAX / MinutesPerDay;

class ByteWriter {
public:
    explicit ByteWriter(uint8_t* out) : out_(out) {}
    void Put16(int16_t value)
    {
        const auto bits = uint16_t(value);
        *out_++ = uint8_t(bits & 0xFF);
        *out_++ = uint8_t(bits >> 8);
    }
    void Put32(int32_t value)
    {
        const auto bits = uint32_t(value);
        for (int shift = 0; shift < 32; shift += 8)
            *out_++ = uint8_t((bits >> shift) & 0xFF);
    }
    void Put8(uint8_t value) { *out_++ = value; }

private:
    uint8_t* out_;
};

class ByteReader {
public:
    explicit ByteReader(const uint8_t* in) : in_(in) {}
    int16_t Get16()
    {
        const auto bits = uint16_t(in_[0] | (in_[1] << 8));
        in_ += 2;
        return int16_t(bits);
    }
    int32_t Get32()
    {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= uint32_t(in_[i]) << (8 * i);
        in_ += 4;
        return int32_t(bits);
    }
    uint8_t Get8() { return *in_++; }

private:
    const uint8_t* in_;
};

void PutDay(ByteWriter& out, const WorkDay& day)
{
    for (const WorkPeriod& period : day.periods) {
        out.Put16(period.start);
        out.Put16(period.end);
        out.Put8(period.overtime);
    }
    out.Put16(day.count);
    out.Put16(day.totalMinutes);
    out.Put16(day.workHours);
}

WorkDay GetDay(ByteReader& in)
{
    WorkDay day;
    for (WorkPeriod& period : day.periods) {
        period.start = in.Get16();
        period.end = in.Get16();
        period.overtime = in.Get8();
    }
    day.count = in.Get16();
    day.totalMinutes = in.Get16();
    day.workHours = in.Get16();
    return day;
}

// The checks of a stored day; on success its totals are recomputed from its periods.
bool SoundDay(WorkDay& day)
{
    if (day.count < -4 || day.count > 4)
        return false;
    const int16_t used = int16_t(std::abs(day.count));
    int16_t previousEnd = 0;
    for (int16_t i = 0; i < 4; ++i) {
        const WorkPeriod& period = day.periods[i];
        if (i < used) {
            if (period.start < 0 || period.end > 1440 || period.end <= period.start || period.start < previousEnd)
                return false;
            previousEnd = period.end;
        } else if (period.start < 0 || period.start > EmptyTime || period.end < 0 || period.end > EmptyTime) {
            return false;
        }
    }
    day.Recount();
    return true;
}

bool SoundPair(WorkDayPair& pair) { return SoundDay(pair.days[0]) && SoundDay(pair.days[1]); }

bool ReadExactly(ByteStream& file, uint8_t* buffer, uint16_t count)
{
    uint16_t done = 0;
    return file.ReadBytes(buffer, count, done) == 0 && done == count;
}

bool WriteExactly(ByteStream& file, const uint8_t* buffer, uint16_t count)
{
    uint16_t done = 0;
    return file.WriteBytes(buffer, count, done) == 0 && done == count;
}

}  // namespace

int16_t Calendar::Write(ByteStream& file) const
{
    uint8_t week[kWeekBytes];
    ByteWriter out(week);
    for (const WorkDayPair& pair : week_.days) {
        PutDay(out, pair.days[0]);
        PutDay(out, pair.days[1]);
    }
    for (const int16_t* totals : {week_.workingDays, week_.weekHours, week_.weekMinutes, week_.medianDayMinutes}) {
        out.Put16(totals[0]);
        out.Put16(totals[1]);
    }
    if (!WriteExactly(file, week, kWeekBytes))
        return CalendarStreamResult::Failed;

    char nameBuffer[kNameFieldBytes];
    String name(kNameFieldBytes - 1, nameBuffer);
    name = name_;
    if (const int16_t result = name.Write(file); result != kReadGood)
        return result;

    uint8_t count[2];
    ByteWriter(count).Put16(int16_t(exceptions_.size()));
    if (!WriteExactly(file, count, 2))
        return CalendarStreamResult::Failed;
    for (const CalendarExceptionDay& entry : exceptions_) {
        uint8_t image[kExceptionBytes];
        ByteWriter entryOut(image);
        PutDay(entryOut, entry.pair.days[0]);
        PutDay(entryOut, entry.pair.days[1]);
        entryOut.Put32(entry.day);
        if (!WriteExactly(file, image, kExceptionBytes))
            return CalendarStreamResult::Failed;
    }
    return CalendarStreamResult::Ok;
}

int16_t Calendar::Read(ByteStream& file)
{
    // Counted before anything is taken, so that a read that stops half way counts too.
    NoteChange();
    uint8_t image[kWeekBytes];
    if (!ReadExactly(file, image, kWeekBytes))
        return CalendarStreamResult::Failed;
    ByteReader in(image);
    CalendarWeek week;
    for (WorkDayPair& pair : week.days) {
        pair.days[0] = GetDay(in);
        pair.days[1] = GetDay(in);
        if (!SoundPair(pair))
            return CalendarStreamResult::Damaged;
    }
    week.Recount();
    if (week.workingDays[0] <= 0 || week.weekMinutes[0] <= 0)
        return CalendarStreamResult::Damaged;
    SetWeek(week);

    char nameBuffer[kNameFieldBytes];
    String name(kNameFieldBytes - 1, nameBuffer);
    if (const int16_t result = name.Read(file); result != kReadGood)
        return result;
    // The field holds 34 characters; a longer stored name is cut like any other name given.
    SetName(name.Text());

    uint8_t countBytes[2];
    if (!ReadExactly(file, countBytes, 2))
        return CalendarStreamResult::Failed;
    const int16_t count = ByteReader(countBytes).Get16();
    if (count < 0)
        return CalendarStreamResult::Damaged;

    ClearExceptions();
    for (int16_t i = 0; i < count; ++i) {
        uint8_t entry[kExceptionBytes];
        if (!ReadExactly(file, entry, kExceptionBytes))
            return CalendarStreamResult::Failed;
        ByteReader entryIn(entry);
        WorkDayPair pair;
        pair.days[0] = GetDay(entryIn);
        pair.days[1] = GetDay(entryIn);
        const int32_t day = entryIn.Get32();
        if (day < 0 || day > kLastStorableDay || !SoundPair(pair))
            return CalendarStreamResult::Damaged;
        SetException(day, pair);
    }
    return CalendarStreamResult::Ok;
}
