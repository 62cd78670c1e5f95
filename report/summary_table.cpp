/*
 * Adds up assignment fields for a report row's summary cells and turns the sums into text.
 * CollectSummaryKeys gives the table one entry per distinct key, SizeAll gives the entries zeroed
 * arrays, ComputeSummaries walks the assignments and adds each one into the entries it matches,
 * and SummaryCellText finds a cell's value again through the same key. The calls have to come in
 * that order, since an entry without its array collects nothing. ClassifySummaryField decides, for
 * the walk and the text alike, whether a field is spread over dates, simply summed or shown from a
 * single assignment.
 */
#include "report/summary_table.h"

#include "calendar/duration_text.h"
#include "core/international_settings.h"
#include "filters/services/filter_services.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/field_type.h"
#include "model/outline_node.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "report/record_cursor.h"
#include "report/record_kinds.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/summary_format.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "resource/rate.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"
#include "resource/time_phased_totals.h"
#include "resource/value_kind.h"

#include <cstring>

namespace {

// The assignment fields below 20 that add up, with their distribution value kind.
struct FixedSummaryField {
    int16_t field;
    int16_t valueKind;
    bool units;
};
constexpr FixedSummaryField kFixedFields[] = {
    {AssignmentField::TotalUnits, ValueKind::Effort, true},
    {AssignmentField::TotalCost, ValueKind::Effort, false},
    {AssignmentField::ActualUnits, ValueKind::Actual, true},
    {AssignmentField::ActualCost, ValueKind::Actual, false},
    {AssignmentField::RemainUnits, ValueKind::Remaining, true},
    {AssignmentField::RemainCost, ValueKind::Remaining, false},
    {AssignmentField::BaseUnits, ValueKind::Baseline, true},
    {AssignmentField::BaseCost, ValueKind::Baseline, false},
    {AssignmentField::WorkPerformedUnits, ValueKind::WorkPerformed, true},
    {AssignmentField::Bcwp, ValueKind::WorkPerformed, false},
};
constexpr int16_t kFirstPlainField = AssignmentField::Number1;
// The field type code of costs (a Decimal and the money kind share the plain sums).
constexpr int16_t kCostType = 3;

DataRecord* AssignmentFieldSource() { return GetPrototypes().assignmentRecordDefault; }

int16_t PlainFieldType(int16_t field)
{
    DataRecord* record = AssignmentFieldSource();
    return record ? record->ResolvedFieldType(field) : int16_t(UnsetFieldType);
}

// The field's value as a number: plain fields of the number, cost, duration and units types.
double PlainFieldValue(DataRecord& record, int16_t field)
{
    const int16_t type = record.ResolvedFieldType(field);
    const FieldValue value = record.FieldValueOf(field);
    const void* data = value.Data();
    if (!data)
        return 0.0;
    switch (type) {
    case Integer: {
        int16_t v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case Long:
    case Duration: {
        int32_t v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case kCostType:
    case Decimal:
    case Units: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    default:
        return 0.0;
    }
}

const ReportSettings& SettingsOrDefaults()
{
    static const ReportSettings defaults;
    const ReportSettings* settings = CurrentReportSettings();
    return settings ? *settings : defaults;
}

// The start cumulative values run from.
DateTime CumulativeStart(DateTime reportStart)
{
    // Without a manual date range the accumulation starts with the report. With one it starts at
    // the manual start if the settings say so, and otherwise at the start of all projects or of
    // the active one.
    const ReportSettings& settings = SettingsOrDefaults();
    if (!settings.ManualDateRange())
        return reportStart;
    if (settings.CumulativeFromManualStart())
        return settings.ManualStart();
    return settings.AllProjects() ? AllProjectsStart() : ActiveProjectStart();
}

bool OfResourceType(const SummaryKey& key, const Resource& resource)
{
    switch (key.resourceType) {
    case 2:
        return resource.type == 'L';
    case 3:
        return resource.type == 'M';
    case 4:
        return resource.type == 'O';
    default:
        return true;
    }
}

bool PassesFilter(Filter* filter, DataRecord* record)
{
    return !filter || !record || GetFilterServices().matches(filter, record);
}

// One summary computation: the bounds of the report and its periods, and the fixed records.
class SummaryWalk {
public:
    SummaryWalk(RecordCursor& cursor, SummaryTable& table)
        : cursor_(cursor), table_(table), bounds_(table.Bounds()), timeDistributed_(bounds_.timeDistributed)
    {
        first_ = cursor.FirstPeriod();
        last_ = cursor.LastPeriod();
        // Period numbers start at 1 and n periods have n + 1 bounds, so with 12 periods and 13
        // bounds a last period of 12 passes and 13 does not. A range that fails becomes 0, which
        // switches off the period sums and the running totals.
        if (first_ < 1 || last_ < first_ || size_t(last_) >= bounds_.periods.size())
            first_ = last_ = 0;
    }

    // Records the cursor already stands on are held fixed and the others are walked. The position
    // is saved first because the walk moves the cursor through projects, tasks and resources.
    void Run()
    {
        CursorState kept;
        cursor_.SaveState(kept);
        fixedProject_ = cursor_.CurrentProject();
        fixedTask_ = fixedProject_ ? cursor_.CurrentTask() : nullptr;
        fixedResource_ = cursor_.CurrentResource();
        const bool keptListOrder = cursor_.ListOrder();
        if (!fixedTask_ && !fixedResource_)
            cursor_.SetListOrder(true);
        if (fixedProject_) {
            WalkProject(*fixedProject_);
        } else {
            for (cursor_.FirstProject(); cursor_.CurrentProject(); cursor_.NextProject())
                WalkProject(*cursor_.CurrentProject());
        }
        cursor_.SetListOrder(keptListOrder);
        cursor_.RestoreState(kept);
        // Only after the last assignment is added, since each total takes in the finished sum of
        // the period before it.
        RunningTotals();
    }

private:
    void WalkProject(Project& project)
    {
        cursor_.SetProject(&project);
        if (fixedTask_) {
            cursor_.SetTask(fixedTask_);
            WalkTask(project, *fixedTask_);
            return;
        }
        for (cursor_.FirstTask(); cursor_.CurrentTask(); cursor_.NextTask()) {
            Task* task = cursor_.CurrentTask();
            WalkTask(project, *task);
            // WalkTask may leave the cursor on another resource or on none, so the task and the
            // fixed resource are set again before NextTask steps on.
            cursor_.SetTask(task);
            cursor_.SetResource(fixedResource_);
        }
    }

    void WalkTask(Project& project, Task& task)
    {
        // Which resources are visited depends on what is fixed: the fixed resource alone, else for
        // a fixed task the resources the cursor steps through, else those of the task's own
        // assignments that pass the resource filter.
        if (fixedResource_) {
            WalkResource(project, task, *fixedResource_);
            return;
        }
        if (fixedTask_) {
            for (cursor_.FirstResource(); cursor_.CurrentResource(); cursor_.NextResource())
                WalkResource(project, task, *cursor_.CurrentResource());
            return;
        }
        Filter* filter = GetFilterServices().currentResourceFilter();
        for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
            auto* assignment = AsResourceAssignment(each);
            if (assignment && assignment->resource && PassesFilter(filter, assignment->resource))
                WalkResource(project, task, *assignment->resource);
        }
        cursor_.SetResource(nullptr);
    }

    void WalkResource(Project& project, Task& task, Resource& resource)
    {
        cursor_.SetResource(&resource);
        for (Assignment* a = cursor_.FindAssignment(&project, &task, &resource, nullptr); a;
             a = cursor_.FindAssignment(&project, &task, &resource, a)) {
            if (Counts(project, task, resource, *a))
                Add(*a);
        }
    }

    bool Counts(const Project& project, const Task& task, const Resource& resource, const Assignment& a) const
    {
        FilterServices& filters = GetFilterServices();
        if (!PassesFilter(filters.currentTaskFilter(), a.task) ||
            !PassesFilter(filters.currentResourceFilter(), a.resource))
            return false;
        // In a walk over tasks, an assignment of another task counts only while the visited task
        // is collapsed in the outline its project is ordered by. If the task is open, the other
        // task is left to its own turn, as counting it here too would add it twice. With a fixed
        // task this test is skipped.
        if (!fixedTask_ && a.task != &task) {
            const bool collapsed = (project.orderMode == WbsOrder && task.wbsNode.collapsed) ||
                                   (project.orderMode == ObsOrder && task.obsNode.collapsed);
            if (!collapsed)
                return false;
        }
        // An assignment of another resource counts only for a fixed task, with the resource table
        // in order 1 and the visited resource collapsed.
        if (!fixedResource_ && a.resource != &resource) {
            const ResourceTable* table = ResourceTable::Global();
            if (!(table && table->Order() == 1 && resource.rbs.collapsed && fixedTask_))
                return false;
        }
        return true;
    }

    void Add(Assignment& a)
    {
        for (SummaryEntry& entry : table_.Entries()) {
            // An entry that SizeAll has not given its array is passed over, so the writes to index
            // 1 below stay inside the array.
            if (!a.resource || !OfResourceType(entry.key, *a.resource) || entry.values.size() < 2)
                continue;
            const SummaryFieldClass kind = ClassifySummaryField(entry.key.field, entry.key.timeKind);
            // Plain fields have no distribution over dates, so their whole value goes into the
            // total, whatever the report's range.
            if (kind.valueKind == 0) {
                entry.values[1] += PlainFieldValue(a, entry.key.field);
            } else if (!entry.key.IsPeriod() || !timeDistributed_) {
                AddAssignmentTimePhased(kind.valueKind, kind.units, 1, bounds_.range, entry.values.data(), a, false);
            } else if (first_ > 0 && entry.values.size() > size_t(last_)) {
                // For periods 3 to 5 the window is b[2] to b[5], four bounds for three periods,
                // and the target starts at values[2], so that its index 1 is values[3], the slot
                // of period 3. The window is a copy because its first bound may be replaced for
                // this entry while bounds_ serves them all.
                std::vector<DateTime> window(bounds_.periods.begin() + (first_ - 1),
                                             bounds_.periods.begin() + last_ + 1);
                // Moving the first bound back to the cumulative start puts everything before the
                // shown periods into the first one, from where RunningTotals carries it on.
                if (entry.key.cumulative)
                    window[0] = bounds_.cumulativeStart;
                AddAssignmentTimePhased(kind.valueKind, kind.units, int16_t(last_ - first_ + 1), window.data(),
                                        entry.values.data() + (first_ - 1), a, false);
            }
            // Noted even when the amount added is zero. SummaryCellText needs to know whether
            // timed resources, per-use resources or both went into the sum.
            if (a.resource->workUnit == kUnitBased)
                entry.key.perUseResourceSeen = 1;
            else
                entry.key.timedResourceSeen = 1;
        }
    }

    void RunningTotals()
    {
        if (!timeDistributed_ || first_ == 0)
            return;
        for (SummaryEntry& entry : table_.Entries()) {
            if (!entry.key.IsPeriod() || !entry.key.cumulative || entry.values.size() <= size_t(last_))
                continue;
            // Period amounts of 10, 5 and 7 become 10, 15 and 22. The slot before first_ is read
            // too and has to be still zero from SizeAll.
            for (int16_t i = first_; i <= last_; ++i)
                entry.values[size_t(i)] += entry.values[size_t(i - 1)];
        }
    }

    RecordCursor& cursor_;
    SummaryTable& table_;
    const SummaryBounds& bounds_;
    bool timeDistributed_ = false;
    int16_t first_ = 0;
    int16_t last_ = 0;
    Project* fixedProject_ = nullptr;
    Task* fixedTask_ = nullptr;
    Resource* fixedResource_ = nullptr;
};

}  // namespace

SummaryKey SummaryKeyOf(const ReportCell& cell)
{
    SummaryKey key;
    key.field = cell.FieldId();
    key.timeKind = cell.ColumnRole();
    key.resourceType =
        cell.AssignmentClass() >= 1 && cell.AssignmentClass() <= 4 ? cell.AssignmentClass() : SummaryKey::kAllResources;
    key.cumulative = cell.IsCumulative() ? 1 : 0;
    return key;
}

bool ReportShowsTimeDistributedData()
{
    const ReportSettings* settings = CurrentReportSettings();
    return settings && settings->TimeScale().IsOn();
}

SummaryFieldClass ClassifySummaryField(int16_t field, int16_t timeKind)
{
    SummaryFieldClass kind;
    const bool periodOfTimeScale = timeKind == SummaryKey::kPeriodTime && ReportShowsTimeDistributedData();
    if (field < kFirstPlainField) {
        for (const FixedSummaryField& fixed : kFixedFields) {
            if (fixed.field == field) {
                kind.summable = true;
                kind.valueKind = fixed.valueKind;
                kind.units = fixed.units;
                return kind;
            }
        }
        kind.allowed = !periodOfTimeScale;
        return kind;
    }
    const int16_t type = PlainFieldType(field);
    const bool number = type == Integer || type == Long || type == kCostType || type == Decimal;
    const bool units = type == Duration || type == Units;
    // Plain fields carry one value per assignment and cannot be split over periods, and a type
    // that is neither a number nor units cannot be summed; either way the cell stays empty.
    if (!(number || units) || periodOfTimeScale) {
        kind.allowed = false;
        return kind;
    }
    kind.summable = true;
    kind.units = units;
    return kind;
}

SummaryBounds SummaryBounds::OfCurrentReport()
{
    SummaryBounds bounds;
    bounds.range[0] = CurrentReportStart();
    bounds.range[1] = CurrentReportFinish() + 1;
    bounds.timeDistributed = ReportShowsTimeDistributedData();
    if (bounds.timeDistributed) {
        const ReportPeriodList& periods = SettingsOrDefaults().TimeScale().Periods();
        const int16_t n = periods.Count();
        // Three periods give four bounds: the starts of 1, 2 and 3 and one past the end of 3. With
        // no periods a single bound remains, and SummaryWalk then rejects any period range.
        bounds.periods.resize(size_t(n) + 1);
        for (int16_t i = 0; i < n; ++i)
            bounds.periods[size_t(i)] = periods.PeriodStart(int16_t(i + 1));
        if (n > 0)
            bounds.periods[size_t(n)] = periods.PeriodEnd(n) + 1;
        bounds.cumulativeStart = CumulativeStart(bounds.range[0]);
    }
    return bounds;
}

const SummaryBounds& SummaryTable::Bounds() const
{
    // Kept until the table is destroyed: Clear empties the entries but leaves the bounds, so
    // another report needs a new table.
    if (!bounds_)
        bounds_ = SummaryBounds::OfCurrentReport();
    return *bounds_;
}

SummaryEntry* SummaryTable::Find(const SummaryKey& key)
{
    for (SummaryEntry& entry : entries_)
        if (entry.key.SameAs(key))
            return &entry;
    return nullptr;
}

const SummaryEntry* SummaryTable::Find(const SummaryKey& key) const
{
    return const_cast<SummaryTable*>(this)->Find(key);
}

SummaryEntry& SummaryTable::FindOrAdd(const SummaryKey& key)
{
    if (SummaryEntry* held = Find(key))
        return *held;
    // The new entry has no values until SizeAll runs. The reference returned is good only until
    // the next key is added, because the vector may move its entries.
    entries_.push_back(SummaryEntry{key, {}});
    return entries_.back();
}

void SummaryTable::SizeAll(int16_t periodCount)
{
    for (SummaryEntry& entry : entries_) {
        // A negative count is taken as 0. Two values are the least an entry gets, since index 1
        // holds the total even of a period key when the time scale is off. Twelve periods give 13
        // values.
        const size_t size = entry.key.IsPeriod() ? size_t(periodCount < 0 ? 0 : periodCount) + 1 : 2;
        entry.values.assign(size < 2 ? 2 : size, 0.0);
        entry.key.timedResourceSeen = entry.key.perUseResourceSeen = 0;
    }
}

double SummaryTable::ValueAt(const SummaryEntry& entry, int16_t index)
{
    return index >= 0 && size_t(index) < entry.values.size() ? entry.values[size_t(index)] : 0.0;
}

void CollectSummaryKeys(const ReportLine& line, SummaryTable& table)
{
    for (const auto& cell : line.Cells()) {
        if (!cell || cell->IsFiller() || cell->IsPageMarker() || cell->ContentKind() != RecordKind::Assignment)
            continue;
        const SummaryFieldClass kind = ClassifySummaryField(cell->FieldId(), cell->ColumnRole());
        if (kind.summable && kind.allowed)
            table.FindOrAdd(SummaryKeyOf(*cell));
    }
}

// The amounts are added to what the entries hold, so SizeAll has to run before each call; a second
// call without it would double the sums.
void ComputeSummaries(RecordCursor& cursor, SummaryTable& table) { SummaryWalk(cursor, table).Run(); }

std::string SummaryCellText(const RecordCursor& cursor, const SummaryTable& table, const ReportCell& cell)
{
    const SummaryFieldClass kind = ClassifySummaryField(cell.FieldId(), cell.ColumnRole());
    if (!kind.allowed)
        return {};
    if (!kind.summable) {
        if (!cursor.CurrentTask() || !cursor.CurrentResource())
            return {};
        Assignment* assignment = AssignmentList(*cursor.CurrentTask()).FindByResource(cursor.CurrentResource());
        if (!assignment)
            return {};
        char text[kFieldTextBuffer] = {};
        assignment->FieldText(cell.FieldId(), text, 0);
        return text;
    }
    const SummaryEntry* entry = table.Find(SummaryKeyOf(cell));
    if (!entry)
        return {};
    const bool periodValue = cell.ColumnRole() == SummaryKey::kPeriodTime && ReportShowsTimeDistributedData();
    // The slot is chosen by the same test Add uses: the cell's period in a time-distributed
    // report, index 1 otherwise.
    double value = SummaryTable::ValueAt(*entry, periodValue ? cell.Period() : int16_t(1));
    const ReportSettings& settings = SettingsOrDefaults();
    const bool timedUnits = kind.units && entry->key.timedResourceSeen;
    if (timedUnits) {
        // Minutes of timed resources and units of per-use resources have gone into one number that
        // has no common unit, so the cell stays blank.
        if (entry->key.perUseResourceSeen)
            return {};
        // Timed units are summed in minutes: 960 minutes become 16 in a unit of 60 minutes.
        value /= double(MinutesPerRateUnit(DurationUnit(settings.UnitsTimeScale())));
    }
    const SummaryNumberFormat format = SummaryFormatOf(cell.FormatIndex(), !kind.units);
    std::string text = FormatSummaryNumber(value, format, GetDecimalSeparator(), GetThousandSeparator(),
                                           format.currency ? CurrentCurrencyForm() : CurrencyForm{});
    if (timedUnits && !text.empty() && !settings.UnitsTimeScaleHidden())
        text += UnitLetter(DurationUnit(settings.UnitsTimeScale()));
    return text;
}
