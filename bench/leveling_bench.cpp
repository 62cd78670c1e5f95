// Leveling by day of the 480 PSPLIB j30 instances and of composed instances. Each instance is
// read into a project (one resource per PSPLIB resource with its capacity as Availability, one
// task per activity in days with an assignment per non-zero demand, finish-to-start links),
// scheduled and leveled with its delays reset.
//
// For j30 the bench prints how many instances were leveled, how many end without overload
// and how many at their proven optimum, the mean and the worst percentage by which the
// leveled length exceeds the optimum, and the time per instance. A composed instance of k
// instances holds k j30 instances (in the order of the optima file) in one project on four
// shared resources, composed in one of three ways:
// - staggered (the default): instance i has no links to the others, and its start task may
//   not start before an eighth of the sum of the optima of the instances before it, in
//   working days from the project's start; each resource can do six times the average
//   capacity the instances give it. About eight instances run at a time, and 1,000 of them
//   fit the time axis;
// - linked: each instance's start task follows the end task of the one before; each
//   resource has the largest capacity the instances give it;
// - side by side: no links and no offsets; each resource has the sum of the capacities.
// For each the bench prints the tasks, the time, the leveled length and whether an overload is
// left. Every set also prints a digest of every task's leveled dates and delay, so that two
// builds, or the two forms of the run (--plain: every load walks every task and every delay
// reschedules the whole project), can be compared for results.
//
// Usage: leveling_bench [--plain] [--linked | --side-by-side] [--composed TASKS]... ; without
// --composed: j30, then the composed instances of 120, 300, 3,000 and 30,000 tasks, and the
// aims. The instances are read from $KW6_PSPLIB, else from the shared folder beside the tree.
// The program fails (exit status 1) when an instance or the optima cannot be read, when an
// instance is left overloaded, or when an aim is missed.
#include "calendar/calendar.h"
#include "files/project_file_reader.h"
#include "model/link.h"
#include "model/scheduler.h"
#include "model/task.h"
#include "resource/assignment_list_ops.h"
#include "resource/leveling/leveling_run.h"
#include "resource/task_assignments.h"
#include "resource/value_kind.h"
#include "tests/support/files_world.h"
#include "tools/psplib/rcp_reader.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDay = 480;
// How many instances of a staggered composition run at a time, about.
constexpr int32_t kStaggeredOverlap = 8;
// What each resource of a staggered composition can do: this many instances' capacity, on
// average over the instances (less than the eight that run at a time may ask for).
constexpr int32_t kStaggeredCapacity = 6;
// Instance k of a composition is instance k x kSpread (modulo their count) of the optima
// file, which lists them by their parameters: a composition of any size mixes them all alike.
constexpr std::size_t kSpread = 97;
// The form of the run (--plain).
bool plainRun = false;

std::string PsplibFolder()
{
    if (const char* folder = std::getenv("KW6_PSPLIB"))
        return folder;
    return KW6_PSPLIB_DEFAULT;
}

bool ReadWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

struct NamedInstance {
    std::string name;
    int32_t optimum = 0;
    psplib::RcpInstance instance;
};

// The instances named in the optima file with their optima; false with a message when the file
// or an instance cannot be read.
bool ReadInstances(const std::string& folder, std::vector<NamedInstance>& out)
{
    std::ifstream in(folder + "/j30-optimal.txt");
    if (!in) {
        std::fprintf(stderr, "leveling_bench: cannot read %s/j30-optimal.txt\n", folder.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        NamedInstance each;
        if (!(fields >> each.name >> each.optimum) || each.optimum <= 0) {
            std::fprintf(stderr, "leveling_bench: a line of the optima cannot be read: %s\n", line.c_str());
            return false;
        }
        std::string text;
        std::string error;
        if (!ReadWhole(folder + "/j30/" + each.name, text)) {
            std::fprintf(stderr, "leveling_bench: cannot read %s/j30/%s\n", folder.c_str(), each.name.c_str());
            return false;
        }
        if (!psplib::ReadRcp(text.data(), text.size(), each.instance, error)) {
            std::fprintf(stderr, "leveling_bench: %s: %s\n", each.name.c_str(), error.c_str());
            return false;
        }
        out.push_back(std::move(each));
    }
    if (out.empty()) {
        std::fprintf(stderr, "leveling_bench: no optima in %s/j30-optimal.txt\n", folder.c_str());
        return false;
    }
    return true;
}

// FNV-1a over the leveled fields of every task, in sheet order.
class Digest {
public:
    void Add(int64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= uint64_t(value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    void AddTasks(const Project& project)
    {
        for (const Task* t = project.firstSheet; t; t = t->nextInSheet) {
            for (const int64_t v :
                 {int64_t(t->delay), int64_t(t->resumeDate), int64_t(t->remainingStart), int64_t(t->schedStart),
                  int64_t(t->schedFinish), int64_t(t->lateFinish), int64_t(t->freeFinish), int64_t(t->options)})
                Add(v);
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

struct Outcome {
    bool built = false;
    int32_t tasks = 0;
    int32_t lengthDays = 0;
    int32_t delays = 0;
    bool overloaded = false;
    double milliseconds = 0.0;
};

// Whether any resource carries more than Availability x working minutes on a day, from the
// assignments' remaining values (each assignment asked only over the days of its task).
bool Overloaded(Project& project, const std::vector<Resource*>& resources, const Calendar& calendar)
{
    for (Resource* r : resources) {
        std::map<DateTime, double> loadByDay;
        for (Task* t = project.firstSheet; t; t = t->nextInSheet)
            for (TaskAssignment* each = t->FirstRealAssignment(); each; each = each->nextAssignment) {
                auto* work = static_cast<Assignment*>(each);
                if (work->resource != r)
                    continue;
                const DateTime first = t->remainingStart - t->remainingStart % MinutesPerDay;
                for (DateTime from = first; from <= t->schedFinish; from += MinutesPerDay)
                    loadByDay[from] += work->ValueInRange(ValueKind::Remaining, true, from, from + MinutesPerDay);
            }
        for (const auto& [from, load] : loadByDay)
            if (load > r->availability * calendar.WorkingMinutesBetween(from, from + MinutesPerDay, false) + 1e-6)
                return true;
    }
    return false;
}

enum class CapacityRule { Largest, Sum, AverageOfStaggered };

// One project of the given instances, each starting no earlier than its offset in working
// days, leveled by day; the digest takes the leveled tasks.
Outcome LevelInstances(const std::vector<const psplib::RcpInstance*>& parts, const std::vector<int32_t>& offsetDays,
                       CapacityRule rule, Digest& digest)
{
    testsupport::FilesWorld& world = testsupport::FilesWorld::Get();
    ResourceTable& table = world.Table();
    const Calendar& calendar = *DefaultCalendarCell();
    Outcome outcome;
    Project project;
    project.startDate = MakeDateTime(2026, 1, 5, 8);
    world.Projects().Add(&project);
    world.Projects().active = &project;
    std::vector<Resource*> resources;
    for (std::size_t r = 0; r < parts.front()->capacities.size(); ++r) {
        int64_t largest = 0, sum = 0;
        for (const psplib::RcpInstance* part : parts) {
            const int32_t own = r < part->capacities.size() ? part->capacities[r] : 0;
            largest = std::max<int64_t>(largest, own);
            sum += own;
        }
        const int64_t capacity = rule == CapacityRule::Largest ? largest
                                 : rule == CapacityRule::Sum   ? sum
                                                               : sum * kStaggeredCapacity / int64_t(parts.size());
        auto* resource = new Resource();
        resource->number = int16_t(r + 1);
        resource->name = ("R" + std::to_string(r + 1)).c_str();
        resource->availability = capacity;
        table.Append(resource);
        resources.push_back(resource);
    }
    bool linked = true;
    int32_t number = 0;
    Task* endBefore = nullptr;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const psplib::RcpInstance& instance = *parts[k];
        std::vector<Task*> tasks;
        for (std::size_t i = 0; i < instance.activities.size(); ++i) {
            const psplib::RcpActivity& activity = instance.activities[i];
            auto* task = new Task(&project);
            project.AppendTask(task);
            task->taskNumber = int16_t(++number);
            task->ownAssignment.SetTotalMinutes(activity.duration * kDay);
            for (std::size_t r = 0; r < resources.size() && r < activity.demands.size(); ++r) {
                if (activity.demands[r] <= 0 || activity.duration <= 0)
                    continue;
                if (!AddAssignment(*task, resources[r], true, false, nullptr, false, nullptr))
                    continue;
                if (Assignment* work = AssignmentList(*task).FindByResource(resources[r])) {
                    work->unitsMode = UnitsMode::Uniform;
                    work->rate = activity.demands[r];
                }
            }
            tasks.push_back(task);
        }
        if (offsetDays[k] > 0)
            tasks.front()->dependencyDate =
                MoveByWorkingMinutes(&calendar, project.startDate, offsetDays[k] * kDay, false);
        else if (offsetDays[k] < 0 && endBefore)
            linked = project.AddLink(endBefore, tasks.front(), FinishToStart) == 0 && linked;
        endBefore = tasks.back();
        for (std::size_t i = 0; i < instance.activities.size(); ++i)
            for (int32_t j : instance.activities[i].successors)
                linked = project.AddLink(tasks[i], tasks[std::size_t(j)], FinishToStart) == 0 && linked;
    }
    outcome.tasks = number;
    project.Schedule();
    if (linked) {
        const auto start = std::chrono::steady_clock::now();
        LevelingRun run;
        run.walkEveryTask = plainRun;
        LevelResources(run, LevelPeriod::Day, false, true);
        project.Schedule();
        outcome.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        outcome.delays = run.delaysMade;
        outcome.lengthDays = calendar.WorkingMinutesBetween(project.startDate, project.finishDate, false) / kDay;
        outcome.overloaded = Overloaded(project, resources, calendar);
        outcome.built = true;
        digest.AddTasks(project);
    }
    DiscardProjectContents(project);
    world.Projects().UnlinkWithoutUndo(&project);
    table.Clear();
    return outcome;
}

bool LevelJ30(const std::vector<NamedInstance>& instances)
{
    Digest digest;
    double sumExcess = 0.0, worstExcess = 0.0, sumMs = 0.0, worstMs = 0.0;
    int withoutOverload = 0, leveled = 0, atOptimum = 0;
    for (const NamedInstance& each : instances) {
        const Outcome outcome = LevelInstances({&each.instance}, {0}, CapacityRule::Largest, digest);
        if (!outcome.built) {
            std::fprintf(stderr, "leveling_bench: %s: its links cannot be made\n", each.name.c_str());
            continue;
        }
        ++leveled;
        const double excess = 100.0 * (outcome.lengthDays - each.optimum) / each.optimum;
        sumExcess += excess;
        worstExcess = std::max(worstExcess, excess);
        atOptimum += outcome.lengthDays <= each.optimum ? 1 : 0;
        sumMs += outcome.milliseconds;
        worstMs = std::max(worstMs, outcome.milliseconds);
        withoutOverload += outcome.overloaded ? 0 : 1;
    }
    std::printf("j30: %d of %zu instances leveled, %d without overload, %d at the optimum\n", leveled, instances.size(),
                withoutOverload, atOptimum);
    std::printf("j30: above the optimum %.2f %% on average, %.1f %% at worst\n", leveled ? sumExcess / leveled : 0.0,
                worstExcess);
    std::printf("j30: %.3f ms per instance, %.2f ms at worst; digest %016" PRIx64 "\n", leveled ? sumMs / leveled : 0.0,
                worstMs, digest.Value());
    return leveled == int(instances.size()) && withoutOverload == leveled;
}

struct ComposedRun {
    int32_t tasks = 0;
    double milliseconds = 0.0;
    bool ok = false;
};

// The composed instance of about `tasks` tasks: as many j30 instances as make up that many
// tasks of 30 activities each (at least one), spread over the optima file.
enum class Composition { Staggered, Linked, SideBySide };
const char* const kCompositionNames[] = {"staggered", "linked", "side by side"};

ComposedRun LevelComposed(const std::vector<NamedInstance>& instances, int32_t tasks, Composition how)
{
    const std::size_t count = std::max<std::size_t>(1, std::size_t(tasks / 30));
    std::vector<const psplib::RcpInstance*> parts;
    std::vector<int32_t> offsets;
    int32_t offset = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const NamedInstance& each = instances[(k * kSpread) % instances.size()];
        parts.push_back(&each.instance);
        offsets.push_back(how == Composition::Staggered ? offset / kStaggeredOverlap
                          : how == Composition::Linked  ? -1
                                                        : 0);
        offset += each.optimum;
    }
    Digest digest;
    const Outcome outcome = LevelInstances(parts, offsets,
                                           how == Composition::SideBySide  ? CapacityRule::Sum
                                           : how == Composition::Staggered ? CapacityRule::AverageOfStaggered
                                                                           : CapacityRule::Largest,
                                           digest);
    std::printf("%s %4zu instances, %6d tasks: %10.2f ms, %d delays, length %d days (the optima add up to %d), %s; "
                "digest %016" PRIx64 "\n",
                kCompositionNames[int(how)], count, outcome.tasks, outcome.milliseconds, outcome.delays,
                outcome.lengthDays, offset,
                !outcome.built       ? "not built"
                : outcome.overloaded ? "OVERLOADED"
                                     : "no overload",
                digest.Value());
    return {outcome.tasks, outcome.milliseconds, outcome.built && !outcome.overloaded};
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<NamedInstance> instances;
    if (!ReadInstances(PsplibFolder(), instances))
        return 1;
    std::vector<int32_t> composed;
    bool withJ30 = true;  // and the aims
    Composition how = Composition::Staggered;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0) {
            plainRun = true;
        } else if (std::strcmp(argv[i], "--side-by-side") == 0) {
            how = Composition::SideBySide;
        } else if (std::strcmp(argv[i], "--linked") == 0) {
            how = Composition::Linked;
        } else if (std::strcmp(argv[i], "--composed") == 0 && i + 1 < argc) {
            composed.push_back(std::max(1, std::atoi(argv[++i])));
            withJ30 = false;
        } else {
            std::fprintf(stderr, "usage: leveling_bench [--plain] [--linked | --side-by-side] [--composed TASKS]...\n");
            return 1;
        }
    }
    if (withJ30)
        composed = {120, 300, 3000, 30000};
    bool ok = !withJ30 || LevelJ30(instances);
    std::vector<ComposedRun> runs;
    for (const int32_t tasks : composed) {
        std::fflush(stdout);
        runs.push_back(LevelComposed(instances, tasks, how));
        ok = ok && runs.back().ok;
    }
    if (!withJ30)
        return ok ? 0 : 1;

    // The aims: a 120-task instance under 5 ms, the 3,000-task one under 2 s, and the time of
    // the series growing no faster than n log n (each tenfold step at most 10 x log(10 n) /
    // log(n) times the one before).
    struct Aim {
        std::string what;
        bool met;
    };
    std::vector<Aim> aims = {{"the 120-task instance under 5 ms", runs[0].milliseconds < 5.0},
                             {"the 3,000-task instance under 2 s", runs[2].milliseconds < 2000.0}};
    for (std::size_t i = 2; i < runs.size(); ++i) {
        const double n0 = runs[i - 1].tasks, n1 = runs[i].tasks;
        const double allowed = (n1 * std::log(n1)) / (n0 * std::log(n0));
        const double grew = runs[i].milliseconds / runs[i - 1].milliseconds;
        char what[160];
        std::snprintf(what, sizeof what, "from %d to %d tasks the time grows %.1fx, n log n allows %.1fx",
                      runs[i - 1].tasks, runs[i].tasks, grew, allowed);
        aims.push_back({what, grew <= allowed});
    }
    int missed = 0;
    for (const Aim& aim : aims) {
        std::printf("%-8s %s\n", aim.met ? "met" : "MISSED", aim.what.c_str());
        missed += aim.met ? 0 : 1;
    }
    return ok && missed == 0 ? 0 : 1;
}
