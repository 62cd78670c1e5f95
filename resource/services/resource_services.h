// What the core library needs of resources, assignments and distributions: the resource
// layer registers these operations at start-up. Until it does, every entry is null.
#pragma once

class Resource;
class Assignment;
class DistributionSegment;

struct ResourceServices {
    // Freeing of objects owned by undo records (owner type codes 2, 5 and 6).
    // A resource: its four texts are released and the record freed, without its destructor.
    void (*freeResource)(Resource* resource) = nullptr;
    void (*deleteAssignment)(Assignment* assignment) = nullptr;
    void (*deleteDistributionSegment)(DistributionSegment* segment) = nullptr;
};

inline ResourceServices& GetResourceServices()
{
    static ResourceServices services;
    return services;
}
