// Items of a report library as the library and dialog tests make and read them.
#pragma once

#include <memory>
#include <string>

#include "report/report_library.h"

namespace reporttest {

// A new item of the library's kind under the name, in name order, not made active.
inline ReportLibraryItem* AddLibraryItem(ReportLibrary& library, const char* name)
{
    auto item = std::make_unique<ReportLibraryItem>(true, library.Kind());
    item->SetName(name);
    return library.InsertSorted(std::move(item));
}

// The names in library order, the active one marked with a '*'.
inline std::string LibraryNames(const ReportLibrary& library)
{
    std::string names;
    for (const auto& item : library.Items()) {
        if (!names.empty())
            names += "|";
        names += std::string(item.get() == library.Active() ? "*" : "") + item->Name().Text();
    }
    return names;
}

}  // namespace reporttest
