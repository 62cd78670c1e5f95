// Saving and loading a large project file: 10,000 tasks, 20,000 links and 5,000 resource
// assignments with their distributions, through the project file's writer and reader.
#include "calendar/calendar.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "files/project_file.h"
#include "files/project_file_reader.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/kernel/dos_drives.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kTasks = 10000;
constexpr int kResources = 20;

class BenchWorld {
public:
    BenchWorld() : calendar_("Default")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kw6-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        win::HostPathToDosPath(dir_ + "/LARGE.KWP", path_);
        if (!InitMemoryReserve())
            std::abort();
        undo_.DisableAndClear();
        DefaultCalendarCell() = &calendar_;
        RegisterModelServices();
        if (!CreatePrototypeRecords() || !CreateUnassignedResource())
            std::abort();
        ResourceTable::SetGlobal(&table_);
        OpenProjects() = &projects_;
        RegisterResourceServices();
        RegisterFilesServices();
        BuildProject();
    }
    ~BenchWorld()
    {
        DiscardProjectContents(project_);
        projects_.UnlinkWithoutUndo(&project_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Project& Source() { return project_; }
    ResourceTable& Table() { return table_; }
    const char* Path() const { return path_.c_str(); }
    uintmax_t FileBytes() const { return std::filesystem::file_size(dir_ + "/LARGE.KWP"); }
    int links = 0;
    int assignments = 0;

private:
    void BuildProject()
    {
        projects_.Add(&project_);
        Resource* crews[kResources];
        for (int r = 0; r < kResources; ++r) {
            crews[r] = new Resource();
            crews[r]->number = int16_t(r + 1);
            crews[r]->resId = std::to_string(r + 1).c_str();
            crews[r]->name = ("Crew " + std::to_string(r + 1)).c_str();
            table_.Append(crews[r]);
        }
        Task* previous[2] = {nullptr, nullptr};
        for (int i = 0; i < kTasks; ++i) {
            Task* task = new Task(&project_);
            project_.AppendTask(task);
            task->taskNumber = int16_t(i + 1);
            task->taskName = ("Task " + std::to_string(i + 1)).c_str();
            task->ownAssignment.SetTotalMinutes(480 * (1 + i % 5));
            for (Task* p : previous)
                if (p && project_.AddLink(p, task, FinishToStart) == 0)
                    ++links;
            if (i % 2 == 0 && FindOrAddAssignment(*task, crews[i % kResources]))
                ++assignments;
            previous[1] = previous[0];
            previous[0] = task;
        }
        project_.Schedule();
    }

    std::string dir_;
    std::string path_;
    int32_t levels_ = 10;
    uint8_t unlimited_ = 0;
    UndoManager undo_{levels_, unlimited_};
    Calendar calendar_;
    ResourceTable table_;
    ProjectList projects_;
    Project project_;
};

BenchWorld& World()
{
    static BenchWorld world;
    return world;
}

void BM_SaveLargeProject(benchmark::State& state)
{
    BenchWorld& world = World();
    for (auto _ : state) {
        if (SaveProjectFile(world.Path(), world.Source(), world.Table(), true) != 0)
            state.SkipWithError("save failed");
        world.Source().file.Close();
    }
    state.counters["tasks"] = kTasks;
    state.counters["links"] = world.links;
    state.counters["assignments"] = world.assignments;
    state.counters["file_bytes"] = double(world.FileBytes());
}

void BM_LoadLargeProject(benchmark::State& state)
{
    BenchWorld& world = World();
    if (SaveProjectFile(world.Path(), world.Source(), world.Table(), true) != 0)
        state.SkipWithError("save failed");
    world.Source().file.Close();
    for (auto _ : state) {
        Project loaded;
        if (LoadProjectFile(0, world.Path(), loaded, world.Table()) != 0)
            state.SkipWithError("load failed");
        state.PauseTiming();
        loaded.file.Close();
        DiscardProjectContents(loaded);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(world.FileBytes());
}

}  // namespace

BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadLargeProject)->Unit(benchmark::kMillisecond)->MinTime(1.0);
