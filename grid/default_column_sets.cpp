/*
 * Builds one default column set for each entry of kDefaultColumnSetKinds, keeps them for the whole
 * program and ties each to its section of the settings file. CreateDefaultColumnSets fills the
 * shared array from the prototype records, so those must exist first, and then registers a reader
 * and a writer per section. The getters look a set up by section id and hand out plain pointers,
 * while ownership stays with the array. DestroyDefaultColumnSets undoes both steps, after which
 * the getters return null.
 */
#include "grid/default_column_sets.h"

#include <array>

#include "files/all_settings.h"
#include "model/data_record.h"
#include "model/link.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"

namespace {

constexpr std::size_t kSetCount = std::size(kDefaultColumnSetKinds);
constexpr int16_t kSpareColumns = 10;
constexpr int16_t kSparePredecessorColumns = 2;

// Slot i belongs to kDefaultColumnSetKinds[i]; creation, lookup and destruction all rely on this
// shared index.
std::array<std::unique_ptr<ColumnSet>, kSetCount>& Sets()
{
    static std::array<std::unique_ptr<ColumnSet>, kSetCount> sets;
    return sets;
}

// How each section's default set is built.
std::unique_ptr<ColumnSet> BuildDefault(uint16_t sectionId, DataRecord& record)
{
    switch (sectionId) {
    case settings_sections::ResourceDistributionSS:  // the assignment sheets have no spare columns
    case settings_sections::AssignmentSpreadSheet:
        // With no spare, the set is made exactly as large as the record's field count.
        return BuildEveryFieldColumns(record, 0, true);
    case settings_sections::NetworkSpreadSheet:
    case settings_sections::OutlineTreeSpreadSheet:  // both sheets beside a node chart align left
        return BuildNetworkColumns(record);
    case settings_sections::TaskListSpreadSheet:
        return BuildTaskListColumns(record);
    case settings_sections::PredecessorSpreadSheet:
        return BuildPredecessorColumns(record);
    default:
        return BuildEveryFieldColumns(record, kSpareColumns, true);
    }
}

// Null for a section id that is not in the table, and also for a listed one whose set is not built
// or already destroyed, so callers have to check.
ColumnSet* SetOfSection(uint16_t sectionId)
{
    for (std::size_t i = 0; i < kSetCount; ++i)
        if (kDefaultColumnSetKinds[i].sectionId == sectionId)
            return Sets()[i].get();
    return nullptr;
}

}  // namespace

DataRecord* ColumnRecordPrototype(ColumnRecordKind kind)
{
    switch (kind) {
    case ColumnRecordKind::Task:
        return GetPrototypes().taskTemplate;
    case ColumnRecordKind::Assignment:
        return GetAssignmentPrototypes().templateRecord;
    case ColumnRecordKind::Resource:
        return GetResourcePrototypes().templateRecord;
    case ColumnRecordKind::Link:
        return GetPrototypes().linkTemplate;
    case ColumnRecordKind::Project:
        return GetPrototypes().projectTemplate;
    }
    // Reached only by a value outside the enumerators; CreateDefaultColumnSets treats null as a
    // failure.
    return nullptr;
}

std::unique_ptr<ColumnSet> BuildEveryFieldColumns(DataRecord& record, int16_t spare, bool byJustification)
{
    const int16_t fields = record.TotalFieldCount();
    // The spare adds room beyond the columns in use: 12 fields with a spare of 10 make a set of
    // size 22 whose current count is 12.
    auto set = std::make_unique<ColumnSet>(int16_t(fields + spare));
    set->SetCurrentCount(fields);
    for (int16_t position = 0; position < fields; ++position) {
        ColumnEntry& entry = set->Entry(position);
        // Position and field id are different numbers: the descriptor below has to be fetched by
        // the id, not by the loop's position.
        entry.fieldId = record.FieldIndexAt(position);
        const FieldDescriptor& descriptor = record.DescriptorAt(entry.fieldId);
        entry.width = descriptor.columnWidth;
        entry.alignment = byJustification ? FieldAlignmentToColumn(descriptor.alignment) : int16_t(0);
    }
    return set;
}

std::unique_ptr<ColumnSet> BuildTaskListColumns(DataRecord& task)
{
    return BuildEveryFieldColumns(task, kSpareColumns, true);
}

std::unique_ptr<ColumnSet> BuildNetworkColumns(DataRecord& task)
{
    return BuildEveryFieldColumns(task, kSpareColumns, false);
}

// All link fields are filled in first, then the count is cut by one so that the last one isn't
// among the current columns. With 5 link fields the set has size 7 and a count of 4.
std::unique_ptr<ColumnSet> BuildPredecessorColumns(DataRecord& link)
{
    auto set = BuildEveryFieldColumns(link, kSparePredecessorColumns, true);
    set->SetCurrentCount(int16_t(link.TotalFieldCount() - 1));
    return set;
}

bool CreateDefaultColumnSets()
{
    for (std::size_t i = 0; i < kSetCount; ++i) {
        const DefaultColumnSetKind kind = kDefaultColumnSetKinds[i];
        DataRecord* record = ColumnRecordPrototype(kind.recordKind);
        if (!record) {
            // Drops the sets built by earlier rounds, so a failure leaves none behind;
            // registration starts only after every set is built.
            DestroyDefaultColumnSets();
            return false;
        }
        Sets()[i] = BuildDefault(kind.sectionId, *record);
    }
    for (const DefaultColumnSetKind kind : kDefaultColumnSetKinds) {
        const uint16_t id = kind.sectionId;
        const ColumnRecordKind recordKind = kind.recordKind;
        // The prototype is looked up at each call: the record kinds' fields may change.
        auto withRecord = [id, recordKind](SettingsFile& file, bool binary, bool reading) {
            // The set is found by id at each call instead of being captured, so the handler holds
            // no pointer that could outlive the set and returns false once it is gone.
            ColumnSet* set = SetOfSection(id);
            DataRecord* record = ColumnRecordPrototype(recordKind);
            if (!set || !record)
                return false;
            return reading ? set->Read(file, id, *record, binary) : set->Write(file, id, *record, binary);
        };
        GetSettingsOwners().Register(
            id, {[withRecord](SettingsFile& file, bool binary) { return withRecord(file, binary, true); },
                 [withRecord](SettingsFile& file, bool binary) { return withRecord(file, binary, false); }});
    }
    return true;
}

void DestroyDefaultColumnSets()
{
    for (std::size_t i = 0; i < kSetCount; ++i) {
        // The handlers go before the set they serve.
        GetSettingsOwners().Unregister(kDefaultColumnSetKinds[i].sectionId);
        Sets()[i].reset();
    }
}

// The pointers from this and the getters below hold until the sets are destroyed or created anew,
// so they should not be kept beyond that.
ColumnSet* DefaultColumnSet(uint16_t sectionId) { return SetOfSection(sectionId); }
ColumnSet* GetGanttSheetColumns() { return SetOfSection(settings_sections::GanttSpreadSheet); }
ColumnSet* GetDistResourceColumns() { return SetOfSection(settings_sections::ResourceDistributionSS); }
ColumnSet* GetDistTaskColumns() { return SetOfSection(settings_sections::TaskDistributionSS); }
ColumnSet* GetTreeListColumnSet() { return SetOfSection(settings_sections::OutlineTreeSpreadSheet); }
ColumnSet* GetNetworkSheetColumns() { return SetOfSection(settings_sections::NetworkSpreadSheet); }
ColumnSet* GetResourceListColumns() { return SetOfSection(settings_sections::ResourceSpreadSheet); }
ColumnSet* GetAssignmentPaneColumns() { return SetOfSection(settings_sections::AssignmentSpreadSheet); }
ColumnSet* GetTaskListColumns() { return SetOfSection(settings_sections::TaskListSpreadSheet); }
ColumnSet* GetPredecessorPaneColumns() { return SetOfSection(settings_sections::PredecessorSpreadSheet); }
ColumnSet* GetProjectListColumns() { return SetOfSection(settings_sections::ProjectListSpreadSheet); }
