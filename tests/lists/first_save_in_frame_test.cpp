// The first File > Save of a new user, in the whole program on the headless screen: a new
// project, a resource typed into the Resource List, and File > Save. The table was never saved,
// so a notice sends the user to the table's Save dialog first; a second notice follows its save
// and the same dialog goes on to the project. Every notice closes over the dialog, and each time
// the dialog's Save As button (and the box's OK) must be drawn, face and caption, where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "files/dialogs/file_dialog.h"
#include "frame/command_ids.h"
#include "frame/view_types.h"
#include "grid/services/sheet_grid_services.h"
#include "lists/list_views.h"
#include "lists/resource_list_sheet.h"
#include "lists/services/list_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/gdi/painter.h"
#include "platform/user/message_box_window.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"
#include "support/kept_pictures.h"
#include "support/project_tasks.h"
#include "support/window_pixels.h"
#include "tests/lists/lists_frame_world.h"

namespace {

namespace inject = win::user::inject;
namespace ids = file_dialog_ids;

using testsupport::UserScript;

// Whether a push button shows on the screen as it should: the button face over most of its
// inside, and the caption's text colour in it, clear of the button's edges.
::testing::AssertionResult ButtonIsDrawn(win::HWND button)
{
    if (!button || !win::IsWindowVisible(button))
        return ::testing::AssertionFailure() << "no button shown";
    const auto& screen = win::user::CurrentScreen();
    const uint32_t face = win::gdi::ToPixel(win::GetSysColor(win::COLOR_BTNFACE));
    const uint32_t text = win::gdi::ToPixel(win::GetSysColor(win::COLOR_BTNTEXT));
    win::RECT r;
    win::GetWindowRect(button, &r);
    constexpr int32_t kEdge = 3;
    int32_t inside = 0;
    int32_t facePixels = 0;
    int32_t textPixels = 0;
    win::RECT caption{r.right, r.bottom, r.left, r.top};
    for (int32_t y = r.top + kEdge; y < r.bottom - kEdge; ++y)
        for (int32_t x = r.left + kEdge; x < r.right - kEdge; ++x) {
            ++inside;
            const uint32_t pixel = screen.PixelAt(x, y) & 0xFFFFFFu;
            if (pixel == face)
                ++facePixels;
            else if (pixel == text) {
                ++textPixels;
                caption =
                    win::RECT{int16_t(std::min<int32_t>(caption.left, x)), int16_t(std::min<int32_t>(caption.top, y)),
                              int16_t(std::max<int32_t>(caption.right, x + 1)),
                              int16_t(std::max<int32_t>(caption.bottom, y + 1))};
            }
        }
    if (facePixels * 2 < inside)
        return ::testing::AssertionFailure()
               << "only " << facePixels << " of " << inside << " pixels inside the button show its face";
    if (textPixels < 20)
        return ::testing::AssertionFailure() << "the caption shows " << textPixels << " pixels";
    if (caption.left <= r.left + kEdge || caption.right >= r.right - kEdge || caption.top <= r.top + kEdge ||
        caption.bottom >= r.bottom - kEdge)
        return ::testing::AssertionFailure() << "the caption runs into the button's edges";
    return ::testing::AssertionSuccess();
}

// Message boxes drawn on the screen as the program shows them; each is looked at once drawn,
// and its OK clicked, from a message posted to a window of the test just before the box starts
// its loop (the headless screen ends a box at once that has no input waiting).
class LookedAtBoxes : public win::MessageBoxPresenter {
public:
    static constexpr win::UINT kLook = win::WM_USER + 1;

    LookedAtBoxes()
    {
        win::WNDCLASS wc;
        wc.lpfnWndProc = &LookedAtBoxes::ProbeProc;
        wc.lpszClassName = "BoxProbe";
        (void)win::RegisterClass(&wc);
        probe_ = win::CreateWindow("BoxProbe", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
        current_ = this;
    }
    ~LookedAtBoxes() override
    {
        current_ = nullptr;
        win::DestroyWindow(probe_);
    }
    int16_t Present(win::HWND owner, const char* text, const char* caption, win::UINT style) override
    {
        texts.push_back(text);
        win::PostMessage(probe_, kLook, 0, 0);
        return window_.Present(owner, text, caption, style);
    }

    std::vector<std::string> texts;
    // Whether each box's OK was drawn when it was looked at.
    std::vector<bool> okDrawn;

private:
    static win::LRESULT ProbeProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
    {
        if (message != kLook || !current_)
            return win::DefWindowProc(window, message, wParam, lParam);
        win::user::PaintAll();
        const win::HWND box = win::FindWindow("MessageBoxWindow", nullptr);
        const win::HWND ok = box ? win::GetDlgItem(box, win::IDOK) : 0;
        const ::testing::AssertionResult drawn = ButtonIsDrawn(ok);
        EXPECT_TRUE(drawn) << "the OK of \"" << current_->texts.back() << "\"";
        current_->okDrawn.push_back(bool(drawn));
        if (ok) {
            win::RECT r;
            win::GetWindowRect(ok, &r);
            inject::Click(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2));
        }
        return 0;
    }

    static inline LookedAtBoxes* current_ = nullptr;
    win::user::MessageBoxWindow window_;
    win::HWND probe_ = 0;
};

class FirstSaveInFrameTest : public liststest::ListsFrameWorld {
protected:
    void SetUp() override
    {
        StartListsWorld();
        MakeFrame();
        folder_ = "C:" + Folder().string();
        for (char& c : folder_)
            if (c == '/')
                c = '\\';
    }
    void TearDown() override
    {
        win::SetMessageBoxPresenter(previousPresenter_);
        boxes_.reset();
        ListsFrameWorld::TearDown();
    }
    // A menu command as the frame gets it; a modal dialog it opens is worked by the script.
    void Menu(uint16_t item, UserScript* script = nullptr)
    {
        if (script)
            script->Start();
        win::SendMessage(frame->Handle(), win::WM_COMMAND, item, 0);
        win::user::PumpUntilIdle();
        if (script) {
            EXPECT_TRUE(script->Finished()) << script->Left() << " steps were not run";
        }
    }
    // From here on the boxes are drawn on the screen instead of answered by the world's hook.
    void ShowBoxesOnScreen()
    {
        win::SetMessageBoxHook({});
        boxes_ = std::make_unique<LookedAtBoxes>();
        previousPresenter_ = win::SetMessageBoxPresenter(boxes_.get());
    }
    static win::HWND Dialog() { return win::GetActiveWindow(); }
    static std::string TextOf(win::HWND window)
    {
        char text[256] = "";
        win::GetWindowText(window, text, int16_t(sizeof text));
        return text;
    }
    static void TypeName(const std::string& name)
    {
        frametest::ClickDialogButton(ids::NameEdit);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(name);
    }
    // What the user checks on the Save dialog in front: its caption, its Save button's caption
    // and that the button shows, and that nothing of the dialog waits to be painted.
    void ExpectSaveDialogDrawn(const char* fileType, const char* okCaption, const char* picture)
    {
        const win::HWND dialog = Dialog();
        ASSERT_EQ(TextOf(dialog), "Save");
        EXPECT_EQ(TextOf(win::GetDlgItem(dialog, ids::FileType)), fileType);
        const win::HWND ok = win::GetDlgItem(dialog, win::IDOK);
        EXPECT_EQ(TextOf(ok), okCaption);
        EXPECT_TRUE(ButtonIsDrawn(ok)) << okCaption << " with " << fileType;
        EXPECT_FALSE(TextOf(win::GetDlgItem(dialog, ids::DirectoryLabel)).empty());
        KeepPicture(picture);
        // The name field's caret blinks: it is left out of the comparison.
        win::HideCaret(0);
        EXPECT_TRUE(testsupport::ShowsWhatARepaintDraws(dialog)) << "with " << fileType;
        win::ShowCaret(0);
    }

    std::string folder_;
    std::unique_ptr<LookedAtBoxes> boxes_;

private:
    win::MessageBoxPresenter* previousPresenter_ = nullptr;
};

TEST_F(FirstSaveInFrameTest, EverySaveButtonIsDrawnThroughTheFirstSaveOfANewResourceTable)
{
    // File > New Project, named House.
    UserScript newProject;
    newProject.Then([] {
        inject::TypeText("House");
        frametest::ClickDialogButton(win::IDOK);
    });
    Menu(menu_items::NewProject, &newProject);
    ASSERT_NE(OpenProjects()->active, nullptr);
    EXPECT_STREQ(OpenProjects()->active->projectName.Text(), "House");

    // Window > Resource List, and Carpenter typed into the name column of its empty row.
    Menu(menu_items::ResourceListView);
    auto* view = dynamic_cast<ResourceListFrameView*>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    ResourceListSheet& list = view->Sheet();
    int32_t nameColumn = -1;
    for (int32_t c = 0; c < list.ColumnCount() && nameColumn < 0; ++c)
        if (list.ColumnFieldId(c) == ResourceField::ResourceName)
            nameColumn = c;
    ASSERT_GE(nameColumn, 0);
    ASSERT_TRUE(list.SetCurrentCell(0, nameColumn, true));
    inject::TypeText("Carpenter");
    inject::PressKey(win::VK_RETURN);
    win::user::PumpUntilIdle();
    ASSERT_EQ(ResourceTable::Global()->ResourceCount(), 1);
    ASSERT_TRUE(ResourceTable::Global()->NeedsSaveAs());

    // File > Save: the notice, the table's Save dialog, the second notice over it, and the same
    // dialog on to the project.
    ShowBoxesOnScreen();
    UserScript save;
    save.Then([&] {
            ASSERT_EQ(boxes_->texts.size(), 1u);
            EXPECT_EQ(boxes_->texts[0].rfind("Your resource table has never been saved to disk.", 0), 0u);
            ExpectSaveDialogDrawn("Table (*.KWT)", "&Save As", "first_save_table_dialog.png");
            TypeName(folder_ + "\\CREW.KWT");
            frametest::ClickDialogButton(win::IDOK);
        })
        .Then([&] {
            ASSERT_EQ(boxes_->texts.size(), 2u);
            EXPECT_EQ(boxes_->texts[1].rfind("This is the first time you have saved this resource table.", 0), 0u);
            ExpectSaveDialogDrawn("Project (*.KWP)", "&Save As", "first_save_project_dialog.png");
            TypeName(folder_ + "\\HOUSE.KWP");
            frametest::ClickDialogButton(win::IDOK);
        })
        .Then([&] {
            ExpectSaveDialogDrawn("Project (*.KWP)", "&Save", "first_save_project_saved.png");
            frametest::ClickDialogButton(win::IDCANCEL);
        });
    Menu(menu_items::Save, &save);
    EXPECT_EQ(boxes_->okDrawn, (std::vector<bool>{true, true}));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "CREW.KWT"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "HOUSE.KWP"));
    EXPECT_TRUE(ResourceTable::Global()->IsSaved());
    EXPECT_TRUE(OpenProjects()->active->IsSaved());
}

}  // namespace
