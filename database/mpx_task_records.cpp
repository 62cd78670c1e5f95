// The MPX task records: the task table definitions (60, 61), the tasks (70), their notes
// (71) and the resource assignments (75).
#include "database/mpx_import.h"
#include "database/mpx_values.h"

#include "core/string.h"
#include "model/project.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"
#include "resource/value_kind.h"

#include <algorithm>
#include <new>

namespace {

// Passed with each text set on a task or an assignment here, so all of them are stored in the same
// mode.
constexpr FieldTextMode kImportMode = FieldTextMode::Undo;

namespace MpxTaskField {
// These numbers are the ones a field number definition lists and the case labels of ReadTaskField.
// A new one must be added to IsKnownTaskField too, or a definition by number passes its column
// over.
inline constexpr int16_t Name = 1;
inline constexpr int16_t Wbs = 2;
inline constexpr int16_t OutlineLevel = 3;
inline constexpr int16_t Text1 = 4;
inline constexpr int16_t Text2 = 5;
inline constexpr int16_t WorkComplete = 25;
inline constexpr int16_t Duration = 40;
inline constexpr int16_t PercentComplete = 44;
inline constexpr int16_t PlannedStart = 56;
inline constexpr int16_t PlannedFinish = 57;
inline constexpr int16_t ActualStart = 58;
inline constexpr int16_t ConstraintDate = 68;
inline constexpr int16_t Predecessors = 70;
inline constexpr int16_t Successors = 71;
inline constexpr int16_t Id = 90;
inline constexpr int16_t ConstraintType = 91;
inline constexpr int16_t Delay = 92;
inline constexpr int16_t Priority = 95;
inline constexpr int16_t UniqueId = 98;
}  // namespace MpxTaskField

// The constraint words' indexes.
namespace MpxConstraint {
// Positions in the reader's list of constraint words, as ReadConstraint returns them. The indexes
// 0, 2 and 7 have no name here because SetConstraint stores no date for them.
inline constexpr int32_t AsLateAsPossible = 1;
inline constexpr int32_t FinishNoLaterThan = 3;
inline constexpr int32_t MustFinishOn = 4;
inline constexpr int32_t MustStartOn = 5;
inline constexpr int32_t StartNoEarlierThan = 6;
}  // namespace MpxConstraint

// A field of a table definition that is passed over: its column is read and ignored.
constexpr int16_t kSkippedField = -2;

// The MPX task fields that are read and not kept.
bool IsIgnoredTaskField(int16_t n)
{
    // A field in these ranges is dropped without being noted as skipped. Field 20, for example,
    // goes by silently, while 15 is in no range and no constant, so a definition by number notes
    // it.
    return (n >= 6 && n <= 14) || (n >= 20 && n <= 24) || (n >= 30 && n <= 35) || (n >= 41 && n <= 43) || n == 45 ||
           (n >= 50 && n <= 55) || (n >= 59 && n <= 67) || (n >= 72 && n <= 75) || (n >= 80 && n <= 88) ||
           n == 93 || n == 94 || n == 96 || n == 97 || n == 99 || (n >= 110 && n <= 122) || (n >= 125 && n <= 129) ||
           (n >= 140 && n <= 144) || (n >= 150 && n <= 152);
}

// The MPX task fields the program knows: those it reads and those it passes over.
bool IsKnownTaskField(int16_t n)
{
    switch (n) {
    case MpxTaskField::Name:
    case MpxTaskField::Wbs:
    case MpxTaskField::OutlineLevel:
    case MpxTaskField::Text1:
    case MpxTaskField::Text2:
    case MpxTaskField::WorkComplete:
    case MpxTaskField::Duration:
    case MpxTaskField::PercentComplete:
    case MpxTaskField::PlannedStart:
    case MpxTaskField::PlannedFinish:
    case MpxTaskField::ActualStart:
    case MpxTaskField::ConstraintDate:
    case MpxTaskField::Predecessors:
    case MpxTaskField::Successors:
    case MpxTaskField::Id:
    case MpxTaskField::ConstraintType:
    case MpxTaskField::Delay:
    case MpxTaskField::Priority:
    case MpxTaskField::UniqueId:
        return true;
    default:
        return IsIgnoredTaskField(n);
    }
}

// The text is built in a buffer on the stack, one character larger than its room for the
// terminator, and copied into the returned string before the buffer goes away.
std::string UnitsText(const UnitsValue& value)
{
    char room[kMpxAmountTextRoom + 1];
    String text(kMpxAmountTextRoom, room);
    FormatUnitsValue(value.value, value.unit, text, 2);
    return text.Text();
}

}  // namespace

// ---- Records 60 and 61: the task table definition ----

void MpxImporter::NoteSkippedField(const std::string& name)
{
    // Each name is kept once, in the order first met, however many definitions repeat it.
    if (std::find(skippedFields_.begin(), skippedFields_.end(), name) == skippedFields_.end())
        skippedFields_.push_back(name);
}

// Records what the position of a column means for reading the tasks. It must be called after the
// number has been added to taskFields_, since the ID position is taken from the size of the list.
void MpxImporter::NoteTaskField(int16_t number)
{
    // Only the first ID column counts. If it is the third column, the list holds 3 entries by now
    // and the position becomes 2.
    if (number == MpxTaskField::Id && !taskIdsListed_) {
        taskIdsListed_ = true;
        taskIdPosition_ = int16_t(taskFields_.size() - 1);
    }
    if (number == MpxTaskField::Predecessors)
        predecessorsListed_ = true;
    // The order of the constraint type and its date decides which one must wait for the other.
    // With the type listed first, dateListed_ is still false here, and the date column then finds
    // typeListed_ set and sets dateAfterType_.
    if (number == MpxTaskField::ConstraintType) {
        if (dateListed_)
            typeAfterDate_ = true;
        typeListed_ = true;
    }
    if (number == MpxTaskField::ConstraintDate) {
        if (typeListed_)
            dateAfterType_ = true;
        dateListed_ = true;
    }
}

// Builds the column list from field names. A name that neither lookup knows still takes a place in
// the list, so that the columns after it keep their positions.
void MpxImporter::ReadTaskFieldNames()
{
    // A new definition replaces the earlier one entirely, so the flags that describe its columns
    // start afresh with it.
    taskFields_.clear();
    predecessorsListed_ = dateListed_ = typeListed_ = typeAfterDate_ = dateAfterType_ = false;
    taskIdsListed_ = false;
    taskIdPosition_ = -1;
    while (int(taskFields_.size()) < kTaskFields) {
        const std::string name = reader_.ReadText();
        // An empty name ends the list, as does the end of the line; names after it are not read.
        if (name.empty())
            break;
        int16_t number = FindMpxFieldNumber(taskNames_, name);
        if (number < 0)
            number = FindLaterMpxTaskFieldNumber(name);
        if (number < 0) {
            NoteSkippedField(name);
            number = kSkippedField;
        }
        taskFields_.push_back(number);
        NoteTaskField(number);
    }
}

// Does for field numbers what ReadTaskFieldNames does for names, and leaves the same lists and
// flags behind, so ReadTask need not know which kind of definition came before it.
void MpxImporter::ReadTaskFieldNumbers()
{
    taskFields_.clear();
    predecessorsListed_ = dateListed_ = typeListed_ = typeAfterDate_ = dateAfterType_ = false;
    taskIdsListed_ = false;
    taskIdPosition_ = -1;
    while (int(taskFields_.size()) < kTaskFields) {
        int16_t number = reader_.ReadInt(-1);
        // The default of ReadInt doubles as the end mark: an empty field or a text that is no
        // integer stops the list. A skipped column is therefore stored as -2, not -1.
        if (number == -1)
            break;
        if (!IsKnownTaskField(number)) {
            NoteSkippedField(std::to_string(number));
            number = kSkippedField;
        }
        taskFields_.push_back(number);
        NoteTaskField(number);
    }
}

// ---- Record 70: a task ----

bool MpxImporter::IsProjectSummaryRecord() const
{
    // Without an ID column no record can be told apart as the summary, and each one becomes a
    // task.
    if (!taskIdsListed_ || taskIdPosition_ < 0)
        return false;
    // Peeking leaves the line as it is, so ReadTask can still read all the columns from the first.
    // The position is right only while no task field of this line has been read.
    const std::string id = reader_.PeekField(std::size_t(taskIdPosition_));
    const std::size_t first = id.find_first_not_of(" \t");
    // The ID must hold something other than blanks, and nothing but blanks and zeros. So "0" and "
    // 00 " name the summary, while "10" and an empty field do not.
    return first != std::string::npos && id.find_first_not_of(" \t0") == std::string::npos;
}

void MpxImporter::ReadTask()
{
    // Files of the later version begin with task 0, the whole project as one summary task;
    // the project itself stands for it.
    inProjectSummary_ = IsProjectSummaryRecord();
    // No current task is left, so that notes and assignments cannot reach the task before. The
    // flag tells their readers that this is expected and not a record out of order.
    if (inProjectSummary_) {
        currentTask_ = nullptr;
        return;
    }
    Task* task = new Task(project_);
    if (!task) {
        reader_.SetState(MpxState::NoMemory);
        return;
    }
    task->taskNumber = project_->NewTaskNumber();
    // The end of the outline is taken before the task is appended, so it is the node ahead of the
    // new task. The outline level needs it for indenting.
    wbsBeforeTask_ = project_->wbsOutline.tail;
    project_->AppendTask(task);
    currentTask_ = task;
    if (!project_->activeTask)
        project_->activeTask = task;
    // Half of a constraint kept from the previous task must not be joined with the other half of
    // this one.
    pendingConstraint_ = -1;
    pendingConstraintDate_ = -1;
    taskLines_.emplace_back(task, reader_.LineNumber());
    // The fields are read in the order of the latest definition; with no columns defined, the task
    // is added with none of its fields read.
    for (const int16_t number : taskFields_)
        ReadTaskField(*task, number);
}

// Sets a field from text as the task's own parser takes it. A refused value sets the state only
// when counted is true; the planned and actual dates pass false, so a refusal there does not show
// in the state.
void MpxImporter::SetField(Task& task, int16_t field, const std::string& text, bool counted)
{
    if (task.SetFieldText(field, text.c_str(), kImportMode) != 0 && counted)
        reader_.SetState(MpxState::RejectedValue);
}

// Every case must take exactly one field from the line, even when its value is not used. Otherwise
// all later columns of the record would be read as the wrong field.
void MpxImporter::ReadTaskField(Task& task, int16_t number)
{
    switch (number) {
    case MpxTaskField::Name:
        SetField(task, TaskField::TaskName, reader_.ReadText());
        break;
    case MpxTaskField::Wbs:
        SetField(task, TaskField::WbsCode, reader_.ReadText());
        break;
    case MpxTaskField::OutlineLevel: {
        // A new task stands at level 1, so level 3 indents it twice, and levels 0 and 1 leave it
        // where it is.
        const int16_t level = reader_.ReadInt(0);
        for (int16_t i = 1; i < level; ++i)
            if (!project_->wbsOutline.Indent(&task.wbsNode, wbsBeforeTask_))
                break;  // no deeper parent, or the deepest level reached
        break;
    }
    case MpxTaskField::Text1:
        SetField(task, TaskField::Text1, reader_.ReadText());
        break;
    case MpxTaskField::Text2:
        SetField(task, TaskField::Text2, reader_.ReadText());
        break;
    case MpxTaskField::WorkComplete:
        task.texts[2] = reader_.ReadText().c_str();
        break;
    case MpxTaskField::Duration:
        (void)reader_.ReadDuration();
        // ReadDuration is called for the text it leaves behind, the duration in the program's own
        // form. An empty field leaves the task's duration as it was created.
        if (!reader_.Field().empty())
            SetField(task, TaskField::Duration, reader_.Field());
        break;
    case MpxTaskField::PercentComplete:
        (void)reader_.ReadPercent(0.0);
        task.texts[3] = reader_.Field().c_str();
        break;
    case MpxTaskField::PlannedStart:
        (void)reader_.ReadDateOrNotAvailable(-1);
        // The not-available word has emptied the field by now, so the task is given an empty text
        // for it. A text that is no date has already set its own state in the reader.
        SetField(task, TaskField::BaseStart, reader_.Field(), false);
        break;
    case MpxTaskField::PlannedFinish:
        (void)reader_.ReadDateOrNotAvailable(-1);
        SetField(task, TaskField::BaseFinish, reader_.Field(), false);
        break;
    case MpxTaskField::ActualStart:
        (void)reader_.ReadDateOrNotAvailable(-1);
        SetField(task, TaskField::ActualStart, reader_.Field(), false);
        break;
    case MpxTaskField::ConstraintDate: {
        const DateTime date = reader_.ReadDateTime(-1);
        // With the type column first, the type is waiting in pendingConstraint_ and both are
        // applied now. With the date first, the date waits for the type. Without a type column the
        // date is dropped.
        if (typeListed_ && dateAfterType_)
            SetConstraint(task, pendingConstraint_, date);
        else if (typeListed_)
            pendingConstraintDate_ = date;
        break;
    }
    case MpxTaskField::Predecessors:
        reader_.ReadText();
        // Predecessors and successors share one text. The flag comes from the definition, so the
        // predecessors win whichever column stands first, and successors are kept only when no
        // predecessor column is listed.
        if (predecessorsListed_)
            task.texts[4] = reader_.Field().c_str();
        break;
    case MpxTaskField::Successors:
        reader_.ReadText();
        if (!predecessorsListed_)
            task.texts[4] = reader_.Field().c_str();
        break;
    case MpxTaskField::ConstraintType: {
        const int32_t type = reader_.ReadConstraint(0);
        // Without a date column the type is applied with -1 as its date, which matters for as late
        // as possible, the one type that needs no date.
        if (!dateListed_)
            SetConstraint(task, type, -1);
        else if (typeAfterDate_)
            SetConstraint(task, type, pendingConstraintDate_);
        else
            pendingConstraint_ = type;
        break;
    }
    case MpxTaskField::Delay:
        (void)reader_.ReadDuration();
        if (!reader_.Field().empty())
            SetField(task, TaskField::Delay, reader_.Field());
        break;
    case MpxTaskField::Priority:
        task.priority = int16_t(reader_.ReadPriority(0));
        break;
    case MpxTaskField::UniqueId:
        SetField(task, TaskField::TaskId, reader_.ReadText());
        break;
    case MpxTaskField::Id: {
        const int32_t id = reader_.ReadLong(-1);
        // The first task read under an ID keeps it; a later duplicate does not replace it.
        if (!reader_.Field().empty() && id >= 0)
            tasksById_.try_emplace(id, &task);
        break;
    }
    default:
        (void)reader_.ReadText();  // read and not kept, or a field passed over
        break;
    }
}

// Turns a constraint type and its date into the task's own date fields. It runs once both halves
// are known, whichever column came last.
void MpxImporter::SetConstraint(Task& task, int32_t type, DateTime date)
{
    // Handled ahead of the date check, because this type holds without a date.
    if (type == MpxConstraint::AsLateAsPossible) {
        (void)task.SetHammock(false);
        task.options |= TaskOption::Alap;
        return;
    }
    // Drops a constraint dated before the project start, and with it the -1 of a missing date when
    // the start is 0 or later. A date equal to the start is kept.
    if (date < project_->startDate)
        return;
    switch (type) {
    // Both finish constraints end up as the same required date, so the difference between them is
    // not kept.
    case MpxConstraint::FinishNoLaterThan:
    case MpxConstraint::MustFinishOn:
        task.requiredDate = date;
        break;
    case MpxConstraint::MustStartOn:
        task.enteredActualStart = date;
        break;
    case MpxConstraint::StartNoEarlierThan:
        task.dependencyDate = date;
        break;
    default:
        break;  // as soon as possible, finish no earlier than, start no later than
    }
    task.MarkChanged();
}

// ---- Record 71: task notes ----

void MpxImporter::ReadTaskNotes()
{
    // The field is read with line breaks allowed, so character 127 becomes a line break. The
    // reference points into the reader and holds only until the next field is read.
    const std::string& notes = reader_.NextField(true);
    if (inProjectSummary_)
        return;  // the summary's notes: the project has none of its own
    if (!currentTask_) {
        reader_.SetState(MpxState::OutOfOrder);
        return;
    }
    currentTask_->notes = notes.c_str();
}

// ---- Record 75: a resource assignment ----

Resource* MpxImporter::FindAssignedResource(int32_t id, const std::string& uniqueId) const
{
    // The search goes from the file's own resources to the table: first by the ID of this file,
    // then by number or by a field text, depending on which ID columns were found.
    if (!table_)
        return nullptr;
    // A resource of this file by its ID; the last one read under the ID wins.
    if (!matchByUniqueId_)
        for (auto it = resourcesById_.rbegin(); it != resourcesById_.rend(); ++it)
            if (it->first == id)
                return it->second;
    const bool matching = idPosition_ >= 0 || uniqueIdPosition_ >= 0;
    // The range check keeps the cast from wrapping: 70000 would otherwise become 4464 and find an
    // unrelated resource.
    if (!matching)
        return id >= -32768 && id <= 32767 ? table_->FindByNumber(int16_t(id)) : nullptr;
    if (matchByUniqueId_)
        return table_->FindResourceByFieldText(ResourceField::ResId, uniqueId.c_str());
    return table_->FindResourceByFieldText(ResourceField::Text, std::to_string(id).c_str());
}

// The columns of this record have a fixed order that no definition changes, so the reads must stay
// in this sequence, unused ones included. They all come before the checks, so a bad date or
// duration sets its state even for the summary's record.
void MpxImporter::ReadAssignment()
{
    const int32_t id = reader_.ReadLong(-1);
    const double units = reader_.ReadNumber(0.0);
    const UnitsValue work = reader_.ReadUnits();
    const UnitsValue plannedWork = reader_.ReadUnits();
    const UnitsValue actualWork = reader_.ReadUnits();
    (void)reader_.ReadUnits();     // overtime work
    (void)reader_.ReadMoney(0.0);  // cost
    const double plannedCost = reader_.ReadMoney(0.0);
    const double actualCost = reader_.ReadMoney(0.0);
    (void)reader_.ReadDate(-1);  // start
    (void)reader_.ReadDate(-1);  // finish
    const UnitsValue delay = reader_.ReadDuration();
    // Copied, since the reader's own text changes with the next field.
    const std::string uniqueId = reader_.ReadText();

    if (inProjectSummary_)
        return;  // the summary's assignments: each task has its own
    if (!currentTask_) {
        reader_.SetState(MpxState::OutOfOrder);
        return;
    }
    Task& task = *currentTask_;
    Resource* resource = FindAssignedResource(id, uniqueId);
    if (!resource) {
        reader_.SetState(MpxState::UnknownResource);
        return;
    }
    int16_t refusal = 0;
    if (!AddAssignment(task, resource, true, false, nullptr, false, &refusal)) {
        reader_.SetState(MpxState::AssignmentRefused);
        return;
    }
    // AddAssignment reports only success or refusal here, so the new assignment is looked up by
    // its resource.
    Assignment* assignment = AssignmentList(task).FindByResource(resource);
    if (!assignment) {
        reader_.SetState(MpxState::AssignmentRefused);
        return;
    }
    // Set ahead of the rate, whose text below is a bare number without a unit.
    assignment->workUnit = kUnitHour;
    assignment->ratePeriodUnit = kUnitHour;
    // Checks that refuse a value here report it and leave the state alone.
    if (resource->IsMarked()) {
        // For a marked resource the units are a fixed amount rather than a rate, and the work read
        // from the record is not used.
        assignment->SetUnitsMode(UnitsMode::Effort);
        assignment->fixedAmount = units;
        perUseAssignments_.insert(assignment);
    } else {
        char room[kMpxAmountTextRoom + 1];
        String rate(kMpxAmountTextRoom, room);
        // Two decimals are kept, so 0.333 units are passed on as 0.33.
        rate.FormatReal(units, 0, 2);
        (void)assignment->SetFieldText(AssignmentField::Rate, rate.Text(), kImportMode);
        (void)assignment->SetFieldText(AssignmentField::TotalUnits, UnitsText(work).c_str(), kImportMode);
    }
    assignment->number1 += actualWork.value;
    // The actual cost is not set on the assignment here but kept beside it, under its pointer, so
    // the assignment must outlive the entry.
    carriedActualCost_.try_emplace(assignment, actualCost);
    (void)assignment->SetFieldText(AssignmentField::Start, UnitsText(delay).c_str(), kImportMode);
    // The baseline dates come from the planned start and finish columns of the task record, so
    // they must be set before this record is read. Without a planned start, or with no planned
    // work, the planned cost is dropped as well.
    if (task.baseStart >= 0 && plannedWork.value > 0.0) {
        // The planned hours are laid over the task's baseline range by its effective calendar; the
        // baseline dates are then refreshed before the cost is set.
        assignment->SetValueInRange(ValueKind::Baseline, true, task.baseStart, task.baseFinish, plannedWork.value,
                                    task.EffectiveCalendar(), false);
        assignment->RefreshBaselineDates();
        assignment->SetValue(ValueKind::Baseline, false, plannedCost);
    }
}
