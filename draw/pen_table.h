// The application-wide pen table: 30 entries of which 0-13 are standard pens made with the
// table and 14-29 shared custom pens of any style, width and colour. Each entry holds a
// screen and a printer pen, each counted while in use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/classlib/color.h"
#include "platform/classlib/draw_tools.h"

inline constexpr int16_t kPenTableSize = 30;
inline constexpr int16_t kFirstCustomPen = 14;
// Standard pens several drawing routines ask for by index.
inline constexpr int16_t kBlackPen = 1;
inline constexpr int16_t kNullPen = 13;

// One pen object of an entry and its extra-use count (0: one user).
class PenSlot {
public:
    bool Exists() const { return pen_.has_value(); }
    const Pen* Get() const { return pen_ ? &*pen_ : nullptr; }
    uint16_t ExtraUses() const { return extraUses_; }
    void AddUse() { ++extraUses_; }
    bool Make(const Pen& pen);
    // One use fewer; the pen is deleted when that was the last one.
    void Release();
    void Delete();

private:
    std::optional<Pen> pen_;
    uint16_t extraUses_ = 0;
};

struct PenEntry {
    int16_t style = 0;
    int16_t width = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    PenSlot screen;
    PenSlot printer;

    bool InUse() const { return screen.Exists() || printer.Exists(); }
    PenSlot& Slot(bool forPrinter) { return forPrinter ? printer : screen; }
    Color RGB() const { return Color(red, green, blue); }
};

class PenTable {
public:
    PenTable();
    PenTable(const PenTable&) = delete;
    PenTable& operator=(const PenTable&) = delete;

    const Pen* GetPen(int16_t index, bool forPrinter);
    int16_t AcquirePen(int16_t style, int16_t width, Color color, bool forPrinter);
    void ReleasePen(int16_t index, bool forPrinter);
    void ReleasePrinterPens();
    int16_t GetPenStyle(int16_t index) const;
    int16_t GetPenWidth(int16_t index) const;
    Color GetPenColor(int16_t index) const;
    const PenEntry* Entry(int16_t index) const;

private:
    static bool InTable(int16_t index) { return index >= 0 && index < kPenTableSize; }
    bool Make(int16_t index, PenSlot& slot) const;
    bool Known(int16_t index) const;

    std::array<PenEntry, kPenTableSize> entries_;
};

// The application-wide table, made and destroyed by the main frame; while it does not
// exist every call answers none: index 0, no pen, style and width 0, black.
void CreatePenTable();
void DestroyPenTable();
const Pen* GetPen(int16_t index, bool forPrinter);
// The pen a surface draws with for an index: the table's object, or the null pen where the
// table has none (index 0 is "no pen", and so is any index without a table).
Pen SurfacePen(int16_t index, bool forPrinter);
int16_t AcquirePen(int16_t style, int16_t width, Color color, bool forPrinter);
void ReleasePen(int16_t index, bool forPrinter);
void ReleasePrinterPens();
int16_t GetPenStyle(int16_t index);
int16_t GetPenWidth(int16_t index);
Color GetPenColor(int16_t index);
const PenTable* ThePenTable();
