// One day's working time: up to four work periods, each with an overtime flag, with the day's
// totals; and the pair of a day's regular and with-overtime variants. Times are minutes of the
// day, 0 (midnight at its start) to 1440 (midnight at its end).
#pragma once

#include <cstdint>

constexpr int16_t EmptyTime = 1441;  // marks an unused period time

struct WorkPeriod {
    int16_t start = EmptyTime;
    int16_t end = EmptyTime;
    uint8_t overtime = 0;  // any value other than 0 is overtime

    bool IsEmpty() const { return start == EmptyTime || end == EmptyTime; }
    bool operator==(const WorkPeriod&) const = default;
};

struct WorkDay {
    WorkPeriod periods[4];
    int16_t count = 0;         // used periods at the front; negative: switched off, periods kept
    int16_t totalMinutes = 0;  // working minutes of the used periods
    int16_t workHours = 0;     // clock hours that hold some working time

    // Results of Normalise (and of the edits built on it).
    enum [[nodiscard]] NormaliseResult : int16_t { Valid = 0, Overlap = 1, EndsBeforeStart = 2 };

    bool IsWorking() const { return count >= 1; }
    bool operator==(const WorkDay&) const = default;

    void SetStandardHours();  // 08:00-12:00 and 13:00-17:00
    void SetAllDay();         // 00:00-24:00
    void ClearTotals();
    void SwitchOff();
    void SwitchOn();
    void Recount();

    // A day from the editor form: eight times (start and end of periods 0 to 3, EmptyTime when
    // unused) and four overtime flags; without overtime only the regular periods are taken, packed
    // to the front. Normalise gives it its count and totals.
    static WorkDay FromEditorPeriods(const int16_t times[8], const uint8_t flags[4], bool withOvertime);
    // 0 valid (sorted, counted, recounted); 1 overlap; 2 a period ends before it starts. On an
    // error fieldIndex names the offending time in the editor form (2i start, 2i + 1 end).
    int16_t Normalise(int16_t& fieldIndex);

    int16_t MinutesBefore(int16_t t) const;
    int16_t MinutesAfter(int16_t t) const;
    int16_t MinutesBetween(int16_t t1, int16_t t2) const;
    int16_t TimeAtMinute(int16_t a) const;
    int16_t TimeBeforeEnd(int16_t a) const;
    int16_t EndOfWorkBlock(int16_t t) const;
    int16_t HoursBefore(int16_t t) const;
    int16_t HoursFrom(int16_t t) const;
    int16_t HoursBetween(int16_t t1, int16_t t2) const;
    int16_t HourStart(int16_t n) const;
    int16_t HourBeforeEnd(int16_t n) const;
    int16_t FirstWorkHour() const;

    int16_t FirstPeriodStart() const { return periods[0].start; }
    int16_t LastPeriodEnd() const;  // end of the last used period; 0 without work
    int16_t UsedCount() const;      // count clamped to 0..4

    // Bit h set when clock hour h holds working time.
    uint32_t HourSet() const;
};

// Index 0: the regular variant (periods without the overtime flag); index 1: all periods.
struct WorkDayPair {
    WorkDay days[2];

    WorkDay& operator[](bool overtime) { return days[overtime ? 1 : 0]; }
    const WorkDay& operator[](bool overtime) const { return days[overtime ? 1 : 0]; }
    bool operator==(const WorkDayPair&) const = default;

    static WorkDayPair Standard();
    static WorkDayPair AllDay();
    static WorkDayPair NoWork();
};
