/*
 * Turns canvas drawing calls into the records of a Windows metafile. Coordinates go through
 * ToDevice, are clipped to the body where a method does so while y still grows upwards, and are
 * flipped just before GDI gets them. The constructor opens the metafile and a separate window for
 * measuring; Finish closes the metafile and hands it to the clipboard, after which metafileDC is
 * zero and the drawing methods record nothing. SelectFont puts the same font on both contexts, so
 * it has to come before text is fitted into a rectangle.
 */
#include "draw/metafile_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "core/dos_path.h"
#include "core/res_message.h"
#include "draw/brush_table.h"
#include "draw/canvas_clipboard.h"
#include "draw/dib_picture.h"
#include "draw/font_pool.h"
#include "draw/geometry.h"
#include "draw/pen_table.h"
#include "draw/picture_file.h"
#include "draw/text_in_rect.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/device_window.h"
#include "platform/gdi/gdi.h"
#include "report/services/page_setup_services.h"

namespace {

// The clamp comes before the rounding so that a huge value cannot overflow the integer conversion.
int16_t Round16(double value) { return ClampTo16(int32_t(std::lround(std::clamp(value, -32768.0, 32767.0)))); }

// The window the metafile canvas measures text on: a memory context of the screen's kind,
// never drawn on, that takes the same fonts as the metafile.
class MeasuringWindow : public DeviceWindow {
public:
    explicit MeasuringWindow(Dimension size) : DeviceWindow(win::CreateCompatibleDC(0), size) {}
    ~MeasuringWindow() override
    {
        // The handle is fetched first because ChangeDevice takes it away from the window; the
        // context is deleted only once the window no longer holds it.
        const win::HDC dc = DeviceContext();
        ChangeDevice(0, Dimension());
        if (dc)
            win::DeleteDC(dc);
    }
};

// Judges by the extension alone, ignoring case; the file is not opened.
bool IsBitmapFile(const String& fileName)
{
    String dir, base, ext;
    SplitPath(fileName, dir, base, ext);
    return strcasecmp(ext.Text(), LoadResText(kBmpExtensionId).c_str()) == 0;
}

}  // namespace

MetafileCanvas::MetafileCanvas() : Canvas(nullptr, true)
{
    body_ = Canvas::GetBodySize();
    window = new MeasuringWindow(body_);
    metafileDC = win::CreateMetaFile(nullptr);
    if (metafileDC) {
        // The window extent equals the body, so one recorded unit is one canvas unit and a program
        // that plays the metafile can scale it to its own size.
        win::SetWindowExt(metafileDC, body_.Width(), body_.Height());
        win::SetWindowOrg(metafileDC, 0, 0);
    }
    GetPageSetup().metafileCanvasActive = 1;
}

MetafileCanvas::~MetafileCanvas()
{
    (void)Finish();  // a failure has been reported with its message
    // The fonts, brushes and pens go only after Finish has closed the metafile, since a GDI object
    // must not be deleted while a context still has it selected.
    if (FontPool* pool = TheFontPool())
        pool->ReleaseAllFonts();
    ReleasePrinterBrushes();
    ReleasePrinterPens();
    GetPageSetup().metafileCanvasActive = 0;
}

Result MetafileCanvas::Finish()
{
    if (finished_)
        return result_;
    // Set before the work starts, so that a later call, such as the destructor's, answers the
    // stored result and does not touch the clipboard again.
    finished_ = true;
    DeselectFont();
    FreeClipRegions();
    const win::HMETAFILE metafile = metafileDC ? win::CloseMetaFile(metafileDC) : win::HMETAFILE(0);
    // CloseMetaFile ends the life of the context, and the zero makes later drawing calls fall
    // through their checks.
    metafileDC = 0;
    result_ = CopyMetafileToClipboard(metafile, body_, GetFrameServices().mainWindow);
    return result_;
}

// With a body height of 600, y = 100 becomes 500, and flipping again gives 100 back. The
// subtraction is done in 32 bits and clamped, so a far-off y stays at the limit and does not wrap.
int16_t MetafileCanvas::FlipY(int16_t y) const { return ClampTo16(int32_t(body_.Height()) - y); }

// RectD lists top, left, bottom, right, so the height comes first and the width last.
RectD MetafileCanvas::BodyBounds() const { return RectD{double(body_.Height()), 0.0, 0.0, double(body_.Width())}; }

win::RECT MetafileCanvas::ClipToBody(const Rectangle& device) const
{
    win::RECT clipped{};
    IntersectRectangles(&clipped, BodyBounds(), win::POINT{device.Left(), device.Top()},
                        win::POINT{device.Right(), device.Bottom()});
    return clipped;
}

// In y-up terms: top is the larger y.
Rectangle MetafileCanvas::ClippedArea(const win::RECT& clipped)
{
    return Rectangle(int16_t(clipped.left), int16_t(clipped.bottom), ClampTo16(int32_t(clipped.right) - clipped.left),
                     ClampTo16(int32_t(clipped.top) - clipped.bottom));
}

// ---- Drawing objects -------------------------------------------------------------------------

Brush MetafileCanvas::GetBrush(int16_t index) { return SurfaceBrush(index, true); }

Pen MetafileCanvas::GetPen(int16_t index) { return SurfacePen(index, true); }

void MetafileCanvas::SelectTablePen(int16_t index)
{
    if (metafileDC)
        win::SelectObject(metafileDC, SurfacePen(index, true).Handle());
}

void MetafileCanvas::SelectTableBrush(int16_t index)
{
    if (metafileDC)
        win::SelectObject(metafileDC, SurfaceBrush(index, true).Handle());
}

void MetafileCanvas::SelectStock(int16_t stockObject)
{
    if (metafileDC)
        win::SelectObject(metafileDC, win::GetStockObject(stockObject));
}

// Selects a brush without touching brushIndex, unlike ChangeBrushByIndex.
void MetafileCanvas::ChangeBrush(const Brush& brush)
{
    if (brush.isValid() && metafileDC)
        win::SelectObject(metafileDC, brush.Handle());
}

void MetafileCanvas::ChangePen(const Pen& pen)
{
    if (pen.isValid() && metafileDC)
        win::SelectObject(metafileDC, pen.Handle());
}

void MetafileCanvas::ChangeBrushByIndex(int16_t index)
{
    brushIndex = index;
    SelectTableBrush(index);
}

void MetafileCanvas::ChangePenByIndex(int16_t index)
{
    // The index is kept because the text colour is derived from it; a pen set through ChangePen
    // does not alter that colour.
    penIndex = index;
    SelectTablePen(index);
}

void MetafileCanvas::SelectFont(FontEntry* entry, bool underline)
{
    FontPool* pool = TheFontPool();
    if (!entry || !pool || !window)
        return;
    // The variant is selected on the measuring window first, and the same variant's handle then
    // goes to the metafile, so measured widths fit the recorded text.
    pool->SelectVariant(*entry, *window, kScaledPageUse, underline);
    const FontVariant& variant = entry->Variant(kScaledPageUse, underline);
    if (variant.font && metafileDC)
        win::SelectObject(metafileDC, variant.font->Handle());
}

// ---- Text ------------------------------------------------------------------------------------

int16_t MetafileCanvas::SetTextColorFromPen()
{
    // Index 0 is treated as the black pen. The index in use is returned for ResetTextColor, which
    // can then skip the record when the text was black already.
    const int16_t pen = penIndex == 0 ? kBlackPen : penIndex;
    ApplyTextColor(metafileDC, GetPenColor(pen));
    return pen;
}

void MetafileCanvas::ResetTextColor(int16_t pen)
{
    if (pen != kBlackPen)
        ApplyTextColor(metafileDC, Color::Black());
}

void MetafileCanvas::TextPrint(const String& text, Point where)
{
    if (!metafileDC)
        return;
    const Point at = ToDevice(where);
    const int16_t pen = SetTextColorFromPen();
    // The point is the lower-left corner of the text, so the text stands above it on the page.
    win::SetTextAlign(metafileDC, win::TA_LEFT | win::TA_BOTTOM);
    // The text's cell leaves what is under it, as a page's text does on the other surfaces.
    win::SetBkMode(metafileDC, win::TRANSPARENT);
    win::TextOut(metafileDC, at.X(), FlipY(at.Y()), text.Text(), std::max<int16_t>(text.Length(), 0));
    ResetTextColor(pen);
}

void MetafileCanvas::TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal,
                                     int16_t vertical, bool transparent)
{
    if (!metafileDC || !window)
        return;
    const Rectangle device = ToDevice(Rectangle(origin, size));
    const win::RECT clipped = ClipToBody(device);
    const Rectangle inside = ClippedArea(clipped);
    const int16_t width = inside.Width();
    const int16_t height = inside.Height();
    const bool changed = clipped.left != device.Left() || clipped.right != device.Right() ||
                         clipped.top != device.Top() || clipped.bottom != device.Bottom();
    // Only a box that was cut is tested. If 50 units of a 100 unit box remain, a text 50 or more
    // wide is dropped. A box wholly off the page has a remaining width of 0, so its text is
    // dropped too.
    if (changed && window->TextSize(text.Text()).Width() >= width)
        return;  // a text cut off by the page's edge is left out rather than shown in part
    const int16_t pen = SetTextColorFromPen();
    DrawTextInRect(*window, text, clipped.left, FlipY(clipped.bottom), width, height, horizontal, vertical, transparent,
                   metafileDC);
    ResetTextColor(pen);
}

// ---- Lines and shapes ------------------------------------------------------------------------

void MetafileCanvas::RecordSegment(Point from, Point to)
{
    if (!metafileDC)
        return;
    DoublePoint p{double(from.X()), double(from.Y())};
    DoublePoint q{double(to.X()), double(to.Y())};
    // Clipping runs in doubles and in y-up terms, as BodyBounds expects; the flip follows on the
    // rounded ends.
    if (!ClipSegmentToRect(BodyBounds(), &p, &q, false))
        return;
    win::MoveTo(metafileDC, Round16(p.x), FlipY(Round16(p.y)));
    win::LineTo(metafileDC, Round16(q.x), FlipY(Round16(q.y)));
}

void MetafileCanvas::RecordRectangle(const Rectangle& device)
{
    if (metafileDC)
        win::Rectangle(metafileDC, device.Left(), FlipY(device.Top()), device.Right(), FlipY(device.Bottom()));
}

// Without a pen GDI fills a rectangle one unit short on the right and at the bottom: the
// corners are moved out by one so that the fill covers the area as on the other surfaces.
void MetafileCanvas::RecordFill(const Rectangle& device)
{
    if (metafileDC)
        win::Rectangle(metafileDC, device.Left(), FlipY(device.Top()), ClampTo16(int32_t(device.Right()) + 1),
                       ClampTo16(int32_t(FlipY(device.Bottom())) + 1));
}

Point MetafileCanvas::MoveTo(Point where)
{
    const Point device = ToDevice(where);
    if (metafileDC)
        win::MoveTo(metafileDC, device.X(), FlipY(device.Y()));
    // The position is kept in device units and unclipped, as the starting point for the next
    // LineTo.
    metaPoint = device;
    return Point(0, 0);
}

void MetafileCanvas::LineTo(Point where)
{
    const Point device = ToDevice(where);
    RecordSegment(metaPoint, device);
    // The full end point is kept, not the clipped one, so a line that leaves the page and comes
    // back keeps its true direction.
    metaPoint = device;
}

void MetafileCanvas::PaintRectangle(const Rectangle& area, PaintMode mode)
{
    const win::RECT clipped = ClipToBody(ToDevice(area));
    if (clipped.left == 0 && clipped.right == 0 && clipped.top == 0 && clipped.bottom == 0)
        return;  // wholly off the page
    Rectangle inside = ClippedArea(clipped);
    // The outline follows the clipped area, so a rectangle that runs off the page is closed along
    // the page's edge. The black pen and hollow brush stay selected afterwards.
    if (mode == Outline) {
        SelectTablePen(kBlackPen);
        SelectTableBrush(kHollowBrush);
        RecordRectangle(inside);
        return;
    }
    // A rectangle flattened to height 0 is filled one unit high, so that thin bars remain visible.
    if (inside.Height() == 0)
        inside.SetSize(Dimension(inside.Width(), 1));
    // The fill uses whichever brush is selected at the time; only the pen is exchanged, and the
    // black one is put back afterwards.
    SelectStock(win::NULL_PEN);
    RecordFill(inside);
    SelectTablePen(kBlackPen);
}

// Recorded with the current pen and brush and, unlike PaintRectangle, not clipped to the body.
void MetafileCanvas::DrawRectangle(const RectangleObject& object) { RecordRectangle(ToDevice(object.Area())); }

void MetafileCanvas::DrawLine(const LineObject& object)
{
    const Point start = ToDevice(object.GetStart());
    const Point end = ToDevice(object.GetEnd());
    RecordSegment(start, end);
}

void MetafileCanvas::DrawEllipse(const EllipseObject& object)
{
    if (!metafileDC)
        return;
    const CanvasTransform transform = Transform();
    const Point at = transform.ToDevice(object.GetPosition());
    // The position is the lower-left corner of the bounding box; the scaled size is added in 32
    // bits and clamped before the flip.
    const int16_t right = ClampTo16(int32_t(at.X()) + transform.Length(object.GetSize().Width()));
    const int16_t top = ClampTo16(int32_t(at.Y()) + transform.Length(object.GetSize().Height()));
    win::Ellipse(metafileDC, at.X(), FlipY(top), right, FlipY(at.Y()));
}

void MetafileCanvas::DrawBitmap(const BitmapObject&)
{
    // Bitmaps of the screen are not part of a copied page.
}

Result MetafileCanvas::DrawPicture(const Rectangle& area, const String& fileName)
{
    if (!metafileDC || !window || !IsBitmapFile(fileName))
        return 0;  // placeable metafiles are not recorded into another metafile
    const Rectangle device = ToDevice(area);
    // COLORONCOLOR drops surplus rows and columns when a picture shrinks, where the default mode
    // would combine their colours and spoil them.
    win::SetStretchBltMode(metafileDC, win::COLORONCOLOR);
    DibPicture picture(fileName);
    if (picture.Error() != 0)
        return picture.Error();
    // The flip turns the upper edge into the smaller y, so the corners reach the picture as upper
    // left and lower right in GDI's sense.
    const bool drawn = picture.Draw(*window, win::POINT{device.Left(), FlipY(device.Top())},
                                    win::POINT{device.Right(), FlipY(device.Bottom())}, metafileDC);
    return drawn ? 0 : picture.Error();
}

// ---- Page operations -------------------------------------------------------------------------

void MetafileCanvas::FrameRect(const Rectangle& area)
{
    SelectTablePen(kBlackPen);
    SelectTableBrush(kHollowBrush);
    RecordRectangle(ToDevice(area));
}

void MetafileCanvas::FrameBody()
{
    SelectTablePen(kBlackPen);
    SelectTableBrush(kHollowBrush);
    // The flip sends the body's top to 0 and its bottom to the body height, so the frame spans the
    // whole extent.
    RecordRectangle(Rectangle(Point(0, 0), body_));
}

void MetafileCanvas::EraseRect(const Rectangle& area)
{
    // A metafile has no pixels to clear, so erasing is recorded as a white fill over the earlier
    // records.
    SelectStock(win::NULL_PEN);
    SelectTableBrush(kWhiteBrush);
    RecordFill(ToDevice(area));
}
