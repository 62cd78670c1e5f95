// Change notification: one tree of nodes, one per window or dialog of the program, rooted at the
// main frame's node. Code that changes something broadcasts a change code and an argument with
// its own node as sender; every node then gets the record through Notify and its window gets a
// plain WM_USER, which it takes as a request to refresh itself.
//
// A window class takes part by deriving from ChangeNode (after its window base) and overriding
// Notify; it passes its parent's node (or null for "under the root") and its window handle, or
// sets the handle later with SetWindow once its window exists.
//
// A handler may destroy nodes (close a view, a dialog) or broadcast again while a broadcast is
// on its way: the walk runs over a list taken when it starts, and a node destroyed or cut off
// from the root meanwhile is skipped, never called.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/win_types.h"

class ChangeNode;

// What every node receives. The three values are zero in a broadcast; code that delivers a
// record to a single node directly may use them. The last value is not set by a broadcast.
struct ChangeRecord {
    ChangeNode* sender = nullptr;
    int16_t code = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int16_t argument = -1;
    int32_t extra = 0;
};

// Values zeroed and the argument -1: the starting point of a record delivered directly.
void InitChangeRecord(ChangeRecord& record);

class ChangeNode {
public:
    struct AsRoot {};

    // Registers under the parent, or under the root when the parent is null; with no root yet
    // the node stays detached.
    explicit ChangeNode(ChangeNode* parent, win::HWND window = 0);
    // The main frame's node: the root of the tree. When a root already exists the new node is
    // left detached rather than cutting the tree in two.
    ChangeNode(AsRoot, win::HWND window = 0);
    virtual ~ChangeNode();
    ChangeNode(const ChangeNode&) = delete;
    ChangeNode& operator=(const ChangeNode&) = delete;

    // The node's reaction to a change; the default does nothing.
    virtual void Notify(const ChangeRecord& record);

    ChangeNode* Parent() const { return parent_; }
    win::HWND Window() const { return window_; }
    void SetWindow(win::HWND window) { window_ = window; }
    // Newest first, the order in which a broadcast serves them.
    std::vector<ChangeNode*> Children() const;
    bool IsAttached() const;  // reaches the root through its parents (the root itself counts)

    static ChangeNode* Root();

    // Repaints what is invalid in the node's window at once, then in the windows of all its
    // descendants.
    static void UpdateWindows(ChangeNode* node);

private:
    friend class ChangeWalk;

    ChangeNode* parent_ = nullptr;
    win::HWND window_ = 0;
    std::vector<ChangeNode*> children_;  // oldest first
};

// Delivers {sender, code, zeros, argument} to the sender first, then to every other node of the
// tree, children before their parent (newest child first), the root last. Nothing at all when
// the code is 0 or notifications are off. A null sender serves only the tree.
void BroadcastChange(ChangeNode* sender, int16_t code, int16_t argument = -1);

// Sets whether broadcasts are delivered and returns the previous setting. Broadcasts made while
// they are off are dropped, not kept for later.
uint8_t SetNotificationsEnabled(uint8_t enabled);
bool NotificationsEnabled();

// Switches notifications off for its lifetime (bulk work such as printing a view) and puts the
// previous setting back afterwards.
class NotificationsOff {
public:
    NotificationsOff() : previous_(SetNotificationsEnabled(0)) {}
    ~NotificationsOff() { SetNotificationsEnabled(previous_); }
    NotificationsOff(const NotificationsOff&) = delete;
    NotificationsOff& operator=(const NotificationsOff&) = delete;

private:
    uint8_t previous_;
};

// The broadcast that the main frame hands to the undo manager: the code of an undone or redone
// command, sent from the root's node. The argument is the record's 16-bit argument.
void BroadcastFromRoot(int16_t code, int32_t argument);
