// New tasks on a large project, as the New Task command makes them (each in an undo group of
// its own, its Task# and Task ID found by the project): twenty thousand made one after
// another, and one new Task ID found past a run of twenty thousand taken numbers. Both would
// take seconds to minutes if each new task walked the project's tasks again.
#include "calendar/calendar.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "model/task.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kTasks = 20000;

void FreeTasks(Project& project)
{
    Task* task = project.firstSheet;
    while (task) {
        Task* next = task->nextInSheet;
        delete task;
        task = next;
    }
}

void TwentyThousandTasksOneByOne(benchmark::State& state)
{
    UndoManager& undo = *UndoManager::Instance();
    for (auto _ : state) {
        Project project;
        for (int i = 0; i < kTasks; ++i) {
            undo.OpenGroup("New Task", 9);
            Task* task = new Task(&project);
            task->taskNumber = project.NewTaskNumber();
            project.AppendTask(task, false);
        }
        state.PauseTiming();
        undo.Clear();
        FreeTasks(project);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(TwentyThousandTasksOneByOne)->Unit(benchmark::kMillisecond);

void NewTaskIdPastALongRunOfTakenNumbers(benchmark::State& state)
{
    UndoManager& undo = *UndoManager::Instance();
    undo.Suspend();
    Project project;
    for (int i = 1; i <= kTasks; ++i) {
        Task* task = new Task(nullptr);
        task->project = &project;
        task->taskId = std::to_string(i).c_str();
        project.AppendTask(task);
    }
    for (auto _ : state) {
        project.highestTaskId = "0";
        project.taskKeys.Forget();
        Task* task = new Task(&project);
        benchmark::DoNotOptimize(task->taskId.Text());
        state.PauseTiming();
        delete task;
        state.ResumeTiming();
    }
    FreeTasks(project);
    undo.Resume();
}
BENCHMARK(NewTaskIdPastALongRunOfTakenNumbers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    InitMemoryReserve();
    int32_t levels = 0;
    uint8_t unlimited = 0;
    UndoManager undo(levels, unlimited);
    Calendar calendar("Default");
    DefaultCalendarCell() = &calendar;
    RegisterModelServices();
    if (!CreatePrototypeRecords())
        return 1;
    ProjectList projects;
    OpenProjects() = &projects;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    OpenProjects() = nullptr;
    DestroyPrototypeRecords();
    DefaultCalendarCell() = nullptr;
    GetModelServices() = ModelServices{};
    ReleaseMemoryReserve();
    return 0;
}
