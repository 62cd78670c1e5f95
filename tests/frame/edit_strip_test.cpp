// The main frame's shared edit bar: a grid that takes the focus attaches it, a cell opened by
// typing shows in its field, and the field list drops from the strip with the grid's choices.
#include <gtest/gtest.h>

#include <utility>

#include "frame/edit_bar.h"
#include "frame/main_frame.h"
#include "grid/sheet_grid.h"
#include "platform/classlib/list_box.h"
#include "platform/user/input_injection.h"
#include "support/dialog_test_helpers.h"
#include "tests/frame/frame_world.h"

namespace {

using namespace frametest;

// A sheet of priorities whose cells offer three choices.
class PrioritySheet : public SheetGrid {
public:
    PrioritySheet(::Window* parent, const EditBarParts& bar) : SheetGrid(parent, nullptr, bar, false, false)
    {
        Initialize();
    }
    ~PrioritySheet() override { Shutdown(); }
    int32_t RowCount() override { return 8; }
    int32_t ColumnCount() override { return 3; }
    int16_t ColumnWidth(int32_t) override { return 90; }
    std::string CellText(int32_t row, int32_t column) override
    {
        return column == 0 ? "Task " + std::to_string(row + 1) : "Medium";
    }
    bool HasDropList(int32_t, int32_t column) override { return column > 0; }
    void FillCellDropList(ListBox& list, int32_t, int32_t) override
    {
        for (const char* choice : {"Low", "Medium", "High"})
            list.AddString(choice);
    }
};

class EditStripTest : public FrameWorld {};

TEST_F(EditStripTest, AFocusedGridHoldsTheSharedBarAndItsListDropsFromTheStrip)
{
    StartWorld(1024, 768);
    MakeFrame();
    EditBar& bar = *frame->SharedEditBar();
    EXPECT_FALSE(win::IsWindowEnabled(bar.field->FieldWindow()));
    const FrameLayout& layout = frame->Layout();
    PrioritySheet sheet(frame.get(), bar.Parts());
    win::MoveWindow(sheet.Handle(), 200, int16_t(layout.editStrip.bottom + 200), 400, 200, true);
    win::BringWindowToTop(sheet.Handle());
    sheet.Show();
    sheet.SetFocus();
    sheet.SetCurrentCell(2, 1, true);
    win::user::PumpUntilIdle();
    EXPECT_EQ(bar.field->AttachedClient(), static_cast<EditBarClient*>(&sheet));
    EXPECT_EQ(bar.field->GetText(), "Medium");
    ASSERT_TRUE(bar.popup->DropButton().isVisible());

    win::user::inject::TypeText("Hi");
    win::user::PumpUntilIdle();
    EXPECT_EQ(bar.field->GetText(), "Hi");
    EXPECT_STREQ(sheet.EditText(), "Hi");
    EXPECT_TRUE(bar.okButton->isVisible());
    // Each button shows its own picture, the small or the large one of its id.
    for (const auto& [button, id] : {std::pair{bar.okButton.get(), 422}, std::pair{bar.cancelButton.get(), 426},
                                     std::pair{&bar.popup->DropButton(), 466}})
        EXPECT_TRUE(button->LoadedBitmapId() == id || button->LoadedBitmapId() == id + 1) << id;
    EXPECT_TRUE(bar.popup->Toggle());
    win::user::PumpUntilIdle();
    EXPECT_EQ(bar.popup->List().GetCount(), 3);
    const win::RECT list = bar.popup->ListPlace();
    EXPECT_EQ(list.top, layout.editBar.bottom);
    EXPECT_EQ(list.bottom - list.top, 3 * bar.popup->RowHeight() + 2);
    testsupport::SaveScreenPicture(Folder(), "main_frame_edit_strip.png");
}

}  // namespace
