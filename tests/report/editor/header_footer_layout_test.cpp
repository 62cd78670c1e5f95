// The Header/Footer Layout dialog worked as a user would: the editor inside it on the item's
// footer, its tool buttons editing the tree, and the name field refusing an empty name or
// one another footer has, keeping the last name it took.
#include <string>

#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "report/header_footer_layout_dialog.h"
#include "report/report_editor.h"
#include "report/report_editor_model.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"
#include "support/dialog_test_helpers.h"
#include "support/user_script.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;
namespace inject = win::user::inject;
namespace ids = header_footer_layout_ids;
using testsupport::UserScript;

class HeaderFooterLayoutTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        CreateReportLibraries();
        for (const char* name : {"Alpha", "Gamma"}) {
            auto item = std::make_unique<ReportLibraryItem>(true, kPageFooterKind);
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
        SetActiveFooterItem(edited.get());
    }
    void TearDown() override
    {
        SetActiveFooterItem(nullptr);
        edited.reset();
        DestroyReportLibraries();
        EditorTest::TearDown();
    }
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
        if (text.empty())
            inject::PressKey(win::VK_DELETE);
        else
            inject::TypeText(text);
        ClickControl(dialog, 486);
    }
    static std::string Text(const ::Window& window) { return window.GetText(); }
    static std::string ControlText(const DialogWindow& dialog, uint16_t id)
    {
        char text[100] = {};
        win::GetWindowText(dialog.ControlHandle(id), text, int16_t(sizeof text));
        return text;
    }

    std::unique_ptr<ReportLibraryItem> edited;
};

TEST_F(HeaderFooterLayoutTest, TheFooterIsEditedInsideWithItsCaptionLabelAndButtons)
{
    HeaderFooterLayoutDialog dialog(frame.get(), kPageFooterKind, *edited, frame.get());
    EXPECT_EQ(Text(dialog), "Page Footer Layout");
    EXPECT_EQ(ControlText(dialog, ids::kNameLabel), "Footer Name:");
    EXPECT_EQ(ControlText(dialog, ids::kName), "Beta");
    EXPECT_EQ(dialog.Editor().Mode(), kPageFooterKind);
    ReportBlock& root = *edited->Tree()->Root();
    EXPECT_EQ(dialog.Editor().Model().SelectedCell(), root.FirstLine()->Cells()[0].get());
    UserScript script;
    script.Then([&] {
        // The first cell is selected: a row inserted after its row, then justified right.
        dialog.Editor().Model().SelectRow(root.FirstLine());
        ClickControl(dialog, 498);
    });
    script.Then([&] {
        EXPECT_EQ(Shape(root), "[2 PageDate ]") << "an empty row after the first";
        ASSERT_NE(root.FirstLine(), nullptr);
        dialog.Editor().Model().SelectCell(root.FirstLine()->Cells()[0].get());
        ClickControl(dialog, 588);
    });
    script.Then([&] {
        EXPECT_EQ(root.FirstLine()->Cells()[0]->Justification(), kJustifyRight);
        ClickControl(dialog, win::IDCANCEL);  // Escape ends nothing
    });
    script.Then([&] {
        testsupport::SaveScreenPicture("/work/wt/pngs-rwlink", "header-footer-layout.png");
        ClickControl(dialog, win::IDOK);
    });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
}

TEST_F(HeaderFooterLayoutTest, ANameInUseOrEmptyGivesWayToTheLastNameTaken)
{
    HeaderFooterLayoutDialog dialog(frame.get(), kPageFooterKind, *edited, frame.get());
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{"alpha", "Beta"}, {"Delta", "Delta"}, {"GAMMA", "Delta"}, {"", "Delta"}};
    UserScript script;
    for (const Case& c : cases) {
        script.Then([&dialog, c] { TypeName(dialog, c.typed); });
        script.Then([&, c] {
            EXPECT_STREQ(edited->Name().Text(), c.kept) << c.typed;
            EXPECT_EQ(ControlText(dialog, ids::kName), c.kept) << c.typed;
        });
    }
    script.Then([&] { ClickControl(dialog, win::IDOK); });
    script.Start();
    dialog.Show();
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    EXPECT_STREQ(edited->Name().Text(), "Delta");
    EXPECT_TRUE(messages.empty());
}

}  // namespace
