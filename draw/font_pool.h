// The font pool: every font the program uses is an entry of one shared pool that mirrors the
// fonts the screen and the printer offer. Settings hold references (FontEntry pointers) to
// pooled entries; the places that keep them register them, so that after a printer change
// each is resolved again against the new lists before the old entries go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/font_face.h"
#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

class Window;

class FontPool {
public:
    FontPool() = default;
    FontPool(const FontPool&) = delete;
    FontPool& operator=(const FontPool&) = delete;
    ~FontPool();

    // ---- Lists ----
    // Enumerates the fonts of a device context into a new list kept as the screen or the
    // printer list (the old one goes; references into it must have been remapped). An empty
    // list is not kept. A screen list takes its device's resolution as the screen's. Answers
    // the list or null.
    FontFaceList* BuildFontFaceList(win::HDC dc, bool printer);
    // Starts the screen list with no face measured yet (taking dc's resolution as the
    // screen's): each face is measured when it is first asked for, and every other face only
    // when something needs the whole list, so that start-up measures the faces it shows. The
    // answers are those of a list built whole.
    void StartScreenFaceList(win::HDC dc);
    // Takes a list made elsewhere (a device's list as the caller built it).
    void SetFontFaceList(bool printer, std::unique_ptr<FontFaceList> list);
    // The whole list (a screen list started face by face is completed first).
    FontFaceList* GetFontFaceList(bool printer);
    // Whether there is a list, whole or started.
    bool HasFontFaceList(bool printer) const { return (printer ? printerList_ : screenList_) != nullptr; }
    void DeleteFontFaceList(bool printer);

    // ---- Devices ----
    void SetScreenResolution(int16_t resolution) { screenResolution_ = resolution; }
    int16_t ScreenResolution() const { return screenResolution_; }
    // The printer's device context (for measuring its fonts), its resolution and the print
    // scale in view units per printer unit.
    void SetPrinterDevice(win::HDC dc, int16_t resolution, double scale = 1.0);
    win::HDC PrinterDC() const { return printerDC_; }
    int16_t PrinterResolution() const { return printerResolution_; }
    double PrinterScale() const { return printerScale_; }
    // Another print scale: the printer fonts made at the old one are released, so that the
    // next measure makes them at the new size.
    void SetPrinterScale(double scale);
    // After the printer changed: starts the printer list on the new device (its faces measured
    // as they are asked for, the whole list when it is asked for whole, as the screen list
    // started face by face), resolves every registered reference again while the old entries
    // still exist, drops the printer fonts and only then deletes the old list. Answers whether
    // any reference changed.
    bool ChangePrinter(win::HDC dc, int16_t resolution, double scale = 1.0);
    // The same with a list made by the caller.
    bool ChangePrinterList(std::unique_ptr<FontFaceList> list, int16_t resolution, double scale = 1.0);

    // ---- Lookup ----
    FontEntry* FindEntryInFace(FontFaceList& list, size_t index, int16_t points, bool bold, bool italic,
                               bool exactRequested, bool& exact);
    // The printer's face first, else the screen's; without exact the first screen face stands
    // in for a face neither list has.
    FontEntry* LookupFont(const char* face, int16_t points, bool bold, bool italic, bool exactRequested, bool& exact);
    // The entry's equivalent in the current lists; changed when it is not the same one exactly.
    FontEntry* RemapFont(FontEntry* entry, bool& changed);
    bool GetDefaultFaceName(std::string& name);
    FontEntry* FindDefaultFaceFont(int16_t points, bool bold, bool italic);
    FontEntry* GetDefaultFont();

    // ---- References kept by settings ----
    void RegisterReference(FontEntry** slot);
    void UnregisterReference(FontEntry** slot);
    // Fonts kept by layers above this one (the reports' cells) are resolved again by the
    // function they give, called with the registered slots whenever the lists change; it
    // answers whether any font changed. The default keeps no fonts.
    using OtherFontsRemap = bool (*)();
    void SetOtherFontsRemap(OtherFontsRemap remap) { remapOthers_ = remap ? remap : &NoOtherFonts; }
    bool RemapAllFonts();

    // ---- Variants ----
    // The font of a use, made on first need with use count 0; then one more use, the window
    // (when given) draws with it, and the size of "M" is stored. Null when no font can be made.
    const Font* AcquireVariant(FontEntry& entry, Window* window, FontUse use, bool underline);
    void SelectVariant(FontEntry& entry, Window& window, FontUse use, bool underline);
    void ReleaseVariant(FontEntry& entry, FontUse use, bool underline);
    // A control's text in the entry's screen font (made on first use, one more use counted);
    // the control redraws when asked to. False when no font can be made.
    bool ApplyToControl(FontEntry& entry, Window& control, bool redraw);
    static void FreeVariantIfUnused(FontEntry& entry, FontUse use, bool underline);
    static void PurgeUnused(FontEntry& entry);
    static void ReleasePrinterVariants(FontEntry& entry);
    static void SetScalePercent(FontEntry& entry, int16_t percent);
    static Dimension GetVariantCharSize(const FontEntry& entry, FontUse use);
    // The device height a use's font of the entry gets.
    int16_t VariantHeight(const FontEntry& entry, FontUse use) const;

    // Pool-wide, the printer list first, then the screen list.
    void SetFontScalePercent(int16_t percent);
    void PurgeUnusedFonts();
    void ReleaseAllFonts();

private:
    template <typename F>
    void ForEachEntry(F f);

    // How a list made face by face stands: the device it measures on (the printer's), and
    // the names asked for that it has no face of.
    struct FacesAsAsked {
        bool partial = false;
        win::HDC device = 0;
        std::vector<std::string> missing;
    };
    FacesAsAsked& Making(bool printer) { return printer ? printerMaking_ : screenMaking_; }
    // The list's face of that name, measured now when the list is still made face by face;
    // false when the device has none.
    bool FindListFace(bool printer, const char* name, size_t& index);
    void CompleteList(bool printer);
    win::HDC AcquireListDevice(bool printer);
    void ReleaseListDevice(bool printer, win::HDC dc);
    bool ReplacePrinterList(std::unique_ptr<FontFaceList> list, FacesAsAsked making, int16_t resolution, double scale);

    std::unique_ptr<FontFaceList> screenList_;
    std::unique_ptr<FontFaceList> printerList_;
    FacesAsAsked screenMaking_;
    FacesAsAsked printerMaking_;
    std::string defaultFaceName_;
    FontEntry* defaultEntry_ = nullptr;
    int16_t screenResolution_ = 96;
    win::HDC printerDC_ = 0;
    int16_t printerResolution_ = 300;
    double printerScale_ = 1.0;
    std::vector<FontEntry**> references_;
    static bool NoOtherFonts() { return false; }
    OtherFontsRemap remapOthers_ = &NoOtherFonts;
};

// The application-wide pool, made by the main frame; null before and after.
void CreateFontPool();
void DestroyFontPool();
FontPool* TheFontPool();

// Points and device units of a window's device: the current printer's pages are measured at
// the page setup's dots per inch, every other window at the screen's resolution. The products
// are taken in 32 bits and the results kept within the font height range.
Point FontResolutionOf(const Window& window);
int16_t PointsToDevice(const Window& window, int16_t points);   // vertical resolution
int16_t PointsToDeviceX(const Window& window, int16_t points);  // horizontal resolution
int16_t DeviceToPoints(const Window& window, int16_t units);    // vertical resolution

// Builds a device's face list by enumerating its fonts; null when it has none.
std::unique_ptr<FontFaceList> EnumerateFontFaces(win::HDC dc, bool printer, int16_t screenResolution);
// One face of a device's list, as EnumerateFontFaces makes it; null when the device has no
// face of that name (or, on the screen, none with fonts at the screen's resolution).
std::unique_ptr<FontFace> EnumerateFontFace(win::HDC dc, const char* name, bool printer, int16_t screenResolution);
