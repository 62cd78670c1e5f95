// The distribution spreadsheet under test on the list sheets' world: a project of five tasks
// from Monday 4 January 1993, resources assigned to some of them, the real filter lists, and
// the view shown in the frame with the focus in its period pane.
#pragma once

#include <memory>
#include <string>

#include "filters/built_in_filters.h"
#include "filters/services/filter_services.h"
#include "filters/services/install_filter_services.h"
#include "lists/dist_field_panes.h"
#include "lists/dist_pane.h"
#include "lists/dist_period_pane.h"
#include "lists/dist_sheet_view.h"
#include "resource/distribution_settings.h"
#include "resource/task_assignments.h"
#include "resource/value_kind.h"
#include "tests/lists/list_fixture.h"

namespace disttest {

using namespace liststest;

// Builds a small scheduled project in memory and shows the distribution spreadsheet on it, so that
// a test can count on known rows and dates. SetUp fills the project, its tasks and the two
// resources; a test then usually picks its value rows with ShowRows and calls ShowView, which
// makes the view and gives its period pane the focus. The settings and filters are global, so
// SetUp keeps a copy of the settings and TearDown puts both back.
inline DateTime Jan(int day, int hour = 0) { return MakeDateTime(1993, 1, int16_t(day), int16_t(hour)); }

class DistViewTest : public ListSheetTest {
protected:
    void SetUp() override
    {
        ListSheetTest::SetUp();
        InstallFilterServices();
        if (!GetFilterServices().taskFilters())
            GetFilterServices().createFilterLists();
        ASSERT_NE(TaskFilterList(), nullptr);
        saved = GetDistributionSettings();
        project = &AddProject("Build", 0);
        OpenProjects()->active = project;
        // Survey (Mon), Excavate (Tue-Wed), Footings (Thu), Walls (Fri-Tue), Roof (Wed).
        for (const auto& [name, days] :
             {std::pair{"Survey", 1}, {"Excavate", 2}, {"Footings", 1}, {"Walls", 3}, {"Roof", 1}})
            tasks.push_back(&testsupport::AppendOutlineTask(*project, name, days * 480, 1));
        // Starts at 1 because each link needs a task before it. The chain is what puts the tasks
        // one after another once Schedule runs.
        for (size_t i = 1; i < tasks.size(); ++i)
            ASSERT_EQ(project->AddLink(tasks[i - 1], tasks[i], 0), 0);
        ann = &AddResource("Ann");
        bob = &AddResource("Bob");
        // Excavate is left without a resource on purpose. With one value row shown the rows are
        // Survey 0 (Ann) and 1 (Bob), Excavate 2, Footings 3, Walls 4, Roof 5.
        Assign(*tasks[0], *ann);
        Assign(*tasks[0], *bob);
        Assign(*tasks[2], *ann);
        Assign(*tasks[3], *bob);
        Assign(*tasks[4], *ann);
        ASSERT_TRUE(project->Schedule());
        project->activeTask = tasks[0];
    }
    void TearDown() override
    {
        // The view was built on the frame and the root, so it goes before the base class tears
        // down.
        view.reset();
        GetDistributionSettings() = saved;
        // Tests switch the active filters; they are set back while the filter lists still exist.
        SetActiveTaskFilter(BuiltInFilter(BuiltIn::AllTasks));
        SetActiveResourceFilter(BuiltInFilter(BuiltIn::AllResources));
        GetFilterServices().destroyFilterLists();
        GetFilterServices() = FilterServices{};
        ListSheetTest::TearDown();
    }

    DistSheetView& ShowView(int16_t width = 1000)
    {
        view = std::make_unique<DistSheetView>(frame.get(), &root, host->bar.Parts());
        const int16_t canvasHeight = frame->CanvasRect().Height();
        // Places the view along the bottom of the frame: on a canvas 700 high its top is at 300.
        view->MoveChild(0, int16_t(canvasHeight - 400), width, 400, true);
        view->Layout();
        view->ShowPanes();
        view->PeriodPane().SetFocus();
        win::user::PumpUntilIdle();
        return *view;
    }
    static void ShowRows(std::initializer_list<std::pair<int16_t, bool>> rows)
    {
        DistributionSettings& settings = GetDistributionSettings();
        // Turns off all six kind and units pairs first, so the rows passed in are the whole set
        // shown, whatever was on before.
        for (int16_t kind = 1; kind <= 3; ++kind)
            for (const bool units : {true, false})
                settings.SetShowsRow(kind, units, false);
        for (const auto& [kind, units] : rows)
            settings.SetShowsRow(kind, units, true);
        settings.RecountShownRows();
    }
    Assignment& AssignmentOf(Task& task, Resource& resource)
    {
        Assignment* found = AssignmentList(task).FindByResource(&resource);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    DistributionSettings saved;
    Project* project = nullptr;
    std::vector<Task*> tasks;
    Resource* ann = nullptr;
    Resource* bob = nullptr;
    std::unique_ptr<DistSheetView> view;
};

}  // namespace disttest
