// The Task template under the Task List, driven as the user drives it: edits committed on
// Enter or on leaving the field through the task's own text-set operation (parsed, refused and
// undone as a sheet cell), the rescheduled values shown at once, the Sched Type and Time Scale
// lists in their undo groups, Insert Before and After up to the task limit, the form without a
// task, and Cut, Copy and Paste through the clipboard.
#include "template_fixture.h"

#include "core/field_controls.h"
#include "core/private_heaps.h"
#include "frame/services/frame_services.h"
#include "lists/task_template.h"
#include "model/task_fields.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/window_system.h"

namespace {

using templatetest::TemplateFrameTest;
namespace ids = task_template_ids;

// Entries of the control table.
constexpr int16_t kTaskNumberEntry = 0;
constexpr int16_t kDurationEntry = 1;
constexpr int16_t kTimeScaleEntry = 4;
constexpr int16_t kTaskNameEntry = 5;
constexpr int16_t kWbsCodeEntry = 8;
constexpr int16_t kSchedTypeEntry = 10;

class TaskTemplateTest : public TemplateFrameTest {
protected:
    TaskTemplate& ShowTask() { return Show<TaskTemplate>(view_types::TaskTemplate); }
    static std::string FieldText(Task& task, int16_t field)
    {
        char text[kFieldTextBuffer] = {};
        task.FieldText(field, text, 0);
        return text;
    }
    // Gives an edit of the form the focus and selects its whole text, as a click and a
    // double-click would.
    void Focus(TaskTemplate& pane, int16_t entry)
    {
        pane.FieldAt(entry)->SetFocus();
        Pump();
        pane.FieldAt(entry)->SetSelection(0, -1);
    }
    // A choice in one of the form's drop-down lists, as the list reports it.
    void Choose(TaskTemplate& pane, int16_t entry, int16_t index)
    {
        ComboBox& list = *pane.ComboAt(entry);
        list.SetFocus();
        Pump();
        ASSERT_TRUE(list.ChangeSelection(index));
        win::SendMessage(pane.Handle(), win::WM_COMMAND, win::WPARAM(list.GetID()),
                         win::MAKELPARAM(list.Handle(), win::CBN_SELCHANGE));
        Pump();
    }
    using TemplateFrameTest::Choose;
    static std::string ClipboardText()
    {
        std::string text;
        if (!win::OpenClipboard(0))
            return text;
        if (const win::HANDLE data = win::GetClipboardData(win::CF_TEXT)) {
            text = static_cast<const char*>(win::GlobalLock(data));
            win::GlobalUnlock(data);
        }
        win::CloseClipboard();
        return text;
    }
};

TEST_F(TaskTemplateTest, EnterInDurationCommitsKeepsTheCaretAndShowsTheRescheduledFloats)
{
    TaskTemplate& pane = ShowTask();
    ASSERT_EQ(pane.FieldAt(kTaskNameEntry)->GetText(), "Survey");
    // Survey (1d) runs beside Build (2d): a day of float before Handover.
    EXPECT_EQ(pane.ValueText(ids::kTotalFloat), "1d");
    EXPECT_EQ(pane.ValueText(ids::kFreeFloat), "1d");
    Focus(pane, kDurationEntry);
    Type("2d");
    Press(win::VK_RETURN);
    EXPECT_EQ(survey_->Duration(), 960);
    EXPECT_EQ(win::GetFocus(), pane.FieldAt(kDurationEntry)->Handle()) << "the caret stays in Duration";
    ASSERT_NE(pane.FocusedEdit(), nullptr);
    EXPECT_EQ(pane.FocusedEdit()->GetControl(), pane.FieldAt(kDurationEntry));
    EXPECT_EQ(pane.FieldAt(kDurationEntry)->GetText(), "2d");
    int16_t caretStart = -1;
    int16_t caretEnd = -1;
    pane.FieldAt(kDurationEntry)->GetSelection(&caretStart, &caretEnd);
    EXPECT_EQ(caretStart, 2) << "the caret stays after what was typed";
    EXPECT_EQ(caretEnd, 2);
    EXPECT_EQ(pane.ValueText(ids::kTotalFloat), "0d");
    EXPECT_EQ(pane.ValueText(ids::kFreeFloat), "0d");
    EXPECT_EQ(pane.ValueText(ids::kScheduledFinish), FieldText(*survey_, TaskField::SchedFinish));
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_EQ(UndoText(), "Undo Edit Duration");
    // A refused value is reported by the task and the stored one comes back.
    Focus(pane, kDurationEntry);
    Type("-1d");
    Press(win::VK_RETURN);
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(survey_->Duration(), 960);
    EXPECT_EQ(pane.FieldAt(kDurationEntry)->GetText(), "2d");
    EXPECT_EQ(UndoText(), "Undo Edit Duration");
    // Leaving the field by Tab commits as well; Undo takes the last accepted edit back and the
    // form shows the day of float again.
    Focus(pane, kTaskNameEntry);
    Type("Site survey");
    Press(win::VK_TAB);
    EXPECT_STREQ(survey_->taskName.Text(), "Site survey");
    Undo();
    EXPECT_STREQ(survey_->taskName.Text(), "Survey");
    EXPECT_EQ(pane.FieldAt(kTaskNameEntry)->GetText(), "Survey");
    Undo();
    EXPECT_EQ(survey_->Duration(), 480);
    EXPECT_EQ(pane.ValueText(ids::kTotalFloat), "1d");
}

TEST_F(TaskTemplateTest, SchedTypeChangesTheModeInOneStepAndHammIsRefusedWhereItCannotChange)
{
    TaskTemplate& pane = ShowTask();
    EXPECT_EQ(pane.ComboAt(kSchedTypeEntry)->GetSelection(), 0) << "ASAP";
    Choose(pane, kSchedTypeEntry, 1);
    EXPECT_TRUE(survey_->Is(TaskOption::Alap));
    EXPECT_EQ(UndoText(), "Undo Set Task Mode");
    Undo();
    EXPECT_FALSE(survey_->Is(TaskOption::Alap));
    EXPECT_EQ(pane.ComboAt(kSchedTypeEntry)->GetSelection(), 0);
    // A subproject's mode cannot become HAMM: the task's message, the mode and the list kept.
    survey_->options |= TaskOption::Subproject;
    TakeMessages();
    Choose(pane, kSchedTypeEntry, 2);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Subproject Tasks cannot be made HAMM."});
    EXPECT_FALSE(survey_->Is(TaskOption::Hammock));
    EXPECT_EQ(pane.ComboAt(kSchedTypeEntry)->GetSelection(), 0);
    std::string undo;
    EXPECT_FALSE(UndoManager::Instance()->UndoMenuText(undo)) << "the refusal recorded no step: " << undo;
}

TEST_F(TaskTemplateTest, TimeScaleIsOneSetTimeScaleStepAndUndoShowsTheOldUnitAgain)
{
    MakeCurrent(build_);
    TaskTemplate& pane = ShowTask();
    ASSERT_EQ(pane.FieldAt(kTaskNameEntry)->GetText(), "Build");
    EXPECT_EQ(pane.ComboAt(kTimeScaleEntry)->GetSelection(), 2) << "Day";
    EXPECT_EQ(pane.ComboAt(kTimeScaleEntry)->GetString(0), "Minute");
    Choose(pane, kTimeScaleEntry, 1);
    EXPECT_EQ(build_->durationUnit, 1);
    EXPECT_EQ(pane.FieldAt(kDurationEntry)->GetText(), "16h");
    EXPECT_EQ(UndoText(), "Undo Set Time Scale");
    EXPECT_FALSE(project_->IsSaved());
    Undo();
    EXPECT_EQ(build_->durationUnit, 2);
    EXPECT_EQ(pane.ComboAt(kTimeScaleEntry)->GetSelection(), 2);
    EXPECT_EQ(pane.FieldAt(kDurationEntry)->GetText(), "2d");
}

TEST_F(TaskTemplateTest, InsertBeforeAndAfterMakeTheNewTaskCurrentInOneStep)
{
    MakeCurrent(build_);
    TaskTemplate& pane = ShowTask();
    EXPECT_TRUE(ItemEnabled(menu_items::InsertBefore));
    EXPECT_TRUE(ItemEnabled(menu_items::InsertAfter));
    Choose(menu_items::InsertBefore);
    ASSERT_EQ(project_->taskCount, 4);
    Task* inserted = project_->activeTask;
    ASSERT_NE(inserted, build_);
    EXPECT_EQ(survey_->nextInSheet, inserted);
    EXPECT_EQ(inserted->nextInSheet, build_);
    EXPECT_EQ(pane.FieldAt(kTaskNumberEntry)->GetText(), "4");
    EXPECT_EQ(UndoText(), "Undo Insert Task Before");
    Undo();
    EXPECT_EQ(project_->taskCount, 3);
    EXPECT_EQ(project_->activeTask, build_);
    EXPECT_EQ(pane.FieldAt(kTaskNameEntry)->GetText(), "Build");
    // The tool bar's Insert After likewise.
    EXPECT_TRUE(frame->ExecuteCommand(buttons::InsertAfter));
    Pump();
    ASSERT_EQ(project_->taskCount, 4);
    EXPECT_EQ(build_->nextInSheet, project_->activeTask);
    EXPECT_EQ(UndoText(), "Undo Insert Task After");
}

TEST_F(TaskTemplateTest, AProjectOf19999TasksTakesOneMoreAndThenShowsTheLimit)
{
    for (int i = project_->taskCount; i < 19999; ++i)
        (void)testsupport::AppendOutlineTask(*project_, "Step", 60, 1);
    ASSERT_EQ(project_->taskCount, 19999);
    TaskTemplate& pane = ShowTask();
    TakeMessages();
    EXPECT_TRUE(pane.Command(buttons::InsertAfter));
    EXPECT_EQ(project_->taskCount, 20000);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(pane.Command(buttons::InsertBefore));
    EXPECT_EQ(project_->taskCount, 20000);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot create more than 20000 tasks per project."});
}

TEST_F(TaskTemplateTest, WithoutATaskEveryControlIsEmptyAndDisabledAndTypingBeeps)
{
    TaskTemplate& pane = ShowTask();
    Focus(pane, kDurationEntry);
    Type("3d");
    // The task goes away from under the edit (another project made active, say): leaving the
    // field beeps and empties it.
    project_->activeTask = nullptr;
    const uint32_t beeps = win::user::MessageBeepCount();
    Press(win::VK_TAB);
    EXPECT_EQ(win::user::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(pane.FieldAt(kDurationEntry)->GetText(), "");
    EXPECT_EQ(survey_->Duration(), 480);
    BroadcastChange(frame.get(), change_codes::kCurrentTaskChanged);
    Pump();
    for (int16_t entry = 0; entry < pane.ControlCount(); ++entry) {
        SCOPED_TRACE(testing::Message() << "entry " << entry);
        Control* control = pane.ControlAt(entry);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isEnabled());
        if (Edit* edit = pane.FieldAt(entry))
            EXPECT_EQ(edit->GetText(), "");
        else
            EXPECT_EQ(pane.ComboAt(entry)->GetSelection(), -1);
    }
    for (const TaskTemplateValue& value : kTaskTemplateValues)
        EXPECT_EQ(pane.ValueText(value.controlId), "");
    // With a task again the form comes back.
    MakeCurrent(handover_);
    EXPECT_TRUE(pane.FieldAt(kTaskNameEntry)->isEnabled());
    EXPECT_EQ(pane.FieldAt(kTaskNameEntry)->GetText(), "Handover");
}

TEST_F(TaskTemplateTest, CutCopyAndPasteMoveTheFocusedEditsTextThroughTheClipboard)
{
    TaskTemplate& pane = ShowTask();
    Focus(pane, kTaskNameEntry);
    pane.FieldAt(kTaskNameEntry)->SetSelection(0, 3);
    EXPECT_TRUE(ItemEnabled(menu_items::Copy));
    EXPECT_TRUE(ItemEnabled(menu_items::Cut));
    Choose(menu_items::Copy);
    EXPECT_EQ(ClipboardText(), "Sur");
    EXPECT_TRUE(ItemEnabled(menu_items::Paste));
    // Paste into the WBS Code edit, then leave it: the code is the task's.
    Focus(pane, kWbsCodeEntry);
    EXPECT_FALSE(ItemEnabled(menu_items::Copy)) << "an empty selection";
    EXPECT_TRUE(frame->ExecuteCommand(buttons::Paste));
    Pump();
    EXPECT_EQ(pane.FieldAt(kWbsCodeEntry)->GetText(), "Sur");
    Focus(pane, kTaskNameEntry);
    EXPECT_STREQ(survey_->wbsCode.Text(), "Sur");
    // Cut takes the selection out of the edit onto the clipboard.
    pane.FieldAt(kTaskNameEntry)->SetSelection(3, -1);
    EXPECT_TRUE(frame->ExecuteCommand(buttons::Cut));
    Pump();
    EXPECT_EQ(ClipboardText(), "vey");
    EXPECT_EQ(pane.FieldAt(kTaskNameEntry)->GetText(), "Sur");
    Press(win::VK_TAB);
    EXPECT_STREQ(survey_->taskName.Text(), "Sur");
}

// Mended: a task that cannot be had is refused with 6685 and leaves no undo step.
TEST_F(TaskTemplateTest, AnInsertRefusedForWantOfMemoryShows6685AndChangesNothing)
{
    TaskTemplate& pane = ShowTask();
    TakeMessages();
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    EXPECT_TRUE(pane.Command(buttons::InsertBefore));
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    // The heap's own warning may come first; the refusal is the pane's.
    const std::vector<std::string> shown = TakeMessages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Insufficient memory to create new task.");
    EXPECT_EQ(project_->taskCount, 3);
    EXPECT_EQ(project_->activeTask, survey_);
    std::string undo;
    EXPECT_FALSE(UndoManager::Instance()->UndoMenuText(undo)) << undo;
}

// F1 in a field shows the help topic of its control, elsewhere in the form the form's; a field
// that gains the focus tells the frame that a template pane has it.
TEST_F(TaskTemplateTest, HelpFollowsTheControlAndAFocusedFieldRaisesTheTemplateFocusFlag)
{
    TaskTemplate& pane = ShowTask();
    (void)TakeTemplateFocusFlag();
    Focus(pane, kDurationEntry);
    EXPECT_TRUE(TakeTemplateFocusFlag());
    EXPECT_FALSE(TakeTemplateFocusFlag()) << "taking the flag clears it";
    Press(win::VK_F1);
    EXPECT_EQ(frame->LastHelpTopic(), ids::kDuration);
    pane.ComboAt(kTimeScaleEntry)->SetFocus();
    Pump();
    EXPECT_TRUE(TakeTemplateFocusFlag());
    Press(win::VK_F1);
    EXPECT_EQ(frame->LastHelpTopic(), ids::kTimeScale);
    win::SendMessage(pane.Handle(), win::WM_KEYDOWN, win::VK_F1, 0);
    EXPECT_EQ(frame->LastHelpTopic(), ids::kDialog);
}

}  // namespace
