/*
 * Moves the user's page setup between a PageSetupFields and a settings file, in a binary or a text
 * form. Two tables, kNumbers and kFlags, tie a member to its key, default and, for numbers, its
 * range; the loops that read, write, reset and check the fields run over them. Both readers finish
 * with KeepPageSetupInRange, so damaged or hand-edited values are replaced before the caller sees
 * a successful result. The binary form stores no keys and depends on table order, while the text
 * form finds values by key.
 */
#include "report/page_setup_section.h"

#include "core/disk_file.h"
#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "files/settings_file.h"
#include "gantt/stored_block.h"

namespace {

using namespace page_setup_defaults;

constexpr uint16_t kSectionId = settings_sections::Printer;
// 5 * 8 + 3 = 43. The size does not follow the tables: another number row needs 8 more, another
// flag row 1 more, or ReadBinary takes too few bytes for its loops.
constexpr uint32_t kRecordBytes = 43;  // five doubles and three bytes
constexpr int kDecimals = 2;

// Key string ids.
constexpr uint16_t kPageScaleKey = 2701;
constexpr uint16_t kTopMarginKey = 2702;
constexpr uint16_t kBottomMarginKey = 2703;
constexpr uint16_t kLeftMarginKey = 2704;
constexpr uint16_t kRightMarginKey = 2705;
constexpr uint16_t kFitToPageKey = 2706;
constexpr uint16_t kMapColorsToBlackKey = 2727;
constexpr uint16_t kPrintBlackGridlinesKey = 2728;

// The stored fields in their order, with their keys and defaults.
struct NumberField {
    double PageSetupFields::*field;
    uint16_t key;
    double fallback;
    double least;
    double most;
};
struct FlagField {
    uint8_t PageSetupFields::*field;
    uint16_t key;
    uint8_t fallback;
};

// Row order is the order of the doubles in the binary record, so moving a row would make existing
// records load into the wrong fields.
constexpr NumberField kNumbers[] = {
    {&PageSetupFields::pageScale, kPageScaleKey, kPageScale, kLeastScale, kMostScale},
    {&PageSetupFields::topMargin, kTopMarginKey, kTopMargin, 0.0, kMostMarginInches},
    {&PageSetupFields::bottomMargin, kBottomMarginKey, kBottomMargin, 0.0, kMostMarginInches},
    {&PageSetupFields::leftMargin, kLeftMarginKey, kLeftMargin, 0.0, kMostMarginInches},
    {&PageSetupFields::rightMargin, kRightMarginKey, kRightMargin, 0.0, kMostMarginInches},
};
constexpr FlagField kFlags[] = {
    {&PageSetupFields::fitToPage, kFitToPageKey, kFitToPage},
    {&PageSetupFields::mapColorsToBlack, kMapColorsToBlackKey, kMapColorsToBlack},
    {&PageSetupFields::printBlackGridlines, kPrintBlackGridlinesKey, kPrintBlackGridlines},
};

// False for a number outside the range, and for one that is not a number at all.
bool InRange(double value, double least, double most) { return value >= least && value <= most; }

bool ReadBinary(PageSetupFields& setup, SettingsFile& file)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, kSectionId))
        return false;
    // The whole record is fetched before the first field is assigned, which is what keeps setup
    // untouched when the read fails.
    uint8_t bytes[kRecordBytes];
    if (!disk.ReadExact(bytes, kRecordBytes))
        return false;
    StoredBlockReader block(bytes);
    for (const NumberField& number : kNumbers)
        setup.*number.field = block.Double();
    for (const FlagField& flag : kFlags)
        setup.*flag.field = block.Byte();
    KeepPageSetupInRange(setup);
    return true;
}

bool WriteBinary(const PageSetupFields& setup, SettingsFile& file)
{
    StoredBlockWriter block;
    for (const NumberField& number : kNumbers)
        block.Double(setup.*number.field);
    // Any nonzero flag is stored as 1, since a byte above 1 would be replaced by the default on
    // reading.
    for (const FlagField& flag : kFlags)
        block.Byte(setup.*flag.field ? 1 : 0);
    DiskFile& disk = file.File();
    return WriteSectionId(disk, kSectionId) && disk.WriteExact(block.Bytes().data(), uint32_t(block.Bytes().size()));
}

bool ReadText(PageSetupFields& setup, SettingsFile& file)
{
    if (!file.SelectSection(kSectionId))
        return false;
    for (const NumberField& number : kNumbers)
        file.GetDouble(number.key, setup.*number.field);
    for (const FlagField& flag : kFlags) {
        // GetFlag fills a bool while the field is a byte, so the value passes through a local and
        // is copied when the key was found.
        bool on = false;
        if (file.GetFlag(flag.key, on))
            setup.*flag.field = on ? 1 : 0;
    }
    KeepPageSetupInRange(setup);
    return true;
}

bool WriteText(const PageSetupFields& setup, SettingsFile& file)
{
    if (!file.SelectOrAddSection(kSectionId))
        return false;
    bool good = true;
    // The put stands left of && so that it still runs after an earlier failure; the remaining keys
    // are written and the result stays false.
    for (const NumberField& number : kNumbers)
        good = file.PutDouble(number.key, setup.*number.field, kDecimals) && good;
    for (const FlagField& flag : kFlags)
        good = file.PutFlag(flag.key, setup.*flag.field != 0) && good;
    return good;
}

}  // namespace

void SetUserPageSetupDefaults(PageSetupFields& setup)
{
    for (const NumberField& number : kNumbers)
        setup.*number.field = number.fallback;
    for (const FlagField& flag : kFlags)
        setup.*flag.field = flag.fallback;
}

// A bad value is not clamped to the nearest limit: a scale of 6.0 becomes 1.0, not 5.0, and a
// printBlackGridlines byte of 2 becomes 1. Fields are judged one by one, so the good ones survive.
void KeepPageSetupInRange(PageSetupFields& setup)
{
    for (const NumberField& number : kNumbers)
        if (!InRange(setup.*number.field, number.least, number.most))
            setup.*number.field = number.fallback;
    for (const FlagField& flag : kFlags)
        if (setup.*flag.field > 1)
            setup.*flag.field = flag.fallback;
}

bool ReadPageSetup(PageSetupFields& setup, SettingsFile& file, bool binary)
{
    return binary ? ReadBinary(setup, file) : ReadText(setup, file);
}

bool WritePageSetup(const PageSetupFields& setup, SettingsFile& file, bool binary)
{
    return binary ? WriteBinary(setup, file) : WriteText(setup, file);
}
