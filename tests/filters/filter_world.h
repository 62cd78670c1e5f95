// The run the filter tests stand on: every application-wide object made through the start-up
// table with the filter layer installed (so the built-in filters exist), on a headless screen
// and the fake clock, and a small open project of the active kind: five tasks in an outline,
// three resources (Ann and Bob labour, Crane a machine) assigned to some of them, and
// scheduled dates from Monday 4 January 1993.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/date_time.h"
#include "filters/built_in_filters.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/services/filter_services.h"
#include "filters/services/install_filter_services.h"
#include "gantt/services/gantt_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/kernel/dos_clock.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/project_tasks.h"
#include "support/task_assignments.h"
#include "tests/frame/frame_world.h"

namespace filtertest {

// Dates stay within January 1993: Day(4, 17) is 17:00 on Monday the 4th, and leaving out the hour
// gives midnight.
inline DateTime Day(int day, int hour = 0) { return MakeDateTime(1993, 1, int16_t(day), int16_t(hour)); }

// A derived fixture must call this SetUp before it touches the members below, which are null until
// BuildProject has run, and this TearDown after it has destroyed its own windows.
class FilterWorld : public frametest::FrameWorld {
protected:
    void SetUp() override
    {
        InstallFilterServices();
        InstallGanttServices();
        StartWorld(1024, 768);
        // A failure here returns before BuildProject, so project stays null and TearDown skips the
        // project's clean-up.
        ASSERT_NE(TaskFilterList(), nullptr);
        BuildProject();
    }
    void TearDown() override
    {
        // The frame goes first, while the tasks its views can show still exist.
        frame.reset();
        if (project) {
            // The assignments hang on the tasks, so they are freed before them, and the project
            // leaves the list of open projects before it is deleted.
            testsupport::FreeTaskAssignments(*project);
            OpenProjects()->UnlinkWithoutUndo(project);
            testsupport::FreeSheetTasks(*project);
            delete project;
            project = nullptr;
        }
        FrameWorld::TearDown();
        // The service tables outlive a test, so default ones are put back; this comes after the
        // base's TearDown, which still runs with both layers installed.
        GetFilterServices() = FilterServices{};
        GetGanttServices() = GanttServices{};
        win::dosclock::UseRealTime();
    }

    void BuildProject()
    {
        project = new Project();
        project->startDate = Day(4, 8);
        OpenProjects()->Add(project);
        OpenProjects()->active = project;
        // A working day is 480 minutes, so the dates must agree with the minutes: Walls has 1440,
        // three days, and runs from Friday the 8th to Tuesday the 12th across a weekend. Levels 1,
        // 1, 2, 2, 1 put Footings and Walls under Excavate.
        survey = &AddTask("Survey", 480, 1, Day(4, 8), Day(4, 17));
        excavate = &AddTask("Excavate", 960, 1, Day(5, 8), Day(6, 17));
        footings = &AddTask("Footings", 480, 2, Day(7, 8), Day(7, 17));
        walls = &AddTask("Walls", 1440, 2, Day(8, 8), Day(12, 17));
        roof = &AddTask("Roof", 480, 1, Day(13, 8), Day(13, 17));
        // Footings sits exactly on 500, so "> 500" passes only Walls and Roof, and "< 500" only
        // Survey and Excavate.
        survey->priority = 100;
        excavate->priority = 300;
        footings->priority = 500;
        walls->priority = 700;
        roof->priority = 900;
        ann = AddResource("Ann", 1, 'L');
        bob = AddResource("Bob", 2, 'L');
        crane = AddResource("Crane", 3, 'M');
        // Excavate has two resources while Footings and Roof have none, so tests can tell shared
        // work from no work.
        Assign(*survey, *ann);
        Assign(*excavate, *bob);
        Assign(*excavate, *crane);
        Assign(*walls, *ann);
        project->activeTask = survey;
    }

    // Nothing is scheduled here: the dates are written straight into the task, and the caller must
    // keep them in step with the minutes.
    Task& AddTask(const char* name, int32_t minutes, uint8_t level, DateTime start, DateTime finish)
    {
        Task& task = testsupport::AppendOutlineTask(*project, name, minutes, level);
        task.schedStart = task.remainingStart = start;
        task.schedFinish = finish;
        return task;
    }
    Resource* AddResource(const char* name, int16_t number, char type)
    {
        auto* resource = new Resource();
        resource->name = name;
        resource->number = number;
        resource->type = type;
        resource->cost = 10.0;
        ResourceTable::Global()->Append(resource);
        return resource;
    }
    // The resource at the end of the task's assignments, working the task's whole duration.
    Assignment& Assign(Task& task, Resource& resource)
    {
        auto* assignment = new Assignment(&resource, UnitsMode::Uniform, 1.0, 0.0, 1, &task);
        assignment->task = &task;
        // Each resource gets the full amount, not a share: Bob and Crane both get 960 minutes on
        // Excavate, 1920 together.
        assignment->SetRemainingMinutes(task.ownAssignment.TotalWorkMinutes());
        // The link points at the pointer to fill, so an empty chain needs no case of its own: Bob
        // goes into the task's own assignment, Crane then into Bob's.
        TaskAssignment** link = &task.ownAssignment.nextAssignment;
        while (*link)
            link = &(*link)->nextAssignment;
        *link = assignment;
        task.ResetCaches();
        return *assignment;
    }

    std::vector<Task*> Tasks() const { return {survey, excavate, footings, walls, roof}; }
    // The names of the tasks that pass, in sheet order.
    std::string Passing(Filter& filter) const
    {
        // The names are joined by single spaces, and the result is empty when no task passes.
        std::string names;
        for (Task* task : Tasks())
            if (filter.Matches(*task))
                names += (names.empty() ? "" : " ") + std::string(task->taskName.Text());
        return names;
    }

    // A user task filter made from criterion texts (field, operator, values) and a logic.
    struct CriterionText {
        // Either a task field such as "Priority" or the name of another filter, as in "Base" "="
        // "Yes".
        std::string field;
        std::string op;
        std::string values;
    };
    Filter& MakeFilter(FilterList& list, const char* name, const std::vector<CriterionText>& criteria,
                       const char* logic)
    {
        // Give a name that is not in the list yet; with an existing one the criteria would be
        // added to that filter.
        Filter* filter = list.FindOrAdd(name);
        DataRecord& record = *list.Prototype();
        for (const CriterionText& text : criteria) {
            FilterCriterion& criterion = filter->AppendCriterion();
            ErrorReport report;
            // The field comes first because the operator and values are read for it. These are
            // EXPECTs since ASSERT cannot be used in a function that returns a value, so a filter
            // comes back even after a failed parse.
            EXPECT_TRUE(criterion.ParseField(text.field.c_str(), record, report)) << report.Format();
            EXPECT_TRUE(criterion.ParseOperator(text.op.c_str(), record, report)) << report.Format();
            EXPECT_TRUE(criterion.ParseValues(text.values.c_str(), record, report, false)) << report.Format();
        }
        ErrorReport report;
        // The logic refers to the criteria by letter, so it is compiled once they are all in
        // place.
        EXPECT_TRUE(filter->CompileLogic(logic, report).ok()) << report.Format();
        return *filter;
    }
    // The default logic "A" covers a single criterion; pass one that names the others when there
    // are more.
    Filter& TaskFilter(const char* name, const std::vector<CriterionText>& criteria, const char* logic = "A")
    {
        return MakeFilter(*TaskFilterList(), name, criteria, logic);
    }

    // The fixture deletes only the project itself; the other pointers are borrowed from the
    // project and the resource table.
    Project* project = nullptr;
    Task* survey = nullptr;
    Task* excavate = nullptr;
    Task* footings = nullptr;
    Task* walls = nullptr;
    Task* roof = nullptr;
    Resource* ann = nullptr;
    Resource* bob = nullptr;
    Resource* crane = nullptr;
};

}  // namespace filtertest
