// The exchange at the size of a large plan: a generated MPX file of 10,000 tasks (or as many
// as KW6_BENCH_TASKS says) with resources, assignments and links imported into a new project;
// that project exported to the seven text files; and those files imported back into an empty
// project. Each step prints its time in milliseconds. The text import is checked too: the
// project it made, exported again, gives the files it was read from.
#include "bench/bench_aims.h"
#include "database/imex_field_list.h"
#include "database/imex_session.h"
#include "database/imex_settings.h"
#include "database/mpx_import.h"
#include "database/services/database_services.h"
#include "database/services/install_database_services.h"
#include "files/project_file_reader.h"
#include "files/setup_file_flags.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/kernel/dos_drives.h"
#include "platform/user/message_box.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "tests/support/every_exchange_table.h"
#include "tests/support/files_world.h"
#include "tests/support/generated_mpx_plan.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Times an MPX import, a text export and a text import on one generated plan. A single
// ExchangeWorld, built on first use and shared by the benchmarks, sets up the services, the
// exchange settings and a scratch folder holding the MPX file. Each benchmark begins by closing
// the projects left open, so it does not depend on which ran before it. The text import first
// needs an MPX import and an export, which write the files it reads. A step that fails aborts the
// process, so no time is reported for it.
constexpr int kDefaultTasks = 10000;
constexpr int kResources = 20;

// The plan's size: KW6_BENCH_TASKS when set (to see how each step grows), else 10,000.
int TaskCount()
{
    // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all fall back to the
    // default, while "500" gives 500 tasks.
    const char* text = std::getenv("KW6_BENCH_TASKS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : kDefaultTasks;
}

class ExchangeWorld {
public:
    ExchangeWorld() : world_(testsupport::FilesWorld::Get())
    {
        if (!CreateResourcePrototypes() || !CreateAssignmentPrototypes())
            std::abort();
        InstallDatabaseServices();
        RegisterSetupFileFlags(&flags_);
        ImexSettings& settings = testsupport::SelectEveryExchangeTable();
        settings.SetSeparatorIndex(imex_separators::Comma);
        settings.SetHeaderFlag(1);
        // Existing text files are overwritten.
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDYES); });

        std::string pattern = (std::filesystem::temp_directory_path() / "kw6-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        std::ofstream(dir_ + "/LARGE.MPX", std::ios::binary) << testsupport::GeneratedMpxPlan(TaskCount(), kResources);
        win::HostPathToDosPath(dir_ + "/LARGE.MPX", mpxPath_);
        win::HostPathToDosPath(dir_ + "/PLAN.TXT", textPath_);
        win::HostPathToDosPath(dir_ + "/BACK.TXT", backPath_);
    }
    ~ExchangeWorld()
    {
        CloseProjects();
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().freeImexTableDescriptors();
        RegisterSetupFileFlags(nullptr);
        // KW6_BENCH_KEEP keeps the MPX file and the text files written, to compare them
        // between builds.
        if (std::getenv("KW6_BENCH_KEEP")) {
            std::fprintf(stderr, "files kept in %s\n", dir_.c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    void CloseProjects()
    {
        ProjectList& list = world_.Projects();
        while (Project* p = list.first) {
            DiscardProjectContents(*p);
            list.UnlinkWithoutUndo(p);
            delete p;
        }
        list.active = nullptr;
        world_.Table().Clear();
    }
    void ImportMpx()
    {
        if (!ImportMpxFile(mpxPath_.c_str()))
            std::abort();
    }
    void Exchange(bool output) { Exchange(textPath_, output); }
    // The active project exported again: the names of the table files of both exports that
    // differ (the project's own file aside, which holds its key), empty when none does.
    std::string FilesNotExportedAlike()
    {
        Exchange(backPath_, true);
        std::string differing;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("PLAN", 0) != 0 || name == "PLANP.TXT")
                continue;
            const std::string back = dir_ + "/BACK" + name.substr(4);
            if (ReadWhole(entry.path().string()) != ReadWhole(back))
                differing += name + " ";
        }
        return differing;
    }
    void NewEmptyProject()
    {
        auto* project = new Project();
        world_.Projects().Add(project);
        world_.Projects().active = project;
    }
    static ExchangeWorld& Get()
    {
        static ExchangeWorld world;
        return world;
    }

private:
    static void Exchange(const std::string& path, bool output)
    {
        uint16_t status = 99;
        {
            ImexSession session(path.c_str(), output, status);
        }
        if (status != 0)
            std::abort();
    }
    static std::string ReadWhole(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testsupport::FilesWorld& world_;
    SetupFileFlags flags_;
    std::string dir_;
    std::string mpxPath_;
    std::string textPath_;
    std::string backPath_;
};

void MpxImport10000Tasks(benchmark::State& state)
{
    ExchangeWorld& world = ExchangeWorld::Get();
    for (auto _ : state) {
        // Closing the project of the run before is not the import's time.
        state.PauseTiming();
        world.CloseProjects();
        state.ResumeTiming();
        world.ImportMpx();
    }
}

void TextExport10000Tasks(benchmark::State& state)
{
    ExchangeWorld& world = ExchangeWorld::Get();
    world.CloseProjects();
    world.ImportMpx();
    // Later passes write over the files of the first, which the message box hook confirms without
    // waiting for a user.
    for (auto _ : state)
        world.Exchange(true);
}

void TextImport10000TasksIntoAnEmptyProject(benchmark::State& state)
{
    ExchangeWorld& world = ExchangeWorld::Get();
    world.CloseProjects();
    world.ImportMpx();
    world.Exchange(true);
    for (auto _ : state) {
        state.PauseTiming();
        world.CloseProjects();
        world.NewEmptyProject();
        state.ResumeTiming();
        world.Exchange(false);
    }
    if (const std::string differing = world.FilesNotExportedAlike(); !differing.empty())
        state.SkipWithError(("the imported plan exports other files: " + differing).c_str());
}

}  // namespace

// A fixed count of three passes keeps these long steps from being repeated until the library's
// minimum time is reached.
BENCHMARK(MpxImport10000Tasks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextExport10000Tasks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextImport10000TasksIntoAnEmptyProject)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each step of the exchange at 10,000 tasks under 100 ms; a text import whose plan exports other
// files stops its run, which is missed too.
int main(int argc, char** argv)
{
    return benchaims::RunAndJudge(argc, argv,
                                  {{"MpxImport10000Tasks", 100.0},
                                   {"TextExport10000Tasks", 100.0},
                                   {"TextImport10000TasksIntoAnEmptyProject", 100.0}});
}
