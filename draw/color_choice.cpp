/*
 * Maps colour choices to colours and to standard brush and pen indexes, and pure colours back to
 * the same indexes. The three tables are parallel, with the choice as subscript, so a lookup by
 * colour first searches the colour table and then uses the position found in one of the others.
 * Line styles are turned into pen styles and widths separately.
 */
#include "draw/color_choice.h"

#include "platform/gdi/gdi_types.h"

namespace {

// The order is that of the ColorChoice values: entry 2 is red, with brush 3 and pen 2.
constexpr Color kChoiceColors[kColorChoiceCount] = {
    Color(0, 0, 0),     Color(0, 255, 255), Color(255, 0, 0), Color(0, 255, 0),
    Color(255, 0, 255), Color(255, 255, 0), Color(0, 0, 255), Color(255, 255, 255),
};
constexpr int16_t kChoiceBrushes[kColorChoiceCount] = {2, 8, 3, 4, 6, 7, 5, 10};
constexpr int16_t kChoicePens[kColorChoiceCount] = {1, 7, 2, 3, 5, 6, 4, 9};

bool IsChoice(ColorChoice choice) { return choice < kColorChoiceCount; }

// The colour choice of a pure colour, or -1.
int16_t PureColorChoice(Color color)
{
    for (int16_t i = 0; i < kColorChoiceCount; ++i) {
        if (kChoiceColors[i] == color)
            return i;
    }
    return -1;
}

}  // namespace

Color ColorChoiceToColor(ColorChoice choice) { return IsChoice(choice) ? kChoiceColors[choice] : Color::Black(); }

int16_t ColorChoiceToBrushIndex(ColorChoice choice) { return IsChoice(choice) ? kChoiceBrushes[choice] : 0; }

int16_t ColorChoiceToPenIndex(ColorChoice choice) { return IsChoice(choice) ? kChoicePens[choice] : 0; }

int16_t StandardBrushForColor(Color color)
{
    // Blue is found at 6 and gives brush 5; Color(0, 0, 128) matches no entry and gives 0.
    const int16_t choice = PureColorChoice(color);
    return choice < 0 ? int16_t(0) : kChoiceBrushes[choice];
}

int16_t StandardPenForColor(Color color)
{
    const int16_t choice = PureColorChoice(color);
    return choice < 0 ? int16_t(0) : kChoicePens[choice];
}

int16_t LineStyleToPenStyle(LineStyleChoice style)
{
    switch (style) {
    case kLineDotted:
        return win::PS_DOT;
    case kLineDashed:
        return win::PS_DASH;
    case kLineDashDot:
        return win::PS_DASHDOT;
    // A thick line is solid too; only its width of 2 sets it apart.
    default:
        return win::PS_SOLID;
    }
}

int16_t LineStyleToPenWidth(LineStyleChoice style) { return style == kLineThick ? 2 : 1; }
