// The program's colour, fill-pattern and line-style enumerations, their drawing values and
// their standard brush and pen indexes.
#pragma once

#include <cstdint>

#include "platform/classlib/color.h"

using ColorChoice = uint16_t;
enum : ColorChoice {
    kColorBlack = 0,
    kColorCyan = 1,
    kColorRed = 2,
    kColorGreen = 3,
    kColorMagenta = 4,
    kColorYellow = 5,
    kColorBlue = 6,
    kColorWhite = 7,
};
inline constexpr int16_t kColorChoiceCount = 8;

using FillPattern = uint16_t;
enum : FillPattern {
    kPatternBlank = 0,
    kPatternThinHatch = 1,
    kPatternMediumHatch = 2,
    kPatternThickHatch = 3,
    kPatternDiagonal1 = 4,
    kPatternDiagonal2 = 5,
    kPatternCrossHatch = 6,
    kPatternSolid = 7,
};
inline constexpr int16_t kFillPatternCount = 8;
// What the brush table's accessors answer for an entry without a pattern or colour choice.
inline constexpr uint16_t kNoPattern = 9;

using LineStyleChoice = uint16_t;
enum : LineStyleChoice {
    kLineSolid = 1,
    kLineDotted = 2,
    kLineDashed = 3,
    kLineDashDot = 4,
    kLineThick = 5,
};

// The colour of a choice; any other value is black.
Color ColorChoiceToColor(ColorChoice choice);
// The standard brush and pen of a choice's colour; 0 for any other value.
int16_t ColorChoiceToBrushIndex(ColorChoice choice);
int16_t ColorChoiceToPenIndex(ColorChoice choice);
// The standard brush and pen of one of the eight pure colours (each component 0 or 255);
// 0 for any other colour.
int16_t StandardBrushForColor(Color color);
int16_t StandardPenForColor(Color color);
// Pen style (0 solid, 1 dash, 2 dot, 3 dash-dot) and width of a line style.
int16_t LineStyleToPenStyle(LineStyleChoice style);
int16_t LineStyleToPenWidth(LineStyleChoice style);
