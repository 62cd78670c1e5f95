// The exchange settings with every table selected on its default field list, as the exchange
// bench and the pinned exchange tests export and import a whole plan.
#pragma once

#include "database/imex_field_list.h"
#include "database/imex_settings.h"
#include "database/services/database_services.h"

namespace testsupport {

// Makes the table descriptors and the settings, then selects every table with its default
// fields; answers the settings.
inline ImexSettings& SelectEveryExchangeTable()
{
    GetDatabaseServices().buildImexTableDescriptors();
    GetDatabaseServices().createImexSettings();
    ImexSettings& settings = *GetImexSettings();
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        ImexTableSettings& table = *settings.ModeTableSettings(code, false);
        BuildDefaultFieldList(table, false);
        table.selected = 1;
    }
    return settings;
}

}  // namespace testsupport
