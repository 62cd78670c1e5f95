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

// fontconfig keeps parts of its configuration unreachable for the life of the process; when
// the program runs under the leak checker those are not the program's leaks.
extern "C" const char* __lsan_default_suppressions();
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace win::gdi {

struct FontCache::LoadedFace {
    FT_Face ft = nullptr;
    cairo_font_face_t* plain = nullptr;
    cairo_font_face_t* bold = nullptr;  // with synthetic emboldening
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
    loaded->plain = cairo_ft_font_face_create_for_ft_face(face, 0);
    loaded->bold = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_ft_font_face_set_synthesize(loaded->bold, CAIRO_FT_SYNTHESIZE_BOLD);
    LoadedFace* raw = loaded.get();
    faces_[key] = std::move(loaded);
    return raw;
}

const RealizedFont* FontCache::Realize(const LOGFONT& font, int32_t pixelHeight, int32_t pixelWidth, int16_t dpiX,
                                       int16_t dpiY)
{
    char faceBuf[LF_FACESIZE + 1] = {};
    std::memcpy(faceBuf, font.lfFaceName, LF_FACESIZE);
    std::string windowsFace = faceBuf;
    if (windowsFace.empty()) {
        // No face named: the family bits choose.
        switch (font.lfPitchAndFamily & 0xF0) {
        case FF_ROMAN:
            windowsFace = "Times New Roman";
            break;
        case FF_MODERN:
            windowsFace = "Courier New";
            break;
        default:
            windowsFace = (font.lfPitchAndFamily & 3) == FIXED_PITCH ? "Courier New" : "Arial";
            break;
        }
    }
    const std::string family = MapFace(windowsFace);
    const bool wantBold = font.lfWeight >= FW_SEMIBOLD;
    const bool wantItalic = font.lfItalic != 0;

    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, wantBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, wantItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match)
        return nullptr;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    const std::string path = file ? reinterpret_cast<const char*>(file) : "";
    FcPatternDestroy(match);
    if (path.empty())
        return nullptr;

    const bool synthBold = wantBold && weight < FC_WEIGHT_DEMIBOLD;
    const bool synthItalic = wantItalic && slant == FC_SLANT_ROMAN;
    // The style fields the metrics report are part of the key as well.
    const std::string style = std::to_string(font.lfWeight) + (font.lfItalic ? "i" : "") +
                              (font.lfUnderline ? "u" : "") + (font.lfStrikeOut ? "s" : "");
    auto key = std::make_tuple(path + "|" + Lower(windowsFace) + "|" + style, index, pixelHeight, pixelWidth, synthBold,
                               synthItalic, dpiX, dpiY);
    if (auto it = realized_.find(key); it != realized_.end())
        return it->second.get();

    LoadedFace* face = Load(path, index);
    if (!face)
        return nullptr;
    FT_Face ft = face->ft;
    const int32_t upem = ft->units_per_EM ? ft->units_per_EM : 2048;
    int32_t winAscent = 0, winDescent = 0, avgWidth = 0, lineGap = 0, hheaAsc = 0, hheaDesc = 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
        avgWidth = os2->xAvgCharWidth;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA))) {
        lineGap = hhea->Line_Gap;
        hheaAsc = hhea->Ascender;
        hheaDesc = hhea->Descender;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = ft->ascender;
        winDescent = -ft->descender;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = upem * 4 / 5;
        winDescent = upem / 5;
    }

    // Em size in pixels: a negative height is the em, a positive one the whole cell.
    auto cellAt = [&](int32_t em) {
        return RoundDiv(int64_t(winAscent) * em, upem) + RoundDiv(int64_t(winDescent) * em, upem);
    };
    int32_t ppem = pixelHeight < 0 ? -pixelHeight : RoundDiv(int64_t(pixelHeight) * upem, winAscent + winDescent);
    ppem = std::clamp(ppem, 1, 16000);
    if (pixelHeight > 0) {
        // The largest em whose cell is no taller than the height asked for.
        while (ppem < 16000 && cellAt(ppem + 1) <= pixelHeight)
            ++ppem;
        while (ppem > 1 && cellAt(ppem) > pixelHeight)
            --ppem;
    }

    auto rf = std::make_unique<RealizedFont>();
    TEXTMETRIC& tm = rf->metrics;
    tm.tmAscent = int16_t(RoundDiv(int64_t(winAscent) * ppem, upem));
    tm.tmDescent = int16_t(RoundDiv(int64_t(winDescent) * ppem, upem));
    tm.tmHeight = int16_t(tm.tmAscent + tm.tmDescent);
    tm.tmInternalLeading = int16_t(std::max(0, tm.tmHeight - ppem));
    const int32_t extra = lineGap - ((winAscent + winDescent) - (hheaAsc - hheaDesc));
    tm.tmExternalLeading = int16_t(std::max(0, RoundDiv(int64_t(extra) * ppem, upem)));
    int32_t natAvg = RoundDiv(int64_t(avgWidth) * ppem, upem);
    double xScale = 1.0;
    if (pixelWidth > 0 && natAvg > 0)
        xScale = double(pixelWidth) / natAvg;

    // The average width the way the faces' Windows originals state it: lowercase letters and
    // the space weighted by their frequency in English text, from the unscaled advances.
    static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                     56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    int64_t weighted = 0;
    bool allLetters = true;
    for (int i = 0; i < 27 && allLetters; ++i) {
        const FT_UInt g = FT_Get_Char_Index(ft, i < 26 ? char32_t('a' + i) : char32_t(' '));
        FT_Fixed advance = 0;
        if (g == 0 || FT_Get_Advance(ft, g, FT_LOAD_NO_SCALE, &advance) != 0)
            allLetters = false;
        weighted += int64_t(advance) * kWeights[i];
    }
    if (allLetters) {
        natAvg = RoundDiv(weighted * ppem, int64_t(1000) * upem);
        if (pixelWidth > 0 && natAvg > 0)
            xScale = double(pixelWidth) / natAvg;
    }

    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, ppem * xScale, ppem);
    if (synthItalic) {
        cairo_matrix_t shear;
        cairo_matrix_init(&shear, 1, 0, -0.2, 1, 0, 0);
        cairo_matrix_multiply(&fm, &shear, &fm);
    }
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_NONE);
    rf->scaled = cairo_scaled_font_create(synthBold ? face->bold : face->plain, &fm, &ctm, opts);
    cairo_font_options_destroy(opts);
    if (cairo_scaled_font_status(rf->scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(rf->scaled);
        return nullptr;
    }

    int16_t maxWidth = 0;
    int64_t sumLower = 0;
    for (int c = 0; c < 256; ++c) {
        const char32_t u = Cp1252ToUnicode(uint8_t(c));
        uint32_t glyph = FT_Get_Char_Index(ft, u);
        if (c < 0x20)
            glyph = FT_Get_Char_Index(ft, ' ');
        rf->glyphs[size_t(c)] = glyph;
        // The design advance scaled and rounded, as GDI gives whole-pixel widths.
        FT_Fixed advance = 0;
        FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE, &advance);
        int16_t w = int16_t(std::lround(double(advance) * ppem * xScale / upem));
        if (synthBold)
            w = int16_t(w + (ppem >= 24 ? ppem / 24 : 0));
        rf->widths[size_t(c)] = w;
        if (c >= 0x20)
            maxWidth = std::max(maxWidth, w);
        if (c >= 'a' && c <= 'z')
            sumLower += w;
    }
    const bool mono = FT_IS_FIXED_WIDTH(ft);
    if (natAvg <= 0)
        natAvg = int32_t(sumLower / 26);
    tm.tmAveCharWidth = int16_t(std::lround(natAvg * xScale));
    tm.tmMaxCharWidth = maxWidth;
    tm.tmWeight = int16_t(font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight);
    tm.tmItalic = font.lfItalic ? 1 : 0;
    tm.tmUnderlined = font.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    const BYTE fam = FamilyOf(ft->family_name ? ft->family_name : "", mono);
    // In TEXTMETRIC the low bit means variable pitch.
    tm.tmPitchAndFamily = BYTE((fam & 0xF0) | (mono ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dpiX;
    tm.tmDigitizedAspectY = dpiY;

    rf->underlinePosition = int16_t(std::max(1, RoundDiv(-int64_t(ft->underline_position) * ppem, upem)));
    rf->underlineThickness = int16_t(std::max(1, RoundDiv(int64_t(ft->underline_thickness) * ppem, upem)));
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

std::vector<FaceInfo> FontCache::Faces()
{
    std::vector<FaceInfo> out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    std::vector<std::pair<std::string, bool>> families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* fam = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch || !fam)
            continue;
        int spacing = 0;
        FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
        std::string name = reinterpret_cast<const char*>(fam);
        if (name.size() >= size_t(LF_FACESIZE))
            continue;
        families.emplace_back(name, spacing == FC_MONO);
    }
    if (set)
        FcFontSetDestroy(set);
    std::sort(families.begin(), families.end());
    families.erase(
        std::unique(families.begin(), families.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        families.end());
    for (const Alias& a : kListed) {
        auto it = std::find_if(families.begin(), families.end(), [&](const auto& f) { return f.first == a.free; });
        if (it != families.end())
            out.push_back({a.windows, FamilyOf(a.free, it->second)});
    }
    for (const auto& [name, mono] : families)
        out.push_back({name, FamilyOf(name, mono)});
    return out;
}

}  // namespace win::gdi
