// The window manager as the program calls it: window classes and the window tree, messages and
// the one queue, timers on the layer's clock, geometry, painting, input, focus, activation,
// carets, cursors, system metrics and colours. One thread: everything runs in the caller.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/win_types.h"
#include "platform/user/user_types.h"

namespace win {

// ---- Pointers in a 32-bit lParam -----------------------------------------------------------------
// Messages that carry a pointer (WM_CREATE, WM_SETTEXT, WM_GETMINMAXINFO ...) pass a token that
// stands for it while the message is handled. The token of a null pointer is 0.
class LParamPointer {
public:
    explicit LParamPointer(const void* pointer);
    ~LParamPointer();
    LParamPointer(const LParamPointer&) = delete;
    LParamPointer& operator=(const LParamPointer&) = delete;
    LPARAM Value() const { return value_; }

private:
    LPARAM value_;
};
void* PointerFromLParam(LPARAM lParam);
template <typename T>
T* LParamTo(LPARAM lParam)
{
    return static_cast<T*>(PointerFromLParam(lParam));
}

// ---- Classes ------------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* windowClass);
int16_t GetClassName(HWND window, char* name, int16_t size);
WORD GetClassWord(HWND window, int16_t index);
WORD SetClassWord(HWND window, int16_t index, WORD value);
LONG GetClassLong(HWND window, int16_t index);
LONG SetClassLong(HWND window, int16_t index, LONG value);

// ---- Windows ------------------------------------------------------------------------------------
HWND CreateWindow(const char* className, const char* windowName, DWORD style, int16_t x, int16_t y, int16_t width,
                  int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int16_t x, int16_t y,
                    int16_t width, int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
constexpr int16_t CW_USEDEFAULT = int16_t(0x8000);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
HWND GetParent(HWND window);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
HWND GetNextWindow(HWND window, UINT relation);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND dialog, int16_t id);
int16_t GetDlgCtrlID(HWND window);
HWND FindWindow(const char* className, const char* windowName);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);

WORD GetWindowWord(HWND window, int16_t index);
WORD SetWindowWord(HWND window, int16_t index, WORD value);
LONG GetWindowLong(HWND window, int16_t index);
LONG SetWindowLong(HWND window, int16_t index, LONG value);
// The window procedure does not fit a 32-bit window long: these replace GWL_WNDPROC.
WNDPROC GetWindowProc(HWND window);
WNDPROC SetWindowProc(HWND window, WNDPROC proc);  // subclassing; returns the old procedure
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);  // the menu bar's space in the frame

void SetWindowText(HWND window, const char* text);
int16_t GetWindowText(HWND window, char* buffer, int16_t size);
int16_t GetWindowTextLength(HWND window);
std::string WindowText(HWND window);

BOOL SetProp(HWND window, const char* name, HANDLE data);
HANDLE GetProp(HWND window, const char* name);
HANDLE RemoveProp(HWND window, const char* name);

// ---- Messages -----------------------------------------------------------------------------------
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int16_t exitCode);
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessage and PostMessage to this reach every top-level window.
constexpr HWND HWND_BROADCAST = 0xFFFF;

// ---- Timers -------------------------------------------------------------------------------------
UINT SetTimer(HWND window, UINT id, UINT elapseMs, TIMERPROC proc);  // 0 on failure
BOOL KillTimer(HWND window, UINT id);

// ---- Geometry -----------------------------------------------------------------------------------
BOOL MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int16_t x, int16_t y, int16_t cx, int16_t cy, UINT flags);
BOOL ShowWindow(HWND window, int16_t command);  // whether it was visible before
BOOL BringWindowToTop(HWND window);
void GetWindowRect(HWND window, RECT* rect);  // screen coordinates
void GetClientRect(HWND window, RECT* rect);  // 0, 0, width, height
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// ---- Painting -----------------------------------------------------------------------------------
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // null rect: the whole client area
void ValidateRect(HWND window, const RECT* rect);
void InvalidateRgn(HWND window, HRGN region, BOOL erase);
void ValidateRgn(HWND window, HRGN region);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
void UpdateWindow(HWND window);
void ScrollWindow(HWND window, int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip);
BOOL LockWindowUpdate(HWND window);

// Window scroll bars (WS_HSCROLL / WS_VSCROLL).
int16_t SetScrollPos(HWND window, int16_t bar, int16_t pos, BOOL redraw);
int16_t GetScrollPos(HWND window, int16_t bar);
void SetScrollRange(HWND window, int16_t bar, int16_t minPos, int16_t maxPos, BOOL redraw);
void GetScrollRange(HWND window, int16_t bar, int16_t* minPos, int16_t* maxPos);
void ShowScrollBar(HWND window, int16_t bar, BOOL show);

// ---- Input --------------------------------------------------------------------------------------
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL EnableWindow(HWND window, BOOL enable);   // whether it was disabled before
int16_t GetKeyState(int16_t virtualKey);       // as of the last message retrieved; < 0 when down
int16_t GetAsyncKeyState(int16_t virtualKey);  // now; < 0 when down
void GetCursorPos(POINT* point);
void SetCursorPos(int16_t x, int16_t y);
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT ms);
void MessageBeep(UINT type);

// Carets
BOOL CreateCaret(HWND window, HBITMAP bitmap, int16_t width, int16_t height);
void DestroyCaret();
void ShowCaret(HWND window);
void HideCaret(HWND window);
void SetCaretPos(int16_t x, int16_t y);
void GetCaretPos(POINT* point);
void SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();

// Cursors
HCURSOR LoadCursor(HINSTANCE instance, UINT id);  // instance 0: the standard IDC_ cursors
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int16_t ShowCursor(BOOL show);  // the new display count; shown while >= 0

// ---- System -------------------------------------------------------------------------------------
int16_t GetSystemMetrics(int16_t index);
COLORREF GetSysColor(int16_t index);
void SetSysColors(int16_t count, const int16_t* indexes, const COLORREF* colors);
// The free share, in percent, of what the layer holds for the program: window handles (user),
// GDI objects (gdi), and the private heaps that have a byte limit (both). The system reading is
// the smallest of them.
WORD GetFreeSystemResources(WORD kind);
// Tests set the reading to drive the low-resources paths; a negative percent removes it.
void SetFreeSystemResourcesOverride(int16_t percent);
DWORD GetCurrentTime();  // the tick count, as GetTickCount
// One program runs on this window manager: every window belongs to its one task.
HANDLE GetWindowTask(HWND window);  // 0 for no window
HANDLE GetCurrentTask();
constexpr WORD GFSR_SYSTEMRESOURCES = 0;
constexpr WORD GFSR_GDIRESOURCES = 1;
constexpr WORD GFSR_USERRESOURCES = 2;

}  // namespace win
