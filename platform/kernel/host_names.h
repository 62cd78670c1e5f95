// File names between the program's character set (Windows-1252) and the host's (UTF-8).
// A host name whose characters all exist in Windows-1252 is shown to the program in that
// set; any other host name (not UTF-8, or with characters beyond it) passes through as its
// raw bytes, so that every file stays reachable.
#pragma once

#include <string>

namespace win {

// The program's form of a host name.
std::string DosNameFromHost(const std::string& hostName);
// The host name for a name in the program's character set.
std::string HostNameFromDos(const std::string& dosName);

}  // namespace win
