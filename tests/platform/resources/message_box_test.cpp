/*
 * Tests who answers a message box: a hook if one is set, else a presenter, else the default button
 * of the box's style. Hook and presenter are global settings, so the tests put back what they
 * replace. RecordingHook keeps the boxes as a list of Asked records and gives a fixed answer,
 * which lets the tests check what MessageBox, and the MessBox and InfoBox classes on top of it,
 * pass along.
 */
#include "platform/user/message_box.h"

#include "platform/classlib/mess_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Asked {
    win::HWND owner;
    // Text and caption are copied, since the hook gets bare pointers that need not outlive the
    // call.
    std::string text;
    std::string caption;
    win::UINT style;
};

// Installs a hook that records every box and gives a fixed answer; removes it afterwards.
class RecordingHook {
public:
    explicit RecordingHook(int16_t answer)
    {
        // The hook holds this, so the object must stay where it is until its destructor has
        // removed the hook.
        previous_ = win::SetMessageBoxHook(
            [this, answer](win::HWND owner, const char* text, const char* caption, win::UINT style) {
                asked.push_back({owner, text, caption, style});
                return answer;
            });
    }
    // Puts back the earlier hook, so nested objects have to end in reverse order.
    ~RecordingHook() { win::SetMessageBoxHook(previous_); }

    std::vector<Asked> asked;

private:
    win::MessageBoxHook previous_;
};

TEST(MessageBox, HookRecordsWhatWasAskedAndGivesTheAnswer)
{
    RecordingHook hook(win::IDNO);
    const win::UINT style = win::MB_YESNOCANCEL | win::MB_ICONQUESTION | win::MB_DEFBUTTON2;
    EXPECT_EQ(win::IDNO, win::MessageBox(7, "Save changes?", "Corvelle 6", style));
    ASSERT_EQ(1u, hook.asked.size());
    EXPECT_EQ(7, hook.asked[0].owner);
    EXPECT_EQ("Save changes?", hook.asked[0].text);
    EXPECT_EQ("Corvelle 6", hook.asked[0].caption);
    EXPECT_EQ(style, hook.asked[0].style);
}

TEST(MessageBox, NullTextAndCaptionReachTheHookAsWindowsShowsThem)
{
    RecordingHook hook(win::IDOK);
    win::MessageBox(0, nullptr, nullptr, win::MB_OK);
    ASSERT_EQ(1u, hook.asked.size());
    // Asked builds a std::string from the pointer, so a null must have been replaced before the
    // hook runs.
    EXPECT_EQ("", hook.asked[0].text);
    EXPECT_EQ("Error", hook.asked[0].caption);
}

TEST(MessageBox, SettingAHookReturnsThePreviousOne)
{
    win::MessageBoxHook first = [](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDRETRY); };
    const win::MessageBoxHook before = win::SetMessageBoxHook(first);
    // Holds only if no earlier test left a hook behind.
    EXPECT_FALSE(before);
    // An empty hook removes the current one and hands it back; calling it below shows that it is
    // the one set above.
    const win::MessageBoxHook returned = win::SetMessageBoxHook({});
    ASSERT_TRUE(returned);
    EXPECT_EQ(win::IDRETRY, returned(0, "", "", 0));
    // With the hook removed, the headless answer applies again.
    EXPECT_EQ(win::IDOK, win::MessageBox(0, "t", "c", win::MB_OK));
}

TEST(MessageBox, WithoutHookTheDefaultButtonAnswers)
{
    struct Case {
        win::UINT style;
        int16_t answer;
    };
    // The low four bits choose the buttons and the MB_DEFBUTTON bits choose one of them by
    // position; icon and modality bits leave the answer alone. So MB_YESNOCANCEL with
    // MB_DEFBUTTON3 gives the third of Yes, No and Cancel: IDCANCEL.
    const Case cases[] = {
        {win::MB_OK, win::IDOK},
        {win::MB_OKCANCEL, win::IDOK},
        {win::MB_OKCANCEL | win::MB_DEFBUTTON2, win::IDCANCEL},
        {win::MB_ABORTRETRYIGNORE, win::IDABORT},
        {win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2, win::IDRETRY},
        {win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON3, win::IDIGNORE},
        {win::MB_YESNOCANCEL | win::MB_DEFBUTTON3 | win::MB_ICONQUESTION, win::IDCANCEL},
        {win::MB_YESNO | win::MB_ICONSTOP, win::IDYES},
        {win::MB_YESNO | win::MB_DEFBUTTON2 | win::MB_SYSTEMMODAL, win::IDNO},
        {win::MB_RETRYCANCEL | win::MB_TASKMODAL, win::IDRETRY},
        // A default button that the box does not have falls back to the first.
        {win::MB_OK | win::MB_DEFBUTTON3, win::IDOK},
        {win::MB_YESNO | win::MB_DEFBUTTON3, win::IDYES},
        // No such set of buttons.
        {0x0006, 0},
        {0x000F | win::MB_ICONEXCLAMATION, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, win::MessageBox(0, "text", "caption", c.style)) << "style 0x" << std::hex << c.style;
}

TEST(MessageBox, ButtonsOfEachStyleInOrder)
{
    using Buttons = std::vector<int16_t>;
    EXPECT_EQ(Buttons({win::IDOK}), win::MessageBoxButtons(win::MB_OK | win::MB_ICONASTERISK));
    EXPECT_EQ(Buttons({win::IDABORT, win::IDRETRY, win::IDIGNORE}), win::MessageBoxButtons(win::MB_ABORTRETRYIGNORE));
    EXPECT_EQ(Buttons({win::IDYES, win::IDNO, win::IDCANCEL}), win::MessageBoxButtons(win::MB_YESNOCANCEL));
    EXPECT_EQ(Buttons({win::IDRETRY, win::IDCANCEL}), win::MessageBoxButtons(win::MB_RETRYCANCEL));
    // An unknown set of buttons gives an empty list, which agrees with the answer 0 for such
    // styles above.
    EXPECT_TRUE(win::MessageBoxButtons(0x0007).empty());
}

class FixedPresenter : public win::MessageBoxPresenter {
public:
    int16_t Present(win::HWND, const char* text, const char*, win::UINT) override
    {
        // Kept so that a test can see whether the presenter was used.
        shown = text;
        return win::IDCANCEL;
    }
    std::string shown;
};

TEST(MessageBox, PresenterShowsTheBoxWhenNoHookAnswers)
{
    FixedPresenter presenter;
    // The presenter is a local object, so its address has to be taken out again before the test
    // ends.
    win::MessageBoxPresenter* previous = win::SetMessageBoxPresenter(&presenter);
    EXPECT_EQ(win::IDCANCEL, win::MessageBox(0, "shown", "c", win::MB_OKCANCEL));
    EXPECT_EQ("shown", presenter.shown);
    {
        RecordingHook hook(win::IDOK);
        // The hook answers first: IDOK comes back and not the presenter's IDCANCEL, and shown
        // keeps its old text.
        EXPECT_EQ(win::IDOK, win::MessageBox(0, "hooked", "c", win::MB_OKCANCEL));
        EXPECT_EQ("shown", presenter.shown);
    }
    // Puts the earlier presenter back and checks that the hook did not displace this one.
    EXPECT_EQ(&presenter, win::SetMessageBoxPresenter(previous));
}

TEST(MessBoxClass, ShowsThroughMessageBoxAndKeepsTheAnswer)
{
    RecordingHook hook(win::IDRETRY);
    MessBox box(3, "Disk full", "Corvelle 6", win::MB_RETRYCANCEL | win::MB_ICONEXCLAMATION);
    // The answer is 0 until Show has run.
    EXPECT_EQ(0, box.Answer());
    EXPECT_EQ(win::IDRETRY, box.Show());
    EXPECT_EQ(win::IDRETRY, box.Answer());
    ASSERT_EQ(1u, hook.asked.size());
    EXPECT_EQ("Disk full", hook.asked[0].text);
    EXPECT_EQ(win::MB_RETRYCANCEL | win::MB_ICONEXCLAMATION, hook.asked[0].style);
}

TEST(MessBoxClass, InfoBoxIsAnOkBoxWithTheInformationIcon)
{
    RecordingHook hook(win::IDOK);
    InfoBox box(0, "Done.", "Corvelle 6");
    EXPECT_EQ(win::IDOK, box.Show());
    ASSERT_EQ(1u, hook.asked.size());
    // The constructor is given no style, so both the button set and the icon come from InfoBox
    // itself.
    EXPECT_EQ(win::MB_OK | win::MB_ICONINFORMATION, hook.asked[0].style);
}

}  // namespace
