// The Gantt task sheet beside its chart in the whole program: the start-up table with the grid's
// and the Gantt library's services, the main frame, projects on the "Default" calendar from
// Monday 4 January 1993 in the open-project list, and a chart and sheet pair made the way the
// Gantt view makes them (the chart first, then the sheet, linked both ways) in a host window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/frame_view.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_sheet.h"
#include "gantt/gantt_view.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/gantt_services.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/classlib/app_window.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace ganttsheettest {

class GanttSheetWorld : public frametest::FrameWorld {
protected:
    static constexpr int16_t kHostWidth = 900;
    static constexpr int16_t kHostHeight = 400;
    static constexpr int16_t kSheetWidth = 400;

    void SetUp() override
    {
        InstallSheetGridServices();
        InstallGanttServices();
        StartWorld(1024, 768);
        MakeFrame();
        GanttSheet::Remembered() = {};
    }
    void TearDown() override
    {
        ClosePair();
        for (Project* p : made_) {
            OpenProjects()->UnlinkWithoutUndo(p);
            testsupport::FreeSheetTasks(*p);
            delete p;
        }
        made_.clear();
        GetGlobalPreferences().cumulateParents = 0;
        // The split a view fitted to its sheet goes back to the default for the next test.
        GetGanttPreferences().GanttWidth = GanttPreferences{}.GanttWidth;
        FrameWorld::TearDown();
        GetGanttServices() = GanttServices{};
        RegisterViewFactory(view_types::Graphs, nullptr);
        RegisterViewFactory(view_types::GanttChart, nullptr);
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
        GanttSheet::Remembered() = {};
    }

    Project& NewProject(int16_t orderMode = SheetOrder)
    {
        auto* p = new Project();
        p->startDate = MakeDateTime(1993, 1, 4, 8);
        p->orderMode = orderMode;
        OpenProjects()->Add(p);
        made_.push_back(p);
        return *p;
    }
    Task& AddTask(Project& project, const std::string& name, int32_t days = 1, uint8_t level = 1)
    {
        return testsupport::AppendOutlineTask(project, name.c_str(), days * 480, level);
    }
    // A project of n one-day tasks "T1" ... scheduled, its first task active.
    Project& ProjectOf(int n, int16_t orderMode = SheetOrder)
    {
        Project& p = NewProject(orderMode);
        for (int i = 1; i <= n; ++i)
            AddTask(p, "T" + std::to_string(i));
        EXPECT_TRUE(p.Schedule());
        p.activeTask = p.firstSheet;
        return p;
    }

    // The chart and then the sheet, linked both ways, side by side in a host, shown.
    void ShowPair()
    {
        host = std::make_unique<ChildAppWindow>(frame.get(), nullptr, 7);
        host->EnableBorder(false);
        host->ChangeSize(Dimension(kHostWidth, kHostHeight));
        host->ChangePosition(Point(0, 0));
        host->Show();
        chart = std::make_unique<GanttChart>(host.get(), frame.get(), GetGanttPreferences());
        sheet = std::make_unique<GanttSheet>(host.get(), frame.get(), EditBarParts{}, chart.get());
        chart->LinkSheet(sheet.get());
        sheet->MoveChild(0, 0, kSheetWidth, kHostHeight, true);
        chart->MoveChild(kSheetWidth + 4, 0, int16_t(kHostWidth - kSheetWidth - 4), kHostHeight, true);
        chart->Show();
        sheet->Show();
        win::user::PumpUntilIdle();
    }
    // The sheet first, as the Gantt view destroys them.
    void ClosePair()
    {
        sheet.reset();
        chart.reset();
        host.reset();
    }

    int32_t ColumnOf(int16_t field)
    {
        for (int32_t c = 0; c < sheet->ColumnCount(); ++c)
            if (sheet->ColumnFieldId(c) == field)
                return c;
        ADD_FAILURE() << "no column of field " << field;
        return -1;
    }

    // The menu command as the class library hands it to the frame.
    void Choose(uint16_t item)
    {
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(win::GetMenu(frame->Handle())), 0);
        frame->SendEvent(win::WM_COMMAND, item, 0);
        win::user::PumpUntilIdle();
    }
    // The frame's Gantt view, built anew (by way of another view) and laid out.
    GanttFrameView& OpenGanttView()
    {
        frame->SwitchView(view_types::Graphs);
        frame->SwitchView(view_types::GanttChart);
        win::user::PumpUntilIdle();
        auto* view = dynamic_cast<GanttFrameView*>(frame->CurrentView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    std::unique_ptr<ChildAppWindow> host;
    std::unique_ptr<GanttChart> chart;
    std::unique_ptr<GanttSheet> sheet;

private:
    std::vector<Project*> made_;
};

}  // namespace ganttsheettest
