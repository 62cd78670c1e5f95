// Seeds: projects built through the model's own calls and written by the project writer: an
// empty one, and one with outlined tasks, links of every type and project fields set.
#include "fuzz/fuzz_support.h"
#include "fuzz/model_environment.h"
#include "model/link.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"

#include <string>
#include <vector>

namespace {

Task* AddTask(Project& project, const char* name, int16_t number, int32_t minutes)
{
    Task* task = new Task(&project);
    project.AppendTask(task);
    task->taskName = name;
    task->taskNumber = number;
    task->schedStart = task->remainingStart = task->linkStart = project.startDate;
    task->ownAssignment.SetTotalMinutes(minutes);
    task->schedFinish =
        fuzzsupport::ModelEnvironment::Get().DefaultCalendar().AddWorkingMinutes(task->schedStart, minutes, false);
    task->ResetCaches();
    return task;
}

bool WriteProjectSeed(const char* folder, const std::string& name, Project& project)
{
    MemoryRecordStream out;
    if (WriteProjectRecords(out, project) != 0)
        return false;
    return fuzzsupport::WriteSeed(folder, name, std::string(out.Bytes().begin(), out.Bytes().end()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    fuzzsupport::ModelEnvironment::Get();
    Project empty;
    if (!WriteProjectSeed(argv[1], "empty", empty))
        return 1;

    Project project;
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
        return 1;
    walls->FirstPredecessor()->lag = -60;
    walls->FirstPredecessor()->text = "crew rest";
    project.projectName = "Harbour wall";
    project.manager = "R. Quay";
    project.texts[2] = "third";
    project.readOnlyPassword = "tide";
    project.pertOn = 1;
    project.orderMode = ObsOrder;
    const bool written = WriteProjectSeed(argv[1], "harbour", project);
    testsupport::FreeSheetTasks(project);
    return written ? 0 : 1;
}
