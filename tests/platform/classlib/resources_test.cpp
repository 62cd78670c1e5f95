// Menus, accelerators, bitmaps, help and message boxes of the class library.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/classlib/accel.h"
#include "platform/classlib/app.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/help_display.h"
#include "platform/classlib/menu.h"
#include "platform/classlib/mess_box.h"
#include "platform/gdi/gdi.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/help.h"
#include "platform/user/input_injection.h"
#include "platform/user/menus.h"
#include "tests/platform/classlib/classlib_test_support.h"

namespace {

using namespace classlibtest;
namespace inject = win::user::inject;

// Records the id of each menu command in order of arrival. With `quitOnCommand` set it also ends
// the application's loop, using the id as the exit code.
class CommandFrame : public TopAppWindow {
public:
    explicit CommandFrame(Menu* menu) : TopAppWindow("Commands", menu, Dimension(300, 200)) {}
    long MenuCommand(const MenuCommandEvt& event) override
    {
        commands.push_back(event.GetItemID());
        if (quitOnCommand)
            App::Current()->Quit(int16_t(event.GetItemID()));
        return 0;
    }
    std::vector<uint16_t> commands;
    bool quitOnCommand = false;
};

// Adds nothing to its base; it only gives these tests a suite name of their own.
class ResourcesTest : public ClassLibTest {};

TEST_F(ResourcesTest, MenuItemsAreEnabledCheckedAndChanged)
{
    Menu menu(400);
    ASSERT_TRUE(menu.isValid());
    // Only the top level is counted. The ids 401, 402, 403 and 411 used below are already more
    // than two, so lookups by id reach into the popups.
    EXPECT_EQ(menu.ItemCount(), 2);
    EXPECT_TRUE(menu.isItemEnabled(401));
    EXPECT_FALSE(menu.isItemEnabled(402));  // GRAYED in the script
    EXPECT_TRUE(menu.isItemChecked(411));
    EXPECT_TRUE(menu.EnableItem(402));
    EXPECT_TRUE(menu.isItemEnabled(402));
    EXPECT_TRUE(menu.DisableItem(401));
    EXPECT_FALSE(menu.isItemEnabled(401));
    EXPECT_TRUE(menu.UnCheckItem(411));
    EXPECT_FALSE(menu.isItemChecked(411));
    EXPECT_EQ(menu.ItemText(403), "E&xit");
    EXPECT_TRUE(menu.ChangeItemText(401, "&Open Project..."));
    EXPECT_EQ(menu.ItemText(401), "&Open Project...");
    EXPECT_FALSE(menu.isItemEnabled(401));  // the text change keeps the state
    EXPECT_TRUE(menu.DeleteItem(403));
    // A deleted item reads as empty text, so an empty answer can mean that the id does not exist.
    EXPECT_EQ(menu.ItemText(403), "");
    EXPECT_FALSE(menu.EnableItem(999));
    EXPECT_FALSE(Menu(4999).isValid());
}

TEST_F(ResourcesTest, AMenuBarCommandAndAnAcceleratorReachMenuCommand)
{
    SystemApp app(0, nullptr);
    Menu menu(400);
    CommandFrame frame(&menu);
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(win::GetMenu(frame.Handle()), menu.Handle());
    // The table is tied to the frame, so its key combinations arrive there as commands.
    Accel accel(500, frame);
    ASSERT_TRUE(accel.isValid());
    frame.Show();
    // Injected keys go to the window with the focus, so the frame must have it before the first
    // key press.
    frame.SetFocus();
    win::user::PumpUntilIdle();

    // Ctrl+O through the application's loop, whose command ends the loop; a headless loop
    // out of input would end as well, with 0.
    inject::PressKey('O', win::VK_CONTROL);
    win::user::PumpUntilIdle();  // the plain pump does not translate accelerators
    EXPECT_TRUE(frame.commands.empty());
    frame.quitOnCommand = true;
    inject::PressKey('O', win::VK_CONTROL);
    // Exec returns the code given to Quit, here the command id 401. The earlier key press was
    // already used up by the plain pump, so just one command is recorded.
    EXPECT_EQ(app.Exec(), 401);
    EXPECT_EQ(frame.commands, (std::vector<uint16_t>{401}));
    // From the menu bar: the command the window manager sends when the item is chosen.
    win::SendMessage(frame.Handle(), win::WM_COMMAND, 403, 0);
    EXPECT_EQ(frame.commands, (std::vector<uint16_t>{401, 403}));
}

TEST_F(ResourcesTest, AnItemChosenFromTheMenuBarWithTheMouseIsAMenuCommand)
{
    struct InitFrame : CommandFrame {
        using CommandFrame::CommandFrame;
        // Counts the call and then passes it on, so the base class still does its own work when
        // the menu opens.
        long MenuInit(const Event& event) override
        {
            ++menuInits;
            return CommandFrame::MenuInit(event);
        }
        int menuInits = 0;
    };
    Menu menu(400);
    InitFrame frame(&menu);
    frame.Show();
    win::user::PumpUntilIdle();
    // A click on "File" opens its popup, a click on its first item chooses it. The input is all
    // there before the menu's own loop reads it.
    win::RECT item;
    ASSERT_TRUE(win::user::MenuBarItemRect(frame.Handle(), 0, &item));
    win::RECT window;
    win::GetWindowRect(frame.Handle(), &window);
    // The item's rectangle is relative to the window's corner, while clicks need screen positions.
    // With a window at 100 and an item from 4 to 44, the click goes to 100 + 24 = 124.
    const int16_t x = int16_t(window.left + (item.left + item.right) / 2);
    const int16_t y = int16_t(window.top + (item.top + item.bottom) / 2);
    inject::Click(x, y);
    // Eight pixels below the bar falls inside the first entry of the popup that the first click
    // opens.
    inject::Click(x, int16_t(window.top + item.bottom + 8));
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame.commands, (std::vector<uint16_t>{401}));
    EXPECT_GE(frame.menuInits, 1);
}

TEST_F(ResourcesTest, BuiltMenusAndPopups)
{
    Menu popup = Menu::Popup();
    ASSERT_TRUE(popup.isValid());
    EXPECT_TRUE(popup.AppendItem(10, "&First"));
    EXPECT_TRUE(popup.AppendSeparator());
    // Position 0 pushes the others down, giving 9, 10, separator. The separator counts as an item,
    // hence three.
    EXPECT_TRUE(popup.InsertItem(0, 9, "&Zero"));
    EXPECT_EQ(popup.ItemCount(), 3);
    EXPECT_EQ(popup.ItemIdAt(0), 9);
    EXPECT_EQ(popup.ItemIdAt(1), 10);
}

TEST_F(ResourcesTest, BitmapResourcesAndFileImages)
{
    Bitmap bitmap(600);
    ASSERT_TRUE(bitmap.isValid());
    EXPECT_EQ(bitmap.Size(), Dimension(4, 2));
    EXPECT_FALSE(Bitmap(601).isValid());

    std::ifstream in(std::string(KW6_CLASSLIB_FIXTURES) + "/corner.bmp", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The headers take 14 + 40 = 54 bytes and the pixels 24, which is two rows of 12 bytes. This
    // is an ASSERT because the damage cases below write at fixed offsets into a copy of the file.
    ASSERT_EQ(file.size(), 54u + 24u);
    const Bitmap loaded = Bitmap::FromFileBytes(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(loaded.isValid());
    EXPECT_EQ(loaded.Size(), Dimension(4, 2));

    // Damaged images load as nothing: each case spoils one field.
    struct Damage {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t size;
    };
    // Offsets count from the start of the file. The "cut short" case writes the B that is already
    // there, so only its length of 60 instead of 78 does the damage. In "bits beyond the end",
    // 0x70 is 112, which lies past byte 78.
    const Damage damages[] = {
        {"signature", 0, 'X', file.size()},
        {"cut short", 0, 'B', 60},
        {"bits beyond the end", 10, 0x70, file.size()},
        {"header size", 14, 200, file.size()},
        {"zero width", 18, 0, file.size()},
        {"bit count", 28, 0, file.size()},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each case starts from a fresh copy, so damage does not add up from one to the next.
        std::vector<uint8_t> copy = file;
        copy[d.offset] = d.value;
        // The width fills bytes 18 to 21, so the other three are cleared as well to make the whole
        // number zero.
        if (d.offset == 18)
            copy[19] = copy[20] = copy[21] = 0;
        EXPECT_FALSE(Bitmap::FromFileBytes(copy.data(), uint32_t(d.size)).isValid());
    }
    EXPECT_FALSE(Bitmap::FromFileBytes(nullptr, 100).isValid());
}

// A .BMP may carry a header longer than the 40 bytes of the classic one (108 or 124 bytes in
// later forms); its colour table follows that longer header in the file.
TEST_F(ResourcesTest, ABmpFileWithALongerHeaderTakesItsColoursFromAfterThatHeader)
{
    constexpr uint32_t kHeader = 108, kColours = 2;
    // 14 + 108 + 4 * 2 = 130. The single row of two one-byte pixels is padded to four bytes, so
    // the file is 134 bytes long.
    constexpr uint32_t kBitsOffset = 14 + kHeader + 4 * kColours;
    std::vector<uint8_t> file(kBitsOffset + 4, 0);
    // Writes the lowest byte first, as BMP fields are stored: 130 becomes 0x82, 0, 0, 0.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, kBitsOffset);
    put32(14, kHeader);
    put32(18, 2);                 // width
    put32(22, 1);                 // height
    file[26] = 1;                 // planes
    file[28] = 8;                 // bits per pixel
    put32(14 + 32, kColours);     // colours used
    const size_t table = 14 + kHeader;
    // The table starts at byte 122. A loader that assumed a 40-byte header would look at byte 54
    // instead, find zeros there and draw both pixels black.
    file[table + 2] = 0xFF;       // colour 0: red (blue, green, red, 0)
    file[table + 4] = 0xFF;       // colour 1: blue
    // The two pixels are indexes into the table, so the left one should come out red and the right
    // one blue.
    file[kBitsOffset] = 0;
    file[kBitsOffset + 1] = 1;

    const Bitmap loaded = Bitmap::FromFileBytes(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(loaded.isValid());
    EXPECT_EQ(loaded.Size(), Dimension(2, 1));
    struct Frame : TopAppWindow {
        explicit Frame(const Bitmap& picture) : TopAppWindow("Pic", nullptr, Dimension(200, 150)), picture_(picture) {}
        long Expose(const ExposeEvt&) override
        {
            Draw(BitmapObject(picture_, Point(0, 0)));
            return 0;
        }
        Bitmap picture_;
    } frame(loaded);
    frame.Show();
    // Drawing happens in Expose, so the pixels can be read only after the pump has delivered the
    // paint.
    win::user::PumpUntilIdle();
    EXPECT_EQ(PixelAt(frame, Point(0, 0)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(1, 0)), kBlue);
}

TEST_F(ResourcesTest, ABitmapResourceDrawsItsBottomRowAtTheBottom)
{
    struct Frame : TopAppWindow {
        Frame() : TopAppWindow("Pic", nullptr, Dimension(200, 150)) {}
        long Expose(const ExposeEvt&) override
        {
            // The resource is loaded anew for each paint, so the frame holds no bitmap of its own.
            Draw(BitmapObject(Bitmap(600), Point(0, 0)));
            return 0;
        }
    } frame;
    frame.Show();
    win::user::PumpUntilIdle();
    // BMP data normally stores the bottom row first. If the rows were drawn in stored order, the
    // red and blue expected at the top would change places with the green and white below.
    EXPECT_EQ(PixelAt(frame, Point(0, 0)), kRed);
    EXPECT_EQ(PixelAt(frame, Point(2, 0)), kBlue);
    EXPECT_EQ(PixelAt(frame, Point(0, 1)), 0x00FF00u);
    EXPECT_EQ(PixelAt(frame, Point(3, 1)), kWhite);
}

TEST_F(ResourcesTest, IconsLoadFromTheirResourceOrNotAtAll)
{
    const Icon icon(700);
    EXPECT_TRUE(icon.isValid());
    EXPECT_NE(icon.Handle(), 0);
    EXPECT_EQ(icon.ResourceId(), 700);
    const Icon missing(701);
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.Handle(), 0);
}

TEST_F(ResourcesTest, HelpTopicsOpenTheHelpWindow)
{
    {
        // The inner block ends the display's life before the last check, since its destruction is
        // what clears the topic.
        HelpDisplay help("KW6.HLP");
        EXPECT_TRUE(help.Show(6507));
        EXPECT_NE(win::user::HelpWindowTopic().find("6507"), std::string::npos);
    }
    EXPECT_EQ(win::user::HelpWindowTopic(), "");  // closed with the display
}

TEST_F(ResourcesTest, MessageBoxAnswersAsTheLibrarysButtonCodes)
{
    // The library has its own numbering, unlike the Windows ids. Abort and Ignore have no code in
    // it and both give 0.
    const struct {
        int16_t answer;
        int16_t code;
    } cases[] = {{win::IDCANCEL, 1}, {win::IDNO, 3},    {win::IDOK, 4},    {win::IDRETRY, 5},
                 {win::IDYES, 6},    {win::IDABORT, 0}, {win::IDIGNORE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(MessBox::ButtonCode(c.answer), c.code);
    }
    // The hook answers in place of a user, so Show returns without waiting for one.
    win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) -> int16_t { return win::IDYES; });
    MessBox question(0, "Save changes?", "Corvelle 6", win::MB_YESNO | win::MB_ICONQUESTION);
    EXPECT_EQ(question.Show(), win::IDYES);
    // Show gives the Windows id, while Button gives the same answer translated into the library's
    // code.
    EXPECT_EQ(question.Button(), MessBox::YesButton);
    // The hook is global, so it is removed here. Otherwise the error box below, and later tests,
    // would be answered with Yes.
    win::SetMessageBoxHook(nullptr);
    ErrorBox error(0, "KW6: Damaged or Invalid Resource Data!");
    // The style packs buttons and icon into one number, so the mask picks out the icon bits alone.
    EXPECT_EQ(error.Style() & win::MB_ICONMASK, win::MB_ICONSTOP);
    EXPECT_EQ(error.Show(), win::IDOK);
    EXPECT_EQ(error.Button(), MessBox::OKButton);
}

}  // namespace
