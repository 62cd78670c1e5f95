// The window manager's own tables: classes, windows, the queue, timers, input state and the
// screen. Only the layer's sources include this.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen/input_event.h"
#include "platform/screen/screen.h"
#include "platform/user/rect_region.h"
#include "platform/user/user_types.h"

namespace win::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    std::string menuName;
    WNDCLASS info;  // the two name pointers point into the strings above
    std::vector<uint8_t> extra;
};

struct ScrollBarState {
    int16_t minPos = 0;
    int16_t maxPos = 100;
    int16_t pos = 0;
};

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct WindowRecord {
    HWND handle = 0;
    WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;  // the desktop for top-level windows
    HWND owner = 0;
    std::vector<HWND> children;  // z-order, topmost first
    WORD idOrMenu = 0;           // child id, or the menu of a top-level window
    HINSTANCE instance = 0;
    std::string text;
    std::vector<uint8_t> extra;
    std::map<std::string, HANDLE, CaseInsensitiveLess> props;

    PixelBox rect;     // window rectangle in the parent's client coordinates
    PixelBox client;   // client rectangle relative to the window's top-left
    PixelBox restore;  // rectangle before minimise or maximise

    RectRegion update;  // client coordinates
    bool erasePending = false;
    bool framePending = false;
    bool internalPaint = false;

    bool redrawOff = false;  // WM_SETREDRAW FALSE: invalid areas wait until it is back on
    bool destroying = false;
    bool created = false;
    ScrollBarState hscroll;
    ScrollBarState vscroll;
};

struct Timer {
    HWND window = 0;
    UINT id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD start = 0;  // when the current period began
};

// A message made from input, with what TranslateMessage needs beside it.
struct InputMessage {
    MSG msg;
    uint8_t character = 0;
};

// Raw input waiting for the loop, with the key and button states of the moment it happened.
struct PendingInput {
    screen::InputEvent event;
    DWORD time = 0;
    WPARAM mouseKeys = 0;
};

struct CursorRecord {
    screen::PointerShape shape = screen::PointerShape::Arrow;
    UINT resourceId = 0;
};

struct WindowSystemState {
    std::unique_ptr<screen::Screen> screen;
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    std::vector<std::unique_ptr<WindowRecord>> windows;  // indexed by handle - kFirstWindow
    size_t nextSlot = 0;
    HWND desktop = 0;
    int16_t cascade = 0;  // default places of overlapped windows handed out so far

    std::deque<MSG> posted;
    std::deque<PendingInput> rawInput;
    std::deque<InputMessage> inputMessages;
    bool quitPosted = false;
    int16_t quitCode = 0;
    std::vector<Timer> timers;
    UINT nextSystemTimerId = 1;
    int32_t sendDepth = 0;
    DWORD messageTime = 0;
    POINT messagePos;

    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    bool activatingForFocus = false;
    std::array<uint8_t, 256> keyState{};       // bit 7 down, bit 0 toggled
    std::array<uint8_t, 256> asyncKeyState{};  // bit 7 down
    POINT cursorPos;
    InputMessage lastKey;  // the key message removed last, for TranslateMessage

    // Double clicks: the last button press that may start one.
    DWORD lastClickTime = 0;
    POINT lastClickPos;
    UINT lastClickMessage = 0;
    HWND lastClickWindow = 0;
    bool lastClickValid = false;
    UINT doubleClickTime = 500;

    HWND caretOwner = 0;
    int16_t caretWidth = 0;
    int16_t caretHeight = 0;
    POINT caretPos;
    int32_t caretHidden = 1;  // a new caret is hidden until ShowCaret
    bool caretDrawn = false;
    DWORD caretToggleTime = 0;
    UINT caretBlinkTime = 530;

    std::vector<CursorRecord> cursors;  // HCURSOR = index + kFirstCursor
    HCURSOR cursor = 0;
    int16_t cursorShowCount = 0;

    std::array<COLORREF, kSystemColorCount> sysColors{};
    std::vector<const void*> lparamPointers;
    std::array<HBRUSH, kSystemColorCount>
        colorBrushes{};  // made on demand for WM_CTLCOLOR  // token = index + 1 with the top bit pattern below
};

constexpr HWND kFirstWindow = 0x1000;
constexpr HWND kLastWindow = 0xFFF0;
constexpr HCURSOR kFirstCursor = 0x0F00;
// An update region of more rectangles than this becomes its bounding box: a little more is
// painted, and many small invalidations stay cheap.
constexpr size_t kMaxUpdateBoxes = 64;

WindowSystemState& State();  // starts a headless window system when none is running
WindowRecord* Find(HWND window);
WindowRecord* FindLive(HWND window);  // null as well while the window is being destroyed

// Helpers shared by the layer's sources.
PixelBox WindowRectOnScreen(const WindowRecord& w);
PixelBox ClientRectOnScreen(const WindowRecord& w);
bool IsVisibleChain(const WindowRecord& w);
bool IsTopLevel(const WindowRecord& w);
HWND TopLevelOf(HWND window);
RectRegion VisibleRegion(const WindowRecord& w, bool clientOnly);
void InvalidateScreenArea(const RectRegion& area, HWND skipTree);
void InvalidateTree(HWND window, bool includeChildren);
PixelBox ComputeClientInsets(const WindowRecord& w);  // left, top, right, bottom widths
void RecalcClient(WindowRecord& w);
// Whether the frame's parts (a menu bar grown or shrunk by a line) no longer match the client area.
bool FrameNeedsRefit(HWND window);
// The client area computed again for the frame as it is; WM_SIZE when its size changed.
void RefitFrame(HWND window);
// WM_SIZE with the window's client size and its state (minimised, maximised or restored).
void SendSizeMessage(HWND window);
void PaintFrame(HWND window);
void EraseBackground(HWND window, HDC dc, const RectRegion& area);
void HideCaretForPaint(HWND window);
void ShowCaretAfterPaint(HWND window);
void UpdateCaretBlink();
void DeliverRawInput(const screen::InputEvent& event);
bool ConvertNextInput();
void DestroyCaretOf(HWND window);
void KillTimersOf(HWND window);
void ForgetInputWindow(HWND window);
void InstallSurfaceSource();
void RemoveSurfaceSource();
void InitSystemColors(std::array<COLORREF, kSystemColorCount>& colors);
HBRUSH ColorBrush(int16_t index);  // a solid brush of a system colour, kept until it changes
void ReleaseColorBrush(int16_t index);
void TrackMove(HWND window, POINT start);
void TrackSize(HWND window, LRESULT hit, POINT start);
void TrackThumb(HWND window, bool vertical, POINT start);
// Sends the scroll code at once, then again while the button is held over the same part.
void TrackScrollRepeat(HWND window, bool vertical, WPARAM code);
// Which part of a window scroll bar is at a screen point: SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK
// (the thumb), SB_PAGEDOWN, SB_LINEDOWN, or SB_ENDSCROLL for none.
WPARAM ScrollBarPartAt(HWND window, bool vertical, POINT screenPoint);
LRESULT ScrollBarHitMessage(HWND window, LRESULT hit, POINT screenPoint);

}  // namespace win::user
