// ImexColumnPlans: what a run works out from the import/export settings before its first line,
// kept from one run to the next: the column list of each table, and the input plan each table's
// pass makes at its first record. A run whose field lists, template records and key-field table
// stand as they stood for the kept lists copies them instead of working every column out again
// from the record kinds' field tables; a run of a few lines spent a sixth of its time on that.
#pragma once

#include "database/imex_session.h"
#include "database/imex_tables.h"
#include "database/text_import.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class ImexSettings;
class ImexRecord;

class ImexColumnPlans {
public:
    // The column lists of the settings' tables of the mode (each as BuildColumnList makes it),
    // made again when anything they follow from differs from what the kept ones came from. The
    // key-field table must already be set from the lists (SetKeyTableFromFieldLists).
    const ImexColumnLists& ListsFor(ImexSettings& settings, bool database);
    // The input plan kept for the table's columns of the mode, or null. The columns a run
    // applies may have been changed after they were copied (a database run drops the columns
    // its table lacks): a plan serves only columns of the kept list's fields in its order.
    ColumnInputPlan* PlanFor(int16_t tableCode, bool database, const ImexColumnList& columns);
    // Keeps a plan a pass made (IsMade) for the table's columns, when they are the kept list's.
    void KeepPlan(int16_t tableCode, bool database, const ImexColumnList& columns, ColumnInputPlan plan);

private:
    static constexpr int kNoSlot = -1;
    static int Slot(int16_t tableCode);

    // The field lists, template records and key-field entries (field id and width) the kept
    // column lists were made from.
    struct Source {
        std::array<std::optional<ImexFieldList>, imex_tables::kCount> fields;
        std::array<const ImexRecord*, imex_tables::kCount> templates{};
        std::array<std::pair<int16_t, int16_t>, kKeyFieldCount> keyFields{};
    };
    static Source SourceOf(ImexSettings& settings);
    static bool Matches(const Source& source, ImexSettings& settings);
    static std::pair<int16_t, int16_t> KeyFieldOf(int16_t index);

    struct Kept {
        std::optional<Source> source;  // none until lists are made
        ImexColumnLists lists;
        std::array<std::optional<ColumnInputPlan>, imex_tables::kCount> plans;
    };
    // Whether the columns are the kept list of the slot as a plan reads them: the same fields,
    // kinds and skipped columns in the same order.
    static bool IsKeptList(const Kept& kept, int slot, const ImexColumnList& columns);

    std::array<Kept, 2> modes_;  // text, database
};
