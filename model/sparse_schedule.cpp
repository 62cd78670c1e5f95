#include "model/sparse_schedule.h"

#include "model/task.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Each task's successors from the network's links: for each link, its place among the links
// and its successor's node, listed under the predecessor.
void MakeSuccessors(ScheduleNetwork& network, std::vector<int32_t>& firstSuccessor,
                    std::vector<SparseSchedule::Successor>& successors)
{
    const int32_t count = network.TaskCount();
    const ScheduleLink* const links = network.LinksBegin(0);
    const std::size_t linkCount = std::size_t(network.LinksEnd(count - 1) - links);
    firstSuccessor.assign(std::size_t(count) + 1, 0);
    for (std::size_t k = 0; k < linkCount; ++k)
        ++firstSuccessor[std::size_t(links[k].predecessor) + 1];
    for (std::size_t i = 0; i < std::size_t(count); ++i)
        firstSuccessor[i + 1] += firstSuccessor[i];
    successors.assign(linkCount, SparseSchedule::Successor{});
    std::vector<int32_t> next(firstSuccessor.begin(), firstSuccessor.end() - 1);
    for (int32_t j = 0; j < count; ++j)
        for (const ScheduleLink* link = network.LinksBegin(j); link != network.LinksEnd(j); ++link)
            successors[std::size_t(next[std::size_t(link->predecessor)]++)] = {int32_t(link - network.LinksBegin(j)),
                                                                               j};
}

// A task's share of the latest bound as its node holds it (a hole's changes none).
DateTime BoundOf(const ScheduleNode& node)
{
    return node.Hole() ? ExtremeTree<true>::Neutral() : std::max(node.required, node.earlyFinish);
}

// Each tree's values at the nodes' new places: a node kept takes its old value, a placed one
// the value its node gives (valueOf), a hole one that changes no extreme. When no node after
// the span moved, only the span's values are set.
template <class Tree, class ValueOf>
void FollowPlaces(Tree& tree, const FollowedPlaces& places, const ScheduleNetwork& network, ValueOf valueOf)
{
    if (places.samePlaces && places.shift == 0)
        return;
    const auto valueAt = [&](int32_t i) { return network.NodeAt(i).Hole() ? Tree::Neutral() : valueOf(i); };
    if (places.shift != 0) {
        tree.MoveValues(std::size_t(places.from), std::size_t(places.stop), places.spanOld, valueAt);
        return;
    }
    // (Only where another node took the place; all read before any is set.)
    std::vector<std::pair<int32_t, DateTime>> moved;
    for (std::size_t n = 0; n < places.spanOld.size(); ++n) {
        const int32_t place = places.from + int32_t(n);
        const int32_t old = places.spanOld[n];
        if (old != place)
            moved.emplace_back(place, old >= 0 ? tree.Value(old) : valueAt(place));
    }
    for (const auto& [place, value] : moved)
        tree.Set(place, value);
}

// The successors after edits that moved no node after the span. Only the lists that name a
// span node that changed (its links packed again, or not the node that stood at its place)
// change, and those of the span's places that another node (or a hole) took: each keeps its
// entries of the nodes that stayed and takes those of the changed nodes' links. The lists
// between them move by what the lists before them grew. (An entry names its link by its
// place among its successor's links, which no edit of other nodes moves.)
void FollowSpan(const ScheduleNetwork& network, const FollowedPlaces& places, std::vector<int32_t>& firstSuccessor,
                std::vector<SparseSchedule::Successor>& successors)
{
    using Successor = SparseSchedule::Successor;
    struct Added {
        int32_t predecessor;
        Successor successor;
    };
    const int32_t from = places.from;
    const int32_t stop = places.stop;
    const std::vector<int32_t> oldOfSpan = places.OldOfSpan();
    const auto changedAt = [&](int32_t place) {
        return oldOfSpan[std::size_t(place - from)] != place || network.NodeAt(place).edited;
    };
    // (An old node of the span whose entries go: it went, moved or was packed again.)
    const auto gone = [&](int32_t old) {
        const int32_t place = places.spanNew[std::size_t(old - from)];
        return place != old || network.NodeAt(place).edited;
    };
    std::vector<Added> added;
    std::vector<int32_t> changed = places.lostSuccessors;
    for (int32_t j = from; j < stop; ++j) {
        if (!changedAt(j))
            continue;
        if (oldOfSpan[std::size_t(j - from)] != j)
            changed.push_back(j);
        const ScheduleLink* const first = network.LinksBegin(j);
        for (const ScheduleLink* link = first; link != network.LinksEnd(j); ++link) {
            added.push_back({link->predecessor, {int32_t(link - first), j}});
            changed.push_back(link->predecessor);
        }
    }
    std::stable_sort(added.begin(), added.end(),
                     [](const Added& a, const Added& b) { return a.predecessor < b.predecessor; });
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (changed.empty())
        return;

    // The changed lists, made apart (each in its successors' order), and by how much each
    // list after one of them moves.
    std::vector<Successor> lists;
    std::vector<std::size_t> listEnds;
    std::vector<std::ptrdiff_t> moves;
    std::ptrdiff_t move = 0;
    std::size_t next = 0;  // the first added link not yet listed
    const auto before = [](const Successor& a, const Successor& b) {
        return a.node < b.node || (a.node == b.node && a.rank < b.rank);
    };
    for (const int32_t p : changed) {
        // (The list at p as it stood, and the list of the node now at p: the same, unless
        // another node took p's place.)
        const std::ptrdiff_t oldSize = firstSuccessor[std::size_t(p) + 1] - firstSuccessor[std::size_t(p)];
        const int32_t source = p < from || p >= stop ? p : oldOfSpan[std::size_t(p - from)];
        const Successor* at = successors.data() + (source >= 0 ? firstSuccessor[std::size_t(source)] : 0);
        const Successor* const end = source >= 0 ? successors.data() + firstSuccessor[std::size_t(source) + 1] : at;
        const std::size_t start = lists.size();
        for (;;) {
            while (at != end && at->node >= from && at->node < stop && gone(at->node))
                ++at;
            const bool addedLeft = next < added.size() && added[next].predecessor == p;
            if (at == end && !addedLeft)
                break;
            if (at != end && (!addedLeft || before(*at, added[next].successor)))
                lists.push_back(*at++);
            else
                lists.push_back(added[next++].successor);
        }
        listEnds.push_back(lists.size());
        move += std::ptrdiff_t(lists.size() - start) - oldSize;
        moves.push_back(move);
    }

    // The stretches between the changed lists, those moving back first (in order), then those
    // moving on (from the last): none lands on a stretch not yet moved.
    const std::size_t oldSize = successors.size();
    const std::size_t newSize = std::size_t(std::ptrdiff_t(oldSize) + move);
    if (newSize > oldSize)
        successors.resize(newSize);
    const std::size_t count = changed.size();
    const auto stretchFrom = [&](std::size_t k) { return std::size_t(firstSuccessor[std::size_t(changed[k]) + 1]); };
    const auto stretchTo = [&](std::size_t k) {
        return k + 1 < count ? std::size_t(firstSuccessor[std::size_t(changed[k + 1])]) : oldSize;
    };
    const auto moveStretch = [&](std::size_t k) {
        Successor* const base = successors.data();
        std::memmove(base + std::ptrdiff_t(stretchFrom(k)) + moves[k], base + stretchFrom(k),
                     (stretchTo(k) - stretchFrom(k)) * sizeof(Successor));
    };
    for (std::size_t k = 0; k < count; ++k)
        if (moves[k] < 0)
            moveStretch(k);
    for (std::size_t k = count; k-- > 0;)
        if (moves[k] > 0)
            moveStretch(k);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t first = k == 0 ? 0 : listEnds[k - 1];
        const std::ptrdiff_t at = std::ptrdiff_t(firstSuccessor[std::size_t(changed[k])]) + (k == 0 ? 0 : moves[k - 1]);
        std::copy(lists.begin() + std::ptrdiff_t(first), lists.begin() + std::ptrdiff_t(listEnds[k]),
                  successors.begin() + at);
    }
    if (newSize < oldSize)
        successors.resize(newSize);
    // Where each list after a changed one begins now.
    for (std::size_t k = 0; k < count; ++k) {
        if (moves[k] == 0)
            continue;
        const std::size_t last = k + 1 < count ? std::size_t(changed[k + 1]) : firstSuccessor.size() - 1;
        for (std::size_t p = std::size_t(changed[k]) + 1; p <= last; ++p)
            firstSuccessor[p] = int32_t(firstSuccessor[p] + moves[k]);
    }
}

}  // namespace

void SparseSchedule::Make(ScheduleNetwork& network)
{
    const int32_t count = network.TaskCount();
    MakeSuccessors(network, firstSuccessor, successors);

    const std::size_t size = std::size_t(count);
    std::vector<DateTime> bounds(size), finishes(size), lateStarts(size), lateFinishes(size);
    for (int32_t i = 0; i < count; ++i) {
        ScheduleNode& node = network.NodeAt(i);
        // (Written only where set: most nodes' lines then stay clean.)
        if (node.visited)
            node.visited = false;
        if (node.Hole()) {
            bounds[std::size_t(i)] = finishes[std::size_t(i)] = lateFinishes[std::size_t(i)] =
                ExtremeTree<true>::Neutral();
            lateStarts[std::size_t(i)] = ExtremeTree<false>::Neutral();
            continue;
        }
        bounds[std::size_t(i)] = BoundOf(node);
        // The finish the task's backward step added to the project's: its early finish, but
        // for an ALAP task or a hammock, whose backward step moves it (read from the record).
        finishes[std::size_t(i)] = (node.kind & (TaskOption::Alap | TaskOption::Hammock)) != 0
                                       ? node.facts.task->schedFinish
                                       : node.earlyFinish;
        lateStarts[std::size_t(i)] = node.lateStartBound;
        lateFinishes[std::size_t(i)] = node.finalLateFinish;
    }
    bound.Assign(bounds);
    finish.Assign(finishes);
    lateStart.Assign(lateStarts);
    lateFinish.Assign(lateFinishes);
    pending.assign(std::size_t(count), 0);
    queued.assign(std::size_t(count), 0);
    visited.clear();
    appended.clear();
    lostSuccessors.clear();
    MakeIndex(network);
    alwaysVisited.clear();
    alwaysWaited = 0;
    alwaysListed = false;
    made = true;
}

void SparseSchedule::FollowNetwork(ScheduleNetwork& network, const FollowedPlaces& places)
{
    const int32_t count = network.TaskCount();
    if (places.shift == 0)
        FollowSpan(network, places, firstSuccessor, successors);
    else
        MakeSuccessors(network, firstSuccessor, successors);
    const auto nodeAt = [&](int32_t i) -> const ScheduleNode& { return network.NodeAt(i); };
    FollowPlaces(bound, places, network, [&](int32_t i) { return BoundOf(nodeAt(i)); });
    // (A placed task's backward step writes its other shares in the next run.)
    FollowPlaces(finish, places, network, [&](int32_t i) { return nodeAt(i).earlyFinish; });
    FollowPlaces(lateStart, places, network, [&](int32_t i) { return nodeAt(i).lateStartBound; });
    FollowPlaces(lateFinish, places, network, [&](int32_t i) { return nodeAt(i).finalLateFinish; });
    // (Both hold no marks between runs.)
    pending.resize(std::size_t(count), 0);
    queued.resize(std::size_t(count), 0);
    // The tasks the last run visited and those taken in since stood at the old places.
    visited.clear();
    lastRunSparse = false;
    std::vector<int32_t> touched;
    for (const int32_t i : appended)
        if (const int32_t place = places.NewPlace(i); place >= 0)
            touched.push_back(place);
    for (std::size_t n = 0; n < places.spanOld.size(); ++n)
        if (network.NodeAt(places.from + int32_t(n)).edited)
            touched.push_back(places.from + int32_t(n));
    appended = std::move(touched);
    for (int32_t& i : lostSuccessors)
        i = places.NewPlace(i);
    std::erase(lostSuccessors, -1);
    lostSuccessors.insert(lostSuccessors.end(), places.lostSuccessors.begin(), places.lostSuccessors.end());
    // The index: after the span every node moved by the shift (made again), else the nodes
    // of the span that took new places.
    if (places.shift != 0) {
        MakeIndex(network);
    } else if (!places.samePlaces) {
        for (std::size_t n = 0; n < places.spanOld.size(); ++n) {
            const int32_t place = places.from + int32_t(n);
            if (const ScheduleNode& node = network.NodeAt(place); !node.Hole() && places.spanOld[n] != place)
                taskNodes.Set(node.facts.task, place);
        }
    }
    if (alwaysListed) {
        // (The kept ones at their new places, the placed ones from their nodes.)
        std::vector<int32_t> always;
        for (const int32_t i : alwaysVisited)
            if (const int32_t place = places.NewPlace(i); place >= 0 && network.NodeAt(place).VisitsAlways())
                always.push_back(place);
        for (std::size_t n = 0; n < places.spanOld.size(); ++n)
            if (places.spanOld[n] < 0 && network.NodeAt(places.from + int32_t(n)).VisitsAlways())
                always.push_back(places.from + int32_t(n));
        std::sort(always.begin(), always.end());
        always.erase(std::unique(always.begin(), always.end()), always.end());
        alwaysVisited = std::move(always);
        alwaysWaited = 0;
        alwaysAlapOnly = true;
        for (const int32_t i : alwaysVisited)
            alwaysAlapOnly = alwaysAlapOnly && !network.NodeAt(i).ReadsOtherRecords();
    }
}

bool SparseSchedule::Describes(ScheduleNetwork& network) const
{
    std::vector<int32_t> freshFirst;
    std::vector<Successor> fresh;
    MakeSuccessors(network, freshFirst, fresh);
    const int32_t count = network.TaskCount();
    if (firstSuccessor.size() != freshFirst.size())
        return false;
    const auto order = [](const Successor& a, const Successor& b) {
        return a.node < b.node || (a.node == b.node && a.rank < b.rank);
    };
    for (int32_t i = 0; i < count; ++i) {
        std::vector<Successor> kept(SuccessorsBegin(i), SuccessorsEnd(i));
        std::vector<Successor> made(fresh.begin() + freshFirst[std::size_t(i)],
                                    fresh.begin() + freshFirst[std::size_t(i) + 1]);
        std::sort(kept.begin(), kept.end(), order);
        if (kept.size() != made.size() ||
            !std::equal(kept.begin(), kept.end(), made.begin(),
                        [](const Successor& a, const Successor& b) { return a.node == b.node && a.rank == b.rank; }))
            return false;
        if (!network.NodeAt(i).Hole() && IndexOf(network, network.NodeAt(i).facts.task) != i)
            return false;
    }
    return true;
}

void SparseSchedule::MakeIndex(const ScheduleNetwork& network)
{
    taskNodes.Clear();
    const int32_t count = network.TaskCount();
    taskNodes.Reserve(std::size_t(count));
    constexpr int32_t kAhead = 16;
    for (int32_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            if (const ScheduleNode& ahead = network.NodeAt(i + kAhead); !ahead.Hole())
                taskNodes.Prefetch(ahead.facts.task);
        if (const ScheduleNode& node = network.NodeAt(i); !node.Hole())
            taskNodes.Set(node.facts.task, i);
    }
}

const std::vector<int32_t>& SparseSchedule::AlwaysVisited(ScheduleNetwork& network)
{
    if (!alwaysListed) {
        alwaysVisited.clear();
        alwaysWaited = 0;
        alwaysAlapOnly = true;
        for (int32_t i = 0; i < network.TaskCount(); ++i) {
            const ScheduleNode& node = network.NodeAt(i);
            if (node.VisitsAlways()) {
                alwaysVisited.push_back(i);
                alwaysAlapOnly = alwaysAlapOnly && !node.ReadsOtherRecords();
            }
        }
        alwaysListed = true;
    }
    return alwaysVisited;
}

void SparseSchedule::NoteAlwaysVisited(ScheduleNetwork& network)
{
    // (Only a visited task's kind can have changed: the list is made again when one did.)
    for (const int32_t i : visited) {
        // A node that joined and one that left both count as a change; just the flag is dropped,
        // and the next AlwaysVisited call rebuilds the list.
        const bool listed = std::binary_search(alwaysVisited.begin(), alwaysVisited.end(), i);
        if (listed != network.NodeAt(i).VisitsAlways()) {
            alwaysListed = false;
            return;
        }
    }
}

void SparseSchedule::DropOwedForward()
{
    // (The network may have followed edits since: the indexes no longer hold. Make sets the
    // marks again.)
    waiting.clear();
    visited.clear();
    appended.clear();
    alwaysWaited = 0;
    forwardOwed = marksOwed = false;
    made = false;
}

void SparseSchedule::NoteAppended(ScheduleNetwork& network, int32_t index)
{
    const ScheduleNode& node = network.NodeAt(index);
    firstSuccessor.push_back(firstSuccessor.back());
    // (The task's shares are written again by its steps in the next run.)
    bound.Append(std::max(node.required, node.earlyFinish));
    finish.Append(node.earlyFinish);
    lateStart.Append(node.lateStartBound);
    lateFinish.Append(node.finalLateFinish);
    pending.push_back(0);
    queued.push_back(0);
    taskNodes.Set(node.facts.task, index);
    if (alwaysListed && node.VisitsAlways()) {
        alwaysVisited.push_back(index);
        alwaysAlapOnly = alwaysAlapOnly && !node.ReadsOtherRecords();
    }
    appended.push_back(index);
}
