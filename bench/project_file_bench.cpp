// Saving and loading a large project file: 10,000 tasks, 20,000 links and 5,000 resource
// assignments with their distributions, through the project file's writer and reader (the
// save the safe way: a new file, synced, renamed over the old one, the backup made, the
// folder synced). Each is timed apart, then a save and a load in turn many times: the median
// of the two together is held to its aim, printed as met or missed, and the program fails
// (exit status 1) when it is missed or a save or load fails.
#include "files/project_file_reader.h"
#include "model/link.h"
#include "model/task.h"
#include "platform/kernel/dos_drives.h"
#include "resource/assignment_list_ops.h"
#include "tests/support/files_world.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTasks = 10000;
constexpr int kResources = 20;
// The aim for a save and a load together, and how many of the pairs the median is taken over.
constexpr double kAimMilliseconds = 50.0;
constexpr int kTimedPairs = 21;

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

// The medians of a save and a load in turn, in milliseconds: each apart and the two together.
struct SaveAndLoadTimes {
    double save = 0;
    double load = 0;
    double together = 0;
};

// False when a save or a load failed.
bool MedianSaveAndLoad(SaveAndLoadTimes& times)
{
    BenchWorld& world = World();
    std::vector<double> saves, loads, both;
    for (int i = 0; i < kTimedPairs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (SaveProjectFile(world.Path(), world.Source(), world.Table(), false) != 0)
            return false;
        world.Source().file.Close();
        const auto saved = std::chrono::steady_clock::now();
        Project loaded;
        const bool read = LoadProjectFile(0, world.Path(), loaded, world.Table()) == 0;
        const auto done = std::chrono::steady_clock::now();
        loaded.file.Close();
        DiscardProjectContents(loaded);
        if (!read)
            return false;
        saves.push_back(std::chrono::duration<double, std::milli>(saved - start).count());
        loads.push_back(std::chrono::duration<double, std::milli>(done - saved).count());
        both.push_back(saves.back() + loads.back());
    }
    const auto median = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    times.save = median(saves);
    times.load = median(loads);
    times.together = median(both);
    return true;
}

}  // namespace

BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadLargeProject)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SaveAndLoadTimes times;
    if (!MedianSaveAndLoad(times)) {
        std::printf("MISSED   the project could not be saved and loaded\n");
        return 1;
    }
    std::printf("save + load, medians of %d in turn: save %.1f ms, load %.1f ms, together %.1f ms\n", kTimedPairs,
                times.save, times.load, times.together);
    const bool met = times.together <= kAimMilliseconds;
    std::printf("%-8s save + load of %d tasks within %.0f ms\n", met ? "met" : "MISSED", kTasks, kAimMilliseconds);
    return met ? 0 : 1;
}
