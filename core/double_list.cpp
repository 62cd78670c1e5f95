/*
 * Links, unlinks and sorts nodes that carry their own next and prev pointers, and records undo for
 * commands that change the list. LinkBefore turns its position into one for LinkAfter, while
 * Append and AppendChain hang nodes on the end themselves. The insert, remove and move records
 * take a node, its predecessor and the list; DetachForUndo and LinkAfterForUndo change the links
 * without recording. first_ and last_ are both null when the list is empty.
 */
#include "core/double_list.h"

#include "core/list_undo.h"
#include "core/undo_records.h"

// Ranks any two nodes equal, so Sort keeps the order it finds unless a derived list overrides
// this.
int DoubleList::Compare(const Node*, const Node*) const { return 0; }

int32_t DoubleList::Count() const
{
    int32_t count = 0;
    for (const Node* at = first_; at; at = at->next)
        ++count;
    return count;
}

void DoubleList::Unlink(Node* node)
{
    if (!node)
        return;
    // A node without a prev counts as the head only when first_ points at it, so a node that is in
    // no list leaves both ends alone.
    if (node->prev)
        node->prev->next = node->next;
    else if (first_ == node)
        first_ = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else if (last_ == node)
        last_ = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
}

void DoubleList::LinkAfter(Node* after, Node* node)
{
    if (!after) {
        Prepend(node);
        return;
    }
    node->prev = after;
    node->next = after->next;
    if (after->next)
        after->next->prev = node;
    else
        last_ = node;
    after->next = node;
}

// A null before makes the last node the predecessor; a before that heads the list gives null,
// which LinkAfter takes as the front.
void DoubleList::LinkBefore(Node* before, Node* node) { LinkAfter(before ? before->prev : last_, node); }

void DoubleList::Prepend(Node* node)
{
    node->prev = nullptr;
    node->next = first_;
    if (first_)
        first_->prev = node;
    else
        last_ = node;
    first_ = node;
}

// Insertion sort into an emptied list. The search walks past nodes that compare equal, so ties
// keep their order: keys 2a, 1, 2b become 1, 2a, 2b.
void DoubleList::Sort()
{
    Node* old = first_;
    first_ = last_ = nullptr;
    while (old) {
        Node* node = old;
        old = old->next;
        node->next = node->prev = nullptr;
        Node* before = first_;
        while (before && Compare(node, before) >= 0)
            before = before->next;
        LinkBefore(before, node);
    }
}

void DoubleList::Remove(Node* node, void* object, ObjectFreer freer)
{
    // Read before Unlink, which clears prev; the undo record needs the old position.
    Node* previous = node->prev;
    Unlink(node);
    // When no record is made, nothing can bring the object back, so it is freed at once.
    if (!RecordUndo<DoubleListUndo>(node, previous, object, freer, this))
        FreeOwnedObject(object, freer);
}

void DoubleList::Append(Node* node, void* object, ObjectFreer freer)
{
    // The node's next is kept, so that a chain can be appended.
    node->prev = last_;
    if (last_)
        last_->next = node;
    else
        first_ = node;
    last_ = node;
    while (last_->next)  // a chain hung on with the node
        last_ = last_->next;
    if (object)
        RecordUndo<DoubleListInsertUndo>(node, node->prev, object, freer, this);
}

void DoubleList::InsertAfter(Node* after, Node* node, void* object, ObjectFreer freer)
{
    // Clearing next keeps Append from taking along a chain left over from the node's earlier
    // place.
    if (after == last_ && after) {
        node->next = nullptr;
        Append(node, object, freer);
        return;
    }
    LinkAfter(after, node);
    if (object)
        RecordUndo<DoubleListInsertUndo>(node, node->prev, object, freer, this);
}

void DoubleList::InsertBefore(Node* before, Node* node, void* object, ObjectFreer freer)
{
    if (!before) {
        node->next = nullptr;
        Append(node, object, freer);
        return;
    }
    LinkBefore(before, node);
    if (object)
        RecordUndo<DoubleListInsertUndo>(node, node->prev, object, freer, this);
}

void DoubleList::Move(Node* node, Node* before)
{
    if (node == before)
        return;
    // Recorded first, while node->prev still names the place the node leaves.
    RecordUndo<DoubleListMove>(node, node->prev, this);
    Unlink(node);
    LinkBefore(before, node);
}

void DoubleList::AppendChain(Node* chain)
{
    if (!chain)
        return;
    // Takes the pointer by reference, so that the record gets the address of the field itself and
    // not of a copy.
    auto record = [](Node*& cell) { RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)); };
    if (last_) {
        if (last_->next != chain) {
            record(last_->next);
            last_->next = chain;
        }
        if (chain->prev != last_) {
            record(chain->prev);
            chain->prev = last_;
        }
        if (last_ != chain) {
            record(last_);
            last_ = chain;
        }
    } else {
        if (first_ != chain) {
            record(first_);
            first_ = chain;
        }
        if (last_ != chain) {
            record(last_);
            last_ = chain;
        }
    }
    Node* end = last_;
    while (end->next)
        end = end->next;
    // For a list A, B and a chain C, D, last_ has gone from B to C above and now moves on to D.
    if (end != last_) {
        record(last_);
        last_ = end;
    }
}

// Answers the old predecessor, null for the head; given to LinkAfterForUndo, it puts the node back
// in the same place.
DoubleList::Node* DoubleList::DetachForUndo(Node* node)
{
    Node* previous = node->prev;
    Unlink(node);
    return previous;
}

void DoubleList::LinkAfterForUndo(Node* position, Node* node) { LinkAfter(position, node); }
