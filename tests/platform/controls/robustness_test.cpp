/*
 * Floods each kind of control with messages, characters, keys and scroll codes whose arguments fit
 * nothing in particular, and checks that the window still exists afterwards. The answers
 * themselves are ignored. Each kind gets a fresh window, which is destroyed before the next one is
 * made.
 */
#include "controls_test_support.h"

namespace controlstest {
namespace {

using namespace win;

class ControlRobustnessTest : public ControlsTest {};

// Every control message with odd arguments and no buffers: answers, never a crash.
TEST_F(ControlRobustnessTest, MessagesWithOddArgumentsAndNoBuffersAreAnsweredSafely)
{
    struct Kind {
        const char* cls;
        DWORD style;
    };
    const Kind kinds[] = {
        {"BUTTON", BS_AUTOCHECKBOX},
        {"BUTTON", BS_OWNERDRAW},
        {"STATIC", SS_ICON},
        {"EDIT", ES_MULTILINE},
        {"EDIT", ES_AUTOHSCROLL},
        {"LISTBOX", LBS_EXTENDEDSEL | WS_VSCROLL},
        {"LISTBOX", LBS_OWNERDRAWVARIABLE},
        {"LISTBOX", LBS_MULTICOLUMN},
        {"COMBOBOX", CBS_DROPDOWN},
        {"COMBOBOX", CBS_DROPDOWNLIST},
        {"COMBOBOX", CBS_SIMPLE},
        {"SCROLLBAR", SBS_VERT},
    };
    // Small indices, then the largest signed 16-bit value, then 0xFFFF, which reads as -1 in 16
    // bits.
    const WPARAM wParams[] = {0, 1, 7, 0x7FFF, 0xFFFF};
    const LPARAM lParams[] = {0, MAKELPARAM(0xFFFF, 0xFFFF), MAKELPARAM(3, 1)};
    for (const Kind& k : kinds) {
        const HWND c = Make(k.cls, "text", k.style, 20, 20, 150, 100, 5);
        ASSERT_NE(c, 0);
        // Some content to work on, for the kinds that hold items.
        for (int i = 0; i < 3; ++i) {
            // Sent to every kind. Only a list box takes this number as "add a string"; other
            // classes may give it another meaning.
            SendText(c, LB_ADDSTRING, 0, "item");
        }
        // 91 message numbers with 5 wParams and 3 lParams make 1365 messages for each kind.
        for (UINT m = WM_USER; m <= WM_USER + 90; ++m)
            for (WPARAM w : wParams)
                for (LPARAM l : lParams) {
                    // A message may end the window. The break leaves only the innermost loop, but
                    // the later rounds stop here as well.
                    if (!IsWindow(c))
                        break;
                    SendMessage(c, m, w, l);
                }
        // The lParam of 0 means that WM_GETTEXT and WM_SETTEXT get a null pointer.
        for (UINT m : {WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO, WM_GETTEXT, WM_SETTEXT, WM_GETDLGCODE})
            for (WPARAM w : wParams)
                SendMessage(c, m, w, 0);
        for (WPARAM ch = 0; ch < 256; ++ch)
            SendMessage(c, WM_CHAR, ch, 1);
        for (WPARAM key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_DELETE, VK_F4})
            SendMessage(c, WM_KEYDOWN, key, 1);
        for (WPARAM code = 0; code <= SB_ENDSCROLL; ++code) {
            SendMessage(c, WM_VSCROLL, code, MAKELPARAM(0x7FFF, 0));
            SendMessage(c, WM_HSCROLL, code, MAKELPARAM(0xFFFF, 0));
        }
        MoveWindow(c, 20, 20, 0, 0, TRUE);  // nothing left to draw in
        Pump();
        SendMessage(c, WM_CHAR, 'x', 1);
        SendMessage(c, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        SendMessage(c, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // A control may still hold the mouse after the button messages, and that must not carry
        // over to the next kind.
        if (GetCapture())
            ReleaseCapture();
        Pump();
        EXPECT_TRUE(IsWindow(c)) << k.cls;
        DestroyWindow(c);
        Pump();
    }
}

}  // namespace
}  // namespace controlstest
