// The Notes and Format templates under the Task List: the notes committed as one undo step
// when the focus moves and shown again by Undo, Clear as another; the Format template's label
// lists, summary radios, outline exclusions and their undo.
#include "template_fixture.h"

#include "core/field_controls.h"
#include "frame/services/frame_services.h"
#include "grid/task_list_view.h"
#include "lists/format_template.h"
#include "lists/notes_template.h"
#include "model/field_list.h"
#include "model/task_fields.h"
#include "platform/user/controls.h"

namespace {

using templatetest::TemplateFrameTest;
namespace ids = format_template_ids;

class NotesTemplateTest : public TemplateFrameTest {
protected:
    NotesTemplate& ShowNotes() { return Show<NotesTemplate>(view_types::NotesTemplate); }
    // The Task List's sheet, to which the user moves the focus.
    TaskListSheet& Sheet() { return static_cast<TaskListFrameView*>(frame->CurrentView())->Sheet(); }
};

TEST_F(NotesTemplateTest, TypedNotesAreOneStepWhenTheFocusMovesAndUndoShowsTheOldOnes)
{
    build_->notes = "Brick";
    MakeCurrent(build_);
    NotesTemplate& pane = ShowNotes();
    Edit& edit = *pane.NotesEdit().GetControl();
    EXPECT_EQ(win::GetFocus(), edit.Handle());
    EXPECT_EQ(edit.GetText(), "Brick");
    edit.SetSelection(5, 5);
    Type(" and slate");
    EXPECT_STREQ(build_->notes.Text(), "Brick") << "nothing is taken while the user types";
    Sheet().SetFocus();
    Pump();
    EXPECT_STREQ(build_->notes.Text(), "Brick and slate");
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_EQ(UndoText(), "Undo Edit Notes Template");
    Undo();
    EXPECT_STREQ(build_->notes.Text(), "Brick");
    EXPECT_EQ(edit.GetText(), "Brick") << "the pane refreshed on the group's code 26";
    Choose(menu_items::Redo);
    EXPECT_STREQ(build_->notes.Text(), "Brick and slate");
    EXPECT_EQ(edit.GetText(), "Brick and slate");
}

TEST_F(NotesTemplateTest, ClearEmptiesTheNotesAsOneStep)
{
    handover_->notes = "Keys to the owner";
    MakeCurrent(handover_);
    NotesTemplate& pane = ShowNotes();
    Choose(menu_items::Clear);
    EXPECT_STREQ(handover_->notes.Text(), "");
    EXPECT_EQ(pane.NotesEdit().GetText(), "");
    EXPECT_EQ(UndoText(), "Undo Clear Notes Template");
    Undo();
    EXPECT_STREQ(handover_->notes.Text(), "Keys to the owner");
    EXPECT_EQ(pane.NotesEdit().GetText(), "Keys to the owner");
    // Select All, then the selection through the clipboard into another task's notes.
    Choose(menu_items::SelectAll);
    Choose(menu_items::Copy);
    MakeCurrent(survey_);
    EXPECT_EQ(pane.NotesEdit().GetText(), "");
    Choose(menu_items::Paste);
    Sheet().SetFocus();
    Pump();
    EXPECT_STREQ(survey_->notes.Text(), "Keys to the owner");
}

TEST_F(NotesTemplateTest, EnterBreaksTheLineInTheNotes)
{
    NotesTemplate& pane = ShowNotes();
    Type("Stakes");
    Press(win::VK_RETURN);
    Type("Pegs");
    EXPECT_EQ(pane.NotesEdit().GetText(), "Stakes\r\nPegs");
    Sheet().SetFocus();
    Pump();
    EXPECT_STREQ(survey_->notes.Text(), "Stakes\r\nPegs");
}

TEST_F(NotesTemplateTest, WithoutATaskTheEditIsHidden)
{
    NotesTemplate& pane = ShowNotes();
    EXPECT_TRUE(pane.NotesEdit().GetControl()->isVisible());
    project_->activeTask = nullptr;
    BroadcastChange(frame.get(), change_codes::kCurrentTaskChanged);
    Pump();
    EXPECT_FALSE(pane.NotesEdit().GetControl()->isVisible());
    MakeCurrent(survey_);
    EXPECT_TRUE(pane.NotesEdit().GetControl()->isVisible());
}

class FormatTemplateTest : public TemplateFrameTest {
protected:
    FormatTemplate& ShowFormat() { return Show<FormatTemplate>(view_types::FormatTemplate); }
    // A control of the form clicked or a list choice made, as the control reports it.
    void Click(FormatTemplate& pane, uint16_t id)
    {
        Control& control = *pane.ControlAt(pane.EntryOfControl(id));
        win::SendMessage(pane.Handle(), win::WM_COMMAND, id, win::MAKELPARAM(control.Handle(), win::BN_CLICKED));
        Pump();
    }
    void ChooseIn(FormatTemplate& pane, uint16_t id, int16_t index)
    {
        ComboBox& list = *pane.ComboAt(pane.EntryOfControl(id));
        ASSERT_TRUE(list.ChangeSelection(index));
        win::SendMessage(pane.Handle(), win::WM_COMMAND, id, win::MAKELPARAM(list.Handle(), win::CBN_SELCHANGE));
        Pump();
    }
    bool Checked(FormatTemplate& pane, uint16_t id)
    {
        const int16_t entry = pane.EntryOfControl(id);
        if (CheckBox* box = pane.CheckBoxAt(entry))
            return box->isChecked();
        return pane.RadioAt(entry)->isChecked();
    }
    // The tasks in WBS order with their levels.
    std::vector<std::pair<std::string, int>> WbsTasks() const
    {
        std::vector<std::pair<std::string, int>> order;
        for (Task* t = project_->FirstTaskInOrder(::WbsOrder); t; t = t->NextInOrder(::WbsOrder))
            order.emplace_back(t->taskName.Text(), t->wbsNode.level);
        return order;
    }
};

TEST_F(FormatTemplateTest, NoneInTheLeftListClearsTheLeftLabelAndAFieldSetsIt)
{
    survey_->leftGanttLabel = TaskField::TaskName;
    FormatTemplate& pane = ShowFormat();
    ComboBox& left = *pane.ComboAt(pane.EntryOfControl(ids::kLeftLabel));
    EXPECT_EQ(left.GetString(0), "None");
    EXPECT_EQ(left.GetString(left.GetSelection()), "Task Name");
    ChooseIn(pane, ids::kLeftLabel, 0);
    EXPECT_EQ(survey_->leftGanttLabel, -1);
    EXPECT_FALSE(project_->IsSaved());
    // Another list position names its field.
    const int16_t duration = ListedFieldPosition(*survey_, TaskField::Duration, ids::kNotALabelField);
    ChooseIn(pane, ids::kBottomLabel, duration);
    EXPECT_EQ(survey_->bottomGanttLabel, TaskField::Duration);
    // The overview bar is the list's index.
    ChooseIn(pane, ids::kOverviewBar, 3);
    EXPECT_EQ(survey_->overviewNumber, 3);
    // Each choice is a step of its own.
    Undo();
    EXPECT_EQ(survey_->overviewNumber, 0);
    EXPECT_EQ(pane.ComboAt(pane.EntryOfControl(ids::kOverviewBar))->GetSelection(), 0);
    Undo();
    EXPECT_EQ(survey_->bottomGanttLabel, -1);
    Undo();
    EXPECT_EQ(survey_->leftGanttLabel, TaskField::TaskName);
    EXPECT_EQ(left.GetString(left.GetSelection()), "Task Name");
}

TEST_F(FormatTemplateTest, MultiBarSummarySwitchesTheRadiosAndClearsTheSpanBit)
{
    ASSERT_TRUE(survey_->displayOptions & TaskDisplay::ParentSumBarSpan);
    FormatTemplate& pane = ShowFormat();
    EXPECT_TRUE(Checked(pane, ids::kSpanBar));
    EXPECT_FALSE(Checked(pane, ids::kMultiBar));
    Click(pane, ids::kMultiBar);
    EXPECT_FALSE(survey_->displayOptions & TaskDisplay::ParentSumBarSpan);
    EXPECT_FALSE(Checked(pane, ids::kSpanBar));
    EXPECT_TRUE(Checked(pane, ids::kMultiBar));
    Click(pane, ids::kSpanBar);
    EXPECT_TRUE(survey_->displayOptions & TaskDisplay::ParentSumBarSpan);
    EXPECT_TRUE(Checked(pane, ids::kSpanBar));
    // The check boxes toggle their bits.
    Click(pane, ids::kHideBar);
    EXPECT_TRUE(survey_->displayOptions & TaskDisplay::HideGanttBar);
    EXPECT_TRUE(Checked(pane, ids::kHideBar));
    Click(pane, ids::kLabelsInOverview);
    Click(pane, ids::kLabelsWhenSummarized);
    EXPECT_TRUE(survey_->displayOptions & TaskDisplay::LabelInOverview);
    EXPECT_TRUE(survey_->displayOptions & TaskDisplay::LabelInSumBar);
    Click(pane, ids::kHideBar);
    EXPECT_FALSE(survey_->displayOptions & TaskDisplay::HideGanttBar);
}

// The exclusion's flag and its outline move are one undo step of their own: Undo puts the task
// back where it was with the flag cleared, and leaves the edit before it alone.
TEST_F(FormatTemplateTest, ExcludeFromWbsMovesTheTaskToTheEndAndOneUndoRestoresNodeAndFlag)
{
    // Survey is the parent of Build in the WBS outline.
    build_->wbsNode.level = 2;
    build_->wbsNode.parent = &survey_->wbsNode;
    // The command before: a rename in the Task List's way.
    ASSERT_EQ(handover_->SetFieldText(TaskField::TaskName, "Hand over", FieldTextMode::Edit), 0);
    ASSERT_EQ(UndoText(), "Undo Edit Task Name");
    const std::vector<std::pair<std::string, int>> before = {{"Survey", 1}, {"Build", 2}, {"Hand over", 1}};
    ASSERT_EQ(WbsTasks(), before);
    FormatTemplate& pane = ShowFormat();
    Click(pane, ids::kExcludeFromWbs);
    const std::vector<std::pair<std::string, int>> moved = {{"Build", 1}, {"Hand over", 1}, {"Survey", 1}};
    EXPECT_EQ(WbsTasks(), moved);
    EXPECT_TRUE(survey_->displayOptions & (1 << TaskDisplay::OutlineExcludeShift));
    EXPECT_TRUE(Checked(pane, ids::kExcludeFromWbs));
    EXPECT_EQ(UndoText(), "Undo Edit Format Template");
    Undo();
    EXPECT_EQ(WbsTasks(), before);
    EXPECT_FALSE(survey_->displayOptions & (1 << TaskDisplay::OutlineExcludeShift));
    EXPECT_FALSE(Checked(pane, ids::kExcludeFromWbs));
    EXPECT_STREQ(handover_->taskName.Text(), "Hand over") << "the step before is left alone";
    EXPECT_EQ(UndoText(), "Undo Edit Task Name");
    // Excluded again, then the second click only clears the flag: the task stays at the end.
    Click(pane, ids::kExcludeFromWbs);
    Click(pane, ids::kExcludeFromWbs);
    EXPECT_FALSE(survey_->displayOptions & (1 << TaskDisplay::OutlineExcludeShift));
    EXPECT_EQ(WbsTasks(), moved);
    // The OBS outline likewise, on its own.
    Click(pane, ids::kExcludeFromObs);
    EXPECT_TRUE(survey_->displayOptions & (2 << TaskDisplay::OutlineExcludeShift));
    EXPECT_EQ(project_->FirstTaskInOrder(ObsOrder), build_);
}

TEST_F(FormatTemplateTest, HelpOnAControlShowsItsOwnTopic)
{
    FormatTemplate& pane = ShowFormat();
    Control& exclude = *pane.ControlAt(pane.EntryOfControl(ids::kExcludeFromWbs));
    exclude.SetFocus();
    Pump();
    EXPECT_TRUE(TakeTemplateFocusFlag());
    Press(win::VK_F1);
    EXPECT_EQ(frame->LastHelpTopic(), ids::kExcludeFromWbs);
    pane.ControlAt(pane.EntryOfControl(ids::kOverviewBar))->SetFocus();
    Pump();
    Press(win::VK_F1);
    EXPECT_EQ(frame->LastHelpTopic(), ids::kOverviewBar);
}

TEST_F(FormatTemplateTest, WithoutATaskEveryControlIsClearAndClicksChangeNothing)
{
    FormatTemplate& pane = ShowFormat();
    project_->activeTask = nullptr;
    BroadcastChange(frame.get(), change_codes::kCurrentTaskChanged);
    Pump();
    for (int16_t entry = 0; entry < pane.ControlCount(); ++entry) {
        if (ComboBox* list = pane.ComboAt(entry))
            EXPECT_EQ(list->GetSelection(), -1) << "entry " << entry;
        else
            EXPECT_FALSE(Checked(pane, pane.ControlAt(entry)->GetID())) << "entry " << entry;
    }
    Click(pane, ids::kHideBar);
    EXPECT_FALSE(Checked(pane, ids::kHideBar));
    std::string undo;
    EXPECT_FALSE(UndoManager::Instance()->UndoMenuText(undo));
}

}  // namespace
