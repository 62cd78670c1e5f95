// An open project on the default calendar (Monday to Friday 08:00-12:00, 13:00-17:00) with the
// resource layer's services registered and a resource table of two labour resources.
#pragma once

#include "calendar/calendar_users.h"
#include "model/model_test_support.h"
#include "model/schedule_seams.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"
#include "support/task_assignments.h"

#include <string>
#include <vector>

namespace assigntest {

class AssignFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        modeltest::ModelFixture::SetUp();
        ResourceTable::SetGlobal(&table);
        RegisterResourceServices();
        manager().Suspend();
        ann = AddResource("Ann", 1);
        bob = AddResource("Bob", 2);
        manager().Resume();
    }
    void TearDown() override
    {
        // The history first (it owns removed assignments), then the tasks' assignments.
        ClearHistory();
        FreeAssignments(*project_);
        GetCalendarUserSources() = CalendarUserSources{};
        HammockAssignmentReaderCell() = nullptr;
        AssignmentWorkDatesCell() = AssignmentWorkDates{};
        modeltest::ModelFixture::TearDown();
        ResourceTable::SetGlobal(nullptr);
    }

    void ClearHistory() { manager().Clear(); }

    // Frees the real assignments of every task of the project.
    static void FreeAssignments(Project& project)
    {
        testsupport::FreeTaskAssignments(project);
    }

    Resource* AddResource(const char* name, int16_t number)
    {
        Resource* r = new Resource();
        r->name = name;
        r->number = number;
        table.Append(r);
        return r;
    }

    // The task's assignment of the resource, added without undo, with no remaining work, in
    // Uniform mode at 1 unit a working minute.
    Assignment* AddBareAssignment(Task& task, Resource* resource)
    {
        manager().Suspend();
        EXPECT_TRUE(AddAssignment(task, resource, true, false, nullptr, false, nullptr));
        Assignment* a = AssignmentList(task).FindByResource(resource);
        if (a) {
            a->unitsMode = UnitsMode::Uniform;
            a->rate = 1.0;
            a->fixedAmount = 0.0;
            a->remaining.Clear();
        }
        manager().Resume();
        return a;
    }

    // The resources of the task's real assignments, by name, in list order.
    static std::vector<std::string> Assigned(const Task& task)
    {
        std::vector<std::string> names;
        for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
            auto* a = dynamic_cast<Assignment*>(each);
            names.push_back(a && a->resource ? a->resource->name.Text() : "?");
        }
        return names;
    }

    ResourceTable table;
    Resource* ann = nullptr;
    Resource* bob = nullptr;
};

// With the record prototypes of the running program: the assignment kind's pair stands on
// those of tasks and resources.
class AssignPrototypesFixture : public AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        ASSERT_TRUE(CreateResourcePrototypes());
        ASSERT_TRUE(CreateAssignmentPrototypes());
    }
    void TearDown() override
    {
        DestroyAssignmentPrototypes();
        DestroyResourcePrototypes();
        AssignFixture::TearDown();
    }
};

}  // namespace assigntest
