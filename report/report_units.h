// The report model keeps widths and heights in characters of one twentieth of an inch; what
// is drawn or placed uses device units, u of them to a character, u being the units per
// character of the current page layout (5 without one).
#pragma once

#include <cstdint>

// n characters in device units, n x u.
int32_t CharsToDevice(int16_t characters);
// Device units in characters, rounded to the nearest (halves away from zero for positive
// values, both divisions truncating toward zero). Computed in 32 bits so that widths of long
// reports and fine printers do not wrap; the result is held to the 16-bit range it is
// stored in.
int16_t DeviceToChars(int32_t device);
// The width of a new cell, 20 characters.
int32_t DefaultCellDeviceWidth();
