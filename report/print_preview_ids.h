// Ids of the print preview: its dialog, its tool bar's buttons (a picture button's id is also
// the id of its picture for small screens; the next id is the one for large screens), its
// page window and status line, and its texts.
#pragma once

#include <cstdint>

namespace print_preview_ids {
inline constexpr uint16_t Dialog = 2077;

inline constexpr uint16_t Close = 2078;
inline constexpr uint16_t Print = 2079;
inline constexpr uint16_t PageSetup = 2080;
inline constexpr uint16_t PrintSetup = 2081;
inline constexpr uint16_t PreviousRow = 2085;
inline constexpr uint16_t NextPage = 2089;
inline constexpr uint16_t NextRow = 2093;
inline constexpr uint16_t PreviousPage = 2097;
inline constexpr uint16_t Zoomed = 2101;
inline constexpr uint16_t WholePage = 2105;
inline constexpr uint16_t MultiPage = 2109;
inline constexpr uint16_t HeaderFooter = 2113;
inline constexpr uint16_t CopyPicture = 2121;
inline constexpr uint16_t HelpButton = 8;

// Child windows made at run time.
inline constexpr uint16_t PageWindow = 2130;
inline constexpr uint16_t StatusLine = 2131;

inline constexpr uint16_t NoCopyInMultiPage = 6460;
inline constexpr uint16_t ImageTooBig = 6825;
// The pointer shown over a page that a click would open.
inline constexpr int16_t PagePointer = 14;
}  // namespace print_preview_ids
