// Sent versus posted delivery, the order of retrieval, WM_QUIT and nested loops.
#include "platform/user/input_injection.h"
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;

using MessageQueueTest = WindowSystemTest;

// These tests pin down how messages travel: sending calls the window procedure at once, while
// posting leaves the message in a queue that PeekMessage, GetMessage or a pump empties later. They
// fill that queue with posts, input, paints and timers and check what comes out, in which order
// and with which values. Hooks on the message log run code inside a handler, which is how nested
// loops and nested sends are produced. Time comes from a fake clock and nothing ever really waits,
// so an empty queue ends a loop instead of blocking it.
constexpr UINT kButtonClick = WM_USER + 16;

TEST_F(MessageQueueTest, SentIsHandledBeforeTheSendReturnsAndPostedAfterQueuedOnes)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    MessageLog::Clear();
    PostMessage(frame, kButtonClick, 632, 0);
    PostMessage(frame, kButtonClick, 636, 0);
    EXPECT_TRUE(MessageLog::Of(frame, kButtonClick).empty());  // nothing yet
    // Overtakes the two posts above, because it calls the procedure directly without touching the
    // queue.
    EXPECT_EQ(SendMessage(frame, kButtonClick, 1, 0), 0);
    auto clicks = MessageLog::Of(frame, kButtonClick);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].wParam, 1);
    user::PumpUntilIdle();
    clicks = MessageLog::Of(frame, kButtonClick);
    ASSERT_EQ(clicks.size(), 3u);
    // The log now reads 1, 632, 636: the sent message first, then the posts in the order they were
    // made.
    EXPECT_EQ(clicks[1].wParam, 632);
    EXPECT_EQ(clicks[2].wParam, 636);
}

TEST_F(MessageQueueTest, SendReturnsTheProceduresAnswer)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    MessageLog::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_GETDLGCODE)
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        return std::nullopt;
    };
    // DLGC_WANTARROWS is 1 and DLGC_WANTCHARS is 128, so the hook's answer comes back unchanged as
    // 129.
    EXPECT_EQ(SendMessage(frame, WM_GETDLGCODE, 0, 0), 129);
    EXPECT_EQ(SendMessage(0x7777, WM_GETDLGCODE, 0, 0), 0);  // no such window
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
}

TEST_F(MessageQueueTest, RetrievalOrderIsPostedThenInputThenPaintThenTimer)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    user::PumpUntilIdle();
    // The four sources are set up in the reverse of the expected order, so the result cannot come
    // from order of arrival. The 10 ms timer is already due once the clock has moved by 20.
    SetTimer(frame, 5, 10, nullptr);
    clock::AdvanceFakeClock(20);
    InvalidateRect(frame, nullptr, TRUE);
    user::inject::KeyDown(VK_F2);
    PostMessage(frame, kButtonClick, 1, 0);
    std::vector<UINT> order;
    MSG msg;
    // The size is tested first, so no fifth message is taken from the queue.
    while (order.size() < 4 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        // Dispatching is part of the test: a window that is not painted stays invalid and would
        // give WM_PAINT again and again, and the timer would never get its turn.
        DispatchMessage(&msg);
    }
    const std::vector<UINT> expected{kButtonClick, WM_KEYDOWN, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
}

TEST_F(MessageQueueTest, QuitEndsGetMessageWithTheExitCode)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    PostMessage(frame, WM_USER, 0, 0);
    // Quitting does not jump the queue. It shows up once the posted messages have been taken.
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);  // what was posted first still comes first
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    // GetMessage fills in the message even when it returns FALSE, so the exit code can be read
    // from wParam.
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(MessageQueueTest, HeadlessGetMessageWithNothingLeftEndsInsteadOfHanging)
{
    MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    MSG msg;
    // Nobody asked to quit here. With no message and no timer left nothing could ever arrive, so
    // the wait ends as though WM_QUIT had come.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(MessageQueueTest, HeadlessGetMessageWaitsForTheNextTimerOnTheFakeClock)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    const DWORD start = GetTickCount();
    SetTimer(frame, 6677, 10, nullptr);
    MSG msg;
    // The test never advances the clock. GetMessage moves it on to the time of the next timer, and
    // so exactly 10 ms have passed afterwards.
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 6677);
    EXPECT_EQ(GetTickCount() - start, 10u);
}

TEST_F(MessageQueueTest, PeekWithoutRemovingLeavesTheMessage)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    PostMessage(frame, WM_USER + 1, 9, 10);
    MSG msg;
    // Looks at the message without taking it, so the next call finds the same one and the last
    // call finds nothing.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9);
    EXPECT_EQ(msg.lParam, 10);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersByWindowAndRange)
{
    const HWND a = MakeFrame("A", WS_OVERLAPPEDWINDOW);
    const HWND b = MakeFrame("B", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(b, WM_COMMAND, 101, 0);
    MSG msg;
    // Skips the older message for the other window. A range of 0 to 0 means no limit on the
    // message number.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    // Equal ends of the range pick out a single message number, whatever the window.
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    // The message that was passed over by both filters is still queued.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
}

TEST_F(MessageQueueTest, MessagesPostedToADestroyedWindowAreDropped)
{
    const HWND a = MakeFrame("A", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    PostMessage(a, WM_USER, 0, 0);
    DestroyWindow(a);
    MSG msg;
    // Filters on the posted message alone, so anything else that destroying the window may queue
    // does not matter.
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(MessageQueueTest, NestedLoopRunsInsideAHandlerAndTheOuterLoopGoesOn)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    std::vector<WPARAM> seen;
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER)
            return std::nullopt;
        // Recorded on entry and before the nested loop starts, so 1 comes ahead of everything that
        // loop handles.
        seen.push_back(w);
        if (w == 1) {
            // A modal loop: runs until its own end message arrives.
            PostMessage(h, WM_USER, 2, 0);
            PostMessage(h, WM_USER, 99, 0);
            MSG inner;
            while (GetMessage(&inner, 0, 0, 0)) {
                // Calls this same hook again while the handling of message 1 is still unfinished.
                DispatchMessage(&inner);
                // Tested after the dispatch, so the end message is handled and recorded before the
                // loop stops.
                if (inner.message == WM_USER && inner.wParam == 99)
                    break;
            }
        }
        return 0;
    };
    PostMessage(frame, WM_USER, 1, 0);
    // Queued for the outer loop, but the inner one takes it, since both read the same queue.
    PostMessage(frame, WM_USER, 3, 0);
    user::PumpUntilIdle();
    const std::vector<WPARAM> expected{1, 3, 2, 99};
    // The nested loop takes the queue in order: 3 was queued before 2 and 99.
    EXPECT_EQ(seen, expected);
}

TEST_F(MessageQueueTest, InSendMessageTellsSentFromDispatched)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    user::PumpUntilIdle();
    std::vector<bool> inSend;
    MessageLog::OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            inSend.push_back(InSendMessage() != 0);
        return std::nullopt;
    };
    SendMessage(frame, WM_USER, 0, 0);
    PostMessage(frame, WM_USER, 0, 0);
    user::PumpUntilIdle();
    const std::vector<bool> expected{true, false};
    EXPECT_EQ(inSend, expected);
    // A loop inside a sent message dispatches queued ones: those are not sent.
    inSend.clear();
    // The entry for the posted message is added first, during the pump, and the one for the sent
    // message after the pump returns. The list therefore reads false, true.
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER && w == 1) {
            PostMessage(h, WM_USER, 2, 0);
            user::PumpUntilIdle();
            // Once the nested dispatch is over, the state of the outer send has to be back in
            // force.
            inSend.push_back(InSendMessage() != 0);
        } else if (m == WM_USER && w == 2) {
            inSend.push_back(InSendMessage() != 0);
        }
        return std::nullopt;
    };
    SendMessage(frame, WM_USER, 1, 0);
    const std::vector<bool> nested{false, true};
    EXPECT_EQ(inSend, nested);
}

TEST_F(MessageQueueTest, PointerParametersAreValidOnlyWhileRegistered)
{
    char text[] = "abc";
    LPARAM token = 0;
    {
        // The token stands for the pointer only as long as this object lives, so the inner block
        // sets its lifetime.
        const LParamPointer p(text);
        token = p.Value();
        EXPECT_NE(token, 0);
        EXPECT_EQ(PointerFromLParam(token), text);
    }
    EXPECT_EQ(PointerFromLParam(token), nullptr);
    EXPECT_EQ(PointerFromLParam(MAKELPARAM(10, 20)), nullptr);  // a point is not a pointer
    // A null pointer gives the value 0, the same as passing no pointer at all.
    EXPECT_EQ(LParamPointer(nullptr).Value(), 0);
}

TEST_F(MessageQueueTest, CloseFromTheScreenReachesTheMainWindowAsSystemClose)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    user::PumpUntilIdle();
    bool closeAsked = false;
    MessageLog::OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE) {
            closeAsked = true;
            // Returning a value counts as handling the message, so the default handling that
            // destroys the window does not run.
            return 0;  // the main window asks its own questions first and stays
        }
        return std::nullopt;
    };
    user::inject::RequestClose();
    user::PumpUntilIdle();
    EXPECT_TRUE(closeAsked);
    EXPECT_TRUE(IsWindow(frame));
    // Removes the hook, so the second request gets the default handling.
    MessageLog::OnMessage() = nullptr;
    user::inject::RequestClose();
    user::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));  // DefWindowProc's WM_CLOSE destroys it
}

TEST_F(MessageQueueTest, BroadcastReachesEveryTopLevelWindowOnly)
{
    const HWND a = MakeFrame("A", WS_OVERLAPPEDWINDOW);
    const HWND b = MakeFrame("B", WS_OVERLAPPEDWINDOW);
    const HWND child = MakeChild(a, 1, 0, 0, 10, 10);
    // Holds strings and not pointers: the text is copied while the handler runs, so it does not
    // depend on how long the parameter stays registered.
    std::vector<std::pair<HWND, std::string>> seen;
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_WININICHANGE)
            seen.emplace_back(h, LParamTo<const char>(l));
        return std::nullopt;
    };
    // Stays registered until the end of the test, which covers the whole of the synchronous
    // broadcast.
    const LParamPointer section("windows");
    SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, section.Value());
    // Neither window is visible, so hidden top-level windows are reached too.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, "windows");
    // Either order is accepted, because the test does not depend on which window is told first.
    EXPECT_TRUE((seen[0].first == a && seen[1].first == b) || (seen[0].first == b && seen[1].first == a));
    EXPECT_TRUE(MessageLog::Of(child, WM_WININICHANGE).empty());
    // A posted broadcast puts a message of its own in the queue for each window, hence one for
    // each after the pump.
    EXPECT_TRUE(PostMessage(HWND_BROADCAST, WM_DEVMODECHANGE, 0, 0));
    user::PumpUntilIdle();
    EXPECT_EQ(MessageLog::Of(a, WM_DEVMODECHANGE).size(), 1u);
    EXPECT_EQ(MessageLog::Of(b, WM_DEVMODECHANGE).size(), 1u);
}

TEST_F(MessageQueueTest, EveryWindowBelongsToTheOneTask)
{
    const HWND a = MakeFrame("A", WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(GetWindowTask(a), GetCurrentTask());
    EXPECT_EQ(GetWindowTask(0x7777), 0);
    EXPECT_EQ(GetCurrentTime(), GetTickCount());
}

TEST_F(MessageQueueTest, CloseFromTheScreenGoesToTheOwnerOfTheWindowInFront)
{
    const HWND main = MakeFrame("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND dialog = CreateWindow("Recorder", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100, main,
                                     0, kProgramInstance, nullptr);
    user::PumpUntilIdle();
    // Precondition: the owned dialog is in front, so a request sent simply to the active window
    // would go to the wrong one.
    ASSERT_EQ(GetActiveWindow(), dialog);
    MessageLog::Clear();
    user::inject::RequestClose();
    user::PumpUntilIdle();
    EXPECT_EQ(MessageLog::Of(main, WM_CLOSE).size(), 1u);
    // The dialog is passed over entirely and does not get the system command first.
    EXPECT_TRUE(MessageLog::Of(dialog, WM_SYSCOMMAND).empty());
}

}  // namespace
}  // namespace usertest
