// The resource layer's entries in the core library's services.
#include "core/owned_object.h"
#include "resource/assignment.h"
#include "resource/distribution.h"
#include "resource/distribution_segment.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"
#include "resource/services/resource_services.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceServicesTest, UndoRecordsFreeTheResourceLayersObjects)
{
    GetResourceServices() = ResourceServices{};
    RegisterResourceServices();
    // Freed by the freers their owners hand to undo records; the sanitizer reports a leak
    // should any of them stay.
    FreeOwnedObject(new DistributionSegment(), Distribution::kSegmentFreer);
    FreeOwnedObject(new Assignment(nullptr), DeleteAs<TaskAssignment>);
    FreeOwnedObject(new Resource(), ResourceTable::kResourceFreer);
}

}  // namespace
