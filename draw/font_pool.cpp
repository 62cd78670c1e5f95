/*
 * Keeps one list of faces for the screen and one for the printer, finds entries in them by name,
 * size and style, and makes the GDI fonts of an entry when a use first needs them. A list is
 * either enumerated whole or started empty and filled by FindListFace as names are asked for,
 * until CompleteList enumerates the rest. Lookups hand out raw entry pointers, so replacing the
 * printer list has a fixed order: install the new list, resolve the references, release the
 * printer fonts, then delete the old list. Fonts live in an entry's variants, one for each use and
 * underline state, with a use count that decides what a purge may free.
 */
#include "draw/font_pool.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/field_controls.h"
#include "core/res_message.h"
#include "draw/canvas.h"
#include "draw/screen_resolution.h"
#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"
#include "report/services/page_setup_services.h"

namespace {

constexpr uint16_t kFirstDefaultFaceId = 1693;  // "Arial" ... "System"
constexpr uint16_t kLastDefaultFaceId = 1700;
constexpr int16_t kDefaultFontPoints = 10;

// A local static is built at the first call, so the holder does not depend on the order in which
// global objects are initialised.
std::unique_ptr<FontPool>& PoolHolder()
{
    static std::unique_ptr<FontPool> pool;
    return pool;
}

uint8_t PitchAndFamilyOf(int16_t family)
{
    switch (family) {
    case 3:
        return win::FF_ROMAN;
    case 5:
        return win::FF_SWISS;
    case 2:
        return win::FF_MODERN;
    case 4:
        return win::FF_SCRIPT;
    case 0:
        return win::FF_DECORATIVE;
    default:
        return win::FF_DONTCARE;
    }
}

// The size of "M" in a font on a device context.
Dimension MeasureM(win::HDC dc, const Font& font)
{
    if (!dc)
        return Dimension();
    // The previous font is selected back afterwards, because GDI does not delete a font that is
    // still selected into a device context.
    win::HGDIOBJ old = win::SelectObject(dc, font.Handle());
    win::SIZE size{};
    win::GetTextExtentPoint(dc, "M", 1, &size);
    win::SelectObject(dc, old);
    return Dimension(size.cx, size.cy);
}

}  // namespace

namespace {
// What a field control's SetPooledFont reaches while the pool exists.
bool ApplyPooledFontToField(FontEntry& entry, Window& control, bool redraw)
{
    FontPool* pool = PoolHolder().get();
    return pool != nullptr && pool->ApplyToControl(entry, control, redraw);
}
}  // namespace

void CreateFontPool()
{
    // The pool exists before the field controls get their way to it; DestroyFontPool goes in the
    // opposite order, so that no control is served by a pool on its way out.
    PoolHolder() = std::make_unique<FontPool>();
    SetPooledFontApplier(&ApplyPooledFontToField);
}

void DestroyFontPool()
{
    SetPooledFontApplier(nullptr);
    PoolHolder().reset();
}
FontPool* TheFontPool() { return PoolHolder().get(); }

std::unique_ptr<FontFaceList> EnumerateFontFaces(win::HDC dc, bool printer, int16_t screenResolution)
{
    if (!dc)
        return nullptr;
    const int16_t resolution = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    // A device that scales its fonts by whole multiples makes every face scalable; elsewhere only
    // TrueType faces count as such.
    const bool deviceScales = (win::GetDeviceCaps(dc, win::TEXTCAPS) & win::TC_SA_INTEGER) != 0;
    auto list = std::make_unique<FontFaceList>(printer, resolution);
    std::vector<std::string> names;
    // One call per family, then one per face for its sizes and styles.
    win::EnumFontFamilies(dc, nullptr, [&](const win::LOGFONT* lf, const win::TEXTMETRIC*, int16_t type) -> int16_t {
        const bool scalable = deviceScales || (type & win::TRUETYPE_FONTTYPE) != 0;
        auto face = std::make_unique<FontFace>(lf->lfFaceName, scalable, printer, resolution);
        FontFace* building = face.get();
        win::EnumFontFamilies(dc, lf->lfFaceName,
                              [&](const win::LOGFONT* each, const win::TEXTMETRIC* metrics, int16_t) -> int16_t {
                                  // A screen face takes only the fonts made for the screen's aspect.
                                  if (!building->IsPrinterFace() && (metrics->tmDigitizedAspectX != screenResolution ||
                                                                     metrics->tmDigitizedAspectY != screenResolution))
                                      return 1;
                                  // Replacing an equal entry is harmless here, since the face is
                                  // not in a list yet and nobody holds a pointer to its entries.
                                  building->InsertReplacing(FontEntry::FromEnumeration(*each, *metrics, resolution));
                                  return 1;
                              });
        // A face whose fonts were all turned down by the aspect test stays out of the list.
        if (building->Count() > 0)
            list->Insert(std::move(face));
        return 1;
    });
    if (list->Count() == 0)
        return nullptr;
    return list;
}

std::unique_ptr<FontFace> EnumerateFontFace(win::HDC dc, const char* name, bool printer, int16_t screenResolution)
{
    if (!dc || !name || !*name)
        return nullptr;
    const int16_t resolution = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    const bool deviceScales = (win::GetDeviceCaps(dc, win::TEXTCAPS) & win::TC_SA_INTEGER) != 0;
    // The first callback creates the face, even if the aspect test then refuses its font, which is
    // why the count is checked again at the end.
    std::unique_ptr<FontFace> face;
    win::EnumFontFamilies(dc, name, [&](const win::LOGFONT* each, const win::TEXTMETRIC* metrics, int16_t type) {
        // Named as the family listing names it, and scalable as it says.
        if (!face)
            face = std::make_unique<FontFace>(each->lfFaceName, deviceScales || (type & win::TRUETYPE_FONTTYPE) != 0,
                                              printer, resolution);
        // A screen face takes only the fonts made for the screen's aspect.
        if (!printer &&
            (metrics->tmDigitizedAspectX != screenResolution || metrics->tmDigitizedAspectY != screenResolution))
            return int16_t(1);
        face->InsertReplacing(FontEntry::FromEnumeration(*each, *metrics, resolution));
        return int16_t(1);
    });
    if (!face || face->Count() == 0)
        return nullptr;
    return face;
}

FontPool::~FontPool()
{
    // Fonts go before the entries that own them; nothing else is selected anywhere by now.
    defaultEntry_ = nullptr;
}

FontFaceList* FontPool::BuildFontFaceList(win::HDC dc, bool printer)
{
    // The screen list is built on the main frame, whose resolution is the screen's.
    if (!printer && dc)
        screenResolution_ = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    // The screen resolution has to be stored before this call, because the enumeration compares
    // each screen font's aspect with it. SetFontFaceList marks the list as whole, so the getter
    // below does not enumerate a second time.
    SetFontFaceList(printer, EnumerateFontFaces(dc, printer, screenResolution_));
    return GetFontFaceList(printer);
}

void FontPool::StartScreenFaceList(win::HDC dc)
{
    if (dc)
        screenResolution_ = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    // Without a device context the list starts at the resolution already stored.
    const int16_t resolution = dc ? win::GetDeviceCaps(dc, win::LOGPIXELSY) : screenResolution_;
    // The list must exist although it is empty: FindListFace gives up on a null list and would
    // never measure a face.
    screenList_ = std::make_unique<FontFaceList>(false, resolution);
    screenMaking_ = FacesAsAsked{true, 0, {}};
}

void FontPool::SetFontFaceList(bool printer, std::unique_ptr<FontFaceList> list)
{
    // An empty list is stored as null, so a list set here has at least one face.
    if (list && list->Count() == 0)
        list.reset();
    // A list handed in counts as whole: names it lacks are not looked for on the device.
    Making(printer) = FacesAsAsked{};
    (printer ? printerList_ : screenList_) = std::move(list);
}

FontFaceList* FontPool::GetFontFaceList(bool printer)
{
    // Completing may replace the list object or drop it, so the pointer is read only afterwards.
    if (Making(printer).partial)
        CompleteList(printer);
    return printer ? printerList_.get() : screenList_.get();
}

void FontPool::DeleteFontFaceList(bool printer)
{
    // Registered slots are not resolved again here, so none may still point into the list being
    // deleted.
    Making(printer) = FacesAsAsked{};
    (printer ? printerList_ : screenList_).reset();
}

// The device a list made face by face measures on: the screen's, or the printer's as long as
// it is the one the list was begun on (null after: the faces measured are all it gets).
win::HDC FontPool::AcquireListDevice(bool printer)
{
    // This context is borrowed for one enumeration and must go back through ReleaseListDevice; the
    // printer's belongs to the caller who set it and is not released there.
    if (!printer)
        return win::GetDC(0);
    return printerDC_ == printerMaking_.device ? printerDC_ : win::HDC(0);
}

void FontPool::ReleaseListDevice(bool printer, win::HDC dc)
{
    if (!printer && dc)
        win::ReleaseDC(0, dc);
}

bool FontPool::FindListFace(bool printer, const char* name, size_t& index)
{
    FontFaceList* list = printer ? printerList_.get() : screenList_.get();
    if (!list)
        return false;
    FacesAsAsked& making = Making(printer);
    // The known faces are searched first. A whole list or an empty name ends the search here, and
    // the repeated call gives both the answer and the index.
    if (list->FindFace(name, index) || !making.partial || !name || !*name)
        return list->FindFace(name, index);
    // A name the device has already failed to supply is not enumerated again; case is ignored, as
    // in the order of the faces.
    for (const std::string& missing : making.missing)
        if (strcasecmp(missing.c_str(), name) == 0)
            return false;
    const win::HDC dc = AcquireListDevice(printer);
    std::unique_ptr<FontFace> face = EnumerateFontFace(dc, name, printer, screenResolution_);
    ReleaseListDevice(printer, dc);
    // The name is noted as absent only if there was a device to ask. Without one the failure says
    // nothing about the font.
    if (!face) {
        if (dc)
            making.missing.emplace_back(name);
        return false;
    }
    list->Insert(std::move(face));
    // Insertion puts the face in its place by name, so its index has to be looked up afresh.
    return list->FindFace(name, index);
}

void FontPool::CompleteList(bool printer)
{
    const win::HDC dc = AcquireListDevice(printer);
    std::unique_ptr<FontFaceList> whole = EnumerateFontFaces(dc, printer, screenResolution_);
    ReleaseListDevice(printer, dc);
    // From here on the list counts as whole, whether or not the enumeration gave anything.
    Making(printer) = FacesAsAsked{};
    // The measured faces are taken from the back, so that the indexes still to come stay valid.
    // Insert lets each replace the newly enumerated face of the same name, whose entries nobody
    // refers to yet.
    std::unique_ptr<FontFaceList>& list = printer ? printerList_ : screenList_;
    // The faces measured already stay, with their entries: settings point at them.
    if (whole && list)
        for (size_t i = list->Count(); i-- > 0;)
            whole->Insert(list->Take(i));
    // With nothing enumerated, for instance when the printer's device is no longer the one the
    // list was begun on, the faces measured so far remain and serve as the whole list.
    if (!whole && list && list->Count() > 0)
        return;
    // If neither the enumeration nor the old list has a face, this leaves a null list, so callers
    // test the pointer again after completing.
    SetFontFaceList(printer, std::move(whole));
}

void FontPool::SetPrinterDevice(win::HDC dc, int16_t resolution, double scale)
{
    printerDC_ = dc;
    // A resolution of zero or less keeps the previous one, while such a scale falls back to 1.
    // Existing fonts are not touched; releasing them is left to the callers that change the scale
    // or the list.
    printerResolution_ = resolution > 0 ? resolution : printerResolution_;
    printerScale_ = scale > 0 ? scale : 1.0;
}

void FontPool::SetPrinterScale(double scale)
{
    const double now = scale > 0 ? scale : 1.0;
    // An unchanged scale returns early, which spares the printer fonts from being made again.
    if (now == printerScale_)
        return;
    printerScale_ = now;
    ReleaseAllFonts();
}

bool FontPool::ChangePrinter(win::HDC dc, int16_t resolution, double scale)
{
    // The device must be set before the references are resolved: AcquireListDevice gives a context
    // only while it equals the one the list was begun on.
    SetPrinterDevice(dc, resolution, scale);
    // Without a device there is no printer list, and every reference is resolved among the screen
    // faces.
    if (!dc)
        return ChangePrinterList(nullptr, resolution, scale);
    // The new printer's faces are measured as they are asked for, from the references
    // resolved again below on.
    auto list = std::make_unique<FontFaceList>(true, win::GetDeviceCaps(dc, win::LOGPIXELSY));
    return ReplacePrinterList(std::move(list), FacesAsAsked{true, dc, {}}, resolution, scale);
}

bool FontPool::ChangePrinterList(std::unique_ptr<FontFaceList> list, int16_t resolution, double scale)
{
    if (list && list->Count() == 0)
        list.reset();
    return ReplacePrinterList(std::move(list), FacesAsAsked{}, resolution, scale);
}

bool FontPool::ReplacePrinterList(std::unique_ptr<FontFaceList> list, FacesAsAsked making, int16_t resolution,
                                  double scale)
{
    printerResolution_ = resolution > 0 ? resolution : printerResolution_;
    printerScale_ = scale > 0 ? scale : 1.0;
    // The old entries stay alive until every reference has been resolved again.
    std::unique_ptr<FontFaceList> old = std::move(printerList_);
    // The new list and its state go in before the remap, because LookupFont reads the members and
    // may measure faces into this list.
    printerList_ = std::move(list);
    printerMaking_ = std::move(making);
    const bool changed = RemapAllFonts();
    bool ignored = false;
    // The default entry is not among the registered slots, so it is resolved separately; a change
    // of it does not count in the answer.
    if (defaultEntry_)
        defaultEntry_ = RemapFont(defaultEntry_, ignored);
    // Entries of the screen list can own printer fonts too, made for the previous resolution and
    // scale, so both current lists are swept.
    ReleaseAllFonts();
    // The old list is no longer one of the pool's two, so the sweep above has not reached its
    // entries.
    if (old)
        for (size_t f = 0; f < old->Count(); ++f)
            for (size_t e = 0; e < old->At(f)->Count(); ++e)
                ReleasePrinterVariants(*old->At(f)->At(e));
    old.reset();
    return changed;
}

FontEntry* FontPool::FindEntryInFace(FontFaceList& list, size_t index, int16_t points, bool bold, bool italic,
                                     bool exactRequested, bool& exact)
{
    exact = false;
    // An index past the end gives null, which also covers a list started face by face that has no
    // face yet.
    if (index >= list.Count())
        return nullptr;
    return list.At(index)->FindEntry(points, bold, italic, exactRequested, exact);
}

FontEntry* FontPool::LookupFont(const char* face, int16_t points, bool bold, bool italic, bool exactRequested,
                                bool& exact)
{
    exact = false;
    size_t index = 0;
    // Once the printer has the face, its answer is final: an exact request for a size or style it
    // lacks gives null, even if the screen's face of that name has it.
    if (printerList_ && FindListFace(true, face, index))
        return FindEntryInFace(*printerList_, index, points, bold, italic, exactRequested, exact);
    if (!screenList_)
        return nullptr;
    if (!FindListFace(false, face, index)) {
        if (exactRequested)
            return nullptr;
        // The first face of the whole list stands in.
        if (screenMaking_.partial)
            CompleteList(false);
        // Completing may have found no faces at all and dropped the list.
        if (!screenList_)
            return nullptr;
        index = 0;
    }
    return FindEntryInFace(*screenList_, index, points, bold, italic, exactRequested, exact);
}

FontEntry* FontPool::RemapFont(FontEntry* entry, bool& changed)
{
    changed = false;
    if (!entry)
        return nullptr;
    // Copy what the lookup needs: the entry may belong to a list that is about to go.
    const std::string face = entry->face ? entry->face->Name() : std::string();
    const int16_t points = entry->points;
    const bool bold = entry->bold, italic = entry->italic;
    bool exact = false;
    // The first try accepts only an exact match. Its result counts as unchanged even though the
    // pointer may now lead to another list's entry.
    FontEntry* found = LookupFont(face.c_str(), points, bold, italic, true, exact);
    if (found) {
        changed = !exact;
        return found;
    }
    changed = true;
    return LookupFont(face.c_str(), points, bold, italic, false, exact);
}

bool FontPool::GetDefaultFaceName(std::string& name)
{
    // A name once found is kept for the life of the pool; a failed search is not remembered, so
    // the next call tries again.
    if (!defaultFaceName_.empty()) {
        name = defaultFaceName_;
        return true;
    }
    // The screen is asked first here, unlike in LookupFont, where the printer's face comes first.
    // The default entry, which LookupFont finds, can therefore be a printer entry.
    for (const bool printer : {false, true}) {
        const FontFaceList* list = printer ? printerList_.get() : screenList_.get();
        if (!list)
            continue;
        // The candidates are tried in the order of their ids, and the first one the list has wins.
        // On a list made face by face, each try may measure a face.
        for (uint16_t id = kFirstDefaultFaceId; id <= kLastDefaultFaceId; ++id) {
            const std::string candidate = LoadResText(id);
            size_t index = 0;
            if (!candidate.empty() && FindListFace(printer, candidate.c_str(), index)) {
                defaultFaceName_ = list->At(index)->Name().substr(0, 34);
                bool exact = false;
                defaultEntry_ = LookupFont(defaultFaceName_.c_str(), kDefaultFontPoints, true, false, false, exact);
                name = defaultFaceName_;
                return true;
            }
        }
    }
    name.clear();
    return false;
}

FontEntry* FontPool::FindDefaultFaceFont(int16_t points, bool bold, bool italic)
{
    std::string face;
    GetDefaultFaceName(face);
    bool exact = false;
    FontEntry* entry = LookupFont(face.c_str(), points, bold, italic, true, exact);
    if (!entry)
        entry = LookupFont(face.c_str(), points, bold, italic, false, exact);
    return entry;
}

FontEntry* FontPool::GetDefaultFont()
{
    std::string ignored;
    // Called for its side effect: settling the name also sets defaultEntry_, to the nearest match
    // for 10 points bold.
    if (!defaultEntry_)
        GetDefaultFaceName(ignored);
    return defaultEntry_;
}

void FontPool::RegisterReference(FontEntry** slot)
{
    // The address of the keeper's pointer is stored, not the entry, so the keeper must unregister
    // before that pointer moves or dies. Null and repeated slots are ignored, so each slot is
    // resolved once per change.
    if (slot && std::find(references_.begin(), references_.end(), slot) == references_.end())
        references_.push_back(slot);
}

void FontPool::UnregisterReference(FontEntry** slot)
{
    references_.erase(std::remove(references_.begin(), references_.end(), slot), references_.end());
}

bool FontPool::RemapAllFonts()
{
    bool any = false;
    for (FontEntry** slot : references_) {
        bool changed = false;
        *slot = RemapFont(*slot, changed);
        // The flag is merged after the call, so a first change does not keep later slots from
        // being resolved. For the same reason remapOthers_ stands to the left of any below, where
        // it cannot be short-circuited.
        any = any || changed;
    }
    // Every other keeper is asked too, before the old entries go.
    return remapOthers_() || any;
}

int16_t FontPool::VariantHeight(const FontEntry& entry, FontUse use) const
{
    // The printer and the scaled page uses both start from the printer's measure; only the screen
    // use starts from the screen's.
    const bool printerUse = use != kScreenUse;
    int32_t h;
    // A face of the other device is asked for by its character height (a negative height):
    // its leading, kept in whole points, would round the cell, and so the size, by a unit.
    bool characterHeight = false;
    if (entry.face && entry.face->IsPrinterFace() == printerUse) {
        // The entry was measured on this very device, so its own height applies without a detour
        // through points.
        h = entry.height;
    } else {
        const int16_t resolution = printerUse ? printerResolution_ : screenResolution_;
        h = PointsToDevice(resolution, entry.points);
        characterHeight = true;
    }
    // With h at 50, a printer scale of 2.0 gives 25, and a scaled page at 150 percent gives 75.
    // Fractions are cut off: 50 at a scale of 1.5 gives 33.
    if (use == kPrinterUse)
        h = int32_t(double(h) / printerScale_);
    else if (use == kScaledPageUse)
        h = h * entry.scalePercent / 100;
    // A height of 0 would make GDI choose a default size, so anything that shrinks below one unit
    // becomes a character height of 1.
    if (h < 1)
        return -1;
    // The cap lets both h and -h fit into 16 bits; 40000 becomes 32767 instead of wrapping round
    // to a negative height.
    h = std::min<int32_t>(h, 32767);
    return int16_t(characterHeight ? -h : h);
}

const Font* FontPool::AcquireVariant(FontEntry& entry, Window* window, FontUse use, bool underline)
{
    FontVariant& variant = entry.Variant(use, underline);
    if (!variant.font) {
        win::LOGFONT lf;
        lf.lfHeight = VariantHeight(entry, use);
        lf.lfWidth = 0;
        lf.lfWeight = entry.bold ? win::FW_BOLD : win::FW_NORMAL;
        lf.lfItalic = entry.italic;
        lf.lfUnderline = underline;
        lf.lfPitchAndFamily = PitchAndFamilyOf(entry.family);
        if (entry.face)
            std::strncpy(lf.lfFaceName, entry.face->Name().c_str(), win::LF_FACESIZE - 1);
        // Made in a local first, so that a font GDI refuses never reaches the variant and the next
        // call can try again.
        Font font(lf);
        if (!font.isValid())
            return nullptr;  // the variant stays empty
        variant.font = font;
        // Releasing a variant's font may leave its old count behind, so counting starts over with
        // the new font.
        variant.useCount = 0;
    }
    ++variant.useCount;
    // The window is given the font before it measures, since TextSize depends on the font the
    // window draws with.
    if (window && use == kScreenUse) {
        window->ChangeFont(*variant.font);
        variant.sizeOfM = window->TextSize("M");
    } else if (use == kScreenUse) {
        win::HDC screen = win::GetDC(0);
        variant.sizeOfM = MeasureM(screen, *variant.font);
        if (screen)
            win::ReleaseDC(0, screen);
    } else {
        // A given window shows the font, but the size is measured on the printer's context; with
        // no printer set it is an empty Dimension.
        if (window)
            window->ChangeFont(*variant.font);
        variant.sizeOfM = MeasureM(printerDC_, *variant.font);
    }
    // The pointer leads into the entry's variant and is valid only until that font is reset, by a
    // purge or a change of scale or printer.
    return &*variant.font;
}

void FontPool::SelectVariant(FontEntry& entry, Window& window, FontUse use, bool underline)
{
    FontVariant& variant = entry.Variant(use, underline);
    // Only making the font counts a use; selecting one that exists leaves the count alone. On
    // failure the window keeps its current font.
    if (!variant.font && !AcquireVariant(entry, &window, use, underline))
        return;
    window.ChangeFont(*variant.font);
}

bool FontPool::ApplyToControl(FontEntry& entry, Window& control, bool redraw)
{
    FontVariant& variant = entry.Variant(kScreenUse, false);
    if (!variant.font) {
        // AcquireVariant counts the use itself, so the other branch has to do so for a font
        // already made. No window is passed, because the control gets its font by message.
        if (!AcquireVariant(entry, nullptr, kScreenUse, false))
            return false;
    } else {
        ++variant.useCount;
    }
    // WM_SETFONT does not hand over ownership: the font has to outlive its use by the control, and
    // the count just taken keeps a purge from freeing it.
    control.SendEvent(win::WM_SETFONT, win::WPARAM(variant.font->Handle()), redraw ? 1 : 0);
    return true;
}

void FontPool::ReleaseVariant(FontEntry& entry, FontUse use, bool underline)
{
    FontVariant& variant = entry.Variant(use, underline);
    // Only screen uses are counted down, and never below 0. The font itself stays until
    // FreeVariantIfUnused or PurgeUnused, so the next use finds it ready.
    if (use == kScreenUse && variant.useCount > 0)
        --variant.useCount;
}

void FontPool::FreeVariantIfUnused(FontEntry& entry, FontUse use, bool underline)
{
    FontVariant& variant = entry.Variant(use, underline);
    if (variant.useCount == 0)
        variant.font.reset();
}

void FontPool::PurgeUnused(FontEntry& entry)
{
    for (FontVariant& variant : entry.variants)
        if (variant.useCount == 0)
            variant.font.reset();
}

void FontPool::ReleasePrinterVariants(FontEntry& entry)
{
    // Freed whatever their use count, since they no longer fit once the printer or its scale
    // changes; AcquireVariant makes them again on the next need.
    entry.Variant(kPrinterUse, false).font.reset();
    entry.Variant(kPrinterUse, true).font.reset();
}

void FontPool::SetScalePercent(FontEntry& entry, int16_t percent)
{
    // Only the scaled page fonts depend on the percentage, so a new value drops just these two,
    // and an equal value keeps them.
    if (entry.scalePercent != percent) {
        entry.Variant(kScaledPageUse, false).font.reset();
        entry.Variant(kScaledPageUse, true).font.reset();
    }
    entry.scalePercent = percent;
}

Dimension FontPool::GetVariantCharSize(const FontEntry& entry, FontUse use)
{
    // This is the size the last AcquireVariant stored for the font without underline; it outlives
    // the font, so acquire again after a change before relying on it.
    return entry.Variant(use, false).sizeOfM;
}

template <typename F>
void FontPool::ForEachEntry(F f)
{
    // The lists are read directly, not through GetFontFaceList, so a sweep does not make a list
    // started face by face enumerate its remaining faces. The function passed in must not add or
    // remove faces or entries.
    for (FontFaceList* list : {printerList_.get(), screenList_.get()})
        if (list)
            for (size_t i = 0; i < list->Count(); ++i)
                for (size_t e = 0; e < list->At(i)->Count(); ++e)
                    f(*list->At(i)->At(e));
}

void FontPool::SetFontScalePercent(int16_t percent)
{
    ForEachEntry([percent](FontEntry& e) { SetScalePercent(e, percent); });
}

void FontPool::PurgeUnusedFonts()
{
    ForEachEntry([](FontEntry& e) { PurgeUnused(e); });
}

void FontPool::ReleaseAllFonts()
{
    // The stock font pushes out whichever pooled font is selected, as a selected font could not be
    // deleted below.
    if (printerDC_)
        win::SelectObject(printerDC_, win::GetStockObject(win::SYSTEM_FONT));
    // Screen and scaled page fonts stay; only the variants of the printer use are freed, in both
    // lists.
    ForEachEntry([](FontEntry& e) { ReleasePrinterVariants(e); });
}

Point FontResolutionOf(const Window& window)
{
    // The printer's two resolutions may differ, so both are passed on and the callers pick the
    // axis they need.
    if (IsCurrentPrinterWindow(&window)) {
        const PageSetupFields& setup = GetPageSetup();
        return Point(setup.printerDpiX, setup.printerDpiY);
    }
    const Point screen = GetScreenPixelsPerInch();
    if (screen.X() > 0 && screen.Y() > 0)
        return screen;
    // No screen to ask yet: the resolution the pool measures screen fonts at.
    const FontPool* pool = TheFontPool();
    // Before the pool is made, 96 stands in, the same value a new pool starts with.
    const int16_t resolution = pool ? pool->ScreenResolution() : int16_t(96);
    return Point(resolution, resolution);
}

int16_t PointsToDevice(const Window& window, int16_t points)
{
    // The argument is a resolution rather than a window, which selects the other overload, so this
    // does not call itself.
    return PointsToDevice(FontResolutionOf(window).Y(), points);
}

int16_t PointsToDeviceX(const Window& window, int16_t points)
{
    return PointsToDevice(FontResolutionOf(window).X(), points);
}

int16_t DeviceToPoints(const Window& window, int16_t units)
{
    return DeviceToPoints(FontResolutionOf(window).Y(), units);
}
