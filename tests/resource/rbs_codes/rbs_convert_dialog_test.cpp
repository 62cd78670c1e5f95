// Outline/Code Convert on the RBS, operated on a headless screen: the resource outline becomes
// RBS codes and the codes an outline again, each undone and redone, the table marked changed,
// and nothing done while there is no resource table.
#include "model/dialogs/outline_convert_dialog.h"

#include "rbs_codes_fixture.h"

namespace {

using namespace converttest;
using namespace rbscodestest;

class RbsConvertDialogTest : public RbsCodesFixture {
protected:
    // Convert pressed through the default button, in the direction the dialog opens with.
    bool ConvertOutlineToCode()
    {
        CodeConvertDialog dialog(frame.get(), CodeKind::Rbs, Rbs());
        inject::PressKey(win::VK_RETURN);
        EXPECT_EQ(dialog.Show(), win::IDOK);
        return dialog.Converted();
    }
    // Code to outline chosen and Convert clicked, as a user does.
    bool ConvertCodeToOutline()
    {
        CodeConvertDialog dialog(frame.get(), CodeKind::Rbs, Rbs());
        dialog.Show(win::SW_SHOW);
        Pump(dialog.Handle());
        ClickControl(dialog.Handle(), code_convert_controls::CodeToOutline);
        Pump(dialog.Handle());
        EXPECT_EQ(dialog.Direction(), ConvertDirection::CodeToOutline);
        ClickControl(dialog.Handle(), code_convert_controls::Convert);
        Pump(dialog.Handle());
        EXPECT_TRUE(dialog.isEnded());
        return dialog.Converted();
    }
};

TEST_F(RbsConvertDialogTest, TheResourceOutlineBecomesRbsCodesWithUndo)
{
    const std::vector<Resource*> r = ResourcesAtLevels({1, 2, 2, 1, 2, 3});
    table.SetSaved(true);
    project_->SetSaved(true);
    {
        CodeConvertDialog dialog(frame.get(), CodeKind::Rbs, Rbs());
        dialog.Show(win::SW_SHOW);
        Pump(dialog.Handle());
        SavePicture("outline_code_convert_rbs.png");
        EXPECT_EQ(dialog.GetText(), "Outline/Code Convert: RBS");
        ClickControl(dialog.Handle(), code_convert_controls::Convert);
        Pump(dialog.Handle());
        EXPECT_TRUE(dialog.isEnded());
        EXPECT_TRUE(dialog.Converted());
    }
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "A0", "A1", "B", "B0", "B0A"}));
    EXPECT_TRUE(Heard(74));
    EXPECT_FALSE(table.IsSaved());
    EXPECT_TRUE(project_->IsSaved()) << "the tasks' project is not touched";
    for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
        EXPECT_STREQ(task->wbsCode.Text(), "");

    manager().Undo();
    EXPECT_EQ(Codes(), std::vector<std::string>(6, ""));
    manager().Redo();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "A0", "A1", "B", "B0", "B0A"}));
}

TEST_F(RbsConvertDialogTest, RbsCodesBecomeTheOutlineAgainWithUndo)
{
    const std::vector<Resource*> r = ResourcesAtLevels({1, 2, 2, 1, 2});
    ASSERT_TRUE(ConvertOutlineToCode());
    const std::string converted = Describe();
    EXPECT_EQ(converted, "1:1 2:2^1 3:2^1 4:1 5:2^4 | tail 5");

    // The outline is flattened and shuffled; the codes put it back.
    manager().Suspend();
    for (Resource* resource : r)
        while (resource->rbs.level > 1)
            ASSERT_TRUE(table.Outline().Undent(&resource->rbs));
    table.Outline().MoveSubtreeAfter(&r[0]->rbs, &r[4]->rbs);
    table.Outline().Undent(&r[0]->rbs);
    manager().Resume();
    const std::string shuffled = Describe();
    ASSERT_EQ(shuffled, "2:1 3:1 4:1 5:1 1:1 | tail 1");
    table.SetSaved(true);
    frame->codes.clear();

    ASSERT_TRUE(ConvertCodeToOutline());
    EXPECT_EQ(Describe(), converted);
    EXPECT_TRUE(Heard(71));
    EXPECT_FALSE(table.IsSaved());
    // The RBS order of the views follows the outline.
    table.SetOrder(1);
    EXPECT_EQ(table.First(), r[0]);
    EXPECT_EQ(table.NthInCurrentOrder(4), r[4]);

    manager().Undo();
    EXPECT_EQ(Describe(), shuffled);
    manager().Redo();
    EXPECT_EQ(Describe(), converted);
    // Undoing both conversions leaves the codes empty and the shuffled outline.
    manager().Undo();
    manager().Undo();
    EXPECT_EQ(Codes(), std::vector<std::string>(5, ""));
}

TEST_F(RbsConvertDialogTest, CodesTypedByHandGiveTheOutlineTheyStandFor)
{
    // Codes out of order, one of them two levels below its predecessor's.
    const std::vector<Resource*> r = ResourcesAtLevels({1, 1, 1, 1, 1});
    const char* codes[] = {"B0", "A", "B", "A1A", "C"};
    for (size_t i = 0; i < r.size(); ++i)
        r[i]->rbsCode = codes[i];
    ASSERT_TRUE(ConvertCodeToOutline());
    // A, A1A (placed one level deeper only), B, B0, C.
    EXPECT_EQ(Describe(), "2:1 4:2^2 3:1 1:2^3 5:1 | tail 5");
}

TEST_F(RbsConvertDialogTest, ResourcesOutsideTheOutlineKeepTheirCodes)
{
    const std::vector<Resource*> r = ResourcesAtLevels({1, 2});
    manager().Suspend();
    auto* listed = new Resource();
    listed->rbsCode = "Z9";
    table.AppendNumbered(listed);  // in the list order only
    manager().Resume();
    ASSERT_TRUE(ConvertOutlineToCode());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "A0", "Z9"}));
    ASSERT_TRUE(ConvertCodeToOutline());
    EXPECT_EQ(Describe(), "1:1 2:2^1 | tail 2");
    manager().Undo();
    manager().Undo();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"", "", "Z9"}));
}

TEST_F(RbsConvertDialogTest, WithoutAResourceTableConvertClosesDoingNothing)
{
    ResourcesAtLevels({1, 2});
    ResourceTable::SetGlobal(nullptr);
    CodeConvertDialog dialog(frame.get(), CodeKind::Rbs, Rbs());
    inject::PressKey(win::VK_RETURN);
    EXPECT_EQ(dialog.Show(), win::IDOK);
    EXPECT_FALSE(dialog.Converted());
    EXPECT_TRUE(frame->codes.empty());
    ResourceTable::SetGlobal(&table);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"", ""}));
}

TEST_F(RbsConvertDialogTest, AFullLevelRepeatsItsLastCodeAndWarnsOnce)
{
    // Level 2 holds one digit: the eleventh child has no code of its own.
    std::vector<int> levels(12, 2);
    levels[0] = 1;
    ResourcesAtLevels(levels);
    ASSERT_TRUE(ConvertOutlineToCode());
    const std::vector<std::string> codes = Codes();
    EXPECT_EQ(codes[10], "A9");
    EXPECT_EQ(codes[11], "A9");
    ASSERT_EQ(boxes().size(), 1u);
}

}  // namespace
