// Preparing a report definition for a page layout: the layout takes the width of the page
// body, a time-scaled report body fits its column groups to its rows, and every row is placed
// into page-wide columns padded to the same count. The layout editor prepares its tree before
// it shows it, and every report run before it starts.
#pragma once

#include <cstdint>

// Run kinds: 1 report body, 2 page header, 3 page footer.
void PrepareRunDefinition(int16_t runKind);

// The width a row of the kind may take, in characters: the page body's for a report body,
// 24000 otherwise.
int16_t RunDefinitionWidthChars(int16_t runKind);
// The height a row of the kind may take, in characters: the page body's (for a page header or
// footer at the print scale) for any kind with a page setup, 24000 without one.
int16_t RunDefinitionHeightChars(int16_t runKind);
// The largest cell width and row height the layout editor of the kind allows, in device units
// of the current layout: one unit inside the row width and the page height of that kind.
int32_t LargestCellDeviceWidth(int16_t runKind);
int32_t LargestRowDeviceHeight(int16_t runKind);
