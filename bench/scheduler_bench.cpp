// The critical-path scheduler on generated projects of 10,000, 100,000 and 1,000,000 tasks with
// twice as many links (all three link types, lags and leads) on one calendar with 100
// exception days: the first schedule (which reads the network from the tasks and links), a
// full recalculation on the network kept from it, a reschedule after one duration edit, each
// kind of structural edit (a link added, removed or retyped; a task inserted, deleted or
// moved in the task-number list) with the reschedule after it, apart and together, and as
// reference a plain critical-path pass over the same network in whole days without
// calendars. A digest of every task's dates after the one-edit reschedules and another after
// the structural edits let two builds be compared for results. Each size runs
// in a child process of its own, so that its peak memory is its own. Prints the sizes, the
// times, their ratios and the peak memory per task, then each aim as met or missed; the
// program fails (exit status 1) when any aim is missed. With a task count as its argument it
// runs that size alone; with --full before the count it repeats only the full recalculation
// (for a profile of it alone) and prints its best time against the plain pass. Otherwise the
// plain pass and the full recalculation are timed in turn, the best of many runs each.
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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kDay = 480;
// Tasks stand in 100 layers whatever their count: the project spans about three years.
constexpr int32_t kLayers = 100;
// The size the run at work generates.
int32_t taskCount = 0;
int32_t linkCount = 0;
int32_t layerSize = 0;
// The full recalculations --full repeats; 0 for the whole bench.
int fullOnlyRuns = 0;

struct PlainLink {
    int32_t predecessor;
    int16_t type;
    int32_t lagDays;
};

// The network in whole days: each task's predecessor links, in task order.
struct PlainNetwork {
    std::vector<int32_t> days;
    std::vector<int32_t> firstLink;  // the task count + 1 offsets into links
    std::vector<PlainLink> links;
};

PlainNetwork Generate()
{
    std::mt19937 random(143);
    PlainNetwork net;
    net.days.resize(size_t(taskCount));
    for (int32_t& d : net.days)
        d = std::uniform_int_distribution<int32_t>(1, 10)(random);
    std::vector<std::vector<PlainLink>> perTask(static_cast<size_t>(taskCount));
    int32_t made = 0;
    while (made < linkCount) {
        // Tasks stand in layers; a link comes from one of the two layers before.
        const int32_t s = std::uniform_int_distribution<int32_t>(layerSize, taskCount - 1)(random);
        const int32_t layer =
            std::max<int32_t>(0, s / layerSize - 1 - std::uniform_int_distribution<int32_t>(0, 3)(random) / 3);
        const int32_t p = layer * layerSize + std::uniform_int_distribution<int32_t>(0, layerSize - 1)(random);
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
    es.assign(size_t(taskCount), 0);
    lf.assign(size_t(taskCount), 0);
    std::vector<int32_t> ef(static_cast<size_t>(taskCount)), ls(static_cast<size_t>(taskCount));
    int32_t end = 0;
    for (int32_t t = 0; t < taskCount; ++t) {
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
    for (int32_t t = taskCount - 1; t >= 0; --t) {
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

// FNV-1a over every task's dates and marks, in the order given.
uint64_t DigestOf(const std::vector<Task*>& tasks)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const Task* t : tasks) {
        if (!t)
            continue;
        for (const int32_t v : {t->linkStart, t->remainingStart, t->schedStart, t->schedFinish, t->lateStart,
                                t->lateFinish, t->freeStart, t->freeFinish, int32_t(t->options), int32_t(t->marks)})
            for (int i = 0; i < 4; ++i) {
                hash ^= uint32_t(v) >> (8 * i) & 0xFF;
                hash *= 0x100000001B3ull;
            }
    }
    return hash;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template <class F>
double Milliseconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

template <class F>
double BestMilliseconds(int runs, F&& f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, Milliseconds(f));
    return best;
}

// The best times of two measurements taken in turn, so that a burst of load from elsewhere
// falls on both and their ratio stays fair.
template <class F, class G>
std::pair<double, double> BestMillisecondsInTurn(int runs, F&& f, G&& g)
{
    std::pair<double, double> best{1e300, 1e300};
    for (int i = 0; i < runs; ++i) {
        best.first = std::min(best.first, Milliseconds(f));
        best.second = std::min(best.second, Milliseconds(g));
    }
    return best;
}

// How many times the plain pass, the full recalculation and a one-edit reschedule are timed:
// a small project's runs take a few milliseconds, and the best of a few would be mostly noise.
int TimedRuns() { return taskCount <= 10000 ? 100 : taskCount <= 100000 ? 20 : 5; }

int RunSize(int32_t tasksWanted)
{
    taskCount = tasksWanted;
    linkCount = 2 * taskCount;
    layerSize = tasksWanted / kLayers;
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
    std::vector<Task*> tasks(static_cast<size_t>(taskCount));
    for (int32_t t = 0; t < taskCount; ++t) {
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
    // The first schedule of a project reads its tasks and links into the packed network the
    // scheduler keeps; a full recalculation recomputes every task on the kept network, as
    // the plain pass works on its arrays.
    const double first = BestMilliseconds(3, [&] {
        project->keptSchedule.reset();
        project->scheduleFlags |= Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
        ScheduleProject(*project);
    });
    const auto plainPass = [&] { plainCritical = PlainPass(net, es, lf); };
    const auto fullRecalculation = [&] {
        project->scheduleFlags |= Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
        ScheduleProject(*project);
    };
    // (--full, for a profile, runs the plain pass a fixed number of times, so that two
    // profiles of different counts differ by full recalculations only.)
    const auto [plain, full] =
        fullOnlyRuns > 0 ? std::pair{BestMilliseconds(5, plainPass), BestMilliseconds(fullOnlyRuns, fullRecalculation)}
                         : BestMillisecondsInTurn(TimedRuns(), plainPass, fullRecalculation);
    if (fullOnlyRuns > 0) {
        std::printf("tasks %d: plain pass %.2f ms, full schedule %.2f ms (%.2fx), best of %d\n", taskCount, plain, full,
                    full / plain, fullOnlyRuns);
        for (Task* task : tasks)
            delete task;
        DefaultCalendarCell() = nullptr;
        ReleaseMemoryReserve();
        return 0;
    }
    const long after = PeakKiB();

    int64_t critical = 0;
    for (Task* task : tasks)
        critical += task->Is(TaskOption::Critical);
    // In whole working days from the project's start, the two must agree on every task.
    int32_t agreeing = 0;
    PlainPass(net, es, lf);
    for (int32_t t = 0; t < taskCount; ++t) {
        const Task& task = *tasks[size_t(t)];
        agreeing +=
            calendar.WorkingMinutesBetween(project->startDate, task.remainingStart, false) == es[size_t(t)] * kDay &&
            calendar.WorkingMinutesBetween(project->startDate, task.lateFinish, false) == lf[size_t(t)] * kDay;
    }

    // One duration edit, and the reschedule it asks for: in the middle of the network, where
    // half of it follows, and near its end.
    auto rescheduleAfterEdit = [&](size_t index) {
        int32_t minutes = net.days[index] * kDay;
        return BestMilliseconds(TimedRuns(), [&] {
            minutes = minutes == net.days[index] * kDay ? minutes + kDay : net.days[index] * kDay;
            tasks[index]->ownAssignment.SetTotalMinutes(minutes);
            tasks[index]->MarkChanged();
            RecalcIfNeeded(*project);
        });
    };
    const double middle = rescheduleAfterEdit(size_t(taskCount / 2));
    const double nearEnd = rescheduleAfterEdit(size_t(taskCount - 50));
    const uint64_t afterEdits = DigestOf(tasks);

    // The structural edits, each in the middle of the network, as the commands make them; the
    // edit and the reschedule after it are timed apart (the best of three each).
    struct Timed {
        double edit = 1e300;
        double reschedule = 1e300;
        double both = 1e300;  // the best run's edit and reschedule together
    };
    const auto timeEdit = [&](Timed& timed, auto&& edit) {
        const auto start = std::chrono::steady_clock::now();
        edit();
        const auto edited = std::chrono::steady_clock::now();
        RecalcIfNeeded(*project);
        const auto done = std::chrono::steady_clock::now();
        timed.edit = std::min(timed.edit, std::chrono::duration<double, std::milli>(edited - start).count());
        timed.reschedule = std::min(timed.reschedule, std::chrono::duration<double, std::milli>(done - edited).count());
        timed.both = std::min(timed.both, std::chrono::duration<double, std::milli>(done - start).count());
    };
    Timed added, removed, retyped, inserted, deleted, moved;
    std::vector<Task*> insertedTasks;
    const size_t mid = size_t(taskCount / 2);
    for (int r = 0; r < 3; ++r) {
        // A link from a task two layers back, which the task did not have.
        Task* successor = tasks[mid + size_t(r)];
        Task* predecessor = tasks[mid - 2 * size_t(layerSize) + size_t(7 * r + 3)];
        if (successor->LinkFrom(*predecessor))
            predecessor = tasks[mid - 2 * size_t(layerSize) + size_t(7 * r + 4)];
        timeEdit(added, [&] { (void)project->AddLink(predecessor, successor, FinishToStart); });
        timeEdit(retyped, [&] {
            Link* link = successor->LinkFrom(*predecessor);
            link->type = StartToStart;
            link->lag = kDay;
            link->MarkChanged();
        });
        timeEdit(removed, [&] { RemoveLink(*successor, successor->LinkFrom(*predecessor)); });
        // A task at the end of the number list, linked in the middle, and deleted again.
        Task* task = new Task(project.get());
        task->ownAssignment.SetTotalMinutes(2 * kDay);
        timeEdit(inserted, [&] { project->AppendTask(task, false); });
        insertedTasks.push_back(task);
        (void)project->AddLink(tasks[mid + size_t(r)], task, FinishToStart);
        RecalcIfNeeded(*project);
        // A task of the middle: its predecessor in the sheet order is known.
        const size_t gone = mid + 100 + 2 * size_t(r);
        timeEdit(deleted, [&] { project->RemoveTask(tasks[gone - 1], tasks[gone]); });
        tasks[gone] = nullptr;
        // A link from the next task of the same layer to the one before: the number list
        // moves the predecessor in front of its new successor.
        const size_t at = mid + 200 + 2 * size_t(r);
        timeEdit(moved, [&] { (void)project->AddLink(tasks[at + 1], tasks[at], FinishToStart); });
    }
    // The deleted tasks were freed by the deletion (nothing records undo here).
    tasks.erase(std::remove(tasks.begin(), tasks.end(), nullptr), tasks.end());
    tasks.insert(tasks.end(), insertedTasks.begin(), insertedTasks.end());

    const double perTask = double(after - before) * 1024.0 / taskCount;
    // The structural edits and the reschedules that follow them in place may add to the peak:
    // a network array that runs out of room moves to a larger one.
    const double perTaskAtEnd = double(PeakKiB() - before) * 1024.0 / taskCount;
    std::printf("tasks %d, links %d\n", taskCount, linkCount);
    std::printf("critical tasks  %lld (plain pass %lld)\n", static_cast<long long>(critical),
                static_cast<long long>(plainCritical));
    std::printf("early start and late finish as in the plain pass: %d of %d tasks\n", agreeing, taskCount);
    std::printf("plain pass      %10.2f ms\n", plain);
    std::printf("first schedule  %10.2f ms   %.2fx the plain pass (network read from the tasks and links)\n", first,
                first / plain);
    std::printf("full schedule   %10.2f ms   %.2fx the plain pass (every task recomputed)\n", full, full / plain);
    std::printf("reschedule      %10.2f ms   %.2fx the full schedule (edit in the middle)\n", middle, middle / full);
    std::printf("reschedule      %10.2f ms   %.2fx the full schedule (edit near the end)\n", nearEnd, nearEnd / full);
    const struct {
        const char* what;
        const Timed& timed;
    } edits[] = {{"link added", added},       {"link removed", removed}, {"link retyped", retyped},
                 {"task inserted", inserted}, {"task deleted", deleted}, {"task moved", moved}};
    double worstRatio = 0;
    double worstBothRatio = 0;
    for (const auto& e : edits) {
        const double ratio = e.timed.reschedule / middle;
        const double bothRatio = e.timed.both / middle;
        worstRatio = std::max(worstRatio, ratio);
        worstBothRatio = std::max(worstBothRatio, bothRatio);
        std::printf("%-15s %10.2f ms edit, %8.2f ms reschedule   %.2fx the one-edit reschedule; edit and reschedule "
                    "%.2f ms, %.2fx\n",
                    e.what, e.timed.edit, e.timed.reschedule, ratio, e.timed.both, bothRatio);
    }
    std::printf("peak memory     %10.1f bytes per task with its links (%.1f after the structural edits)\n", perTask,
                perTaskAtEnd);
    std::printf("digests         %016llx after the one-edit reschedules, %016llx after the structural edits\n",
                static_cast<unsigned long long>(afterEdits), static_cast<unsigned long long>(DigestOf(tasks)));

    // The aims; the program fails when one is missed.
    struct Aim {
        const char* what;
        bool met;
    };
    const Aim aims[] = {
        {"every task's dates agree with the plain pass", agreeing == taskCount && critical == plainCritical},
        {"full schedule within 4x the plain pass", full <= 4.0 * plain},
        {"reschedule after an edit in the middle at most 0.1 of the full schedule", middle <= 0.1 * full},
        {"reschedule after an edit near the end at most 0.1 of the full schedule", nearEnd <= 0.1 * full},
        {"reschedule after each structural edit at most twice the one-edit reschedule", worstRatio <= 2.0},
        {"edit and reschedule of each structural edit at most twice the one-edit reschedule", worstBothRatio <= 2.0},
        {"under 1.25 KiB per task with its links", perTask < 1280.0},
    };
    int missed = 0;
    for (const Aim& aim : aims) {
        std::printf("%-8s %s\n", aim.met ? "met" : "MISSED", aim.what);
        missed += aim.met ? 0 : 1;
    }
    if (missed)
        std::printf("%d of %zu aims missed\n", missed, sizeof aims / sizeof aims[0]);
    std::fflush(stdout);

    for (Task* task : tasks)
        delete task;
    DefaultCalendarCell() = nullptr;
    ReleaseMemoryReserve();
    return missed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string_view(argv[1]) == "--full") {
        fullOnlyRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
        return RunSize(int32_t(std::atol(argv[2])));
    }
    if (argc > 1)
        return RunSize(int32_t(std::atol(argv[1])));
    int failed = 0;
    for (const int32_t size : {10000, 100000, 1000000}) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
            _exit(RunSize(size));
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failed = 1;
        std::printf("\n");
    }
    return failed;
}
