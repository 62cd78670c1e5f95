// Reads bytes as a settings file holding the import/export sections, in the form the first
// byte names; checks that every list is one the exchange can use (items naming fields of their
// table, right key structure, text widths 255) and the values in their ranges; then writes the
// sections and reads them back.
#include "database/imex_field_list.h"
#include "database/imex_settings.h"
#include "fuzz/settings_harness.h"
#include "imex_settings_world.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckSettings()
{
    ImexSettings& settings = *GetImexSettings();
    Check(settings.GetSeparatorIndex() >= 0 && settings.GetSeparatorIndex() <= 2);
    Check(settings.GetHeaderFlag() <= 1 && settings.GetEnglishNamesFlag() <= 1);
    Check(settings.Connection(1).prompt <= 1);
    for (const ImexParameterRow& row : settings.Connection(1).rows)
            Check(row.size() >= 3);
    for (const bool database : {false, true}) {
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
            ImexTableSettings& table = *settings.ModeTableSettings(code, database);
            Check(table.selected <= 1 && table.templateRecord);
            Check(CheckKeyStructure(table.fields, *table.templateRecord, database));
            for (const ImexFieldItem& item : *table.fields) {
                Check(item.kind <= imex_kinds::Skipped && item.fieldId >= 0);
                Check(database ? item.width >= 0 && item.width <= 255 && item.columnName : item.width == kTextWidth);
                // Every name and type can be asked for.
                (void)table.templateRecord->DisplayName(item.fieldId, item.kind);
                (void)table.templateRecord->FieldType(item.fieldId, item.kind);
                (void)table.templateRecord->ColumnBaseName(item.fieldId, item.kind);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = imexfuzz::ImexSettingsWorld::Get();
    return fuzzsupport::RunSettingsInput(data, size, imexfuzz::kSections, imexfuzz::kSectionCount,
                                         {[&] { world.Reset(); }, [] { CheckSettings(); }, {}});
}
