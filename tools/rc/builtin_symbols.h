// The Windows 3.1 names that resource scripts use without including a header: window, dialog
// and control styles (WS_, DS_, BS_, ES_, SS_, LBS_, CBS_, SBS_), the dialog button ids
// (IDOK ... IDNO, IDC_STATIC) and the virtual keys (VK_). Their values are those of Windows,
// which the window manager uses too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rc {

std::optional<int64_t> BuiltinSymbol(const std::string& name);

}  // namespace rc
