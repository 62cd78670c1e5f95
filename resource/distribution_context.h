// What a distribution needs of the world around it: its owner (the assignment, and through it
// the task and the resource) and the calendar pool of the project it belongs to. The
// assignment and the project implement these; tests give small stand-ins.
#pragma once

#include "calendar/date_time.h"
#include "core/result.h"

#include <cstdint>

class ByteStream;
class Calendar;

// A project's pool of calendar copies, as the segments of its distributions see it.
class ProjectCalendars {
public:
    virtual ~ProjectCalendars() = default;
    // The pool's own copy of a calendar equal to the given one, added when none is equal; null
    // when memory runs out.
    virtual const Calendar* Intern(const Calendar& calendar) = 0;
    // The id of the pool entry equal to the calendar: -1 for no calendar, 0 when none is equal.
    virtual int32_t IdOf(const Calendar* calendar) const = 0;
    // The pool calendar with that id; null for -1 or an unknown id.
    virtual const Calendar* FindById(int32_t id) const = 0;
    // A calendar by name in the file: 0, or the stream's or the lookup's result.
    virtual Result WriteCalendarRef(ByteStream& stream, const Calendar* calendar) = 0;
    virtual Result ReadCalendarRef(ByteStream& stream, const Calendar*& calendar) = 0;
};

// The owner of a distribution: an assignment of a task to a resource.
class DistributionOwner {
public:
    virtual ~DistributionOwner() = default;
    // Where the task's unfinished work starts (its scheduled start for a subproject task):
    // the base of the offsets of remaining segments.
    virtual DateTime RemainingStart() const = 0;
    // Subproject tasks keep a calendar and an overtime flag in each remaining segment.
    virtual bool IsSubprojectTask() const = 0;
    // The calendar the assignment's work is measured on, and the task's overtime switch.
    virtual const Calendar* WorkCalendar() const = 0;
    virtual bool TaskOvertime() const = 0;
    // The resource's regular or overtime cost rate at a date (inflation applied).
    virtual double ResourceRateAt(bool overtime, DateTime date) const = 0;
    // The remaining units of an Effort assignment that keeps its work without segments.
    virtual double FixedAmount() const = 0;
    // The task changed in a way that needs rescheduling.
    virtual void MarkTaskChanged() = 0;
    // The calendar pool of the task's project; null when there is none.
    virtual ProjectCalendars* OwnerCalendars() const = 0;
};
