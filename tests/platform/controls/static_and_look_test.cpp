/*
 * Checks what controls look like by reading pixels back from the fake screen: rectangles, frames,
 * aligned text, icons, and the colours and fonts that a parent gives them. Painting happens in
 * Pump, so each test pumps before it looks at pixels. Colours come through hook_, which answers
 * WM_CTLCOLOR as a parent would and has to be in place before the controls paint. The last test
 * puts one of each control into a window and saves pictures of it.
 */
#include "controls_test_support.h"

#include <set>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/resource_pictures.h"

extern const win::ResourceModule kw6_rc_controls_fixture;

namespace controlstest {
namespace {

using namespace win;

class StaticTest : public ControlsTest {
protected:
    // Takes client coordinates and gives the colour without the top byte. Red is the highest byte
    // here, while a COLORREF has it lowest: RGB(255, 255, 0) reads back as 0xFFFF00.
    static uint32_t Pixel(HWND w, int16_t x, int16_t y)
    {
        const POINT p = At(w, x, y);
        return user::CurrentScreen().PixelAt(p.x, p.y) & 0xFFFFFF;
    }
    // Counts the pixels of the client area that are exactly black. Text in any other colour counts
    // as nothing.
    static int Ink(HWND w)
    {
        RECT r;
        GetClientRect(w, &r);
        int n = 0;
        for (int16_t y = 0; y < r.bottom; ++y)
            for (int16_t x = 0; x < r.right; ++x)
                n += Pixel(w, x, y) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(StaticTest, RectanglesAndFramesInTheirColours)
{
    struct Case {
        DWORD style;
        uint32_t edge;    // at the corner
        uint32_t middle;  // in the middle
    };
    // GetSysColor puts red in the lowest byte and Pixel in the highest, so comparing the two
    // directly works for greys, whose red and blue are equal.
    const uint32_t face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    const uint32_t grey = GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF;
    const uint32_t black = 0x000000, white = 0xFFFFFF;
    const Case cases[] = {
        {SS_BLACKRECT, black, black}, {SS_GRAYRECT, grey, grey},  {SS_WHITERECT, white, white},
        {SS_BLACKFRAME, black, face}, {SS_GRAYFRAME, grey, face}, {SS_WHITEFRAME, white, face},
    };
    for (const Case& c : cases) {
        const HWND s = Make("STATIC", "", c.style, 20, 20, 40, 30, 1);
        Pump();
        EXPECT_EQ(Pixel(s, 0, 0), c.edge) << c.style;
        // (20, 15) is the centre of the 40 by 30 control: a rectangle is filled there, while a
        // frame shows the button face.
        EXPECT_EQ(Pixel(s, 20, 15), c.middle) << c.style;
        // The next case uses the same place and id, so this control has to go first.
        DestroyWindow(s);
        Pump();
    }
}

TEST_F(StaticTest, TextAlignsAndShowsTheMnemonicUnderlinedUnlessTold)
{
    const HWND left = Make("STATIC", "Abc", SS_LEFT, 20, 20, 200, 20, 1);
    const HWND right = Make("STATIC", "Abc", SS_RIGHT, 20, 50, 200, 20, 2);
    const HWND centre = Make("STATIC", "Abc", SS_CENTER, 20, 80, 200, 20, 3);
    Pump();
    // Goes column by column from the left and gives the x of the first black pixel, or -1 when
    // there is none.
    auto firstInk = [&](HWND w) {
        for (int16_t x = 0; x < 200; ++x)
            for (int16_t y = 0; y < 20; ++y)
                if (Pixel(w, x, y) == 0)
                    return int(x);
        return -1;
    };
    EXPECT_LT(firstInk(left), 5);
    // The text is less than 50 pixels wide, so aligned to the right in 200 it starts beyond 150;
    // centred, it starts a little before the middle at 100.
    EXPECT_GT(firstInk(right), 150);
    EXPECT_GT(firstInk(centre), 70);
    EXPECT_LT(firstInk(centre), 100);
    // "&File" draws an underline that "File" lacks; SS_NOPREFIX shows the '&' itself.
    const HWND mnemonic = Make("STATIC", "&File", SS_LEFT, 20, 120, 200, 20, 4);
    const HWND plain = Make("STATIC", "File", SS_LEFT, 20, 150, 200, 20, 5);
    const HWND noPrefix = Make("STATIC", "&File", SS_LEFT | SS_NOPREFIX, 20, 180, 200, 20, 6);
    Pump();
    EXPECT_GT(Ink(mnemonic), Ink(plain));
    // A drawn '&' takes more black pixels than the underline it stands for.
    EXPECT_GT(Ink(noPrefix), Ink(mnemonic));
    SetText(plain, "");
    Pump();
    EXPECT_EQ(Ink(plain), 0) << "new text is painted at once";
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, AnIconStaticShowsTheIconItsTextNames)
{
    // Has to come before the control, because the icon is looked up by name when the control is
    // created.
    ScopedResourceModule fixture{kw6_rc_controls_fixture};
    const HWND icon = Make("STATIC", "TaskIcon", SS_ICON, 20, 20, 10, 10, 1);
    const HICON loaded = HICON(SendMessage(icon, STM_GETICON, 0, 0));
    ASSERT_NE(loaded, 0);
    EXPECT_EQ(loaded, LoadIcon(kProgramInstance, "TaskIcon"));
    RECT r;
    GetClientRect(icon, &r);
    // Created as 10 by 10, the control takes on the size of the icon.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    Pump();
    std::set<uint32_t> colours;
    for (int16_t y = 0; y < r.bottom; ++y)
        for (int16_t x = 0; x < r.right; ++x)
            colours.insert(Pixel(icon, x, y));
    EXPECT_GT(colours.size(), 1u) << "the picture is drawn";
    // A name that is no icon shows nothing, and an icon can be given later.
    const HWND missing = Make("STATIC", "NoSuchIcon", SS_ICON, 80, 20, 10, 10, 2);
    EXPECT_EQ(SendMessage(missing, STM_GETICON, 0, 0), 0);
    // STM_SETICON answers with the icon held before, which is 0 here because the name was not
    // found.
    EXPECT_EQ(SendMessage(missing, STM_SETICON, WPARAM(loaded), 0), 0);
    EXPECT_EQ(SendMessage(missing, STM_GETICON, 0, 0), LRESULT(loaded));
    DestroyWindow(icon);
    DestroyWindow(missing);
}

TEST_F(StaticTest, TheParentChoosesTheColoursOfItsControls)
{
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    std::vector<WORD> kinds;
    // wParam is the device context the control is about to paint with, and the high word of lParam
    // tells the kind of control. The text colour is set on that context, and the returned brush
    // fills the background.
    hook_ = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_CTLCOLOR)
            return std::nullopt;
        kinds.push_back(HIWORD(DWORD(l)));
        SetTextColor(HDC(w), RGB(192, 192, 192));
        return LRESULT(yellow);
    };
    const HWND label = Make("STATIC", "Field", SS_LEFT, 20, 20, 100, 20, 1);
    const HWND list = Make("LISTBOX", "", WS_BORDER, 20, 60, 100, 60, 2);
    SendText(list, LB_ADDSTRING, 0, "WWWW");
    const HWND edit = Make("EDIT", "x", WS_BORDER, 20, 140, 100, 24, 3);
    Pump();
    // Both points lie clear of the text: right of the word in the label, and below the only item
    // in the list.
    EXPECT_EQ(Pixel(label, 90, 10), 0xFFFF00u);
    EXPECT_EQ(Pixel(list, 90, 40), 0xFFFF00u);
    // The list's text is drawn in the colour the parent set: no black ink in it.
    int grey = 0;
    // These 60 by 16 pixels lie over the start of the first item. The grey count shows that text
    // was drawn there at all, which the check for black alone would not.
    for (int16_t x = 0; x < 60; ++x)
        for (int16_t y = 0; y < 16; ++y) {
            EXPECT_NE(Pixel(list, x, y), 0u);
            grey += Pixel(list, x, y) == 0xC0C0C0 ? 1 : 0;
        }
    EXPECT_GT(grey, 0);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), CTLCOLOR_STATIC), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), CTLCOLOR_LISTBOX), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), CTLCOLOR_EDIT), kinds.end());
    (void)edit;
    // The hook refers to locals and hands out the brush, so it goes before the controls do, and
    // the brush is deleted only when no control can paint with it.
    hook_ = nullptr;
    DestroyWindow(label);
    DestroyWindow(list);
    DestroyWindow(edit);
    DeleteObject(yellow);
}

TEST_F(StaticTest, FontsGivenToControlsAreKept)
{
    // A negative height asks for the size of the characters rather than of the whole cell.
    const HFONT font = CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    for (const char* cls : {"BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX"}) {
        const HWND c = Make(cls, "x", 0, 20, 20, 100, 24, 1);
        EXPECT_EQ(SendMessage(c, WM_GETFONT, 0, 0), 0) << cls << ": the system font until told";
        SendMessage(c, WM_SETFONT, WPARAM(font), TRUE);
        EXPECT_EQ(SendMessage(c, WM_GETFONT, 0, 0), LRESULT(font)) << cls;
        // The font still belongs to the test. Each control is gone before the font is deleted, so
        // none is left holding a dead handle.
        DestroyWindow(c);
    }
    DeleteObject(font);
}

// A window with one of each control, for people to look at (KW6_PNG_DIR).
TEST_F(StaticTest, AWindowWithEachControl)
{
    const HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    std::vector<HWND> all;
    auto add = [&](const char* cls, const char* text, DWORD style, int16_t x, int16_t y, int16_t w, int16_t h) {
        // Ids count up from 100 in the order of creation, so each control has its own.
        const HWND c = Make(cls, text, style, x, y, w, h, int16_t(100 + all.size()));
        SendMessage(c, WM_SETFONT, WPARAM(font), FALSE);
        all.push_back(c);
        return c;
    };
    SetWindowText(host_, "Task Information");
    // Grey behind the labels and boxes, as a dialog answers.
    const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    hook_ = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_CTLCOLOR)
            return std::nullopt;
        const WORD kind = HIWORD(DWORD(l));
        // Only labels and buttons get the grey. Lists and edit fields get no answer from the hook
        // and are not coloured by it.
        if (kind != CTLCOLOR_STATIC && kind != CTLCOLOR_BTN)
            return std::nullopt;
        // Text fills its cells with the background colour, so this has to match the brush or light
        // boxes would show behind the words.
        SetBkColor(HDC(w), GetSysColor(COLOR_BTNFACE));
        return LRESULT(face);
    };
    add("STATIC", "&Name:", SS_LEFT, 12, 14, 50, 16);
    const HWND name = add("EDIT", "Design review", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 66, 10, 200, 22);
    add("STATIC", "&Duration:", SS_LEFT, 12, 44, 60, 16);
    add("EDIT", "5d", WS_BORDER | ES_AUTOHSCROLL, 76, 40, 60, 22);
    add("BUTTON", "Constraint", BS_GROUPBOX, 12, 74, 254, 92);
    // WS_GROUP begins the radio group here; the second radio button lacks the style and so belongs
    // to the same group.
    const HWND asap = add("BUTTON", "As &Soon As Possible", BS_AUTORADIOBUTTON | WS_GROUP, 22, 92, 200, 18);
    add("BUTTON", "As &Late As Possible", BS_AUTORADIOBUTTON, 22, 114, 200, 18);
    add("BUTTON", "&Milestone", BS_AUTOCHECKBOX, 22, 138, 120, 18);
    const HWND critical = add("BUTTON", "&Critical", BS_AUTOCHECKBOX, 150, 138, 100, 18);
    const HWND list = add("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_USETABSTOPS | LBS_NOTIFY, 12, 176, 254, 110);
    // Two stops for the two tabs in each row: the name goes to the first and the duration to the
    // second.
    const int16_t stops[] = {24, 110};
    {
        LParamPointer p(stops);
        SendMessage(list, LB_SETTABSTOPS, 2, p.Value());
    }
    for (const char* row : {"1\tDesign\t5d", "2\tBuild\t10d", "3\tTest\t4d", "4\tDeliver\t1d", "5\tReview\t2d",
                            "6\tSign-off\t0d", "7\tArchive\t1d"})
        SendText(list, LB_ADDSTRING, 0, row);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    const HWND combo = add("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 290, 10, 150, 100);
    for (const char* t : {"Standard", "Night Shift", "24 Hours"})
        SendText(combo, CB_ADDSTRING, 0, t);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    const HWND drop = add("COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL, 290, 40, 150, 100);
    for (const char* t : {"Days", "Hours"})
        SendText(drop, CB_ADDSTRING, 0, t);
    SendMessage(drop, CB_SETCURSEL, 1, 0);
    add("SCROLLBAR", "", SBS_HORZ, 290, 80, 150, 17);
    const HWND vbar = add("SCROLLBAR", "", SBS_VERT, 450, 10, 17, 150);
    SetScrollRange(vbar, SB_CTL, 0, 10, FALSE);
    SetScrollPos(vbar, SB_CTL, 3, FALSE);
    add("STATIC", "", SS_BLACKFRAME, 290, 110, 150, 50);
    // Lies inside the black frame made just before: 294 to 436 within 290 to 440, and 126 to 144
    // within 110 to 160.
    add("STATIC", "A centred note", SS_CENTER, 294, 126, 142, 18);
    add("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 290, 200, 80, 26);
    add("BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 380, 200, 80, 26);
    add("BUTTON", "&Help", BS_PUSHBUTTON | WS_TABSTOP, 290, 236, 80, 26);
    const HWND off = add("BUTTON", "Disabled", BS_PUSHBUTTON, 380, 236, 80, 26);
    EnableWindow(off, FALSE);
    SendMessage(asap, BM_SETCHECK, 1, 0);
    SendMessage(critical, BM_SETCHECK, 1, 0);
    SetFocus(name);
    // Selects characters 0 to 6, the word "Design", so the first picture shows a selection in the
    // focused field.
    SendMessage(name, EM_SETSEL, 0, MAKELPARAM(0, 6));
    Pump();
    // Each picture is taken after a Pump, or it would miss the latest changes.
    SaveScreen("controls_window");
    SetFocus(critical);
    Pump();
    SaveScreen("controls_focus_on_check_box");
    // The dropped list over the window.
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Chosen while the list is down, so the picture shows "Night Shift" as the current row.
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    Pump();
    SaveScreen("controls_combo_dropped");
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The list is closed and the hook dropped before the windows go, and the font and brush are
    // deleted last because the controls use them until then.
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    hook_ = nullptr;
    for (HWND c : all)
        DestroyWindow(c);
    DeleteObject(font);
    DeleteObject(face);
}

}  // namespace
}  // namespace controlstest
