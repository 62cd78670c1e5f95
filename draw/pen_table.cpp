/*
 * Keeps pens in numbered entries so that users asking for the same style, width and colour share
 * one object. Acquiring looks for a matching entry, then for a free custom one, and falls back to
 * a standard pen chosen by colour alone. Screen and printer pens of an entry share its description
 * but are made, counted and deleted separately. The free functions at the end forward to one table
 * and give neutral answers while it does not exist.
 */
#include "draw/pen_table.h"

#include <memory>

#include "draw/color_choice.h"
#include "platform/gdi/gdi_types.h"

namespace {

struct StandardPen {
    int16_t style;
    int16_t width;
    Color color;
};

// The position in this list is the pen's index in the table, so the order must stay: kBlackPen (1)
// and kNullPen (13) rely on it.
constexpr StandardPen kStandardPens[kFirstCustomPen] = {
    {win::PS_SOLID, 0, Color(0, 0, 0)},       {win::PS_SOLID, 1, Color(0, 0, 0)},
    {win::PS_SOLID, 1, Color(255, 0, 0)},     {win::PS_SOLID, 1, Color(0, 255, 0)},
    {win::PS_SOLID, 1, Color(0, 0, 255)},     {win::PS_SOLID, 1, Color(255, 0, 255)},
    {win::PS_SOLID, 1, Color(255, 255, 0)},   {win::PS_SOLID, 1, Color(0, 255, 255)},
    {win::PS_SOLID, 1, Color(192, 192, 192)}, {win::PS_SOLID, 1, Color(255, 255, 255)},
    {win::PS_SOLID, 1, Color(168, 168, 168)}, {win::PS_SOLID, 1, Color(84, 84, 84)},
    {win::PS_DOT, 1, Color(0, 0, 0)},         {win::PS_NULL, 1, Color(255, 255, 255)},
};

std::unique_ptr<PenTable>& Table()
{
    static std::unique_ptr<PenTable> table;
    return table;
}

}  // namespace

// ---- PenSlot ----

bool PenSlot::Make(const Pen& pen)
{
    // The old pen and its count go first, so a slot given an invalid pen ends up empty, not with
    // its former pen.
    Delete();
    if (!pen.isValid())
        return false;
    pen_ = pen;
    return true;
}

void PenSlot::Release()
{
    if (!Exists())
        return;
    // The count leaves out the first user: after one Make and one AddUse it is 1, the first
    // Release brings it to 0, and the second deletes the pen.
    if (extraUses_ > 0)
        --extraUses_;
    else
        Delete();
}

void PenSlot::Delete()
{
    pen_.reset();
    extraUses_ = 0;
}

// ---- PenTable ----

PenTable::PenTable()
{
    for (int16_t i = 0; i < kFirstCustomPen; ++i) {
        PenEntry& entry = entries_[size_t(i)];
        entry.style = kStandardPens[i].style;
        entry.width = kStandardPens[i].width;
        entry.red = kStandardPens[i].color.Red();
        entry.green = kStandardPens[i].color.Green();
        entry.blue = kStandardPens[i].color.Blue();
        // Only screen pens are made here; printer pens wait until GetPen or AcquirePen asks for
        // one.
        Make(i, entry.screen);
    }
}

bool PenTable::Make(int16_t index, PenSlot& slot) const
{
    if (index == 0)
        return false;  // the "no pen" entry has no object
    const PenEntry& entry = entries_[size_t(index)];
    if (entry.style == win::PS_NULL)
        return slot.Make(Pen::Null());
    return slot.Make(Pen(entry.RGB(), entry.width, entry.style));
}

// Standard entries count as known even without a pen object, custom ones only while they hold a
// screen or printer pen.
bool PenTable::Known(int16_t index) const
{
    return InTable(index) && (index < kFirstCustomPen || entries_[size_t(index)].InUse());
}

const PenEntry* PenTable::Entry(int16_t index) const { return InTable(index) ? &entries_[size_t(index)] : nullptr; }

const Pen* PenTable::GetPen(int16_t index, bool forPrinter)
{
    if (!InTable(index))
        return nullptr;
    PenEntry& entry = entries_[size_t(index)];
    // A known entry gets its printer pen on first request, from the same description as its screen
    // pen. A free custom entry gives null, since its fields may be left over from an earlier pen.
    if (forPrinter && !entry.printer.Exists() && Known(index))
        Make(index, entry.printer);
    return entry.Slot(forPrinter).Get();
}

int16_t PenTable::AcquirePen(int16_t style, int16_t width, Color color, bool forPrinter)
{
    int16_t candidate = -1;
    int16_t firstFree = -1;
    // The scan goes on after a free entry is found, because a match may still follow; taking the
    // free one at once would duplicate a shared pen. A solid red pen of width 1 matches entry 2,
    // while one of width 3 takes the first free entry from 14 up.
    for (int16_t i = 0; i < kPenTableSize && candidate < 0; ++i) {
        const PenEntry& entry = entries_[size_t(i)];
        // An entry in use for either device can match, so a printer request may join an entry that
        // has only a screen pen so far.
        if (entry.InUse()) {
            if (entry.style == style && entry.width == width && entry.RGB() == color)
                candidate = i;
        } else if (firstFree < 0 && i >= kFirstCustomPen) {
            firstFree = i;  // the free entry 0 ("no pen") is never taken
        }
    }
    if (candidate < 0)
        candidate = firstFree;
    if (candidate < 0)
        return StandardPenForColor(color);  // the style and width are dropped
    PenEntry& entry = entries_[size_t(candidate)];
    PenSlot& slot = entry.Slot(forPrinter);
    if (slot.Exists()) {
        slot.AddUse();
        return candidate;
    }
    // A standard entry's description is fixed; only its missing pen for this device is made.
    if (candidate < kFirstCustomPen)
        return Make(candidate, slot) ? candidate : int16_t(0);
    entry.style = style;
    entry.width = width;
    entry.red = color.Red();
    entry.green = color.Green();
    entry.blue = color.Blue();
    if (!Make(candidate, slot))
        return 0;
    return candidate;
}

void PenTable::ReleasePen(int16_t index, bool forPrinter)
{
    // Standard pens stay for the life of the table, so releasing one changes nothing.
    if (index < kFirstCustomPen || index >= kPenTableSize)
        return;
    entries_[size_t(index)].Slot(forPrinter).Release();
}

void PenTable::ReleasePrinterPens()
{
    // Pens go whatever their use count. A custom entry without a screen pen becomes free by this;
    // the others get a new printer pen when next asked.
    for (PenEntry& entry : entries_)
        entry.printer.Delete();
}

// A freed custom entry keeps its old fields, so Known is checked to answer 0 instead of a stale
// style.
int16_t PenTable::GetPenStyle(int16_t index) const { return Known(index) ? entries_[size_t(index)].style : int16_t(0); }
int16_t PenTable::GetPenWidth(int16_t index) const { return Known(index) ? entries_[size_t(index)].width : int16_t(0); }
Color PenTable::GetPenColor(int16_t index) const
{
    return Known(index) ? entries_[size_t(index)].RGB() : Color::Black();
}

// ---- The application-wide table ----

void CreatePenTable() { Table() = std::make_unique<PenTable>(); }
void DestroyPenTable() { Table().reset(); }
const PenTable* ThePenTable() { return Table().get(); }

const Pen* GetPen(int16_t index, bool forPrinter) { return Table() ? Table()->GetPen(index, forPrinter) : nullptr; }

Pen SurfacePen(int16_t index, bool forPrinter)
{
    const Pen* pen = GetPen(index, forPrinter);
    return pen ? *pen : Pen::Null();
}

int16_t AcquirePen(int16_t style, int16_t width, Color color, bool forPrinter)
{
    return Table() ? Table()->AcquirePen(style, width, color, forPrinter) : int16_t(0);
}

void ReleasePen(int16_t index, bool forPrinter)
{
    if (Table())
        Table()->ReleasePen(index, forPrinter);
}

void ReleasePrinterPens()
{
    if (Table())
        Table()->ReleasePrinterPens();
}

int16_t GetPenStyle(int16_t index) { return Table() ? Table()->GetPenStyle(index) : int16_t(0); }
int16_t GetPenWidth(int16_t index) { return Table() ? Table()->GetPenWidth(index) : int16_t(0); }
Color GetPenColor(int16_t index) { return Table() ? Table()->GetPenColor(index) : Color::Black(); }
