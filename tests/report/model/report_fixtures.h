// Shared by the report model tests: the time-axis preferences and the report context put back
// after each test.
#pragma once

#include "gantt/services/time_axis_settings.h"
#include "report/report_context.h"

#include <gtest/gtest.h>

namespace reporttest {

class ReportContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = GetTimeAxisSettings();
        ResetReportContext();
    }
    void TearDown() override
    {
        GetTimeAxisSettings() = saved_;
        ResetReportContext();
    }

private:
    TimeAxisSettings saved_;
};

inline DateTime At(int16_t year, int16_t month, int16_t day, int16_t hour = 0, int16_t minute = 0)
{
    return MakeDateTime(year, month, day, hour, minute);
}

}  // namespace reporttest
