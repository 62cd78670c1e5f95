// One size and style of a face in the font pool, and the point/device conversions it is
// measured with. An entry makes its class-library fonts lazily, one per use (screen, printer,
// scaled page) and underline state, and counts how often the screen font is in use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/classlib/draw_tools.h"
#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

class FontFace;
class Window;

// Points to device units at a resolution (pixels per inch), rounded; the product is taken in
// 32 bits and the result kept within the font height range.
int16_t PointsToDevice(int16_t resolution, int16_t points);
// Device units to points at a resolution, rounded to the nearest point.
int16_t DeviceToPoints(int16_t resolution, int16_t units);

enum FontUse : int16_t { kScreenUse = 0, kPrinterUse = 1, kScaledPageUse = 2 };

struct FontVariant {
    std::optional<Font> font;
    int16_t useCount = 0;
    Dimension sizeOfM;
};

class FontEntry {
public:
    FontEntry() = default;
    virtual ~FontEntry() = default;
    FontEntry(const FontEntry&) = delete;
    FontEntry& operator=(const FontEntry&) = delete;

    // The class-library family code of an enumerated pitch-and-family byte.
    static int16_t FamilyCode(uint8_t pitchAndFamily);
    // An entry of the enumerated font, measured at the face's resolution.
    static std::unique_ptr<FontEntry> FromEnumeration(const win::LOGFONT& logFont, const win::TEXTMETRIC& metrics,
                                                      int16_t resolution);
    // A copy of the metrics and face, without fonts.
    std::unique_ptr<FontEntry> CopyMetrics() const;

    // Entries of a face are ordered by device height, then bold, then italic.
    bool SameKey(const FontEntry& other) const
    {
        return height == other.height && bold == other.bold && italic == other.italic;
    }
    bool KeyBefore(const FontEntry& other) const;

    FontVariant& Variant(FontUse use, bool underline) { return variants[size_t(use) * 2 + (underline ? 1 : 0)]; }
    const FontVariant& Variant(FontUse use, bool underline) const
    {
        return variants[size_t(use) * 2 + (underline ? 1 : 0)];
    }

    int16_t family = 1;
    int16_t width = 0;
    int16_t height = 0;
    int16_t points = 0;
    int16_t leading = 0;
    uint8_t italic = 0;
    uint8_t bold = 0;
    FontFace* face = nullptr;
    std::array<FontVariant, 6> variants;
    int16_t scalePercent = 0;
};

// A leading scaled to another point size: small leadings are kept, small sizes get 1 or 2.
int16_t ScaleLeading(int16_t leading, int16_t newPoints, int16_t oldPoints);
