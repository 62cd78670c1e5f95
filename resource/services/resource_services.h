// What the core library needs of resources, assignments and distributions: the resource
// layer registers these operations at start-up. Until it does, every entry is null.
#pragma once

#include <cstdint>
#include <vector>

class Resource;
class Assignment;
class DistributionSegment;
class Project;
class TaskAssignment;

struct ResourceServices {
    // Widens [earliest, latest] to the dated work of one assignment of a task: the start of
    // the first segment and the end of the last segment of its Baseline and of its Work
    // Performed distribution, each where it has segments. An assignment without
    // distributions (a task's own one) leaves both as they are.
    void (*widenToDistributions)(const TaskAssignment& assignment, int32_t& earliest, int32_t& latest) = nullptr;
    // The project's total of one value kind over one period from 0 to the open end, all its
    // tasks and all resources counted, as units or as cost.
    double (*projectValueTotal)(const Project& project, int16_t kind, bool asUnits) = nullptr;
};

inline ResourceServices& GetResourceServices()
{
    static ResourceServices services;
    return services;
}

// The entries of the table that no provider has set, by name; the start-up check reports them.
inline std::vector<const char*> MissingEntries(const ResourceServices& services)
{
    // Every entry is one function pointer: a new entry is added to the list below as well.
    static_assert(sizeof(ResourceServices) == 2 * sizeof(void (*)()));
    std::vector<const char*> missing;
    auto need = [&missing](auto entry, const char* name) {
        if (!entry)
            missing.push_back(name);
    };
    need(services.widenToDistributions, "ResourceServices.widenToDistributions");
    need(services.projectValueTotal, "ResourceServices.projectValueTotal");
    return missing;
}
