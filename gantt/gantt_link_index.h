// Where every task of the open projects stands in the chart's order, and which links span
// which stretch of it: the chart's link pass asks for the tasks of the shown rows and for the
// links that cross them from above to below, and so costs what the shown rows cost whatever
// the project's size.
//
// The index holds positions only. Tasks and links are read live when drawn, so an index
// that has not yet seen an edit can miss a link but never reads one that is gone. It is made
// again when the rows were recounted, when a project's links, tasks or network changed, or
// when the order or the list of projects is another.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class Project;
class ProjectList;
class Task;

class GanttLinkIndex {
public:
    // Makes the index again unless it was made for this list, order and row count serial.
    void Refresh(ProjectList& list, int16_t order, uint32_t rowsSerial);
    // Drops what the index holds, so that the next Refresh makes it again.
    void Forget();

    // The number of positions: every task of the list's projects, each project's in order.
    int32_t Size() const { return int32_t(tasks_.size()); }
    // A task's position, Size() for a task the order walk does not reach.
    int32_t PositionOf(const Task* task) const;
    Task* TaskAt(int32_t position) const { return tasks_[std::size_t(position)]; }
    // The place of the position's project in the list.
    int32_t ProjectOrdinalAt(int32_t position) const { return projectOrdinals_[std::size_t(position)]; }
    int32_t ProjectOrdinalOf(const Project* project) const;
    // Whether the live order from position first on still holds the indexed tasks for count
    // positions (an edit the index missed shows there).
    bool HoldsLiveOrder(int32_t first, int32_t count) const;

    // The successors' positions of the links whose two ends lie on either side of position
    // (one end before it, the other at it or after), each once, in order. An end the order
    // walk does not reach stands at Size().
    std::vector<int32_t> SuccessorsAcross(int32_t position) const;

private:
    struct ProjectStamp {
        const Project* project = nullptr;
        uint32_t networkSerial = 0;
        uint32_t linkSerial = 0;
        int32_t taskCount = 0;
    };
    bool IsCurrent(ProjectList& list, int16_t order, uint32_t rowsSerial) const;
    void Build(ProjectList& list, int16_t order);
    void BuildSpans();

    bool made_ = false;
    int16_t order_ = 0;
    uint32_t rowsSerial_ = 0;
    std::vector<ProjectStamp> stamps_;
    std::vector<Task*> tasks_;
    std::vector<int32_t> projectOrdinals_;
    std::unordered_map<const Task*, int32_t> positions_;
    // The spans of the links, as a tree of position ranges laid out flat: node i's successor
    // positions are spanSuccessors_[spanStart_[i] .. spanStart_[i + 1]).
    int32_t leaves_ = 0;
    std::vector<int32_t> spanStart_;
    std::vector<int32_t> spanSuccessors_;
};
