// What the task record reserves for the network diagram and the outline tree: two bits of the
// task's options byte that those views use as transient marks while they lay out their nodes.
#pragma once

#include <cstdint>

namespace NetworkMark {
inline constexpr uint8_t NetworkDiagram = 0x40;  // options bit 6
inline constexpr uint8_t OutlineTree = 0x80;     // options bit 7
}  // namespace NetworkMark
