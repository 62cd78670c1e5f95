/*
 * Packs segments in two stages. A segment enters the day stage, where a second stretch may join
 * it; one that does not join pushes the finished day row to the run stage, where a matching row of
 * the next day only raises the repeat count. A row that fits neither waits in pending_ or
 * deferred_. Segments should come in time order, and once the status is Full a row must be taken
 * before the next is added.
 */
#include "database/row_compressor.h"

#include "calendar/date_time.h"

#include <cmath>

namespace {

constexpr int32_t kMinutesPerDay = 1440;
constexpr double kTolerance = 1e-10;

bool SameRate(double a, double aMinutes, double b, double bMinutes)
{
    // JoinsDay has ruled out zero minutes. 4 units in 240 minutes and 3 in 180 give a ratio of 1;
    // the tolerance absorbs rounding, and a zero rate, which cannot be a divisor, matches only
    // zero.
    const double rateA = a / aMinutes;
    const double rateB = b / bMinutes;
    if (rateA == 0)
        return rateB == 0;
    const double ratio = rateB / rateA;
    return ratio >= 1 - kTolerance && ratio <= 1 + kTolerance;
}

// Minute 0 is a real time; negative values mark an absent stretch.
bool Present(int32_t time) { return time >= 0; }

// The year and month of a minute, as one number.
int32_t MonthOf(int32_t minute)
{
    const CalendarDate date = DayNumberToDate(minute / kMinutesPerDay);
    // Counting the year in keeps the same month of two years apart.
    return int32_t(date.yearIndex) * 12 + date.month;
}

}  // namespace

int16_t RowCompressor::Status() const
{
    if (dayState_ == 0 && runState_ == 0)
        return compressor_status::Empty;
    if ((dayState_ & kPending) || (runState_ & kDeferred) || (!mergeHalves_ && dayState_ != 0))
        return compressor_status::Full;
    return compressor_status::Holding;
}

bool RowCompressor::JoinsDay(const DistributionRow& row) const
{
    const double rowMinutes = double(row.end1 - row.start1);
    const double dayMinutes = double(day_.end1 - day_.start1);
    if (rowMinutes == 0 || dayMinutes == 0)
        return false;
    if (row.start1 / kMinutesPerDay != day_.start1 / kMinutesPerDay)
        return false;
    return SameRate(day_.units, dayMinutes, row.units, rowMinutes) &&
           SameRate(day_.cost, dayMinutes, row.cost, rowMinutes);
}

int16_t RowCompressor::AddSegment(DistributionRow row)
{
    row.repeat = 1;
    // A refused segment is not stored; the caller takes a row and adds it again.
    if (Status() == compressor_status::Full)
        return compressor_status::Refused;
    const uint16_t day = dayState_ & (kFirstStretch | kSecondStretch);
    if (day == 0) {
        day_ = row;
        dayState_ |= kFirstStretch;
    } else if (mergeHalves_ && day == (kFirstStretch | kSecondStretch)) {
        pending_ = row;
        dayState_ |= kPending;
    } else if (mergeHalves_ && day == kFirstStretch) {
        if (JoinsDay(row)) {
            // 480 to 720 and 780 to 1020 with 4 units each become one row of 8 units, with the
            // kind of the second.
            day_.kind = row.kind;
            day_.start2 = row.start1;
            day_.end2 = row.end1;
            day_.units += row.units;
            day_.cost += row.cost;
            dayState_ |= kSecondStretch;
        } else {
            pending_ = row;
            dayState_ |= kPending;
        }
    } else {
        return compressor_status::StateError;
    }
    // Without merging of repeats the run holds a single row, so the day row moves on only while
    // the run is empty.
    if ((dayState_ & kPending) && !(runState_ & kDeferred) && (mergeRepeats_ || !(runState_ & kRunOpen)))
        MoveDayRowOn();
    return Status();
}

void RowCompressor::MoveDayRowOn()
{
    DistributionRow row;
    TakeDayRow(row);
    AddToRun(row);
}

void RowCompressor::TakeDayRow(DistributionRow& out)
{
    if (!(dayState_ & (kFirstStretch | kSecondStretch)) && (dayState_ & kPending)) {
        day_ = pending_;
        dayState_ = kFirstStretch;
    }
    out = day_;
    // Absent stretches get -1 whatever the segment carried there, because ExtendsRun compares all
    // four times.
    if (!(dayState_ & kSecondStretch)) {
        out.start2 = -1;
        out.end2 = -1;
    }
    if (!(dayState_ & kFirstStretch)) {
        out.start1 = -1;
        out.end1 = -1;
    }
    // The pending row becomes the day's first stretch.
    if (dayState_ & kPending) {
        day_ = pending_;
        dayState_ = kFirstStretch;
    } else {
        day_ = DistributionRow();
        dayState_ = 0;
    }
}

bool RowCompressor::ExtendsRun(const DistributionRow& row) const
{
    const int32_t rowTimes[4] = {row.start1, row.end1, row.start2, row.end2};
    const int32_t lastTimes[4] = {last_.start1, last_.end1, last_.start2, last_.end2};
    for (int i = 0; i < 4; ++i) {
        if (Present(rowTimes[i]) != Present(lastTimes[i]))
            return false;
        // Times must lie exactly 1440 minutes after the last row's: 480 is followed by 1920, and a
        // skipped day ends the run.
        if (Present(rowTimes[i]) && rowTimes[i] != lastTimes[i] + kMinutesPerDay)
            return false;
    }
    if (row.units != last_.units || row.cost != last_.cost || row.kind != last_.kind)
        return false;
    return !Present(row.start1) || MonthOf(row.start1) == MonthOf(last_.start1);
}

void RowCompressor::AddToRun(const DistributionRow& row)
{
    if (!(runState_ & kRunOpen)) {
        run_ = row;
        run_.repeat = 1;
        // run_ keeps the first day's times and last_ the newest, so a third day is compared with
        // the second.
        last_ = row;
        runState_ |= kRunOpen;
        return;
    }
    if (!mergeRepeats_ || (runState_ & kDeferred))
        return;
    if (ExtendsRun(row)) {
        ++run_.repeat;
        last_ = row;
        return;
    }
    deferred_ = row;
    deferred_.repeat = 1;
    runState_ |= kDeferred;
}

int16_t RowCompressor::TakeRow(DistributionRow& out)
{
    if (Status() == compressor_status::Empty) {
        out = DistributionRow();
        return compressor_status::Refused;
    }
    if (flush_) {
        while ((dayState_ != 0) && !(runState_ & kDeferred))
            MoveDayRowOn();
    }
    if (!(runState_ & kRunOpen)) {
        // Nothing is in the run yet: the day row goes out by itself.
        MoveDayRowOn();
    }
    out = run_;
    // The row that broke the run opens the next one, and following days are compared with it.
    if (runState_ & kDeferred) {
        run_ = deferred_;
        last_ = deferred_;
        runState_ = kRunOpen;
    } else {
        run_ = DistributionRow();
        last_ = DistributionRow();
        runState_ = 0;
    }
    // A pending row waits for the run it would have joined; move one day row on. A day holding
    // only its first stretch keeps waiting for its second.
    if (dayState_ & kPending)
        MoveDayRowOn();
    return Status();
}
