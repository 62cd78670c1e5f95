#include "calendar/calendar.h"

#include <algorithm>
#include <cstring>

namespace {

auto LowerBound(const ExceptionDayList& list, int32_t day)
{
    return std::lower_bound(list.begin(), list.end(), day,
                            [](const CalendarExceptionDay& entry, int32_t d) { return entry.day < d; });
}

auto LowerBound(ExceptionDayList& list, int32_t day)
{
    return std::lower_bound(list.begin(), list.end(), day,
                            [](const CalendarExceptionDay& entry, int32_t d) { return entry.day < d; });
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

Calendar::Calendar(const char* name)
{
    SetName(name);
    NoteChange();
}

Calendar::Calendar(const Calendar& other)
    : week_(other.week_), exceptions_(other.exceptions_), excessSums_(other.excessSums_),
      excessSumsValid_(other.excessSumsValid_)
{
    std::memcpy(name_, other.name_, sizeof name_);
    NoteChange();
}

Calendar& Calendar::operator=(const Calendar& other)
{
    if (this != &other) {
        std::memcpy(name_, other.name_, sizeof name_);
        week_ = other.week_;
        exceptions_ = other.exceptions_;
        excessSums_ = other.excessSums_;
        excessSumsValid_ = other.excessSumsValid_;
    }
    NoteChange();
    return *this;
}

void Calendar::SetName(const char* name)
{
    std::memset(name_, 0, sizeof name_);
    if (name)
        std::strncpy(name_, name, NameCapacity - 1);
}

bool Calendar::operator==(const Calendar& other) const
{
    return std::strcmp(name_, other.name_) == 0 && week_ == other.week_ && exceptions_ == other.exceptions_;
}

bool CalendarNameEquals(const Calendar& calendar, const char* text)
{
    const char* name = calendar.Name();
    if (!text)
        text = "";
    for (; *name && *text; ++name, ++text)
        if (AsciiLower(*name) != AsciiLower(*text))
            return false;
    return *name == *text;
}

const WorkDayPair& Calendar::DayPair(int32_t day) const
{
    if (const CalendarExceptionDay* entry = FindException(day))
        return entry->pair;
    return week_.days[WeekdayOf(day)];
}

const CalendarExceptionDay* Calendar::FindException(int32_t day) const
{
    auto it = LowerBound(exceptions_, day);
    return it != exceptions_.end() && it->day == day ? &*it : nullptr;
}

void Calendar::SetException(int32_t day, const WorkDayPair& pair)
{
    auto it = LowerBound(exceptions_, day);
    if (it != exceptions_.end() && it->day == day)
        it->pair = pair;
    else
        exceptions_.insert(it, CalendarExceptionDay{pair, day});
    WeekChanged();
}

bool Calendar::RemoveException(int32_t day)
{
    auto it = LowerBound(exceptions_, day);
    if (it == exceptions_.end() || it->day != day)
        return false;
    exceptions_.erase(it);
    WeekChanged();
    return true;
}

int32_t Calendar::DayStates(int32_t first, int32_t last, int16_t states[], bool overtime) const
{
    auto it = LowerBound(exceptions_, first);
    for (int32_t d = first; d <= last; ++d) {
        while (it != exceptions_.end() && it->day < d)
            ++it;
        if (it != exceptions_.end() && it->day == d)
            states[d - first] = it->pair[overtime].count >= 1 ? WorkingByException : NonWorkingByException;
        else
            states[d - first] = week_.WeekdayState(WeekdayOf(d), overtime);
    }
    return last + 1;
}

void Calendar::DayPeriods(int32_t day, int16_t times[8], uint8_t flags[4]) const
{
    EditorPeriodsOf(DayPair(day)[true], times, flags);
}

void Calendar::ResetDays(int32_t first, int32_t last)
{
    auto from = LowerBound(exceptions_, first);
    auto to = from;
    while (to != exceptions_.end() && to->day <= last)
        ++to;
    exceptions_.erase(from, to);
    WeekChanged();
}

template <typename DayRule>
void Calendar::RewriteDays(int32_t first, int32_t last, DayRule rule)
{
    if (last < first)
        return;
    const auto from = LowerBound(exceptions_, first);
    auto to = from;
    ExceptionDayList range;
    bool changed = false;
    for (int32_t d = first;; ++d) {
        const CalendarExceptionDay* held = to != exceptions_.end() && to->day == d ? &*to++ : nullptr;
        const WorkDayPair& weekday = week_.days[WeekdayOf(d)];
        switch (rule(held ? held->pair : weekday, weekday)) {
        case DayEdit::Keep:
            if (held)
                range.push_back(*held);
            break;
        case DayEdit::FollowWeek:
            changed = changed || held;
            break;
        case DayEdit::Except:
            changed = true;
            range.push_back(CalendarExceptionDay{rule.pair, d});
            break;
        }
        if (d == last)
            break;
    }
    if (!changed)
        return;
    // One splice of the range's entries, so that an edit of many days moves the later
    // entries once instead of once for each day.
    const auto at = exceptions_.erase(from, to);
    exceptions_.insert(at, range.begin(), range.end());
    WeekChanged();
}

namespace {

// The rules of the range edits: from the day's pair and its weekday's, whether the day keeps
// what it has, follows its weekday or takes the rule's pair as an exception.
struct MakeWorking {
    WorkDayPair pair = WorkDayPair::Standard();
    Calendar::DayEdit operator()(const WorkDayPair& now, const WorkDayPair& weekday) const
    {
        if (now[true].count > 0)
            return Calendar::DayEdit::Keep;
        return weekday[true].count > 0 ? Calendar::DayEdit::FollowWeek : Calendar::DayEdit::Except;
    }
};

struct MakeNonWorking {
    WorkDayPair pair = WorkDayPair::NoWork();
    Calendar::DayEdit operator()(const WorkDayPair& now, const WorkDayPair& weekday) const
    {
        if (now[true].count <= 0)
            return Calendar::DayEdit::Keep;
        return weekday[true].count > 0 ? Calendar::DayEdit::Except : Calendar::DayEdit::FollowWeek;
    }
};

struct MakeHours {
    WorkDayPair pair;
    Calendar::DayEdit operator()(const WorkDayPair&, const WorkDayPair& weekday) const
    {
        return pair == weekday ? Calendar::DayEdit::FollowWeek : Calendar::DayEdit::Except;
    }
};

}  // namespace

void Calendar::SetDaysWorking(int32_t first, int32_t last) { RewriteDays(first, last, MakeWorking{}); }

void Calendar::SetDaysNonWorking(int32_t first, int32_t last) { RewriteDays(first, last, MakeNonWorking{}); }

int16_t Calendar::SetDaysHours(int32_t first, int32_t last, const int16_t times[8], const uint8_t flags[4],
                               int16_t& fieldIndex)
{
    WorkDayPair pair;
    pair[true] = WorkDay::FromEditorPeriods(times, flags, true);
    if (int16_t result = pair[true].Normalise(fieldIndex); result != WorkDay::Valid)
        return result;
    pair[false] = WorkDay::FromEditorPeriods(times, flags, false);
    if (int16_t result = pair[false].Normalise(fieldIndex); result != WorkDay::Valid)
        return result;
    RewriteDays(first, last, MakeHours{pair});
    return WorkDay::Valid;
}

bool Calendar::MergeExceptionsInto(Calendar& target) const
{
    for (const CalendarExceptionDay& entry : exceptions_)
        target.SetException(entry.day, entry.pair);
    return true;
}

bool Calendar::MergeNonWorkingDaysInto(Calendar& target) const
{
    for (const CalendarExceptionDay& entry : exceptions_)
        if (entry.pair[true].count < 1)
            target.SetException(entry.day, entry.pair);
    return true;
}

bool Calendar::MergeWorkingDaysInto(Calendar& target) const
{
    for (const CalendarExceptionDay& entry : exceptions_)
        if (entry.pair[true].count > 0)
            target.SetException(entry.day, entry.pair);
    return true;
}

const std::vector<ExceptionExcessSum>& Calendar::ExceptionExcessSums() const
{
    if (excessSumsValid_)
        return excessSums_;
    excessSums_.assign(exceptions_.size() + 1, ExceptionExcessSum{});
    for (std::size_t i = 0; i < exceptions_.size(); ++i) {
        const CalendarExceptionDay& entry = exceptions_[i];
        const WorkDayPair& standard = week_.days[WeekdayOf(entry.day)];
        ExceptionExcessSum& next = excessSums_[i + 1];
        next = excessSums_[i];
        for (int v = 0; v < 2; ++v) {
            const WorkDay& day = entry.pair.days[v];
            const WorkDay& weekday = standard.days[v];
            next.value[v][0] += (day.count > 0 ? day.totalMinutes : 0) - (weekday.count > 0 ? weekday.totalMinutes : 0);
            next.value[v][1] += (day.count > 0 ? day.workHours : 0) - (weekday.count > 0 ? weekday.workHours : 0);
            next.value[v][2] += (day.IsWorking() ? 1 : 0) - (weekday.IsWorking() ? 1 : 0);
        }
    }
    excessSumsValid_ = true;
    return excessSums_;
}

Calendar* AllPeriodCalendar = nullptr;

void CreateAllPeriodCalendar()
{
    if (AllPeriodCalendar)
        return;
    AllPeriodCalendar = new Calendar("Dummy All-Period Calendar");
    AllPeriodCalendar->MakeAllPeriod();
}

void DestroyAllPeriodCalendar()
{
    delete AllPeriodCalendar;
    AllPeriodCalendar = nullptr;
}
