// Ids of the Print Setup dialog: its resource and the controls the dialog works with.
#pragma once

#include <cstdint>

namespace print_setup_ids {
inline constexpr uint16_t Dialog = 2277;
inline constexpr uint16_t PrinterList = 2278;
inline constexpr uint16_t SetupButton = 2279;
inline constexpr uint16_t CurrentPrinterText = 2280;
}  // namespace print_setup_ids
