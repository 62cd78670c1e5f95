/*
 * Reads calendar texts from the string table by their ids and compares them with the exact English
 * wording, so a changed or renumbered text fails here.
 */
#include "calendar/calendar_string_ids.h"
#include "platform/kernel/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(uint16_t id)
{
    // The returned string ends at the first null character, so text and terminator must fit here.
    char buffer[256];
    win::LoadString(0, id, buffer, int16_t(sizeof buffer));
    return buffer;
}

TEST(CalendarStringsTest, TheCalendarTextsAreInTheStringTable)
{
    EXPECT_EQ(Text(calendar_strings::DefaultCalendarName), "Default");
    EXPECT_EQ(Text(calendar_strings::TimeRangesOverlap), "Time ranges overlap");
    EXPECT_EQ(Text(calendar_strings::TimeRangeEndsBeforeStart), "Time range ends before it starts");
    EXPECT_EQ(Text(calendar_strings::NoRegularWorkInWeek),
              "The workweek must contain at least one working non-overtime period.");
    EXPECT_EQ(Text(calendar_strings::CannotDeleteDefault), "Cannot delete Default calendar.");
}

}  // namespace
