// One stretch of a distribution: an amount of units on a stretch of working time. Dated
// segments hold dates; remaining segments an offset and a duration in working minutes.
#pragma once

#include "core/private_heaps.h"
#include "core/single_list.h"

#include <cstdint>

class Calendar;

struct DistributionSegment : SingleListNode, RecordHeapObject {
    int32_t start = 0;  // date, or working-minute offset from the remaining start
    double rate = 0.0;  // regular cost rate frozen into a dated segment
    double overtimeRate = 0.0;
    int32_t end = 0;                     // date, or duration in working minutes
    double amount = 0.0;                 // units; a negative amount reads as 0
    const Calendar* calendar = nullptr;  // a copy in the project's calendar pool, never owned
    int16_t overtime = 0;                // 1 when the working time includes overtime periods

    DistributionSegment* Next() const { return static_cast<DistributionSegment*>(next); }
    double Amount() const { return amount > 0.0 ? amount : 0.0; }
    // Copies every field but the list link.
    void CopyFieldsFrom(const DistributionSegment& other);
};
