// SortedList: a small singly linked list of heap objects kept in ascending order by the
// element type's own comparison, with an iterator. The element type T supplies
//     static bool IsLess(const T& a, const T& b);   // a orders strictly before b
//     static bool IsEqual(const T& a, const T& b);  // a and b have the same key
// and a virtual destructor, through which the list deletes items when it is asked to.
//
// Nodes live on the general heap. The list owns its nodes, not its items: the destructor frees the nodes only; Flush with the
// delete flag and Insert replacing an item with the delete flag set delete items. Equal keys
// stand side by side only when they were put in by Add (newest first).
#pragma once

#include "core/private_heaps.h"

#include <cstdint>
#include <new>

template <typename T>
class SortedListIterator;

template <typename T>
class SortedList {
public:
    struct Node {
        Node* next;
        T* item;
    };

    SortedList() = default;
    SortedList(const SortedList&) = delete;
    SortedList& operator=(const SortedList&) = delete;
    virtual ~SortedList() { FreeNodes(false); }

    bool IsEmpty() const { return head_ == nullptr; }

    // The last node whose item is less than key, walking from the head; null when the first
    // item is not less or the list is empty.
    virtual Node* FindPredecessor(const T& key) const
    {
        Node* predecessor = nullptr;
        for (Node* node = head_; node && T::IsLess(*node->item, key); node = node->next)
            predecessor = node;
        return predecessor;
    }

    // Puts item at its place; an item with an equal key is replaced, and deleted when
    // deleteReplaced is set. With the flag off the replaced item stays its owner's: it is
    // handed back through replaced (when given) so that it is never lost. Returns item, or
    // null when no node could be had (the list is then unchanged).
    T* Insert(T* item, bool deleteReplaced, T** replaced = nullptr)
    {
        if (replaced)
            *replaced = nullptr;
        Node* predecessor = FindPredecessor(*item);
        Node* candidate = predecessor ? predecessor->next : head_;
        if (candidate && T::IsEqual(*candidate->item, *item)) {
            T* old = candidate->item;
            candidate->item = item;
            if (old != item) {
                if (deleteReplaced)
                    delete old;
                else if (replaced)
                    *replaced = old;
            }
            return item;
        }
        return LinkAfter(predecessor, item) ? item : nullptr;
    }

    // Puts item at its place without replacing anything: among equal keys the newest stands
    // first. Returns item, or null when no node could be had.
    T* Add(T* item) { return LinkAfter(FindPredecessor(*item), item) ? item : nullptr; }

    // The item whose key equals key, or null.
    T* Find(const T& key) const
    {
        for (Node* node = head_; node; node = node->next) {
            if (!T::IsLess(*node->item, key))
                return T::IsEqual(*node->item, key) ? node->item : nullptr;
        }
        return nullptr;
    }

    T* First() const { return head_ ? head_->item : nullptr; }

    T* Nth(int32_t i) const
    {
        if (i < 0)
            return nullptr;
        Node* node = head_;
        for (; node && i > 0; --i)
            node = node->next;
        return node ? node->item : nullptr;
    }

    // Takes item out of the list without deleting it; false when it is not in the list.
    bool Remove(T* item)
    {
        for (Node** link = &head_; *link; link = &(*link)->next) {
            if ((*link)->item == item) {
                Node* node = *link;
                *link = node->next;
                FreeNode(node);
                return true;
            }
        }
        return false;
    }

    int32_t Count() const
    {
        int32_t count = 0;
        for (Node* node = head_; node; node = node->next)
            ++count;
        return count;
    }

    // Frees every node, deleting each item first when deleteItems is set.
    void Flush(bool deleteItems) { FreeNodes(deleteItems); }

protected:
    Node* Head() const { return head_; }

private:
    friend class SortedListIterator<T>;

    bool LinkAfter(Node* predecessor, T* item)
    {
        void* block = GeneralHeap().AllocateWithHandler(sizeof(Node));
        if (!block)
            return false;
        Node* node = new (block) Node{nullptr, item};
        Node*& link = predecessor ? predecessor->next : head_;
        node->next = link;
        link = node;
        return true;
    }

    void FreeNodes(bool deleteItems)
    {
        while (head_) {
            Node* node = head_;
            head_ = node->next;
            if (deleteItems)
                delete node->item;
            FreeNode(node);
        }
    }

    static void FreeNode(Node* node)
    {
        node->~Node();
        GeneralHeap().Release(node);
    }

    Node* head_ = nullptr;
};

template <typename T>
class SortedListIterator {
public:
    explicit SortedListIterator(const SortedList<T>& list) : list_(list), current_(list.head_) {}

    bool HasMore() const { return current_ != nullptr; }
    // Only while HasMore is true.
    T* Current() const { return current_->item; }
    T* Next()
    {
        T* item = current_->item;
        current_ = current_->next;
        return item;
    }
    void Restart() { current_ = list_.head_; }

private:
    const SortedList<T>& list_;
    typename SortedList<T>::Node* current_;
};
