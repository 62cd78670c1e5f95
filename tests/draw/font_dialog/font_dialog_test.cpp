// The Font Selection dialog on a headless screen with a pool of known faces: places selected
// one at a time or several together, faces, sizes and styles chosen, and what OK stores and
// announces.
#include "draw/font_selection_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../fonts_pictures/font_fixture.h"
#include "core/change_node.h"
#include "draw/child_pane.h"
#include "draw/font_face.h"
#include "draw/gantt_fonts.h"
#include "draw/settings_fonts.h"
#include "frame/services/frame_services.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "tests/support/dialog_test_helpers.h"
#include "tests/support/installed_fonts.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace fonttest;
namespace inject = win::user::inject;
namespace ids = font_selection_controls;

using testsupport::RecordingFrame;

// The topics asked for through the showHelp hook that SetUp installs. The list outlives the
// fixture object, so SetUp empties it before each test.
std::vector<uint16_t> helpTopics;

// Owns all that the dialog works on: the pool of faces, the slots in which chosen fonts are
// stored, and a main window that records the announced codes. The dialog reaches the slots through
// the pointers in owners, so a test can compare a slot before and after OK.
class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock and the window system come first, because the frame created below is already a
        // window with a handle.
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        frame = std::make_unique<RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        helpTopics.clear();
        GetFrameServices().showHelp = [](uint16_t topic) { helpTopics.push_back(topic); };
        // Starts at 1 so that a test can tell whether the dialog touched it: OK leaves 0 behind,
        // Cancel leaves the 1.
        GetGeneralSettings().fontsAsMade = 1;

        // The screen: a scalable Arial, a Courier of three sizes (8 also in bold) and a face
        // that has only bold italic. The printer: scalable Arial and Times New Roman.
        std::vector<std::unique_ptr<FontFace>> screen;
        // Each size is given as points, bold, italic, with the styles off when left out, so {10,
        // true} is 10 points bold. The flags before the resolution say whether the face is
        // scalable and whether it belongs to the printer.
        screen.push_back(MakeFace("Arial", true, false, 96, {{8}, {10}, {10, true}}));
        screen.push_back(MakeFace("Courier", false, false, 96, {{8}, {8, true}, {10}, {12}}));
        screen.push_back(MakeFace("Script", false, false, 96, {{10, true, true}}));
        pool.SetScreenResolution(96);
        pool.SetFontFaceList(false, MakeList(false, 96, std::move(screen)));
        std::vector<std::unique_ptr<FontFace>> printer;
        printer.push_back(MakeFace("Arial", true, true, 300, {{10}, {10, true}}));
        printer.push_back(MakeFace("Times New Roman", true, true, 300, {{10}, {12, false, true}}));
        pool.SetFontFaceList(true, MakeList(true, 300, std::move(printer)));
        settings = std::make_unique<SettingsFonts>(pool);
        // Only addresses are handed over. The network and outline slots are still null here and
        // get their fonts when a dialog first needs them.
        owners = FontSelectionOwners{&pool, settings.get(), &gantt, &timeAxis, &networkFont, &outlineFont};
    }
    // Undoes SetUp in dependency order. The pool holds addresses of font slots, and members
    // declared after it are destroyed before it, so the slots are withdrawn first. The frame must
    // go while the window system is still running.
    void TearDown() override
    {
        ForgetGanttFonts(pool, gantt);
        ForgetTimeAxisFont(pool, timeAxis);
        pool.UnregisterReference(&networkFont);
        pool.UnregisterReference(&outlineFont);
        settings.reset();
        // The frame services are shared by the whole program, so the hook goes back to the value a
        // newly made FrameServices has.
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }

    // Handles the waiting messages until the queue is empty. Injected keys and clicks have their
    // effect here, so a test pumps before it looks at the result.
    static void Pump(win::HWND dialog)
    {
        win::MSG msg;
        while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
            // IsDialogMessage gives Tab, Enter and Escape their dialog meaning and has then dealt
            // with the message, so it must not be dispatched again. The window is tested each time
            // round because a message handled in this loop may have closed the dialog.
            if (dialog && win::IsWindow(dialog) && win::IsDialogMessage(dialog, &msg))
                continue;
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    // Clicks the middle of a window, in screen coordinates, with Ctrl held down around the click
    // if asked. It does not pump; the caller does that.
    static void ClickWindow(win::HWND window, bool control = false)
    {
        win::RECT rect;
        win::GetWindowRect(window, &rect);
        if (control)
            inject::KeyDown(win::VK_CONTROL);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
        if (control)
            inject::KeyUp(win::VK_CONTROL);
    }
    // A click on a row of the places list, scrolled into view first; with Ctrl it adds to the
    // selection.
    void ClickUse(FontSelectionDialog& dialog, int16_t use, bool control = false)
    {
        const win::HWND list = dialog.UsesList().Handle();
        // Asks for the row three places above the wanted one as the top row, or row 0 for the
        // first three, so that the wanted row is in view.
        win::SendMessage(list, win::LB_SETTOPINDEX, win::WPARAM(std::max<int16_t>(int16_t(use - 3), 0)), 0);
        // The list may not scroll as far as asked, for instance near its end, so the real top row
        // is read back. With row 18 wanted and 15 on top, the click lands three and a half row
        // heights down.
        const int16_t top = int16_t(win::SendMessage(list, win::LB_GETTOPINDEX, 0, 0));
        const int16_t height = int16_t(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
        win::POINT p{20, int16_t((use - top) * height + height / 2)};
        win::ClientToScreen(list, &p);
        if (control)
            inject::KeyDown(win::VK_CONTROL);
        inject::Click(p.x, p.y);
        if (control)
            inject::KeyUp(win::VK_CONTROL);
        Pump(dialog.Handle());
    }
    // Chooses an item of a drop-down list box by keys: the box takes the focus, Home goes to
    // its first item, Down steps to the item.
    void Choose(FontSelectionDialog& dialog, ComboBox& box, const std::string& item)
    {
        // An ASSERT in a helper ends only the helper. The calling test goes on, and its own checks
        // then fail as well.
        const int16_t index = box.FindString(item.c_str());
        ASSERT_GE(index, 0) << item;
        box.SetFocus();
        Pump(dialog.Handle());
        // Home makes the count of Down presses independent of the current selection. The keys pass
        // over the items in between, so the dialog may take on each of them for a moment before
        // the wanted one.
        inject::PressKey(win::VK_HOME);
        for (int16_t i = 0; i < index; ++i)
            inject::PressKey(win::VK_DOWN);
        Pump(dialog.Handle());
        ASSERT_EQ(box.GetSelection(), index) << item;
    }
    bool Heard(int16_t code) const
    {
        return std::find(frame->codes.begin(), frame->codes.end(), code) != frame->codes.end();
    }
    // Answers an empty name for a missing entry or face, so a comparison fails with a readable
    // message instead of following a null pointer.
    std::string FaceOf(const FontEntry* entry) const { return entry && entry->face ? entry->face->Name() : ""; }
    void SavePicture(const std::string& name) { testsupport::SaveScreenPicture(temp.Path(), name); }

    testsupport::TempDir temp;
    FontPool pool;
    std::unique_ptr<SettingsFonts> settings;
    GanttPreferences gantt;
    TimeAxisSettings timeAxis;
    FontEntry* networkFont = nullptr;
    FontEntry* outlineFont = nullptr;
    FontSelectionOwners owners;
    std::unique_ptr<RecordingFrame> frame;
};

TEST_F(FontDialogTest, ListsTheTwentyOnePlacesWithTheirFonts)
{
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    ASSERT_TRUE(dialog.isValid());
    EXPECT_EQ(dialog.GetText(), "Font Selection");
    TabularListBox& uses = dialog.UsesList();
    ASSERT_EQ(uses.GetCount(), kFontUseCount);
    // The row text holds caption, face and size, separated by tabs that the list box turns into
    // columns.
    EXPECT_EQ(uses.GetString(0), "Gantt Chart Sorted\tArial\t8");
    EXPECT_EQ(uses.GetString(10), "Gantt Chart Level 10\tArial\t8");
    EXPECT_EQ(uses.GetString(11), "Network Diagram\tArial\t8");
    EXPECT_EQ(uses.GetString(14), "Full-Page Legend\tArial\t14");
    EXPECT_EQ(uses.GetString(18), "Time Axis\tArial\t8");
    EXPECT_EQ(uses.GetString(20), "Complete Distribution\tArial\t8");
    // The first row is selected and shown: the printer's Arial at 8 points.
    EXPECT_TRUE(dialog.IsUseSelected(0));
    EXPECT_FALSE(dialog.IsUseSelected(1));
    EXPECT_TRUE(dialog.PrinterFontsCheck().isChecked());
    EXPECT_EQ(dialog.FaceBox().GetString(dialog.FaceBox().GetSelection()), "Arial");
    EXPECT_EQ(dialog.SizeBox().GetString(dialog.SizeBox().GetSelection()), "8");
    // Entries are compared by address here and below: the controls and the place must refer to the
    // same entry, not merely to equal fonts.
    EXPECT_EQ(dialog.Controls().Entry(), dialog.UseFont(0));
    // The list shows whole rows only: what is left below the last row is thinner than a line of text.
    win::RECT listArea;
    win::GetClientRect(uses.Handle(), &listArea);
    const long rowHeight = long(win::SendMessage(uses.Handle(), win::LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(rowHeight, 0);
    // With rows 16 pixels high, for example, at most 3 pixels may be left over.
    EXPECT_LT((listArea.bottom - listArea.top) % rowHeight, rowHeight / 4);
    // The node formats got their fonts on first use.
    EXPECT_NE(networkFont, nullptr);
    EXPECT_EQ(networkFont->points, 8);

    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    SavePicture("font_selection.png");
    // The sample is drawn: dark text pixels inside its rectangle.
    const win::RECT sample = dialog.SampleRect();
    // The sample rectangle is in the dialog's client coordinates, so every point is converted to
    // the screen before its pixel is read.
    int dark = 0;
    for (int16_t y = sample.top; y < sample.bottom; ++y)
        for (int16_t x = sample.left; x < sample.right; ++x) {
            win::POINT p{x, y};
            win::ClientToScreen(dialog.Handle(), &p);
            // Only the low byte, blue, is tested. On a light background that is enough to tell
            // dark text, and the limit of half brightness leaves out the pale edges of the
            // letters.
            if ((win::user::CurrentScreen().PixelAt(p.x, p.y) & 0xFF) < 0x80)
                ++dark;
        }
    EXPECT_GT(dark, 10);
}

TEST_F(FontDialogTest, AGanttLevelFontIsStoredInItsSlot)
{
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    // A click without Ctrl replaces the selection, so only row 3 is edited from here on and row 0
    // keeps its font.
    ClickUse(dialog, 3);
    EXPECT_TRUE(dialog.IsUseSelected(3));
    EXPECT_FALSE(dialog.IsUseSelected(0));
    Choose(dialog, dialog.FaceBox(), "Times New Roman");
    Choose(dialog, dialog.SizeBox(), "12");
    // Kept so that the check after OK can show that the slot receives this very entry.
    FontEntry* chosen = dialog.UseFont(3);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(FaceOf(chosen), "Times New Roman");
    EXPECT_EQ(chosen->points, 12);
    EXPECT_EQ(dialog.UsesList().GetString(3), "Gantt Chart Level 3\tTimes New Roman\t12");
    EXPECT_TRUE(dialog.IsUseSelected(3));  // the rebuilt row stays selected
    // Nothing is stored before OK.
    EXPECT_EQ(FaceOf(gantt.fonts[3]), "Arial");

    ClickWindow(win::GetDlgItem(dialog.Handle(), win::IDOK));
    Pump(dialog.Handle());
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), win::IDOK);
    EXPECT_EQ(gantt.fonts[3], chosen);
    EXPECT_EQ(FaceOf(gantt.fonts[2]), "Arial");
    // Face and size were both changed, yet the code for the Gantt places is announced once.
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{76}));
    EXPECT_EQ(GetGeneralSettings().fontsAsMade, 0);
}

TEST_F(FontDialogTest, ASettingsFontFromTheScreenFaces)
{
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    ClickUse(dialog, kSpreadsheetDataFont);
    // "Printer Fonts" off: the screen's faces, the same name selected.
    ClickWindow(dialog.PrinterFontsCheck().Handle());
    Pump(dialog.Handle());
    EXPECT_FALSE(dialog.PrinterFontsCheck().isChecked());
    // The three screen faces replace the two of the printer. Arial is in both lists, which is why
    // the selection can stay on that name.
    ASSERT_EQ(dialog.FaceBox().GetCount(), 3);
    EXPECT_EQ(dialog.FaceBox().GetString(dialog.FaceBox().GetSelection()), "Arial");
    EXPECT_FALSE(dialog.UseFont(kSpreadsheetDataFont)->face->IsPrinterFace());
    // Courier has four entries, but 8 regular and 8 bold share a row, so the size box offers 8, 10
    // and 12.
    Choose(dialog, dialog.FaceBox(), "Courier");
    // Courier is not scalable: its sizes are its own, the nearest to 8 chosen.
    EXPECT_EQ(dialog.SizeBox().GetCount(), 3);
    EXPECT_EQ(dialog.SizeBox().GetString(dialog.SizeBox().GetSelection()), "8");
    Choose(dialog, dialog.SizeBox(), "10");
    // Enter acts as OK although the focus is still in the size box, because Pump passes the key
    // through IsDialogMessage.
    inject::PressKey(win::VK_RETURN);
    Pump(dialog.Handle());
    ASSERT_TRUE(dialog.isEnded());
    FontEntry* stored = settings->Get(SettingsFont::SpreadsheetData);
    EXPECT_EQ(FaceOf(stored), "Courier");
    EXPECT_EQ(stored->points, 10);
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{80}));
}

TEST_F(FontDialogTest, PlacesWithDifferentFontsShowNoFontUntilOneIsChosen)
{
    bool exact = false;
    // Set before the dialog is made, so that Graph and Legend already differ when it opens.
    settings->Set(SettingsFont::Graph, pool.LookupFont("Times New Roman", 12, false, true, false, exact));
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    ClickUse(dialog, kLegendFont);
    // Ctrl adds Graph to the selection. The two places have no font in common, so the controls
    // have no entry to show and only a new face can be chosen at first.
    ClickUse(dialog, kGraphFont, true);
    EXPECT_TRUE(dialog.IsUseSelected(kLegendFont));
    EXPECT_TRUE(dialog.IsUseSelected(kGraphFont));
    EXPECT_EQ(dialog.Controls().Entry(), nullptr);
    EXPECT_EQ(dialog.FaceBox().GetSelection(), -1);
    EXPECT_FALSE(dialog.SizeBox().isEnabled());
    EXPECT_FALSE(dialog.BoldCheck().isEnabled());
    EXPECT_FALSE(dialog.ItalicCheck().isEnabled());
    SavePicture("font_selection_two_places.png");

    // A face chosen now goes to both.
    Choose(dialog, dialog.FaceBox(), "Times New Roman");
    EXPECT_TRUE(dialog.SizeBox().isEnabled());
    ASSERT_NE(dialog.UseFont(kLegendFont), nullptr);
    // Both places now share one entry from the pool, so the sizes and styles have a single font to
    // refer to and the size box is enabled again.
    EXPECT_EQ(dialog.UseFont(kLegendFont), dialog.UseFont(kGraphFont));
    EXPECT_EQ(FaceOf(dialog.UseFont(kGraphFont)), "Times New Roman");
    inject::PressKey(win::VK_RETURN);
    Pump(dialog.Handle());
    EXPECT_EQ(settings->Get(SettingsFont::Legend), settings->Get(SettingsFont::Graph));
    // Two places took part, but they share a change code and it is heard once.
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{75}));
}

TEST_F(FontDialogTest, AFaceWithOnlyBoldItalicShowsBothChecksSetAndFixed)
{
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    // The printer's fonts are on at the start, and Script exists only among the screen's faces.
    ClickWindow(dialog.PrinterFontsCheck().Handle());
    Pump(dialog.Handle());
    Choose(dialog, dialog.FaceBox(), "Script");
    ASSERT_NE(dialog.Controls().Entry(), nullptr);
    EXPECT_EQ(FaceOf(dialog.Controls().Entry()), "Script");
    // The checks show what the face forces on the user. They are set because its one style is bold
    // italic, and disabled because there is no other style to change to. This is mask 8 in the
    // table of styles below.
    EXPECT_TRUE(dialog.BoldCheck().isChecked());
    EXPECT_TRUE(dialog.ItalicCheck().isChecked());
    EXPECT_FALSE(dialog.BoldCheck().isEnabled());
    EXPECT_FALSE(dialog.ItalicCheck().isEnabled());
}

TEST_F(FontDialogTest, TabMovesFromThePlacesToTheFaceAndItsKeysChooseAFace)
{
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    ClickUse(dialog, kOutlineTreeFont);
    // The click must have left the focus in the list, or the Tab that follows would start from
    // another control.
    ASSERT_TRUE(dialog.UsesList().hasFocus());
    inject::PressKey(win::VK_TAB);
    Pump(dialog.Handle());
    ASSERT_TRUE(dialog.FaceBox().hasFocus());
    inject::PressKey(win::VK_DOWN);  // Arial to Times New Roman
    Pump(dialog.Handle());
    EXPECT_EQ(FaceOf(dialog.UseFont(kOutlineTreeFont)), "Times New Roman");
    inject::PressKey(win::VK_RETURN);
    Pump(dialog.Handle());
    EXPECT_EQ(FaceOf(outlineFont), "Times New Roman");
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{78}));
    // The slot is known to the pool: a printer without Times New Roman resolves it again.
    std::vector<std::unique_ptr<FontFace>> printer;
    // The new printer offers Arial alone. The pool reaches outlineFont through its registered
    // address and changes the pointer in place, with no dialog open. The last check leaves open
    // which font takes over.
    printer.push_back(MakeFace("Arial", true, true, 300, {{10}}));
    EXPECT_TRUE(pool.ChangePrinterList(MakeList(true, 300, std::move(printer)), 300));
    EXPECT_NE(FaceOf(outlineFont), "Times New Roman");
}

TEST_F(FontDialogTest, ASizeTheFaceLacksInBoldEndsInRegular)
{
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    ClickWindow(dialog.PrinterFontsCheck().Handle());
    Pump(dialog.Handle());
    Choose(dialog, dialog.FaceBox(), "Courier");
    // Bold can be set here because the place starts at 8 points, a size that Courier has in bold.
    ClickWindow(dialog.BoldCheck().Handle());
    Pump(dialog.Handle());
    ASSERT_TRUE(dialog.Controls().Entry()->bold);
    EXPECT_TRUE(dialog.BoldCheck().isChecked());
    Choose(dialog, dialog.SizeBox(), "10");
    // The entry is fetched again, since a new size selects another entry. Courier has 10 points in
    // regular only, so the size is kept and bold is given up, in the entry and in the check box
    // alike.
    FontEntry* entry = dialog.Controls().Entry();
    EXPECT_EQ(entry->points, 10);
    EXPECT_FALSE(entry->bold);
    EXPECT_FALSE(dialog.BoldCheck().isChecked());
}

TEST_F(FontDialogTest, OnlyTheTimeAxisChangedAnnouncesItsCodeAndTheAxis)
{
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    ClickUse(dialog, kTimeAxisFont);
    // The printer's Arial was made with 10 points only. It is scalable, so the size box offers 9
    // as well.
    Choose(dialog, dialog.SizeBox(), "9");
    inject::PressKey(win::VK_RETURN);
    Pump(dialog.Handle());
    EXPECT_EQ(timeAxis.font->points, 9);
    // The time axis announces two codes, and the comparison fixes their order as well as their
    // number.
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{82, 84}));
}

TEST_F(FontDialogTest, CancelStoresNothingAndHelpShowsTheTopic)
{
    // Asking for the font fills the slot before the dialog opens, so there is an entry to compare
    // with after Cancel.
    FontEntry* before = GanttFont(pool, gantt, 0);
    FontSelectionDialog dialog(frame.get(), nullptr, owners);
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    Choose(dialog, dialog.SizeBox(), "20");
    // The dialog already counts the place as changed, which makes the untouched slot at the end a
    // real check of Cancel.
    EXPECT_TRUE(dialog.UseChanged(0));
    ClickWindow(win::GetDlgItem(dialog.Handle(), ids::Help));
    Pump(dialog.Handle());
    EXPECT_EQ(helpTopics, (std::vector<uint16_t>{6090}));
    // Help leaves the dialog open, so Escape still has a dialog to end. The result is then 0 and
    // not IDOK.
    inject::PressKey(win::VK_ESCAPE);
    Pump(dialog.Handle());
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(gantt.fonts[0], before);
    EXPECT_TRUE(frame->codes.empty());
    EXPECT_EQ(GetGeneralSettings().fontsAsMade, 1);
}

// One style mask and the state expected of both check boxes. The bits are 1 for regular, 2 for
// italic, 4 for bold and 8 for bold italic.
struct MaskCase {
    uint8_t mask;
    bool boldChecked, boldEnabled, italicChecked, italicEnabled;
};

TEST(FontControlsStyles, TheMaskDecidesWhatTheChecksOffer)
{
    // A check is set and fixed where each style on offer has it. Mask 10 is italic and bold
    // italic: italic is set and cannot be cleared, while bold may be switched. Mask 3, regular and
    // italic, leaves only the italic check open.
    const MaskCase cases[] = {
        {1, false, false, false, false}, {2, false, false, true, false},   {3, false, false, false, true},
        {4, true, false, false, false},  {5, false, true, false, false},   {6, true, true, false, true},
        {7, false, true, false, true},   {8, true, false, true, false},    {10, false, true, true, false},
        {12, true, false, false, true},  {13, false, false, false, false}, {14, true, true, false, true},
        {15, false, true, false, true},
    };
    for (const MaskCase& c : cases) {
        const FontControls::StyleStates s = FontControls::StylesForMask(c.mask);
        // The mask is cast to int for the message, because a uint8_t would be printed as a
        // character.
        EXPECT_EQ(s.boldChecked, c.boldChecked) << int(c.mask);
        EXPECT_EQ(s.boldEnabled, c.boldEnabled) << int(c.mask);
        EXPECT_EQ(s.italicChecked, c.italicChecked) << int(c.mask);
        EXPECT_EQ(s.italicEnabled, c.italicEnabled) << int(c.mask);
    }
}

TEST(FontUseRows, CaptionsAndFacesAreCut)
{
    EXPECT_EQ(FontUseCaption(kCompleteDistributionFont), "Complete Distribution");
    // Without an entry the face and size are empty, but both tabs stay, so the row keeps its three
    // columns.
    EXPECT_EQ(FontUseRowText(kCompleteDistributionFont, nullptr), "Complete Distribution\t\t");
    FontFace face("A Face With A Very Long Name", true, false, 96);
    FontEntry entry;
    entry.face = &face;
    entry.points = 11;
    // The face name is cut to 19 characters, here just after the blank behind "Very". The caption
    // and the size are not shortened.
    EXPECT_EQ(FontUseRowText(kGraphFont, &entry), "Graph\tA Face With A Very \t11");
    EXPECT_EQ(FontUseChangeCode(kFullPageLegendFont), 79);
    // Use 7 is a Gantt level and gives the same 76 that the dialog announced for level 3.
    EXPECT_EQ(FontUseChangeCode(7), 76);
    EXPECT_EQ(FontUseChangeCode(kMixedDistributionFont), 80);
}

}  // namespace

TEST_F(FontDialogTest, OverTheRealFontListEachFaceOnceWithTheStylesItHas)
{
    // A pool built on the devices themselves, as the main frame builds it.
    FontPool real;
    // The screen's device context is needed only while its faces are listed and is released at
    // once. The printer's context is handed to the pool as its device, so it is kept until the end
    // of the test.
    win::HDC screen = win::GetDC(0);
    real.BuildFontFaceList(screen, false);
    win::ReleaseDC(0, screen);
    win::HDC printer = win::CreateIC("PDF", "PDF Printer", nullptr, nullptr);
    real.SetPrinterDevice(printer, win::GetDeviceCaps(printer, win::LOGPIXELSY));
    real.BuildFontFaceList(printer, true);
    ASSERT_NE(real.GetFontFaceList(true), nullptr);
    SettingsFonts realSettings(real);
    GanttPreferences realGantt;
    TimeAxisSettings realAxis;
    FontEntry* network = nullptr;
    FontEntry* outline = nullptr;
    // These slots are local to the test, so the fixture's TearDown knows nothing of them and they
    // are withdrawn from the pool at the end.
    const FontSelectionOwners realOwners{&real, &realSettings, &realGantt, &realAxis, &network, &outline};
    {
        FontSelectionDialog dialog(frame.get(), nullptr, realOwners);
        dialog.Show(win::SW_SHOW);
        Pump(dialog.Handle());
        ASSERT_TRUE(dialog.PrinterFontsCheck().isChecked());
        ComboBox& faces = dialog.FaceBox();
        std::vector<std::string> names;
        for (int16_t i = 0; i < faces.GetCount(); ++i)
            names.push_back(faces.GetString(i));
        ASSERT_GE(names.size(), 3u);
        // Sorting brings equal names together for adjacent_find. It works on a copy, so names
        // keeps the order of the face box.
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a face listed twice";
        for (const char* name : {"Arial", "Times New Roman", "Courier New"})
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        // The families installed under these names must not be listed under them; they appear only
        // by the names checked above.
        for (const char* name : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        bool sawRegularOnly = false;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            Choose(dialog, faces, name);
            ASSERT_NE(dialog.Controls().Entry(), nullptr);
            // The expected mask comes from the installed fonts themselves and not from the pool,
            // so it is an independent measure of what the dialog offers.
            const uint8_t mask = testsupport::InstalledStyleMask(testsupport::InstalledFamilyOf(name));
            if (mask == 15) {
                // Every style there: both can be chosen.
                EXPECT_TRUE(dialog.BoldCheck().isEnabled());
                EXPECT_TRUE(dialog.ItalicCheck().isEnabled());
            } else if (mask == 1) {
                // A regular face alone: neither can.
                sawRegularOnly = true;
                EXPECT_FALSE(dialog.BoldCheck().isEnabled());
                EXPECT_FALSE(dialog.ItalicCheck().isEnabled());
                EXPECT_FALSE(dialog.BoldCheck().isChecked());
                EXPECT_FALSE(dialog.ItalicCheck().isChecked());
            }
            // The row of the face box is used as an index into the pool's printer faces, so both
            // must be in the same order. This check also covers the masks that neither branch
            // above looks at.
            EXPECT_EQ(
                real.GetFontFaceList(true)->At(size_t(faces.GetSelection()))->StyleMask(*dialog.Controls().Entry()),
                mask);
        }
        // Whether such a face is installed depends on the machine, so its absence is logged and
        // does not fail the test.
        if (!sawRegularOnly)
            GTEST_LOG_(INFO) << "no installed face has its regular style alone";
        SavePicture("font_selection_real_faces.png");
    }
    // The dialog is gone by now. The slots were declared after the pool and die before it, so
    // their addresses are withdrawn while both still exist.
    ForgetGanttFonts(real, realGantt);
    ForgetTimeAxisFont(real, realAxis);
    real.UnregisterReference(&network);
    real.UnregisterReference(&outline);
    win::DeleteDC(printer);
}
