// The dialog fixture of the outline/code conversions with the resource layer beside it: the
// application-wide resource table, the resource prototypes and the resource services, and
// helpers that build an RBS outline from levels and describe it back as text.
#pragma once

#include "../../model/convert/dialog_fixture.h"
#include "model/outline_convert.h"
#include "resource/resource.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"
#include "resource/services/resource_services.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rbscodestest {

class RbsCodesFixture : public converttest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ResourceTable::SetGlobal(&table);
        ASSERT_TRUE(CreateResourcePrototypes());
        RegisterResourceServices();
    }
    void TearDown() override
    {
        // The history goes first (with the fixture's own teardown): it may own resources.
        DialogFixture::TearDown();
        RegisterRbsCodedOutline(nullptr);
        GetResourceServices() = ResourceServices{};
        DestroyResourcePrototypes();
        ResourceTable::SetGlobal(nullptr);
    }

    // Resources 1, 2, 3 ... named R1, R2 ..., appended and indented to the given levels,
    // recording nothing.
    std::vector<Resource*> ResourcesAtLevels(const std::vector<int>& levels)
    {
        std::vector<Resource*> made;
        manager().Suspend();
        for (size_t i = 0; i < levels.size(); ++i) {
            auto* resource = new Resource();
            resource->number = int16_t(i + 1);
            resource->name = ("R" + std::to_string(i + 1)).c_str();
            table.Append(resource);
            made.push_back(resource);
        }
        for (size_t i = 0; i < levels.size(); ++i)
            for (int l = 1; l < levels[i]; ++l)
                EXPECT_TRUE(table.Outline().Indent(&made[i]->rbs)) << i;
        manager().Resume();
        return made;
    }

    // The RBS outline in order: "number:level", "^parent's number" below level 1.
    std::string Describe() const
    {
        std::string text;
        for (const OutlineNode* node = table.Outline().head; node; node = node->next) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(Resource::OfNode(node)->number) + ":" + std::to_string(node->level);
            if (node->parent)
                text += "^" + std::to_string(Resource::OfNode(node->parent)->number);
        }
        const OutlineNode* tail = table.Outline().tail;
        text += " | tail " + (tail ? std::to_string(Resource::OfNode(tail)->number) : std::string("-"));
        return text;
    }

    // The RBS codes of the resources in list order.
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> codes;
        for (Resource* r = table.FirstInList(); r; r = r->NextInList())
            codes.emplace_back(r->rbsCode.Text());
        return codes;
    }

    bool Heard(int16_t code) const
    {
        return std::find(frame->codes.begin(), frame->codes.end(), code) != frame->codes.end();
    }

    CodeStructure& Rbs() { return *GetCodeStructure(CodeKind::Rbs); }

    // A structure of numbered levels of any length, each closed by the separator.
    static void MakeNumbered(CodeStructure& structure, char separator, bool alpha = false)
    {
        for (int16_t i = 0; i < kCodeLevels; ++i) {
            CodeLevel& level = structure.Level(i);
            level.alpha = alpha ? 1 : 0;
            level.varyLength = 1;
            level.separator = separator;
            level.text = alpha ? "A" : "1";
        }
    }

    ResourceTable table;
};

}  // namespace rbscodestest
