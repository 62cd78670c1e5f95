// Help: WinHelp opens the layer's own help window, a top-level window titled with the help
// file's name that shows the topic asked for. No help file is read.
#pragma once

#include <string>

#include "platform/kernel/win_types.h"

namespace win {

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_KEY = 0x0101;

// For HELP_KEY, data is the token of the key text (LParamPointer); for HELP_CONTEXT the topic id.
BOOL WinHelp(HWND window, const char* helpFile, UINT command, DWORD data);

}  // namespace win

namespace win::user {

constexpr const char* kHelpWindowClass = "HelpWindow";
// What the help window shows now ("" when none is open).
std::string HelpWindowTopic();

}  // namespace win::user
