/*
 * Keeps an outline as one linked list in display order, where a node's sub-tree is the run of
 * deeper levels directly after it. Walks answer structure and visible-row questions from next and
 * level alone; edits splice the list between head and tail, then bring parent and level into line,
 * because both must agree with the order. Cutting and inserting are the two primitives: moving,
 * sorting and the undo records are built on them, and each undo record performs the opposite edit
 * and leaves the record that reverses it.
 */
#include "model/outline_list.h"

#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "filters/services/filter_services.h"

namespace {

// Levels above this mark the nodes of a block while CutBlock repairs the orphans.
constexpr uint8_t kBlockMark = 10;

// Called before the field is written, so that the record is taken while the old value still
// stands. With record false nothing is kept, which the silent cuts of Sort rely on.
void RecordParent(OutlineNode* node, bool record)
{
    if (record)
        RecordUndo<DataUndo>(&node->parent, uint16_t(sizeof node->parent));
}

void RecordLevel(OutlineNode* node, bool record)
{
    if (record)
        RecordUndo<DataUndo>(&node->level, uint16_t(sizeof node->level));
}

void SetParent(OutlineNode* node, OutlineNode* parent)
{
    RecordParent(node, true);
    node->parent = parent;
}

void SetLevel(OutlineNode* node, uint8_t level)
{
    RecordLevel(node, true);
    node->level = level;
}

// The last node of a detached chain, which must end in null; a chain still linked into the list
// would run on to the list's tail.
OutlineNode* ChainEnd(OutlineNode* chain)
{
    OutlineNode* last = chain;
    while (last && last->next)
        last = last->next;
    return last;
}

}  // namespace

// A result above 0 puts the first node after the second. This default calls all nodes equal, so
// Sort leaves the order as it is unless a derived list overrides it.
int16_t OutlineList::Compare(const OutlineNode*, const OutlineNode*) const { return 0; }

bool OutlineList::Accept(const OutlineNode*) const { return true; }

// ---- Structure queries ----

OutlineNode* OutlineList::NodeAfterSubtree(const OutlineNode* node)
{
    if (!node)
        return nullptr;
    // The first later node that is not deeper ends the sub-tree: for levels 2, 3, 4, 2 the walk
    // from the first node stops at the last one. It may be a sibling, or a shallower node under
    // another parent.
    OutlineNode* p = node->next;
    while (p && p->level > node->level)
        p = p->next;
    return p;
}

OutlineNode* OutlineList::LastOfSubtree(OutlineNode* node)
{
    if (!node)
        return nullptr;
    OutlineNode* last = node;
    while (last->next && last->next->level > node->level)
        last = last->next;
    return last;
}

// A first child can only stand directly after its parent, so one look at the next node is enough.
bool OutlineList::HasChildren(const OutlineNode* node) { return node && node->next && node->next->level > node->level; }

// Counts the levels the sub-tree spans, its own included: a leaf gives 1, a level 2 node with
// descendants down to level 4 gives 4 - 2 + 1 = 3, and null gives 0.
int16_t OutlineList::SubtreeDepth(const OutlineNode* node)
{
    if (!node)
        return 0;
    uint8_t deepest = node->level;
    for (const OutlineNode* p = node->next; p && p->level > node->level; p = p->next) {
        if (p->level > deepest)
            deepest = p->level;
    }
    return int16_t(deepest - node->level + 1);
}

// A node does not count as part of its own sub-tree, so callers that must also exclude the node
// itself test for that separately.
bool OutlineList::IsInSubtree(const OutlineNode* candidate, const OutlineNode* node)
{
    if (!candidate || !node)
        return false;
    for (const OutlineNode* p = node->next; p && p->level > node->level; p = p->next) {
        if (p == candidate)
            return true;
    }
    return false;
}

// knownPrevious is an optional shortcut, used only when it really stands directly before the node.
// Otherwise the walk starts after the parent, or at head for a root, and keeps the last node met
// at the same level. Null for a first child or a node the walk does not reach.
OutlineNode* OutlineList::PreviousSibling(const OutlineNode* node, const OutlineNode* knownPrevious) const
{
    if (!node)
        return nullptr;
    if (knownPrevious && knownPrevious->next == node) {
        // The node before is the first child, or lies in the sub-tree of the previous sibling,
        // which is then the one of its ancestors (itself included) at the node's level.
        if (knownPrevious == node->parent)
            return nullptr;
        OutlineNode* ancestor = const_cast<OutlineNode*>(knownPrevious);
        while (ancestor && ancestor->level > node->level)
            ancestor = ancestor->parent;
        if (ancestor && ancestor->level == node->level && ancestor->parent == node->parent)
            return ancestor;
        // Levels that break the outline's rules are left to the walk.
    }
    OutlineNode* p = node->parent ? node->parent->next : head;
    OutlineNode* found = nullptr;
    for (; p && p != node; p = p->next) {
        if (p->level == node->level)
            found = p;
    }
    return p == node ? found : nullptr;
}

// The list is singly linked, so this walks from head. Null means either that the node is the head
// or that it is not in the list; callers that must tell these apart need Contains.
OutlineNode* OutlineList::Predecessor(const OutlineNode* node) const
{
    OutlineNode* before = nullptr;
    for (OutlineNode* p = head; p; before = p, p = p->next) {
        if (p == node)
            return before;
    }
    return nullptr;
}

bool OutlineList::Contains(const OutlineNode* node) const
{
    if (!node)
        return false;
    for (const OutlineNode* p = head; p; p = p->next) {
        if (p == node)
            return true;
    }
    return false;
}

// ---- Visible rows ----

bool OutlineList::VisibleRow(const OutlineNode* p, bool showParents, bool expandAll, const OutlineNode*& next,
                             const OutlineNode* wanted, bool* metHidden, bool fullScan) const
{
    // A row normally depends on its own Accept. With showParents, or when the node is collapsed,
    // one accepted descendant is enough, so a parent stays visible above a matching child and a
    // collapsed node stands in for the rows it hides.
    bool ok = Accept(p);
    next = p->next;
    const bool hides = p->collapsed != 0 && !expandAll;
    if (showParents || hides) {
        const OutlineNode* q = p->next;
        while (q && q->level > p->level) {
            if (!ok)
                ok = Accept(q);
            if (hides && wanted && q == wanted && metHidden)
                *metHidden = true;
            // Stopping early is allowed only when nothing is hidden: under a collapsed node the
            // walk must reach the end of the sub-tree, both to set next past it and to notice
            // wanted inside it.
            if (ok && !hides && !fullScan)
                break;
            q = q->next;
        }
        if (hides)
            next = q;
    }
    return ok;
}

int16_t OutlineList::CountVisible(bool showParents, bool expandAll) const
{
    // The filter the rows pass is evaluated over the whole walk as one pass.
    const FilterPassScope pass;
    int32_t count = 0;
    const OutlineNode* next = nullptr;
    for (const OutlineNode* p = head; p; p = next) {
        if (VisibleRow(p, showParents, expandAll, next, nullptr, nullptr, false))
            ++count;
    }
    // Counted in 32 bits and capped, so a list with more than INT16_MAX visible rows reports
    // INT16_MAX instead of a wrapped number.
    return int16_t(count > INT16_MAX ? INT16_MAX : count);
}

// A node hidden under a collapsed ancestor gets that ancestor's row: with A collapsed over B and
// followed by C, all accepted, B gives 0 and C gives 1. A node reached directly gets the number of
// visible rows before it, even if the filter rejects it. -1 when the list does not hold it.
int16_t OutlineList::VisibleIndexOf(const OutlineNode* node, bool showParents, bool expandAll) const
{
    if (!node)
        return -1;
    const FilterPassScope pass;
    int32_t rows = 0;
    const OutlineNode* next = nullptr;
    for (const OutlineNode* p = head; p; p = next) {
        if (p == node)
            return int16_t(rows);
        bool metHidden = false;
        const bool ok = VisibleRow(p, showParents, expandAll, next, node, &metHidden, true);
        if (metHidden)
            return int16_t(rows);
        if (ok)
            ++rows;
    }
    return -1;
}

// start itself is row 0 when it is visible; otherwise the count begins at the first visible row
// after it.
OutlineNode* OutlineList::NthVisibleFrom(OutlineNode* start, int32_t n, bool showParents, bool expandAll) const
{
    if (n < 0)
        return nullptr;
    const FilterPassScope pass;
    const OutlineNode* next = nullptr;
    for (OutlineNode* p = start; p; p = const_cast<OutlineNode*>(next)) {
        if (VisibleRow(p, showParents, expandAll, next, nullptr, nullptr, false)) {
            if (n == 0)
                return p;
            --n;
        }
    }
    return nullptr;
}

OutlineNode* OutlineList::NthVisible(int32_t n, bool showParents, bool expandAll, int32_t hintIndex,
                                     OutlineNode* hintNode) const
{
    // hintNode must be the row at hintIndex under the same showParents and expandAll. For n = 7
    // and a hint at 5, only two more rows are counted from the hint. A hint past n cannot help,
    // because the list has no way back.
    if (hintNode && hintIndex > 0 && hintIndex <= n)
        return NthVisibleFrom(hintNode, n - hintIndex, showParents, expandAll);
    return NthVisibleFrom(head, n, showParents, expandAll);
}

// ---- Edits ----

void OutlineList::InsertAfter(OutlineNode* after, OutlineNode* chain, bool fixLevels, bool recordUndo)
{
    if (!chain)
        return;
    OutlineNode* last = ChainEnd(chain);
    OutlineNode* parent = nullptr;
    if (after) {
        // If after already has children, the chain lands between it and its first child and so
        // must become its child; otherwise the chain joins after as a sibling.
        parent = (after->next && after->next->parent == after) ? after : after->parent;
        last->next = after->next;
        after->next = chain;
    } else {
        last->next = head;
        head = chain;
    }
    // Also covers the empty list, where after and tail are both null.
    if (tail == after)
        tail = last;
    if (fixLevels)
        FixChainLevels(chain, last, parent);
    if (recordUndo)
        RecordUndo<OutlineInsertUndo>(this, chain, last);
}

// Null appends at the tail. The head has no predecessor, so inserting before it passes null on and
// the chain becomes the new head.
void OutlineList::InsertBefore(OutlineNode* node, OutlineNode* chain, bool fixLevels)
{
    InsertAfter(node ? Predecessor(node) : tail, chain, fixLevels, true);
}

void OutlineList::AppendRoot(OutlineNode* node)
{
    if (!node)
        return;
    node->next = nullptr;
    InsertAfter(tail, node, false, true);
    node->parent = nullptr;
    node->level = 1;
}

void OutlineList::AppendChild(OutlineNode* parent, OutlineNode* node)
{
    if (!node)
        return;
    if (!parent) {
        AppendRoot(node);
        return;
    }
    node->next = nullptr;
    // Inserting after the parent's last descendant makes the node its last child; inserting
    // directly after the parent would make it the first.
    InsertAfter(LastOfSubtree(parent), node, false, true);
    FixChainLevels(node, node, parent);
}

// The undo side of a cut: takes no record itself, since its caller does. A null before means the
// end of the list.
void OutlineList::ReinsertBefore(OutlineNode* before, OutlineNode* chain, bool fixLevels)
{
    if (!chain)
        return;
    OutlineNode* last = ChainEnd(chain);
    OutlineNode* parent = nullptr;
    if (!head) {
        head = chain;
        tail = last;
        before = nullptr;
    } else if (!before) {
        parent = tail->parent;
        tail->next = chain;
        tail = last;
    } else {
        OutlineNode* previous = Predecessor(before);
        if (previous)
            previous->next = chain;
        else
            head = chain;
        parent = before->parent;
    }
    last->next = before;
    if (fixLevels)
        FixChainLevels(chain, last, parent);
}

void OutlineList::FixChainLevels(OutlineNode* first, OutlineNode* last, OutlineNode* parent)
{
    if (!first || !last)
        return;
    // A child must not go deeper than kMaxOutlineLevel, so a parent already at that level is
    // replaced by its nearest ancestor that still has room.
    while (parent && parent->level >= kMaxOutlineLevel)
        parent = parent->parent;
    const uint8_t topLevel = parent ? uint8_t(parent->level + 1) : kMinOutlineLevel;
    OutlineNode* const stop = last->next;
    OutlineNode* node = first;
    while (node && node != stop) {
        const uint8_t oldLevel = node->level;
        SetParent(node, parent);
        SetLevel(node, topLevel);
        OutlineNode* p = node->next;
        // The old level, read before it was overwritten, decides which nodes belong to this top
        // node. Parents come first in the list, so each parent's level is already final here: a
        // chain of levels 1, 2, 3 placed under a level 2 parent becomes 3, 4, 5.
        while (p && p != stop && p->level > oldLevel) {
            while (p->parent && p->parent->level >= kMaxOutlineLevel)
                SetParent(p, p->parent->parent);
            SetLevel(p, p->parent ? uint8_t(p->parent->level + 1) : kMinOutlineLevel);
            p = p->next;
        }
        node = p;
    }
}

// Detaches first through last as a chain of its own; a null last takes everything to the end of
// the list. knownPrevious only saves the walk for the predecessor and is checked before use.
void OutlineList::CutBlock(OutlineNode* first, OutlineNode* last, bool fixLevels, bool recordUndo,
                           OutlineNode* knownPrevious)
{
    if (!first)
        return;
    OutlineNode* const follower = last ? last->next : nullptr;
    auto inBlock = [follower](OutlineNode* p) { return p != follower; };

    if (fixLevels) {
        // Mark the block: its levels go above 10 for the length of the repair.
        uint8_t smallest = kMaxOutlineLevel + 1;
        for (OutlineNode* p = first; p && inBlock(p); p = p->next) {
            if (p->level < smallest)
                smallest = p->level;
            p->level = uint8_t(p->level + kBlockMark);
        }
        // Repair the orphans: nodes after the block whose parent lies in it climb to the first
        // ancestor outside the block and rise with their sub-trees by as many levels.
        OutlineNode* p = follower;
        // A node no deeper than the block's shallowest cannot descend from it, so the repair ends
        // there. Example: A(1), B(2), C(3) with only B cut: C has one marked ancestor, so it moves
        // under A and rises from 3 to 2.
        while (p && p->level > smallest) {
            if (p->parent && p->parent->level > kBlockMark) {
                uint8_t steps = 0;
                OutlineNode* ancestor = p->parent;
                while (ancestor && ancestor->level > kBlockMark) {
                    ++steps;
                    ancestor = ancestor->parent;
                }
                RecordParent(p, recordUndo);
                p->parent = ancestor;
                const uint8_t oldLevel = p->level;
                RecordLevel(p, recordUndo);
                p->level = uint8_t(p->level - steps);
                OutlineNode* q = p->next;
                while (q && q->level > oldLevel) {
                    RecordLevel(q, recordUndo);
                    q->level = uint8_t(q->level - steps);
                    q = q->next;
                }
                p = q;
            } else {
                p = p->next;
            }
        }
        // The marks must come off before the undo records below are taken, or undo would bring
        // back levels raised by kBlockMark.
        for (OutlineNode* q = first; q && inBlock(q); q = q->next)
            q->level = uint8_t(q->level - kBlockMark);
    }

    for (OutlineNode* p = first; p && inBlock(p); p = p->next) {
        if (p->parent) {
            RecordParent(p, recordUndo);
            RecordLevel(p, recordUndo);
        }
    }

    OutlineNode* previous = knownPrevious && knownPrevious->next == first ? knownPrevious : Predecessor(first);
    if (previous)
        previous->next = follower;
    else
        head = follower;
    if (!last || tail == last)
        tail = previous;
    // The cut chain must end in null, because InsertAfter and ReinsertBefore find its end by
    // walking.
    if (last)
        last->next = nullptr;
    if (recordUndo)
        RecordUndo<OutlineUndo>(this, first, last, follower);
}

void OutlineList::CutCount(OutlineNode* first, int32_t count, bool fixLevels, OutlineNode* knownPrevious)
{
    if (!first || count <= 0)
        return;
    OutlineNode* last = first;
    for (int32_t i = 1; i < count && last->next; ++i)
        last = last->next;
    CutBlock(first, last, fixLevels, true, knownPrevious);
}

// Makes the node, with its whole sub-tree, the first child of target, or the first root when
// target is null. A target inside the moved sub-tree is refused, since it would be cut out along
// with the node.
void OutlineList::MoveSubtreeAfter(OutlineNode* node, OutlineNode* target)
{
    if (!node || node == target || IsInSubtree(target, node))
        return;
    OutlineNode* last = LastOfSubtree(node);
    CutBlock(node, last, true, true);
    InsertAfter(target, node, false, true);
    FixChainLevels(node, last, target);
}

bool OutlineList::Indent(OutlineNode* node, const OutlineNode* knownPrevious)
{
    if (!node || node->level >= kMaxOutlineLevel)
        return false;
    OutlineNode* newParent = PreviousSibling(node, knownPrevious);
    if (!newParent)
        return false;
    // Only the node itself goes deeper; its descendants keep their levels. Its children, at level
    // + 1, therefore end up beside it and need the new parent too. This runs before the node's
    // level changes, because the loop compares against it.
    for (OutlineNode* p = node->next; p && p->level > node->level; p = p->next) {
        if (p->level == node->level + 1)
            SetParent(p, newParent);
    }
    SetParent(node, newParent);
    SetLevel(node, uint8_t(node->level + 1));
    return true;
}

bool OutlineList::Undent(OutlineNode* node)
{
    if (!node || !node->parent)
        return false;
    const uint8_t oldLevel = node->level;
    OutlineNode* const oldParent = node->parent;
    // Found before any level changes, since the end of the sub-tree is recognised by comparing
    // levels.
    OutlineNode* const after = NodeAfterSubtree(node);
    for (OutlineNode* p = node->next; p != after; p = p->next)
        SetLevel(p, uint8_t(p->level - 1));
    SetLevel(node, uint8_t(oldLevel - 1));
    SetParent(node, oldParent->parent);
    // Later siblings keep their level and so fall under the raised node: with P(1), A(2), B(2),
    // undenting A gives A(1) with B(2) as its child.
    for (OutlineNode* p = after; p && p->level > oldParent->level; p = p->next) {
        if (p->level == oldLevel)
            SetParent(p, node);
    }
    return true;
}

bool OutlineList::IndentRun(OutlineNode* first, int32_t count)
{
    bool changed = false;
    OutlineNode* p = first;
    for (int32_t i = 0; i < count && p; ++i) {
        // Going top down keeps a selected parent and child together: indenting the parent first
        // leaves the child beside it, and the child's own turn then puts it back underneath.
        OutlineNode* next = p->next;
        if (Indent(p))
            changed = true;
        p = next;
    }
    return changed;
}

bool OutlineList::UndentRun(OutlineNode* first, int32_t count)
{
    bool changed = false;
    OutlineNode* row = first;
    int32_t taken = 0;
    while (row && taken < count) {
        ++taken;
        OutlineNode* next = row->next;
        if (row->parent) {
            // Undent raises the whole sub-tree, so selected descendants are counted as taken and
            // skipped; otherwise they would rise twice. A root cannot rise, so its selected
            // children are handled one by one.
            while (next && taken < count && next->level > row->level) {
                ++taken;
                next = next->next;
            }
            if (Undent(row))
                changed = true;
        }
        row = next;
    }
    return changed;
}

bool OutlineList::SetCollapsed(OutlineNode* node, uint8_t value)
{
    if (!node)
        return false;
    RecordUndo<DataUndo>(&node->collapsed, uint16_t(sizeof node->collapsed));
    const bool changed = node->collapsed != value;
    node->collapsed = value;
    return changed;
}

// A selection sort of siblings, one level at a time from the top, each node carrying its sub-tree.
// Parents and levels stay valid because nodes move only among their siblings. No undo is recorded
// here.
void OutlineList::Sort()
{
    for (uint8_t level = kMinOutlineLevel; level <= kMaxOutlineLevel; ++level) {
        bool met = false;
        OutlineNode* remembered = nullptr;
        OutlineNode* current = head;
        while (current) {
            if (current->level != level) {
                remembered = current;
                current = current->next;
                continue;
            }
            met = true;
            while (current && current->level == level) {
                OutlineNode* best = current;
                for (OutlineNode* sibling = NodeAfterSubtree(current); sibling && sibling->level == level;
                     sibling = NodeAfterSubtree(sibling)) {
                    // Only a strictly greater result replaces the candidate, so equal siblings
                    // keep their order.
                    if (Compare(best, sibling) > 0)
                        best = sibling;
                }
                if (best == current) {
                    remembered = LastOfSubtree(current);
                } else {
                    OutlineNode* bestLast = LastOfSubtree(best);
                    CutBlock(best, bestLast, false, false);
                    // remembered is the last node before the unsorted siblings, null at the very
                    // front, so the chosen sub-tree goes directly ahead of current.
                    InsertAfter(remembered, best, false, false);
                    remembered = bestLast;
                }
                current = remembered->next;
            }
        }
        if (!met)
            break;
    }
}

// ---- Undo records ----

bool OutlineUndo::Swap()
{
    // The end is taken while the chain is still detached; once reinserted, a walk would run on
    // into the follower. Levels are not fixed here, as the cut recorded parents and levels
    // separately.
    OutlineNode* last = last_ ? last_ : ChainEnd(first_);
    list_->ReinsertBefore(follower_, first_, false);
    RecordUndo<OutlineInsertUndo>(list_, first_, last);
    return false;
}

bool OutlineInsertUndo::Swap()
{
    // The cut records its own OutlineUndo, so undo and redo alternate between the two record
    // types.
    list_->CutBlock(first_, last_, false, true);
    return false;
}
