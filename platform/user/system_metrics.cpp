// System metrics of the virtual screen and the system colours, with the Windows 3.1 defaults.
#include <algorithm>

#include "platform/freestore/free_store.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "platform/user/window_state.h"

namespace win {

using namespace user;

// Only the screen size and the full-screen size follow the virtual screen; the other answers are
// constants. The screen is read before the switch, so it has to exist even when a constant is
// asked for. An unknown index gives 0, which a caller cannot tell from a true 0 such as SM_DEBUG.
int16_t GetSystemMetrics(int16_t index)
{
    WindowSystemState& s = State();
    const int16_t width = int16_t(s.screen->Width());
    const int16_t height = int16_t(s.screen->Height());
    switch (index) {
    case SM_CXSCREEN:
        return width;
    case SM_CYSCREEN:
        return height;
    case SM_CXVSCROLL:
        return 17;
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
        return 1;
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
        return 4;
    case SM_CYDLGFRAME:
        return 4;
    case SM_CYVTHUMB:
        return 17;
    case SM_CXHTHUMB:
        return 17;
    case SM_CXICON:
        return 32;
    case SM_CYICON:
        return 32;
    case SM_CXCURSOR:
        return 32;
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 18;
    case SM_CXFULLSCREEN:
        return width;
    case SM_CYFULLSCREEN:
        // The height left under a caption: a 480-line screen gives 460. The 20 repeats the
        // SM_CYCAPTION answer, so the two have to change together.
        return int16_t(height - 20);
    case SM_CYKANJIWINDOW:
        return 0;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CYVSCROLL:
        return 17;
    case SM_CXHSCROLL:
        return 17;
    case SM_DEBUG:
        return 0;
    case SM_SWAPBUTTON:
        return 0;
    case SM_CXMIN:
        return 100;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
        return 18;
    case SM_CYSIZE:
        return 18;
    case SM_CXFRAME:
        return 4;
    case SM_CYFRAME:
        return 4;
    case SM_CXMINTRACK:
        return 100;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXDOUBLECLK:
        return 4;
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXICONSPACING:
        return 75;
    case SM_CYICONSPACING:
        return 75;
    case SM_MENUDROPALIGNMENT:
        return 0;
    case SM_PENWINDOWS:
        return 0;
    case SM_DBCSENABLED:
        return 0;
    default:
        return 0;
    }
}

// An index outside 0 to 20 gives 0, the same value as black.
COLORREF GetSysColor(int16_t index)
{
    if (index < 0 || index >= kSystemColorCount)
        return 0;
    return State().sysColors[size_t(index)];
}

// Stores the colours first, then tells the windows, then repaints. A bad index is skipped without
// stopping the others, and the messages and repaint follow even if every index was skipped.
void SetSysColors(int16_t count, const int16_t* indexes, const COLORREF* colors)
{
    if (count <= 0 || !indexes || !colors)
        return;
    WindowSystemState& s = State();
    for (int16_t i = 0; i < count; ++i) {
        if (indexes[i] < 0 || indexes[i] >= kSystemColorCount)
            continue;
        s.sysColors[size_t(indexes[i])] = colors[i];
        // Runs after the new colour is in the table and before any window hears of the change.
        ReleaseColorBrush(indexes[i]);
    }
    // A copy, because a handler may create or destroy windows while the loop runs, and a change to
    // the live list would invalidate its iterators.
    const std::vector<HWND> tops = Find(s.desktop)->children;
    for (HWND h : tops)
        SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
    // Comes after the messages, so windows can renew what they derive from the colours before they
    // are painted again.
    InvalidateTree(s.desktop, true);
}

namespace {
// -1 means no override; 0 is a real reading, nothing free.
int16_t g_resourcesOverride = -1;
}

// Every negative value is stored as -1. Values above 100 are kept and capped on reading, so 150
// reads as 100.
void SetFreeSystemResourcesOverride(int16_t percent) { g_resourcesOverride = percent < 0 ? int16_t(-1) : percent; }

// An override answers for every kind. Otherwise each kind is the smallest of the shares that bear
// on it, and the heap share bears on all of them.
WORD GetFreeSystemResources(WORD kind)
{
    if (g_resourcesOverride >= 0)
        return WORD(std::min<int16_t>(g_resourcesOverride, 100));
    const auto& windows = State().windows;
    // Both end handles are usable, hence the + 1.
    const int64_t capacity = int64_t(kLastWindow - kFirstWindow) + 1;
    const int64_t live = std::count_if(windows.begin(), windows.end(), [](const auto& w) { return w != nullptr; });
    // Capping the live count keeps the share from going below 0. Multiplying before dividing keeps
    // the fraction until the end: with 200 handles and 50 live, 150 * 100 / 200 gives 75.
    const int user = int((capacity - std::min(live, capacity)) * 100 / capacity);
    const int heap = WindowsFS::LowestFreePercent();
    const int gdi = GetFreeGdiObjectPercent();
    switch (kind) {
    case GFSR_GDIRESOURCES:
        return WORD(std::min(gdi, heap));
    case GFSR_USERRESOURCES:
        return WORD(std::min(user, heap));
    // GFSR_SYSTEMRESOURCES lands here, and so does any unknown kind.
    default:
        return WORD(std::min({user, gdi, heap}));
    }
}

namespace {
// The system's warning sound has no speaker here; the beeps are counted so they can be seen.
uint32_t beepCount = 0;
}  // namespace

void MessageBeep(UINT) { ++beepCount; }

DWORD GetCurrentTime() { return GetTickCount(); }

HANDLE GetWindowTask(HWND window) { return FindLive(window) ? GetCurrentTask() : HANDLE(0); }

HANDLE GetCurrentTask() { return kProgramInstance; }

}  // namespace win

namespace win::user {

uint32_t MessageBeepCount() { return beepCount; }

// Writes every index from 0 to 20. A colour added to the list needs a line here as well as a
// higher kSystemColorCount.
void InitSystemColors(std::array<COLORREF, kSystemColorCount>& c)
{
    c[COLOR_SCROLLBAR] = RGB(192, 192, 192);
    c[COLOR_BACKGROUND] = RGB(192, 192, 192);
    c[COLOR_ACTIVECAPTION] = RGB(0, 0, 128);
    c[COLOR_INACTIVECAPTION] = RGB(255, 255, 255);
    c[COLOR_MENU] = RGB(255, 255, 255);
    c[COLOR_WINDOW] = RGB(255, 255, 255);
    c[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    c[COLOR_MENUTEXT] = RGB(0, 0, 0);
    c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    c[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
    c[COLOR_ACTIVEBORDER] = RGB(192, 192, 192);
    c[COLOR_INACTIVEBORDER] = RGB(192, 192, 192);
    c[COLOR_APPWORKSPACE] = RGB(255, 255, 255);
    c[COLOR_HIGHLIGHT] = RGB(0, 0, 128);
    c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    c[COLOR_BTNFACE] = RGB(192, 192, 192);
    c[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    c[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    c[COLOR_BTNTEXT] = RGB(0, 0, 0);
    c[COLOR_INACTIVECAPTIONTEXT] = RGB(0, 0, 0);
    c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
}

}  // namespace win::user
