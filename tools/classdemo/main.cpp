// classdemo: a program of the class library alone. A frame with a menu holds a pane that draws
// a small Gantt chart in canvas coordinates (origin bottom-left, y up); File > About opens a
// modal dialog from a DIALOG resource.
//
//   classdemo [--headless] [--png FILE] [--ticks N]
//
// --headless   draw on the in-memory screen only (also when KW6_SCREEN=headless or no display)
// --png FILE   save the screen, with the dialog open, as PNG
// --ticks N    run by itself: the dialog opens at the first tick of the frame's 200 ms timer and
//              closes with OK at its own first tick, the frame closes after N ticks (0: stay
//              open and wait for the user; the default on the headless screen is 3)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/classlib/app.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/control.h"
#include "platform/classlib/dialog_window.h"
#include "platform/classlib/menu.h"

namespace {

constexpr uint16_t kMenu = 100;
constexpr uint16_t kAboutCommand = 101;
constexpr uint16_t kExitCommand = 102;
constexpr uint16_t kCriticalCommand = 111;
constexpr uint16_t kAboutDialog = 200;
constexpr uint16_t kHighlightBox = 203;
constexpr uint16_t kTickTimer = 1;

struct Script {
    int ticksToClose = 0;
    std::string png;
};

class AboutDialog : public DialogWindow {
public:
    AboutDialog(Window* parent, bool highlight, const Script& script)
        : DialogWindow(parent, kAboutDialog, true), highlight_(this, kHighlightBox), script_(script)
    {
        highlight_.SetCheck(highlight ? 1 : 0);
        if (script_.ticksToClose > 0)
            StartTimer(kTickTimer, 200);
    }
    bool Highlight() const { return highlight_.isChecked(); }

    long ButtonClick(const ControlEvt& event) override
    {
        if (event.GetControlID() == 1 || event.GetControlID() == 2)
            EndDlg(event.GetControlID());
        return 0;
    }
    // Run by itself: the picture is taken with the dialog open, then OK.
    long Timer(const Event&) override
    {
        StopTimer(kTickTimer);
        if (!script_.png.empty() && !App::SaveScreenAsPng(script_.png.c_str()))
            std::fprintf(stderr, "classdemo: cannot write %s\n", script_.png.c_str());
        EndDlg(1);
        return 0;
    }

private:
    CheckBox highlight_;
    const Script& script_;
};

// The chart: three bars, the links between them and a milestone, with the row labels.
class ChartPane : public ChildAppWindow {
public:
    explicit ChartPane(Window* parent) : ChildAppWindow(parent, nullptr, 1) { ChangeBackground(Brush(Brush::White)); }
    bool highlight = true;
    int ticks = 0;

    long Expose(const ExposeEvt&) override
    {
        const Rectangle canvas = CanvasRect();
        const int16_t top = canvas.Height();
        ChangeFont(Font("Arial", 14));
        TextPrint("Corvelle 6 class library demo", Point(16, int16_t(top - 26)));
        const char* names[] = {"Design", "Build", "Test"};
        const Color normal(0, 0, 128);
        const Color critical = highlight ? Color(192, 0, 0) : normal;
        for (int16_t row = 0; row < 3; ++row) {
            const int16_t bottom = int16_t(top - 70 - row * 40);
            TextPrint(names[row], Point(16, bottom));
            const Rectangle bar(int16_t(90 + row * 120), bottom, 120, 16);
            Draw(RectangleObject(bar.Origin(), bar.Size(), Pen(Color::Black()), Brush(row == 1 ? critical : normal)));
            if (row > 0) {  // finish-to-start link from the bar above
                const Point from(int16_t(bar.Left()), int16_t(bottom + 48));
                Draw(LineObject(from, Point(int16_t(bar.Left() + 10), from.Y()), Pen(Color::Black())));
                Draw(LineObject(Point(int16_t(bar.Left() + 10), from.Y()), Point(int16_t(bar.Left() + 10), bar.Top()),
                                Pen(Color::Black())));
            }
        }
        Draw(EllipseObject(Point(460, int16_t(top - 150)), Dimension(20, 20), Pen(Color::Black()),
                           Brush(Color(0, 128, 0))));
        // The time axis along the bottom, ticks every 40 pixels.
        ChangePen(Pen(Color(128, 128, 128)));
        MoveTo(Point(90, 30));
        LineTo(Point(int16_t(canvas.Width() - 10), 30));
        for (int16_t x = 90; x < canvas.Width() - 10; x = int16_t(x + 40)) {
            MoveTo(Point(x, 30));
            LineTo(Point(x, 24));
        }
        const std::string status = "Ticks: " + std::to_string(ticks);
        TextPrint(status.c_str(), Point(16, 4));
        return 0;
    }
};

class DemoFrame : public TopAppWindow {
public:
    DemoFrame(Menu* menu, const Script& script)
        : TopAppWindow("Corvelle 6 - Class Library Demo", menu, Dimension(640, 420)), menu_(menu), pane_(this),
          script_(script)
    {
        LayOut();
        pane_.Show();
        StartTimer(kTickTimer, 200);
    }
    int ticks = 0;
    int16_t dialogAnswer = 0;

    long ReSize(const ReSizeEvt& event) override
    {
        LayOut();
        return TopAppWindow::ReSize(event);
    }
    long MenuCommand(const MenuCommandEvt& event) override
    {
        switch (event.GetItemID()) {
        case kAboutCommand:
            About();
            return 0;
        case kCriticalCommand:
            pane_.highlight = !pane_.highlight;
            pane_.highlight ? menu_->CheckItem(kCriticalCommand) : menu_->UnCheckItem(kCriticalCommand);
            pane_.RePaint();
            return 0;
        case kExitCommand:
            SendClose();
            return 0;
        default:
            return TopAppWindow::MenuCommand(event);
        }
    }
    long Timer(const Event&) override
    {
        ++ticks;
        pane_.ticks = ticks;
        pane_.RePaintRect(Rectangle(0, 0, pane_.CanvasRect().Width(), 22));
        if (script_.ticksToClose > 0 && ticks == 1)
            PostCommand(kAboutCommand);
        if (script_.ticksToClose > 0 && ticks >= script_.ticksToClose) {
            StopTimer(kTickTimer);
            SendClose();
        }
        return 0;
    }

private:
    void LayOut()
    {
        const Rectangle canvas = CanvasRect();
        pane_.ChangeSize(Dimension(int16_t(canvas.Width() - 16), int16_t(canvas.Height() - 16)));
        pane_.ChangePosition(Point(8, 8));
    }
    void About()
    {
        AboutDialog dialog(this, pane_.highlight, script_);
        dialogAnswer = dialog.Show();
        if (dialogAnswer == 1 && dialog.Highlight() != pane_.highlight)
            MenuCommand(MenuCommandEvt(Event(Handle(), win::WM_COMMAND, kCriticalCommand, 0)));
    }
    void PostCommand(uint16_t id) { PostEvent(win::WM_COMMAND, id, 0); }
    void SendClose() { Close(); }

    Menu* menu_;
    ChartPane pane_;
    const Script& script_;
};

}  // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    Script script;
    int ticks = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--png" && i + 1 < argc) {
            script.png = argv[++i];
        } else if (arg == "--ticks" && i + 1 < argc) {
            ticks = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: classdemo [--headless] [--png FILE] [--ticks N]\n");
            return 2;
        }
    }
    if (headless)
        setenv("KW6_SCREEN", "headless", 1);
    SystemApp app(argc, argv, win::SW_SHOWNORMAL, "classdemo");
    const bool onHeadless = App::isHeadless();
    script.ticksToClose = ticks >= 0 ? ticks : (onHeadless ? 3 : 0);

    Menu menu(kMenu);
    if (!menu.isValid()) {
        std::fprintf(stderr, "classdemo: the menu resource is missing\n");
        return 1;
    }
    auto frame = std::make_unique<DemoFrame>(&menu, script);
    if (!frame->isValid()) {
        std::fprintf(stderr, "classdemo: cannot create the frame window\n");
        return 1;
    }
    frame->Show(app.ShowState());
    frame->Update();
    app.Exec();
    std::printf("classdemo: %d ticks on the %s screen, dialog answered %d\n", frame->ticks,
                onHeadless ? "headless" : "SDL", frame->dialogAnswer);
    return 0;
}
