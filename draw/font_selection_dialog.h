// The Font Selection dialog: the font of each of the 21 places where the views print text,
// chosen for one or several places at once. The places are listed with their present fonts;
// the face, size and style controls (FontControls) show the font of the selected places and
// give every selected place the font made in them. OK stores the changed fonts in their owners
// and tells the views.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "draw/standard_dialog.h"
#include "draw/font_pool.h"
#include "draw/font_controls.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class FontEntry;
class SettingsFonts;
struct GanttPreferences;
struct TimeAxisSettings;

inline constexpr uint16_t kFontSelectionDialogId = 6090;
namespace font_selection_controls {
constexpr uint16_t Uses = 6091;
constexpr uint16_t Face = 6092;
constexpr uint16_t Size = 6093;
constexpr uint16_t Bold = 6094;
constexpr uint16_t Italic = 6095;
constexpr uint16_t PrinterFonts = 6096;
constexpr uint16_t Sample = 6097;
constexpr uint16_t Help = 8;
}  // namespace font_selection_controls

inline constexpr int16_t kFontUseCount = 21;
// The places, in list order.
enum FontUseIndex : int16_t {
    kGanttSortedFont = 0,  // 1 to 10: the Gantt chart's outline levels
    kNetworkDiagramFont = 11,
    kOutlineTreeFont = 12,
    kLegendFont = 13,
    kFullPageLegendFont = 14,
    kGraphFont = 15,
    kSpreadsheetHeaderFont = 16,
    kSpreadsheetDataFont = 17,
    kTimeAxisFont = 18,
    kMixedDistributionFont = 19,
    kCompleteDistributionFont = 20,
};

// Where the 21 fonts live. The node fonts are the slots of the network and outline-tree node
// formats; an empty slot gets the 8-point default-face font on first use. Every slot the
// dialog reads or fills is known to the pool from then on (a printer change resolves it
// again), so its owner unregisters it before it goes, as the Gantt fonts' owner does.
struct FontSelectionOwners {
    FontPool* pool = nullptr;
    SettingsFonts* settings = nullptr;
    GanttPreferences* gantt = nullptr;
    TimeAxisSettings* timeAxis = nullptr;
    FontEntry** networkNodeFont = nullptr;
    FontEntry** outlineTreeNodeFont = nullptr;
};

// The owners of the run: the application-wide pool, Gantt preferences and time-axis settings,
// with the general settings' fonts and the two node-format slots the caller holds.
FontSelectionOwners RunFontOwners(SettingsFonts& settings, FontEntry** networkNodeFont,
                                  FontEntry** outlineTreeNodeFont);

// The caption, owner font and change code of a place.
std::string FontUseCaption(int16_t use);
int16_t FontUseChangeCode(int16_t use);
FontEntry* ReadFontUse(const FontSelectionOwners& owners, int16_t use);
void StoreFontUse(const FontSelectionOwners& owners, int16_t use, FontEntry* entry);
// A row of the places list: caption cut to 21 characters, face name cut to 19, point size,
// separated by tabs.
std::string FontUseRowText(int16_t use, const FontEntry* entry);

class FontSelectionDialog : public StandardDialog {
public:
    FontSelectionDialog(::Window* parent, ChangeNode* parentNode, const FontSelectionOwners& owners);
    ~FontSelectionDialog() override;

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    long Expose(const ExposeEvt& event) override;

    TabularListBox& UsesList() { return uses_; }
    ComboBox& FaceBox() { return face_; }
    ComboBox& SizeBox() { return size_; }
    CheckBox& BoldCheck() { return bold_; }
    CheckBox& ItalicCheck() { return italic_; }
    CheckBox& PrinterFontsCheck() { return printerFonts_; }
    FontControls& Controls() { return *controls_; }
    FontEntry* UseFont(int16_t use) const { return fonts_[size_t(use)].entry; }
    bool UseChanged(int16_t use) const { return fonts_[size_t(use)].changed != 0; }
    // Whether a place's row is selected; selects or deselects it as the user would (the
    // controls follow).
    bool IsUseSelected(int16_t use) const;
    void SelectUse(int16_t use, bool selected);
    // The rectangle of the sample, in the dialog's client area (top-down).
    win::RECT SampleRect() const;

private:
    struct UseFontState {
        FontEntry* entry = nullptr;
        uint8_t changed = 0;
    };
    void UsesSelectionChanged();
    void ApplyChange();
    void RepaintSample();
    void PaintSample();
    void Accept();

    FontSelectionOwners owners_;
    TabularListBox uses_;
    ComboBox face_;
    ComboBox size_;
    CheckBox bold_;
    CheckBox italic_;
    CheckBox printerFonts_;
    FixedText sample_;
    std::array<UseFontState, kFontUseCount> fonts_{};
    std::unique_ptr<FontPool> ownPool_;
    std::unique_ptr<FontControls> controls_;
};
