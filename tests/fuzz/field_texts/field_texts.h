// The records of the field-texts harness: a fresh sample project (see model_environment.h)
// for each input, and the record an input's first byte picks: the project, one of its tasks
// or one of its links. The second byte picks the field.
#pragma once

#include "fuzz/model_environment.h"

#include <cstdint>
#include <vector>

namespace fuzzsupport {

class SampleRecords {
public:
    SampleRecords()
    {
        ModelEnvironment::Get().Projects().Add(project_);
        if (!BuildSampleProject(*project_))
            std::abort();
        Collect();
    }
    ~SampleRecords()
    {
        ModelEnvironment::Get().Projects().UnlinkWithoutUndo(project_);
        FreeProject(project_);
    }
    SampleRecords(const SampleRecords&) = delete;
    SampleRecords& operator=(const SampleRecords&) = delete;

    // The project, then each task in sheet order followed by its links. An edit may make or
    // remove links: collect again after one.
    void Collect()
    {
        records_.assign(1, project_);
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet) {
            records_.push_back(task);
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
                records_.push_back(link);
        }
    }
    const std::vector<DataRecord*>& Records() const { return records_; }
    DataRecord& Pick(uint8_t byte) const { return *records_[byte % records_.size()]; }

private:
    Project* project_ = new Project();
    std::vector<DataRecord*> records_;
};

}  // namespace fuzzsupport
