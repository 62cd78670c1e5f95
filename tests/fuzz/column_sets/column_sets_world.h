// What the column-set harness reads into: the model's prototype records and the Task List and
// Predecessors default sets, owners of their sections as at start-up. The first byte of an
// input says the form of the rest.
#pragma once

#include <cstdint>
#include <memory>

#include "files/all_settings.h"
#include "fuzz/model_environment.h"
#include "grid/column_set.h"
#include "grid/default_column_sets.h"
#include "model/prototypes.h"

namespace columnfuzz {

enum class Form : uint8_t { Text, Binary, Count };

inline constexpr uint16_t kSections[] = {settings_sections::TaskListSpreadSheet,
                                         settings_sections::PredecessorSpreadSheet};

class ColumnSetsWorld {
public:
    static ColumnSetsWorld& Get()
    {
        static ColumnSetsWorld world;
        return world;
    }
    // Both sets back at their defaults.
    void Reset()
    {
        tasks = BuildTaskListColumns(Task());
        links = BuildPredecessorColumns(Link());
    }
    DataRecord& Task() const { return *GetPrototypes().taskTemplate; }
    DataRecord& Link() const { return *GetPrototypes().linkTemplate; }

    std::unique_ptr<ColumnSet> tasks;
    std::unique_ptr<ColumnSet> links;

private:
    ColumnSetsWorld()
    {
        fuzzsupport::ModelEnvironment::Get();
        Reset();
        Own(kSections[0], tasks, &ColumnSetsWorld::Task);
        Own(kSections[1], links, &ColumnSetsWorld::Link);
    }
    void Own(uint16_t id, std::unique_ptr<ColumnSet>& set, DataRecord& (ColumnSetsWorld::*record)() const)
    {
        std::unique_ptr<ColumnSet>* cell = &set;
        GetSettingsOwners().Register(id, {[this, id, cell, record](SettingsFile& file, bool binary) {
                                              return (*cell)->Read(file, id, (this->*record)(), binary);
                                          },
                                          [this, id, cell, record](SettingsFile& file, bool binary) {
                                              return (*cell)->Write(file, id, (this->*record)(), binary);
                                          }});
    }
};

}  // namespace columnfuzz
