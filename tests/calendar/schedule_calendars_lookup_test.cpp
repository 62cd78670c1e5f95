// The day tables a scheduler holds by address: one table for each calendar and overtime flag,
// found by address and by number alike, the same table for every ask in any order, the
// partner without overtime of every table with it, and each table where it was made however
// many tables follow it and after their days are forgotten.
#include "calendar/calendar.h"
#include "calendar/schedule_calendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ScheduleCalendarsLookup, EachCalendarAndFlagHasOneTableFoundAlikeByAddressAndNumber)
{
    Calendar office("Office"), shop("Shop");
    ScheduleCalendars tables;
    const struct {
        const char* what;
        const Calendar* calendar;
        bool overtime;
    } asks[] = {
        {"office", &office, false},      {"office with overtime", &office, true},
        {"no calendar", nullptr, false}, {"shop with overtime first", &shop, true},
        {"shop", &shop, false},          {"no calendar with overtime", nullptr, true},
    };
    std::vector<ScheduleCalendar*> first;
    for (const auto& ask : asks)
        first.push_back(tables.TableOf(ask.calendar, ask.overtime));
    // Asked again in the other order, with the numbers between the asks.
    for (std::size_t k = std::size(asks); k-- > 0;) {
        const auto& ask = asks[k];
        SCOPED_TRACE(ask.what);
        ScheduleCalendar* table = tables.TableOf(ask.calendar, ask.overtime);
        EXPECT_EQ(table, first[k]);
        EXPECT_EQ(tables.For(ask.calendar, ask.overtime), table);
        const uint32_t number = tables.IndexOf(ask.calendar, ask.overtime);
        EXPECT_EQ(tables.At(number), table);
        EXPECT_EQ(tables.NumberOf(table), number);
        if (!ask.calendar) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(number, 0u);
            EXPECT_EQ(tables.WithoutOvertime(table), nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(&table->Source(), ask.calendar);
        EXPECT_EQ(table->Overtime(), ask.overtime);
        // The partner without overtime, made with the table with it (the shop's was asked
        // for second, and is the same table).
        EXPECT_EQ(tables.WithoutOvertime(table), tables.TableOf(ask.calendar, false));
    }
    EXPECT_NE(tables.TableOf(&office, false), tables.TableOf(&shop, false));
    EXPECT_NE(tables.TableOf(&office, false), tables.TableOf(&office, true));
    EXPECT_EQ(tables.NumberOf(nullptr), 0u);
}

TEST(ScheduleCalendarsLookup, TablesStayWhereTheyWereMade)
{
    std::vector<std::unique_ptr<Calendar>> calendars;
    for (int i = 0; i < 40; ++i)
        calendars.push_back(std::make_unique<Calendar>(("C" + std::to_string(i)).c_str()));
    ScheduleCalendars tables;
    ScheduleCalendar* const first = tables.TableOf(calendars[0].get(), false);
    ScheduleCalendar* const firstOvertime = tables.TableOf(calendars[0].get(), true);
    const int32_t monday = DateToDayNumber(YearToYearIndex(2026), 1, 5);
    const DateTime morning = DateTime(monday) * MinutesPerDay + 480;
    const DateTime answer = first->AddWorkingMinutes(morning, 600);
    // Many more tables, each number asked once, and the days forgotten between them.
    for (int i = 1; i < 40; ++i) {
        tables.TableOf(calendars[std::size_t(i)].get(), i % 2 == 0);
        if (i % 10 == 0)
            tables.ForgetDays();
    }
    EXPECT_EQ(tables.TableOf(calendars[0].get(), false), first);
    EXPECT_EQ(tables.TableOf(calendars[0].get(), true), firstOvertime);
    EXPECT_EQ(tables.WithoutOvertime(firstOvertime), first);
    EXPECT_EQ(tables.At(tables.NumberOf(first)), first);
    EXPECT_EQ(first->AddWorkingMinutes(morning, 600), answer);
    EXPECT_EQ(answer, calendars[0]->AddWorkingMinutes(morning, 600, false));
}

}  // namespace
