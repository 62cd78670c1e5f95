// A small outline of free-standing nodes for the outline-list tests: built from a level
// string, described back as text, and checked against the outline's invariants.
#pragma once

#include "model/outline_list.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace outlinetest {

// An outline whose nodes sort by a key per node.
class KeyedOutline : public OutlineList {
public:
    std::map<const OutlineNode*, int> keys;
    std::map<const OutlineNode*, bool> accepted;  // absent: accepted

    int16_t Compare(const OutlineNode* a, const OutlineNode* b) const override
    {
        const int ka = keys.count(a) ? keys.at(a) : 0;
        const int kb = keys.count(b) ? keys.at(b) : 0;
        return int16_t(ka < kb ? -1 : ka > kb ? 1 : 0);
    }
    bool Accept(const OutlineNode* node) const override
    {
        const auto found = accepted.find(node);
        return found == accepted.end() || found->second;
    }
};

struct Nodes {
    std::vector<OutlineNode> nodes;

    explicit Nodes(std::size_t count) : nodes(count) {}

    OutlineNode* operator[](std::size_t i) { return &nodes[i]; }

    int IndexOf(const OutlineNode* node) const
    {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (&nodes[i] == node)
                return int(i);
        }
        return -1;
    }

    // Links nodes 0, 1, 2 ... into the list with the given levels ("1 2 3 2"), parents as the
    // invariants say. Records nothing.
    void Build(OutlineList& list, const std::string& levels)
    {
        std::istringstream in(levels);
        int level = 0;
        std::size_t i = 0;
        OutlineNode* previous = nullptr;
        std::vector<OutlineNode*> openAt(12, nullptr);
        while (in >> level) {
            OutlineNode* node = &nodes.at(i++);
            node->Init();
            node->level = uint8_t(level);
            node->parent = level > 1 ? openAt[std::size_t(level - 1)] : nullptr;
            openAt[std::size_t(level)] = node;
            if (previous)
                previous->next = node;
            else
                list.head = node;
            previous = node;
        }
        list.tail = previous;
    }

    // "index:level" per node in list order, with "^parent" and "+" for a collapsed node.
    std::string Describe(const OutlineList& list) const
    {
        std::string text;
        for (const OutlineNode* p = list.head; p; p = p->next) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(IndexOf(p)) + ":" + std::to_string(p->level);
            if (p->parent)
                text += "^" + std::to_string(IndexOf(p->parent));
            if (p->collapsed)
                text += "+";
        }
        text += " |tail " + std::to_string(IndexOf(list.tail));
        return text;
    }
};

// Empty when the list keeps every invariant, else what is wrong.
inline std::string InvariantFault(const OutlineList& list, const Nodes& nodes)
{
    std::vector<const OutlineNode*> open(12, nullptr);
    const OutlineNode* previous = nullptr;
    int count = 0;
    for (const OutlineNode* p = list.head; p; previous = p, p = p->next) {
        if (++count > int(nodes.nodes.size()))
            return "the list runs in a circle";
        const int level = p->level;
        if (level < 1 || level > 10)
            return "level out of range at node " + std::to_string(nodes.IndexOf(p));
        if (!previous && level != 1)
            return "the first node is not at level 1";
        if (previous && level > previous->level + 1)
            return "level jumps at node " + std::to_string(nodes.IndexOf(p));
        const OutlineNode* wantedParent = level > 1 ? open[std::size_t(level - 1)] : nullptr;
        if (p->parent != wantedParent)
            return "wrong parent at node " + std::to_string(nodes.IndexOf(p));
        open[std::size_t(level)] = p;
        for (std::size_t deeper = std::size_t(level) + 1; deeper < open.size(); ++deeper)
            open[deeper] = nullptr;
    }
    if (list.tail != previous)
        return "the tail is not the last node";
    return "";
}

}  // namespace outlinetest
