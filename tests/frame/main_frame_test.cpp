// The main frame on the headless screen: its picture, the places of its buttons and panes by
// the layout rules, the smallest size, the template divider, help topics and the printer.
#include <gtest/gtest.h>

#include <string>

#include "core/change_codes.h"
#include "draw/button_window.h"
#include "frame/printer_objects.h"
#include "model/project.h"
#include "model/project_list.h"
#include "resource/resource_table.h"
#include "frame/command_ids.h"
#include "frame/frame_places.h"
#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/status_line.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "frame_world.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialogs.h"
#include "platform/user/help.h"
#include "platform/user/input_injection.h"
#include "platform/user/menus.h"
#include "platform/user/resource_pictures.h"

extern const win::ResourceModule kw6_rc_template_pane;

namespace {

using frametest::FrameWorld;

// A child's rectangle in the frame's client coordinates.
win::RECT ClientRectOf(const MainFrame& frame, const ::Window& child) { return frametest::ClientRectIn(frame, child); }

win::RECT ButtonRect(const MainFrame& frame, uint16_t id)
{
    PictureButton* button = frame.Button(id);
    EXPECT_NE(button, nullptr) << id;
    return button ? ClientRectOf(frame, *button) : win::RECT{};
}

class MainFrameTest : public FrameWorld {};

TEST_F(MainFrameTest, PicturesAtBothScreenSizes)
{
    StartWorld(1024, 768);
    MakeFrame();
    EXPECT_EQ(frame->Metrics().q, 4);
    EXPECT_EQ(frame->Metrics().p, 4);
    EXPECT_EQ(frame->GetText(), "Corvelle 6");
    // The frame is the root of the change tree, and the panes under it draw on surfaces.
    EXPECT_EQ(ChangeNode::Root(), frame.get());
    EXPECT_TRUE(frame->ViewFrame()->IsAttached());
    EXPECT_NE(frame->ViewFrame()->Surface(), nullptr);
    EXPECT_EQ(GetFrameServices().mainWindow, frame->Handle());
    testsupport::SaveScreenPicture(Folder(), "main_frame_1024x768.png");
}

TEST_F(MainFrameTest, PictureAt640x480HasMarginsOfThree)
{
    StartWorld(640, 480);
    MakeFrame();
    EXPECT_EQ(frame->Metrics().q, 3);
    EXPECT_EQ(frame->Metrics().p, 3);
    // The window covers the screen less the margins, half of each on either side.
    win::RECT r;
    win::GetWindowRect(frame->Handle(), &r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right - r.left, 640 - 3);
    EXPECT_EQ(r.bottom - r.top, 480 - 3);
    // The small pictures on a short screen, and every column button above the status line.
    EXPECT_EQ(frame->Button(buttons::Open)->LoadedBitmapId(), buttons::Open);
    const win::RECT last = ButtonRect(*frame, buttons::FormatTemplate);
    EXPECT_LE(last.bottom, frame->Layout().statusLine.top - frame->Metrics().p);
    testsupport::SaveScreenPicture(Folder(), "main_frame_640x480.png");
}

TEST_F(MainFrameTest, ToolBarButtonsFollowEachOtherWithTheirGaps)
{
    StartWorld(1024, 768);
    MakeFrame();
    const int16_t q = frame->Metrics().q;
    const int16_t p = frame->Metrics().p;
    EXPECT_EQ(frame->Button(buttons::Open)->LoadedBitmapId(), buttons::Open + 2);
    int32_t expectedLeft = q;
    for (size_t i = 0; i < kToolButtons.size(); ++i) {
        const win::RECT r = ButtonRect(*frame, kToolButtons[i].id);
        if (i > 0)
            expectedLeft += kToolButtons[i].gapBefore * q;
        EXPECT_EQ(r.left, expectedLeft) << kToolButtons[i].id;
        EXPECT_GE(r.top, p) << kToolButtons[i].id;
        expectedLeft = r.right;
    }
    // Six gaps of 2q: before Cut, Insert Before, Zoom Out, Assign, Task Filters, WBS and RBS.
    const win::RECT first = ButtonRect(*frame, buttons::Open);
    const win::RECT lastButton = ButtonRect(*frame, buttons::RbsOrder);
    EXPECT_EQ(lastButton.right - first.left, 19 * (first.right - first.left) + 7 * 2 * q);
    // The tool-bar strip ends p below its row; the edit strip is 2p plus the field high.
    const FrameLayout& l = frame->Layout();
    EXPECT_EQ(l.toolStrip.top, 0);
    EXPECT_EQ(l.toolStrip.bottom, p + std::max<int32_t>(first.bottom - first.top, frame->Metrics().editField.cy) + p);
    EXPECT_EQ(l.editStrip.top, l.toolStrip.bottom);
    EXPECT_EQ(l.editStrip.bottom - l.editStrip.top, 2 * p + frame->Metrics().editField.cy);
    EXPECT_EQ(ClientRectOf(*frame, *frame->SharedEditBar()->okButton).left, q);
}

TEST_F(MainFrameTest, ViewSpecificButtonsStandInTheirColumnsPastTheEditBar)
{
    StartWorld(1024, 768);
    MakeFrame();
    const int16_t q = frame->Metrics().q;
    const int16_t barEnd = int16_t(frame->Layout().editBar.right);
    const int16_t w = frame->Metrics().viewSpecificButton.cx;
    for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons) {
        const win::RECT r = ButtonRect(*frame, entry.id);
        EXPECT_EQ(r.left, barEnd + q / 2 + entry.column * (q / 2 + w)) << entry.id;
        EXPECT_EQ(frame->Button(entry.id)->GetSize().Width(), w);
    }
    // Buttons of different views share places.
    EXPECT_EQ(ButtonRect(*frame, 564).left, ButtonRect(*frame, 612).left);
    // The Gantt chart without a project shows the graph button only.
    for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons)
        EXPECT_EQ(frame->Button(entry.id)->isVisible(), entry.id == buttons::ShowGraph) << entry.id;
    frame->ShowViewButtons(view_types::ReportWriter);
    for (uint16_t id : {576, 592, 580, 584, 588})
        EXPECT_TRUE(frame->Button(id)->isVisible()) << id;
    EXPECT_FALSE(frame->Button(buttons::ShowGraph)->isVisible());
}

TEST_F(MainFrameTest, ButtonColumnStandsLeftOfTheViewArea)
{
    StartWorld(1024, 768);
    MakeFrame();
    const int16_t q = frame->Metrics().q;
    const int16_t p = frame->Metrics().p;
    const FrameLayout& l = frame->Layout();
    int32_t top = l.editStrip.bottom + p;
    for (uint16_t id : kViewButtons) {
        const win::RECT r = ButtonRect(*frame, id);
        EXPECT_EQ(r.left, q) << id;
        EXPECT_EQ(r.top, top) << id;
        top = r.bottom;
    }
    // The template buttons at the bottom, the lowest p above the status line.
    const win::RECT lowest = ButtonRect(*frame, buttons::FormatTemplate);
    EXPECT_EQ(lowest.bottom, l.statusLine.top - p);
    const win::RECT status = ClientRectOf(*frame, *frame->StatusLine());
    win::RECT client;
    win::GetClientRect(frame->Handle(), &client);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.right - status.left, client.right);
    // The view area beside the column; with no template pane the split view frame fills it.
    const win::RECT view = ClientRectOf(*frame, *frame->ViewFrame());
    EXPECT_EQ(view.left, ButtonRect(*frame, buttons::ProjectList).right + q);
    EXPECT_EQ(view.right, client.right - q);
    EXPECT_EQ(view.top, l.editStrip.bottom + p);
    EXPECT_EQ(view.bottom, l.statusLine.top - p);
}

TEST_F(MainFrameTest, ButtonColumnStandsRightWithThatSetting)
{
    StartWorld(1024, 768);
    GetGeneralSettings().viewButtonsRight = 1;
    MakeFrame();
    const int16_t q = frame->Metrics().q;
    win::RECT client;
    win::GetClientRect(frame->Handle(), &client);
    for (uint16_t id : kViewButtons)
        EXPECT_EQ(ButtonRect(*frame, id).right, client.right - q) << id;
    for (uint16_t id : kTemplateButtons)
        EXPECT_EQ(ButtonRect(*frame, id).right, client.right - q) << id;
    const win::RECT view = ClientRectOf(*frame, *frame->ViewFrame());
    EXPECT_EQ(view.left, q);
    EXPECT_EQ(view.right, ButtonRect(*frame, buttons::ProjectList).left - q);
    testsupport::SaveScreenPicture(Folder(), "main_frame_buttons_right.png");
}

TEST_F(MainFrameTest, WindowIsNeverNarrowerThanHalfTheScreen)
{
    StartWorld(1024, 768);
    MakeFrame();
    win::MINMAXINFO info{};
    const win::LParamPointer token(&info);
    frame->SendEvent(win::WM_GETMINMAXINFO, 0, token.Value());
    EXPECT_EQ(info.ptMinTrackSize.x, 512);
    win::POINT size{};
    ASSERT_TRUE(frame->MinimumSize(size));
    // The strips, the template host and the status line stay in the window.
    EXPECT_GT(size.y, StripsHeight(frame->Metrics()) + frame->Metrics().statusHeight);
    EXPECT_LT(size.y, 768);
    // Made narrower on the screen all the same, the frame keeps its layout rules.
    win::MoveWindow(frame->Handle(), 0, 0, 600, 500, true);
    win::user::PumpUntilIdle();
    win::RECT client;
    win::GetClientRect(frame->Handle(), &client);
    EXPECT_EQ(ClientRectOf(*frame, *frame->ViewFrame()).right, client.right - frame->Metrics().q);
}

TEST_F(MainFrameTest, TemplateDividerStopsTwentyPixelsFromEitherEnd)
{
    StartWorld(1024, 768);
    MakeFrame();
    frame->SetTemplateShown(true);
    const FrameLayout l = frame->Layout();
    const int16_t h = frame->CanvasRect().Height();
    // Canvas points are counted from the bottom.
    Point top(int16_t(l.viewArea.left + 50), int16_t(h - (l.viewArea.top - 100)));
    frame->ClampDivider(top);
    EXPECT_EQ(h - top.Y(), l.viewArea.top + 20);
    Point bottom(int16_t(l.viewArea.left + 50), int16_t(h - (l.templateHost.bottom + 100)));
    frame->ClampDivider(bottom);
    EXPECT_EQ(h - bottom.Y(), l.templateHost.bottom - 20);
    Point inside(int16_t(l.viewArea.left + 50), int16_t(h - 300));
    frame->ClampDivider(inside);
    EXPECT_EQ(inside.Y(), h - 300);
    // Dropped there: the split view frame above, the template host below, p apart.
    frame->DropDivider(inside);
    const win::RECT view = ClientRectOf(*frame, *frame->ViewFrame());
    const win::RECT host = ClientRectOf(*frame, *frame->TemplateHost());
    EXPECT_EQ(view.bottom, 300 - frame->Metrics().p / 2);
    EXPECT_EQ(host.top, view.bottom + frame->Metrics().p);
    EXPECT_EQ(host.bottom, l.viewArea.bottom);
}

TEST_F(MainFrameTest, DraggingTheDividerToTheTopStopsBelowTheViewAreasTop)
{
    StartWorld(1024, 768);
    MakeFrame();
    frame->SetTemplateShown(true);
    win::user::PumpUntilIdle();
    const FrameLayout l = frame->Layout();
    const int16_t x = int16_t((l.divider.left + l.divider.right) / 2);
    const int16_t y = int16_t(l.divider.top + 1);
    win::POINT from{x, y};
    win::POINT to{x, int16_t(l.viewArea.top - 50)};
    win::ClientToScreen(frame->Handle(), &from);
    win::ClientToScreen(frame->Handle(), &to);
    frametest::inject::MoveMouse(int16_t(from.x), int16_t(from.y));
    frametest::inject::ButtonDown(int16_t(from.x), int16_t(from.y));
    frametest::inject::MoveMouse(int16_t(from.x), int16_t((from.y + to.y) / 2));
    frametest::inject::MoveMouse(int16_t(to.x), int16_t(to.y));
    frametest::inject::ButtonUp(int16_t(to.x), int16_t(to.y));
    win::user::PumpUntilIdle();
    const int16_t p = frame->Metrics().p;
    const win::RECT view = ClientRectOf(*frame, *frame->ViewFrame());
    const win::RECT host = ClientRectOf(*frame, *frame->TemplateHost());
    EXPECT_EQ(view.top, l.viewArea.top);
    EXPECT_EQ(view.bottom, l.viewArea.top + 20 - p / 2);
    EXPECT_EQ(host.top, view.bottom + p);
    EXPECT_EQ(host.bottom, l.viewArea.bottom);
}

TEST_F(MainFrameTest, ResizingKeepsTheStripsTheTemplateHostAndTheStatusLine)
{
    StartWorld(1024, 768);
    MakeFrame();
    frame->SetTemplateShown(true);
    const FrameLayout before = frame->Layout();
    const int16_t hostHeight = int16_t(before.templateHost.bottom - before.templateHost.top);
    win::MoveWindow(frame->Handle(), 10, 10, 800, 600, true);
    win::user::PumpUntilIdle();
    win::RECT client;
    win::GetClientRect(frame->Handle(), &client);
    const win::RECT host = ClientRectOf(*frame, *frame->TemplateHost());
    const win::RECT status = ClientRectOf(*frame, *frame->StatusLine());
    EXPECT_EQ(host.bottom - host.top, hostHeight);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.right, client.right);
    EXPECT_EQ(host.bottom, status.top - frame->Metrics().p);
    EXPECT_EQ(frame->Layout().editStrip.bottom, before.editStrip.bottom);
    EXPECT_EQ(ButtonRect(*frame, buttons::FormatTemplate).bottom, status.top - frame->Metrics().p);
}

TEST_F(MainFrameTest, AResizedScreenWindowGivesTheFrameTheNewScreenLaidOutAgain)
{
    StartWorld(1024, 768);
    MakeFrame();
    win::user::PumpUntilIdle();
    struct Size {
        int16_t width, height;
        const char* picture;
    };
    for (const Size size : {Size{800, 600, "main_frame_resized_800x600.png"},
                            Size{1024, 768, "main_frame_resized_back_1024x768.png"}}) {
        // The user drags the program's window to a new size.
        win::user::inject::ResizeScreenWindow(size.width, size.height);
        win::user::PumpUntilIdle();
        EXPECT_EQ(win::user::CurrentScreen().Width(), size.width);
        win::RECT r;
        win::GetWindowRect(frame->Handle(), &r);
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.right, size.width - 2) << "the frame covers the new screen less its margins";
        EXPECT_EQ(r.bottom, size.height - 2);
        win::RECT client;
        win::GetClientRect(frame->Handle(), &client);
        const win::RECT status = ClientRectOf(*frame, *frame->StatusLine());
        EXPECT_EQ(status.bottom, client.bottom) << "the status line stands at the new bottom";
        EXPECT_EQ(status.right, client.right);
        EXPECT_EQ(frame->Layout().statusLine.bottom, client.bottom);
        EXPECT_EQ(ButtonRect(*frame, buttons::FormatTemplate).bottom, status.top - frame->Metrics().p);
        const win::RECT view = ClientRectOf(*frame, *frame->ViewFrame());
        EXPECT_LT(view.right, client.right);
        EXPECT_GT(view.right, client.right - 40) << "the view area reaches the new right edge";
        testsupport::SaveScreenPicture(Folder(), size.picture);
    }
}

TEST_F(MainFrameTest, MinimizedTheFrameShowsTheProgramsIcon)
{
    StartWorld(1024, 768);
    MakeFrame();
    frame->Show(win::SW_SHOW);
    win::user::PumpUntilIdle();
    win::ShowWindow(frame->Handle(), win::SW_MINIMIZE);
    win::user::PumpUntilIdle();
    ASSERT_TRUE(win::IsIconic(frame->Handle()));
    testsupport::SaveScreenPicture(Folder(), "main_frame_minimized.png");

    // What the screen shows there is the program's icon on the desktop, and nothing of the
    // panes the frame holds.
    const auto icon = win::HICON(win::GetClassWord(frame->Handle(), win::GCW_HICON));
    ASSERT_NE(icon, 0);
    win::RECT r;
    win::GetWindowRect(frame->Handle(), &r);
    const int16_t w = int16_t(r.right - r.left);
    const int16_t h = int16_t(r.bottom - r.top);
    const win::HDC screen = win::GetDC(0);
    const win::HDC memory = win::CreateCompatibleDC(screen);
    const win::HBITMAP picture = win::CreateCompatibleBitmap(screen, w, h);
    const win::HGDIOBJ old = win::SelectObject(memory, picture);
    const win::HBRUSH desktop = win::CreateSolidBrush(win::GetSysColor(win::COLOR_BACKGROUND));
    const win::RECT all{0, 0, w, h};
    win::FillRect(memory, &all, desktop);
    win::DrawIcon(memory, int16_t((w - win::GetSystemMetrics(win::SM_CXICON)) / 2),
                  int16_t((h - win::GetSystemMetrics(win::SM_CYICON)) / 2), icon);
    int32_t differing = 0;
    for (int16_t y = 0; y < h; ++y)
        for (int16_t x = 0; x < w; ++x) {
            const win::COLORREF expected = win::GetPixel(memory, x, y);
            const uint32_t rgb = ((expected & 0xFF) << 16) | (expected & 0xFF00) | ((expected >> 16) & 0xFF);
            differing += win::user::CurrentScreen().PixelAt(r.left + x, r.top + y) == rgb ? 0 : 1;
        }
    EXPECT_EQ(differing, 0);
    win::SelectObject(memory, old);
    win::DeleteObject(picture);
    win::DeleteObject(desktop);
    win::DeleteDC(memory);
    win::ReleaseDC(0, screen);
}

TEST_F(MainFrameTest, TheTemplateHostIsAsHighAsTheLargestTemplatePane)
{
    // The program's Format template (dialog 2227) is the largest pane.
    StartWorld(1024, 768);
    MakeFrame();
    const win::DialogResource* format = win::FindDialogResource(win::ResourceNameOf(2227));
    ASSERT_NE(format, nullptr);
    win::RECT formatRect{0, 0, format->cx, format->cy};
    win::MapDialogRect(0, &formatRect);
    EXPECT_EQ(frame->Metrics().templateHostHeight, formatRect.bottom);
    EXPECT_NE(formatRect.bottom, 160) << "not the height the frame keeps without the dialog";
    frame.reset();
    // Another resource module's dialog 2227 is found first.
    const win::ScopedResourceModule pane(kw6_rc_template_pane);
    MakeFrame();
    win::RECT rect{0, 0, 300, 90};
    win::MapDialogRect(0, &rect);
    EXPECT_EQ(frame->Metrics().templateHostHeight, rect.bottom);
    frame->SetTemplateShown(true);
    const win::RECT host = ClientRectOf(*frame, *frame->TemplateHost());
    EXPECT_EQ(host.bottom - host.top, rect.bottom);
    EXPECT_EQ(host.bottom, frame->Layout().statusLine.top - frame->Metrics().p);
}

TEST_F(MainFrameTest, HelpTopicsByViewAndItem)
{
    StartWorld(1024, 768);
    MakeFrame();
    struct Case {
        int16_t view;
        uint16_t item;
        uint16_t topic;
    };
    const Case cases[] = {
        {view_types::GanttChart, 0, 7005},     {view_types::OutlineTree, 0, 7007},
        {view_types::ResourceList, 0, 7001},   {view_types::ReportWriter, 0, 7010},
        {view_types::ResourceList, 237, 7016}, {view_types::GanttChart, 237, 7020},
        {view_types::ResourceList, 240, 7019}, {view_types::TaskList, 240, 7023},
        {view_types::GanttChart, 224, 224},    {view_types::GanttChart, 308, 0},
    };
    for (const Case& c : cases) {
        frame->SwitchView(c.view);
        EXPECT_EQ(frame->HelpTopicFor(c.item), c.topic) << c.view << " " << c.item;
    }
}

TEST_F(MainFrameTest, TheHelpKeyInTheOutlineTreeWithNoItemOpensTopic7007)
{
    StartWorld(1024, 768);
    MakeFrame();
    frame->SwitchView(view_types::OutlineTree);
    win::SetFocus(frame->Handle());
    frametest::inject::PressKey(win::VK_F1);
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->LastHelpTopic(), 7007u);
    // With an item selected in an open menu the item's topic; Indent has its own.
    frame->SendEvent(win::WM_MENUSELECT, menu_items::Indent, 0);
    frame->SendEvent(win::WM_KEYDOWN, win::VK_F1, 0);
    EXPECT_EQ(frame->LastHelpTopic(), 7020u);
    frame->SendEvent(win::WM_MENUSELECT, 0, win::MAKELPARAM(0xFFFF, 0));
    frame->SendEvent(win::WM_KEYDOWN, win::VK_F1, 0);
    EXPECT_EQ(frame->LastHelpTopic(), 7007u);
}

TEST_F(MainFrameTest, APaneHoldingAPressSwitchesTheHelpKeyOffAndOnAgain)
{
    StartWorld(1024, 768);
    MakeFrame();
    ASSERT_TRUE(Provided(GetFrameServices(), &FrameServices::enableMainFrameHelp));
    frame->SwitchView(view_types::OutlineTree);
    GetFrameServices().enableMainFrameHelp(false);
    EXPECT_FALSE(frame->isHelpEnabled());
    win::SetFocus(frame->Handle());
    frame->SendEvent(win::WM_KEYDOWN, win::VK_F1, 0);
    EXPECT_EQ(frame->LastHelpTopic(), 0u) << "no help while the press is held";
    GetFrameServices().enableMainFrameHelp(true);
    EXPECT_TRUE(frame->isHelpEnabled());
    EXPECT_NE(frame->GetHelpDisplay(), nullptr);
    frame->SendEvent(win::WM_KEYDOWN, win::VK_F1, 0);
    EXPECT_EQ(frame->LastHelpTopic(), 7007u);
}

TEST_F(MainFrameTest, WithoutAPrinterRetryAsksAgainAndCancelGoesOnWithoutOne)
{
    StartWorld(1024, 768, "[windows]\r\ndevice=\r\n");
    answers = {int16_t(win::IDRETRY), int16_t(win::IDCANCEL)};
    MakeFrame();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "To enable printing, use Setup Printer in the Control Panel, and then select Retry.  "
                            "Otherwise, select cancel.");
        EXPECT_EQ(box.style & 0x0F, win::MB_RETRYCANCEL);
    }
    EXPECT_EQ(CurrentPrinter(), nullptr);
    EXPECT_EQ(CurrentPrinterDevice(), nullptr);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameTest, WithoutAPrinterAndNoOneToAnswerTheStartGoesOnWithoutOne)
{
    // A headless start, as "kw6 --headless" makes it: no box is drawn and no one answers, so
    // the question's default button (Retry) would ask again for ever.
    StartWorld(1024, 768, "[windows]\r\n");
    const win::MessageBoxHook hook = win::SetMessageBoxHook({});
    ASSERT_FALSE(win::MessageBoxHasAnswerer());
    MakeFrame();
    win::SetMessageBoxHook(hook);
    EXPECT_EQ(CurrentPrinter(), nullptr);
    EXPECT_EQ(CurrentPrinterDevice(), nullptr);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameTest, WithTheDefaultPrinterNothingIsAsked)
{
    StartWorld(1024, 768);
    MakeFrame();
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(CurrentPrinterDevice(), nullptr);
    EXPECT_EQ(CurrentPrinterDevice()->PrinterName(), "PDF Printer");
    frame.reset();
    // The frame takes the printer with it.
    EXPECT_EQ(CurrentPrinterDevice(), nullptr);
    EXPECT_EQ(CurrentPrinter(), nullptr);
}

TEST_F(MainFrameTest, MenuBarOfTheGanttChartHoldsEightPopupsThatFitAt640)
{
    StartWorld(640, 480);
    MakeFrame();
    const win::HMENU bar = win::GetMenu(frame->Handle());
    ASSERT_EQ(win::GetMenuItemCount(bar), 8);
    const char* titles[] = {"&File", "&Edit", "Fo&rmat", "&Commands", "&Tools", "&Setup", "&Window", "&Help"};
    // Each item takes its text in the system font and 8 pixels either side: one line holds
    // them all at 640 pixels, so the bar needs no second line.
    const win::HDC dc = win::GetDC(0);
    const win::HGDIOBJ old = win::SelectObject(dc, win::GetStockObject(win::SYSTEM_FONT));
    int32_t barWidth = 0;
    for (int16_t i = 0; i < 8; ++i) {
        char text[40] = {};
        win::GetMenuString(bar, win::UINT(i), text, sizeof text, win::MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
        std::string plain = text;
        std::erase(plain, '&');
        win::SIZE size{};
        win::GetTextExtentPoint(dc, plain.c_str(), int16_t(plain.size()), &size);
        barWidth += size.cx + 16;
    }
    win::SelectObject(dc, old);
    win::ReleaseDC(0, dc);
    win::RECT client;
    win::GetClientRect(frame->Handle(), &client);
    EXPECT_LT(barWidth, client.right);
    // The Commands popup of the Gantt chart has neither the task steps nor Assign Resources
    // while no template pane is shown.
    const win::HMENU commands = win::GetSubMenu(bar, 3);
    EXPECT_EQ(win::GetMenuState(commands, menu_items::NextTask, win::MF_BYCOMMAND), win::UINT(-1));
    EXPECT_EQ(win::GetMenuState(commands, menu_items::AssignResources, win::MF_BYCOMMAND), win::UINT(-1));
    EXPECT_NE(win::GetMenuState(commands, menu_items::Indent, win::MF_BYCOMMAND), win::UINT(-1));
    // A template shown adds them.
    frame->BuildViewMenu(view_types::GanttChart, view_types::AssignmentsTemplate);
    const win::HMENU rebuilt = win::GetSubMenu(win::GetMenu(frame->Handle()), 3);
    EXPECT_NE(win::GetMenuState(rebuilt, menu_items::NextTask, win::MF_BYCOMMAND), win::UINT(-1));
    EXPECT_NE(win::GetMenuState(rebuilt, menu_items::AssignResources, win::MF_BYCOMMAND), win::UINT(-1));
    // The shared popups survive the old bar.
    EXPECT_TRUE(win::IsMenu(frame->SharedPopup(0)));
    EXPECT_EQ(win::GetSubMenu(win::GetMenu(frame->Handle()), 0), frame->SharedPopup(0));
}

// A bar item's box on the screen.
win::RECT BarItemOnScreen(const MainFrame& frame, int16_t position)
{
    win::RECT box{};
    EXPECT_TRUE(win::user::MenuBarItemRect(frame.Handle(), position, &box)) << position;
    win::RECT outer;
    win::GetWindowRect(frame.Handle(), &outer);
    win::OffsetRect(&box, outer.left, outer.top);
    return box;
}

TEST_F(MainFrameTest, ANarrowFrameWrapsItsMenuBarOntoASecondLine)
{
    StartWorld(640, 480);
    MakeFrame();
    win::POINT oneLine{0, 0};
    win::ClientToScreen(frame->Handle(), &oneLine);
    const win::HMENU bar = win::GetMenu(frame->Handle());
    const int16_t items = int16_t(win::GetMenuItemCount(bar));
    ASSERT_EQ(BarItemOnScreen(*frame, int16_t(items - 1)).top, BarItemOnScreen(*frame, 0).top)
        << "one line at the full width";

    // Narrowed, the bar takes a second line: the client area starts one bar line lower and the
    // frame lays its strips out in what is left.
    win::MoveWindow(frame->Handle(), 1, 1, 400, 477, true);
    win::user::PumpUntilIdle();
    win::POINT twoLines{0, 0};
    win::ClientToScreen(frame->Handle(), &twoLines);
    EXPECT_EQ(twoLines.y, oneLine.y + win::GetSystemMetrics(win::SM_CYMENU));
    const win::RECT first = BarItemOnScreen(*frame, 0);
    const win::RECT help = BarItemOnScreen(*frame, int16_t(items - 1));
    EXPECT_EQ(help.top, first.top + win::GetSystemMetrics(win::SM_CYMENU)) << "Help on the second line";
    win::RECT client;
    win::GetClientRect(frame->Handle(), &client);
    const win::RECT status = ClientRectOf(*frame, *frame->StatusLine());
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.right, client.right);
    EXPECT_EQ(frame->Layout().statusLine.bottom, client.bottom);
    EXPECT_EQ(ButtonRect(*frame, buttons::Open).top, frame->Metrics().p) << "the tool bar under the bar's last line";
    testsupport::SaveScreenPicture(Folder(), "main_frame_640x480_menu_bar_two_lines.png");

    // A click on Help, on the second line, opens it; a click on its first item, Contents,
    // shows that topic.
    frametest::inject::Click(int16_t((help.left + help.right) / 2), int16_t((help.top + help.bottom) / 2));
    frametest::inject::Click(int16_t(help.left + 20), int16_t(help.bottom + 10));
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->LastHelpTopic(), uint32_t(menu_items::HelpContents));
    EXPECT_EQ(win::FindWindow("#32768", nullptr), 0);

    // Wide again, one line and the client area back where it was.
    win::MoveWindow(frame->Handle(), 1, 1, 637, 477, true);
    win::user::PumpUntilIdle();
    win::POINT wide{0, 0};
    win::ClientToScreen(frame->Handle(), &wide);
    EXPECT_EQ(wide.y, oneLine.y);
}

TEST_F(MainFrameTest, TheHelpKeyInAnOpenMenuShowsTheTopicOfTheItemAndClosesTheMenu)
{
    StartWorld(1024, 768);
    MakeFrame();
    win::SetFocus(frame->Handle());
    // Alt+F opens File on New Project; Down moves to Open; F1 asks for Open's topic.
    frametest::inject::PressKey('F', win::VK_MENU);
    frametest::inject::PressKey(win::VK_DOWN);
    frametest::inject::PressKey(win::VK_F1);
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->LastHelpTopic(), uint32_t(menu_items::Open));
    EXPECT_FALSE(win::user::HelpWindowTopic().empty()) << "the help window shows it";
    EXPECT_EQ(win::FindWindow("#32768", nullptr), 0) << "the menu is closed";
    // On an item of the bar itself there is no item of its own: the view's topic.
    win::SetFocus(frame->Handle());
    frametest::inject::PressKey(win::VK_MENU);
    frametest::inject::PressKey(win::VK_F1);
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->LastHelpTopic(), 7005u);
    EXPECT_EQ(win::FindWindow("#32768", nullptr), 0);
    // After the menu the help key is for the view again.
    frametest::inject::PressKey('F', win::VK_MENU);
    frametest::inject::PressKey(win::VK_DOWN);
    frametest::inject::PressKey(win::VK_ESCAPE);
    frametest::inject::PressKey(win::VK_ESCAPE);
    frametest::inject::PressKey(win::VK_F1);
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->LastHelpTopic(), 7005u);
}

TEST_F(MainFrameTest, ChangesReachTheFrameAsTheRootOfTheTree)
{
    StartWorld(1024, 768);
    MakeFrame();
    // A resource change marks the resource table unsaved.
    ResourceTable::Global()->SetSaved(true);
    BroadcastChange(nullptr, change_codes::kResourceDataChanged);
    EXPECT_FALSE(ResourceTable::Global()->IsSaved());
    // A project opened in WBS order: the Gantt chart shows the outline buttons and WBS is
    // pressed; in task sort order only the graph button, nothing pressed.
    Project* project = new Project();
    project->orderMode = 1;
    OpenProjects()->Add(project);
    BroadcastChange(nullptr, change_codes::kAllDataChanged);
    for (uint16_t id : {620, 556, 624, 616})
        EXPECT_TRUE(frame->Button(id)->isVisible()) << id;
    EXPECT_TRUE(frame->Button(buttons::WbsOrder)->GetState());
    EXPECT_FALSE(frame->Button(buttons::ObsOrder)->GetState());
    project->orderMode = 0;
    BroadcastChange(nullptr, change_codes::kActiveProjectChanged);
    EXPECT_FALSE(frame->Button(620)->isVisible());
    EXPECT_TRUE(frame->Button(616)->isVisible());
    EXPECT_FALSE(frame->Button(buttons::WbsOrder)->GetState());
}

TEST_F(MainFrameTest, TheGanttChartViewPressesItsButtonAndChecksItsWindowItem)
{
    StartWorld(1024, 768);
    MakeFrame();
    EXPECT_EQ(frame->CurrentViewType(), view_types::GanttChart);
    EXPECT_TRUE(frame->Button(buttons::GanttChart)->GetState());
    EXPECT_FALSE(frame->Button(buttons::GanttChart)->IsButtonEnabled());
    EXPECT_TRUE(win::GetMenuState(frame->SharedPopup(4), menu_items::GanttChartView, win::MF_BYCOMMAND) &
                win::MF_CHECKED);
    frame->SwitchView(view_types::OutlineTree);
    EXPECT_FALSE(frame->Button(buttons::GanttChart)->GetState());
    EXPECT_TRUE(frame->Button(buttons::GanttChart)->IsButtonEnabled());
    EXPECT_TRUE(frame->Button(buttons::OutlineTree)->GetState());
}

}  // namespace
