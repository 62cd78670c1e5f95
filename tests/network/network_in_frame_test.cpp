// The network diagram in the main frame: opened from the Window menu on the active project,
// and its zoom buttons on the tool bar enabled and acting on the chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/button_window.h"
#include "frame/command_ids.h"
#include "frame/frame_view.h"
#include "frame/view_types.h"
#include "model/project.h"
#include "model/project_list.h"
#include "network/network_diagram_view.h"
#include "network/network_view.h"
#include "network/services/install_network_services.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace {

class NetworkInFrameTest : public frametest::FrameWorld {
protected:
    void SetUp() override
    {
        InstallNetworkServices();
        StartWorld(1024, 768);
        project = new Project();
        project->projectName = "House";
        Task* previous = nullptr;
        for (const char* name : {"Survey", "Footings", "Walls"}) {
            Task& task = testsupport::AppendOutlineTask(*project, name, 480, 1);
            if (previous) {
                EXPECT_EQ(project->AddLink(previous, &task, 0), 0);
            }
            previous = &task;
        }
        OpenProjects()->Add(project);
        OpenProjects()->active = project;
        EXPECT_TRUE(project->Schedule());
        project->activeTask = project->firstSheet;
        MakeFrame();
    }
    void TearDown() override
    {
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        testsupport::CloseAndFreeProject(project);
        FrameWorld::TearDown();
        RegisterViewFactory(view_types::NetworkDiagram, nullptr);
    }
    // A click in the middle of the tool bar button, as the pointer gives it.
    void ClickButton(uint16_t id)
    {
        win::RECT r;
        win::GetWindowRect(frame->Button(id)->Handle(), &r);
        frametest::inject::Click(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2));
        win::user::PumpUntilIdle();
    }
    NetworkDiagramFrameView* View() const { return dynamic_cast<NetworkDiagramFrameView*>(frame->CurrentView()); }

    Project* project = nullptr;
};

TEST_F(NetworkInFrameTest, TheZoomButtonsAreEnabledAndStepTheChartsZoom)
{
    Menu(menu_items::NetworkDiagramView);
    NetworkDiagramFrameView* view = View();
    ASSERT_NE(view, nullptr) << "Window > Network Diagram shows the view";
    for (const uint16_t button : {buttons::ZoomIn, buttons::ZoomOut}) {
        SCOPED_TRACE(button);
        PictureButton* picture = frame->Button(button);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isEnabled());
    }
    NetworkView& chart = view->Chart();
    // Zoom Out (506) steps to the larger nodes of the next level, Zoom In (510) back.
    chart.ZoomTo(2);
    ClickButton(buttons::ZoomOut);
    EXPECT_EQ(chart.CurrentZoomLevel(), 3);
    ClickButton(buttons::ZoomIn);
    ClickButton(buttons::ZoomIn);
    EXPECT_EQ(chart.CurrentZoomLevel(), 1);
}

}  // namespace
