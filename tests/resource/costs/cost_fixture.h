// A task of one standard working week (Monday 8 to Friday 12 January 2024, 08:00-12:00 and
// 13:00-17:00, 2400 working minutes) with two labour resources assigned to it.
#pragma once

#include "filters/services/filter_services.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/inflation_schedule.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "../resource_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace costtest {

using restest::At;
using restest::Monday;

inline double Cents(double money) { return std::round(money * 100.0) / 100.0; }

class CostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceTable::SetGlobal(&table);
        InflationSchedule::SetGlobal(&schedule);
        task = std::make_unique<Task>(nullptr);
        task->calendar = &week;
        task->schedStart = At(Monday, 8);
        task->remainingStart = At(Monday, 8);
        task->schedFinish = At(Monday + 4, 17);
        ann = AddResource("Ann", 1, 0.5);
        bob = AddResource("Bob", 2, 0.25);
    }
    void TearDown() override
    {
        // The assignments belong to the test, not to the task.
        task->ownAssignment.nextAssignment = nullptr;
        first.reset();
        second.reset();
        task.reset();
        InflationSchedule::SetGlobal(nullptr);
        ResourceTable::SetGlobal(nullptr);
        GetFilterServices() = FilterServices{};
    }

    Resource* AddResource(const char* name, int16_t number, double cost)
    {
        Resource* r = new Resource();
        r->name = name;
        r->number = number;
        r->type = 'L';
        r->cost = cost;
        table.Append(r);
        return r;
    }

    // A Uniform assignment working the whole week at the rate (units per working minute).
    Assignment& Assign(std::unique_ptr<Assignment>& slot, Resource* resource, double rate)
    {
        slot = std::make_unique<Assignment>(resource, UnitsMode::Uniform, rate, 0.0, 1, task.get());
        slot->task = task.get();
        slot->SetRemainingMinutes(2400);
        // Link it at the end of the task's list, after the own assignment.
        TaskAssignment** link = &task->ownAssignment.nextAssignment;
        while (*link)
            link = &(*link)->nextAssignment;
        *link = slot.get();
        return *slot;
    }

    Calendar week = restest::StandardCalendar(false, false);
    ResourceTable table;
    InflationSchedule schedule;
    std::unique_ptr<Task> task;
    std::unique_ptr<Assignment> first;
    std::unique_ptr<Assignment> second;
    Resource* ann = nullptr;
    Resource* bob = nullptr;
};

}  // namespace costtest
