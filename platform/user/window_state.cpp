/*
 * Owns the one window system state of the process and answers the questions the other sources ask
 * of it. Starting builds the state in a holder and fills it; State() hands it out and starts a
 * headless system if there is none, and stopping destroys the windows before the tables go. A
 * handle is an offset into the window table, so every walk up the tree is a chain of Find calls
 * that ends at the desktop, whose parent is 0. On that walk rest the screen rectangles, the
 * visible regions and the marking of areas to repaint. The last part swaps pointers for tokens
 * that fit an lParam.
 */
#include "platform/user/window_state.h"

#include <strings.h>

#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/message_box_window.h"
#include "platform/user/print_file_dialog.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace win::user {

namespace {

// A static inside the function is built on first use, so the holder is ready even for a call made
// during static initialisation.
std::unique_ptr<WindowSystemState>& Holder()
{
    static std::unique_ptr<WindowSystemState> state;
    return state;
}

// Message boxes are shown on a real screen; headless, whoever asks answers them (a test hook,
// or the default button).
MessageBoxWindow& ScreenMessageBoxes()
{
    static MessageBoxWindow presenter;
    return presenter;
}

// Tokens of pointers in an lParam: a pattern in the high bits that no coordinate pair or small
// number uses, and a slot number in the low bits.
constexpr LPARAM kPointerTag = 0x5A000000;
constexpr LPARAM kPointerTagMask = LPARAM(0xFF000000);

// Builds the desktop by hand, because CreateWindowEx needs it as the parent of top-level windows.
// No messages are sent, and its parent stays 0, which ends each walk up the tree.
void CreateDesktop(WindowSystemState& s)
{
    auto cls = std::make_unique<WindowClass>();
    cls->atom = s.nextAtom++;
    cls->name = "#32769";
    cls->info.lpfnWndProc = DefWindowProc;
    cls->info.hbrBackground = HBRUSH(COLOR_BACKGROUND + 1);
    cls->info.style = CS_GLOBALCLASS;
    cls->info.lpszClassName = cls->name.c_str();
    auto desktop = std::make_unique<WindowRecord>();
    desktop->handle = kFirstWindow;
    desktop->windowClass = cls.get();
    desktop->proc = DefWindowProc;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    desktop->rect = {0, 0, s.screen->Width(), s.screen->Height()};
    desktop->client = desktop->rect;
    desktop->created = true;
    // The whole desktop starts out invalid, so the first paint covers the full screen.
    desktop->update = RectRegion(desktop->client);
    desktop->erasePending = true;
    s.desktop = desktop->handle;
    s.windows.push_back(std::move(desktop));
    // The desktop has just taken slot 0, which is what makes its handle kFirstWindow; the search
    // for free slots begins after it.
    s.nextSlot = 1;
    // Moving the pointer leaves the class object where it is, so the desktop's windowClass and the
    // name pointer in info stay valid.
    s.classes.push_back(std::move(cls));
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void StartWindowSystem(std::unique_ptr<screen::Screen> screen)
{
    if (Holder())
        StopWindowSystem();
    auto state = std::make_unique<WindowSystemState>();
    state->screen = screen ? std::move(screen) : screen::CreateScreen();
    InitSystemColors(state->sysColors);
    state->cursorPos = POINT{int16_t(state->screen->Width() / 2), int16_t(state->screen->Height() / 2)};
    // The state must be in the holder before anything below calls State(), which would otherwise
    // start a second, headless system.
    Holder() = std::move(state);
    WindowSystemState& s = *Holder();
    CreateDesktop(s);
    RegisterControlClasses();
    // The first cursor record has index 0, so its handle is kFirstCursor, the one selected next.
    s.cursors.push_back(CursorRecord{screen::PointerShape::Arrow, IDC_ARROW});
    s.cursor = kFirstCursor;
    s.caretToggleTime = GetTickCount();
    InstallSurfaceSource();
    InstallPrintFileDialog();
    if (!s.screen->IsHeadless())
        SetMessageBoxPresenter(&ScreenMessageBoxes());
}

// Does nothing when no system runs. The state is released last, since the steps before it still
// read its tables.
void StopWindowSystem()
{
    if (!Holder())
        return;
    WindowSystemState& s = *Holder();
    // Destroy the top-level windows the proper way, so that their procedures see WM_DESTROY.
    for (int guard = 0; guard < 10000; ++guard) {
        WindowRecord* desktop = Find(s.desktop);
        if (!desktop || desktop->children.empty())
            break;
        // Takes the window at the bottom of the z-order. If it can't be destroyed, its handle is
        // struck from the list, so that the loop still moves on.
        const HWND victim = desktop->children.back();
        if (!DestroyWindow(victim)) {
            auto& kids = desktop->children;
            kids.erase(std::remove(kids.begin(), kids.end(), victim), kids.end());
        }
    }
    // Take away our presenter, and only ours.
    MessageBoxPresenter* previous = SetMessageBoxPresenter(nullptr);
    if (previous != &ScreenMessageBoxes())
        SetMessageBoxPresenter(previous);
    // The brush handles are kept in the state, so they must be given back while it still exists.
    for (int16_t i = 0; i < kSystemColorCount; ++i)
        ReleaseColorBrush(i);
    RemoveSurfaceSource();
    RemovePrintFileDialog();
    Holder().reset();
}

bool IsWindowSystemStarted() { return Holder() != nullptr; }

WindowSystemState& State()
{
    if (!Holder())
        StartWindowSystem(std::make_unique<screen::HeadlessScreen>());
    return *Holder();
}

screen::Screen& CurrentScreen() { return *State().screen; }

// Turns a handle into its record: 0x1003 is index 3. Handle 0, one out of range and one whose slot
// was emptied all give null. The pointer survives growth of the table, which holds pointers, but
// not the destruction of the window, so look it up again after any call that may run a window
// procedure.
WindowRecord* Find(HWND window)
{
    WindowSystemState& s = State();
    if (window < kFirstWindow || window > kLastWindow)
        return nullptr;
    const size_t index = size_t(window - kFirstWindow);
    if (index >= s.windows.size())
        return nullptr;
    return s.windows[index].get();
}

WindowRecord* FindLive(HWND window)
{
    WindowRecord* w = Find(window);
    return (w && !w->destroying) ? w : nullptr;
}

int32_t PumpUntilIdle()
{
    int32_t count = 0;
    MSG msg;
    // A bound keeps a window that invalidates itself from every paint from hanging a test.
    while (count < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the request for the program's own loop.
            PostQuitMessage(int16_t(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

// Asks for WM_PAINT alone, so posted messages and input stay queued. The count bounds a window
// that keeps invalidating itself.
void PaintAll()
{
    MSG msg;
    int32_t guard = 0;
    while (guard++ < 100000 && PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessage(&msg);
}

// Adds up the client origins of the ancestors. A child at left 10, in a parent at 100 whose client
// area starts 4 in, lands at 10 + 100 + 4 = 114.
PixelBox WindowRectOnScreen(const WindowRecord& w)
{
    PixelBox r = w.rect;
    const WindowRecord* p = Find(w.parent);
    while (p) {
        r = r.Offset(p->rect.left + p->client.left, p->rect.top + p->client.top);
        p = Find(p->parent);
    }
    return r;
}

PixelBox ClientRectOnScreen(const WindowRecord& w)
{
    const PixelBox outer = WindowRectOnScreen(w);
    return w.client.Offset(outer.left, outer.top);
}

// One hidden ancestor hides the window, whatever its own style says.
bool IsVisibleChain(const WindowRecord& w)
{
    const WindowRecord* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE))
            return false;
        p = Find(p->parent);
    }
    return true;
}

bool IsTopLevel(const WindowRecord& w) { return w.parent == State().desktop; }

// Climbs until the parent is the desktop. The desktop gives itself, and an unknown handle gives 0.
HWND TopLevelOf(HWND window)
{
    WindowRecord* w = Find(window);
    while (w && w->parent != State().desktop && w->handle != State().desktop)
        w = Find(w->parent);
    return w ? w->handle : 0;
}

// The part of a window that really shows, in screen coordinates; empty if the window or an
// ancestor is hidden.
RectRegion VisibleRegion(const WindowRecord& w, bool clientOnly)
{
    if (!IsVisibleChain(w))
        return {};
    RectRegion region(clientOnly ? ClientRectOnScreen(w) : WindowRectOnScreen(w));
    // Children of a window that clips them, as far as they show: inside its client area (a
    // minimised window has none, and its children hide nothing of its icon).
    if (w.style & WS_CLIPCHILDREN) {
        const PixelBox clientOnScreen = ClientRectOnScreen(w);
        for (HWND child : w.children) {
            const WindowRecord* c = Find(child);
            if (c && (c->style & WS_VISIBLE))
                region.Subtract(WindowRectOnScreen(*c).Intersected(clientOnScreen));
        }
    }
    // Up the tree: inside each parent's client area, below the siblings in front. A sibling
    // made WS_EX_TRANSPARENT (a group box around its controls) hides nothing behind it.
    const WindowRecord* node = &w;
    while (const WindowRecord* parent = Find(node->parent)) {
        region.Intersect(ClientRectOnScreen(*parent));
        for (HWND sibling : parent->children) {
            // Children are listed topmost first, so those before this one lie in front and the
            // rest can't cover it.
            if (sibling == node->handle)
                break;
            const WindowRecord* s = Find(sibling);
            if (s && (s->style & WS_VISIBLE) && !(s->exStyle & WS_EX_TRANSPARENT))
                region.Subtract(WindowRectOnScreen(*s));
        }
        node = parent;
    }
    return region;
}

namespace {

bool InTree(HWND root, HWND window)
{
    for (const WindowRecord* w = Find(window); w; w = Find(w->parent))
        if (w->handle == root)
            return true;
    return false;
}

// Marks what shows of the area in this window, then goes down to its children. A hidden window
// ends the descent, and windows inside skipTree are passed over.
void InvalidateAreaIn(WindowRecord& w, const RectRegion& area, HWND skipTree)
{
    if (!(w.style & WS_VISIBLE))
        return;
    if (!skipTree || !InTree(skipTree, w.handle)) {
        RectRegion whole = VisibleRegion(w, false);
        RectRegion hit = area;
        hit.Intersect(whole.Bounds());
        RectRegion exposed;
        // Cuts the two regions box by box, which leaves only the parts of the area that are
        // visible.
        for (const PixelBox& b : whole.Boxes())
            for (const PixelBox& a : hit.Boxes())
                exposed.Add(a.Intersected(b));
        if (!exposed.Empty()) {
            const PixelBox clientOnScreen = ClientRectOnScreen(w);
            RectRegion clientPart = exposed;
            clientPart.Intersect(clientOnScreen);
            // If 500 pixels are exposed and 420 of them fall in the client area, the other 80
            // belong to the frame, which then needs painting too.
            if (clientPart.Area() != exposed.Area())
                w.framePending = true;
            if (!clientPart.Empty()) {
                clientPart.Offset(-clientOnScreen.left, -clientOnScreen.top);
                w.update.Add(clientPart);
                if (w.update.Boxes().size() > kMaxUpdateBoxes)
                    w.update = RectRegion(w.update.Bounds());
                w.erasePending = true;
            }
        }
    }
    const std::vector<HWND> children = w.children;
    for (HWND child : children)
        if (WindowRecord* c = Find(child))
            InvalidateAreaIn(*c, area, skipTree);
}

}  // namespace

void InvalidateScreenArea(const RectRegion& area, HWND skipTree)
{
    if (area.Empty())
        return;
    if (WindowRecord* desktop = Find(State().desktop))
        InvalidateAreaIn(*desktop, area, skipTree);
}

// Marks whole windows, hidden ones included. The box starts at 0, 0 because update regions are in
// client coordinates.
void InvalidateTree(HWND window, bool includeChildren)
{
    WindowRecord* w = Find(window);
    if (!w)
        return;
    w->update = RectRegion(PixelBox{0, 0, w->client.Width(), w->client.Height()});
    w->erasePending = true;
    w->framePending = true;
    if (!includeChildren)
        return;
    for (HWND child : w->children)
        InvalidateTree(child, true);
}

}  // namespace win::user

namespace win {

using user::kPointerTag;
using user::kPointerTagMask;
using user::State;

// ---- Pointers carried in an lParam ----------------------------------------------------------------

LParamPointer::LParamPointer(const void* pointer) : value_(0)
{
    if (!pointer)
        return;
    auto& table = State().lparamPointers;
    // Takes the first free slot, or adds one. Slot 0 becomes the token 0x5A000001; the added 1
    // keeps the low bits from being zero.
    size_t slot = 0;
    while (slot < table.size() && table[slot] != nullptr)
        ++slot;
    if (slot == table.size())
        table.push_back(nullptr);
    table[slot] = pointer;
    value_ = kPointerTag | LPARAM(slot + 1);
}

LParamPointer::~LParamPointer()
{
    // After a stop the table is gone, and calling State() here would start a new system just to
    // clear a slot.
    if (value_ == 0 || !user::IsWindowSystemStarted())
        return;
    auto& table = State().lparamPointers;
    const size_t slot = size_t(value_ & 0x00FFFFFF) - 1;
    if (slot < table.size())
        table[slot] = nullptr;
}

// Gives null for a plain number, for a slot outside the table and for a slot already released, so
// a token works only while its LParamPointer lives.
void* PointerFromLParam(LPARAM lParam)
{
    if ((lParam & kPointerTagMask) != kPointerTag)
        return nullptr;
    auto& table = State().lparamPointers;
    const size_t slot = size_t(lParam & 0x00FFFFFF);
    if (slot == 0 || slot > table.size())
        return nullptr;
    return const_cast<void*>(table[slot - 1]);
}

}  // namespace win
