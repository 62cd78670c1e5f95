#include "platform/gdi/font_cache.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include "platform/gdi/text_encoding.h"

// fontconfig, and the ODBC drivers the driver manager loads, keep parts of their state
// unreachable for the life of the process; when the program runs under the leak checker those
// are not the program's leaks.
extern "C" const char* __lsan_default_suppressions();
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libsqlite3odbc\nleak:psqlodbc\n";
}

namespace win::gdi {

struct FontCache::LoadedFace {
    FT_Face ft = nullptr;
    cairo_font_face_t* plain = nullptr;
    cairo_font_face_t* bold = nullptr;  // with synthetic emboldening
    // The face's design, in font units: what its metrics at any size are worked out from.
    int32_t upem = 2048;
    int32_t winAscent = 0, winDescent = 0, lineGap = 0, hheaAscent = 0, hheaDescent = 0;
    int32_t os2AverageWidth = 0;
    int64_t weightedWidths = -1;  // lowercase letters and the space weighted by frequency; -1 when one is missing
    int32_t widestAdvance = 0;    // of the characters from the space up
    bool mono = false;
    void ReadDesign();
    ~LoadedFace()
    {
        if (bold)
            cairo_font_face_destroy(bold);
        if (plain)
            cairo_font_face_destroy(plain);
    }
};

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(uint8_t(c)));
    return s;
}

struct Alias {
    const char* windows;
    const char* free;
};

constexpr Alias kAliases[] = {
    {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"}, {"helv", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"}, {"system", "Liberation Sans"},    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},        {"tms rmn", "Liberation Serif"},  {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},   {"", "Liberation Sans"},
};

// Faces listed under their Windows names, when the free face is there.
constexpr Alias kListed[] = {
    {"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}, {"Times New Roman", "Liberation Serif"}};

int32_t RoundDiv(int64_t num, int64_t den)
{
    if (den == 0)
        return 0;
    const bool neg = (num < 0) != (den < 0);
    num = num < 0 ? -num : num;
    den = den < 0 ? -den : den;
    const int64_t q = (2 * num + den) / (2 * den);
    return int32_t(neg ? -q : q);
}

BYTE FamilyOf(const std::string& family, bool mono)
{
    if (mono)
        return FF_MODERN | FIXED_PITCH;
    const std::string l = Lower(family);
    if (l.find("serif") != std::string::npos && l.find("sans") == std::string::npos)
        return FF_ROMAN | VARIABLE_PITCH;
    return FF_SWISS | VARIABLE_PITCH;
}

}  // namespace

FontCache& FontCache::Instance()
{
    // Kept to the end of the process, like the object table that refers to its fonts.
    static FontCache* cache = new FontCache;
    return *cache;
}

FontCache::FontCache()
{
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    library_ = lib;
}

FontCache::~FontCache()
{
    for (auto& [key, font] : realized_)
        if (font->scaled)
            cairo_scaled_font_destroy(font->scaled);
    realized_.clear();
    faces_.clear();  // FreeType faces stay with the library, which lives as long as the process
}

std::string FontCache::MapFace(const std::string& windowsFace)
{
    const std::string l = Lower(windowsFace);
    for (const Alias& a : kAliases)
        if (l == a.windows)
            return a.free;
    return windowsFace;
}

FontCache::LoadedFace* FontCache::Load(const std::string& file, int index)
{
    auto key = std::make_pair(file, index);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return it->second.get();
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), index, &face) != 0)
        return nullptr;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    auto loaded = std::make_unique<LoadedFace>();
    loaded->ft = face;
    loaded->ReadDesign();
    loaded->plain = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo hands back the face it already made for the same FreeType face and load flags, and
    // emboldening is set on the face itself: the bold one needs flags of its own, or every
    // font of the face would come out emboldened. Outline faces have no bitmaps to skip.
    loaded->bold = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_BITMAP);
    cairo_ft_font_face_set_synthesize(loaded->bold, CAIRO_FT_SYNTHESIZE_BOLD);
    LoadedFace* raw = loaded.get();
    faces_[key] = std::move(loaded);
    return raw;
}

void FontCache::LoadedFace::ReadDesign()
{
    upem = ft->units_per_EM ? ft->units_per_EM : 2048;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
        os2AverageWidth = os2->xAvgCharWidth;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA))) {
        lineGap = hhea->Line_Gap;
        hheaAscent = hhea->Ascender;
        hheaDescent = hhea->Descender;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = ft->ascender;
        winDescent = -ft->descender;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = upem * 4 / 5;
        winDescent = upem / 5;
    }
    // The average width the way the faces' Windows originals state it: lowercase letters and
    // the space weighted by their frequency in English text, from the unscaled advances.
    static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                     56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    int64_t weighted = 0;
    for (int i = 0; i < 27 && weighted >= 0; ++i) {
        const FT_UInt g = FT_Get_Char_Index(ft, i < 26 ? char32_t('a' + i) : char32_t(' '));
        FT_Fixed advance = 0;
        if (g == 0 || FT_Get_Advance(ft, g, FT_LOAD_NO_SCALE, &advance) != 0)
            weighted = -1;
        else
            weighted += int64_t(advance) * kWeights[i];
    }
    weightedWidths = weighted;
    for (int c = 0x20; c < 256; ++c) {
        FT_Fixed advance = 0;
        FT_Get_Advance(ft, FT_Get_Char_Index(ft, Cp1252ToUnicode(uint8_t(c))), FT_LOAD_NO_SCALE, &advance);
        widestAdvance = std::max(widestAdvance, int32_t(advance));
    }
    mono = FT_IS_FIXED_WIDTH(ft);
}

namespace {

// The face a LOGFONT names; with no name, the family bits choose.
std::string WindowsFaceOf(const LOGFONT& font)
{
    char faceBuf[LF_FACESIZE + 1] = {};
    std::memcpy(faceBuf, font.lfFaceName, LF_FACESIZE);
    std::string windowsFace = faceBuf;
    if (!windowsFace.empty())
        return windowsFace;
    switch (font.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return "Times New Roman";
    case FF_MODERN:
        return "Courier New";
    default:
        return (font.lfPitchAndFamily & 3) == FIXED_PITCH ? "Courier New" : "Arial";
    }
}

}  // namespace

const FontCache::Match* FontCache::MatchFace(const std::string& family, bool bold, bool italic)
{
    const std::string key = Lower(family) + (bold ? "|b" : "|") + (italic ? "i" : "");
    if (auto it = matches_.find(key); it != matches_.end())
        return it->second.path.empty() ? nullptr : &it->second;
    Match& m = matches_[key];
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match)
        return nullptr;
    FcChar8* file = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &m.index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &m.weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &m.slant);
    m.path = file ? reinterpret_cast<const char*>(file) : "";
    FcPatternDestroy(match);
    return m.path.empty() ? nullptr : &m;
}

namespace {

// The cell of an em: the em and the face's internal leading scaled to it. The cell grows by at
// least a pixel with each pixel of em, so a cell height names exactly one em and a font made
// with the height an enumeration reported gets the em it was reported at.
int32_t CellAt(int32_t em, int32_t winAscent, int32_t winDescent, int32_t upem)
{
    return em + std::max(0, RoundDiv(int64_t(winAscent + winDescent - upem) * em, upem));
}

// The largest em, in pixels, a face is made at, across as well as down.
constexpr int32_t kMaxEm = 16000;

// The em in pixels for a LOGFONT height: a negative height is the em, a positive one the
// whole cell, which gets the largest em whose cell is no taller.
int32_t EmFor(int32_t pixelHeight, int32_t winAscent, int32_t winDescent, int32_t upem)
{
    auto cellAt = [&](int32_t em) { return CellAt(em, winAscent, winDescent, upem); };
    int32_t ppem = pixelHeight < 0 ? -pixelHeight : RoundDiv(int64_t(pixelHeight) * upem, winAscent + winDescent);
    ppem = std::clamp(ppem, 1, kMaxEm);
    if (pixelHeight > 0) {
        while (ppem < kMaxEm && cellAt(ppem + 1) <= pixelHeight)
            ++ppem;
        while (ppem > 1 && cellAt(ppem) > pixelHeight)
            --ppem;
    }
    return ppem;
}

}  // namespace

void FontCache::DesignMetrics(const LoadedFace& face, const LOGFONT& font, int32_t ppem, int32_t pixelWidth,
                              int16_t dpiX, int16_t dpiY, TEXTMETRIC& tm, double& xScale)
{
    const int32_t upem = face.upem;
    tm.tmHeight = int16_t(CellAt(ppem, face.winAscent, face.winDescent, upem));
    tm.tmAscent = int16_t(std::min<int32_t>(tm.tmHeight, RoundDiv(int64_t(face.winAscent) * ppem, upem)));
    tm.tmDescent = int16_t(tm.tmHeight - tm.tmAscent);
    tm.tmInternalLeading = int16_t(tm.tmHeight - ppem);
    const int32_t extra = face.lineGap - ((face.winAscent + face.winDescent) - (face.hheaAscent - face.hheaDescent));
    tm.tmExternalLeading = int16_t(std::max(0, RoundDiv(int64_t(extra) * ppem, upem)));
    int32_t natAvg = face.weightedWidths >= 0 ? RoundDiv(face.weightedWidths * ppem, int64_t(1000) * upem)
                                              : RoundDiv(int64_t(face.os2AverageWidth) * ppem, upem);
    xScale = pixelWidth > 0 && natAvg > 0 ? double(pixelWidth) / natAvg : 1.0;
    // The em is as wide as it is high at most kMaxEm pixels: FreeType sets no wider size, and
    // the face would not be made at all.
    xScale = std::min(xScale, double(kMaxEm) / ppem);
    tm.tmAveCharWidth = int16_t(std::lround(natAvg * xScale));
    tm.tmMaxCharWidth = int16_t(std::lround(double(face.widestAdvance) * ppem * xScale / upem));
    tm.tmWeight = int16_t(font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight);
    tm.tmItalic = font.lfItalic ? 1 : 0;
    tm.tmUnderlined = font.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    const BYTE fam = FamilyOf(face.ft->family_name ? face.ft->family_name : "", face.mono);
    // In TEXTMETRIC the low bit means variable pitch.
    tm.tmPitchAndFamily = BYTE((fam & 0xF0) | (face.mono ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dpiX;
    tm.tmDigitizedAspectY = dpiY;
}

bool FontCache::Metrics(const LOGFONT& font, int32_t pixelHeight, int16_t dpiX, int16_t dpiY, TEXTMETRIC& metrics)
{
    const Match* m = MatchFace(MapFace(WindowsFaceOf(font)), font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0);
    LoadedFace* face = m ? Load(m->path, m->index) : nullptr;
    if (!face)
        return false;
    double xScale = 1.0;
    DesignMetrics(*face, font, EmFor(pixelHeight, face->winAscent, face->winDescent, face->upem), 0, dpiX, dpiY,
                  metrics, xScale);
    return true;
}

FontCache::MetricsSource FontCache::MetricsOf(const LOGFONT& font)
{
    MetricsSource source;
    const Match* m = MatchFace(MapFace(WindowsFaceOf(font)), font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0);
    source.face_ = m ? Load(m->path, m->index) : nullptr;
    source.font_ = font;
    return source;
}

void FontCache::MetricsSource::At(int32_t pixelHeight, int16_t dpiX, int16_t dpiY, TEXTMETRIC& metrics) const
{
    double xScale = 1.0;
    DesignMetrics(*face_, font_, EmFor(pixelHeight, face_->winAscent, face_->winDescent, face_->upem), 0, dpiX, dpiY,
                  metrics, xScale);
}

const RealizedFont* FontCache::Realize(const LOGFONT& font, int32_t pixelHeight, int32_t pixelWidth, int16_t dpiX,
                                       int16_t dpiY)
{
    const std::string windowsFace = WindowsFaceOf(font);
    const bool wantBold = font.lfWeight >= FW_SEMIBOLD;
    const bool wantItalic = font.lfItalic != 0;
    const Match* m = MatchFace(MapFace(windowsFace), wantBold, wantItalic);
    if (!m)
        return nullptr;
    const std::string path = m->path;
    const int index = m->index;
    LoadedFace* face = Load(path, index);
    if (!face)
        return nullptr;
    const int32_t ppem = EmFor(pixelHeight, face->winAscent, face->winDescent, face->upem);
    // A face without a bold is emboldened; so is a bold one below 13 pixels to the em, where
    // the hinted stems would come out as thin as the regular's: small bold text keeps the
    // two-pixel stems of the display's bold fonts.
    const bool synthBold = wantBold && (m->weight < FC_WEIGHT_DEMIBOLD || ppem < 13);
    const bool synthItalic = wantItalic && m->slant == FC_SLANT_ROMAN;
    // The style fields the metrics report are part of the key as well.
    const std::string style = std::to_string(font.lfWeight) + (font.lfItalic ? "i" : "") +
                              (font.lfUnderline ? "u" : "") + (font.lfStrikeOut ? "s" : "");
    auto key = std::make_tuple(path + "|" + Lower(windowsFace) + "|" + style, index, pixelHeight, pixelWidth, synthBold,
                               synthItalic, dpiX, dpiY);
    if (auto it = realized_.find(key); it != realized_.end())
        return it->second.get();

    FT_Face ft = face->ft;
    auto rf = std::make_unique<RealizedFont>();
    TEXTMETRIC& tm = rf->metrics;
    double xScale = 1.0;
    DesignMetrics(*face, font, ppem, pixelWidth, dpiX, dpiY, tm, xScale);

    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, ppem * xScale, ppem);
    if (synthItalic) {
        cairo_matrix_t shear;
        cairo_matrix_init(&shear, 1, 0, -0.2, 1, 0, 0);
        cairo_matrix_multiply(&fm, &shear, &fm);
    }
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* opts = cairo_font_options_create();
    // Grid-fitted outlines, drawn without smoothing as the display's fonts were.
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_NONE);
    rf->scaled = cairo_scaled_font_create(synthBold ? face->bold : face->plain, &fm, &ctm, opts);
    cairo_font_options_destroy(opts);
    if (cairo_scaled_font_status(rf->scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(rf->scaled);
        return nullptr;
    }

    int16_t maxWidth = 0;
    for (int c = 0; c < 256; ++c) {
        const char32_t u = Cp1252ToUnicode(uint8_t(c));
        uint32_t glyph = FT_Get_Char_Index(ft, u);
        if (c < 0x20)
            glyph = FT_Get_Char_Index(ft, ' ');
        rf->glyphs[size_t(c)] = glyph;
        // The hinted advance in whole pixels, as GDI gives it: the glyphs are drawn grid-fitted
        // at their pixel origins, so each word keeps the spacing its face was hinted for.
        cairo_glyph_t one{glyph, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(rf->scaled, &one, 1, &extents);
        // Emboldened glyphs are wider by the stroke they gained, as simulated bold was.
        const int16_t w = int16_t(std::lround(extents.x_advance) + (synthBold ? std::max(1, ppem / 24) : 0));
        rf->widths[size_t(c)] = w;
        if (c >= 0x20)
            maxWidth = std::max(maxWidth, w);
    }
    tm.tmMaxCharWidth = maxWidth;

    rf->underlinePosition = int16_t(std::max(1, RoundDiv(-int64_t(ft->underline_position) * ppem, face->upem)));
    rf->underlineThickness = int16_t(std::max(1, RoundDiv(int64_t(ft->underline_thickness) * ppem, face->upem)));
    rf->strikeoutPosition = int16_t(std::max(1, tm.tmAscent / 3));

    // Report the face as the program named it when it maps to the face found.
    std::string reported = windowsFace;
    if (Lower(MapFace(windowsFace)) == Lower(windowsFace) && ft->family_name)
        reported = ft->family_name;
    rf->face = reported.substr(0, LF_FACESIZE - 1);

    RealizedFont* raw = rf.get();
    realized_[key] = std::move(rf);
    return raw;
}

namespace {

// What fontconfig lists for a family of faces: the four styles, each as the bit of FontStyle;
// faces of another width (condensed, expanded) and of light or heavy weights are not styles of it.
uint8_t StyleBit(FcPattern* font)
{
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    FcPatternGetInteger(font, FC_WIDTH, 0, &width);
    if (width != FC_WIDTH_NORMAL)
        return 0;
    const bool italic = slant != FC_SLANT_ROMAN;
    if (weight >= FC_WEIGHT_BOOK && weight <= FC_WEIGHT_MEDIUM)
        return italic ? FontStyle::kItalic : FontStyle::kRegular;
    if (weight >= FC_WEIGHT_DEMIBOLD && weight <= FC_WEIGHT_EXTRABOLD)
        return italic ? FontStyle::kBoldItalic : FontStyle::kBold;
    return 0;
}

}  // namespace

std::vector<FaceInfo> FontCache::Faces()
{
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    // Each family once, under its first name, with the styles its faces have.
    std::map<std::string, FaceInfo> families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* fam = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch || !fam)
            continue;
        std::string name = reinterpret_cast<const char*>(fam);
        if (name.size() >= size_t(LF_FACESIZE))
            continue;
        int spacing = 0;
        FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
        FaceInfo& info = families[name];
        info.name = name;
        info.pitchAndFamily = FamilyOf(name, spacing == FC_MONO);
        info.styles = uint8_t(info.styles | StyleBit(set->fonts[i]));
    }
    if (set)
        FcFontSetDestroy(set);
    // The faces the program knows by their Windows names are listed under those names alone.
    std::vector<FaceInfo> out;
    for (const Alias& a : kListed) {
        auto it = families.find(a.free);
        if (it == families.end())
            continue;
        FaceInfo info = it->second;
        info.name = a.windows;
        families.erase(it);
        out.push_back(info);
    }
    for (auto& [name, info] : families)
        if (info.styles != 0)
            out.push_back(info);
    return out;
}

}  // namespace win::gdi
