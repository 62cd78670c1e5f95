// Loop Through on the headless screen: the kinds a block allows, the choice kept by OK and
// dropped by Cancel, and the editor's command that wraps the selected row in the new loop.
#include <string>

#include "platform/user/input_injection.h"
#include "report/loop_through_dialog.h"
#include "report/report_edit_commands.h"
#include "report/report_editor.h"
#include "support/dialog_test_helpers.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;

class LoopThroughTest : public EditorTest {
protected:
    // Aims at the middle of the control in screen coordinates. The click is only injected here: it
    // takes effect when messages are next handled, which lets a test line up clicks before it
    // calls Show.
    static void ClickControl(const LoopThroughDialog& dialog, uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(win::GetDlgItem(dialog.Handle(), int16_t(id)), &rect);
        win::user::inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // Gives the control id of a kind's button: the first id plus the mask's place in kKindMasks.
    // Callers subtract kFirstKindButton again to get the index, so the 0 for an unlisted mask must
    // not reach them.
    static uint16_t ButtonOf(uint32_t mask)
    {
        for (size_t i = 0; i < LoopThroughDialog::kKindCount; ++i)
            if (LoopThroughDialog::kKindMasks[i] == mask)
                return uint16_t(LoopThroughDialog::kFirstKindButton + i);
        return 0;
    }
};

TEST_F(LoopThroughTest, OnlyTheKindsTheBlockAllowsCanBeChosen)
{
    ReportBlock root(K::Report);
    ReportBlock& tasks = AddBlock(AddBlock(root, K::Project), K::Task);
    LoopThroughDialog dialog(frame.get(), tasks);
    ASSERT_TRUE(dialog.isValid());
    // The dialog has to agree with CheckLoopNesting for each kind, and a new dialog has no kind
    // checked.
    for (size_t i = 0; i < LoopThroughDialog::kKindCount; ++i) {
        const uint32_t mask = LoopThroughDialog::kKindMasks[i];
        EXPECT_EQ(dialog.KindButton(i).isEnabled(), tasks.CheckLoopNesting(mask) == ReportBlock::kLoopNestingAllowed)
            << mask;
        EXPECT_FALSE(dialog.KindButton(i).isChecked()) << mask;
    }
    // The loop above compares two answers computed by the program; these two lines state the
    // expected result outright. They also tie indexes 1 and 2 to the order of kKindMasks.
    EXPECT_TRUE(dialog.KindButton(2).isEnabled());   // a task's predecessors
    EXPECT_FALSE(dialog.KindButton(1).isEnabled());  // tasks again inside tasks
    dialog.Show(win::SW_SHOW);
    win::user::PumpUntilIdle();
    testsupport::SaveScreenPicture(::testing::TempDir(), "loop_through.png");
}

TEST_F(LoopThroughTest, OkKeepsTheLastKindClickedAndCancelNone)
{
    ReportBlock root(K::Report);
    ReportBlock& projects = AddBlock(root, K::Project);
    struct Case {
        const char* name;
        std::vector<uint32_t> clicks;
        uint16_t end;
        uint32_t chosen;
    };
    // A chosen value of 0 means no kind. With Task and then Resource clicked, OK must answer
    // Resource.
    for (const Case& c : {Case{"OK without a kind", {}, win::IDOK, 0},
                          Case{"two kinds, OK", {K::Task, K::Resource}, win::IDOK, K::Resource},
                          Case{"a kind, Cancel", {K::Task}, win::IDCANCEL, 0},
                          Case{"a disabled kind, OK", {K::Project}, win::IDOK, 0}}) {
        // A new dialog for each case, so no check mark carries over.
        LoopThroughDialog dialog(frame.get(), projects);
        for (uint32_t mask : c.clicks)
            ClickControl(dialog, ButtonOf(mask));
        // The ending click is queued behind the kind clicks, before Show runs the dialog; without
        // it Show would have nothing to end it.
        ClickControl(dialog, c.end);
        EXPECT_EQ(dialog.Show(), c.end) << c.name;
        EXPECT_EQ(dialog.ChosenKind(), c.chosen) << c.name;
        if (c.chosen) {
            EXPECT_TRUE(dialog.KindButton(ButtonOf(c.chosen) - LoopThroughDialog::kFirstKindButton).isChecked());
            // Holds because the one case with a chosen kind ends on Resource; a new case that
            // chose Task would fail here.
            EXPECT_FALSE(dialog.KindButton(ButtonOf(K::Task) - LoopThroughDialog::kFirstKindButton).isChecked());
        }
    }
}

class LoopThroughCommandTest : public LoopThroughTest {
protected:
    void SetUp() override
    {
        LoopThroughTest::SetUp();
        // Builds "[2 a [4 p q]]": a row in the report, then a project loop of two rows.
        auto root = std::make_unique<ReportBlock>(K::Report);
        first = &AddLine(*root, {"a"});
        projects = &AddBlock(*root, K::Project);
        (void)AddLine(*projects, {"p"});
        (void)AddLine(*projects, {"q"});
        body.SetRoot(std::move(root));
        view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), kReportBodyKind);
        view->MoveChild(0, 0, 600, 320, true);
    }
    void TearDown() override
    {
        // The editor was built on the frame and the bar, so it goes before the base class tears
        // down.
        view.reset();
        LoopThroughTest::TearDown();
    }
    // A chooser that answers the kind and notes the block it was asked for.
    ReportEditCommands::KindChooser Answer(uint32_t kind)
    {
        return [this, kind](ReportBlock& block) {
            askedFor = &block;
            return kind;
        };
    }
    std::unique_ptr<ReportEditor> view;
    ReportLine* first = nullptr;
    ReportBlock* projects = nullptr;
    // Null means the chooser was never called.
    ReportBlock* askedFor = nullptr;
};

TEST_F(LoopThroughCommandTest, TheSelectedRowGoesIntoANewLoopOfTheChosenKind)
{
    view->Model().SelectCell(first->Cells()[0].get());
    view->Commands().LoopThrough(Answer(K::Resource));
    // The chooser gets the block that holds the row, here the report itself, since the new loop
    // will stand in it.
    EXPECT_EQ(askedFor, body.Root());
    // In a shape the number is the block's record mask: 2 the report, 16 the resource loop, 4 the
    // project loop.
    EXPECT_EQ(Shape(*body.Root()), "[2 [16 a] [4 p q]]");
    // The row itself was moved, not copied: the old pointer now has the new loop as parent.
    EXPECT_EQ(first->Parent()->RecordMask(), K::Resource);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LoopThroughCommandTest, NoKindADisallowedKindOrABlockOfTwoRowsChangeNothing)
{
    const std::string shape = Shape(*body.Root());
    view->Model().SelectRow(first);
    view->Commands().LoopThrough(Answer(0));
    view->Commands().LoopThrough(Answer(K::Predecessor));  // not directly in a report
    EXPECT_EQ(Shape(*body.Root()), shape);
    EXPECT_TRUE(messages.empty());
    // The two calls above set this, so it is cleared to show that the next command refuses before
    // it asks for a kind.
    askedFor = nullptr;
    view->Model().SelectBlock(projects);
    view->Commands().LoopThrough(Answer(K::Task));
    EXPECT_EQ(askedFor, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], ResourceString(ReportEditMessage::SelectCellOrRow, 200).Text());
    EXPECT_EQ(Shape(*body.Root()), shape);
    EXPECT_EQ(view->Model().SelectedBlock(), projects);
}

}  // namespace
