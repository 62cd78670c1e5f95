/*
 * Keeps the work a task holds by itself as plain numbers: actual and remaining minutes, a progress
 * span and a baseline span, with the total worked out as the sum of the two minute counts. The
 * setters store through StoreWithUndo, while LoadBaselineSpan and CopyValuesFrom write the fields
 * directly and leave nothing to undo. Imported stretches accumulate into the same numbers, and the
 * export walk turns them back into at most one stretch per kind. Apart from import and clearing,
 * progress minutes and progress dates are set by separate calls, so moving progress by hand takes
 * both.
 */
#include "model/task_assignment.h"

#include "calendar/calendar.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/task.h"
#include "model/undo_store.h"

#include <algorithm>

DataRecord* TaskAssignment::Next(bool) const { return nextAssignment; }

const FieldDescriptor& OwnAssignment::BuiltInDescriptor(int16_t) const
{
    static const FieldDescriptor unset;
    return unset;
}

const FieldLocatorTable& OwnAssignment::FieldOffsetTable() const
{
    static const FieldLocatorTable none;
    return none;
}

void OwnAssignment::SetTotalMinutes(int32_t minutes)
{
    // The actual minutes are a floor: with 120 done, a total of 300 leaves 180 remaining, while a
    // total of 100 leaves 0 and the total stays at 120.
    StoreWithUndo(remainingMinutes_, std::max<int32_t>(0, minutes - actualMinutes_));
}

void OwnAssignment::SetRemainingMinutes(int32_t minutes)
{
    StoreWithUndo(remainingMinutes_, std::max<int32_t>(0, minutes));
}

void OwnAssignment::SetCompletedMinutes(int32_t completed)
{
    // The total is read before either store because it is the sum of the two fields. With 100 done
    // and 200 left, completing 250 gives 250 and 50; read after the first store, the total would
    // be 450.
    const int32_t total = TotalWorkMinutes();
    completed = std::clamp<int32_t>(completed, 0, total);
    StoreWithUndo(actualMinutes_, completed);
    StoreWithUndo(remainingMinutes_, int32_t(total - completed));
}

void OwnAssignment::ClearDistributions()
{
    StoreWithUndo(actualMinutes_, int32_t(0));
    StoreWithUndo(remainingMinutes_, int32_t(0));
    StoreWithUndo(actualStart_, DateTime(-1));
    StoreWithUndo(completedThrough_, DateTime(0));
    SetBaselineSpan(-1, -1);
}

void OwnAssignment::SetBaselineSpan(DateTime start, DateTime finish)
{
    if (start < 0)
        finish = start = -1;
    else if (finish < start)
        finish = start;
    StoreWithUndo(baselineStart_, start);
    StoreWithUndo(baselineFinish_, finish);
}

void OwnAssignment::LoadBaselineSpan(DateTime start, DateTime finish)
{
    baselineStart_ = start < 0 ? -1 : start;
    baselineFinish_ = start < 0 ? -1 : (finish < start ? start : finish);
}

void OwnAssignment::SetProgress(DateTime actualStart, DateTime completedThrough)
{
    StoreWithUndo(actualStart_, actualStart);
    StoreWithUndo(completedThrough_, completedThrough);
}

void OwnAssignment::CopyValuesFrom(const OwnAssignment& other)
{
    // The task pointer and the list link are left alone, so the receiving assignment stays where
    // it is.
    actualMinutes_ = other.actualMinutes_;
    remainingMinutes_ = other.remainingMinutes_;
    actualStart_ = other.actualStart_;
    completedThrough_ = other.completedThrough_;
    baselineStart_ = other.baselineStart_;
    baselineFinish_ = other.baselineFinish_;
}

// ---- Distributions read from an exchange file ----

bool OwnAssignment::AddImportedStretch(int16_t kind, DateTime start, DateTime end, double units, double)
{
    if (start < 0 || end < start)
        return false;
    // The own work's units are its working minutes, as its stretches are written; without
    // units the stretch's working time on the task's calendar counts.
    auto minutes = [&]() -> int32_t {
        // Adding 0.5 before the cast rounds to the nearest minute, and the upper bound keeps the
        // result within int32_t. Units below 1 count as not given.
        if (units >= 1.0 && units < 2147483647.0)
            return int32_t(units + 0.5);
        const Calendar* calendar = task ? task->EffectiveCalendar() : nullptr;
        if (!calendar || end <= start)
            return 0;
        return calendar->WorkingMinutesBetween(start, end, task->overtime != 0);
    };
    switch (kind) {
    case 2:  // baseline: the span widens
        SetBaselineSpan(baselineStart_ >= 0 ? std::min(baselineStart_, start) : start,
                        baselineStart_ >= 0 ? std::max(baselineFinish_, end) : end);
        return true;
    case 3:  // work performed: the own work keeps none
        return true;
    case 4:
        StoreWithUndo(remainingMinutes_, int32_t(remainingMinutes_ + minutes()));
        return true;
    case 5: {
        StoreWithUndo(actualMinutes_, int32_t(actualMinutes_ + minutes()));
        const DateTime first = actualStart_ >= 0 ? std::min(actualStart_, start) : start;
        // Zero means no progress yet, so the first stretch's end is taken as it is.
        const DateTime through = completedThrough_ ? SignedDateMax(completedThrough_, end) : end;
        SetProgress(first, through);
        return true;
    }
    default:
        return false;
    }
}

// ---- The export of the distribution table ----
namespace {

// The first working minute of the task's calendar at or after an instant (the remaining start
// of a linked task is its predecessor's finish, often the end of a working day).
DateTime FirstWorkingMinute(const Task& task, DateTime at)
{
    const Calendar* calendar = task.EffectiveCalendar();
    if (!calendar || at < 0)
        return at;
    // Adding one working minute ends a minute after work begins again. With a day ending at 17:00
    // and the next starting at 08:00, 17:00 leads to 08:01, and stepping back gives 08:00.
    const DateTime after = calendar->AddWorkingMinutes(at, 1, task.overtime != 0);
    return after > at ? after - 1 : at;
}

}  // namespace

bool OwnAssignment::NextDistributionStretch(int16_t kind, DistributionCursor& cursor, DistributionStretch& out) const
{
    // There is one stretch per kind, so a cursor that has been used once is at its end; another
    // kind needs a fresh cursor.
    if (cursor.step != 0)
        return false;
    DistributionStretch stretch;
    switch (kind) {
    case 5:  // actual
        if (actualStart_ < 0 || actualMinutes_ <= 0)
            return false;
        stretch.start = actualStart_;
        stretch.end = std::max(actualStart_, completedThrough_ < 0 ? -completedThrough_ : completedThrough_);
        stretch.units = double(actualMinutes_);
        break;
    case 4:  // remaining
        if (remainingMinutes_ <= 0 || !task)
            return false;
        stretch.start = FirstWorkingMinute(*task, task->remainingStart);
        stretch.end = std::max(stretch.start, task->schedFinish);
        stretch.units = double(remainingMinutes_);
        break;
    case 2:  // baseline
        if (baselineStart_ < 0)
            return false;
        stretch.start = baselineStart_;
        stretch.end = std::max(baselineStart_, baselineFinish_);
        break;
    default:
        return false;
    }
    cursor.step = 1;
    out = stretch;
    return true;
}
