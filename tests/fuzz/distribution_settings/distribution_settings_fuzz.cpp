// Reads bytes as a settings file holding the "Distribution Spreadsheet" section, in the form the
// first byte names; checks that every value the record holds is one the view can use; then
// writes the section and reads it back, the same block again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "distribution_settings_world.h"
#include "fuzz/settings_harness.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckRecord(const DistributionSettings& s)
{
    Check(s.calendarScale >= 1 && s.calendarScale <= 4);
    Check(IsDistributionFormatOfScale(s.calendarScale, s.calendarFormat));
    for (int16_t scale = 1; scale <= 4; ++scale)
        Check(IsDistributionFormatOfScale(scale, s.scaleFormats[scale]));
    Check(std::isfinite(s.taskWidth) && std::isfinite(s.resourceWidth));
    Check(s.taskWidth > 0.0 && s.taskWidth < s.resourceWidth && s.resourceWidth < 1.0);
    Check(s.headerWidth > 0 && s.calendarWidth > 0);
    Check(s.totalsUnit >= 0 && s.totalsUnit <= 5);
    Check(s.defaultDistribution >= 0 && s.defaultDistribution <= 2);
    int16_t shown = 0;
    for (int16_t kind = 1; kind <= 3; ++kind)
        shown = int16_t(shown + s.ShowsRow(kind, true) + s.ShowsRow(kind, false));
    Check(shown >= 1 && shown == s.shownRowCount);
    Check(s.loadInProgress == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = distfuzz::DistributionSettingsWorld::Get();
    return fuzzsupport::RunSettingsInput(data, size, distfuzz::kSections, distfuzz::kSectionCount,
                                         {[&] { world.Reset(); }, [&] { CheckRecord(world.settings); },
                                          [&, data] {
                                              // A preference file keeps the pane fractions with five decimals: they are compared
                                              // within that, every other stored field byte for byte.
                                              const bool text = data[0] == 0;
                                              const DistributionSettings kept = world.settings;
                                              return std::function<bool()>([&world, kept, text] {
                                                  const double tolerance = text ? 0.6e-5 : 0.0;
                                                  DistributionSettings again = world.settings;
                                                  if (std::fabs(again.taskWidth - kept.taskWidth) > tolerance ||
                                                      std::fabs(again.resourceWidth - kept.resourceWidth) > tolerance)
                                                      return false;
                                                  again.taskWidth = kept.taskWidth;
                                                  again.resourceWidth = kept.resourceWidth;
                                                  uint8_t first[kDistributionBlockBytes];
                                                  uint8_t second[kDistributionBlockBytes];
                                                  PutDistributionBlock(kept, first);
                                                  PutDistributionBlock(again, second);
                                                  return std::memcmp(first, second, sizeof first) == 0;
                                              });
                                          }});
}
