/*
 * Keeps a fixed table of shared brushes known by number: standard colours, other colours and
 * patterns, each entry with one slot for the screen and one for the printer. Acquiring looks for a
 * matching entry in use or takes a free one, and counts repeated uses in the slot. Each counted
 * use needs a ReleaseBrush for the same device, and the last one deletes the brush. The free
 * functions at the end pass their calls to one application-wide table; before CreateBrushTable and
 * after DestroyBrushTable they answer with defaults.
 */
#include "draw/brush_table.h"

#include <memory>

#include "core/window_wrappers.h"
#include "platform/gdi/gdi.h"

namespace {

// The place in the list is the brush number. Number 0 never gets a brush, the hollow brush ignores
// its colour here, and number 15 gets its colour from BackgroundTint instead.
constexpr Color kStandardColors[kFirstColorBrush] = {
    Color(0, 0, 0),       Color(192, 192, 192), Color(0, 0, 0),       Color(255, 0, 0),
    Color(0, 255, 0),     Color(0, 0, 255),     Color(255, 0, 255),   Color(255, 255, 0),
    Color(0, 255, 255),   Color(192, 192, 192), Color(255, 255, 255), Color(223, 223, 223),
    Color(127, 127, 127), Color(192, 192, 192), Color(255, 255, 255), Color(244, 244, 244),
};
constexpr int16_t kNoBrush = 0;
constexpr int16_t kBackgroundBrush = 15;

// Brush 15 is a pale tint where the screen can show it, a light grey elsewhere. A screen of
// more than 256 colours reports -1.
Color BackgroundTint()
{
    const int16_t colors = GetColorCount(0);
    return (colors >= 256 || colors < 0) ? Color(223, 234, 234) : Color(244, 244, 244);
}

std::unique_ptr<BrushTable>& Table()
{
    static std::unique_ptr<BrushTable> table;
    return table;
}

}  // namespace

uint16_t PatternBitmapId(FillPattern pattern, ColorChoice color)
{
    if (pattern == kPatternBlank)
        return kBlankPatternBitmap;
    // Zero means there is no bitmap for this pair, and AcquirePatternBrush then gives no brush.
    if (pattern > kPatternSolid)
        return 0;
    // A white pattern on the cells' white ground is all white: the blank cell.
    if (color == kColorWhite)
        return kBlankPatternBitmap;
    if (color > kColorBlue)
        return 0;
    // Each pattern has seven ids in a row, one per colour, after the blank cell. Pattern 2 with
    // colour 3 is the blank id plus 1 + 7 + 3, that is 11 above it.
    return uint16_t(kBlankPatternBitmap + 1 + 7 * (pattern - 1) + color);
}

// ---- BrushSlot ----

bool BrushSlot::Make(const Brush& brush)
{
    // The old brush goes first, so after a failure the slot is empty and does not keep what it
    // had.
    Delete();
    if (!brush.isValid())
        return false;
    brush_ = brush;
    extraUses_ = 0;
    return true;
}

bool BrushSlot::MakeOnBitmap(const Bitmap& bitmap)
{
    Delete();
    const win::HBRUSH handle = bitmap.isValid() ? win::CreatePatternBrush(bitmap.Handle()) : win::HBRUSH(0);
    if (!handle)
        return false;
    // The Brush object only borrows the handle, so the slot keeps it as well and Delete has to
    // destroy it.
    ownedHandle_ = handle;
    brush_ = Brush::Borrowed(handle);
    extraUses_ = 0;
    return true;
}

bool BrushSlot::Release()
{
    if (!Exists())
        return false;
    // Counts the uses beyond the first: after three acquisitions it is 2, two releases bring it to
    // 0 and the third deletes the brush. Only that last release answers true.
    if (extraUses_ > 0) {
        --extraUses_;
        return false;
    }
    Delete();
    return true;
}

void BrushSlot::Delete()
{
    // The Brush that borrows the handle is dropped before the handle itself is destroyed.
    brush_.reset();
    if (ownedHandle_)
        win::DeleteObject(ownedHandle_);
    ownedHandle_ = 0;
    extraUses_ = 0;
}

// ---- BrushTable ----

BrushTable::BrushTable()
{
    for (int16_t i = 0; i < kFirstColorBrush; ++i) {
        const Color color = i == kBackgroundBrush ? BackgroundTint() : kStandardColors[i];
        // The colour must be stored before MakeStandard runs, which reads it back from the entry.
        // Only screen brushes are made here; those for the printer follow on demand.
        entries_[size_t(i)].red = color.Red();
        entries_[size_t(i)].green = color.Green();
        entries_[size_t(i)].blue = color.Blue();
        MakeStandard(i, entries_[size_t(i)].screen);
    }
}

bool BrushTable::MakeStandard(int16_t index, BrushSlot& slot) const
{
    if (index == kNoBrush)
        return false;
    if (index == kHollowBrush)
        return slot.Make(Brush(Brush::Hollow));
    return slot.Make(Brush(entries_[size_t(index)].RGB()));
}

const BrushEntry* BrushTable::Entry(int16_t index) const { return InTable(index) ? &entries_[size_t(index)] : nullptr; }

const Brush* BrushTable::GetBrush(int16_t index, bool forPrinter)
{
    if (!InTable(index))
        return nullptr;
    BrushEntry& entry = entries_[size_t(index)];
    // A printer brush is made when first asked for, from the data of its entry. Outside the
    // standard brushes this needs an existing screen brush, because otherwise the entry's colour
    // or bitmap may be left from an earlier use.
    if (forPrinter && !entry.printer.Exists()) {
        if (IsStandard(index))
            MakeStandard(index, entry.printer);
        else if (entry.screen.Exists() && IsPattern(index) && entry.patternBitmap)
            entry.printer.MakeOnBitmap(*entry.patternBitmap);
        else if (entry.screen.Exists() && !IsPattern(index))
            entry.printer.Make(Brush(entry.RGB()));
    }
    return entry.Slot(forPrinter).Get();
}

int16_t BrushTable::AcquireColorBrush(Color color, bool forPrinter)
{
    int16_t candidate = StandardBrushForColor(color);
    // Here 0 means that no brush has been found yet. The search goes on past the first free entry,
    // since a match may stand further on, and a full table answers 0.
    if (candidate == 0) {
        int16_t firstFree = -1;
        for (int16_t i = kFirstColorBrush; i <= kLastColorBrush && candidate == 0; ++i) {
            const BrushEntry& entry = entries_[size_t(i)];
            if (entry.InUse() && entry.RGB() == color)
                candidate = i;
            else if (!entry.InUse() && firstFree < 0)
                firstFree = i;
        }
        if (candidate == 0 && firstFree < 0)
            return 0;
        if (candidate == 0)
            candidate = firstFree;
    }
    BrushEntry& entry = entries_[size_t(candidate)];
    BrushSlot& slot = entry.Slot(forPrinter);
    // The entry may be in use for the other device only. Then this slot is still empty and is
    // filled below, without touching the other slot's count.
    if (slot.Exists()) {
        // A standard brush is shared without counting: releasing it changes nothing.
        if (!IsStandard(candidate))
            slot.AddUse();
        return candidate;
    }
    if (IsStandard(candidate)) {
        if (!MakeStandard(candidate, slot))
            return 0;
        return candidate;
    }
    if (!slot.Make(Brush(color)))
        return 0;
    // The colour is written only once the brush exists, so a failed attempt does not change the
    // entry.
    entry.red = color.Red();
    entry.green = color.Green();
    entry.blue = color.Blue();
    return candidate;
}

int16_t BrushTable::AcquirePatternBrush(FillPattern pattern, ColorChoice color, bool forPrinter)
{
    // A solid pattern is simply the brush of its colour and takes no pattern entry.
    if (pattern == kPatternSolid)
        return ColorChoiceToBrushIndex(color);
    int16_t candidate = -1;
    int16_t firstFree = -1;
    for (int16_t i = kFirstPatternBrush; i <= kLastPatternBrush && candidate < 0; ++i) {
        const BrushEntry& entry = entries_[size_t(i)];
        if (entry.InUse() && entry.pattern == pattern && entry.colorChoice == color)
            candidate = i;
        else if (!entry.InUse() && firstFree < 0)
            firstFree = i;
    }
    if (candidate < 0)
        candidate = firstFree;
    // With every pattern entry taken, the solid brush of the same colour stands in, so the caller
    // gets the colour without the pattern.
    if (candidate < 0)
        return ColorChoiceToBrushIndex(color);
    BrushEntry& entry = entries_[size_t(candidate)];
    BrushSlot& slot = entry.Slot(forPrinter);
    if (slot.Exists()) {
        slot.AddUse();
        return candidate;
    }
    // Screen and printer brushes of one entry share this bitmap, so it is loaded only for the
    // first of them.
    if (!entry.patternBitmap) {
        const uint16_t bitmapId = PatternBitmapId(pattern, color);
        if (bitmapId == 0)
            return 0;
        Bitmap bitmap(bitmapId);
        if (!bitmap.isValid())
            return 0;
        entry.patternBitmap = bitmap;
    }
    if (!slot.MakeOnBitmap(*entry.patternBitmap)) {
        // The bitmap may have been loaded just now for an entry nobody uses and must not stay
        // there. If the other device uses the entry, its bitmap is kept.
        if (!entry.InUse())
            FreePatternEntry(entry);
        return 0;
    }
    entry.pattern = pattern;
    entry.colorChoice = color;
    return candidate;
}

void BrushTable::FreePatternEntry(BrushEntry& entry)
{
    // The bitmap has to go along with the pattern: AcquirePatternBrush loads one only where none
    // is held, so a leftover would give the next pattern the wrong picture.
    entry.patternBitmap.reset();
    entry.pattern = kNoPattern;
    entry.colorChoice = kNoPattern;
}

void BrushTable::ReleaseBrush(int16_t index, bool forPrinter)
{
    // Standard brushes are not counted, so callers may release any number they were given, 0
    // included, without checking it first.
    if (index < kFirstColorBrush || index > kLastPatternBrush)
        return;
    BrushEntry& entry = entries_[size_t(index)];
    const bool deleted = entry.Slot(forPrinter).Release();
    // A pattern entry is cleared only when neither device uses it any longer. A colour entry needs
    // no clearing, as its colour is written anew with its next brush.
    if (deleted && IsPattern(index) && !entry.InUse())
        FreePatternEntry(entry);
}

void BrushTable::ReleasePrinterBrushes()
{
    for (int16_t i = 0; i < kBrushTableSize; ++i) {
        BrushEntry& entry = entries_[size_t(i)];
        // Deletes the brush whatever its use count. Pattern entries that also have a screen brush
        // keep their bitmap, from which GetBrush can make the printer brush again.
        entry.printer.Delete();
        if (IsPattern(i) && !entry.screen.Exists())
            FreePatternEntry(entry);
    }
}

Color BrushTable::GetBrushColor(int16_t index) const
{
    if (!InTable(index))
        return Color::Black();
    const BrushEntry& entry = entries_[size_t(index)];
    if (IsStandard(index))
        return entry.RGB();
    if (!entry.InUse())
        return Color::Black();
    // Pattern entries never get red, green and blue values, so their colour comes from the colour
    // choice.
    return IsPattern(index) ? ColorChoiceToColor(entry.colorChoice) : entry.RGB();
}

FillPattern BrushTable::GetBrushPattern(int16_t index) const
{
    return IsPattern(index) && entries_[size_t(index)].InUse() ? entries_[size_t(index)].pattern : kNoPattern;
}

ColorChoice BrushTable::GetBrushColorChoice(int16_t index) const
{
    return IsPattern(index) && entries_[size_t(index)].InUse() ? entries_[size_t(index)].colorChoice : kNoPattern;
}

const Bitmap* BrushTable::GetPatternBitmap(int16_t index) const
{
    if (!IsPattern(index) || !entries_[size_t(index)].patternBitmap)
        return nullptr;
    // Points into the table, so it holds only until the entry is freed or the table destroyed.
    return &*entries_[size_t(index)].patternBitmap;
}

// ---- The application-wide table ----

void CreateBrushTable() { Table() = std::make_unique<BrushTable>(); }
// Also ends the life of the table behind any pointer TheBrushTable gave out.
void DestroyBrushTable() { Table().reset(); }
const BrushTable* TheBrushTable() { return Table().get(); }

const Brush* GetBrush(int16_t index, bool forPrinter)
{
    return Table() ? Table()->GetBrush(index, forPrinter) : nullptr;
}

Brush SurfaceBrush(int16_t index, bool forPrinter)
{
    const Brush* brush = GetBrush(index, forPrinter);
    // A number without a brush gives a hollow one, so the caller always has a brush to select and
    // paints no ground with it.
    return brush ? *brush : Brush(Brush::Hollow);
}

int16_t AcquireColorBrush(Color color, bool forPrinter)
{
    return Table() ? Table()->AcquireColorBrush(color, forPrinter) : int16_t(0);
}

int16_t AcquirePatternBrush(FillPattern pattern, ColorChoice color, bool forPrinter)
{
    return Table() ? Table()->AcquirePatternBrush(pattern, color, forPrinter) : int16_t(0);
}

void ReleaseBrush(int16_t index, bool forPrinter)
{
    if (Table())
        Table()->ReleaseBrush(index, forPrinter);
}

void ReleasePrinterBrushes()
{
    if (Table())
        Table()->ReleasePrinterBrushes();
}

Color GetBrushColor(int16_t index) { return Table() ? Table()->GetBrushColor(index) : Color::Black(); }
FillPattern GetBrushPattern(int16_t index) { return Table() ? Table()->GetBrushPattern(index) : kNoPattern; }
ColorChoice GetBrushColorChoice(int16_t index) { return Table() ? Table()->GetBrushColorChoice(index) : kNoPattern; }
const Bitmap* GetPatternBitmap(int16_t index) { return Table() ? Table()->GetPatternBitmap(index) : nullptr; }
