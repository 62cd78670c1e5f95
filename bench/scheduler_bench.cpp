// The critical-path scheduler on a generated project of 100,000 tasks and 200,000 links (all
// three link types, lags and leads) on one calendar with 100 exception days: the first
// schedule (which reads the network from the tasks and links), a full recalculation on the
// network kept from it, a reschedule after one duration edit, and as reference a plain critical-path pass over the
// same network in whole days without calendars. Prints the sizes, the times, their ratios and
// the peak memory per task, then each aim as met or missed; the program fails (exit status 1)
// when any aim is missed.
#include "calendar/calendar.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "model/kept_schedule.h"
#include "model/link.h"
#include "model/project.h"
#include "model/schedule_seams.h"
#include "model/scheduler.h"
#include "model/task.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t kTasks = 100000;
constexpr int32_t kLinks = 200000;
constexpr int32_t kDay = 480;
constexpr int32_t kLayer = 1000;  // 100 layers of tasks: the project spans about three years

struct PlainLink {
    int32_t predecessor;
    int16_t type;
    int32_t lagDays;
};

// The network in whole days: each task's predecessor links, in task order.
struct PlainNetwork {
    std::vector<int32_t> days;
    std::vector<int32_t> firstLink;  // kTasks + 1 offsets into links
    std::vector<PlainLink> links;
};

PlainNetwork Generate()
{
    std::mt19937 random(143);
    PlainNetwork net;
    net.days.resize(kTasks);
    for (int32_t& d : net.days)
        d = std::uniform_int_distribution<int32_t>(1, 10)(random);
    std::vector<std::vector<PlainLink>> perTask(kTasks);
    int32_t made = 0;
    while (made < kLinks) {
        // Tasks stand in layers; a link comes from one of the two layers before.
        const int32_t s = std::uniform_int_distribution<int32_t>(kLayer, kTasks - 1)(random);
        const int32_t layer =
            std::max<int32_t>(0, s / kLayer - 1 - std::uniform_int_distribution<int32_t>(0, 3)(random) / 3);
        const int32_t p = layer * kLayer + std::uniform_int_distribution<int32_t>(0, kLayer - 1)(random);
        auto& list = perTask[size_t(s)];
        if (std::any_of(list.begin(), list.end(), [&](const PlainLink& l) { return l.predecessor == p; }))
            continue;
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        const int16_t type = kind < 70 ? 0 : kind < 85 ? 1 : 2;
        const int lagKind = std::uniform_int_distribution<int>(0, 99)(random);
        const int32_t lag = lagKind < 60   ? 0
                            : lagKind < 85 ? std::uniform_int_distribution<int32_t>(1, 5)(random)
                                           : -std::uniform_int_distribution<int32_t>(1, 2)(random);
        list.push_back({p, type, lag});
        ++made;
    }
    net.firstLink.push_back(0);
    for (const auto& list : perTask) {
        net.links.insert(net.links.end(), list.begin(), list.end());
        net.firstLink.push_back(int32_t(net.links.size()));
    }
    return net;
}

// Plain CPM in days: early dates forward, late dates backward; tasks without successors end
// by the project's end.
int64_t PlainPass(const PlainNetwork& net, std::vector<int32_t>& es, std::vector<int32_t>& lf)
{
    es.assign(kTasks, 0);
    lf.assign(kTasks, 0);
    std::vector<int32_t> ef(kTasks), ls(kTasks);
    int32_t end = 0;
    for (int32_t t = 0; t < kTasks; ++t) {
        int32_t start = 0;
        for (int32_t k = net.firstLink[size_t(t)]; k < net.firstLink[size_t(t) + 1]; ++k) {
            const PlainLink& l = net.links[size_t(k)];
            const int32_t p = l.predecessor;
            const int32_t date = l.type == 0   ? ef[size_t(p)] + l.lagDays
                                 : l.type == 1 ? es[size_t(p)] + l.lagDays
                                               : ef[size_t(p)] + l.lagDays - net.days[size_t(t)];
            start = std::max(start, date);
        }
        es[size_t(t)] = start;
        ef[size_t(t)] = start + net.days[size_t(t)];
        end = std::max(end, ef[size_t(t)]);
    }
    std::fill(lf.begin(), lf.end(), INT32_MAX);
    int64_t critical = 0;
    for (int32_t t = kTasks - 1; t >= 0; --t) {
        if (lf[size_t(t)] == INT32_MAX)
            lf[size_t(t)] = end;
        ls[size_t(t)] = lf[size_t(t)] - net.days[size_t(t)];
        critical += lf[size_t(t)] == ef[size_t(t)];
        for (int32_t k = net.firstLink[size_t(t)]; k < net.firstLink[size_t(t) + 1]; ++k) {
            const PlainLink& l = net.links[size_t(k)];
            const size_t p = size_t(l.predecessor);
            const int32_t date = l.type == 0   ? ls[size_t(t)] - l.lagDays
                                 : l.type == 1 ? ls[size_t(t)] - l.lagDays + net.days[p]
                                               : lf[size_t(t)] - l.lagDays;
            lf[p] = std::min(lf[p], date);
        }
    }
    return critical;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template <class F>
double BestMilliseconds(int runs, F&& f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main()
{
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    InitMemoryReserve();
    int32_t levels = 0;
    uint8_t unlimited = 0;
    UndoManager undo(levels, unlimited);
    undo.Suspend();

    Calendar calendar("Bench");
    {
        std::mt19937 random(100);
        const int32_t first = DateToDayNumber(YearToYearIndex(2026), 1, 1);
        while (calendar.ExceptionDays().size() < 100) {
            const int32_t day = first + std::uniform_int_distribution<int32_t>(0, 2 * 365)(random);
            calendar.SetException(day, WeekdayOf(day) == 6 ? WorkDayPair::Standard() : WorkDayPair::NoWork());
        }
    }
    DefaultCalendarCell() = &calendar;

    const PlainNetwork net = Generate();
    std::vector<int32_t> es, lf;
    const long before = PeakKiB();

    auto project = std::make_unique<Project>();
    project->calendar = &calendar;
    project->startDate = MakeDateTime(2026, 1, 5, 8, 0);
    // The whole project's end bounds every chain, as in the plain pass.
    SetScheduleSwitch(*project, Project::kCpmTerminator, true);
    std::vector<Task*> tasks(kTasks);
    for (int32_t t = 0; t < kTasks; ++t) {
        // Built outside the project and then appended, so that no unique Task ID is searched.
        Task* task = new Task(nullptr);
        project->AppendTask(task);
        task->ownAssignment.SetTotalMinutes(net.days[size_t(t)] * kDay);
        tasks[size_t(t)] = task;
        for (int32_t k = net.firstLink[size_t(t)]; k < net.firstLink[size_t(t) + 1]; ++k) {
            const PlainLink& l = net.links[size_t(k)];
            auto* link = new Link();
            link->predecessor = tasks[size_t(l.predecessor)];
            link->type = l.type;
            link->lag = l.lagDays * kDay;
            InsertLink(*task, link);
        }
    }

    int64_t plainCritical = 0;
    const double plain = BestMilliseconds(5, [&] { plainCritical = PlainPass(net, es, lf); });
    // The first schedule of a project reads its tasks and links into the packed network the
    // scheduler keeps; a full recalculation recomputes every task on the kept network, as
    // the plain pass works on its arrays.
    const double first = BestMilliseconds(3, [&] {
        project->keptSchedule.reset();
        project->scheduleFlags |= Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
        ScheduleProject(*project);
    });
    const double full = BestMilliseconds(5, [&] {
        project->scheduleFlags |= Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
        ScheduleProject(*project);
    });
    const long after = PeakKiB();

    int64_t critical = 0;
    for (Task* task : tasks)
        critical += task->Is(TaskOption::Critical);
    // In whole working days from the project's start, the two must agree on every task.
    int32_t agreeing = 0;
    PlainPass(net, es, lf);
    for (int32_t t = 0; t < kTasks; ++t) {
        const Task& task = *tasks[size_t(t)];
        agreeing +=
            calendar.WorkingMinutesBetween(project->startDate, task.remainingStart, false) == es[size_t(t)] * kDay &&
            calendar.WorkingMinutesBetween(project->startDate, task.lateFinish, false) == lf[size_t(t)] * kDay;
    }

    // One duration edit, and the reschedule it asks for: in the middle of the network, where
    // half of it follows, and near its end.
    auto rescheduleAfterEdit = [&](size_t index) {
        int32_t minutes = net.days[index] * kDay;
        return BestMilliseconds(3, [&] {
            minutes = minutes == net.days[index] * kDay ? minutes + kDay : net.days[index] * kDay;
            tasks[index]->ownAssignment.SetTotalMinutes(minutes);
            tasks[index]->MarkChanged();
            RecalcIfNeeded(*project);
        });
    };
    const double middle = rescheduleAfterEdit(size_t(kTasks / 2));
    const double nearEnd = rescheduleAfterEdit(size_t(kTasks - 50));

    const double perTask = double(after - before) * 1024.0 / kTasks;
    std::printf("tasks %d, links %d\n", kTasks, kLinks);
    std::printf("critical tasks  %lld (plain pass %lld)\n", static_cast<long long>(critical),
                static_cast<long long>(plainCritical));
    std::printf("early start and late finish as in the plain pass: %d of %d tasks\n", agreeing, kTasks);
    std::printf("plain pass      %10.2f ms\n", plain);
    std::printf("first schedule  %10.2f ms   %.2fx the plain pass (network read from the tasks and links)\n", first,
                first / plain);
    std::printf("full schedule   %10.2f ms   %.2fx the plain pass (every task recomputed)\n", full, full / plain);
    std::printf("reschedule      %10.2f ms   %.2fx the full schedule (edit in the middle)\n", middle, middle / full);
    std::printf("reschedule      %10.2f ms   %.2fx the full schedule (edit near the end)\n", nearEnd, nearEnd / full);
    std::printf("peak memory     %10.1f bytes per task with its links\n", perTask);

    // The aims; the program fails when one is missed.
    struct Aim {
        const char* what;
        bool met;
    };
    const Aim aims[] = {
        {"every task's dates agree with the plain pass", agreeing == kTasks && critical == plainCritical},
        {"full schedule within 4x the plain pass", full <= 4.0 * plain},
        {"reschedule after an edit in the middle at most half the full schedule", middle <= 0.5 * full},
        {"reschedule after an edit near the end at most half the full schedule", nearEnd <= 0.5 * full},
        {"under 1 KiB per task with its links", perTask < 1024.0},
    };
    int missed = 0;
    for (const Aim& aim : aims) {
        std::printf("%-8s %s\n", aim.met ? "met" : "MISSED", aim.what);
        missed += aim.met ? 0 : 1;
    }
    if (missed)
        std::printf("%d of %zu aims missed\n", missed, sizeof aims / sizeof aims[0]);

    for (Task* task : tasks)
        delete task;
    DefaultCalendarCell() = nullptr;
    ReleaseMemoryReserve();
    return missed ? 1 : 0;
}
