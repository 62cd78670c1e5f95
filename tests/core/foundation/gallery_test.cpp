// A dialog with each kind of field control and button of the foundation, saved from the headless
// screen as a PNG (also into $KW6_SCREENSHOT_DIR when that is set, for a person to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "draw/button_window.h"
#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"
#include "tests/core/foundation/foundation_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using foundationtest::FoundationTest;

class ResourceDialog : public StandardDialog {
public:
    // The dialog base is built before the members, so each control can take this dialog as its
    // parent. The two text fields also take it as their owner node.
    explicit ResourceDialog(::Window* parent)
        : StandardDialog(parent, 920, nullptr, false), name(this, 921, this), notes(this, 922, this), start(this, 923),
          overtime(this, 926), calendar(this, 927), groups(this, 928), calendarButton(this, 940, 948, true, false),
          ganttButton(this, 941, 949, true, false), latched(this, 942, 948, true, true)
    {}
    SingleLineField name;
    MultiLineField notes;
    RadioButton start;
    CheckBox overtime;
    ComboBox calendar;
    ListBox groups;
    PictureButton calendarButton;
    PictureButton ganttButton;
    PictureButton latched;
};

TEST_F(FoundationTest, ADialogWithEveryFieldAndButtonSavesAsAPicture)
{
    ResourceDialog dialog(frame.get());
    dialog.name.SetText("Engineer");
    dialog.notes.SetText("Works on the foundation.\r\nAvailable from May.");
    dialog.start.SetCheck(true);
    dialog.overtime.SetCheck(1);
    dialog.calendar.AddString("Standard");
    dialog.calendar.AddString("Night Shift");
    dialog.calendar.ChangeSelection(0);
    for (const char* group : {"Design", "Build", "Test"})
        dialog.groups.AddString(group);
    dialog.groups.ChangeSelection(1);
    dialog.Show();
    dialog.calendarButton.Show();
    dialog.ganttButton.Show();
    dialog.latched.Show();
    dialog.latched.SetState(true);
    dialog.ganttButton.Disable();
    // The queued messages, painting among them, have to run before the screen is saved and its
    // pixels are read.
    Pump(dialog.Handle());
    // Each loaded id is 2 above the one given to the constructor: 948 gives 950 and 949 gives 951,
    // for the enabled button and the disabled one alike.
    EXPECT_EQ(dialog.calendarButton.LoadedBitmapId(), 950);
    EXPECT_EQ(dialog.ganttButton.LoadedBitmapId(), 951);

    testsupport::TempDir dir;
    const std::string path = dir / "resource_dialog.png";
    ASSERT_TRUE(win::user::CurrentScreen().SaveAsPng(path));
    // The size check rejects a file that was created but holds next to nothing.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    if (const char* keep = std::getenv("KW6_SCREENSHOT_DIR"))
        win::user::CurrentScreen().SaveAsPng((std::filesystem::path(keep) / "resource_dialog.png").string());

    // The picture button's face shows its bitmap: the calendar's dark red header.
    const Point face = dialog.calendarButton.GetFaceOrigin(false);
    const Dimension inner = dialog.calendarButton.GetInnerSize();
    // Centres a 24 by 24 picture in the face by halving the space left over: an inner width of 40
    // would put it (40 - 24) / 2 = 8 pixels from the face's left edge.
    const Point picture(int16_t(face.X() + (inner.Width() - 24) / 2), int16_t(face.Y() + (inner.Height() - 24) / 2));
    // Two points of different colour show that the bitmap itself was drawn, which a plain face
    // would not pass. The offsets count from the picture's corner, so they hold only while the
    // picture is 24 pixels square and centred. PixelAt turns them into screen points, so the
    // dialog's place on the screen does not matter.
    EXPECT_EQ(PixelAt(dialog.calendarButton, Point(int16_t(picture.X() + 10), int16_t(picture.Y() + 19))), 0x800000u);
    EXPECT_EQ(PixelAt(dialog.calendarButton, Point(int16_t(picture.X() + 1), int16_t(picture.Y() + 1))), 0xC0C0C0u);
}

}  // namespace
