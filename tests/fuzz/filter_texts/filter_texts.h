// What the filter-text harness and its seed writer share: the kinds of text an input holds
// (its first byte), and the world the texts are read in, made once for the process: the
// program's start-up table through the libraries (the prototype records, the resource table,
// the filter lists with the built-in filters), two user filters of each kind, and a project of
// four tasks and two resources.
//
// An input is the kind's byte and the text. A criterion's text is three lines: the field, the
// operator and the values.
#pragma once

#include "filters/built_in_filters.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/services/filter_services.h"
#include "filters/services/install_filter_services.h"
#include "frame/application_objects.h"
#include "frame/startup_table.h"
#include "fuzz/fuzz_support.h"
#include "gantt/services/gantt_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzsupport {

// Names the kinds of text an input can hold and builds the one sample world they are read against.
// The world's constructor installs the services and makes the start-up table first, because the
// project and the filters go into lists and a resource table that must already exist. The project
// is built next and the filters last. Harnesses share these objects for the whole process, so
// whatever an input changes in them stays for the next input unless the harness undoes it.
enum class FilterText : uint8_t {
    TaskFormula = 0,
    AssignmentFormula = 1,
    Logic = 2,
    TaskCriterion = 3,
    ResourceCriterion = 4,
    // Not a kind but the divisor for an input's first byte: 7 % 5 is 2, so byte 7 reads as Logic.
    // The values above are written into seeds, so renumbering them changes what existing inputs
    // mean.
    Count = 5,
};

class FilterWorld {
public:
    // The static is built on the first call and destroyed at process exit, so the pointers handed
    // out below stay owned by the world.
    static FilterWorld& Get()
    {
        static FilterWorld world;
        return world;
    }
    const std::vector<Task*>& Tasks() const { return tasks_; }
    const std::vector<Resource*>& Resources() const { return resources_; }
    Assignment* AnAssignment() const { return assignment_; }
    // A filter of six criteria over task fields, for logics to combine.
    Filter& SixCriteria() const { return *sixCriteria_; }

    FilterWorld(const FilterWorld&) = delete;
    FilterWorld& operator=(const FilterWorld&) = delete;

private:
    FilterWorld()
    {
        FuzzFolder::Get();
        // Answers every message box with OK at once, so that a run never waits for a user.
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDOK); });
        InstallFilterServices();
        InstallGanttServices();
        RegisterApplicationObjects(table_);
        if (!table_.MakeThrough(startup_slots::LastLibraryStep) || !TaskFilterList())
            std::abort();
        BuildProject();
        BuildFilters();
    }
    ~FilterWorld()
    {
        // Assignments go first, while their tasks still exist. The chain is cut from the task
        // before anything is deleted, and each next pointer is read before its holder goes. The
        // cast requires everything in the chain to be an Assignment.
        for (Task* task : tasks_) {
            TaskAssignment* each = task->ownAssignment.nextAssignment;
            task->ownAssignment.nextAssignment = nullptr;
            while (each) {
                TaskAssignment* next = each->nextAssignment;
                delete static_cast<Assignment*>(each);
                each = next;
            }
        }
        // The list holds the address of a member, so it must let go of it before the table that
        // made the list is torn down.
        if (OpenProjects())
            OpenProjects()->UnlinkWithoutUndo(&project_);
        for (Task* task : tasks_)
            delete task;
        table_.DestroyAll();
    }

    void BuildProject()
    {
        project_.startDate = MakeDateTime(1993, 1, 4, 8);
        OpenProjects()->Add(&project_);
        const char* names[] = {"Survey", "Excavate", "Roof-Tiles", "Walls"};
        for (int i = 0; i < 4; ++i) {
            Task* task = new Task(&project_);
            task->taskNumber = int16_t(i + 1);
            project_.AppendTask(task);
            task->taskName = names[i];
            // Gives 100, 300, 500 and 700, so "Early" (below 400) covers the first two tasks and
            // the "> 200" criterion the last three.
            task->priority = int16_t(100 * (2 * i + 1));
            task->schedStart = task->remainingStart = MakeDateTime(1993, 1, int16_t(4 + i), 8);
            task->schedFinish = MakeDateTime(1993, 1, int16_t(4 + i), 17);
            task->ownAssignment.SetTotalMinutes(480 * (i + 1));
            tasks_.push_back(task);
        }
        for (const char* name : {"Ann", "Crane"}) {
            auto* resource = new Resource();
            resource->name = name;
            resource->number = int16_t(resources_.size() + 1);
            // The vector is still empty for Ann, who gets number 1 and 'L'; Crane gets 2 and 'M'.
            // Both values depend on push_back coming last.
            resource->type = resources_.empty() ? 'L' : 'M';
            ResourceTable::Global()->Append(resource);
            resources_.push_back(resource);
        }
        assignment_ = new Assignment(resources_[0], UnitsMode::Uniform, 1.0, 0.0, 1, tasks_[1]);
        assignment_->task = tasks_[1];
        assignment_->SetRemainingMinutes(960);
        tasks_[1]->ownAssignment.nextAssignment = assignment_;
        // The chain was changed directly through its pointer, so the task's caches are reset after
        // the assignment is linked.
        tasks_[1]->ResetCaches();
        project_.activeTask = tasks_[0];
        ResourceTable::Global()->SetCurrentResource(resources_[0]);
    }

    // Order matters: a filter is made before another names it. "Labour" is a value in "Staffed",
    // "Anyone" a value in "Six", and "Early" serves as a field there.
    void BuildFilters()
    {
        Parse(*ResourceFilterList()->FindOrAdd("Labour"), "Type", "=", "LABOR");
        ResourceFilterList()->FindOrAdd("Anyone");
        Parse(*TaskFilterList()->FindOrAdd("Early"), "Priority", "<", "400");
        Parse(*TaskFilterList()->FindOrAdd("Staffed"), "Resources", "=", "Labour");
        sixCriteria_ = TaskFilterList()->FindOrAdd("Six");
        Parse(*sixCriteria_, "Priority", ">", "200");
        Parse(*sixCriteria_, "Task Name", "=", "S*");
        Parse(*sixCriteria_, "Sched Start", "=", "1/4/93-1/6/93");
        Parse(*sixCriteria_, "Resources", "not =", "Anyone");
        Parse(*sixCriteria_, "Early", "=", "Yes");
        Parse(*sixCriteria_, "Sched Fin", ">=", "Today");
    }
    // Parses in the order field, operator, values, and aborts on a refusal, since a sample lacking
    // a criterion would be useless. Each call compiles the logic "A" again, so "Six" ends with six
    // criteria but a logic naming just the first; the harness compiles the typed logic on a copy.
    static void Parse(Filter& filter, const char* field, const char* op, const char* values)
    {
        FilterCriterion& criterion = filter.AppendCriterion();
        DataRecord& record = *filter.Prototype();
        ErrorReport report;
        if (!criterion.ParseField(field, record, report) || !criterion.ParseOperator(op, record, report) ||
            !criterion.ParseValues(values, record, report, false))
            std::abort();
        if (filter.CompileLogic("A", report).failed())
            std::abort();
    }

    StartupTable table_;
    Project project_;
    std::vector<Task*> tasks_;
    std::vector<Resource*> resources_;
    // Linked into the second task's chain, through which the destructor deletes it.
    Assignment* assignment_ = nullptr;
    Filter* sixCriteria_ = nullptr;
};

}  // namespace fuzzsupport
