// Outline/Code Convert operated on a headless screen: the direction chosen, the conversion run
// on the active project's outline, Edit Code Format opened from it, Cancel and Help.
#include "model/dialogs/outline_convert_dialog.h"

#include "dialog_fixture.h"
#include "model/dialogs/code_format_dialog.h"
#include "model/project_list.h"

#include <algorithm>
#include <functional>

namespace {

using namespace converttest;

// Runs Edit Code Format without a modal loop of its own, so that the test can operate it
// between steps; the script ends it as a user would.
class ScriptedConvertDialog : public CodeConvertDialog {
public:
    using CodeConvertDialog::CodeConvertDialog;
    // Takes the place of the modal run when Edit is clicked. The format dialog is built on the WBS
    // structure whatever kind this dialog was opened for, so the class suits WBS tests. The dialog
    // lives on the stack here, so a script must not keep its reference after returning.
    void RunFormatDialog() override
    {
        CodeFormatDialog dialog(this, *GetCodeStructure(CodeKind::Wbs));
        dialog.Show(win::SW_SHOW);
        if (script)
            script(dialog);
        // Counted with or without a script, so the count alone shows that Edit reached this
        // override.
        ++formatRuns;
    }
    std::function<void(CodeFormatDialog&)> script;
    int formatRuns = 0;
};

class CodeConvertDialogTest : public DialogFixture {
protected:
    // Adds the tasks first, then indents them from level 1 in outline order, level minus one
    // times. For {1, 2, 2, 1, 2} that indents T1, T2 and T4 once. A level may be at most one
    // deeper than the one before, or Indent has no parent to put the node under.
    std::vector<Task*> TasksAtLevels(const std::vector<int>& levels)
    {
        std::vector<Task*> tasks;
        for (size_t i = 0; i < levels.size(); ++i)
            tasks.push_back(AddTask(("T" + std::to_string(i)).c_str()));
        // The setup moves are made with the manager suspended, so that a later Undo meets the
        // conversion and not these indents.
        manager().Suspend();
        for (size_t i = 0; i < levels.size(); ++i)
            for (int l = 1; l < levels[i]; ++l)
                EXPECT_TRUE(project_->wbsOutline.Indent(&tasks[i]->wbsNode));
        manager().Resume();
        return tasks;
    }
    // Looks through all codes recorded since the list was last cleared. A test that runs two
    // conversions has to clear it in between, or the first run's codes still count.
    bool Heard(int16_t code) const
    {
        return std::find(frame->codes.begin(), frame->codes.end(), code) != frame->codes.end();
    }
    CodeStructure& Wbs() { return *GetCodeStructure(CodeKind::Wbs); }
};

TEST_F(CodeConvertDialogTest, OpensWithOutlineToCodeAndTheKindsCaption)
{
    CodeConvertDialog wbs(frame.get(), CodeKind::Wbs, Wbs());
    ASSERT_TRUE(wbs.isValid());
    EXPECT_EQ(wbs.GetText(), "Outline/Code Convert: WBS");
    EXPECT_TRUE(wbs.OutlineToCodeButton().isChecked());
    EXPECT_FALSE(wbs.CodeToOutlineButton().isChecked());
    // The mask joins the start texts of the ten levels, which alternate between "A" and "0" and
    // have no separators by default.
    EXPECT_EQ(wbs.MaskText().GetText(), "A0A0A0A0A0");
    wbs.Show(win::SW_SHOW);
    Pump(wbs.Handle());
    SavePicture("outline_code_convert.png");
    CodeConvertDialog rbs(frame.get(), CodeKind::Rbs, *GetCodeStructure(CodeKind::Rbs));
    EXPECT_EQ(rbs.GetText(), "Outline/Code Convert: RBS");
}

TEST_F(CodeConvertDialogTest, AWbsOutlineBecomesCodesAndTheCodesAnOutlineAgain)
{
    const std::vector<Task*> tasks = TasksAtLevels({1, 2, 2, 1, 2});
    // Starts from the saved state, so that the check after the conversion shows it marked the
    // project as changed.
    project_->SetSaved(true);
    {
        // Enter presses Convert, the default button.
        CodeConvertDialog dialog(frame.get(), CodeKind::Wbs, Wbs());
        // The key has to be queued before Show(), which runs the dialog to its end and returns its
        // result.
        inject::PressKey(win::VK_RETURN);
        EXPECT_EQ(dialog.Show(), win::IDOK);
        EXPECT_TRUE(dialog.Converted());
    }
    // Level 1 counts A, B. Level 2 starts again at 0 under each parent, giving A0, A1 and then B0.
    const char* codes[] = {"A", "A0", "A1", "B", "B0"};
    for (size_t i = 0; i < tasks.size(); ++i)
        EXPECT_STREQ(tasks[i]->wbsCode.Text(), codes[i]) << i;
    EXPECT_TRUE(Heard(72));
    EXPECT_FALSE(project_->IsSaved());

    // The outline is flattened and shuffled; code to outline puts it back.
    manager().Suspend();
    // ASSERT leaves the test if Undent fails; otherwise the loop would never end.
    for (Task* task : tasks)
        while (task->wbsNode.level > 1)
            ASSERT_TRUE(project_->wbsOutline.Undent(&task->wbsNode));
    // With the outline flat, T0 moves alone and the order becomes T1, T2, T3, T4, T0.
    project_->wbsOutline.MoveSubtreeAfter(&tasks[0]->wbsNode, &tasks[4]->wbsNode);
    manager().Resume();
    ASSERT_NE(project_->wbsOutline.head, &tasks[0]->wbsNode);
    // Drops what the first conversion sent, so that the 69 looked for below comes from the second
    // one.
    frame->codes.clear();
    {
        CodeConvertDialog dialog(frame.get(), CodeKind::Wbs, Wbs());
        dialog.Show(win::SW_SHOW);
        Pump(dialog.Handle());
        ClickControl(dialog.Handle(), code_convert_controls::CodeToOutline);
        Pump(dialog.Handle());
        EXPECT_EQ(dialog.Direction(), ConvertDirection::CodeToOutline);
        ClickControl(dialog.Handle(), code_convert_controls::Convert);
        Pump(dialog.Handle());
        EXPECT_TRUE(dialog.isEnded());
    }
    // The codes sort as A, A0, A1, B, B0, which is the order the tasks were created in, so
    // position i must hold task i again.
    std::vector<OutlineNode*> order;
    for (OutlineNode* node = project_->wbsOutline.head; node; node = node->next)
        order.push_back(node);
    ASSERT_EQ(order.size(), 5u);
    for (size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(order[i], &tasks[i]->wbsNode) << i;
    EXPECT_EQ(tasks[1]->wbsNode.level, 2);
    EXPECT_EQ(tasks[1]->wbsNode.parent, &tasks[0]->wbsNode);
    EXPECT_EQ(tasks[4]->wbsNode.parent, &tasks[3]->wbsNode);
    EXPECT_TRUE(Heard(69));

    // Undo takes the outline back to its shuffled state.
    manager().Undo();
    EXPECT_NE(project_->wbsOutline.head, &tasks[0]->wbsNode);
    EXPECT_EQ(tasks[1]->wbsNode.level, 1);
}

TEST_F(CodeConvertDialogTest, EditOpensTheFormatAndTheMaskFollows)
{
    ScriptedConvertDialog dialog(frame.get(), CodeKind::Wbs, Wbs());
    // The script runs inside the Pump that handles the click on Edit, and its own Pump calls drive
    // the inner dialog until that has ended.
    dialog.script = [this](CodeFormatDialog& format) {
        ClickControl(format.Handle(), code_format_controls::Prefix);
        Pump(format.Handle());
        inject::TypeText("W");
        inject::PressKey(win::VK_RETURN);  // OK takes the prefix
        Pump(format.Handle());
        EXPECT_TRUE(format.isEnded());
        SavePicture("outline_code_convert_edit.png");
    };
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    ClickControl(dialog.Handle(), code_convert_controls::Edit);
    Pump(dialog.Handle());
    EXPECT_EQ(dialog.formatRuns, 1);
    EXPECT_STREQ(Wbs().StartString().Text(), "W");
    EXPECT_EQ(dialog.MaskText().GetText(), "WA0A0A0A0A0");
    // The Enter in the script ended the format dialog and did not press Convert in this one.
    EXPECT_FALSE(dialog.isEnded());
}

TEST_F(CodeConvertDialogTest, CancelConvertsNothingAndHelpShowsTheTopic)
{
    const std::vector<Task*> tasks = TasksAtLevels({1, 2});
    CodeConvertDialog dialog(frame.get(), CodeKind::Wbs, Wbs());
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    ClickControl(dialog.Handle(), code_convert_controls::Help);
    Pump(dialog.Handle());
    EXPECT_EQ(HelpTopics(), (std::vector<uint16_t>{4450}));
    inject::PressKey(win::VK_ESCAPE);
    Pump(dialog.Handle());
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), win::IDCANCEL);
    EXPECT_STREQ(tasks[0]->wbsCode.Text(), "");
    EXPECT_TRUE(frame->codes.empty());
}

TEST_F(CodeConvertDialogTest, ConvertWithoutAnActiveProjectClosesDoingNothing)
{
    // Kept here and put back in the last line. The checks between use EXPECT, which does not leave
    // the test early and skip that line.
    Project* active = OpenProjects()->active;
    OpenProjects()->active = nullptr;
    CodeConvertDialog dialog(frame.get(), CodeKind::Obs, *GetCodeStructure(CodeKind::Obs));
    inject::PressKey(win::VK_RETURN);
    // IDOK says that Convert was pressed, not that anything was converted; Converted() tells the
    // two apart.
    EXPECT_EQ(dialog.Show(), win::IDOK);
    EXPECT_FALSE(dialog.Converted());
    EXPECT_TRUE(frame->codes.empty());
    OpenProjects()->active = active;
}

}  // namespace
