// Messages reach a class-library window through Dispatch, which a derived class overrides to
// see every message first, and from there the event operation of the message's kind.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/classlib/app_window.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/input_injection.h"
#include "tests/platform/classlib/classlib_test_support.h"

namespace {

using classlibtest::ClassLibTest;
namespace inject = win::user::inject;

// Starts in the range from WM_USER up, which Windows leaves to window classes, so it cannot be
// mistaken for a system message. Its wParam carries the control ID, as in WM_COMMAND.
constexpr uint16_t kButtonClickMessage = win::WM_USER + 16;

// A frame whose Dispatch logs every message before anything else sees it, answers the
// private button-click message itself and can swallow chosen messages; its event operations
// log their calls.
class HookedFrame : public TopAppWindow {
public:
    HookedFrame() : TopAppWindow("Hooked", nullptr, Dimension(300, 200)) {}

    // The order of the steps matters. Logging comes first, so even a swallowed message leaves its
    // "msg" line; the two early returns then keep the message from the library's own routing. The
    // returned value is what SendMessage hands back to the sender.
    long Dispatch(const Event& event) override
    {
        log.push_back("msg " + std::to_string(event.Message()));
        // The event is rewrapped as a ControlEvt, so a wParam of 632 is logged as "ButtonClick
        // 632". The answer 1 differs from the 0 that ButtonClick returns, which lets a test see
        // that this branch replied.
        if (event.Message() == kButtonClickMessage) {
            ButtonClick(ControlEvt(event));
            return 1;
        }
        // 77 is returned by no event operation here, so a sender that gets it knows the message
        // stopped at the hook.
        if (swallow.count(event.Message()))
            return 77;
        // The qualified call runs the base routing, which calls back into the virtual operations
        // below. An unqualified Dispatch would call itself without end.
        return EventContext::Dispatch(event);
    }

    // Each mouse operation logs the canvas point, and presses and releases add the button:
    // "MouseButtonDn 5,7 b1". Moves and drags pass 0 and so get no button suffix.
    long MouseButtonDn(const MouseEvt& e) override { return Op("MouseButtonDn", e.Where(), e.Button()); }
    long MouseButtonUp(const MouseEvt& e) override { return Op("MouseButtonUp", e.Where(), e.Button()); }
    long MouseButtonDblClk(const MouseEvt& e) override { return Op("MouseButtonDblClk", e.Where(), e.Button()); }
    long MouseMove(const MouseEvt& e) override { return Op("MouseMove", e.Where(), 0); }
    long MouseDrag(const MouseEvt& e) override { return Op("MouseDrag", e.Where(), 0); }
    long KeyDown(const KeyEvt& e) override { return Named("KeyDown " + std::to_string(e.VirtualKey())); }
    long KeyUp(const KeyEvt& e) override { return Named("KeyUp " + std::to_string(e.VirtualKey())); }
    long HelpRequest(const Event&) override { return Named("HelpRequest"); }
    long MenuCommand(const MenuCommandEvt& e) override { return Named("MenuCommand " + std::to_string(e.GetItemID())); }
    long ButtonClick(const ControlEvt& e) override { return Control("ButtonClick", e); }
    long ButtonDblClk(const ControlEvt& e) override { return Control("ButtonDblClk", e); }
    long EditChange(const ControlEvt& e) override { return Control("EditChange", e); }
    long EditFocusChg(const ControlEvt& e) override { return Control("EditFocusChg", e); }
    long EditScroll(const ControlEvt& e) override { return Control("EditScroll", e); }
    long EditError(const ControlEvt& e) override { return Control("EditError", e); }
    long ListBoxSel(const ControlEvt& e) override { return Control("ListBoxSel", e); }
    long ListBoxClk(const ControlEvt& e) override { return Control("ListBoxClk", e); }
    long ListBoxFocusChg(const ControlEvt& e) override { return Control("ListBoxFocusChg", e); }
    // Unlike the operations that only log, this one goes on to the base class, so its normal
    // handling of a new size still happens. The log line is written before that.
    long ReSize(const ReSizeEvt& e) override
    {
        Named("ReSize " + std::to_string(e.GetSize().Width()) + "x" + std::to_string(e.GetSize().Height()));
        return TopAppWindow::ReSize(e);
    }
    // The comma operator logs first, drops the 0 from Named and returns the answer: nonzero lets
    // the window close, 0 keeps it open.
    long QueryClose(const Event&) override { return Named("QueryClose"), allowClose ? 1 : 0; }
    long Timer(const Event& e) override { return Named("Timer " + std::to_string(e.WParam())); }

    // The operations called, without the raw message lines.
    std::vector<std::string> Calls() const
    {
        // Builds a new vector and leaves the log alone, so calls add up until a test clears the
        // log. The prefix is matched at position 0 only, which means no operation's line may start
        // with "msg ".
        std::vector<std::string> calls;
        for (const std::string& line : log)
            if (line.rfind("msg ", 0) != 0)
                calls.push_back(line);
        return calls;
    }

    // Raw message lines and operation lines share one list, in order of arrival. Creating and
    // showing the window can add lines too, so tests clear it before the step they check.
    std::vector<std::string> log;
    std::set<uint16_t> swallow;
    bool allowClose = true;

private:
    // Gives back 0 so that an operation can log and answer in a single return statement.
    long Named(const std::string& text)
    {
        log.push_back(text);
        return 0;
    }
    long Op(const char* name, Point where, int16_t button)
    {
        return Named(std::string(name) + " " + std::to_string(where.X()) + "," + std::to_string(where.Y()) +
                     (button ? " b" + std::to_string(button) : ""));
    }
    // Only the control ID is logged, not the notification code, so EN_SETFOCUS and EN_KILLFOCUS
    // both show up as "EditFocusChg".
    long Control(const char* name, const ControlEvt& e)
    {
        return Named(std::string(name) + " " + std::to_string(e.GetControlID()));
    }
};

class DispatchTest : public ClassLibTest {};

TEST_F(DispatchTest, TheOverriddenDispatchSeesEachMessageBeforeItsEventOperation)
{
    HookedFrame frame;
    frame.Show();
    win::user::PumpUntilIdle();
    frame.log.clear();

    // Injected input takes screen coordinates while the log holds canvas coordinates, so the point
    // is converted here and should come back as 5,7.
    const win::POINT p = ScreenPoint(frame, Point(5, 7));
    inject::Click(p.x, p.y);
    win::user::PumpUntilIdle();

    // Each event operation is preceded by its own message in the log.
    auto at = [&](const std::string& line) {
        // Gives the index of the first matching line, or -1 when there is none.
        for (size_t i = 0; i < frame.log.size(); ++i)
            if (frame.log[i] == line)
                return int(i);
        return -1;
    };
    const int down = at("MouseButtonDn 5,7 b1");
    const int up = at("MouseButtonUp 5,7 b1");
    // At least 1, not 0, because the line before it is read below. These are ASSERTs so that a
    // missing line ends the test instead of indexing outside the log.
    ASSERT_GE(down, 1);
    ASSERT_GT(up, down);
    EXPECT_EQ(frame.log[size_t(down - 1)], "msg " + std::to_string(win::WM_LBUTTONDOWN));
    EXPECT_EQ(frame.log[size_t(up - 1)], "msg " + std::to_string(win::WM_LBUTTONUP));
}

TEST_F(DispatchTest, AMessageTheHookAnswersGoesNoFurther)
{
    HookedFrame frame;
    frame.swallow = {win::WM_KEYDOWN};
    frame.Show();
    win::SetFocus(frame.Handle());
    win::user::PumpUntilIdle();
    frame.log.clear();

    EXPECT_EQ(win::SendMessage(frame.Handle(), win::WM_KEYDOWN, 'A', 1), 77);
    // WM_KEYUP is not in the swallow set, so it reaches KeyUp, whose 0 comes back. The log then
    // has raw lines for both messages but an operation line for this one alone.
    EXPECT_EQ(win::SendMessage(frame.Handle(), win::WM_KEYUP, 'A', 1), 0);
    EXPECT_EQ(frame.Calls(), (std::vector<std::string>{"KeyUp 65"}));
}

TEST_F(DispatchTest, PrivateButtonClickMessageReachesButtonClickSentOrPosted)
{
    HookedFrame frame;
    win::user::PumpUntilIdle();
    frame.log.clear();

    // Nothing here depends on the window being shown: the messages go straight to its handle, not
    // through input.
    EXPECT_EQ(win::SendMessage(frame.Handle(), kButtonClickMessage, 632, 0), 1);
    EXPECT_EQ(frame.Calls(), (std::vector<std::string>{"ButtonClick 632"}));

    // Posted, it comes after what was queued before it.
    win::PostMessage(frame.Handle(), win::WM_TIMER, 9, 0);
    win::PostMessage(frame.Handle(), kButtonClickMessage, 636, 0);
    // Posting only queues: the count is still the one sent call until the pump runs, which then
    // delivers the two in posting order.
    EXPECT_EQ(frame.Calls().size(), 1u);
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame.Calls(), (std::vector<std::string>{"ButtonClick 632", "Timer 9", "ButtonClick 636"}));
}

// WM_COMMAND from each kind of control reaches the operation of that kind; the codes of the
// classes overlap, so the same number means different things for a list box and a button.
struct NotificationCase {
    const char* controlClass;
    win::DWORD style;
    win::WORD code;
    const char* expected;
};

// The message is sent by hand with a real control's handle, since the code alone cannot tell the
// kinds apart: 5 is BN_DOUBLECLICKED for a button but CBN_EDITCHANGE for a combo box.
TEST_F(DispatchTest, ControlNotificationsReachTheOperationOfTheirKind)
{
    const NotificationCase cases[] = {
        {"BUTTON", win::BS_PUSHBUTTON, win::BN_CLICKED, "ButtonClick"},
        {"BUTTON", win::BS_PUSHBUTTON, win::BN_DOUBLECLICKED, "ButtonDblClk"},
        {"EDIT", 0, win::EN_CHANGE, "EditChange"},
        {"EDIT", 0, win::EN_SETFOCUS, "EditFocusChg"},
        {"EDIT", 0, win::EN_KILLFOCUS, "EditFocusChg"},
        {"EDIT", 0, win::EN_HSCROLL, "EditScroll"},
        {"EDIT", 0, win::EN_MAXTEXT, "EditError"},
        {"LISTBOX", 0, win::WORD(win::LBN_SELCHANGE), "ListBoxSel"},
        {"LISTBOX", 0, win::WORD(win::LBN_DBLCLK), "ListBoxClk"},
        {"LISTBOX", 0, win::WORD(win::LBN_KILLFOCUS), "ListBoxFocusChg"},
        {"COMBOBOX", win::CBS_DROPDOWN, win::WORD(win::CBN_SELCHANGE), "ListBoxSel"},
        {"COMBOBOX", win::CBS_DROPDOWN, win::WORD(win::CBN_EDITCHANGE), "EditChange"},
        {"COMBOBOX", win::CBS_DROPDOWN, win::WORD(win::CBN_DBLCLK), "ListBoxClk"},
    };
    HookedFrame frame;
    // Each case gets its own ID, from 100 to 112 over the thirteen cases, so a line left by one
    // case cannot satisfy another.
    int16_t id = 100;
    for (const NotificationCase& c : cases) {
        SCOPED_TRACE(std::string(c.controlClass) + " " + std::to_string(c.code));
        // For a WS_CHILD window the menu argument is the control ID, not a menu.
        const win::HWND control = win::CreateWindow(c.controlClass, "", win::WS_CHILD | c.style, 0, 0, 50, 20,
                                                    frame.Handle(), win::HMENU(id), 0, nullptr);
        ASSERT_NE(control, 0);
        // Cleared after the control is made, so messages its creation sends to the parent do not
        // count.
        frame.log.clear();
        // The 16-bit layout: the ID alone in wParam, the control's handle in the low word of
        // lParam and the code in the high word.
        win::SendMessage(frame.Handle(), win::WM_COMMAND, win::WPARAM(id), win::MAKELPARAM(control, c.code));
        EXPECT_EQ(frame.Calls(), (std::vector<std::string>{std::string(c.expected) + " " + std::to_string(id)}));
        win::DestroyWindow(control);
        ++id;
    }
    // No control: a menu command.
    frame.log.clear();
    win::SendMessage(frame.Handle(), win::WM_COMMAND, 312, 0);
    EXPECT_EQ(frame.Calls(), (std::vector<std::string>{"MenuCommand 312"}));
}

TEST_F(DispatchTest, MovesWithAButtonHeldAreDragsInCanvasCoordinates)
{
    HookedFrame frame;
    frame.Show();
    win::user::PumpUntilIdle();
    // Canvas y grows upward from 0 at the bottom, so the top row is height - 1. Using both edge
    // rows would expose a flip that is off by one.
    const int16_t height = frame.CanvasRect().Height();
    const win::POINT start = ScreenPoint(frame, Point(10, 0));
    const win::POINT end = ScreenPoint(frame, Point(20, int16_t(height - 1)));
    inject::MoveMouse(start.x, start.y);
    win::user::PumpUntilIdle();
    frame.log.clear();
    inject::ButtonDown(start.x, start.y);
    // The same kind of move is injected twice: here with the button down, where it must be a drag,
    // and after the release, where it must be a plain move.
    inject::MoveMouse(end.x, end.y);
    inject::ButtonUp(end.x, end.y);
    inject::MoveMouse(start.x, start.y);
    win::user::PumpUntilIdle();
    const std::string top = std::to_string(height - 1);
    // The press may be preceded by a move to where it happens.
    std::vector<std::string> calls = frame.Calls();
    // Strips leading moves only. The last expected line is also "MouseMove 10,0" and survives
    // because the loop stops at the button press.
    while (!calls.empty() && calls.front() == "MouseMove 10,0")
        calls.erase(calls.begin());
    EXPECT_EQ(calls, (std::vector<std::string>{"MouseButtonDn 10,0 b1", "MouseDrag 20," + top,
                                               "MouseButtonUp 20," + top + " b1", "MouseMove 10,0"}));
}

TEST_F(DispatchTest, HelpKeyIsAHelpRequestOnlyWhileHelpIsEnabled)
{
    HookedFrame frame;
    frame.Show();
    // Injected keys go to the window with the focus.
    win::SetFocus(frame.Handle());
    win::user::PumpUntilIdle();
    frame.log.clear();

    inject::PressKey(win::VK_F1);
    win::user::PumpUntilIdle();
    frame.EnableHelp(true);
    inject::PressKey(win::VK_F1);
    win::user::PumpUntilIdle();
    const std::string f1 = std::to_string(win::VK_F1);
    // The first F1 gives a normal key pair. With help enabled, HelpRequest takes the place of
    // KeyDown, while the release still arrives as KeyUp.
    EXPECT_EQ(frame.Calls(), (std::vector<std::string>{"KeyDown " + f1, "KeyUp " + f1, "HelpRequest", "KeyUp " + f1}));
}

TEST_F(DispatchTest, QueryCloseDecidesWhetherTheWindowCloses)
{
    HookedFrame frame;
    frame.allowClose = false;
    win::SendMessage(frame.Handle(), win::WM_CLOSE, 0, 0);
    EXPECT_TRUE(frame.isValid());
    // Read before the close that succeeds, so the old handle can still be checked afterwards. The
    // frame object is on the stack and outlives its window.
    const win::HWND handle = frame.Handle();
    frame.allowClose = true;
    win::SendMessage(handle, win::WM_CLOSE, 0, 0);
    EXPECT_FALSE(frame.isValid());
    EXPECT_FALSE(win::IsWindow(handle));
    EXPECT_EQ(Window::FromHandle(handle), nullptr);
}

TEST_F(DispatchTest, ReSizeCarriesTheNewCanvasSize)
{
    HookedFrame frame;
    frame.log.clear();
    frame.ChangeSize(Dimension(320, 240));
    const Rectangle canvas = frame.CanvasRect();
    // The expected size comes from the canvas, not from 320x240, which is the size of the whole
    // window with its frame.
    const std::string expected = "ReSize " + std::to_string(canvas.Width()) + "x" + std::to_string(canvas.Height());
    const std::vector<std::string> calls = frame.Calls();
    ASSERT_FALSE(calls.empty());
    // Only the last call is compared, so earlier calls during the size change are allowed.
    EXPECT_EQ(calls.back(), expected);
    EXPECT_EQ(frame.GetSize(), Dimension(320, 240));
}

TEST_F(DispatchTest, DestroyingTheObjectDestroysItsWindowWithoutCallingBack)
{
    // Declared outside the block so the handle can be tested once the frame's destructor has run.
    win::HWND handle = 0;
    {
        HookedFrame frame;
        handle = frame.Handle();
        ASSERT_TRUE(win::IsWindow(handle));
    }
    EXPECT_FALSE(win::IsWindow(handle));
    EXPECT_EQ(Window::FromHandle(handle), nullptr);
}

TEST_F(DispatchTest, AWindowMayDeleteItselfInItsOwnEventOperation)
{
    struct SelfClosing : ChildAppWindow {
        SelfClosing(Window* parent, bool* gone) : ChildAppWindow(parent), gone_(gone) {}
        ~SelfClosing() override { *gone_ = true; }
        long MouseButtonDn(const MouseEvt&) override
        {
            // No member may be touched after this, and returning a constant touches none. The
            // library code that called the operation must not use the object afterwards either.
            delete this;
            return 0;
        }
        // Points at a flag in the test, which outlives the pane and so can be read after the
        // deletion.
        bool* gone_;
    };
    HookedFrame frame;
    frame.Show();
    bool gone = false;
    // Has to come from new, because the pane deletes itself. After the click the test uses only
    // the saved handle and flag, never the pane.
    auto* pane = new SelfClosing(&frame, &gone);
    pane->ChangeSize(Dimension(50, 40));
    pane->ChangePosition(Point(10, 10));
    pane->Show();
    const win::HWND handle = pane->Handle();
    win::user::PumpUntilIdle();
    const win::POINT p = ScreenPoint(*pane, Point(20, 20));
    // A click is a press and a release, so the release is handled when the pane is already gone.
    inject::Click(p.x, p.y);
    win::user::PumpUntilIdle();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(win::IsWindow(handle));
    EXPECT_EQ(Window::FromHandle(handle), nullptr);
}

// Objects that delete themselves when their window goes, on the last message or on WM_DESTROY.
TEST_F(DispatchTest, AWindowMayDeleteItselfWhenItsWindowIsDestroyed)
{
    struct SelfDeleting : TopAppWindow {
        SelfDeleting(uint16_t onMessage, bool* gone) : TopAppWindow("Self"), onMessage_(onMessage), gone_(gone) {}
        ~SelfDeleting() override { *gone_ = true; }
        long OtherEvent(const Event& event) override
        {
            // Default processing runs while the object still exists, and its result is kept in a
            // local so that it can be returned after the deletion.
            const long result = TopAppWindow::OtherEvent(event);
            if (event.Message() == onMessage_)
                delete this;
            return result;
        }
        uint16_t onMessage_;
        bool* gone_;
    };
    // WM_NCDESTROY is the last message a window gets, whereas WM_DESTROY comes earlier, so in the
    // second round the window still has messages to receive after its object is gone.
    for (uint16_t message : {win::WM_NCDESTROY, win::WM_DESTROY}) {
        SCOPED_TRACE(message);
        bool gone = false;
        auto* frame = new SelfDeleting(message, &gone);
        const win::HWND handle = frame->Handle();
        // SendMessage returns only when the close is finished, so the flag can be checked without
        // pumping.
        win::SendMessage(handle, win::WM_CLOSE, 0, 0);
        EXPECT_TRUE(gone);
        EXPECT_FALSE(win::IsWindow(handle));
        EXPECT_EQ(Window::FromHandle(handle), nullptr);
    }
}

TEST_F(DispatchTest, TheWindowsOwnScrollBarSendsScrollEvents)
{
    struct Scrolled : TopAppWindow {
        Scrolled() : TopAppWindow("Scrolled", nullptr, Dimension(300, 200)) {}
        long VertScroll(const ScrollEvt& e) override
        {
            types.push_back(e.Type());
            vertical = e.isVertical();
            return 0;
        }
        std::vector<int16_t> types;
        bool vertical = false;
    } frame;
    frame.EnableVScroll(true);
    frame.SetScrollRange(true, 0, 10);
    frame.SetScrollPosition(true, 4);
    EXPECT_EQ(frame.GetScrollPosition(true), 4);
    frame.Show();
    win::user::PumpUntilIdle();
    // The bar is right of the canvas: its lower arrow at the bottom.
    const Rectangle canvas = frame.CanvasRect();
    // These are window coordinates, with y growing downward, so ClientToScreen is used directly
    // instead of ScreenPoint. Half a bar's width past the canvas is the middle of the bar: with a
    // canvas 280 wide and a bar of 16, x is 288.
    win::POINT arrow{int16_t(canvas.Width() + win::GetSystemMetrics(win::SM_CXVSCROLL) / 2),
                     int16_t(canvas.Height() - 4)};
    win::ClientToScreen(frame.Handle(), &arrow);
    inject::Click(arrow.x, arrow.y);
    win::user::PumpUntilIdle();
    ASSERT_FALSE(frame.types.empty());
    EXPECT_TRUE(frame.vertical);
    // Only the first and last types are fixed, so repeated line scrolls in between would not fail
    // the test.
    EXPECT_EQ(frame.types.front(), 1);  // line down
    EXPECT_EQ(frame.types.back(), 8);   // end of scroll
}

TEST_F(DispatchTest, TheWindowsPointerIsShownOverItsCanvas)
{
    HookedFrame frame;
    frame.Show();
    win::user::PumpUntilIdle();
    const Pointer cross(Pointer::Cross);
    ASSERT_TRUE(cross.isValid());
    frame.ChangePointer(cross);
    const win::POINT inside = ScreenPoint(frame, Point(30, 30));
    // The move comes after ChangePointer because the cursor is chosen when the mouse moves over a
    // window.
    inject::MoveMouse(inside.x, inside.y);
    win::user::PumpUntilIdle();
    // Checks the cursor on the screen, while the next line checks the pointer the window itself
    // reports.
    EXPECT_EQ(win::GetCursor(), cross.Handle());
    EXPECT_EQ(frame.GetPointer().Handle(), cross.Handle());
}

}  // namespace
