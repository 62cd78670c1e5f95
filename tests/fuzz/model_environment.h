// What the model's readers need, made once for a harness's process: the program's directory
// in the harness's own folder, the memory reserve, the default calendar, the model's services
// and the prototype records. Nothing records undo.
#pragma once

#include "core/core_window_calls.h"
#include "calendar/calendar.h"
#include "core/private_heaps.h"
#include "fuzz/fuzz_support.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "support/project_tasks.h"

#include <cstdlib>
#include <memory>

namespace fuzzsupport {

class ModelEnvironment {
public:
    static ModelEnvironment& Get()
    {
        static ModelEnvironment environment;
        return environment;
    }
    Calendar& DefaultCalendar() { return *calendar_; }
    // The open-project list, where a harness puts the project it works on while it does.
    ProjectList& Projects() { return projects_; }

    ModelEnvironment(const ModelEnvironment&) = delete;
    ModelEnvironment& operator=(const ModelEnvironment&) = delete;

private:
    ModelEnvironment()
    {
        FuzzFolder::Get();
        InstallCoreWindowCalls();
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDOK); });
        if (!InitMemoryReserve())
            std::abort();
        calendar_ = std::make_unique<Calendar>("Default");
        DefaultCalendarCell() = calendar_.get();
        RegisterModelServices();
        if (!CreatePrototypeRecords())
            std::abort();
        OpenProjects() = &projects_;
    }
    ~ModelEnvironment()
    {
        OpenProjects() = nullptr;
        DestroyPrototypeRecords();
        DefaultCalendarCell() = nullptr;
        ReleaseMemoryReserve();
    }

    std::unique_ptr<Calendar> calendar_;
    ProjectList projects_;
};

// A task at the end of the project with the minutes of work from the project's start.
inline Task* AddTask(Project& project, const char* name, int16_t number, int32_t minutes)
{
    Task* task = new Task(&project);
    project.AppendTask(task);
    task->taskName = name;
    task->taskNumber = number;
    task->schedStart = task->remainingStart = task->linkStart = project.startDate;
    task->ownAssignment.SetTotalMinutes(minutes);
    task->schedFinish = ModelEnvironment::Get().DefaultCalendar().AddWorkingMinutes(task->schedStart, minutes, false);
    task->ResetCaches();
    return task;
}

// Five tasks in two outline levels, links of three types with a lead and a text, and project
// fields away from their defaults; false when the model refused a step.
inline bool BuildSampleProject(Project& project)
{
    project.startDate = MakeDateTime(2026, 1, 5, 8, 0);
    Task* survey = AddTask(project, "Survey", 1, 480);
    Task* excavate = AddTask(project, "Excavate", 2, 960);
    Task* footings = AddTask(project, "Footings", 3, 480);
    Task* walls = AddTask(project, "Walls", 4, 1440);
    Task* roof = AddTask(project, "Roof", 5, 480);
    project.wbsOutline.Indent(&excavate->wbsNode);
    project.wbsOutline.Indent(&footings->wbsNode);
    project.obsOutline.Indent(&roof->obsNode);
    const bool linked = project.AddLink(survey, excavate, FinishToStart) == 0 &&
                        project.AddLink(excavate, footings, StartToStart) == 0 &&
                        project.AddLink(roof, walls, FinishToFinish) == 0 &&
                        project.AddLink(footings, walls, FinishToStart) == 0;
    if (!linked)
        return false;
    walls->FirstPredecessor()->lag = -60;
    walls->FirstPredecessor()->text = "crew rest";
    project.projectName = "Harbour wall";
    project.manager = "R. Quay";
    project.texts[2] = "third";
    project.readOnlyPassword = "tide";
    project.pertOn = 1;
    project.orderMode = ObsOrder;
    return true;
}

// Frees a project that a reader made, with its tasks.
inline void FreeProject(Project* project)
{
    if (!project)
        return;
    testsupport::FreeSheetTasks(*project);
    delete project;
}

}  // namespace fuzzsupport
