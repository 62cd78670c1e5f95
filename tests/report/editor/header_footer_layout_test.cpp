// The Header/Footer Layout dialog worked as a user would: the editor inside it on the item's
// footer, its tool buttons editing the tree, and the name field refusing an empty name or
// one another footer has, keeping the last name it took.
#include <array>
#include <functional>
#include <string>

#include "platform/screen/virtual_keys.h"
#include "draw/button_window.h"
#include "platform/user/input_injection.h"
#include "report/header_footer_layout_dialog.h"
#include "report/report_edit_commands.h"
#include "report/report_editor.h"
#include "report/report_editor_model.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"
#include "support/dialog_test_helpers.h"
#include "support/temp_dir.h"
#include "support/user_script.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;
namespace inject = win::user::inject;
namespace ids = header_footer_layout_ids;
using testsupport::UserScript;

// Works the Header/Footer Layout dialog on a footer that is the current one but stands outside its
// library, with two other footers in the library to clash with its name. The fixture owns the
// edited item and the dialog edits its tree and name in place, so the tests read results straight
// from the item. Two tests queue clicks and typing in a UserScript and then call Show, which
// returns once the script has pressed OK. The third never shows the dialog and drives its editor
// directly.
class HeaderFooterLayoutTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The libraries have to exist before the loop below can ask for the footer library.
        CreateReportLibraries();
        for (const char* name : {"Alpha", "Gamma"}) {
            auto item = std::make_unique<ReportLibraryItem>(true, kPageFooterKind);
            // The item is named before it goes into the library, which takes it over and keeps its
            // items sorted.
            item->SetName(name);
            (void)TheFooterLibrary()->InsertSorted(std::move(item));
        }
        // The footer being edited is out of its library, as the Header/Footer dialog's Edit
        // takes it, and is the current footer while it is edited.
        edited = std::make_unique<ReportLibraryItem>(true, kPageFooterKind);
        edited->SetName("Beta");
        auto root = std::make_unique<ReportBlock>(K::Report);
        (void)AddLine(*root, {"Page", "Date"});
        edited->Tree()->SetRoot(std::move(root));
        // Hands out a plain pointer; the fixture stays the owner and has to withdraw it before the
        // item is freed.
        SetActiveFooterItem(edited.get());
    }
    void TearDown() override
    {
        // The order matters: first nobody points at the item any more, then it is freed, and the
        // libraries go before the base takes down the frame and the trees.
        SetActiveFooterItem(nullptr);
        edited.reset();
        DestroyReportLibraries();
        EditorTest::TearDown();
    }
    // Finds the control through the given dialog and not through the active window, and clicks the
    // middle of its screen rectangle.
    static void ClickControl(const DialogWindow& dialog, uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    static void ClickWindow(const ::Window& window)
    {
        win::RECT rect;
        win::GetWindowRect(window.Handle(), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // Types over the name field, then clicks the harmless Copy button, which makes the dialog
    // take the name first.
    static void TypeName(HeaderFooterLayoutDialog& dialog, const std::string& text)
    {
        ClickControl(dialog, ids::kName);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        // Typing nothing would leave the selected old name standing, so an empty name is made with
        // Delete.
        if (text.empty())
            inject::PressKey(win::VK_DELETE);
        else
            inject::TypeText(text);
        // The name is taken on this click, so a caller must let it be handled before looking at
        // the item; the tests check in a step of their own.
        ClickControl(dialog, 486);
    }
    static std::string Text(const ::Window& window) { return window.GetText(); }
    static std::string ControlText(const DialogWindow& dialog, uint16_t id)
    {
        char text[100] = {};
        win::GetWindowText(dialog.ControlHandle(id), text, int16_t(sizeof text));
        return text;
    }

    // The footer under edit; it must outlive any dialog built on it.
    std::unique_ptr<ReportLibraryItem> edited;
};

TEST_F(HeaderFooterLayoutTest, TheFooterIsEditedInsideWithItsCaptionLabelAndButtons)
{
    // The controls and the editor exist once the dialog is constructed, so they can be checked
    // before Show.
    HeaderFooterLayoutDialog dialog(frame.get(), kPageFooterKind, *edited, frame.get());
    EXPECT_EQ(Text(dialog), "Page Footer Layout");
    EXPECT_EQ(ControlText(dialog, ids::kNameLabel), "Footer Name:");
    EXPECT_EQ(ControlText(dialog, ids::kName), "Beta");
    EXPECT_EQ(dialog.Editor().Mode(), kPageFooterKind);
    ReportBlock& root = *edited->Tree()->Root();
    // The editor opens with the first cell of the first row selected.
    EXPECT_EQ(dialog.Editor().Model().SelectedCell(), root.FirstLine()->Cells()[0].get());
    UserScript script;
    // None of these steps runs yet; they wait until Show handles messages.
    script.Then([&] {
        // The first cell is selected: a row inserted after its row, then justified right.
        dialog.Editor().Model().SelectRow(root.FirstLine());
        // With the whole row selected the button acts on the row, and the new one comes after it.
        ClickControl(dialog, 498);
    });
    script.Then([&] {
        EXPECT_EQ(Shape(root), "[2 PageDate ]") << "an empty row after the first";
        // Inside a step this leaves only the step, not the test; the later steps still run and end
        // the dialog.
        ASSERT_NE(root.FirstLine(), nullptr);
        // The row was selected for the insertion, so a single cell is picked again before the
        // justification button is clicked.
        dialog.Editor().Model().SelectCell(root.FirstLine()->Cells()[0].get());
        ClickControl(dialog, 588);
    });
    script.Then([&] {
        EXPECT_EQ(root.FirstLine()->Cells()[0]->Justification(), kJustifyRight);
        ClickControl(dialog, win::IDCANCEL);  // Escape ends nothing
    });
    // Declared outside the step that uses it by reference, so it lives until Show has returned.
    const testsupport::TempDir pictures;
    script.Then([&] {
        testsupport::SaveScreenPicture(pictures.Path(), "header-footer-layout.png");
        ClickControl(dialog, win::IDOK);
    });
    script.Start();
    dialog.Show();
    // Steps left over would mean that the dialog ended early, for instance on the Cancel click.
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
}

TEST_F(HeaderFooterLayoutTest, ANameInUseOrEmptyGivesWayToTheLastNameTaken)
{
    HeaderFooterLayoutDialog dialog(frame.get(), kPageFooterKind, *edited, frame.get());
    struct Case {
        const char* typed;
        const char* kept;
    };
    // The cases build on one another in one dialog. "alpha" meets Alpha whatever the case of its
    // letters, so Beta stays; Delta is free and becomes the last name taken; "GAMMA" and the empty
    // name then both fall back to Delta, no longer to Beta.
    const Case cases[] = {{"alpha", "Beta"}, {"Delta", "Delta"}, {"GAMMA", "Delta"}, {"", "Delta"}};
    UserScript script;
    for (const Case& c : cases) {
        // The case is copied into the steps, as they run in Show, long after the loop has moved
        // on.
        script.Then([&dialog, c] { TypeName(dialog, c.typed); });
        script.Then([&, c] {
            EXPECT_STREQ(edited->Name().Text(), c.kept) << c.typed;
            // The refused text must leave the field too, so item and field are compared with the
            // same name.
            EXPECT_EQ(ControlText(dialog, ids::kName), c.kept) << c.typed;
        });
    }
    script.Then([&] { ClickControl(dialog, win::IDOK); });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    EXPECT_STREQ(edited->Name().Text(), "Delta");
    // A refused name is put back silently, without a message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(HeaderFooterLayoutTest, TheButtonsAndStyleStatesFollowTheSelectionAndStayWithNothingSelected)
{
    // A bold cell justified right beside a plain one; below, two italic cells centred, one of
    // them underlined.
    auto root = std::make_unique<ReportBlock>(K::Report);
    ReportLine& first = AddLine(*root, {"Bold", "Plain"});
    ReportLine& second = AddLine(*root, {"Both", "Under"});
    // Moving the root hands over ownership without moving the rows, so first and second stay
    // valid.
    edited->Tree()->SetRoot(std::move(root));
    first.Cells()[0]->SetProperty(ReportProperty::Bold, 1);
    first.Cells()[0]->SetProperty(ReportProperty::JustifyRight, 1);
    for (const auto& cell : second.Cells()) {
        cell->SetProperty(ReportProperty::Italic, 1);
        cell->SetProperty(ReportProperty::JustifyCentre, 1);
    }
    second.Cells()[1]->SetProperty(ReportProperty::Underline, 1);

    // Built after the new root is in place, so its editor opens on these rows.
    HeaderFooterLayoutDialog dialog(frame.get(), kPageFooterKind, *edited, frame.get());
    ReportEditor& editor = dialog.Editor();
    const auto middleOf = [](const ReportCell& cell) {
        const ReportLine& row = *cell.Line();
        return Point(int16_t((cell.ViewLeft() + cell.ViewRight()) / 2), int16_t(row.PaneY() + row.GetHeight() / 2));
    };
    // Just above the lower edge of the canvas and beneath the rows, so a press there selects
    // nothing.
    const Point belowTheRows(int16_t(editor.PagePane().CanvasRect().Left() + 5),
                             int16_t(editor.PagePane().CanvasRect().Bottom() + 3));
    struct Case {
        const char* selection;
        std::function<void()> select;
        std::array<uint8_t, 3> states;  // bold, italic and underline missing
        uint16_t downButton;            // the one justification button shown down, 0 for none
    };
    // The order counts. Pressing beside the rows keeps the states of the bold cell before it. The
    // Left key then widens the selection from cell to row to block. In the row one cell lacks the
    // underline, so underline counts as missing; in the block every style is missing from some
    // cell, and as the cells are justified differently no button is down.
    const Case cases[] = {
        {"a bold cell justified right", [&] { editor.PressInPage(middleOf(*first.Cells()[0])); }, {0, 1, 1}, 588},
        {"nothing", [&] { editor.PressInPage(belowTheRows); }, {0, 1, 1}, 588},
        {"an italic cell centred", [&] { editor.PressInPage(middleOf(*second.Cells()[0])); }, {1, 0, 1}, 584},
        {"a row of italic cells, one underlined", [&] { editor.Dispatch(Key(kLeftKey)); }, {1, 0, 1}, 584},
        {"the block of both rows, justified apart", [&] { editor.Dispatch(Key(kLeftKey)); }, {1, 1, 1}, 0},
        {"the underlined cell, by the buttons' own press",
         [&] {
             editor.Model().SelectCell(second.Cells()[1].get());
             (void)editor.RunCommand(ReportEditCommand::JustifyLeftButton);
         },
         {1, 0, 0},
         580},
    };
    for (const Case& c : cases) {
        c.select();
        EXPECT_EQ(editor.Model().StyleStates(), c.states) << c.selection;
        // Checks all three, so a case with 0 demands that each of them is up.
        for (uint16_t id : {ReportEditCommand::JustifyLeftButton, ReportEditCommand::JustifyCentreButton,
                            ReportEditCommand::JustifyRightButton})
            EXPECT_EQ(dialog.ToolButton(id)->GetState(), id == c.downButton) << c.selection << ", button " << id;
    }
    // The command changed the justification from centre to left and left the selection where it
    // was.
    EXPECT_EQ(editor.Model().SelectedCell(), second.Cells()[1].get());
    EXPECT_EQ(second.Cells()[1]->Justification(), kJustifyLeft);
    EXPECT_EQ(dialog.ToolButton(482)->GetState(), false) << "the editing buttons do not latch";
}

}  // namespace
