// The graphics device interface as the program calls it: device contexts on windows, memory
// bitmaps, printer pages (PDF) and metafiles; drawing objects; drawing and text calls. Coordinates
// are logical units of the DC, mapped to device units by its mapping mode; text is Windows-1252.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"

namespace win {

// ---- Device contexts -------------------------------------------------------------------------
// Window DCs ask the installed WindowSurfaceSource for the window's area (window 0 is the whole
// screen when the source offers it); 0 when no source is installed or it knows no such window.
HDC GetDC(HWND window);        // the client area
HDC GetWindowDC(HWND window);  // the whole window, frame included
// DCX_WINDOW for the whole window; DCX_INTERSECTRGN / DCX_EXCLUDERGN limit the DC to / keep it
// off the region clip (device units of the DC). The other flags concern the window manager's
// caches and visible parts, which the source's answer already reflects.
HDC GetDCEx(HWND window, HRGN clip, DWORD flags);
int16_t ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);  // a memory DC holding a 1x1 monochrome bitmap until one is selected
// A printer DC: driver "PDF" or device "PDF Printer", or a device listed in WIN.INI [devices]
// (driver "DISPLAY" gives a DC like CreateCompatibleDC(0)).
// output names the PDF file to write, a DOS path (a port leaves it to StartDoc: DOCINFO's
// output, else on "FILE:" the file the user names (printer_driver.h), else the document's name
// with ".pdf" in the current directory). Paper, orientation and resolution are the printer's
// settings in WIN.INI (printer_settings.h).
HDC CreateDC(const char* driver, const char* device, const char* output, const void* initData);
HDC CreateIC(const char* driver, const char* device, const char* output, const void* initData);
BOOL DeleteDC(HDC dc);
int16_t SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int16_t saved);  // a positive level, or -1 for the latest
int16_t GetDeviceCaps(HDC dc, int16_t index);
HWND WindowFromDC(HDC dc);

// ---- Objects ---------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int16_t which);
// The share of the object table (pens, brushes, fonts, bitmaps, regions, DCs) still free, in
// percent, for the free-resources reading.
int16_t GetFreeGdiObjectPercent();
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // regions select as the clip; returns the old object
BOOL DeleteObject(HGDIOBJ object);             // a selected object goes when it is deselected
int16_t GetObject(HGDIOBJ object, int16_t size, void* buffer);
int16_t GetObjectType(HGDIOBJ object);
BOOL UnrealizeObject(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, int16_t type);

HPEN CreatePen(int16_t style, int16_t width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int16_t hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation, int16_t weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, const char* face);
HFONT CreateFontIndirect(const LOGFONT* font);

// ---- Regions ---------------------------------------------------------------------------------
HRGN CreateRectRgn(int16_t left, int16_t top, int16_t right, int16_t bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int16_t count, int16_t fillMode);
HRGN CreateEllipticRgn(int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t CombineRgn(HRGN dest, HRGN a, HRGN b, int16_t mode);
void SetRectRgn(HRGN region, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t OffsetRgn(HRGN region, int16_t dx, int16_t dy);
int16_t GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int16_t x, int16_t y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int16_t width, int16_t height);
int16_t SelectClipRgn(HDC dc, HRGN region);  // a copy in device units; 0 removes the clip
int16_t IntersectClipRect(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t ExcludeClipRect(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t OffsetClipRgn(HDC dc, int16_t dx, int16_t dy);
int16_t GetClipBox(HDC dc, RECT* box);  // logical units
BOOL PtVisible(HDC dc, int16_t x, int16_t y);
BOOL RectVisible(HDC dc, const RECT* rect);

// ---- Rectangles (plain arithmetic, as the window manager offers them) -------------------------
void SetRect(RECT* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
void SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
void OffsetRect(RECT* rect, int16_t dx, int16_t dy);
void InflateRect(RECT* rect, int16_t dx, int16_t dy);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- DC state --------------------------------------------------------------------------------
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int16_t SetBkMode(HDC dc, int16_t mode);
int16_t GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int16_t SetROP2(HDC dc, int16_t rop);
int16_t GetROP2(HDC dc);
int16_t SetPolyFillMode(HDC dc, int16_t mode);
int16_t GetPolyFillMode(HDC dc);
int16_t SetStretchBltMode(HDC dc, int16_t mode);
int16_t GetStretchBltMode(HDC dc);
DWORD SetBrushOrg(HDC dc, int16_t x, int16_t y);  // device units; returns the old origin
DWORD GetBrushOrg(HDC dc);
int16_t SetTextCharacterExtra(HDC dc, int16_t extra);
int16_t GetTextCharacterExtra(HDC dc);
int16_t SetTextJustification(HDC dc, int16_t breakExtra, int16_t breakCount);

int16_t SetMapMode(HDC dc, int16_t mode);
int16_t GetMapMode(HDC dc);
DWORD SetWindowOrg(HDC dc, int16_t x, int16_t y);
DWORD GetWindowOrg(HDC dc);
DWORD SetWindowExt(HDC dc, int16_t x, int16_t y);
DWORD GetWindowExt(HDC dc);
DWORD SetViewportOrg(HDC dc, int16_t x, int16_t y);
DWORD GetViewportOrg(HDC dc);
DWORD SetViewportExt(HDC dc, int16_t x, int16_t y);
DWORD GetViewportExt(HDC dc);
DWORD OffsetWindowOrg(HDC dc, int16_t dx, int16_t dy);
DWORD OffsetViewportOrg(HDC dc, int16_t dx, int16_t dy);
DWORD ScaleWindowExt(HDC dc, int16_t xNum, int16_t xDenom, int16_t yNum, int16_t yDenom);
DWORD ScaleViewportExt(HDC dc, int16_t xNum, int16_t xDenom, int16_t yNum, int16_t yDenom);
BOOL LPtoDP(HDC dc, POINT* points, int16_t count);
BOOL DPtoLP(HDC dc, POINT* points, int16_t count);

// ---- Drawing ---------------------------------------------------------------------------------
DWORD MoveTo(HDC dc, int16_t x, int16_t y);  // returns the old position (x low word, y high)
BOOL MoveToEx(HDC dc, int16_t x, int16_t y, POINT* old);
DWORD GetCurrentPosition(HDC dc);
BOOL LineTo(HDC dc, int16_t x, int16_t y);
BOOL Polyline(HDC dc, const POINT* points, int16_t count);
BOOL Polygon(HDC dc, const POINT* points, int16_t count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int16_t* counts, int16_t polygons);
BOOL Rectangle(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
BOOL Ellipse(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
BOOL RoundRect(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t ellipseWidth,
               int16_t ellipseHeight);
BOOL Arc(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t xStart, int16_t yStart, int16_t xEnd,
         int16_t yEnd);
BOOL Pie(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t xStart, int16_t yStart, int16_t xEnd,
         int16_t yEnd);
int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int16_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC dc, const RECT* rect);
void DrawFocusRect(HDC dc, const RECT* rect);
COLORREF SetPixel(HDC dc, int16_t x, int16_t y, COLORREF color);
COLORREF GetPixel(HDC dc, int16_t x, int16_t y);  // CLR_INVALID outside or on non-image DCs
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// Calls proc for every point of the line from (x1, y1) up to but not including (x2, y2).
// LPARAM is 32 bits wide and cannot carry a pointer: the callable forms take what they need.
void LineDDA(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LINEDDAPROC proc, LPARAM data);
void LineDDA(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::function<void(int16_t x, int16_t y)>& proc);

// ---- Text ------------------------------------------------------------------------------------
BOOL TextOut(HDC dc, int16_t x, int16_t y, const char* text, int16_t count);
BOOL ExtTextOut(HDC dc, int16_t x, int16_t y, UINT options, const RECT* rect, const char* text, UINT count,
                const int16_t* dx);
int16_t DrawText(HDC dc, const char* text, int16_t count, RECT* rect, UINT format);  // count -1: NUL-ended
DWORD GetTextExtent(HDC dc, const char* text, int16_t count);                        // width low word, height high word
BOOL GetTextExtentPoint(HDC dc, const char* text, int16_t count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int16_t GetTextFace(HDC dc, int16_t size, char* face);
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int16_t* widths);
DWORD GetTabbedTextExtent(HDC dc, const char* text, int16_t count, int16_t tabs, const int16_t* tabStops);
LONG TabbedTextOut(HDC dc, int16_t x, int16_t y, const char* text, int16_t count, int16_t tabs, const int16_t* tabStops,
                   int16_t tabOrigin);
// A null face or family lists one entry per face, each face once; a name lists the styles
// that face really has, each at every whole point size from 4 to 72 with its real metrics at
// that size (LOGFONT height the cell, TEXTMETRIC its internal leading). The callback returns 0
// to stop; the result is the last value it returned. EnumFontFamilies hands
// an ENUMLOGFONT and a NEWTEXTMETRIC behind the LOGFONT and TEXTMETRIC pointers.
int16_t EnumFonts(HDC dc, const char* face, FONTENUMPROC proc, LPARAM data);
int16_t EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data);
using FontEnumCallback = std::function<int16_t(const LOGFONT* logFont, const TEXTMETRIC* metrics, int16_t fontType)>;
int16_t EnumFonts(HDC dc, const char* face, const FontEnumCallback& proc);
int16_t EnumFontFamilies(HDC dc, const char* family, const FontEnumCallback& proc);

// ---- Bitmaps and DIBs ------------------------------------------------------------------------
HBITMAP CreateBitmap(int16_t width, int16_t height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP CreateCompatibleBitmap(HDC dc, int16_t width, int16_t height);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
int16_t GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scans, void* bits, BITMAPINFO* info, UINT usage);
int16_t SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scans, const void* bits, const BITMAPINFO* info,
                  UINT usage);
int16_t SetDIBitsToDevice(HDC dc, int16_t destX, int16_t destY, int16_t width, int16_t height, int16_t srcX,
                          int16_t srcY, UINT startScan, UINT scans, const void* bits, const BITMAPINFO* info,
                          UINT usage);
int16_t StretchDIBits(HDC dc, int16_t destX, int16_t destY, int16_t destWidth, int16_t destHeight, int16_t srcX,
                      int16_t srcY, int16_t srcWidth, int16_t srcHeight, const void* bits, const BITMAPINFO* info,
                      UINT usage, DWORD rop);
BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src, int16_t srcX, int16_t srcY,
            DWORD rop);
BOOL StretchBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src, int16_t srcX, int16_t srcY,
                int16_t srcWidth, int16_t srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop);

// ---- Palettes --------------------------------------------------------------------------------
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
COLORREF GetNearestColor(HDC dc, COLORREF color);

// ---- Metafiles -------------------------------------------------------------------------------
HDC CreateMetaFile(const char* fileName);  // null: in memory; else written there on closing
HMETAFILE CloseMetaFile(HDC dc);
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
BOOL DeleteMetaFile(HMETAFILE metafile);
HMETAFILE CopyMetaFile(HMETAFILE metafile, const char* fileName);  // null: a copy in memory
HMETAFILE GetMetaFile(const char* fileName);                       // a plain (not placeable) metafile file
// The records as one global memory block, as the clipboard carries metafiles: the metafile
// handle is no longer valid afterwards. SetMetaFileBits takes the block over (freeing it) on
// success; a block that holds no sound metafile is left alone and gives 0.
HGLOBAL GetMetaFileBits(HMETAFILE metafile);
HMETAFILE SetMetaFileBits(HGLOBAL bits);
// The records as bytes, the metafile header first, and back; the loader refuses damaged input.
std::vector<uint8_t> MetaFileBytes(HMETAFILE metafile);
HMETAFILE MetaFileFromBytes(const std::vector<uint8_t>& bytes);
// Placeable metafiles (".WMF"): a 22-byte header (key, bounds in metafile units, units per inch,
// checksum) before the metafile. Paths are DOS paths. A damaged or foreign file gives 0.
std::vector<uint8_t> PlaceableMetaFileBytes(HMETAFILE metafile, const RECT& bounds, uint16_t unitsPerInch);
HMETAFILE PlaceableMetaFileFromBytes(const std::vector<uint8_t>& bytes, RECT* bounds, uint16_t* unitsPerInch);
BOOL WritePlaceableMetaFile(const char* path, HMETAFILE metafile, const RECT& bounds, uint16_t unitsPerInch);
HMETAFILE ReadPlaceableMetaFile(const char* path, RECT* bounds, uint16_t* unitsPerInch);

// ---- Printing --------------------------------------------------------------------------------
int16_t StartDoc(HDC dc, const DOCINFO* info);  // > 0 on success, SP_ERROR otherwise
int16_t StartPage(HDC dc);
int16_t EndPage(HDC dc);
int16_t EndDoc(HDC dc);
int16_t AbortDoc(HDC dc);
int16_t Escape(HDC dc, int16_t escape, int16_t inSize, const void* in, void* out);
constexpr int16_t SP_ERROR = -1;

}  // namespace win
