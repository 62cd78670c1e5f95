// The start-up check of the services tables: every table a higher folder fills for the lower
// ones is looked at once, after all providers have registered, so that an entry no provider
// set is reported at start-up instead of being skipped quietly where it is called.
#pragma once

#include "files/services/files_services.h"
#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "model/services/model_services.h"
#include "resource/services/resource_services.h"

#include <string>
#include <vector>

// The names ("Table.entry") of every entry the program needs that no provider has set; empty
// when all are in place.
inline std::vector<std::string> MissingServiceProviders()
{
    std::vector<std::string> missing;
    auto add = [&missing](const std::vector<const char*>& names) {
        missing.insert(missing.end(), names.begin(), names.end());
    };
    add(MissingEntries(GetFrameServices()));
    add(MissingEntries(GetModelServices()));
    add(MissingEntries(GetResourceServices()));
    add(MissingEntries(GetFilesServices()));
    add(MissingEntries(GetFilterServices()));
    return missing;
}
