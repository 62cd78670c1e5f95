// The place of a record in one outline: a task's place in the WBS or OBS outline of its
// project, a resource's place in the RBS outline of the resource table. Each node knows the
// record that holds it, so that walking an order never needs address arithmetic; the
// task-number list has its own node kind.
#pragma once

#include <cstdint>

class DataRecord;
class Task;

struct OutlineNode {
    uint8_t collapsed = 0;
    OutlineNode* parent = nullptr;  // the parent record's node of the same outline; null for a root
    uint8_t level = 0;              // 1 to 10; 0 before the record is inserted
    OutlineNode* next = nullptr;    // the next record's node in outline order
    DataRecord* record = nullptr;   // the record that holds this node

    // Clears the four outline fields (the owning record stays).
    void Init()
    {
        collapsed = 0;
        parent = nullptr;
        level = 0;
        next = nullptr;
    }
};

// The record of the given kind that holds the node; null for no node. The caller knows the
// kind: each outline orders records of one kind only.
template <class Record>
Record* RecordOf(const OutlineNode* node)
{
    return node ? static_cast<Record*>(node->record) : nullptr;
}

struct NumberListNode {
    NumberListNode* next = nullptr;
    NumberListNode* prev = nullptr;
    Task* task = nullptr;
};

inline constexpr uint8_t kMinOutlineLevel = 1;
inline constexpr uint8_t kMaxOutlineLevel = 10;

// Order modes of a project's task list.
enum OrderMode : int16_t { SheetOrder = 0, WbsOrder = 1, ObsOrder = 2 };
