// The string ids of the clipboard's and the editable sheets' messages.
#pragma once

#include <cstdint>

namespace clipboard_strings {
inline constexpr uint16_t kClipboardEmpty = 4300;      // "Clipboard is empty!"
inline constexpr uint16_t kUnevenColumns = 4301;       // "Each column must have the same number of rows."
inline constexpr uint16_t kRegionsDiffer = 4302;       // "Copy and Paste Regions are Different Size."
inline constexpr uint16_t kSameRegion = 4303;          // "Cannot Copy and Paste into the same region."
inline constexpr uint16_t kLargePasteQuestion = 4304;  // "Pasting a large area. Would you like ..."
inline constexpr uint16_t kCannotGrowBlock = 4305;     // "Cannot Realloc memory for hNewNem"
inline constexpr uint16_t kAppendFailed = 4306;        // "Append data to clipboard fails!"
}  // namespace clipboard_strings
