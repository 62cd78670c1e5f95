// The MPX import run: the new project, the reading loop and its record dispatch, the held
// distribution settings, the message at the end; and the records of the currency settings,
// the base calendars and the project header.
#include "database/mpx_import.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "files/setup_file_flags.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <new>

namespace {

constexpr uint16_t kLinksSubstitutedId = 5430;
constexpr uint16_t kSkippedFieldsId = 5422;

// The record numbers the importer reads; every other number is skipped.
namespace MpxRecord {
inline constexpr int16_t Currency = 10;
inline constexpr int16_t DateSettings = 12;
inline constexpr int16_t BaseCalendar = 20;
inline constexpr int16_t BaseCalendarHours = 25;
inline constexpr int16_t BaseCalendarException = 26;
inline constexpr int16_t ProjectHeader = 30;
inline constexpr int16_t ResourceFieldNames = 40;
inline constexpr int16_t ResourceFieldNumbers = 41;
inline constexpr int16_t Resource = 50;
inline constexpr int16_t ResourceCalendar = 55;
inline constexpr int16_t ResourceCalendarHours = 56;
inline constexpr int16_t ResourceCalendarException = 57;
inline constexpr int16_t TaskFieldNames = 60;
inline constexpr int16_t TaskFieldNumbers = 61;
inline constexpr int16_t Task = 70;
inline constexpr int16_t TaskNotes = 71;
inline constexpr int16_t Assignment = 75;
}  // namespace MpxRecord

// One more than the 1440 minutes of a day, so it cannot be taken for a time; it fills the slots of
// working periods that a day does not use.
constexpr int16_t kUnusedMinute = 1441;

}  // namespace

// Whether resources exist is noted here, before any record is read, so it describes the table as
// it was before the import. Its initializer reads table_, which therefore has to be declared ahead
// of it in the class.
MpxImporter::MpxImporter()
    : library_(RegisteredCalendarLibrary()), table_(ResourceTable::Global()),
      resourceNames_(LoadMpxResourceFieldNames()), taskNames_(LoadMpxTaskFieldNames()),
      resourcesExisted_(table_ && table_->FirstInList() != nullptr)
{
    resourceFields_.reserve(kResourceFields);
    taskFields_.reserve(kTaskFields);
}

// ---- The run ----

void MpxImporter::Import(const char* path)
{
    // Nothing of the import can be undone: the history goes, and recording resumes after.
    UndoManager* undo = UndoManager::Instance();
    // Read before the history is cleared and recording is switched off, since the end of the
    // import restores recording only if it was on.
    const bool recording = undo && undo->IsRecording();
    if (undo)
        undo->DisableAndClear();
    // From here each path has to give the settings back: Finish does so as its last step, and the
    // path without a project does it directly.
    HoldDistributionSettings();

    ProjectList* open = OpenProjects();
    Project* activeBefore = open ? open->active : nullptr;
    project_ = open ? new Project() : nullptr;
    if (!project_) {
        reader_.SetState(MpxState::NoMemory);
        RestoreDistributionSettings();
    } else {
        open->Append(project_);
        open->active = project_;
        project_->activeTask = nullptr;
        if (table_)
            table_->ClearMarks();
        // A file that does not open still goes through Finish, which then runs over an empty
        // project and restores the held settings.
        if (reader_.Open(path)) {
            ReadRecords();
            reader_.Close();
        }
        Finish();
    }

    // This comes after Finish, which adds notes about links and may set the mark for substituted
    // link types; an earlier report would miss both.
    Report();

    if (resourcesRead_ && table_) {
        table_->SetSaved(false);
        table_->ClearMarks();
    }
    // A file that could not be read at all leaves no empty project behind: what was active
    // before stays active.
    if (project_ && Failed() && recordsRead_ == 0) {
        // The project is unlinked before it is deleted, so that the list never holds a dead
        // pointer. The list is not null here, because a project is only made when there is one. If
        // reading fails after, say, 40 records, this block is passed over and the project stays
        // with what was read.
        open->UnlinkWithoutUndo(project_);
        delete project_;
        project_ = nullptr;
        open->active = activeBefore;
    }
    // The other open projects share the resources the file changed. The new project was
    // scheduled by the finishing pass after its last change; another run would find the same.
    if (open)
        open->InvalidateSchedules(project_);
    // Recording can only be true when the undo manager exists, so no further null test is needed.
    if (recording)
        undo->Enable();
}

bool MpxImporter::Failed() const
{
    // Only these three states count as failure. Others, such as an illegal record number or bad
    // work ranges, end the reading early, but the import still counts as done.
    const int16_t state = reader_.State();
    return state == MpxState::NoMemory || state == MpxState::OpenFailed || state == MpxState::ReadFailed;
}

void MpxImporter::ReadRecords()
{
    if (!reader_.ReadHeader())
        return;
    int16_t record = -1;
    // The record methods return nothing and report trouble through the reader's state, which is
    // tested before the next record is taken. A state other than Ok thus ends the reading, and
    // what earlier records applied stays in place.
    while (reader_.State() == MpxState::Ok && reader_.NextRecord(record)) {
        ++recordsRead_;
        if (record == -1)
            reader_.SetState(MpxState::IllegalRecordNumber);
        else
            Dispatch(record);
    }
}

void MpxImporter::Dispatch(int16_t record)
{
    // The order of records in the file matters: hours and exceptions of a base calendar carry no
    // calendar name and go to the calendar that the last record 20 selected.
    switch (record) {
    case MpxRecord::Currency:
        ReadCurrency();
        break;
    case MpxRecord::DateSettings:
        ReadDateSettings();
        break;
    case MpxRecord::BaseCalendar:
        ReadBaseCalendar();
        break;
    case MpxRecord::BaseCalendarHours:
        ReadBaseCalendarHours();
        break;
    case MpxRecord::BaseCalendarException:
        ReadBaseCalendarException();
        break;
    case MpxRecord::ProjectHeader:
        ReadProjectHeader();
        break;
    case MpxRecord::ResourceFieldNames:
        ReadResourceFieldNames();
        break;
    case MpxRecord::ResourceFieldNumbers:
        ReadResourceFieldNumbers();
        break;
    case MpxRecord::Resource:
        ReadResource();
        break;
    case MpxRecord::ResourceCalendar:
        ReadResourceCalendar();
        break;
    case MpxRecord::ResourceCalendarHours:
        ReadResourceCalendarHours();
        break;
    case MpxRecord::ResourceCalendarException:
        ReadResourceCalendarException();
        break;
    case MpxRecord::TaskFieldNames:
        ReadTaskFieldNames();
        break;
    case MpxRecord::TaskFieldNumbers:
        ReadTaskFieldNumbers();
        break;
    case MpxRecord::Task:
        ReadTask();
        break;
    case MpxRecord::TaskNotes:
        ReadTaskNotes();
        break;
    case MpxRecord::Assignment:
        ReadAssignment();
        break;
    default:
        break;  // comments, default settings, project names, client links
    }
}

void MpxImporter::HoldDistributionSettings()
{
    DistributionSettings& settings = GetDistributionSettings();
    // The values are saved before they are overwritten. A second call without a restore between
    // would save the import's own values and lose the user's.
    savedDefaultDistribution_ = settings.defaultDistribution;
    savedEnterVariance_ = settings.lumpSumEnterVariance;
    savedPreserveTotals_ = settings.lumpSumPreserveTotals;
    savedLoading_ = settings.loadInProgress;
    settings.defaultDistribution = 0;
    settings.lumpSumEnterVariance = 1;
    settings.lumpSumPreserveTotals = 0;
    settings.loadInProgress = 1;
    settingsHeld_ = true;
}

void MpxImporter::RestoreDistributionSettings()
{
    // The flag makes a restore without a hold, or a second restore, do nothing, so stale saved
    // values are never written back.
    if (!settingsHeld_)
        return;
    DistributionSettings& settings = GetDistributionSettings();
    settings.defaultDistribution = savedDefaultDistribution_;
    settings.lumpSumEnterVariance = savedEnterVariance_;
    settings.lumpSumPreserveTotals = savedPreserveTotals_;
    settings.loadInProgress = savedLoading_;
    settingsHeld_ = false;
}

void MpxImporter::Report() const
{
    if (!skippedFields_.empty()) {
        std::string names;
        // Builds a quoted list: the names Foo and Bar give "Foo", "Bar".
        for (const std::string& name : skippedFields_)
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        const std::string format = LoadResText(kSkippedFieldsId);
        // The names replace the two characters of the first "%s". A message without that mark is
        // shown as it stands, without the names.
        const std::size_t at = format.find("%s");
        ShowWarningText(at == std::string::npos ? format.c_str()
                                                : (format.substr(0, at) + names + format.substr(at + 2)).c_str());
    }
    // All notes go into one message, a line for each, so that a file with many bad links does not
    // open a box for every one.
    if (!notes_.empty()) {
        std::string text;
        for (const std::string& note : notes_)
            text += (text.empty() ? "" : "\n") + note;
        ShowWarningText(text.c_str());
    }
    const int16_t state = reader_.State();
    if (state != MpxState::Ok) {
        // States below 20 are shown as plain warnings; from 20 up they are errors, and the message
        // is given the line number the reader had reached.
        if (state < 20)
            ShowWarning(MpxStateMessageId(state));
        else
            ShowErrorText(MpxStateMessage(state, reader_.LineNumber()).c_str());
    } else if (linksSubstituted_) {
        // Substituted links are mentioned only when the reading ended with Ok; otherwise the
        // state's message takes this place.
        ShowWarning(kLinksSubstitutedId);
    }
}

void MpxImporter::MarkCalendarsChanged() const
{
    if (SetupFileFlags* flags = RegisteredSetupFileFlags())
        (void)flags->MarkChanged(SetupLibraryBit::Calendars);
}

// ---- Record 10: currency settings ----

void MpxImporter::ReadCurrency()
{
    // Fields are taken by position, so the two unused ones below still have to be read to reach
    // the thousands separator. The current symbol and separator are handed over as the defaults.
    reader_.SetCurrencySymbol(reader_.ReadChar(reader_.CurrencySymbol()));
    (void)reader_.ReadInt(0);  // the symbol's position
    (void)reader_.ReadInt(0);  // the currency digits
    reader_.SetThousandsSeparator(reader_.ReadChar(reader_.ThousandsSeparator()));
    (void)reader_.ReadChar('.');  // the decimal separator: numbers follow the system's
}

// ---- Record 12: date and time settings ----

void MpxImporter::ReadDateSettings()
{
    // The order of the date numbers; the time format, default time, separators, am and pm
    // words and date formats after it play no part: times are read in any of their forms.
    const int16_t order = reader_.ReadInt(mpx_date_order::MonthDayYear);
    // A number outside the known orders is ignored, and the reader keeps the date order it had.
    if (order >= mpx_date_order::MonthDayYear && order <= mpx_date_order::YearMonthDay)
        reader_.SetDateOrder(order);
}

int32_t MpxImporter::LineOf(const Task& task) const
{
    for (const auto& [each, line] : taskLines_)
        if (each == &task)
            return line;
    return 0;
}

// ---- Records 20, 25, 26: base calendars ----

void MpxImporter::ReadBaseCalendar()
{
    std::string name = reader_.ReadText(reader_.DefaultCalendarName().c_str());
    // Day 0 is Sunday and day 6 Saturday, so without flags in the record Monday to Friday are
    // working days.
    static constexpr int16_t kDefaultFlags[7] = {0, 1, 1, 1, 1, 1, 0};
    int16_t flags[7];
    for (int day = 0; day < 7; ++day)
        flags[day] = reader_.ReadInt(kDefaultFlags[day]);
    if (!library_) {
        reader_.SetState(MpxState::NoMemory);
        return;
    }
    // A calendar that the library already has under this name is changed in place, not copied, so
    // whatever else uses it gets the new hours too.
    Calendar* calendar = library_->Find(name.c_str());
    if (!calendar) {
        // The non-throwing new turns a lack of memory into a reader state. The library takes
        // ownership, and the importer keeps only a plain pointer.
        auto made = std::unique_ptr<Calendar>(new (std::nothrow) Calendar(name.c_str()));
        calendar = made ? library_->Append(std::move(made)) : nullptr;
        if (!calendar) {
            reader_.SetState(MpxState::NoMemory);
            return;
        }
    }
    // Set for the records 25 and 26 that follow, which refuse to run while no calendar is
    // selected.
    currentCalendar_ = calendar;
    // Saturday works first, so that no step in between leaves the week without working time.
    int16_t badPeriod = 0;
    (void)calendar->SetWeekdayHours(6, 6, workingDay_.data(), overtimeFlags_.data(), badPeriod);
    // Saturday is also the last day set here, so its temporary hours hold until days 0 to 5 have
    // theirs. If the calendar worked only on Sundays before, switching Sunday off first would
    // otherwise empty the week. A refused day sets the state, but the loop still goes through the
    // remaining days.
    for (int16_t day = 0; day < 7; ++day) {
        const auto& periods = flags[day] != 0 ? workingDay_ : nonWorkingDay_;
        if (calendar->SetWeekdayHours(day, day, periods.data(), overtimeFlags_.data(), badPeriod) != 0)
            reader_.SetState(MpxState::NoWorkdays);
    }
    MarkCalendarsChanged();
}

void MpxImporter::ReadPeriods(std::array<int16_t, 8>& periods, const std::array<int16_t, 6>& defaults)
{
    // The file gives three periods, six times in all, while the calendar takes four; the last pair
    // is always marked unused. Times of 480, 720, 780 and 1020 with both others at the unused
    // default give those four values followed by 1441 four times.
    for (std::size_t i = 0; i < defaults.size(); ++i)
        periods[i] = reader_.ReadTime(defaults[i]);
    periods[6] = kUnusedMinute;
    periods[7] = kUnusedMinute;
}

void MpxImporter::ReadBaseCalendarHours()
{
    // Hours without a record 20 before them have no calendar to go to; the state set here also
    // ends the reading.
    if (!currentCalendar_) {
        reader_.SetState(MpxState::OutOfOrder);
        return;
    }
    const int16_t day = reader_.ReadInt(0);
    std::array<int16_t, 8> periods{};
    ReadPeriods(periods, {kUnusedMinute, kUnusedMinute, kUnusedMinute, kUnusedMinute, kUnusedMinute, kUnusedMinute});
    int16_t badPeriod = 0;
    // The file numbers the days 1 to 7 and the calendar 0 to 6, so 1 becomes 0, Sunday. The range
    // is tested first, so the calendar is never asked for day -1 or 7. A record without a day
    // reads as 0 and is refused.
    if (day < 1 || day > 7 ||
        currentCalendar_->SetWeekdayHours(int16_t(day - 1), int16_t(day - 1), periods.data(), overtimeFlags_.data(),
                                          badPeriod) != 0)
        reader_.SetState(MpxState::BadWorkRanges);
    MarkCalendarsChanged();
}

// The caller must have made sure that a current calendar is set, since it is used here without a
// test.
void MpxImporter::ApplyCalendarException(int32_t from, int32_t to, bool working,
                                         std::array<int16_t, 8>& periods)
{
    // Equal dates are allowed and mean a single day; only an end before the start is refused, and
    // then nothing in the calendar is changed.
    if (to < from) {
        reader_.SetState(MpxState::BadWorkRanges);
        return;
    }
    if (working) {
        currentCalendar_->SetDaysWorking(from, to);
        int16_t badPeriod = 0;
        if (currentCalendar_->SetDaysHours(from, to, periods.data(), overtimeFlags_.data(), badPeriod) != 0)
            reader_.SetState(MpxState::BadWorkRanges);
    } else {
        currentCalendar_->SetDaysNonWorking(from, to);
    }
    MarkCalendarsChanged();
}

void MpxImporter::ReadBaseCalendarException()
{
    if (!currentCalendar_) {
        reader_.SetState(MpxState::OutOfOrder);
        return;
    }
    const int32_t from = reader_.ReadDate(0);
    // The start date is the default for the end, so a record that gives only one date covers that
    // one day.
    const int32_t to = reader_.ReadDate(from);
    const int16_t working = reader_.ReadInt(1);
    std::array<int16_t, 8> periods{};
    // The times are read for non-working exceptions too, although ApplyCalendarException uses them
    // only for working days.
    ReadPeriods(periods, {kUnusedMinute, kUnusedMinute, kUnusedMinute, kUnusedMinute, kUnusedMinute, kUnusedMinute});
    ApplyCalendarException(from, to, working != 0, periods);
}

// ---- Record 30: the project header ----

void MpxImporter::ReadProjectHeader()
{
    project_->projectName = reader_.ReadText().c_str();
    (void)reader_.ReadText();  // the company
    project_->manager = reader_.ReadText().c_str();
    // The name is kept until the fields after it have been read, and looked up at the end of the
    // method.
    const std::string calendarName = reader_.ReadText(reader_.DefaultCalendarName().c_str());
    // A header without a start keeps the start the new project has (today).
    const DateTime start = reader_.ReadDateTime(-1);
    if (start >= 0)
        project_->startDate = start;
    (void)reader_.ReadDateTime(-1);  // the finish follows from the schedule
    // The calendar is looked up at this moment, so it must already be in the library, either from
    // before or from a record 20 ahead of this header. The result is stored as it comes, null
    // included when there is no library.
    project_->calendar = library_ ? library_->Find(calendarName.c_str()) : nullptr;
    project_->projectFlags |= Project::kCpmTerminator;
}

bool ImportMpxFile(const char* path)
{
    MpxImporter importer;
    importer.Import(path);
    // The result can be false while a project stays open: a read failure after the first records
    // keeps what was read but still counts as failed. It can also be true for a file whose reading
    // stopped early at a bad record.
    return importer.ImportedProject() != nullptr && !importer.Failed();
}
