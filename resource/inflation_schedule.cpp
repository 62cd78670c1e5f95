/*
 * Keeps a sorted list of inflation dates and ten lettered tables of rates on those dates, and
 * compounds the rates up to a given date. The schedule changes the list and the tables together
 * when a date is moved or removed, so that no table keeps a rate on a date the list has lost.
 * Lookups by letter go through Table, which gives null for an unknown letter. The stored form is
 * checked against the same rule before it replaces anything.
 */
#include "resource/inflation_schedule.h"

#include "resource/stored_bytes.h"

#include <algorithm>

namespace {

InflationSchedule* globalSchedule = nullptr;
constexpr uint16_t kFormatError = 501;
// More entries than there can be dates: a damaged record.
constexpr int16_t kMaxEntries = InflationDateList::kCapacity;

}  // namespace

bool InflationDateList::Contains(DateTime date, int16_t& index) const
{
    for (int16_t i = 0; i < count_; ++i) {
        if (dates_[i] == date) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

// Gives count_ when every date is earlier, which makes Insert append.
int16_t InflationDateList::LowerBound(DateTime date) const
{
    int16_t i = 0;
    while (i < count_ && dates_[i] < date)
        ++i;
    return i;
}

// Keeps the dates ascending and returns the new index, or -1 when the list is full. With 10, 20,
// 30 held, inserting 25 moves 30 to index 3 and returns 2. Duplicates are not checked here; the
// callers ask Contains first.
int16_t InflationDateList::Insert(DateTime date)
{
    if (count_ >= kCapacity)
        return -1;
    int16_t at = LowerBound(date);
    for (int16_t i = count_; i > at; --i)
        dates_[i] = dates_[i - 1];
    dates_[at] = date;
    ++count_;
    return at;
}

// Returns the index the date had, or -1 when it was not listed; ChangeDate relies on that to tell
// the two apart.
int16_t InflationDateList::Remove(DateTime date)
{
    int16_t index;
    if (!Contains(date, index))
        return -1;
    for (int16_t i = index; i + 1 < count_; ++i)
        dates_[i] = dates_[i + 1];
    --count_;
    return index;
}

// Keeps one entry per date in ascending order, which CompoundFactor needs to stop early.
void InflationTable::Set(DateTime date, double rate)
{
    auto at = std::lower_bound(entries_.begin(), entries_.end(), date,
                               [](const InflationEntry& e, DateTime d) { return e.date < d; });
    if (at != entries_.end() && at->date == date)
        at->rate = rate;
    else
        entries_.insert(at, InflationEntry{date, rate});
}

// The pointer leads into entries_, so do not hold it across a Set or Remove.
const InflationEntry* InflationTable::Find(DateTime date) const
{
    for (const InflationEntry& e : entries_)
        if (e.date == date)
            return &e;
    return nullptr;
}

bool InflationTable::Remove(DateTime date)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->date == date) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// Matches the exact date only; an earlier rate does not carry forward, and 0.0 can mean either no
// entry or a zero rate.
double InflationTable::RateOn(DateTime date) const
{
    const InflationEntry* e = Find(date);
    return e ? e->rate : 0.0;
}

// An entry already on the new date is overwritten by the moved rate.
bool InflationTable::MoveDate(DateTime oldDate, DateTime newDate)
{
    const InflationEntry* e = Find(oldDate);
    if (!e)
        return false;
    // Copied out first, because Remove erases the entry that e points to.
    double rate = e->rate;
    Remove(oldDate);
    Set(newDate, rate);
    return true;
}

// An entry on the date itself counts. With 0.03 on day 100 and 0.05 on day 200, day 99 gives 1.0,
// day 150 gives 1.03 and day 200 gives 1.03 * 1.05 = 1.0815.
double InflationTable::CompoundFactor(DateTime date) const
{
    double factor = 1.0;
    for (const InflationEntry& e : entries_) {
        if (e.date > date)
            break;
        factor *= 1.0 + e.rate;
    }
    return factor;
}

InflationSchedule* InflationSchedule::Global() { return globalSchedule; }

void InflationSchedule::SetGlobal(InflationSchedule* schedule) { globalSchedule = schedule; }

void InflationSchedule::Assign(const InflationSchedule& other)
{
    useInflation_ = other.useInflation_;
    dates_ = other.dates_;
    for (int16_t i = 0; i < kTableCount; ++i)
        tables_[i] = other.tables_[i];
}

// False means either that the date is already listed or that the list is full.
bool InflationSchedule::AddDate(DateTime date)
{
    int16_t index;
    if (dates_.Contains(date, index))
        return false;
    return dates_.Insert(date) >= 0;
}

void InflationSchedule::RemoveDate(DateTime date)
{
    dates_.Remove(date);
    for (InflationTable& table : tables_)
        table.Remove(date);
}

// When the new date is already listed the two merge: tables with a rate on the old date overwrite
// theirs on the new one, the others keep what they had. The removal has freed a place, so the
// insertion cannot find the list full.
void InflationSchedule::ChangeDate(DateTime oldDate, DateTime newDate)
{
    if (dates_.Remove(oldDate) < 0)
        return;
    int16_t index;
    if (!dates_.Contains(newDate, index))
        dates_.Insert(newDate);
    for (InflationTable& table : tables_)
        table.MoveDate(oldDate, newDate);
}

// Takes either case: 'c' becomes 'C' and selects index 2.
InflationTable* InflationSchedule::Table(char letter)
{
    if (letter >= 'a' && letter <= 'j')
        letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'J')
        return nullptr;
    return &tables_[letter - 'A'];
}

const InflationTable* InflationSchedule::Table(char letter) const
{
    return const_cast<InflationSchedule*>(this)->Table(letter);
}

// The date should be in the list already: this does not add it, and Read refuses a record with a
// rate on an unlisted date.
void InflationSchedule::SetRate(char letter, DateTime date, double rate)
{
    if (InflationTable* table = Table(letter))
        table->Set(date, rate);
}

double InflationSchedule::RateOn(char letter, DateTime date) const
{
    const InflationTable* table = Table(letter);
    return table ? table->RateOn(date) : 0.0;
}

// An unknown letter leaves costs unscaled with 1.0. The useInflation_ switch is not consulted
// here.
double InflationSchedule::CompoundFactor(char letter, DateTime date) const
{
    const InflationTable* table = Table(letter);
    return table ? table->CompoundFactor(date) : 1.0;
}

// The useInflation_ switch keeps its value.
void InflationSchedule::Clear()
{
    dates_.Clear();
    for (InflationTable& table : tables_)
        table.Clear();
}

Result InflationSchedule::Write(ByteStream& stream, int16_t) const
{
    StoredWriter out(stream);
    out.I8(useInflation_);
    out.I16(dates_.Count());
    for (int16_t i = 0; i < dates_.Count(); ++i)
        out.I32(dates_.At(i));
    for (const InflationTable& table : tables_) {
        out.I16(int16_t(table.Entries().size()));
        for (const InflationEntry& e : table.Entries()) {
            out.I32(e.date);
            out.F64(e.rate);
        }
    }
    return out.Result();
}

Result InflationSchedule::Read(ByteStream& stream, int16_t version)
{
    StoredReader in(stream);
    uint8_t use = in.U8();
    if (!in.Ok())
        return in.Result();
    // Other versions are read as the switch alone; the dates and rates already held stay.
    if (version != kFullRecordVersion) {
        useInflation_ = use ? 1 : 0;
        return 0;
    }
    // Read into a copy so that a damaged record leaves the schedule as it was.
    InflationSchedule read;
    read.useInflation_ = use ? 1 : 0;
    int16_t count = in.I16();
    if (!in.Ok())
        return in.Result();
    if (count < 0 || count > InflationDateList::kCapacity)
        return kFormatError;
    for (int16_t i = 0; i < count; ++i) {
        DateTime date = in.I32();
        if (!in.Ok())
            return in.Result();
        int16_t index;
        if (read.dates_.Contains(date, index))
            return kFormatError;
        // The result can be ignored: the count check rules out a full list and the test above a
        // duplicate. Stored dates may come in any order, as Insert sorts them.
        read.dates_.Insert(date);
    }
    for (InflationTable& table : read.tables_) {
        int16_t entries = in.I16();
        if (!in.Ok())
            return in.Result();
        if (entries < 0 || entries > kMaxEntries)
            return kFormatError;
        for (int16_t i = 0; i < entries; ++i) {
            DateTime date = in.I32();
            double rate = in.F64();
            if (!in.Ok())
                return in.Result();
            // Entries exist only on the dates of the list; one elsewhere could never be shown.
            int16_t at;
            if (!read.dates_.Contains(date, at))
                return kFormatError;
            // If a table repeats a date, the last rate wins.
            table.Set(date, rate);
        }
    }
    Assign(read);
    return 0;
}
