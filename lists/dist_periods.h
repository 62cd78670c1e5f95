// The periods of the distribution spreadsheet: one column per hour, day, week or month (the
// interval of the settings) across the active project's span, from the earlier of its start
// and the first baseline or work-performed segment to the later of its finish and the last
// one; on the screen a year more, so the user can scroll past the project. Without a project
// the span is 1 January 1993. Between BeginCaching and EndCaching the range and the last
// period asked for are kept.
#pragma once

#include <cstdint>

#include "calendar/date_time.h"

struct DistSpan {
    DateTime start = 0;
    DateTime end = 0;
};

class DistPeriods {
public:
    explicit DistPeriods(bool onScreen) : onScreen_(onScreen) {}

    DistSpan Range();
    // Period i from 0.
    DistSpan Bounds(int32_t index);
    int32_t Count();
    // The index of the period holding the date; 0 for dates before the first period.
    int32_t IndexOfDate(DateTime date);

    void BeginCaching();
    void EndCaching() { caching_ = false; }
    bool OnScreen() const { return onScreen_; }

    // The day (00:00) on or before the date's day that begins a week by the time axis's
    // week-start setting.
    static int32_t WeekStartDay(int32_t dayNumber);

private:
    bool onScreen_;
    bool caching_ = false;
    bool rangeKnown_ = false;
    DistSpan range_;
    int32_t cachedIndex_ = -1;
    DistSpan cachedBounds_;
};
