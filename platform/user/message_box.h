// The message box of the window manager: a caption, a text, an icon and one of six sets of
// buttons; the answer is the id of the button chosen.
//
// Who answers, in this order: the test hook (SetMessageBoxHook), else the presenter the
// window manager registers to show the box on screen (SetMessageBoxPresenter), else nobody
// (headless, nothing drawn): then the answer is the default button's.
#pragma once

#include "platform/kernel/win_types.h"

#include <functional>
#include <vector>

namespace win {

// Buttons (the low four bits of the style).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;

// Icons.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;

// The default button: the first, second or third.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

// Modality.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_MODEMASK = 0x3000;
constexpr UINT MB_NOFOCUS = 0x8000;

// Answers (the ids of the buttons).
constexpr int16_t IDOK = 1;
constexpr int16_t IDCANCEL = 2;
constexpr int16_t IDABORT = 3;
constexpr int16_t IDRETRY = 4;
constexpr int16_t IDIGNORE = 5;
constexpr int16_t IDYES = 6;
constexpr int16_t IDNO = 7;

// Shows the box and returns the id of the button chosen; 0 when the style names no known
// set of buttons. A null text shows an empty box; a null caption shows "Error", as Windows does.
int16_t MessageBox(HWND owner, const char* text, const char* caption, UINT style);

// Test hook: answers every message box instead of the screen. Returns the previous hook;
// an empty function removes the hook.
using MessageBoxHook = std::function<int16_t(HWND owner, const char* text, const char* caption, UINT style)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// What shows message boxes on screen; the window manager registers one when it can draw.
// It gets the text and caption already made non-null.
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual int16_t Present(HWND owner, const char* text, const char* caption, UINT style) = 0;
};
// Returns the previous presenter; null removes it.
MessageBoxPresenter* SetMessageBoxPresenter(MessageBoxPresenter* presenter);
// Whether anyone answers a box: the test hook, or a presenter on a screen. Without either a
// box answers its default button at once, which is nobody's choice: a caller that would ask
// again on that answer must not take it for one.
bool MessageBoxHasAnswerer();

// The buttons that a style shows, left to right (empty for an unknown set), and the answer
// of its default button (the first button when MB_DEFBUTTONn names one that is not there).
std::vector<int16_t> MessageBoxButtons(UINT style);
int16_t MessageBoxDefaultAnswer(UINT style);

}  // namespace win
