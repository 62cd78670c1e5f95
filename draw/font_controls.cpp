/*
 * Keeps two boxes and three checks in step with one font entry taken from a pool. A refill runs
 * from device to face to size to style, because each step reads what the one before it selected.
 * Update then reads the controls back through BuildEntry, which may replace the entry, and
 * ShowStyles fits Bold and Italic to the result. The changed flag is raised by Update, so code
 * that only displays a font has to clear it afterwards.
 */
#include "draw/font_controls.h"

#include <cstdlib>
#include <string>

#include "draw/font_face.h"
#include "draw/font_lists.h"
#include "draw/font_pool.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

namespace {

void SetEnabled(Window& control, bool enabled)
{
    if (enabled)
        control.Enable();
    else
        control.Disable();
}

}  // namespace

// The pool and the controls are held by reference and must outlive this object. Fill runs here
// already, so the controls must be ready to take items and checks.
FontControls::FontControls(FontPool& pool, FontEntry* entry, ComboBox& faceBox, ComboBox& sizeBox, CheckBox& boldCheck,
                           CheckBox& italicCheck, CheckBox& printerFontsCheck)
    : pool_(pool), faceBox_(faceBox), sizeBox_(sizeBox), boldCheck_(boldCheck), italicCheck_(italicCheck),
      printerFontsCheck_(printerFontsCheck), entry_(entry)
{
    Fill();
}

void FontControls::SetEntry(FontEntry* entry)
{
    entry_ = entry;
    Fill();
}

// Tells which checks the face leaves to the user. Mask 5 (regular and bold) frees Bold and fixes
// Italic off; mask 10 (italic and bold italic) frees Bold and fixes Italic on. ShowStyles uses
// just the enabled states and takes the checks from the entry.
FontControls::StyleStates FontControls::StylesForMask(uint8_t mask)
{
    switch (mask) {
    case 2:
        return {false, false, true, false};
    case 3:
        return {false, false, false, true};
    case 4:
        return {true, false, false, false};
    case 5:
        return {false, true, false, false};
    case 6:
    // There is no regular style here, so Bold starts checked although both boxes are free.
    case 14:
        return {true, true, false, true};
    case 7:
    case 9:
    case 11:
    case 15:
        return {false, true, false, true};
    case 8:
        return {true, false, true, false};
    case 10:
        return {false, true, true, false};
    case 12:
        return {true, false, false, true};
    default:  // 0, 1, 13
        return {false, false, false, false};
    }
}

FontFaceList* FontControls::ChosenList()
{
    bool printer = printerFontsCheck_.isChecked();
    FontFaceList* list = pool_.GetFontFaceList(printer);
    if (!list) {
        list = pool_.GetFontFaceList(!printer);
        if (list) {
            printer = !printer;
            // BuildEntry looks the list up again from this check, so it must name the device whose
            // faces are in the box.
            printerFontsCheck_.SetCheck(printer ? 1 : 0);
        }
    }
    // Null when neither device has a list; the check is then left as it was.
    return list;
}

void FontControls::FillFaces(const FontFaceList* list, const FontEntry* entry)
{
    faceBox_.Clear();
    if (!list)
        return;
    // FillSizes and BuildEntry use the box index directly as an index into the face list, so the
    // items must keep the list's order.
    const FontChoiceList faces = FaceListItems(*list, entry);
    for (const std::string& name : faces.items)
        faceBox_.AddString(name.c_str());
    faceBox_.ChangeSelection(faces.items.empty() ? int16_t(-1) : faces.selected);
}

// Reads the face box, so the faces must be filled and selected first. Without a list or a valid
// face the size box stays empty.
void FontControls::FillSizes(const FontFaceList* list, const FontEntry* entry)
{
    sizeBox_.Clear();
    const int16_t face = faceBox_.GetSelection();
    if (!list || face < 0 || size_t(face) >= list->Count())
        return;
    const FontChoiceList sizes = SizeListItems(*list->At(size_t(face)), entry);
    for (const std::string& size : sizes.items)
        sizeBox_.AddString(size.c_str());
    sizeBox_.ChangeSelection(sizes.items.empty() ? int16_t(-1) : sizes.selected);
}

// Ties keep the earlier item: with 8, 10 and 12 in the box and 9 asked for, 8 and 10 are both 1
// away and 8 is selected. An empty box gets -1, no selection.
void FontControls::SelectNearestSize(int16_t points)
{
    int16_t best = -1;
    int32_t bestDistance = 0;
    for (int16_t i = 0; i < sizeBox_.GetCount(); ++i) {
        const int32_t distance = std::abs(std::atoi(sizeBox_.GetString(i).c_str()) - int32_t(points));
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    sizeBox_.ChangeSelection(best);
}

// With no item selected the typed text counts. Text that does not start with a number gives 0,
// which callers treat as no size.
int16_t FontControls::SizeBoxPoints() const
{
    const int16_t index = sizeBox_.GetSelection();
    const std::string text = index >= 0 ? sizeBox_.GetString(index) : sizeBox_.GetText();
    return int16_t(std::atoi(text.c_str()));
}

void FontControls::Fill()
{
    // With no entry the check starts on; an entry without a face turns it off.
    printerFontsCheck_.SetCheck(!entry_ || (entry_->face && entry_->face->IsPrinterFace()) ? 1 : 0);
    const FontFaceList* list = ChosenList();
    FillFaces(list, entry_);
    FillSizes(list, entry_);
    // Must precede Update, since BuildEntry takes the wanted style from the Bold and Italic
    // checks.
    ShowStyles();
    if (entry_) {
        SelectNearestSize(entry_->points);
        Update();
    }
    EnableControls();
    // Cleared last because Update, called above and again from EnableControls, sets it; filling
    // the controls is not a change by the user.
    changed_ = 0;
}

void FontControls::ShowStyles()
{
    if (!entry_) {
        boldCheck_.SetCheck(0);
        italicCheck_.SetCheck(0);
        return;
    }
    const uint8_t mask = entry_->face ? entry_->face->StyleMask(*entry_) : uint8_t(0);
    const StyleStates states = StylesForMask(mask);
    SetEnabled(boldCheck_, states.boldEnabled);
    SetEnabled(italicCheck_, states.italicEnabled);
    // The boxes show the entry's own style; where the mask fixes a box, the face has no other
    // style at that height, so the entry's style is the fixed one.
    boldCheck_.SetCheck(entry_->bold ? 1 : 0);
    italicCheck_.SetCheck(entry_->italic ? 1 : 0);
}

// With no entry the size and style controls are disabled but the face box is not, so choosing a
// face is the way to a first font.
void FontControls::EnableControls()
{
    if (entry_) {
        sizeBox_.Enable();
        Update();
        return;
    }
    faceBox_.ChangeSelection(-1);
    sizeBox_.ChangeSelection(-1);
    sizeBox_.Disable();
    boldCheck_.Disable();
    italicCheck_.Disable();
}

void FontControls::FaceChanged()
{
    const FontFaceList* list = ChosenList();
    if (entry_) {
        // The size has to be read before FillSizes clears the box. When the box gives none, the
        // entry's own size is used.
        const int16_t previous = SizeBoxPoints() > 0 ? SizeBoxPoints() : entry_->points;
        FillSizes(list, nullptr);
        SelectNearestSize(previous);
    } else {
        FillSizes(list, nullptr);
        // No font was shown, so the first size in plain style is the starting point from which
        // Update builds an entry.
        sizeBox_.ChangeSelection(sizeBox_.GetCount() > 0 ? int16_t(0) : int16_t(-1));
        sizeBox_.Enable();
        boldCheck_.SetCheck(0);
        italicCheck_.SetCheck(0);
    }
    Update();
}

void FontControls::SizeChanged()
{
    if (entry_)
        Update();
}

void FontControls::StyleChanged()
{
    if (entry_)
        Update();
}

void FontControls::DeviceChanged()
{
    const FontFaceList* list = ChosenList();
    if (!entry_) {
        // Still no font after a change of device: the faces are listed with none selected, and
        // nothing counts as changed.
        changed_ = 0;
        FillFaces(list, nullptr);
        faceBox_.ChangeSelection(-1);
        return;
    }
    const int16_t previous = SizeBoxPoints() > 0 ? SizeBoxPoints() : entry_->points;
    FillFaces(list, entry_);
    FillSizes(list, nullptr);
    SelectNearestSize(previous);
    Update();
}

void FontControls::Update()
{
    BuildEntry();
    changed_ = 1;
    // Runs after BuildEntry because the entry may have changed, and with it the styles on offer.
    ShowStyles();
}

// Turns the controls into a pool entry. If the face, size or list is missing, or no attempt
// succeeds, the pool's default font is taken, which may be null.
void FontControls::BuildEntry()
{
    const int16_t points = SizeBoxPoints();
    FontFaceList* list = pool_.GetFontFaceList(printerFontsCheck_.isChecked());
    const int16_t face = faceBox_.GetSelection();
    const bool bold = boldCheck_.isChecked();
    const bool italic = italicCheck_.isChecked();
    if (list && face >= 0 && size_t(face) < list->Count() && points > 0) {
        // The style asked for, then Bold toggled, Italic toggled, and both.
        const bool attempts[4][2] = {{bold, italic}, {!bold, italic}, {bold, !italic}, {!bold, !italic}};
        for (const auto& attempt : attempts) {
            bool exact = false;
            if (FontEntry* found =
                    pool_.FindEntryInFace(*list, size_t(face), points, attempt[0], attempt[1], true, exact)) {
                boldCheck_.SetCheck(attempt[0] ? 1 : 0);
                italicCheck_.SetCheck(attempt[1] ? 1 : 0);
                entry_ = found;
                return;
            }
        }
    }
    FontEntry* fallback = pool_.GetDefaultFont();
    boldCheck_.SetCheck(fallback && fallback->bold ? 1 : 0);
    italicCheck_.SetCheck(fallback && fallback->italic ? 1 : 0);
    entry_ = fallback;
}
