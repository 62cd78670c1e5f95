// Calls through the services tables. An entry no provider has set is not skipped quietly: the
// call answers the caller's own default and the entry is reported by name, as a debug trace
// line unless a reporter is installed (tests install one to see every such call).
#pragma once

#include <type_traits>
#include <utility>

using MissingServiceReporter = void (*)(const char* entryName);

// Installs the reporter of unset entries (null: the debug trace line); answers the one it
// replaces.
MissingServiceReporter SetMissingServiceReporter(MissingServiceReporter reporter);
void ReportMissingService(const char* entryName);

// Whether a provider has set the entry; an unset one is reported.
template <class Entry>
bool ServiceIsSet(const Entry& entry, const char* entryName)
{
    if (entry)
        return true;
    ReportMissingService(entryName);
    return false;
}

// The entry's answer, or fallback (the entry reported) when no provider has set it.
template <class R, class... Params, class... Args>
R CallService(R (*entry)(Params...), const char* entryName, std::type_identity_t<R> fallback, Args&&... args)
{
    if (!ServiceIsSet(entry, entryName))
        return fallback;
    return entry(std::forward<Args>(args)...);
}

// Calls the entry; an unset one is reported and nothing is done.
template <class... Params, class... Args>
void CallService(void (*entry)(Params...), const char* entryName, Args&&... args)
{
    if (ServiceIsSet(entry, entryName))
        entry(std::forward<Args>(args)...);
}
