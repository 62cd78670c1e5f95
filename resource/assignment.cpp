/*
 * Holds an assignment's work as distributions, moves work between the remaining and the actual
 * one, prices it and stores it. A remaining segment keeps an offset from the remaining start and,
 * in its end member, a length, while an actual segment keeps two dates. SetCompletedMinutes and
 * its hammock counterpart hand finished pieces to SpreadAmount, which cuts them at inflation dates
 * and puts them into the actual distribution. Write and Read have to keep to one order of fields.
 * The unassigned resource and the calendar provider are shared by all assignments and have to be
 * set up before they are needed.
 */
#include "resource/assignment.h"
#include "resource/assignment_field_table.h"
#include "model/prototypes.h"
#include "model/field_table.h"

#include "calendar/calendar.h"
#include "calendar/duration_text.h"
#include "core/res_message.h"
#include "model/find_or_create.h"
#include "model/task.h"
#include "resource/costing.h"
#include "resource/inflation_schedule.h"
#include "resource/record_byte_stream.h"
#include "resource/segment_time.h"
#include "resource/recorded_change.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/services/resource_services.h"
#include "resource/stored_bytes.h"

#include <algorithm>
#include <cstring>

namespace {

// Owned here from CreateUnassignedResource until DestroyUnassignedResource; assignments only point
// to it and must not use it after that.
Resource* unassignedResource = nullptr;
ProjectCalendars* (*calendarsProvider)(Project*) = nullptr;

}  // namespace

Assignment::Assignment(Task* owningTask)
{
    // Until the caller names the real resource, the assignment points at the resource
    // prototype record, so that its fields show and parse as a resource's.
    resource = GetResourcePrototypes().templateRecord;
    task = owningTask;
}

Assignment::Assignment(Resource* assigned, int16_t mode, double unitsRate, double fixed, int16_t unit, Task* owningTask)
    : unitsMode(mode), rate(unitsRate), fixedAmount(fixed), workUnit(unit), resource(assigned)
{
    task = owningTask;
}

Assignment::~Assignment() = default;

void Assignment::FollowResourceUnit()
{
    if (!resource)
        return;
    // Only a switch between unit based and time based takes over the resource's unit; an
    // assignment in one time unit keeps it when the resource uses another.
    bool unitBased = resource->IsUnitBased();
    if (unitBased != (workUnit == kUnitBased))
        Change(workUnit, resource->workUnit);
}

// ---- Distribution owner ----

DateTime Assignment::RemainingStart() const
{
    if (!task)
        return 0;
    return task->Is(TaskOption::Subproject) ? task->schedStart : task->remainingStart;
}

bool Assignment::IsSubprojectTask() const { return task && task->Is(TaskOption::Subproject); }

const Calendar* Assignment::WorkCalendar() const
{
    Calendar* own = task ? task->EffectiveCalendar() : DefaultCalendarCell();
    bool overrides = task && (task->displayOptions & TaskDisplay::OverrideResCal) != 0;
    // The resource's calendar wins unless the task overrides it. A resource without a calendar
    // leaves the task's own, and without a task the default calendar applies.
    if (!overrides && resource && resource->calendar)
        return resource->calendar;
    return own;
}

bool Assignment::TaskOvertime() const { return task && task->overtime != 0; }

double Assignment::ResourceRateAt(bool overtime, DateTime date) const
{
    return resource ? resource->RateAt(date, overtime) : 0.0;
}

Result Assignment::SetFieldText(int16_t index, const char* text, FieldTextMode mode)
{
    // Setting a resource field can replace the resource pointer, so it is compared before and
    // after. Only such a change marks the task as changed here, and it does so whatever the
    // result.
    const Resource* before = resource;
    const uint16_t result = TaskAssignment::SetFieldText(index, text, mode);
    if (resource != before)
        MarkTaskChanged();
    return result;
}

void Assignment::MarkTaskChanged()
{
    if (task)
        task->MarkChanged();
}

ProjectCalendars* Assignment::OwnerCalendars() const { return task ? CalendarsOfProject(task->project) : nullptr; }

// ---- Pricing ----

double Assignment::SpreadAmount(Distribution* sink, bool perMinute, DateTime from, DateTime to, double x,
                                DateTime rangeStart, int32_t rangeEnd)
{
    // x is a rate per working minute when perMinute is set and otherwise the amount of the whole
    // piece. With a sink the priced units go into it and the answer is 0; without one the answer
    // is the cost.
    if (!SegmentOverlapsRange(from, to, rangeStart, rangeEnd))
        return 0.0;
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    ProjectCalendars* pool = OwnerCalendars();
    DateTime a = from > rangeStart ? from : rangeStart;
    int32_t end = SignedMagnitude(rangeEnd);
    DateTime b = to < end ? to : end;
    int32_t all = segtime::Minutes(calendar, from, to, overtime);
    int32_t partMinutes = segtime::Minutes(calendar, a, b, overtime);
    // Units per working minute of the piece; 0 when the piece has no working time.
    double perWorkMinute = perMinute ? x : (all > 0 ? x / all : 0.0);
    // For 80 units over 480 working minutes of which 120 lie in the range, the amount is 20. A
    // piece without working time has nothing to divide by and gives its whole amount.
    double amount = perMinute ? x * partMinutes : (all > 0 ? x * partMinutes / all : x);
    double regular = resource ? resource->cost : 0.0;
    double extra = resource ? resource->overtimeCost : 0.0;

    const InflationSchedule* schedule = InflationSchedule::Global();
    const InflationTable* table = resource && schedule && schedule->UseInflation() && resource->inflationLetter != ' '
                                      ? schedule->Table(resource->inflationLetter)
                                      : nullptr;
    auto hand = [&](DateTime p, DateTime q, double units, double r, double o) -> double {
        if (!sink)
            return CostOfAmount(p, q, units, calendar, overtime, r, o);
        // A piece of no length in the actual distribution is merged with what is held at that
        // moment, and the price is averaged. With 4 units held at a cost of 40 and 6 new ones at
        // 20 each, ten units go on at (6 * 20 + 40) / 10 = 16, which keeps the total of 160.
        if (p == q && sink->IsActual()) {
            double held = sink->SumInRange(true, p, -p);
            if (held > 0.0) {
                double heldCost = sink->SumInRange(false, p, -p);
                if (held + units > 0.0) {
                    double total = held + units;
                    r = (units * r + heldCost) / total;
                    o = (heldCost + units * o) / total;
                }
                units = held + units;
            }
        }
        sink->Spread(p, q, units, calendar, overtime, pool, r, o);
        return 0.0;
    };
    if (!table)
        return hand(a, b, amount, regular, extra);

    double factor = table->CompoundFactor(a);
    const auto& entries = table->Entries();
    std::size_t i = 0;
    // The factor at the start already contains the entries dated up to it, so they are skipped;
    // this relies on the entries being in date order.
    while (i < entries.size() && entries[i].date <= a)
        ++i;
    // An entry dated at the very end changes nothing in this piece. A piece of no length also
    // leaves here, as the loop below would pass it over.
    if (i >= entries.size() || entries[i].date >= b)
        return hand(a, b, amount, regular * factor, extra * factor);
    // Cut at every entry date inside the piece, each part at its own factor.
    double cost = 0.0;
    DateTime p = a;
    while (p < b) {
        DateTime q = i < entries.size() && entries[i].date < b ? entries[i].date : b;
        int32_t minutes = segtime::Minutes(calendar, p, q, overtime);
        // A part without working time gets nothing, but the entry that ends it still raises the
        // factor for the next: from 1.00, entries of 0.05 and 0.10 give 1.05 and then 1.155.
        if (minutes > 0)
            cost += hand(p, q, perWorkMinute * minutes, regular * factor, extra * factor);
        if (q >= b)
            break;
        factor *= 1.0 + entries[i].rate;
        ++i;
        p = q;
    }
    return cost;
}

// ---- Task-side work ----

int32_t Assignment::TotalWorkMinutes() const
{
    return actual.TotalMinutes(WorkCalendar(), TaskOvertime()) + RemainingWorkMinutes();
}

int32_t Assignment::RemainingWorkMinutes() const
{
    if (IsHammockTask())
        return WorkMinutesBetween(RemainingStart(), TaskFinish());
    return remaining.StoredTotalMinutes();
}

void Assignment::SetTotalMinutes(int32_t minutes)
{
    if (IsHammockTask())
        return;  // a hammock's work follows its dates
    // Work already done cannot be taken away here: with 360 minutes done, a total of 480 leaves
    // 120 remaining and a total of 300 leaves 0.
    int32_t done = TotalWorkMinutes() - RemainingWorkMinutes();
    SetRemainingMinutes(minutes > done ? minutes - done : 0);
}

void Assignment::SetRemainingMinutes(int32_t minutes)
{
    if (IsHammockTask())
        return;  // a hammock's work follows its dates
    if (minutes < 0)
        minutes = 0;
    // No longer than the longest duration the program takes: the remaining segments' ends are
    // offsets plus durations in 32 bits, which work counted near the integer's limit (units
    // read from a database, divided by a small rate) would overflow.
    minutes = std::min(minutes, kLargestTypedDuration);
    int32_t now = RemainingWorkMinutes();
    if (minutes == now)
        return;
    if (minutes < now) {
        // Cut where that much remaining work has passed: a segment cut through keeps its share
        // of its units, and the work after the cut goes.
        remaining.TruncateAt(remaining.OffsetAtMinutes(minutes));
        return;
    }
    // More work: one piece after the last segment, at the rate in Uniform and Spreadsheet mode
    // (an Effort assignment shares its fixed amount again below).
    int32_t end = 0;
    // In these segments end is a length, so start + end is where one stops, and the furthest stop
    // is where the new piece begins.
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next())
        if (s->start + s->end > end)
            end = s->start + s->end;
    int32_t added = minutes - now;
    double units = unitsMode != UnitsMode::Effort ? UniformUnits(added) : 0.0;
    remaining.AddPiece(end, end + added, units, nullptr, false, nullptr, 0.0, 0.0);
    if (unitsMode == UnitsMode::Effort && remaining.StoredTotalMinutes() > 0) {
        // The fixed effort is shared again over all remaining minutes.
        int32_t total = remaining.StoredTotalMinutes();
        // A fixed amount of 100 over segments of 300 and 100 minutes gives them 75 and 25.
        for (DistributionSegment* s = remaining.First(); s; s = s->Next())
            Change(s->amount, fixedAmount * s->end / total);
    }
}

void Assignment::SetCompletedMinutes(int32_t completed)
{
    // Work done moves from the front of the remaining work to the actual distribution, segment
    // by segment, so that each keeps its own units per minute at its own dates; less work done
    // gives the actual work after the new point back to the remaining work.
    if (completed < 0)
        completed = 0;
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    int32_t done = actual.TotalMinutes(calendar, overtime);
    if (completed == done)
        return;
    if (completed < done) {
        DateTime back = ActualDateAfterMinutes(completed);
        DateTime from = SignedMagnitude(completedThrough);
        if (RemainingStart() > from)
            from = RemainingStart();
        RestoreBeforeProgress(from, back, back);
        return;
    }
    int32_t move = completed - done;
    if (IsHammockTask()) {
        CompleteHammockWork(move);
        return;
    }
    DateTime first = -1, last = -1;
    int32_t taken = 0;
    double moved = 0.0;
    // With adjoining segments of 120 and 240 minutes and 180 to move, the first goes whole and the
    // second gives 60. The loop goes on when taken equals move so that a segment of no length at
    // exactly that offset is moved too; the test below stops at a segment whose work lies wholly
    // after it.
    for (const DistributionSegment* s = remaining.First(); s && taken <= move; s = s->Next()) {
        if (s->start + s->end > move && s->start >= move)
            break;
        int32_t part = s->end;
        if (s->start + s->end > move)
            part = move - s->start;
        DateTime from = remaining.SegmentStart(s);
        DateTime to = remaining.SegmentEndFrom(s, from);
        // The units the segment holds by the units mode: a Uniform segment at today's rate, an
        // Effort segment its share of the fixed amount.
        double units = RemainingSegmentUnits(true, s);
        // Of a 240-minute segment holding 12 units, 60 minutes take 3 units and end 60 working
        // minutes after its start.
        if (part < s->end) {
            to = calendar ? calendar->AddWorkingMinutes(from, part, overtime) : from;
            units = s->end > 0 ? units * part / s->end : 0.0;
        }
        // Priced as the remaining work was, at the rates of its dates (inflation steps included).
        SpreadAmount(&actual, false, from, to, units, from, -to);
        moved += units;
        if (first < 0)
            first = from;
        last = to;
        taken = s->start + part;
    }
    // Offsets count from the remaining start, so those of the work left drop by the minutes moved.
    // This has to wait until the loop has read the old offsets.
    remaining.ShiftOffsets(-move);
    // Lowered only after the loop, because the share of each segment is reckoned from the fixed
    // amount.
    if (unitsMode == UnitsMode::Effort && moved > 0.0) {
        // The fixed amount is what remains to be done: the work now done leaves it.
        double left = fixedAmount - moved;
        Change(fixedAmount, left > 0.0 ? left : 0.0);
    }
    // A negative actualStart means none yet; an existing one is only moved to an earlier date
    // here.
    if (first >= 0 && (actualStart < 0 || first < actualStart))
        Change(actualStart, first);
    if (last >= 0)
        Change(completedThrough, last);
}

// A hammock keeps its remaining work as the span from its remaining start to its finish: the
// minutes done from the front of that span become actual work, at the rate, or as their share
// of the fixed amount in Effort mode.
void Assignment::CompleteHammockWork(int32_t minutes)
{
    const Calendar* calendar = WorkCalendar();
    bool overtime = TaskOvertime();
    DateTime from = RemainingStart();
    DateTime doneTo = SignedMagnitude(completedThrough);
    if (doneTo > from)
        from = doneTo;
    from = segtime::NextWorkStart(calendar, from, overtime);
    DateTime finish = TaskFinish();
    int32_t span = WorkMinutesBetween(from, finish);
    if (minutes > span)
        minutes = span;
    // Past this point span is above 0 too, because minutes is no larger than span, so the division
    // below is possible.
    if (minutes <= 0)
        return;
    DateTime to = segtime::MoveBy(calendar, from, minutes, overtime);
    // A fixed amount of 50 over a span of 500 minutes gives 10 units for 100 minutes, and 40 stay
    // fixed.
    double units = unitsMode == UnitsMode::Effort ? fixedAmount * minutes / span : UniformUnits(minutes);
    SpreadAmount(&actual, false, from, to, units, from, -to);
    if (unitsMode == UnitsMode::Effort) {
        double left = fixedAmount - units;
        Change(fixedAmount, left > 0.0 ? left : 0.0);
    }
    RefreshActualSummary();
}

DateTime Assignment::ActualDateAfterMinutes(int32_t minutes) const
{
    DateTime last = actual.First() ? actual.First()->start : RemainingStart();
    for (const DistributionSegment* s = actual.First(); s; s = s->Next()) {
        bool overtime = s->overtime != 0;
        int32_t length = segtime::Minutes(s->calendar, s->start, s->end, overtime);
        // With segments of 120 and 240 minutes, 180 lands 60 minutes into the second. Exactly 120
        // gives the start of the second, not the end of the first. A count beyond all segments
        // gives the last one's end, and with no segments the remaining start is the answer.
        if (minutes < length)
            return segtime::MoveBy(s->calendar, s->start, minutes, overtime);
        minutes -= length;
        last = s->end;
    }
    return last;
}

void Assignment::ClearDistributions()
{
    remaining.Clear();
    actual.Clear();
    baseline.Clear();
    workPerformed.Clear();
}

const DataRecord* Assignment::AssignedResource() const { return resource; }

// ---- Record base ----

int16_t Assignment::BuiltInFieldCount() const { return AssignmentField::Count; }

FormulaTable* Assignment::GetFormulaTable() const { return GetPrototypes().assignmentFormulas; }

const FieldDescriptor& Assignment::BuiltInDescriptor(int16_t index) const { return AssignmentFieldTable().At(index); }

const FieldTable* Assignment::BuiltInFieldTable() const { return &AssignmentFieldTable(); }

namespace {

// Each member gets its own plain function, which works only on a record that really is an
// Assignment, as the cast is not checked.
template <class T, T Assignment::*Member>
void* LocateAssignmentField(DataRecord& record)
{
    return &(static_cast<Assignment&>(record).*Member);
}

}  // namespace

FieldLocator Assignment::FieldOffset(int16_t index) const
{
    switch (index) {
    // The four resource fields lead to the assignment's resource: their cell is the resource
    // pointer (a Resource starts with its DataRecord, so the cell reads as the record).
    case AssignmentField::ResNumber:
    case AssignmentField::ResId:
    case AssignmentField::RbsCode:
    case AssignmentField::ResourceName:
        return LocateAssignmentField<Resource*, &Assignment::resource>;
    case AssignmentField::Text1:
        return LocateAssignmentField<RecordString, &Assignment::text1>;
    case AssignmentField::Text2:
        return LocateAssignmentField<RecordString, &Assignment::text2>;
    case AssignmentField::Number1:
        return LocateAssignmentField<double, &Assignment::number1>;
    default:
        return nullptr;
    }
}

// Built once, by the first assignment that asks, and shared by them all, so FieldOffset has to
// depend on the index alone and not on the object.
const FieldLocatorTable& Assignment::FieldOffsetTable() const
{
    static const FieldLocatorTable table = [this] {
        FieldLocatorTable built;
        BuildFieldOffsetTable(built);
        return built;
    }();
    return table;
}

DataRecord* Assignment::RelatedRecord() { return resource; }

// ---- Copying ----

bool Assignment::CopyValues(const Assignment& source, Assignment& target, ProjectCalendars* project)
{
    Change(target.unitsMode, source.unitsMode);
    Change(target.rate, source.rate);
    Change(target.fixedAmount, source.fixedAmount);
    Change(target.number1, source.number1);
    Change(target.workUnit, source.workUnit);
    Change(target.actualStart, source.actualStart);
    Change(target.completedThrough, source.completedThrough);
    Change(target.baselineStart, source.baselineStart);
    Change(target.baselineFinish, source.baselineFinish);
    Change(target.resource, source.resource);
    // The remaining segments hold offsets without a calendar of their own, so they are copied
    // without project calendars. The first copy that fails ends the work and leaves the target
    // partly changed.
    if (!target.remaining.CopyFrom(source.remaining, nullptr) || !target.baseline.CopyFrom(source.baseline, project) ||
        !target.actual.CopyFrom(source.actual, project) ||
        !target.workPerformed.CopyFrom(source.workPerformed, project))
        return false;
    target.remaining.SetOwner(&target);
    target.actual.SetOwner(&target);
    target.baseline.SetOwner(&target);
    target.workPerformed.SetOwner(&target);
    return true;
}

// ---- The record body ----

Result Assignment::WriteValueBlock(ByteStream& stream) const
{
    // The first 9 bytes are written as zeros and ignored on reading. The values then follow
    // without gaps: the 2-byte mode at 9 puts the rate at 11, and the last date, at 49, ends just
    // before byte 53. ReadValueBlock uses the same offsets, so the two have to change together.
    uint8_t block[kValueBlockBytes] = {};
    PutI16(block + 9, unitsMode);
    PutF64(block + 11, rate);
    PutF64(block + 19, fixedAmount);
    PutF64(block + 27, number1);
    PutI16(block + 35, workUnit);
    PutI32(block + 37, actualStart);
    PutI32(block + 41, completedThrough);
    PutI32(block + 45, baselineStart);
    PutI32(block + 49, baselineFinish);
    StoredWriter out(stream);
    out.Bytes(block, kValueBlockBytes);
    return out.Result();
}

Result Assignment::ReadValueBlock(ByteStream& stream)
{
    uint8_t block[kValueBlockBytes];
    StoredReader in(stream);
    in.Bytes(block, kValueBlockBytes);
    // The whole block is in hand before the first field is set, so a failed read leaves these
    // fields as they were.
    if (!in.Ok())
        return in.Result();
    int16_t mode = GetI16(block + 9);
    int16_t unit = GetI16(block + 35);
    unitsMode = mode;
    rate = GetF64(block + 11);
    fixedAmount = GetF64(block + 19);
    number1 = GetF64(block + 27);
    workUnit = unit;
    actualStart = GetI32(block + 37);
    completedThrough = GetI32(block + 41);
    baselineStart = GetI32(block + 45);
    baselineFinish = GetI32(block + 49);
    return 0;
}

Result Assignment::Write(RecordWriter& writer, int16_t, ProjectCalendars* project, bool ownAssignment) const
{
    RecordWriterStream stream(writer);
    if (uint16_t result = WriteValueBlock(stream))
        return result;
    StoredWriter out(stream);
    out.Text(text1);
    out.Text(text2);
    if (!out.Ok())
        return out.Result();
    for (const Distribution* d :
         {static_cast<const Distribution*>(&remaining), static_cast<const Distribution*>(&baseline),
          static_cast<const Distribution*>(&actual), static_cast<const Distribution*>(&workPerformed)})
        if (uint16_t result = d->Write(stream, project))
            return result;
    if (!ownAssignment) {
        // The zeroed buffer has one byte more than is copied, so a longer id is cut and still ends
        // in a null byte. No resource gives an empty text.
        char resId[kMaxResourceRefChars + 1] = {};
        if (resource)
            std::strncpy(resId, resource->resId.Text(), kMaxResourceRefChars);
        out.Text(String(resId));
    }
    return out.Result();
}

Result Assignment::Read(RecordReader& reader, int16_t, ProjectCalendars* project, bool ownAssignment)
{
    RecordReaderStream stream(reader);
    if (uint16_t result = ReadValueBlock(stream))
        return result;
    StoredReader in(stream);
    in.Text(text1);
    in.Text(text2);
    if (!in.Ok())
        return in.Result();
    for (Distribution* d : {static_cast<Distribution*>(&remaining), static_cast<Distribution*>(&baseline),
                            static_cast<Distribution*>(&actual), static_cast<Distribution*>(&workPerformed)})
        if (uint16_t result = d->Read(stream, project))
            return result;
    // An own assignment is stored without a resource id and points to the shared unassigned
    // resource, which has to exist by then or the pointer is null.
    if (ownAssignment) {
        resource = UnassignedResource();
    } else {
        Resource* found = nullptr;
        // The member is set only on success, because the lookup clears its output before it
        // starts.
        if (uint16_t result = ReadResourceRef(stream, found))
            return result;
        resource = found;
    }
    actual.RecomputeTotalAmount();
    baseline.RecomputeTotalAmount();
    workPerformed.RecomputeTotalAmount();
    return 0;
}

// ---- Application-wide helpers ----

Resource* UnassignedResource() { return unassignedResource; }

bool CreateUnassignedResource()
{
    if (unassignedResource)
        return true;
    Resource* r = new Resource();
    if (!r)
        return false;
    r->type = 'M';
    r->workUnit = kUnitBased;
    r->calendar = nullptr;
    unassignedResource = r;
    return true;
}

void DestroyUnassignedResource()
{
    delete unassignedResource;
    unassignedResource = nullptr;
}

void SetProjectCalendarsProvider(ProjectCalendars* (*provider)(Project* project)) { calendarsProvider = provider; }

ProjectCalendars* CalendarsOfProject(Project* project)
{
    return calendarsProvider && project ? calendarsProvider(project) : nullptr;
}

void SetCreateMissingResourceAnswer(int16_t answer) { SetCreateMissingAnswer(CreateMissingKind::Resource, answer); }

int16_t CreateMissingResourceAnswer() { return CreateMissingAnswer(CreateMissingKind::Resource); }

Result FindOrCreateResource(const char* resId, Resource*& resource)
{
    resource = nullptr;
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return 2;
    if (Resource* found = table->FindByResId(resId)) {
        resource = found;
        return 0;
    }
    // The question is asked once and the answer kept, so a file with many unknown ids asks only at
    // the first. SetCreateMissingResourceAnswer can set it back.
    if (CreateMissingAnswer(CreateMissingKind::Resource) == CreateMissingAnswerValue::NotAsked)
        SetCreateMissingAnswer(CreateMissingKind::Resource, AskCreateMissing(CreateMissingKind::Resource));
    if (CreateMissingAnswer(CreateMissingKind::Resource) != CreateMissingAnswerValue::Create)
        return Assignment::kCancelledMissingResource;
    Resource* created = new Resource();
    if (!created)
        return 2;
    created->resId = resId;
    created->number = table->AssignNextNumber();
    table->Append(created);
    resource = created;
    return 0;
}

Result ReadResourceRef(ByteStream& file, Resource*& resource)
{
    resource = nullptr;
    String resId;
    StoredReader in(file);
    in.Text(resId, Assignment::kMaxResourceRefChars);
    if (!in.Ok())
        return in.Result();
    return FindOrCreateResource(resId.Text(), resource);
}
