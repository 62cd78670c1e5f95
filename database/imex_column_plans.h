// ImexColumnPlans: what a run works out from the import/export settings before its first line,
// kept from one run to the next: the column list of each table, and the input plan each table's
// pass makes at its first record. A run whose field lists, template records and key-field table
// stand as they stood for the kept lists takes them instead of working every column out again
// from the record kinds' field tables (a run of a few lines spent a sixth of its time on that),
// and gives them back when it ends, with what it held in them forgotten.
#pragma once

#include "database/imex_session.h"
#include "database/imex_tables.h"
#include "database/text_import.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ImexSettings;
class ImexRecord;

class ImexColumnPlans {
public:
    // The column lists of the settings' tables of the mode for a run to hold (each as
    // BuildColumnList makes it): those the last run gave back when nothing they follow from
    // has changed since, else made anew. The key-field table must already be set from the
    // lists (SetKeyTableFromFieldLists).
    ImexColumnLists TakeLists(ImexSettings& settings, bool database);
    // Takes back the lists a run of the mode held (they are left empty): kept for the next run,
    // each column forgetting what the run held in it, when every column still has the form the
    // lists were made with; else they go.
    void GiveBack(bool database, ImexColumnLists& lists);
    // The input plan kept for the table's columns of the mode, or null. The columns a run
    // applies may have been changed after they were taken (a database run drops the columns its
    // table lacks): a plan serves only columns of the kept list's fields in its order.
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

    // What BuildColumnList gives a column, which a run does not change.
    struct ColumnForm {
        uint16_t number = 0;
        std::optional<std::string> name;
        uint8_t valueClass = 0;
        uint8_t formatKind = 0;
        uint16_t width = 0;
        uint8_t skipped = 0;
        int16_t fieldId = 0;
        uint16_t fieldKind = 0;
        bool operator==(const ColumnForm&) const = default;
    };
    using ListForm = std::optional<std::vector<ColumnForm>>;
    static ListForm FormOf(const std::optional<ImexColumnList>& list);
    static bool HasForm(const std::optional<ImexColumnList>& list, const ListForm& form);

    struct Kept {
        std::optional<Source> source;  // none until lists are made
        std::array<ListForm, imex_tables::kCount> forms;
        ImexColumnLists lists;
        bool held = false;  // lists holds the lists of the source (else a run holds them)
        std::array<std::optional<ColumnInputPlan>, imex_tables::kCount> plans;
    };
    // Whether the columns are of the slot's kept form as a plan reads them: the same fields,
    // kinds and skipped columns in the same order.
    static bool IsKeptList(const Kept& kept, int slot, const ImexColumnList& columns);

    std::array<Kept, 2> modes_;  // text, database
};
