// Intrusive doubly linked list. Mutators used by commands record their own undo records
// (see single_list.h for the ownership of removed objects).
#pragma once

#include <cstdint>

#include "core/owned_object.h"

struct DoubleListNode {
    DoubleListNode* next = nullptr;
    DoubleListNode* prev = nullptr;
};

class DoubleList {
public:
    using Node = DoubleListNode;

    DoubleList() = default;
    virtual ~DoubleList() = default;
    DoubleList(const DoubleList&) = delete;
    DoubleList& operator=(const DoubleList&) = delete;

    virtual int Compare(const Node* a, const Node* b) const;

    Node* First() const { return first_; }
    Node* Last() const { return last_; }

    int32_t Count() const;

    // Without undo.
    void Unlink(Node* node);
    void Prepend(Node* node);
    void Sort();

    // With undo.
    void Remove(Node* node, void* object, ObjectFreer freer);
    void Append(Node* node, void* object, ObjectFreer freer);
    void InsertAfter(Node* after, Node* node, void* object, ObjectFreer freer);
    void InsertBefore(Node* before, Node* node, void* object, ObjectFreer freer);
    void Move(Node* node, Node* before);
    // Hangs a run of nodes, already linked both ways, behind the list; every pointer it
    // changes is recorded first.
    void AppendChain(Node* chain);

    Node* DetachForUndo(Node* node);
    void LinkAfterForUndo(Node* position, Node* node);

private:
    void LinkAfter(Node* after, Node* node);    // after null: at the front; no undo
    void LinkBefore(Node* before, Node* node);  // before null: at the end; no undo

    Node* first_ = nullptr;
    Node* last_ = nullptr;
};
