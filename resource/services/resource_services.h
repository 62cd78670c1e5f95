// What the core library needs of resources, assignments and distributions: the resource
// layer registers these operations at start-up. Until it does, every entry does nothing and
// answers none (no distribution widens a span, a total is 0), and is called all the same.
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class Resource;
class Assignment;
struct DistributionSegment;
class Project;
class TaskAssignment;

// How a task's effort %complete is measured for the Gantt chart (the Assignment Preferences'
// choice): the work done and the whole as costs or as units, as actual over effort or as work
// performed over baseline, over the labor resources' assignments or over every resource's.
struct GanttEffortMeasure {
    bool inCost = false;
    bool byWorkPerformed = false;
    bool allResources = false;
};

// Each entry is listed in the start-up check as well (frame/services/services_check.h).
struct ResourceServices {
    // Widens [earliest, latest] to the dated work of one assignment of a task: the start of
    // the first segment and the end of the last segment of its Baseline and of its Work
    // Performed distribution, each where it has segments. An assignment without
    // distributions (a task's own one) leaves both as they are.
    void (*widenToDistributions)(const TaskAssignment& assignment, int32_t& earliest, int32_t& latest) = kNullEntry;
    // The project's total of one value kind over one period from 0 to the open end, all its
    // tasks and all resources counted, as units or as cost.
    double (*projectValueTotal)(const Project& project, int16_t kind, bool asUnits) = kNullEntry;
    // The Gantt effort measure chosen now. Until the resource layer registers it, tasks measure
    // their progress in working minutes of all their work.
    GanttEffortMeasure (*ganttEffortMeasure)() = kNullEntry;
};

inline ResourceServices& GetResourceServices()
{
    static ResourceServices services;
    return services;
}

