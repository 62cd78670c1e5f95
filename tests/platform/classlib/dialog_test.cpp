// Dialogs from DIALOG resources, run modal and modeless, operated by input, and their controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/app.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/control.h"
#include "platform/classlib/dialog_window.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/list_box.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/message_box.h"
#include "platform/user/input_injection.h"
#include "tests/platform/classlib/classlib_test_support.h"

namespace {

using classlibtest::ClassLibTest;
namespace inject = win::user::inject;

constexpr uint16_t kFindDialog = 300;

// The Find dialog of the test resources: OK ends it with 1, Cancel (and Escape) with 2. Its
// Dispatch logs the messages it sees once it is built.
class FindDialog : public DialogWindow {
public:
    explicit FindDialog(Window* parent, bool modal = true)
        : DialogWindow(parent, kFindDialog, modal), name(this, 301), wholeWords(this, 302), list(this, 303),
          choice(this, 304)
    {}

    long Dispatch(const Event& event) override
    {
        messages.push_back(event.Message());
        return EventContext::Dispatch(event);
    }
    long ButtonClick(const ControlEvt& event) override
    {
        clicks.push_back(event.GetControlID());
        if (event.GetControlID() == 1 || event.GetControlID() == 2)
            EndDlg(event.GetControlID());
        return 0;
    }
    long EditFocusChg(const ControlEvt& event) override
    {
        focus.push_back((event.isFocusGained() ? "+" : "-") + std::to_string(event.GetControlID()));
        return 0;
    }
    long ListBoxSel(const ControlEvt& event) override
    {
        selections.push_back(event.GetControlID());
        return 0;
    }

    SingleLineEdit name;
    CheckBox wholeWords;
    ListBox list;
    ComboBox choice;
    std::vector<uint16_t> messages;
    std::vector<int16_t> clicks;
    std::vector<int16_t> selections;
    std::vector<std::string> focus;
};

class DialogTest : public ClassLibTest {
protected:
    void SetUp() override
    {
        ClassLibTest::SetUp();
        frame = std::make_unique<Frame>();
        frame->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        frame.reset();
        ClassLibTest::TearDown();
    }
    struct Frame : TopAppWindow {
        Frame() : TopAppWindow("Owner", nullptr, Dimension(500, 400)) {}
    };
    std::unique_ptr<Frame> frame;
};

TEST_F(DialogTest, AModalDialogIsOperatedByInputAndEndedWithEndDlg)
{
    FindDialog dialog(frame.get());
    ASSERT_TRUE(dialog.isValid());
    EXPECT_FALSE(dialog.isVisible());  // made hidden; Show shows and runs it
    EXPECT_EQ(dialog.GetText(), "Find Task");
    dialog.list.AddString("Design");
    dialog.list.AddString("Build");

    // The focus starts in the name field: type, Tab to the check box, Space, Enter.
    inject::TypeText("Roof");
    inject::PressKey(win::VK_TAB);
    inject::PressKey(win::VK_SPACE);
    inject::PressKey(win::VK_RETURN);
    dialog.messages.clear();
    EXPECT_EQ(dialog.Show(), 1);

    // The check box told the dialog of its click too.
    EXPECT_EQ(dialog.clicks, (std::vector<int16_t>{302, 1}));
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(dialog.name.GetText(), "Roof");
    EXPECT_TRUE(dialog.name.isModified());
    EXPECT_TRUE(dialog.wholeWords.isChecked());
    EXPECT_EQ(dialog.focus, (std::vector<std::string>{"-301"}));  // Tab took the focus from the edit
    // The focus goes back outside the dialog, not into its hidden controls.
    EXPECT_FALSE(win::IsChild(dialog.Handle(), win::GetFocus()));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(frame->isEnabled());  // the owner comes back enabled
    // Every key passed through the dialog's Dispatch or its controls'; the dialog saw the click.
    EXPECT_NE(std::find(dialog.messages.begin(), dialog.messages.end(), win::WM_COMMAND), dialog.messages.end());
}

TEST_F(DialogTest, EscapeIsButtonTwoAndTheOwnerIsDisabledWhileItRuns)
{
    bool ownerEnabled = true;
    // A timer message posted to the dialog shows the owner's state from inside the loop.
    struct Probe : FindDialog {
        Probe(Window* parent, bool* enabled, Window* owner) : FindDialog(parent), enabled_(enabled), owner_(owner) {}
        long Timer(const Event&) override
        {
            *enabled_ = owner_->isEnabled();
            return 0;
        }
        bool* enabled_;
        Window* owner_;
    } probe(frame.get(), &ownerEnabled, frame.get());
    win::PostMessage(probe.Handle(), win::WM_TIMER, 1, 0);
    inject::PressKey(win::VK_ESCAPE);
    EXPECT_EQ(probe.Show(), 2);
    EXPECT_EQ(probe.clicks, (std::vector<int16_t>{2}));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(frame->isEnabled());
}

TEST_F(DialogTest, WithNoInputLeftAHeadlessModalDialogIsCancelled)
{
    FindDialog dialog(frame.get());
    EXPECT_EQ(dialog.Show(), win::IDCANCEL);
    EXPECT_TRUE(dialog.clicks.empty());
    EXPECT_TRUE(frame->isEnabled());
}

TEST_F(DialogTest, EndedBeforeItIsShownTheDialogDoesNotRun)
{
    FindDialog dialog(frame.get());
    dialog.EndDlg(0);
    inject::PressKey(win::VK_RETURN);  // never read by the dialog
    EXPECT_EQ(dialog.Show(), 0);
    EXPECT_TRUE(dialog.clicks.empty());
}

TEST_F(DialogTest, AMissingResourceGivesNoDialog)
{
    struct Missing : DialogWindow {
        explicit Missing(Window* parent) : DialogWindow(parent, 9999, true) {}
    } missing(frame.get());
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.Show(), -1);
    // Controls of a dialog that is not there are not there either.
    SingleLineEdit edit(&missing, 301);
    EXPECT_FALSE(edit.isValid());
    EXPECT_EQ(edit.GetText(), "");
    EXPECT_FALSE(edit.isModified());
}

TEST_F(DialogTest, AModelessDialogShowsAtOnceAndItsKeysRunThroughTheApp)
{
    SystemApp app(0, nullptr);
    FindDialog dialog(frame.get(), false);
    ASSERT_TRUE(dialog.isValid());
    EXPECT_EQ(dialog.Show(), 0);
    EXPECT_TRUE(dialog.isVisible());
    dialog.name.SetFocus();
    inject::PressKey(win::VK_TAB);
    inject::PressKey(win::VK_SPACE);
    win::MSG msg;
    while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE))
        if (!app.PreTranslate(msg)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    EXPECT_TRUE(dialog.wholeWords.isChecked());  // Tab moved to the check box, Space set it
    dialog.EndDlg(1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.isValid());
}

// An edit that drops digits typed into it.
struct LettersOnly : SingleLineEdit {
    LettersOnly(DialogWindow* dialog, uint16_t id) : SingleLineEdit(dialog, id) {}
    long Character(const KeyEvt& event) override
    {
        if (event.ASCII() >= '0' && event.ASCII() <= '9')
            return 0;
        return SingleLineEdit::Character(event);
    }
};

struct FilteringDialog : DialogWindow {
    explicit FilteringDialog(Window* parent)
        : DialogWindow(parent, kFindDialog, false), name(this, 301), list(this, 303)
    {}
    long ListBoxSel(const ControlEvt& event) override
    {
        selections.push_back(event.GetControlID());
        return 0;
    }
    LettersOnly name;
    ListBox list;
    std::vector<int16_t> selections;
};

TEST_F(DialogTest, AControlsOwnEventOperationsRunBeforeItsDefaultProcessing)
{
    FilteringDialog dialog(frame.get());
    dialog.Show();
    ASSERT_TRUE(dialog.name.isValid());
    dialog.name.SetFocus();
    inject::TypeText("a1b2c3");
    win::user::PumpUntilIdle();
    EXPECT_EQ(dialog.name.GetText(), "abc");

    // A click on the list's first item: the list selects it and tells the dialog.
    dialog.list.AddString("Design");
    dialog.list.AddString("Build");
    const Rectangle area = dialog.list.CanvasRect();
    const win::POINT first = ScreenPoint(dialog.list, Point(10, int16_t(area.Height() - 4)));
    inject::Click(first.x, first.y);
    win::user::PumpUntilIdle();
    EXPECT_EQ(dialog.selections, (std::vector<int16_t>{303}));
    EXPECT_EQ(dialog.list.GetSelection(), 0);
}

TEST_F(DialogTest, ListAndComboOperations)
{
    FindDialog dialog(frame.get());
    BaseListBox* lists[] = {&dialog.list, &dialog.choice};
    for (BaseListBox* list : lists) {
        SCOPED_TRACE(list->GetID());
        EXPECT_EQ(list->GetCount(), 0);
        EXPECT_EQ(list->GetSelection(), -1);
        EXPECT_EQ(list->AddString("Alpha"), 0);
        EXPECT_EQ(list->AddString("Beta"), 1);
        EXPECT_EQ(list->InsertString(0, "Zero"), 0);
        EXPECT_EQ(list->GetCount(), 3);
        EXPECT_EQ(list->GetString(2), "Beta");
        EXPECT_EQ(list->GetString(2, 3), "Be");  // cut to the buffer size less one
        EXPECT_EQ(list->GetString(7), "");
        EXPECT_EQ(list->FindString("al"), 1);
        EXPECT_EQ(list->FindString("Gamma"), -1);
        EXPECT_TRUE(list->ChangeSelection(1));
        EXPECT_EQ(list->GetSelection(), 1);
        EXPECT_FALSE(list->ChangeSelection(9));
        EXPECT_TRUE(list->ChangeSelection(-1));
        EXPECT_EQ(list->GetSelection(), -1);
        EXPECT_TRUE(list->DeleteString(0));
        EXPECT_EQ(list->GetString(0), "Alpha");
        list->Clear();
        EXPECT_EQ(list->GetCount(), 0);
    }
}

TEST_F(DialogTest, EditOperations)
{
    FindDialog dialog(frame.get());
    dialog.name.SetText("Foundation");
    EXPECT_EQ(dialog.name.GetText(), "Foundation");
    EXPECT_EQ(dialog.name.GetTextLen(), 10);
    EXPECT_FALSE(dialog.name.isModified());  // set by the program, not typed
    dialog.name.SetModified(true);
    EXPECT_TRUE(dialog.name.isModified());
    dialog.name.SetModified(false);
    dialog.name.SetSelection(0, 4);
    int16_t start = -1;
    int16_t end = -1;
    dialog.name.GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    dialog.name.ReplaceSelection("Wall");
    EXPECT_EQ(dialog.name.GetText(), "Walldation");
    dialog.name.ChangeSelection(4, 999);  // past the end: to the end
    EXPECT_EQ(dialog.name.GetSelectedText(), "dation");
    EXPECT_EQ(dialog.name.GetSelectedText(4), "dat");
    dialog.name.DeleteSelected();
    EXPECT_EQ(dialog.name.GetText(), "Wall");
    EXPECT_TRUE(dialog.name.CanUndo());
    EXPECT_TRUE(dialog.name.Undo());
    EXPECT_EQ(dialog.name.GetText(), "Walldation");
    dialog.name.ChangeSelection(0, 4);
    dialog.name.ReplaceSelected(nullptr);
    EXPECT_EQ(dialog.name.GetText(), "dation");

    // The limit holds what the user types.
    dialog.name.SetText("");
    dialog.name.SetTextLimit(3);
    dialog.name.SetFocus();
    inject::TypeText("abcdef");
    win::user::PumpUntilIdle();
    EXPECT_EQ(dialog.name.GetText(), "abc");
    EXPECT_TRUE(dialog.name.isModified());
}

TEST_F(DialogTest, ControlsMadeAtRunTimeNotifyTheirParent)
{
    struct Panel : TopAppWindow {
        Panel() : TopAppWindow("Panel", nullptr, Dimension(300, 200)) {}
        long ButtonClick(const ControlEvt& event) override
        {
            clicks.push_back(event.GetControlID());
            return 0;
        }
        std::vector<int16_t> clicks;
    } panel;
    panel.Show();
    PushButton button(&panel, 77, Rectangle(10, 10, 80, 24), "Go");
    CheckBox box(&panel, 78, Rectangle(10, 50, 120, 16), "Box");
    ASSERT_TRUE(button.isValid());
    EXPECT_EQ(button.WindowRect(), Rectangle(10, 10, 80, 24));
    win::user::PumpUntilIdle();
    const win::POINT p = ScreenPoint(button, Point(40, 12));
    inject::Click(p.x, p.y);
    win::user::PumpUntilIdle();
    button.Click();
    EXPECT_EQ(panel.clicks, (std::vector<int16_t>{77, 77}));
    box.SetCheck(1);
    EXPECT_TRUE(box.isChecked());
    box.Toggle();
    EXPECT_EQ(box.GetCheck(), 0);
    const win::HWND handle = button.Handle();
    {
        PushButton temporary(&panel, 79, Rectangle(100, 10, 40, 20), "T");
        EXPECT_TRUE(win::IsWindow(temporary.Handle()));
    }
    EXPECT_TRUE(win::IsWindow(handle));
    EXPECT_EQ(win::GetDlgItem(panel.Handle(), 79), 0);  // destroyed with its object
}

TEST_F(DialogTest, ADialogsControlStaysWithTheDialogWhenItsObjectGoes)
{
    FindDialog dialog(frame.get());
    const win::HWND edit = dialog.ControlHandle(301);
    {
        SingleLineEdit second(&dialog, 310);  // another object on the static text
        EXPECT_TRUE(second.isValid());
    }
    EXPECT_TRUE(win::IsWindow(win::GetDlgItem(dialog.Handle(), 310)));
    EXPECT_TRUE(win::IsWindow(edit));
    // A control already taken by one object is not taken by a second one.
    SingleLineEdit twice(&dialog, 301);
    EXPECT_FALSE(twice.isValid());
}

}  // namespace
