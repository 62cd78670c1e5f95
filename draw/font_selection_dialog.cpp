/*
 * Finds, reads and stores the font of each place by its number, and runs the dialog that edits
 * those fonts. The constructor copies the present font of each place into fonts_. A change in the
 * face, size, style or printer controls goes to controls_ and then through ApplyChange into the
 * selected places of fonts_. Accept alone hands the changed ones to StoreFontUse, and then
 * broadcasts what changed. The place number also serves as row number in the list and as index
 * into fonts_.
 */
#include "draw/font_selection_dialog.h"

#include <cstdio>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "draw/window_helpers.h"
#include "draw/font_entry.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "draw/settings_fonts.h"
#include "frame/services/frame_services.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/classlib/event.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {

namespace ids = font_selection_controls;

constexpr uint16_t kSampleTextId = 6288;
constexpr uint16_t kGanttSortedCaption = 850;
constexpr uint16_t kGanttLevelCaption = 851;
constexpr int16_t kNodeFontPoints = 8;
constexpr size_t kCaptionChars = 21;
constexpr size_t kFaceChars = 19;
// The columns of the places list (22, 20 and 4 characters), in the list's units of a quarter
// of its average character width; captions and faces run wider than the average character,
// so the first two columns get a fifth more room.
const std::vector<int16_t> kUseTabStops = {110, 200};

// One row for each place from kNetworkDiagramFont on, indexed by the place number less 11. Place
// 14, for example, uses row 3: caption 860 and the legend change code. The rows must therefore
// stay in the order of FontUseIndex.
struct UseInfo {
    uint16_t captionId;
    int16_t changeCode;
};

// Places 11 to 20; 0 to 10 are the Gantt chart's.
constexpr UseInfo kOtherUses[] = {
    {852, change_codes::kNetworkFontsChanged}, {853, change_codes::kOutlineTreeFontsChanged},
    {854, change_codes::kLegendFontsChanged},  {860, change_codes::kLegendFontsChanged},
    {855, change_codes::kGraphFontsChanged},   {856, change_codes::kSheetFontsChanged},
    {857, change_codes::kSheetFontsChanged},   {858, change_codes::kTimeAxisFontsChanged},
    {859, change_codes::kSheetFontsChanged},   {861, change_codes::kSheetFontsChanged},
};

bool IsGanttUse(int16_t use) { return use >= kGanttSortedFont && use < kNetworkDiagramFont; }
bool ValidUse(int16_t use) { return use >= 0 && use < kFontUseCount; }

// The settings font of a place kept with the general settings.
bool SettingsUse(int16_t use, SettingsFont& which)
{
    // The time axis and the two node places belong to other owners, so they end in the default
    // like unknown numbers, and which is left untouched.
    switch (use) {
    case kLegendFont:
        which = SettingsFont::Legend;
        return true;
    case kFullPageLegendFont:
        which = SettingsFont::FullPageLegend;
        return true;
    case kGraphFont:
        which = SettingsFont::Graph;
        return true;
    case kSpreadsheetHeaderFont:
        which = SettingsFont::SpreadsheetHeader;
        return true;
    case kSpreadsheetDataFont:
        which = SettingsFont::SpreadsheetData;
        return true;
    case kMixedDistributionFont:
        which = SettingsFont::MixedDistribution;
        return true;
    case kCompleteDistributionFont:
        which = SettingsFont::CompleteDistribution;
        return true;
    default:
        return false;
    }
}

// Answers the address of the slot, not the font, so that callers can fill it and register it. A
// null answer means either another kind of place or an owner that was not supplied; callers then
// go on to SettingsUse, which refuses places 11 and 12 too.
FontEntry** NodeSlot(const FontSelectionOwners& owners, int16_t use)
{
    if (use == kNetworkDiagramFont)
        return owners.networkNodeFont;
    if (use == kOutlineTreeFont)
        return owners.outlineTreeNodeFont;
    return nullptr;
}

}  // namespace

// ---- The places ----

FontSelectionOwners RunFontOwners(SettingsFonts& settings, FontEntry** networkNodeFont, FontEntry** outlineTreeNodeFont)
{
    return FontSelectionOwners{TheFontPool(),          &settings,       &GetGanttPreferences(),
                               &GetTimeAxisSettings(), networkNodeFont, outlineTreeNodeFont};
}

std::string FontUseCaption(int16_t use)
{
    if (use == kGanttSortedFont)
        return LoadResText(kGanttSortedCaption);
    // Place 0 is a Gantt place as well, so it has to be caught before this test. Place 3 gives the
    // level caption, a blank and "3".
    if (IsGanttUse(use))
        return LoadResText(kGanttLevelCaption) + " " + std::to_string(use);
    // The Gantt places are gone by now, so a valid number is 11 to 20 and the table index below
    // lies in 0 to 9.
    if (!ValidUse(use))
        return {};
    return LoadResText(kOtherUses[use - kNetworkDiagramFont].captionId);
}

// The answer 0 stands for no such place; Accept broadcasts nothing for a code of 0.
int16_t FontUseChangeCode(int16_t use)
{
    if (IsGanttUse(use))
        return change_codes::kGanttFontsChanged;
    if (!ValidUse(use))
        return 0;
    return kOtherUses[use - kNetworkDiagramFont].changeCode;
}

// Answers null for a number out of range, a missing pool or a missing owner, so callers must be
// ready for a place without a font.
FontEntry* ReadFontUse(const FontSelectionOwners& owners, int16_t use)
{
    if (!owners.pool || !ValidUse(use))
        return nullptr;
    FontPool& pool = *owners.pool;
    if (IsGanttUse(use))
        return owners.gantt ? GanttFont(pool, *owners.gantt, use) : nullptr;
    if (use == kTimeAxisFont)
        return owners.timeAxis ? TimeAxisFont(pool, *owners.timeAxis) : nullptr;
    // Filling an empty slot writes to the owner itself, so that default font stays there even if
    // the dialog is cancelled.
    if (FontEntry** slot = NodeSlot(owners, use)) {
        if (!*slot)
            *slot = pool.FindDefaultFaceFont(kNodeFontPoints, false, false);
        pool.RegisterReference(slot);
        return *slot;
    }
    SettingsFont which{};
    if (SettingsUse(use, which) && owners.settings)
        return owners.settings->Get(which);
    return nullptr;
}

// Follows the same choice of owner as ReadFontUse, so the two must be changed together. A place
// whose owner is missing is passed over without any report.
void StoreFontUse(const FontSelectionOwners& owners, int16_t use, FontEntry* entry)
{
    if (!owners.pool || !ValidUse(use))
        return;
    FontPool& pool = *owners.pool;
    if (IsGanttUse(use)) {
        if (owners.gantt)
            SetGanttFont(pool, *owners.gantt, use, entry);
        return;
    }
    if (use == kTimeAxisFont) {
        if (owners.timeAxis)
            SetTimeAxisFont(pool, *owners.timeAxis, entry);
        return;
    }
    if (FontEntry** slot = NodeSlot(owners, use)) {
        *slot = entry;
        pool.RegisterReference(slot);
        return;
    }
    SettingsFont which{};
    if (SettingsUse(use, which) && owners.settings)
        owners.settings->Set(which, entry);
}

// Both tabs are written in every case, which keeps the point size in the third column: a null
// entry gives the caption and two empty columns, an entry without a face only an empty middle one.
std::string FontUseRowText(int16_t use, const FontEntry* entry)
{
    std::string row = FontUseCaption(use).substr(0, kCaptionChars);
    row += '\t';
    if (entry) {
        if (entry->face)
            row += entry->face->Name().substr(0, kFaceChars);
        row += '\t';
        row += std::to_string(entry->points);
    } else {
        row += '\t';
    }
    return row;
}

// ---- The dialog ----

FontSelectionDialog::FontSelectionDialog(::Window* parent, ChangeNode* parentNode, const FontSelectionOwners& owners)
    : StandardDialog(parent, kFontSelectionDialogId, parentNode), owners_(owners), uses_(this, ids::Uses),
      face_(this, ids::Face), size_(this, ids::Size), bold_(this, ids::Bold), italic_(this, ids::Italic),
      printerFonts_(this, ids::PrinterFonts), sample_(this, ids::Sample)
{
    if (!owners_.pool)
        owners_.pool = TheFontPool();
    // owners_.pool stays null here, so ReadFontUse finds no fonts and PaintSample draws nothing.
    // The private pool exists because FontControls has to be given a pool.
    if (!owners_.pool)
        ownPool_ = std::make_unique<FontPool>();  // no fonts to offer; the dialog still opens
    // The sample is drawn by the dialog itself in the place of its control.
    sample_.Hide();
    uses_.SetTabStops(kUseTabStops);
    // The selection messages use the place number as row index, so the rows have to stay in the
    // order in which they are added here.
    for (int16_t use = 0; use < kFontUseCount; ++use) {
        fonts_[size_t(use)].entry = ReadFontUse(owners_, use);
        uses_.AddString(FontUseRowText(use, fonts_[size_t(use)].entry).c_str());
    }
    // Row 0 starts selected, matching the entry of place 0 with which the controls are built
    // below.
    if (uses_.isValid())
        win::SendMessage(uses_.Handle(), win::LB_SETSEL, 1, 0);
    FontPool& pool = owners_.pool ? *owners_.pool : *ownPool_;
    controls_ = std::make_unique<FontControls>(pool, fonts_[0].entry, face_, size_, bold_, italic_, printerFonts_);
    EnableHelp(true);
}

// controls_ was built on the pool and the child controls, so it goes first, while they still
// exist.
FontSelectionDialog::~FontSelectionDialog() { controls_.reset(); }

bool FontSelectionDialog::IsUseSelected(int16_t use) const
{
    if (!uses_.isValid() || !ValidUse(use))
        return false;
    // LB_GETSEL answers a negative value on an error, so only a value above 0 counts as selected.
    return win::SendMessage(uses_.Handle(), win::LB_GETSEL, win::WPARAM(use), 0) > 0;
}

void FontSelectionDialog::SelectUse(int16_t use, bool selected)
{
    if (!uses_.isValid() || !ValidUse(use))
        return;
    win::SendMessage(uses_.Handle(), win::LB_SETSEL, selected ? 1 : 0, win::LPARAM(use));
    // LB_SETSEL sent by a program raises no selection notification, so the controls are brought up
    // to date by hand.
    UsesSelectionChanged();
}

// Shows the common font of the selected places, or none when they differ or nothing is selected.
// Entries are compared by address: places 2 and 5 show a font only if both point to the same
// FontEntry.
void FontSelectionDialog::UsesSelectionChanged()
{
    FontEntry* shown = nullptr;
    bool first = true;
    bool same = true;
    for (int16_t use = 0; use < kFontUseCount; ++use) {
        if (!IsUseSelected(use))
            continue;
        if (first) {
            shown = fonts_[size_t(use)].entry;
            first = false;
        } else if (fonts_[size_t(use)].entry != shown) {
            same = false;
        }
    }
    controls_->SetEntry(same ? shown : nullptr);
    RepaintSample();
}

void FontSelectionDialog::ApplyChange()
{
    // Without a reported change the selected places keep their own fonts; this matters when
    // several with different fonts are selected.
    if (!controls_->Changed())
        return;
    // The entry has to be built before it is read below and before the sample is repainted, since
    // both take it from controls_->Entry().
    controls_->BuildEntry();
    RepaintSample();
    FontEntry* entry = controls_->Entry();
    for (int16_t use = 0; use < kFontUseCount; ++use) {
        if (!IsUseSelected(use))
            continue;
        fonts_[size_t(use)].entry = entry;
        fonts_[size_t(use)].changed = 1;
        // The row is put in again with its new text, selected, in the place of the old one.
        uses_.InsertString(use, FontUseRowText(use, entry).c_str());
        win::SendMessage(uses_.Handle(), win::LB_SETSEL, 1, win::LPARAM(use));
        // The insertion pushed the old row down by one: for place 4 the new row is 4 and the old
        // one 5. Deleting it brings the later rows back to their place numbers before the loop
        // asks for their selection.
        uses_.DeleteString(int16_t(use + 1));
    }
    controls_->ClearChanged();
}

void FontSelectionDialog::Accept()
{
    int16_t code = 0;
    int16_t stored = 0;
    bool timeAxisChanged = false;
    for (int16_t use = 0; use < kFontUseCount; ++use) {
        if (!fonts_[size_t(use)].changed)
            continue;
        StoreFontUse(owners_, use, fonts_[size_t(use)].entry);
        ++stored;
        // A single changed place gives its own code; from the second on the general code replaces
        // it, even if both places share one code.
        code = stored > 1 ? change_codes::kSeveralFontsChanged : FontUseChangeCode(use);
        if (use == kTimeAxisFont)
            timeAxisChanged = true;
    }
    EndDlg(win::IDOK);
    // With nothing changed the dialog still closes with OK, but no view is told.
    if (code == 0)
        return;
    GetGeneralSettings().fontsAsMade = 0;
    BroadcastChange(this, code, -1);
    // The time axis needs this second message whether its own code or the general one was sent
    // above.
    if (timeAxisChanged)
        BroadcastChange(this, change_codes::kDisplayMetricsChanged, -1);
}

long FontSelectionDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case win::IDOK:
        Accept();
        return 0;
    // The fonts made so far are only in fonts_, so leaving without Accept drops them.
    case win::IDCANCEL:
        EndDlg(0);
        return 0;
    case ids::Help:
        HelpRequest(event);
        return 0;
    case ids::Bold:
    case ids::Italic:
        // controls_ must hear of the event first, because ApplyChange does nothing until controls_
        // reports a change. The same order holds for the printer, face and size controls.
        controls_->StyleChanged();
        ApplyChange();
        return 0;
    case ids::PrinterFonts:
        controls_->DeviceChanged();
        ApplyChange();
        return 0;
    default:
        return StandardDialog::ButtonClick(event);
    }
}

long FontSelectionDialog::ListBoxSel(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    // Selecting places only changes what the controls show; it gives no place a new font.
    case ids::Uses:
        UsesSelectionChanged();
        return 0;
    case ids::Face:
        controls_->FaceChanged();
        ApplyChange();
        return 0;
    case ids::Size:
        controls_->SizeChanged();
        ApplyChange();
        return 0;
    default:
        return StandardDialog::ListBoxSel(event);
    }
}

long FontSelectionDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(kFontSelectionDialogId);
    return 0;
}

win::RECT FontSelectionDialog::SampleRect() const { return ControlArea(Handle(), ids::Sample); }

// Erases the old sample and has the window painted at once, which brings control back through
// Expose to PaintSample.
void FontSelectionDialog::RepaintSample()
{
    if (!isValid())
        return;
    const win::RECT rect = SampleRect();
    win::InvalidateRect(Handle(), &rect, 1);
    win::UpdateWindow(Handle());
}

long FontSelectionDialog::Expose(const ExposeEvt& event)
{
    // The base class paints first, so that the sample text lies on top of what it draws.
    const long result = StandardDialog::Expose(event);
    PaintSample();
    return result;
}

void FontSelectionDialog::PaintSample()
{
    // controls_ is null until the end of the constructor, and its entry is null for a mixed or
    // empty selection; in these cases the sample area stays blank.
    FontEntry* entry = controls_ ? controls_->Entry() : nullptr;
    if (!entry || !owners_.pool || !isValid())
        return;
    // A variant acquired here must be given back with the same entry, use and flag, as the last
    // line does.
    const Font* font = owners_.pool->AcquireVariant(*entry, nullptr, kScreenUse, false);
    if (!font)
        return;
    win::RECT rect = SampleRect();
    const std::string text = LoadResText(kSampleTextId);
    const win::HDC dc = win::GetDC(Handle());
    const win::HGDIOBJ old = win::SelectObject(dc, font->Handle());
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_WINDOWTEXT));
    win::DrawText(dc, text.c_str(), -1, &rect,
                  win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER | win::DT_NOPREFIX);
    // The old font goes back into the device context before the context and the variant are
    // released, so that the font is no longer in use by then.
    win::SelectObject(dc, old);
    win::ReleaseDC(Handle(), dc);
    owners_.pool->ReleaseVariant(*entry, kScreenUse, false);
}
