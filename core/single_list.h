// Intrusive singly linked lists: SingleList (a head) and LSingleList (head and tail, with a
// filter and an ordering). The node is a link field inside a model object; the mutators
// that commands use record their own undo records, and a removal hands the model object
// (with its freer, see owned_object.h) to its record, or frees it at once when
// nothing is recorded.
#pragma once

#include <cstdint>

#include "core/owned_object.h"

struct SingleListNode {
    SingleListNode* next = nullptr;
};

class SingleList {
public:
    using Node = SingleListNode;

    SingleList() = default;
    SingleList(const SingleList&) = delete;
    SingleList& operator=(const SingleList&) = delete;

    Node* Head() const { return head_; }
    Node*& HeadCell() { return head_; }

    int32_t Count() const;
    int32_t IndexOf(const Node* node) const;
    Node* Nth(int32_t n) const;
    // The node whose next is the given one; null for the head or an absent node; given
    // null, the last node.
    Node* FindPredecessor(const Node* node) const;

    // Without undo.
    void Unlink(Node* predecessor, Node* node);
    Node* Detach(Node* node);
    void InsertAfterNoUndo(Node* after, Node* node);

    // With undo.
    void Remove(Node* node, Node* predecessor, void* object, ObjectFreer freer);
    void RemoveNode(Node* node, void* object, ObjectFreer freer);
    void Append(Node* node, void* object, ObjectFreer freer);
    void InsertBefore(Node* before, Node* node, void* object, ObjectFreer freer);
    void InsertAfter(Node* after, Node* node, void* object, ObjectFreer freer);
    void Move(Node* node, Node* before);
    void Clear();

    // The position protocol of the list undo records: detach and answer the predecessor;
    // link again after a position (the front when null).
    Node* DetachForUndo(Node* node) { return Detach(node); }
    void LinkAfterForUndo(Node* position, Node* node) { InsertAfterNoUndo(position, node); }

private:
    Node* head_ = nullptr;
};

class LSingleList {
public:
    using Node = SingleListNode;

    LSingleList() = default;
    virtual ~LSingleList() = default;
    LSingleList(const LSingleList&) = delete;
    LSingleList& operator=(const LSingleList&) = delete;

    // Whether a node counts for the accepted-node operations (default: every node).
    virtual bool Accept(const Node* node) const;
    // The order of Sort: negative, 0 or positive (default: all equal).
    virtual int Compare(const Node* a, const Node* b) const;

    Node* Head() const { return head_; }
    Node* Tail() const { return tail_; }
    Node*& HeadCell() { return head_; }
    Node*& TailCell() { return tail_; }

    int32_t Count() const;
    int32_t IndexOf(const Node* node) const;
    Node* Nth(int32_t n) const;
    Node* FindPredecessor(const Node* node) const;

    // Without undo.
    void Unlink(Node* predecessor, Node* node);
    Node* Detach(Node* node);
    void InsertAfterNoUndo(Node* after, Node* node);
    // Links an already chained run after the tail.
    void AppendChain(Node* chain);
    // Stable insertion sort by Compare.
    void Sort();

    // With undo.
    void Remove(Node* node, Node* predecessor, void* object, ObjectFreer freer);
    void RemoveNode(Node* node, void* object, ObjectFreer freer);
    void InsertBefore(Node* before, Node* node, void* object, ObjectFreer freer);
    void InsertAfter(Node* after, Node* node, void* object, ObjectFreer freer);
    void Append(Node* node, void* object, ObjectFreer freer);
    void Move(Node* node, Node* before);
    void Clear();
    // Records head and tail, changing nothing (before a re-sort).
    void RecordEnds();

    int32_t AcceptedCount() const;
    // Accepted nodes before the node (which need not be accepted itself); -1 when absent.
    int32_t AcceptedIndexOf(const Node* node) const;
    // Walking from start (which counts), the n-th accepted node; null at the end.
    Node* NthAcceptedFrom(Node* start, int32_t n) const;
    // The n-th accepted node, starting from a cached (index, node) answer when it lies
    // before n.
    Node* NthAccepted(int32_t n, int32_t cachedIndex, Node* cachedNode) const;

    Node* DetachForUndo(Node* node) { return Detach(node); }
    void LinkAfterForUndo(Node* position, Node* node) { InsertAfterNoUndo(position, node); }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
};
