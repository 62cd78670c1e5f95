// The dialog protocol driven through real windows: the modal count and the batch windows, field
// validation by tabbing, clicks and list selections, message 0x410 sent and posted, WM_CLOSE,
// and the focus given back when a modal dialog closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "draw/child_pane.h"
#include "core/field_controls.h"
#include "draw/paste_error_dialog.h"
#include "core/private_heaps.h"
#include "draw/standard_dialog.h"
#include "core/window_wrappers.h"
#include "platform/gdi/gdi.h"
#include "platform/classlib/list_box.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;
namespace inject = win::user::inject;

constexpr uint16_t kTaskDialog = 900;
constexpr uint16_t kNameEdit = 901;
constexpr uint16_t kDurationEdit = 902;
constexpr uint16_t kMilestoneBox = 903;
constexpr uint16_t kPredecessorList = 904;
constexpr uint16_t kPlainEdit = 905;
constexpr uint16_t kExtraEdit = 906;

// A batch window that logs when it is switched on and off.
class BatchWindow : public TopAppWindow {
public:
    BatchWindow(const char* name, std::vector<std::string>& log) : TopAppWindow(name), name_(name), log_(log) {}
    long Dispatch(const Event& event) override
    {
        if (event.Message() == win::WM_ENABLE)
            log_.push_back(std::string(event.WParam() ? "enable " : "disable ") + name_);
        return EventContext::Dispatch(event);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

using Check = std::tuple<int16_t, int16_t, int16_t>;  // field, trigger kind, trigger control

// The task dialog: the name and the duration are validated, the third edit is not.
class TaskDialog : public StandardDialog {
public:
    explicit TaskDialog(::Window* parent, bool modal = false)
        : StandardDialog(parent, kTaskDialog, nullptr, modal), name(this, kNameEdit, this),
          duration(this, kDurationEdit, this), plain(this, kPlainEdit, this), list(this, kPredecessorList)
    {
        list.AddString("Design");
        list.AddString("Build");
    }
    bool IsValidatedField(int16_t id) override
    {
        return id == kNameEdit || id == kDurationEdit || (validateExtra && id == kExtraEdit);
    }
    bool ValidateField(int16_t field, int16_t kind, int16_t trigger) override
    {
        checks.emplace_back(field, kind, trigger);
        if (RememberedField() && acceptClearsModified)
            RememberedField()->SetModified(false);
        return true;
    }
    long ButtonClick(const ControlEvt& event) override
    {
        StandardDialog::ButtonClick(event);
        clicks.push_back(event.GetControlID());
        clickSenders.push_back(event.LParam());
        if (IsModalDialog() && event.GetControlID() == 1)
            EndDlg(1);
        return 0;
    }
    long UserEvent(const Event& event) override
    {
        order.push_back("user " + std::to_string(event.Message() - win::WM_USER));
        return 0;
    }

    SingleLineField name;
    SingleLineField duration;
    SingleLineField plain;
    ListBox list;
    std::vector<Check> checks;
    // A validator that accepts and clears the field's modified state, as the dialogs do.
    bool acceptClearsModified = true;
    // Whether an edit added at run time (kExtraEdit) is validated.
    bool validateExtra = false;
    std::vector<int16_t> clicks;
    std::vector<win::LPARAM> clickSenders;
    std::vector<std::string> order;
};

class DialogProtocolTest : public FoundationTest {
protected:
    // Runs the queue as the application's loop does for the open dialog.
    void Pump() { FoundationTest::Pump(dialog_); }
    // The screen point on the list's first item.
    static win::POINT FirstListItem(const TaskDialog& dialog)
    {
        const Rectangle area = dialog.list.CanvasRect();
        return ScreenPoint(dialog.list, Point(10, int16_t(area.Top() - 5)));
    }
    void Open(TaskDialog& dialog)
    {
        dialog.Show();
        dialog_ = dialog.Handle();
        Pump();
    }
    void Focus(FieldControl& field)
    {
        field.GetControl()->SetFocus();
        Pump();
    }
    void Press(uint16_t key)
    {
        inject::PressKey(key);
        Pump();
    }
    void Type(const std::string& text)
    {
        inject::TypeText(text);
        Pump();
    }

private:
    win::HWND dialog_ = 0;
};

TEST_F(DialogProtocolTest, ModalDialogsSwitchTheBatchWindowsOffAndBackInReverseOrder)
{
    std::vector<std::string> log;
    BatchWindow batch("batch", log);
    BatchWindow play("play", log);
    GetFrameServices().batchProcessingDialog = &batch;
    GetFrameServices().batchPlayWindow = &play;

    auto first = std::make_unique<TaskDialog>(frame.get(), true);
    EXPECT_EQ(ModalDialogCount(), 1);
    EXPECT_FALSE(batch.isEnabled());
    EXPECT_TRUE(play.isEnabled());
    auto second = std::make_unique<TaskDialog>(frame.get(), true);
    EXPECT_EQ(ModalDialogCount(), 2);
    EXPECT_FALSE(play.isEnabled());

    second.reset();
    EXPECT_TRUE(play.isEnabled());
    EXPECT_FALSE(batch.isEnabled());
    first.reset();
    EXPECT_EQ(ModalDialogCount(), 0);
    EXPECT_TRUE(batch.isEnabled());
    EXPECT_EQ(log, (std::vector<std::string>{"disable batch", "disable play", "enable play", "enable batch"}));
}

TEST_F(DialogProtocolTest, ModelessDialogsLeaveTheBatchWindowsAlone)
{
    std::vector<std::string> log;
    BatchWindow batch("batch", log);
    GetFrameServices().batchProcessingDialog = &batch;
    auto modal = std::make_unique<TaskDialog>(frame.get(), true);
    {
        TaskDialog modeless(frame.get(), false);
        EXPECT_EQ(ModalDialogCount(), 1);
    }
    EXPECT_FALSE(batch.isEnabled());  // closing the modeless one did not switch it back on
    modal.reset();
    EXPECT_TRUE(batch.isEnabled());
    EXPECT_EQ(log, (std::vector<std::string>{"disable batch", "enable batch"}));
}

TEST_F(DialogProtocolTest, TabbingToAnotherEditValidatesThePendingFieldWithKindZero)
{
    TaskDialog dialog(frame.get());
    Open(dialog);
    Focus(dialog.duration);  // the name had the focus before the dialog's fields existed
    Focus(dialog.name);
    Type("Design");
    Press(win::VK_TAB);  // to the duration
    ASSERT_EQ(dialog.checks, (std::vector<Check>{{kNameEdit, 0, kDurationEdit}}));

    // An unmodified field is not checked again.
    Press(win::VK_TAB);  // to the check box: not an edit, no check
    Press(win::VK_TAB);  // to the plain edit
    EXPECT_EQ(dialog.checks.size(), 1u);
}

TEST_F(DialogProtocolTest, TheFieldThatHasTheFocusWhenTheDialogOpensIsValidatedToo)
{
    TaskDialog dialog(frame.get());
    Open(dialog);
    ASSERT_EQ(win::GetFocus(), dialog.name.GetControl()->Handle());  // given before the fields existed
    Type("Design");
    Press(win::VK_TAB);
    EXPECT_EQ(dialog.checks, (std::vector<Check>{{kNameEdit, 0, kDurationEdit}}));
}

TEST_F(DialogProtocolTest, ACheckBoxDefersTheCheckToTheNextEditThatGetsTheFocus)
{
    TaskDialog dialog(frame.get());
    Open(dialog);
    Focus(dialog.duration);
    Type("5d");
    Press(win::VK_TAB);  // the check box
    EXPECT_TRUE(dialog.checks.empty());
    Press(win::VK_TAB);  // the plain edit, which is not validated itself
    EXPECT_EQ(dialog.checks, (std::vector<Check>{{kDurationEdit, 0, kPlainEdit}}));
    EXPECT_EQ(dialog.RememberedFieldId(), kDurationEdit);

    // A modified edit that is not validated never reaches ValidateField.
    Type("x");
    dialog.SendEvent(kButtonClickMessage, 1, 0);
    EXPECT_EQ(dialog.checks.size(), 1u);
}

TEST_F(DialogProtocolTest, ButtonsAndListSelectionsCheckWithTheirKinds)
{
    TaskDialog dialog(frame.get());
    Open(dialog);
    Focus(dialog.duration);  // the name had the focus before the dialog's fields existed
    Focus(dialog.name);
    Type("A");
    const win::POINT item = FirstListItem(dialog);
    inject::Click(item.x, item.y);
    Pump();
    ASSERT_EQ(dialog.checks, (std::vector<Check>{{kNameEdit, 4, kPredecessorList}}));

    Focus(dialog.name);
    Type("B");
    dialog.SendEvent(kButtonClickMessage, 2, 0);
    EXPECT_EQ(dialog.checks.back(), (Check{kNameEdit, 1, 2}));
}

TEST_F(DialogProtocolTest, AListDoubleClickAndAFurtherNotificationCheckWithTheirKinds)
{
    TaskDialog dialog(frame.get());
    dialog.acceptClearsModified = false;  // so that each event reaches the validator
    Open(dialog);
    Focus(dialog.duration);
    Type("5d");
    const win::POINT item = FirstListItem(dialog);
    inject::DoubleClick(item.x, item.y);
    Pump();
    ASSERT_FALSE(dialog.checks.empty());
    EXPECT_EQ(dialog.checks.back(), (Check{kDurationEdit, 3, kPredecessorList}));

    // A derived dialog hands its own control notifications to ControlNotify: kind 2.
    dialog.ControlNotify(ControlEvt(Event(dialog.Handle(), win::WM_COMMAND, kMilestoneBox, 0)));
    EXPECT_EQ(dialog.checks.back(), (Check{kDurationEdit, 2, kMilestoneBox}));
}

TEST_F(DialogProtocolTest, AFieldDestroyedWhileItsDialogStaysOpenIsForgotten)
{
    // A dialog that rebuilds one of its fields: the old one was the pending field.
    TaskDialog dialog(frame.get());
    auto extra = std::make_unique<SingleLineField>(&dialog, kExtraEdit, Rectangle(150, 40, 40, 14), &dialog);
    dialog.validateExtra = true;
    Open(dialog);
    Focus(*extra);
    Focus(dialog.name);
    Focus(*extra);
    Type("7");
    ASSERT_EQ(dialog.RememberedFieldId(), kExtraEdit);
    dialog.checks.clear();
    extra.reset();
    Pump();
    EXPECT_NE(dialog.RememberedFieldId(), kExtraEdit);

    dialog.SendEvent(kButtonClickMessage, 1, 0);  // nothing pending any more
    EXPECT_TRUE(dialog.checks.empty());
    Focus(dialog.name);  // the fields that remain are validated as before
    Type("X");
    Focus(dialog.duration);
    EXPECT_EQ(dialog.checks, (std::vector<Check>{{kNameEdit, 0, kDurationEdit}}));
}

TEST_F(DialogProtocolTest, ThePlayWindowRunningModalIsSwitchedOffByTheDialogItOpens)
{
    // While a batch plays, the play window is itself the first modal dialog: it switches the
    // Batch Processing dialog off, and a dialog it opens switches the play window off.
    std::vector<std::string> log;
    BatchWindow batch("batch", log);
    GetFrameServices().batchProcessingDialog = &batch;
    auto play = std::make_unique<TaskDialog>(frame.get(), true);
    GetFrameServices().batchPlayWindow = play.get();
    EXPECT_FALSE(batch.isEnabled());
    {
        TaskDialog prompt(frame.get(), true);
        EXPECT_FALSE(play->isEnabled());
    }
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(batch.isEnabled());
    GetFrameServices().batchPlayWindow = nullptr;
    play.reset();
    EXPECT_TRUE(batch.isEnabled());
    EXPECT_EQ(ModalDialogCount(), 0);
}

TEST_F(DialogProtocolTest, TheCentredModelessFormIsCentredAndNotCounted)
{
    std::vector<std::string> log;
    BatchWindow play("play", log);
    GetFrameServices().batchPlayWindow = &play;
    CenteredModelessDialog batchDialog(frame.get(), kTaskDialog);
    EXPECT_FALSE(batchDialog.IsModalDialog());
    EXPECT_EQ(ModalDialogCount(), 0);
    const Rectangle a = batchDialog.WindowRect();
    EXPECT_NEAR((a.Left() + a.Right()) / 2, 400, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(DialogProtocolTest, AModelessDialogLeavesTheFocusAndItsNodeLeavesTheTree)
{
    ChildPane sheet(frame.get());
    sheet.Show();
    FocusStack::Push(&sheet);
    auto dialog = std::make_unique<TaskDialog>(frame.get(), false);
    dialog->Show();
    win::user::PumpUntilIdle();
    const win::HWND inDialog = win::GetFocus();
    ASSERT_NE(inDialog, sheet.Handle());
    EXPECT_EQ(dialog->ChangeNode::Parent(), frame.get());  // under the main window's node

    const ChangeNode* node = dialog.get();
    dialog.reset();
    win::user::PumpUntilIdle();
    EXPECT_NE(win::GetFocus(), sheet.Handle());  // a modeless dialog gives nothing back
    const std::vector<ChangeNode*> children = frame->Children();
    EXPECT_EQ(std::count(children.begin(), children.end(), node), 0);
    FocusStack::Remove(&sheet);
}

TEST_F(DialogProtocolTest, ButtonClickMessageSentArrivesBeforeTheSendReturnsPostedAfterTheQueue)
{
    TaskDialog dialog(frame.get());
    dialog.Show();
    win::user::PumpUntilIdle();

    EXPECT_EQ(SendButtonClick(dialog.Handle(), 632, win::LPARAM(frame->Handle())), 1);
    ASSERT_EQ(dialog.clicks, (std::vector<int16_t>{632}));
    EXPECT_EQ(dialog.clickSenders.back(), win::LPARAM(frame->Handle()));

    PostWindowMessage(dialog.Handle(), win::WM_USER + 5, 0, 0);
    PostUserMessage(dialog.Handle(), 636, 0);
    EXPECT_EQ(dialog.clicks.size(), 1u);  // nothing yet: both wait in the queue
    dialog.order.clear();
    win::user::PumpUntilIdle();
    EXPECT_EQ(dialog.clicks, (std::vector<int16_t>{632, 636}));
    EXPECT_EQ(dialog.order, (std::vector<std::string>{"user 5"}));
}

TEST_F(DialogProtocolTest, PostedClickComesAfterMessagesQueuedBeforeIt)
{
    TaskDialog dialog(frame.get());
    dialog.Show();
    win::user::PumpUntilIdle();
    // The user-event log sees the first post; the click log the second. A third post shows the
    // click did not overtake the queue.
    PostWindowMessage(dialog.Handle(), win::WM_USER + 5, 0, 0);
    PostUserMessage(dialog.Handle(), 7, 0);
    PostWindowMessage(dialog.Handle(), win::WM_USER + 6, 0, 0);
    std::vector<std::string> seen;
    win::MSG msg;
    while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
        if (msg.hwnd == dialog.Handle())
            seen.push_back(std::to_string(msg.message - win::WM_USER));
        win::DispatchMessage(&msg);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "16", "6"}));
    EXPECT_EQ(dialog.clicks, (std::vector<int16_t>{7}));
}

TEST_F(DialogProtocolTest, SystemCloseDoesNotCloseADialog)
{
    TaskDialog dialog(frame.get());
    dialog.Show();
    win::user::PumpUntilIdle();
    dialog.SendEvent(win::WM_CLOSE);
    win::user::PumpUntilIdle();
    EXPECT_TRUE(dialog.isValid());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogProtocolTest, ClosingAModalDialogGivesTheFocusToTheTopOfTheFocusStack)
{
    ChildPane sheet(frame.get());
    sheet.Show();
    SingleLineEdit note(frame.get(), 77, Rectangle(10, 10, 100, 20));
    FocusStack::Push(&sheet);
    sheet.SetFocus();
    note.SetFocus();  // the focus is elsewhere when the dialog opens
    win::user::PumpUntilIdle();
    {
        TaskDialog dialog(frame.get(), true);
        PostUserMessage(dialog.Handle(), 1, 0);  // OK, once the modal loop runs
        EXPECT_EQ(dialog.Show(), 1);
    }
    win::user::PumpUntilIdle();
    EXPECT_EQ(win::GetFocus(), sheet.Handle());
    FocusStack::Remove(&sheet);
}

TEST_F(DialogProtocolTest, AStandardDialogOpensCentredAPaneDialogWhereItsResourceSays)
{
    TaskDialog centred(frame.get());
    PaneDialog placed(frame.get(), kTaskDialog, false);
    const Rectangle a = centred.WindowRect();
    const int16_t middle = int16_t((a.Left() + a.Right()) / 2);
    EXPECT_NEAR(middle, 400, 1);
    EXPECT_NE(placed.WindowRect().Left(), a.Left());
}

}  // namespace

namespace {

using foundationtest::FoundationTest;

TEST_F(FoundationTest, ThePasteErrorDialogAnswersItsButtonAndTheCheckBox)
{
    struct Case {
        uint16_t button;
        bool suppress;
    };
    const Case cases[] = {{1, true}, {2, false}, {2, true}};
    for (const Case& c : cases) {
        PasteErrorDialog dialog(frame.get(), "Paste", "Bad value");
        EXPECT_EQ(dialog.GetText(), "Paste");
        dialog.SuppressBox().SetCheck(c.suppress ? 1 : 0);
        PostUserMessage(dialog.Handle(), c.button, 0);  // the click, once the modal loop runs
        EXPECT_EQ(dialog.Show(), int16_t(c.button));
        EXPECT_EQ(dialog.SuppressLater(), c.suppress);
    }
    EXPECT_EQ(ModalDialogCount(), 0);
}

// The program's windows and dialogs live on the general heap, so the low-memory chain covers
// them: a full general heap first gives up the undo history, then the reserve.
TEST_F(FoundationTest, DialogsAndPanesLiveOnTheGeneralHeap)
{
    const std::size_t before = GeneralHeap().BlocksInUse();
    auto dialog = std::make_unique<StandardDialog>(frame.get(), 900, nullptr, false);
    auto page = std::make_unique<PaneDialog>(frame.get(), 900, false);
    auto pane = std::make_unique<ChildPane>(frame.get());
    auto bare = std::make_unique<BarePane>(frame.get());
    EXPECT_GE(GeneralHeap().BlocksInUse(), before + 4);
    EXPECT_GE(WindowsFS::BlockSize(dialog.get()), sizeof(StandardDialog));
    EXPECT_GE(WindowsFS::BlockSize(pane.get()), sizeof(ChildPane));
    bare.reset();
    pane.reset();
    page.reset();
    dialog.reset();
    EXPECT_EQ(GeneralHeap().BlocksInUse(), before);

    // Nothing left to give: the allocation fails as the global operator new does.
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    const FreeStore::NewHandler handler = GeneralHeap().SetNewHandler(nullptr);
    EXPECT_THROW({ auto failed = std::make_unique<BarePane>(frame.get()); }, std::bad_alloc);
    GeneralHeap().SetNewHandler(handler);
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_EQ(GeneralHeap().BlocksInUse(), before);
}

// A paste runs under the busy pointer; its error dialog shows the arrow while it stands and
// gives the busy pointer back when it goes.
TEST_F(FoundationTest, ThePasteErrorDialogShowsTheArrowWhileItStands)
{
    ASSERT_FALSE(SetBusyPointer(frame.get(), true));
    {
        PasteErrorDialog dialog(frame.get(), "Paste", "Bad value");
        EXPECT_EQ(pointers->Busy(), 0);
        EXPECT_EQ(frame->GetPointer().Handle(), GetMousePointer(0)->Handle());
        PostUserMessage(dialog.Handle(), 1, 0);
        EXPECT_EQ(dialog.Show(), 1);
    }
    EXPECT_EQ(pointers->Busy(), 1);
    EXPECT_EQ(frame->GetPointer().Handle(), GetMousePointer(13)->Handle());

    // Without a busy paste the pointer stays the arrow.
    SetBusyPointer(frame.get(), false);
    {
        PasteErrorDialog dialog(frame.get(), "Paste", "Bad value");
    }
    EXPECT_EQ(pointers->Busy(), 0);
    EXPECT_EQ(frame->GetPointer().Handle(), GetMousePointer(0)->Handle());
}

TEST_F(FoundationTest, HelpOnThePasteErrorDialogShowsItsTopic)
{
    static std::vector<uint16_t> topics;
    topics.clear();
    GetFrameServices().showHelp = [](uint16_t topic) { topics.push_back(topic); };
    {
        PasteErrorDialog dialog(frame.get(), "Paste", "Bad value");
        dialog.SendEvent(win::WM_KEYDOWN, win::VK_F1, 0);
    }
    GetFrameServices().showHelp = FrameServices{}.showHelp;
    EXPECT_EQ(topics, (std::vector<uint16_t>{6507}));
}

}  // namespace

namespace {

using foundationtest::FoundationTest;

// A window timer of a dialog: WM_TIMER comes back through the hook to OnTimer, which stops it,
// as the batch play window does.
class TickingDialog : public StandardDialog {
public:
    explicit TickingDialog(::Window* parent, bool background = false)
        : StandardDialog(parent, 900, nullptr, false, background)
    {}
    void OnTimer(const Event& event) override
    {
        ticks.push_back(event.WParam());
        StopTimer(uint16_t(event.WParam()));
    }
    std::vector<win::WPARAM> ticks;
};

TEST_F(FoundationTest, AWindowTimerReachesOnTimerThroughTheHook)
{
    TickingDialog dialog(frame.get());
    ASSERT_TRUE(dialog.StartTimer(6677, 10));
    win::clock::AdvanceFakeClock(15);
    Pump();
    win::clock::AdvanceFakeClock(50);
    Pump();
    EXPECT_EQ(dialog.ticks, (std::vector<win::WPARAM>{6677}));  // stopped in OnTimer
}

TEST_F(FoundationTest, TheDesktopBackgroundIsGivenOnlyToButtonsAndTheDialog)
{
    TickingDialog painted(frame.get(), true);
    TickingDialog plain(frame.get(), false);
    ASSERT_NE(painted.BackgroundBrush(), 0);
    EXPECT_EQ(plain.BackgroundBrush(), 0);
    const win::HDC dc = win::GetDC(painted.Handle());
    struct Case {
        uint16_t kind;
        bool answered;
    };
    for (const Case& c : {Case{win::CTLCOLOR_DLG, true}, Case{win::CTLCOLOR_BTN, true}, Case{1, false}}) {
        const win::LPARAM lParam = win::LPARAM(uint32_t(c.kind) << 16 | painted.Handle());
        win::SetBkColor(dc, win::RGB(1, 2, 3));
        win::SetBrushOrg(dc, 0, 0);
        const long brush = win::SendMessage(painted.Handle(), win::WM_CTLCOLOR, win::WPARAM(dc), lParam);
        EXPECT_EQ(brush != 0 && win::HBRUSH(brush) == painted.BackgroundBrush(), c.answered) << c.kind;
        if (!c.answered)
            continue;  // the system's defaults paint it
        // The text behind is in the desktop colour and the pattern lines up with the dialog's
        // client origin on the screen.
        win::POINT origin{0, 0};
        win::ClientToScreen(painted.Handle(), &origin);
        EXPECT_EQ(win::GetBkColor(dc), win::GetSysColor(win::COLOR_BACKGROUND)) << c.kind;
        EXPECT_EQ(win::GetBrushOrg(dc), win::DWORD(uint16_t(origin.x) | uint32_t(uint16_t(origin.y)) << 16)) << c.kind;
    }
    ASSERT_NE(win::GetSysColor(win::COLOR_BACKGROUND), win::RGB(1, 2, 3));
    win::ReleaseDC(painted.Handle(), dc);
    // Without the flag the system's default colours stay: the hook leaves the message alone.
    const Event message(plain.Handle(), win::WM_CTLCOLOR, 0, win::LPARAM(uint32_t(win::CTLCOLOR_DLG) << 16));
    EXPECT_EQ(plain.HookMessage(message), 0);
}

}  // namespace
