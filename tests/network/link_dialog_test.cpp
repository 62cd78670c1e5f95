// The Predecessor-Successor Link dialog driven headless on a real link: the relation shown for
// each link type, a relation chosen changing the link at once, Cancel putting relation and lag
// back, OK keeping a typed lag as one Undo step with the project marked, and the lag's limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/project.h"
#include "model/task.h"
#include "network/link_dialog.h"
#include "node_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/message_box.h"

namespace {

using namespace nodetest;
namespace ids = link_dialog_ids;

// Each test starts from two tasks joined by one finish-to-start link in a scheduled project, with
// no undo history and the saved mark set, so a later undo step or unsaved mark comes from the
// test's own actions. Open builds the dialog over that link; Choose, TypeLag and Click drive it
// through its controls and window messages. Results are read back from the controls, the link, the
// undo manager and the change codes recorded at root. The helpers that use the dialog don't check
// for it, so Open has to come first.
class LinkDialogTest : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        root = std::make_unique<charttest::CodeRecorder>();
        UndoManager::Instance()->Enable();
        a = &AddTask("Design");
        b = &AddTask("Build");
        // A failed assertion here ends SetUp and gtest skips the test body, so no test runs with
        // link still null.
        ASSERT_EQ(b->AddPredecessor(a, FinishToStart), LinkResult::Linked);
        link = b->FirstPredecessor();
        charttest::Schedule(*project);
        // The tasks and the link were added with undo enabled; a step left from that could be
        // taken for one made by the dialog.
        UndoManager::Instance()->Clear();
        project->SetSaved(true);
    }
    void TearDown() override
    {
        // The dialog was given pointers to root and the frame, so it goes before either of them.
        dialog.reset();
        root.reset();
        NodeTest::TearDown();
    }
    LinkDialog& Open()
    {
        // On a second Open the new dialog is built before the assignment destroys the old one, so
        // both exist for a moment.
        dialog = std::make_unique<LinkDialog>(frame.get(), root.get(), *link, *b);
        return *dialog;
    }
    void Choose(int16_t index)
    {
        dialog->Relations().ChangeSelection(index);
        const win::HWND box = dialog->ControlHandle(ids::Relation);
        // The notification is sent by hand in the 16-bit layout: control id in wParam, box handle
        // and code packed together in lParam.
        win::SendMessage(dialog->Handle(), win::WM_COMMAND, win::WPARAM(ids::Relation),
                         win::MAKELPARAM(box, win::WORD(win::CBN_SELCHANGE)));
    }
    void TypeLag(const std::string& text)
    {
        dialog->LagField().SetText("");
        // Characters arrive one by one as keystrokes because an edit control applies its length
        // limit to typing, not to text set by program.
        for (char c : text)
            win::SendMessage(dialog->ControlHandle(ids::Lag), win::WM_CHAR, win::WPARAM(c), 0);
    }
    void Click(int16_t id) { dialog->SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    std::string Text(uint16_t id) const
    {
        char text[300] = {};
        win::GetDlgItemText(dialog->Handle(), int16_t(id), text, int16_t(sizeof text));
        return text;
    }
    std::string LagText() const
    {
        // Reads the lag stored in the link, formatted as text, whereas Text(ids::Lag) reads what
        // stands in the edit field.
        char text[kFieldTextBuffer] = {};
        link->FieldText(LinkField::Lag, text, 0);
        return text;
    }

    std::unique_ptr<charttest::CodeRecorder> root;
    std::unique_ptr<LinkDialog> dialog;
    Task* a = nullptr;
    Task* b = nullptr;
    ::Link* link = nullptr;
};

TEST_F(LinkDialogTest, TheRelationShownIsTheLinksAndTheLabelsNameBothTasks)
{
    struct Case {
        int16_t type;
        int16_t index;
        const char* shown;
    };
    // The indexes are positions in the relation list, the same ones Choose takes: Choose(0) gives
    // StartToStart and Choose(1) FinishToFinish.
    for (const Case& test :
         {Case{FinishToStart, 2, "FS"}, Case{StartToStart, 0, "SS"}, Case{FinishToFinish, 1, "FF"}}) {
        link->type = test.type;
        Open();
        EXPECT_EQ(dialog->Relations().GetSelection(), test.index) << test.shown;
        EXPECT_EQ(Text(ids::Relation), test.shown);
    }
    EXPECT_EQ(Text(ids::PredecessorLabel), std::to_string(a->taskNumber) + " Design");
    EXPECT_EQ(Text(ids::SuccessorLabel), std::to_string(b->taskNumber) + " Build");
}

TEST_F(LinkDialogTest, AChosenRelationChangesTheLinkAtOnceAndCancelPutsRelationAndLagBack)
{
    const std::string lagBefore = LagText();
    Open();
    Choose(0);
    EXPECT_EQ(link->type, StartToStart);
    TypeLag("2d");
    Choose(1);  // the typed lag is taken before the relation changes
    EXPECT_EQ(link->type, FinishToFinish);
    EXPECT_NE(LagText(), lagBefore);
    Click(win::IDCANCEL);
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_EQ(link->type, FinishToStart);
    EXPECT_EQ(LagText(), lagBefore);
    // Relation and lag had both reached the link before Cancel, yet the project still counts as
    // saved and no undo step is offered.
    EXPECT_TRUE(project->IsSaved());
    std::string undo;
    EXPECT_FALSE(UndoManager::Instance()->UndoMenuText(undo)) << undo;
}

TEST_F(LinkDialogTest, OkKeepsTheTypedLagAsOneUndoStepAndMarksTheProject)
{
    const int32_t lagBefore = link->lag;
    Open();
    TypeLag("2d");
    Choose(0);
    Click(win::IDOK);
    EXPECT_EQ(dialog->Result(), 1);
    // The lag is stored in schedule units, so "2d" becomes two times charttest::Day.
    EXPECT_EQ(link->lag, 2 * charttest::Day);
    EXPECT_EQ(link->type, StartToStart);
    EXPECT_FALSE(project->IsSaved());
    EXPECT_GE(root->Count(change_codes::kLinksChanged), 1);
    std::string undo;
    ASSERT_TRUE(UndoManager::Instance()->UndoMenuText(undo));
    EXPECT_NE(undo.find("Edit Link"), std::string::npos) << undo;
    // A single Undo has to restore both the lag and the relation, which shows that OK put them
    // into the same step.
    UndoManager::Instance()->Undo();
    EXPECT_EQ(link->lag, lagBefore);
    EXPECT_EQ(link->type, FinishToStart);
}

TEST_F(LinkDialogTest, TheLagTakesAtMostTenCharacters)
{
    Open();
    // Twelve characters are typed; the first ten stay and the final "12" is dropped.
    TypeLag("123456789012");
    EXPECT_EQ(Text(ids::Lag), "1234567890");
}

}  // namespace
