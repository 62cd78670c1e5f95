// The inflation record refuses entries it could never show, keeping the schedule as it was.
#include "resource/inflation_schedule.h"

#include "../resource_fixtures.h"

#include <gtest/gtest.h>

using restest::MemoryStream;

namespace {

// 1 switch byte, the date count and dates, then ten tables of {count, {date, rate}...}.
MemoryStream Record(std::vector<int32_t> dates, int32_t entryDate)
{
    MemoryStream s;
    auto put = [&](const void* p, std::size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        s.bytes.insert(s.bytes.end(), b, b + n);
    };
    uint8_t use = 1;
    put(&use, 1);
    int16_t count = int16_t(dates.size());
    put(&count, 2);
    for (int32_t d : dates)
        put(&d, 4);
    for (int table = 0; table < 10; ++table) {
        int16_t entries = table == 0 ? 1 : 0;
        put(&entries, 2);
        if (table == 0) {
            double rate = 0.05;
            put(&entryDate, 4);
            put(&rate, 8);
        }
    }
    return s;
}

TEST(InflationRecordTest, EntriesOnlyOnListedDates)
{
    InflationSchedule schedule;
    MemoryStream good = Record({1000, 2000}, 2000);
    ASSERT_EQ(schedule.Read(good, 60), 0);
    EXPECT_DOUBLE_EQ(schedule.RateOn('A', 2000), 0.05);

    // An entry on a date that is not in the list is a format error; nothing changes.
    MemoryStream stray = Record({1000, 3000}, 2500);
    EXPECT_EQ(schedule.Read(stray, 60), 501);
    EXPECT_EQ(schedule.Dates().Count(), 2);
    EXPECT_EQ(schedule.Dates().At(1), 2000);
    EXPECT_DOUBLE_EQ(schedule.RateOn('A', 2000), 0.05);
    EXPECT_TRUE(schedule.UseInflation());

    // Twenty dates are the most the list holds; 21 are refused.
    std::vector<int32_t> twenty, twentyOne;
    for (int32_t i = 0; i < 21; ++i) {
        if (i < 20)
            twenty.push_back(1000 + i);
        twentyOne.push_back(1000 + i);
    }
    MemoryStream full = Record(twenty, 1019);
    EXPECT_EQ(schedule.Read(full, 60), 0);
    EXPECT_EQ(schedule.Dates().Count(), 20);
    MemoryStream over = Record(twentyOne, 1000);
    EXPECT_EQ(schedule.Read(over, 60), 501);
    EXPECT_EQ(schedule.Dates().Count(), 20);
}

}  // namespace
