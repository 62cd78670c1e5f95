// Leveling of the 480 PSPLIB j30 instances by day: each read into a project (one resource per
// PSPLIB resource with its capacity as Availability, one task per activity in days with an
// assignment per non-zero demand, finish-to-start links), scheduled and leveled. Reports the
// mean and the worst percentage by which the leveled length exceeds the proven optimum, how
// many instances end without overload, and the time per instance.
//
// The instances are read from $KW6_PSPLIB, else from the shared folder beside the tree.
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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDay = 480;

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

std::vector<std::pair<std::string, int32_t>> Optima(const std::string& folder)
{
    std::vector<std::pair<std::string, int32_t>> optima;
    std::ifstream in(folder + "/j30-optimal.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        int32_t makespan = 0;
        if (fields >> name >> makespan)
            optima.emplace_back(name, makespan);
    }
    return optima;
}

struct Outcome {
    bool built = false;
    int32_t lengthDays = 0;
    bool overloaded = false;
    double milliseconds = 0.0;
};

// No resource above Availability x working minutes on any day, from the assignments'
// remaining values.
bool Overloaded(Project& project, const std::vector<Resource*>& resources, const Calendar& calendar)
{
    const DateTime first = project.startDate - project.startDate % MinutesPerDay;
    for (DateTime from = first; from <= project.finishDate; from += MinutesPerDay) {
        const DateTime to = from + MinutesPerDay;
        for (Resource* r : resources) {
            double load = 0.0;
            for (Task* t = project.firstSheet; t; t = t->nextInSheet)
                for (TaskAssignment* each = t->FirstRealAssignment(); each; each = each->nextAssignment) {
                    auto* work = static_cast<Assignment*>(each);
                    if (work->resource == r)
                        load += work->ValueInRange(ValueKind::Remaining, true, from, to);
                }
            if (load > r->availability * calendar.WorkingMinutesBetween(from, to, false) + 1e-6)
                return true;
        }
    }
    return false;
}

Outcome LevelInstance(const psplib::RcpInstance& instance)
{
    testsupport::FilesWorld& world = testsupport::FilesWorld::Get();
    ResourceTable& table = world.Table();
    Outcome outcome;
    Project project;
    project.startDate = MakeDateTime(2026, 1, 5, 8);
    world.Projects().Add(&project);
    world.Projects().active = &project;
    std::vector<Resource*> resources;
    for (std::size_t r = 0; r < instance.capacities.size(); ++r) {
        auto* resource = new Resource();
        resource->number = int16_t(r + 1);
        resource->name = ("R" + std::to_string(r + 1)).c_str();
        resource->availability = instance.capacities[r];
        table.Append(resource);
        resources.push_back(resource);
    }
    std::vector<Task*> tasks;
    for (std::size_t i = 0; i < instance.activities.size(); ++i) {
        const psplib::RcpActivity& activity = instance.activities[i];
        auto* task = new Task(&project);
        project.AppendTask(task);
        task->taskNumber = int16_t(i + 1);
        task->ownAssignment.SetTotalMinutes(activity.duration * kDay);
        for (std::size_t r = 0; r < resources.size(); ++r) {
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
    bool linked = true;
    for (std::size_t i = 0; i < instance.activities.size(); ++i)
        for (int32_t j : instance.activities[i].successors)
            linked = project.AddLink(tasks[i], tasks[std::size_t(j)], FinishToStart) == 0 && linked;
    project.Schedule();
    if (linked) {
        const auto start = std::chrono::steady_clock::now();
        LevelingRun run;
        LevelResources(run, LevelPeriod::Day, false, true);
        project.Schedule();
        outcome.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const Calendar& calendar = *DefaultCalendarCell();
        outcome.lengthDays = calendar.WorkingMinutesBetween(project.startDate, project.finishDate, false) / kDay;
        outcome.overloaded = Overloaded(project, resources, calendar);
        outcome.built = true;
    }
    DiscardProjectContents(project);
    world.Projects().UnlinkWithoutUndo(&project);
    table.Clear();
    return outcome;
}

void BM_LevelPsplibJ30(benchmark::State& state)
{
    const std::string folder = PsplibFolder();
    const auto optima = Optima(folder);
    if (optima.empty()) {
        state.SkipWithError(("no optima in " + folder).c_str());
        return;
    }
    std::vector<psplib::RcpInstance> instances;
    for (const auto& [name, makespan] : optima) {
        std::string text;
        std::string error;
        psplib::RcpInstance instance;
        if (!ReadWhole(folder + "/j30/" + name, text) || !psplib::ReadRcp(text.data(), text.size(), instance, error)) {
            state.SkipWithError((name + ": " + error).c_str());
            return;
        }
        instances.push_back(std::move(instance));
    }
    double sumExcess = 0.0;
    double worstExcess = 0.0;
    double sumMs = 0.0;
    double worstMs = 0.0;
    int withoutOverload = 0;
    int leveled = 0;
    for (auto _ : state) {
        sumExcess = worstExcess = sumMs = worstMs = 0.0;
        withoutOverload = leveled = 0;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            const Outcome outcome = LevelInstance(instances[i]);
            if (!outcome.built)
                continue;
            ++leveled;
            const double optimum = optima[i].second;
            const double excess = 100.0 * (outcome.lengthDays - optimum) / optimum;
            sumExcess += excess;
            worstExcess = std::max(worstExcess, excess);
            sumMs += outcome.milliseconds;
            worstMs = std::max(worstMs, outcome.milliseconds);
            if (!outcome.overloaded)
                ++withoutOverload;
        }
    }
    state.counters["instances"] = leveled;
    state.counters["mean_excess_pct"] = leveled ? sumExcess / leveled : 0.0;
    state.counters["worst_excess_pct"] = worstExcess;
    state.counters["without_overload"] = withoutOverload;
    state.counters["ms_per_instance"] = leveled ? sumMs / leveled : 0.0;
    state.counters["worst_ms"] = worstMs;
}

}  // namespace

BENCHMARK(BM_LevelPsplibJ30)->Unit(benchmark::kSecond)->Iterations(1);
