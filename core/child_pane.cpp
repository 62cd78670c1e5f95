/*
 * Ties windows to the change tree, the message hook and the focus stack. Panes and the main frame
 * give their handle to both node and hook on construction, and pass each message through
 * HookedDispatch. The frame's hook turns printer changes into broadcasts and repeated memory
 * compacting into a cleared undo history. Two file-wide values, the paint switch and the last
 * resource reading, are shared by all windows.
 */
#include "core/child_pane.h"

#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/window_wrappers.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"

namespace {

uint8_t paintEnabled = 1;
int16_t lastResourceReading = 0;

constexpr uint16_t kPrinterDriverProblem = 6640;
constexpr uint16_t kLowOnMemory = 6441;
constexpr uint16_t kOutOfMemory = 6442;
constexpr uint16_t kLowOnResources = 6443;

}  // namespace

// ---- ChildPane ----------------------------------------------------------------------------------

ChildPane::ChildPane(::Window* parent, ChangeNode* parentNode, uint16_t id)
    : ChildAppWindow(parent, nullptr, id), ChangeNode(parentNode)
{
    SetWindow(Handle());
    SetHookWindow(Handle());
    Setup(Handle());
}

ChildPane::~ChildPane()
{
    // FocusChange hands this pane to the focus stack, so it has to come off before the object is
    // gone.
    FocusStack::Remove(this);
    ChangeFont(nullptr);
    ChangePen(nullptr);
    ChangeBrush(nullptr);
    ChangeBackground(nullptr);
    ResetHook();
}

long ChildPane::Dispatch(const Event& event)
{
    // The node gives up its handle before the message is handled further, so a broadcast made
    // during destruction no longer uses this window.
    if (event.Message() == win::WM_DESTROY)
        SetWindow(0);
    return HookedDispatch(*this, *this, event);
}

void ChildPane::Setup(win::HWND window)
{
    // Resizing a pane repaints what was uncovered, not the whole pane.
    if (window == 0)
        return;
    // The style belongs to the window class, so the change reaches every window of that class, not
    // just this pane.
    const win::WORD style = win::GetClassWord(window, win::GCW_STYLE);
    win::SetClassWord(window, win::GCW_STYLE, win::WORD(style & ~(win::CS_HREDRAW | win::CS_VREDRAW)));
}

long ChildPane::HookMessage(const Event&)
{
    return 0;
}

long ChildPane::FocusChange(const FocusChangeEvt& event)
{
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

BroadcastWindow::~BroadcastWindow()
{
    ResetHook();
}

long BroadcastWindow::Dispatch(const Event& event)
{
    if (event.Message() == win::WM_DESTROY)
        SetWindow(0);
    return HookedDispatch(*this, *this, event);
}

void BroadcastWindow::Setup(win::HWND) {}

bool BroadcastWindow::GetMinTrackSize(win::POINT&)
{
    return false;
}

void BroadcastWindow::ReportPrinterDriverProblem()
{
    ShowError(kPrinterDriverProblem, Handle());
    Beep(500, 75);
}

long BroadcastWindow::PrinterChanged()
{
    // When ResetPrinter refuses, neither code is broadcast, so listeners keep their present
    // layout.
    if (!ResetPrinter())
        return 0;
    BroadcastChange(this, kChangePrinterSetup, -1);
    BroadcastChange(this, kChangePrinterMetrics, -1);
    return 0;
}

void BroadcastWindow::Compacting(const Event& event)
{
    const uint32_t now = win::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 gives
    // 512 ms. The first compacting only records its time.
    if (compactedBefore_ && now - lastCompacting_ < kCompactingWindowMs) {
        if (UndoManager* undo = UndoManager::Instance()) {
            undo->DisableAndClear();
            undo->Enable();
        }
        // WParam runs from 0 to 65535, so the ratio lies between 0 and 1; 19660 still gives the
        // milder warning, 19661 the stronger one. The warning appears only while this window's own
        // task is running, but the undo history is cleared either way.
        const double ratio = double(event.WParam()) / 65535.0;
        if (win::GetCurrentTask() == win::GetWindowTask(Handle()))
            ShowWarning(ratio < 0.3 ? kLowOnMemory : kOutOfMemory, Handle());
    }
    compactedBefore_ = true;
    lastCompacting_ = win::GetTickCount();
}

long BroadcastWindow::HookMessage(const Event& event)
{
    switch (event.Message()) {
    case win::WM_WININICHANGE: {
        const char* section = win::LParamTo<const char>(event.LParam());
        // A named section other than "windows", such as "intl", is ignored; a null name counts as
        // a possible printer change.
        if (section != nullptr && std::string_view(section) != "windows")
            return 0;
        return PrinterChanged();
    }
    case win::WM_DEVMODECHANGE:
        return PrinterChanged();
    case win::WM_GETMINMAXINFO: {
        win::POINT size{0, 0};
        auto* info = win::LParamTo<win::MINMAXINFO>(event.LParam());
        // Without a minimum from GetMinTrackSize the structure stays untouched and the message
        // counts as not handled.
        if (info == nullptr || !GetMinTrackSize(size))
            return 0;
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

BarePane::BarePane(::Window* parent, uint16_t id) : ChildAppWindow(parent, nullptr, id)
{
    EnableBorder(false);
}

BarePane::~BarePane()
{
    ResetHook();
}

long BarePane::HookMessage(const Event& event)
{
    // Answering 1 tells Windows that the background needs no erasing, so whatever is drawn in the
    // pane must cover it.
    return event.Message() == win::WM_ERASEBKGND ? 1 : 0;
}

BarePopup::BarePopup(::Window* parent, uint16_t id) : BarePane(parent, id)
{
    SetStyle(win::WS_POPUP, true);
}

// ---- Switches -----------------------------------------------------------------------------------

bool SetPaintEnabled(bool enabled)
{
    paintEnabled = enabled ? 1 : 0;
    // This is the new setting, not the previous one, so a caller cannot use it to restore the old
    // state.
    return enabled;
}

bool IsPaintEnabled()
{
    return paintEnabled != 0;
}

void CheckSystemResources()
{
    const int16_t percent = int16_t(win::GetFreeSystemResources(win::GFSR_SYSTEMRESOURCES));
    // Warns only on a further drop: readings of 6, 4, 4, 3 warn at the first 4 and at 3. After a
    // reset the stored 0 is below no percentage, so the next check just records its reading.
    if (percent < 5 && percent < lastResourceReading)
        ShowWarning(kLowOnResources);
    lastResourceReading = percent;
}

void ResetSystemResourceReading()
{
    lastResourceReading = 0;
}
