/*
 * Computes network positions in passes that build on one another. RearrangeNetwork records the old
 * positions, turns the depths from DepthTable into columns, goes through the columns in ascending
 * order choosing rows from a RowPool, and lastly shifts the result to the edges with Normalise.
 * Columns must be complete before rows, since the row formula uses the column counts and later
 * columns read their predecessors' rows. A column or row of -1 means no place.
 */
#include "network/network_layout.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/undo_manager.h"
#include "model/field_edit_undo.h"
#include "model/link.h"
#include "model/outline_node.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_fields.h"

namespace {

// Stands for no column yet. Column numbers stay below columnLimit, so they reach 32766 at most.
// Left in firstCrowded, it makes the test column <= firstCrowded true throughout.
constexpr int16_t kNoColumn = 32767;

int16_t ClampToShort(int32_t value) { return int16_t(std::clamp<int32_t>(value, -32767, 32767)); }

std::vector<Task*> TasksInNumberOrder(const Project& project)
{
    std::vector<Task*> tasks;
    for (NumberListNode* node = project.firstNumber; node; node = node->next)
        if (node->task)
            tasks.push_back(node->task);
    return tasks;
}

// Must run before a position is written, so that Undo gets the old ones, also for tasks that leave
// the diagram.
void RecordPositions(const std::vector<Task*>& tasks)
{
    for (Task* task : tasks) {
        RecordUndo<PutUndo>(task, task->FieldId(TaskField::NetworkColumn));
        RecordUndo<PutUndo>(task, task->FieldId(TaskField::NetworkRow));
    }
}

// The depth of every linked task: 0 without predecessors, else one more than the deepest of
// them. Worked out in precedence order whatever order the tasks are listed in.
class DepthTable {
public:
    // Uses its own stack, so a long chain does not deepen the call stack. A task stays on it until
    // its predecessors have depths. With A before B and C, and both before D, Of(D) settles A at
    // 0, B and C at 1, and D at 2. The links must form no loop through several tasks, since those
    // would never become ready.
    int32_t Of(Task& start)
    {
        if (auto known = depths_.find(&start); known != depths_.end())
            return known->second;
        std::vector<Task*> pending{&start};
        while (!pending.empty()) {
            Task* task = pending.back();
            int32_t depth = 0;
            bool ready = true;
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
                Task* predecessor = link->predecessor;
                if (!predecessor || predecessor == task)
                    continue;
                auto found = depths_.find(predecessor);
                if (found == depths_.end()) {
                    ready = false;
                    pending.push_back(predecessor);
                } else {
                    depth = std::max(depth, found->second + 1);
                }
            }
            // A depth from a pass that was not ready is dropped. A task pushed twice is worked out
            // again with the same result.
            if (ready) {
                depths_[task] = depth;
                pending.pop_back();
            }
        }
        return depths_[&start];
    }

private:
    std::unordered_map<const Task*, int32_t> depths_;
};

// The rows of one column as they are handed out.
class RowPool {
public:
    explicit RowPool(int16_t maxRow) : taken_(size_t(maxRow) + 1, false), maxRow_(maxRow) {}
    void Clear() { std::fill(taken_.begin(), taken_.end(), false); }
    // The free row nearest to want, the higher on a tie; -1 when none is free.
    int16_t Take(int32_t want)
    {
        if (want < 0 || want > maxRow_)
            return -1;
        int32_t row = -1;
        if (!taken_[size_t(want)]) {
            row = want;
        } else {
            // Looks one row further on both sides per round and gives up once both are past the
            // ends. With maxRow 9, want 4 and rows 4 and 5 taken, d = 1 finds 5 taken and gives 3.
            for (int32_t d = 1; row < 0; ++d) {
                if (want + d > maxRow_ && want - d < 0)
                    return -1;
                if (want + d <= maxRow_ && !taken_[size_t(want + d)])
                    row = want + d;
                else if (want - d >= 0 && !taken_[size_t(want - d)])
                    row = want - d;
            }
        }
        taken_[size_t(row)] = true;
        return int16_t(row);
    }

private:
    std::vector<bool> taken_;
    int16_t maxRow_;
};

bool TakesPartInLinks(const Task& task, const std::unordered_map<const Task*, bool>& predecessors)
{
    return task.FirstPredecessor() != nullptr || predecessors.count(&task) != 0;
}

// Moves the placed tasks as a block, gaps kept, until the smallest column is 0 and the largest row
// is maxRow. With maxRow 9, columns from 2 and rows up to 6 move by -2 and +3; values outside the
// limits, such as -1, stay.
void Normalise(const std::vector<Task*>& tasks, int16_t maxRow, int16_t columnLimit)
{
    int16_t smallestColumn = kNoColumn;
    int16_t largestRow = -1;
    for (const Task* task : tasks) {
        if (task->networkColumn >= 0 && task->networkColumn < columnLimit)
            smallestColumn = std::min(smallestColumn, task->networkColumn);
        if (task->networkRow >= 0 && task->networkRow <= maxRow)
            largestRow = std::max(largestRow, task->networkRow);
    }
    if (smallestColumn == kNoColumn || (smallestColumn == 0 && largestRow == maxRow))
        return;
    for (Task* task : tasks) {
        if (task->networkColumn >= 0 && task->networkColumn < columnLimit)
            task->networkColumn = int16_t(task->networkColumn - smallestColumn);
        if (task->networkRow >= 0 && task->networkRow <= maxRow && largestRow >= 0)
            task->networkRow = int16_t(task->networkRow + (maxRow - largestRow));
    }
}

}  // namespace

int32_t RearrangeNetwork(Project& project, int16_t maxRow, int16_t columnLimit)
{
    if (maxRow < 0 || columnLimit <= 0)
        return 0;
    const std::vector<Task*> tasks = TasksInNumberOrder(project);
    RecordPositions(tasks);

    std::unordered_map<const Task*, bool> predecessors;
    for (const Task* task : tasks)
        for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
            if (link->predecessor)
                predecessors[link->predecessor] = true;

    // Columns.
    std::vector<int16_t> columnCounts(size_t(columnLimit), 0);
    std::vector<Task*> placed;
    DepthTable depths;
    int32_t pastLastColumn = 0;
    for (Task* task : tasks) {
        const int32_t depth = TakesPartInLinks(*task, predecessors) ? depths.Of(*task) : -1;
        if (depth >= 0 && depth < columnLimit) {
            task->networkColumn = int16_t(depth);
            ++columnCounts[size_t(depth)];
            placed.push_back(task);
            continue;
        }
        // Such a task leaves the diagram like an unlinked one, but is counted for the caller.
        if (depth >= columnLimit)
            ++pastLastColumn;
        task->networkColumn = -1;
        task->networkRow = -1;
    }

    // The first column holding more than one task, the largest count, the spread height.
    int16_t firstCrowded = kNoColumn;
    int16_t most = 0;
    for (int16_t column = 0; column < columnLimit; ++column) {
        const int16_t count = columnCounts[size_t(column)];
        if (count > 1 && firstCrowded == kNoColumn)
            firstCrowded = column;
        most = std::max(most, count);
    }
    // Whole-number division: a fullest column of 6 gives 8, one of 2 gives 2.
    const int32_t spread = most + most / 3;

    // Rows, column by column, in task-number order within a column.
    std::stable_sort(placed.begin(), placed.end(), [](const Task* a, const Task* b) {
        return std::pair(a->networkColumn, a->taskNumber) < std::pair(b->networkColumn, b->taskNumber);
    });
    RowPool rows(maxRow);
    int16_t previousColumn = kNoColumn;
    int32_t position = 0;
    int32_t count = 1;
    for (Task* task : placed) {
        const int16_t column = task->networkColumn;
        if (column != previousColumn) {
            position = 1;
            rows.Clear();
            count = columnCounts[size_t(column)];
            previousColumn = column;
        } else {
            ++position;
        }
        int32_t want = 0;
        // Up to the first crowded column, tasks are spaced evenly from maxRow down. With maxRow 9,
        // spread 8 and count 4, the step is 2 and half a step 1, so positions 1 to 4 want rows 9,
        // 7, 5 and 3. A task alone in its column wants 10 - (8 - 4) = 6.
        if (column <= firstCrowded) {
            want = maxRow + 1 - (ClampToShort(position * spread / count) - (spread / count) / 2);
        } else {
            int32_t sum = 0;
            int32_t links = 0;
            // Later columns want the mean of the predecessors' rows: 7 and 4 give 5. A predecessor
            // has a smaller depth, so the sort has put it earlier and its row is already chosen.
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
                ++links;
                const int16_t row = link->predecessor ? link->predecessor->networkRow : -1;
                if (row >= 0 && row <= maxRow)
                    sum += row;
            }
            want = ClampToShort(sum / std::max<int32_t>(links, 1));
        }
        task->networkRow = rows.Take(want);
    }

    Normalise(tasks, maxRow, columnLimit);
    return pastLastColumn;
}
