// The RBS outline of the resource table as the outline/code conversions see it: the resources
// in RBS order with their RBS codes, the undo of their fields taken through the resource
// prototype, and the table marked as changed.
#pragma once

#include "model/outline_convert.h"

#include <memory>

class ResourceTable;

class ResourceCodedOutline final : public RecordCodedOutline {
public:
    explicit ResourceCodedOutline(ResourceTable& table);
    // The table has changes since it was saved.
    void MarkChanged() override;

protected:
    OutlineNode& NodeOf(DataRecord& record) const override;
    String& CodeOf(DataRecord& record) const override;
    DataRecord* Prototype() const override;

private:
    ResourceTable& table_;
};

// The RBS outline of the application-wide table; null while there is no table.
std::unique_ptr<CodedOutline> MakeResourceCodedOutline();
