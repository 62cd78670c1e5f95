/*
 * Adapts the resource table to the generic outline and code conversion, handing it each record's
 * RBS node and code; records are cast unchecked, so they must be resources, and the table must
 * outlive the adapter.
 */
#include "resource/resource_coded_outline.h"

#include "resource/resource.h"
#include "resource/resource_table.h"

ResourceCodedOutline::ResourceCodedOutline(ResourceTable& table) : RecordCodedOutline(table.Outline()), table_(table)
{
    // Called here because virtual calls made from the base constructor would not reach the
    // overrides below.
    Collect();
}

void ResourceCodedOutline::MarkChanged() { table_.SetSaved(false); }

OutlineNode& ResourceCodedOutline::NodeOf(DataRecord& record) const { return static_cast<Resource&>(record).rbs; }

String& ResourceCodedOutline::CodeOf(DataRecord& record) const { return static_cast<Resource&>(record).rbsCode; }

DataRecord* ResourceCodedOutline::Prototype() const { return GetResourcePrototypes().templateRecord; }

std::unique_ptr<CodedOutline> MakeResourceCodedOutline()
{
    ResourceTable* table = ResourceTable::Global();
    if (!table)
        return nullptr;
    return std::make_unique<ResourceCodedOutline>(*table);
}
