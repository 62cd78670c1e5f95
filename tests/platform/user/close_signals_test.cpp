// SIGINT and SIGTERM as requests to close: the first reaches the main window as a close of the
// screen's window, a second ends the process at once. Each runs in a child process of its own,
// so that the signal state of this one stays as it was.
#include <csignal>
#include <cstdlib>

#include "platform/user/close_signals.h"
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;

using CloseSignalsTest = WindowSystemTest;

// The main window is asked to close once the loop runs, and nothing before.
int SignalAsksTheMainWindowToClose(HWND frame, int number)
{
    user::PumpUntilIdle();
    MessageLog::Clear();
    user::InstallCloseSignals();
    std::raise(number);
    if (!user::CloseSignalPending() || !MessageLog::Of(frame, WM_SYSCOMMAND).empty())
        return 1;
    user::PumpUntilIdle();
    const auto commands = MessageLog::Of(frame, WM_SYSCOMMAND);
    if (commands.size() != 1 || commands[0].wParam != SC_CLOSE)
        return 2;
    // Passed on once only.
    user::PumpUntilIdle();
    return MessageLog::Of(frame, WM_SYSCOMMAND).size() == 1 && !user::CloseSignalPending() ? 0 : 3;
}

TEST_F(CloseSignalsTest, TheFirstSignalAsksTheMainWindowToCloseAsItsWindowsCloseBoxDoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int number : {SIGTERM, SIGINT})
        EXPECT_EXIT(std::exit(SignalAsksTheMainWindowToClose(MakeFrame(), number)), ::testing::ExitedWithCode(0), "")
            << number;
}

TEST_F(CloseSignalsTest, ASecondSignalEndsTheProcessAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int number : {SIGTERM, SIGINT})
        EXPECT_EXIT(
            {
                user::InstallCloseSignals();
                std::raise(number);
                std::raise(number);
                std::exit(0);
            },
            ::testing::KilledBySignal(number), "")
            << number;
}

}  // namespace
}  // namespace usertest
