/*
 * Turns an enumeration value into a string id and loads that string into the caller's buffer. The
 * NameId functions do the range check and return 0 for a value outside it, which WriteName turns
 * into an empty text.
 */
#include "draw/style_names.h"

#include "core/res_message.h"

namespace {

// Colour and pattern ids are this base plus the value, so the string resources must follow the
// order of the enumerations.
constexpr uint16_t kFirstColorName = 6064;
constexpr uint16_t kFirstPatternName = 6072;
// Line styles 1-5; "Thick" (5) has the id right after "Solid".
constexpr uint16_t kLineStyleNames[] = {6080, 6082, 6083, 6084, 6081};

void WriteName(uint16_t id, char* buffer)
{
    if (!buffer)
        return;
    // Emptied first, so that id 0 leaves a valid empty text.
    buffer[0] = '\0';
    if (id != 0)
        LoadResString(id, buffer, kStyleNameLength + 1);
}

}  // namespace

uint16_t ColorChoiceNameId(ColorChoice value)
{
    return value < kColorChoiceCount ? uint16_t(kFirstColorName + value) : uint16_t(0);
}

uint16_t FillPatternNameId(FillPattern value)
{
    return value < kFillPatternCount ? uint16_t(kFirstPatternName + value) : uint16_t(0);
}

uint16_t LineStyleNameId(LineStyleChoice value)
{
    return value >= kLineSolid && value <= kLineThick ? kLineStyleNames[value - kLineSolid] : uint16_t(0);
}

void ColorChoiceName(ColorChoice value, char* buffer) { WriteName(ColorChoiceNameId(value), buffer); }
void FillPatternName(FillPattern value, char* buffer) { WriteName(FillPatternNameId(value), buffer); }
void LineStyleName(LineStyleChoice value, char* buffer) { WriteName(LineStyleNameId(value), buffer); }
