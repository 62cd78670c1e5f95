// A resource table for the RBS tests: resources added by number, an outline built from a level
// string, and the outline described back as text ("1:1 2:2^1+ | tail 2": number and level,
// "^parent" below level 1, "+" when collapsed, then the list's tail).
#pragma once

#include "resource/resource.h"
#include "resource/resource_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rbstest {

class RbsTable : public ::testing::Test {
protected:
    void SetUp() override { ResourceTable::SetGlobal(&table); }
    void TearDown() override { ResourceTable::SetGlobal(nullptr); }

    Resource* Add(int16_t number)
    {
        auto* r = new Resource();
        r->number = number;
        table.Append(r);
        return r;
    }

    // Resources 1, 2, 3 ... appended and placed at the given levels ("1 2 3 1"), parents as an
    // outline's rules say. Records nothing.
    std::vector<Resource*> Build(const std::string& levels)
    {
        std::vector<Resource*> made;
        std::istringstream in(levels);
        int level = 0;
        std::vector<OutlineNode*> openAt(12, nullptr);
        while (in >> level) {
            Resource* r = Add(int16_t(made.size() + 1));
            r->rbs.level = uint8_t(level);
            r->rbs.parent = level > 1 ? openAt[std::size_t(level - 1)] : nullptr;
            openAt[std::size_t(level)] = &r->rbs;
            made.push_back(r);
        }
        return made;
    }

    // The outline in order: "number:level", "^parent's number" below level 1, "+" when collapsed.
    static std::string Describe(const ResourceTable& t)
    {
        std::string text;
        for (const OutlineNode* p = t.Outline().head; p; p = p->next) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(Resource::OfNode(p)->number) + ":" + std::to_string(p->level);
            if (p->parent)
                text += "^" + std::to_string(Resource::OfNode(p->parent)->number);
            if (p->collapsed)
                text += "+";
        }
        const OutlineNode* tail = t.Outline().tail;
        text += " | tail " + (tail ? std::to_string(Resource::OfNode(tail)->number) : std::string("-"));
        return text;
    }
    std::string Describe() const { return Describe(table); }

    // The numbers of the rows of an order as the views ask for them.
    std::vector<int16_t> Rows(int16_t order, bool showParents = false, bool expandAll = false) const
    {
        std::vector<int16_t> numbers;
        for (int32_t i = 0; Resource* r = table.NthVisible(i, order, showParents, expandAll); ++i)
            numbers.push_back(r->number);
        return numbers;
    }

    ResourceTable table;
};

}  // namespace rbstest
