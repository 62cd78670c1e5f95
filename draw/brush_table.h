// The application-wide brush table: 48 entries of which 0-15 are standard brushes made with
// the table, 16-26 shared solid brushes of any colour and 27-47 shared pattern brushes. Each
// entry holds a screen and a printer brush, each counted while in use; printer brushes are
// made on first use and all dropped when a print run ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "draw/color_choice.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/color.h"
#include "platform/classlib/draw_tools.h"

inline constexpr int16_t kBrushTableSize = 48;
inline constexpr int16_t kFirstColorBrush = 16;
inline constexpr int16_t kLastColorBrush = 26;
inline constexpr int16_t kFirstPatternBrush = 27;
inline constexpr int16_t kLastPatternBrush = 47;
// Standard brushes several drawing routines ask for by index.
inline constexpr int16_t kBlackBrush = 2;
inline constexpr int16_t kWhiteBrush = 10;
inline constexpr int16_t kHollowBrush = 14;
// The bitmap of the blank pattern; pattern p (1-7) in colour c (0-6) is
// kBlankPatternBitmap + 1 + 7 (p - 1) + c.
inline constexpr uint16_t kBlankPatternBitmap = 4244;

// The bitmap resource of a pattern cell, or 0 when there is none for the pair.
uint16_t PatternBitmapId(FillPattern pattern, ColorChoice color);

// One brush object of an entry and its extra-use count (0: one user).
class BrushSlot {
public:
    BrushSlot() = default;
    ~BrushSlot() { Delete(); }
    BrushSlot(const BrushSlot&) = delete;
    BrushSlot& operator=(const BrushSlot&) = delete;

    bool Exists() const { return brush_.has_value(); }
    const Brush* Get() const { return brush_ ? &*brush_ : nullptr; }
    uint16_t ExtraUses() const { return extraUses_; }
    void AddUse() { ++extraUses_; }
    // Takes a made brush; false (and nothing kept) when it is not valid.
    bool Make(const Brush& brush);
    bool MakeOnBitmap(const Bitmap& bitmap);
    // One use fewer; the brush is deleted when that was the last one. True when deleted.
    bool Release();
    void Delete();

private:
    std::optional<Brush> brush_;
    win::HBRUSH ownedHandle_ = 0;  // a pattern brush, deleted with the slot
    uint16_t extraUses_ = 0;
};

struct BrushEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    FillPattern pattern = kNoPattern;
    ColorChoice colorChoice = kNoPattern;
    std::optional<Bitmap> patternBitmap;
    BrushSlot screen;
    BrushSlot printer;

    bool InUse() const { return screen.Exists() || printer.Exists(); }
    BrushSlot& Slot(bool forPrinter) { return forPrinter ? printer : screen; }
    Color RGB() const { return Color(red, green, blue); }
};

class BrushTable {
public:
    BrushTable();
    BrushTable(const BrushTable&) = delete;
    BrushTable& operator=(const BrushTable&) = delete;

    const Brush* GetBrush(int16_t index, bool forPrinter);
    int16_t AcquireColorBrush(Color color, bool forPrinter);
    int16_t AcquirePatternBrush(FillPattern pattern, ColorChoice color, bool forPrinter);
    void ReleaseBrush(int16_t index, bool forPrinter);
    void ReleasePrinterBrushes();
    Color GetBrushColor(int16_t index) const;
    FillPattern GetBrushPattern(int16_t index) const;
    ColorChoice GetBrushColorChoice(int16_t index) const;
    const Bitmap* GetPatternBitmap(int16_t index) const;
    // The entry itself, for inspection; null outside the table.
    const BrushEntry* Entry(int16_t index) const;

private:
    static bool IsStandard(int16_t index) { return index >= 0 && index < kFirstColorBrush; }
    static bool IsPattern(int16_t index) { return index >= kFirstPatternBrush && index <= kLastPatternBrush; }
    static bool InTable(int16_t index) { return index >= 0 && index < kBrushTableSize; }
    bool MakeStandard(int16_t index, BrushSlot& slot) const;
    void FreePatternEntry(BrushEntry& entry);

    std::array<BrushEntry, kBrushTableSize> entries_;
};

// The application-wide table, made and destroyed by the main frame. While it does not
// exist every call below answers none: index 0, no brush, pattern and colour 9, black.
void CreateBrushTable();
void DestroyBrushTable();
const Brush* GetBrush(int16_t index, bool forPrinter);
// The brush a surface paints with for an index: the table's object, or the hollow brush where
// the table has none (index 0 is "no brush", and so is any index without a table).
Brush SurfaceBrush(int16_t index, bool forPrinter);
int16_t AcquireColorBrush(Color color, bool forPrinter);
int16_t AcquirePatternBrush(FillPattern pattern, ColorChoice color, bool forPrinter);
void ReleaseBrush(int16_t index, bool forPrinter);
void ReleasePrinterBrushes();
Color GetBrushColor(int16_t index);
FillPattern GetBrushPattern(int16_t index);
ColorChoice GetBrushColorChoice(int16_t index);
const Bitmap* GetPatternBitmap(int16_t index);
// The table, or null; for inspection.
const BrushTable* TheBrushTable();
