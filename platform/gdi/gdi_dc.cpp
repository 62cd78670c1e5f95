// Device contexts: making and releasing them, their state, mapping modes and capabilities.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/printer_driver.h"
#include "platform/gdi/printer_settings.h"
#include "platform/kernel/profile.h"

namespace win {

using namespace gdi;

namespace gdi {

namespace {
// One source serves the whole process. It is not owned here: nothing in this code deletes it, so
// it must stay alive while it is set. Until one is set, GetDCEx returns 0 for every window.
WindowSurfaceSource* g_source = nullptr;
}

void SetWindowSurfaceSource(WindowSurfaceSource* source) { g_source = source; }
WindowSurfaceSource* GetWindowSurfaceSource() { return g_source; }

// Gives the one-pixel monochrome bitmap that each new memory DC starts with, made on first use and
// shared. The handle is looked up on each call rather than trusted, so if its table entry has gone
// a new bitmap is made instead of returning a dead handle.
HBITMAP DefaultBitmap()
{
    static HBITMAP bitmap = 0;
    if (!ObjectTable::Instance().Get(bitmap, ObjectKind::Bitmap)) {
        bitmap = NewBitmap(1, 1, 1);
        if (GdiObject* o = ObjectTable::Instance().Get(bitmap))
            o->stock = true;
    }
    return bitmap;
}

}  // namespace gdi

namespace {

// Wraps the context in a table entry of kind Dc and hands ownership to the object table. From here
// on the context is reached through the returned handle and freed by FreeDc.
HDC AddDc(std::unique_ptr<DeviceContext> dc)
{
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Dc;
    o->dc = std::move(dc);
    return ObjectTable::Instance().Add(std::move(o));
}

// Ends a DC of whatever kind; a handle that is not a DC is ignored. The callers check the kind
// first, as ReleaseDC takes window DCs and DeleteDC the others.
void FreeDc(HDC handle)
{
    GdiObject* o = ObjectTable::Instance().Get(handle, ObjectKind::Dc);
    if (!o)
        return;
    // The DC's entry goes first; releasing its objects may free those marked for deletion.
    std::unique_ptr<DeviceContext> dc = std::move(o->dc);
    // The context was moved out of its entry above, so removing the entry does not destroy it. Its
    // destructor runs at the reset, when the handle no longer finds anything.
    ObjectTable::Instance().Remove(handle);
    dc.reset();
}

// Packs a previous x and y into the single DWORD that the origin and extent functions return.
DWORD Old(int32_t x, int32_t y) { return Pack(x, y); }

}  // namespace

// Builds a new window DC on each call: the surface source fills in the area, then the visible
// region is narrowed by the caller's clip. The result is 0 when no source is set, the source
// refuses the window, or the area has no surface. Each DC must go back through ReleaseDC, as it
// holds a reference on the surface.
HDC GetDCEx(HWND window, HRGN clip, DWORD flags)
{
    WindowSurfaceSource* source = GetWindowSurfaceSource();
    if (!source)
        return 0;
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Kind::Window);
    const bool whole = (flags & DCX_WINDOW) != 0;
    // Without DCX_WINDOW the source is asked for the client area, with it for the whole window.
    if (!source->GetArea(window, !whole, dc->area) || !dc->area.surface)
        return 0;
    // Held while the DC lives: a screen that takes a new size replaces its image.
    cairo_surface_reference(dc->area.surface);
    dc->window = window;
    dc->wholeWindow = whole;
    if (dc->area.visible)
        if (GdiObject* r = ObjOf(dc->area.visible, ObjectKind::Region))
            dc->visible = r->region;
    // The clip region counts only when one of the two flags says how to use it; if both are set,
    // intersecting wins.
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)))
        if (GdiObject* r = ObjOf(clip, ObjectKind::Region)) {
            // With no visible region yet, the full area stands in as the base, in coordinates that
            // start at 0,0. For a 200 by 100 area, excluding x 50 to 100 over the full height
            // leaves 0 to 50 and 100 to 200.
            Region base = dc->visible ? *dc->visible : Region(IntRect{0, 0, dc->area.width, dc->area.height});
            dc->visible = base.Combine(r->region, (flags & DCX_INTERSECTRGN) ? Region::Op::And : Region::Op::Diff);
        }
    return AddDc(std::move(dc));
}

HDC GetDC(HWND window) { return GetDCEx(window, 0, DCX_CACHE); }
HDC GetWindowDC(HWND window) { return GetDCEx(window, 0, DCX_CACHE | DCX_WINDOW); }

// The window argument is ignored, since the DC knows its own window. Memory, printer and
// information DCs are refused with 0 and must go to DeleteDC.
int16_t ReleaseDC(HWND, HDC handle)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || dc->kind != DeviceContext::Kind::Window)
        return 0;
    FreeDc(handle);
    return 1;
}

HWND WindowFromDC(HDC handle)
{
    DeviceContext* dc = DcOf(handle);
    return dc && dc->kind == DeviceContext::Kind::Window ? dc->window : 0;
}

// A zero model is valid and keeps the context's default resolution, while a nonzero handle that is
// not a DC fails. Only the resolution is taken from the model, not its selected objects or its
// mapping.
HDC CreateCompatibleDC(HDC model)
{
    DeviceContext* like = model ? DcOf(model) : nullptr;
    if (model && !like)
        return 0;
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Kind::Memory);
    if (like) {
        // Compatible with a printer means measuring at its resolution.
        dc->dpiX = like->dpiX;
        dc->dpiY = like->dpiY;
    }
    dc->state.bitmap = DefaultBitmap();
    // A selected object carries a count for the DC that holds it. RestoreDC releases the current
    // bitmap along with the other handles, so without this count the shared default would be
    // released once too often.
    ObjectTable::Instance().Retain(dc->state.bitmap);
    return AddDc(std::move(dc));
}

namespace {

// Whether the device names our PDF printer: directly, or through WIN.INI [devices].
bool KnownPrinter(const std::string& driver, const std::string& device)
{
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower(uint8_t(c)));
        return s;
    };
    if (lower(driver) == "pdf" || lower(device) == "pdf printer")
        return true;
    // Without a device name there is no [devices] entry to look up.
    if (device.empty())
        return false;
    char value[128] = {};
    GetProfileString("devices", device.c_str(), "", value, int16_t(sizeof(value)));
    // Any non-empty entry is enough; the driver it names is not compared with ours.
    return value[0] != 0;
}

// Tells a port name from a file path, ignoring case. An empty name counts as a port, so
// MakePrinter does not take it for a file. Only the last character is tested for a colon: "LPT1:"
// and "FILE:" are ports, but "C:\out.pdf" is not.
bool IsPort(const std::string& output)
{
    if (output.empty())
        return true;
    const std::string up = [&] {
        std::string s = output;
        for (char& c : s)
            c = char(std::toupper(uint8_t(c)));
        return s;
    }();
    return up.back() == ':' || up == "NUL" || up.rfind("LPT", 0) == 0 || up.rfind("COM", 0) == 0;
}

// The PDF printer's driver library can be loaded from the start, as an installed driver could.
[[maybe_unused]] const bool kPdfDriverRegistered = (RegisterPdfDriver(), true);

// The port a device prints to: the one named, else the first of its WIN.INI [devices] entry
// ("driver,port,..."), else "FILE:".
std::string PortOf(const std::string& device, const char* output)
{
    // IsPort accepts an empty string, so the extra test for a first character is what sends an
    // empty name on to WIN.INI. A file path also falls through, and the device's configured port
    // is used for it.
    if (output && IsPort(output) && *output)
        return output;
    char value[128] = {};
    GetProfileString("devices", device.c_str(), "", value, int16_t(sizeof(value)));
    std::string text = value;
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
        // Takes the second field and trims it: "pdf, LPT1: ,15,45" becomes " LPT1: ,15,45", then "
        // LPT1: ", then "LPT1:". With no second comma the rest of the text is kept, and a field of
        // blanks ends up empty and falls back to "FILE:".
        text = text.substr(comma + 1);
        text = text.substr(0, text.find(','));
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty())
            return text;
    }
    return "FILE:";
}

// Shared by CreateDC and CreateIC. Null names are treated as empty, and an unknown printer gives
// 0. Both kinds get a print job, because it is built from the same resolution and paper size that
// the settings supply.
HDC MakePrinter(const char* driver, const char* device, const char* output, bool info)
{
    const std::string drv = driver ? driver : "", dev = device ? device : "";
    if (!KnownPrinter(drv, dev))
        return 0;
    // Registration also runs at start-up and again for each printer DC, so it has to tolerate
    // being repeated.
    RegisterPdfDriver();
    auto dc = std::make_unique<DeviceContext>(info ? DeviceContext::Kind::Info : DeviceContext::Kind::Printer);
    // Paper, orientation and resolution as the printer's setup left them in WIN.INI.
    const std::string port = PortOf(dev, output);
    // Settings are looked up by device and port together, which is why the port must be worked out
    // first.
    const PrinterSettings settings = ReadPrinterSettings(dev.c_str(), port.c_str());
    dc->dpiX = dc->dpiY = settings.resolution;
    int32_t width = 0, height = 0;
    PaperSizeInDots(settings, width, height);
    const std::string out = output && !IsPort(output) ? output : "";
    // The job asks for a file name only when the caller gave none and the port is FILE:. Output
    // "report.pdf" goes straight to that file; a null output with the entry "pdf,FILE:" asks;
    // output "LPT1:" does neither.
    const bool asksForFile = out.empty() && strcasecmp(port.c_str(), "FILE:") == 0;
    dc->print = std::make_unique<PrintJob>(out, asksForFile, settings.resolution, width, height);
    return AddDc(std::move(dc));
}

}  // namespace

// The last argument is ignored, as printer settings come from WIN.INI. The display case yields a
// DC of kind Memory, so it is freed with DeleteDC and not ReleaseDC.
HDC CreateDC(const char* driver, const char* device, const char* output, const void*)
{
    // The display: a DC with the screen's resolution and capabilities.
    if (driver && strcasecmp(driver, "DISPLAY") == 0)
        return CreateCompatibleDC(0);
    return MakePrinter(driver, device, output, false);
}

HDC CreateIC(const char* driver, const char* device, const char* output, const void*)
{
    return MakePrinter(driver, device, output, true);
}

// Window DCs are refused with FALSE and stay alive; they belong to ReleaseDC.
BOOL DeleteDC(HDC handle)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || dc->kind == DeviceContext::Kind::Window)
        return FALSE;
    // Every DC made by MakePrinter holds a job, information DCs included, so Abort is also reached
    // when no document was started.
    if (dc->print)
        dc->print->Abort();
    FreeDc(handle);
    return TRUE;
}

// Pushes a copy of the state and returns the new depth, which is the level to hand to RestoreDC:
// the first save returns 1, the next 2.
int16_t SaveDC(HDC handle)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return 0;
    if (auto* rec = RecorderOf(dc))
        rec->Record(meta::SAVEDC, {});
    ObjectTable& t = ObjectTable::Instance();
    // The saved copy needs its own count on each object, so the current state can drop its objects
    // without taking them from the saved one. This list must match the one in RestoreDC, or the
    // counts drift.
    for (HGDIOBJ h : {dc->state.pen, dc->state.brush, dc->state.font, dc->state.palette, dc->state.bitmap})
        if (h)
            t.Retain(h);
    dc->saved.push_back(dc->state);
    return int16_t(dc->saved.size());
}

// Returns to a saved state and discards every state saved after it. A bad level fails before
// anything is recorded or released.
BOOL RestoreDC(HDC handle, int16_t level)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return FALSE;
    const int32_t depth = int32_t(dc->saved.size());
    // A positive level is absolute and a negative one counts back from the top. At depth 3, -1
    // gives 3, the latest save, and -3 gives 1; -4 gives 0 and is rejected, as is level 0.
    const int32_t target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return FALSE;
    if (auto* rec = RecorderOf(dc))
        rec->Record(meta::RESTOREDC, {W(level)});
    ObjectTable& t = ObjectTable::Instance();
    auto release = [&](const DcState& s) {
        for (HGDIOBJ h : {s.pen, s.brush, s.font, s.palette, s.bitmap})
            if (h)
                t.Release(h);
    };
    // The current state gives up its counts first, then each state above the target. From depth 3
    // to level 1, that drops the current state and states 3 and 2, and state 1 becomes current
    // with the counts it already holds. Retaining again here would leak a count on each object.
    release(dc->state);
    while (int32_t(dc->saved.size()) > target) {
        release(dc->saved.back());
        dc->saved.pop_back();
    }
    dc->state = dc->saved.back();  // already retained when saved
    dc->saved.pop_back();
    if (dc->recorder) {
        // The metafile's selected slots follow the restored objects on playback.
        for (auto [h, kind] : {std::pair{dc->state.pen, ObjectKind::Pen}, std::pair{dc->state.brush, ObjectKind::Brush},
                               std::pair{dc->state.font, ObjectKind::Font}})
            if (GdiObject* o = ObjectTable::Instance().Get(h))
                dc->recorder->Select(*o, kind);
    }
    return TRUE;
}

int16_t GetDeviceCaps(HDC handle, int16_t index)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return 0;
    const bool printer = dc->kind == DeviceContext::Kind::Printer || dc->kind == DeviceContext::Kind::Info;
    const bool metafile = dc->IsMetafile();
    // Printers and metafiles report their own device size. A window DC reports the size of the
    // whole image it draws on, not of its window's area, and everything else reports a 1024 by 768
    // screen.
    const int32_t w = printer || metafile ? dc->DeviceWidth()
                                          : (dc->kind == DeviceContext::Kind::Window && dc->area.surface
                                                 ? cairo_image_surface_get_width(dc->area.surface)
                                                 : 1024);
    const int32_t h = printer || metafile ? dc->DeviceHeight()
                                          : (dc->kind == DeviceContext::Kind::Window && dc->area.surface
                                                 ? cairo_image_surface_get_height(dc->area.surface)
                                                 : 768);
    auto clamp = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
    switch (index) {
    case DRIVERVERSION:
        return 0x0300;
    case TECHNOLOGY:
        return metafile ? DT_METAFILE : printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
        // Dots to millimetres, at 25.4 mm to the inch, with both sides scaled by ten to stay in
        // integers. For 1024 dots at 96 per inch that is 260096 / 960, about 271 mm.
        return clamp(RoundDiv(int64_t(w) * 254, int64_t(dc->dpiX) * 10));
    case VERTSIZE:
        return clamp(RoundDiv(int64_t(h) * 254, int64_t(dc->dpiY) * 10));
    case HORZRES:
        return clamp(w);
    case VERTRES:
        return clamp(h);
    case BITSPIXEL: {
        // A memory DC has the depth of its selected bitmap, so a fresh one reports 1 bit until a
        // colour bitmap is selected.
        if (dc->kind == DeviceContext::Kind::Memory)
            if (GdiObject* b = ObjectTable::Instance().Get(dc->state.bitmap); b && b->bitmap.Monochrome())
                return 1;
        return 24;
    }
    case PLANES:
        return 1;
    case NUMBRUSHES:
        return -1;
    case NUMPENS:
        return -1;
    case NUMMARKERS:
        return 0;
    case NUMFONTS:
        return 0;
    case NUMCOLORS:
        return 256;
    case PDEVICESIZE:
        return 0;
    case CURVECAPS:
        return 0x00FF;
    case LINECAPS:
        return 0x00FE;
    case POLYGONALCAPS:
        return 0x00FF;
    case TEXTCAPS:
        return TC_OP_CHARACTER | TC_CR_ANY | TC_SA_DOUBLE | TC_SA_INTEGER | TC_SA_CONTIN | TC_UA_ABLE;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        return int16_t(RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
                       (printer ? RC_BANDING | RC_SCALING : 0));
    case ASPECTX:
        return 10;
    case ASPECTY:
        return 10;
    case ASPECTXY:
        // The diagonal of a 10 by 10 pixel: the root of 200 is about 14.1.
        return 14;
    case LOGPIXELSX:
        return dc->dpiX;
    case LOGPIXELSY:
        return dc->dpiY;
    case SIZEPALETTE:
        return 0;
    case NUMRESERVED:
        return 20;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

// ---- State -----------------------------------------------------------------------------------

namespace {

// Common path of the setters: finds the DC and runs the change on it, or returns the setter's
// failure value for a bad handle. Setters that limit their values check them before coming here,
// so a rejected value is neither recorded nor stored. On a metafile DC most changes are both
// recorded and stored, which keeps the getters working.
template <typename T, typename F>
T SetState(HDC handle, T fail, F&& change)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return fail;
    return change(*dc);
}

}  // namespace

COLORREF SetTextColor(HDC h, COLORREF c)
{
    return SetState<COLORREF>(h, CLR_INVALID, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETTEXTCOLOR, {Lo(c), Hi(c)});
        // The top byte is dropped before storing, so a previous colour returned from here cannot
        // be mistaken for CLR_INVALID.
        return std::exchange(dc.state.textColor, c & 0xFFFFFF);
    });
}
// A bad handle gives 0, which is also black, so the result alone does not show failure.
COLORREF GetTextColor(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.textColor : 0;
}

COLORREF SetBkColor(HDC h, COLORREF c)
{
    return SetState<COLORREF>(h, CLR_INVALID, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETBKCOLOR, {Lo(c), Hi(c)});
        return std::exchange(dc.state.bkColor, c & 0xFFFFFF);
    });
}
COLORREF GetBkColor(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.bkColor : 0;
}

// Zero is not a valid mode, so it can signal both a rejected mode and a bad handle.
int16_t SetBkMode(HDC h, int16_t mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return SetState<int16_t>(h, 0, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETBKMODE, {W(mode)});
        return std::exchange(dc.state.bkMode, mode);
    });
}
int16_t GetBkMode(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.bkMode : 0;
}

// Zero is a valid alignment, so failure is reported as 0xFFFF instead.
UINT SetTextAlign(HDC h, UINT align)
{
    return SetState<UINT>(h, 0xFFFF, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETTEXTALIGN, {align});
        return std::exchange(dc.state.textAlign, align);
    });
}
UINT GetTextAlign(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.textAlign : 0;
}

int16_t SetROP2(HDC h, int16_t rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return SetState<int16_t>(h, 0, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETROP2, {W(rop)});
        return std::exchange(dc.state.rop2, rop);
    });
}
int16_t GetROP2(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.rop2 : 0;
}

int16_t SetPolyFillMode(HDC h, int16_t mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return SetState<int16_t>(h, 0, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETPOLYFILLMODE, {W(mode)});
        return std::exchange(dc.state.polyFillMode, mode);
    });
}
int16_t GetPolyFillMode(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.polyFillMode : 0;
}

int16_t SetStretchBltMode(HDC h, int16_t mode)
{
    if (mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    return SetState<int16_t>(h, 0, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETSTRETCHBLTMODE, {W(mode)});
        return std::exchange(dc.state.stretchMode, mode);
    });
}
int16_t GetStretchBltMode(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.stretchMode : 0;
}

// Unlike most setters here, this writes no metafile record; the origin is only stored. A return of
// 0 may be a bad handle or a previous origin of 0,0.
DWORD SetBrushOrg(HDC h, int16_t x, int16_t y)
{
    return SetState<DWORD>(h, 0, [&](DeviceContext& dc) {
        const DWORD old = Old(dc.state.brushOrgX, dc.state.brushOrgY);
        dc.state.brushOrgX = x;
        dc.state.brushOrgY = y;
        return old;
    });
}
DWORD GetBrushOrg(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? Old(dc->state.brushOrgX, dc->state.brushOrgY) : 0;
}

// Both zero and negative spacing are valid, so failure uses the lowest 16-bit value, -32768.
int16_t SetTextCharacterExtra(HDC h, int16_t extra)
{
    return SetState<int16_t>(h, int16_t(0x8000), [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETTEXTCHAREXTRA, {W(extra)});
        return std::exchange(dc.state.charExtra, extra);
    });
}
int16_t GetTextCharacterExtra(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.charExtra : 0;
}

int16_t SetTextJustification(HDC h, int16_t breakExtra, int16_t breakCount)
{
    return SetState<int16_t>(h, 0, [&](DeviceContext& dc) {
        // Metafile records hold their arguments last first, so the count precedes the extra space.
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETTEXTJUSTIFICATION, {W(breakCount), W(breakExtra)});
        // A count of zero or less switches justification off and clears the extra space as well,
        // so no stale amount is left behind. The record above still has the values as given.
        dc.state.breakExtra = breakCount > 0 ? breakExtra : 0;
        dc.state.breakCount = breakCount > 0 ? breakCount : 0;
        return int16_t(1);
    });
}

// ---- Mapping ---------------------------------------------------------------------------------

int16_t SetMapMode(HDC h, int16_t mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    return SetState<int16_t>(h, 0, [&](DeviceContext& dc) {
        // Read before either path below replaces the mode, since the caller is owed the previous
        // one.
        const int16_t old = dc.state.mapMode;
        if (auto* r = RecorderOf(&dc)) {
            r->Record(meta::SETMAPMODE, {W(mode)});
            dc.state.mapMode = mode;  // noted, but the recording DC keeps measuring in pixels
            return old;
        }
        dc.SetMapping(mode);
        return old;
    });
}
int16_t GetMapMode(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? dc->state.mapMode : 0;
}

DWORD SetWindowOrg(HDC h, int16_t x, int16_t y)
{
    return SetState<DWORD>(h, 0, [&](DeviceContext& dc) {
        // Arguments are stored last first: x 10 and y 20 are recorded as 20, 10. The origin itself
        // is updated on a recording DC too, unlike the extents.
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETWINDOWORG, {W(y), W(x)});
        const DWORD old = Old(dc.state.windowOrgX, dc.state.windowOrgY);
        dc.state.windowOrgX = x;
        dc.state.windowOrgY = y;
        return old;
    });
}
DWORD GetWindowOrg(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? Old(dc->state.windowOrgX, dc->state.windowOrgY) : 0;
}

DWORD SetViewportOrg(HDC h, int16_t x, int16_t y)
{
    return SetState<DWORD>(h, 0, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::SETVIEWPORTORG, {W(y), W(x)});
        const DWORD old = Old(dc.state.viewportOrgX, dc.state.viewportOrgY);
        dc.state.viewportOrgX = x;
        dc.state.viewportOrgY = y;
        return old;
    });
}
DWORD GetViewportOrg(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? Old(dc->state.viewportOrgX, dc->state.viewportOrgY) : 0;
}

DWORD OffsetWindowOrg(HDC h, int16_t dx, int16_t dy)
{
    return SetState<DWORD>(h, 0, [&](DeviceContext& dc) {
        // The offsets are recorded, not the resulting origin, so playback moves whatever origin is
        // in force there.
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::OFFSETWINDOWORG, {W(dy), W(dx)});
        const DWORD old = Old(dc.state.windowOrgX, dc.state.windowOrgY);
        dc.state.windowOrgX += dx;
        dc.state.windowOrgY += dy;
        return old;
    });
}

DWORD OffsetViewportOrg(HDC h, int16_t dx, int16_t dy)
{
    return SetState<DWORD>(h, 0, [&](DeviceContext& dc) {
        if (auto* r = RecorderOf(&dc))
            r->Record(meta::OFFSETVIEWPORTORG, {W(dy), W(dx)});
        const DWORD old = Old(dc.state.viewportOrgX, dc.state.viewportOrgY);
        dc.state.viewportOrgX += dx;
        dc.state.viewportOrgY += dy;
        return old;
    });
}

namespace {

// Extents change only in the two scalable modes. A metafile DC records them for playback and
// keeps measuring text in plain pixels, as it has no device of its own.
DWORD SetExtent(HDC h, int16_t x, int16_t y, bool window)
{
    return SetState<DWORD>(h, 0, [&](DeviceContext& dc) -> DWORD {
        DcState& s = dc.state;
        const DWORD old = window ? Old(s.windowExtX, s.windowExtY) : Old(s.viewportExtX, s.viewportExtY);
        // This comes before the checks below, so a recording DC notes any extent as given, even
        // zero or in a fixed mode, and its own extents stay as they were.
        if (auto* r = RecorderOf(&dc)) {
            r->Record(window ? meta::SETWINDOWEXT : meta::SETVIEWPORTEXT, {W(y), W(x)});
            return old;
        }
        // A zero extent would leave no usable scale, so it is refused with 0 and nothing changes.
        if (x == 0 || y == 0)
            return 0;
        // In the fixed modes the call has no effect but still returns the current extent, so a
        // nonzero result does not prove a change.
        if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC)
            return old;
        if (window) {
            s.windowExtX = x;
            s.windowExtY = y;
        } else {
            s.viewportExtX = x;
            s.viewportExtY = y;
        }
        // Either extent alters the ratio between the axes, so the adjustment follows window and
        // viewport changes alike. It is also called in MM_ANISOTROPIC.
        dc.FixIsotropic();
        return old;
    });
}

// Multiplies the current extents by two fractions, with the same recording, mode and failure rules
// as SetExtent.
DWORD ScaleExtent(HDC h, int16_t xNum, int16_t xDenom, int16_t yNum, int16_t yDenom, bool window)
{
    return SetState<DWORD>(h, 0, [&](DeviceContext& dc) -> DWORD {
        DcState& s = dc.state;
        const DWORD old = window ? Old(s.windowExtX, s.windowExtY) : Old(s.viewportExtX, s.viewportExtY);
        if (auto* r = RecorderOf(&dc)) {
            r->Record(window ? meta::SCALEWINDOWEXT : meta::SCALEVIEWPORTEXT, {W(yDenom), W(yNum), W(xDenom), W(xNum)});
            return old;
        }
        if (xDenom == 0 || yDenom == 0)
            return 0;
        if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC)
            return old;
        // References into the state, so the assignments below write to whichever pair was chosen.
        int32_t& ex = window ? s.windowExtX : s.viewportExtX;
        int32_t& ey = window ? s.windowExtY : s.viewportExtY;
        // The product is formed in 64 bits, as an extent may have grown through earlier calls.
        // Division drops the fraction: 100 scaled by 3/2 gives 150, while 1 scaled by 1/2 gives 0
        // and is refused below. Both results are ready before either is stored, so a refusal
        // leaves both axes unchanged.
        const int32_t nx = int32_t(int64_t(ex) * xNum / xDenom), ny = int32_t(int64_t(ey) * yNum / yDenom);
        if (nx == 0 || ny == 0)
            return 0;
        ex = nx;
        ey = ny;
        dc.FixIsotropic();
        return old;
    });
}

}  // namespace

DWORD SetWindowExt(HDC h, int16_t x, int16_t y) { return SetExtent(h, x, y, true); }
DWORD SetViewportExt(HDC h, int16_t x, int16_t y) { return SetExtent(h, x, y, false); }
// On a metafile DC this does not reflect SetWindowExt or ScaleWindowExt, which are only recorded
// there.
DWORD GetWindowExt(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? Old(dc->state.windowExtX, dc->state.windowExtY) : 0;
}
DWORD GetViewportExt(HDC h)
{
    DeviceContext* dc = DcOf(h);
    return dc ? Old(dc->state.viewportExtX, dc->state.viewportExtY) : 0;
}
// The fraction a/b scales the horizontal extent and c/d the vertical one.
DWORD ScaleWindowExt(HDC h, int16_t a, int16_t b, int16_t c, int16_t d) { return ScaleExtent(h, a, b, c, d, true); }
DWORD ScaleViewportExt(HDC h, int16_t a, int16_t b, int16_t c, int16_t d) { return ScaleExtent(h, a, b, c, d, false); }

// Converts the points in place through the DC's current mapping. A count of zero or less succeeds
// and touches nothing.
BOOL LPtoDP(HDC h, POINT* points, int16_t count)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !points)
        return FALSE;
    for (int16_t i = 0; i < count; ++i) {
        const IntPoint p = dc->ToDevice(points[i].x, points[i].y);
        // A POINT holds 16-bit values, so results are held at the limits: 40000 becomes 32767,
        // where a plain cast would wrap it to -25536.
        points[i] = {int16_t(std::clamp(p.x, -32768, 32767)), int16_t(std::clamp(p.y, -32768, 32767))};
    }
    return TRUE;
}

// The reverse of LPtoDP, with the same limits. A point that was clamped on the way to device units
// does not come back to where it started.
BOOL DPtoLP(HDC h, POINT* points, int16_t count)
{
    DeviceContext* dc = DcOf(h);
    if (!dc || !points)
        return FALSE;
    for (int16_t i = 0; i < count; ++i) {
        const IntPoint p = dc->ToLogical(points[i].x, points[i].y);
        points[i] = {int16_t(std::clamp(p.x, -32768, 32767)), int16_t(std::clamp(p.y, -32768, 32767))};
    }
    return TRUE;
}

}  // namespace win
