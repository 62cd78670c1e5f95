// A device context: the drawing state a DC keeps (objects, colours, modes, mapping, clip, current
// position) and the target it draws on (a window's area, a memory bitmap, a printer page or a
// metafile being recorded).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/painter.h"
#include "platform/gdi/region.h"
#include "platform/gdi/window_surface_source.h"
#include "platform/kernel/win_types.h"

namespace win::gdi {

class MetafileRecorder;
class PrintJob;
struct RealizedFont;

struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory DCs
    HPALETTE palette = 0;
    std::optional<Region> clip;  // device units; none = no clip of the program's own
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int16_t bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int16_t rop2 = R2_COPYPEN;
    int16_t polyFillMode = ALTERNATE;
    int16_t stretchMode = BLACKONWHITE;
    int16_t mapMode = MM_TEXT;
    int32_t windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
    int32_t viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
    int32_t curX = 0, curY = 0;  // logical
    int32_t brushOrgX = 0, brushOrgY = 0;
    int16_t charExtra = 0;
    int16_t breakExtra = 0;
    int16_t breakCount = 0;
};

class DeviceContext {
public:
    enum class Kind { Window, Memory, Printer, Info, Metafile };

    explicit DeviceContext(Kind kind);
    ~DeviceContext();

    Kind kind;
    DcState state;
    std::vector<DcState> saved;
    int16_t dpiX = 96;
    int16_t dpiY = 96;

    // Window DCs.
    HWND window = 0;
    bool wholeWindow = false;
    WindowArea area;
    std::optional<Region> visible;  // what the window may paint, device units

    std::unique_ptr<PrintJob> print;             // printer DCs
    std::unique_ptr<MetafileRecorder> recorder;  // metafile DCs
    std::string metafilePath;                    // where a metafile DC's file goes ("" = memory)

    bool IsMetafile() const { return kind == Kind::Metafile; }
    // The device's size in pixels (dots on a printer).
    int32_t DeviceWidth() const;
    int32_t DeviceHeight() const;
    // A painter for the target; null where nothing can be drawn (metafiles, information DCs,
    // a printer outside a document).
    std::unique_ptr<Painter> MakePainter();
    // The program's clip with the window's visible part and the device's bounds.
    Region EffectiveClip() const;
    // Tell the screen that this DC drew (window DCs).
    void NoteDrawn(const IntRect& deviceRect);

    IntPoint ToDevice(int32_t x, int32_t y) const;
    IntPoint ToLogical(int32_t x, int32_t y) const;
    int32_t ScaleX(int32_t length) const;  // a logical length as device pixels, sign kept
    int32_t ScaleY(int32_t length) const;
    IntRect ToDeviceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;  // ordered
    void SetMapping(int16_t mode);
    void FixIsotropic();

    // The font selected, realised at this DC's resolution and mapping.
    const RealizedFont* Font();
    // Paint for the selected brush and text/background colours at this DC.
    Paint BrushPaint(HBRUSH brush) const;
};

int32_t RoundDiv(int64_t num, int64_t den);

}  // namespace win::gdi
