// Constants and plain structures of the graphics device interface: object styles, DC modes,
// raster operations, device capabilities, and the logical object descriptions the program fills.
#pragma once

#include <cstdint>

#include "platform/kernel/win_types.h"

namespace win {

// Pen styles.
constexpr int16_t PS_SOLID = 0;
constexpr int16_t PS_DASH = 1;
constexpr int16_t PS_DOT = 2;
constexpr int16_t PS_DASHDOT = 3;
constexpr int16_t PS_DASHDOTDOT = 4;
constexpr int16_t PS_NULL = 5;
constexpr int16_t PS_INSIDEFRAME = 6;

// Brush styles and hatches.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// Another name for the same value, so code needs to test just one of them.
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;

constexpr int16_t HS_HORIZONTAL = 0;
constexpr int16_t HS_VERTICAL = 1;
constexpr int16_t HS_FDIAGONAL = 2;
constexpr int16_t HS_BDIAGONAL = 3;
constexpr int16_t HS_CROSS = 4;
constexpr int16_t HS_DIAGCROSS = 5;

// Stock objects.
constexpr int16_t WHITE_BRUSH = 0;
constexpr int16_t LTGRAY_BRUSH = 1;
constexpr int16_t GRAY_BRUSH = 2;
constexpr int16_t DKGRAY_BRUSH = 3;
constexpr int16_t BLACK_BRUSH = 4;
constexpr int16_t NULL_BRUSH = 5;
// The same stock object as NULL_BRUSH under a second name.
constexpr int16_t HOLLOW_BRUSH = NULL_BRUSH;
constexpr int16_t WHITE_PEN = 6;
constexpr int16_t BLACK_PEN = 7;
constexpr int16_t NULL_PEN = 8;
constexpr int16_t OEM_FIXED_FONT = 10;
constexpr int16_t ANSI_FIXED_FONT = 11;
constexpr int16_t ANSI_VAR_FONT = 12;
constexpr int16_t SYSTEM_FONT = 13;
constexpr int16_t DEVICE_DEFAULT_FONT = 14;
constexpr int16_t DEFAULT_PALETTE = 15;
constexpr int16_t SYSTEM_FIXED_FONT = 16;

// Object types (GetObjectType).
constexpr int16_t OBJ_PEN = 1;
constexpr int16_t OBJ_BRUSH = 2;
constexpr int16_t OBJ_DC = 3;
constexpr int16_t OBJ_METADC = 4;
constexpr int16_t OBJ_PAL = 5;
constexpr int16_t OBJ_FONT = 6;
constexpr int16_t OBJ_BITMAP = 7;
constexpr int16_t OBJ_REGION = 8;
constexpr int16_t OBJ_METAFILE = 9;
constexpr int16_t OBJ_MEMDC = 10;

// Background modes.
constexpr int16_t TRANSPARENT = 1;
constexpr int16_t OPAQUE = 2;

// Binary raster operations.
constexpr int16_t R2_BLACK = 1;
// A code minus one is a truth table over pen and destination, with bit number 2 * pen +
// destination. R2_COPYPEN is 13 - 1 = 1100 binary, set where the pen is 1; R2_XORPEN is 7 - 1 =
// 0110, set where the two differ.
constexpr int16_t R2_NOTMERGEPEN = 2;
constexpr int16_t R2_MASKNOTPEN = 3;
constexpr int16_t R2_NOTCOPYPEN = 4;
constexpr int16_t R2_MASKPENNOT = 5;
constexpr int16_t R2_NOT = 6;
constexpr int16_t R2_XORPEN = 7;
constexpr int16_t R2_NOTMASKPEN = 8;
constexpr int16_t R2_MASKPEN = 9;
constexpr int16_t R2_NOTXORPEN = 10;
constexpr int16_t R2_NOP = 11;
constexpr int16_t R2_MERGENOTPEN = 12;
constexpr int16_t R2_COPYPEN = 13;
constexpr int16_t R2_MERGEPENNOT = 14;
constexpr int16_t R2_MERGEPEN = 15;
constexpr int16_t R2_WHITE = 16;

// Ternary raster operations (the truth table is bits 16-23: pattern, source, destination).
constexpr DWORD SRCCOPY = 0x00CC0020;
// In the table byte, the bit number is 4 * pattern + 2 * source + destination. SRCCOPY has 0xCC,
// 11001100 binary, set where the source is 1; SRCPAINT has 0xEE, set where source or destination
// is.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// 0xF0 is set in the upper four bits, where the pattern is 1, so source and destination have no
// effect.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Polygon fill and stretch modes.
constexpr int16_t ALTERNATE = 1;
constexpr int16_t WINDING = 2;
// Stretch modes start again at 1, so these values overlap with the fill modes above and the two
// sets must not be mixed.
constexpr int16_t BLACKONWHITE = 1;
constexpr int16_t WHITEONBLACK = 2;
constexpr int16_t COLORONCOLOR = 3;

// Text alignment.
constexpr UINT TA_NOUPDATECP = 0;
// Alignment has three independent fields: this bit, the horizontal one in bits 1-2 and the
// vertical one in bits 3-4. They combine with |: TA_UPDATECP, TA_RIGHT and TA_BASELINE give 1 + 2
// + 24 = 27.
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// Includes the bit of TA_RIGHT, so mask with TA_CENTER and compare the result rather than testing
// single bits. TA_BASELINE and TA_BOTTOM are related in the same way.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
constexpr UINT ETO_GRAYED = 1;
constexpr UINT ETO_OPAQUE = 2;
constexpr UINT ETO_CLIPPED = 4;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
// Zero, like DT_TOP: these are what applies when no other placement is given, and they cannot be
// tested with &.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
// DrawText looks at DT_CENTER first, so that wins if both are set.
constexpr UINT DT_RIGHT = 0x0002;
// This and DT_BOTTOM take effect in DrawText together with DT_SINGLELINE.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
// Overrides DT_WORDBREAK in DrawText: the text stays on one line whatever its width.
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Mapping modes.
constexpr int16_t MM_TEXT = 1;
constexpr int16_t MM_LOMETRIC = 2;
constexpr int16_t MM_HIMETRIC = 3;
constexpr int16_t MM_LOENGLISH = 4;
constexpr int16_t MM_HIENGLISH = 5;
// A twip is 1/1440 inch, so 1440 units cover 96 pixels at 96 dpi.
constexpr int16_t MM_TWIPS = 6;
constexpr int16_t MM_ISOTROPIC = 7;
constexpr int16_t MM_ANISOTROPIC = 8;

// Region results and combine modes.
constexpr int16_t ERROR = 0;
// An empty region is a nonzero result, so a test for failure must compare with ERROR and not take
// "nothing left" for an error.
constexpr int16_t NULLREGION = 1;
constexpr int16_t SIMPLEREGION = 2;
constexpr int16_t COMPLEXREGION = 3;
// Combine modes are a separate set that reuses the values of the results above.
constexpr int16_t RGN_AND = 1;
constexpr int16_t RGN_OR = 2;
constexpr int16_t RGN_XOR = 3;
constexpr int16_t RGN_DIFF = 4;
constexpr int16_t RGN_COPY = 5;

// Device capabilities.
constexpr int16_t DRIVERVERSION = 0;
constexpr int16_t TECHNOLOGY = 2;
constexpr int16_t HORZSIZE = 4;
constexpr int16_t VERTSIZE = 6;
constexpr int16_t HORZRES = 8;
constexpr int16_t VERTRES = 10;
constexpr int16_t BITSPIXEL = 12;
constexpr int16_t PLANES = 14;
constexpr int16_t NUMBRUSHES = 16;
constexpr int16_t NUMPENS = 18;
constexpr int16_t NUMMARKERS = 20;
constexpr int16_t NUMFONTS = 22;
constexpr int16_t NUMCOLORS = 24;
constexpr int16_t PDEVICESIZE = 26;
constexpr int16_t CURVECAPS = 28;
constexpr int16_t LINECAPS = 30;
constexpr int16_t POLYGONALCAPS = 32;
constexpr int16_t TEXTCAPS = 34;
constexpr int16_t CLIPCAPS = 36;
constexpr int16_t RASTERCAPS = 38;
constexpr int16_t ASPECTX = 40;
constexpr int16_t ASPECTY = 42;
constexpr int16_t ASPECTXY = 44;
constexpr int16_t LOGPIXELSX = 88;
constexpr int16_t LOGPIXELSY = 90;
constexpr int16_t SIZEPALETTE = 104;
constexpr int16_t NUMRESERVED = 106;
constexpr int16_t COLORRES = 108;

// Answers to TECHNOLOGY, not DrawText formats, although they share the DT_ prefix. Passed as a
// format, DT_METAFILE (5) would read as DT_CENTER | DT_VCENTER.
constexpr int16_t DT_PLOTTER = 0;
constexpr int16_t DT_RASDISPLAY = 1;
constexpr int16_t DT_RASPRINTER = 2;
constexpr int16_t DT_METAFILE = 5;

// Bits of the RASTERCAPS answer, tested with & since a device can have several.
constexpr int16_t RC_BITBLT = 0x0001;
constexpr int16_t RC_BANDING = 0x0002;
constexpr int16_t RC_SCALING = 0x0004;
constexpr int16_t RC_BITMAP64 = 0x0008;
constexpr int16_t RC_DI_BITMAP = 0x0080;
constexpr int16_t RC_PALETTE = 0x0100;
constexpr int16_t RC_DIBTODEV = 0x0200;
constexpr int16_t RC_STRETCHBLT = 0x0800;
constexpr int16_t RC_STRETCHDIB = 0x2000;

// Bits of the TEXTCAPS answer, combined in the same way.
constexpr int16_t TC_OP_CHARACTER = 0x0001;
constexpr int16_t TC_CR_ANY = 0x0010;
constexpr int16_t TC_SA_DOUBLE = 0x0020;
constexpr int16_t TC_SA_INTEGER = 0x0040;
constexpr int16_t TC_SA_CONTIN = 0x0080;
constexpr int16_t TC_UA_ABLE = 0x0800;

// Printer escapes.
constexpr int16_t NEWFRAME = 1;
constexpr int16_t ABORTDOC = 2;
constexpr int16_t QUERYESCSUPPORT = 8;
constexpr int16_t STARTDOC = 10;
constexpr int16_t ENDDOC = 11;
constexpr int16_t GETPHYSPAGESIZE = 12;
constexpr int16_t GETPRINTINGOFFSET = 13;

// Font description values.
constexpr int16_t FW_DONTCARE = 0;
constexpr int16_t FW_THIN = 100;
constexpr int16_t FW_LIGHT = 300;
constexpr int16_t FW_NORMAL = 400;
constexpr int16_t FW_MEDIUM = 500;
constexpr int16_t FW_SEMIBOLD = 600;
// Font enumeration treats this weight and above as bold when it sets the metric flags.
constexpr int16_t FW_BOLD = 700;
constexpr int16_t FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;

constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;

// The family is in the high four bits and the pitch in the low ones, so they combine in one byte:
// FF_SWISS | VARIABLE_PITCH is 0x22.
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// TEXTMETRIC pitch-and-family bits.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for variable pitch, as GDI has it
// These flags share their byte with the family in the high four bits. A variable-pitch TrueType
// face of the Swiss family has 0x20 + 0x04 + 0x02 + 0x01 = 0x27.
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// Font types handed to enumeration callbacks.
constexpr int16_t RASTER_FONTTYPE = 0x0001;
constexpr int16_t DEVICE_FONTTYPE = 0x0002;
// The type the font enumeration in gdi_text.cpp passes to its callbacks.
constexpr int16_t TRUETYPE_FONTTYPE = 0x0004;

// Counts the terminating NUL, so a face name has at most 31 characters.
constexpr int16_t LF_FACESIZE = 32;

// DIB colour usage and compression.
constexpr UINT DIB_RGB_COLORS = 0;
// The colour table then holds 16-bit indexes into the selected palette instead of RGBQUAD entries.
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD BI_RGB = 0;
constexpr DWORD CBM_INIT = 4;

// GetDCEx flags.
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_NORESETATTRS = 0x00000004;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;

// Clipboard formats of pictures.
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

// Palette entry flags.
constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// Describes a pen; left at its defaults the style is solid and the colour black.
struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth;  // x is the width; y is unused
    COLORREF lopnColor = 0;
};

// lbStyle decides which other fields count: a solid brush takes lbColor, a hatched one takes
// lbHatch as well.
struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int16_t lbHatch = 0;  // hatch style, or a bitmap handle for BS_PATTERN
};

// A request for a font, which the realized font may match only roughly; TEXTMETRIC tells what was
// obtained. The defaults make a fresh structure a complete request, so code such as Described sets
// just the fields it cares about.
struct LOGFONT {
    int16_t lfHeight = 0;  // > 0 cell height, < 0 character (em) height, 0 a default size
    int16_t lfWidth = 0;   // average character width, 0 to match the height
    // In tenths of a degree, counterclockwise from the x axis: 900 is text running upwards.
    int16_t lfEscapement = 0;
    int16_t lfOrientation = 0;
    int16_t lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = ANSI_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[LF_FACESIZE] = {};
};

// Measurements of a realized font. Inside a RealizedFont they are in device pixels, while
// GetTextMetrics hands them out in logical units, so the two must not be mixed.
struct TEXTMETRIC {
    int16_t tmHeight = 0;
    int16_t tmAscent = 0;
    int16_t tmDescent = 0;
    // Part of tmHeight, whereas the external leading below lies outside it; DrawText adds that one
    // to the line height on DT_EXTERNALLEADING.
    int16_t tmInternalLeading = 0;
    int16_t tmExternalLeading = 0;
    int16_t tmAveCharWidth = 0;
    int16_t tmMaxCharWidth = 0;
    int16_t tmWeight = 0;
    BYTE tmItalic = 0;
    // ExtTextOut draws the line itself when this is set, and likewise for tmStruckOut.
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    BYTE tmDefaultChar = 0;
    // The character that receives the extra space when text is justified.
    BYTE tmBreakChar = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
    int16_t tmOverhang = 0;
    int16_t tmDigitizedAspectX = 0;
    int16_t tmDigitizedAspectY = 0;
};

// Derives from TEXTMETRIC, so it can be passed to a callback that takes the plain metrics. A
// callback that wants the added fields casts back, which is valid just when the caller really
// passed this type.
struct NEWTEXTMETRIC : TEXTMETRIC {
    DWORD ntmFlags = 0;
    UINT ntmSizeEM = 0;
    // Enumeration fills this and ntmAvgWidth from tmHeight and tmAveCharWidth.
    UINT ntmCellHeight = 0;
    UINT ntmAvgWidth = 0;
};

// What EnumFontFamilies hands its callback: the LOGFONT first, so a callback reading only the
// LOGFONT sees the same thing EnumFonts gives.
struct ENUMLOGFONT {
    LOGFONT elfLogFont;
    // A face name with its style appended; enumeration cuts it to 63 characters and a NUL.
    char elfFullName[64] = {};
    char elfStyle[32] = {};
};

struct BITMAP {
    int16_t bmType = 0;
    int16_t bmWidth = 0;
    int16_t bmHeight = 0;
    // A row of 17 pixels at 1 bit needs 3 bytes and so takes 4. DIB rows are padded to four bytes
    // instead: 10 pixels at 8 bits take 10 bytes here but 12 in a DIB, so rows cannot be copied
    // between the two as one block.
    int16_t bmWidthBytes = 0;  // bytes per row, even
    BYTE bmPlanes = 1;
    BYTE bmBitsPixel = 1;
    // A plain pointer: the structure does not free what it points to.
    void* bmBits = nullptr;
};

// Blue comes first, while COLORREF has red in its low byte and PALETTEENTRY starts with red.
// Converting means moving the channels one by one.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFOHEADER {
    // The size of this header in bytes: six DWORDs, two WORDs and two more LONGs before them make
    // 40 with the size field counted.
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;  // > 0 bottom-up rows
    WORD biPlanes = 1;
    // Has no usable default, so whoever fills the header must set it.
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    // 0 means the full table for the bit count, for example 256 entries at 8 bits.
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

// A DIB description: the header followed by its colour table. The colour table holds up to 256
// entries here; callers with fewer colours fill only what biClrUsed or the bit count asks.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

struct LOGPALETTE {
    WORD palVersion = 0x300;
    // How many of the 256 entries below are in use; the rest are to be ignored.
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[256];
};

// The clipboard's wrapper around a metafile, under CF_METAFILEPICT.
struct METAFILEPICT {
    int16_t mm = MM_ANISOTROPIC;
    // For MM_ISOTROPIC and MM_ANISOTROPIC the extents are a suggested size in units of 0.01 mm, so
    // 2540 means one inch.
    int16_t xExt = 0;
    int16_t yExt = 0;
    HMETAFILE hMF = 0;
};

struct DOCINFO {
    // Preset, so a caller just fills in the names.
    int16_t cbSize = sizeof(DOCINFO);
    // Both strings are borrowed, so they must stay alive while the structure is in use.
    const char* lpszDocName = nullptr;
    const char* lpszOutput = nullptr;  // a file to print to, or null for the device's output
};

// The callbacks of LineDDA and of font enumeration.
using LINEDDAPROC = void (*)(int16_t x, int16_t y, LPARAM data);
using FONTENUMPROC = int16_t (*)(const LOGFONT* logFont, const TEXTMETRIC* metrics, int16_t fontType, LPARAM data);

}  // namespace win
