// The run the distribution settings harness reads into: one record, registered as the run's and
// owner of its section. The first byte of an input says the form of the rest.
#pragma once

#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "lists/distribution_settings_section.h"
#include "resource/distribution_settings.h"

namespace distfuzz {

inline constexpr uint16_t kSections[] = {2300};
inline constexpr int16_t kSectionCount = 1;

class DistributionSettingsWorld {
public:
    static DistributionSettingsWorld& Get()
    {
        static DistributionSettingsWorld world;
        return world;
    }
    void Reset() { settings = DistributionSettings{}; }

    DistributionSettings settings;

private:
    DistributionSettingsWorld()
    {
        fuzzsupport::FuzzFolder::Get();
        RegisterDistributionSettings(&settings);
        OwnDistributionSection();
    }
};

}  // namespace distfuzz
