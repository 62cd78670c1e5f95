// What the layout editor's format dialogs share: the library they mark changed, their place
// over the header/footer layout they were opened from, the largest row height and cell width
// of the page, lengths shown and read in inches or centimetres, and the font, underline,
// border and justification controls of a whole row or block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draw/font_controls.h"
#include "draw/font_pool.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class DialogWindow;
class ReportItem;

// Editor kind 1 (report body) marks the report library changed, 2 and 3 the header/footer
// library.
void MarkEditedLibraryChanged(int16_t editorKind);
// For editor kinds 2 and 3 the dialog is centred over the reference window on the screen;
// without a reference it stays where it is.
void PlaceOverReference(::Window& dialog, int16_t editorKind, const ::Window* reference);

// In twentieths of an inch, from the largest row height and cell width the layout editor of
// the kind allows: half of that height, and that width.
int16_t MaxRowHeight20(int16_t editorKind);
int16_t MaxCellWidth20(int16_t editorKind);
inline constexpr int16_t kLeastLength20 = 2;

// A length in twentieths of an inch as inches, or centimetres when measures are metric, with
// two decimals; and a typed length read back (what is not a number reads as 0), rounded.
std::string LengthText(int16_t twentieths);
int32_t LengthFromText(const std::string& text);
// "Cm" or "Inch".
std::string LengthUnitText();

// The state a toggled property takes: off when all cells had it, else on.
inline uint8_t ToggledProperty(int16_t state) { return state == 1 ? 0 : 1; }

// The font, underline, border and justification controls of the Row Format and Block Format
// dialogs, bound to one row or block. Property clicks act on the item at once; the font
// reaches it on Accept only.
class ItemFormatControls {
public:
    struct Ids {
        uint16_t face, size, bold, italic, underline, top, left, bottom, right, printerFonts;
        uint16_t justifyLeft, justifyCenter, justifyRight;
    };
    using ApplyProperty = void (*)(ReportItem& item, int16_t kind, uint8_t value);

    ItemFormatControls(DialogWindow& dialog, const Ids& ids, ReportItem& item, ApplyProperty apply);

    // Whether the id was one of these controls' (then it has been handled).
    bool ButtonClick(uint16_t id);
    bool ListBoxSel(uint16_t id);
    // The chooser's font given to the item when the user changed it.
    void Accept();
    void ShowJustification();

    // A Row or Block Format dialog's button: OK gives the font and ends the dialog, Cancel
    // ends it, its Help button shows the dialog's topic, any other goes to these controls.
    void DialogButton(DialogWindow& dialog, uint16_t id, uint16_t helpButton, uint16_t helpTopic);

    FontControls& Font() { return *fonts_; }
    ComboBox& FaceBox() { return face_; }

private:
    void ShowStates();
    void Toggle(int16_t kind, int16_t state);

    Ids ids_;
    ReportItem& item_;
    ApplyProperty apply_;
    ComboBox face_, size_;
    CheckBox bold_, italic_, underline_, top_, left_, bottom_, right_, printerFonts_;
    RadioButton justifyLeft_, justifyCenter_, justifyRight_;
    std::unique_ptr<FontPool> ownPool_;
    std::unique_ptr<FontControls> fonts_;
};
