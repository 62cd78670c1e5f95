/*
 * Moves the distribution settings record to and from its section of a settings file, as keyed text
 * or as one fixed block. Both reading paths fill a scratch record, have KeepInRange check it with
 * IsDistributionFormatOfScale, and assign it to the caller's record in one step at the end, so a
 * failed read changes nothing. The text path is driven largely by tables that pair a key with a
 * field, shared by reader and writer. The block has no keys, so PutDistributionBlock and
 * TakeDistributionBlock must name the same fields in the same order and widths.
 * OwnDistributionSection hooks both directions into the settings owners.
 */
#include "lists/distribution_settings_section.h"

#include "core/disk_file.h"
#include "files/all_settings.h"
#include "files/settings_file.h"
#include "gantt/stored_block.h"
#include "gantt/time_scale_labels.h"
#include "resource/distribution_settings.h"

#include <cstring>

namespace {

constexpr uint16_t kSectionId = settings_sections::DistributionSpreadsheet;
constexpr int kWidthDecimals = 5;

// The key ids of the text form, in their order.
namespace keys {
constexpr uint16_t TaskWidth = 2301;
constexpr uint16_t ResourceWidth = 2302;
constexpr uint16_t ShowBaseUnits = 2303;
constexpr uint16_t ShowBaseCost = 2304;
constexpr uint16_t ShowPlanUnits = 2305;
constexpr uint16_t ShowPlanCost = 2306;
constexpr uint16_t ShowBCWPUnits = 2307;
constexpr uint16_t ShowBCWPCost = 2308;
constexpr uint16_t ShowSummaryLines = 2309;
constexpr uint16_t CalendarScale = 2310;
constexpr uint16_t CalendarFormat = 2311;
constexpr uint16_t HeaderWidth = 2312;
constexpr uint16_t CalendarWidth = 2313;
constexpr uint16_t ActCostFromUnits = 2314;
constexpr uint16_t BaseCostFromUnits = 2315;
constexpr uint16_t BCWPCostFromUnits = 2316;
constexpr uint16_t UpdateBCWPFromPct = 2317;
constexpr uint16_t BCWPAsPercent = 2318;
constexpr uint16_t DefaultDistribution = 2319;
constexpr uint16_t GreyLeftOfPlan = 2320;
constexpr uint16_t GreyRightOfPlan = 2321;
constexpr uint16_t DashDuringWeekends = 2322;
constexpr uint16_t IncludeNonResource = 2323;
constexpr uint16_t GanttEffortByBCWP = 2324;
constexpr uint16_t GanttEffortUseCosts = 2325;
constexpr uint16_t DistEntryPreserveTotals = 2326;
constexpr uint16_t UniformTotalUnitsReadOnly = 2327;
constexpr uint16_t EffortRateReadOnly = 2328;
constexpr uint16_t LumpSumEnterVariance = 2329;
constexpr uint16_t LumpSumPreserveTotals = 2330;
constexpr uint16_t UpdateProgressMethod = 2331;
}  // namespace keys

// The show keys name the rows crossed: a "...Units" key holds the cost row's flag and a
// "...Cost" key the units row's. Preference files already written depend on this pairing.
struct ShowKey {
    uint16_t key;
    // The row kind as DistRow counts it: 1 Effort, 2 Baseline, 3 Work Performed.
    int16_t kind;
    bool units;
};
// Reader and writer both go through this table, so the crossing cancels out over a round trip. For
// example, ShowPlanUnits on and ShowPlanCost off becomes SetShowsRow(1, false, true) and
// SetShowsRow(1, true, false): Effort shows its cost row and not its units row.
constexpr ShowKey kShowKeys[] = {
    {keys::ShowBaseUnits, 2, false}, {keys::ShowBaseCost, 2, true},   {keys::ShowPlanUnits, 1, false},
    {keys::ShowPlanCost, 1, true},   {keys::ShowBCWPUnits, 3, false}, {keys::ShowBCWPCost, 3, true},
};

// Ties a key to a byte field through a member pointer, so one loop serves a whole table. Only
// uint8_t fields fit; a setting of another type needs its own Get and Put lines.
struct FlagKey {
    uint16_t key;
    uint8_t DistributionSettings::*field;
};
using DS = DistributionSettings;
// The flags are split over two tables because the DefaultDistribution key, a short, stands between
// them in the key order.
constexpr FlagKey kCostFlagKeys[] = {
    {keys::ActCostFromUnits, &DS::actCostFromUnits},   {keys::BaseCostFromUnits, &DS::baseCostFromUnits},
    {keys::BCWPCostFromUnits, &DS::bcwpCostFromUnits}, {keys::UpdateBCWPFromPct, &DS::updateBCWPFromPct},
    {keys::BCWPAsPercent, &DS::bcwpAsPercent},
};
constexpr FlagKey kEntryFlagKeys[] = {
    {keys::GreyLeftOfPlan, &DS::greyLeftOfPlan},
    {keys::GreyRightOfPlan, &DS::greyRightOfPlan},
    {keys::DashDuringWeekends, &DS::dashDuringWeekends},
    {keys::IncludeNonResource, &DS::includeNonResource},
    {keys::GanttEffortByBCWP, &DS::ganttEffortByBCWP},
    {keys::GanttEffortUseCosts, &DS::ganttEffortUseCosts},
    {keys::DistEntryPreserveTotals, &DS::distEntryPreserveTotals},
    {keys::UniformTotalUnitsReadOnly, &DS::uniformTotalUnitsReadOnly},
    {keys::EffortRateReadOnly, &DS::effortRateReadOnly},
    {keys::LumpSumEnterVariance, &DS::lumpSumEnterVariance},
    {keys::LumpSumPreserveTotals, &DS::lumpSumPreserveTotals},
    {keys::UpdateProgressMethod, &DS::updateProgressMethod},
};

// Any nonzero flag sets the bit, so Bit(5, 2) is 4 just as Bit(1, 2) is. BitOf gives back exactly
// 0 or 1, which means a packed flag returns normalized.
uint8_t Bit(uint8_t flag, int bit) { return uint8_t(flag ? 1u << bit : 0u); }
uint8_t BitOf(uint8_t byte, int bit) { return uint8_t((byte >> bit) & 1u); }

// Covers the half-open range from first to last. A key that GetFlag does not find leaves its field
// untouched, which is why the caller passes a record that already holds usable values.
void ReadFlags(DistributionSettings& settings, const SettingsFile& file, const FlagKey* first, const FlagKey* last)
{
    for (const FlagKey* flag = first; flag != last; ++flag)
        if (bool value = false; file.GetFlag(flag->key, value))
            settings.*(flag->field) = value ? 1 : 0;
}

bool WriteFlags(const DistributionSettings& settings, SettingsFile& file, const FlagKey* first, const FlagKey* last)
{
    bool ok = true;
    // The Put call stands left of the &&, so the remaining keys are still written after one has
    // failed, while the result stays false. WriteText chains its calls the same way.
    for (const FlagKey* flag = first; flag != last; ++flag)
        ok = file.PutFlag(flag->key, settings.*(flag->field) != 0) && ok;
    return ok;
}

bool ReadText(DistributionSettings& settings, SettingsFile& file)
{
    if (!file.SelectSection(kSectionId))
        return false;
    // Starting from a copy lets absent keys keep their present values. It also carries over
    // totalsUnit, scaleFormats and includeNonLabor, which have no key in the text form.
    DistributionSettings read = settings;
    file.GetDouble(keys::TaskWidth, read.taskWidth);
    file.GetDouble(keys::ResourceWidth, read.resourceWidth);
    for (const ShowKey& show : kShowKeys)
        if (bool value = false; file.GetFlag(show.key, value))
            read.SetShowsRow(show.kind, show.units, value);
    // The number of shown rows has no key either, so it is derived again once all six show flags
    // are in.
    read.RecountShownRows();
    if (bool value = false; file.GetFlag(keys::ShowSummaryLines, value))
        read.showSummaryLines = value ? 1 : 0;
    file.GetShort(keys::CalendarScale, read.calendarScale);
    file.GetShort(keys::CalendarFormat, read.calendarFormat);
    file.GetShort(keys::HeaderWidth, read.headerWidth);
    file.GetShort(keys::CalendarWidth, read.calendarWidth);
    ReadFlags(read, file, std::begin(kCostFlagKeys), std::end(kCostFlagKeys));
    file.GetShort(keys::DefaultDistribution, read.defaultDistribution);
    ReadFlags(read, file, std::begin(kEntryFlagKeys), std::end(kEntryFlagKeys));
    // Must follow the reads of both calendarScale and calendarFormat, because whether a format is
    // valid depends on the scale it is paired with.
    read.KeepInRange(&IsDistributionFormatOfScale);
    read.loadInProgress = settings.loadInProgress;
    settings = read;
    return true;
}

bool WriteText(const DistributionSettings& settings, SettingsFile& file)
{
    if (!file.SelectOrAddSection(kSectionId))
        return false;
    bool ok = file.PutDouble(keys::TaskWidth, settings.taskWidth, kWidthDecimals);
    ok = file.PutDouble(keys::ResourceWidth, settings.resourceWidth, kWidthDecimals) && ok;
    for (const ShowKey& show : kShowKeys)
        ok = file.PutFlag(show.key, settings.ShowsRow(show.kind, show.units)) && ok;
    ok = file.PutFlag(keys::ShowSummaryLines, settings.showSummaryLines != 0) && ok;
    ok = file.PutShort(keys::CalendarScale, settings.calendarScale) && ok;
    ok = file.PutShort(keys::CalendarFormat, settings.calendarFormat) && ok;
    ok = file.PutShort(keys::HeaderWidth, settings.headerWidth) && ok;
    ok = file.PutShort(keys::CalendarWidth, settings.calendarWidth) && ok;
    ok = WriteFlags(settings, file, std::begin(kCostFlagKeys), std::end(kCostFlagKeys)) && ok;
    ok = file.PutShort(keys::DefaultDistribution, settings.defaultDistribution) && ok;
    ok = WriteFlags(settings, file, std::begin(kEntryFlagKeys), std::end(kEntryFlagKeys)) && ok;
    return ok;
}

bool ReadBinary(DistributionSettings& settings, SettingsFile& file)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, kSectionId))
        return false;
    uint8_t block[kDistributionBlockBytes];
    // The block is decoded only once all 72 bytes have arrived, so a file that ends early never
    // reaches the record.
    if (!disk.ReadExact(block, sizeof block))
        return false;
    TakeDistributionBlock(settings, block);
    return true;
}

bool WriteBinary(const DistributionSettings& settings, SettingsFile& file)
{
    DiskFile& disk = file.File();
    uint8_t block[kDistributionBlockBytes];
    PutDistributionBlock(settings, block);
    // The id has to precede the block, since ReadBinary tests it first; if the id cannot be
    // written, the block is not attempted.
    return WriteSectionId(disk, kSectionId) && disk.WriteExact(block, sizeof block);
}

}  // namespace

bool IsDistributionFormatOfScale(int16_t scale, int16_t format)
{
    // Besides refusing unknown intervals, the range test keeps the unit computed below within the
    // label lists: Hour (1) becomes unit 0 and Month (4) becomes unit 3.
    if (scale < dist_scales::Hour || scale > dist_scales::Month || !IsTimeScaleFormatCode(format))
        return false;
    // The label lists count units from 0 Hour; the intervals from 1 Hour.
    const int16_t unit = int16_t(scale - 1);
    // Walks the unit's label list from entry 1. The loop has no bound of its own and relies on the
    // code 0 that ends each list; 0 is tested before the comparison, so it never counts as a
    // match.
    for (int16_t n = 1;; ++n) {
        const int16_t code = TimeScaleFormatCode(unit, n);
        if (code == 0)
            return false;
        if (code == format)
            return true;
    }
}

void PutDistributionBlock(const DistributionSettings& settings, uint8_t (&block)[kDistributionBlockBytes])
{
    StoredBlockWriter out;
    out.Short(settings.shownRowCount);
    for (const auto& pair : settings.showFlags) {
        out.Byte(pair[0]);
        out.Byte(pair[1]);
    }
    out.Double(settings.taskWidth);
    out.Double(settings.resourceWidth);
    out.Byte(settings.showSummaryLines);
    // Format goes before scale here, the reverse of the text form. Both are shorts, so swapping
    // them on one side only would exchange their values without any read failing.
    out.Short(settings.calendarFormat);
    out.Short(settings.calendarScale);
    out.Short(settings.totalsUnit);
    out.Short(settings.headerWidth);
    out.Short(settings.calendarWidth);
    for (const int16_t format : settings.scaleFormats)
        out.Short(format);
    out.Byte(settings.updateBCWPFromPct);
    out.Byte(settings.bcwpAsPercent);
    out.Byte(settings.actCostFromUnits);
    out.Byte(settings.baseCostFromUnits);
    out.Byte(settings.bcwpCostFromUnits);
    out.Byte(settings.greyLeftOfPlan);
    // Three flags share this byte. With greyRightOfPlan and includeNonLabor set and
    // includeNonResource clear, it is 1 | 4 = 5. Bits 3 to 7 are written as 0 and ignored on
    // reading.
    out.Byte(uint8_t(Bit(settings.greyRightOfPlan, 0) | Bit(settings.includeNonResource, 1) |
                     Bit(settings.includeNonLabor, 2)));
    // All eight bits are taken, so another flag would not fit here. For example,
    // dashDuringWeekends and lumpSumPreserveTotals alone give 1 + 128 = 129.
    out.Byte(uint8_t(Bit(settings.dashDuringWeekends, 0) | Bit(settings.ganttEffortByBCWP, 1) |
                     Bit(settings.ganttEffortUseCosts, 2) | Bit(settings.distEntryPreserveTotals, 3) |
                     Bit(settings.uniformTotalUnitsReadOnly, 4) | Bit(settings.effortRateReadOnly, 5) |
                     Bit(settings.lumpSumEnterVariance, 6) | Bit(settings.lumpSumPreserveTotals, 7)));
    out.Short(settings.defaultDistribution);
    out.Byte(settings.updateProgressMethod);
    // Copies 72 bytes however many were written, since block is a reference to the array and
    // sizeof gives its full size. The writes above must therefore add up to
    // kDistributionBlockBytes; adding or widening a field means changing that constant and the
    // reader too.
    std::memcpy(block, out.Bytes().data(), sizeof block);
}

void TakeDistributionBlock(DistributionSettings& settings, const uint8_t (&block)[kDistributionBlockBytes])
{
    // Starts from a fresh record, not a copy as ReadText does, because the block supplies every
    // stored field and nothing needs to be kept for absent ones.
    DistributionSettings read;
    StoredBlockReader in(block);
    read.shownRowCount = in.Short();
    for (auto& pair : read.showFlags) {
        pair[0] = in.Byte();
        pair[1] = in.Byte();
    }
    read.taskWidth = in.Double();
    read.resourceWidth = in.Double();
    read.showSummaryLines = in.Byte();
    read.calendarFormat = in.Short();
    read.calendarScale = in.Short();
    read.totalsUnit = in.Short();
    read.headerWidth = in.Short();
    read.calendarWidth = in.Short();
    for (int16_t& format : read.scaleFormats)
        format = in.Short();
    read.updateBCWPFromPct = in.Byte();
    read.bcwpAsPercent = in.Byte();
    read.actCostFromUnits = in.Byte();
    read.baseCostFromUnits = in.Byte();
    read.bcwpCostFromUnits = in.Byte();
    read.greyLeftOfPlan = in.Byte();
    // Undoes the packing bit by bit: a byte of 5 gives greyRightOfPlan 1, includeNonResource 0 and
    // includeNonLabor 1.
    const uint8_t flagsA = in.Byte();
    read.greyRightOfPlan = BitOf(flagsA, 0);
    read.includeNonResource = BitOf(flagsA, 1);
    read.includeNonLabor = BitOf(flagsA, 2);
    const uint8_t flagsB = in.Byte();
    read.dashDuringWeekends = BitOf(flagsB, 0);
    read.ganttEffortByBCWP = BitOf(flagsB, 1);
    read.ganttEffortUseCosts = BitOf(flagsB, 2);
    read.distEntryPreserveTotals = BitOf(flagsB, 3);
    read.uniformTotalUnitsReadOnly = BitOf(flagsB, 4);
    read.effortRateReadOnly = BitOf(flagsB, 5);
    read.lumpSumEnterVariance = BitOf(flagsB, 6);
    read.lumpSumPreserveTotals = BitOf(flagsB, 7);
    read.defaultDistribution = in.Short();
    read.updateProgressMethod = in.Byte();
    read.KeepInRange(&IsDistributionFormatOfScale);
    // The fresh record does not know whether a load is running, so the flag is carried over before
    // the assignment replaces the whole record.
    read.loadInProgress = settings.loadInProgress;
    settings = read;
}

bool ReadDistributionSection(DistributionSettings& settings, SettingsFile& file, bool binary)
{
    return binary ? ReadBinary(settings, file) : ReadText(settings, file);
}

bool WriteDistributionSection(const DistributionSettings& settings, SettingsFile& file, bool binary)
{
    return binary ? WriteBinary(settings, file) : WriteText(settings, file);
}

void OwnDistributionSection()
{
    // The id is a section's, so the registration cannot be refused.
    (void)GetSettingsOwners().Register(kSectionId,
                                       {[](SettingsFile& file, bool binary) {
                                            // The lambdas capture nothing and ask for the record
                                            // on each call, so the registration holds no reference
                                            // to a record that might be replaced later.
                                            return ReadDistributionSection(GetDistributionSettings(), file, binary);
                                        },
                                        [](SettingsFile& file, bool binary) {
                                            return WriteDistributionSection(GetDistributionSettings(), file, binary);
                                        }});
}

void DisownDistributionSection() { GetSettingsOwners().Unregister(kSectionId); }
