// The MPX resource records: the resource table definitions (40, 41), the resources (50) and
// the resource calendars (55-57).
#include "database/mpx_import.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "model/services/model_services.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

#include <new>

namespace {

// Field texts are put without undo; a rejection is shown by the field's own check.
constexpr FieldTextMode kImportMode = FieldTextMode::Undo;

namespace MpxResourceField {
// Both kinds of table definition end in these numbers: record 41 lists them directly, and record
// 40 has its names looked up. ReadResourceField switches on them, and a number without a constant
// here falls to its default case.
inline constexpr int16_t Name = 1;
inline constexpr int16_t Code = 4;
inline constexpr int16_t Text1 = 5;
inline constexpr int16_t Id = 40;
inline constexpr int16_t MaxUnits = 41;
inline constexpr int16_t StandardRate = 42;
inline constexpr int16_t OvertimeRate = 43;
inline constexpr int16_t CostPerUse = 44;
inline constexpr int16_t BaseCalendar = 48;
inline constexpr int16_t UniqueId = 49;
inline constexpr int16_t Objects = 50;
}  // namespace MpxResourceField

// Only the [false] entry of the day is looked at, and a day without a period in it counts as free.
bool WeekdayWorks(const Calendar& calendar, int16_t weekday) { return calendar.Week().days[weekday][false].count > 0; }

}  // namespace

// ---- Records 40 and 41: the resource table definition ----

void MpxImporter::ReadResourceFieldNames()
{
    // A new definition replaces the former one entirely. The order of this list is the column
    // order that ReadResource follows.
    resourceFields_.clear();
    while (int(resourceFields_.size()) < kResourceFields) {
        const std::string name = reader_.ReadText();
        if (name.empty())
            break;
        int16_t number = FindMpxFieldNumber(resourceNames_, name);
        if (number < 0)
            number = FindLaterMpxResourceFieldNumber(name);
        if (number < 0)
            NoteSkippedField(name);  // its column is read and not kept
        // Pushed even when the number is negative, because each entry stands for one column. If an
        // unknown second name were left out, the third name would sit at index 1 and take its
        // values from the second column.
        resourceFields_.push_back(number);
    }
    UpdateMatchPositions();
}

// Here -1 ends the list, as it is also the default for an absent field. Other numbers are stored
// unchecked; those not handled still get their column read.
void MpxImporter::ReadResourceFieldNumbers()
{
    resourceFields_.clear();
    while (int(resourceFields_.size()) < kResourceFields) {
        const int16_t number = reader_.ReadInt(-1);
        if (number == -1)
            break;
        resourceFields_.push_back(number);
    }
    UpdateMatchPositions();
}

// Needs the finished resourceFields_, since the positions are indexes into it. Two positions of -1
// tell the other methods that there is no matching, which is also the result when
// resourcesExisted_ is false.
void MpxImporter::UpdateMatchPositions()
{
    idPosition_ = -1;
    uniqueIdPosition_ = -1;
    if (!resourcesExisted_)
        return;
    for (std::size_t i = 0; i < resourceFields_.size(); ++i) {
        // The test for a negative position keeps the first column when a field is listed twice.
        if (resourceFields_[i] == MpxResourceField::Id && idPosition_ < 0)
            idPosition_ = int16_t(i);
        if (resourceFields_[i] == MpxResourceField::UniqueId && uniqueIdPosition_ < 0)
            uniqueIdPosition_ = int16_t(i);
    }
    // The unique ID decides when it leads or directly follows a leading ID. Columns 40, 49 give
    // positions 0 and 1 and pass; columns 40, 1, 49 give 0 and 2 and do not.
    if ((idPosition_ == 0 && uniqueIdPosition_ == 1) || uniqueIdPosition_ == 0)
        matchByUniqueId_ = true;
}

// ---- Record 50: a resource ----

void MpxImporter::ReadResource()
{
    resourcesRead_ = true;
    // Cleared before the early return, so that calendar records after a resource that was not read
    // report OutOfOrder instead of changing the previous resource.
    currentResource_ = nullptr;
    if (resourceFields_.size() < 2 || !table_)
        return;

    const bool matching = idPosition_ >= 0 || uniqueIdPosition_ >= 0;
    std::size_t fieldsRead = 0;
    std::string idText;
    std::string uniqueId;
    bool idRead = false;
    int32_t idNumber = 0;
    Resource* resource = nullptr;
    if (matching) {
        int32_t id = -1;
        // Fields can only be taken in column order, so just a leading ID serves for the search. An
        // ID further along is left to ReadResourceField.
        if (idPosition_ == 0) {
            id = reader_.ReadLong(0);
            idNumber = id;
            idText = reader_.Field();
            idRead = true;
            ++fieldsRead;
        }
        // fieldsRead is the index of the next column: 0 if no ID was read, 1 after a leading ID.
        // When a unique ID is read here it alone decides, and the number is not tried even if
        // nothing is found.
        if (uniqueIdPosition_ == int16_t(fieldsRead)) {
            uniqueId = reader_.ReadText();
            ++fieldsRead;
            resource = table_->FindResourceByFieldText(ResourceField::ResId, uniqueId.c_str());
        } else if (id >= -32768 && id <= 32767) {
            resource = table_->FindByNumber(int16_t(id));
        }
    }
    if (!resource) {
        resource = new Resource();
        if (!resource) {
            reader_.SetState(MpxState::NoMemory);
            return;
        }
        resource->number = table_->AssignNextNumber();
        (void)table_->Append(resource);
        // A new resource gets its keys stored, because FindAssignedResource later searches the
        // Text and ResId fields. A resource that was found is not given them again here.
        if (matching) {
            if (idRead && !matchByUniqueId_ && resource->SetFieldText(ResourceField::Text, idText.c_str(), kImportMode))
                reader_.SetState(MpxState::RejectedValue);
            if (!uniqueId.empty() && resource->SetFieldText(ResourceField::ResId, uniqueId.c_str(), kImportMode))
                reader_.SetState(MpxState::RejectedValue);
        }
    }
    // ReadLong gives 0 for an empty column, so the text is tested to keep an absent ID from being
    // entered as 0.
    if (idRead && !idText.empty())
        resourcesById_.emplace_back(idNumber, resource);
    currentResource_ = resource;
    // Calendar state belongs to one resource. If resourceCalendarMade_ stayed true,
    // EnsureResourceCalendar would return at once and the hours of this resource would go into the
    // calendar of the one before.
    currentCalendar_ = nullptr;
    resourceCalendarMade_ = false;
    costPerUse_ = 0.0;

    // Starts behind the key columns already consumed above.
    for (std::size_t i = fieldsRead; i < resourceFields_.size(); ++i)
        ReadResourceField(*resource, resourceFields_[i]);

    // Decided after the loop, because the cost per use may stand before or after the rate columns.
    // A cost per use of 25 with both rates 0 gives type 'M' and a cost of 25; with a standard rate
    // of 10 the resource stays as it is.
    if (costPerUse_ > 0.0 && resource->cost == 0.0 && resource->overtimeCost == 0.0) {
        resource->type = 'M';
        (void)resource->SetCost(ResourceRate{costPerUse_, kUnitBased, kUnitBased});
        resource->marks |= 1;  // priced per use: its assignments take a fixed amount
    }
}

// Each case reads exactly one field, even if its value is dropped. A case that read none or two
// would shift the columns behind it.
void MpxImporter::ReadResourceField(Resource& resource, int16_t number)
{
    const bool matching = idPosition_ >= 0 || uniqueIdPosition_ >= 0;
    const bool matchingById = matching && !matchByUniqueId_;
    auto set = [&](int16_t field, const std::string& text) {
        if (resource.SetFieldText(field, text.c_str(), kImportMode) != 0)
            reader_.SetState(MpxState::RejectedValue);
    };
    switch (number) {
    case MpxResourceField::Name:
        set(ResourceField::ResourceName, reader_.ReadText());
        break;
    case MpxResourceField::Code:
        set(ResourceField::RbsCode, reader_.ReadText());
        break;
    case MpxResourceField::Text1:
        // When matching by ID, the Text field holds the ID, and this column would overwrite it.
        if (matchingById)
            (void)reader_.ReadText();
        else
            set(ResourceField::Text, reader_.ReadText());
        break;
    case MpxResourceField::Id:
        // Without matching, the ID of the file becomes the resource's number. When matching by ID,
        // the number from the table stays and the ID goes to Text; when matching by unique ID, the
        // column is dropped.
        if (!matching) {
            const int32_t id = reader_.ReadLong(0);
            if (!reader_.Field().empty()) {
                resourcesById_.emplace_back(id, &resource);
                set(ResourceField::ResNumber, reader_.Field());
            }
        } else if (matchingById) {
            const int32_t id = reader_.ReadLong(0);
            if (!reader_.Field().empty())
                resourcesById_.emplace_back(id, &resource);
            set(ResourceField::Text, reader_.Field());
        } else {
            (void)reader_.ReadText();
        }
        break;
    case MpxResourceField::MaxUnits: {
        const RateValue available = reader_.ReadRate();
        resource.availability = available.value;
        break;
    }
    case MpxResourceField::StandardRate:
        (void)reader_.ReadRate();
        // The rate goes in as its original text, not as the parsed value. An empty column leaves
        // the present rate alone.
        if (!reader_.Field().empty())
            set(ResourceField::Cost, reader_.Field());
        break;
    case MpxResourceField::OvertimeRate:
        (void)reader_.ReadRate();
        if (!reader_.Field().empty())
            set(ResourceField::OvertimeCost, reader_.Field());
        break;
    case MpxResourceField::CostPerUse:
        costPerUse_ = reader_.ReadMoney(0.0);
        break;
    case MpxResourceField::BaseCalendar:
        set(ResourceField::Calendar, reader_.ReadText());
        break;
    case MpxResourceField::UniqueId:
        set(ResourceField::ResId, reader_.ReadText());
        break;
    case MpxResourceField::Objects:
        (void)reader_.ReadInt(0);
        break;
    default:
        (void)reader_.ReadText();
        break;  // read and not kept
    }
}

// ---- Records 55-57: resource calendars ----

bool MpxImporter::HaveCurrentResource()
{
    if (currentResource_ && library_)
        return true;
    reader_.SetState(MpxState::OutOfOrder);
    return false;
}

// Gives the current resource a calendar of its own before its hours are edited, so that a shared
// base calendar stays unchanged. Call HaveCurrentResource first: the resource and the library are
// used here without a test.
bool MpxImporter::EnsureResourceCalendar()
{
    if (resourceCalendarMade_)
        return true;
    // The number in front keeps resources of the same name apart: resource 12 named Crane gets "12
    // Crane". ReadResourceCalendar builds the same text, and the two must stay alike.
    const std::string name = std::to_string(currentResource_->number) + " " + currentResource_->name.Text();
    Calendar* own = library_->Find(name.c_str());
    if (!own) {
        // Without a base calendar of a record 55 the default calendar name stands for it.
        const Calendar* base = baseCalendar_ ? baseCalendar_ : library_->Find(reader_.DefaultCalendarName().c_str());
        if (!base) {
            reader_.SetState(MpxState::UndefinedBaseCalendar);
            return false;
        }
        auto made = std::unique_ptr<Calendar>(new (std::nothrow) Calendar(*base));
        if (made)
            made->SetName(name.c_str());
        own = made ? library_->Append(std::move(made)) : nullptr;
        if (!own) {
            reader_.SetState(MpxState::NoMemory);
            return false;
        }
    }
    // All three are set together: once the flag is true, callers rely on currentCalendar_ being
    // the resource's own.
    currentResource_->calendar = own;
    currentCalendar_ = own;
    resourceCalendarMade_ = true;
    return true;
}

// The resource shares the base calendar until a day flag differs from it; only then is a copy
// made.
void MpxImporter::ReadResourceCalendar()
{
    const std::string baseName = reader_.ReadText(reader_.DefaultCalendarName().c_str());
    int16_t flags[7];
    // The default 2 is neither 0 nor 1, so an absent flag leaves its day as it is.
    for (int16_t& flag : flags)
        flag = reader_.ReadInt(2);
    if (!HaveCurrentResource())
        return;
    Calendar* base = library_->Find(baseName.c_str());
    if (!base) {
        reader_.SetState(MpxState::UndefinedBaseCalendar);
        return;
    }
    baseCalendar_ = base;
    const std::string ownName = std::to_string(currentResource_->number) + " " + currentResource_->name.Text();
    if (Calendar* own = library_->Find(ownName.c_str())) {
        currentCalendar_ = own;
        resourceCalendarMade_ = true;
    } else {
        currentCalendar_ = base;
    }
    currentResource_->calendar = currentCalendar_;
    for (int16_t day = 0; day < 7; ++day) {
        // Asked anew for each day, since currentCalendar_ may have changed from the base to the
        // copy. A flag of 1 on a day that already works makes no copy.
        const bool works = WeekdayWorks(*currentCalendar_, day);
        const bool makeFree = flags[day] == 0 && works;
        const bool makeWorking = flags[day] == 1 && !works;
        if (!makeFree && !makeWorking)
            continue;
        // This can fail only at the first differing day, before any hours are set; later calls
        // return at once.
        if (!EnsureResourceCalendar())
            return;
        int16_t badPeriod = 0;
        (void)currentCalendar_->SetWeekdayHours(day, day, (makeFree ? nonWorkingDay_ : workingDay_).data(),
                                                overtimeFlags_.data(), badPeriod);
    }
    MarkCalendarsChanged();
}

void MpxImporter::ReadResourceCalendarHours()
{
    const int16_t day = reader_.ReadInt(0);
    std::array<int16_t, 8> periods{};
    ReadPeriods(periods, {1441, 1441, 1441, 1441, 1441, 1441});
    if (!HaveCurrentResource() || !EnsureResourceCalendar())
        return;
    int16_t badPeriod = 0;
    // The file counts days from 1 to 7 and the calendar from 0 to 6, so day 1 becomes 0. An absent
    // day reads as 0 and is refused here.
    if (day < 1 || day > 7)
        reader_.SetState(MpxState::BadWorkRanges);
    else if (currentCalendar_->SetWeekdayHours(int16_t(day - 1), int16_t(day - 1), periods.data(),
                                               overtimeFlags_.data(), badPeriod) != 0)
        reader_.SetState(MpxState::NoWorkdays);
    // Also reached after a refused day, as EnsureResourceCalendar may already have added a
    // calendar to the library.
    MarkCalendarsChanged();
}

void MpxImporter::ReadResourceCalendarException()
{
    const int32_t from = reader_.ReadDate(0);
    // The start date is the default, so an exception without an end covers one day.
    const int32_t to = reader_.ReadDate(from);
    const int16_t working = reader_.ReadInt(1);
    std::array<int16_t, 8> periods{};
    ReadPeriods(periods, {480, 720, 780, 1020, 1441, 1441});
    if (!HaveCurrentResource() || !EnsureResourceCalendar())
        return;
    ApplyCalendarException(from, to, working != 0, periods);
}
