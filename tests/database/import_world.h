// An open project in the import/export world, with helpers that make tasks, resources,
// assignments and links through the model's own calls; everything made is freed when the test
// ends.
#pragma once

#include "database_world.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"
#include "support/project_tasks.h"
#include "support/task_assignments.h"

#include <string>

namespace testsupport {

class ImportTest : public ImexTest {
protected:
    void SetUp() override
    {
        ImexTest::SetUp();
        project_ = new Project();
        Projects().Add(project_);
        Projects().active = project_;
    }
    void TearDown() override
    {
        // Projects an import opened go with the one the test made.
        while (Projects().first) {
            Project* project = Projects().first;
            FreeProject(*project);
            Projects().UnlinkWithoutUndo(project);
            delete project;
        }
        Projects().active = nullptr;
        Table().Clear();
        ImexTest::TearDown();
    }

    // Replaces the test's project by a new empty one, open and active.
    void FreshPlan()
    {
        FreeProject(*project_);
        Projects().UnlinkWithoutUndo(project_);
        delete project_;
        project_ = new Project();
        Projects().Add(project_);
        Projects().active = project_;
    }
    static ProjectList& Projects() { return FilesWorld::Get().Projects(); }
    static ResourceTable& Table() { return FilesWorld::Get().Table(); }
    Project& Plan() { return *project_; }

    static void FreeProject(Project& project)
    {
        testsupport::FreeTaskAssignments(project);
        EmptyProjectOrders(project);
    }

    Task& AddTask(const char* name, int16_t number = 0)
    {
        Task* task = new Task(project_);
        task->taskNumber = number ? number : project_->NewTaskNumber();
        project_->AppendTask(task, false);
        task->taskName = name;
        return *task;
    }
    Resource& AddResource(const char* name)
    {
        Resource* resource = new Resource();
        resource->name = name;
        resource->number = Table().AssignNextNumber();
        Table().Append(resource);
        return *resource;
    }
    Assignment& Assign(Task& task, Resource& resource)
    {
        EXPECT_TRUE(AddAssignment(task, &resource, true, false, nullptr, true, nullptr));
        Assignment* assignment = AssignmentList(task).FindByResource(&resource);
        EXPECT_NE(assignment, nullptr);
        return *assignment;
    }
    static std::string Text(DataRecord& record, int16_t field)
    {
        char text[kFieldTextBuffer] = {};
        record.FieldText(field, text, 0);
        return text;
    }

    Project* project_ = nullptr;
};

}  // namespace testsupport
