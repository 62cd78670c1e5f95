// The time scale of a report: whether it shows time-distributed data, where the descriptions
// print, the widths of its three kinds of column, the time unit, the calendar whose working
// time decides which periods are merged, and the list of periods between the report's start
// and finish.
#pragma once

#include "calendar/date_time.h"
#include "core/result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ByteStream;
class Calendar;
class ReportTimeScale;

struct ReportPeriod {
    int16_t index = 0;  // 1-based; -1 marks a period merged into an earlier one
    DateTime start = 0;
    DateTime end = 0;  // exclusive
};

class ReportPeriodList {
public:
    // A report has at most this many periods.
    static constexpr int16_t kMaxPeriods = 1000;

    // Rebuilds the list over from..to with the calendar, spare count and unit of the current
    // report settings' time scale (its own when no settings are current). At least one period
    // is made, also when to is not after from.
    void Build(DateTime from, DateTime to);
    // The same with the values of the given time scale.
    void Build(DateTime from, DateTime to, const ReportTimeScale& source);

    // Start or end of the period with the index; 0 when there is none.
    DateTime PeriodStart(int16_t index) const;
    DateTime PeriodEnd(int16_t index) const;
    int16_t Count() const { return count_; }

    DateTime From() const { return from_; }
    DateTime To() const { return to_; }
    DateTime FirstStart() const { return firstStart_; }
    const std::vector<ReportPeriod>& Periods() const { return periods_; }

private:
    void BuildMerged(DateTime to);
    bool HasWork(DateTime from, DateTime to) const;
    const ReportPeriod* Find(int16_t index) const;

    DateTime from_ = 0;
    DateTime to_ = 0;
    DateTime firstStart_ = 0;
    int16_t spareCount_ = 6;
    int16_t unit_ = 2;
    int16_t count_ = 0;
    std::vector<ReportPeriod> periods_;
    const Calendar* calendar_ = nullptr;
};

// The three kinds of column of a time-distributed report.
enum class ReportColumn : int16_t { Description = 0, Period = 1, Total = 2 };

class ReportTimeScale {
public:
    static constexpr uint16_t kRecordBytes = 15;
    static constexpr int16_t kDefaultWidth = 20;  // characters: one inch

    // Off, descriptions on all pages, the three widths one inch, unit Day, the default calendar
    // and an empty period list.
    ReportTimeScale();
    // Everything but the period list, which starts empty.
    ReportTimeScale(const ReportTimeScale& other);
    ReportTimeScale& operator=(const ReportTimeScale&) = delete;
    ~ReportTimeScale();

    uint8_t IsOn() const { return on_; }
    void SetOn(uint8_t on) { on_ = on; }
    uint8_t DescriptionsOnLeftPagesOnly() const { return leftPagesOnly_; }
    void SetDescriptionsOnLeftPagesOnly(uint8_t leftOnly) { leftPagesOnly_ = leftOnly; }
    uint8_t ReservedFlag() const { return reserved_; }
    void SetReservedFlag(uint8_t flag) { reserved_ = flag; }
    int16_t PeriodCount() const { return periodCount_; }
    void SetPeriodCount(int16_t count) { periodCount_ = count; }
    int16_t SpareCount() const { return spareCount_; }
    void SetSpareCount(int16_t count) { spareCount_ = count; }
    int16_t Unit() const { return unit_; }
    void SetUnit(int16_t unit) { unit_ = unit; }
    const Calendar* GetCalendar() const { return calendar_; }
    void SetCalendar(const Calendar* calendar) { calendar_ = calendar; }
    ReportPeriodList& Periods() { return *periods_; }
    const ReportPeriodList& Periods() const { return *periods_; }

    // Widths in characters, and in device units of the current page layout.
    int16_t Width(ReportColumn column) const { return widths_[std::size_t(column)]; }
    void SetWidth(ReportColumn column, int16_t characters) { widths_[std::size_t(column)] = characters; }
    int32_t DeviceWidth(ReportColumn column) const;
    // Stores the device width rounded to the nearest character, held to the 16-bit field.
    void SetDeviceWidth(ReportColumn column, int32_t device);

    int16_t DescriptionWidth() const { return Width(ReportColumn::Description); }
    int16_t PeriodWidth() const { return Width(ReportColumn::Period); }
    int16_t TotalWidth() const { return Width(ReportColumn::Total); }
    void SetDescriptionWidth(int16_t characters) { SetWidth(ReportColumn::Description, characters); }
    void SetPeriodWidth(int16_t characters) { SetWidth(ReportColumn::Period, characters); }
    void SetTotalWidth(int16_t characters) { SetWidth(ReportColumn::Total, characters); }
    int32_t DescriptionDeviceWidth() const { return DeviceWidth(ReportColumn::Description); }
    int32_t PeriodDeviceWidth() const { return DeviceWidth(ReportColumn::Period); }
    int32_t TotalDeviceWidth() const { return DeviceWidth(ReportColumn::Total); }
    void SetDescriptionDeviceWidth(int32_t device) { SetDeviceWidth(ReportColumn::Description, device); }
    void SetPeriodDeviceWidth(int32_t device) { SetDeviceWidth(ReportColumn::Period, device); }
    void SetTotalDeviceWidth(int32_t device) { SetDeviceWidth(ReportColumn::Total, device); }

    // The 15-byte file record (little-endian): 0, or 1 for a short transfer or a file error.
    // Reading leaves the time scale as it was when the record is short.
    Result ReadRecord(ByteStream& file);
    Result WriteRecord(ByteStream& file) const;

private:
    uint8_t on_ = 0;
    uint8_t leftPagesOnly_ = 0;
    uint8_t reserved_ = 1;
    std::array<int16_t, 3> widths_ = {kDefaultWidth, kDefaultWidth, kDefaultWidth};
    int16_t periodCount_ = 5;
    int16_t spareCount_ = 6;
    int16_t unit_ = 2;
    std::unique_ptr<ReportPeriodList> periods_;
    const Calendar* calendar_ = nullptr;
};
