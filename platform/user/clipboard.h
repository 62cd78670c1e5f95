// The clipboard: one set of formats and their data, held by the window manager for the program.
// Data handed to SetClipboardData belongs to the clipboard from then on (global memory blocks
// for CF_TEXT and registered formats, GDI handles for CF_BITMAP); the owner gets
// WM_DESTROYCLIPBOARD when EmptyClipboard throws the contents away.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"

namespace win {

constexpr UINT CF_TEXT = 1;  // CF_BITMAP, CF_METAFILEPICT and CF_DIB come with the GDI types
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;

BOOL OpenClipboard(HWND window);  // FALSE while another window has it open
BOOL CloseClipboard();
BOOL EmptyClipboard();                              // only while open; the caller becomes the owner
HANDLE SetClipboardData(UINT format, HANDLE data);  // only while open; 0 on failure
HANDLE GetClipboardData(UINT format);               // only while open; 0 for none
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);  // the format after this one; 0 starts, 0 ends
int16_t CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
UINT RegisterClipboardFormat(const char* name);  // 0xC000 and above; the same name gives the same one
int16_t GetClipboardFormatName(UINT format, char* buffer, int16_t size);

}  // namespace win
