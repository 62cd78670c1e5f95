// A refused cell entry in the Gantt view's sheet, with the message boxes shown on the screen and
// answered by keys as the user answers them: the sheet stays drawn with a sane edit bar, and a
// menu command given afterwards does not commit the refused entry again.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "frame/command_ids.h"
#include "gantt/gantt_view.h"
#include "frame/edit_bar.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/message_box.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box_window.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

namespace inject = win::user::inject;

// Shows the first box on the screen and keeps the text of each.
class CountingBoxes : public win::MessageBoxPresenter {
public:
    int16_t Present(win::HWND owner, const char* text, const char* caption, win::UINT style) override
    {
        texts.emplace_back(text);
        // Only the first box is answered by a key the test queued; a later one is answered here.
        if (texts.size() > 1)
            return win::IDOK;
        return window_.Present(owner, text, caption, style);
    }
    std::vector<std::string> texts;

private:
    win::user::MessageBoxWindow window_;
};

class GanttViewRefusedEditTest : public GanttSheetWorld {
protected:
    void TearDown() override
    {
        win::SetMessageBoxPresenter(previousPresenter_);
        GanttSheetWorld::TearDown();
    }
    // The boxes drawn on the screen instead of answered by the world's hook.
    void ShowBoxesOnScreen()
    {
        win::SetMessageBoxHook({});
        previousPresenter_ = win::SetMessageBoxPresenter(&boxes_);
    }
    std::string EditBarText() const
    {
        std::array<char, 256> text{};
        win::GetWindowText(frame->SharedEditBar()->field->FieldWindow(), text.data(), int16_t(text.size()));
        return text.data();
    }

    CountingBoxes boxes_;

private:
    win::MessageBoxPresenter* previousPresenter_ = nullptr;
};

TEST_F(GanttViewRefusedEditTest, ARefusedPertDurationKeepsTheSheetDrawnAndSelectAllDoesNotRefuseItAgain)
{
    Project& p = ProjectOf(2);
    p.pertOn = 1;
    frame->SwitchView(view_types::Graphs);
    frame->SwitchView(view_types::GanttChart);
    win::user::PumpUntilIdle();
    auto* view = dynamic_cast<GanttFrameView*>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    GanttSheet& sheet = view->Sheet();
    int32_t pertColumn = -1;
    for (int32_t c = 0; c < sheet.ColumnCount() && pertColumn < 0; ++c)
        if (sheet.ColumnFieldId(c) == TaskField::PertDuration)
            pertColumn = c;
    ASSERT_GE(pertColumn, 0);
    sheet.SetFocus();
    ASSERT_TRUE(sheet.SetCurrentCell(0, pertColumn, true));
    win::user::PumpUntilIdle();
    const std::string stored = sheet.CellText(0, pertColumn);
    ShowBoxesOnScreen();

    // "abc", Enter, and Enter again for OK on the box the refusal shows.
    inject::TypeText("abc");
    inject::PressKey(win::VK_RETURN);
    inject::PressKey(win::VK_RETURN);
    win::user::PumpUntilIdle();
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(EditBarText(), "abc");

    // Select All, as its accelerator Ctrl+A gives it to the frame.
    win::SendMessage(frame->Handle(), win::WM_COMMAND, menu_items::SelectAll, 0);
    win::user::PumpUntilIdle();
    EXPECT_EQ(boxes_.texts.size(), 1u) << boxes_.texts.back();
    EXPECT_TRUE(win::IsWindowVisible(sheet.Handle()));
    const win::RECT box = frametest::ClientRectIn(*frame, sheet);
    EXPECT_GT(box.right - box.left, 100);
    EXPECT_EQ(sheet.CellText(0, pertColumn), stored);
    const std::string shown = EditBarText();
    EXPECT_TRUE(shown == "abc" || shown == stored) << shown;
}

}  // namespace
}  // namespace ganttsheettest
