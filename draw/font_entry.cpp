/*
 * Measures font entries: converts between points and device units, builds entries from enumerated
 * fonts, copies them and defines their order. Point sizes leave out the internal leading, which is
 * kept separately in points.
 */
#include "draw/font_entry.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi.h"

namespace {

constexpr int32_t kLargestFontHeight = 32767;

// The range is symmetric, so a clamped height can be negated without overflow.
int16_t ClampHeight(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, -kLargestFontHeight, kLargestFontHeight));
}

}  // namespace

int16_t PointsToDevice(int16_t resolution, int16_t points)
{
    // Adding half of 72 rounds positive values: 11 points at 96 per inch is (1056 + 36) / 72 = 15.
    return ClampHeight((int32_t(points) * resolution + 36) / 72);
}

int16_t DeviceToPoints(int16_t resolution, int16_t units)
{
    // Avoids dividing by a zero resolution.
    if (resolution <= 0)
        return 0;
    return ClampHeight((int32_t(units) * 72 + resolution / 2) / resolution);
}

// Only the high four bits hold the family; the pitch bits are masked off.
int16_t FontEntry::FamilyCode(uint8_t pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case win::FF_ROMAN:
        return 3;
    case win::FF_SWISS:
        return 5;
    case win::FF_MODERN:
        return 2;
    case win::FF_SCRIPT:
        return 4;
    case win::FF_DECORATIVE:
        return 0;
    default:
        return 1;
    }
}

std::unique_ptr<FontEntry> FontEntry::FromEnumeration(const win::LOGFONT& logFont, const win::TEXTMETRIC& metrics,
                                                      int16_t resolution)
{
    auto entry = std::make_unique<FontEntry>();
    entry->family = FamilyCode(logFont.lfPitchAndFamily);
    entry->width = logFont.lfWidth;
    entry->height = logFont.lfHeight;
    entry->points = DeviceToPoints(resolution, int16_t(logFont.lfHeight - metrics.tmInternalLeading));
    // Taken as a difference so that points plus leading equals the converted full height. At 96
    // per inch, height 16 with internal leading 3 gives 10 points and leading 12 - 10 = 2.
    entry->leading = int16_t(DeviceToPoints(resolution, logFont.lfHeight) - entry->points);
    entry->italic = logFont.lfItalic != 0;
    entry->bold = logFont.lfWeight > win::FW_NORMAL;
    return entry;
}

// The font variants and scale percentage keep their defaults, so a copy given another size cannot
// reuse fonts made for the old one.
std::unique_ptr<FontEntry> FontEntry::CopyMetrics() const
{
    auto copy = std::make_unique<FontEntry>();
    copy->family = family;
    copy->width = width;
    copy->height = height;
    copy->points = points;
    copy->leading = leading;
    copy->italic = italic;
    copy->bold = bold;
    copy->face = face;
    return copy;
}

// Must agree with SameKey: when neither entry comes before the other, their keys are equal. The
// binary search in FontFace relies on it.
bool FontEntry::KeyBefore(const FontEntry& other) const
{
    if (height != other.height)
        return height < other.height;
    if (bold != other.bold)
        return bold < other.bold;
    return italic < other.italic;
}

int16_t ScaleLeading(int16_t leading, int16_t newPoints, int16_t oldPoints)
{
    if (leading < 3)
        return leading;
    if (newPoints <= 7)
        return 1;
    if (newPoints <= 15)
        return 2;
    // Whole division: from 10 to 24 points the ratio is 2, so leading 3 becomes 6. The result is
    // at least 3.
    const int32_t ratio = oldPoints > 0 ? newPoints / oldPoints : 1;
    return ClampHeight(std::max<int32_t>(3, int32_t(std::lround(double(leading) * ratio))));
}
