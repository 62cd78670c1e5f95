// Undo records of the intrusive lists: removal, insertion and move, one family per list kind.
//
// Each Swap makes the inverse change on the list without recording through the list, and
// pushes the inverse record (which lands in the other stack by the manager's mode); the
// spent record is destroyed. A removal record owns the removed object and frees it when it
// is destroyed; insertion and move records own nothing.
#pragma once

#include "core/double_list.h"
#include "core/owned_object.h"
#include "core/single_list.h"
#include "core/undo_manager.h"
#include "core/undo_record.h"

#include <utility>

template <class L>
struct ListUndoNames;

template <>
struct ListUndoNames<SingleList> {
    static constexpr const char* kRemove = "SingleListUndo";
    static constexpr const char* kInsert = "SingleListInsertUndo";
    static constexpr const char* kMove = "SingleListMove";
};

template <>
struct ListUndoNames<LSingleList> {
    static constexpr const char* kRemove = "LSingleListUndo";
    static constexpr const char* kInsert = "LSingleListInsertUndo";
    static constexpr const char* kMove = "LSingleListMove";
};

// A task in a doubly linked list is owned through another of its lists; whoever removes one
// from a doubly linked list passes no freer.
template <>
struct ListUndoNames<DoubleList> {
    static constexpr const char* kRemove = "DoubleListUndo";
    static constexpr const char* kInsert = "DoubleListInsertUndo";
    static constexpr const char* kMove = "DoubleListMove";
};

// Fields common to the list records: node, position (the predecessor, or the previous node
// of a doubly linked list; null means the front), object, the object's freer and list.
template <class L>
class ListUndo : public TUndo {
public:
    using Node = typename L::Node;

    const char* ClassName() const override { return "ListUndo"; }

    Node* GetNode() const { return node_; }
    Node* Position() const { return position_; }
    void* Object() const { return object_; }
    ObjectFreer Freer() const { return freer_; }

protected:
    ListUndo(Node* node, Node* position, void* object, ObjectFreer freer, L* list)
        : node_(node), position_(position), object_(object), freer_(freer), list_(list)
    {}
    ListUndo(ListUndo&& other) noexcept
        : TUndo(std::move(other)), node_(other.node_), position_(other.position_),
          object_(std::exchange(other.object_, nullptr)), freer_(other.freer_), list_(other.list_)
    {}

    Node* node_;
    Node* position_;
    void* object_;
    ObjectFreer freer_;
    L* list_;
};

template <class L>
class ListInsertUndo;

// A removal: Undo links the node back after its position.
template <class L>
class ListRemoveUndo final : public UndoRecord<ListRemoveUndo<L>, ListUndo<L>> {
    using Base = UndoRecord<ListRemoveUndo<L>, ListUndo<L>>;

public:
    using Node = typename L::Node;

    ListRemoveUndo(Node* node, Node* position, void* object, ObjectFreer freer, L* list)
        : Base(node, position, object, freer, list)
    {}
    ListRemoveUndo(ListRemoveUndo&&) noexcept = default;
    ~ListRemoveUndo() override { FreeOwnedObject(this->object_, this->freer_); }

    bool Swap() override
    {
        this->list_->LinkAfterForUndo(this->position_, this->node_);
        void* object = std::exchange(this->object_, nullptr);
        RecordUndo<ListInsertUndo<L>>(this->node_, this->position_, object, this->freer_, this->list_);
        return false;
    }
    const char* ClassName() const override { return ListUndoNames<L>::kRemove; }
};

// An insertion: Undo takes the node out again; the removal record it pushes owns the object.
template <class L>
class ListInsertUndo final : public UndoRecord<ListInsertUndo<L>, ListUndo<L>> {
    using Base = UndoRecord<ListInsertUndo<L>, ListUndo<L>>;

public:
    using Node = typename L::Node;

    ListInsertUndo(Node* node, Node* position, void* object, ObjectFreer freer, L* list)
        : Base(node, position, object, freer, list)
    {}
    ListInsertUndo(ListInsertUndo&&) noexcept = default;

    bool Swap() override
    {
        Node* position = this->list_->DetachForUndo(this->node_);
        void* object = std::exchange(this->object_, nullptr);
        if (!RecordUndo<ListRemoveUndo<L>>(this->node_, position, object, this->freer_, this->list_))
            FreeOwnedObject(object, this->freer_);
        return false;
    }
    const char* ClassName() const override { return ListUndoNames<L>::kInsert; }
};

// A move: Undo puts the node back after the position it had before the move.
template <class L>
class ListMoveUndo final : public UndoRecord<ListMoveUndo<L>, ListUndo<L>> {
    using Base = UndoRecord<ListMoveUndo<L>, ListUndo<L>>;

public:
    using Node = typename L::Node;

    ListMoveUndo(Node* node, Node* position, L* list) : Base(node, position, nullptr, nullptr, list) {}
    ListMoveUndo(ListMoveUndo&&) noexcept = default;

    bool Swap() override
    {
        Node* current = this->list_->DetachForUndo(this->node_);
        this->list_->LinkAfterForUndo(this->position_, this->node_);
        RecordUndo<ListMoveUndo<L>>(this->node_, current, this->list_);
        return false;
    }
    const char* ClassName() const override { return ListUndoNames<L>::kMove; }
};

using SingleListUndo = ListRemoveUndo<SingleList>;
using SingleListInsertUndo = ListInsertUndo<SingleList>;
using SingleListMove = ListMoveUndo<SingleList>;
using LSingleListUndo = ListRemoveUndo<LSingleList>;
using LSingleListInsertUndo = ListInsertUndo<LSingleList>;
using LSingleListMove = ListMoveUndo<LSingleList>;
using DoubleListUndo = ListRemoveUndo<DoubleList>;
using DoubleListInsertUndo = ListInsertUndo<DoubleList>;
using DoubleListMove = ListMoveUndo<DoubleList>;

// A collection of object pointers (the calendar library keeps its calendars in one).
class ObjectCollection {
public:
    virtual ~ObjectCollection() = default;
    virtual void Add(void* object) = 0;
    virtual void Detach(void* object) = 0;
};

// Removal of an object from a collection; owns the object until it is discarded.
class BI_IListUndo final : public UndoRecord<BI_IListUndo> {
public:
    BI_IListUndo(ObjectCollection* collection, void* object, ObjectFreer freer);
    BI_IListUndo(BI_IListUndo&& other) noexcept;
    ~BI_IListUndo() override;

    bool Swap() override;
    const char* ClassName() const override { return "BI_IListUndo"; }

private:
    ObjectCollection* collection_;
    void* object_;
    ObjectFreer freer_;
};

// Addition of an object to a collection.
class BI_IListInsertUndo final : public UndoRecord<BI_IListInsertUndo> {
public:
    BI_IListInsertUndo(ObjectCollection* collection, void* object, ObjectFreer freer);

    bool Swap() override;
    const char* ClassName() const override { return "BI_IListInsertUndo"; }

private:
    ObjectCollection* collection_;
    void* object_;
    ObjectFreer freer_;
};
