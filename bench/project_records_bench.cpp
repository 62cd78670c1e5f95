// Reading a project's run of records whose last task has a link from every other task: 2,000
// and 20,000 tasks (the most a project file holds). Each link is appended where the last one
// went, so the time grows with the number of links, not with its square.
#include "calendar/calendar.h"
#include "core/private_heaps.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_file_record.h"
#include "model/prototypes.h"
#include "model/record_stream.h"
#include "model/task.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The model's start-up state that the reader needs, made once.
void PrepareModel()
{
    static const bool ready = [] {
        static Calendar standard("Default");
        DefaultCalendarCell() = &standard;
        RegisterModelServices();
        return InitMemoryReserve() && CreatePrototypeRecords();
    }();
    if (!ready)
        std::abort();
}

void FreeProject(Project* project)
{
    for (Task* task = project->firstSheet; task;) {
        Task* next = task->nextInSheet;
        delete task;
        task = next;
    }
    delete project;
}

// The stored form of a project of `tasks` tasks, the last linked from all the others.
std::vector<uint8_t> FanInProject(int32_t tasks)
{
    PrepareModel();
    auto project = std::make_unique<Project>();
    std::vector<Task*> made;
    for (int32_t i = 0; i < tasks; ++i) {
        Task* task = new Task(project.get());
        project->AppendTask(task);
        task->taskNumber = int16_t(i + 1);
        made.push_back(task);
    }
    for (int32_t i = 0; i + 1 < tasks; ++i)
        if (project->AddLink(made[std::size_t(i)], made.back(), FinishToStart) != 0)
            std::abort();
    MemoryRecordStream out;
    if (WriteProjectRecords(out, *project) != 0)
        std::abort();
    FreeProject(project.release());
    return out.Bytes();
}

void ReadFanIn(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = FanInProject(int32_t(state.range(0)));
    for (auto _ : state) {
        MemoryRecordStream in(bytes);
        uint16_t result = 0;
        Project* project = ReadProjectRecords(in, result);
        if (!project)
            state.SkipWithError("the project did not read");
        else
            FreeProject(project);
    }
    state.counters["links"] = double(state.range(0) - 1);
}

BENCHMARK(ReadFanIn)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
