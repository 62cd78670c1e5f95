// The inflation schedule: ten lettered tables 'A' to 'J' of rates (fractions, 0.05 = 5 %) on
// the dates of one shared date list, and the "Use Inflation Schedule" switch. A resource names
// its table by letter; its rates are raised by the compound factor of the entries up to a date.
#pragma once

#include "calendar/date_time.h"
#include "core/result.h"

#include <cstdint>
#include <vector>

class ByteStream;

// Up to 20 dates, ascending, without duplicates.
class InflationDateList {
public:
    static constexpr int16_t kCapacity = 20;

    int16_t Count() const { return count_; }
    DateTime At(int16_t index) const { return dates_[index]; }
    bool Contains(DateTime date, int16_t& index) const;
    // The index of the first date not before the date; the count when none.
    int16_t LowerBound(DateTime date) const;
    // Inserts at LowerBound (callers test for a duplicate first); -1 when the list is full.
    int16_t Insert(DateTime date);
    // The index the date had, or -1 when it was not there.
    int16_t Remove(DateTime date);
    void Clear() { count_ = 0; }

private:
    int16_t count_ = 0;
    DateTime dates_[kCapacity] = {};
};

struct InflationEntry {
    DateTime date = 0;
    double rate = 0.0;
};

// Entries in ascending date order, at most one per date.
class InflationTable {
public:
    void Set(DateTime date, double rate);
    const InflationEntry* Find(DateTime date) const;
    bool Remove(DateTime date);
    double RateOn(DateTime date) const;
    bool MoveDate(DateTime oldDate, DateTime newDate);
    // The product of (1 + rate) over the entries not after the date; 1.0 when none.
    double CompoundFactor(DateTime date) const;
    const std::vector<InflationEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<InflationEntry> entries_;
};

class InflationSchedule {
public:
    static constexpr int16_t kTableCount = 10;
    // File version whose table-file record carries the dates and the tables.
    static constexpr int16_t kFullRecordVersion = 60;

    InflationSchedule() = default;

    // The application-wide schedule; null before start-up makes it and after shut-down.
    static InflationSchedule* Global();
    static void SetGlobal(InflationSchedule* schedule);

    void Assign(const InflationSchedule& other);
    bool UseInflation() const { return useInflation_ != 0; }
    void SetUseInflation(bool on) { useInflation_ = on ? 1 : 0; }
    const InflationDateList& Dates() const { return dates_; }

    // False when the list already holds 20 dates or the date.
    bool AddDate(DateTime date);
    void RemoveDate(DateTime date);
    void ChangeDate(DateTime oldDate, DateTime newDate);
    // The table of a letter 'A' to 'J' (upper or lower case); null for any other letter.
    InflationTable* Table(char letter);
    const InflationTable* Table(char letter) const;
    void SetRate(char letter, DateTime date, double rate);
    double RateOn(char letter, DateTime date) const;
    double CompoundFactor(char letter, DateTime date) const;
    void Clear();

    // The inflation record of the table file: 0, 1 (short read or write) or 501 (a count that
    // cannot be right). Read changes nothing unless the whole record is good.
    Result Write(ByteStream& stream, int16_t version) const;
    Result Read(ByteStream& stream, int16_t version);

private:
    InflationTable tables_[kTableCount];
    uint8_t useInflation_ = 0;
    InflationDateList dates_;
};
