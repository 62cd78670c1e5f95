// The template host in the whole frame under the Task List: every template item and button
// shows its pane in the host with its content, one pane at a time at the host's whole size,
// resized with the frame, and the template chosen again closes the host. Pictures of the five
// templates at 1024 x 768.
#include "template_fixture.h"

#include "core/field_controls.h"
#include "core/focus_stack.h"
#include "draw/button_window.h"
#include "frame/frame_places.h"
#include "grid/predecessor_pane.h"
#include "lists/assignment_pane.h"
#include "lists/format_template.h"
#include "lists/notes_template.h"
#include "lists/task_template.h"
#include "model/task_fields.h"
#include "platform/user/window_system.h"

namespace {

using templatetest::TemplateFrameTest;
namespace views = view_types;

class TemplateHostTest : public TemplateFrameTest {
protected:
    win::RECT HostClient() const
    {
        win::RECT client{};
        win::GetClientRect(HostWindow(), &client);
        return client;
    }
    // The shown pane's window fills the host's client area.
    void ExpectPaneFillsTheHost()
    {
        ::Window* pane = TemplateHost::Instance().Pane();
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->isVisible());
        const win::RECT host = HostClient();
        const win::RECT rect = frametest::ClientRectIn(*frame->TemplateHost(), *pane);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, host.right);
        EXPECT_EQ(rect.bottom, host.bottom);
        EXPECT_GT(host.bottom, 100);
    }
};

// Each way in (the Window item and the template button) shows the pane of its type with the
// current task's content; none leaves the host empty.
TEST_F(TemplateHostTest, EveryTemplateItemAndButtonShowsItsPaneWithItsContent)
{
    struct Case {
        uint16_t item;
        uint16_t button;
        int16_t type;
    };
    const Case cases[] = {
        {menu_items::TaskTemplate, buttons::TaskTemplate, views::TaskTemplate},
        {menu_items::PredecessorsTemplate, buttons::PredecessorsTemplate, views::PredecessorsTemplate},
        {menu_items::AssignmentsTemplate, buttons::AssignmentsTemplate, views::AssignmentsTemplate},
        {menu_items::NotesTemplate, buttons::NotesTemplate, views::NotesTemplate},
        {menu_items::FormatTemplate, buttons::FormatTemplate, views::FormatTemplate},
    };
    MakeCurrent(handover_);
    handover_->notes = "Keys to the owner";
    for (const Case& c : cases) {
        for (const bool byButton : {false, true}) {
            SCOPED_TRACE(testing::Message() << "template " << c.type << (byButton ? " by its button" : " by its item"));
            if (byButton)
                EXPECT_TRUE(frame->ExecuteCommand(c.button));
            else
                Choose(c.item);
            Pump();
            ASSERT_EQ(frame->TemplateType(), c.type);
            EXPECT_EQ(TemplateHost::Instance().CurrentType(), c.type);
            EXPECT_EQ(HostChildren().size(), 1u);
            ExpectPaneFillsTheHost();
            switch (c.type) {
            case views::TaskTemplate: {
                auto* pane = Shown<TaskTemplate>();
                ASSERT_NE(pane, nullptr);
                EXPECT_EQ(pane->FieldAt(5)->GetText(), "Handover");
                EXPECT_EQ(pane->FieldAt(0)->GetText(), "3");
                break;
            }
            case views::PredecessorsTemplate: {
                auto* pane = Shown<PredecessorPane>();
                ASSERT_NE(pane, nullptr);
                EXPECT_EQ(pane->RowCount(), 3) << "two links and the entry row";
                break;
            }
            case views::AssignmentsTemplate:
                ASSERT_NE(Shown<AssignmentPane>(), nullptr);
                EXPECT_EQ(Shown<AssignmentPane>()->RowCount(), 1) << "the entry row";
                break;
            case views::NotesTemplate:
                ASSERT_NE(Shown<NotesTemplate>(), nullptr);
                EXPECT_EQ(Shown<NotesTemplate>()->NotesEdit().GetText(), "Keys to the owner");
                break;
            default:
                ASSERT_NE(Shown<FormatTemplate>(), nullptr);
                EXPECT_EQ(Shown<FormatTemplate>()->ComboAt(8)->GetSelection(), 0) << "Overview Bar: None";
                break;
            }
            // Shown again, it goes.
            if (byButton)
                EXPECT_TRUE(frame->ExecuteCommand(c.button));
            else
                Choose(c.item);
            Pump();
            EXPECT_EQ(frame->TemplateType(), 0);
            EXPECT_EQ(TemplateHost::Instance().CurrentType(), 0);
            EXPECT_EQ(TemplateHost::Instance().Pane(), nullptr);
            EXPECT_TRUE(HostChildren().empty());
            EXPECT_FALSE(frame->TemplateHost()->isVisible());
        }
    }
}

TEST_F(TemplateHostTest, AnotherTemplateReplacesTheShownPaneAfterItWent)
{
    TaskTemplate& task = Show<TaskTemplate>(views::TaskTemplate);
    const win::HWND taskWindow = task.Handle();
    // The Task template's controls are on the focus stack while it lives.
    ASSERT_TRUE(FocusStack::Contains(&task));
    Choose(menu_items::NotesTemplate);
    EXPECT_FALSE(win::IsWindow(taskWindow)) << "the Task template was destroyed";
    ASSERT_NE(Shown<NotesTemplate>(), nullptr);
    EXPECT_EQ(HostChildren(), std::vector<win::HWND>{Shown<NotesTemplate>()->Handle()});
    EXPECT_FALSE(frame->Button(buttons::TaskTemplate)->GetState());
    EXPECT_TRUE(frame->Button(buttons::NotesTemplate)->GetState());
    // Through all five in turn: never more than one pane.
    for (const uint16_t item : {menu_items::PredecessorsTemplate, menu_items::FormatTemplate,
                                menu_items::AssignmentsTemplate, menu_items::TaskTemplate}) {
        Choose(item);
        EXPECT_EQ(HostChildren().size(), 1u) << "after item " << item;
        ExpectPaneFillsTheHost();
    }
    EXPECT_NE(Shown<TaskTemplate>(), nullptr);
}

TEST_F(TemplateHostTest, AResizedFrameResizesTheShownPane)
{
    (void)Show<FormatTemplate>(views::FormatTemplate);
    const win::RECT before = HostClient();
    ASSERT_TRUE(win::user::ResizeScreen(800, 600));
    Pump();
    const win::RECT after = HostClient();
    EXPECT_LT(after.right, before.right);
    ExpectPaneFillsTheHost();
    ASSERT_TRUE(win::user::ResizeScreen(1024, 768));
    Pump();
    ExpectPaneFillsTheHost();
    EXPECT_EQ(HostClient().right, before.right);
}

// The five templates as the user sees them under the Task List, on Handover's row.
TEST_F(TemplateHostTest, PicturesOfTheFiveTemplates)
{
    MakeCurrent(handover_);
    handover_->notes = "Keys to the owner on the Friday.\r\nSnag list two weeks later.";
    handover_->leftGanttLabel = TaskField::TaskName;
    const struct {
        int16_t type;
        const char* file;
    } shots[] = {{views::TaskTemplate, "template_task.png"},
                 {views::PredecessorsTemplate, "template_predecessors.png"},
                 {views::AssignmentsTemplate, "template_assignments.png"},
                 {views::NotesTemplate, "template_notes.png"},
                 {views::FormatTemplate, "template_format.png"}};
    for (const auto& shot : shots) {
        frame->SwitchTemplatePane(shot.type);
        Pump();
        ASSERT_EQ(TemplateHost::Instance().CurrentType(), shot.type);
        win::user::PaintAll();
        KeepPicture(shot.file);
    }
}

}  // namespace
