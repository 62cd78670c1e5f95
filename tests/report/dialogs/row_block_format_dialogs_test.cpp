// The Row Format and Block Format dialogs operated as a user would on a small report: mixed
// states shown unchecked and made whole by a click, justification of a mixed block, the
// row's loop association (and none in a page header), the row height read in inches or
// centimetres and held to its bounds, and where a header's or footer's format dialog opens.
#include "report/row_block_format_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/private_heaps.h"
#include "draw/font_entry.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "draw/fonts_pictures/font_fixture.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "platform/classlib/app_window.h"
#include "platform/user/controls.h"
#include "report/cell_format_dialog.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_item.h"
#include "report/report_line.h"
#include "tests/report/dialogs/report_dialog_fixture.h"

namespace reportdialogtest {
namespace {

// Fixture with a small report tree, a font pool of two faces and a hook that collects the setup
// file bits. The format dialogs work directly on the rows, blocks and cells they are given, so the
// tests open a dialog on a part of the tree, run their steps and then read the cells.
class FormatDialogTest : public ReportDialogTest {
protected:
    void SetUp() override
    {
        ReportDialogTest::SetUp();
        ResetReportContext();
        savedFiles_ = GetFilesServices();
        ChangedBits().clear();
        // The lambda captures nothing, so the bits go to a static vector that has to be cleared
        // for each test.
        GetFilesServices().markSetupFileChanged = [](uint16_t bit) { ChangedBits().push_back(bit); };
        CreateFontPool();
        std::vector<std::unique_ptr<FontFace>> faces;
        faces.push_back(fonttest::MakeFace("Arial", true, false, 96, {{10}}));
        faces.push_back(fonttest::MakeFace("Courier New", true, false, 96, {{10}, {12}}));
        TheFontPool()->SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(faces)));
        // A task block of two rows of three text cells each.
        root = std::make_unique<ReportBlock>(RecordKind::Report);
        auto tasks = std::make_unique<ReportBlock>(RecordKind::Task);
        // The plain pointer is taken before the move hands the block to the root; afterwards tasks
        // is empty. The rows below are noted in the same way.
        block = tasks.get();
        root->AddChild(std::move(tasks), 0);
        // Goes over the addresses of the two members, so that each pass can store its row in one
        // of them.
        for (ReportLine** line : {&first, &second}) {
            auto made = std::make_unique<ReportLine>();
            for (const char* text : {"A", "B", "C"}) {
                auto cell = std::make_unique<ReportCell>(RecordKind::Text, 0);
                cell->SetText(text);
                made->AddCell(std::move(cell), 0);
            }
            *line = made.get();
            block->AddChild(std::move(made), 0);
        }
    }
    void TearDown() override
    {
        // The cells keep pointers to fonts of the pool, so the tree is released before the pool is
        // destroyed.
        root.reset();
        DestroyFontPool();
        GetFilesServices() = savedFiles_;
        ResetReportContext();
        ReportDialogTest::TearDown();
    }
    static std::vector<uint16_t>& ChangedBits()
    {
        static std::vector<uint16_t> bits;
        return bits;
    }
    // One digit for each cell, so a row with only its middle cell underlined gives "010".
    static std::string Underlines(const ReportLine& line)
    {
        std::string states;
        for (const auto& cell : line.Cells())
            states += char('0' + cell->Underline());
        return states;
    }
    static bool Checked(const DialogWindow& dialog, uint16_t id)
    {
        // Only the value 1 counts as checked. A box in the third, grayed state would read as
        // unchecked here.
        return win::SendMessage(dialog.ControlHandle(id), win::BM_GETCHECK, 0, 0) == 1;
    }
    static bool Enabled(const DialogWindow& dialog, uint16_t id)
    {
        return win::IsWindowEnabled(dialog.ControlHandle(id));
    }
    // The steps must be started before Show(), which keeps the dialog open until one of them
    // closes it. Steps left over show that it closed too early.
    static void Run(DialogWindow& dialog, UserScript& script)
    {
        script.Start();
        dialog.Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    }

    // Root owns the whole tree; the three pointers below only refer into it and are invalid once
    // it is reset.
    std::unique_ptr<ReportBlock> root;
    ReportBlock* block = nullptr;
    ReportLine* first = nullptr;
    ReportLine* second = nullptr;

private:
    FilesServices savedFiles_;
};

namespace row = row_format_ids;
namespace blk = block_format_ids;

TEST_F(FormatDialogTest, UnderlineOnAPartlyUnderlinedRowUnderlinesAllThenNone)
{
    // One underlined cell of three makes the row mixed, neither on nor off. The first click takes
    // the cells from 010 to 111, the second to 000.
    first->Cells()[1]->SetProperty(ReportProperty::Underline, 1);
    ASSERT_EQ(first->GetUnderline(), kPropertyMixed);
    RowFormatDialog dialog(frame.get(), *first, kReportBodyKind);
    EXPECT_FALSE(Checked(dialog, row::kUnderline)) << "mixed shows unchecked";
    UserScript script;
    script.Then([&] { ClickControl(dialog, row::kUnderline); });
    script.Then([&] {
        EXPECT_EQ(Underlines(*first), "111");
        EXPECT_TRUE(Checked(dialog, row::kUnderline));
        EXPECT_EQ(block->GetUnderline(), kPropertyMixed) << "the block follows: its other row has none";
        ClickControl(dialog, row::kUnderline);
    });
    script.Then([&] {
        EXPECT_EQ(Underlines(*first), "000");
        EXPECT_FALSE(Checked(dialog, row::kUnderline));
        KeepPicture("row-format-dialog");
        inject::PressKey(win::VK_ESCAPE);
    });
    Run(dialog, script);
    EXPECT_EQ(Underlines(*first), "000") << "Escape undoes nothing";
    // Two clicks changed the row, yet the bit is there exactly once.
    EXPECT_EQ(ChangedBits(), std::vector<uint16_t>{SetupLibraryBit::Reports});
}

TEST_F(FormatDialogTest, TheAssociationListSetsTheLoopARowHeadsOrEnds)
{
    struct Case {
        int16_t entry;
        const char* text;
        int16_t kind;
        uint32_t mask;
    };
    // The order matters, as the cases run one after another in the same dialog: None follows
    // Resource Header and must leave that mask in place while the kind becomes ordinary. Entry 30
    // is the last of the 31, counted from None at 0.
    const Case cases[] = {
        {4, "Task Footer", kFooterRow, RecordKind::Task},
        {5, "Resource Header", kHeaderRow, RecordKind::Resource},
        {0, "None", kOrdinaryRow, RecordKind::Resource},  // the mask is kept
        {30, "Filter Criterion Footer", kFooterRow, 0x80000},
    };
    RowFormatDialog dialog(frame.get(), *first, kReportBodyKind);
    EXPECT_EQ(dialog.Association().GetCount(), 31);
    EXPECT_EQ(dialog.Association().GetSelection(), 0);
    UserScript script;
    // The steps keep references into cases, which outlives the run of the dialog.
    for (const Case& c : cases)
        script.Then([&] {
            ChooseEntry(dialog, row::kAssociation, c.entry);
            EXPECT_EQ(dialog.Association().GetString(c.entry), c.text);
            EXPECT_EQ(first->AssociationKind(), c.kind) << c.text;
            EXPECT_EQ(first->AssociationMask(), c.mask) << c.text;
        });
    script.Then([&] { ClickControl(dialog, win::IDOK); });
    Run(dialog, script);
    // A second dialog on the same row shows that the entry is worked out again from the stored
    // kind and mask, not remembered by the first dialog.
    RowFormatDialog again(frame.get(), *first, kReportBodyKind);
    EXPECT_EQ(again.Association().GetSelection(), 30) << "a footer row shows its entry";
}

TEST_F(FormatDialogTest, AHeaderOrFooterDialogOpensCentredOverItsReference)
{
    // A reference away from the screen's corner and narrower than the dialogs: the negative
    // half is rounded toward zero.
    TopAppWindow reference("Layout", nullptr, Dimension(301, 601));
    // With a dialog 400 wide, the difference is 301 - 400 = -99 and half of it is -49, so the left
    // edge is 360 - 49 = 311. Rounding down would give 310.
    win::MoveWindow(reference.Handle(), 360, 110, 301, 601, 1);
    reference.Show();
    win::user::PumpUntilIdle();
    win::RECT over{};
    win::GetWindowRect(reference.Handle(), &over);
    // The expected places are built on this rectangle, so the test stops if the window did not go
    // where it was put.
    ASSERT_EQ(over.left, 360);
    ReportCell& cell = *first->Cells()[0];
    using Make = std::function<std::unique_ptr<DialogWindow>(int16_t kind, const ::Window* reference)>;
    // One maker for each dialog class, so that the same cases can be run on all three with a
    // different kind and reference.
    const std::pair<const char*, Make> dialogs[] = {
        {"Cell Format",
         [&](int16_t kind, const ::Window* ref) {
             return std::make_unique<CellFormatDialog>(frame.get(), cell, kind, ref);
         }},
        {"Row Format",
         [&](int16_t kind, const ::Window* ref) {
             return std::make_unique<RowFormatDialog>(frame.get(), *first, kind, ref);
         }},
        {"Block Format",
         [&](int16_t kind, const ::Window* ref) {
             return std::make_unique<BlockFormatDialog>(frame.get(), *block, kind, ref);
         }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        win::RECT unplaced{};
        // The temporary dialog lives to the end of this statement, long enough to be measured. It
        // has no reference, so it gives the size and the place that an uncentred dialog takes.
        win::GetWindowRect(make(kReportBodyKind, nullptr)->Handle(), &unplaced);
        const int32_t width = unplaced.right - unplaced.left;
        const int32_t height = unplaced.bottom - unplaced.top;
        // Makes sure that the half below is negative, the case in which the rounding shows.
        ASSERT_GT(width, over.right - over.left);
        const int32_t left = over.left + ((over.right - over.left) - width) / 2;
        const int32_t top = over.top + ((over.bottom - over.top) - height) / 2;
        struct Case {
            int16_t kind;
            bool withReference;
            int32_t left, top;
        };
        // The dialog moves only when both conditions are met: it is for a page header or footer,
        // and there is a reference.
        const Case cases[] = {
            {kPageHeaderKind, true, left, top},
            {kPageFooterKind, true, left, top},
            {kReportBodyKind, true, unplaced.left, unplaced.top},  // a report body's keeps its place
            {kPageHeaderKind, false, unplaced.left, unplaced.top},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            const std::unique_ptr<DialogWindow> dialog = make(c.kind, c.withReference ? &reference : nullptr);
            win::RECT placed{};
            win::GetWindowRect(dialog->Handle(), &placed);
            EXPECT_EQ(placed.left, c.left);
            EXPECT_EQ(placed.top, c.top);
            EXPECT_EQ(placed.right - placed.left, width) << "the size stays";
            EXPECT_GE(placed.left, 0) << "on the screen";
            EXPECT_GE(placed.top, 0) << "on the screen";
        }
    }
}

TEST_F(FormatDialogTest, InAPageHeaderTheAssociationCannotChange)
{
    // No steps are run: the state right after construction is enough. Opening the dialog already
    // marks the setup file, here with the bit for headers and footers and not the one for reports.
    RowFormatDialog dialog(frame.get(), *first, kPageHeaderKind);
    EXPECT_FALSE(Enabled(dialog, row::kAssociation));
    EXPECT_EQ(ChangedBits(), std::vector<uint16_t>{SetupLibraryBit::HeadersFooters});
}

TEST_F(FormatDialogTest, TheRowHeightIsReadInTheUsersUnitAndHeldToItsBounds)
{
    struct Case {
        bool metric;
        const char* typed;
        int16_t height;
        const char* shown;
    };
    // Heights are stored in twentieths of an inch. 1 inch gives 20, and so does 2.54 cm. 0.5 cm is
    // 0.197 inch, 3.94 twentieths, rounded to 4; shown again that is 0.2 inch or 0.51 cm. The
    // lower bound of 2 also stands in for text that is no number, and the upper bound of 95 is
    // 4.75 * 20.
    const Case cases[] = {
        {false, "0.01", 2, "0.10"},
        {false, "1", 20, "1.00"},
        {false, "no number", 2, "0.10"},
        // Half of the 9.5 inches of the body of the page set up at start-up.
        {false, "9999", 95, "4.75"},
        {true, "2.54", 20, "2.54"},
        {true, "0.5", 4, "0.51"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The unit is set before the dialog is made, because its label and its height field are
        // filled from it.
        UseMetric(c.metric);
        // 5 is none of the expected results, so a height that was never read would be noticed.
        first->SetHeight20(5);
        RowFormatDialog dialog(frame.get(), *first, kReportBodyKind);
        EXPECT_EQ(ControlText(dialog, row::kUnitLabel), c.metric ? "Cm" : "Inch");
        UserScript script;
        script.Then([&] { TypeInto(dialog, row::kHeight, c.typed); });
        // The height is read when the focus leaves the field, so the script moves on before it
        // checks the row and the rewritten text.
        script.Then([&] { inject::PressKey(win::VK_TAB); });
        script.Then([&] { ClickControl(dialog, row::kJustifyLeft); });
        script.Then([&] {
            EXPECT_EQ(first->GetHeight20(), c.height);
            EXPECT_EQ(ControlText(dialog, row::kHeight), c.shown);
            ClickControl(dialog, win::IDOK);
        });
        Run(dialog, script);
    }
}

TEST_F(FormatDialogTest, CenterOnAMixedBlockCentresEveryCellBelowIt)
{
    // Each row is uniform in itself but the two differ, so only the block above them is mixed.
    first->ApplyProperty(ReportProperty::JustifyRight, 1);
    second->ApplyProperty(ReportProperty::JustifyLeft, 1);
    ASSERT_NE(block->JustificationMixed(), 0);
    BlockFormatDialog dialog(frame.get(), *block, kReportBodyKind);
    for (uint16_t id : {blk::kJustifyLeft, blk::kJustifyCenter, blk::kJustifyRight})
        EXPECT_FALSE(Checked(dialog, id)) << "mixed shows no justification";
    UserScript script;
    script.Then([&] { ClickControl(dialog, blk::kJustifyCenter); });
    script.Then([&] {
        // The choice made on the block has to arrive in the cells of both rows, where 2 stands for
        // centred.
        for (const ReportLine* line : {first, second})
            for (const auto& cell : line->Cells())
                EXPECT_EQ(cell->Justification(), 2);
        EXPECT_TRUE(Checked(dialog, blk::kJustifyCenter));
        EXPECT_FALSE(Checked(dialog, blk::kJustifyLeft));
        // A border button on the same block, to show that it also reaches the cells of both rows
        // and not just the outermost one.
        ClickControl(dialog, blk::kTop);
    });
    script.Then([&] {
        for (const ReportLine* line : {first, second})
            for (const auto& cell : line->Cells())
                EXPECT_EQ(cell->TopBorder(), 1);
        KeepPicture("block-format-dialog");
        ClickControl(dialog, win::IDOK);
    });
    Run(dialog, script);
}

TEST_F(FormatDialogTest, AFontChosenForABlockReachesEveryCellOnlyThroughOk)
{
    FontEntry* arial = TheFontPool()->FindDefaultFaceFont(10, false, false);
    ASSERT_NE(arial, nullptr);
    struct Case {
        bool ok;
        const char* face;
    };
    // Both cases choose Courier New; face is what the cells must hold afterwards. Unlike the
    // underline, which takes effect at the click, the font waits for OK, so Escape leaves Arial.
    for (const Case c : {Case{false, "Arial"}, Case{true, "Courier New"}}) {
        SCOPED_TRACE(c.face);
        // All cells get the same font before each case; with differing fonts there would be no
        // common face to show.
        block->SetFont(arial);
        BlockFormatDialog dialog(frame.get(), *block, kReportBodyKind);
        EXPECT_EQ(ControlText(dialog, blk::kFace), "Arial") << "the common font is shown";
        UserScript script;
        // The entry is looked up by its name when the step runs, so the test does not depend on
        // the order of the faces in the box.
        script.Then([&] { ChooseEntry(dialog, blk::kFace, dialog.Controls().FaceBox().FindString("Courier New")); });
        script.Then([&] {
            if (c.ok)
                ClickControl(dialog, win::IDOK);
            else
                inject::PressKey(win::VK_ESCAPE);
        });
        Run(dialog, script);
        for (const ReportLine* line : {first, second})
            for (const auto& cell : line->Cells()) {
                // A cell without a font would crash the comparison below, so the test stops here
                // instead.
                ASSERT_NE(cell->Font(), nullptr);
                EXPECT_EQ(cell->Font()->face->Name(), c.face);
            }
    }
}

}  // namespace
}  // namespace reportdialogtest
