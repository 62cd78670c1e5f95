#include "calendar/calendar.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>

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
    : week_(other.week_), exceptions_(other.exceptions_)
{
    CopyExcessSumsOf(other);
    std::memcpy(name_, other.name_, sizeof name_);
    NoteChange();
}

Calendar& Calendar::operator=(const Calendar& other)
{
    if (this != &other) {
        std::memcpy(name_, other.name_, sizeof name_);
        week_ = other.week_;
        exceptions_ = other.exceptions_;
        CopyExcessSumsOf(other);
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

namespace {

constexpr uint64_t kAllDays = ~uint64_t(0);

// The bit of day i of a word of 64 days (the first day in the top bit).
constexpr uint64_t DayBit(int i) { return uint64_t(1) << (63 - i); }

}  // namespace

// The days are taken 64 at a time, a bit each: word k gives the wanted states of days
// first + 64 k on (set: working). A day that already has the wanted state keeps its entry (a
// working exception keeps its hours); one that changes loses its exception when its weekday
// gives the wanted state, and otherwise gets the standard hours or no work. So only days with
// an entry or a change are looked at one by one. The entries of the range are written over the
// old ones in place for as long as they fit there (keeping, changing and dropping entries need
// no more room), and the rest behind the list, or aside when entries follow the range, to be
// put in at once: a long range costs no insert per day.
void Calendar::MarkDaysFromWords(int32_t first, int32_t last, const std::vector<uint64_t>& words)
{
    if (first > last)
        return;
    const auto begin = exceptions_.begin();
    const std::size_t from = std::size_t(LowerBound(exceptions_, first) - begin);
    const std::size_t to =
        std::size_t(std::upper_bound(begin + long(from), exceptions_.end(), last,
                                     [](int32_t d, const CalendarExceptionDay& entry) { return d < entry.day; }) -
                    begin);
    const bool nothingFollows = to == exceptions_.size();

    bool weekdayWorks[7];
    uint32_t twoWeeks = 0;  // the weekday states of a fortnight from weekday 0 on, a bit a day
    for (int16_t w = 0; w < 7; ++w) {
        weekdayWorks[w] = week_.days[w][true].count > 0;
        if (weekdayWorks[w])
            twoWeeks |= (1u << (13 - w)) | (1u << (6 - w));
    }
    uint64_t weekWords[7] = {};  // the weekday states of 64 days from each weekday on
    for (int16_t w = 0; w < 7; ++w) {
        const uint64_t week = (twoWeeks >> (7 - w)) & 0x7F;  // weekdays w, w + 1, .. in bits 6 down to 0
        for (int i = 0; i < 64; i += 7)
            weekWords[w] |= (week << 57) >> i;
    }
    const int64_t days = int64_t(last) - first + 1;
    auto inRange = [days](int64_t offset) {
        return days - offset >= 64 ? kAllDays : kAllDays << (64 - (days - offset));
    };
    // From day 0 on weekdays simply follow each other; before it each day is asked.
    auto weekWord = [&](int64_t start, uint64_t range) {
        if (start >= 0)
            return weekWords[WeekdayOf(int32_t(start))] & range;
        uint64_t word = 0;
        for (int i = 0; i < 64 && (DayBit(i) & range) != 0; ++i)
            if (weekdayWorks[WeekdayOf(int32_t(start + i))])
                word |= DayBit(i);
        return word;
    };
    // The entries the range may gain: the days whose wanted state is not their weekday's.
    std::size_t room = 0;
    for (int64_t offset = 0; offset < days; offset += 64) {
        const uint64_t range = inRange(offset);
        room += std::size_t(std::popcount((words[std::size_t(offset / 64)] ^ weekWord(first + offset, range)) & range));
    }

    const WorkDayPair standard = WorkDayPair::Standard();
    const WorkDayPair none = WorkDayPair::NoWork();
    ExceptionDayList aside;
    std::size_t written = from;  // the next entry written in place
    std::size_t entry = from;    // the next old entry of the range
    bool spilled = false;        // whether the entries no longer fit in place
    auto put = [&](CalendarExceptionDay marked) {
        if (!spilled && written < entry) {
            exceptions_[written++] = marked;
            return;
        }
        if (!spilled && nothingFollows)
            exceptions_.reserve(exceptions_.size() + room);
        spilled = true;
        if (nothingFollows)
            exceptions_.push_back(marked);
        else
            aside.push_back(marked);
    };
    bool changed = false;
    for (int64_t offset = 0; offset < days; offset += 64) {
        const int64_t start = first + offset;
        const uint64_t range = inRange(offset);
        const uint64_t wanted = words[std::size_t(offset / 64)] & range;
        const uint64_t week = weekWord(start, range);
        uint64_t old = 0, oldWorks = 0;  // the days with an entry, and those of them that work
        std::size_t windowEnd = entry;
        for (; windowEnd < to && exceptions_[windowEnd].day < start + 64; ++windowEnd) {
            const uint64_t bit = DayBit(int(exceptions_[windowEnd].day - start));
            old |= bit;
            if (exceptions_[windowEnd].pair[true].count > 0)
                oldWorks |= bit;
        }
        const uint64_t changes = (((week & ~old) | oldWorks) ^ wanted) & range;
        if (changes == 0 && !spilled && written == entry) {
            written = entry = windowEnd;  // every entry stays where it is
            continue;
        }
        changed = changed || changes != 0;
        for (uint64_t todo = old | changes; todo != 0;) {
            const int i = std::countl_zero(todo);
            const uint64_t bit = DayBit(i);
            todo &= ~bit;
            const std::size_t at = (old & bit) != 0 ? entry++ : to;
            if ((changes & bit) == 0) {
                put(exceptions_[at]);
            } else {
                const bool working = (wanted & bit) != 0;
                if (((week & bit) != 0) != working)
                    put(CalendarExceptionDay{working ? standard : none, int32_t(start + i)});
            }
        }
    }
    if (!changed)
        return;
    // In place: [before | written | left over | after]; behind the list: [.. | left over |
    // spilled entries]. The left-over old entries go, and the entries set aside come in.
    exceptions_.erase(exceptions_.begin() + long(written), exceptions_.begin() + long(to));
    exceptions_.insert(exceptions_.begin() + long(written), aside.begin(), aside.end());
    WeekChanged();
}

void Calendar::MarkWorkingDays(int32_t first, int32_t last, std::span<const uint8_t> bits)
{
    last = int32_t(std::min<int64_t>(last, int64_t(first) + int64_t(bits.size()) * 8 - 1));
    if (first > last)
        return;
    std::vector<uint64_t> words((std::size_t(int64_t(last) - first) + 64) / 64);
    for (std::size_t i = 0; i < bits.size() && i / 8 < words.size(); ++i)
        words[i / 8] |= uint64_t(bits[i]) << (56 - 8 * (i % 8));
    MarkDaysFromWords(first, last, words);
}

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

void Calendar::CopyExcessSumsOf(const Calendar& other)
{
    const bool made = other.excessSumsValid_.load(std::memory_order_acquire);
    if (made)
        excessSums_ = other.excessSums_;
    excessSumsValid_.store(made, std::memory_order_release);
}

const std::vector<ExceptionExcessSum>& Calendar::ExceptionExcessSums() const
{
    if (excessSumsValid_.load(std::memory_order_acquire))
        return excessSums_;
    static std::mutex making;
    const std::lock_guard<std::mutex> lock(making);
    if (excessSumsValid_.load(std::memory_order_acquire))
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
    excessSumsValid_.store(true, std::memory_order_release);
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
