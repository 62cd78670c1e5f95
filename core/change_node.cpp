#include "core/change_node.h"

#include <algorithm>

#include "core/window_calls.h"

namespace {

ChangeNode* g_root = nullptr;
uint8_t g_notificationsEnabled = 1;

}  // namespace

// The nodes one walk will serve, in order, taken when it starts. Walks in progress form a chain
// (a handler may broadcast again); a node that dies blanks itself out of every one of them.
class ChangeWalk {
public:
    ChangeWalk() : outer_(innermost_) { innermost_ = this; }
    ~ChangeWalk() { innermost_ = outer_; }
    ChangeWalk(const ChangeWalk&) = delete;
    ChangeWalk& operator=(const ChangeWalk&) = delete;

    void Add(ChangeNode* node) { nodes_.push_back(node); }
    // Children first (newest first), then the node.
    void AddPostOrder(ChangeNode* node)
    {
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it)
            AddPostOrder(*it);
        nodes_.push_back(node);
    }
    // The node, then its children (newest first) in the same way.
    void AddPreOrder(ChangeNode* node)
    {
        nodes_.push_back(node);
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it)
            AddPreOrder(*it);
    }

    size_t Size() const { return nodes_.size(); }
    // Null once the node has been destroyed.
    ChangeNode* At(size_t index) const { return nodes_[index]; }

    static void Forget(const ChangeNode* node)
    {
        for (ChangeWalk* walk = innermost_; walk; walk = walk->outer_)
            std::replace(walk->nodes_.begin(), walk->nodes_.end(), const_cast<ChangeNode*>(node),
                         static_cast<ChangeNode*>(nullptr));
    }

private:
    static inline ChangeWalk* innermost_ = nullptr;
    ChangeWalk* outer_;
    std::vector<ChangeNode*> nodes_;
};

namespace {

void SendRefresh(const ChangeNode* node) { RequestWindowRefresh(node->Window()); }

// Notify, then the refresh message unless Notify destroyed the node.
void Serve(const ChangeWalk& walk, size_t index, const ChangeRecord& record)
{
    walk.At(index)->Notify(record);
    if (ChangeNode* node = walk.At(index))
        SendRefresh(node);
}

}  // namespace

void InitChangeRecord(ChangeRecord& record)
{
    record.value1 = 0;
    record.value2 = 0;
    record.value3 = 0;
    record.argument = -1;
}

ChangeNode::ChangeNode(ChangeNode* parent, win::HWND window) : window_(window)
{
    parent_ = parent ? parent : g_root;
    if (parent_)
        parent_->children_.push_back(this);
}

ChangeNode::ChangeNode(AsRoot, win::HWND window) : window_(window)
{
    if (!g_root)
        g_root = this;
}

ChangeNode::~ChangeNode()
{
    ChangeWalk::Forget(this);
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (ChangeNode* child : children_)
        child->parent_ = nullptr;
    if (g_root == this)
        g_root = nullptr;
}

void ChangeNode::Notify(const ChangeRecord&) {}

std::vector<ChangeNode*> ChangeNode::Children() const { return {children_.rbegin(), children_.rend()}; }

bool ChangeNode::IsAttached() const
{
    const ChangeNode* top = this;
    while (top->parent_)
        top = top->parent_;
    return top == g_root && g_root;
}

ChangeNode* ChangeNode::Root() { return g_root; }

void ChangeNode::UpdateWindows(ChangeNode* node)
{
    if (!node)
        return;
    ChangeWalk walk;
    walk.AddPreOrder(node);
    for (size_t i = 0; i < walk.Size(); ++i) {
        const ChangeNode* each = walk.At(i);
        if (each)
            UpdateWindowNow(each->Window());
    }
}

void BroadcastChange(ChangeNode* sender, int16_t code, int16_t argument)
{
    if (!g_notificationsEnabled || code == 0)
        return;
    ChangeRecord record;
    record.sender = sender;
    record.code = code;
    InitChangeRecord(record);
    record.argument = argument;

    ChangeWalk walk;
    if (sender)
        walk.Add(sender);
    const size_t firstOfTree = walk.Size();
    if (g_root)
        walk.AddPostOrder(g_root);

    if (sender)
        Serve(walk, 0, record);
    for (size_t i = firstOfTree; i < walk.Size(); ++i) {
        const ChangeNode* node = walk.At(i);
        // Destroyed, or cut off from the root by a handler earlier in this walk.
        if (!node || node == sender || !node->IsAttached())
            continue;
        Serve(walk, i, record);
    }
}

uint8_t SetNotificationsEnabled(uint8_t enabled)
{
    const uint8_t previous = g_notificationsEnabled;
    g_notificationsEnabled = enabled;
    return previous;
}

bool NotificationsEnabled() { return g_notificationsEnabled != 0; }

void BroadcastFromRoot(int16_t code, int32_t argument) { BroadcastChange(ChangeNode::Root(), code, int16_t(argument)); }
