// The task kind's data dictionary: the 84 task fields, where the stored ones live in the task
// record, and the handlers that read, set and reset the computed ones.
#include "model/field_list.h"
#include "model/field_table_rows.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_assignment.h"
#include "model/task_fields.h"
#include "model/task_refusals.h"
#include "model/task_value_sums.h"
#include "model/undo_store.h"

#include "calendar/calendar.h"
#include "calendar/duration_text.h"
#include "core/string.h"
#include "calendar/period_set.h"
#include "core/res_message.h"
#include "core/undo_records.h"
#include "filters/services/filter_services.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

using namespace FieldFlag;

// Field access on a task runs through these three objects, which stay default-built until
// BuildTaskFieldTable fills them, so that call has to come before a task field is shown, typed or
// listed. A computed field goes through its row's value, set and reset handlers, while a stored
// one is also reached through a locator from FieldOffset. Set handlers answer 0 to accept or a
// message code to refuse, and their checks come before the first change to the task, so a refused
// value leaves the task as it was.
FieldTable taskFieldTable;
FieldLocatorTable taskLocators;
TaskValueTexts valueTexts;

// The cast is not checked at run time, so each handler that uses it relies on being given a record
// that really is a Task. That holds as long as the handlers are reached through the task kind's
// own table.
Task& AsTask(DataRecord& record) { return static_cast<Task&>(record); }

// Each member pointer makes its own plain function, so FieldOffset can return the address of one
// as a FieldLocator without carrying any state. T has to be the member's exact type or the
// instantiation does not compile.
template <class T, T Task::*Member>
void* Locate(DataRecord& record)
{
    return &(AsTask(record).*Member);
}

template <int N>
void* LocateText(DataRecord& record)
{
    // N counts from 0, so the field Text1 is LocateText<0> and Text5 is LocateText<4>.
    return &AsTask(record).texts[N];
}

// The predecessor list itself; its value for display is the first link (value handler).
void* LocatePredecessors(DataRecord& record) { return &AsTask(record).predecessors; }
// Both resource fields share this place, the head of the task's assignment list.
void* LocateAssignments(DataRecord& record) { return &AsTask(record).assignments.first; }

// ---- Text helpers ----

void Trim(const char* text, char* out, std::size_t size)
{
    // Blanks and tabs are stripped at both ends, then the rest is cut to fit: with a size of 16, "
    // ASAP " gives "ASAP" and a text of 20 letters keeps its first 15. A text of blanks alone
    // gives an empty string.
    while (*text == ' ' || *text == '\t')
        ++text;
    std::size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        --length;
    // The cut leaves one character for the closing zero. Because it computes size - 1, size has to
    // be at least 1.
    if (length >= size)
        length = size - 1;
    // The copy is a memcpy, so out must not overlap the text being trimmed.
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// An empty name matches nothing, not even an empty typed text. Without that test, a value text
// that is still empty would be taken as the choice whenever the user clears the cell.
bool SameText(const char* typed, const char* name) { return name[0] && strcasecmp(typed, name) == 0; }

FieldValue TextValue(const char* text) { return FieldValue::Text(text); }

FieldValue YesNoText(bool yes) { return TextValue(yes ? valueTexts.yes : valueTexts.no); }

// Everything that is not the loaded word for yes counts as no, including an empty text and a
// misspelling. The yes/no fields therefore never refuse a text, unlike the other choice fields.
bool TypedYes(const void* value)
{
    char typed[16];
    Trim(static_cast<const char*>(value), typed, sizeof typed);
    return SameText(typed, valueTexts.yes);
}

// A set handler gets its value as untyped bytes, and copying them avoids any demand on their
// alignment. The caller must name the type the field carries: here int32_t for durations, DateTime
// for dates, double for decimals and int16_t for integers. A wrong T would read the wrong number
// of bytes.
template <class T>
T ValueOf(const void* value)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// Any negative actualStart means the task has not started. A date typed by the user sits in
// enteredActualStart and does not make the task started by itself, which is why several handlers
// below look at both.
bool Started(const Task& task) { return task.actualStart >= 0; }

// ---- Duration and progress ----

FieldValue DurationValue(DataRecord& record)
{
    Task& task = AsTask(record);
    // A subproject's duration is added up from its completed and remaining parts; other tasks show
    // the duration they hold.
    return FieldValue::Of(int32_t(task.Is(TaskOption::Subproject) ? task.CompletedDuration() + task.RemainingDuration()
                                                                  : task.Duration()));
}

Result DurationSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const int32_t minutes = ValueOf<int32_t>(value);
    // The order of the checks matters. A negative amount is refused even for a prototype, while an
    // unchanged duration is accepted before the kind checks, so leaving the cell of a hammock or
    // an external task as it stands raises no message.
    if (minutes < 0)
        return TaskRefusal::NegativeDuration;
    if (task.IsPrototype() || minutes == task.Duration())
        return 0;
    if (task.Is(TaskOption::Subproject))
        return TaskRefusal::SubprojectDuration;
    if (task.Is(TaskOption::External))
        return TaskRefusal::ExternalDuration;
    if (task.Is(TaskOption::Hammock))
        return TaskRefusal::HammockDuration;
    // The task is marked after the change so that the scheduler's results for it count as out of
    // date.
    task.SetDuration(minutes);
    task.MarkChanged();
    return 0;
}

// Used for computed fields where clearing the cell has no meaning of its own: the task keeps its
// value.
void NoReset(DataRecord&) {}

// The field stays open for every task, and the set handler then answers with the reason when this
// task cannot take the value.
bool NeverReadOnly(DataRecord&) { return false; }

FieldValue ElapsedValue(DataRecord& record)
{
    Task& task = AsTask(record);
    return FieldValue::Of(int32_t(task.CompletedDuration() + task.RemainingDuration()));
}

// The percentage travels as a fraction, so half done is 0.5 here and in PercentSet.
FieldValue PercentValue(DataRecord& record) { return FieldValue::Of(double(AsTask(record).PercentComplete())); }

FieldValue CompletedDurationValue(DataRecord& record)
{
    return FieldValue::Of(int32_t(AsTask(record).CompletedDuration()));
}

FieldValue RemainingDurationValue(DataRecord& record)
{
    return FieldValue::Of(int32_t(AsTask(record).RemainingDuration()));
}

FieldValue PertValue(DataRecord& record)
{
    Task& task = AsTask(record);
    // Estimates that no longer give the duration are shown as the duration three times, as
    // resetting them would make them; showing them changes nothing in the task.
    int32_t estimates[3] = {task.pertOptimistic, task.pertMostLikely, task.pertPessimistic};
    // The default prototype is left out of this test, so it shows the estimates it holds even when
    // they do not agree with its duration.
    if (&task != task.DefaultPrototype() && !task.PertGivesDuration())
        estimates[0] = estimates[1] = estimates[2] = task.Duration();
    // Made in room on the stack: three durations of two decimals take far fewer characters
    // than a field text holds.
    char room[kFieldTextBuffer];
    String text(kFieldTextChars, room);
    // When the triple cannot be formatted the cell is shown empty instead of with a partial text.
    if (FormatPertTriple(estimates[0], estimates[1], estimates[2], text, task.durationUnit, 2))
        return FieldValue::Text(text.Text());
    return FieldValue::Text("");
}

bool PertReadOnly(DataRecord& record)
{
    const Task& task = AsTask(record);
    // Without a project there is no pertOn setting to ask, so the field is then closed as well.
    return !task.project || !task.project->pertOn;
}

// Three durations in one unit; a triple typed without a unit letter counts in the task's
// unit. False when the text is not three durations.
bool ReadPertTriple(const char* text, int16_t unit, int32_t values[3])
{
    // The parser may overwrite this with the unit it settled on; starting from the task's own unit
    // gives it a value to keep if it finds none.
    int16_t given = unit;
    if (ParsePertTriple(String(text), values[0], values[1], values[2], given) < 0)
        return false;
    // The parser's unit alone does not tell whether the user typed a letter or the parser assumed
    // one, so the text is scanned for any character that names a unit.
    bool letter = false;
    for (const char* p = text; *p; ++p)
        letter = letter || UnitFromLetter(*p) != kNoUnit;
    // Only an assumed unit is corrected. The range test on the task's unit keeps an unknown unit
    // number away from MinutesPerDurationUnit.
    if (!letter && unit >= kUnitMinute && unit <= kUnitMonth && given != unit) {
        // Read again as amounts of the task's unit.
        for (int i = 0; i < 3; ++i) {
            int32_t& value = values[i];
            // Divide by the unit that was assumed, multiply by the unit that is meant. If 2 was
            // read in units of 60 minutes it arrives as 120, and for a task in units of 480
            // minutes it becomes 120 / 60 * 480 = 960. The cast drops the fraction toward zero, so
            // adding 0.5 with the value's sign rounds to the nearest minute.
            value = int32_t(double(value) / MinutesPerDurationUnit(given) * MinutesPerDurationUnit(unit) +
                            (value < 0 ? -0.5 : 0.5));
        }
    }
    return true;
}

Result PertSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    int32_t values[3];
    // The text is read before anything else is looked at, so a badly formed triple is refused for
    // every kind of task, prototypes included.
    if (!ReadPertTriple(static_cast<const char*>(value), task.durationUnit, values))
        return TaskRefusal::BadPertFormat;
    // Typing the stored estimates again is accepted before the kind checks and leaves the duration
    // alone, even if the duration has since been changed by hand.
    if (values[0] == task.pertOptimistic && values[1] == task.pertMostLikely && values[2] == task.pertPessimistic)
        return 0;
    if (task.Is(TaskOption::Subproject))
        return TaskRefusal::SubprojectDuration;
    if (task.Is(TaskOption::External))
        return TaskRefusal::ExternalDuration;
    if (task.Is(TaskOption::Hammock))
        return TaskRefusal::HammockDuration;
    // The three estimates are weighed into one expected duration, and that result is tested for
    // being negative, not the single estimates.
    const int32_t expected = task.PertExpected(values[0], values[1], values[2]);
    if (expected < 0)
        return TaskRefusal::NegativeDuration;
    if (task.IsPrototype())
        return 0;
    // Duration and estimates change together because PertValue shows the estimates only while they
    // give the duration. The estimates are stored after SetDuration, so the typed ones are what
    // the task ends up with.
    task.SetDuration(expected);
    StoreWithUndo(task.pertOptimistic, values[0]);
    StoreWithUndo(task.pertMostLikely, values[1]);
    StoreWithUndo(task.pertPessimistic, values[2]);
    task.MarkChanged();
    return 0;
}

// The instant that much working time into the task, from its start.
DateTime PointInTask(const Task& task, int32_t minutes)
{
    // A task without a calendar, or an amount of zero or less, gives the scheduled start itself.
    // The task's overtime setting is handed on, so the same number of minutes can end at a
    // different instant with overtime on.
    const Calendar* calendar = task.EffectiveCalendar();
    if (!calendar || minutes <= 0)
        return task.schedStart;
    return calendar->AddWorkingMinutes(task.schedStart, minutes, task.overtime != 0);
}

Result PercentSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const double fraction = ValueOf<double>(value);
    // Written as a negated range so that a value that is not a number is refused too: every
    // comparison with it is false, and the outer negation turns that into a refusal.
    if (!(fraction >= 0.0 && fraction <= 1.0))
        return TaskRefusal::PercentOutOfRange;
    // The tolerance is half of a hundredth of a percent. A task at one third shows as 33.33, and
    // 0.3333 typed back differs by about 0.000033, so it counts as unchanged and the progress date
    // does not move through rounding.
    if (std::fabs(fraction - task.PercentComplete()) < 0.00005)
        return 0;
    if (task.Is(TaskOption::Subproject))
        return TaskRefusal::SubprojectPercent;
    if (task.Is(TaskOption::External))
        return TaskRefusal::ExternalPercent;
    if (task.IsPrototype())
        return 0;
    // A full hundred percent takes the scheduled finish directly instead of counting minutes along
    // the calendar. The date is passed negated; ProgressDateValue and ActualFinishValue take the
    // magnitude of such dates before showing them.
    if (fraction >= 1.0) {
        task.SetCompletedThrough(-task.schedFinish);
        return 0;
    }
    // The rest is turned into working minutes and then into a date. With 240 minutes completed and
    // 720 remaining, the total is 960, and typing 0.25 gives 240.5, cut to 240 minutes after the
    // scheduled start. A fraction of 0 lands on the start itself.
    const int32_t total = task.CompletedDuration() + task.RemainingDuration();
    task.SetCompletedThrough(PointInTask(task, int32_t(fraction * total + 0.5)));
    return 0;
}

// Percent, completed duration, completed date and actual finish are four ways to type one thing:
// each ends in SetCompletedThrough with a date. This one converts its minutes through PointInTask,
// and shares the refusal messages of the percentage for subprojects and external tasks.
Result CompletedDurationSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const int32_t minutes = ValueOf<int32_t>(value);
    if (minutes < 0)
        return TaskRefusal::NegativeDuration;
    if (task.Is(TaskOption::Subproject))
        return TaskRefusal::SubprojectPercent;
    if (task.Is(TaskOption::External))
        return TaskRefusal::ExternalPercent;
    if (task.IsPrototype())
        return 0;
    task.SetCompletedThrough(PointInTask(task, minutes));
    return 0;
}

// The date is handed to SetCompletedThrough as typed, without a calendar step, once the subproject
// and negative cases are refused.
Result ProgressDateSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const DateTime date = ValueOf<DateTime>(value);
    if (task.Is(TaskOption::Subproject))
        return TaskRefusal::SubprojectProgressDate;
    if (date < 0)
        return TaskRefusal::NegativeDuration;
    if (task.IsPrototype())
        return 0;
    task.SetCompletedThrough(date);
    return 0;
}

// A finish may not lie before the actual start, when there is one, nor before the scheduled start.
// Equal dates pass both tests.
Result ActualFinishSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const DateTime date = ValueOf<DateTime>(value);
    if (task.Is(TaskOption::Subproject))
        return TaskRefusal::SubprojectActualFinish;
    if (task.actualStart >= 0 && date < task.actualStart)
        return TaskRefusal::ActualFinishBeforeActualStart;
    if (date < task.schedStart)
        return TaskRefusal::ActualFinishBeforeTaskStart;
    if (task.IsPrototype())
        return 0;
    // No finish date is stored here. The typed date becomes the progress date, and
    // ActualFinishValue shows a finish only when the task carries its Complete mark.
    task.SetCompletedThrough(date);
    return 0;
}

// Whether a resource assignment of the task holds baseline dates of its own; the task's
// baseline dates then follow the assignments and are not typed.
bool HasAssignmentBaseline(const Task& task)
{
    // The walk begins behind the task's own assignment, so a baseline typed on the task, which is
    // kept there, does not count. Either date alone is enough to answer yes.
    for (const TaskAssignment* a = task.ownAssignment.nextAssignment; a; a = a->nextAssignment) {
        if (a->BaselineStart() >= 0 || a->BaselineFinish() >= 0)
            return true;
    }
    return false;
}

// The baseline the task's Base Start and Base Fin hold from [start, finish]: the resource
// layer empties the assignments' baselines and spans the own assignment's; without it only
// the own assignment's span is set. The task's dates then follow the assignments, with undo.
void ApplyTypedBaseline(Task& task, DateTime start, DateTime finish)
{
    // The hook is optional. With it, this function does nothing further, so bringing the task's
    // dates up to date is then the hook's part; without it, the fallback below does that itself.
    if (const auto set = GetTaskValueSums().setTypedBaseline) {
        set(task, start, finish);
        return;
    }
    task.ownAssignment.SetBaselineSpan(start, finish);
    task.UpdateBaselineFromAssignments();
}

// Base Start and Base Fin: a start after the finish (or a finish before the start) is
// refused. Without a baseline the typed date is the whole baseline; otherwise the baseline
// spans the typed date and the other end. The record base then stores the value itself.
template <bool IsStart>
Result BaseDateSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    if (HasAssignmentBaseline(task))
        return TaskRefusal::AssignmentBaselineSaved;
    const DateTime date = ValueOf<DateTime>(value);
    // A typed start is compared only when both ends of a baseline exist, while a typed finish
    // needs only the stored start. Equal dates are allowed, giving a baseline with no length.
    if (IsStart && task.baseStart >= 0 && task.baseFinish >= 0 && date > task.baseFinish)
        return TaskRefusal::BaseStartAfterBaseFinish;
    // A negative finish passes this test because it means no date, and further down it empties the
    // baseline.
    if (!IsStart && task.baseStart >= 0 && date >= 0 && date < task.baseStart)
        return TaskRefusal::BaseStartAfterBaseFinish;
    // Prototypes and subprojects accept the date without touching any assignment.
    if (task.IsPrototype() || task.Is(TaskOption::Subproject))
        return 0;
    // From a baseline of 100 to 200, typing the start 150 gives 150 to 200 and typing the finish
    // 300 gives 100 to 300. With no baseline, typing 150 in either field gives 150 to 150. A
    // negative date is passed as both ends, which clears the span.
    if (date < 0 || task.baseStart < 0)
        ApplyTypedBaseline(task, date, date);
    else if (IsStart)
        ApplyTypedBaseline(task, date, task.baseFinish >= 0 ? task.baseFinish : date);
    else
        ApplyTypedBaseline(task, task.baseStart, date);
    return 0;
}

// Removing either date removes the typed baseline: the assignments' baselines are reset.
void BaseDateReset(DataRecord& record)
{
    Task& task = AsTask(record);
    // Baselines kept by resource assignments are left alone, the same rule that makes BaseDateSet
    // refuse a typed date.
    if (HasAssignmentBaseline(task) || task.IsPrototype())
        return;
    ApplyTypedBaseline(task, -1, -1);
}

bool BaseDateReadOnly(DataRecord& record)
{
    const Task& task = AsTask(record);
    return task.Is(TaskOption::Subproject) || HasAssignmentBaseline(task);
}

// ---- Schedule type, status, delay and dates ----

FieldValue SchedTypeValue(DataRecord& record)
{
    const Task& task = AsTask(record);
    // Hammock is looked at first, so it wins if the Alap bit should be set as well. Neither bit
    // means the ASAP type.
    if (task.Is(TaskOption::Hammock))
        return TextValue(valueTexts.hamm);
    return TextValue(task.Is(TaskOption::Alap) ? valueTexts.alap : valueTexts.asap);
}

Result SchedTypeSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    char typed[16];
    Trim(static_cast<const char*>(value), typed, sizeof typed);
    const bool hamm = SameText(typed, valueTexts.hamm);
    const bool alap = SameText(typed, valueTexts.alap);
    if (!hamm && !alap && !SameText(typed, valueTexts.asap))
        return TaskRefusal::BadSchedType;
    // External tasks and subprojects may still switch between ASAP and ALAP; what they refuse is a
    // switch into or out of hammock. For an external task the message depends on the direction of
    // the switch.
    const bool hammockChanges = hamm != task.Is(TaskOption::Hammock);
    if (task.Is(TaskOption::External) && hammockChanges)
        return task.Is(TaskOption::Hammock) ? TaskRefusal::ExternalHammockStays : TaskRefusal::ExternalNotHammock;
    if (task.Is(TaskOption::Subproject) && hammockChanges)
        return TaskRefusal::SubprojectNotHammock;
    if (task.IsPrototype())
        return 0;
    // The type typed again as it stands changes nothing the schedule reads.
    if (!hammockChanges && alap == task.Is(TaskOption::Alap))
        return 0;
    // The whole options byte is recorded before SetHammock and the Alap lines change it, so one
    // undo step restores both together. Recorded later, it would keep a half-changed byte.
    RecordUndo<DataUndo>(&task.options, uint16_t(sizeof task.options));
    task.SetHammock(hamm);
    // Choosing the hammock type also ends in the else branch, so a hammock is left without the
    // Alap bit.
    if (alap)
        task.options |= TaskOption::Alap;
    else
        task.options &= uint8_t(~TaskOption::Alap);
    // Reached only when the type really changes, so typing the same type again does not cause a
    // new schedule.
    task.MarkChanged();
    return 0;
}

// The list offers the same loaded texts that SchedTypeSet compares against, so a picked choice is
// always recognised.
void SchedTypeChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(valueTexts.asap);
    list.AddString(valueTexts.alap);
    list.AddString(valueTexts.hamm);
}

FieldValue DelayValue(DataRecord& record)
{
    const Task& task = AsTask(record);
    // A started task shows no delay, but the stored one stays in the record and comes back if the
    // task is no longer started.
    return FieldValue::Of(int32_t(Started(task) ? 0 : task.delay));
}

Result DelaySet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const int32_t minutes = ValueOf<int32_t>(value);
    if (minutes < 0)
        return TaskRefusal::NegativeDuration;
    if (minutes == task.delay)
        return 0;
    if (task.Is(TaskOption::External))
        return TaskRefusal::ExternalDelay;
    // An actual start has been typed but the schedule has not yet made the task started: a delay
    // would contradict the typed date, so it is refused.
    if (!Started(task) && task.enteredActualStart >= 0)
        return TaskRefusal::StartedDelay;
    if (Started(task) && task.Is(TaskOption::Subproject))
        return TaskRefusal::CompletedSubprojectDelay;
    // Once started, a task takes a delay only when its CanSplit option is on, since a delay then
    // means a gap in work already begun.
    if (Started(task) && !(task.displayOptions & TaskDisplay::CanSplit))
        return TaskRefusal::UnsplittableCompletedDelay;
    if (task.IsPrototype())
        return 0;
    task.SetDelay(minutes);
    return 0;
}

// Clearing the field goes through SetDelay like a typed value does, without the refusals of
// DelaySet.
void DelayReset(DataRecord& record) { AsTask(record).SetDelay(0); }

FieldValue DependencyDateValue(DataRecord& record)
{
    const Task& task = AsTask(record);
    // A started task shows no dependency date, -1 being the mark for an empty date. The stored
    // date is not touched.
    return FieldValue::Of(int32_t(Started(task) ? -1 : task.dependencyDate));
}

Result DependencyDateSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const DateTime date = ValueOf<DateTime>(value);
    // The typed date is compared with the stored one, and an equal date is accepted before the
    // refusals for external and started tasks.
    if (date == task.dependencyDate)
        return 0;
    if (task.Is(TaskOption::External))
        return TaskRefusal::ExternalDependencyDate;
    if (Started(task))
        return TaskRefusal::CompletedDependencyDate;
    if (task.IsPrototype())
        return 0;
    StoreWithUndo(task.dependencyDate, date);
    task.MarkChanged();
    return 0;
}

// Removing the date stores -1 with undo and marks the task, the same steps that a typed date
// takes.
void DependencyDateReset(DataRecord& record)
{
    Task& task = AsTask(record);
    StoreWithUndo(task.dependencyDate, DateTime(-1));
    task.MarkChanged();
}

bool DependencyDateReadOnly(DataRecord& record)
{
    const Task& task = AsTask(record);
    // These are the two cases that DependencyDateSet refuses, so the cell is closed where typing
    // would only bring a message.
    return Started(task) || task.Is(TaskOption::External);
}

// FieldValue::At hands over the address of the stored date, where FieldValue::Of is given a
// computed value. At is therefore used only for things that live in the record, not for locals.
FieldValue RequiredDateValue(DataRecord& record) { return FieldValue::At(&AsTask(record).requiredDate); }

Result RequiredDateSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const DateTime date = ValueOf<DateTime>(value);
    if (task.IsPrototype() || date == task.requiredDate)
        return 0;
    // Honoured required dates can move the project's start when it is scheduled.
    if (task.project && (task.project->projectFlags & Project::kHonorReqDates))
        RecordUndo<DataUndo>(&task.project->startDate, uint16_t(sizeof task.project->startDate));
    StoreWithUndo(task.requiredDate, date);
    task.MarkChanged();
    return 0;
}

void RequiredDateReset(DataRecord& record)
{
    Task& task = AsTask(record);
    StoreWithUndo(task.requiredDate, DateTime(-1));
    task.MarkChanged();
}

FieldValue ProgressDateValue(DataRecord& record)
{
    const DateTime progress = AsTask(record).ProgressDate();
    // A progress date of 0 means no progress and is shown as empty. A negative date, such as the
    // negated finish that PercentSet passes for a completed task, is shown without its sign.
    return FieldValue::Of(int32_t(progress == 0 ? -1 : SignedDateMagnitude(progress)));
}

bool SubprojectReadOnly(DataRecord& record) { return AsTask(record).Is(TaskOption::Subproject); }

FieldValue ActualStartValue(DataRecord& record)
{
    const Task& task = AsTask(record);
    // The actual start from the schedule comes first, and the typed one fills in until the task
    // has started. With neither, the negative value shows as an empty date.
    return FieldValue::Of(int32_t(task.actualStart >= 0 ? task.actualStart : task.enteredActualStart));
}

Result ActualStartSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const DateTime date = ValueOf<DateTime>(value);
    // The check against the project's start is for real dates only; a negative one means no date
    // and passes. It comes before the comparison with the stored date, so an early date is refused
    // even if it was already there.
    if (date >= 0 && task.project && date < task.project->startDate)
        return TaskRefusal::ActualStartBeforeProject;
    if (date == task.enteredActualStart)
        return 0;
    // For a started task the date that counts is actualStart, which this handler does not change,
    // so a new date is refused.
    if (Started(task))
        return TaskRefusal::CompletedActualStart;
    if (task.IsPrototype())
        return 0;
    StoreWithUndo(task.enteredActualStart, date);
    task.MarkChanged();
    return 0;
}

void ActualStartReset(DataRecord& record)
{
    Task& task = AsTask(record);
    StoreWithUndo(task.enteredActualStart, DateTime(-1));
    task.MarkChanged();
}

// Closed under the same condition in which ActualStartSet refuses a change.
bool ActualStartReadOnly(DataRecord& record) { return Started(AsTask(record)); }

FieldValue ActualFinishValue(DataRecord& record)
{
    const Task& task = AsTask(record);
    // The finish is derived, not stored: the date up to which work is complete, without its sign,
    // but only when the task is marked complete. A task done halfway has such a date too and still
    // shows no finish.
    return FieldValue::Of(
        DateTime((task.marks & TaskMark::Complete) ? SignedDateMagnitude(task.completedThrough) : -1));
}

bool ActualFinishReadOnly(DataRecord& record)
{
    const Task& task = AsTask(record);
    return task.Is(TaskOption::Subproject) || task.Is(TaskOption::External);
}

// The early dates are the scheduled dates read again, so Early Start and Sched Start, and Early
// Finish and Sched Finish, show the same values.
FieldValue EarlyStartValue(DataRecord& record) { return FieldValue::At(&AsTask(record).schedStart); }
FieldValue EarlyFinishValue(DataRecord& record) { return FieldValue::At(&AsTask(record).schedFinish); }

FieldValue LateStartValue(DataRecord& record)
{
    Task& task = AsTask(record);
    // A started task can no longer begin later, so its scheduled start stands in for the late
    // start. ShownLateStart repeats this rule for summary rows, and the two have to stay alike.
    return FieldValue::At(Started(task) ? &task.schedStart : &task.lateStart);
}

FieldValue LateFinishValue(DataRecord& record) { return FieldValue::At(&AsTask(record).lateFinish); }

int32_t WorkingMinutesBetween(const Task& task, DateTime from, DateTime to)
{
    const Calendar* calendar = task.EffectiveCalendar();
    // If there is no calendar or one of the dates is missing, the answer is 0, which looks the
    // same as two equal instants.
    if (!calendar || from < 0 || to < 0)
        return 0;
    // The calendar is always asked with the earlier date first, and the sign is put on afterwards.
    // If 480 working minutes lie between the dates, the result is 480 when to is the later one and
    // -480 when it is the earlier one.
    if (to >= from)
        return calendar->WorkingMinutesBetween(from, to, task.overtime != 0);
    return -calendar->WorkingMinutesBetween(to, from, task.overtime != 0);
}

FieldValue FreeFloatValue(DataRecord& record)
{
    const Task& task = AsTask(record);
    // Free float runs from the scheduled finish to freeFinish, in working minutes of the task's
    // calendar. It is negative when freeFinish lies before the scheduled finish.
    return FieldValue::Of(WorkingMinutesBetween(task, task.schedFinish, task.freeFinish));
}

FieldValue TotalFloatValue(DataRecord& record)
{
    const Task& task = AsTask(record);
    // Same count as for free float, but up to the late finish.
    return FieldValue::Of(WorkingMinutesBetween(task, task.schedFinish, task.lateFinish));
}

// ---- Roll-ups of summary rows ----

// The task and the following tasks of the project's order that are deeper in the outline,
// without hidden bars and, when the views are filtered, only those that pass.
template <class F>
void ForEachRolledUp(Task& task, F&& f)
{
    // A task without a project is treated as being in plain sheet order and so stands alone.
    const int16_t order = task.project ? task.project->orderMode : int16_t(SheetOrder);
    Filter* filter = task.SummaryFilter();
    const FilterServices& filters = GetFilterServices();
    // The test is applied to one task at a time: a hidden or filtered-out task is skipped, but the
    // tasks below it are still looked at. The exclusion is asked before the filter, which saves a
    // match for tasks that can never pass.
    auto counts = [&](Task& t) {
        if (t.displayOptions & TaskDisplay::HideGanttBar)
            return false;
        return !filter || (!t.IsExcludedFromFilters() && filters.matches(filter, &t));
    };
    if (counts(task))
        f(task);
    // Sheet order has no outline, so there is nothing below the task to roll up.
    if (order == SheetOrder)
        return;
    // The walk relies on descendants standing directly behind their summary. With levels 1, 2, 3,
    // 2, 1 and the first as the summary, it visits the 2, the 3 and the second 2, then stops at
    // the closing 1.
    const int16_t level = task.OutlineLevel(order);
    for (Task* next = task.NextInOrder(order); next && next->OutlineLevel(order) > level;
         next = next->NextInOrder(order)) {
        if (counts(*next))
            f(*next);
    }
}

// The earliest (or latest) of the dates the rolled-up tasks show; -1 when none has one.
template <DateTime (*ShownDate)(const Task&), bool Earliest>
FieldValue DateRollUpOf(DataRecord& record)
{
    // The first date found replaces the -1, and negative dates never take part. From 300, -1 and
    // 120 the earliest is 120 and the latest 300.
    DateTime found = -1;
    ForEachRolledUp(AsTask(record), [&found](Task& t) {
        const DateTime value = ShownDate(t);
        if (value < 0)
            return;
        if (found < 0 || (Earliest ? value < found : value > found))
            found = value;
    });
    return FieldValue::Of(found);
}

// Turns a member pointer into a function of a task, the form DateRollUpOf expects, so stored dates
// and computed ones like ShownLateStart share one roll-up.
template <DateTime Task::*Member>
DateTime StoredDate(const Task& task)
{
    return task.*Member;
}

template <DateTime Task::*Member, bool Earliest>
FieldValue DateRollUp(DataRecord& record)
{
    return DateRollUpOf<StoredDate<Member>, Earliest>(record);
}

// A started task shows its Sched Start as its Late Start.
DateTime ShownLateStart(const Task& task) { return Started(task) ? task.schedStart : task.lateStart; }

// The working time of the union of the work periods of the rolled-up tasks, on the summary
// task's calendar.
FieldValue ElapsedRollUp(DataRecord& record)
{
    // The durations cannot simply be added, because tasks that overlap would count twice. Work
    // from 8 to 12 and from 10 to 14 on a fully working day gives 6 hours, not 8.
    Task& task = AsTask(record);
    const Calendar* calendar = task.EffectiveCalendar();
    if (!calendar)
        return FieldValue::Of(int32_t(0));
    const bool overtime = task.overtime != 0;
    PeriodSet all;
    // Every task adds its periods to the same set, and they are collected with the calendar and
    // overtime setting of the summary task, not with its own.
    ForEachRolledUp(task, [&](Task& t) { t.CollectWorkPeriods(all, all, *calendar, overtime, false); });
    return FieldValue::Of(int32_t(all.WorkingTime(*calendar, overtime)));
}

// ---- Lists ----

FieldValue FirstPredecessorValue(DataRecord& record)
{
    // A list field's value is its first element, passed as a DataRecord pointer.
    return FieldValue::Of(static_cast<DataRecord*>(AsTask(record).FirstPredecessor()));
}

FieldValue FirstRealAssignmentValue(DataRecord& record)
{
    return FieldValue::Of(static_cast<DataRecord*>(AsTask(record).FirstRealAssignment()));
}

// The successor field yields a null element for every task, since links are kept in the
// successors' own predecessor lists. It can still be edited, through SuccessorSet and
// SuccessorList.
FieldValue NoSuccessorsValue(DataRecord&) { return FieldValue::Of(static_cast<DataRecord*>(nullptr)); }

// The task of the task's project with that number, or null.
Task* ProjectTaskByNumber(const Task& task, int16_t number)
{
    return task.project ? task.project->FindTaskByNumber(number) : nullptr;
}

Task* ProjectTaskByName(const Task& task, const char* name)
{
    if (!task.project)
        return nullptr;
    // The project's tasks are searched in sheet order without regard to case, so among tasks of
    // the same name the first in the sheet is taken.
    for (Task* t = task.project->firstSheet; t; t = t->nextInSheet) {
        if (strcasecmp(t->taskName.Text(), name) == 0)
            return t;
    }
    return nullptr;
}

// Whether linking predecessor before successor would close a circle of links.
bool WouldBeCircular(const Task& predecessor, const Task& successor)
{
    // A task linked to itself is the shortest circle and needs no project to detect.
    if (&predecessor == &successor)
        return true;
    const Project* project = successor.project ? successor.project : predecessor.project;
    // Any answer of WouldLoop other than Linked counts as a circle. When neither task has a
    // project there is nothing to ask, and the pair is let through.
    return project && project->WouldLoop(&predecessor, &successor) != LinkResult::Linked;
}

// A piece of a predecessor list, "12", "12SS" or "12FF" (the predecessor's Task# and the
// relation), or a predecessor's name. The task it names and the relation go to the template
// link, which the list operation then copies; a piece naming no task, or one that would close
// a circle of links, is refused.
template <bool ByName>
Result PredecessorPieceSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const char* text = static_cast<const char*>(value);
    Task* predecessor = nullptr;
    int16_t type = FinishToStart;
    if (ByName) {
        char name[kFieldTextBuffer];
        Trim(text, name, sizeof name);
        predecessor = ProjectTaskByName(task, name);
    } else {
        char* end = nullptr;
        // strtol stops at the first character that is no digit: "12SS" gives 12 and leaves end at
        // "SS", and "12" leaves end at the closing zero.
        const long number = std::strtol(text, &end, 10);
        // A text without a leading number is refused, and so is one outside the 16-bit range.
        // Without the range test the cast to int16_t below could turn a large number into that of
        // a different task.
        if (end == text || number < -32768 || number > 32767)
            return FieldMessage::InvalidText;
        char relation[8];
        Trim(end, relation, sizeof relation);
        // An empty rest keeps finish-to-start, and "FS" names it outright. Any other rest than SS,
        // FF or FS is refused, in either case of letters.
        if (relation[0]) {
            if (strcasecmp(relation, "SS") == 0)
                type = StartToStart;
            else if (strcasecmp(relation, "FF") == 0)
                type = FinishToFinish;
            else if (strcasecmp(relation, "FS") != 0)
                return TaskRefusal::BadRelation;
        }
        predecessor = ProjectTaskByNumber(task, int16_t(number));
    }
    if (!predecessor)
        return FieldMessage::TaskNotFound;
    if (WouldBeCircular(*predecessor, task))
        return TaskRefusal::CircularLink;
    // The template link is a single shared record, so what is written here stands only until the
    // next piece is read. It is written after all checks, so a refused piece leaves the earlier
    // contents.
    if (Link* scratch = GetPrototypes().linkTemplate) {
        scratch->predecessor = predecessor;
        // A name names no relation: an existing link keeps its own.
        if (!ByName)
            scratch->type = type;
        else if (const Link* existing = task.LinkFrom(*predecessor))
            scratch->type = existing->type;
        else
            scratch->type = FinishToStart;
    }
    return 0;
}

// List operations of the predecessor list: 0 adds a copy of the given link (or, for a
// predecessor already linked, takes its relation), 1 removes the given link, 2 removes all.
void PredecessorList(DataRecord& record, int16_t mode, DataRecord* element)
{
    // Prototypes take no links, so all three modes end here for them.
    Task& task = AsTask(record);
    if (task.IsPrototype())
        return;
    if (mode == 2) {
        ClearLinks(task, true);
        return;
    }
    // An element that is null or not a Link ends the operation without a message.
    auto* given = dynamic_cast<Link*>(element);
    if (!given)
        return;
    if (mode == 1) {
        // The given link is removed only if it is the very one this task holds from that
        // predecessor. A copy, such as the template link, does not match and is ignored.
        if (task.LinkFrom(*given->predecessor) == given)
            RemoveLink(task, given);
        return;
    }
    Task* predecessor = given->predecessor;
    if (!predecessor || predecessor == &task || predecessor->IsPrototype())
        return;
    // A task holds one link per predecessor here. For an existing one only the relation is taken
    // over; its lag, calendar and text stay as they are.
    if (Link* existing = task.LinkFrom(*predecessor)) {
        if (existing->type != given->type) {
            StoreWithUndo(existing->type, given->type);
            task.MarkChanged();
        }
        return;
    }
    // AddLink makes the link from the two tasks and the relation alone, and its own refusal is the
    // last guard against a circle. The new link is then looked up again to be given the rest of
    // the details.
    Project* project = task.project;
    if (!project || project->AddLink(predecessor, &task, given->type) != LinkResult::Linked)
        return;
    if (Link* added = task.LinkFrom(*predecessor)) {
        // These details are written straight into the new link, without undo records of their own.
        added->lag = given->lag;
        added->flags = given->flags;
        added->calendar = given->calendar;
        added->text = given->text;
    }
}

// A successor named in the list: this task must not already follow it through links.
Result SuccessorSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    DataRecord* named = nullptr;
    // The value holds the bytes of a record pointer, not a number or a text. It is copied out
    // first, and the cast then turns away null and any record that is not a task.
    std::memcpy(&named, value, sizeof named);
    auto* successor = dynamic_cast<Task*>(named);
    if (!successor)
        return FieldMessage::TaskNotFound;
    // The roles are turned round compared with PredecessorPieceSet: this task comes before, the
    // named one after.
    return WouldBeCircular(task, *successor) ? TaskRefusal::CircularLink : uint16_t(0);
}

// List operations of the successors: 0 links this task before the given task, 1 removes
// that link, 2 removes this task from the predecessor lists of all its successors.
void SuccessorList(DataRecord& record, int16_t mode, DataRecord* element)
{
    Task& task = AsTask(record);
    // The links belong to the successors and are found through the project, so a task without one
    // has nothing to change.
    if (task.IsPrototype() || !task.project)
        return;
    if (mode == 2) {
        RemoveSuccessorLinks(task, task.project);
        return;
    }
    auto* successor = dynamic_cast<Task*>(element);
    if (!successor || successor == &task)
        return;
    // A refused successor was answered by the check before the list is changed; a pair
    // already linked stays as it is.
    if (mode == 0)
        (void)task.project->AddLink(&task, successor, FinishToStart);
    else if (mode == 1)
        RemoveLinkTo(*successor, task);
}

// ---- Positions in the network and the trees ----

int16_t Task::*const kPositionCells[6] = {&Task::networkColumn, &Task::networkRow,    &Task::wbsTreeColumn,
                                          &Task::wbsTreeRow,    &Task::obsTreeColumn, &Task::obsTreeRow};

template <int N>
FieldValue PositionValue(DataRecord& record)
{
    // Even numbers are columns and odd ones rows, in the order of kPositionCells. Columns are
    // shown one higher than stored, and rows are counted from the opposite end: stored 500 shows
    // as 1 and stored 1 as 500. A negative place shows as 0.
    const int16_t stored = AsTask(record).*kPositionCells[N];
    const bool isRow = N % 2 == 1;
    return FieldValue::Of(int16_t(stored < 0 ? int16_t(0) : int16_t(isRow ? 501 - stored : stored + 1)));
}

template <int N>
Result PositionSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const int16_t typed = ValueOf<int16_t>(value);
    const bool isRow = N % 2 == 1;
    // Zero is allowed in both ranges and means no place. Columns go up to 2000 and rows up to 500.
    if (!isRow && (typed < 0 || typed > 2000))
        return TaskRefusal::NetworkColumnOutOfRange;
    if (isRow && (typed < 0 || typed > 500))
        return TaskRefusal::NetworkRowOutOfRange;
    // The exact inverse of PositionValue: column 3 is stored as 2, row 3 as 498, and 0 as -1. A
    // change to one formula has to be made in the other too.
    const int16_t stored = typed == 0 ? int16_t(-1) : int16_t(isRow ? 501 - typed : typed - 1);
    // N - N % 2 is the column of the pair that N belongs to: for N = 3 it is 2, so cells 2 and 3,
    // the column and row of the same picture, are compared together.
    int16_t Task::*const columnCell = kPositionCells[N - N % 2];
    int16_t Task::*const rowCell = kPositionCells[N - N % 2 + 1];
    // The place to test is the one the task would have after the edit: the typed half together
    // with the stored other half.
    const int16_t column = isRow ? task.*columnCell : stored;
    const int16_t row = isRow ? stored : task.*rowCell;
    if (column >= 0 && row <= 500 && task.project) {
        for (Task* other = task.project->firstSheet; other; other = other->nextInSheet) {
            // The task itself is passed over, so typing its present place again is not refused.
            if (other != &task && other->*columnCell == column && other->*rowCell == row)
                return TaskRefusal::NetworkPlaceTaken;
        }
    }
    if (task.IsPrototype())
        return 0;
    // The task is marked only when StoreWithUndo answers true.
    if (StoreWithUndo(task.*kPositionCells[N], stored))
        task.MarkChanged();
    return 0;
}

// ---- Status, labels and display options ----

FieldValue StatusValue(DataRecord& record)
{
    return TextValue(AsTask(record).Is(TaskOption::Critical) ? valueTexts.critical : valueTexts.noncritical);
}

void StatusChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(valueTexts.critical);
    list.AddString(valueTexts.noncritical);
}

int16_t Task::*const kLabelCells[4] = {&Task::leftGanttLabel, &Task::rightGanttLabel, &Task::topGanttLabel,
                                       &Task::bottomGanttLabel};

template <int N>
FieldValue LabelValue(DataRecord& record)
{
    Task& task = AsTask(record);
    // A label is stored as a field index. Anything outside the fixed fields, including the -1 that
    // LabelReset writes, is shown as the text for none.
    const int16_t field = task.*kLabelCells[N];
    if (field < 0 || field >= task.FixedFieldCount())
        return TextValue(valueTexts.none);
    return TextValue(task.FieldNameText(field));
}

template <int N>
Result LabelSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    char typed[kFieldTextBuffer];
    Trim(static_cast<const char*>(value), typed, sizeof typed);
    int16_t field = -1;
    // An empty cell means the same as the word for none, and both store -1.
    if (typed[0] && !SameText(typed, valueTexts.none)) {
        // The typed name is turned into an index here, so a name that fits no fixed field is
        // refused before anything is stored.
        field = FindFixedFieldByName(task, typed);
        if (field < 0)
            return TaskRefusal::LabelFieldNotFound;
    }
    if (task.IsPrototype())
        return 0;
    StoreWithUndo(task.*kLabelCells[N], field);
    return 0;
}

// "None", then the short name of every task field that is not itself a label choice.
void LabelChoices(DataRecord& record, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(valueTexts.none);
    for (int16_t i = 0; i < record.FixedFieldCount(); ++i) {
        // A label that showed another label's choice would display a field name and not a value,
        // so those fields are left out of the list.
        if (!record.DescriptorAt(i).Has(FieldFlag::LabelChoice))
            list.AddString(record.FieldNameText(i));
    }
}

template <int N>
void LabelReset(DataRecord& record)
{
    StoreWithUndo(AsTask(record).*kLabelCells[N], int16_t(-1));
}

template <uint8_t Bit>
FieldValue DisplayYesNoValue(DataRecord& record)
{
    return YesNoText((AsTask(record).displayOptions & Bit) != 0);
}

void SetDisplayBit(Task& task, uint8_t bit, bool on)
{
    // All the yes/no options share one byte with the other display settings, so the new byte is
    // built from the old one with a single option changed, and the whole byte is stored with undo.
    const uint8_t value = on ? uint8_t(task.displayOptions | bit) : uint8_t(task.displayOptions & ~bit);
    StoreWithUndo(task.displayOptions, value);
}

// MarksChange is true for options that affect the schedule, such as CanSplit; for purely visual
// ones the task is left unmarked and no new schedule is called for.
template <uint8_t Bit, bool MarksChange>
Result DisplayYesNoSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    if (task.IsPrototype())
        return 0;
    const bool on = TypedYes(value);
    // The option typed again as it stands owes the schedule nothing.
    if (((task.displayOptions & Bit) != 0) == on)
        return 0;
    if (MarksChange)
        task.MarkChanged();
    SetDisplayBit(task, Bit, on);
    return 0;
}

// On is the option's default, not always off: the rows below reset CanSplit and ParentSumBarSpan
// to on and the others to off.
template <uint8_t Bit, bool On, bool MarksChange>
void DisplayReset(DataRecord& record)
{
    Task& task = AsTask(record);
    if (MarksChange)
        task.MarkChanged();
    SetDisplayBit(task, Bit, On);
}

void YesNoChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(valueTexts.yes);
    list.AddString(valueTexts.no);
}

FieldValue ParentSumBarValue(DataRecord& record)
{
    return TextValue((AsTask(record).displayOptions & TaskDisplay::ParentSumBarSpan) ? valueTexts.span
                                                                                     : valueTexts.multi);
}

Result ParentSumBarSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    char typed[16];
    Trim(static_cast<const char*>(value), typed, sizeof typed);
    const bool span = SameText(typed, valueTexts.span);
    // Only the two loaded words are accepted. An empty text is refused as well, unlike in the
    // yes/no fields.
    if (!span && !SameText(typed, valueTexts.multi))
        return TaskRefusal::BadParentSumBar;
    if (task.IsPrototype())
        return 0;
    SetDisplayBit(task, TaskDisplay::ParentSumBarSpan, span);
    return 0;
}

void ParentSumBarChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(valueTexts.span);
    list.AddString(valueTexts.multi);
}

FieldValue OutlineExcludeValue(DataRecord& record)
{
    // The setting is two neighbouring bits read as a number from 0 to 3: 1 is the WBS, 2 the OBS
    // and 3 both. That number picks the name, so the order of the names has to match.
    const int value =
        (AsTask(record).displayOptions & TaskDisplay::OutlineExcludeMask) >> TaskDisplay::OutlineExcludeShift;
    const char* names[4] = {valueTexts.none, valueTexts.wbs, valueTexts.obs, valueTexts.both};
    return TextValue(names[value]);
}

Result OutlineExcludeSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    char typed[16];
    Trim(static_cast<const char*>(value), typed, sizeof typed);
    int choice = -1;
    // Clearing the cell counts as choosing none.
    if (!typed[0] || SameText(typed, valueTexts.none))
        choice = 0;
    else if (SameText(typed, valueTexts.wbs))
        choice = 1;
    else if (SameText(typed, valueTexts.obs))
        choice = 2;
    else if (SameText(typed, valueTexts.both))
        choice = 3;
    if (choice < 0)
        return TaskRefusal::BadOutlineExclude;
    if (task.IsPrototype())
        return 0;
    // The two bits are cleared first and the choice is shifted in, so the remaining options in the
    // byte survive.
    const uint8_t options = uint8_t((task.displayOptions & ~TaskDisplay::OutlineExcludeMask) |
                                    (choice << TaskDisplay::OutlineExcludeShift));
    StoreWithUndo(task.displayOptions, options);
    return 0;
}

void OutlineExcludeReset(DataRecord& record)
{
    Task& task = AsTask(record);
    // Masking alone gives choice 0, none.
    StoreWithUndo(task.displayOptions, uint8_t(task.displayOptions & ~TaskDisplay::OutlineExcludeMask));
}

void OutlineExcludeChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(valueTexts.none);
    list.AddString(valueTexts.wbs);
    list.AddString(valueTexts.obs);
    list.AddString(valueTexts.both);
}

FieldValue HideGanttBarValue(DataRecord& record)
{
    return YesNoText((AsTask(record).displayOptions & TaskDisplay::HideGanttBar) != 0);
}

Result OverviewSet(DataRecord&, const void* value)
{
    const int16_t line = ValueOf<int16_t>(value);
    return line < 0 || line > 5 ? TaskRefusal::BadOverviewLine : uint16_t(0);
}

void OverviewReset(DataRecord& record) { StoreWithUndo(AsTask(record).overviewNumber, int16_t(0)); }

void OverviewChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(valueTexts.overviewNone);
    // The lines are offered as one-character texts; the closing zero makes each a proper string.
    for (char line = '1'; line <= '5'; ++line) {
        const char text[2] = {line, '\0'};
        list.AddString(text);
    }
}

FieldValue OvertimeValue(DataRecord& record) { return YesNoText(AsTask(record).overtime != 0); }

Result OvertimeSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const int16_t overtime = TypedYes(value) ? 1 : 0;
    // An unchanged setting returns early, so the task is not marked for a new schedule without
    // need.
    if (task.IsPrototype() || task.overtime == overtime)
        return 0;
    task.MarkChanged();
    StoreWithUndo(task.overtime, overtime);
    return 0;
}

void OvertimeReset(DataRecord& record)
{
    Task& task = AsTask(record);
    task.MarkChanged();
    StoreWithUndo(task.overtime, int16_t(0));
}

Result StatusSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    char typed[16];
    Trim(static_cast<const char*>(value), typed, sizeof typed);
    const bool critical = SameText(typed, valueTexts.critical);
    // Text other than the two status words is refused, before the prototype test.
    if (!critical && !SameText(typed, valueTexts.noncritical))
        return FieldMessage::InvalidText;
    if (task.IsPrototype())
        return 0;
    // The Critical bit shares its byte with the schedule type and task kind, so the others are
    // carried over. The task is not marked, as the status does not feed the schedule.
    StoreWithUndo(task.options, critical ? uint8_t(task.options | TaskOption::Critical)
                                         : uint8_t(task.options & ~TaskOption::Critical));
    return 0;
}

void StatusReset(DataRecord& record)
{
    Task& task = AsTask(record);
    StoreWithUndo(task.options, uint8_t(task.options & ~TaskOption::Critical));
}

// ---- Stored fields with checks ----

Result TaskNumberSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    ProjectList* list = OpenProjects();
    // The active project is searched for a duplicate if there is one, and the task's own project
    // otherwise.
    Project* project = list && list->active ? list->active : task.project;
    // The task is passed along so that its own number does not count as taken. A prototype may
    // hold any number.
    if (project && !task.IsPrototype() && project->HasTaskNumber(ValueOf<int16_t>(value), &task))
        return TaskRefusal::TaskNumberTaken;
    return 0;
}

// A Task# or Task ID about to be stored through the field layer: the project's key index
// reads the task again when it is next asked.
const void* TaskKeyStore(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    // The index is told while the task still has its old key; the new value goes back unchanged
    // for the field layer to store.
    if (task.project)
        task.project->taskKeys.Unsettle(task);
    return value;
}

// The same for a Task#, whose index entry stays as it is when the task keeps its number.
const void* TaskNumberStore(DataRecord& record, const void* value)
{
    if (ValueOf<int16_t>(value) == AsTask(record).taskNumber)
        return value;
    return TaskKeyStore(record, value);
}

Result PrioritySet(DataRecord&, const void* value)
{
    const int16_t priority = ValueOf<int16_t>(value);
    // Both ends count: 0 and 9999 are allowed.
    return priority < 0 || priority > 9999 ? TaskRefusal::PriorityOutOfRange : uint16_t(0);
}

// ---- Project fields ----

FieldValue ProjectValue(DataRecord& record)
{
    Task& task = AsTask(record);
    Project* project = task.project;
    // A prototype belongs to no project of its own, so it shows the active one, or nothing when no
    // project is active. The five project fields share this handler and differ in the field of the
    // project they display.
    if (task.IsPrototype()) {
        ProjectList* list = OpenProjects();
        project = list ? list->active : nullptr;
    }
    return FieldValue::Of(static_cast<DataRecord*>(project));
}

// ---- Labor and earned value ----

bool HasValueSums() { return GetTaskValueSums().sum != nullptr; }

EarnedAmounts AmountsOf(Task& task)
{
    // Without the resource layer's sum function the amounts keep their initial values.
    EarnedAmounts a;
    const TaskValueSums& sums = GetTaskValueSums();
    if (!sums.sum)
        return a;
    const DateTime asOf = task.project ? task.project->asOfDate : DateTime(0);
    // The order of the queries is the order in which the results are read below, so a query added
    // or moved here needs the same change there. The first two ask for work and the others for
    // cost. The baseline cost is asked twice: up to the project's as-of date for bcws, and with -1
    // for bac.
    const TaskValueQuery queries[] = {
        {kLaborEffortValues, false, -1},  {kLaborActualValues, false, -1}, {kActualValues, true, -1},
        {kBaselineValues, true, asOf},    {kEffortValues, true, -1},       {kBaselineValues, true, -1},
        {kWorkPerformedValues, true, -1},
    };
    constexpr std::size_t kCount = sizeof queries / sizeof queries[0];
    double values[kCount] = {};
    // One call for all queries is preferred when the layer offers it; the loop is the fallback and
    // fills the same places one by one.
    if (sums.sumEach) {
        sums.sumEach(task, queries, kCount, values);
    } else {
        for (std::size_t i = 0; i < kCount; ++i)
            values[i] = sums.sum(task, queries[i].kind, queries[i].asCost, queries[i].until);
    }
    a.laborEffort = values[0];
    a.laborActual = values[1];
    a.acwp = values[2];
    a.bcws = values[3];
    a.eac = values[4];
    a.bac = values[5];
    a.bcwp = values[6];
    // Kept with the amounts because EarnedField needs it for a task without any labor, where there
    // is no ratio to form.
    a.complete = task.PercentComplete() >= 1.0;
    return a;
}

// The amounts of a field being read: those of the project's reading while one lives.
EarnedAmounts ReadAmountsOf(Task& task)
{
    // While a reading lives, each task is summed once and later fields reuse the result, so
    // changes made meanwhile would not be seen. The set handlers therefore call AmountsOf
    // directly.
    EarnedValueReading* reading = task.project ? task.project->earnedValueReading : nullptr;
    return reading ? reading->AmountsOf(task, AmountsOf) : AmountsOf(task);
}

void Add(EarnedAmounts& total, const EarnedAmounts& one)
{
    total.laborEffort += one.laborEffort;
    total.laborActual += one.laborActual;
    total.acwp += one.acwp;
    total.bcws += one.bcws;
    total.eac += one.eac;
    total.bac += one.bac;
    total.bcwp += one.bcwp;
    // A total is complete only as long as each task added to it is.
    total.complete = total.complete && one.complete;
}

// A whole of zero or less gives the part back undivided, so no division by zero can occur.
double Share(double part, double whole) { return whole > 0.0 ? part / whole : part; }

// The values of fields 39 to 54 from a task's (or a summary's) amounts.
double EarnedField(int16_t index, const EarnedAmounts& a)
{
    // With bcwp 80, bcws 100 and acwp 90, the schedule variance is -20 and its share -20 / 100 =
    // -0.2; the cost variance is -10 and its share -10 / 80 = -0.125. Since only the amounts are
    // used, the same formulas serve a single task and a summary's totals.
    switch (index) {
    case TaskField::LaborEffort:
        return a.laborEffort;
    case TaskField::LaborPercentComplete:
        // The share is capped at 1, so more actual labor than planned still shows 100 percent. A
        // task without labor is either fully done or not at all.
        if (a.laborEffort > 0.0)
            return a.laborActual >= a.laborEffort ? 1.0 : a.laborActual / a.laborEffort;
        return a.complete ? 1.0 : 0.0;
    case TaskField::LaborActual:
        return a.laborActual;
    case TaskField::LaborRemaining:
        return a.laborEffort - a.laborActual;
    case TaskField::Acwp:
        return a.acwp;
    case TaskField::Bcws:
        return a.bcws;
    case TaskField::Eac:
        return a.eac;
    case TaskField::Bac:
        return a.bac;
    case TaskField::BasePercentComplete:
        // With no baseline cost the ratio cannot be formed, and any work performed then counts as
        // 100 percent.
        return a.bac > 0.0 ? a.bcwp / a.bac : (a.bcwp > 0.0 ? 1.0 : 0.0);
    case TaskField::Bcwp:
        return a.bcwp;
    case TaskField::SchedVariance:
        return a.bcwp - a.bcws;
    case TaskField::SchedVariancePercent:
        return Share(a.bcwp - a.bcws, a.bcws);
    case TaskField::CostVariance:
        return a.bcwp - a.acwp;
    case TaskField::CostVariancePercent:
        return Share(a.bcwp - a.acwp, a.bcwp);
    case TaskField::EacVariance:
        return a.bac - a.eac;
    case TaskField::EacVariancePercent:
        return Share(a.bac - a.eac, a.bac);
    default:
        return 0.0;
    }
}

// Labor amounts are Duration fields (working minutes), the rest Decimal.
FieldValue EarnedCell(int16_t index, double value)
{
    // The range test relies on the labor fields standing next to each other in the index, with the
    // percentage among them taken out as it stays a decimal. Minutes are rounded away from zero at
    // the half: 90.5 gives 91 and -90.5 gives -91.
    if (index >= TaskField::LaborEffort && index <= TaskField::LaborRemaining &&
        index != TaskField::LaborPercentComplete)
        return FieldValue::Of(int32_t(value >= 0 ? value + 0.5 : value - 0.5));
    return FieldValue::Of(value);
}

template <int16_t Index>
FieldValue EarnedValue(DataRecord& record)
{
    // Without the resource layer the cell shows the unavailable value instead of a misleading
    // zero.
    if (!HasValueSums())
        return FieldValue::At(UnavailableValue);
    return EarnedCell(Index, EarnedField(Index, ReadAmountsOf(AsTask(record))));
}

// The percentages of a summary row divide sums over the task and its outline descendants that
// pass the views' filter (hidden bars count).
template <int16_t Index>
FieldValue EarnedShareRollUp(DataRecord& record)
{
    if (!HasValueSums())
        return FieldValue::At(UnavailableValue);
    Task& task = AsTask(record);
    // Amounts are added first and divided last. A task with bac 100 fully earned and one with bac
    // 300 not begun give 100 / 400, or 25 percent, while averaging their percentages would give
    // 50.
    EarnedAmounts total;
    const int16_t order = task.project ? task.project->orderMode : int16_t(SheetOrder);
    Filter* filter = task.SummaryFilter();
    const FilterServices& filters = GetFilterServices();
    // The same filter rule as in ForEachRolledUp, but without its test for hidden bars.
    auto passes = [&](Task& t) { return !filter || (!t.IsExcludedFromFilters() && filters.matches(filter, &t)); };
    if (passes(task))
        Add(total, ReadAmountsOf(task));
    if (order != SheetOrder) {
        const int16_t level = task.OutlineLevel(order);
        for (Task* next = task.NextInOrder(order); next && next->OutlineLevel(order) > level;
             next = next->NextInOrder(order)) {
            if (passes(*next))
                Add(total, ReadAmountsOf(*next));
        }
    }
    return EarnedCell(Index, EarnedField(Index, total));
}

Result ApplyWorkPerformed(Task& task, double cost)
{
    if (task.IsPrototype())
        return 0;
    const TaskValueSums& sums = GetTaskValueSums();
    if (!sums.setWorkPerformed)
        return FieldMessage::UndefinedError;
    // The layer answers false when it cannot place the amount, and the task is then neither marked
    // nor reported as changed.
    if (!sums.setWorkPerformed(task, cost))
        return TaskRefusal::WorkPerformedOutOfRange;
    // Marked even for the total it had: the work performed is spread over the assignments
    // again in proportion to their baselines, which can move it between them.
    task.MarkChanged();
    return 0;
}

Result BaselinePercentSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const double fraction = ValueOf<double>(value);
    // The negated range refuses a value that is not a number as well, as in PercentSet.
    if (!(fraction >= 0.0 && fraction <= 1.0))
        return TaskRefusal::PercentOutOfRange;
    if (!HasValueSums())
        return FieldMessage::UndefinedError;
    // The percentage is not stored; it becomes a cost. With a bac of 5000, typing 0.4 sets the
    // work performed to 2000, and the field reads back 2000 / 5000.
    return ApplyWorkPerformed(task, fraction * AmountsOf(task).bac);
}

Result WorkPerformedSet(DataRecord& record, const void* value)
{
    Task& task = AsTask(record);
    const double cost = ValueOf<double>(value);
    if (!HasValueSums())
        return FieldMessage::UndefinedError;
    // The extra 0.005 lets a total typed with two decimals pass: a bac of 999.996 reads as
    // 1000.00, and typing 1000.00 stays below 1000.001. Even with a bac of zero, a cost of 0 is
    // accepted.
    if (!(cost >= 0.0 && cost <= AmountsOf(task).bac + 0.005))
        return TaskRefusal::WorkPerformedOutOfRange;
    return ApplyWorkPerformed(task, cost);
}

// List operations of the Resources fields, through the resource layer.
void AssignmentList(DataRecord& record, int16_t mode, DataRecord* element)
{
    Task& task = AsTask(record);
    const TaskValueSums& sums = GetTaskValueSums();
    if (task.IsPrototype() || task.Is(TaskOption::Subproject))
        return;
    // Each mode needs its own hook, and adding or removing also needs an element. When something
    // is missing the function leaves without marking the task, so the mark stands only for a
    // request that was passed on.
    if (mode == 0 && sums.addAssignment && element)
        sums.addAssignment(task, element);
    else if (mode == 1 && sums.removeAssignment && element)
        sums.removeAssignment(task, element);
    else if (mode == 2 && sums.clearAssignments)
        sums.clearAssignments(task);
    else
        return;
    task.MarkChanged();
}

void WorkPerformedReset(DataRecord& record)
{
    Task& task = AsTask(record);
    const TaskValueSums& sums = GetTaskValueSums();
    // Without the hook, clearing either Base % or BCWP does nothing, and the task stays unmarked.
    if (task.IsPrototype() || !sums.clearWorkPerformed)
        return;
    sums.clearWorkPerformed(task);
    task.MarkChanged();
}

// ---- The table ----

constexpr int16_t L = AlignLeft, C = AlignCentre, R = AlignRight;

// Type, flags, exchange flags, column width, characters, alignment; the field id where it
// differs from the index, the short name id (the long name is 500 on) and the summary rule.
static_assert(TaskField::Count == Task::kFieldCount);

// One field per row: its name, its descriptor and its handlers. Rows stand in index order.
constexpr NamedFieldRow kTaskRows[] = {
    {TaskField::TaskNumber,
     {Integer,
      MustBePositive | KeepOnClear,
      0x08,
      40,
      6,
      R,
      {.nameId = 525, .summaryRule = 1, .set = TaskNumberSet, .store = TaskNumberStore}}},
    {TaskField::TaskId,
     {LongText, KeepOnClear | Unique, 0x98, 56, 10, L, {.nameId = 526, .summaryRule = 1, .store = TaskKeyStore}}},
    {TaskField::WbsCode, {LongText, CodeField, 0x88, 72, 10, L, {.nameId = 527, .summaryRule = 1}}},
    {TaskField::ObsCode, {LongText, CodeField, 0x88, 72, 10, L, {.nameId = 528, .summaryRule = 1}}},
    {TaskField::TaskName, {LongText, 0, 0x88, 136, 30, L, {.nameId = 529, .summaryRule = 1}}},
    {TaskField::Notes, {LongText, 0, 0x80, 136, 40, L, {.nameId = 530, .summaryRule = 1}}},
    {TaskField::PertDuration,
     {Text,
      NoTextUndo | ScheduleBeforeEdit | RescheduleAfterEdit,
      0,
      96,
      15,
      R,
      {.nameId = 531,
       .value = PertValue,
       .set = PertSet,
       .reset = NoReset,
       .readOnly = PertReadOnly,
       .altValueA = PertValue}}},
    {TaskField::Duration,
     {Duration,
      NoTextUndo | SetsDurationUnit | RescheduleAfterEdit | ScheduleResult,
      0x04,
      96,
      8,
      R,
      {.nameId = 532,
       .value = DurationValue,
       .set = DurationSet,
       .reset = NoReset,
       .readOnly = NeverReadOnly,
       .altValueA = DurationValue}}},
    {TaskField::ElapsedDuration,
     {Duration,
      ReadOnly | ScheduleResult,
      0x04,
      96,
      8,
      R,
      {.fieldId = 32, .nameId = 533, .value = ElapsedValue, .summary = ElapsedRollUp}}},
    {TaskField::PercentComplete,
     {Decimal,
      NoTextUndo | ScheduleBeforeEdit | RescheduleAfterEdit | ScheduleResult | Percent,
      0,
      64,
      15,
      R,
      {.nameId = 534,
       .value = PercentValue,
       .set = PercentSet,
       .reset = NoReset,
       .readOnly = SubprojectReadOnly,
       .altValueA = PercentValue}}},
    {TaskField::CompletedDuration,
     {Duration,
      NoTextUndo | ScheduleBeforeEdit | RescheduleAfterEdit | ScheduleResult,
      0x04,
      72,
      8,
      R,
      {.nameId = 535,
       .value = CompletedDurationValue,
       .set = CompletedDurationSet,
       .reset = NoReset,
       .readOnly = SubprojectReadOnly,
       .altValueA = CompletedDurationValue}}},
    {TaskField::RemainingDuration,
     {Duration, ReadOnly | ScheduleResult, 0x04, 72, 8, R, {.nameId = 536, .value = RemainingDurationValue}}},
    {TaskField::SchedType,
     {Text,
      RescheduleAfterEdit,
      0,
      72,
      4,
      C,
      {.nameId = 537, .value = SchedTypeValue, .set = SchedTypeSet, .reset = NoReset, .choice = SchedTypeChoices}}},
    {TaskField::Delay,
     {Duration,
      NoTextUndo | RescheduleAfterEdit,
      0x04,
      64,
      8,
      R,
      {.nameId = 538, .value = DelayValue, .set = DelaySet, .reset = DelayReset, .readOnly = NeverReadOnly}}},
    {TaskField::DependencyDate,
     {Date,
      RescheduleAfterEdit,
      0,
      72,
      20,
      L,
      {.nameId = 539,
       .value = DependencyDateValue,
       .set = DependencyDateSet,
       .reset = DependencyDateReset,
       .readOnly = DependencyDateReadOnly}}},
    {TaskField::RequiredDate,
     {Date,
      FinishDate | RescheduleAfterEdit,
      0,
      72,
      20,
      L,
      {.nameId = 540, .value = RequiredDateValue, .set = RequiredDateSet, .reset = RequiredDateReset}}},
    {TaskField::Predecessors,
     {RecordList,
      NoTextUndo | RescheduleAfterEdit,
      0x81,
      96,
      20,
      L,
      {.nameId = 541,
       .value = FirstPredecessorValue,
       .set = PredecessorPieceSet<false>,
       .refField = LinkField::PredecessorAndRelation,
       .list = PredecessorList}}},
    {TaskField::PredecessorNames,
     {RecordList,
      NoTextUndo | RescheduleAfterEdit,
      0x81,
      112,
      30,
      L,
      {.nameId = 543,
       .value = FirstPredecessorValue,
       .set = PredecessorPieceSet<true>,
       .refField = 1,
       .list = PredecessorList}}},
    {TaskField::Successors,
     {FixedList,
      NoTextUndo | RescheduleAfterEdit,
      0x81,
      72,
      15,
      L,
      {.nameId = 544,
       .value = NoSuccessorsValue,
       .set = SuccessorSet,
       .refField = 0,
       .refField2 = 16,
       .list = SuccessorList}}},
    {TaskField::NetworkColumn,
     {Integer, 0, 0, 40, 6, R, {.nameId = 547, .value = PositionValue<0>, .set = PositionSet<0>}}},
    {TaskField::NetworkRow,
     {Integer, 0, 0, 40, 6, R, {.nameId = 548, .value = PositionValue<1>, .set = PositionSet<1>}}},
    {TaskField::WbsTreeColumn,
     {Integer, 0, 0, 40, 6, R, {.nameId = 549, .value = PositionValue<2>, .set = PositionSet<2>}}},
    {TaskField::WbsTreeRow,
     {Integer, 0, 0, 40, 6, R, {.nameId = 550, .value = PositionValue<3>, .set = PositionSet<3>}}},
    {TaskField::ObsTreeColumn,
     {Integer, 0, 0, 40, 6, R, {.nameId = 551, .value = PositionValue<4>, .set = PositionSet<4>}}},
    {TaskField::ObsTreeRow,
     {Integer, 0, 0, 40, 6, R, {.nameId = 552, .value = PositionValue<5>, .set = PositionSet<5>}}},
    {TaskField::Calendar,
     {Text,
      RescheduleAfterEdit,
      0,
      72,
      34,
      L,
      {.nameId = 553,
       .value = CalendarFieldValue,
       .set = CalendarFieldSet,
       .reset = CalendarFieldReset,
       .choice = CalendarFieldChoices}}},
    {TaskField::TaskStatus,
     {Text,
      ReadOnly | ScheduleResult,
      0,
      72,
      12,
      C,
      {.nameId = 554, .value = StatusValue, .set = StatusSet, .reset = StatusReset, .choice = StatusChoices}}},
    {TaskField::FreeFloat,
     {Duration, ReadOnly | ScheduleResult, 0x04, 72, 8, R, {.nameId = 555, .value = FreeFloatValue}}},
    {TaskField::TotalFloat,
     {Duration, ReadOnly | ScheduleResult, 0x04, 72, 8, R, {.nameId = 556, .value = TotalFloatValue}}},
    {TaskField::SchedStart,
     {Date, ReadOnly | ScheduleResult, 0, 72, 20, L, {.nameId = 561, .summary = DateRollUp<&Task::schedStart, true>}}},
    {TaskField::SchedFinish,
     {Date,
      ReadOnly | ScheduleResult,
      0,
      72,
      20,
      L,
      {.nameId = 562, .summary = DateRollUp<&Task::schedFinish, false>}}},
    {TaskField::CompletedDate,
     {Date,
      NoTextUndo | FinishDate | ScheduleBeforeEdit | RescheduleAfterEdit | ScheduleResult,
      0,
      64,
      20,
      L,
      {.nameId = 563,
       .value = ProgressDateValue,
       .set = ProgressDateSet,
       .reset = NoReset,
       .readOnly = SubprojectReadOnly}}},
    {TaskField::ActualStart,
     {Date,
      NoTextUndo | RescheduleAfterEdit,
      0,
      72,
      20,
      L,
      {.fieldId = 8,
       .nameId = 564,
       .value = ActualStartValue,
       .set = ActualStartSet,
       .reset = ActualStartReset,
       .readOnly = ActualStartReadOnly}}},
    {TaskField::ActualFinish,
     {Date,
      NoTextUndo | FinishDate | ScheduleBeforeEdit | RescheduleAfterEdit,
      0,
      72,
      20,
      L,
      {.nameId = 565,
       .value = ActualFinishValue,
       .set = ActualFinishSet,
       .reset = NoReset,
       .readOnly = ActualFinishReadOnly}}},
    {TaskField::BaseStart,
     {Date,
      0,
      0,
      72,
      20,
      L,
      {.nameId = 566,
       .set = BaseDateSet<true>,
       .reset = BaseDateReset,
       .readOnly = BaseDateReadOnly,
       .summary = DateRollUp<&Task::baseStart, true>}}},
    {TaskField::BaseFinish,
     {Date,
      FinishDate,
      0,
      72,
      20,
      L,
      {.nameId = 567,
       .set = BaseDateSet<false>,
       .reset = BaseDateReset,
       .readOnly = BaseDateReadOnly,
       .summary = DateRollUp<&Task::baseFinish, false>}}},
    {TaskField::Resources,
     {RecordList,
      NoTextUndo | RescheduleAfterEdit,
      0x81,
      72,
      15,
      L,
      {.nameId = 568,
       .value = FirstRealAssignmentValue,
       .readOnly = SubprojectReadOnly,
       .refField = 0,
       .list = AssignmentList}}},
    {TaskField::ResourceNames,
     {RecordList,
      NoTextUndo | RescheduleAfterEdit,
      0x81,
      96,
      30,
      L,
      {.nameId = 570,
       .value = FirstRealAssignmentValue,
       .readOnly = SubprojectReadOnly,
       .refField = 3,
       .list = AssignmentList}}},
    {TaskField::Priority, {Integer, NotNegative, 0, 40, 6, R, {.nameId = 571, .set = PrioritySet}}},
    {TaskField::LaborEffort,
     {Duration,
      NoTextUndo | ReadOnly | ScheduleBeforeEdit | RescheduleAfterEdit | ScheduleResult,
      0x05,
      72,
      8,
      R,
      {.nameId = 572, .summaryRule = 4, .value = EarnedValue<TaskField::LaborEffort>}}},
    {TaskField::LaborPercentComplete,
     {Decimal,
      NoTextUndo | ReadOnly | ScheduleBeforeEdit | RescheduleAfterEdit | ScheduleResult | Percent,
      0x01,
      88,
      15,
      R,
      {.nameId = 573,
       .value = EarnedValue<TaskField::LaborPercentComplete>,
       .summary = EarnedShareRollUp<TaskField::LaborPercentComplete>}}},
    {TaskField::LaborActual,
     {Duration,
      NoTextUndo | ReadOnly | ScheduleBeforeEdit | RescheduleAfterEdit,
      0x05,
      72,
      8,
      R,
      {.nameId = 574, .summaryRule = 4, .value = EarnedValue<TaskField::LaborActual>}}},
    {TaskField::LaborRemaining,
     {Duration,
      NoTextUndo | ReadOnly | ScheduleBeforeEdit | RescheduleAfterEdit | ScheduleResult,
      0x05,
      72,
      8,
      R,
      {.nameId = 575, .summaryRule = 4, .value = EarnedValue<TaskField::LaborRemaining>}}},
    {TaskField::Acwp,
     {Decimal, ReadOnly, 0, 88, 15, R, {.nameId = 577, .summaryRule = 4, .value = EarnedValue<TaskField::Acwp>}}},
    {TaskField::Bcws,
     {Decimal, ReadOnly, 0, 88, 15, R, {.nameId = 578, .summaryRule = 4, .value = EarnedValue<TaskField::Bcws>}}},
    {TaskField::Eac,
     {Decimal,
      ReadOnly | ScheduleResult,
      0,
      88,
      15,
      R,
      {.nameId = 579, .summaryRule = 4, .value = EarnedValue<TaskField::Eac>}}},
    {TaskField::Bac,
     {Decimal, ReadOnly, 0, 88, 15, R, {.nameId = 581, .summaryRule = 4, .value = EarnedValue<TaskField::Bac>}}},
    {TaskField::BasePercentComplete,
     {Decimal,
      NoTextUndo | ScheduleBeforeEdit | Percent,
      0x01,
      80,
      15,
      R,
      {.nameId = 582,
       .value = EarnedValue<TaskField::BasePercentComplete>,
       .set = BaselinePercentSet,
       .reset = WorkPerformedReset,
       .summary = EarnedShareRollUp<TaskField::BasePercentComplete>}}},
    {TaskField::Bcwp,
     {Decimal,
      NoTextUndo | ScheduleBeforeEdit,
      0x01,
      64,
      15,
      R,
      {.nameId = 583,
       .summaryRule = 4,
       .value = EarnedValue<TaskField::Bcwp>,
       .set = WorkPerformedSet,
       .reset = WorkPerformedReset}}},
    {TaskField::SchedVariance,
     {Decimal,
      ReadOnly | ScheduleResult,
      0,
      96,
      15,
      R,
      {.nameId = 584, .summaryRule = 4, .value = EarnedValue<TaskField::SchedVariance>}}},
    {TaskField::SchedVariancePercent,
     {Decimal,
      ReadOnly | ScheduleResult | Percent,
      0,
      96,
      15,
      R,
      {.nameId = 585,
       .value = EarnedValue<TaskField::SchedVariancePercent>,
       .summary = EarnedShareRollUp<TaskField::SchedVariancePercent>}}},
    {TaskField::CostVariance,
     {Decimal,
      ReadOnly | ScheduleResult,
      0,
      96,
      15,
      R,
      {.nameId = 586, .summaryRule = 4, .value = EarnedValue<TaskField::CostVariance>}}},
    {TaskField::CostVariancePercent,
     {Decimal,
      ReadOnly | ScheduleResult | Percent,
      0,
      96,
      15,
      R,
      {.nameId = 587,
       .value = EarnedValue<TaskField::CostVariancePercent>,
       .summary = EarnedShareRollUp<TaskField::CostVariancePercent>}}},
    {TaskField::EacVariance,
     {Decimal,
      ReadOnly | ScheduleResult,
      0,
      96,
      15,
      R,
      {.nameId = 588, .summaryRule = 4, .value = EarnedValue<TaskField::EacVariance>}}},
    {TaskField::EacVariancePercent,
     {Decimal,
      ReadOnly | ScheduleResult | Percent,
      0,
      96,
      15,
      R,
      {.nameId = 589,
       .value = EarnedValue<TaskField::EacVariancePercent>,
       .summary = EarnedShareRollUp<TaskField::EacVariancePercent>}}},
    {TaskField::LeftGanttLabel,
     {Text,
      LabelChoice,
      0x80,
      112,
      10,
      R,
      {.nameId = 590, .value = LabelValue<0>, .set = LabelSet<0>, .reset = LabelReset<0>, .choice = LabelChoices}}},
    {TaskField::RightGanttLabel,
     {Text,
      LabelChoice,
      0x80,
      112,
      10,
      R,
      {.nameId = 591, .value = LabelValue<1>, .set = LabelSet<1>, .reset = LabelReset<1>, .choice = LabelChoices}}},
    {TaskField::TopGanttLabel,
     {Text,
      LabelChoice,
      0x80,
      112,
      10,
      R,
      {.nameId = 592, .value = LabelValue<2>, .set = LabelSet<2>, .reset = LabelReset<2>, .choice = LabelChoices}}},
    {TaskField::BottomGanttLabel,
     {Text,
      LabelChoice,
      0x80,
      112,
      10,
      R,
      {.nameId = 593, .value = LabelValue<3>, .set = LabelSet<3>, .reset = LabelReset<3>, .choice = LabelChoices}}},
    {TaskField::HideGanttBar,
     {Text,
      0,
      0,
      112,
      5,
      C,
      {.nameId = 594,
       .value = HideGanttBarValue,
       .set = DisplayYesNoSet<TaskDisplay::HideGanttBar, false>,
       .reset = DisplayReset<TaskDisplay::HideGanttBar, false, false>,
       .choice = YesNoChoices}}},
    {TaskField::ParentSumBar,
     {Text,
      0,
      0x80,
      112,
      10,
      C,
      {.nameId = 595,
       .value = ParentSumBarValue,
       .set = ParentSumBarSet,
       .reset = DisplayReset<TaskDisplay::ParentSumBarSpan, true, false>,
       .choice = ParentSumBarChoices}}},
    {TaskField::LabelInSumBar,
     {Text,
      0,
      0,
      112,
      5,
      C,
      {.nameId = 596,
       .value = DisplayYesNoValue<TaskDisplay::LabelInSumBar>,
       .set = DisplayYesNoSet<TaskDisplay::LabelInSumBar, false>,
       .reset = DisplayReset<TaskDisplay::LabelInSumBar, false, false>,
       .choice = YesNoChoices}}},
    {TaskField::OutlineExclude,
     {Text,
      0,
      0x80,
      112,
      10,
      C,
      {.nameId = 597,
       .value = OutlineExcludeValue,
       .set = OutlineExcludeSet,
       .reset = OutlineExcludeReset,
       .choice = OutlineExcludeChoices}}},
    {TaskField::OverviewNumber,
     {Integer,
      0,
      0,
      112,
      6,
      R,
      {.nameId = 598, .set = OverviewSet, .reset = OverviewReset, .choice = OverviewChoices}}},
    {TaskField::LabelInOverview,
     {Text,
      0,
      0,
      112,
      5,
      C,
      {.nameId = 599,
       .value = DisplayYesNoValue<TaskDisplay::LabelInOverview>,
       .set = DisplayYesNoSet<TaskDisplay::LabelInOverview, false>,
       .reset = DisplayReset<TaskDisplay::LabelInOverview, false, false>,
       .choice = YesNoChoices}}},
    {TaskField::OverrideResourceCalendar,
     {Text,
      0,
      0,
      112,
      5,
      C,
      {.nameId = 600,
       .value = DisplayYesNoValue<TaskDisplay::OverrideResCal>,
       .set = DisplayYesNoSet<TaskDisplay::OverrideResCal, true>,
       .reset = DisplayReset<TaskDisplay::OverrideResCal, false, true>,
       .choice = YesNoChoices}}},
    {TaskField::Overtime,
     {Text,
      RescheduleAfterEdit,
      0,
      112,
      5,
      C,
      {.nameId = 601, .value = OvertimeValue, .set = OvertimeSet, .reset = OvertimeReset, .choice = YesNoChoices}}},
    // Whether a started task may be split moves its remaining work: the task is marked.
    {TaskField::CanSplit,
     {Text,
      0,
      0,
      112,
      5,
      C,
      {.nameId = 602,
       .value = DisplayYesNoValue<TaskDisplay::CanSplit>,
       .set = DisplayYesNoSet<TaskDisplay::CanSplit, true>,
       .reset = DisplayReset<TaskDisplay::CanSplit, true, true>,
       .choice = YesNoChoices}}},
    {TaskField::Text1, {LongText, 0, 0x88, 136, 15, L, {.nameId = 603, .summaryRule = 1}}},
    {TaskField::Text2, {LongText, 0, 0x88, 136, 15, L, {.nameId = 604, .summaryRule = 1}}},
    {TaskField::Text3, {LongText, 0, 0x88, 136, 15, L, {.nameId = 605, .summaryRule = 1}}},
    {TaskField::Text4, {LongText, 0, 0x88, 136, 15, L, {.nameId = 606, .summaryRule = 1}}},
    {TaskField::Text5, {LongText, 0, 0x88, 136, 15, L, {.nameId = 607, .summaryRule = 1}}},
    {TaskField::Date1, {Date, 0, 0, 72, 20, L, {.nameId = 608}}},
    {TaskField::Date2, {Date, 0, 0, 72, 20, L, {.nameId = 609}}},
    {TaskField::ProjectNumber,
     {RecordRef, ReadOnly, 0x01, 72, 6, R, {.nameId = 612, .summaryRule = 1, .value = ProjectValue, .refField = 0}}},
    {TaskField::ProjectName,
     {RecordRef, ReadOnly, 0x80, 72, 30, L, {.nameId = 614, .summaryRule = 1, .value = ProjectValue, .refField = 2}}},
    {TaskField::ProjectAsOfDate,
     {RecordRef, ReadOnly, 0, 72, 20, L, {.nameId = 615, .summaryRule = 1, .value = ProjectValue, .refField = 8}}},
    {TaskField::ProjectText1,
     {RecordRef, ReadOnly, 0x80, 136, 15, L, {.nameId = 616, .summaryRule = 1, .value = ProjectValue, .refField = 32}}},
    {TaskField::ProjectText2,
     {RecordRef, ReadOnly, 0x80, 136, 15, L, {.nameId = 617, .summaryRule = 1, .value = ProjectValue, .refField = 33}}},
    {TaskField::EarlyStart,
     {Date,
      ReadOnly | ScheduleResult,
      0,
      72,
      20,
      L,
      {.nameId = 618, .value = EarlyStartValue, .summary = DateRollUp<&Task::schedStart, true>}}},
    {TaskField::EarlyFinish,
     {Date,
      ReadOnly | ScheduleResult,
      0,
      72,
      20,
      L,
      {.nameId = 619, .value = EarlyFinishValue, .summary = DateRollUp<&Task::schedFinish, false>}}},
    {TaskField::LateStart,
     {Date,
      ReadOnly | ScheduleResult,
      0,
      72,
      20,
      L,
      {.nameId = 620, .value = LateStartValue, .summary = DateRollUpOf<ShownLateStart, true>}}},
    {TaskField::LateFinish,
     {Date,
      ReadOnly | ScheduleResult,
      0,
      72,
      20,
      L,
      {.nameId = 621, .value = LateFinishValue, .summary = DateRollUp<&Task::lateFinish, false>}}},
};

// Descriptors are fetched by position, so a row out of place would give a field the handlers of
// its neighbour. The build stops here instead.
static_assert(RowsInIndexOrder(kTaskRows, Task::kFieldCount), "the task rows stand in field index order");
// The names served the order check; the table is built from the rows without them.
constexpr auto kRows = PlainRows(kTaskRows);

// The fields whose list elements are records of a fixed kind: the kind's template, known
// once the prototypes are made.
void AddFixedRecord(int16_t index, FieldDescriptorSetup& descriptorSetup, Task& templatePrototype)
{
    // The two predecessor fields list Link records, and the successor field lists tasks, so its
    // template is the task prototype the table is being built for. The other fields keep no fixed
    // record.
    switch (index) {
    case TaskField::Predecessors:
    case TaskField::PredecessorNames:
        descriptorSetup.fixedRecord = GetPrototypes().linkTemplate;
        break;
    case TaskField::Successors:
        descriptorSetup.fixedRecord = &templatePrototype;
        break;
    default:
        break;
    }
}

void LoadValueText(uint16_t id, char* buffer, int16_t size) { LoadResString(id, buffer, size); }

}  // namespace

// The texts are empty until BuildTaskFieldTable has loaded them. The reference is to the shared
// object, so a caller sees texts loaded later.
const TaskValueTexts& GetTaskValueTexts() { return valueTexts; }

const FieldDescriptor& Task::BuiltInDescriptor(int16_t index) const { return taskFieldTable.At(index); }

const FieldTable* Task::BuiltInFieldTable() const { return &taskFieldTable; }

void Task::ListMemberText(int16_t index, DataRecord& member, char* out)
{
    // Only the field that shows numbers and relations writes its links through ShortLinkText; the
    // names field and the other lists use the general form. The cast is unchecked and relies on
    // this list holding Link records.
    if (index == TaskField::Predecessors) {
        ShortLinkText(static_cast<Link&>(member), out);
        return;
    }
    DataRecord::ListMemberText(index, member, out);
}

// The resource layer builds the assignment kind's prototypes after the task table: the two
// assignment lists find their element template there when the task has no assignment yet.
DataRecord* Task::EmptyListElementTemplate(int16_t index) const
{
    // Other lists answer null here; the predecessor and successor fields get their element kind
    // from AddFixedRecord.
    if (index == TaskField::Resources || index == TaskField::ResourceNames)
        return GetPrototypes().assignmentRecordTemplate;
    return nullptr;
}

const FieldLocatorTable& Task::FieldOffsetTable() const { return taskLocators; }

FieldLocator Task::FieldOffset(int16_t index) const
{
    // A field with a place here is stored in the record; null means that its value comes from
    // handlers alone. Giving a field a new member therefore needs a case here, with the type that
    // its row declares.
    switch (index) {
    case TaskField::TaskNumber:
        return Locate<int16_t, &Task::taskNumber>;
    case TaskField::TaskId:
        return Locate<RecordString, &Task::taskId>;
    case TaskField::WbsCode:
        return Locate<RecordString, &Task::wbsCode>;
    case TaskField::ObsCode:
        return Locate<RecordString, &Task::obsCode>;
    case TaskField::TaskName:
        return Locate<RecordString, &Task::taskName>;
    case TaskField::Notes:
        return Locate<RecordString, &Task::notes>;
    case TaskField::Predecessors:
    // Two fields show one list in different ways, so both lead to the same member; an edit through
    // one is seen in the other.
    case TaskField::PredecessorNames:
        return LocatePredecessors;
    case TaskField::SchedStart:
        return Locate<DateTime, &Task::schedStart>;
    case TaskField::SchedFinish:
        return Locate<DateTime, &Task::schedFinish>;
    case TaskField::BaseStart:
        return Locate<DateTime, &Task::baseStart>;
    case TaskField::BaseFinish:
        return Locate<DateTime, &Task::baseFinish>;
    case TaskField::Resources:
    case TaskField::ResourceNames:
        return LocateAssignments;
    case TaskField::Priority:
        return Locate<int16_t, &Task::priority>;
    case TaskField::OverviewNumber:
        return Locate<int16_t, &Task::overviewNumber>;
    case TaskField::Text1:
        return LocateText<0>;
    case TaskField::Text2:
        return LocateText<1>;
    case TaskField::Text3:
        return LocateText<2>;
    case TaskField::Text4:
        return LocateText<3>;
    case TaskField::Text5:
        return LocateText<4>;
    case TaskField::Date1:
        return Locate<DateTime, &Task::date1>;
    case TaskField::Date2:
        return Locate<DateTime, &Task::date2>;
    default:
        // Computed fields such as the duration, the floats and the earned value amounts end here.
        return nullptr;
    }
}

void BuildTaskFieldTable(Task& templatePrototype)
{
    // The link prototype has to exist before this call, because AddFixedRecord copies its pointer
    // into the descriptors while the table is built. A pointer taken too early would stay in the
    // table.
    taskFieldTable = BuildFieldTable(kRows, FieldTableNaming::ByRow(500),
                                     [&templatePrototype](int16_t index, FieldDescriptorSetup& descriptorSetup) {
                                         AddFixedRecord(index, descriptorSetup, templatePrototype);
                                     });
    // The locator table is made from FieldOffset through the prototype, and serves every task
    // afterwards.
    templatePrototype.BuildFieldOffsetTable(taskLocators);

    // The sizes come from sizeof on the members, which works because they are character arrays;
    // with pointers it would give the size of a pointer. Choice lists, display and the reading of
    // typed text all depend on these same loaded words.
    LoadValueText(304, valueTexts.critical, int16_t(sizeof valueTexts.critical));
    LoadValueText(305, valueTexts.noncritical, int16_t(sizeof valueTexts.noncritical));
    LoadValueText(98, valueTexts.asap, int16_t(sizeof valueTexts.asap));
    LoadValueText(97, valueTexts.alap, int16_t(sizeof valueTexts.alap));
    LoadValueText(99, valueTexts.hamm, int16_t(sizeof valueTexts.hamm));
    LoadValueText(15, valueTexts.none, int16_t(sizeof valueTexts.none));
    LoadValueText(53, valueTexts.wbs, int16_t(sizeof valueTexts.wbs));
    LoadValueText(54, valueTexts.obs, int16_t(sizeof valueTexts.obs));
    LoadValueText(1330, valueTexts.both, int16_t(sizeof valueTexts.both));
    LoadValueText(1327, valueTexts.span, int16_t(sizeof valueTexts.span));
    LoadValueText(1328, valueTexts.multi, int16_t(sizeof valueTexts.multi));
    LoadValueText(1331, valueTexts.yes, int16_t(sizeof valueTexts.yes));
    LoadValueText(1332, valueTexts.no, int16_t(sizeof valueTexts.no));
    LoadValueText(1333, valueTexts.overviewNone, int16_t(sizeof valueTexts.overviewNone));
}

// The reading puts itself into the project and remembers the one that was there, so readings can
// be nested. An inner reading starts with nothing kept and works its amounts out anew. A null
// project is allowed and registers nothing.
EarnedValueReading::EarnedValueReading(Project* project)
    : project_(project), outer_(project ? project->earnedValueReading : nullptr)
{
    if (project_)
        project_->earnedValueReading = this;
}

EarnedValueReading::~EarnedValueReading()
{
    // Putting the outer reading back is right only if readings end in the reverse order of their
    // making, as local objects do. The project has to outlive the reading.
    if (project_)
        project_->earnedValueReading = outer_;
}

double EarnedValueReading::RemainingCostOf(const TaskAssignment& assignment, double (*cost)(const TaskAssignment&))
{
    // Costs are kept by the address of the assignment, so an assignment must neither go away nor
    // change its cost while the reading lives.
    const int32_t place = placesOfCosts_.Find(&assignment);
    if (place >= 0)
        return remainingCosts_[std::size_t(place)];
    // The cost is worked out before its place is taken, so the place is still the end of the list
    // even if the call has added costs of its own. The place and the push have to stay together in
    // this order.
    const double worked = cost(assignment);
    placesOfCosts_.Set(&assignment, int32_t(remainingCosts_.size()));
    remainingCosts_.push_back(worked);
    return worked;
}

const EarnedAmounts& EarnedValueReading::AmountsOf(Task& task, EarnedAmounts (*sum)(Task&))
{
    // The last task asked for is remembered apart from the index, because a row of the sheet reads
    // many fields of the same task one after another and then skips the lookup.
    if (task_ != &task) {
        int32_t place = placesOfAmounts_.Find(&task);
        if (place < 0) {
            // (Summed before it is kept: the sum may keep the amounts of other tasks first.)
            const EarnedAmounts summed = sum(task);
            // The place is read after the sum, for the reason given above: amounts kept during the
            // sum would have moved the end of the list.
            place = int32_t(amountsOfTasks_.size());
            placesOfAmounts_.Set(&task, place);
            amountsOfTasks_.push_back(summed);
        }
        // Adding an entry may move the stored amounts, so the remembered pointer is set again
        // after each addition.
        task_ = &task;
        amounts_ = &amountsOfTasks_[std::size_t(place)];
    }
    // The reference is good until the next call, which may add to the list; ReadAmountsOf takes a
    // copy at once.
    return *amounts_;
}
