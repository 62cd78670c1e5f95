// Dialogs, menus, accelerators, the clipboard and help on a headless screen, driven by input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resources.h"
#include "platform/screen/screen.h"
#include "platform/screen/sdl_screen.h"
#include "platform/user/desktop_clipboard.h"
#include <SDL.h>
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/help.h"
#include "platform/user/input_injection.h"
#include "platform/user/menus.h"
#include "platform/user/resource_pictures.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/kept_pictures.h"
#include "support/print_on_file_port.h"
#include "support/window_pixels.h"
#include "tests/support/temp_dir.h"

// Each fixture test starts a window system with one visible frame window and the resources of
// kw6_rc_dialogs, and stops it again at the end. Input is mostly queued first and then consumed by
// a message loop: PumpUntilIdle, the fixture's Pump, or the modal loop inside DialogBox,
// TrackPopupMenu or the print call. Window and dialog procedures append what they receive to
// file-wide vectors, and the tests read those afterwards, so a test clears them before a step
// whose messages it wants to see alone. When a modal loop runs out of input, WM_ENTERIDLE reaches
// the frame, which types the next keys or saves a picture. Plain TESTs near the end do without the
// fixture, and one of them starts a window system on an SDL screen itself.
extern const win::ResourceModule kw6_rc_dialogs;

namespace {

using namespace win;
namespace inject = win::user::inject;

// One WM_COMMAND as it arrived. The code is the high word of lParam: a notification such as
// BN_CLICKED from a control, 1 from an accelerator.
struct Command {
    HWND to;
    WPARAM id;
    WORD code;
};
std::vector<Command> g_commands;
// Also fills up while the frame is being created, so tests that look for one message clear it
// right before the step that should cause it.
std::vector<UINT> g_frameMessages;
// Popup handles in the order their WM_INITMENUPOPUP arrived; the front is the popup opened first
// since the last clear.
std::vector<HMENU> g_popupsInited;
std::string g_idleShot;  // where the frame saves the screen when a menu goes idle
// Zero leaves OK and Cancel merely recorded, which keeps modeless dialogs alive through Enter and
// Escape. Any other value is what OK ends a modal dialog with.
int16_t g_endWith = 0;
HWND g_owner = 0;
std::vector<std::vector<uint16_t>> g_dialogIdleKeys;  // keys the owner types each time a modal dialog waits
// One entry for each idle that was answered with keys, so its size tells how many times the dialog
// had to wait.
std::vector<HWND> g_idleDialogs;
// Starts true, so the check that the owner was disabled fails if ClickingDialogProc never ran.
bool g_ownerEnabledInside = true;

int g_popupTextPixels = -1;  // pixels of menu text inside the open popup when the menu went idle

// Counts pixels that have exactly the menu text colour inside the open popup, or gives -1 without
// one. It has meaning only while the menu is up, so FrameProc calls it from the idle message.
int PopupTextPixels()
{
    // "#32768" is the window class of popup menus, so finding it means some popup is open.
    const HWND popup = FindWindow("#32768", nullptr);
    if (!popup)
        return -1;
    RECT r;
    GetWindowRect(popup, &r);
    const COLORREF text = GetSysColor(COLOR_MENUTEXT);  // 0x00BBGGRR; the screen answers 0x00RRGGBB
    // Swaps red and blue: a colour of 0x00112233 gives 0x330000, 0x2200 and 0x11, together
    // 0x332211.
    const uint32_t rgb = ((text & 0xFF) << 16) | (text & 0xFF00) | ((text >> 16) & 0xFF);
    int count = 0;
    // Leaves out the outermost pixel on each side, so a one-pixel border in the text colour is not
    // counted as text.
    for (int32_t y = r.top + 1; y < r.bottom - 1; ++y)
        for (int32_t x = r.left + 1; x < r.right - 1; ++x)
            count += user::CurrentScreen().PixelAt(x, y) == rgb ? 1 : 0;
    return count;
}

// Records first and then passes the message on to DefWindowProc, so recording does not change how
// the frame behaves. MenuCharProc and MenuTrailProc end here too, which keeps the recording
// working when they replace this procedure.
LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_frameMessages.push_back(message);
    if (message == WM_COMMAND)
        g_commands.push_back({window, wParam, HIWORD(DWORD(lParam))});
    if (message == WM_INITMENUPOPUP)
        g_popupsInited.push_back(HMENU(wParam));
    // Acts only while keys are left. With the list empty the dialog gets no answer from its owner,
    // which is how tests leave it without input.
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_dialogIdleKeys.empty()) {
        if (!g_idleShot.empty()) {
            user::PaintAll();
            user::CurrentScreen().SaveAsPng(g_idleShot);
            // A cleared path makes the picture a one-time thing and lets a test check that the
            // idle message came at all.
            g_idleShot.clear();
        }
        g_idleDialogs.push_back(HWND(lParam));
        // A copy, because the erase below would leave a reference dangling. Each idle uses up
        // exactly one entry.
        const std::vector<uint16_t> keys = g_dialogIdleKeys.front();
        g_dialogIdleKeys.erase(g_dialogIdleKeys.begin());
        // Two values are a key with its modifier, {'R', VK_MENU} being Alt+R; otherwise only the
        // first is pressed. An entry must hold at least one key, since keys[0] is read unchecked.
        if (keys.size() == 2)
            inject::PressKey(keys[0], keys[1]);
        else
            inject::PressKey(keys[0]);
    }
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !g_idleShot.empty()) {
        user::PaintAll();
        user::CurrentScreen().SaveAsPng(g_idleShot);
        g_idleShot.clear();
        // Counted inside the message because the popup is gone by the time the test's pump
        // returns.
        g_popupTextPixels = PopupTextPixels();
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Records the commands of a dialog and ends it on request. Used for modeless dialogs with
// g_endWith at zero, and for modal ones with the result set beforehand.
BOOL RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // TRUE leaves the focus to the dialog manager, which gives it to the first tab stop.
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND) {
        // Recorded before any EndDialog, so the command that closed the dialog is in the list as
        // well.
        g_commands.push_back({dialog, wParam, HIWORD(DWORD(lParam))});
        if (wParam == 111)
            EndDialog(dialog, 111);
        // With g_endWith at 42, OK ends the dialog with 42 while Cancel still ends it with
        // IDCANCEL, so the two answers stay apart.
        if (g_endWith && (wParam == IDOK || wParam == IDCANCEL))
            EndDialog(dialog, wParam == IDOK ? g_endWith : int16_t(IDCANCEL));
        return TRUE;
    }
    return FALSE;
}

// Clicks OK as soon as the modal dialog is up.
BOOL ClickingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Has to be read while the dialog is up, since the owner is enabled again once DialogBox
        // returns.
        g_ownerEnabledInside = IsWindowEnabled(g_owner) != 0;
        RECT r;
        GetWindowRect(GetDlgItem(dialog, IDOK), &r);
        // The click is only queued at this point, in screen coordinates at the middle of OK. The
        // modal loop handles it after WM_INITDIALOG has returned.
        inject::Click(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2));
        return TRUE;
    }
    return RecordingDialogProc(dialog, message, wParam, lParam);
}

// Searches everything recorded since the last clear, in any window. A code of 0xFFFF stands for
// any code, so it cannot be asked for itself.
bool HasCommand(WPARAM id, WORD code = 0xFFFF)
{
    for (const Command& c : g_commands)
        if (c.id == id && (code == 0xFFFF || c.code == code))
            return true;
    return false;
}

class DialogsTest : public ::testing::Test {
protected:
    // Empties the recordings before the frame exists, then creates it and pumps. g_frameMessages
    // therefore already holds the creation messages when a test begins.
    void SetUp() override
    {
        // Comes first because registering a class and creating a window both need a running window
        // system.
        user::StartWindowSystem();
        g_commands.clear();
        g_frameMessages.clear();
        g_popupsInited.clear();
        g_idleShot.clear();
        g_endWith = 0;
        g_dialogIdleKeys.clear();
        g_idleDialogs.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = FrameProc;
        // A class brush may be a system colour number plus one; the one is added so that colour 0
        // is not taken for "no brush".
        wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "TestFrame";
        RegisterClass(&wc);
        frame_ =
            CreateWindow("TestFrame", "Corvelle 6", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 560, 380, 0, 0, 0, nullptr);
        // ClickingDialogProc is a free function and cannot see the fixture's member, so the handle
        // is kept here too.
        g_owner = frame_;
        // Works off what creating the window queued, so that the first input of a test meets a
        // settled frame.
        user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The clipboard outlives window systems: leave it empty for the next test.
        if (OpenClipboard(0)) {
            EmptyClipboard();
            CloseClipboard();
        }
        user::StopWindowSystem();
    }

    // The loop of a program with a modeless dialog.
    void Pump(HWND dialog, HACCEL accelerators = 0)
    {
        MSG msg;
        // Ends as soon as the queue is empty, so input has to be injected before the call. The
        // order inside matters: accelerators get the message first, then the dialog's keyboard
        // handling, and only what neither took is translated and dispatched.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (accelerators && TranslateAccelerator(frame_, accelerators, &msg))
                continue;
            if (dialog && IsDialogMessage(dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Puts pictures in the kept folder when one is set and in this test's temporary directory
    // otherwise.
    std::string ShotPath(const std::string& name)
    {
        const std::filesystem::path keep = testsupport::KeptPictureFolder();
        return ((keep.empty() ? temp_.Path() : keep) / name).string();
    }

    // A member, so it is constructed before SetUp and destroyed after TearDown: the resources are
    // there for as long as the window system runs.
    ScopedResourceModule fixture_{kw6_rc_dialogs};
    testsupport::TempDir temp_;
    HWND frame_ = 0;
};

// Walks one modeless dialog through the keyboard rules in sequence. Each step starts from the
// focus the step before left behind, so moving or removing one changes what the later ones test.
TEST_F(DialogsTest, DialogFromTemplateIsDrivenByKeys)
{
    const HWND dialog = CreateDialog(0, MAKEINTRESOURCE(100), frame_, RecordingDialogProc);
    ASSERT_NE(dialog, 0);
    ShowWindow(dialog, SW_SHOW);
    const HWND edit = GetDlgItem(dialog, 101);
    EXPECT_EQ(GetFocus(), edit) << "the first tab stop has the focus after WM_INITDIALOG";

    // Controls sit in dialog units of the dialog's font.
    RECT units{40, 8, 140, 20};
    // A horizontal unit is a quarter of the font's base width and a vertical one an eighth of its
    // height: 40 across is ten base widths, 8 down is one height.
    MapDialogRect(dialog, &units);
    RECT editRect;
    GetWindowRect(edit, &editRect);
    // GetWindowRect answers in screen coordinates, the template in client ones, so the client
    // origin is taken off before comparing.
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(editRect.left - origin.x, units.left);
    EXPECT_EQ(editRect.top - origin.y, units.top);
    EXPECT_EQ(editRect.right - editRect.left, units.right - units.left);

    inject::TypeText("Design");
    Pump(dialog);
    char text[32];
    GetDlgItemText(dialog, 101, text, sizeof text);
    EXPECT_STREQ(text, "Design");

    inject::PressKey(VK_TAB);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
    inject::PressKey(VK_SPACE);
    Pump(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 1u);
    // The space bar must also notify the dialog just as a mouse click would, not merely set the
    // check mark.
    EXPECT_TRUE(HasCommand(102, BN_CLICKED));

    inject::PressKey(VK_TAB);  // the group box is no tab stop: the group's first radio button
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 103));
    inject::PressKey(VK_DOWN);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), 1u);
    // From 104 the first Down goes to 105 and the second wraps to 103.
    inject::PressKey(VK_DOWN);
    inject::PressKey(VK_DOWN);  // wraps inside the group, never out of it
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 103));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), 0u);

    inject::PressKey(VK_TAB, VK_SHIFT);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));

    inject::PressKey('F', VK_MENU);  // "&Fixed date"
    Pump(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 105), 1u);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 105));

    inject::PressKey('N', VK_MENU);  // the label "&Name:" gives the focus to the edit after it
    Pump(dialog);
    EXPECT_EQ(GetFocus(), edit);

    // Drops the clicks recorded above, so that the OK and Cancel found next come from Enter and
    // Escape.
    g_commands.clear();
    inject::PressKey(VK_RETURN);
    Pump(dialog);
    EXPECT_TRUE(HasCommand(IDOK, BN_CLICKED)) << "Enter in an edit chooses the default button";
    // g_endWith is zero, so Cancel is only recorded and the dialog stays for the steps that
    // follow.
    inject::PressKey(VK_ESCAPE);
    Pump(dialog);
    EXPECT_TRUE(HasCommand(IDCANCEL, BN_CLICKED));

    g_commands.clear();
    inject::PressKey(VK_TAB, VK_SHIFT);  // wraps back to the last tab stop, Cancel
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    inject::PressKey(VK_RETURN);  // a push button with the focus is the one Enter chooses
    Pump(dialog);
    EXPECT_TRUE(HasCommand(IDCANCEL));
    // Without this an Enter that chose both the focused button and the default one would pass.
    EXPECT_FALSE(HasCommand(IDOK));

    // With the default button disabled, Enter in the edit does nothing.
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    SetFocus(edit);
    g_commands.clear();
    inject::PressKey(VK_RETURN);
    Pump(dialog);
    EXPECT_TRUE(g_commands.empty());
    EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
    SetFocus(GetDlgItem(dialog, 102));

    user::PaintAll();
    const std::string shot = ShotPath("dialog.png");
    EXPECT_TRUE(user::CurrentScreen().SaveAsPng(shot));
    DestroyWindow(dialog);
    // Destroying the dialog destroys its controls, so the edit's handle must be dead too.
    EXPECT_FALSE(IsWindow(edit));
}

// The queued click becomes a WM_COMMAND with IDOK, RecordingDialogProc ends the dialog with
// g_endWith, and DialogBox returns that number.
TEST_F(DialogsTest, ModalDialogEndsWithTheResultOfEndDialog)
{
    g_endWith = 42;
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(100), frame_, ClickingDialogProc), 42);
    EXPECT_FALSE(g_ownerEnabledInside) << "the owner is disabled while the dialog is up";
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_TRUE(HasCommand(IDOK, BN_CLICKED));
    // No window of the dialog class may be left once DialogBox has returned.
    EXPECT_EQ(FindWindow(kDialogClassName, nullptr), 0);
}

// Keys pressed before DialogBox wait in the queue until its modal loop reads them.
TEST_F(DialogsTest, ModalDialogAnsweredByKeysOrLeftWithoutInput)
{
    g_endWith = 7;
    inject::PressKey(VK_RETURN);
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(100), frame_, RecordingDialogProc), 7);
    // g_endWith is still 7, which shows that Cancel does not take the result meant for OK.
    inject::PressKey(VK_ESCAPE);
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(100), frame_, RecordingDialogProc), IDCANCEL);
    // Headless with nothing typed: the dialog is cancelled rather than waiting for ever.
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(100), frame_, RecordingDialogProc), IDCANCEL);
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(999), frame_, RecordingDialogProc), -1) << "no such template";
    // The owner must be enabled again after each way out, including the call that found no
    // template and returned -1.
    EXPECT_TRUE(IsWindowEnabled(frame_));
}

// Covers keys that arrive only when the dialog has gone idle, typed by the owner from WM_ENTERIDLE
// instead of being queued in advance.
TEST_F(DialogsTest, OwnerActsWhileTheModalDialogWaits)
{
    // The first tab stop has the focus (OK is disabled): Enter chooses that push button.
    g_dialogIdleKeys = {{VK_RETURN}};
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(110), frame_, RecordingDialogProc), 111);
    // One wait was enough: the Enter typed during it closed the dialog.
    EXPECT_EQ(g_idleDialogs.size(), 1u);
    // Tab to Cancel, then the letter of "&Resources..." chooses it without the focus.
    g_commands.clear();
    g_idleDialogs.clear();
    // Two entries mean two waits: Tab is typed at the first, Alt+R at the second.
    g_dialogIdleKeys = {{VK_TAB}, {'R', VK_MENU}};
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(110), frame_, RecordingDialogProc), 111);
    ASSERT_EQ(g_idleDialogs.size(), 2u);
    EXPECT_NE(g_idleDialogs[0], 0);
    // Tab has moved the focus to Cancel by now, so a missing Cancel command shows that the
    // mnemonic alone picked the button.
    EXPECT_FALSE(HasCommand(IDOK));
    EXPECT_FALSE(HasCommand(IDCANCEL));
    EXPECT_TRUE(HasCommand(111, BN_CLICKED));

    g_commands.clear();
    g_dialogIdleKeys = {{VK_ESCAPE}};
    // Needed for Escape: while this is zero, RecordingDialogProc records Cancel without ending the
    // dialog.
    g_endWith = 1;
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(110), frame_, RecordingDialogProc), IDCANCEL);
    EXPECT_TRUE(HasCommand(IDCANCEL));
}

// Set before the covering dialog is opened, because CoveringDialogProc reads it during
// WM_INITDIALOG.
HWND g_coveredDialog = 0;

// A dialog that lies over the buttons of g_coveredDialog and is closed by Escape at once.
BOOL CoveringDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        RECT ok;
        GetWindowRect(GetDlgItem(g_coveredDialog, IDOK), &ok);
        // Starts 40 pixels left of and 10 above the OK button so that the dialog lies over it;
        // size and stacking order stay as they were.
        SetWindowPos(dialog, 0, int16_t(ok.left - 40), int16_t(ok.top - 10), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        inject::PressKey(VK_ESCAPE);
        return TRUE;
    }
    return RecordingDialogProc(dialog, message, wParam, lParam);
}

// Compares the dialog's pixels before it is covered and after it is uncovered. This works only if
// nothing else changes its look in between, the focus included.
TEST_F(DialogsTest, ClosingADialogRepaintsEveryControlItUncovered)
{
    const HWND dialog = CreateDialog(0, MAKEINTRESOURCE(100), frame_, RecordingDialogProc);
    ASSERT_NE(dialog, 0);
    ShowWindow(dialog, SW_SHOW);
    // Set before the first picture, because the focus decides which button has the default border.
    // The same button must have it again afterwards.
    SetFocus(GetDlgItem(dialog, IDCANCEL));  // Cancel shows as the default while it has the focus
    Pump(dialog);
    const std::vector<uint32_t> before = testsupport::WindowPixels(dialog);

    g_coveredDialog = dialog;
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(110), dialog, CoveringDialogProc), IDCANCEL);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    EXPECT_TRUE(testsupport::WindowPixels(dialog) == before) << "the dialog looks as before it was covered";
    EXPECT_TRUE(testsupport::ShowsWhatARepaintDraws(dialog));
    EXPECT_TRUE(user::CurrentScreen().SaveAsPng(ShotPath("uncovered_dialog.png")));
    DestroyWindow(dialog);
}

// Uses template 110, in which OK is disabled and 111 is the first control that can be reached by
// Tab.
TEST_F(DialogsTest, IconItemShowsTheIconResource)
{
    const HWND dialog = CreateDialog(0, MAKEINTRESOURCE(110), frame_, RecordingDialogProc);
    ASSERT_NE(dialog, 0);
    HWND icon = 0;
    // Looks the icon up by its static type instead of an id. The mask strips the other style bits,
    // which would spoil the comparison.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLong(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = c;
    ASSERT_NE(icon, 0);
    RECT r;
    GetWindowRect(icon, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON)) << "an icon static takes the icon's size";
    // A start of 0 asks for the first tab stop of the dialog.
    EXPECT_EQ(GetNextDlgTabItem(dialog, 0, FALSE), GetDlgItem(dialog, 111)) << "the disabled OK is passed over";
    DestroyWindow(dialog);
}

// Builds the template in the program instead of loading it, then spoils it to see that a failed
// creation cleans up.
TEST_F(DialogsTest, TemplateInMemory)
{
    const DialogItemResource items[] = {
        {8, 8, 60, 12, 301, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, "EDIT", "", 0},
        {8, 24, 40, 14, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "BUTTON", "OK", 0},
    };
    DialogResource t{};
    t.name = ResourceName{0, nullptr};
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.cx = 80;
    t.cy = 48;
    t.caption = "Go To";
    t.items = items;
    // Has to match the length of the items array, as the template holds only a pointer to it.
    t.count = 2;
    // Without a FONT statement the units are the system font's.
    const HWND dialog = CreateDialogIndirect(0, &t, frame_, RecordingDialogProc);
    ASSERT_NE(dialog, 0);
    const DWORD base = GetDialogBaseUnits();
    // 4 by 8 units is exactly one base width and one base height, so the mapped corner must equal
    // the two words of GetDialogBaseUnits.
    RECT r{4, 8, 8, 16};
    MapDialogRect(dialog, &r);
    EXPECT_EQ(r.left, LOWORD(base));
    EXPECT_EQ(r.top, HIWORD(base));
    RECT client;
    // The template's size is that of the client area, without caption and frame: 80 units are 20
    // base widths, 48 units are 6 base heights.
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 80 * LOWORD(base) / 4);
    EXPECT_EQ(client.bottom, 48 * HIWORD(base) / 8);
    DestroyWindow(dialog);

    // A control of a class nobody registered: no dialog, and no window left behind.
    DialogItemResource bad[] = {items[0], items[1]};
    // The first control stays valid, so the dialog is partly buildable and still has to disappear
    // as a whole.
    bad[1].className = "NoSuchClass";
    t.items = bad;
    // The topmost window serves as a witness: a dialog left behind on top of it would change the
    // answer.
    const HWND before = GetWindow(GetDesktopWindow(), GW_CHILD);
    EXPECT_EQ(CreateDialogIndirect(0, &t, frame_, RecordingDialogProc), 0);
    EXPECT_EQ(DialogBoxIndirect(0, &t, frame_, RecordingDialogProc), -1);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), before);
    // A modal dialog that fails to start must not leave its owner disabled.
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_EQ(CreateDialogIndirect(0, nullptr, frame_, RecordingDialogProc), 0);
}

// Checks the conversion between an edit's text and 16-bit numbers in both directions, then radio
// buttons, a missing control and the default button.
TEST_F(DialogsTest, DialogItemNumbers)
{
    const HWND dialog = CreateDialog(0, MAKEINTRESOURCE(100), frame_, RecordingDialogProc);
    ASSERT_NE(dialog, 0);
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    };
    // Numbers must fit 16 bits: 65535 is the largest unsigned value, 65536 is one too many, and
    // 32768 is one above the largest signed value. -45 comes back as its bit pattern, 65491.
    // Spaces around a number are allowed, other trailing text is not, and a refused text gives 0
    // with ok FALSE.
    const Case cases[] = {
        {"123", FALSE, 123, TRUE},        {"  -45 ", TRUE, UINT(uint16_t(-45)), TRUE},
        {"-45", FALSE, 0, FALSE},         {"65535", FALSE, 65535, TRUE},
        {"65536", FALSE, 0, FALSE},       {"32768", TRUE, 0, FALSE},
        {"12x", FALSE, 0, FALSE},         {"", FALSE, 0, FALSE},
        {"99999999999", FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, 101, c.text);
        // Neither TRUE nor FALSE, so a call that leaves the flag untouched is noticed.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 101, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // Passed as 65236, the 16-bit pattern of -300; only the signed flag turns it back into a
    // negative number.
    SetDlgItemInt(dialog, 101, UINT(uint16_t(-300)), TRUE);
    char text[16];
    GetDlgItemText(dialog, 101, text, sizeof text);
    EXPECT_STREQ(text, "-300");
    CheckRadioButton(dialog, 103, 105, 104);
    // Weights 1, 2 and 4 fold three answers into one: the sum is 2 only if 104 alone is checked.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 103) + IsDlgButtonChecked(dialog, 104) * 2 +
                  IsDlgButtonChecked(dialog, 105) * 4,
              2u);
    // No control has the id 999, and a message to a missing control answers 0.
    EXPECT_EQ(SendDlgItemMessage(dialog, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(LOWORD(DWORD(SendMessage(dialog, DM_GETDEFID, 0, 0))), IDOK);
    DestroyWindow(dialog);
}

// Opens the same menu by idle timeout, mnemonic, Alt alone and mouse. The commands are cleared
// between the steps, because HasCommand would otherwise find one from an earlier step.
TEST_F(DialogsTest, MenuOpenedByAltAndMnemonics)
{
    const HMENU menu = LoadMenu(0, MAKEINTRESOURCE(200));
    ASSERT_NE(menu, 0);
    ASSERT_TRUE(SetMenu(frame_, menu));
    DrawMenuBar(frame_);
    const HMENU edit = GetSubMenu(menu, 1);
    EXPECT_EQ(GetMenuState(edit, 211, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // Asked of the bar, although the item sits in a popup: looking up by command searches the
    // popups as well.
    EXPECT_EQ(GetMenuState(menu, 212, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

    // Left open with no more input, the menu goes idle (the frame takes a picture of it), then closes.
    g_idleShot = ShotPath("menu.png");
    inject::PressKey('E', VK_MENU);
    inject::PressKey(VK_DOWN);
    user::PumpUntilIdle();
    // The frame clears the path when it saves the picture, so an empty string is the evidence.
    EXPECT_TRUE(g_idleShot.empty()) << "WM_ENTERIDLE came while the menu was open";
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);

    // Alt+E opens Edit with its first item selected; Down and Enter choose "Link Tasks".
    g_popupsInited.clear();
    inject::PressKey('E', VK_MENU);
    inject::PressKey(VK_DOWN);
    inject::PressKey(VK_RETURN);
    user::PumpUntilIdle();
    EXPECT_TRUE(HasCommand(212));
    ASSERT_FALSE(g_popupsInited.empty());
    EXPECT_EQ(g_popupsInited.front(), edit);
    EXPECT_EQ(FindWindow("#32768", nullptr), 0) << "the popup is closed again";

    // Alt alone, then the letters: File, Exit.
    g_commands.clear();
    inject::PressKey(VK_MENU);
    inject::TypeText("fx");
    user::PumpUntilIdle();
    EXPECT_TRUE(HasCommand(203));

    // A grayed item cannot be chosen, by its letter or by Enter.
    g_commands.clear();
    inject::PressKey('E', VK_MENU);
    inject::TypeText("u");
    inject::PressKey(VK_UP);
    inject::PressKey(VK_UP);  // past Paste back to Undo... wraps over the items
    // The first Escape closes the popup, the second leaves the menu bar. Without both, the menu
    // would still be open when the mouse steps begin.
    inject::PressKey(VK_ESCAPE);
    inject::PressKey(VK_ESCAPE);
    user::PumpUntilIdle();
    EXPECT_TRUE(g_commands.empty());

    // Disabled in code, then by mouse: a click on the bar item and one on the item.
    EnableMenuItem(menu, 213, MF_GRAYED);
    CheckMenuItem(menu, 212, MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(menu, 212, MF_BYCOMMAND) & MF_CHECKED, 0u);
    g_commands.clear();
    RECT bar;
    // The rectangle is measured from the window's outer corner, so the window's screen position is
    // added before clicking.
    ASSERT_TRUE(user::MenuBarItemRect(frame_, 0, &bar));
    RECT outer;
    GetWindowRect(frame_, &outer);
    const int16_t barX = int16_t(outer.left + (bar.left + bar.right) / 2);
    const int16_t barY = int16_t(outer.top + (bar.top + bar.bottom) / 2);
    inject::Click(barX, barY);
    // Eight pixels below the bar item falls inside the popup's first row. Both clicks are queued
    // before the pump, and the first has opened the popup when the second is read.
    inject::Click(barX, int16_t(outer.top + bar.bottom + 8));  // "New", the first item
    user::PumpUntilIdle();
    EXPECT_TRUE(HasCommand(201));
}

// TrackPopupMenu runs its own loop, so its input is queued beforehand. The command is looked for
// only after another PumpUntilIdle.
TEST_F(DialogsTest, TrackedPopupMenu)
{
    const HMENU menu = LoadMenu(0, MAKEINTRESOURCE(200));
    const HMENU edit = GetSubMenu(menu, 1);
    // Up with nothing selected takes the last item.
    inject::PressKey(VK_UP);
    inject::PressKey(VK_RETURN);
    ASSERT_TRUE(TrackPopupMenu(edit, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 100, 0, frame_, nullptr));
    user::PumpUntilIdle();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].id, 213u);
    ASSERT_FALSE(g_popupsInited.empty());
    EXPECT_EQ(g_popupsInited.back(), edit);

    // The right button released over an item chooses it; a press outside leaves the menu.
    g_commands.clear();
    // The popup's top is at 100 and a row is 18 high, so 100 + 18 + 8 = 126 lies inside the second
    // row.
    inject::ButtonDown(110, 100 + 18 + 8, inject::Button(screen::InputEvent::Right));
    inject::ButtonUp(110, 100 + 18 + 8, inject::Button(screen::InputEvent::Right));
    ASSERT_TRUE(TrackPopupMenu(edit, TPM_RIGHTBUTTON, 100, 100, 0, frame_, nullptr));
    user::PumpUntilIdle();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].id, 212u) << "the second item, one row down";
    g_commands.clear();
    // Well outside a popup opened at 100, 100, so the press closes it and no command follows.
    inject::Click(500, 300);
    ASSERT_TRUE(TrackPopupMenu(edit, 0, 100, 100, 0, frame_, nullptr));
    user::PumpUntilIdle();
    EXPECT_TRUE(g_commands.empty());
    EXPECT_FALSE(TrackPopupMenu(0x1234, 0, 0, 0, 0, frame_, nullptr));
    // This menu was never given to a window, so no window destroys it and the test has to.
    DestroyMenu(menu);
}

// Grayed states are brought up to date when the menu opens, not when the window changes. That is
// why Restore still reads as grayed right after maximizing.
TEST_F(DialogsTest, SystemMenuByKeysAndMouse)
{
    inject::PressKey(VK_SPACE, VK_MENU);
    inject::TypeText("x");
    user::PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(frame_));
    const HMENU system = GetSystemMenu(frame_, FALSE);
    ASSERT_NE(system, 0);
    EXPECT_EQ(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED)
        << "grayed while the window was normal";
    EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);

    inject::PressKey(VK_SPACE, VK_MENU);
    inject::TypeText("x");  // grayed now: nothing happens
    // The refused letter leaves the menu open; without Escape the next Alt+Space would meet an
    // open menu.
    inject::PressKey(VK_ESCAPE);
    user::PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(frame_));
    EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    inject::PressKey(VK_SPACE, VK_MENU);
    inject::TypeText("r");
    user::PumpUntilIdle();
    EXPECT_FALSE(IsZoomed(frame_));

    RECT outer;
    GetWindowRect(frame_, &outer);
    // Eight pixels in from the corner hits the system menu box at the left end of the caption.
    const int16_t x = int16_t(outer.left + 8);
    const int16_t y = int16_t(outer.top + 8);
    inject::Click(x, y);
    // Closes the menu the single click opened, so the double click after it starts fresh.
    inject::PressKey(VK_ESCAPE);
    user::PumpUntilIdle();
    EXPECT_TRUE(IsWindow(frame_)) << "one click only opens the menu";
    inject::DoubleClick(x, y);
    user::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame_)) << "a double click on the box closes the window";
    EXPECT_FALSE(IsMenu(system)) << "the window took its system menu with it";
}

TEST_F(DialogsTest, WindowTakesItsMenuWithIt)
{
    const HMENU menu = LoadMenu(0, MAKEINTRESOURCE(200));
    // Fetched before the window goes, since GetSubMenu would have nothing to look in afterwards.
    const HMENU file = GetSubMenu(menu, 0);
    SetMenu(frame_, menu);
    DestroyWindow(frame_);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(file));
}

// Answers WM_MENUCHAR for one letter. The low word of the result is the item's place counted from
// zero, and a high word of 2 tells the menu to choose that item.
LRESULT MenuCharProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // '9' names the third item of whatever menu is open.
    if (message == WM_MENUCHAR && wParam == '9')
        return MAKELONG(2, 2);
    return FrameProc(window, message, wParam, lParam);
}

// '9' matches no mnemonic, so the menu asks its owner. Place 2 in the open Edit menu is item 213.
TEST_F(DialogsTest, OwnerNamesTheItemOfAnUnknownLetter)
{
    SetWindowProc(frame_, MenuCharProc);
    SetMenu(frame_, LoadMenu(0, MAKEINTRESOURCE(200)));
    inject::PressKey('E', VK_MENU);
    inject::TypeText("9");
    user::PumpUntilIdle();
    EXPECT_TRUE(HasCommand(213));
}

// A bar of eleven popups, each with one command (900 + its place): too many for one line of
// a 560-pixel window.
HMENU MakeLongBar()
{
    const char* titles[] = {"&File",    "&Edit",  "&View",    "&Insert", "F&ormat", "&Tools",
                            "&Project", "&Macro", "O&ptions", "&Window", "&Help"};
    const HMENU bar = CreateMenu();
    for (UINT i = 0; i < 11; ++i) {
        const HMENU popup = CreatePopupMenu();
        AppendMenu(popup, MF_STRING, 900 + i, "&Item");
        // With MF_POPUP the id parameter carries the popup's handle, and the popup then belongs to
        // the bar.
        AppendMenu(bar, MF_POPUP, UINT(popup), titles[i]);
    }
    return bar;
}

// Where the bar item's box lies on the screen, and its middle.
RECT BarItemOnScreen(HWND window, int16_t position)
{
    RECT box{};
    // EXPECT and not ASSERT, because gtest's ASSERT needs a function that returns void. After a
    // failure the box is still all zero before the offset.
    EXPECT_TRUE(user::MenuBarItemRect(window, position, &box)) << position;
    RECT outer;
    GetWindowRect(window, &outer);
    OffsetRect(&box, outer.left, outer.top);
    return box;
}

// Measures the client area's top with no menu, an empty bar, a wrapped bar and a bar of one line
// again, and compares the differences with SM_CYMENU. Later steps rely on positions measured
// earlier, so their order matters.
TEST_F(DialogsTest, MenuBarWrapsOntoASecondLineThatWorksLikeTheFirst)
{
    RECT client;
    GetClientRect(frame_, &client);
    POINT oneLineTop{0, 0};
    ClientToScreen(frame_, &oneLineTop);
    SetMenu(frame_, CreateMenu());
    POINT emptyBarTop{0, 0};
    ClientToScreen(frame_, &emptyBarTop);
    EXPECT_EQ(emptyBarTop.y, oneLineTop.y + GetSystemMetrics(SM_CYMENU)) << "an empty bar takes one line";

    // The long bar takes two lines: the client area is one bar line lower and shorter, and the
    // window is told its new size.
    g_frameMessages.clear();
    const HMENU bar = MakeLongBar();
    ASSERT_TRUE(SetMenu(frame_, bar));
    POINT twoLineTop{0, 0};
    ClientToScreen(frame_, &twoLineTop);
    EXPECT_EQ(twoLineTop.y, emptyBarTop.y + GetSystemMetrics(SM_CYMENU));
    RECT wrapped;
    GetClientRect(frame_, &wrapped);
    // The starting height was measured without any menu, so both bar lines come off it.
    EXPECT_EQ(wrapped.bottom, client.bottom - 2 * GetSystemMetrics(SM_CYMENU));
    EXPECT_NE(std::find(g_frameMessages.begin(), g_frameMessages.end(), WM_SIZE), g_frameMessages.end());

    // The first item of the second line starts at the left edge, one line down; every box
    // stays inside the window.
    const RECT first = BarItemOnScreen(frame_, 0);
    // Becomes the place of the first item that sits lower than item 0. The later steps use it
    // instead of a fixed number, as where the bar breaks depends on the text widths.
    int16_t second = -1;
    RECT outer;
    GetWindowRect(frame_, &outer);
    for (int16_t i = 1; i < 11; ++i) {
        const RECT box = BarItemOnScreen(frame_, i);
        EXPECT_LE(box.right, outer.right) << i;
        if (second < 0 && box.top > first.top)
            second = i;
    }
    ASSERT_GT(second, 0) << "nothing went onto a second line";
    const RECT secondBox = BarItemOnScreen(frame_, second);
    EXPECT_EQ(secondBox.left, first.left);
    EXPECT_EQ(secondBox.top, first.top + GetSystemMetrics(SM_CYMENU));
    // The client area starts one pixel below the items, and that pixel is the rule.
    EXPECT_EQ(secondBox.bottom, twoLineTop.y - 1) << "the rule under the bar stays below its last line";
    // Help was not marked to stand at the right, so the items keep their order.
    const RECT last = BarItemOnScreen(frame_, 10);
    // The last item shares a line with the first wrapped one, so the bar has two lines and not
    // more.
    EXPECT_EQ(last.top, secondBox.top);

    // A click on a popup of the second line opens it under its own line; a click on its item
    // chooses it.
    const HMENU secondPopup = GetSubMenu(bar, second);
    g_popupsInited.clear();
    inject::Click(int16_t((secondBox.left + secondBox.right) / 2), int16_t((secondBox.top + secondBox.bottom) / 2));
    // 20 pixels right of and 10 below the bar item lands on the popup's only item.
    inject::Click(int16_t(secondBox.left + 20), int16_t(secondBox.bottom + 10));
    user::PumpUntilIdle();
    ASSERT_FALSE(g_popupsInited.empty());
    EXPECT_EQ(g_popupsInited.front(), secondPopup);
    EXPECT_TRUE(HasCommand(WPARAM(900 + second)));

    // The keyboard reaches the second line: Alt, Right from the first line's last item, Down,
    // Enter; and a second-line popup's mnemonic opens it.
    g_commands.clear();
    inject::PressKey(VK_MENU);
    // Alt selects item 0, so pressing Right as often as second says ends on that item; for a place
    // of 7 that is seven presses.
    for (int16_t i = 0; i < second; ++i)
        inject::PressKey(VK_RIGHT);
    // Down opens the popup and Enter takes its single item.
    inject::PressKey(VK_DOWN);
    inject::PressKey(VK_RETURN);
    user::PumpUntilIdle();
    EXPECT_TRUE(HasCommand(WPARAM(900 + second)));
    g_commands.clear();
    inject::PressKey('W', VK_MENU);
    inject::PressKey(VK_RETURN);
    user::PumpUntilIdle();
    EXPECT_TRUE(HasCommand(909)) << "Alt+W, Window on the second line";

    // A picture of the wrapped bar with a second-line popup open: opened by the mouse with
    // nothing selected, its items are drawn all the same.
    g_idleShot = ShotPath("menu_bar_two_lines.png");
    // Reset so that a count left from an earlier menu cannot satisfy the check below.
    g_popupTextPixels = -1;
    inject::Click(int16_t((last.left + last.right) / 2), int16_t((last.top + last.bottom) / 2));
    user::PumpUntilIdle();
    EXPECT_TRUE(g_idleShot.empty());
    EXPECT_GT(g_popupTextPixels, 10) << "the popup's text";

    // Wide enough, the bar is one line again and the client area grows back.
    g_frameMessages.clear();
    MoveWindow(frame_, 0, 0, 1000, 380, TRUE);
    POINT wideTop{0, 0};
    ClientToScreen(frame_, &wideTop);
    EXPECT_EQ(wideTop.y, emptyBarTop.y);
    EXPECT_EQ(BarItemOnScreen(frame_, 10).top, first.top);

    // An item added to the bar and DrawMenuBar: narrowed again and the bar refitted.
    MoveWindow(frame_, 0, 0, 560, 380, TRUE);
    // ClientToScreen changes the point in place, so it is set back to 0, 0 first; otherwise the
    // old position would be added in.
    ClientToScreen(frame_, &(wideTop = POINT{0, 0}));
    EXPECT_EQ(wideTop.y, twoLineTop.y);
    for (int i = 0; i < 12; ++i)
        AppendMenu(bar, MF_STRING, 950, "&Another");
    // Drops the WM_SIZE caused by MoveWindow, so the one found below must come from DrawMenuBar.
    g_frameMessages.clear();
    DrawMenuBar(frame_);
    POINT threeLineTop{0, 0};
    ClientToScreen(frame_, &threeLineTop);
    EXPECT_GT(threeLineTop.y, twoLineTop.y);
    // Whatever number of lines the text needs, the bar may only grow by whole ones.
    EXPECT_EQ((threeLineTop.y - emptyBarTop.y) % GetSystemMetrics(SM_CYMENU), 0);
    EXPECT_NE(std::find(g_frameMessages.begin(), g_frameMessages.end(), WM_SIZE), g_frameMessages.end());
}

TEST_F(DialogsTest, HelpItemStandsAtTheRightEndOfItsLine)
{
    const HMENU bar = MakeLongBar();
    // Replaces the last item by the same popup with MF_HELP added, the flag that moves it to the
    // right end.
    ModifyMenu(bar, 10, MF_BYPOSITION | MF_POPUP | MF_HELP, UINT(GetSubMenu(bar, 10)), "&Help");
    SetMenu(frame_, bar);
    RECT outer;
    GetWindowRect(frame_, &outer);
    const RECT help = BarItemOnScreen(frame_, 10);
    const RECT before = BarItemOnScreen(frame_, 9);
    EXPECT_EQ(help.right, outer.right - GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(help.top, before.top) << "still on the line it was laid out on";
}

// Records what the owner of a menu hears: the items selected and the help key.
std::vector<std::pair<UINT, WPARAM>> g_menuTrail;
// Goes in place of FrameProc for tests about order. FrameProc still gets each message afterwards.
LRESULT MenuTrailProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A low word of 0xFFFF in lParam means the menu has closed. It is stored as 0xFFFF, because
    // wParam would not tell this apart from an ordinary selection.
    if (message == WM_MENUSELECT)
        g_menuTrail.push_back({message, LOWORD(DWORD(lParam)) == 0xFFFF ? WPARAM(0xFFFF) : wParam});
    if (message == WM_KEYDOWN && wParam == VK_F1)
        g_menuTrail.push_back({message, wParam});
    // The marker lands right behind the key entry and pushes it away from the place the test looks
    // at, so the comparison fails.
    if (message == WM_KEYDOWN && wParam == VK_F1 && FindWindow("#32768", nullptr) != 0)
        g_menuTrail.push_back({0, 0});  // a popup still open: the test fails below
    return FrameProc(window, message, wParam, lParam);
}

// Checks that F1 closes the menu before the owner gets the key, first for the bar and then for a
// tracked popup.
TEST_F(DialogsTest, TheHelpKeyInAnOpenMenuClosesItAndReachesTheOwner)
{
    SetWindowProc(frame_, MenuTrailProc);
    SetMenu(frame_, LoadMenu(0, MAKEINTRESOURCE(200)));
    g_menuTrail.clear();
    inject::PressKey('F', VK_MENU);
    inject::PressKey(VK_DOWN);  // from New to Open
    inject::PressKey(VK_F1);
    user::PumpUntilIdle();
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
    EXPECT_TRUE(g_commands.empty()) << "the help key chooses nothing";
    // The owner last heard of Open, then the help key, then the menu's end.
    ASSERT_GE(g_menuTrail.size(), 3u);
    // Only the end of the trail is fixed: 202 selected, the key, the close. How many selections
    // came before depends on the path to the item.
    const size_t n = g_menuTrail.size();
    EXPECT_EQ(g_menuTrail[n - 3], std::make_pair(UINT(WM_MENUSELECT), WPARAM(202)));
    EXPECT_EQ(g_menuTrail[n - 2], std::make_pair(UINT(WM_KEYDOWN), WPARAM(VK_F1)));
    EXPECT_EQ(g_menuTrail[n - 1], std::make_pair(UINT(WM_MENUSELECT), WPARAM(0xFFFF)));

    // In a tracked popup too.
    g_menuTrail.clear();
    // Queued before tracking starts, as TrackPopupMenu returns only after its menu has closed.
    inject::PressKey(VK_DOWN);
    inject::PressKey(VK_F1);
    ASSERT_TRUE(TrackPopupMenu(GetSubMenu(GetMenu(frame_), 1), 0, 100, 100, 0, frame_, nullptr));
    user::PumpUntilIdle();
    ASSERT_GE(g_menuTrail.size(), 2u);
    EXPECT_EQ(g_menuTrail[g_menuTrail.size() - 2], std::make_pair(UINT(WM_KEYDOWN), WPARAM(VK_F1)));
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(DialogsTest, MenuEditing)
{
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 10, "&Gantt Chart"));
    ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 12, "&PERT Chart"));
    // By command, 12 names the item to insert before, so the new one lands at place 2, between the
    // separator and PERT.
    ASSERT_TRUE(InsertMenu(popup, 12, MF_BYCOMMAND | MF_STRING, 11, "&Task Sheet"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, UINT(popup), "&View"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "Bad")) << "no such popup";
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuItemID(popup, 2), 11u);
    // An item that opens a popup has no command id and answers -1.
    EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1));
    char text[32];
    // The first 11 is the item's id, the second the length of "&Task Sheet" with its ampersand.
    // The bar finds the item inside its popup.
    EXPECT_EQ(GetMenuString(bar, 11, text, sizeof text, MF_BYCOMMAND), 11);
    EXPECT_STREQ(text, "&Task Sheet");
    ASSERT_TRUE(ModifyMenu(bar, 11, MF_BYCOMMAND | MF_STRING, 11, "Task &Form"));
    GetMenuString(popup, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Task &Form");
    // For a popup item the high byte of the state is the number of items in the popup, four at
    // this point.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) >> 8, 4u);
    EXPECT_EQ(EnableMenuItem(bar, 99, MF_GRAYED), -1);
    ASSERT_TRUE(RemoveMenu(popup, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(popup)) << "deleting a popup item destroys the popup";
    EXPECT_TRUE(DestroyMenu(bar));
    // The handle died with the first call, so destroying it again has to be refused.
    EXPECT_FALSE(DestroyMenu(bar));
}

// The keys go through Pump with the table and no dialog. Four are pressed and two commands arrive,
// since plain N matches nothing and the grayed Undo is swallowed.
TEST_F(DialogsTest, AcceleratorsReachWmCommand)
{
    const HMENU menu = LoadMenu(0, MAKEINTRESOURCE(200));
    SetMenu(frame_, menu);
    const HACCEL table = LoadAccelerators(0, MAKEINTRESOURCE(300));
    ASSERT_NE(table, 0);
    EXPECT_EQ(LoadAccelerators(0, MAKEINTRESOURCE(301)), 0);
    inject::PressKey('N', VK_CONTROL);
    inject::PressKey(VK_F1 + 4);        // F5
    inject::PressKey('N');              // no Ctrl: no accelerator
    inject::PressKey('Z', VK_CONTROL);  // Undo is grayed: the key is eaten, nothing sent
    Pump(0, table);
    ASSERT_EQ(g_commands.size(), 2u);
    EXPECT_EQ(g_commands[0].id, 201u);
    EXPECT_EQ(g_commands[0].code, 1) << "accelerators say so in the high word";
    EXPECT_EQ(g_commands[1].id, 202u);
}

// Follows text and a registered format through setting, listing, reading and emptying, with the
// open and close calls that each part requires.
TEST_F(DialogsTest, ClipboardTextRoundTrip)
{
    const char kText[] = "Design\t5d\r\nBuild\t10d";
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0) << "only while open";
    ASSERT_TRUE(OpenClipboard(frame_));
    EXPECT_FALSE(OpenClipboard(GetDesktopWindow())) << "one window at a time";
    ASSERT_TRUE(EmptyClipboard());
    // sizeof counts the terminating zero, which CF_TEXT needs because its reader gets no length.
    const HGLOBAL block = GlobalAlloc(GHND, sizeof kText);
    std::memcpy(GlobalLock(block), kText, sizeof kText);
    GlobalUnlock(block);
    const UINT rows = RegisterClipboardFormat("Corvelle Rows");
    // Format names ignore case, so the second registration must give the same number.
    EXPECT_EQ(RegisterClipboardFormat("corvelle rows"), rows);
    EXPECT_GE(rows, 0xC000u);
    // From here the block belongs to the clipboard, and the test must not free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    SetClipboardData(rows, GlobalAlloc(GHND, 4));
    CloseClipboard();

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(GetClipboardOwner(), frame_);
    ASSERT_TRUE(OpenClipboard(0));
    // Starting from 0, each call gives the format after the one passed in, in the order they were
    // set, and 0 at the end.
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), rows);
    EXPECT_EQ(EnumClipboardFormats(rows), 0u);
    const HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), kText);
    GlobalUnlock(got);
    g_frameMessages.clear();
    EmptyClipboard();
    // The frame put the data there, so it is the one told when another opener throws the data
    // away.
    EXPECT_NE(std::find(g_frameMessages.begin(), g_frameMessages.end(), WM_DESTROYCLIPBOARD), g_frameMessages.end());
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
}

// Each request goes to the same help window: a topic by number, a topic by keyword, an unknown
// command that is refused, and the command that closes it.
TEST_F(DialogsTest, HelpWindowShowsTheTopic)
{
    ASSERT_TRUE(WinHelp(frame_, "CORVELLE.HLP", HELP_CONTEXT, 42));
    const HWND help = FindWindow(user::kHelpWindowClass, nullptr);
    ASSERT_NE(help, 0);
    EXPECT_NE(WindowText(help).find("CORVELLE.HLP"), std::string::npos);
    EXPECT_EQ(user::HelpWindowTopic(), "Topic 42");
    LParamPointer key("Resources");
    ASSERT_TRUE(WinHelp(frame_, "CORVELLE.HLP", HELP_KEY, DWORD(key.Value())));
    EXPECT_EQ(FindWindow(user::kHelpWindowClass, nullptr), help) << "one help window, reused";
    EXPECT_EQ(user::HelpWindowTopic(), "Keyword: Resources");
    EXPECT_FALSE(WinHelp(frame_, "CORVELLE.HLP", 0x7777, 0));
    ASSERT_TRUE(WinHelp(frame_, "CORVELLE.HLP", HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(help));
}

// The first round asks with the dialog in front, the second with the frame in front, using topics
// 550 and 551.
TEST_F(DialogsTest, HelpWindowComesToTheFrontEachTimeItIsAskedFor)
{
    // Asked from a dialog in front of the frame, and again once the frame is in front of it.
    const HWND dialog = CreateDialog(0, MAKEINTRESOURCE(100), frame_, RecordingDialogProc);
    ShowWindow(dialog, SW_SHOW);
    SetActiveWindow(dialog);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WinHelp(dialog, "CORVELLE.HLP", HELP_CONTEXT, DWORD(550 + round)));
        const HWND help = FindWindow(user::kHelpWindowClass, nullptr);
        ASSERT_NE(help, 0);
        EXPECT_EQ(GetTopWindow(GetDesktopWindow()), help) << "round " << round;
        EXPECT_EQ(GetActiveWindow(), help) << "round " << round;
        SetActiveWindow(frame_);
        BringWindowToTop(frame_);
        user::PumpUntilIdle();
        // Makes sure help is really behind again; otherwise the second round would prove nothing.
        ASSERT_NE(GetTopWindow(GetDesktopWindow()), help);
    }
    DestroyWindow(dialog);
}

TEST_F(DialogsTest, ClosingTheScreensWindowWithHelpInFrontClosesTheMainWindow)
{
    ASSERT_TRUE(WinHelp(frame_, "CORVELLE.HLP", HELP_CONTEXT, 550));
    // The premise of the test: help is the active window when the close request comes.
    ASSERT_EQ(GetActiveWindow(), FindWindow(user::kHelpWindowClass, nullptr));
    g_frameMessages.clear();
    inject::RequestClose();
    user::PumpUntilIdle();
    EXPECT_NE(std::find(g_frameMessages.begin(), g_frameMessages.end(), UINT(WM_SYSCOMMAND)), g_frameMessages.end())
        << "the program's main window is asked, not the help window";
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the picture test a suite name of its own.
class PicturesTest : public DialogsTest {};

// Reads pixels through a memory device context. Each bitmap selected into it is swapped out again
// before being deleted, because a selected object must not be deleted.
TEST_F(PicturesTest, BitmapAndIconResources)
{
    const HBITMAP bars = LoadBitmap(0, MAKEINTRESOURCE(400));
    ASSERT_NE(bars, 0);
    BITMAP info{};
    ASSERT_GT(GetObject(bars, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    const HDC screen = GetDC(0);
    const HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bars);
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 6, 2), RGB(0, 0, 255));
    SelectObject(memory, old);
    DeleteObject(bars);

    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(401)), 0) << "a file cut short loads as nothing";
    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(402)), 0);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(400)), 0) << "a bitmap is no icon";

    const HICON icon = LoadIcon(0, MAKEINTRESOURCE(500));
    ASSERT_NE(icon, 0);
    // Loading the same icon twice gives the same handle, so there is one icon to destroy at the
    // end.
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(500)), icon);
    const HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    old = SelectObject(memory, canvas);
    const RECT all{0, 0, 40, 40};
    // A colour that differs from the icon's, so the pixels it leaves clear can be recognised.
    const HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    FillRect(memory, &all, green);
    ASSERT_TRUE(DrawIcon(memory, 10, 10, icon));
    EXPECT_EQ(GetPixel(memory, 10 + 8, 10 + 8), RGB(255, 0, 0)) << "the icon's own colour";
    EXPECT_EQ(GetPixel(memory, 10, 10), RGB(0, 128, 0)) << "the clear border keeps what was under it";
    EXPECT_EQ(GetPixel(memory, 5, 5), RGB(0, 128, 0));
    SelectObject(memory, old);
    DeleteObject(green);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is dead after DestroyIcon, and drawing with it must fail.
    EXPECT_FALSE(DrawIcon(GetDC(0), 0, 0, icon));
}

}  // namespace

namespace {

TEST(DesktopClipboardText, ConvertsCharactersAndLineEnds)
{
    // Each pair is tried in both directions, so a case has to survive the round trip unchanged.
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    // The "5" stands in a literal of its own because a hex escape takes in all the hex digits that
    // follow it.
    const Case cases[] = {
        {"Plan\r\nBuild", "Plan\nBuild"},
        {"Caf\xE9 \x80"
         "5",
         "Caf\xC3\xA9 \xE2\x82\xAC"
         "5"},  // é and the euro sign
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(user::DesktopTextFromAnsi(c.ansi), c.utf8) << c.ansi;
        EXPECT_EQ(user::AnsiFromDesktopText(c.utf8), c.ansi) << c.utf8;
    }
    // The three bytes form one character, so a single question mark replaces them, not three.
    EXPECT_EQ(user::AnsiFromDesktopText("a\xE4\xB8\xAD"
                                        "b"),
              "a?b")
        << "no such character in the code page";
    EXPECT_EQ(user::AnsiFromDesktopText("a\xC3"), "a?") << "a sequence cut short";
    EXPECT_EQ(user::AnsiFromDesktopText("x\xFFy"), "x?y");
}

// Works without the fixture because it needs a window system on an SDL screen, which it starts and
// stops itself.
TEST(DesktopClipboardText, ExchangedWithTheDesktopOnARealScreen)
{
    const char* oldDriver = getenv("SDL_VIDEODRIVER");
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string saved = oldDriver ? oldDriver : "";
    // Set only while the screen is opened and restored right after, so other tests in the process
    // see the environment they had.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto screen = screen::SdlScreen::Open(640, 480);
    if (oldDriver)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    // Skipping is possible here since the window system has not been started, and nothing needs
    // stopping.
    if (!screen)
        GTEST_SKIP() << "SDL cannot open a window here";
    user::StartWindowSystem(std::move(screen));

    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    const char kText[] = "Task\t\xE9t\xE9\r\n";
    const HGLOBAL block = GlobalAlloc(GHND, sizeof kText);
    std::memcpy(GlobalLock(block), kText, sizeof kText);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    char* desktop = SDL_GetClipboardText();
    ASSERT_NE(desktop, nullptr);
    // The desktop gets UTF-8 with bare line feeds, while the program's block has one byte per
    // character and CR LF.
    EXPECT_STREQ(desktop, "Task\t\xC3\xA9t\xC3\xA9\n");
    SDL_free(desktop);

    // Sets text from the desktop's side, which has to take the place of what the program put there
    // before.
    SDL_SetClipboardText("Na\xC3\xAFve\nplan");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(0));
    const HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "Na\xEFve\r\nplan");
    GlobalUnlock(got);
    EXPECT_EQ(GetClipboardOwner(), 0) << "the desktop's text has no owner window";
    // The clipboard outlives the window system, so it is emptied before the next test.
    EmptyClipboard();
    CloseClipboard();
    user::StopWindowSystem();
}

// A METAFILEPICT block only refers to its metafile by handle, so emptying the clipboard has to
// free both.
TEST_F(DialogsTest, ClipboardOwnsTheMetafileOfAPicture)
{
    // A null file name records the metafile in memory.
    const HDC recorder = CreateMetaFile(nullptr);
    Rectangle(recorder, 0, 0, 10, 10);
    const HMETAFILE metafile = CloseMetaFile(recorder);
    ASSERT_NE(metafile, 0);
    const HGLOBAL block = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    picture->mm = MM_ANISOTROPIC;
    picture->hMF = metafile;
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(frame_));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, block);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(frame_));
    EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), block);
    EmptyClipboard();
    CloseClipboard();
    // Deleting fails on a handle that is already gone, which is the sign that the clipboard took
    // care of it.
    EXPECT_FALSE(DeleteMetaFile(metafile)) << "emptying the clipboard deleted the metafile already";
}

}  // namespace

namespace {

// Reads the whole file without changing line ends. A file that cannot be opened gives an empty
// string, so a missing file also fails the comparisons.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Typed names and Enters are queued before each print call, because that call runs the file dialog
// and returns only when it is finished.
TEST_F(DialogsTest, TheFilePortAsksForTheFileAndBeforeReplacingOne)
{
    testsupport::TempDir dir;
    const std::filesystem::path old = dir.Path() / "old.pdf";
    const std::filesystem::path fresh = dir.Path() / "fresh.pdf";
    {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before printing starts.
        std::ofstream(old) << "kept";
    }
    std::string oldDos, freshDos;
    // The dialog is given DOS paths, so the host paths are converted first; 0 means success.
    ASSERT_EQ(HostPathToDosPath(old.string(), oldDos), 0);
    ASSERT_EQ(HostPathToDosPath(fresh.string(), freshDos), 0);
    std::vector<std::string> questions;
    // The hook refers to the local questions vector, so it must be taken out before the test
    // returns.
    SetMessageBoxHook([&](HWND, const char* text, const char* caption, UINT style) -> int16_t {
        questions.push_back(std::string(caption) + ": " + text);
        EXPECT_EQ(style & MB_YESNO, MB_YESNO);
        // The new question is already in the list, so a size of 1 is the first one: it gets No,
        // later ones Yes.
        return questions.size() == 1 ? IDNO : IDYES;
    });
    // The name of a file that is there: No keeps it and asks again; the second name is new.
    inject::TypeText(oldDos);
    inject::PressKey(VK_RETURN);
    inject::TypeText(freshDos);
    inject::PressKey(VK_RETURN);
    ASSERT_GT(testsupport::PrintOnePageOnFilePort("Plan"), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Print To File: " + oldDos + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(FileText(old), "kept");
    // A PDF begins with "%PDF-", so finding it at place 0 shows that a document was written.
    EXPECT_EQ(FileText(fresh).rfind("%PDF-", 0), 0u);

    // Yes replaces it.
    inject::TypeText(oldDos);
    inject::PressKey(VK_RETURN);
    ASSERT_GT(testsupport::PrintOnePageOnFilePort("Plan"), 0);
    // Printing to the new name asked nothing, so the total goes from one to two only for the
    // second use of the old file.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(FileText(old).rfind("%PDF-", 0), 0u);

    // Cancel, or nobody there to answer, prints nothing. The dialog is pictured while it waits.
    g_idleShot = ShotPath("print_to_file.png");
    // FrameProc saves the dialog's picture only when it also has a key to type, so the Escape is
    // needed for both.
    g_dialogIdleKeys = {{VK_ESCAPE}};
    EXPECT_EQ(testsupport::PrintOnePageOnFilePort("Plan"), SP_ERROR);
    EXPECT_EQ(g_idleDialogs.size(), 1u);
    // With no keys left and nothing queued, the dialog is given up and the print fails just as
    // with Escape.
    EXPECT_EQ(testsupport::PrintOnePageOnFilePort("Plan"), SP_ERROR);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(questions.size(), 2u);
}
