// The application object: its argument vector and its message loop.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/classlib/app.h"
#include "platform/classlib/app_window.h"
#include "tests/platform/classlib/classlib_test_support.h"

namespace {

using classlibtest::ClassLibTest;

class AppTest : public ClassLibTest {};

TEST_F(AppTest, KeepsTheArgumentVectorAsMainHadIt)
{
    char a0[] = "kw6";
    char a1[] = "plan.kwp";
    char a2[] = "@extra.cfg";
    char* argv[] = {a0, a1, a2, nullptr};
    SystemApp app(3, argv);
    EXPECT_EQ(App::Current(), &app);
    ASSERT_EQ(app.ArgCount(), 3);
    EXPECT_STREQ(app.ArgVector()[1], "plan.kwp");
    EXPECT_STREQ(app.ArgVector()[2], "@extra.cfg");
    EXPECT_EQ(app.ArgVector()[3], nullptr);
    EXPECT_STREQ(app.Arg(0), "kw6");
    EXPECT_EQ(app.Arg(3), nullptr);
    EXPECT_EQ(app.Arg(-1), nullptr);
    // The copies are the app's own: changing main's strings changes nothing.
    a1[0] = 'X';
    EXPECT_STREQ(app.Arg(1), "plan.kwp");
}

TEST_F(AppTest, ExecRunsUntilQuitAndAnswersItsCode)
{
    SystemApp app(0, nullptr);
    EXPECT_EQ(app.ArgCount(), 0);
    EXPECT_EQ(app.ArgVector()[0], nullptr);
    app.Quit(7);
    EXPECT_EQ(app.Exec(), 7);
}

// A frame that quits when it receives a command, after the messages queued before it.
class CountingFrame : public TopAppWindow {
public:
    CountingFrame() : TopAppWindow("Main", nullptr, Dimension(200, 100)) {}
    long Timer(const Event&) override
    {
        ++timers;
        return 0;
    }
    int timers = 0;
};

TEST_F(AppTest, ClosingTheMainWindowEndsTheLoop)
{
    SystemApp app(0, nullptr);
    CountingFrame frame;
    EXPECT_EQ(app.MainWindow(), &frame);
    CountingFrame second;  // a later top window is not the main one
    EXPECT_EQ(app.MainWindow(), &frame);

    win::PostMessage(frame.Handle(), win::WM_TIMER, 1, 0);
    win::PostMessage(frame.Handle(), win::WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Exec(), 0);
    EXPECT_EQ(frame.timers, 1);
    EXPECT_FALSE(frame.isValid());
    EXPECT_TRUE(second.isValid());
    EXPECT_EQ(app.MainWindow(), nullptr);
}

}  // namespace
