#include "report/report_time_scale.h"

#include "calendar/calendar.h"
#include "model/data_record.h"
#include "report/fixed_record.h"
#include "report/period_arithmetic.h"
#include "report/report_context.h"
#include "report/report_settings.h"

#include <algorithm>
#include <limits>

// ---- ReportPeriodList ----

void ReportPeriodList::Build(DateTime from, DateTime to)
{
    if (const ReportSettings* settings = CurrentReportSettings()) {
        Build(from, to, settings->TimeScale());
        return;
    }
    from_ = from;
    to_ = to;
    BuildMerged(to);
}

void ReportPeriodList::Build(DateTime from, DateTime to, const ReportTimeScale& source)
{
    calendar_ = source.GetCalendar();
    spareCount_ = source.SpareCount();
    unit_ = source.Unit();
    from_ = from;
    to_ = to;
    BuildMerged(to);
}

bool ReportPeriodList::HasWork(DateTime from, DateTime to) const
{
    return !calendar_ || calendar_->WorkingMinutesBetween(from, to, false) != 0;
}

// Cuts the range into periods of the unit and folds every period without working time into
// the next one that has some, in one walk: a waiting (non-working) period takes the ends of
// the periods after it until the stretch holds work. Only what the numbered periods 1 to 1000
// show is kept, so the walk stops once a 1001st period is numbered, or once a waiting period
// has no work left before the range's end (every later period would merge into it). A period
// still waiting at the end keeps the number it was made with, above the last numbered one.
void ReportPeriodList::BuildMerged(DateTime to)
{
    periods_.clear();
    count_ = 0;
    firstStart_ = AlignToPeriodStart(from_, unit_);

    int32_t made = 0;
    int32_t numbered = 0;
    int32_t waiting = -1;  // position of the waiting period in periods_
    int64_t start = firstStart_;
    for (;;) {
        const int64_t end =
            std::min<int64_t>(start + PeriodLength(DateTime(start), unit_), std::numeric_limits<DateTime>::max());
        ++made;
        if (waiting >= 0) {
            ReportPeriod& stretch = periods_[std::size_t(waiting)];
            if (HasWork(stretch.start, DateTime(end))) {
                stretch.index = int16_t(++numbered);
                stretch.end = DateTime(end);
                waiting = -1;
            }
        } else if (HasWork(DateTime(start), DateTime(end))) {
            periods_.push_back({int16_t(++numbered), DateTime(start), DateTime(end)});
        } else {
            periods_.push_back({int16_t(std::min<int32_t>(made, kMaxPeriods + 1)), DateTime(start), DateTime(end)});
            waiting = int32_t(periods_.size()) - 1;
            if (!HasWork(DateTime(start), to))
                break;
        }
        if (end >= to || numbered > kMaxPeriods)
            break;
        start = end;
    }
    // The number of periods is that of the numbered ones, at most 1000: the periods above it
    // go, and the last numbered one ends at the range's end.
    std::erase_if(periods_, [](const ReportPeriod& period) { return period.index > kMaxPeriods; });
    count_ = int16_t(std::min<int32_t>(numbered, kMaxPeriods));
    for (ReportPeriod& period : periods_)
        if (period.index == numbered)
            period.end = to;
}

const ReportPeriod* ReportPeriodList::Find(int16_t index) const
{
    // The periods are kept in the order of their indexes from 1: the one at its place first.
    if (index >= 1 && std::size_t(index) <= periods_.size() && periods_[std::size_t(index) - 1].index == index)
        return &periods_[std::size_t(index) - 1];
    for (const ReportPeriod& period : periods_)
        if (period.index == index)
            return &period;
    return nullptr;
}

DateTime ReportPeriodList::PeriodStart(int16_t index) const
{
    const ReportPeriod* period = Find(index);
    return period ? period->start : 0;
}

DateTime ReportPeriodList::PeriodEnd(int16_t index) const
{
    const ReportPeriod* period = Find(index);
    return period ? period->end : 0;
}

// ---- ReportTimeScale ----

ReportTimeScale::ReportTimeScale() : periods_(std::make_unique<ReportPeriodList>()), calendar_(DefaultCalendarCell()) {}

ReportTimeScale::ReportTimeScale(const ReportTimeScale& other)
    : on_(other.on_), leftPagesOnly_(other.leftPagesOnly_), reserved_(other.reserved_), widths_(other.widths_),
      periodCount_(other.periodCount_), spareCount_(other.spareCount_), unit_(other.unit_),
      periods_(std::make_unique<ReportPeriodList>()), calendar_(other.calendar_)
{}

ReportTimeScale::~ReportTimeScale() = default;

int32_t ReportTimeScale::DeviceWidth(ReportColumn column) const
{
    const int64_t device = int64_t(Width(column)) * CurrentUnitsPerCharacter();
    return int32_t(
        std::clamp<int64_t>(device, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void ReportTimeScale::SetDeviceWidth(ReportColumn column, int32_t device)
{
    // In 32 bits (and wider for the rounding), so that a wide column on a fine device does not
    // wrap; the stored width stays a 16-bit number of characters.
    const int64_t units = CurrentUnitsPerCharacter();
    const int64_t characters = (int64_t(device) + units / 2) / units;
    SetWidth(column, int16_t(std::clamp<int64_t>(characters, std::numeric_limits<int16_t>::min(),
                                                 std::numeric_limits<int16_t>::max())));
}

Result ReportTimeScale::ReadRecord(ByteStream& file)
{
    return ReadFixedRecord<kRecordBytes>(file, [this](LittleEndianReader& record) {
        on_ = record.Byte();
        leftPagesOnly_ = record.Byte();
        reserved_ = record.Byte();
        for (int16_t& width : widths_)
            width = record.Short();
        periodCount_ = record.Short();
        spareCount_ = record.Short();
        unit_ = record.Short();
    });
}

Result ReportTimeScale::WriteRecord(ByteStream& file) const
{
    return WriteFixedRecord<kRecordBytes>(file, [this](LittleEndianWriter& record) {
        record.Byte(on_);
        record.Byte(leftPagesOnly_);
        record.Byte(reserved_);
        for (int16_t width : widths_)
            record.Short(width);
        record.Short(periodCount_);
        record.Short(spareCount_);
        record.Short(unit_);
    });
}
