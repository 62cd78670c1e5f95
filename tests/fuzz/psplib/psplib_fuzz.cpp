// Reads the bytes as an ".rcp" instance; a read that succeeds must hold its own bounds.
#include "tools/psplib/rcp_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    psplib::RcpInstance instance;
    std::string error;
    if (!psplib::ReadRcp(reinterpret_cast<const char*>(data), size, instance, error)) {
        if (error.empty() || !instance.activities.empty())
            std::abort();
        return 0;
    }
    const std::size_t resources = instance.capacities.size();
    for (const psplib::RcpActivity& activity : instance.activities) {
        if (activity.demands.size() != resources)
            std::abort();
        for (int32_t successor : activity.successors)
            if (successor < 0 || std::size_t(successor) >= instance.activities.size())
                std::abort();
    }
    return 0;
}
