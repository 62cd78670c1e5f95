// Text exchanged with the desktop's clipboard when the program runs on a real screen: the
// program's Windows-1252 text with CR LF line ends on one side, UTF-8 with LF on the other.
#pragma once

#include <string>

namespace win::user {

std::string DesktopTextFromAnsi(const std::string& ansi);
// Characters Windows-1252 lacks become '?'; a broken UTF-8 sequence becomes '?' too.
std::string AnsiFromDesktopText(const std::string& utf8);

// Whether the desktop's clipboard is there (a real screen is up).
bool DesktopClipboardAvailable();
void PutDesktopText(const std::string& utf8);
bool GetDesktopText(std::string* utf8);  // false when it holds no text

}  // namespace win::user
