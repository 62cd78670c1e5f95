// CalendarPool: a project's list of calendar copies for the segments of its distributions.
// Equal calendars are kept once and shared by every segment that uses them; in the project
// file the pool is written once, each entry with a number, and a segment stores the number.
//
// The segments belong to the assignments of the project's tasks, which live above this layer:
// the project hands the pool a walk over its segments' calendar slots, in the order tasks in
// sheet order, each task's assignments, each assignment's Actual, Baseline and Work Performed
// distributions, each distribution's segments.
#pragma once

#include "calendar/calendar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ByteStream;

struct CalendarPoolEntry {
    Calendar calendar;
    // -1 until a segment was numbered to it; 2, 3, 4 ... in order of first use.
    int32_t id = -1;
};

class CalendarPool {
public:
    // One segment's calendar: null for none, else a pool entry's calendar or a library calendar.
    using SegmentVisitor = std::function<void(const Calendar*& calendar)>;
    using SegmentWalk = std::function<void(const SegmentVisitor& visit)>;

    CalendarPool() = default;
    CalendarPool(const CalendarPool&) = delete;
    CalendarPool& operator=(const CalendarPool&) = delete;

    int16_t Count() const { return int16_t(entries_.size()); }
    const CalendarPoolEntry& EntryAt(int16_t index) const { return *entries_[std::size_t(index)]; }

    // The first entry equal to the calendar, or null.
    CalendarPoolEntry* FindEqual(const Calendar& calendar) const;
    // The calendar of the entry equal to the given one; a copy is appended (id -1) when none is.
    const Calendar* Intern(const Calendar& calendar);
    // The first entry with that id; null for -1 and for an id no entry has.
    const Calendar* FindById(int32_t id) const;
    // -1 for no calendar, the id of the first equal entry, 0 when no entry is equal.
    int32_t IdOf(const Calendar* calendar) const;

    // Numbers the entries the segments use: 2, 3, 4 ... in order of first use, -1 for the rest.
    void NumberUsed(const SegmentWalk& segments);
    // Used when the tasks of one project are merged into another: every segment calendar of
    // this (the source) pool moves to its equal entry in target, made there when missing.
    void RebindSegments(const SegmentWalk& segments, CalendarPool& target);

    // The stored form: a 16-bit count, then each entry's calendar and its 32-bit id. Write
    // numbers the entries first and writes only the used ones. Results: 0; 1 for a failed or
    // short transfer; otherwise the calendar stream's result. Read appends the entries only
    // when all of them were read.
    [[nodiscard]] int16_t Write(ByteStream& file, const SegmentWalk& segments);
    [[nodiscard]] int16_t Read(ByteStream& file);

private:
    std::vector<std::unique_ptr<CalendarPoolEntry>> entries_;
};
