/*
 * Links, finds and moves nodes by walking from the head, since a node knows only its successor.
 * The free functions do the walking and the undo steps; each list class adds its own linking, and
 * LSingleList keeps tail_ on the last node. The mutators come down to unlinking a node or
 * inserting it after a position, where null means the front. A move or a clearing is recorded
 * beforehand, while the old position or head can still be read.
 */
#include "core/single_list.h"

#include "core/list_undo.h"
#include "core/undo_records.h"

namespace {

using Node = SingleListNode;

int32_t CountFrom(const Node* node)
{
    int32_t count = 0;
    for (; node; node = node->next)
        ++count;
    return count;
}

int32_t IndexFrom(const Node* head, const Node* node)
{
    int32_t index = 0;
    for (const Node* at = head; at; at = at->next, ++index)
        if (at == node)
            return index;
    return -1;
}

// Walking off the end gives null: with three nodes, n = 2 is the last and n = 3 runs out.
Node* NthFrom(Node* head, int32_t n)
{
    if (n < 0)
        return nullptr;
    Node* at = head;
    for (; at && n > 0; --n)
        at = at->next;
    return at;
}

// Asked for null, the walk stops at the last node, whose next is null; SingleList uses this to
// find its end.
Node* PredecessorFrom(Node* head, const Node* node)
{
    if (!head || head == node)
        return nullptr;
    for (Node* at = head; at; at = at->next)
        if (at->next == node)
            return at;
    return nullptr;
}

// Removal with undo, shared by both singly linked kinds.
template <class L>
void RemoveWithUndo(L& list, Node* node, Node* predecessor, void* object, ObjectFreer freer)
{
    // The node is a field of object, so it must leave the list before FreeOwnedObject may end
    // both.
    list.Unlink(predecessor, node);
    if (!RecordUndo<ListRemoveUndo<L>>(node, predecessor, object, freer, &list))
        FreeOwnedObject(object, freer);
}

// Runs after the node is linked, as the predecessor is looked up in the list itself; a null object
// means no record.
template <class L>
void RecordInsertion(L& list, Node* node, void* object, ObjectFreer freer)
{
    if (object)
        RecordUndo<ListInsertUndo<L>>(node, list.FindPredecessor(node), object, freer, &list);
}

template <class L>
void MoveWithUndo(L& list, Node* node, Node* before)
{
    if (node == before)
        return;
    RecordUndo<ListMoveUndo<L>>(node, list.FindPredecessor(node), &list);
    list.Detach(node);
    // Looked up only after the detach: moving B before C in A B C, the predecessor of C would
    // still be B itself; now it is A. A null before yields the last node, so node goes to the end.
    Node* after = list.FindPredecessor(before);
    list.InsertAfterNoUndo(after, node);
}

}  // namespace

// ---- SingleList ----

int32_t SingleList::Count() const { return CountFrom(head_); }
int32_t SingleList::IndexOf(const Node* node) const { return IndexFrom(head_, node); }
SingleList::Node* SingleList::Nth(int32_t n) const { return NthFrom(head_, n); }
SingleList::Node* SingleList::FindPredecessor(const Node* node) const { return PredecessorFrom(head_, node); }

void SingleList::Unlink(Node* predecessor, Node* node)
{
    if (!node)
        return;
    if (node == head_)
        head_ = node->next;
    else if (predecessor)
        predecessor->next = node->next;
    node->next = nullptr;
}

SingleList::Node* SingleList::Detach(Node* node)
{
    Node* predecessor = FindPredecessor(node);
    Unlink(predecessor, node);
    return predecessor;
}

void SingleList::InsertAfterNoUndo(Node* after, Node* node)
{
    if (after) {
        node->next = after->next;
        after->next = node;
    } else {
        node->next = head_;
        head_ = node;
    }
}

void SingleList::Remove(Node* node, Node* predecessor, void* object, ObjectFreer freer)
{
    RemoveWithUndo(*this, node, predecessor, object, freer);
}

void SingleList::RemoveNode(Node* node, void* object, ObjectFreer freer)
{
    Remove(node, FindPredecessor(node), object, freer);
}

void SingleList::Append(Node* node, void* object, ObjectFreer freer)
{
    // node->next is not reset here, so it must come in null for node to be the last.
    if (Node* last = FindPredecessor(nullptr))
        last->next = node;
    else
        head_ = node;
    RecordInsertion(*this, node, object, freer);
}

void SingleList::InsertBefore(Node* before, Node* node, void* object, ObjectFreer freer)
{
    node->next = nullptr;
    // With before null this finds the last node and appends; with before the head it finds null
    // and node becomes the head.
    InsertAfterNoUndo(FindPredecessor(before), node);
    RecordInsertion(*this, node, object, freer);
}

void SingleList::InsertAfter(Node* after, Node* node, void* object, ObjectFreer freer)
{
    node->next = nullptr;
    InsertAfterNoUndo(after, node);
    if (object)
        RecordUndo<SingleListInsertUndo>(node, after, object, freer, this);
}

void SingleList::Move(Node* node, Node* before) { MoveWithUndo(*this, node, before); }

void SingleList::Clear()
{
    // Only the head cell changes: the nodes keep their links, so the old head, once restored,
    // brings the whole chain back. No object is freed.
    RecordUndo<DataUndo>(&head_, uint16_t(sizeof head_));
    head_ = nullptr;
}

// ---- LSingleList ----

bool LSingleList::Accept(const Node*) const { return true; }
int LSingleList::Compare(const Node*, const Node*) const { return 0; }

int32_t LSingleList::Count() const { return CountFrom(head_); }
int32_t LSingleList::IndexOf(const Node* node) const { return IndexFrom(head_, node); }
LSingleList::Node* LSingleList::Nth(int32_t n) const { return NthFrom(head_, n); }
LSingleList::Node* LSingleList::FindPredecessor(const Node* node) const
{
    if (!node)
        return tail_;
    return PredecessorFrom(head_, node);
}

void LSingleList::Unlink(Node* predecessor, Node* node)
{
    if (!node)
        return;
    if (node == head_) {
        head_ = node->next;
        // Set to null so that removing the only node leaves tail_ null too.
        predecessor = nullptr;
    } else if (predecessor) {
        predecessor->next = node->next;
    } else {
        node->next = nullptr;
        return;
    }
    if (node == tail_)
        tail_ = predecessor;
    node->next = nullptr;
}

LSingleList::Node* LSingleList::Detach(Node* node)
{
    Node* predecessor = PredecessorFrom(head_, node);
    Unlink(predecessor, node);
    return predecessor;
}

void LSingleList::InsertAfterNoUndo(Node* after, Node* node)
{
    if (after) {
        node->next = after->next;
        after->next = node;
    } else {
        node->next = head_;
        head_ = node;
    }
    // True after the last node and in an empty list, the two cases where the tail changes.
    if (!node->next)
        tail_ = node;
}

void LSingleList::AppendChain(Node* chain)
{
    if (!chain)
        return;
    if (tail_)
        tail_->next = chain;
    else
        head_ = chain;
    tail_ = chain;
    while (tail_->next)
        tail_ = tail_->next;
}

void LSingleList::Sort()
{
    Node* old = head_;
    head_ = tail_ = nullptr;
    while (old) {
        Node* node = old;
        old = old->next;
        node->next = nullptr;
        Node* after = nullptr;
        // Equal nodes are passed, which keeps their order. For 3, 1, 2 the new list is 3, then 1
        // 3, then 1 2 3.
        for (Node* at = head_; at && Compare(node, at) >= 0; at = at->next)
            after = at;
        InsertAfterNoUndo(after, node);
    }
}

void LSingleList::Remove(Node* node, Node* predecessor, void* object, ObjectFreer freer)
{
    RemoveWithUndo(*this, node, predecessor, object, freer);
}

void LSingleList::RemoveNode(Node* node, void* object, ObjectFreer freer)
{
    Remove(node, PredecessorFrom(head_, node), object, freer);
}

void LSingleList::InsertBefore(Node* before, Node* node, void* object, ObjectFreer freer)
{
    node->next = nullptr;
    Node* after = before ? PredecessorFrom(head_, before) : tail_;
    InsertAfterNoUndo(after, node);
    if (object)
        RecordUndo<LSingleListInsertUndo>(node, after, object, freer, this);
}

void LSingleList::InsertAfter(Node* after, Node* node, void* object, ObjectFreer freer)
{
    node->next = nullptr;
    InsertAfterNoUndo(after, node);
    if (object)
        RecordUndo<LSingleListInsertUndo>(node, after, object, freer, this);
}

void LSingleList::Append(Node* node, void* object, ObjectFreer freer) { InsertAfter(tail_, node, object, freer); }

void LSingleList::Move(Node* node, Node* before)
{
    if (node == before)
        return;
    RecordUndo<LSingleListMove>(node, PredecessorFrom(head_, node), this);
    Detach(node);
    // Detach may pull tail_ back, so the target is read afterwards: moving the last node to the
    // end finds its old predecessor as tail_.
    InsertAfterNoUndo(before ? PredecessorFrom(head_, before) : tail_, node);
}

void LSingleList::Clear()
{
    RecordEnds();
    head_ = tail_ = nullptr;
}

void LSingleList::RecordEnds()
{
    RecordUndo<DataUndo>(&head_, uint16_t(sizeof head_));
    RecordUndo<DataUndo>(&tail_, uint16_t(sizeof tail_));
}

int32_t LSingleList::AcceptedCount() const
{
    int32_t count = 0;
    for (const Node* at = head_; at; at = at->next)
        if (Accept(at))
            ++count;
    return count;
}

int32_t LSingleList::AcceptedIndexOf(const Node* node) const
{
    int32_t accepted = 0;
    for (const Node* at = head_; at; at = at->next) {
        // Tested before Accept, so the node itself is not counted: with only B rejected in A B C,
        // both B and C answer 1.
        if (at == node)
            return accepted;
        if (Accept(at))
            ++accepted;
    }
    return -1;
}

LSingleList::Node* LSingleList::NthAcceptedFrom(Node* start, int32_t n) const
{
    if (n < 0)
        return nullptr;
    for (Node* at = start; at; at = at->next) {
        if (Accept(at)) {
            if (n == 0)
                return at;
            --n;
        }
    }
    return nullptr;
}

LSingleList::Node* LSingleList::NthAccepted(int32_t n, int32_t cachedIndex, Node* cachedNode) const
{
    // The cached node must be accepted and cachedIndex its accepted index. It counts as 0 from
    // itself: n = 7 with cached index 5 asks for number 2 from there. A cache beyond n cannot
    // help, as links lead only forward.
    if (cachedNode && cachedIndex > 0 && cachedIndex <= n)
        return NthAcceptedFrom(cachedNode, n - cachedIndex);
    return NthAcceptedFrom(head_, n);
}
