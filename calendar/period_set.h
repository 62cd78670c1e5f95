// A calendar-aware set of time periods: the stretches during which something works. Periods
// are kept in order of start and merged as they are added whenever no working time of the
// set's calendar separates them. The set holds its first five periods inside itself, takes
// further records from blocks of five and reuses removed records until it is destroyed.
#pragma once

#include "calendar/calendar.h"
#include "calendar/date_time.h"
#include "core/private_heaps.h"

#include <cstdint>

class PeriodSet : public RecordHeapObject {
public:
    struct Period {
        DateTime start = 0;
        DateTime end = 0;
        Period* next = nullptr;
    };

    PeriodSet();                            // window 0 to the open date
    PeriodSet(DateTime from, DateTime to);  // complete at once when to < from
    ~PeriodSet();
    PeriodSet(const PeriodSet&) = delete;
    PeriodSet& operator=(const PeriodSet&) = delete;

    // False only when a period record could not be allocated.
    bool Add(DateTime from, DateTime to, const Calendar& calendar, bool overtime);
    bool AddFromCalendar(DateTime from, DateTime to, const Calendar& source, bool sourceOvertime,
                         const Calendar& setCalendar, bool setOvertime);
    bool AddSet(const PeriodSet& other, const Calendar& calendar, bool overtime);

    int32_t WorkingTime(const Calendar& calendar, bool overtime) const;
    DateTime DateAfterWorkingTime(int32_t minutes, const Calendar& calendar, bool overtime) const;

    DateTime FirstStart() const { return first_ ? first_->start : -1; }
    DateTime LastEnd() const { return last_ ? last_->end : -1; }
    bool IsEmpty() const { return first_ == nullptr; }
    int16_t Count() const { return count_; }
    bool IsComplete() const { return complete_; }
    const Period* First() const { return first_; }
    // The window periods are clipped to.
    DateTime WindowStart() const { return windowStart_; }
    DateTime WindowEnd() const { return windowEnd_; }

    // Keep only what lies before (after) the date; a negative date stands for the end of
    // that minute.
    void TruncateAfter(DateTime date);
    void TruncateBefore(DateTime date);

private:
    struct Block : RecordHeapObject {
        Period nodes[5];
        Block* next = nullptr;
    };

    bool HasWindow() const { return windowEnd_ != OpenDate; }
    static bool Separated(DateTime end, DateTime start, const Calendar& calendar, bool overtime);

    Period* TakeNode();
    void ReleaseNode(Period* node);
    bool Append(DateTime from, DateTime to);
    // Inserts after prev (at the front when prev is null); null when no record could be had.
    Period* InsertAfter(Period* prev, DateTime from, DateTime to);
    // Removes the period after prev (the first when prev is null).
    void RemoveAfter(Period* prev);

    int16_t count_ = 0;
    Period* first_ = nullptr;
    Period* last_ = nullptr;
    Period* free_ = nullptr;
    Period inlineNodes_[5];
    Block* blocks_ = nullptr;
    DateTime windowStart_ = 0;
    DateTime windowEnd_ = OpenDate;
    bool complete_ = false;
};
