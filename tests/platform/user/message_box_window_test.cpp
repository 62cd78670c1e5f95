// Message boxes on the screen, answered through injected input.
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/message_box_window.h"
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;
namespace inject = win::user::inject;

// These tests call the blocking MessageBox with a real on-screen presenter installed, and compare
// the button it returns. Since the call does not come back until the box is answered, the input
// has to be queued beforehand or injected from a hook that the box's own loop triggers through a
// posted WM_USER. The fixture sets up an owner frame with a focused child, and puts the earlier
// presenter back when a test ends.
class MessageBoxWindowTest : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        previous_ = SetMessageBoxPresenter(&presenter_);
        frame_ = MakeFrame("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
        field_ = MakeChild(frame_, 1, 10, 10, 100, 20);
        user::PumpUntilIdle();
        // Gives the focus a known place, so that a test can check that it returns there after the
        // box closes.
        SetFocus(field_);
    }
    void TearDown() override
    {
        // The installed presenter is a member of this fixture, so it has to be withdrawn before
        // the fixture is destroyed or a dangling pointer would stay behind.
        SetMessageBoxPresenter(previous_);
        WindowSystemTest::TearDown();
    }

    user::MessageBoxWindow presenter_;
    MessageBoxPresenter* previous_ = nullptr;
    HWND frame_ = 0;
    HWND field_ = 0;
};

TEST_F(MessageBoxWindowTest, KeysChooseTheButtons)
{
    // The keys are pressed first and the typed letter follows. A letter of 0 means that none is
    // typed.
    struct Case {
        const char* name;
        UINT style;
        std::vector<uint16_t> keys;
        char typed;
        int16_t expected;
    };
    // With three buttons and the third as default, Tab wraps from Cancel to Yes and Enter takes
    // it. With OK and Cancel, Left wraps from OK to Cancel. In the last case Escape is ignored,
    // the input runs out and the default, No, answers.
    const Case cases[] = {
        {"Enter takes the default", MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, 0, IDNO},
        {"Tab moves on, wrapping", MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_TAB, VK_RETURN}, 0, IDYES},
        {"Left moves back", MB_OKCANCEL, {VK_LEFT, VK_SPACE}, 0, IDCANCEL},
        {"Escape is Cancel", MB_RETRYCANCEL, {VK_ESCAPE}, 0, IDCANCEL},
        {"Escape in an OK box is OK", MB_OK, {VK_ESCAPE}, 0, IDOK},
        {"the underlined letter", MB_ABORTRETRYIGNORE, {}, 'i', IDIGNORE},
        {"Escape without Cancel does nothing", MB_YESNO | MB_DEFBUTTON2, {VK_ESCAPE}, 0, IDNO},
    };
    for (const Case& c : cases) {
        // Nothing is pumped here, so the keys stay queued until the box's own loop reads them.
        for (uint16_t key : c.keys)
            inject::PressKey(key);
        if (c.typed)
            inject::TypeText(std::string(1, c.typed));
        EXPECT_EQ(MessageBox(frame_, "Save changes?", "Corvelle 6", c.style), c.expected) << c.name;
        EXPECT_EQ(FindWindow("MessageBoxWindow", nullptr), 0) << c.name;  // gone again
    }
}

TEST_F(MessageBoxWindowTest, ClickOnAButtonAnswersAndTheOwnerIsDisabledMeanwhile)
{
    bool ownerDisabled = false;
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == frame_ && m == WM_USER) {
            // Runs inside the box's loop: click its Cancel button.
            const HWND box = FindWindow("MessageBoxWindow", "Question");
            // Has to be read while the box is up, because the owner is enabled again by the time
            // MessageBox returns.
            ownerDisabled = !IsWindowEnabled(frame_);
            const HWND cancel = GetDlgItem(box, IDCANCEL);
            POINT p{10, 10};
            ClientToScreen(cancel, &p);
            inject::Click(p.x, p.y);
        }
        return std::nullopt;
    };
    // Posted and not sent: a sent message would run the hook at once, before there is a box to
    // find.
    PostMessage(frame_, WM_USER, 0, 0);
    EXPECT_EQ(MessageBox(frame_, "Really?", "Question", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_EQ(GetFocus(), field_);  // the focus is given back
}

TEST_F(MessageBoxWindowTest, WithNoInputLeftHeadlessTheDefaultButtonAnswers)
{
    // Nothing is queued, so the box answers with its default button instead of waiting for ever.
    EXPECT_EQ(MessageBox(frame_, "Overwrite?", "Corvelle 6", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // The low four bits of the style choose the set of buttons. 0xF is not such a set, so the call
    // fails with 0.
    EXPECT_EQ(MessageBox(frame_, "Bad style", "Corvelle 6", 0x000F), 0);
}

TEST_F(MessageBoxWindowTest, TheBoxIsDrawnCentredWithItsCaption)
{
    // The pixels are copied out inside the hook, since the box is gone when MessageBox returns.
    uint32_t caption = 0;
    uint32_t body = 0;
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == frame_ && m == WM_USER) {
            // Painting ranks behind posted messages, so the box may not be drawn yet when this one
            // is handled.
            user::PaintAll();
            const HWND box = FindWindow("MessageBoxWindow", nullptr);
            RECT r;
            GetWindowRect(box, &r);
            caption = user::CurrentScreen().PixelAt(int16_t((r.left + r.right) / 2), int16_t(r.top + 6));
            POINT inside{2, 2};
            ClientToScreen(box, &inside);
            body = user::CurrentScreen().PixelAt(inside.x, inside.y);
            // The box is centred on the screen and not on its owner, whose middle is at x 300. The
            // tolerance of 1 allows for halving an odd sum.
            EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
            // Ends the box's loop by pressing its only button.
            inject::PressKey(VK_RETURN);
        }
        return std::nullopt;
    };
    PostMessage(frame_, WM_USER, 0, 0);
    EXPECT_EQ(MessageBox(frame_, "The project has been changed.", "Corvelle 6", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(caption, 0x000080u);  // the active caption
    EXPECT_EQ(body, 0xFFFFFFu);
}

}  // namespace
}  // namespace usertest
