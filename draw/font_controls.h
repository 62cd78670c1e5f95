// FontControls: the face and size boxes, the Bold, Italic and "Printer Fonts" checks of a font
// dialog, run together. The controls show one pooled font (or none); every change the user
// makes in them builds the entry that the controls now stand for and sets the changed flag.
#pragma once

#include <cstdint>

class CheckBox;
class ComboBox;
class FontEntry;
class FontFaceList;
class FontPool;

class FontControls {
public:
    FontControls(FontPool& pool, FontEntry* entry, ComboBox& faceBox, ComboBox& sizeBox, CheckBox& boldCheck,
                 CheckBox& italicCheck, CheckBox& printerFontsCheck);

    FontEntry* Entry() const { return entry_; }
    bool Changed() const { return changed_ != 0; }
    void ClearChanged() { changed_ = 0; }
    // Shows another font (or none) and fills the controls again.
    void SetEntry(FontEntry* entry);

    void Fill();
    void ShowStyles();
    void EnableControls();
    void FaceChanged();
    void SizeChanged();
    void StyleChanged();
    void DeviceChanged();
    void Update();
    void BuildEntry();

    // The check and enabled states of Bold and Italic for a face's style mask (1 regular,
    // 2 italic, 4 bold, 8 bold italic).
    struct StyleStates {
        bool boldChecked, boldEnabled, italicChecked, italicEnabled;
    };
    static StyleStates StylesForMask(uint8_t mask);

private:
    // The list the "Printer Fonts" check chooses; when that device has no fonts, the other
    // device's list, with the check put right.
    FontFaceList* ChosenList();
    void FillFaces(const FontFaceList* list, const FontEntry* entry);
    void FillSizes(const FontFaceList* list, const FontEntry* entry);
    void SelectNearestSize(int16_t points);
    int16_t SizeBoxPoints() const;

    FontPool& pool_;
    ComboBox& faceBox_;
    ComboBox& sizeBox_;
    CheckBox& boldCheck_;
    CheckBox& italicCheck_;
    CheckBox& printerFontsCheck_;
    FontEntry* entry_;
    uint8_t changed_ = 0;
};
