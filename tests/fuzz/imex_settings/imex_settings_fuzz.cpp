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
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Whether the names and type of the item of the table have been asked for already in this
// process. They depend only on the item and the table's template, so each pair is asked once:
// most lists an input leaves are the defaults, and asking every name again for every input
// was most of the check's time. One bit stands for each table, mode, field id (its modifier
// bits with it) and kind, which the caller has checked: a set of them cost a hash and a probe
// for every item of every list.
bool AskedBefore(int16_t code, bool database, const ImexFieldItem& item)
{
    constexpr std::size_t kIds = 0x8000;
    constexpr std::size_t kKinds = 8;
    static std::vector<bool> asked(std::size_t(imex_tables::kCount) * 2 * kIds * kKinds);
    const std::size_t at =
        ((std::size_t(code - imex_tables::First) * 2 + (database ? 1 : 0)) * kIds + uint16_t(item.fieldId)) * kKinds +
        item.kind;
    if (asked[at])
        return true;
    asked[at] = true;
    return false;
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
                if (AskedBefore(code, database, item))
                    continue;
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
    // The settings are at their defaults when an input begins (made so, or put back by the
    // input before), so only a second read (the round trip) needs them put back first. Putting
    // them back at the end frees within the input all that it made: an input that ends with
    // more allocated than it began with is run a second time to look for a leak.
    bool fresh = true;
    const auto reset = [&] {
        if (!fresh)
            world.Reset();
        fresh = false;
    };
    const int result = fuzzsupport::RunSettingsInput(data, size, imexfuzz::kSections, imexfuzz::kSectionCount,
                                                     {reset, [] { CheckSettings(); }, {}});
    if (!fresh)
        world.Reset();
    return result;
}
