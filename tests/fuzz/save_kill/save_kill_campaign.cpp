// The kill and fault campaigns of the safe save.
//
// Kill rounds: a forked child saves the project over and over, each save a new version, and
// is killed with SIGKILL at a seeded random moment. Before each save it says which version it
// begins and, after, which it finished. After the kill the project file must open whole as
// the last version finished or the one begun, and its backup whole as the version before the
// file's or the file's own; the scratch files a killed save leaves never pile up.
// Fault rounds: one save with a seeded fault injected (a failing or short write, a full disk,
// a failing open, commit, close, rename or delete); the save's result must say which version
// is on disk, and that version and the backup open whole.
//
//   save_kill_campaign [--seed N] [--rounds N] [--seconds S]
// Runs N rounds of each (default 40), or as many as S seconds allow. Exit status 0 when every
// round held; otherwise the round, the seed and what was wrong are printed.
#include "fuzz/project_file/files_fuzz_world.h"

#include "files/project_file.h"
#include "files/project_file_reader.h"
#include "model/task.h"
#include "platform/kernel/dos_files.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int kTasks = 40;
const std::string kPlan = fuzzsupport::FuzzFolder::Dos("PLAN.KWP");
const std::string kBackup = fuzzsupport::FuzzFolder::Dos("PLAN.KP$");

struct Options {
    uint32_t seed = 1;
    int rounds = 40;
    double seconds = 0;  // when set, rounds as long as the time allows
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seed")
            options.seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        else if (name == "--rounds")
            options.rounds = std::atoi(argv[i + 1]);
        else if (name == "--seconds")
            options.seconds = std::atof(argv[i + 1]);
    }
    return options;
}

// The project of every version: the version is in the project's name and in every task's, so
// that a file mixing two versions is told apart from either.
void MakeVersion(Project& project, int version)
{
    const std::string tag = "v" + std::to_string(version);
    project.projectName = tag.c_str();
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        task->taskName = (tag + " task").c_str();
}

// The version a file holds when it opens whole and is one version throughout; -1 otherwise.
int VersionOnDisk(const std::string& path, std::string& why)
{
    Project project;
    testsupport::FilesWorld& world = filesfuzz::World();
    const uint16_t result = LoadProjectFile(0, path.c_str(), project, world.Table());
    int version = -1;
    if (result != 0) {
        why = path + " does not open (" + std::to_string(result) + ")";
    } else {
        const std::string name = project.projectName.Text();
        version = name.size() > 1 && name[0] == 'v' ? std::atoi(name.c_str() + 1) : -1;
        int tasks = 0;
        for (Task* task = project.firstSheet; task; task = task->nextInSheet, ++tasks) {
            if (name + " task" != task->taskName.Text())
                version = -1;
        }
        if (tasks != kTasks)
            version = -1;
        if (version < 0)
            why = path + " mixes versions or lost tasks";
    }
    project.file.Close();
    DiscardProjectContents(project);
    world.PutBackCalendars();
    return version;
}

int ScratchFiles() { return testsupport::ScratchFilesIn(fuzzsupport::FuzzFolder::Get().Path()); }

uint16_t Save(Project& project, int version)
{
    MakeVersion(project, version);
    const uint16_t result = SaveProjectFile(kPlan.c_str(), project, filesfuzz::World().Table(), false);
    project.file.Close();
    return result;
}

// What is on disk between rounds, and the next version's number.
struct OnDisk {
    int file = 0;
    int backup = 0;
    int next = 0;
};

// Checks the file and the backup against the versions a round allows: the file one of
// fileA and fileB, the backup one of backupA and backupB. disk then says what they hold.
bool Check(const char* round, int fileA, int fileB, int backupA, int backupB, OnDisk& disk)
{
    std::string why;
    const int file = VersionOnDisk(kPlan, why);
    const int backup = file < 0 ? -1 : VersionOnDisk(kBackup, why);
    if (file >= 0 && file != fileA && file != fileB)
        why = "the file holds v" + std::to_string(file) + ", neither v" + std::to_string(fileA) + " nor v" +
              std::to_string(fileB);
    else if (backup >= 0 && backup != backupA && backup != backupB)
        why = "the backup holds v" + std::to_string(backup) + ", neither v" + std::to_string(backupA) + " nor v" +
              std::to_string(backupB);
    else if (file >= 0 && backup >= 0 && ScratchFiles() > 2)
        why = std::to_string(ScratchFiles()) + " scratch files piled up";
    if (!why.empty()) {
        std::fprintf(stderr, "%s: %s\n", round, why.c_str());
        return false;
    }
    disk.file = file;
    disk.backup = backup;
    return true;
}

// One kill round: the child saves versions disk.next, disk.next + 1, ... until it is killed.
// The file then holds the last version finished (or the old file when none was) or the one
// begun; the backup holds what the file held before the last save finished, or the file's
// version when the begun save had made its backup.
bool KillRound(Project& project, OnDisk& disk, std::mt19937& random, int64_t maxDelayMicros, bool& midSave)
{
    int report[2];
    if (::pipe(report) != 0)
        return false;
    std::fflush(nullptr);
    const int first = disk.next;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(report[0]);
        for (int32_t version = first;; ++version) {
            (void)!::write(report[1], &version, sizeof version);
            if (Save(project, version) != 0)
                ::_exit(3);
            const int32_t finished = -version;
            (void)!::write(report[1], &finished, sizeof finished);
        }
    }
    ::close(report[1]);
    std::uniform_int_distribution<int64_t> delay(0, maxDelayMicros);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int begun = -1, finished = -1;
    int32_t said = 0;
    while (::read(report[0], &said, sizeof said) == sizeof said) {
        if (said > 0)
            begun = said;
        else
            finished = -said;
    }
    ::close(report[0]);
    if (WIFEXITED(status)) {
        std::fprintf(stderr, "the saver failed a save (status %d)\n", WEXITSTATUS(status));
        return false;
    }
    midSave = begun >= 0 && begun != finished;
    const int file = finished >= 0 ? finished : disk.file;
    const int before = finished < 0 ? disk.backup : finished == first ? disk.file : finished - 1;
    if (!Check("kill", file, midSave ? begun : file, before, file, disk))
        return false;
    disk.next = std::max(disk.next, begun + 1);
    return true;
}

// One fault round in this process: a seeded fault, one save, and the result says which
// version is on disk.
bool FaultRound(Project& project, OnDisk& disk, std::mt19937& random)
{
    using win::DosFault;
    const DosFault kinds[] = {DosFault::Open,  DosFault::Read,   DosFault::Write,   DosFault::Seek,  DosFault::Commit,
                              DosFault::Close, DosFault::Rename, DosFault::Replace, DosFault::Delete};
    const uint16_t errors[] = {5, 29, 112, 31, 19};
    const int choice = int(random() % 11);
    if (choice < 9)
        win::InjectDosFault(kinds[choice], errors[random() % 5], int(random() % 4));
    else
        win::InjectDosWriteLimit(uint32_t(random() % 40000));
    const int version = disk.next++;
    const uint16_t result = Save(project, version);
    win::ClearDosFaults();
    const int expected = result == 0 ? version : disk.file;
    return Check(result == 0 ? "fault, saved" : "fault, not saved", expected, expected, disk.backup, disk.file, disk);
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    testsupport::FilesWorld& world = filesfuzz::World();
    std::mt19937 random(options.seed);
    Project project;
    for (int i = 0; i < kTasks; ++i) {
        Task* task = new Task(&project);
        project.AppendTask(task);
        task->taskNumber = int16_t(i + 1);
        task->ownAssignment.SetTotalMinutes(480);
    }
    if (SaveProjectFile(kPlan.c_str(), project, world.Table(), true) != 0 || (project.file.Close(), false)) {
        std::fprintf(stderr, "the first save failed\n");
        return 1;
    }
    // Two saves in place, so that a backup is there from the start, timed to choose how long
    // the child may run before it is killed: up to about three saves.
    OnDisk disk;
    const auto start = std::chrono::steady_clock::now();
    for (int version = 1; version <= 2; ++version) {
        if (Save(project, version) != 0) {
            std::fprintf(stderr, "a save without faults failed\n");
            return 1;
        }
    }
    disk = OnDisk{2, 1, 3};
    const int64_t saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 2;
    const int64_t maxDelay = 3 * saveMicros + 2000;

    const auto deadline = start + std::chrono::duration<double>(options.seconds);
    int kills = 0, midSave = 0, faults = 0;
    for (int round = 0; options.seconds > 0 ? std::chrono::steady_clock::now() < deadline : round < options.rounds;
         ++round) {
        bool inSave = false;
        if (!KillRound(project, disk, random, maxDelay, inSave) || !FaultRound(project, disk, random)) {
            std::fprintf(stderr, "round %d of seed %u failed\n", round, options.seed);
            DiscardProjectContents(project);
            return 1;
        }
        ++kills;
        midSave += inSave;
        ++faults;
    }
    std::printf("save kill campaign, seed %u: %d kills (%d in a save), %d faults; every file and backup whole\n",
                options.seed, kills, midSave, faults);
    DiscardProjectContents(project);
    return 0;
}
