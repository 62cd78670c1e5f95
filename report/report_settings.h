// The settings of one report: its date range, which projects, filters, graphs and formula
// tables it loops over, where cumulative values start, the unit of effort values, and its own
// time scale.
#pragma once

#include "calendar/date_time.h"
#include "core/result.h"
#include "report/report_time_scale.h"

#include <cstdint>
#include <memory>

class ByteStream;

// Units of effort values.
enum ReportEffortUnit : int16_t {
    EffortUnitMinute = 0,
    EffortUnitHour = 1,
    EffortUnitDay = 2,
    EffortUnitWeek = 3,
    EffortUnitMonth = 4,
};

class ReportSettings {
public:
    static constexpr uint16_t kRecordBytes = 20;

    // All projects, filters, graphs and formula tables; no manual range (both dates 0); effort
    // in days; a new time scale that is off.
    ReportSettings();
    // Every field, and a time scale of the copy's own.
    ReportSettings(const ReportSettings& other);
    ReportSettings& operator=(const ReportSettings&) = delete;
    ~ReportSettings();

    uint8_t ManualDateRange() const { return manualDateRange_; }
    void SetManualDateRange(uint8_t on) { manualDateRange_ = on; }
    uint8_t AllProjects() const { return allProjects_; }
    void SetAllProjects(uint8_t on) { allProjects_ = on; }
    uint8_t UnitsTimeScaleHidden() const { return unitsTimeScaleHidden_; }
    void SetUnitsTimeScaleHidden(uint8_t hidden) { unitsTimeScaleHidden_ = hidden; }
    uint8_t CumulativeFromManualStart() const { return cumulativeFromManualStart_; }
    void SetCumulativeFromManualStart(uint8_t on) { cumulativeFromManualStart_ = on; }
    uint8_t AllFilters() const { return allFilters_; }
    void SetAllFilters(uint8_t on) { allFilters_ = on; }
    uint8_t AllGraphs() const { return allGraphs_; }
    void SetAllGraphs(uint8_t on) { allGraphs_ = on; }
    uint8_t ProjectFormulas() const { return projectFormulas_; }
    void SetProjectFormulas(uint8_t on) { projectFormulas_ = on; }
    uint8_t TaskFormulas() const { return taskFormulas_; }
    void SetTaskFormulas(uint8_t on) { taskFormulas_ = on; }
    uint8_t ResourceFormulas() const { return resourceFormulas_; }
    void SetResourceFormulas(uint8_t on) { resourceFormulas_ = on; }
    uint8_t AssignmentFormulas() const { return assignmentFormulas_; }
    void SetAssignmentFormulas(uint8_t on) { assignmentFormulas_ = on; }
    DateTime ManualStart() const { return manualStart_; }
    void SetManualStart(DateTime date) { manualStart_ = date; }
    DateTime ManualFinish() const { return manualFinish_; }
    void SetManualFinish(DateTime date) { manualFinish_ = date; }
    int16_t UnitsTimeScale() const { return unitsTimeScale_; }
    void SetUnitsTimeScale(int16_t unit) { unitsTimeScale_ = unit; }

    ReportTimeScale& TimeScale() { return *timeScale_; }
    const ReportTimeScale& TimeScale() const { return *timeScale_; }
    // Takes ownership; a null time scale is refused (the settings always have one).
    void SetTimeScale(std::unique_ptr<ReportTimeScale> timeScale);

    // The 20-byte file record (little-endian): 0, or 1 for a short transfer or a file error.
    // Reading leaves the settings as they were when the record is short.
    Result ReadRecord(ByteStream& file);
    Result WriteRecord(ByteStream& file) const;

private:
    uint8_t manualDateRange_ = 0;
    uint8_t allProjects_ = 1;
    uint8_t unitsTimeScaleHidden_ = 0;
    uint8_t cumulativeFromManualStart_ = 0;
    uint8_t allFilters_ = 1;
    uint8_t allGraphs_ = 1;
    uint8_t projectFormulas_ = 1;
    uint8_t taskFormulas_ = 1;
    uint8_t resourceFormulas_ = 1;
    uint8_t assignmentFormulas_ = 1;
    DateTime manualStart_ = 0;
    DateTime manualFinish_ = 0;
    int16_t unitsTimeScale_ = EffortUnitDay;
    std::unique_ptr<ReportTimeScale> timeScale_;
};
