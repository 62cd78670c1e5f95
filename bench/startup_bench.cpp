// Start-up as a user waits for it: the program run from nothing to its first painted frame on
// the headless screen, saved as a PNG, and closed (kw6 --headless --png). Each run starts in a
// program folder of its own, so the first start's files are made every time. The goal is
// 100 ms.
#include "bench/bench_aims.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A scratch folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kw6-start-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs the program once with its home in home; its exit status, or -1.
int RunProgram(const std::filesystem::path& home, const std::filesystem::path& picture)
{
    std::string program = KW6_PROGRAM;
    std::string headless = "--headless";
    std::string png = "--png";
    std::string pictureArg = picture.string();
    std::vector<char*> argv = {program.data(), headless.data(), png.data(), pictureArg.data(), nullptr};
    // The program's own environment, with its home and screen named.
    std::vector<std::string> variables = {"KW6_HOME=" + home.string(), "KW6_SCREEN=headless"};
    for (char** each = environ; *each; ++each) {
        const std::string variable = *each;
        if (variable.rfind("KW6_HOME=", 0) != 0 && variable.rfind("KW6_SCREEN=", 0) != 0)
            variables.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ScratchFolder home;
        state.ResumeTiming();
        if (RunProgram(home.Path(), home.Path() / "frame.png") != 0) {
            state.SkipWithError("the program did not start and close cleanly");
            break;
        }
        state.PauseTiming();
        if (!std::filesystem::exists(home.Path() / "frame.png"))
            state.SkipWithError("no picture of the frame was saved");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

// The frame ready and painted within 100 ms of the start.
int main(int argc, char** argv) { return benchaims::RunAndJudge(argc, argv, {{"BM_StartToFirstPaint", 100.0}}); }
