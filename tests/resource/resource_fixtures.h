// Calendars, an owner and a calendar pool shared by the resource tests.
#pragma once

#include "calendar/calendar.h"
#include "core/byte_stream.h"
#include "core/string.h"
#include "resource/distribution.h"

#include <cstring>
#include <memory>
#include <vector>

namespace restest {

// Monday 8 January 2024.
inline const int32_t Monday = DateToDayNumber(YearToYearIndex(2024), 1, 8);

// A DateTime is a count of minutes, the day number times MinutesPerDay plus the minute of the day.
// Monday 08:00 is therefore 480 minutes past the start of Monday, and dates can be compared and
// subtracted as plain numbers.
inline DateTime At(int32_t day, int hour, int minute = 0) { return day * MinutesPerDay + hour * 60 + minute; }

// One more than the 1440 minutes of a day, so it cannot be mistaken for a time. StandardCalendar
// puts it in the pair of hours it does not use.
inline constexpr int16_t E = 1441;

// The standard week (Monday to Friday 08:00-12:00, 13:00-17:00), with overtime 17:00-19:00
// when asked, and Wednesday 10 January a holiday when asked.
inline Calendar StandardCalendar(bool withOvertime, bool wednesdayHoliday, const char* name = "Standard")
{
    Calendar calendar(name);
    // Without overtime the hours are left as the Calendar constructor sets them, so the standard
    // week rests on those defaults.
    if (withOvertime) {
        // Start and finish pairs in minutes from midnight: 480-720 is 08:00-12:00, and 1020-1140
        // is 17:00-19:00. `flags` has one entry for each pair, and its 1 marks the third as
        // overtime.
        const int16_t times[8] = {480, 720, 780, 1020, 1020, 1140, E, E};
        const uint8_t flags[4] = {0, 0, 1, 0};
        int16_t index = -1;
        calendar.SetWeekdayHours(1, 5, times, flags, index);
    }
    if (wednesdayHoliday)
        calendar.SetDaysNonWorking(Monday + 2, Monday + 2);
    return calendar;
}

// A calendar pool: interned copies, ids from 1 in order of interning.
class TestPool : public ProjectCalendars {
public:
    // Looks for an equal calendar by value before copying, so equal calendars share one pointer
    // and tests may compare pointers. The copies sit behind unique_ptr, which keeps earlier
    // pointers valid when the vector grows.
    const Calendar* Intern(const Calendar& calendar) override
    {
        for (auto& entry : entries_)
            if (*entry == calendar)
                return entry.get();
        entries_.push_back(std::make_unique<Calendar>(calendar));
        return entries_.back().get();
    }
    // Gives -1 for no calendar and 0 for one the pool does not hold. The comparison is by value,
    // so an equal calendar from outside the pool gets the id of the stored copy.
    int32_t IdOf(const Calendar* calendar) const override
    {
        if (!calendar)
            return -1;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (*entries_[i] == *calendar)
                return int32_t(i + 1);
        return 0;
    }
    const Calendar* FindById(int32_t id) const override
    {
        // The test for id >= 1 comes first, so the 0 and -1 of IdOf give null and never reach the
        // unsigned index.
        return id >= 1 && std::size_t(id) <= entries_.size() ? entries_[std::size_t(id - 1)].get() : nullptr;
    }
    // Only the name goes into the stream, and an empty one is written for no calendar.
    Result WriteCalendarRef(ByteStream& stream, const Calendar* calendar) override
    {
        return uint16_t(String(calendar ? calendar->Name() : "").Write(stream));
    }
    Result ReadCalendarRef(ByteStream& stream, const Calendar*& calendar) override
    {
        String name;
        int16_t result = name.Read(stream);
        if (result != 0)
            return uint16_t(result);
        // A name the pool does not know leaves null and is still a success. The loop runs to the
        // end, so of several calendars with a matching name the last one is taken.
        calendar = nullptr;
        for (auto& entry : entries_)
            if (CalendarNameEquals(*entry, name.Text()))
                calendar = entry.get();
        return 0;
    }
    std::size_t Size() const { return entries_.size(); }

private:
    std::vector<std::unique_ptr<Calendar>> entries_;
};

// An assignment as the distributions see it.
class TestOwner : public DistributionOwner {
public:
    DateTime remainingStart = 0;
    bool subproject = false;
    const Calendar* calendar = nullptr;
    bool overtime = false;
    double regularRate = 0.0;
    double overtimeRate = 0.0;
    double fixedAmount = 0.0;
    // Raised by each MarkTaskChanged call, so tests can see that an operation reported its change.
    int changes = 0;
    ProjectCalendars* pool = nullptr;

    DateTime RemainingStart() const override { return remainingStart; }
    bool IsSubprojectTask() const override { return subproject; }
    const Calendar* WorkCalendar() const override { return calendar; }
    bool TaskOvertime() const override { return overtime; }
    // The date is ignored: the rate is the same at all times, and costs depend only on the regular
    // and overtime split.
    double ResourceRateAt(bool ot, DateTime) const override { return ot ? overtimeRate : regularRate; }
    double FixedAmount() const override { return fixedAmount; }
    void MarkTaskChanged() override { ++changes; }
    ProjectCalendars* OwnerCalendars() const override { return pool; }
};

// A byte stream in memory; writes can be cut off after a number of bytes.
class MemoryStream : public ByteStream {
public:
    std::vector<uint8_t> bytes;
    // Moves with reads only. Writes go to the end of `bytes`, so a stream just written can be read
    // from its start without rewinding.
    std::size_t position = 0;
    std::size_t writeLimit = SIZE_MAX;

    // At the end of the data it hands over what is left and still returns 0, so the caller has to
    // look at `countRead`. `position` must not lie beyond `bytes`, or the unsigned subtraction
    // would wrap.
    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        std::size_t n = std::min<std::size_t>(count, bytes.size() - position);
        if (n)  // an empty vector's data() may be null, which memcpy must not get
            std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        countRead = uint16_t(n);
        return 0;
    }
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        // With a limit of 10 and 8 bytes stored, a write of 4 stores 2 and reports 2. Testing the
        // size first keeps the subtraction from going below zero.
        std::size_t room = bytes.size() >= writeLimit ? 0 : writeLimit - bytes.size();
        std::size_t n = std::min<std::size_t>(count, room);
        const uint8_t* b = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), b, b + n);
        countWritten = uint16_t(n);
        return 0;
    }
    bool StepBackOneByte() override
    {
        if (position == 0)
            return false;
        --position;
        return true;
    }
};

// The segments of a distribution as {start, end, amount} for comparison.
struct Piece {
    int32_t start;
    // Copied as stored: a duration from a remaining distribution, a date from a dated one.
    int32_t end;
    double amount;
    bool operator==(const Piece& o) const
    {
        // Offsets must match exactly. Amounts come from divisions, so a small difference is
        // allowed.
        return start == o.start && end == o.end && std::abs(amount - o.amount) < 1e-9;
    }
};

inline std::vector<Piece> PiecesOf(const Distribution& d)
{
    std::vector<Piece> pieces;
    for (const DistributionSegment* s = d.First(); s; s = s->Next())
        pieces.push_back({s->start, s->end, s->amount});
    return pieces;
}

}  // namespace restest
