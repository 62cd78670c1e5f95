// The place of a task in one outline (WBS or OBS) of its project, and in the project's
// task-number list. Each node knows its task, so that walking an order never needs address
// arithmetic.
#pragma once

#include <cstdint>

class Task;

struct OutlineNode {
    uint8_t collapsed = 0;
    OutlineNode* parent = nullptr;  // the parent task's node of the same outline; null for a root
    uint8_t level = 0;              // 1 to 10; 0 before the task is inserted
    OutlineNode* next = nullptr;    // the next task's node in outline order
    Task* task = nullptr;

    // Clears the four outline fields (the owning task stays).
    void Init()
    {
        collapsed = 0;
        parent = nullptr;
        level = 0;
        next = nullptr;
    }
};

struct NumberListNode {
    NumberListNode* next = nullptr;
    NumberListNode* prev = nullptr;
    Task* task = nullptr;
};

inline constexpr uint8_t kMinOutlineLevel = 1;
inline constexpr uint8_t kMaxOutlineLevel = 10;

// Order modes of a project's task list.
enum OrderMode : int16_t { SheetOrder = 0, WbsOrder = 1, ObsOrder = 2 };
