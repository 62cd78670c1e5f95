// The dialog manager: dialogs made from compiled DIALOG templates (or a template in memory),
// laid out in dialog units of the dialog's font, modeless or modal, with the keyboard interface
// of the time (Tab and Shift+Tab over tab stops, arrow keys inside groups, mnemonics, Enter for
// the default button, Escape for Cancel) and the helpers that read and write the controls.
//
// A dialog procedure answers TRUE for a message it handled and FALSE to leave it to the
// dialog's own handling; a value for a message whose answer is not the BOOL goes in
// DWL_MSGRESULT (SetWindowLong).
#pragma once

#include <cstdint>

#include "platform/kernel/resource_tables.h"
#include "platform/kernel/win_types.h"
#include "platform/user/message_box.h"  // the IDOK ... answers of dialogs
#include "platform/user/user_types.h"

namespace win {

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles of the template.
constexpr DWORD DS_ABSALIGN = 0x01L;  // x and y are screen coordinates, not the owner's client
constexpr DWORD DS_SYSMODAL = 0x02L;
constexpr DWORD DS_LOCALEDIT = 0x20L;
constexpr DWORD DS_SETFONT = 0x40L;
constexpr DWORD DS_MODALFRAME = 0x80L;
constexpr DWORD DS_NOIDLEMSG = 0x100L;

// The window words of a dialog (GetWindowLong / SetWindowLong). DWL_DLGPROC reads a token that
// stands for the procedure; GetDialogProc / SetDialogProc reach the procedure itself.
constexpr int16_t DWL_MSGRESULT = 0;
constexpr int16_t DWL_DLGPROC = 4;
constexpr int16_t DWL_USER = 8;
constexpr int16_t DLGWINDOWEXTRA = 30;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// The class of dialogs made without a CLASS statement.
constexpr const char* kDialogClassName = "#32770";

HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirect(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param);
// Modal: the owner is disabled until EndDialog; the answer is EndDialog's result, -1 when the
// dialog could not be made. On a headless screen with no input left to read, the dialog ends as
// if cancelled (IDCANCEL).
int16_t DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc);
int16_t DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
int16_t DialogBoxIndirect(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc);
int16_t DialogBoxIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param);
// Ends a modal dialog with the result (the loop returns it); hides a modeless one.
BOOL EndDialog(HWND dialog, int16_t result);

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
DLGPROC GetDialogProc(HWND dialog);
DLGPROC SetDialogProc(HWND dialog, DLGPROC proc);  // returns the old procedure
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// Dialog units of the dialog's font to pixels.
void MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: width in the low word, height in the high word.
DWORD GetDialogBaseUnits();

void SetDlgItemText(HWND dialog, int16_t id, const char* text);
int16_t GetDlgItemText(HWND dialog, int16_t id, char* buffer, int16_t size);
void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned);
// The item's text as a number; translated says whether it was one (a number out of the 16-bit
// range, or text that is no number, gives 0 and FALSE).
UINT GetDlgItemInt(HWND dialog, int16_t id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int16_t id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int16_t id);
void CheckRadioButton(HWND dialog, int16_t firstId, int16_t lastId, int16_t checkId);
LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

}  // namespace win
