// The Assignment Preferences chosen in their dialog outlive the run: written with the start-up
// settings at exit and read at the next start, and carried by a saved preference file.
#include "frame/assignment_preferences_dialog.h"
#include "frame/startup_files.h"
#include "files/all_settings.h"
#include "lists/services/list_services.h"
#include "platform/user/controls.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/task_assignments.h"
#include "support/temp_dir.h"
#include "tests/lists/list_fixture.h"

namespace liststest {
namespace {

namespace ids = assignment_preferences_ids;

// Carries choices made in the dialog through a file and back into the one global
// DistributionSettings record. Each round trip replaces that record with a fresh one between
// writing and reading; without this the checks would pass on values that had never left memory.
// SetUp copies the record and TearDown puts it back, so a test may change it freely. The list
// services are installed and emptied around each test in the same way.
class AssignmentPreferencesKeptTest : public ListSheetTest {
protected:
    void SetUp() override
    {
        ListSheetTest::SetUp();
        InstallListServices();
        saved = GetDistributionSettings();
    }
    void TearDown() override
    {
        GetDistributionSettings() = saved;
        GetListServices() = ListServices{};
        ListSheetTest::TearDown();
    }
    // BM_SETCHECK changes the box without sending the dialog a click, so the new state counts when
    // the dialog reads its controls.
    static void Check(DialogWindow& dialog, uint16_t id, bool on)
    {
        win::SendMessage(win::GetDlgItem(dialog.Handle(), int16_t(id)), win::BM_SETCHECK, on ? 1 : 0, 0);
    }
    // Spreadsheet distribution, BCWP over baseline cost, spread lump sums keeping the totals,
    // preserve total units, Total Units and Rate both enterable, no BCWP from %complete, all
    // resources in the effort.
    void ChooseInTheDialog()
    {
        AssignmentPreferencesDialog dialog(frame.get(), &root);
        // These choices go in as WM_COMMAND events, so the dialog's own handling makes them.
        for (const uint16_t id : {uint16_t(1780), uint16_t(1784), ids::SpreadActuals, ids::DistPreserveTotals})
            dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0);
        Check(dialog, ids::LumpSumPreserveTotals, true);
        Check(dialog, ids::AccrueBcwp, false);
        Check(dialog, ids::LaborOnly, false);
        // Index 0 picks the first entry of the list; CB_SETCURSEL notifies the dialog no more than
        // BM_SETCHECK does.
        win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::UniformAssignments), win::CB_SETCURSEL, 0, 0);
        win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::EffortAssignments), win::CB_SETCURSEL, 0, 0);
        dialog.SendEvent(win::WM_COMMAND, win::IDOK, 0);
        ASSERT_EQ(dialog.Result(), 1);
    }
    // The two kinds of file differ in one field: includeNonLabor must come back as 1 from the
    // start-up file and is expected at 0 after a preference file.
    static void ExpectTheChoices(const DistributionSettings& s, bool binaryOnlyToo)
    {
        EXPECT_EQ(s.defaultDistribution, 2);
        EXPECT_EQ(s.ganttEffortByBCWP, 1);
        EXPECT_EQ(s.ganttEffortUseCosts, 1);
        EXPECT_EQ(s.lumpSumEnterVariance, 1);
        EXPECT_EQ(s.lumpSumPreserveTotals, 1);
        EXPECT_EQ(s.distEntryPreserveTotals, 1);
        EXPECT_EQ(s.uniformTotalUnitsReadOnly, 0);
        EXPECT_EQ(s.effortRateReadOnly, 0);
        EXPECT_EQ(s.updateBCWPFromPct, 0);
        EXPECT_EQ(s.includeNonLabor, binaryOnlyToo ? 1 : 0) << "kept only by the start-up file";
    }

    DistributionSettings saved;
    testsupport::TempDir dir;
};

TEST_F(AssignmentPreferencesKeptTest, TheChoicesAreBackAfterTheProgramIsStartedAgain)
{
    ChooseInTheDialog();
    const std::string startup = dir / "kw6.ini";
    {
        // Writing and reading use separate StartupFiles objects, so nothing can pass between them
        // except through the file.
        StartupFiles exiting;
        ASSERT_TRUE(exiting.WriteStartupSettings(startup));
    }
    // The next run starts from a new record and reads the start-up file.
    GetDistributionSettings() = DistributionSettings{};
    StartupFiles starting;
    ASSERT_TRUE(starting.ReadStartupSettings(startup));
    ExpectTheChoices(GetDistributionSettings(), true);
}

TEST_F(AssignmentPreferencesKeptTest, APreferenceFileCarriesTheChoices)
{
    ChooseInTheDialog();
    const std::string file = dir / "mine.ini";
    ASSERT_TRUE(WriteAllSettings(file.c_str(), kDefaultSectionList.data(), -1, false, nullptr));
    GetDistributionSettings() = DistributionSettings{};
    // Reads with the same section list that was written.
    ASSERT_TRUE(ReadAllSettings(file.c_str(), kDefaultSectionList.data(), -1, false, nullptr));
    ExpectTheChoices(GetDistributionSettings(), false);
}

TEST_F(AssignmentPreferencesKeptTest, NewAssignmentsSpreadTheirWorkAsTheDefaultDistributionSays)
{
    Project& project = AddProject("House", 1);
    Task& task = *project.firstSheet;
    for (const int16_t mode : {UnitsMode::Effort, UnitsMode::Spreadsheet, UnitsMode::Uniform}) {
        SCOPED_TRACE(mode);
        // Set before Assign, because the assignment takes its mode when it is made.
        GetDistributionSettings().defaultDistribution = mode;
        // Each round gets a resource of its own, named after the mode, so FindByResource finds the
        // assignment made in that round.
        Resource& resource = AddResource("R" + std::to_string(mode));
        Assign(task, resource);
        Assignment* made = AssignmentList(task).FindByResource(&resource);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->unitsMode, mode);
    }
}

}  // namespace
}  // namespace liststest
