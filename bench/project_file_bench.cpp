// Saving and loading a large project file: 10,000 tasks, 20,000 links and 5,000 resource
// assignments with their distributions, through the project file's writer and reader.
#include "files/project_file_reader.h"
#include "model/link.h"
#include "model/task.h"
#include "platform/kernel/dos_drives.h"
#include "resource/assignment_list_ops.h"
#include "tests/support/files_world.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Task numbers are stored as int16_t(i + 1), so this count must not pass 32,767.
constexpr int kTasks = 10000;
constexpr int kResources = 20;

// A large project in the files world's open-project list and shared table, and its file in a
// folder of its own.
class BenchWorld {
public:
    BenchWorld() : world_(testsupport::FilesWorld::Get())
    {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer;
        // afterwards `pattern` names the folder that was made.
        std::string pattern = (std::filesystem::temp_directory_path() / "kw6-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        // `path_` is the form the save and load calls take; FileBytes and the folder's removal go
        // through the host path in `dir_`.
        win::HostPathToDosPath(dir_ + "/LARGE.KWP", path_);
        BuildProject();
        // The first save names the file; the timed ones save it in place.
        if (SaveProjectFile(path_.c_str(), project_, world_.Table(), true) != 0)
            std::abort();
        project_.file.Close();
    }
    ~BenchWorld()
    {
        DiscardProjectContents(project_);
        // The project is a member of this object, so the shared list has to let go of its address
        // before it is destroyed.
        world_.Projects().UnlinkWithoutUndo(&project_);
        // Given an error_code, remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Project& Source() { return project_; }
    ResourceTable& Table() { return world_.Table(); }
    const char* Path() const { return path_.c_str(); }
    uintmax_t FileBytes() const { return std::filesystem::file_size(dir_ + "/LARGE.KWP"); }
    int links = 0;
    int assignments = 0;

private:
    void BuildProject()
    {
        world_.Projects().Add(&project_);
        ResourceTable& table = world_.Table();
        Resource* crews[kResources];
        for (int r = 0; r < kResources; ++r) {
            crews[r] = new Resource();
            crews[r]->number = int16_t(r + 1);
            crews[r]->resId = std::to_string(r + 1).c_str();
            crews[r]->name = ("Crew " + std::to_string(r + 1)).c_str();
            table.Append(crews[r]);
        }
        // The two tasks before the current one, nearest first, null until they exist. Task 0 gets
        // no link, task 1 one and the other 9,998 two each: 19,997 links if every AddLink returns
        // 0.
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
            // Only even i pass, so i % 20 is 0, 2, up to 18: the 5,000 assignments fall on ten of
            // the twenty crews, 500 tasks each.
            if (i % 2 == 0 && FindOrAddAssignment(*task, crews[i % kResources]))
                ++assignments;
            // The older slot is filled first; in the other order both would hold the same task.
            previous[1] = previous[0];
            previous[0] = task;
        }
        project_.Schedule();
    }

    testsupport::FilesWorld& world_;
    std::string dir_;
    std::string path_;
    Project project_;
};

BenchWorld& World()
{
    // Built on the first call, which both benchmarks make before their timed loops, so generating,
    // scheduling and the naming save stay out of the times. The load benchmark also has its file
    // when it runs alone.
    static BenchWorld world;
    return world;
}

void BM_SaveLargeProject(benchmark::State& state)
{
    BenchWorld& world = World();
    for (auto _ : state) {
        if (SaveProjectFile(world.Path(), world.Source(), world.Table(), false) != 0)
            state.SkipWithError("save failed");
        // Closing the file counts towards the save time; in the load benchmark it does not.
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
    for (auto _ : state) {
        Project loaded;
        if (LoadProjectFile(0, world.Path(), loaded, world.Table()) != 0)
            state.SkipWithError("load failed");
        // Only the load and the construction and destruction of `loaded` are timed; its contents
        // are discarded while the clock is stopped.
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
