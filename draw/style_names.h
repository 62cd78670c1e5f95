// The user-visible names of colours, fill patterns and line styles.
#pragma once

#include <cstdint>

#include "draw/color_choice.h"

// Longest name written, the terminating NUL not counted.
inline constexpr int16_t kStyleNameLength = 30;

// Each writes the value's name, cut to kStyleNameLength characters, into buffer (at least
// kStyleNameLength + 1 bytes); a value outside the enumeration writes an empty text.
void ColorChoiceName(ColorChoice value, char* buffer);
void FillPatternName(FillPattern value, char* buffer);
void LineStyleName(LineStyleChoice value, char* buffer);

// The string id of a value's name, 0 outside the enumeration.
uint16_t ColorChoiceNameId(ColorChoice value);
uint16_t FillPatternNameId(FillPattern value);
uint16_t LineStyleNameId(LineStyleChoice value);
