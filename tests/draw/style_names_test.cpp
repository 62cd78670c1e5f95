// The names of colours, fill patterns and line styles from the string table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/style_names.h"

namespace {

// Looks up the names of colours, fill patterns and line styles through one helper, then checks
// some of the string ids behind them. The helper fills the buffer with 'x' first, so an empty name
// counts only if the function itself wrote the terminator.
std::string NameOf(void (*name)(uint16_t, char*), uint16_t value)
{
    // The name length leaves out the terminator, so the buffer needs one byte more.
    char buffer[kStyleNameLength + 1];
    std::memset(buffer, 'x', sizeof buffer);
    name(value, buffer);
    return buffer;
}

TEST(StyleNamesTest, EveryValueHasItsName)
{
    struct Case {
        void (*name)(uint16_t, char*);
        uint16_t value;
        const char* text;
    };
    // Colours and patterns run from 0 to 7, but line styles start at 1, so 0 has no name there.
    const Case cases[] = {
        {ColorChoiceName, 0, "Black"},
        {ColorChoiceName, 1, "Cyan"},
        {ColorChoiceName, 2, "Red"},
        {ColorChoiceName, 3, "Green"},
        {ColorChoiceName, 4, "Magenta"},
        {ColorChoiceName, 5, "Yellow"},
        {ColorChoiceName, 6, "Blue"},
        {ColorChoiceName, 7, "White"},
        {ColorChoiceName, 8, ""},
        {ColorChoiceName, 0xFFFF, ""},
        {FillPatternName, 0, "Blank"},
        {FillPatternName, 1, "Thin Hatch"},
        {FillPatternName, 2, "Medium Hatch"},
        {FillPatternName, 3, "Thick Hatch"},
        {FillPatternName, 4, "Diagonal1"},
        {FillPatternName, 5, "Diagonal2"},
        {FillPatternName, 6, "Cross Hatch"},
        {FillPatternName, 7, "Solid"},
        {FillPatternName, 8, ""},
        {LineStyleName, 0, ""},
        {LineStyleName, 1, "Solid"},
        {LineStyleName, 2, "Dotted"},
        {LineStyleName, 3, "Dashed"},
        {LineStyleName, 4, "Dash-Dot"},
        {LineStyleName, 5, "Thick"},
        {LineStyleName, 6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(c.name, c.value), c.text) << c.value;
}

TEST(StyleNamesTest, LineStyleIdsFollowTheTableNotTheValues)
{
    // Thick has the highest line style value yet an id just before Dotted's, so an id cannot be
    // had by adding the value to a base.
    EXPECT_EQ(LineStyleNameId(kLineThick), 6081);
    EXPECT_EQ(LineStyleNameId(kLineDotted), 6082);
    EXPECT_EQ(ColorChoiceNameId(kColorWhite), 6071);
    EXPECT_EQ(FillPatternNameId(kPatternSolid), 6079);
    EXPECT_EQ(FillPatternNameId(9), 0);
}

}  // namespace
