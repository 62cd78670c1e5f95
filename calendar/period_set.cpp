/*
 * Keeps a sorted linked list of periods that stay apart only while the calendar passed in has work
 * between them. Add clips a period to the window, then widens a neighbour or inserts it;
 * AddFromCalendar may first cut a stretch of another calendar into pieces for Add. Records move
 * between this list and a free list refilled in blocks. Merging is consistent only if callers pass
 * the same calendar and overtime each time.
 */
#include "calendar/period_set.h"

#include <algorithm>
#include <cstdlib>

PeriodSet::PeriodSet()
{
    // The inline records fill the free list first, so a block is allocated only when more than
    // five periods are held at once.
    for (Period& node : inlineNodes_)
        ReleaseNode(&node);
}

PeriodSet::PeriodSet(DateTime from, DateTime to) : PeriodSet()
{
    windowStart_ = from;
    windowEnd_ = to;
    complete_ = to < from;
}

PeriodSet::~PeriodSet()
{
    while (blocks_) {
        Block* next = blocks_->next;
        delete blocks_;
        blocks_ = next;
    }
}

PeriodSet::Period* PeriodSet::TakeNode()
{
    if (!free_) {
        Block* block = new Block;
        if (!block)
            return nullptr;
        block->next = blocks_;
        blocks_ = block;
        for (Period& node : block->nodes)
            ReleaseNode(&node);
    }
    Period* node = free_;
    free_ = node->next;
    node->next = nullptr;
    return node;
}

void PeriodSet::ReleaseNode(Period* node)
{
    node->next = free_;
    free_ = node;
}

bool PeriodSet::Append(DateTime from, DateTime to) { return InsertAfter(last_, from, to) != nullptr; }

PeriodSet::Period* PeriodSet::InsertAfter(Period* prev, DateTime from, DateTime to)
{
    if (count_ == INT16_MAX)
        return nullptr;  // the count is 16 bits
    Period* node = TakeNode();
    if (!node)
        return nullptr;
    node->start = from;
    node->end = to;
    Period*& link = prev ? prev->next : first_;
    node->next = link;
    link = node;
    // Also true in an empty set, where both are null; a front insertion before existing periods
    // leaves last_ alone.
    if (prev == last_)
        last_ = node;
    ++count_;
    return node;
}

void PeriodSet::RemoveAfter(Period* prev)
{
    Period*& link = prev ? prev->next : first_;
    Period* node = link;
    if (!node)
        return;
    link = node->next;
    if (last_ == node)
        last_ = prev;
    --count_;
    ReleaseNode(node);
}

// A period ending at end and a later one starting at start are separated when working time
// lies in the gap between them.
bool PeriodSet::Separated(DateTime end, DateTime start, const Calendar& calendar, bool overtime)
{
    // An end at 700 and a start at 701 touch without asking the calendar; for a start at 800 it is
    // asked about 700 to 799.
    return end < start - 1 && calendar.HasWorkBetween(end, start - 1, overtime);
}

bool PeriodSet::Add(DateTime from, DateTime to, const Calendar& calendar, bool overtime)
{
    if (complete_)
        return true;
    if (HasWindow()) {
        if (to < windowStart_ || from > windowEnd_)
            return true;
        from = std::max(from, windowStart_);
        to = std::min(to, windowEnd_);
    }

    // Periods arriving in order of start skip the walk: only the last one can take them in, and
    // appending keeps the order.
    if (!first_ || from >= last_->start) {
        if (last_ && !Separated(last_->end, from, calendar, overtime)) {
            last_->end = std::max(last_->end, to);
            return true;
        }
        return Append(from, to);
    }

    Period* prev = nullptr;
    Period* p = first_;
    // Stops at the first period that the new one may join or must precede; prev is then the place
    // to insert after.
    while (p && p->end < from - 1 && Separated(p->end, from, calendar, overtime)) {
        prev = p;
        p = p->next;
    }
    Period* grown = nullptr;
    if (p && !Separated(to, p->start, calendar, overtime)) {
        p->start = std::min(p->start, from);
        p->end = std::max(p->end, to);
        grown = p;
    } else {
        grown = InsertAfter(prev, from, to);
        if (!grown)
            return false;
    }
    // The grown period may now reach several followers. The larger end is kept because one can lie
    // wholly inside: 100-900 taking in 300-400 still ends at 900.
    while (grown->next && !Separated(grown->end, grown->next->start, calendar, overtime)) {
        grown->end = std::max(grown->end, grown->next->end);
        RemoveAfter(grown);
    }
    return true;
}

bool PeriodSet::AddFromCalendar(DateTime from, DateTime to, const Calendar& source, bool sourceOvertime,
                                const Calendar& setCalendar, bool setOvertime)
{
    if (complete_)
        return true;
    if (HasWindow()) {
        if (to < windowStart_ || from > windowEnd_)
            return true;
        // If the source works in the minute at s, the stretch may begin just before s; otherwise
        // it goes back to the last source working minute, but not below 0. Add then clips it
        // exactly.
        if (from < windowStart_) {
            DateTime s = windowStart_;
            DateTime moved;
            if (source.AddWorkingMinutes(s, 1, sourceOvertime) - 1 == s)
                moved = s - 1;
            else
                moved = std::max<DateTime>(source.SubtractWorkingMinutes(s, -1, sourceOvertime), 0);
            from = std::max(moved, from);
        }
        if (to > windowEnd_) {
            DateTime e = windowEnd_;
            DateTime moved;
            if (e > 0 && source.AddWorkingMinutes(e - 1, 1, sourceOvertime) - 1 == e - 1)
                moved = e + 1;
            else
                moved = source.AddWorkingMinutes(e, 1, sourceOvertime);
            to = std::min(moved, to);
        }
        if (to < from)
            return true;
    }

    bool added = true;
    if (from >= to || &source == &setCalendar ||
        CalendarsAgreeBetween(source, setCalendar, windowStart_, windowEnd_, sourceOvertime, setOvertime)) {
        added = Add(from, to, setCalendar, setOvertime);
    } else {
        // In pieces, so that days on which only the set's calendar works never join two pieces.
        DateTime m = source.AddWorkingMinutes(from, 1, sourceOvertime) - 1;
        while (added && m < to) {
            DateTime d = FirstDayOnlySecondWorks(source, setCalendar, m, to, sourceOvertime, setOvertime);
            DateTime pieceEnd = to;
            // The piece stops at the end of the last source minute before d: the step back gives
            // that minute's start, hence the 1 added.
            if (d < to)
                pieceEnd = std::max<DateTime>(source.SubtractWorkingMinutes(d, -1, sourceOvertime), 0) + 1;
            added = Add(m, pieceEnd, setCalendar, setOvertime);
            if (d >= to)
                break;
            DateTime next = source.NextWorkingDayStart(d, sourceOvertime);
            DateTime nextWork = source.AddWorkingMinutes(next, 1, sourceOvertime) - 1;
            if (nextWork <= m)
                break;  // no further work on the source calendar
            m = nextWork;
        }
    }

    // One period over the whole window leaves nothing to add, so later additions return at once.
    if (count_ == 1 && first_->start <= windowStart_ && first_->end >= windowEnd_)
        complete_ = true;
    return added;
}

bool PeriodSet::AddSet(const PeriodSet& other, const Calendar& calendar, bool overtime)
{
    bool all = true;
    // A failed period does not stop the rest, so a false result can leave part of other added.
    for (const Period* p = other.first_; p; p = p->next)
        if (!Add(p->start, p->end, calendar, overtime))
            all = false;
    return all;
}

int32_t PeriodSet::WorkingTime(const Calendar& calendar, bool overtime) const
{
    int64_t total = 0;
    for (const Period* p = first_; p; p = p->next)
        total += calendar.WorkingMinutesBetween(p->start, p->end, overtime);
    return int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

DateTime PeriodSet::DateAfterWorkingTime(int32_t minutes, const Calendar& calendar, bool overtime) const
{
    // An empty set gives -1, and more minutes than the set holds give its last end. With periods
    // of 120 and 300 working minutes, 200 uses up the first and lands 80 into the second.
    DateTime result = FirstStart();
    int32_t n = minutes;
    for (const Period* p = first_; p && n > 0; p = p->next) {
        int32_t w = calendar.WorkingMinutesBetween(p->start, p->end, overtime);
        if (w < n) {
            result = p->end;
            n -= w;
        } else {
            result = calendar.AddWorkingMinutes(p->start, n, overtime);
            n = 0;
        }
    }
    return result;
}

void PeriodSet::TruncateAfter(DateTime date)
{
    int64_t d = std::llabs(int64_t(date));
    Period* prev = nullptr;
    Period* p = first_;
    // For 600, 500-700 becomes 500-600 and periods starting at 600 or later go; for -600, a period
    // 600-600 stays.
    while (p) {
        if (p->start < d) {
            if (p->end > d)
                p->end = DateTime(d);
        } else if (!(date < 0 && p->start == d && p->end == d)) {
            break;
        }
        prev = p;
        p = p->next;
    }
    while (prev ? prev->next : first_)
        RemoveAfter(prev);
}

void PeriodSet::TruncateBefore(DateTime date)
{
    int64_t d = std::llabs(int64_t(date));
    // For 600, 500-600 goes but 600-600 stays; for -600 both go.
    while (first_ && (first_->end < d || (first_->end == d && !(first_->start == d && date >= 0))))
        RemoveAfter(nullptr);
    if (first_ && first_->start < d)
        first_->start = DateTime(d);
}
