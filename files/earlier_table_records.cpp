/*
 * Turns the fixed-size blocks of old resource tables into calendars, resources and inflation
 * rates. Each reader takes one block and picks sizes, offsets and bit order by version; calendars
 * and dates gather in State, while resources go straight to the caller. Order matters: working
 * hours come before working days, both before exception days, which copy the table's calendar, and
 * rates before dates. Commit moves the calendars into the library and points the resources at
 * them; Abandon drops them and clears those pointers.
 */
#include "files/earlier_table_records.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "files/earlier_blocks.h"
#include "files/file_framing.h"
#include "files/services/files_services.h"
#include "resource/inflation_schedule.h"
#include "resource/rate.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kFormatError = FileResult::FormatError;
constexpr std::size_t kCalendarNameChars = 34;
constexpr int32_t kDayBitsDays = 14610;
constexpr std::size_t kDayBitsBytes = 2000;
constexpr int kOldTables = 5;
constexpr int kOldRates = 12;
constexpr DateTime kInflationDateLimit = 21038401;  // the first minute of day 14610 included
// One more than the 1440 minutes of a day, so it cannot be mistaken for a start or end time.
constexpr int16_t kEmptyTime = 1441;
constexpr int kMaxPeriods = 4;
constexpr int kMaxExceptionDays = 5;

std::size_t HeaderSize(int16_t v) { return v == 40 ? 118 : 46; }
std::size_t ResourceSize(int16_t v) { return v == 40 ? 57 : v == 34 ? 52 : 42; }

// Keeps what follows the last slash, backslash or colon, extension included: C:\OLD\SITE.TBL gives
// SITE.TBL. A null path gives an empty name.
std::string CalendarNameOf(const char* path)
{
    std::string name = path ? path : "";
    const std::size_t separator = name.find_last_of("\\/:");
    if (separator != std::string::npos)
        name = name.substr(separator + 1);
    return name.substr(0, kCalendarNameChars);
}

}  // namespace

bool IsEarlierTableVersion(int16_t version) { return version == 32 || version == 33 || version == 34 || version == 40; }

struct EarlierTableRecords::State {
    int16_t version;
    std::string calendarName;
    // The calendars the file changes or makes, as copies until the read is committed; found
    // is the library's calendar of that name (null for a new one).
    struct PendingCalendar {
        std::unique_ptr<Calendar> calendar;
        Calendar* found = nullptr;
    };
    std::vector<PendingCalendar> calendars;
    double rates[kOldTables][kOldRates] = {};
    struct InflationDate {
        DateTime date;
        double rates[kOldTables];
    };
    std::vector<InflationDate> dates;

    // The pending copy of a calendar of that name: the library's (copied) or, when it has
    // none, a copy of model, or a new calendar with the default week.
    Calendar* Pending(const std::string& name, const Calendar* model)
    {
        // Pending copies are searched first, so that several records changing one calendar add up
        // in a single copy.
        for (PendingCalendar& entry : calendars)
            if (CalendarNameEquals(*entry.calendar, name.c_str()))
                return entry.calendar.get();
        CalendarLibrary* library = RegisteredCalendarLibrary();
        if (!library)
            return nullptr;
        PendingCalendar entry;
        entry.found = library->Find(name.c_str());
        if (entry.found)
            entry.calendar = std::make_unique<Calendar>(*entry.found);
        else if (model)
            entry.calendar = std::make_unique<Calendar>(*model);
        else
            entry.calendar = std::make_unique<Calendar>(name.c_str());
        // A copy of model still bears model's name; without this the next search for name would
        // miss it.
        entry.calendar->SetName(name.c_str());
        calendars.push_back(std::move(entry));
        // The calendar sits on the heap, so this pointer stays good when the vector grows.
        return calendars.back().calendar.get();
    }
    Calendar* TableCalendar() { return Pending(calendarName, nullptr); }
};

EarlierTableRecords::EarlierTableRecords(int16_t version, const char* fileName) : state_(std::make_unique<State>())
{
    state_->version = version;
    state_->calendarName = CalendarNameOf(fileName);
}

EarlierTableRecords::~EarlierTableRecords() = default;

Result EarlierTableRecords::ReadHeader(RecordReader& reader)
{
    if (state_->version != 34 && state_->version != 40)
        return kFormatError;
    EarlierBlock b;
    return b.Read(reader, HeaderSize(state_->version));
}

// Builds the week from one 24-hour mask that serves all seven days. Unbroken runs of working hours
// become periods in minutes, so hours 8 to 11 and 13 to 16 give 480-720 and 780-1020.
Result EarlierTableRecords::ReadWorkingHours(RecordReader& reader)
{
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, 4))
        return result;
    bool working[24] = {};
    for (int h = 0; h < 24; ++h) {
        if (state_->version == 40) {
            working[h] = (uint32_t(b.I32(0)) >> h) & 1;
        } else {
            // Hour 0 is at position 1, so hour 8 is at position 9: byte 1, shifted right by 6.
            // Hour 23 is at position 24 and needs the fourth byte.
            const int position = h + 1;  // from the most significant bit of the first byte
            working[h] = (b.U8(std::size_t(position / 8)) >> (7 - position % 8)) & 1;
        }
    }
    int16_t times[8] = {kEmptyTime, kEmptyTime, kEmptyTime, kEmptyTime, kEmptyTime, kEmptyTime, kEmptyTime, kEmptyTime};
    uint8_t flags[4] = {};
    int periods = 0;
    // Stops after four periods, the room there is in times; later runs are dropped.
    for (int h = 0; h < 24 && periods < kMaxPeriods;) {
        if (!working[h]) {
            ++h;
            continue;
        }
        int end = h;
        while (end + 1 < 24 && working[end + 1])
            ++end;
        times[2 * periods] = int16_t(h * 60);
        // A run up to midnight ends at 0, not 1440: hours 22 and 23 give 1320 and 0.
        times[2 * periods + 1] = int16_t(end == 23 ? 0 : end * 60 + 60);
        ++periods;
        h = end + 1;
    }
    Calendar* calendar = state_->TableCalendar();
    if (!calendar)
        return FileResult::OutOfMemory;
    int16_t field = -1;
    if (periods == 0)
        calendar->SetWeekdaysNonWorking(0, 6);
    else
        calendar->SetWeekdayHours(0, 6, times, flags, field);
    return 0;
}

// Only takes days away: marked days keep the hours they have, so this must follow
// ReadWorkingHours, which sets all seven days.
Result EarlierTableRecords::ReadWorkingDays(RecordReader& reader)
{
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, state_->version == 40 ? 1 : 2))
        return result;
    Calendar* calendar = state_->TableCalendar();
    if (!calendar)
        return FileResult::OutOfMemory;
    const unsigned bits = state_->version == 40 ? b.U8(0) : unsigned(uint16_t(b.I16(0)));
    for (int16_t d = 0; d < 7; ++d) {
        // Version 40 counts days from the lowest bit, the others from bit 6 down: 0x7C marks days
        // 2 to 6 in version 40 but days 0 to 4 in the others.
        const bool marked = state_->version == 40 ? (bits >> d) & 1 : (bits >> (6 - d)) & 1;
        if (!marked)
            calendar->SetWeekdaysNonWorking(d, d);
    }
    return 0;
}

Result EarlierTableRecords::ReadDayBits(RecordReader& reader)
{
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, kDayBitsBytes))
        return result;
    Calendar* calendar = state_->TableCalendar();
    if (!calendar)
        return FileResult::OutOfMemory;
    calendar->MarkWorkingDays(0, kDayBitsDays - 1, b.Bytes());
    return 0;
}

// Version 34 shares most offsets with 32 and 33 but takes the number from 46 and an id from 42;
// version 40 has its own offsets and 8-byte amounts. An unknown type or unit leaves the new
// resource's default, and an inflation letter outside A to J becomes a blank.
std::unique_ptr<Resource> EarlierTableRecords::ReadResource(RecordReader& reader, uint16_t& result)
{
    const int16_t v = state_->version;
    EarlierBlock b;
    if ((result = b.Read(reader, ResourceSize(v))) != 0)
        return nullptr;
    auto resource = std::make_unique<Resource>();
    const bool v40 = v == 40;
    resource->number = b.I16(v40 ? 51 : v == 34 ? 46 : 0);
    resource->rbsCode = b.Text(v, v40 ? 0 : 2, 6);
    resource->name = b.Text(v, v40 ? 6 : 8, 16);
    resource->cost = v40 ? b.F64(22) : b.F32(24);
    resource->availability = v40 ? b.F64(30) : b.F32(28);
    const char type = char(b.U8(v40 ? 38 : 32));
    if (type == 'L' || type == 'M' || type == 'C')
        resource->type = type;
    const int16_t unit = b.U8(v40 ? 44 : 38);
    const int16_t availabilityUnit = b.U8(v40 ? 45 : 39);
    if (unit >= 0 && unit <= kUnitBased)
        resource->workUnit = unit;
    if (availabilityUnit >= 0 && availabilityUnit <= 4)
        resource->availabilityUnit = availabilityUnit;
    const char letter = char(b.U8(v40 ? 46 : 40));
    resource->inflationLetter = v == 32 || letter < 'A' || letter > 'J' ? ' ' : letter;
    const int32_t idNumber = v >= 34 ? b.I32(v40 ? 47 : 42) : resource->number;
    resource->resId = std::to_string(idNumber).c_str();
    result = 0;
    return resource;
}

// Gives the resource a calendar copied from the table's as it stands now, unless a pending or
// library calendar already has that name, and makes up to five days non-working in it. A first day
// of -1 means there are none, and no calendar is made.
Result EarlierTableRecords::ReadExceptionDays(RecordReader& reader, Resource& resource)
{
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, 14))
        return result;
    if (b.I16(0) == -1)
        return 0;
    Calendar* model = state_->TableCalendar();
    if (!model)
        return FileResult::OutOfMemory;
    const std::string name = std::to_string(resource.number) + " " + resource.name.Text();
    Calendar* calendar = state_->Pending(name.substr(0, kCalendarNameChars), model);
    if (!calendar)
        return FileResult::OutOfMemory;
    for (int i = 0; i < kMaxExceptionDays; ++i) {
        const int16_t day = b.I16(std::size_t(2 * i));
        if (day == -1)
            break;
        if (day >= 0)
            calendar->SetDaysNonWorking(day, day);
    }
    // This points at a pending copy, so Commit or Abandon must run before State is destroyed.
    if (!resource.calendar)
        resource.calendar = calendar;
    return 0;
}

Result EarlierTableRecords::ReadInflationRates(RecordReader& reader)
{
    const bool v40 = state_->version == 40;
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, v40 ? 480 : 240))
        return result;
    // Table 1, rate 2 lies at 96 + 16 = 112 in version 40 and at 48 + 8 = 56 in the others.
    for (int t = 0; t < kOldTables; ++t)
        for (int i = 0; i < kOldRates; ++i)
            state_->rates[t][i] = v40 ? b.F64(std::size_t(t * 96 + i * 8)) : b.F32(std::size_t(t * 48 + i * 4));
    return 0;
}

// Joins date i to column i of the rates read before; if the rates came later, the entries would
// hold zeros. A date out of range is skipped along with its rates.
Result EarlierTableRecords::ReadInflationDates(RecordReader& reader)
{
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, 48))
        return result;
    for (int i = 0; i < kOldRates; ++i) {
        const DateTime date = b.I32(std::size_t(4 * i));
        if (date < 0 || date >= kInflationDateLimit)
            continue;
        State::InflationDate entry{date, {}};
        for (int t = 0; t < kOldTables; ++t)
            entry.rates[t] = state_->rates[t][i];
        state_->dates.push_back(entry);
    }
    return 0;
}

void EarlierTableRecords::Commit(ResourceTable& table)
{
    CalendarLibrary* library = RegisteredCalendarLibrary();
    std::vector<std::pair<const Calendar*, Calendar*>> moved;
    for (State::PendingCalendar& entry : state_->calendars) {
        if (!library)
            break;
        // The address is taken before the move and serves only as a key for the resources below,
        // since the copy itself may be gone by then.
        const Calendar* pending = entry.calendar.get();
        Calendar* kept = nullptr;
        // A calendar found during the read may have left the library since; the copy is then
        // appended as a new one.
        if (entry.found && library->IndexOf(entry.found) >= 0) {
            kept = entry.found;
            library->MergeByName(std::move(entry.calendar));
        } else {
            kept = library->Append(std::move(entry.calendar));
        }
        moved.emplace_back(pending, kept);
    }
    for (Resource* r = table.FirstInList(); r; r = r->NextInList())
        for (const auto& [pending, kept] : moved)
            if (r->calendar == pending)
                r->calendar = kept;
    // Resources already moved to library calendars are left alone; without a library, this clears
    // those still on a pending copy.
    Abandon(table);
    if (!moved.empty())
        GetFilesServices().markSetupFileChanged(SetupFileBit::Calendars);
    if (InflationSchedule* schedule = InflationSchedule::Global()) {
        for (const State::InflationDate& entry : state_->dates) {
            schedule->AddDate(entry.date);
            for (int t = 0; t < kOldTables; ++t)
                if (InflationTable* inflation = schedule->Table(char('A' + t)))
                    inflation->Set(entry.date, entry.rates[t]);
        }
    }
    state_->dates.clear();
}

void EarlierTableRecords::Abandon(ResourceTable& table)
{
    // The pointers are cleared before the calendars are destroyed, or resources would point at
    // freed memory. Entries emptied by Commit are skipped.
    for (Resource* r = table.FirstInList(); r; r = r->NextInList())
        for (const State::PendingCalendar& entry : state_->calendars)
            if (entry.calendar && r->calendar == entry.calendar.get())
                r->calendar = nullptr;
    state_->calendars.clear();
}
