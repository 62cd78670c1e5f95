/*
 * Routes each report of an unset entry to one installed function or the debug trace; the pointer
 * is a function-local static, so it works even during static initialisation.
 */
#include "core/service_call.h"

#include "core/res_message.h"

#include <string>

namespace {

MissingServiceReporter& Reporter()
{
    static MissingServiceReporter reporter = nullptr;
    return reporter;
}

}  // namespace

MissingServiceReporter SetMissingServiceReporter(MissingServiceReporter reporter)
{
    return std::exchange(Reporter(), reporter);
}

void ReportMissingService(const char* entryName)
{
    if (MissingServiceReporter reporter = Reporter()) {
        reporter(entryName);
        return;
    }
    WriteDebugText(("kw6: no provider for " + std::string(entryName) + "\n").c_str());
}
