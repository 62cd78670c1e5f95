/*
 * Copies a report's settings and moves their plain fields to and from a fixed-size file record.
 * Reading and writing go through the fields in the same sequence, so the two functions have to
 * change together. The time scale is a separate object, which copying duplicates and the record
 * does not carry.
 */
#include "report/report_settings.h"

#include "report/fixed_record.h"

ReportSettings::ReportSettings() : timeScale_(std::make_unique<ReportTimeScale>()) {}

// The other object's time scale is dereferenced without a test, because no constructor or setter
// leaves that pointer null.
ReportSettings::ReportSettings(const ReportSettings& other)
    : manualDateRange_(other.manualDateRange_), allProjects_(other.allProjects_),
      unitsTimeScaleHidden_(other.unitsTimeScaleHidden_), cumulativeFromManualStart_(other.cumulativeFromManualStart_),
      allFilters_(other.allFilters_), allGraphs_(other.allGraphs_), projectFormulas_(other.projectFormulas_),
      taskFormulas_(other.taskFormulas_), resourceFormulas_(other.resourceFormulas_),
      assignmentFormulas_(other.assignmentFormulas_), manualStart_(other.manualStart_),
      manualFinish_(other.manualFinish_), unitsTimeScale_(other.unitsTimeScale_),
      timeScale_(std::make_unique<ReportTimeScale>(*other.timeScale_))
{}

ReportSettings::~ReportSettings() = default;

void ReportSettings::SetTimeScale(std::unique_ptr<ReportTimeScale> timeScale)
{
    if (timeScale)
        timeScale_ = std::move(timeScale);
}

Result ReportSettings::ReadRecord(ByteStream& file)
{
    // The record is ten flag bytes, two dates and a short: 10 + 4 + 4 + 2 = 20, the value of
    // kRecordBytes.
    return ReadFixedRecord<kRecordBytes>(file, [this](LittleEndianReader& record) {
        for (uint8_t* flag :
             {&manualDateRange_, &allProjects_, &unitsTimeScaleHidden_, &cumulativeFromManualStart_, &allFilters_,
              &allGraphs_, &projectFormulas_, &taskFormulas_, &resourceFormulas_, &assignmentFormulas_})
            *flag = record.Byte();
        manualStart_ = record.Long();
        manualFinish_ = record.Long();
        unitsTimeScale_ = record.Short();
    });
}

Result ReportSettings::WriteRecord(ByteStream& file) const
{
    return WriteFixedRecord<kRecordBytes>(file, [this](LittleEndianWriter& record) {
        for (uint8_t flag :
             {manualDateRange_, allProjects_, unitsTimeScaleHidden_, cumulativeFromManualStart_, allFilters_,
              allGraphs_, projectFormulas_, taskFormulas_, resourceFormulas_, assignmentFormulas_})
            record.Byte(flag);
        record.Long(manualStart_);
        record.Long(manualFinish_);
        record.Short(unitsTimeScale_);
    });
}
