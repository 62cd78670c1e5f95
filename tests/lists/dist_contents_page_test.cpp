// The Distribution page of the distribution spreadsheet's Preferences: the interval and format
// applied at once and put back by Cancel, the last format of each interval, the value rows
// stored on OK (Effort (Units) when none is left), and the choices that follow their boxes.
#include "lists/dist_contents_page.h"

#include <gtest/gtest.h>

#include "core/change_codes.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/time_scale_labels.h"
#include "platform/classlib/app.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "support/kept_pictures.h"
#include "tests/lists/dist_fixture.h"

namespace disttest {
namespace {

namespace ids = dist_contents_ids;

// Works the page through the messages a user's click would send, so the page's own handlers run
// and not just the state of its controls. Each test sets the distribution settings it needs before
// it calls Open.
class DistContentsPageTest : public DistViewTest {
protected:
    void SetUp() override
    {
        DistViewTest::SetUp();
        RegisterDistContentsPage();
        GetFrameServices().generalSettings = &general;
    }
    // The dialog goes first, while its parent frame and the general settings still exist. The page
    // registration, the remembered last pages and the service pointer outlive a test, so each is
    // put back here; the pointer would otherwise dangle once this fixture and its member are gone.
    void TearDown() override
    {
        dialog.reset();
        RegisterPreferencePage(ids::Page, nullptr);
        ResetPreferencesLastPages();
        GetFrameServices().generalSettings = nullptr;
        DistViewTest::TearDown();
    }
    DistContentsPage& Open()
    {
        dialog =
            std::make_unique<PreferencesDialog>(frame.get(), &root, view_types::DistributionSpreadsheet, ids::Page);
        auto* page = dynamic_cast<DistContentsPage*>(dialog->CurrentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Packs the message in the 16-bit layout: the control's handle in the low word of the last
    // parameter and the notification code in the high word.
    static void Notify(DialogWindow& page, uint16_t id, win::WORD code)
    {
        const win::HWND control = page.ControlHandle(id);
        win::SendMessage(page.Handle(), win::WM_COMMAND, win::WPARAM(id), win::MAKELPARAM(control, code));
    }
    static void Choose(DialogWindow& page, ComboBox& combo, uint16_t id, int16_t index)
    {
        // A combo box sends no selection notice when code changes its selection, so the notice
        // follows by hand. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(combo.ChangeSelection(index));
        Notify(page, id, win::CBN_SELCHANGE);
    }
    static void SetBox(DialogWindow& page, uint16_t id, bool checked)
    {
        // Setting the check mark sends no click either. The mark must change before the click is
        // announced, because a handler reading the box would otherwise see the old state.
        win::SendMessage(page.ControlHandle(id), win::BM_SETCHECK, checked ? 1 : 0, 0);
        Notify(page, id, win::BN_CLICKED);
    }
    void KeepPicture()
    {
        (void)win::ShowWindow(dialog->Handle(), win::SW_SHOW);
        // Lets pending painting finish before the screen is captured. Without a picture folder the
        // page is still shown, but no file is written.
        win::user::PumpUntilIdle();
        const std::filesystem::path folder = testsupport::KeptPictureFolder();
        if (!folder.empty()) {
            EXPECT_TRUE(App::SaveScreenAsPng((folder / "dist_contents_page.png").c_str()));
        }
    }
    void Press(uint16_t id) { dialog->SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }

    GeneralSettings general;
    std::unique_ptr<PreferencesDialog> dialog;
};

TEST_F(DistContentsPageTest, WeekAndAWeekFormatThenCancelPutBackTheIntervalAndFormat)
{
    DistributionSettings& settings = GetDistributionSettings();
    settings.calendarScale = dist_scales::Day;
    settings.RefreshCalendarFormat();
    const int16_t dayFormat = settings.calendarFormat;
    DistContentsPage& page = Open();
    EXPECT_EQ(page.IntervalList().GetSelection(), 1);
    Choose(page, page.IntervalList(), ids::Interval, 2);
    EXPECT_EQ(settings.calendarScale, dist_scales::Week) << "applied at once";
    Choose(page, page.FormatList(), ids::Format, 1);
    // List positions count from 0 and the code's second number from 1: position 1 under interval 2
    // (Week) gives (2, 2), as position 1 under Days gives (1, 2) in the next test.
    EXPECT_EQ(settings.calendarFormat, TimeScaleFormatCode(2, 2));
    KeepPicture();
    Press(win::IDCANCEL);
    EXPECT_EQ(settings.calendarScale, dist_scales::Day);
    EXPECT_EQ(settings.calendarFormat, dayFormat);
}

TEST_F(DistContentsPageTest, BackToDaysShowsTheFormatLastChosenForDays)
{
    DistributionSettings& settings = GetDistributionSettings();
    settings.calendarScale = dist_scales::Day;
    settings.RefreshCalendarFormat();
    DistContentsPage& page = Open();
    Choose(page, page.FormatList(), ids::Format, 1);
    const int16_t dayChoice = settings.calendarFormat;
    ASSERT_EQ(dayChoice, TimeScaleFormatCode(1, 2));
    Choose(page, page.IntervalList(), ids::Interval, 3);
    // Months gets position 0 on purpose. It differs from the position 1 chosen for Days, so a page
    // that merely kept the last position would fail the final check.
    Choose(page, page.FormatList(), ids::Format, 0);
    EXPECT_EQ(settings.calendarScale, dist_scales::Month);
    Choose(page, page.IntervalList(), ids::Interval, 1);
    EXPECT_EQ(settings.calendarFormat, dayChoice);
    EXPECT_EQ(page.FormatList().GetSelection(), 1);
}

TEST_F(DistContentsPageTest, AllSixRowsOffStoreEffortUnitsAlone)
{
    ShowRows({{1, true}, {2, true}, {3, false}});
    DistContentsPage& page = Open();
    for (const uint16_t id :
         {ids::EffortUnits, ids::EffortCost, ids::BaselineUnits, ids::BaselineCost, ids::WorkPerformed, ids::Bcwp})
        SetBox(page, id, false);
    // Drops the codes received so far, so the change code looked for below can only come from OK.
    root.codes.clear();
    Press(win::IDOK);
    const DistributionSettings& settings = GetDistributionSettings();
    EXPECT_EQ(settings.shownRowCount, 1);
    EXPECT_TRUE(settings.ShowsRow(1, true));
    EXPECT_FALSE(settings.ShowsRow(2, true));
    EXPECT_EQ(general.preferencesSaved, 0);
    EXPECT_NE(std::find(root.codes.begin(), root.codes.end(), change_codes::kDistributionSettingsChanged),
              root.codes.end());
}

TEST_F(DistContentsPageTest, WorkPerformedOffDisablesThePercentChoiceAndKeepsIt)
{
    ShowRows({{1, true}, {3, true}});
    GetDistributionSettings().bcwpAsPercent = 1;
    DistContentsPage& page = Open();
    EXPECT_TRUE(page.PerformedAsList().isEnabled());
    EXPECT_EQ(page.PerformedAsList().GetSelection(), 1);
    SetBox(page, ids::WorkPerformed, false);
    // Only the list is disabled; its value of 1 must still be there after OK, although the row it
    // belongs to is no longer shown.
    EXPECT_FALSE(page.PerformedAsList().isEnabled());
    Press(win::IDOK);
    EXPECT_EQ(GetDistributionSettings().bcwpAsPercent, 1);
    EXPECT_FALSE(GetDistributionSettings().ShowsRow(3, true));
}

}  // namespace
}  // namespace disttest
