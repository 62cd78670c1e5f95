// The main frame with views to show: a test view of one or two panes registered for the view
// types a test asks for, a focusable test grid that takes the menu and command routing when it
// gains the focus, and a small filter layer (two lists of named filters and the current ones)
// registered through the filter services, as the filter layer registers its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/services/menu_routing.h"
#include "core/focus_stack.h"
#include "draw/child_pane.h"
#include "filters/services/filter_services.h"
#include "frame/frame_view.h"
#include "frame/split_view_frame.h"
#include "frame_world.h"
#include "gantt/services/gantt_preferences.h"
#include "model/project.h"
#include "model/project_list.h"
#include "network/services/network_view_services.h"
#include "platform/classlib/app.h"
#include "platform/classlib/event.h"
#include "platform/user/menus.h"

namespace frametest {

// A pane of a test view: a plain child of the split view frame.
class TestPane : public ChildPane {
public:
    explicit TestPane(SplitViewFrame& frame) : ChildPane(&frame, &frame, 9) {}
};

// A grid stand-in: when it gains the focus it takes the frame's menu and command routing, and
// lets them go again when it loses the focus or goes; it takes Copy (230) and the tool-bar
// Copy (486), and enables the Copy item.
class TestGrid : public ChildPane, public MenuTarget, public CommandListener {
public:
    // Known to the focus stack, so that the focus comes back to it after a menu command.
    explicit TestGrid(SplitViewFrame& frame) : ChildPane(&frame, &frame, 10) { FocusStack::Push(this); }
    ~TestGrid() override { LetGo(); }

    long FocusChange(const FocusChangeEvt& event) override
    {
        MainFrame* frame = MainFrame::Current();
        if (frame && event.gainedFocus()) {
            frame->SetMenuTarget(this);
            frame->SetCommandTarget(this);
        } else {
            LetGo();
        }
        return ChildPane::FocusChange(event);
    }
    bool TakeMenuCommand(const MenuCommandEvt& event) override
    {
        if (event.GetItemID() != 230)
            return false;
        menuCommands.push_back(event.GetItemID());
        return true;
    }
    void AdjustMenus(win::HMENU bar) override { win::EnableMenuItem(bar, 230, win::MF_BYCOMMAND | win::MF_ENABLED); }
    bool TakeCommand(uint16_t id) override
    {
        if (id != 486)
            return false;
        commands.push_back(id);
        return true;
    }

    std::vector<uint16_t> menuCommands;
    std::vector<uint16_t> commands;

private:
    void LetGo()
    {
        if (MainFrame* frame = MainFrame::Current()) {
            frame->ReleaseMenuTarget(this);
            frame->ReleaseCommandTarget(this);
        }
    }
};

// The view the factory builds: one pane, or a sheet and a chart; a grid in place of the only
// pane when asked for.
class TestView : public FrameView {
public:
    TestView(SplitViewFrame& frame, int16_t panes, bool grid, bool printable) : printable_(printable)
    {
        if (grid)
            grid_ = std::make_unique<TestGrid>(frame);
        else
            for (int16_t i = 0; i < panes; ++i)
                panes_.push_back(std::make_unique<TestPane>(frame));
    }
    std::vector<Window*> Panes() const override
    {
        if (grid_)
            return {grid_.get()};
        std::vector<Window*> panes;
        for (const auto& pane : panes_)
            panes.push_back(pane.get());
        return panes;
    }
    void Shown() override
    {
        for (Window* pane : Panes())
            pane->Show();
    }
    bool NothingToPrint() const override { return !printable_; }
    bool Offers(uint16_t id) const override { return zoom_ && (id == 506 || id == 510); }
    bool Zoom(uint16_t id) override
    {
        zooms.push_back(id);
        return true;
    }
    void SetZoom(bool zoom) { zoom_ = zoom; }
    std::vector<uint16_t> zooms;
    TestGrid* Grid() const { return grid_.get(); }
    ChildPane* Pane(size_t i) const { return panes_[i].get(); }

private:
    std::vector<std::unique_ptr<TestPane>> panes_;
    std::unique_ptr<TestGrid> grid_;
    bool printable_;
    bool zoom_ = false;
};

// What the factories build, by view type; every view built is counted.
struct TestViewKinds {
    static inline int16_t panes[11] = {};
    static inline bool grid[11] = {};
    static inline bool printable[11] = {};
    static inline bool zoom[11] = {};
    static inline int built = 0;
    static inline TestView* last = nullptr;

    static std::unique_ptr<FrameView> Build(const ViewBuildContext& context)
    {
        const size_t type = size_t(context.viewType);
        auto view = std::make_unique<TestView>(context.frame, panes[type], grid[type], printable[type]);
        view->SetZoom(zoom[type]);
        ++built;
        last = view.get();
        return view;
    }
    static void Reset()
    {
        for (size_t i = 0; i < 11; ++i) {
            panes[i] = 0;
            grid[i] = false;
            printable[i] = false;
            zoom[i] = false;
        }
        built = 0;
        last = nullptr;
    }
};

// Two lists of named filters, the first of each the built-in "all" filter, and the current one
// of each kind. The frame sees them only through the filter services.
struct TestFilters {
    struct Named {
        std::string name;
    };
    static inline std::vector<std::unique_ptr<Named>> lists[2];
    static inline Named* current[2] = {nullptr, nullptr};

    static FilterList* ListOf(int kind) { return reinterpret_cast<FilterList*>(&lists[kind]); }
    static std::vector<std::unique_ptr<Named>>& Of(const FilterList* list)
    {
        return *reinterpret_cast<std::vector<std::unique_ptr<Named>>*>(const_cast<FilterList*>(list));
    }
    static Filter* AsFilter(Named* named) { return reinterpret_cast<Filter*>(named); }
    static Filter* Add(int kind, const std::string& name)
    {
        lists[kind].push_back(std::make_unique<Named>(Named{name}));
        return AsFilter(lists[kind].back().get());
    }
    static std::string CurrentName(int kind) { return current[kind] ? current[kind]->name : std::string(); }

    static void Register()
    {
        for (int kind = 0; kind < 2; ++kind) {
            lists[kind].clear();
            Add(kind, kind == 0 ? "All Tasks" : "All Resources");
            current[kind] = lists[kind].front().get();
        }
        FilterServices& services = GetFilterServices();
        services.taskFilters = [] { return ListOf(0); };
        services.resourceFilters = [] { return ListOf(1); };
        services.currentTaskFilter = [] { return AsFilter(current[0]); };
        services.currentResourceFilter = [] { return AsFilter(current[1]); };
        services.count = [](const FilterList* list) { return int16_t(Of(list).size()); };
        // A filter's number is its position here.
        services.numberAt = [](const FilterList*, int16_t position) { return uint16_t(position); };
        services.byNumber = [](FilterList* list, uint16_t number) {
            auto& filters = Of(list);
            return AsFilter(number < filters.size() ? filters[number].get() : filters.front().get());
        };
        services.setCurrentTaskFilter = [](Filter* filter) { current[0] = reinterpret_cast<Named*>(filter); };
        services.setCurrentResourceFilter = [](Filter* filter) { current[1] = reinterpret_cast<Named*>(filter); };
    }
    static void Unregister()
    {
        GetFilterServices() = FilterServices{};
        for (auto& list : lists)
            list.clear();
        current[0] = current[1] = nullptr;
    }
};

class ViewWorld : public FrameWorld {
protected:
    void SetUp() override
    {
        TestViewKinds::Reset();
        TestFilters::Register();
    }
    void TearDown() override
    {
        frame.reset();
        app_.reset();
        for (int16_t type = 1; type <= 10; ++type)
            RegisterViewFactory(type, nullptr);
        TestFilters::Unregister();
        FrameWorld::TearDown();
        // The preferences the views keep their state in are the run's defaults again.
        GetGanttPreferences().showGraph = 0;
        GetGanttPreferences().allProjects = 0;
        GetGanttPreferences().GanttWidth = 0.67;
        GetNetworkViewPrefs() = NetworkViewPreferences{};
        GetTreeViewPrefs() = TreeViewPreferences{};
    }
    // The frame on a 1024 x 768 screen with a test view of every type: one pane for the lists,
    // the graphs, the distribution sheet and the report writer, two for the others.
    void StartWithTestViews()
    {
        StartWorld(1024, 768);
        for (int16_t type : {1, 2, 3, 8, 9, 10})
            UseTestView(type, 1);
        for (int16_t type : {4, 5, 7})
            UseTestView(type, 2);
        MakeFrame();
    }
    // An open project, the active one, in the order mode given.
    Project* OpenProject(int16_t orderMode)
    {
        auto* project = new Project();
        project->orderMode = orderMode;
        OpenProjects()->Add(project);
        return project;
    }
    void CloseProject(Project* project)
    {
        OpenProjects()->UnlinkWithoutUndo(project);
        if (OpenProjects()->active == project)
            OpenProjects()->active = OpenProjects()->first;
        delete project;
    }
    // A view type built by the test factory with that many panes (or a grid).
    void UseTestView(int16_t type, int16_t panes, bool grid = false, bool printable = false)
    {
        TestViewKinds::panes[type] = panes;
        TestViewKinds::grid[type] = grid;
        TestViewKinds::printable[type] = printable;
        RegisterViewFactory(type, &TestViewKinds::Build);
    }
    // The application object whose message loop translates the frame's accelerators; made
    // before the frame, so that the frame's table is registered with it.
    void MakeApp() { app_ = std::make_unique<App>("kw6", 0, nullptr); }
    // One round of the application's loop over what is queued: each message offered to the
    // accelerators first, as Exec does.
    void PumpThroughTheApp()
    {
        win::MSG msg;
        while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE))
            if (!app_->PreTranslate(msg)) {
                win::TranslateMessage(&msg);
                win::DispatchMessage(&msg);
            }
        win::user::PumpUntilIdle();
    }
    // The menu command as the class library hands it to the frame.
    void Choose(uint16_t item)
    {
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(win::GetMenu(frame->Handle())), 0);
        frame->SendEvent(win::WM_COMMAND, item, 0);
        win::user::PumpUntilIdle();
    }
    // The state of a menu item after the menus were brought up to date, as a menu opening does.
    win::UINT ItemState(uint16_t item)
    {
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(win::GetMenu(frame->Handle())), 0);
        return win::GetMenuState(win::GetMenu(frame->Handle()), item, win::MF_BYCOMMAND);
    }
    bool ItemEnabled(uint16_t item)
    {
        const win::UINT state = ItemState(item);
        return state != win::UINT(-1) && (state & (win::MF_GRAYED | win::MF_DISABLED)) == 0;
    }
    // The ids of a popup of the bar (separators left out), by position.
    std::vector<uint16_t> PopupItems(int16_t position)
    {
        std::vector<uint16_t> ids;
        const win::HMENU popup = win::GetSubMenu(win::GetMenu(frame->Handle()), position);
        for (int16_t i = 0; i < win::GetMenuItemCount(popup); ++i)
            if (const win::UINT id = win::GetMenuItemID(popup, i); id != 0 && id != win::UINT(-1))
                ids.push_back(uint16_t(id));
        return ids;
    }

private:
    std::unique_ptr<App> app_;
};

}  // namespace frametest
