#include "database/imex_column_plans.h"

#include "database/imex_settings.h"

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

const ImexColumnLists& ImexColumnPlans::ListsFor(ImexSettings& settings, bool database)
{
    Kept& kept = modes_[database ? 1 : 0];
    // (Compared in place: a copy of the lists would cost a good part of what keeping saves.)
    if (kept.source && Matches(*kept.source, settings))
        return kept.lists;
    Source source = SourceOf(settings);
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const std::size_t slot = std::size_t(code - imex_tables::First);
        const ImexTableSettings* table = settings.TableSettings(code);
        kept.lists[slot] = table ? BuildColumnList(*table, database) : std::nullopt;
        kept.plans[slot].reset();
    }
    kept.source = std::move(source);
    return kept.lists;
}

bool ImexColumnPlans::IsKeptList(const Kept& kept, int slot, const ImexColumnList& columns)
{
    const std::optional<ImexColumnList>& list = kept.lists[std::size_t(slot)];
    if (!kept.source || !list || list->size() != columns.size())
        return false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ImexColumn& a = (*list)[i];
        const ImexColumn& b = columns[i];
        if (a.fieldId != b.fieldId || a.fieldKind != b.fieldKind || a.skipped != b.skipped)
            return false;
    }
    return true;
}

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
    if (!kept.plans[std::size_t(slot)] && IsKeptList(kept, slot, columns))
        kept.plans[std::size_t(slot)] = std::move(plan);
}
