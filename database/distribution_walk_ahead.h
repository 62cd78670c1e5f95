// DistributionWalkAhead: the distribution stretches of every assignment of a plan, walked on a
// thread of their own while the export writes the tables that come before the distribution
// table. Nothing changes while the files are written, and the walk only reads the plan (the
// assignments and their distributions, the tasks' dates, calendars and resources' rates), so
// it finds the stretches the export's own walk would find; the distribution table then only
// packs and writes them. Where the walk could not be made (no thread, no memory), the export
// walks each assignment itself, as it would without it.
#pragma once

#include "database/distribution_row_adapter.h"
#include "model/task_assignment.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

class Task;

class DistributionWalkAhead {
public:
    // Starts the walk of the tasks from first on (in outline order, as the export writes them:
    // each task's own work first, then its assignments in their order), each distribution kind
    // of kinds in turn.
    DistributionWalkAhead(Task* first, std::span<const int16_t> kinds);
    // Stops the walk where it stands.
    ~DistributionWalkAhead();
    DistributionWalkAhead(const DistributionWalkAhead&) = delete;
    DistributionWalkAhead& operator=(const DistributionWalkAhead&) = delete;

    // The stretches of the task's assignment (null: its own work), in the order of the kinds,
    // when the export asks for the assignments in the walk's order; else none, and the caller
    // walks the assignment itself. The first call waits for the walk to end.
    [[nodiscard]] std::optional<std::span<const WalkedStretch>> StretchesOf(const Task& task,
                                                                            const TaskAssignment* assignment);
    // Whether the walk went through every task (false until the first StretchesOf).
    bool Complete() const { return complete_; }

private:
    void Walk(Task* first, std::stop_token stop);

    struct WalkedAssignment {
        const Task* task = nullptr;
        const TaskAssignment* assignment = nullptr;
        std::size_t end = 0;  // where its stretches end in stretches_
    };
    std::vector<int16_t> kinds_;
    // Written by the walk alone until it is joined.
    std::vector<WalkedAssignment> walked_;
    std::vector<WalkedStretch> stretches_;
    bool complete_ = false;
    // Read by the export after the join.
    std::size_t next_ = 0;
    bool joined_ = false;
    std::jthread thread_;  // last: started when everything it touches is made
};
