// Creating and destroying windows: the messages in Windows' order, failures, the tree, words,
// text and properties.
#include <cstring>

#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;

using CreationTest = WindowSystemTest;

// The log is cleared once the frame exists, so what remains is the traffic of the child's creation
// alone. The comparison is exact: an extra message to the child fails the test just as a missing
// one does.
TEST_F(CreationTest, ChildGetsCreationMessagesInOrderAndParentIsNotified)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);  // not visible: no activation noise
    MessageLog::Clear();
    const HWND child = MakeChild(frame, 7, 5, 6, 100, 50, WS_CHILD);
    ASSERT_NE(child, 0);
    const std::vector<UINT> expected{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(MessageLog::Messages(child), expected);
    const auto notes = MessageLog::Of(frame, WM_PARENTNOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, WM_CREATE);
    // The notification packs two words into lParam: the child's handle in the low word and its
    // control id, 7 here, in the high word.
    EXPECT_EQ(LOWORD(DWORD(notes[0].lParam)), child);
    EXPECT_EQ(HIWORD(DWORD(notes[0].lParam)), 7);
    // The notice comes after the child has been created.
    EXPECT_EQ(MessageLog::Entries().back().message, WM_PARENTNOTIFY);
}

TEST_F(CreationTest, OverlappedWindowAsksForItsLimitsFirstAndShowsAfterCreation)
{
    // WS_VISIBLE makes creation go on to showing, activation and focus, so those messages follow
    // the six creation messages in the same log.
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(frame, 0);
    const auto msgs = MessageLog::Messages(frame);
    ASSERT_GE(msgs.size(), 6u);
    const std::vector<UINT> start{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(std::vector<UINT>(msgs.begin(), msgs.begin() + 6), start);
    // Gives the index of the first occurrence. A message that never came yields msgs.size(), which
    // is larger than any real index, so a missing WM_CREATE or WM_SHOWWINDOW fails its comparison.
    auto at = [&](UINT m) { return std::find(msgs.begin(), msgs.end(), m) - msgs.begin(); };
    EXPECT_LT(at(WM_CREATE), at(WM_SHOWWINDOW));
    EXPECT_LT(at(WM_SHOWWINDOW), at(WM_WINDOWPOSCHANGED));
    EXPECT_LT(at(WM_WINDOWPOSCHANGED), at(WM_ACTIVATE));
    EXPECT_LT(at(WM_ACTIVATE), at(WM_SETFOCUS));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
    EXPECT_TRUE(IsWindowVisible(frame));
}

TEST_F(CreationTest, CreateStructCarriesTheCallersParameters)
{
    int cookie = 0;
    CREATESTRUCT seen;
    // The hook also sees the frame's own WM_CREATE. The child is created later and overwrites the
    // copy, so the checks below read the child's parameters. Returning nullopt leaves the message
    // to default handling.
    MessageLog::OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CREATE)
            seen = *LParamTo<CREATESTRUCT>(l);
        return std::nullopt;
    };
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    const HWND child = CreateWindow("Recorder", "Name", WS_CHILD | WS_BORDER, 1, 2, 30, 40, frame, HMENU(12),
                                    kProgramInstance, &cookie);
    ASSERT_NE(child, 0);
    EXPECT_EQ(seen.lpCreateParams, &cookie);
    EXPECT_EQ(seen.hwndParent, frame);
    // For a child window the menu argument carries the control id, so HMENU(12) arrives as plain
    // 12.
    EXPECT_EQ(seen.hMenu, 12);
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.y, 2);
    EXPECT_EQ(seen.cx, 30);
    EXPECT_EQ(seen.cy, 40);
    EXPECT_EQ(DWORD(seen.style), DWORD(WS_CHILD | WS_BORDER));
    EXPECT_STREQ(seen.lpszClass, "Recorder");
    EXPECT_EQ(WindowText(child), "Name");
}

TEST_F(CreationTest, RefusedCreationReturnsNoWindowAndCleansUp)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    // Answering -1 to WM_CREATE refuses a window that already exists, so it has to be taken down
    // again: WM_DESTROY must appear and WM_NCDESTROY must be the last message of all. The hook is
    // set after the frame is made, as it would refuse the frame too.
    MessageLog::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    MessageLog::Clear();
    EXPECT_EQ(MakeChild(frame, 1, 0, 0, 10, 10), 0);
    const auto msgs = MessageLog::Messages();
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), WM_DESTROY), msgs.end());
    EXPECT_EQ(msgs.back(), WM_NCDESTROY);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), 0);

    // WM_NCCREATE refuses with 0, not -1, and at an earlier stage. Here too the caller gets 0 and
    // the frame keeps no child.
    MessageLog::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCCREATE)
            return 0;
        return std::nullopt;
    };
    EXPECT_EQ(MakeChild(frame, 1, 0, 0, 10, 10), 0);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), 0);
}

TEST_F(CreationTest, BadArgumentsCreateNothing)
{
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, kProgramInstance, nullptr), 0);
    // WS_CHILD needs an existing parent. Neither 0 nor 0x7777, a handle that belongs to no window,
    // will do.
    EXPECT_EQ(CreateWindow("Recorder", "", WS_CHILD, 0, 0, 10, 10, 0, 0, kProgramInstance, nullptr), 0);
    EXPECT_EQ(CreateWindow("Recorder", "", WS_CHILD, 0, 0, 10, 10, 0x7777, 0, kProgramInstance, nullptr), 0);
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "recorder";  // names are compared without case
    // The fixture has already registered "Recorder", so this name is a duplicate and registration
    // returns 0. A null name is refused as well.
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClass(&wc), 0);
}

// WM_DESTROY travels from the top down, while children can still be reached through their parents.
// WM_NCDESTROY travels from the bottom up, so a window gets its last message after its descendants
// got theirs.
TEST_F(CreationTest, DestroyTellsParentsBeforeChildrenAndFreesChildrenFirst)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND child = MakeChild(frame, 1, 0, 0, 50, 50);
    const HWND grandchild = MakeChild(child, 2, 0, 0, 10, 10);
    MessageLog::Clear();
    ASSERT_TRUE(DestroyWindow(frame));
    // Keeps only the two destruction messages, paired with their windows, because hiding and
    // deactivating the visible frame may put others between them.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Recorded& r : MessageLog::Entries())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.emplace_back(r.hwnd, r.message);
    const std::vector<std::pair<HWND, UINT>> expected{{frame, WM_DESTROY},      {child, WM_DESTROY},
                                                      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                                      {child, WM_NCDESTROY},    {frame, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(CreationTest, DestroyingFromInsideWmDestroyIsSafe)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    const HWND child = MakeChild(frame, 1, 0, 0, 50, 50);
    // The hook runs for both windows, so destruction is requested again while it is under way:
    // once for the child from within its parent's WM_DESTROY, and once for the window that is
    // handling the message.
    MessageLog::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY) {
            DestroyWindow(child);  // already on its way: must not free it twice
            DestroyWindow(h);
        }
        return std::nullopt;
    };
    EXPECT_TRUE(DestroyWindow(frame));
    EXPECT_FALSE(IsWindow(child));
    // One WM_NCDESTROY shows that the nested requests did not run the child's final stage a second
    // time.
    EXPECT_EQ(MessageLog::Of(child, WM_NCDESTROY).size(), 1u);
}

TEST_F(CreationTest, OwnedWindowsAreDestroyedWithTheirOwner)
{
    const HWND owner = MakeFrame("Owner", WS_OVERLAPPEDWINDOW);
    // With WS_POPUP the parent argument names an owner, not a parent in the child tree. GetParent
    // and GW_OWNER then both return that owner, and destroying the owner takes the popup with it.
    const HWND popup =
        CreateWindow("Recorder", "Popup", WS_POPUP | WS_BORDER, 10, 10, 50, 50, owner, 0, kProgramInstance, nullptr);
    ASSERT_NE(popup, 0);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(CreationTest, TreeQueriesFollowZOrder)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    const HWND a = MakeChild(frame, 1, 0, 0, 10, 10);
    const HWND b = MakeChild(frame, 2, 0, 0, 10, 10);
    // A new child goes on top.
    EXPECT_EQ(GetWindow(frame, GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), 0);
    // The order from the top changes from b, a to a, b. The lookup by id below still finds b,
    // since it does not depend on z-order.
    BringWindowToTop(a);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), a);
    EXPECT_EQ(GetDlgItem(frame, 2), b);
    EXPECT_EQ(GetDlgCtrlID(a), 1);
    EXPECT_TRUE(IsChild(frame, a));
    EXPECT_FALSE(IsChild(a, frame));
    EXPECT_EQ(GetParent(a), frame);
    EXPECT_EQ(GetParent(frame), 0);
    // The class was registered as "Recorder", so this lookup also shows that FindWindow ignores
    // the case of class names.
    EXPECT_EQ(FindWindow("recorder", "Frame"), frame);
}

TEST_F(CreationTest, WindowWordsAndClassWords)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    const HWND child = MakeChild(frame, 42, 0, 0, 10, 10, WS_CHILD | WS_TABSTOP);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), frame);
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), kProgramInstance);
    EXPECT_EQ(DWORD(GetWindowLong(child, GWL_STYLE)), DWORD(WS_CHILD | WS_TABSTOP));
    // The extra bytes of the class, little-endian.
    EXPECT_EQ(SetWindowLong(child, 0, 0x12345678), 0);
    // 0x12345678 written at offset 0 puts 0x5678 in bytes 0 and 1 and 0x1234 in bytes 2 and 3. The
    // 0 returned by the write was the old value, so the extra bytes start zeroed.
    EXPECT_EQ(GetWindowWord(child, 0), 0x5678);
    EXPECT_EQ(GetWindowWord(child, 2), 0x1234);
    // A long at offset 4 covers bytes 4 to 7, the last position that fits. At offset 6 it would
    // reach byte 9, and a word at offset 7 would reach byte 8, both past the end.
    EXPECT_EQ(GetWindowLong(child, 4), 0);
    EXPECT_EQ(GetWindowLong(child, 6), 0);  // beyond the 8 bytes: nothing
    EXPECT_EQ(SetWindowWord(child, 7, 1), 0);
    // Clearing the redraw bits of the class, as panes do.
    SetClassWord(child, GCW_STYLE, WORD(GetClassWord(child, GCW_STYLE) & ~(CS_HREDRAW | CS_VREDRAW)));
    EXPECT_EQ(GetClassWord(child, GCW_STYLE) & (CS_HREDRAW | CS_VREDRAW), 0);
    // Style changes keep visibility, which only ShowWindow changes.
    SetWindowLong(child, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE | WS_POPUP));
    EXPECT_FALSE(GetWindowLong(child, GWL_STYLE) & LONG(WS_VISIBLE));
}

TEST_F(CreationTest, SubclassingChainsToTheOldProcedure)
{
    // A lambda can only become a plain WNDPROC if it captures nothing, so the old procedure and
    // the counter are static. The counter is reset because statics survive when the test is
    // repeated in one process.
    static WNDPROC previous = nullptr;
    static int seen = 0;
    seen = 0;
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    previous = SetWindowProc(frame, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER + 16)
            ++seen;
        return CallWindowProc(previous, h, m, w, l);
    });
    EXPECT_EQ(previous, &RecordingProc);
    MessageLog::Clear();
    // The new procedure counts the message and the old one logs it. One of each proves that it
    // passed through both, once.
    SendMessage(frame, WM_USER + 16, 632, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(MessageLog::Of(frame, WM_USER + 16).size(), 1u);
}

TEST_F(CreationTest, TextIsStoredAndCutToTheBuffer)
{
    const HWND frame = MakeFrame("Open|Save", WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(GetWindowTextLength(frame), 9);
    // Five bytes hold four characters and the terminator, so "Open|Save" is cut to "Open". The
    // returned count, 4, leaves out the terminator.
    char small[5];
    EXPECT_EQ(GetWindowText(frame, small, sizeof small), 4);
    EXPECT_STREQ(small, "Open");
    SetWindowText(frame, "Password for: PLAN.KWP");
    EXPECT_EQ(WindowText(frame), "Password for: PLAN.KWP");
    SetWindowText(frame, nullptr);
    EXPECT_EQ(WindowText(frame), "");
    EXPECT_EQ(GetWindowText(0x7777, small, sizeof small), 0);
}

TEST_F(CreationTest, PropertiesByNameWithoutCase)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(SetProp(frame, "Owner", 0x1234));
    EXPECT_EQ(GetProp(frame, "OWNER"), 0x1234);
    // Removal hands back the stored value and drops the entry, so the next lookup gives 0.
    EXPECT_EQ(RemoveProp(frame, "owner"), 0x1234);
    EXPECT_EQ(GetProp(frame, "Owner"), 0);
}

TEST_F(CreationTest, TearingDownTheSystemDestroysWhatIsLeft)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MakeChild(frame, 1, 0, 0, 10, 10);
    MessageLog::Clear();
    // The log is a static outside the window system, so it still holds the WM_DESTROY sent during
    // the shutdown.
    user::StopWindowSystem();
    EXPECT_EQ(MessageLog::Of(frame, WM_DESTROY).size(), 1u);
    // The new system starts empty: it knows neither the old handle nor the class the fixture
    // registered. It also gives TearDown a running system to stop.
    user::StartWindowSystem(std::make_unique<screen::HeadlessScreen>());
    EXPECT_FALSE(IsWindow(frame));
    WNDCLASS wc;
    EXPECT_FALSE(GetClassInfo(kProgramInstance, "Recorder", &wc));
}

}  // namespace
}  // namespace usertest
