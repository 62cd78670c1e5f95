/*
 * Numbers the tasks of all projects in one running order and finds which successors have a link
 * crossing a given position, without walking every link. Refresh compares stamps of the projects
 * and rebuilds only when something differs; it must run before the queries. Build fills the task
 * list and position map first, because BuildSpans turns links into position ranges through them.
 * The ranges sit in a segment tree flattened into two arrays, which SuccessorsAcross reads from
 * leaf to root.
 */
#include "gantt/gantt_link_index.h"

#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"

#include <algorithm>

void GanttLinkIndex::Refresh(ProjectList& list, int16_t order, uint32_t rowsSerial)
{
    if (IsCurrent(list, order, rowsSerial))
        return;
    Build(list, order);
    order_ = order;
    rowsSerial_ = rowsSerial;
    made_ = true;
}

// Only the flag is dropped: SuccessorsAcross returns nothing until the next Refresh, which then
// rebuilds.
void GanttLinkIndex::Forget() { made_ = false; }

bool GanttLinkIndex::IsCurrent(ProjectList& list, int16_t order, uint32_t rowsSerial) const
{
    if (!made_ || order != order_ || rowsSerial != rowsSerial_)
        return false;
    std::size_t i = 0;
    for (const Project* p = list.first; p; p = p->next, ++i) {
        if (i >= stamps_.size())
            return false;
        const ProjectStamp& stamp = stamps_[i];
        // The pointer is compared along with the serials, so a replaced or reordered project also
        // counts as a change.
        if (stamp.project != p || stamp.networkSerial != p->networkSerial || stamp.linkSerial != p->linkSerial ||
            stamp.taskCount != p->taskCount)
            return false;
    }
    // Fewer projects than stamps means that some were removed from the end of the list.
    return i == stamps_.size();
}

void GanttLinkIndex::Build(ProjectList& list, int16_t order)
{
    stamps_.clear();
    tasks_.clear();
    projectOrdinals_.clear();
    positions_.clear();
    int32_t ordinal = 0;
    for (Project* p = list.first; p; p = p->next, ++ordinal) {
        stamps_.push_back(ProjectStamp{p, p->networkSerial, p->linkSerial, p->taskCount});
        for (Task* t = p->FirstTaskInOrder(order); t; t = t->NextInOrder(order)) {
            tasks_.push_back(t);
            projectOrdinals_.push_back(ordinal);
        }
    }
    positions_.reserve(tasks_.size());
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        positions_.emplace(tasks_[i], int32_t(i));
    BuildSpans();
}

void GanttLinkIndex::BuildSpans()
{
    // Each link spans the positions after its earlier end up to its later one.
    struct Span {
        int32_t from;
        int32_t to;
        int32_t successor;
    };
    std::vector<Span> spans;
    const int32_t size = Size();
    for (int32_t s = 0; s < size; ++s)
        for (const Link* link = tasks_[std::size_t(s)]->FirstPredecessor(); link; link = link->NextLink()) {
            if (!link->predecessor || !link->predecessor->project)
                continue;
            // A predecessor that is not in the index gets position Size(), so its span runs to
            // just past the last task. With ends at 2 and 5 the span is 3 to 5, both included; a
            // link with both ends at one position crosses nothing.
            const int32_t p = PositionOf(link->predecessor);
            if (p != s)
                spans.push_back(Span{std::min(p, s) + 1, std::max(p, s), s});
        }
    // One leaf more than there are tasks, because position Size() is also valid in spans and
    // queries.
    leaves_ = 1;
    while (leaves_ < size + 1)
        leaves_ *= 2;
    // A range is kept in the few nodes that cover it exactly: counted first, then filled.
    auto forEachNode = [this](const Span& span, auto&& take) {
        // Walks the half-open range from both sides towards the root. With 8 leaves, span 3 to 5
        // starts as l = 11 and r = 14, takes node 11 for position 3, then node 6 for positions 4
        // and 5.
        for (int32_t l = span.from + leaves_, r = span.to + leaves_ + 1; l < r; l /= 2, r /= 2) {
            if (l & 1)
                take(l++);
            if (r & 1)
                take(--r);
        }
    };
    // Counts are stored one place further on, so after the running sum the successors of node n
    // lie from spanStart_[n] up to spanStart_[n + 1].
    spanStart_.assign(std::size_t(2 * leaves_ + 1), 0);
    for (const Span& span : spans)
        forEachNode(span, [this](int32_t node) { ++spanStart_[std::size_t(node) + 1]; });
    for (std::size_t i = 1; i < spanStart_.size(); ++i)
        spanStart_[i] += spanStart_[i - 1];
    spanSuccessors_.assign(std::size_t(spanStart_.back()), 0);
    std::vector<int32_t> filled(spanStart_.begin(), spanStart_.end() - 1);
    for (const Span& span : spans)
        forEachNode(span,
                    [&](int32_t node) { spanSuccessors_[std::size_t(filled[std::size_t(node)]++)] = span.successor; });
}

int32_t GanttLinkIndex::PositionOf(const Task* task) const
{
    const auto found = positions_.find(task);
    return found == positions_.end() ? Size() : found->second;
}

int32_t GanttLinkIndex::ProjectOrdinalOf(const Project* project) const
{
    for (std::size_t i = 0; i < stamps_.size(); ++i)
        if (stamps_[i].project == project)
            return int32_t(i);
    return -1;
}

bool GanttLinkIndex::HoldsLiveOrder(int32_t first, int32_t count) const
{
    // An empty range counts as matching; a range outside the index does not.
    if (first < 0 || count <= 0 || first + count > Size())
        return count <= 0;
    const Task* live = tasks_[std::size_t(first)];
    int32_t ordinal = ProjectOrdinalAt(first);
    for (int32_t k = 0; k < count; ++k) {
        if (live != tasks_[std::size_t(first + k)])
            return false;
        // If the live order ends early, live stays null and the next comparison fails, so null is
        // not followed.
        live = live->NextInOrder(order_);
        // Past a project's last task the order goes on with the next project's first.
        while (!live && ++ordinal < int32_t(stamps_.size()))
            live = stamps_[std::size_t(ordinal)].project->FirstTaskInOrder(order_);
    }
    return true;
}

std::vector<int32_t> GanttLinkIndex::SuccessorsAcross(int32_t position) const
{
    std::vector<int32_t> successors;
    if (!made_ || position < 0 || position > Size())
        return successors;
    // The leaf and its ancestors are exactly the nodes whose ranges contain the position, so this
    // takes one step per tree level.
    for (int32_t node = position + leaves_; node >= 1; node /= 2)
        successors.insert(successors.end(), spanSuccessors_.begin() + spanStart_[std::size_t(node)],
                          spanSuccessors_.begin() + spanStart_[std::size_t(node) + 1]);
    // A successor with several links across the position is collected once per link; sorting
    // brings the repeats together for unique and returns positions in ascending order.
    std::sort(successors.begin(), successors.end());
    successors.erase(std::unique(successors.begin(), successors.end()), successors.end());
    return successors;
}
