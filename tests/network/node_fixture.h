// What the node tests draw on: the headless screen with the drawing tables, the Gantt run's
// calendars and its Arial font pool (so that text measures the same on every machine), the
// model of the Gantt chart tests with a project, and a light grey pane at the frame's
// lower-left whose paint runs a function. Pixels are read in the pane's canvas coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "draw/child_pane.h"
#include "filters/services/filter_services.h"
#include "network/node_format.h"
#include "platform/classlib/app_window.h"
#include "platform/kernel/clock.h"
#include "platform/screen/screen.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/headless_drawing.h"
#include "support/kept_pictures.h"
#include "support/screen_mouse.h"
#include "tests/gantt/gantt_chart_fixture.h"
#include "tests/gantt/gantt_run_world.h"

namespace nodetest {

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kGrey = 0xC0C0C0;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kMagenta = 0xFF00FF;

class PaintPane : public ChildPane {
public:
    using ChildPane::ChildPane;
    long Expose(const ExposeEvt&) override
    {
        if (paint)
            paint();
        return 0;
    }
    std::function<void()> paint;
};

class NodeTest : public ::testing::Test {
protected:
    static constexpr int16_t kFrameWidth = 900;
    static constexpr int16_t kFrameHeight = 600;

    void SetUp() override
    {
        testsupport::StartHeadlessDrawing();
        world = std::make_unique<gantttest::GanttRunWorld>();
        model = std::make_unique<charttest::ChartModel>();
        frame = std::make_unique<TopAppWindow>("Nodes", nullptr, Dimension(kFrameWidth, kFrameHeight));
        frame->ChangeBackground(Brush(Brush::White));
        frame->Show();
        win::user::PumpUntilIdle();
        project = &model->NewProject();
    }
    void TearDown() override
    {
        pane.reset();
        frame.reset();
        model.reset();
        world.reset();
        testsupport::StopHeadlessDrawing();
    }

    PaintPane& ShowPane(int16_t width, int16_t height, DrawSurface* owner = nullptr)
    {
        pane = std::make_unique<PaintPane>(frame.get(), nullptr, 5, owner);
        pane->EnableBorder(false);
        pane->ChangeSize(Dimension(width, height));
        pane->ChangePosition(Point(0, 0));
        pane->ChangeBackground(Brush(Brush::LightGray));
        pane->Show();
        win::user::PumpUntilIdle();
        return *pane;
    }
    // Paints the pane with the function and waits until the screen shows it.
    void Paint(std::function<void()> draw)
    {
        pane->paint = std::move(draw);
        pane->RePaint();
        win::user::PumpUntilIdle();
    }
    uint32_t At(int32_t x, int32_t y) const
    {
        const win::POINT p = pane->ToWindowPoint(Point(int16_t(x), int16_t(y)));
        win::POINT screen = p;
        win::ClientToScreen(pane->Handle(), &screen);
        return win::user::CurrentScreen().PixelAt(screen.x, screen.y);
    }
    // Whether a pixel within one of (x, y) has the colour.
    bool NearHas(int32_t x, int32_t y, uint32_t colour) const
    {
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy)
                if (At(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
    // The pixels of a box around a centre.
    std::vector<uint32_t> Box(Point centre, int16_t halfWidth, int16_t halfHeight) const
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = centre.Y() - halfHeight - 2; y <= centre.Y() + halfHeight + 2; ++y)
            for (int32_t x = centre.X() - halfWidth - 2; x <= centre.X() + halfWidth + 2; ++x)
                pixels.push_back(At(x, y));
        return pixels;
    }
    void KeepPicture(const std::string& name) const
    {
        const std::filesystem::path folder = testsupport::KeptPictureFolder();
        if (!folder.empty())
            win::user::CurrentScreen().SaveAsPng((folder / name).string());
    }
    Task& AddTask(const char* name, int32_t days = 2) { return model->AddTask(*project, name, days); }

    std::unique_ptr<gantttest::GanttRunWorld> world;
    std::unique_ptr<charttest::ChartModel> model;
    std::unique_ptr<TopAppWindow> frame;
    std::unique_ptr<PaintPane> pane;
    Project* project = nullptr;
};

// A chart's world: NodeTest's frame and project with a change-code recorder for the chart's
// parent, every message box caught as its text, undo on, and three scheduled tasks (Alpha,
// Bravo, Charlie) for the test to place.
class ChartWorld : public NodeTest {
protected:
    static constexpr int16_t kChartWidth = 800;
    static constexpr int16_t kChartHeight = 400;

    void SetUp() override
    {
        NodeTest::SetUp();
        root = std::make_unique<charttest::CodeRecorder>();
        Messages().clear();
        previousHook = win::SetMessageBoxHook([](win::HWND, const char* text, const char*, win::UINT) {
            Messages().push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        UndoManager::Instance()->Enable();
        a = &AddTask("Alpha");
        b = &AddTask("Bravo");
        c = &AddTask("Charlie");
        charttest::Schedule(*project);
    }
    // The chart goes first, in the test's own tear-down.
    void TearDown() override
    {
        win::SetMessageBoxHook(previousHook);
        GetFilterServices() = FilterServices{};
        root.reset();
        NodeTest::TearDown();
    }
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Place(Task& task, int16_t column, int16_t row)
    {
        task.networkColumn = column;
        task.networkRow = row;
    }
    // The text Edit > Undo shows now, empty when there is nothing to undo.
    static std::string UndoName()
    {
        std::string text;
        return UndoManager::Instance()->UndoMenuText(text) ? text : std::string();
    }
    // A current task filter that lets through every task but the one of this name.
    static void HideTaskNamed(const char* hidden)
    {
        static std::string name;
        static int marker = 0;
        name = hidden;
        FilterServices& filters = GetFilterServices();
        filters.currentTaskFilter = [] { return reinterpret_cast<Filter*>(&marker); };
        filters.isBuiltIn = [](const Filter*) { return false; };
        filters.matches = [](Filter*, DataRecord* record) {
            return std::string(static_cast<Task*>(record)->taskName.Text()) != name;
        };
    }

    std::unique_ptr<charttest::CodeRecorder> root;
    win::MessageBoxHook previousHook = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
};

// A chart world whose chart is a view of the given type over the frame, on preferences of its
// own, driven by the mouse at points of the view's canvas.
template <typename View, typename Prefs>
class ChartViewWorld : public ChartWorld {
protected:
    // The view goes before the world; a test that keeps what a view leaves behind clears it after.
    void TearDown() override
    {
        view.reset();
        ChartWorld::TearDown();
    }
    // A new view at the chart's size and the preferences' zoom, painted, with no undo step left
    // from making it.
    View& ShowView()
    {
        view.reset();
        view = std::make_unique<View>(frame.get(), root.get(), prefs, nullptr);
        view->EnableBorder(false);
        view->ChangeSize(Dimension(kChartWidth, kChartHeight));
        view->ChangePosition(Point(0, 0));
        view->Show();
        view->Grid().SetWindowSize(kChartWidth, kChartHeight);
        view->SetZoom(prefs.format.zoom);
        Repaint();
        UndoManager::Instance()->Clear();
        return *view;
    }
    void Repaint()
    {
        view->RePaint();
        win::user::PumpUntilIdle();
    }
    win::POINT OnScreen(Point p) const
    {
        win::POINT s = view->ToWindowPoint(p);
        win::ClientToScreen(view->Handle(), &s);
        return s;
    }
    uint32_t ViewAt(Point p) const
    {
        const win::POINT s = OnScreen(p);
        return win::user::CurrentScreen().PixelAt(s.x, s.y);
    }
    void Click(Point p) { testsupport::ClickOnScreen(OnScreen(p)); }
    void Drag(Point from, Point to)
    {
        win::clock::AdvanceFakeClock(1000);
        const Point between(int16_t((from.X() + to.X()) / 2), int16_t((from.Y() + to.Y()) / 2));
        testsupport::DragOnScreen(OnScreen(from), OnScreen(between), OnScreen(to));
    }

    Prefs prefs;
    std::unique_ptr<View> view;
};

}  // namespace nodetest
