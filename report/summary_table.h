// The summaries of one report row: the row's summary cells (assignment fields added up over
// the assignments the row's records stand for) collected into distinct keys, all keys
// accumulated in one walk over the assignments, and each cell's text read back from them.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RecordCursor;
class ReportCell;
class ReportLine;

// A summary cell's settings: two cells of equal field, time kind, resource type and
// cumulative flag share one entry. The seen flags are results of the walk.
struct SummaryKey {
    static constexpr int16_t kPeriodTime = 2;
    // Resource types: all, labor, material, other.
    static constexpr int16_t kAllResources = 1;

    int16_t field = 7;
    int16_t timeKind = 1;
    int16_t resourceType = kAllResources;
    uint8_t cumulative = 0;
    uint8_t timedResourceSeen = 0;
    uint8_t perUseResourceSeen = 0;

    bool SameAs(const SummaryKey& other) const
    {
        return field == other.field && timeKind == other.timeKind && resourceType == other.resourceType &&
               cumulative == other.cumulative;
    }
    bool IsPeriod() const { return timeKind == kPeriodTime; }
};

// The key of a summary cell.
SummaryKey SummaryKeyOf(const ReportCell& cell);

// What a summary cell's field is: whether it adds up, its distribution value kind (0 for plain
// values), whether it counts units, and whether the cell may show it at all.
struct SummaryFieldClass {
    bool summable = false;
    int16_t valueKind = 0;
    bool units = false;
    bool allowed = true;
};
SummaryFieldClass ClassifySummaryField(int16_t field, int16_t timeKind);

struct SummaryEntry {
    SummaryKey key;
    // Index 1 the total; for a period key index p period p.
    std::vector<double> values;
};

// The dates every summary of a page is bounded by: the report's range (its finish + 1), the
// period bounds b[0..n] of a time-distributed report and the start cumulative values run from.
struct SummaryBounds {
    DateTime range[2] = {0, 0};
    bool timeDistributed = false;
    std::vector<DateTime> periods;
    DateTime cumulativeStart = 0;

    // The bounds of the current report as they stand now.
    static SummaryBounds OfCurrentReport();
};

class SummaryTable {
public:
    // The bounds of the current report, worked out on the first ask: a table lives for one
    // page, during which the model does not change, and finding a report's range walks every
    // task of its projects.
    const SummaryBounds& Bounds() const;
    const std::vector<SummaryEntry>& Entries() const { return entries_; }
    std::vector<SummaryEntry>& Entries() { return entries_; }
    SummaryEntry* Find(const SummaryKey& key);
    const SummaryEntry* Find(const SummaryKey& key) const;
    // A key not held is appended.
    SummaryEntry& FindOrAdd(const SummaryKey& key);
    // Every entry a fresh zeroed array: period count + 1 values for a period key, 2 otherwise.
    void SizeAll(int16_t periodCount);
    static double ValueAt(const SummaryEntry& entry, int16_t index);
    void Clear() { entries_.clear(); }

private:
    std::vector<SummaryEntry> entries_;
    mutable std::optional<SummaryBounds> bounds_;
};

// Whether the current report shows time-distributed data (its time scale is on).
bool ReportShowsTimeDistributedData();

// The keys of the line's summary cells that add up.
void CollectSummaryKeys(const ReportLine& line, SummaryTable& table);
// Adds up every entry over the assignments the cursor's records stand for; the cursor's state
// is the same afterwards. Period keys take the cursor's period range.
void ComputeSummaries(RecordCursor& cursor, SummaryTable& table);
// The text of a summary cell from the table (or, for a field that does not add up, the
// field of the current task's assignment of the current resource).
std::string SummaryCellText(const RecordCursor& cursor, const SummaryTable& table, const ReportCell& cell);
