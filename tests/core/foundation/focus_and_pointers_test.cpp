// The focus stack, the pointer set, the rectangle list and the focus-reset dialog.
#include <gtest/gtest.h>

#include <vector>

#include "draw/focus_reset_dialog.h"
#include "core/rect_list.h"
#include "platform/classlib/edit.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;

// Two sibling panes under the frame, with an edit inside the first, give the stack tests windows
// and a control to push. The base fixture makes a new FocusStack for each test, so the counts
// checked here start from zero.
class FocusStackTest : public FoundationTest {
protected:
    void SetUp() override
    {
        // The base goes first because it starts the window system and makes the frame that is the
        // parent of both panes.
        FoundationTest::SetUp();
        a = std::make_unique<ChildAppWindow>(frame.get());
        b = std::make_unique<ChildAppWindow>(frame.get());
        edit = std::make_unique<SingleLineEdit>(a.get(), 5, Rectangle(2, 2, 40, 14));
        a->Show();
        b->Show();
    }
    void TearDown() override
    {
        // The edit goes before the pane that is its parent, and all three before the base destroys
        // the frame and stops the window system.
        edit.reset();
        b.reset();
        a.reset();
        FoundationTest::TearDown();
    }
    std::unique_ptr<ChildAppWindow> a;
    std::unique_ptr<ChildAppWindow> b;
    std::unique_ptr<SingleLineEdit> edit;
};

TEST_F(FocusStackTest, MoveToTopChangesNothingForTheTopOrAnAbsentWindow)
{
    FocusStack::Push(a.get());
    FocusStack::PushRestorable(b.get());
    FocusStack::MoveToTop(b.get());
    EXPECT_EQ(FocusStack::TopRestorableHandle(), b->Handle());
    // The frame was never pushed, so the call must neither add it nor reorder the two entries.
    FocusStack::MoveToTop(frame.get());
    EXPECT_EQ(FocusStack::Count(), 2);
    EXPECT_EQ(FocusStack::TopRestorableHandle(), b->Handle());
    // The order is now b, then a on top. TopRestorableHandle looks at the top entry alone: it
    // answers 0 although b below it is restorable.
    FocusStack::MoveToTop(a.get());
    EXPECT_EQ(FocusStack::TopRestorableHandle(), 0);  // a is on top and not restorable
    FocusStack::MoveToTop(b.get());
    EXPECT_EQ(FocusStack::TopRestorableHandle(), b->Handle());  // kept its flag
}

TEST_F(FocusStackTest, RemoveWithoutAControlTakesEveryEntryOfTheWindow)
{
    FocusStack::Push(a.get());
    FocusStack::Push(a.get(), edit.get());
    FocusStack::Push(b.get());
    // Naming the control takes out just the entry pushed with it; the plain entry of the same
    // window stays.
    EXPECT_TRUE(FocusStack::Remove(a.get(), edit.get()));
    EXPECT_TRUE(FocusStack::Contains(a.get()));
    EXPECT_FALSE(FocusStack::Contains(a.get(), edit.get()));
    // The stack holds a, b and a with its edit. Removing a without a control takes the entries on
    // both sides of b, so the count falls from 3 to 1.
    FocusStack::Push(a.get(), edit.get());
    EXPECT_TRUE(FocusStack::Remove(a.get()));
    EXPECT_FALSE(FocusStack::Contains(a.get()));
    EXPECT_EQ(FocusStack::Count(), 1);
    EXPECT_FALSE(FocusStack::Remove(a.get()));
}

TEST_F(FocusStackTest, AFullStackIgnoresFurtherPushes)
{
    // Pushing one window repeatedly fills the stack, since duplicates are not merged and each
    // takes a slot.
    for (int i = 0; i < FocusStack::kCapacity; ++i)
        FocusStack::Push(a.get());
    FocusStack::PushRestorable(b.get());
    EXPECT_EQ(FocusStack::Count(), FocusStack::kCapacity);
    EXPECT_FALSE(FocusStack::Contains(b.get()));
}

TEST_F(FocusStackTest, RestoreFocusGoesToTheTopControlAndDoesNothingWhenEmpty)
{
    b->SetFocus();
    FocusStack::RestoreFocus();
    EXPECT_EQ(win::GetFocus(), b->Handle());
    // The entry names a control, so the focus goes to the edit and not to its pane.
    FocusStack::Push(a.get(), edit.get());
    FocusStack::RestoreFocus();
    EXPECT_EQ(win::GetFocus(), edit->Handle());
}

TEST_F(FocusStackTest, TheFocusResetDialogEndsItselfAndHandsTheFocusBack)
{
    FocusStack::PushRestorable(a.get(), edit.get());
    b->SetFocus();
    Pump();
    {
        // With true the dialog has already ended, with result 0, when its constructor returns; no
        // input is needed to close it.
        FocusResetDialog reset(frame.get(), true);
        EXPECT_TRUE(reset.isEnded());
        EXPECT_EQ(reset.Result(), 0);
    }
    Pump();
    EXPECT_EQ(win::GetFocus(), edit->Handle());
    EXPECT_EQ(ModalDialogCount(), 0);
}

TEST_F(FocusStackTest, AFocusResetDialogMadeWithoutShowingRestoresAtOnce)
{
    // This entry has no control and is not restorable, yet the focus still goes to its window.
    // Nothing is pumped before the check, so the focus must be back once the dialog object is
    // gone.
    FocusStack::Push(b.get());
    a->SetFocus();
    {
        FocusResetDialog reset(frame.get(), false);
    }
    EXPECT_EQ(win::GetFocus(), b->Handle());
}

// A window that logs the activation messages it gets.
class ActivationLog : public ChildAppWindow {
public:
    explicit ActivationLog(::Window* parent) : ChildAppWindow(parent) {}
    long Activate(const Event& event) override
    {
        states.push_back(event.WParam());
        return ChildAppWindow::Activate(event);
    }
    std::vector<win::WPARAM> states;
};

TEST_F(FocusStackTest, TheFocusIsSavedAndGivenBackAndPanesActivateEachOther)
{
    edit->SetFocus();
    const win::HWND saved = GetFocusWindow();
    EXPECT_EQ(saved, edit->Handle());
    b->SetFocus();
    SetFocusWindow(saved);
    EXPECT_EQ(win::GetFocus(), edit->Handle());

    ActivationLog pane(frame.get());
    // No messages are pumped before the check, so both calls must reach Activate before they
    // return.
    SendActivate(&pane);
    SendDeactivate(&pane);
    EXPECT_EQ(pane.states, (std::vector<win::WPARAM>{win::WA_ACTIVE, win::WA_INACTIVE}));
}

TEST_F(FoundationTest, PointerIndicesOutsideTheSetAnswerNull)
{
    EXPECT_EQ(GetMousePointer(-1), nullptr);
    EXPECT_EQ(GetMousePointer(15), nullptr);
    for (int16_t i = 0; i < PointerSet::kPointerCount; ++i) {
        ASSERT_NE(GetMousePointer(i), nullptr) << i;
        EXPECT_TRUE(GetMousePointer(i)->isValid()) << i;  // the program's own cursors load
    }
    EXPECT_NE(GetMousePointer(1)->Handle(), GetMousePointer(2)->Handle());
}

TEST_F(FoundationTest, BusyPointerRestoredWithTheReturnedFlag)
{
    ChildAppWindow pane(frame.get());
    // The call returns the state before it, here false. Passing that back ends the busy state, and
    // the second call returns true because the pane was busy until then.
    const bool before = SetBusyPointer(&pane, true);
    EXPECT_FALSE(before);
    EXPECT_EQ(pane.GetPointer().Handle(), GetMousePointer(kBusyPointer)->Handle());
    EXPECT_TRUE(SetBusyPointer(&pane, before));
    EXPECT_EQ(pane.GetPointer().Handle(), GetMousePointer(kNormalPointer)->Handle());
    EXPECT_EQ(pointers->Busy(), 0);
}

TEST(RectListTest, ContainsAnyOfItsRectangles)
{
    RectList list;
    EXPECT_FALSE(list.Contains(Point(0, 0)));
    // This covers x 10 to 29 and y 10 to 14, so x 30 is the first column outside; the next one
    // ends at x 104, y 4.
    ASSERT_TRUE(list.Add(Rectangle(10, 10, 20, 5)));
    ASSERT_TRUE(list.Add(Rectangle(100, 0, 5, 5)));
    EXPECT_TRUE(list.Contains(Point(10, 10)));
    EXPECT_TRUE(list.Contains(Point(104, 4)));
    EXPECT_FALSE(list.Contains(Point(30, 10)));  // the right edge is outside
    EXPECT_FALSE(list.Contains(Point(50, 50)));
    list.Clear();
    EXPECT_FALSE(list.Contains(Point(10, 10)));
}

}  // namespace
