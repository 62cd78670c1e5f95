/*
 * Shares equal calendars between segments, which hold plain pointers to the entries' calendars.
 * Lookup goes by value in list order, so a slot that points to an equal calendar from elsewhere
 * still finds its entry. Ids serve the file: Write renumbers the entries from the segment walk and
 * stores the numbered ones, and Read brings entries back with their stored ids for FindById to
 * resolve. Numbering and rebinding both overwrite earlier ids, so an id holds only until the next
 * such pass.
 */
#include "calendar/calendar_pool.h"

#include "core/byte_stream.h"

#include <climits>
#include <map>

namespace {

bool WriteExactly(ByteStream& file, const uint8_t* bytes, uint16_t count)
{
    uint16_t done = 0;
    // A short transfer counts as a failure even when the stream reports no error.
    return file.WriteBytes(bytes, count, done) == 0 && done == count;
}

bool ReadExactly(ByteStream& file, uint8_t* bytes, uint16_t count)
{
    uint16_t done = 0;
    return file.ReadBytes(bytes, count, done) == 0 && done == count;
}

}  // namespace

CalendarPoolEntry* CalendarPool::FindEqual(const Calendar& calendar) const
{
    for (const auto& entry : entries_)
        if (entry->calendar == calendar)
            return entry.get();
    return nullptr;
}

const Calendar* CalendarPool::Intern(const Calendar& calendar)
{
    if (CalendarPoolEntry* entry = FindEqual(calendar))
        return &entry->calendar;
    // Each entry is allocated on its own, so the calendar address handed to segments stays valid
    // when the vector grows.
    entries_.push_back(std::make_unique<CalendarPoolEntry>(CalendarPoolEntry{calendar, -1}));
    return &entries_.back()->calendar;
}

const Calendar* CalendarPool::FindById(int32_t id) const
{
    // Unnumbered entries carry -1 too; without this test the search could return one of them.
    if (id == -1)
        return nullptr;
    for (const auto& entry : entries_)
        if (entry->id == id)
            return &entry->calendar;
    return nullptr;
}

int32_t CalendarPool::IdOf(const Calendar* calendar) const
{
    if (!calendar)
        return -1;
    const CalendarPoolEntry* entry = FindEqual(*calendar);
    return entry ? entry->id : 0;
}

void CalendarPool::NumberUsed(const SegmentWalk& segments)
{
    for (auto& entry : entries_)
        entry->id = -1;
    // Raised before use, so the first entry used gets 2 and no number meets the -1 or 0 that IdOf
    // returns.
    int32_t counter = 1;
    segments([&](const Calendar*& calendar) {
        if (!calendar)
            return;
        CalendarPoolEntry* entry = FindEqual(*calendar);
        // Only the first slot to reach an entry numbers it: slots using A, B, A give A 2 and B 3.
        if (entry && entry->id == -1)
            entry->id = ++counter;
    });
}

void CalendarPool::RebindSegments(const SegmentWalk& segments, CalendarPool& target)
{
    for (auto& entry : entries_)
        entry->id = -1;
    // The mapping of each source entry, made on its first use.
    std::map<const CalendarPoolEntry*, const Calendar*> mapped;
    segments([&](const Calendar*& calendar) {
        if (!calendar)
            return;
        CalendarPoolEntry* entry = FindEqual(*calendar);
        if (!entry) {
            // Not one of ours (a library calendar, say): it gets its own entry in the target.
            calendar = target.Intern(*calendar);
            return;
        }
        // The target is searched once for each source entry; later segments take the answer from
        // the map.
        auto found = mapped.find(entry);
        if (found == mapped.end()) {
            const CalendarPoolEntry* equal = target.FindEqual(entry->calendar);
            const Calendar* destination = equal ? &equal->calendar : target.Intern(entry->calendar);
            found = mapped.emplace(entry, destination).first;
            entry->id = 0;  // mapped
        }
        // The slot is a reference, so this changes the segment itself.
        calendar = found->second;
    });
}

int16_t CalendarPool::Write(ByteStream& file, const SegmentWalk& segments)
{
    NumberUsed(segments);
    int32_t used = 0;
    for (const auto& entry : entries_)
        if (entry->id != -1)
            ++used;
    // Read takes the count as signed 16 bits and refuses a negative one, so 32767 entries are the
    // most that can be stored.
    if (used > INT16_MAX)
        return CalendarStreamResult::Failed;
    const uint8_t count[2] = {uint8_t(used & 0xFF), uint8_t((used >> 8) & 0xFF)};
    if (!WriteExactly(file, count, 2))
        return CalendarStreamResult::Failed;
    for (const auto& entry : entries_) {
        if (entry->id == -1)
            continue;
        if (const int16_t result = entry->calendar.Write(file); result != CalendarStreamResult::Ok)
            return result;
        const auto bits = uint32_t(entry->id);
        const uint8_t id[4] = {uint8_t(bits & 0xFF), uint8_t((bits >> 8) & 0xFF), uint8_t((bits >> 16) & 0xFF),
                               uint8_t(bits >> 24)};
        if (!WriteExactly(file, id, 4))
            return CalendarStreamResult::Failed;
    }
    return CalendarStreamResult::Ok;
}

int16_t CalendarPool::Read(ByteStream& file)
{
    uint8_t countBytes[2];
    if (!ReadExactly(file, countBytes, 2))
        return CalendarStreamResult::Failed;
    const auto count = int16_t(uint16_t(countBytes[0] | (countBytes[1] << 8)));
    if (count < 0)
        return CalendarStreamResult::Damaged;
    // Entries wait here until the last one is read; an early return drops them and leaves entries_
    // as it was.
    std::vector<std::unique_ptr<CalendarPoolEntry>> read;
    for (int16_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CalendarPoolEntry>();
        if (const int16_t result = entry->calendar.Read(file); result != CalendarStreamResult::Ok)
            return result;
        uint8_t id[4];
        if (!ReadExactly(file, id, 4))
            return CalendarStreamResult::Failed;
        entry->id =
            int32_t(uint32_t(id[0]) | (uint32_t(id[1]) << 8) | (uint32_t(id[2]) << 16) | (uint32_t(id[3]) << 24));
        read.push_back(std::move(entry));
    }
    for (auto& entry : read)
        entries_.push_back(std::move(entry));
    return CalendarStreamResult::Ok;
}
