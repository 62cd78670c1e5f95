// Reader of a resource-constrained project instance in Patterson's ".rcp" form: whitespace-
// separated integers; the number of activities (both dummies included) and of resources; the
// capacity of each resource per period; then per activity its duration, its demand on each
// resource, its number of successors and their numbers (1-based). Every link is
// finish-to-start without lag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace psplib {

struct RcpActivity {
    int32_t duration = 0;
    std::vector<int32_t> demands;     // one per resource
    std::vector<int32_t> successors;  // 0-based activity indexes
};

struct RcpInstance {
    std::vector<int32_t> capacities;  // one per resource, per period
    std::vector<RcpActivity> activities;
};

// Bounds the reader holds a file to, so that a damaged file cannot ask for unbounded work.
inline constexpr int32_t kMaxActivities = 20000;
inline constexpr int32_t kMaxResources = 100;
inline constexpr int32_t kMaxValue = 1000000;

// Reads the text; false with a message naming what is wrong, and `out` left empty.
bool ReadRcp(const char* text, std::size_t size, RcpInstance& out, std::string& error);

}  // namespace psplib
