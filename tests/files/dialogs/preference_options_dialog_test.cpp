// The Preference Options dialog: every category chosen when all are, the categories clicked
// taken in list order on OK, the company password typed twice, and Cancel changing nothing.
#include "file_dialog_world.h"

#include "files/dialogs/password_dialogs.h"
#include "files/dialogs/preference_options_dialog.h"
#include "platform/user/controls.h"

namespace {

using namespace filedialogtest;
namespace ids = preference_options_ids;

class PreferenceOptionsTest : public FileDialogsTest {
protected:
    static int16_t SelectedCount()
    {
        return int16_t(
            win::SendMessage(win::GetDlgItem(Dialog(), int16_t(ids::Categories)), win::LB_GETSELCOUNT, 0, 0));
    }
    // Works out the click from the row height, past a one-unit border: with rows 16 high, entry 1
    // is clicked 1 + 16 + 8 = 25 below the top of the list. This holds only while the list is
    // scrolled to its top.
    static void ClickEntry(int16_t index)
    {
        const win::HWND list = win::GetDlgItem(Dialog(), int16_t(ids::Categories));
        const int16_t height = int16_t(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
        win::RECT rect;
        win::GetWindowRect(list, &rect);
        inject::Click(int16_t(rect.left + 10), int16_t(rect.top + 1 + index * height + height / 2));
    }
    // The sections and the count go in as the choice to show and come back as the choice made. A
    // null password means that the dialog has no password field.
    int16_t RunDialog(UserScript& script, uint16_t* sections, int16_t& count, String* password)
    {
        return Run(script, [&] {
            PreferenceOptionsDialog dialog(frame.get(), nullptr, sections, count, password);
            return dialog.Show();
        });
    }
};

TEST_F(PreferenceOptionsTest, AllCategoriesStartChosenAndOkKeepsTheOnesClicked)
{
    uint16_t sections[28] = {};
    // A count of -1 stands for all categories, so the array needs no filling beforehand, only room
    // for all 28.
    int16_t count = -1;
    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(SelectedCount(), 28);
            EXPECT_FALSE(Shown(ids::PasswordField)) << "the user's preferences have no password";
            SaveScreen("preference_options_dialog.png");
            // The plain click drops the other 27 and keeps entry 1. Shift+Down then extends the
            // choice to entry 2, which makes two.
            ClickEntry(1);
            inject::PressKey(win::VK_DOWN, win::VK_SHIFT);
        })
        .Then([&] {
            EXPECT_EQ(SelectedCount(), 2);
            ClickControl(win::IDOK);
        });
    EXPECT_EQ(RunDialog(script, sections, count, nullptr), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sections[0], 2360);
    EXPECT_EQ(sections[1], 2365);

    // Opened again with that choice; Cancel keeps it.
    UserScript again;
    again.Then([&] {
        EXPECT_EQ(SelectedCount(), 2);
        // Changes the choice on the screen, so that Cancel has something to throw away.
        ClickEntry(0);
        ClickControl(win::IDCANCEL);
    });
    EXPECT_EQ(RunDialog(again, sections, count, nullptr), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sections[0], 2360);
}

TEST_F(PreferenceOptionsTest, TheCompanyPasswordIsTakenOnceTypedTwice)
{
    uint16_t sections[28] = {};
    int16_t count = -1;
    String password;
    UserScript script;
    script
        .Then([&] {
            EXPECT_TRUE(Shown(ids::PasswordField));
            ClickControl(ids::PasswordField);
            inject::TypeText("Boss");
            // OK with a new password doesn't close the dialog straight away: the password is asked
            // for again first, which is what the next step answers.
            ClickControl(win::IDOK);
        })
        .Then([&] {
            ClickControl(password_dialog_ids::ReenterField);
            inject::TypeText("Boss");
            inject::PressKey(win::VK_RETURN);
        });
    EXPECT_EQ(RunDialog(script, sections, count, &password), 1);
    EXPECT_STREQ(password.Text(), "Boss");
    // The count went in as -1 and comes back as the actual number, since no category was
    // deselected.
    EXPECT_EQ(count, 28);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
