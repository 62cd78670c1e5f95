// The resource layer's entries in the core library's services.
#include "core/owned_object.h"
#include "resource/assignment.h"
#include "resource/distribution_segment.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/services/resource_services.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceServicesTest, UndoRecordsFreeTheResourceLayersObjects)
{
    GetResourceServices() = ResourceServices{};
    RegisterResourceServices();
    const ResourceServices& services = GetResourceServices();
    EXPECT_NE(services.freeResource, nullptr);
    EXPECT_NE(services.deleteAssignment, nullptr);
    EXPECT_NE(services.deleteDistributionSegment, nullptr);
    // Freed by owner code; the sanitizer reports a leak should any of them stay.
    FreeOwnedObject(new DistributionSegment(), 6);
    FreeOwnedObject(new Assignment(nullptr), 5);
    FreeOwnedObject(new Resource(), 2);
}

}  // namespace
