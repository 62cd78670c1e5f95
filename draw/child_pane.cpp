/*
 * Connects application windows to the tree of change nodes and sends a pane's drawing through a
 * surface, so the same view code can draw on a screen pane or a page. A ChildPane gets its surface
 * on construction and forwards drawing, measuring and positioning calls to it. Messages for panes
 * and for the broadcast window go through HookedDispatch. The broadcast window turns system
 * messages about printers and low memory into change broadcasts, cleared undo steps and warnings.
 * The paint switch, the surface factory and the last resource reading are shared by the whole
 * program.
 */
#include "draw/child_pane.h"

#include "core/focus_stack.h"
#include "core/printer_reset.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "draw/pane_surface_factory.h"
#include "draw/window_helpers.h"
#include "core/window_wrappers.h"
#include "platform/kernel/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// Only a flag: nothing here stops painting by itself, so code that paints has to ask
// IsPaintEnabled.
uint8_t paintEnabled = 1;
int16_t lastResourceReading = 0;

constexpr uint16_t kLowOnMemory = 6441;
constexpr uint16_t kOutOfMemory = 6442;
constexpr uint16_t kLowOnResources = 6443;

// While null, panes take the surface that CreatePaneSurface chooses.
PaneSurfaceFactory paneSurfaceFactory = nullptr;

}  // namespace

// Affects only panes constructed afterwards, since a pane picks its surface once, in its
// constructor. Null brings back the default choice.
void SetPaneSurfaceFactory(PaneSurfaceFactory factory) { paneSurfaceFactory = factory; }

PaneSurfaceFactory GetPaneSurfaceFactory() { return paneSurfaceFactory; }

// ---- ChildPane ----------------------------------------------------------------------------------

ChildPane::ChildPane(::Window* parent, ChangeNode* parentNode, uint16_t id, DrawSurface* ownerSurface)
    : ChildAppWindow(parent, nullptr, id), ChangeNode(parentNode)
{
    // The handle is registered with the node and the hook first, so the pane is already connected
    // when the surface factory receives it.
    SetWindow(Handle());
    SetHookWindow(Handle());
    Setup(Handle());
    // Every pane draws through a surface: the installed factory's (a page build's), or the
    // drawing layer's own choice for a pane on the screen or on a page.
    surface_ = paneSurfaceFactory ? paneSurfaceFactory(this, ownerSurface) : CreatePaneSurface(this, ownerSurface);
}

// Teardown order matters: the pane leaves the focus stack while still whole, drops its drawing
// objects, then its surface, and unhooks last.
ChildPane::~ChildPane()
{
    FocusStack::Remove(this);
    // The shared drawing objects stay the tables'; the window lets go of them first.
    ChildAppWindow::ChangeFont(nullptr);
    // The qualified names reach the window directly; the pane's own ChangePen and ChangeBrush
    // would go to the surface and leave the window holding its objects.
    ChildAppWindow::ChangePen(nullptr);
    ChildAppWindow::ChangeBrush(nullptr);
    ChildAppWindow::ChangeBackground(nullptr);
    // Released here rather than with the members, so the surface is gone before the hook is reset.
    surface_.reset();
    ResetHook();
}

// ---- ChildPane: drawing through the surface ----------------------------------------------------

void ChildPane::Show(int16_t showState) { surface_->Show(showState); }

void ChildPane::CanvasErase() { surface_->CanvasErase(); }

Rectangle ChildPane::CanvasRect() const { return surface_->CanvasRect(); }

Rectangle ChildPane::WindowRect() const { return surface_->WindowRect(); }

Dimension ChildPane::TextSizeInFont(FontEntry* entry, const char* text, bool underline)
{
    return surface_->TextSizeInFont(entry, text, underline);
}

// The String overloads go through the char pointer versions, so measuring has a single path to the
// surface.
Dimension ChildPane::TextSizeInFont(FontEntry* entry, const String& text, bool underline)
{
    return TextSizeInFont(entry, text.Text(), underline);
}

Dimension ChildPane::TextSize(const char* text) { return surface_->TextSize(text); }

Dimension ChildPane::TextSize(const String& text) { return TextSize(text.Text()); }

void ChildPane::TextPrint(const String& text, Point where) { surface_->TextPrint(text, where); }

void ChildPane::TextPrint(const char* text, Point where)
{
    // A null pointer prints as empty text. The surface takes a String, so the characters are
    // wrapped in a temporary one that lives until the call returns.
    const String copy(text ? text : "", 256);
    TextPrint(copy, where);
}

void ChildPane::TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal, int16_t vertical,
                                bool transparent)
{
    surface_->TextPrintInRect(text, origin, size, horizontal, vertical, transparent);
}

// Splits the area into origin and size and uses the overload above, so both forms reach the
// surface the same way.
void ChildPane::TextPrintInRect(const String& text, const Rectangle& area, int16_t horizontal, int16_t vertical,
                                bool transparent)
{
    TextPrintInRect(text, area.Origin(), area.Size(), horizontal, vertical, transparent);
}

void ChildPane::ApplyClip() { surface_->ApplyClip(); }

void ChildPane::ResetCoverage() { surface_->ResetCoverage(); }

void ChildPane::CoverRectangle(const Rectangle& area) { surface_->CoverRectangle(area); }

void ChildPane::CoverPolygon(Point* points, int16_t count) { surface_->CoverPolygon(points, count); }

void ChildPane::CoverRectangleExact(const Rectangle& area) { surface_->CoverRectangleExact(area); }

// Pens and brushes are asked of the surface because it may answer differently from the table: a
// printer canvas, for one, adapts colours and widths.
Brush ChildPane::GetBrush(int16_t index) const { return surface_->GetBrush(index); }

Pen ChildPane::GetPen(int16_t index) const { return surface_->GetPen(index); }

Brush ChildPane::GetCurrentBrush() const { return surface_->GetCurrentBrush(); }

Font ChildPane::GetCurrentFont() const { return surface_->GetCurrentFont(); }

Pen ChildPane::GetCurrentPen() const { return surface_->GetCurrentPen(); }

Brush ChildPane::GetBackground() const { return surface_->GetBackground(); }

Point ChildPane::GetPixelsPerInch() const { return surface_->GetPixelsPerInch(); }

bool ChildPane::IsPrinter() const { return surface_->IsPrinter(); }

bool ChildPane::IsMetafile() const { return surface_->IsMetafile(); }

void ChildPane::SetAvoidCovered(bool avoid) { surface_->SetAvoidCovered(avoid); }

Point ChildPane::MoveTo(Point where) { return surface_->MoveTo(where); }

void ChildPane::LineTo(Point where) { surface_->LineTo(where); }

void ChildPane::PaintRectangle(const Rectangle& area, PaintMode mode) { surface_->PaintRectangle(area, mode); }

void ChildPane::DrawRectangle(const RectangleObject& object) { surface_->DrawRectangle(object); }

void ChildPane::DrawLine(const LineObject& object) { surface_->DrawLine(object); }

void ChildPane::DrawEllipse(const EllipseObject& object) { surface_->DrawEllipse(object); }

void ChildPane::DrawBitmap(const BitmapObject& object) { surface_->DrawBitmap(object); }

Result ChildPane::DrawPicture(const Rectangle& area, const String& fileName)
{
    return surface_->DrawPicture(area, fileName);
}

void ChildPane::FrameArea() { surface_->FrameArea(); }

void ChildPane::ChangeBackground(const Brush& brush) { surface_->ChangeBackground(brush); }

void ChildPane::ChangeBrush(const Brush& brush) { surface_->ChangeBrush(brush); }

void ChildPane::ChangeBrushByIndex(int16_t index) { surface_->ChangeBrushByIndex(index); }

void ChildPane::ChangePen(const Pen& pen) { surface_->ChangePen(pen); }

void ChildPane::ChangePenByIndex(int16_t index) { surface_->ChangePenByIndex(index); }

void ChildPane::SelectFont(FontEntry* entry, bool underline) { surface_->SelectFont(entry, underline); }

void ChildPane::AcquireFont(FontEntry* entry, bool underline) { surface_->AcquireFont(entry, underline); }

void ChildPane::ReleaseFont(FontEntry* entry, bool underline) { surface_->ReleaseFont(entry, underline); }

// Unlike the pen and brush calls, this goes to the window the surface draws on, which need not be
// this pane. With no such window the call does nothing.
void ChildPane::ChangeFont(const Font& font)
{
    if (::Window* target = surface_->GetWindow())
        target->ChangeFont(font);
}

Point ChildPane::GetPosition() const { return surface_->GetPosition(); }

void ChildPane::ChangePosition(Point where) { surface_->ChangePosition(where); }

Dimension ChildPane::GetSize() const { return surface_->GetSize(); }

void ChildPane::ChangeSize(Dimension size) { surface_->ChangeSize(size); }

void ChildPane::MoveChild(int16_t x, int16_t y, int16_t width, int16_t height, bool repaint)
{
    surface_->MoveChild(x, y, width, height, repaint);
}

void ChildPane::MoveChildToRect(const Rectangle& area, bool repaint) { surface_->MoveChildToRect(area, repaint); }

bool ChildPane::IsRectVisible(const Rectangle& area) const { return surface_->IsRectVisible(area); }

long ChildPane::Dispatch(const Event& event)
{
    // The node forgets its handle before the message is passed on, so nothing reached from here on
    // uses a window that is being destroyed.
    if (event.Message() == win::WM_DESTROY)
        SetWindow(0);
    return HookedDispatch(*this, *this, event);
}

void ChildPane::Setup(win::HWND window)
{
    // Resizing a pane repaints what was uncovered, not the whole pane.
    if (window == 0)
        return;
    // These are class styles, so clearing the two redraw bits affects every window of the same
    // window class, not just this pane. The other style bits are kept.
    const win::WORD style = win::GetClassWord(window, win::GCW_STYLE);
    win::SetClassWord(window, win::GCW_STYLE, win::WORD(style & ~(win::CS_HREDRAW | win::CS_VREDRAW)));
}

long ChildPane::HookMessage(const Event&) { return 0; }

long ChildPane::FocusChange(const FocusChangeEvt& event)
{
    // Only gaining focus reorders the stack; a pane that loses focus keeps its place until another
    // moves above it. The base class sees both cases.
    if (event.gainedFocus())
        FocusStack::MoveToTop(this);
    return ChildAppWindow::FocusChange(event);
}

// ---- BroadcastWindow ----------------------------------------------------------------------------

BroadcastWindow::BroadcastWindow(const char* caption) : TopAppWindow(caption), ChangeNode(AsRoot{})
{
    SetWindow(Handle());
    SetHookWindow(Handle());
}

BroadcastWindow::~BroadcastWindow() { ResetHook(); }

long BroadcastWindow::Dispatch(const Event& event)
{
    if (event.Message() == win::WM_DESTROY)
        SetWindow(0);
    return HookedDispatch(*this, *this, event);
}

void BroadcastWindow::Setup(win::HWND) {}

// False means no minimum size, and WM_GETMINMAXINFO then leaves the system's values alone. An
// override fills in the point and returns true.
bool BroadcastWindow::GetMinTrackSize(win::POINT&) { return false; }

void BroadcastWindow::ReportPrinterDriverProblem() { ::ReportPrinterDriverProblem(Handle()); }

// Every result except Ignored counts as a reset, and so leads PrinterChanged to broadcast.
bool BroadcastWindow::ResetPrinter() { return ResetPrinterAfterChange(Handle()) != PrinterResetResult::Ignored; }

long BroadcastWindow::PrinterChanged()
{
    // An ignored change sends no broadcast, which spares the whole tree a needless update.
    // Otherwise the printer is reset first, so that receivers of either broadcast find the new
    // one.
    if (!ResetPrinter())
        return 0;
    BroadcastChange(this, change_codes::kPrinterSetup, -1);
    BroadcastChange(this, change_codes::kDisplayMetricsChanged, -1);
    return 0;
}

// A single compacting message is only noted. A second one within kCompactingWindowMs of the last
// is taken as real memory shortage: the undo steps are dropped to free memory and the user may be
// warned.
void BroadcastWindow::Compacting(const Event& event)
{
    const uint32_t now = win::GetTickCount();
    // Unsigned subtraction gives the right interval even when the tick count has wrapped past
    // zero. The flag is needed because lastCompacting_ means nothing before the first message.
    if (compactedBefore_ && now - lastCompacting_ < kCompactingWindowMs) {
        if (UndoManager* undo = UndoManager::Instance()) {
            // Clearing also switches undo off, so it is switched on again for later actions.
            undo->DisableAndClear();
            undo->Enable();
        }
        // WM_COMPACTING passes the share of processor time spent compacting, with 65535 as the
        // whole. A value of 13107 is 0.2 and warns of low memory; 32768 is about 0.5 and reports
        // it as used up.
        const double ratio = double(event.WParam()) / 65535.0;
        // The warning is shown only when this window's own task is running, not while another task
        // is current.
        if (win::GetCurrentTask() == win::GetWindowTask(Handle()))
            ShowWarning(ratio < 0.3 ? kLowOnMemory : kOutOfMemory, Handle());
    }
    compactedBefore_ = true;
    // The clock is read again so that time spent clearing undo or showing the warning does not
    // count towards the next interval.
    lastCompacting_ = win::GetTickCount();
}

// Returns 1 for messages dealt with here and 0 for the rest, including those that were acted on
// but that others may still need to see.
long BroadcastWindow::HookMessage(const Event& event)
{
    switch (event.Message()) {
    case win::WM_WININICHANGE: {
        const char* section = win::LParamTo<const char>(event.LParam());
        // The default printer is kept in the "windows" section of WIN.INI, so changes to other
        // named sections are ignored. A null section does not say what changed and is treated as a
        // possible printer change.
        if (section != nullptr && std::string_view(section) != "windows")
            return 0;
        return PrinterChanged();
    }
    case win::WM_DEVMODECHANGE:
        return PrinterChanged();
    case win::WM_GETMINMAXINFO: {
        win::POINT size{0, 0};
        auto* info = win::LParamTo<win::MINMAXINFO>(event.LParam());
        if (info == nullptr || !GetMinTrackSize(size))
            return 0;
        // Only the minimum tracking size is replaced; the maximum size and position stay as the
        // system filled them in.
        info->ptMinTrackSize = size;
        return 1;
    }
    case win::WM_COMPACTING:
        Compacting(event);
        return 0;
    case win::WM_TIMER:
        OnTimer(event);
        return 1;
    case kButtonClickMessage:
        ButtonClick(ControlEvt(event));
        return 1;
    default:
        return 0;
    }
}

// ---- BarePane -----------------------------------------------------------------------------------

BarePane::BarePane(::Window* parent, uint16_t id) : ChildAppWindow(parent, nullptr, id) { EnableBorder(false); }

BarePane::~BarePane() { ResetHook(); }

// Answering 1 to WM_ERASEBKGND claims the background as already erased, which avoids flicker but
// leaves the pane's owner to paint the whole area.
long BarePane::HookMessage(const Event& event) { return event.Message() == win::WM_ERASEBKGND ? 1 : 0; }

BarePopup::BarePopup(::Window* parent, uint16_t id) : BarePane(parent, id) { SetStyle(win::WS_POPUP, true); }

// ---- Switches -----------------------------------------------------------------------------------

bool SetPaintEnabled(bool enabled)
{
    paintEnabled = enabled ? 1 : 0;
    // Answers the new state, not the previous one, so a caller that wants to restore the switch
    // must read IsPaintEnabled first.
    return enabled;
}

bool IsPaintEnabled() { return paintEnabled != 0; }

void CheckSystemResources()
{
    const int16_t percent = int16_t(win::GetFreeSystemResources(win::GFSR_SYSTEMRESOURCES));
    // Warns only below 5 percent and only when the reading has fallen since the last call, so a
    // steady low level does not repeat the message. Readings of 6, 4, 4 and 3 warn at the first 4
    // and at the 3.
    if (percent < 5 && percent < lastResourceReading)
        ShowWarning(kLowOnResources);
    lastResourceReading = percent;
}

// With 0 stored, the next reading cannot be lower, so it sets a new starting point without a
// warning.
void ResetSystemResourceReading() { lastResourceReading = 0; }
