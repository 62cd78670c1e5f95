#include "resource/distribution_settings.h"

#include "core/string.h"
#include "platform/kernel/profile.h"

namespace {

DistributionSettings defaultSettings;
DistributionSettings* registeredSettings = nullptr;

struct FlagKey {
    const char* key;
    uint8_t DistributionSettings::*field;
};

// In the order the section stores them.
const FlagKey kFlagKeys[] = {
    {"IncludeNonResource", &DistributionSettings::includeNonResource},
    {"Uniform-TotalUnitsReadOnly", &DistributionSettings::uniformTotalUnitsReadOnly},
    {"Effort-RateReadOnly", &DistributionSettings::effortRateReadOnly},
    {"LumpSumEntry-EnterVariance", &DistributionSettings::lumpSumEnterVariance},
    {"LumpSumEntry-PreserveTotals", &DistributionSettings::lumpSumPreserveTotals},
    {"UpdateProgressMethod", &DistributionSettings::updateProgressMethod},
    {"GanttEffortByBCWP", &DistributionSettings::ganttEffortByBCWP},
    {"GanttEffortUseCosts", &DistributionSettings::ganttEffortUseCosts},
    {"DistEntry-PreserveTotals", &DistributionSettings::distEntryPreserveTotals},
    {"UpdateBCWPFromPct", &DistributionSettings::updateBCWPFromPct},
};

constexpr const char* kDefaultDistributionKey = "DefaultDistribution";

constexpr int16_t kValueChars = 64;

bool SectionExists(const char* fileName)
{
    // A null key lists the section's keys; an empty list means no section (or an empty one,
    // which holds nothing to read either).
    char keys[kValueChars * 4] = {};
    return win::GetPrivateProfileString(kDistributionSettingsSection, nullptr, "", keys, int16_t(sizeof keys),
                                        fileName) > 0;
}

}  // namespace

bool DistributionSettings::ReadProfile(const char* fileName)
{
    if (!SectionExists(fileName))
        return false;
    for (const FlagKey& flag : kFlagKeys) {
        char value[kValueChars] = {};
        win::GetPrivateProfileString(kDistributionSettingsSection, flag.key, "", value, kValueChars, fileName);
        String text(value);
        text.Trim();
        if (CompareNoCase(text.Text(), TrueText().Text()) == 0)
            this->*flag.field = 1;
        else if (CompareNoCase(text.Text(), FalseText().Text()) == 0)
            this->*flag.field = 0;
    }
    char value[kValueChars] = {};
    win::GetPrivateProfileString(kDistributionSettingsSection, kDefaultDistributionKey, "", value, kValueChars,
                                 fileName);
    String text(value);
    text.Trim();
    if (int16_t number = 0; text.Length() > 0 && text.ToInt(number))
        defaultDistribution = number;
    return true;
}

bool DistributionSettings::WriteProfile(const char* fileName) const
{
    bool ok = true;
    for (const FlagKey& flag : kFlagKeys) {
        const String& word = this->*flag.field ? TrueText() : FalseText();
        ok = win::WritePrivateProfileString(kDistributionSettingsSection, flag.key, word.Text(), fileName) && ok;
    }
    String number;
    number.FormatInt(defaultDistribution);
    ok = win::WritePrivateProfileString(kDistributionSettingsSection, kDefaultDistributionKey, number.Text(),
                                        fileName) &&
         ok;
    return ok;
}

DistributionSettings& GetDistributionSettings() { return registeredSettings ? *registeredSettings : defaultSettings; }

void RegisterDistributionSettings(DistributionSettings* settings) { registeredSettings = settings; }
