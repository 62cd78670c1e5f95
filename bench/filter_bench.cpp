// A task filter evaluated over every task of a 100,000-task project, what a user waits for
// whenever a filtered view is built again: five criteria (a date range from "Today", a text
// pattern, a number range, another filter's field and a resource filter on the Resources)
// under the logic (A*B+C)*-D*E, every task with one or two resource assignments, once over
// all tasks (the best of several runs) in one filter pass, as a view's walk over its rows is,
// the project the active one. Prints each criterion's time alone, then the filter's time, per
// task and per criterion, and the tasks that passed, then each aim as met or missed; the
// program fails (exit status 1) when an aim is missed or the world it runs in cannot be made.
//
//   filter_bench [runs [tasks]]   (5 runs of 100,000 tasks unless given)
#include "filters/built_in_filters.h"
#include "filters/error_report.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/filter_pass.h"
#include "filters/services/install_filter_services.h"
#include "frame/application_objects.h"
#include "frame/startup_table.h"
#include "gantt/services/gantt_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/kernel/dos_clock.h"
#include "platform/kernel/module_path.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int32_t taskCount = 100000;  // another count for a profile
constexpr int kResources = 50;
constexpr int kCriteria = 5;
// The runs of each evaluation, of which the fastest counts.
constexpr int kRuns = 5;
constexpr double kAimNanosPerCriterion = 50.0;

bool Parse(Filter& filter, const char* field, const char* op, const char* values)
{
    FilterCriterion& criterion = filter.AppendCriterion();
    DataRecord& record = *filter.Prototype();
    ErrorReport report;
    if (criterion.ParseField(field, record, report) && criterion.ParseOperator(op, record, report) &&
        criterion.ParseValues(values, record, report, false))
        return true;
    std::fprintf(stderr, "filter_bench: %s %s %s: %s\n", field, op, values, report.Format());
    return false;
}

bool Compile(Filter& filter, const char* logic)
{
    ErrorReport report;
    if (filter.CompileLogic(logic, report).ok())
        return true;
    std::fprintf(stderr, "filter_bench: %s: %s\n", logic, report.Format());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRuns;
    if (argc > 2)
        taskCount = std::atoi(argv[2]);
    // The program's folder in a scratch folder of its own, removed at the end.
    std::string home = (std::filesystem::temp_directory_path() / "kw6-filter-bench-XXXXXX").string();
    if (!::mkdtemp(home.data())) {
        std::perror("filter_bench: mkdtemp");
        return 1;
    }
    ::setenv("KW6_HOME", home.c_str(), 1);
    win::ResetProgramDirectory();
    win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDOK); });
    // Friday 8 January 1993.
    win::dosclock::UseFixedTime(1993, 1, 8, 10, 30);
    InstallFilterServices();
    InstallGanttServices();
    StartupTable table;
    RegisterApplicationObjects(table);
    if (!table.MakeThrough(startup_slots::LastLibraryStep) || !TaskFilterList()) {
        std::fprintf(stderr, "filter_bench: the program's objects could not be made\n");
        return 1;
    }

    std::vector<Resource*> resources;
    for (int i = 0; i < kResources; ++i) {
        auto* resource = new Resource();
        resource->name = ("Resource " + std::to_string(i)).c_str();
        resource->number = int16_t(i + 1);
        resource->type = i % 3 == 0 ? 'M' : 'L';
        ResourceTable::Global()->Append(resource);
        resources.push_back(resource);
    }
    auto* project = new Project();
    project->startDate = MakeDateTime(1993, 1, 4, 8);
    OpenProjects()->Add(project);
    OpenProjects()->active = project;
    std::vector<Task*> tasks;
    tasks.reserve(taskCount);
    for (int32_t i = 0; i < taskCount; ++i) {
        Task* task = new Task(project);
        task->taskNumber = int16_t(i % 32000 + 1);
        project->AppendTask(task);
        task->taskName = ("Task " + std::to_string(i)).c_str();
        task->priority = int16_t(i % 1000);
        task->schedStart = task->remainingStart = MakeDateTime(1993, 1, 4, 8) + (i % 40) * 1440;
        task->schedFinish = task->schedStart + 9 * 60;
        TaskAssignment** link = &task->ownAssignment.nextAssignment;
        for (int a = 0; a < 1 + i % 2; ++a) {
            auto* assignment =
                new Assignment(resources[std::size_t((i + 7 * a) % kResources)], UnitsMode::Uniform, 1.0, 0.0, 1, task);
            assignment->task = task;
            *link = assignment;
            link = &assignment->nextAssignment;
        }
        tasks.push_back(task);
    }

    Filter& labour = *ResourceFilterList()->FindOrAdd("Labour");
    Filter& early = *TaskFilterList()->FindOrAdd("Early");
    Filter& filter = *TaskFilterList()->FindOrAdd("Benchmark");
    const bool made = Parse(labour, "Type", "=", "LABOR") && Compile(labour, "A") &&
                      Parse(early, "Priority", "<", "100") && Compile(early, "A") &&
                      Parse(filter, "Sched Start", "=", "Today-2/15/93") &&
                      Parse(filter, "Task Name", "=", "Task 1*") && Parse(filter, "Priority", "=", "200-700") &&
                      Parse(filter, "Early", "=", "Yes") && Parse(filter, "Resources", "=", "Labour") &&
                      Compile(filter, "(A*B+C)*-D*E");
    if (!made)
        return 1;

    // Each criterion alone, as a filter of its own.
    struct Alone {
        const char* field;
        const char* op;
        const char* values;
    };
    const Alone alone[kCriteria] = {{"Sched Start", "=", "Today-2/15/93"},
                                    {"Task Name", "=", "Task 1*"},
                                    {"Priority", "=", "200-700"},
                                    {"Early", "=", "Yes"},
                                    {"Resources", "=", "Labour"}};
    for (const Alone& criterion : alone) {
        Filter& one = *TaskFilterList()->FindOrAdd((std::string("Only ") + criterion.field).c_str());
        if (!Parse(one, criterion.field, criterion.op, criterion.values) || !Compile(one, "A"))
            return 1;
        double fastest = 0.0;
        for (int run = 0; run < runs; ++run) {
            int32_t count = 0;
            const auto start = std::chrono::steady_clock::now();
            const FilterPass pass;
            for (Task* task : tasks)
                count += one.Matches(*task) ? 1 : 0;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            fastest = run == 0 ? seconds : std::min(fastest, seconds);
            if (count < 0)
                return 1;
        }
        std::printf("%-12s %-6s %-14s alone: %6.2f ms, %6.1f ns per task\n", criterion.field, criterion.op,
                    criterion.values, fastest * 1e3, fastest * 1e9 / taskCount);
    }

    // What the filter must pass, worked out from the data the tasks were made with.
    int32_t expected = 0;
    for (int32_t i = 0; i < taskCount; ++i) {
        const int32_t day = i % 40;  // days after Monday 4 January; Today is Friday 8 January
        const bool a = day >= 4 && day <= 42;
        const bool b = std::to_string(i).front() == '1';
        const int priority = i % 1000;
        const bool c = priority >= 200 && priority <= 700;
        const bool d = priority < 100;
        bool e = false;
        for (int n = 0; n < 1 + i % 2; ++n)
            e = e || resources[std::size_t((i + 7 * n) % kResources)]->type == 'L';
        expected += ((a && b) || c) && !d && e ? 1 : 0;
    }
    double best = 0.0;
    int32_t passed = 0;
    for (int run = 0; run < runs; ++run) {
        int32_t count = 0;
        const auto start = std::chrono::steady_clock::now();
        const FilterPass pass;
        for (Task* task : tasks)
            count += filter.Matches(*task) ? 1 : 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 ? seconds : std::min(best, seconds);
        passed = count;
    }
    const double perTask = best * 1e9 / taskCount;
    const double perCriterion = perTask / kCriteria;
    std::printf("%d tasks, %d criteria under (A*B+C)*-D*E: %.2f ms, %.1f ns per task, %.1f ns per task per criterion; "
                "%d tasks pass\n",
                int(taskCount), kCriteria, best * 1e3, perTask, perCriterion, int(passed));

    struct Aim {
        const char* what;
        bool met;
    };
    const Aim aims[] = {
        {"the tasks that pass are those the criteria name", passed == expected},
        {"under 50 ns per task per criterion", perCriterion < kAimNanosPerCriterion},
    };
    int missed = 0;
    for (const Aim& aim : aims) {
        std::printf("%-8s %s\n", aim.met ? "met" : "MISSED", aim.what);
        missed += aim.met ? 0 : 1;
    }
    if (missed)
        std::printf("%d of %zu aims missed\n", missed, sizeof aims / sizeof aims[0]);
    std::fflush(stdout);

    for (Task* task : tasks) {
        TaskAssignment* each = task->ownAssignment.nextAssignment;
        task->ownAssignment.nextAssignment = nullptr;
        while (each) {
            TaskAssignment* next = each->nextAssignment;
            delete static_cast<Assignment*>(each);
            each = next;
        }
    }
    OpenProjects()->UnlinkWithoutUndo(project);
    for (Task* task : tasks)
        delete task;
    delete project;
    table.DestroyAll();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return missed ? 1 : 0;
}
