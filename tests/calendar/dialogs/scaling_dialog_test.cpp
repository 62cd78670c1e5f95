// The Scaling dialog operated as a user would: lengths typed and checked when the focus
// leaves them, the spin scroll bars, OK storing changed lengths into the global preferences
// and telling the views, and Cancel.
#include "calendar/dialogs/scaling_dialog.h"

#include "calendar/dialogs/calendar_dialog_ids.h"
#include "tests/calendar/dialogs/dialog_test_support.h"

namespace caldialogtest {
namespace {

namespace ids = calendar_dialog_ids;

// Drives the Scaling dialog with injected mouse and keyboard input and compares its lengths, held
// in minutes, with the field texts, the message boxes and the global preferences. A test calls
// Open, queues steps with script.Then and hands the script to Run, which starts it and then shows
// the dialog. Input is mostly injected in one step and its outcome read in the next. The index n
// ties the arrays to the dialog's Field(n), Spin(n) and Length(n): 0 is the day, 1 the week, 2 the
// month.
const uint16_t kFields[3] = {ids::DayLengthField, ids::WeekLengthField, ids::MonthLengthField};
const uint16_t kSpins[3] = {ids::DayLengthSpin, ids::WeekLengthSpin, ids::MonthLengthSpin};

class ScalingDialogTest : public CalendarDialogTest {
protected:
    void TearDown() override
    {
        // The dialog was built on the raw pointer of frame, so it goes before the base fixture
        // tears down.
        dialog.reset();
        CalendarDialogTest::TearDown();
    }
    ScalingDialog& Open()
    {
        // When a test opens several dialogs in turn, the new one is constructed before the
        // assignment destroys the previous one.
        dialog = std::make_unique<ScalingDialog>(frame.get(), nullptr);
        return *dialog;
    }
    int16_t Run(UserScript& script)
    {
        // The script must be started first, because Show returns only with the dialog's result and
        // the steps run while it is open.
        script.Start();
        const int16_t result = dialog->Show();
        // A dialog that closes early would skip the remaining checks without a failure, so
        // leftover steps are reported here.
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }
    // The spin's arrows: right adds an hour, left takes one away.
    void Spin(int16_t n, bool up)
    {
        win::RECT rect;
        win::GetWindowRect(dialog->ControlHandle(kSpins[n]), &rect);
        // Clicks 3 pixels inside the chosen end at half height. A spin spanning x 100 to 130 is
        // clicked at 127 for up and at 103 for down.
        inject::Click(int16_t(up ? rect.right - 3 : rect.left + 3), int16_t((rect.top + rect.bottom) / 2));
    }

    std::unique_ptr<ScalingDialog> dialog;
};

TEST_F(ScalingDialogTest, OpensWithThePreferencesLengthsInHours)
{
    // Set before Open so that the dialog starts from it: 450 / 60 gives the 7.5h expected below.
    preferences.workPerDay = 450;
    Open();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(dialog->Field(0).GetText(), "7.5h");
        EXPECT_EQ(dialog->Field(1).GetText(), "40h");
        EXPECT_EQ(dialog->Field(2).GetText(), "168h");
        for (int16_t n = 0; n < 3; ++n) {
            int16_t low = -1;
            int16_t high = -1;
            dialog->Spin(n).GetRange(&low, &high);
            // The range 0 to 2 with the position at 1 leaves one step free in either direction.
            // The position does not carry the length itself.
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, 2);
            EXPECT_EQ(dialog->Spin(n).GetPosition(), 1);
        }
        SaveScreen("scaling_dialog.png");
        inject::PressKey(win::VK_ESCAPE);
    });
    EXPECT_EQ(Run(script), win::IDCANCEL);
}

struct Entry {
    int16_t field;
    const char* typed;
    // In minutes. For a refused entry this is the length the dialog opened with, such as 480 for
    // the day.
    int32_t length;  // after the focus left the field
    const char* shown;
    const char* message;  // "" when accepted
};

TEST_F(ScalingDialogTest, TypedLengthsAreCheckedWhenTheFocusLeavesThem)
{
    // A field refuses its own unit: d for the day, w for the week, M for the month. Smaller units
    // convert through the preferences, so 5d is 5 * 480 = 2400 and 4w is 4 * 2400 = 9600. The
    // accepted 24h and 744h (31 * 24) and the refused 25h and 169h (7 * 24 + 1) probe the upper
    // limits.
    const Entry cases[] = {
        {0, "9", 540, "9h", ""},  // hours when no unit is given
        {0, "90m", 90, "1.5h", ""},
        {0, "24h", 1440, "24h", ""},
        {0, "25h", 480, "8h", "Enter valid duration in hours."},
        {0, "2d", 480, "8h", "Enter valid duration in hours."},
        {0, "0", 480, "8h", "Enter valid duration in hours."},
        {0, "-4h", 480, "8h", "Enter valid duration in hours."},
        {1, "5d", 2400, "40h", ""},
        {1, "6D", 2880, "48h", ""},
        {1, "1w", 2400, "40h", "Enter valid duration in hours or days."},
        {1, "169h", 2400, "40h", "Enter valid duration in hours or days."},
        {2, "4w", 9600, "160h", ""},
        {2, "744h", 44640, "744h", ""},
        {2, "1M", 10080, "168h", "Enter valid duration in hours, days, or weeks."},
        {2, "abc", 10080, "168h", "Enter valid duration in hours, days, or weeks."},
    };
    for (const Entry& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in field " + std::to_string(c.field));
        // The recorded boxes outlive a dialog, so they are emptied for each case to see only its
        // own message.
        boxes.clear();
        Open();
        UserScript script;
        script.Then([&] {
            TypeIntoControl(*dialog, kFields[c.field], c.typed);
            // Tab to the next length; from the last one back with Shift+Tab.
            if (c.field < 2)
                inject::PressKey(win::VK_TAB);
            else
                inject::PressKey(win::VK_TAB, win::VK_SHIFT);
        });
        script.Then([&] {
            EXPECT_EQ(dialog->Length(c.field), c.length);
            EXPECT_EQ(dialog->Field(c.field).GetText(), c.shown);
            // Holds for refused entries too: the check puts the old length back as text and leaves
            // nothing pending.
            EXPECT_FALSE(dialog->Field(c.field).IsModified());
            if (*c.message)
                EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
            else
                EXPECT_TRUE(boxes.empty());
            inject::PressKey(win::VK_ESCAPE);
        });
        Run(script);
    }
    EXPECT_EQ(preferences.workPerDay, 480);  // all cancelled
}

TEST_F(ScalingDialogTest, TheSpinStepsAnHourWithinTheLimits)
{
    Open();
    UserScript script;
    script.Then([&] { Spin(0, true); });
    script.Then([&] {
        EXPECT_EQ(dialog->Length(0), 540);
        EXPECT_EQ(dialog->Field(0).GetText(), "9h");
        EXPECT_EQ(dialog->Spin(0).GetPosition(), 1);  // back in the middle
        TypeIntoControl(*dialog, kFields[0], "24");
        inject::PressKey(win::VK_TAB);
    });
    // Starts from 1440, where another hour would give 1500, so the length has to stay as it is.
    script.Then([&] { Spin(0, true); });
    script.Then([&] {
        EXPECT_EQ(dialog->Length(0), 1440);  // not above a day
        TypeIntoControl(*dialog, kFields[0], "1");
        inject::PressKey(win::VK_TAB);
    });
    // Starts from 60, where an hour less would give 0, so the length has to stay as it is.
    script.Then([&] { Spin(0, false); });
    script.Then([&] {
        EXPECT_EQ(dialog->Length(0), 60);  // not down to nothing
        EXPECT_EQ(dialog->Field(0).GetText(), "1h");
        // A pending entry is checked first; a refused one does not stop the spin.
        TypeIntoControl(*dialog, kFields[2], "1M");
        // This click on the week's spin comes while the month field still holds the unchecked 1M.
        // The next step expects one message, the month back at 10080 and the week still moved from
        // 2400 to 2340.
        Spin(1, false);
    });
    script.Then([&] {
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Enter valid duration in hours, days, or weeks."}));
        EXPECT_EQ(dialog->Length(2), 10080);
        EXPECT_EQ(dialog->Length(1), 2340);
        EXPECT_EQ(dialog->Field(1).GetText(), "39h");
        EXPECT_TRUE(boxes.size() == 1u);
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(script);
}

TEST_F(ScalingDialogTest, OkWithoutChangesStoresAndBroadcastsNothing)
{
    Open();
    UserScript script;
    script.Then([&] {
        // Goes from 480 to 540 and back, so OK finds the lengths equal to the stored ones although
        // the spin was used.
        Spin(0, true);
        Spin(0, false);
    });
    script.Then([&] { ClickControl(*dialog, win::IDOK); });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(preferences.workPerDay, 480);
    // Only 84 and 21 must be absent, the codes a changed length sends. Other codes in the list do
    // not matter.
    EXPECT_TRUE(std::find(frame->codes.begin(), frame->codes.end(), 84) == frame->codes.end());
    EXPECT_TRUE(std::find(frame->codes.begin(), frame->codes.end(), 21) == frame->codes.end());
}

TEST_F(ScalingDialogTest, OkStoresTheChangedLengthsAndTellsTheTimeAxisThenTheCalendars)
{
    Open();
    UserScript script;
    script.Then([&] {
        TypeIntoControl(*dialog, kFields[0], "7.5");
        // 4.75 * 480 = 2280. Had the 7.5h typed just before already counted as the day, the result
        // would be 2137.5.
        TypeIntoControl(*dialog, kFields[1], "4.75d");  // days of the length in force: 8h
        // No other field is visited after this one, so the stored 9000 shows that OK takes in an
        // entry still being edited.
        TypeIntoControl(*dialog, kFields[2], "150h");
        ClickControl(*dialog, win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(preferences.workPerDay, 450);
    EXPECT_EQ(preferences.workPerWeek, 2280);
    EXPECT_EQ(preferences.workPerMonth, 9000);
    std::vector<int16_t> told;
    // Keeps just the two codes of interest in the order they arrived, since the frame may receive
    // others and the order is part of the check.
    for (int16_t code : frame->codes)
        if (code == 21 || code == 84)
            told.push_back(code);
    EXPECT_EQ(told, (std::vector<int16_t>{84, 21}));
}

TEST_F(ScalingDialogTest, AFailedCheckKeepsTheDialogOpenAndCancelStoresNothing)
{
    Open();
    UserScript script;
    script.Then([&] {
        // This entry is valid and is accepted inside the dialog, yet the preference must still be
        // 480 after Cancel.
        TypeIntoControl(*dialog, kFields[0], "10");
        inject::PressKey(win::VK_TAB);
        TypeIntoControl(*dialog, kFields[1], "3w");
        ClickControl(*dialog, win::IDOK);
    });
    script.Then([&] {
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Enter valid duration in hours or days."}));
        // The refused entry is typed again so that the field has something pending when Cancel is
        // clicked. A check at that point would raise a second box and break the count of 1 below.
        TypeIntoControl(*dialog, kFields[1], "3w");
        ClickControl(*dialog, win::IDCANCEL);  // no check for Cancel
    });
    EXPECT_EQ(Run(script), win::IDCANCEL);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(preferences.workPerDay, 480);
    EXPECT_EQ(preferences.workPerWeek, 2400);
}

}  // namespace
}  // namespace caldialogtest
