// The start-up logo on the fake clock (its minimum time, the bitmap by screen height, the
// messages that keep flowing while it waits), the Welcome dialog's choices, and the About
// dialog laid out around the logo, operated as a user would on the headless screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/system_wrappers.h"
#include "core/window_wrappers.h"
#include "frame/about_dialog.h"
#include "frame/services/frame_services.h"
#include "frame/splash_window.h"
#include "frame/welcome_dialog.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

namespace inject = win::user::inject;
using testsupport::UserScript;

// The size in pixels the tests expect of bitmap 687. The splash window tests compare with it
// directly, and the About dialog's sums are worked from it.
constexpr int16_t kLogoWidth = 360;
constexpr int16_t kLogoHeight = 240;

// The main frame's stand-in, counting the clicks that reach it.
class ClickCountingFrame : public testsupport::RecordingFrame {
public:
    // The press is counted and answered with 0 without calling the base class, so a count of zero
    // means no press was delivered to the frame.
    long MouseButtonDn(const MouseEvt&) override
    {
        ++clicks;
        return 0;
    }
    // Public, so that a test can read the count straight from the fixture's frame.
    int clicks = 0;
};

class StartupDialogsTest : public ::testing::Test {
protected:
    // The frame goes before the window system its window lives in. The window system may already
    // be stopped, as after the test that starts one for each screen height, so it is asked first.
    // Both clocks go back to real time so that no later test inherits a fake one.
    void TearDown() override
    {
        frame.reset();
        // A freshly made FrameServices supplies the default handler, which takes the place of the
        // recorder set in Start.
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        if (win::user::IsWindowSystemStarted())
            win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::dosclock::UseRealTime();
    }
    // The screen, a main-frame stand-in on it, and help topics recorded.
    void Start(int16_t width, int16_t height)
    {
        // The fake clock is in place before the window system and the frame are made, so all the
        // times the tests compare are ticks of one clock.
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(width, height));
        frame = std::make_unique<ClickCountingFrame>();
        // The lambda captures nothing and writes to the static list. That list outlives a single
        // test, so it is emptied below before anything is recorded.
        GetFrameServices().showHelp = [](uint16_t topic) { HelpTopics().push_back(topic); };
        HelpTopics().clear();
        frame->Show();
        win::user::PumpUntilIdle();
    }
    static std::vector<uint16_t>& HelpTopics()
    {
        static std::vector<uint16_t> topics;
        return topics;
    }
    static uint32_t Now() { return win::GetTickCount(); }
    static win::RECT ScreenRectOf(win::HWND window)
    {
        win::RECT rect{};
        win::GetWindowRect(window, &rect);
        return rect;
    }
    // Clicks 4 pixels in from the left edge at half height: a control from (100, 50) to (300, 70)
    // is clicked at (104, 60). The input is injected in screen coordinates, so it goes to whatever
    // window lies at that point.
    static void ClickOn(win::HWND window)
    {
        const win::RECT rect = ScreenRectOf(window);
        inject::Click(int16_t(rect.left + 4), int16_t((rect.top + rect.bottom) / 2));
    }
    static void DoubleClickOn(win::HWND window)
    {
        const win::RECT rect = ScreenRectOf(window);
        inject::DoubleClick(int16_t(rect.left + 4), int16_t((rect.top + rect.bottom) / 2));
    }
    // Only the state 1 counts as checked; a button in the third, greyed state would read as
    // unchecked.
    static bool Checked(win::HWND button) { return win::SendMessage(button, win::BM_GETCHECK, 0, 0) == 1; }

    std::unique_ptr<ClickCountingFrame> frame;
    testsupport::TempDir temp;
};

// ---- The logo ------------------------------------------------------------------------------------

TEST_F(StartupDialogsTest, TheLogoStaysFourSecondsAndGoesAtOnceWhenStartupTookLonger)
{
    Start(1024, 768);
    struct Case {
        uint32_t startupMs;  // the work done while the logo is up
        uint32_t waitedMs;   // what its going still waits
    };
    // The wait is what is left of 4000 ms: 1500 ms of startup leaves 2500, 3999 leaves 1, and from
    // 4000 on nothing is left.
    const Case cases[] = {{0, 4000}, {1500, 2500}, {3999, 1}, {4000, 0}, {9000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startupMs);
        auto logo = std::make_unique<SplashWindow>(frame.get(), true);
        EXPECT_TRUE(logo->isVisible());
        win::clock::AdvanceFakeClock(c.startupMs);
        // Read after the startup work, so the difference taken below holds just the time that
        // destroying the logo takes.
        const uint32_t before = Now();
        // The wait happens in the destructor; reset runs it here, between the two clock readings.
        logo.reset();
        EXPECT_EQ(Now() - before, c.waitedMs);
        EXPECT_TRUE(win::IsWindowEnabled(frame->Handle())) << "the frame is given back enabled";
    }
    // A logo made hidden was never shown: it goes without waiting.
    auto hidden = std::make_unique<SplashWindow>(frame.get(), false);
    EXPECT_FALSE(hidden->isVisible());
    const uint32_t before = Now();
    hidden.reset();
    EXPECT_EQ(Now() - before, 0u);
}

TEST_F(StartupDialogsTest, TheWaitRunsOnTheTickClockNotOnTheCalendarClock)
{
    Start(1024, 768);
    // The calendar clock is set back an hour while the logo waits, and forward a day the next
    // time: the wait is four seconds of ticks either way.
    for (const uint8_t hour : {uint8_t(11), uint8_t(13)}) {
        SCOPED_TRACE(int(hour));
        win::dosclock::UseFixedTime(2026, 3, 10, 12, 0, 0);
        // Static because the timer procedure is a lambda without captures and can't reach a local
        // variable. The initialiser runs once, hence the separate assignment for each round.
        static uint8_t setTo = 0;
        setTo = hour;
        // Fires every 500 ms, so the calendar changes in the middle of the 4000 ms wait. The value
        // 11 puts it at 11:00 on the same day, one hour back; 13 puts it at 13:00 on the next day,
        // 25 hours ahead of the noon set above.
        const win::UINT timer = win::SetTimer(0, 0, 500, [](win::HWND, win::UINT, win::UINT, win::DWORD) {
            win::dosclock::UseFixedTime(2026, 3, setTo == 11 ? 10 : 11, setTo, 0, 0);
        });
        const uint32_t before = Now();
        {
            // The logo lives for this block alone: it is destroyed at once and its destructor
            // waits while the timer runs.
            SplashWindow logo(frame.get(), true);
        }
        win::KillTimer(0, timer);
        EXPECT_EQ(Now() - before, 4000u);
    }
}

TEST_F(StartupDialogsTest, WhileTheLogoWaitsWindowsPaintAndTimersTickButClicksReachNothing)
{
    Start(1024, 768);
    struct Seen {
        win::HWND frame = 0;
        win::HWND logo = 0;
        std::vector<bool> frameEnabled;
        std::vector<bool> logoPainted;
    };
    // The timer procedure can't capture, so what it needs and what it sees go through this static.
    // It is reset on the next line because a static keeps its contents when the test is run again
    // in the same process.
    static Seen seen;
    seen = Seen{};
    auto logo = std::make_unique<SplashWindow>(frame.get(), true);
    seen.frame = frame->Handle();
    seen.logo = logo->Handle();
    // At 900 ms apart, ticks fall at 900, 1800, 2700 and 3600 ms of the 4000 ms wait, which is why
    // four entries are expected in each list below.
    const win::UINT timer = win::SetTimer(0, 0, 900, [](win::HWND, win::UINT, win::UINT, win::DWORD) {
        seen.frameEnabled.push_back(win::IsWindowEnabled(seen.frame) != 0);
        win::RECT pending{};
        // GetUpdateRect answers 0 when nothing is left to paint. The first tick thus checks the
        // first painting, and each later one the repainting after the InvalidateRect of the tick
        // before.
        seen.logoPainted.push_back(win::GetUpdateRect(seen.logo, &pending, win::FALSE) == 0);
        // The user clicks the frame beside the logo, and the logo is uncovered again.
        win::POINT inside{10, 10};
        win::ClientToScreen(seen.frame, &inside);
        inject::Click(int16_t(inside.x), int16_t(inside.y));
        win::InvalidateRect(seen.logo, nullptr, win::TRUE);
    });
    constexpr win::UINT kWork = win::WM_USER + 5;
    // Posted before the wait begins, so it can leave the queue only if the wait itself dispatches
    // messages. The PeekMessage below looks for this one number and must find nothing.
    frame->PostEvent(kWork);
    logo.reset();
    win::KillTimer(0, timer);
    EXPECT_EQ(seen.frameEnabled, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(seen.logoPainted, (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(win::IsWindowEnabled(seen.frame));
    win::MSG msg;
    EXPECT_FALSE(win::PeekMessage(&msg, 0, kWork, kWork, win::PM_NOREMOVE)) << "posted work was done meanwhile";
    // The frame is enabled again by now, so a click merely held back in the queue would reach it
    // here. The count is read after this pump to show that the clicks were dropped and not just
    // delayed.
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->clicks, 0) << "a click made while the logo waited acts on nothing";
}

TEST_F(StartupDialogsTest, TheLogoBitmapIsChosenByTheScreenHeight)
{
    struct Case {
        int16_t height;
        uint16_t bitmap;  // 0: none loads, the window is empty
    };
    // The program holds bitmap 687 only: a screen below 480 lines tries 686 alone.
    const Case cases[] = {{400, 0}, {479, 0}, {480, 687}, {600, 687}, {768, 687}, {1024, 687}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Each height needs a screen of its own, so the window system is started in every round
        // and stopped at its end.
        Start(1280, c.height);
        EXPECT_EQ(GetScreenClass(), ScreenClassForHeight(c.height));
        // Starts as 1, which is neither 0 nor 687, so a load that left the id unwritten would fail
        // the check.
        uint16_t id = 1;
        const Bitmap bitmap = LoadLogoBitmap(GetScreenClass(), &id);
        EXPECT_EQ(id, c.bitmap);
        EXPECT_EQ(bitmap.isValid(), c.bitmap != 0);
        {
            // Made hidden, so it goes without a wait. The block ends it before the frame and the
            // window system are taken down.
            SplashWindow logo(frame.get(), false);
            EXPECT_EQ(logo.BitmapId(), c.bitmap);
            const Dimension size = c.bitmap ? Dimension(kLogoWidth, kLogoHeight) : Dimension(0, 0);
            EXPECT_EQ(logo.Size(), size);
        }
        frame.reset();
        win::user::StopWindowSystem();
    }
}

TEST_F(StartupDialogsTest, TheLogoIsDrawnAtItsSizeInTheMiddleOfTheScreen)
{
    Start(1024, 768);
    SplashWindow logo(frame.get(), true);
    EXPECT_EQ(logo.Size(), Dimension(kLogoWidth, kLogoHeight));
    const win::RECT rect = ScreenRectOf(logo.Handle());
    EXPECT_EQ(rect.right - rect.left, kLogoWidth);
    EXPECT_EQ(rect.bottom - rect.top, kLogoHeight);
    // A 360 by 240 logo centred on 1024 by 768 runs from 332 to 692 across and from 264 to 504
    // down, with its middle at (512, 384). One pixel is allowed for rounding.
    EXPECT_NEAR((rect.left + rect.right) / 2, 512, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, 384, 1);
    testsupport::SaveScreenPicture(temp.Path(), "startup_logo.png");
    // The picture, not the frame: the chart's navy heading and the white sheet under it.
    const auto& screen = win::user::CurrentScreen();
    // The points are offsets from the logo's top left corner. The colour reads as 0xRRGGBB, unlike
    // a COLORREF, in which navy would be 0x800000.
    EXPECT_EQ(screen.PixelAt(rect.left + 100, rect.top + 26), 0x000080u);
    EXPECT_EQ(screen.PixelAt(rect.left + 30, rect.top + 120), 0xFFFFFFu);
}

// ---- The Welcome dialog --------------------------------------------------------------------------

TEST_F(StartupDialogsTest, WelcomeKeepsExactlyOneChoiceSelected)
{
    Start(1024, 768);
    WelcomeDialog dialog(frame.get(), frame.get());
    dialog.OfferLastProject(true);
    const auto choice = [&dialog](uint16_t id) { return dialog.ControlHandle(id); };
    UserScript script;
    // The steps run while Show holds the dialog open. A click is made at the end of one step and
    // its effect checked in the next, once the dialog has had its messages.
    script.Then([&] {
        EXPECT_EQ(dialog.Selected(), welcome_ids::LastProject);
        ClickOn(choice(welcome_ids::CreateNew));
    });
    script.Then([&] {
        EXPECT_FALSE(Checked(choice(welcome_ids::LastProject)));
        EXPECT_FALSE(Checked(choice(welcome_ids::OpenExisting)));
        EXPECT_TRUE(Checked(choice(welcome_ids::CreateNew)));
        ClickOn(choice(welcome_ids::OpenExisting));
    });
    script.Then([&] {
        EXPECT_EQ(dialog.Selected(), welcome_ids::OpenExisting);
        EXPECT_FALSE(Checked(choice(welcome_ids::CreateNew)));
        ClickOn(dialog.ControlHandle(win::IDOK));
    });
    // Started before Show, which returns only when the dialog has ended; the last step's click on
    // OK is what ends it.
    script.Start();
    EXPECT_EQ(dialog.Show(), welcome_ids::OpenExisting);
    EXPECT_TRUE(script.Finished());
}

TEST_F(StartupDialogsTest, WelcomeAnswersTheChoiceTakenOrZero)
{
    Start(1024, 768);
    struct Case {
        const char* name;
        bool lastProject;
        std::function<void(WelcomeDialog&)> act;
        int16_t result;
    };
    // A double-click both selects and accepts. Cancel and Escape answer 0 even though a choice is
    // selected at that moment.
    const Case cases[] = {
        {"OK on the first choice", false, [](WelcomeDialog& d) { ClickOn(d.ControlHandle(win::IDOK)); },
         welcome_ids::OpenExisting},
        {"double-click on Create New Project", false,
         [](WelcomeDialog& d) { DoubleClickOn(d.ControlHandle(welcome_ids::CreateNew)); }, welcome_ids::CreateNew},
        {"double-click on Work on Last Project", true,
         [](WelcomeDialog& d) { DoubleClickOn(d.ControlHandle(welcome_ids::LastProject)); }, welcome_ids::LastProject},
        {"Enter with the last project offered", true, [](WelcomeDialog&) { inject::PressKey(win::VK_RETURN); },
         welcome_ids::LastProject},
        {"Cancel", false, [](WelcomeDialog& d) { ClickOn(d.ControlHandle(win::IDCANCEL)); }, 0},
        {"Escape", true, [](WelcomeDialog&) { inject::PressKey(win::VK_ESCAPE); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so that no selection carries over from the one before.
        WelcomeDialog dialog(frame.get(), frame.get());
        dialog.OfferLastProject(c.lastProject);
        UserScript script;
        script.Then([&] { c.act(dialog); });
        script.Start();
        EXPECT_EQ(dialog.Show(), c.result);
        EXPECT_TRUE(script.Finished());
    }
}

TEST_F(StartupDialogsTest, WithoutALastProjectItsChoiceIsDisabledAndCannotBeTaken)
{
    Start(1024, 768);
    WelcomeDialog dialog(frame.get(), frame.get());
    dialog.OfferLastProject(false);
    // The handle is taken before Show, so the dialog's controls must exist from its construction.
    const win::HWND last = dialog.ControlHandle(welcome_ids::LastProject);
    UserScript script;
    script.Then([&] {
        EXPECT_FALSE(win::IsWindowEnabled(last));
        EXPECT_EQ(dialog.Selected(), welcome_ids::OpenExisting);
        EXPECT_EQ(win::GetFocus(), dialog.ControlHandle(welcome_ids::OpenExisting));
        testsupport::SaveScreenPicture(temp.Path(), "welcome_dialog.png");
        ClickOn(last);
    });
    script.Then([&] {
        EXPECT_EQ(dialog.Selected(), welcome_ids::OpenExisting);
        // A double-click on an enabled choice would end the dialog; the next step checks that this
        // one has left it open.
        DoubleClickOn(last);
    });
    script.Then([&] {
        EXPECT_FALSE(dialog.isEnded());
        // Sent straight to the dialog, so it doesn't depend on the focus and is handled before the
        // step ends. The list checked at the end must hold this one topic.
        win::SendMessage(dialog.Handle(), win::WM_KEYDOWN, win::VK_F1, 0);
    });
    script.Then([&] { ClickOn(dialog.ControlHandle(win::IDCANCEL)); });
    script.Start();
    EXPECT_EQ(dialog.Show(), 0);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{welcome_ids::Dialog});
}

TEST_F(StartupDialogsTest, ALastProjectToWorkOnHasTheSelectionAndTheFocus)
{
    Start(1024, 768);
    WelcomeDialog dialog(frame.get(), frame.get());
    dialog.OfferLastProject(true);
    UserScript script;
    script.Then([&] {
        const win::HWND last = dialog.ControlHandle(welcome_ids::LastProject);
        EXPECT_TRUE(win::IsWindowEnabled(last));
        EXPECT_TRUE(Checked(last));
        EXPECT_FALSE(Checked(dialog.ControlHandle(welcome_ids::OpenExisting)));
        EXPECT_EQ(win::GetFocus(), last);
        inject::PressKey(win::VK_ESCAPE);
    });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished());
}

// ---- The About dialog ----------------------------------------------------------------------------

TEST_F(StartupDialogsTest, AboutIsTheLogoOverAStripWithItsButton)
{
    Start(1024, 768);
    AboutDialog dialog(frame.get(), frame.get());
    // The layout is measured in scroll bar sizes. With bars of 16 by 16, the client area is 360 by
    // 288 and the button 64 by 24, starting at x 148 and 12 above the bottom.
    const win::SIZE bars = GetScrollBarSize();
    const int32_t cx = bars.cx;
    const int32_t cy = bars.cy;
    win::RECT client{};
    win::GetClientRect(dialog.Handle(), &client);
    EXPECT_EQ(client.right, kLogoWidth);
    EXPECT_EQ(client.bottom, kLogoHeight + 3 * cy);
    // The logo on top, the button centred in the strip, 0.75 of a scroll bar above the bottom.
    EXPECT_EQ(dialog.LogoArea(), Rectangle(0, int16_t(3 * cy), kLogoWidth, kLogoHeight));
    // The strip's height of 3 bars is the button's 1.5 with 0.75 below and 0.75 above. These
    // rectangles count y upwards from the bottom edge, which is why the logo on top starts at 3
    // bars.
    EXPECT_EQ(dialog.ButtonArea(),
              Rectangle(int16_t((kLogoWidth - 4 * cx) / 2), int16_t(cy * 3 / 4), int16_t(4 * cx), int16_t(cy * 3 / 2)));
    const win::RECT button = ScreenRectOf(dialog.ControlHandle(win::IDOK));
    win::POINT topLeft{button.left, button.top};
    // Client coordinates count y downwards, so the gap under the button is the client height less
    // the button's lower edge.
    win::ScreenToClient(dialog.Handle(), &topLeft);
    EXPECT_EQ(topLeft.x, (kLogoWidth - 4 * cx) / 2);
    EXPECT_EQ(client.bottom - (topLeft.y + (button.bottom - button.top)), cy * 3 / 4);
    // Centred on the screen.
    const win::RECT outside = ScreenRectOf(dialog.Handle());
    EXPECT_NEAR((outside.left + outside.right) / 2, 512, 1);
    EXPECT_NEAR((outside.top + outside.bottom) / 2, 384, 1);
    char caption[64] = {};
    win::GetWindowText(dialog.Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "About Corvelle 6");

    UserScript script;
    script.Then([&] {
        EXPECT_EQ(win::GetFocus(), dialog.ControlHandle(win::IDOK));
        testsupport::SaveScreenPicture(temp.Path(), "about_dialog.png");
        win::SendMessage(dialog.Handle(), win::WM_KEYDOWN, win::VK_F1, 0);
    });
    script.Then([&] { ClickOn(dialog.ControlHandle(win::IDOK)); });
    script.Start();
    EXPECT_EQ(dialog.Run(), win::IDOK);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{about_ids::Dialog});
}

TEST_F(StartupDialogsTest, AboutClosedAtOnceWaitsOutTheLogosFourSeconds)
{
    Start(1024, 768);
    // Read before the dialog is made, since the logo's four seconds already run while it is being
    // constructed.
    const uint32_t opened = Now();
    AboutDialog dialog(frame.get(), frame.get());
    UserScript script;
    uint32_t closed = 0;
    script.Then([&] {
        closed = Now();
        inject::PressKey(win::VK_RETURN);
    });
    script.Start();
    EXPECT_EQ(dialog.Run(), win::IDOK);
    EXPECT_LT(closed - opened, 4000u);
    // Run itself waits out the rest: a dialog closed after 50 ms would hold it for another 3950.
    // The check on the closing time shows that the dialog really ended early.
    EXPECT_EQ(Now() - opened, 4000u) << "the dialog was closed after " << closed - opened << " ms";
    EXPECT_EQ(dialog.Logo(), nullptr);
}

TEST_F(StartupDialogsTest, AboutWithoutALogoBitmapShrinksToItsButtonStrip)
{
    // A height of 400 is below 480 lines, where no bitmap loads. The logo object is still made,
    // with bitmap id 0.
    Start(640, 400);
    AboutDialog dialog(frame.get(), frame.get());
    ASSERT_NE(dialog.Logo(), nullptr);
    EXPECT_EQ(dialog.Logo()->BitmapId(), 0);
    const win::SIZE bars = GetScrollBarSize();
    win::RECT client{};
    win::GetClientRect(dialog.Handle(), &client);
    EXPECT_EQ(client.bottom, 3 * bars.cy);
    // The strip keeps the whole button, with a scroll-bar arrow's width on either side.
    EXPECT_EQ(client.right, 6 * bars.cx);
    EXPECT_GE(dialog.ButtonArea().Left(), 0);
    EXPECT_LE(dialog.ButtonArea().Right(), client.right);
    UserScript script;
    script.Then([&] {
        testsupport::SaveScreenPicture(temp.Path(), "about_dialog_without_logo.png");
        inject::PressKey(win::VK_ESCAPE);
    });
    script.Start();
    // Escape gives IDCANCEL, where Enter and the button give IDOK in the tests above.
    EXPECT_EQ(dialog.Run(), win::IDCANCEL);
    EXPECT_TRUE(script.Finished());
}

}  // namespace
