// The ten application-wide default column sets, one per kind of spreadsheet view, each kept in
// its own settings section. They are built once at start-up, after the prototype records, and
// live until shut-down; a view's columns are its default set itself, so that a change made to
// a set shows in every later view of that kind.
#pragma once

#include <cstdint>
#include <memory>

#include "files/services/settings_section_ids.h"
#include "grid/column_set.h"

class DataRecord;

// The record kinds whose field names a set's text form uses.
enum class ColumnRecordKind : uint8_t { Task, Assignment, Resource, Link, Project };

struct DefaultColumnSetKind {
    uint16_t sectionId;
    ColumnRecordKind recordKind;
};

// In the order of the start-up list.
inline constexpr DefaultColumnSetKind kDefaultColumnSetKinds[10] = {
    {settings_sections::GanttSpreadSheet, ColumnRecordKind::Task},
    {settings_sections::ResourceDistributionSS, ColumnRecordKind::Assignment},
    {settings_sections::TaskDistributionSS, ColumnRecordKind::Task},
    {settings_sections::OutlineTreeSpreadSheet, ColumnRecordKind::Task},
    {settings_sections::NetworkSpreadSheet, ColumnRecordKind::Task},
    {settings_sections::ResourceSpreadSheet, ColumnRecordKind::Resource},
    {settings_sections::AssignmentSpreadSheet, ColumnRecordKind::Assignment},
    {settings_sections::TaskListSpreadSheet, ColumnRecordKind::Task},
    {settings_sections::PredecessorSpreadSheet, ColumnRecordKind::Link},
    {settings_sections::ProjectListSpreadSheet, ColumnRecordKind::Project},
};

// The template prototype of the kind, null while the prototypes do not exist.
DataRecord* ColumnRecordPrototype(ColumnRecordKind kind);

// Every field of the record's kind in the order of its field list, each with the width of its
// descriptor and (when byJustification) the column alignment of its justification, else left;
// room for `spare` more columns.
std::unique_ptr<ColumnSet> BuildEveryFieldColumns(DataRecord& record, int16_t spare, bool byJustification);
std::unique_ptr<ColumnSet> BuildTaskListColumns(DataRecord& task);
std::unique_ptr<ColumnSet> BuildNetworkColumns(DataRecord& task);
// The link fields but the last ("Pred#,Relation"), with room for two more.
std::unique_ptr<ColumnSet> BuildPredecessorColumns(DataRecord& link);

// Builds the ten sets from the prototypes and registers their sections with the settings
// dispatcher; false when a prototype is missing (nothing is left built).
[[nodiscard]] bool CreateDefaultColumnSets();
void DestroyDefaultColumnSets();

// The set of a section id, null before start-up made it or for another id.
ColumnSet* DefaultColumnSet(uint16_t sectionId);
ColumnSet* GetGanttSheetColumns();
ColumnSet* GetDistResourceColumns();
ColumnSet* GetDistTaskColumns();
ColumnSet* GetTreeListColumnSet();
ColumnSet* GetNetworkSheetColumns();
ColumnSet* GetResourceListColumns();
ColumnSet* GetAssignmentPaneColumns();
ColumnSet* GetTaskListColumns();
ColumnSet* GetPredecessorPaneColumns();
ColumnSet* GetProjectListColumns();
