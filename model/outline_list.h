// OutlineList: one outline (WBS, OBS or RBS) as a singly linked list of OutlineNodes in
// display order. Each node carries its level (1 to 10), its parent and a collapsed flag; the
// list is the pre-order walk of the hierarchy. The nodes belong to the records they order: the
// list only links them, and records every structural edit for undo.
//
// Invariants kept by every edit (unless a step leaves the levels for its caller to repair):
// the first node has level 1; a node's level exceeds the level of the node before it by at
// most 1; a node's parent is the nearest earlier node one level up (none at level 1); no
// level exceeds 10.
#pragma once

#include "core/undo_record.h"
#include "model/outline_node.h"

#include <cstdint>

class OutlineList {
public:
    OutlineList() = default;
    OutlineList(const OutlineList&) = delete;
    OutlineList& operator=(const OutlineList&) = delete;
    virtual ~OutlineList() = default;

    // The order of two nodes' records (negative, zero, positive); the generic list answers 0.
    virtual int16_t Compare(const OutlineNode* a, const OutlineNode* b) const;
    // Whether the node's record counts as a visible row; the generic list answers true.
    virtual bool Accept(const OutlineNode* node) const;
    // The name of the code that the outline carries ("WBS Code" and so on).
    virtual const char* CodeName() const { return "Outline Code"; }

    OutlineNode* head = nullptr;
    OutlineNode* tail = nullptr;

    bool IsEmpty() const { return head == nullptr; }

    // ---- Structure queries ----
    static OutlineNode* NodeAfterSubtree(const OutlineNode* node);
    static OutlineNode* LastOfSubtree(OutlineNode* node);
    static bool HasChildren(const OutlineNode* node);
    // Deepest level of the node's sub-tree minus the node's level, plus 1.
    static int16_t SubtreeDepth(const OutlineNode* node);
    // True when candidate lies after node inside node's sub-tree.
    static bool IsInSubtree(const OutlineNode* candidate, const OutlineNode* node);
    static OutlineNode* Parent(const OutlineNode* node) { return node ? node->parent : nullptr; }
    // The nearest earlier node of the node's level under the same parent, or null.
    // knownPrevious: the node the caller believes stands before it; when it does, the answer is
    // found among its ancestors instead of by a walk from the parent.
    OutlineNode* PreviousSibling(const OutlineNode* node, const OutlineNode* knownPrevious = nullptr) const;
    // The node before node in the list; null for the head or a node not in the list.
    OutlineNode* Predecessor(const OutlineNode* node) const;
    // Whether the node is one of this list's (a walk from the head).
    bool Contains(const OutlineNode* node) const;

    // ---- Visible rows ----
    int16_t CountVisible(bool showParents, bool expandAll) const;
    int16_t VisibleIndexOf(const OutlineNode* node, bool showParents, bool expandAll) const;
    OutlineNode* NthVisible(int32_t n, bool showParents, bool expandAll, int32_t hintIndex,
                            OutlineNode* hintNode) const;
    OutlineNode* NthVisibleFrom(OutlineNode* start, int32_t n, bool showParents, bool expandAll) const;

    // ---- Edits (undo recorded through the undo manager while it records) ----
    void InsertAfter(OutlineNode* after, OutlineNode* chain, bool fixLevels, bool recordUndo);
    void InsertBefore(OutlineNode* node, OutlineNode* chain, bool fixLevels);
    void AppendRoot(OutlineNode* node);
    void AppendChild(OutlineNode* parent, OutlineNode* node);
    // Puts a chain back in front of before (at the end when before is null); records nothing.
    void ReinsertBefore(OutlineNode* before, OutlineNode* chain, bool fixLevels);
    void FixChainLevels(OutlineNode* first, OutlineNode* last, OutlineNode* parent);
    // Unlinks first..last (last null: to the end of the list).
    // knownPrevious: the node the caller believes stands before first, used when it does (so
    // that the list is not walked for it); null to look for it.
    void CutBlock(OutlineNode* first, OutlineNode* last, bool fixLevels, bool recordUndo,
                  OutlineNode* knownPrevious = nullptr);
    void CutCount(OutlineNode* first, int32_t count, bool fixLevels, OutlineNode* knownPrevious = nullptr);
    void MoveSubtreeAfter(OutlineNode* node, OutlineNode* target);
    // Makes the node a child of its previous sibling (knownPrevious as for PreviousSibling).
    bool Indent(OutlineNode* node, const OutlineNode* knownPrevious = nullptr);
    bool Undent(OutlineNode* node);
    bool IndentRun(OutlineNode* first, int32_t count);
    bool UndentRun(OutlineNode* first, int32_t count);
    bool SetCollapsed(OutlineNode* node, uint8_t value);
    // Orders every group of siblings by Compare, sub-trees carried along; records no undo.
    void Sort();

private:
    // Whether p is a visible row; next receives the node to visit after p. When wanted is
    // met inside p's hidden sub-tree, metHidden is set. fullScan scans every sub-tree entered.
    bool VisibleRow(const OutlineNode* p, bool showParents, bool expandAll, const OutlineNode*& next,
                    const OutlineNode* wanted, bool* metHidden, bool fullScan) const;
};

// The two task outlines of a project differ only in their owners' Compare and Accept (the
// resource table's RBS outline is the third instance).
class WbsOutline : public OutlineList {
public:
    const char* CodeName() const override { return "WBS Code"; }
};

class ObsOutline : public OutlineList {
public:
    const char* CodeName() const override { return "OBS Code"; }
};

// A cut block of an outline: undoing it puts the block back in front of its follower.
class OutlineUndo final : public UndoRecord<OutlineUndo> {
public:
    OutlineUndo(OutlineList* list, OutlineNode* first, OutlineNode* last, OutlineNode* follower)
        : list_(list), first_(first), last_(last), follower_(follower)
    {}
    OutlineUndo(OutlineUndo&& other) noexcept
        : UndoRecord<OutlineUndo>(std::move(other)), list_(other.list_), first_(other.first_), last_(other.last_),
          follower_(other.follower_)
    {}
    bool Swap() override;
    const char* ClassName() const override { return "OutlineUndo"; }

private:
    OutlineList* list_;
    OutlineNode* first_;
    OutlineNode* last_;
    OutlineNode* follower_;
};

// An inserted chain of an outline: undoing it cuts the chain out again.
class OutlineInsertUndo final : public UndoRecord<OutlineInsertUndo> {
public:
    OutlineInsertUndo(OutlineList* list, OutlineNode* first, OutlineNode* last)
        : list_(list), first_(first), last_(last)
    {}
    OutlineInsertUndo(OutlineInsertUndo&& other) noexcept
        : UndoRecord<OutlineInsertUndo>(std::move(other)), list_(other.list_), first_(other.first_), last_(other.last_)
    {}
    bool Swap() override;
    const char* ClassName() const override { return "OutlineInsertUndo"; }

private:
    OutlineList* list_;
    OutlineNode* first_;
    OutlineNode* last_;
};
