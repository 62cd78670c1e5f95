// Window classes, creating and destroying windows, the tree, window words, text and properties.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win {

using namespace user;

namespace {

// Class names match without regard to case, so "Button" and "BUTTON" are one class. A null name
// matches nothing.
WindowClass* FindClass(const char* name)
{
    if (!name)
        return nullptr;
    for (auto& cls : State().classes)
        if (strcasecmp(cls->name.c_str(), name) == 0)
            return cls.get();
    return nullptr;
}

// Puts the record in a free slot and names it after that slot. If windows up to 0x1008 were made
// and 0x1005 is then destroyed, the next one still gets 0x1009; slot 5 waits until the search
// comes round. Returns 0 when all 61425 slots are taken, and the record is freed with the
// argument.
HWND AllocateHandle(std::unique_ptr<WindowRecord> record)
{
    WindowSystemState& s = State();
    const size_t capacity = size_t(kLastWindow - kFirstWindow) + 1;
    // Hand out slots in a circle so that a handle just freed is not met again at once.
    for (size_t tries = 0; tries < capacity; ++tries) {
        size_t slot = s.nextSlot % capacity;
        s.nextSlot = slot + 1;
        if (slot >= s.windows.size()) {
            if (slot != s.windows.size())
                continue;
            s.windows.push_back(nullptr);
        }
        if (!s.windows[slot]) {
            record->handle = HWND(kFirstWindow + slot);
            s.windows[slot] = std::move(record);
            return s.windows[slot]->handle;
        }
    }
    return 0;
}

// Takes the window out of its parent's list only. Its own parent field stays as it was, and the
// record lives on until its slot is emptied.
void Unlink(WindowRecord& w)
{
    if (WindowRecord* parent = Find(w.parent)) {
        auto& kids = parent->children;
        kids.erase(std::remove(kids.begin(), kids.end(), w.handle), kids.end());
    }
}

// Lists a window and everything below it, each parent ahead of its children. The handle passed in
// is listed even if no such window exists.
void CollectTree(HWND window, std::vector<HWND>& preOrder)
{
    preOrder.push_back(window);
    if (WindowRecord* w = Find(window))
        for (HWND child : w->children)
            CollectTree(child, preOrder);
}

// The overlapped style has no bit of its own; it is the absence of both the child and the popup
// bit.
bool IsOverlapped(DWORD style) { return (style & (WS_CHILD | WS_POPUP)) == 0; }

}  // namespace

// ---- Classes --------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* windowClass)
{
    // A class needs a name and a procedure, and a name already taken is refused, so a lookup by
    // name has one answer.
    if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    if (windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0)
        return 0;
    if (FindClass(windowClass->lpszClassName))
        return 0;
    WindowSystemState& s = State();
    auto cls = std::make_unique<WindowClass>();
    cls->atom = s.nextAtom++;
    cls->name = windowClass->lpszClassName;
    if (windowClass->lpszMenuName)
        cls->menuName = windowClass->lpszMenuName;
    cls->info = *windowClass;
    // The copy above brought along the caller's name pointers. They are turned to the class's own
    // strings, because the caller may reuse its buffers once this returns.
    cls->info.lpszClassName = cls->name.c_str();
    cls->info.lpszMenuName = windowClass->lpszMenuName ? cls->menuName.c_str() : nullptr;
    cls->extra.assign(size_t(windowClass->cbClsExtra), 0);
    s.classes.push_back(std::move(cls));
    return s.classes.back()->atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE)
{
    WindowClass* cls = FindClass(className);
    if (!cls)
        return FALSE;
    WindowSystemState& s = State();
    // Window records hold a bare pointer to their class, so a class can't go while one window,
    // even one being destroyed, still has it.
    for (auto& w : s.windows)
        if (w && w->windowClass == cls)
            return FALSE;  // still in use
    s.classes.erase(std::remove_if(s.classes.begin(), s.classes.end(), [&](auto& c) { return c.get() == cls; }),
                    s.classes.end());
    return TRUE;
}

// The name pointers in the copy lead into the class's own strings and are good only until it is
// unregistered.
BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* windowClass)
{
    WindowClass* cls = FindClass(className);
    if (!cls || !windowClass)
        return FALSE;
    *windowClass = cls->info;
    return TRUE;
}

int16_t GetClassName(HWND window, char* name, int16_t size)
{
    WindowRecord* w = Find(window);
    if (!w || !name || size <= 0)
        return 0;
    // The size counts the closing zero. With a size of 4, "Button" comes back as "But" and the
    // result is 3.
    const size_t n = std::min(w->windowClass->name.size(), size_t(size - 1));
    std::memcpy(name, w->windowClass->name.data(), n);
    name[n] = '\0';
    return int16_t(n);
}

// Named indexes read fields of the class; from 0 up an index is a byte offset into its extra
// bytes, low byte first. Bytes 0x34, 0x12 read as 0x1234. A word that would run past the end reads
// as 0.
WORD GetClassWord(HWND window, int16_t index)
{
    WindowRecord* w = Find(window);
    if (!w)
        return 0;
    WindowClass& cls = *w->windowClass;
    switch (index) {
    case GCW_STYLE:
        return cls.info.style;
    case GCW_HBRBACKGROUND:
        return cls.info.hbrBackground;
    case GCW_HCURSOR:
        return cls.info.hCursor;
    case GCW_HICON:
        return cls.info.hIcon;
    case GCW_HMODULE:
        return cls.info.hInstance;
    case GCW_CBWNDEXTRA:
        return WORD(cls.info.cbWndExtra);
    case GCW_CBCLSEXTRA:
        return WORD(cls.info.cbClsExtra);
    case GCW_ATOM:
        return cls.atom;
    default:
        if (index >= 0 && size_t(index) + 2 <= cls.extra.size())
            return WORD(cls.extra[size_t(index)] | (cls.extra[size_t(index) + 1] << 8));
        return 0;
    }
}

// Changes the class itself, so the new value counts for each window of that class. Returns the old
// word, or 0 where nothing was written, which looks the same as an old value of 0.
WORD SetClassWord(HWND window, int16_t index, WORD value)
{
    WindowRecord* w = Find(window);
    if (!w)
        return 0;
    WindowClass& cls = *w->windowClass;
    const WORD old = GetClassWord(window, index);
    switch (index) {
    case GCW_STYLE:
        cls.info.style = value;
        break;
    case GCW_HBRBACKGROUND:
        cls.info.hbrBackground = value;
        break;
    case GCW_HCURSOR:
        cls.info.hCursor = value;
        break;
    case GCW_HICON:
        cls.info.hIcon = value;
        break;
    default:
        if (index >= 0 && size_t(index) + 2 <= cls.extra.size()) {
            cls.extra[size_t(index)] = uint8_t(value & 0xFF);
            cls.extra[size_t(index) + 1] = uint8_t(value >> 8);
        } else {
            return 0;
        }
    }
    return old;
}

LONG GetClassLong(HWND window, int16_t index)
{
    WindowRecord* w = Find(window);
    // A long takes four bytes, so with 8 extra bytes the last offset that works is 4.
    if (!w || index < 0 || size_t(index) + 4 > w->windowClass->extra.size())
        return 0;
    const auto& e = w->windowClass->extra;
    const size_t i = size_t(index);
    return LONG(DWORD(e[i]) | (DWORD(e[i + 1]) << 8) | (DWORD(e[i + 2]) << 16) | (DWORD(e[i + 3]) << 24));
}

LONG SetClassLong(HWND window, int16_t index, LONG value)
{
    WindowRecord* w = Find(window);
    if (!w || index < 0 || size_t(index) + 4 > w->windowClass->extra.size())
        return 0;
    const LONG old = GetClassLong(window, index);
    auto& e = w->windowClass->extra;
    // Writes the lowest byte first, the order GetClassLong puts together again. The shift is done
    // on an unsigned value, so a negative long keeps its bits.
    for (size_t k = 0; k < 4; ++k)
        e[size_t(index) + k] = uint8_t((DWORD(value) >> (8 * k)) & 0xFF);
    return old;
}

// ---- Creation and destruction ---------------------------------------------------------------------

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int16_t x, int16_t y, int16_t width,
                  int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

// Creates the record, links it into the tree, then leads it through its creation messages. A
// window procedure may destroy the window during any of them, so the record is looked up again
// after each one and 0 is returned if it has gone.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int16_t x, int16_t y,
                    int16_t width, int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    WindowSystemState& s = State();
    WindowClass* cls = FindClass(className);
    if (!cls)
        return 0;
    HWND owner = 0;
    HWND treeParent = s.desktop;
    if (style & WS_CHILD) {
        if (!FindLive(parent))
            return 0;  // a child needs a parent
        treeParent = parent;
    } else if (parent) {
        if (!FindLive(parent))
            return 0;
        // A window without the child style lies on the desktop, and the parent given becomes its
        // owner. Naming a button as parent makes the top-level window around that button the
        // owner.
        owner = TopLevelOf(parent);
    }

    auto record = std::make_unique<WindowRecord>();
    record->windowClass = cls;
    record->proc = cls->info.lpfnWndProc;
    // Overlapped windows always have a caption and clip their siblings.
    DWORD effective = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (IsOverlapped(style))
        effective |= WS_CAPTION | WS_CLIPSIBLINGS;
    if (!(style & WS_CHILD))
        effective |= WS_CLIPSIBLINGS;
    // The visible, minimised and maximised bits were taken out here. ShowWindow sets the state at
    // the end, when the window has been through its creation messages.
    record->style = effective;
    record->exStyle = exStyle;
    record->parent = treeParent;
    record->owner = owner;
    record->idOrMenu = menuOrId;
    record->instance = instance;
    record->text = windowName ? windowName : "";
    record->extra.assign(size_t(cls->info.cbWndExtra), 0);

    // Default places for overlapped windows, cascaded.
    if (IsOverlapped(style)) {
        const int16_t step = int16_t(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
        if (x == CW_USEDEFAULT) {
            // With a step of 24 the first window goes to 0, 0 and the third to 48, 48; the ninth
            // starts again at 0, 0. A default x replaces y as well.
            x = int16_t(step * (s.cascade % 8));
            y = x;
            ++s.cascade;
        }
        // Three quarters of the screen: 480 x 360 on one of 640 x 480. A default width replaces
        // the height too.
        if (width == CW_USEDEFAULT) {
            width = int16_t(s.screen->Width() * 3 / 4);
            height = int16_t(s.screen->Height() * 3 / 4);
        }
    }
    // Only overlapped windows get places of their own; for the others a default position or size
    // means 0.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = height = 0;
    // A negative width or height counts as 0, so the rectangle is never turned inside out.
    record->rect = {x, y, x + std::max<int32_t>(0, width), y + std::max<int32_t>(0, height)};

    const HWND handle = AllocateHandle(std::move(record));
    if (!handle)
        return 0;
    WindowRecord* w = Find(handle);
    // The front of the list is the top of the z-order, so a new window starts above its siblings.
    // It must be linked before the first message, since its procedure may already ask about the
    // tree.
    if (WindowRecord* p = Find(treeParent))
        p->children.insert(p->children.begin(), handle);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    // The procedure is told the style as it was asked for, with the visible and min/max bits still
    // in it.
    cs.style = LONG(style);
    const std::string name = w->text;  // the window's own text may change while it is created
    cs.lpszName = name.c_str();
    cs.lpszClass = cls->name.c_str();
    cs.dwExStyle = exStyle;
    // This token stays valid until the function returns, so it serves both WM_NCCREATE and
    // WM_CREATE.
    const LParamPointer csParam(&cs);

    if (IsOverlapped(style) || (style & WS_THICKFRAME)) {
        MINMAXINFO mmi;
        mmi.ptMaxSize = POINT{int16_t(s.screen->Width()), int16_t(s.screen->Height())};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        const LParamPointer mmiParam(&mmi);
        SendMessage(handle, WM_GETMINMAXINFO, 0, mmiParam.Value());
        if ((w = Find(handle)) == nullptr)
            return 0;
        // The procedure may have changed the limits. They bind the first size only of windows with
        // a sizing border; the left and top edges stay where they are.
        if (style & WS_THICKFRAME) {
            const int32_t cx = std::clamp<int32_t>(w->rect.Width(), mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
            const int32_t cy = std::clamp<int32_t>(w->rect.Height(), mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
            w->rect.right = w->rect.left + cx;
            w->rect.bottom = w->rect.top + cy;
        }
    }

    // A zero answer refuses the window. It hears WM_NCDESTROY but no WM_DESTROY, since it never
    // got as far as WM_CREATE.
    if (!SendMessage(handle, WM_NCCREATE, 0, csParam.Value())) {
        if (Find(handle)) {
            SendMessage(handle, WM_NCDESTROY, 0, 0);
            if ((w = Find(handle)) != nullptr) {
                Unlink(*w);
                State().windows[size_t(handle - kFirstWindow)].reset();
            }
        }
        return 0;
    }
    if ((w = Find(handle)) == nullptr)
        return 0;
    {
        // The procedure gets the window rectangle in the parent's coordinates and shrinks it to
        // the client area.
        RECT rc = w->rect.ToRect();
        const LParamPointer rcParam(&rc);
        SendMessage(handle, WM_NCCALCSIZE, FALSE, rcParam.Value());
        if ((w = Find(handle)) == nullptr)
            return 0;
        const PixelBox inner = PixelBox::From(rc);
        // Makes the answer relative to the window. For a window at 100, 50 a client corner at 104,
        // 70 becomes 4, 20.
        w->client = inner.Offset(-w->rect.left, -w->rect.top);
        // A frame larger than the window can leave the right edge before the left one. Such a
        // client area is pulled up to a size of zero, so that widths don't come out negative.
        if (w->client.Empty())
            w->client = {w->client.left, w->client.top, std::max(w->client.left, w->client.right),
                         std::max(w->client.top, w->client.bottom)};
    }
    // An answer of -1 also refuses the window, but by now it is complete enough for the full
    // DestroyWindow path.
    if (SendMessage(handle, WM_CREATE, 0, csParam.Value()) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // From here a window that is merely being destroyed counts as gone too, where the checks
    // before WM_CREATE asked only for a record.
    if ((w = FindLive(handle)) == nullptr)
        return 0;
    w->created = true;
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(w->client.Width()), WORD(w->client.Height())));
    if ((w = FindLive(handle)) == nullptr)
        return 0;
    // The position sent is that of the client area's corner in the parent's coordinates, not the
    // corner of the frame.
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(WORD(w->rect.left + w->client.left), WORD(w->rect.top + w->client.top)));
    if ((w = FindLive(handle)) == nullptr)
        return 0;
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(handle, w->idOrMenu));
    if (!FindLive(handle))
        return 0;
    // Minimised wins over maximised, and either one over plain visible. A window with none of
    // these bits stays hidden.
    if (style & WS_MINIMIZE)
        ShowWindow(handle, SW_SHOWMINNOACTIVE);
    else if (style & WS_MAXIMIZE)
        ShowWindow(handle, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return FindLive(handle) ? handle : 0;
}

// Takes a window down with all it owns and contains. The order matters: the owned windows, a
// notice to the parent, hiding, then marking the tree, releasing focus and input, the farewell
// messages and last the records. The desktop is refused, and a window already on its way out
// reports success, so a call from its own WM_DESTROY handler does no harm.
BOOL DestroyWindow(HWND window)
{
    WindowSystemState& s = State();
    WindowRecord* w = Find(window);
    if (!w || window == s.desktop)
        return FALSE;
    if (w->destroying)
        return TRUE;

    // Owned windows go first.
    for (auto& other : s.windows)
        if (other && other->owner == window && !other->destroying)
            DestroyWindow(other->handle);
    // The owned windows' procedures have run by now and may have destroyed this window too. The
    // same check follows each later step that can run outside code, up to the marking below.
    if ((w = Find(window)) == nullptr || w->destroying)
        return TRUE;

    if (w->style & WS_CHILD && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && FindLive(w->parent))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(window, w->idOrMenu));
    if ((w = Find(window)) == nullptr || w->destroying)
        return TRUE;

    if (w->style & WS_VISIBLE)
        SetWindowPos(window, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((w = Find(window)) == nullptr || w->destroying)
        return TRUE;

    // The list is taken once and used for all the steps that follow, so they agree on which
    // windows are going even as the tree changes.
    std::vector<HWND> tree;
    CollectTree(window, tree);
    // The whole tree is marked before the first farewell message. FindLive then refuses these
    // windows, so they can't be given the focus back through it or take new children.
    for (HWND h : tree)
        if (WindowRecord* r = Find(h))
            r->destroying = true;
    auto inTree = [&](HWND h) { return h && std::find(tree.begin(), tree.end(), h) != tree.end(); };

    if (inTree(s.capture))
        s.capture = 0;
    if (inTree(s.focus)) {
        // The focus goes to the parent of a child, or to nowhere until another window activates.
        const HWND parent = IsTopLevel(*w) ? HWND(0) : w->parent;
        const HWND lost = s.focus;
        // Cleared before WM_KILLFOCUS goes out, so a handler that asks finds no focus rather than
        // the dying window.
        s.focus = 0;
        if (Find(lost))
            SendMessage(lost, WM_KILLFOCUS, parent, 0);
        if (parent && FindLive(parent))
            SetFocus(parent);
    }
    if (inTree(s.active)) {
        s.active = 0;
        // Activate the next visible top-level window, its owner first.
        HWND next = 0;
        // The owner needs only to be visible to be chosen. This lets the window behind a closing
        // dialog come back to the front of the work.
        if (WindowRecord* ownerRecord = FindLive(w->owner); ownerRecord && (ownerRecord->style & WS_VISIBLE))
            next = ownerRecord->handle;
        if (!next) {
            if (WindowRecord* desktop = Find(s.desktop)) {
                // The list runs from the top of the z-order, so the first window that is visible,
                // enabled and not going away is the nearest one.
                for (HWND h : desktop->children) {
                    WindowRecord* c = FindLive(h);
                    if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
                        next = h;
                        break;
                    }
                }
            }
        }
        if (next)
            SetActiveWindow(next);
    }
    if (inTree(s.caretOwner))
        DestroyCaretOf(s.caretOwner);
    // Timers and input records are keyed by handle and must go now, since the handle will be given
    // to another window in time.
    for (HWND h : tree) {
        KillTimersOf(h);
        ForgetInputWindow(h);
    }
    // WM_DESTROY goes from the top down and WM_NCDESTROY from the bottom up. For a parent with one
    // child the order is parent, child, then child, parent.
    for (HWND h : tree)
        if (Find(h))
            SendMessage(h, WM_DESTROY, 0, 0);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        if (Find(*it))
            SendMessage(*it, WM_NCDESTROY, 0, 0);
    // Children leave before their parents, so each record can still find the parent it must be
    // unlinked from.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        if (WindowRecord* r = Find(*it)) {
            Unlink(*r);
            s.windows[size_t(*it - kFirstWindow)].reset();
        }
    }
    // Messages posted to the dead windows are dropped.
    s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), [&](const MSG& m) { return inTree(m.hwnd); }),
                   s.posted.end());
    // Done after the farewell messages, so what their handlers posted to these windows goes as
    // well. Messages with window 0 stay, as 0 is never counted as part of the tree.
    s.inputMessages.erase(std::remove_if(s.inputMessages.begin(), s.inputMessages.end(),
                                         [&](const InputMessage& m) { return inTree(m.msg.hwnd); }),
                          s.inputMessages.end());
    return TRUE;
}

// ---- The tree -------------------------------------------------------------------------------------

// A window is still a window while it hears WM_DESTROY and WM_NCDESTROY.
BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

// Climbs only through windows with the child style, so a popup is no child of its owner. A window
// isn't its own child.
BOOL IsChild(HWND parent, HWND window)
{
    const WindowRecord* w = Find(window);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    const WindowRecord* w = Find(window);
    return w && IsVisibleChain(*w);
}

// Looks at the window's own style alone; a disabled parent doesn't count.
BOOL IsWindowEnabled(HWND window)
{
    const WindowRecord* w = Find(window);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND window)
{
    const WindowRecord* w = Find(window);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND window)
{
    const WindowRecord* w = Find(window);
    return w && (w->style & WS_MAXIMIZE);
}

// For a window without the child style this is the owner, or 0, and not the desktop that its
// record names as parent.
HWND GetParent(HWND window)
{
    const WindowRecord* w = Find(window);
    if (!w)
        return 0;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// Moves a window below a new parent, or to the desktop when none is given. The rectangle's numbers
// stay as they were, so the window lands at the same offset in the new parent.
HWND SetParent(HWND child, HWND newParent)
{
    WindowRecord* w = Find(child);
    WindowSystemState& s = State();
    if (!w || child == s.desktop)
        return 0;
    const HWND target = newParent ? newParent : s.desktop;
    // Refuses the window itself and any window IsChild finds below it, as either would close the
    // tree into a ring that no walk could leave.
    if (!Find(target) || target == child || IsChild(child, target))
        return 0;
    const HWND old = w->parent;
    const bool visible = w->style & WS_VISIBLE;
    // The window is hidden where it was before it moves and shown again afterwards, which ties
    // each repaint to the right place.
    if (visible)
        ShowWindow(child, SW_HIDE);
    if ((w = Find(child)) == nullptr)
        return 0;
    Unlink(*w);
    w->parent = target;
    Find(target)->children.insert(Find(target)->children.begin(), child);
    if (visible)
        ShowWindow(child, SW_SHOWNA);
    // A window that lay on the desktop gives 0, the same answer as a failure.
    return old == s.desktop ? HWND(0) : old;
}

HWND GetWindow(HWND window, UINT relation)
{
    const WindowRecord* w = Find(window);
    if (!w)
        return 0;
    if (relation == GW_CHILD)
        return w->children.empty() ? HWND(0) : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    // The remaining relations are among siblings. The desktop has no parent, so for it they give
    // 0.
    const WindowRecord* p = Find(w->parent);
    if (!p)
        return 0;
    const auto& kids = p->children;
    const auto it = std::find(kids.begin(), kids.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return kids.front();
    case GW_HWNDLAST:
        return kids.back();
    case GW_HWNDNEXT:
        // Next means further back. Among children A, B, C, listed from the top, the next of B is C
        // and its previous is A; past either end the answer is 0.
        return (it != kids.end() && it + 1 != kids.end()) ? *(it + 1) : HWND(0);
    case GW_HWNDPREV:
        return (it != kids.end() && it != kids.begin()) ? *(it - 1) : HWND(0);
    default:
        return 0;
    }
}

// A window of 0 stands for the desktop, so the answer is then the topmost top-level window.
HWND GetTopWindow(HWND window) { return GetWindow(window ? window : State().desktop, GW_CHILD); }
HWND GetNextWindow(HWND window, UINT relation) { return GetWindow(window, relation); }
HWND GetDesktopWindow() { return State().desktop; }

HWND GetDlgItem(HWND dialog, int16_t id)
{
    const WindowRecord* w = Find(dialog);
    if (!w)
        return 0;
    for (HWND child : w->children) {
        const WindowRecord* c = Find(child);
        // Looks only at direct children, and the topmost wins if two share an id. The cast lets an
        // id of -1 match the stored word 0xFFFF.
        if (c && int16_t(c->idOrMenu) == id)
            return child;
    }
    return 0;
}

int16_t GetDlgCtrlID(HWND window)
{
    const WindowRecord* w = Find(window);
    // The field holds a menu for other windows, so only a child's value is given out as an id.
    return (w && (w->style & WS_CHILD)) ? int16_t(w->idOrMenu) : int16_t(0);
}

// Searches the top-level windows from the top down. A null argument matches anything; the class
// name ignores case, the title doesn't.
HWND FindWindow(const char* className, const char* windowName)
{
    const WindowRecord* desktop = Find(State().desktop);
    for (HWND h : desktop->children) {
        const WindowRecord* w = FindLive(h);
        if (!w)
            continue;
        if (className && strcasecmp(w->windowClass->name.c_str(), className) != 0)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data)
{
    // The list is made before the first call, so the callback may create or destroy windows
    // freely. Entry 0 is the parent itself and is skipped; those destroyed on the way are passed
    // over.
    std::vector<HWND> tree;
    CollectTree(parent, tree);
    for (size_t i = 1; i < tree.size(); ++i)
        if (FindLive(tree[i]) && !proc(tree[i], data))
            return FALSE;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data)
{
    // A copy, because a callback that destroys or raises a window changes the desktop's own list.
    const std::vector<HWND> tops = Find(State().desktop)->children;
    for (HWND h : tops)
        if (FindLive(h) && !proc(h, data))
            return FALSE;
    return TRUE;
}

// ---- Window words ---------------------------------------------------------------------------------

WORD GetWindowWord(HWND window, int16_t index)
{
    const WindowRecord* w = Find(window);
    if (!w)
        return 0;
    switch (index) {
    case GWW_HINSTANCE:
        return w->instance;
    case GWW_HWNDPARENT:
        // Follows GetParent, so a child gives its parent and any other window its owner.
        return GetParent(window);
    case GWW_ID:
        return w->idOrMenu;
    default:
        if (index >= 0 && size_t(index) + 2 <= w->extra.size())
            return WORD(w->extra[size_t(index)] | (w->extra[size_t(index) + 1] << 8));
        return 0;
    }
}

WORD SetWindowWord(HWND window, int16_t index, WORD value)
{
    WindowRecord* w = Find(window);
    if (!w)
        return 0;
    const WORD old = GetWindowWord(window, index);
    switch (index) {
    case GWW_HINSTANCE:
        w->instance = value;
        break;
    case GWW_ID:
        w->idOrMenu = value;
        break;
    case GWW_HWNDPARENT:
        // Only the owner can be set this way. For a child the call changes nothing and still
        // returns the parent; SetParent is what moves it.
        if (!(w->style & WS_CHILD))
            w->owner = value;
        break;
    default:
        // Both bytes must lie inside the extra bytes the class asked for, or nothing is written
        // and the result is 0.
        if (index >= 0 && size_t(index) + 2 <= w->extra.size()) {
            w->extra[size_t(index)] = uint8_t(value & 0xFF);
            w->extra[size_t(index) + 1] = uint8_t(value >> 8);
        } else {
            return 0;
        }
    }
    return old;
}

LONG GetWindowLong(HWND window, int16_t index)
{
    const WindowRecord* w = Find(window);
    if (!w)
        return 0;
    if (index == GWL_STYLE)
        return LONG(w->style);
    if (index == GWL_EXSTYLE)
        return LONG(w->exStyle);
    if (index < 0 || size_t(index) + 4 > w->extra.size())
        return 0;
    const auto& e = w->extra;
    const size_t i = size_t(index);
    return LONG(DWORD(e[i]) | (DWORD(e[i + 1]) << 8) | (DWORD(e[i + 2]) << 16) | (DWORD(e[i + 3]) << 24));
}

LONG SetWindowLong(HWND window, int16_t index, LONG value)
{
    WindowRecord* w = Find(window);
    if (!w)
        return 0;
    const LONG old = GetWindowLong(window, index);
    if (index == GWL_STYLE) {
        // Visibility and the min/max state change only through ShowWindow.
        const DWORD kept = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
        // Takes the new style except for the three kept bits, which stay as they are. Passing 0
        // for a visible window leaves it with WS_VISIBLE alone.
        w->style = (DWORD(value) & ~kept) | (w->style & kept);
        return old;
    }
    if (index == GWL_EXSTYLE) {
        w->exStyle = DWORD(value);
        return old;
    }
    if (index < 0 || size_t(index) + 4 > w->extra.size())
        return 0;
    for (size_t k = 0; k < 4; ++k)
        w->extra[size_t(index) + k] = uint8_t((DWORD(value) >> (8 * k)) & 0xFF);
    return old;
}

WNDPROC GetWindowProc(HWND window)
{
    const WindowRecord* w = Find(window);
    return w ? w->proc : nullptr;
}

// Returns the procedure it replaces, which the new one needs in order to hand messages on through
// CallWindowProc. A null procedure is refused, so a window is never left without one.
WNDPROC SetWindowProc(HWND window, WNDPROC proc)
{
    WindowRecord* w = Find(window);
    if (!w || !proc)
        return nullptr;
    const WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(window, message, wParam, lParam) : 0;
}

HMENU GetMenu(HWND window)
{
    const WindowRecord* w = Find(window);
    // A child keeps its id in the same field, which must not be taken for a menu.
    return (w && !(w->style & WS_CHILD)) ? HMENU(w->idOrMenu) : HMENU(0);
}

BOOL SetMenu(HWND window, HMENU menu)
{
    WindowRecord* w = Find(window);
    if (!w || (w->style & WS_CHILD))
        return FALSE;
    // Stored before the refit, which has to measure the frame with the new menu in it.
    w->idOrMenu = menu;
    RefitFrame(window);  // the bar's lines move the client area
    return TRUE;
}

// ---- Text -----------------------------------------------------------------------------------------

void SetWindowText(HWND window, const char* text)
{
    // A null text sets an empty one. The token has to outlive the SendMessage call, so it is a
    // named variable.
    const LParamPointer param(text ? text : "");
    SendMessage(window, WM_SETTEXT, 0, param.Value());
}

int16_t GetWindowText(HWND window, char* buffer, int16_t size)
{
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so the caller finds a valid string even if the procedure doesn't answer
    // WM_GETTEXT.
    buffer[0] = '\0';
    const LParamPointer param(buffer);
    return int16_t(SendMessage(window, WM_GETTEXT, WPARAM(size), param.Value()));
}

int16_t GetWindowTextLength(HWND window) { return int16_t(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

std::string WindowText(HWND window)
{
    const int16_t length = GetWindowTextLength(window);
    if (length <= 0)
        return {};
    // One byte more for the closing zero. For "Open" the length is 4, the buffer 5, and the string
    // is cut back to the 4 characters received.
    std::string text(size_t(length) + 1, '\0');
    const int16_t got = GetWindowText(window, text.data(), int16_t(length + 1));
    text.resize(size_t(std::max<int16_t>(0, got)));
    return text;
}

// ---- Properties -----------------------------------------------------------------------------------

BOOL SetProp(HWND window, const char* name, HANDLE data)
{
    WindowRecord* w = Find(window);
    if (!w || !name)
        return FALSE;
    // Replaces the value if the name is there already. Names ignore case, so "Data" and "DATA" are
    // one property.
    w->props[name] = data;
    return TRUE;
}

HANDLE GetProp(HWND window, const char* name)
{
    const WindowRecord* w = Find(window);
    if (!w || !name)
        return 0;
    const auto it = w->props.find(name);
    // A missing property and one stored as 0 give the same answer.
    return it == w->props.end() ? HANDLE(0) : it->second;
}

HANDLE RemoveProp(HWND window, const char* name)
{
    WindowRecord* w = Find(window);
    if (!w || !name)
        return 0;
    const auto it = w->props.find(name);
    if (it == w->props.end())
        return 0;
    // Read before the erase, which ends the iterator. Only the entry goes; whatever the handle
    // stands for is left to the caller.
    const HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

}  // namespace win
