/*
 * Keeps the column lists and input plans made from the import/export settings between runs, one
 * set for text and one for database. TakeLists moves the lists out to a run and GiveBack moves
 * them in again, while a copy of each column's fixed parts stays behind as the measure for what
 * comes back. PlanFor and KeepPlan check a run's columns against that same copy. A run takes its
 * lists first, looks up or stores plans as it goes, and gives the lists back at its end.
 */
#include "database/imex_column_plans.h"

#include "database/imex_settings.h"

// Slots count from 0 at imex_tables::First. PlanFor and KeepPlan test for kNoSlot before they
// index an array with the result.
int ImexColumnPlans::Slot(int16_t tableCode)
{
    if (tableCode < imex_tables::First || tableCode > imex_tables::Last)
        return kNoSlot;
    return tableCode - imex_tables::First;
}

ImexColumnPlans::Source ImexColumnPlans::SourceOf(ImexSettings& settings)
{
    Source source;
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const ImexTableSettings* table = settings.TableSettings(code);
        const std::size_t slot = std::size_t(code - imex_tables::First);
        if (!table)
            continue;
        source.fields[slot] = table->fields;
        source.templates[slot] = table->templateRecord;
    }
    for (int16_t index = 0; index < kKeyFieldCount; ++index)
        source.keyFields[std::size_t(index)] = KeyFieldOf(index);
    return source;
}

// Template records are compared by address and field lists by value, so an edited field list
// counts as a change even when the template record is the same one.
bool ImexColumnPlans::Matches(const Source& source, ImexSettings& settings)
{
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const ImexTableSettings* table = settings.TableSettings(code);
        const std::size_t slot = std::size_t(code - imex_tables::First);
        const bool same = table
                              ? source.templates[slot] == table->templateRecord && source.fields[slot] == table->fields
                              : !source.templates[slot] && !source.fields[slot];
        if (!same)
            return false;
    }
    for (int16_t index = 0; index < kKeyFieldCount; ++index)
        if (source.keyFields[std::size_t(index)] != KeyFieldOf(index))
            return false;
    return true;
}

std::pair<int16_t, int16_t> ImexColumnPlans::KeyFieldOf(int16_t index)
{
    const ImexKeyField* entry = KeyFieldEntry(index);
    return entry ? std::pair(entry->fieldId, entry->width) : std::pair<int16_t, int16_t>(-1, -1);
}

// An absent list stays absent in the form, so HasForm can tell a table without a list from a table
// with an empty one.
ImexColumnPlans::ListForm ImexColumnPlans::FormOf(const std::optional<ImexColumnList>& list)
{
    if (!list)
        return std::nullopt;
    std::vector<ColumnForm> form;
    form.reserve(list->size());
    for (const ImexColumn& column : *list)
        form.push_back(ColumnForm{column.number, column.name, column.valueClass, column.formatKind, column.width,
                                  column.skipped, column.fieldId, column.fieldKind});
    return form;
}

bool ImexColumnPlans::HasForm(const std::optional<ImexColumnList>& list, const ListForm& form)
{
    if (!list || !form)
        return !list && !form;
    if (list->size() != form->size())
        return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ImexColumn& c = (*list)[i];
        const ColumnForm& f = (*form)[i];
        if (c.number != f.number || c.name != f.name || c.valueClass != f.valueClass || c.formatKind != f.formatKind ||
            c.width != f.width || c.skipped != f.skipped || c.fieldId != f.fieldId || c.fieldKind != f.fieldKind)
            return false;
    }
    return true;
}

ImexColumnLists ImexColumnPlans::TakeLists(ImexSettings& settings, bool database)
{
    Kept& kept = modes_[database ? 1 : 0];
    // (Compared in place: a copy of the field lists would cost a good part of what keeping saves.)
    const bool same = kept.source && Matches(*kept.source, settings);
    // Clearing held marks the lists as out. If a second run starts meanwhile with the same source,
    // it gets freshly built lists; when it ends first, GiveBack keeps its lists, and those of the
    // outer run are then dropped because held is set again.
    if (same && kept.held) {
        kept.held = false;
        return std::move(kept.lists);
    }
    ImexColumnLists lists;
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const ImexTableSettings* table = settings.TableSettings(code);
        lists[std::size_t(code - imex_tables::First)] = table ? BuildColumnList(*table, database) : std::nullopt;
    }
    // Lists of a changed source give the kept form, and the plans made for the old form go.
    // (Lists made while the kept ones are out, for a run within a run, leave both as they are.)
    if (!same) {
        kept.source = SourceOf(settings);
        kept.held = false;
        kept.lists = {};
        // The forms are copied before the run gets the lists, because the run may change its
        // columns and GiveBack needs the original form to compare with.
        for (std::size_t slot = 0; slot < lists.size(); ++slot) {
            kept.forms[slot] = FormOf(lists[slot]);
            kept.plans[slot].reset();
        }
    }
    return lists;
}

void ImexColumnPlans::GiveBack(bool database, ImexColumnLists& lists)
{
    Kept& kept = modes_[database ? 1 : 0];
    ImexColumnLists given = std::move(lists);
    // A moved-from optional still counts as filled, so this assignment is what really empties the
    // caller's lists, on the early returns below too.
    lists = {};
    if (!kept.source || kept.held)
        return;
    // One differing slot drops the whole set. The source and plans stay, so the next TakeLists
    // only builds the lists again.
    for (std::size_t slot = 0; slot < given.size(); ++slot)
        if (!HasForm(given[slot], kept.forms[slot]))
            return;
    for (std::optional<ImexColumnList>& list : given)
        if (list)
            for (ImexColumn& column : *list)
                column.ForgetRun();
    kept.lists = std::move(given);
    kept.held = true;
}

// This test is looser than HasForm: a changed name, number, width or format still passes, but a
// dropped or moved column does not.
bool ImexColumnPlans::IsKeptList(const Kept& kept, int slot, const ImexColumnList& columns)
{
    const ListForm& form = kept.forms[std::size_t(slot)];
    if (!kept.source || !form || form->size() != columns.size())
        return false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnForm& f = (*form)[i];
        const ImexColumn& c = columns[i];
        if (f.fieldId != c.fieldId || f.fieldKind != c.fieldKind || f.skipped != c.skipped)
            return false;
    }
    return true;
}

// The pointer leads into the kept plan itself, so it holds only until a TakeLists with a changed
// source resets that slot.
ColumnInputPlan* ImexColumnPlans::PlanFor(int16_t tableCode, bool database, const ImexColumnList& columns)
{
    const int slot = Slot(tableCode);
    if (slot == kNoSlot)
        return nullptr;
    Kept& kept = modes_[database ? 1 : 0];
    std::optional<ColumnInputPlan>& plan = kept.plans[std::size_t(slot)];
    return plan && IsKeptList(kept, slot, columns) ? &*plan : nullptr;
}

void ImexColumnPlans::KeepPlan(int16_t tableCode, bool database, const ImexColumnList& columns, ColumnInputPlan plan)
{
    const int slot = Slot(tableCode);
    if (slot == kNoSlot || !plan.IsMade())
        return;
    Kept& kept = modes_[database ? 1 : 0];
    // The first plan kept for a slot stays until the source changes; a later one does not replace
    // it, so a pointer PlanFor gave out keeps its plan.
    if (!kept.plans[std::size_t(slot)] && IsKeptList(kept, slot, columns))
        kept.plans[std::size_t(slot)] = std::move(plan);
}
