// The Assignment Preferences dialog: the controls opened from the distribution settings, the
// plain radio groups, OK storing every choice, and the Gantt effort caches reset (and the
// views told) only when that choice or "Labor Resources Only" changed.
#include "frame/assignment_preferences_dialog.h"

#include "command_dialogs_world.h"
#include "resource/distribution_settings.h"

namespace commanddialogs {
namespace {

namespace ids = assignment_preferences_ids;

// Checks how the dialog carries the distribution settings into its controls and back. SetUp
// registers the fixture's own settings objects, so a test fills them before it constructs the
// dialog, works the controls, sends OK or Cancel, and reads the same objects afterwards. OK also
// sets preferencesSaved from 1 to 0. When the Gantt effort choice changes, the cached amounts of
// the tasks become negative and code 9 is told once. Radio groups are checked as ranges of
// consecutive control ids.
class AssignmentPreferencesTest : public CommandDialogsWorld {
protected:
    void SetUp() override
    {
        CommandDialogsWorld::SetUp();
        RegisterDistributionSettings(&settings);
        GetFrameServices().generalSettings = &general;
        // Starts at 1 so that an OK, which sets it to 0, can be told from a Cancel, which leaves
        // it.
        general.preferencesSaved = 1;
    }
    void TearDown() override
    {
        // The services hold pointers to members of this fixture, so both are taken back before the
        // object is destroyed.
        GetFrameServices().generalSettings = nullptr;
        RegisterDistributionSettings(nullptr);
        CommandDialogsWorld::TearDown();
    }
    static bool Checked(DialogWindow& dialog, uint16_t id)
    {
        return win::SendMessage(win::GetDlgItem(dialog.Handle(), int16_t(id)), win::BM_GETCHECK, 0, 0) == 1;
    }
    static bool Enabled(DialogWindow& dialog, uint16_t id)
    {
        return win::IsWindowEnabled(win::GetDlgItem(dialog.Handle(), int16_t(id))) != 0;
    }
    static int16_t Selection(DialogWindow& dialog, uint16_t id)
    {
        return int16_t(win::SendMessage(win::GetDlgItem(dialog.Handle(), int16_t(id)), win::CB_GETCURSEL, 0, 0));
    }
    // Answers the checked ids from first to last, both included. Comparing the whole list catches
    // a group with two buttons on as well as one with none.
    static std::vector<uint16_t> CheckedOf(DialogWindow& dialog, uint16_t first, uint16_t last)
    {
        std::vector<uint16_t> on;
        for (uint16_t id = first; id <= last; ++id)
            if (Checked(dialog, id))
                on.push_back(id);
        return on;
    }
    // A task whose effort values were computed and cached.
    Task* CachedTask()
    {
        Task* task = AddTask("A", 480);
        // Positive amounts stand for computed values; a reset makes them negative, so a test can
        // see whether it happened.
        task->cachedDoneAmount = 3.0f;
        task->cachedTotalAmount = 6.0f;
        return task;
    }

    DistributionSettings settings;
    GeneralSettings general;
};

TEST_F(AssignmentPreferencesTest, OpensWithTheStoredChoices)
{
    settings.defaultDistribution = 1;
    settings.ganttEffortByBCWP = 1;
    settings.ganttEffortUseCosts = 0;
    settings.includeNonLabor = 0;
    settings.lumpSumEnterVariance = 1;
    settings.lumpSumPreserveTotals = 1;
    settings.distEntryPreserveTotals = 0;
    settings.uniformTotalUnitsReadOnly = 0;
    settings.effortRateReadOnly = 1;
    settings.updateBCWPFromPct = 1;
    AssignmentPreferencesDialog dialog(frame.get(), frame.get());
    // The button is 1778 plus the stored value: 1 gives 1779, and 2 gives 1780 in the next test.
    EXPECT_EQ(CheckedOf(dialog, 1778, 1780), std::vector<uint16_t>{1779});
    EXPECT_EQ(CheckedOf(dialog, 1781, 1784), std::vector<uint16_t>{1783});
    EXPECT_EQ(CheckedOf(dialog, 1785, 1786), std::vector<uint16_t>{1786});
    // The box can be used here because lumpSumEnterVariance is 1; choosing the recalculate button
    // disables it.
    EXPECT_TRUE(Enabled(dialog, ids::LumpSumPreserveTotals));
    EXPECT_TRUE(Checked(dialog, ids::LumpSumPreserveTotals));
    EXPECT_EQ(CheckedOf(dialog, 1788, 1789), std::vector<uint16_t>{1789});
    EXPECT_TRUE(Checked(dialog, ids::LaborOnly)) << "non-labor resources are left out";
    EXPECT_TRUE(Checked(dialog, ids::AccrueBcwp));
    // Each combo box opens on the row whose index is the stored value, 0 and 1 here.
    EXPECT_EQ(Selection(dialog, ids::UniformAssignments), 0);
    EXPECT_EQ(Selection(dialog, ids::EffortAssignments), 1);
    Click(dialog, int16_t(ids::HelpButton));
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{1777});
    dialog.Show(win::SW_SHOW);
    SavePicture("assignment_preferences_dialog.png");
    Click(dialog, win::IDCANCEL);
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(general.preferencesSaved, 1);
}

TEST_F(AssignmentPreferencesTest, EachRadioGroupKeepsOneChoiceAndOKStoresEveryField)
{
    Task* task = CachedTask();
    AssignmentPreferencesDialog dialog(frame.get(), frame.get());
    Click(dialog, 1780);
    EXPECT_EQ(CheckedOf(dialog, 1778, 1780), std::vector<uint16_t>{1780});
    // Two clicks in one group: 1784 must turn 1782 off again, or the list below would hold both.
    Click(dialog, 1782);
    Click(dialog, 1784);
    EXPECT_EQ(CheckedOf(dialog, 1781, 1784), std::vector<uint16_t>{1784});
    Click(dialog, ids::DistPreserveRemaining);
    EXPECT_EQ(CheckedOf(dialog, 1788, 1789), std::vector<uint16_t>{1789});
    Click(dialog, ids::SpreadActuals);
    // BM_SETCHECK and CB_SETCURSEL change a control without notifying the dialog, so these choices
    // are stored only if OK reads the controls themselves.
    win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::LumpSumPreserveTotals), win::BM_SETCHECK, 1, 0);
    win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::LaborOnly), win::BM_SETCHECK, 1, 0);
    win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::AccrueBcwp), win::BM_SETCHECK, 1, 0);
    win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::UniformAssignments), win::CB_SETCURSEL, 0, 0);
    win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::EffortAssignments), win::CB_SETCURSEL, 0, 0);
    Click(dialog, win::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(settings.defaultDistribution, 2);
    EXPECT_EQ(settings.ganttEffortByBCWP, 1);
    EXPECT_EQ(settings.ganttEffortUseCosts, 1);
    EXPECT_EQ(settings.distEntryPreserveTotals, 0);
    EXPECT_EQ(settings.lumpSumEnterVariance, 1);
    EXPECT_EQ(settings.lumpSumPreserveTotals, 1);
    // The box is the reverse of the field: Labor Resources Only checked stores 0.
    EXPECT_EQ(settings.includeNonLabor, 0);
    EXPECT_EQ(settings.updateBCWPFromPct, 1);
    EXPECT_EQ(settings.uniformTotalUnitsReadOnly, 0);
    EXPECT_EQ(settings.effortRateReadOnly, 0);
    EXPECT_EQ(general.preferencesSaved, 0);
    EXPECT_LT(task->cachedDoneAmount, 0.0f) << "the effort is computed again";
    EXPECT_LT(task->cachedTotalAmount, 0.0f);
    // Both amounts were dropped, but the views are told just once.
    EXPECT_EQ(Told(9), 1);
}

TEST_F(AssignmentPreferencesTest, TheStoredEffortChosenAgainResetsNothingAndTellsNothing)
{
    settings.ganttEffortUseCosts = 1;
    Task* task = CachedTask();
    AssignmentPreferencesDialog dialog(frame.get(), frame.get());
    // The choice moves away to 1784 and back to the stored 1782. No reset may follow, so the
    // comparison is between the stored and the final choice, not a count of clicks.
    Click(dialog, 1784);
    Click(dialog, 1782);
    Click(dialog, win::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(task->cachedDoneAmount, 3.0f);
    EXPECT_EQ(Told(9), 0);
    // The settings are still marked as not saved, although the effort choice stayed the same.
    EXPECT_EQ(general.preferencesSaved, 0);
}

TEST_F(AssignmentPreferencesTest, LaborResourcesOnlyAloneChangedMeasuresTheEffortAgain)
{
    Task* task = CachedTask();
    // Makes sure that clearing the box below is a real change, since 0 opens with it checked.
    ASSERT_EQ(settings.includeNonLabor, 0);
    AssignmentPreferencesDialog dialog(frame.get(), frame.get());
    win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::LaborOnly), win::BM_SETCHECK, 0, 0);
    Click(dialog, win::IDOK);
    EXPECT_EQ(settings.includeNonLabor, 1) << "every resource's work counts";
    EXPECT_LT(task->cachedDoneAmount, 0.0f) << "the effort is computed again";
    EXPECT_LT(task->cachedTotalAmount, 0.0f);
    EXPECT_EQ(Told(9), 1);
}

TEST_F(AssignmentPreferencesTest, AnUnknownDefaultDistributionOpensWithNoChoiceAndOKStoresSpreadsheet)
{
    // The three buttons stand for 0 to 2, so 7 matches none of them.
    settings.defaultDistribution = 7;
    AssignmentPreferencesDialog dialog(frame.get(), frame.get());
    EXPECT_TRUE(CheckedOf(dialog, 1778, 1780).empty());
    Click(dialog, win::IDOK);
    // With no button checked OK stores 2, so the unknown 7 does not survive.
    EXPECT_EQ(settings.defaultDistribution, 2);
}

TEST_F(AssignmentPreferencesTest, PreserveTotalUnitsIsDisabledUnderRecalculateButStillStored)
{
    // Opens with the spread choice, so that the box is enabled at first and the click on
    // RecalculatePercent is what disables it.
    settings.lumpSumEnterVariance = 1;
    AssignmentPreferencesDialog dialog(frame.get(), frame.get());
    win::SendMessage(win::GetDlgItem(dialog.Handle(), ids::LumpSumPreserveTotals), win::BM_SETCHECK, 1, 0);
    Click(dialog, ids::RecalculatePercent);
    EXPECT_FALSE(Enabled(dialog, ids::LumpSumPreserveTotals));
    EXPECT_EQ(CheckedOf(dialog, 1785, 1786), std::vector<uint16_t>{1785});
    Click(dialog, win::IDOK);
    EXPECT_EQ(settings.lumpSumEnterVariance, 0);
    // Disabling the box does not clear its check, and OK stores that check whether or not the box
    // is enabled.
    EXPECT_EQ(settings.lumpSumPreserveTotals, 1);
}

}  // namespace
}  // namespace commanddialogs
