// The password dialogs, the company password check and the Merge? question on the headless
// screen, operated as a user would: what is typed and taken (its first 9 characters), the
// confirmation typed again, and the answers the file loads receive through their questions.
#include "file_dialog_world.h"

#include "core/res_message.h"

#include "files/all_settings.h"
#include "files/dialogs/merge_dialog.h"
#include "files/dialogs/password_dialogs.h"
#include "files/services/files_services.h"
#include "resource/resource_table.h"

namespace {

using namespace filedialogtest;
namespace ids = password_dialog_ids;

class PasswordDialogsTest : public FileDialogsTest {
protected:
    // Selects the whole field with Home and Shift+End, so the typed text replaces whatever was
    // there.
    static void TypeInto(uint16_t id, const std::string& text)
    {
        ClickControl(id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    static std::string Caption()
    {
        char text[100] = {};
        win::GetWindowText(Dialog(), text, int16_t(sizeof text));
        return text;
    }
};

TEST_F(PasswordDialogsTest, ThePromptNamesTheFileAndTakesTheFirstNineCharactersTyped)
{
    UserScript script;
    script.Then([&] {
        // The path given is C:\PLANS\SITE.KWP, but only the file name appears in the caption.
        EXPECT_EQ(Caption(), "Password for: SITE.KWP");
        TypeInto(ids::PromptField, "Twelve-chars");
        SaveScreen("password_prompt.png");
        inject::PressKey(win::VK_RETURN);
    });
    String typed;
    EXPECT_TRUE(Run(script, [&] { return AskPassword(frame.get(), "C:\\PLANS\\SITE.KWP", typed); }));
    // Twelve characters were typed and the first nine, "Twelve-ch", are taken without any message
    // about the rest.
    EXPECT_STREQ(typed.Text(), "Twelve-ch");

    UserScript cancel;
    cancel.Then([&] {
        TypeInto(ids::PromptField, "secret");
        inject::PressKey(win::VK_ESCAPE);
    });
    String none;
    EXPECT_FALSE(Run(cancel, [&] { return AskPassword(frame.get(), "SITE.KWP", none); }));
    EXPECT_TRUE(boxes.empty()) << "what was typed is shown nowhere";
}

TEST_F(PasswordDialogsTest, TheLoadsAskThroughTheFilesSeam)
{
    // Checked first, because the call below goes through this service and not straight to
    // AskPassword.
    ASSERT_TRUE(Provided(GetFilesServices(), &FilesServices::askPassword));
    UserScript script;
    script.Then([&] {
        TypeInto(ids::PromptField, "opensesame");
        ClickControl(win::IDOK);
    });
    // Room for ten characters and the terminator, so all of "opensesame" would fit. That only nine
    // come back shows the limit is the password's and not the buffer's.
    char text[11] = {};
    EXPECT_TRUE(Run(script, [&] { return GetFilesServices().askPassword("A.KWP", text, int16_t(sizeof text)); }));
    EXPECT_STREQ(text, "opensesam");
}

TEST_F(PasswordDialogsTest, APasswordIsConfirmedOnlyWhenTypedAgainExactly)
{
    const struct {
        const char* again;
        // The comparison is exact: a difference in case fails, and so does an empty answer.
        bool confirmed;
    } cases[] = {{"Mine", true}, {"MINE", false}, {"", false}};
    for (const auto& c : cases) {
        // The messages pile up in the fixture, so they are cleared to let each case count its own.
        boxes.clear();
        UserScript script;
        script.Then([&] {
            TypeInto(ids::ReenterField, c.again);
            inject::PressKey(win::VK_RETURN);
        });
        EXPECT_EQ(Run(script, [&] { return ConfirmPassword(frame.get(), nullptr, "Mine"); }), c.confirmed) << c.again;
        EXPECT_EQ(boxes.size(), c.confirmed ? 0u : 1u);
        if (!c.confirmed) {
            EXPECT_EQ(boxes[0], "The two passwords do not match.  Please try again.");
        }
    }
}

TEST_F(PasswordDialogsTest, AConfirmedPasswordStaysSetEvenWhenFilePasswordsIsCancelled)
{
    // The dialog works on these two strings directly. A confirmed password is written at once,
    // which is why the later Cancel doesn't bring "old" back.
    String readWrite("old");
    String readOnly;
    UserScript script;
    script
        .Then([&] {
            EXPECT_EQ(TextOf(ids::ReadWriteField), "old");
            TypeInto(ids::ReadWriteField, "newer-password");
            SaveScreen("file_passwords_dialog.png");
            ClickControl(ids::ReadOnlyField);  // leaving the field asks for it again
        })
        .Then([&] {
            // The field kept only the first nine characters of "newer-password", so typing
            // "newer-pas" confirms it.
            TypeInto(ids::ReenterField, "newer-pas");
            inject::PressKey(win::VK_RETURN);
        })
        .Then([&] {
            TypeInto(ids::ReadOnlyField, "viewer");
            // Leaving the read-only field asks for its password again too, just as leaving the
            // other field did.
            ClickControl(ids::ReadWriteField);
        })
        .Then([&] {
            TypeInto(ids::ReenterField, "VIEWER");  // not the same: refused
            inject::PressKey(win::VK_RETURN);
        })
        .Then([&] {
            EXPECT_EQ(TextOf(ids::ReadOnlyField), "") << "a refused password is emptied";
            ClickControl(win::IDCANCEL);
        });
    Run(script, [&] {
        FilePasswordsDialog dialog(frame.get(), nullptr, readWrite, readOnly);
        return dialog.Show();
    });
    // The first password was confirmed before Cancel and stays. The second was refused, so it is
    // still empty, and that refusal is the only message.
    EXPECT_STREQ(readWrite.Text(), "newer-pas");
    EXPECT_STREQ(readOnly.Text(), "");
    EXPECT_EQ(boxes, (std::vector<std::string>{"The two passwords do not match.  Please try again."}));
}

TEST_F(PasswordDialogsTest, TheCompanyFileAsksForItsPasswordBeforeItIsOverwritten)
{
    const std::string path = temp / "ACME.PRF";
    String password("Acme");
    ASSERT_TRUE(WriteAllSettings(path.c_str(), nullptr, -1, false, &password));
    const struct {
        const char* typed;  // null: Cancel
        bool allowed;
        std::size_t boxes;
    } cases[] = {{"acme", true, 0}, {"wrong", false, 1}, {nullptr, false, 0}};
    for (const auto& c : cases) {
        boxes.clear();
        UserScript script;
        script.Then([&] {
            if (c.typed) {
                TypeInto(ids::PromptField, c.typed);
                inject::PressKey(win::VK_RETURN);
            } else {
                inject::PressKey(win::VK_ESCAPE);
            }
        });
        EXPECT_EQ(Run(script, [&] { return CheckCompanyPassword(frame.get(), path.c_str()); }), c.allowed);
        EXPECT_EQ(boxes.size(), c.boxes);
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{}));
    // Without a password, or without a file, nothing is asked.
    ASSERT_TRUE(WriteAllSettings(path.c_str(), nullptr, -1, false, nullptr));
    // No script stands ready for these two calls, because no dialog should appear: both must
    // return true at once.
    EXPECT_TRUE(CheckCompanyPassword(frame.get(), path.c_str()));
    EXPECT_TRUE(CheckCompanyPassword(frame.get(), (temp / "NONE.PRF").c_str()));
}

// ---- Merge? ----

class MergeQuestionTest : public PasswordDialogsTest {
protected:
    // The merge question is asked without naming a table, so the fixture's table has to be the
    // global one for it to look at.
    void SetUp() override
    {
        PasswordDialogsTest::SetUp();
        ResourceTable::SetGlobal(&table);
    }
    void TearDown() override
    {
        // Cleared because the table is a member of the fixture and would leave the global pointer
        // dangling once the test object is gone.
        ResourceTable::SetGlobal(nullptr);
        PasswordDialogsTest::TearDown();
    }
    ResourceTable table;
};

TEST_F(MergeQuestionTest, AnUntouchedTableIsReplacedWithoutAQuestion)
{
    // A table that is saved and has no file name yet holds nothing to lose, and that is the state
    // in which no question is needed.
    ASSERT_TRUE(table.IsSaved());
    ASSERT_TRUE(table.NeedsSaveAs());
    EXPECT_EQ(GetFilesServices().askMergeOrReplace("CREW.KWT", true, 1), MergeAnswer::Replace);
}

TEST_F(MergeQuestionTest, ABatchPlayedWithMessagesOffMergesWithoutTheQuestion)
{
    // Giving the table a file name takes it out of the untouched state, so Merge here comes from
    // the messages being off.
    table.SetFileName("C:\\OLD.KWT");
    SetMessagesSuppressed(true);
    const int16_t answer = GetFilesServices().askMergeOrReplace("CREW.KWT", true, 1);
    // Switched back on before the check, as the setting isn't part of the fixture and would carry
    // over into later tests.
    SetMessagesSuppressed(false);
    EXPECT_EQ(answer, MergeAnswer::Merge);
}

TEST_F(MergeQuestionTest, TheQuestionNamesTheFileAndAnswersAsClicked)
{
    table.SetFileName("C:\\OLD.KWT");
    const struct {
        const char* what;
        bool mayReplace;
        uint16_t button;
        int16_t answer;
    } cases[] = {
        {"Merge", true, merge_dialog_ids::MergeButton, MergeAnswer::Merge},
        {"Replace", true, merge_dialog_ids::ReplaceButton, MergeAnswer::Replace},
        {"Cancel", true, win::IDCANCEL, MergeAnswer::Cancel},
        {"Replace not allowed", false, merge_dialog_ids::ReplaceButton, MergeAnswer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserScript script;
        script.Then([&] {
            EXPECT_EQ(TextOf(merge_dialog_ids::Question), "Please specify how you wish to open \"CREW.KWT\":");
            EXPECT_EQ(win::IsWindowEnabled(win::GetDlgItem(Dialog(), int16_t(merge_dialog_ids::ReplaceButton))) != 0,
                      c.mayReplace);
            if (c.mayReplace && c.button == merge_dialog_ids::MergeButton)
                SaveScreen("merge_question.png");
            ClickControl(c.button);
            // Clicking the disabled Replace button leaves the dialog open, so this case needs a
            // real Cancel to end.
            if (!c.mayReplace)
                ClickControl(win::IDCANCEL);  // the disabled button did nothing
        });
        EXPECT_EQ(Run(script, [&] { return GetFilesServices().askMergeOrReplace("CREW.KWT", c.mayReplace, 1); }),
                  c.answer);
    }
}

TEST_F(MergeQuestionTest, ReplacingAChangedTableAsksFirstWhetherToSaveIt)
{
    table.SetFileName("C:\\OLD.KWT");
    // An unsaved table makes Replace ask a second question. In the test above the table had only
    // been given a name, and Replace was accepted at once.
    table.SetSaved(false);
    const struct {
        uint16_t button;
        // The third button discards the changes and goes on with Replace. Cancel in this second
        // dialog calls off the whole operation and doesn't return to the first question.
        int16_t answer;
    } cases[] = {{save_changes_ids::ThirdButton, MergeAnswer::Replace},
                 {save_changes_ids::CancelButton, MergeAnswer::Cancel}};
    for (const auto& c : cases) {
        UserScript script;
        // Replace closes the first step and brings up the save question, so the next step already
        // reads its text from that second dialog.
        script.Then([&] { ClickControl(merge_dialog_ids::ReplaceButton); }).Then([&] {
            EXPECT_EQ(TextOf(save_changes_ids::Message),
                      "Your current file has not been saved.  Would you like to save it before replacing it, or "
                      "would you prefer to discard the changes?");
            ClickControl(c.button);
        });
        EXPECT_EQ(Run(script, [&] { return GetFilesServices().askMergeOrReplace("CREW.KWT", true, 1); }), c.answer);
    }
}

}  // namespace
