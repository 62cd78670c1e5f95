// An open project for the tests of several projects at once: tasks named after the project and
// numbered as given, each with some work (by a resource when one is given), linked in a chain
// unless told otherwise, each in the next column of the network diagram's top row.
#pragma once

#include "files/layout_grid.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment_list_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace filestest {

inline std::vector<int16_t> NumbersUpTo(int count)
{
    std::vector<int16_t> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.push_back(int16_t(i));
    return numbers;
}

inline Project* OpenChainedProject(const std::string& name, const std::vector<int16_t>& numbers, DateTime start,
                                   int32_t minutes, bool linked = true, Resource* resource = nullptr)
{
    auto* p = new Project();
    p->projectName = name.c_str();
    p->startDate = start;
    OpenProjects()->Add(p);
    Task* previous = nullptr;
    int16_t column = 0;
    for (const int16_t number : numbers) {
        auto* task = new Task(p);
        p->AppendTask(task);
        task->taskName = (name + std::to_string(number)).c_str();
        task->taskNumber = number;
        task->ownAssignment.SetTotalMinutes(minutes);
        task->networkColumn = column++;
        task->networkRow = layout_grid::kTopRowCell;
        if (resource) {
            EXPECT_TRUE(AddAssignment(*task, resource, true, false, nullptr, false, nullptr));
        }
        if (previous && linked) {
            EXPECT_EQ(p->AddLink(previous, task, FinishToStart), LinkResult::Linked);
        }
        previous = task;
    }
    p->highestTaskNumber = numbers.empty() ? int16_t(0) : *std::max_element(numbers.begin(), numbers.end());
    return p;
}

}  // namespace filestest
