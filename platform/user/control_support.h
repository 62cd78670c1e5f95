// What the built-in controls share: the per-control state tables, notifications to the parent,
// the colours the parent chooses through WM_CTLCOLOR, the font, and the 3-D pieces of the look.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/kernel/win_types.h"
#include "platform/user/user_types.h"

namespace win::user {

// The state of every live control of one class, by handle. A control's procedure makes its
// entry on WM_NCCREATE and drops it on WM_NCDESTROY.
template <typename T>
class ControlTable {
public:
    T* Find(HWND window)
    {
        auto it = entries_.find(window);
        return it == entries_.end() ? nullptr : it->second.get();
    }
    T& Make(HWND window)
    {
        auto& slot = entries_[window];
        slot = std::make_unique<T>();
        return *slot;
    }
    void Drop(HWND window) { entries_.erase(window); }

private:
    std::map<HWND, std::unique_ptr<T>> entries_;
};

// WM_COMMAND to the parent: wParam the control's id, lParam MAKELONG(control, code).
void NotifyParent(HWND control, WORD code);
// Asks the parent for the colours of a control of the given kind (CTLCOLOR_...): sets the text
// and background colours of the DC and returns the brush to fill with.
HBRUSH ControlColors(HWND control, HDC dc, WORD kind);
// The font a control draws in: the one given by WM_SETFONT, else the system font.
HFONT SelectControlFont(HDC dc, HFONT font);
int16_t FontHeight(HDC dc);
int16_t TextWidth(HDC dc, const std::string& text);

void FillColor(HDC dc, const RECT& rect, COLORREF color);
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
// A raised 3-D face: highlight top and left, shadow bottom and right, `depth` pixels deep.
void RaisedFace(HDC dc, const RECT& rect, int16_t depth);
enum class ArrowDirection { Up, Down, Left, Right };
void ArrowGlyph(HDC dc, const RECT& box, ArrowDirection direction, COLORREF color);
// The arrow button of a scroll bar or combo box: framed box, raised face (flat when pushed).
void ArrowButton(HDC dc, const RECT& box, ArrowDirection direction, bool pushed, bool enabled);

RECT MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Mouse coordinates of a client-area message.
inline POINT PointOf(LPARAM lParam) { return MAKEPOINT(lParam); }
bool ShiftDown();

// A control that only surrounds others (a group box, a frame) stands in front of them without
// hiding them: it is made WS_EX_TRANSPARENT, and the mouse messages it gets go on to the sibling
// beneath at that point. Returns whether one took the message.
void MakeSeeThrough(HWND control);
bool PassMouseBeneath(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// The window procedures of the six classes.
LRESULT ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool ControlDown();

}  // namespace win::user
