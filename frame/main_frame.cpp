/*
 * Builds the main window with its tool bars, edit bar, status line and view area, sets up the
 * drawing tables, font pool, printer and service hooks that go with it, and takes them down again
 * at the end. Sizes are measured into metrics_ first; PlaceChildren then turns metrics_ and the
 * client size into child positions at creation, on resizing and when the template pane is shown or
 * hidden. The template host's height is carried from one layout to the next in hostHeight_, which
 * dropping the divider changes. Layout rectangles count y from the top while canvas points count
 * it from the bottom, so drawing and mouse code converts between them. Closing goes through
 * PrepareToClose, which repeats its questions until the work is settled or the user stays.
 */
#include "frame/main_frame.h"

#include "frame/copy_picture_window.h"
#include "frame/general_settings_fonts.h"
#include "frame/general_settings_section.h"
#include "grid/services/sheet_grid_services.h"

#include <algorithm>

#include "draw/button_window.h"
#include "core/change_codes.h"
#include "core/focus_stack.h"
#include "core/pointer_set.h"
#include "draw/printer_font_reset.h"
#include "core/printer_reset.h"
#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "draw/brush_table.h"
#include "draw/font_entry.h"
#include "draw/font_pool.h"
#include "draw/frames_3d.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "draw/settings_fonts.h"
#include "files/services/files_services.h"
#include "frame/about_dialog.h"
#include "frame/command_ids.h"
#include "frame/batch_processing_dialog.h"
#include "frame/frame_places.h"
#include "frame/printer_objects.h"
#include "frame/status_line.h"
#include "frame/edit_bar.h"
#include "frame/resource_ids.h"
#include "frame/services/frame_services.h"
#include "frame/setup_save_dialog.h"
#include "frame/view_table.h"
#include "frame/view_types.h"
#include "frame/split_view_frame.h"
#include "frame/frame_view.h"
#include "frame/preferences_dialog.h"
#include "lists/services/list_services.h"
#include "model/project.h"
#include "network/services/network_view_services.h"
#include "model/project_list.h"
#include "report/services/report_services.h"
#include "platform/classlib/app.h"
#include "platform/classlib/menu.h"
#include "platform/classlib/mess_box.h"
#include "platform/classlib/res_string.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resource/resource_table.h"

namespace {

// The service hooks look the frame up here at each call instead of keeping a pointer to it, so a
// call without a frame does nothing.
MainFrame* current = nullptr;

// Set when a template pane is hidden so that the next template pane shown takes the focus.
bool templateFocusFlag = false;

// Keeps the dragged divider this far from the ends of the view area.
constexpr int16_t kDividerClearance = 20;
// The template host's height while the largest template pane's dialog does not exist.
constexpr int16_t kTemplateHostHeight = 160;

// The height of the largest template pane: its dialog's height in pixels.
int16_t TemplateHostHeight()
{
    const win::DialogResource* pane = win::FindDialogResource(win::ResourceNameOf(dialog_ids::LargestTemplatePane));
    if (!pane)
        return kTemplateHostHeight;
    // The resource gives its size in dialog units; MapDialogRect changes them to pixels in place.
    win::RECT rect{0, 0, pane->cx, pane->cy};
    win::MapDialogRect(0, &rect);
    return int16_t(rect.bottom - rect.top);
}

// LoadSharedPopups fills sharedPopups_ index for index from this table, so the two must have the
// same length.
constexpr std::array<uint16_t, 6> kSharedPopupIds = {menu_ids::File,  menu_ids::Edit,   menu_ids::Tools,
                                                     menu_ids::Setup, menu_ids::Window, menu_ids::Help};

// MoveWindow wants a width and height where the rectangle holds edges: top 20 and bottom 180 make
// a height of 160.
void MoveChild(::Window& child, const win::RECT& rect, bool repaint)
{
    win::MoveWindow(child.Handle(), rect.left, rect.top, int16_t(rect.right - rect.left),
                    int16_t(rect.bottom - rect.top), repaint);
}

}  // namespace

MainFrame* MainFrame::Current() { return current; }

// The order of the steps matters: the font pool must exist before the edit field is measured, and
// the field, button and status line sizes must be in metrics_ before PlaceChildren computes the
// first layout.
MainFrame::MainFrame() : BroadcastWindow(""), splitter_(*this), commands_(OwnCommandRows())
{
    current = this;
    MenuTargetHostCell() = this;
    // 1. Caption, icon, accelerators and the shared popups; an empty menu bar.
    const ResString caption(string_ids::Caption);
    SetCaption(caption.Text());
    icon_ = std::make_unique<Icon>(icon_ids::Program);
    if (icon_->isValid())
        win::SetClassWord(Handle(), win::GCW_HICON, win::WORD(icon_->Handle()));
    SetStyle(win::WS_THICKFRAME | win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX | win::WS_SYSMENU, true);
    LoadSharedPopups();
    // The window needs a bar of its own from the start; BuildViewMenu is called on it further
    // down, once the places for the views exist.
    win::SetMenu(Handle(), win::CreateMenu());

    // 2. The template-focus flag, the drawing tables, the pointers, the focus stack, the
    // accelerators and help.
    templateFocusFlag = false;
    // Reading the flag also clears it, so one hidden pane passes the focus to one shown pane and
    // not to later ones.
    GetFrameServices().takeTemplateFocusFlag = [] {
        const bool flag = templateFocusFlag;
        templateFocusFlag = false;
        return flag;
    };
    CreatePenTable();
    CreateBrushTable();
    // A pool that already exists is used as it is. madeFontPool_ remembers who made it, because
    // the destructor may destroy only a pool of the frame's own.
    if (!TheFontPool()) {
        CreateFontPool();
        madeFontPool_ = true;
    }
    // The reports' cells keep fonts of the pool: a printer change resolves them again too.
    if (FontPool* pool = TheFontPool())
        pool->SetOtherFontsRemap([] { return GetReportServices().remapReportFonts(); });
    // The fonts of the general settings, which the settings file keeps; a frame made without
    // them (in tests) keeps fonts of its own.
    if (GeneralSettingsFonts* general = GetGeneralSettingsFonts())
        fonts_ = general->Fonts();
    if (!fonts_)
        if (FontPool* pool = TheFontPool()) {
            settingsFonts_ = std::make_unique<SettingsFonts>(*pool);
            fonts_ = settingsFonts_.get();
        }
    GetSheetGridServices().settingsFonts = fonts_;
    InstallPaneSurfaceFactory();
    InstallPrinterFontReset();
    GetFrameServices().rebuildCurrentPrinter = &RebuildCurrentPrinter;
    pointers_ = std::make_unique<PointerSet>();
    focusStack_ = std::make_unique<FocusStack>();
    accelerators_ = std::make_unique<Accel>(accelerator_ids::MainFrame, *this);
    const ResString helpFile(string_ids::HelpFile);
    help_ = std::make_unique<HelpDisplay>(helpFile.Text(), this);
    GetFrameServices().mainWindow = Handle();
    GetFrameServices().showHelp = [](uint16_t topic) {
        if (MainFrame* frame = MainFrame::Current())
            frame->ShowHelpTopic(topic);
    };
    GetFrameServices().openViewPreferences = [](int16_t page) { OpenPreferencesOfCurrentView(page); };
    // Help is switched off with a null display; switching it on hands over the frame's own display
    // again.
    GetFrameServices().enableMainFrameHelp = [](bool on) {
        if (MainFrame* frame = MainFrame::Current())
            frame->EnableHelp(on, on ? frame->help_.get() : nullptr);
    };

    // 3. Margins, and the window over the whole screen less them.
    const win::SIZE screen = GetScreenSize();
    // On a screen 1024 wide and 768 high both margins are 4: the window stands at 2, 2 and
    // measures 1020 by 764, which leaves 2 pixels on each side. Below a width of 800 the margins
    // are 3, and the halved offset rounds down to 1.
    metrics_.q = metrics_.p = screen.cx < 800 ? 3 : 4;
    win::MoveWindow(Handle(), int16_t(metrics_.q / 2), int16_t(metrics_.p / 2), int16_t(screen.cx - metrics_.q),
                    int16_t(screen.cy - metrics_.p), false);

    // 4. The screen's fonts; the edit field's size from the default face at 10 points bold.
    MeasureEditField();

    // 5 to 9. Buttons, the edit bar, the status line, the view area.
    metrics_.statusHeight = int16_t(GetScrollBarSize().cy + 6);
    metrics_.templateHostHeight = TemplateHostHeight();
    metrics_.buttonsRight = GetGeneralSettings().viewButtonsRight != 0;
    // This must come before PlaceChildren, since creating the buttons is what fills in the button
    // sizes in metrics_.
    CreateButtons();
    editBar_ = std::make_unique<::EditBar>();
    (void)CreateMainEditBar(
        this, Point(0, 0), Dimension(int16_t(metrics_.editField.cx), int16_t(metrics_.editField.cy)),
        uint16_t(kEditBarOkId), uint16_t(kEditBarCancelId), kMainEditFieldId, kMainFieldListId, *editBar_);
    statusLine_ = std::make_unique<::StatusLine>(this, this);

    // 10. The split view frame and the template host, the Gantt chart's menu bar, the
    // background, help; disabled; the buttons laid out and shown.
    splitFrame_ = std::make_unique<SplitViewFrame>(this);
    templateHost_ = std::make_unique<TemplateHostPlace>(this);
    BuildViewMenu(view_types::GanttChart, 0);
    ChangeBackground(Brush(Color(192, 192, 192)));
    EnableHelp(true, help_.get());
    Disable();
    // The children were created at the origin; they get their places while still hidden, so they
    // first appear where they belong.
    PlaceChildren(false);
    for (auto& button : buttons_)
        button->Show();
    ShowViewButtons(view_types::GanttChart);
    editBar_->field->ShowField();
    statusLine_->Show();
    splitFrame_->Show();

    // 11. The default printer.
    SetUpPrinter();
}

// The split frame lets go of the view before the view is destroyed, so it isn't left holding a
// dead pointer. The destructor calls this unconditionally, so it has to work with no view and no
// split frame as well.
void MainFrame::DestroyCurrentViewForShutDown()
{
    if (splitFrame_)
        splitFrame_->SetView(nullptr, 0);
    view_.reset();
    currentViewType_ = 0;
}

// Users go before what they use: dialogs and views first, then the child windows, the printer, the
// fonts and their pool, the drawing tables, and last the menus and the icon. Moving a step up can
// leave a window or font slot pointing at something destroyed.
MainFrame::~MainFrame()
{
    // The cell is cleared only when it still names this frame, so a host set by someone else
    // stays.
    if (MenuTargetHostCell() == this)
        MenuTargetHostCell() = nullptr;
    if (isVisible())
        Hide();
    // The Batch Processing dialog stands over the frame: it goes first.
    DestroyBatchProcessingDialog();
    copyPicture_.reset();
    // A view still shown, and the template pane, go before the windows they stand in.
    DestroyCurrentViewForShutDown();
    if (templateType_ != 0) {
        GetListServices().hideTemplatePane(templateType_);
        templateType_ = 0;
    }
    menuTarget_ = nullptr;
    commandTarget_ = nullptr;
    // A default-constructed FrameServices supplies the default hooks, so later callers no longer
    // reach code that belongs to this frame.
    GetFrameServices().showHelp = FrameServices{}.showHelp;
    GetFrameServices().openViewPreferences = FrameServices{}.openViewPreferences;
    GetFrameServices().enableMainFrameHelp = FrameServices{}.enableMainFrameHelp;
    GetFrameServices().takeTemplateFocusFlag = FrameServices{}.takeTemplateFocusFlag;
    GetFrameServices().mainWindow = 0;
    statusLine_.reset();
    buttons_.clear();
    editBar_.reset();
    splitFrame_.reset();
    templateHost_.reset();
    // The printer and its device go with the frame.
    DestroyCurrentPrinter();
    SetCurrentPrinterDevice(nullptr);
    // The reset has to be fetched and called with no printer before RemovePrinterFontReset takes
    // it away, and while the font pool still exists.
    if (const PrinterFontReset reset = GetPrinterFontReset())
        reset(nullptr);
    RemovePrinterFontReset();
    GetFrameServices().rebuildCurrentPrinter = FrameServices{}.rebuildCurrentPrinter;
    RemovePaneSurfaceFactory();
    // The font slots the pool knows go before it.
    GetSheetGridServices().settingsFonts = nullptr;
    fonts_ = nullptr;
    settingsFonts_.reset();
    // The general settings outlive the frame. They have to forget the pool only when it is the
    // frame's own, which is destroyed a few lines below; a pool made elsewhere lives on.
    if (GeneralSettingsFonts* general = GetGeneralSettingsFonts(); general && madeFontPool_)
        general->ForgetPool();
    // The pool knows these slots by address, so they are unregistered while it exists. They are
    // set to null even without a pool, so that no entry of a destroyed pool stays behind.
    for (FontEntry** slot : {&GetNetworkViewPrefs().nodeFont, &GetTreeViewPrefs().nodeFont}) {
        if (FontPool* pool = TheFontPool())
            pool->UnregisterReference(slot);
        *slot = nullptr;
    }
    if (FontPool* pool = TheFontPool())
        pool->SetOtherFontsRemap(nullptr);
    if (madeFontPool_)
        DestroyFontPool();
    DestroyBrushTable();
    DestroyPenTable();
    pointers_.reset();
    focusStack_.reset();
    EnableHelp(false);
    help_.reset();
    accelerators_.reset();
    // The bar goes with its view popups; the shared popups are the frame's own.
    const win::HMENU bar = win::GetMenu(Handle());
    if (bar) {
        // DestroyMenu also destroys the popups attached to a bar. The shared popups are taken off
        // first, or the loop further down would destroy them a second time. Removing one shifts
        // the positions after it, so the inner search stops there and starts afresh for the next
        // popup.
        for (win::HMENU popup : sharedPopups_)
            for (int16_t i = 0; i < int16_t(win::GetMenuItemCount(bar)); ++i)
                if (win::GetSubMenu(bar, i) == popup) {
                    win::RemoveMenu(bar, win::UINT(i), win::MF_BYPOSITION);
                    break;
                }
        // The bar is detached from the window before it is destroyed, so the window never holds
        // the handle of a dead menu.
        win::SetMenu(Handle(), 0);
        win::DestroyMenu(bar);
    }
    for (win::HMENU popup : sharedPopups_)
        if (popup)
            win::DestroyMenu(popup);
    // The window class got this icon's handle in the constructor; it is cleared before the icon
    // object is released.
    win::SetClassWord(Handle(), win::GCW_HICON, 0);
    icon_.reset();
    if (current == this)
        current = nullptr;
}

void MainFrame::LoadSharedPopups()
{
    // An entry may end up 0; the destructor tests for that before destroying it.
    for (size_t i = 0; i < kSharedPopupIds.size(); ++i)
        sharedPopups_[i] = TakeMenuPopup(kSharedPopupIds[i]);
}

// Without a pool or a default font, 7 by 16 pixels stands for a character. That gives a field 24 *
// 7 = 168 wide and 16 * 3 / 2 = 24 high, or as high as the scroll bar metric if that is larger.
void MainFrame::MeasureEditField()
{
    int16_t charWidth = 7;
    int16_t charHeight = 16;
    if (FontPool* pool = TheFontPool()) {
        // Only the faces the frame and its views show are measured now; the rest when a font
        // dialog lists every face.
        if (!pool->HasFontFaceList(false)) {
            const win::HDC dc = win::GetDC(0);
            pool->StartScreenFaceList(dc);
            win::ReleaseDC(0, dc);
        }
        if (const FontEntry* entry = pool->FindDefaultFaceFont(10, true, false)) {
            // A font that reports a width or height of 0 counts as 1, so the field's width can't
            // shrink to nothing.
            charWidth = std::max<int16_t>(entry->width, 1);
            charHeight = std::max<int16_t>(entry->height, 1);
        }
    }
    metrics_.editField.cx = int16_t(24 * charWidth);
    metrics_.editField.cy = std::max<int16_t>(int16_t(charHeight * 3 / 2), GetScrollBarSize().cy);
}

// Makes the buttons at the origin and records a size for each group but the template buttons. Each
// pass of a loop overwrites the size, so the last button made stands for its group, and the
// buttons of a group should be equally large.
void MainFrame::CreateButtons()
{
    auto make = [this](uint16_t id, bool toggle) {
        auto button = std::make_unique<PictureButton>(this, id, Point(0, 0), id, toggle);
        PictureButton* made = button.get();
        buttons_.push_back(std::move(button));
        return made;
    };
    // The order buttons at the end of the tool bar latch down.
    for (const ToolButtonEntry& entry : kToolButtons) {
        // Latching goes by the numeric id: a new tool button that must not stay down needs an id
        // below WbsOrder.
        const Dimension size = make(entry.id, entry.id >= buttons::WbsOrder)->GetSize();
        metrics_.toolButton = win::SIZE{size.Width(), size.Height()};
    }
    for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons) {
        const Dimension size = make(entry.id, entry.toggle)->GetSize();
        metrics_.viewSpecificButton = win::SIZE{size.Width(), size.Height()};
    }
    for (uint16_t id : kViewButtons) {
        const Dimension size = make(id, false)->GetSize();
        metrics_.columnButton = win::SIZE{size.Width(), size.Height()};
    }
    for (uint16_t id : kTemplateButtons)
        make(id, false);
}

// Gives null for an unknown id, which PlaceChildren relies on to pass over it. The frame keeps
// ownership of the button returned.
PictureButton* MainFrame::Button(uint16_t id) const
{
    for (const auto& button : buttons_)
        if (button->ControlId() == id)
            return button.get();
    return nullptr;
}

void MainFrame::PlaceChildren(bool repaint)
{
    win::RECT client;
    win::GetClientRect(Handle(), &client);
    // A height of 0 means that no layout has been made yet, and then the height Compute chose
    // stands.
    const int16_t oldHost = hostHeight_;
    layout_ = FrameLayout::Compute(metrics_, int16_t(client.right), int16_t(client.bottom));
    // A divider the user moved keeps the template host's height.
    if (oldHost > 0) {
        const int16_t areaHeight = int16_t(layout_.viewArea.bottom - layout_.viewArea.top);
        // The divider stays clear of the top of the area. With a view area from 100 to 600, a
        // margin of 4 and a wanted height of 490, the host gets 500 - 4 - 20 = 476 and the divider
        // goes to 600 - 476 - 4 = 120. In a very small area the limit turns negative, and the next
        // line takes 0 instead.
        const int16_t host = std::min<int16_t>(oldHost, int16_t(areaHeight - metrics_.p - kDividerClearance));
        layout_.PlaceDivider(metrics_, int16_t(layout_.viewArea.bottom - std::max<int16_t>(host, 0) - metrics_.p));
    }
    // The height is read back from the layout, so the next pass starts from what the host was
    // really given.
    hostHeight_ = int16_t(layout_.templateHost.bottom - layout_.templateHost.top);
    auto place = [&](uint16_t id, const win::POINT& at) {
        if (PictureButton* button = Button(id)) {
            const Dimension size = button->GetSize();
            win::MoveWindow(button->Handle(), at.x, at.y, size.Width(), size.Height(), repaint);
        }
    };
    for (size_t i = 0; i < kToolButtons.size(); ++i)
        place(kToolButtons[i].id, layout_.toolButtons[i]);
    for (size_t i = 0; i < kViewSpecificButtons.size(); ++i)
        place(kViewSpecificButtons[i].id, layout_.viewSpecificButtons[i]);
    for (size_t i = 0; i < kViewButtons.size(); ++i)
        place(kViewButtons[i], layout_.viewButtons[i]);
    for (size_t i = 0; i < kTemplateButtons.size(); ++i)
        place(kTemplateButtons[i], layout_.templateButtons[i]);
    if (editBar_)
        PlaceEditBar(repaint);
    if (statusLine_) {
        MoveChild(*statusLine_, layout_.statusLine, repaint);
        // Raises the status line above its sibling windows, so it stays visible where one of them
        // would overlap it.
        win::BringWindowToTop(statusLine_->Handle());
    }
    // Without a template pane the split frame takes the whole view area. The host is still moved
    // while hidden, so it has the right place when it is shown.
    if (splitFrame_)
        MoveChild(*splitFrame_, templateShown_ ? layout_.splitFrame : layout_.viewArea, repaint);
    if (templateHost_)
        MoveChild(*templateHost_, layout_.templateHost, repaint);
}

void MainFrame::SetUpPrinter()
{
    const ResString title(string_ids::ProductName);
    for (;;) {
        // Each Retry runs the whole switch again. The fonts are reset only after it succeeds,
        // because the reset needs the new current printer.
        if (SwitchCurrentPrinter(nullptr, title.Text()) == PrinterResetResult::Ready) {
            if (const PrinterFontReset reset = GetPrinterFontReset())
                reset(CurrentPrinter());
            return;
        }
        // With no one at the screen nobody can set a printer up, and Retry would ask for
        // ever: the question takes Cancel.
        if (!win::MessageBoxHasAnswerer() ||
            AskQuestion(string_ids::NoPrinter, win::MB_RETRYCANCEL, Handle()) != win::IDRETRY)
            return;  // on without a printer
    }
}

// False leaves size untouched, as for a call that comes before the edit bar exists. The height
// adds the parts outside the client area, the strips, two margins, the template host and the
// status line, so shrinking the window can't squeeze out the host. The host counts even while it
// is hidden.
bool MainFrame::MinimumSize(win::POINT& size) const
{
    if (!editBar_)
        return false;
    win::RECT outer;
    win::RECT client;
    win::GetWindowRect(Handle(), &outer);
    win::GetClientRect(Handle(), &client);
    const int16_t nonClient = int16_t((outer.bottom - outer.top) - client.bottom);
    size.x = int16_t(GetScreenSize().cx / 2);
    size.y =
        int16_t(nonClient + StripsHeight(metrics_) + metrics_.p + hostHeight_ + metrics_.p + metrics_.statusHeight);
    return true;
}

long MainFrame::ReSize(const ReSizeEvt& event)
{
    // An iconic window has no useful client area, and a layout made for it could cut down the host
    // height the user chose. Size messages during construction also come here, before the edit bar
    // is there to place.
    if (win::IsIconic(Handle()) || !editBar_)
        return BroadcastWindow::ReSize(event);
    PlaceChildren(true);
    RePaint();
    return 0;
}

long MainFrame::Expose(const ExposeEvt&)
{
    // Raised frames around the tool-bar strip and the edit strip.
    const int16_t h = CanvasRect().Height();
    // Converts to canvas points: with a canvas 600 high, a strip from 0 to 30 runs from y 599 down
    // to 570. Right and bottom edges are exclusive in the rectangle, hence the 1 taken off.
    auto frame = [&](const win::RECT& r) {
        DrawRaisedFrame(*this, Point(r.left, int16_t(h - 1 - r.top)),
                        Point(int16_t(r.right - 1), int16_t(h - r.bottom)));
    };
    frame(layout_.toolStrip);
    frame(layout_.editStrip);
    return 0;
}

// Only y changes. With the view area starting at 100 and the host ending at 600, the distance from
// the top is kept within 120 to 580. The upper limit is applied last and so wins when the area is
// too small for both.
void MainFrame::ClampDivider(Point& point) const
{
    const int16_t h = CanvasRect().Height();
    int16_t y = int16_t(h - point.Y());  // from the top
    y = std::min<int16_t>(y, int16_t(layout_.templateHost.bottom - kDividerClearance));
    y = std::max<int16_t>(y, int16_t(layout_.viewArea.top + kDividerClearance));
    point = Point(point.X(), int16_t(h - y));
}

void MainFrame::DropDivider(Point point)
{
    const int16_t h = CanvasRect().Height();
    const int16_t y = int16_t(h - point.Y());
    // The drop point is the middle of the divider while PlaceDivider gets its top edge: a drop at
    // 302 with a margin of 4 gives 300.
    layout_.PlaceDivider(metrics_, int16_t(y - metrics_.p / 2));
    // Stored so that the next PlaceChildren keeps the height the user just chose.
    hostHeight_ = int16_t(layout_.templateHost.bottom - layout_.templateHost.top);
    MoveChild(*splitFrame_, layout_.splitFrame, true);
    MoveChild(*templateHost_, layout_.templateHost, true);
    templateHost_->RePaint();
}

void MainFrame::RaiseTemplateFocusFlag() { templateFocusFlag = true; }

void MainFrame::SetTemplateShown(bool shown)
{
    // PlaceChildren reads this flag to choose the split frame's rectangle, so it is set first.
    // Showing the host comes last, when its place has been made free.
    templateShown_ = shown;
    PlaceChildren(true);
    shown ? templateHost_->Show() : templateHost_->Hide();
}

// The extra pixels widen the strip above and below but not sideways. A divider from 300 to 304
// with 3 extra takes y from 297 to 306, which makes a thin divider easier to hit. Without a
// template pane there is nothing to drag.
bool MainFrame::InDividerStrip(const MouseEvt& event, int16_t extra) const
{
    if (!templateShown_)
        return false;
    const int16_t h = CanvasRect().Height();
    const Point at = event.Where();
    const int16_t y = int16_t(h - at.Y());
    return at.X() >= layout_.divider.left && at.X() < layout_.divider.right && y >= layout_.divider.top - extra &&
           y < layout_.divider.bottom + extra;
}

long MainFrame::MouseMove(const MouseEvt& event)
{
    SetWindowPointer(this, GetMousePointer(InDividerStrip(event, 1) ? 11 : 0));
    return 0;
}

long MainFrame::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton() || !InDividerStrip(event, 3))
        return 0;
    ChangeNode::UpdateWindows(this);
    const int16_t h = CanvasRect().Height();
    // The splitter gets the view area's opposite corners as canvas points, hence the subtraction
    // from h.
    splitter_.BeginDrag(Point(layout_.viewArea.left, int16_t(h - layout_.viewArea.top)),
                        Point(layout_.viewArea.right, int16_t(h - layout_.viewArea.bottom)), event.Where(),
                        kDragHorizontalDivider);
    return 0;
}

// True means the program may close. Cancelling the walk or declining in the setup dialog gives
// false; every other outcome that doesn't allow closing starts the walk again from the beginning,
// since saving one thing may leave others open.
bool MainFrame::PrepareToClose()
{
    FilesServices& files = GetFilesServices();
    for (;;) {
        const int16_t answer = files.exitWalk(Handle());
        switch (answer) {
        case ExitWalkResult::Done: {
            if (files.saveChangedSetupFiles(Handle()))
                return true;
            // A library that cannot be saved would be offered again for ever: the user
            // chooses to try again, to leave it unsaved, or to go on working.
            const int16_t choice = RunSetupSaveDialog(this);
            if (choice == kSetupSaveExitWithoutSaving)
                return true;
            if (choice != kSetupSaveRetry)
                return false;
            break;
        }
        case ExitWalkResult::Cancelled:
            return false;
        // Whether the dialog saved anything isn't looked at here: the next walk finds out what
        // still needs a name.
        case ExitWalkResult::ProjectNeedsName:
            files.runSaveAsDialog(0, Handle());
            break;
        case ExitWalkResult::TableNeedsName:
            files.runSaveAsDialog(1, Handle());
            break;
        default:
            break;
        }
    }
}

// Returning 0 keeps the window open and 1 lets it close. The window is hidden only after the last
// question has been answered.
long MainFrame::QueryClose(const Event&)
{
    if (!PrepareToClose())
        return 0;
    Hide();
    return 1;
}

long MainFrame::MenuSelect(const MenuCommandEvt& event)
{
    // The low word holds the menu flags, and 0xFFFF there tells that the menu was closed. With the
    // item then back at 0, a help request leads to the current view's topic.
    const uint16_t flags = uint16_t(event.LParam() & 0xFFFF);
    if (flags == 0xFFFF || (flags & win::MF_POPUP) || (flags & win::MF_SEPARATOR))
        selectedMenuItem_ = 0;
    else
        selectedMenuItem_ = event.GetItemID();
    return 0;
}

long MainFrame::ButtonClick(const ControlEvt& event)
{
    // A button's control id is also its command id, so a click runs the command directly.
    ExecuteCommand(uint16_t(event.GetControlID()));
    return 0;
}

// An item's id is normally its own topic number, and 0 means no topic. With no item selected the
// view type decides: type 3 would give 7003. The four outline commands have separate topics for
// the resource list, so Indent gives 7016 there and 7020 elsewhere.
uint16_t MainFrame::HelpTopicFor(uint16_t item) const
{
    const bool resourceList = currentViewType_ == view_types::ResourceList;
    switch (item) {
    case 0:
        if (view_types::IsView(currentViewType_))
            return uint16_t(7000 + currentViewType_);
        return 0;
    case menu_items::Indent:
        return resourceList ? 7016 : 7020;
    case menu_items::Undent:
        return resourceList ? 7017 : 7021;
    case menu_items::Summarize:
        return resourceList ? 7018 : 7022;
    case menu_items::Unsummarize:
        return resourceList ? 7019 : 7023;
    case menu_items::HowToUseHelp:
    case menu_items::About:
        return 0;
    default:
        return item;
    }
}

long MainFrame::HelpRequest(const Event&)
{
    const uint16_t item = selectedMenuItem_;
    // This item and About are handled before the lookup, which gives 0 for both and would show
    // nothing.
    if (item == menu_items::HowToUseHelp) {
        ShowHelpOnHelp();
        return 0;
    }
    if (item == menu_items::About) {
        RunAboutDialog(this, this);  // help on the About item is the About dialog itself
        return 0;
    }
    if (const uint16_t topic = HelpTopicFor(item))
        ShowHelpTopic(topic);
    return 0;
}

void MainFrame::ShowHelpOnHelp()
{
    lastHelpKeyword_ = "HelpOnHelp";
    help_->ShowKeyword("HelpOnHelp");
}

void MainFrame::ShowHelpTopic(uint32_t topic)
{
    lastHelpTopic_ = topic;
    // An empty keyword tells that the last help shown was a topic. After help by keyword,
    // lastHelpTopic_ still holds the earlier topic.
    lastHelpKeyword_.clear();
    help_->Show(topic);
}

void MainFrame::Notify(const ChangeRecord& record)
{
    using namespace change_codes;
    switch (record.code) {
    case kAllDataChanged:
    case kActiveProjectChanged:
    case kProjectAdded:
    case kProjectClosed:
        ShowViewButtons(currentViewType_);
        SetOrderButtons();
        return;
    case kResourcesInserted:
    case kResourceDataChanged:
    case kResourcesDeleted:
    case kResourceNumbersChanged:
    case kResourceOrderChanged:
    case kDeriveOutlineCodes[2]:
    case kDeriveCodeCodes[2]:
    case kResourceTableEdited:
        // Any of these changes leaves the resource table differing from its file, so its saved
        // mark is taken off. There may be no global table, and then there is nothing to mark.
        if (ResourceTable* table = ResourceTable::Global())
            table->SetSaved(false);
        return;
    case kCloseCopyPicture:
        // The frame owns this window, so its closing arrives as a change code and the window is
        // destroyed here.
        copyPicture_.reset();
        return;
    case kCloseBatchDialog:
        DestroyBatchProcessingDialog();
        return;
    default:
        return;
    }
}

// ---- The shared edit bar ---------------------------------------------------------------------

void MainFrame::PlaceEditBar(bool repaint)
{
    const win::RECT& bar = layout_.editBar;
    const int16_t side = int16_t(bar.bottom - bar.top);
    // The two buttons are squares as high as the bar. With the bar at 10 and a side of 24, OK
    // stands at 10, Cancel at 36 and the field at 10 + 48 + 6 = 64.
    const int16_t fieldX = int16_t(bar.left + 2 * side + 6);
    const int16_t fieldWidth = int16_t(metrics_.editField.cx);
    win::MoveWindow(editBar_->okButton->Handle(), int16_t(bar.left), int16_t(bar.top), side, side, repaint);
    win::MoveWindow(editBar_->cancelButton->Handle(), int16_t(bar.left + side + 2), int16_t(bar.top), side, side,
                    repaint);
    win::MoveWindow(editBar_->field->FieldWindow(), fieldX, int16_t(bar.top), fieldWidth, side, repaint);
    // The widths cancel out, leaving fieldX + 2. Written this way, a popup of width fieldWidth +
    // side - 3 has its right edge one pixel short of a square button placed after the field.
    editBar_->popup->MoveTo(int16_t(fieldX + fieldWidth - 1 + side - (fieldWidth + side - 3)), int16_t(bar.top));
}

long MainFrame::EditChange(const ControlEvt& event)
{
    // Creating the field can already send change events, so both pointers are tested. Events from
    // other edit controls are ignored.
    if (editBar_ && editBar_->field && event.GetControlID() == int16_t(kMainEditFieldId))
        editBar_->field->ForwardEvent(event);
    return 0;
}

long MainFrame::ListBoxSel(const ControlEvt& event)
{
    if (editBar_ && editBar_->popup && event.GetControlID() == int16_t(kMainFieldListId))
        editBar_->popup->Select();
    return 0;
}

// A double click does the same as a single selection.
long MainFrame::ListBoxClk(const ControlEvt& event) { return ListBoxSel(event); }
