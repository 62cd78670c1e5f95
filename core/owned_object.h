// Freeing of the model objects that undo records own (removed objects stay alive, owned by
// their removal record, until the record is discarded).
#pragma once

#include <cstdint>

enum OwnerType : int16_t {
    kOwnsNothing = 0,
    kOwnsTask = 1,
    kOwnsResource = 2,
    kOwnsProject = 3,
    kOwnsLink = 4,
    kOwnsAssignment = 5,
    kOwnsDistributionSegment = 6,
    kOwnsGroupMember = 7,
    kOwnsPlainBlock = 8,  // a block of the current free store; no destructor runs
    kOwnsCalendar = 9,
};

// Frees the object by its owner type code through the freeing operation its subsystem
// registered (model and resource services, or SetCalendarFreer). Does nothing for null, for
// code 0 and unknown codes, and while the undo manager does not free owned objects.
void FreeOwnedObject(void* object, int16_t ownerType);

// The calendar layer's freeing of a calendar (its exception days emptied, the block freed).
void SetCalendarFreer(void (*freer)(void* calendar));
