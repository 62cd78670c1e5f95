// The run's two records made at their start-up slots: the Gantt chart's hooks give them the
// run's defaults and their settings sections, whose values (the week start among them) reach
// the date arithmetic, and take the sections back when the records go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "calendar/calendar_library.h"
#include "calendar/date_time.h"
#include "files/all_settings.h"
#include "frame/application_objects.h"
#include "frame/batch_commands.h"
#include "frame/startup_table.h"
#include "gantt/graph_list.h"
#include "gantt/services/gantt_services.h"
#include "gantt/time_axis_section.h"
#include "gantt/gantt_preferences_section.h"
#include "settings_files.h"
#include "support/temp_dir.h"

namespace {

// The tests fill a start-up table, run it as far as the slot they need and look at the records
// through the program's global accessors. The Gantt hooks must be installed before the table is
// run, which SetUp sees to. Destroying the table's objects takes the settings sections out of the
// owners' list and makes the accessors return the library's defaults again.
class GanttStartupTest : public ::testing::Test {
protected:
    void SetUp() override { InstallGanttServices(); }
    void TearDown() override
    {
        // The objects go while the hooks are still installed, since the hooks take the sections
        // back. In the first test this is a second call, after everything has already gone.
        table.DestroyAll();
        GetGanttServices() = GanttServices{};
    }
    StartupTable table;
    testsupport::TempDir temp_;
};

TEST_F(GanttStartupTest, TheRecordsMadeAtTheirSlotsOwnTheirSectionsUntilTheyGo)
{
    RegisterApplicationObjects(table);
    ASSERT_TRUE(table.MakeThrough(startup_slots::GanttPreferences));
    TimeAxisSettings& axis = GetTimeAxisSettings();
    EXPECT_NE(&axis, &gantt_services_detail::defaultTimeAxisSettings);
    ASSERT_NE(RegisteredCalendarLibrary(), nullptr);
    EXPECT_EQ(axis.calendar, RegisteredCalendarLibrary()->DefaultCalendar());
    // One minute of difference is allowed because the clock may pass a minute between making the
    // record and this reading.
    EXPECT_LE(std::abs(axis.ReferenceDate - NowAsDateMinutes()), 1);
    EXPECT_NE(GetSettingsOwners().Find(kTimeAxisSectionId), nullptr);
    EXPECT_NE(GetSettingsOwners().Find(kGanttChartSectionId), nullptr);

    // A preference file's week start is the date arithmetic's: Sunday.
    const std::string path = (temp_.Path() / "KW6.INI").string();
    gantttest::WriteText(path, "[Calendar Bar]\r\nStartWeekOn = 1\r\n[Gantt Chart]\r\nShowGraph = TRUE\r\n");
    // No section is singled out here, and the values of both headings in the file arrive.
    EXPECT_TRUE(ReadAllSettings(path.c_str(), nullptr, -1, false, nullptr));
    EXPECT_EQ(GetGanttPreferences().showGraph, 1);
    // Dates are counted in minutes, so the division gives the day number that WeekStartOf works
    // with.
    const int32_t wednesday = MakeDateTime(1994, 1, 5) / MinutesPerDay;
    EXPECT_EQ(WeekStartOf(wednesday), MakeDateTime(1994, 1, 2) / MinutesPerDay);

    table.DestroyAll();
    EXPECT_EQ(GetSettingsOwners().Find(kTimeAxisSectionId), nullptr);
    EXPECT_EQ(GetSettingsOwners().Find(kGanttChartSectionId), nullptr);
    // The accessor is asked again, because axis still refers to the record that has just been
    // destroyed.
    EXPECT_EQ(&GetTimeAxisSettings(), &gantt_services_detail::defaultTimeAxisSettings);
    // The same Wednesday, 5 January, now belongs to a week from Monday the 3rd instead of Sunday
    // the 2nd.
    EXPECT_EQ(WeekStartOf(wednesday), MakeDateTime(1994, 1, 3) / MinutesPerDay);
}

TEST_F(GanttStartupTest, APlayedGraphSelectionFindsTheGraphWhateverTheLetterCase)
{
    RegisterApplicationObjects(table);
    ASSERT_TRUE(table.MakeThrough(startup_slots::GraphList));
    ASSERT_NE(TheGraphList(), nullptr);
    TheGraphList()->Append("Work");
    GraphDefinition& cost = TheGraphList()->Append("Cost Curve");
    SelectDefinitionCommand(batch_kinds::SelectGraph, "Set Graph", "cost CURVE").Play();
    EXPECT_EQ(SelectedGraph(), &cost);
    // "Cost" is only the beginning of "Cost Curve", so this also shows that part of a name is not
    // enough.
    SelectDefinitionCommand(batch_kinds::SelectGraph, "Set Graph", "Cost").Play();
    EXPECT_EQ(SelectedGraph(), &cost) << "a name not found changes nothing";
}

}  // namespace
