// The section "Distribution Spreadsheet" of the settings files, which holds the distribution
// settings record: in the start-up file's binary form as its id and a 72-byte block of the
// record's fields, in a preference file's text form as 31 keys. Values read are checked (each
// bad one takes its default) before the record takes them.
#pragma once

#include <cstdint>

struct DistributionSettings;
class SettingsFile;

inline constexpr uint16_t kDistributionBlockBytes = 72;

// The record's stored fields in the block's order, little-endian; the transient load flag is
// not among them.
void PutDistributionBlock(const DistributionSettings& settings, uint8_t (&block)[kDistributionBlockBytes]);
// The stored fields taken from a block, put in range; the load flag is left as it is.
void TakeDistributionBlock(DistributionSettings& settings, const uint8_t (&block)[kDistributionBlockBytes]);

// Whether a label format is one the period titles of an interval (1 hour to 4 month) offer.
bool IsDistributionFormatOfScale(int16_t scale, int16_t format);

// False, leaving the record alone, when the binary record does not begin with the section's
// id or ends early, or the text form has no such section; absent keys leave their fields.
bool ReadDistributionSection(DistributionSettings& settings, SettingsFile& file, bool binary);
bool WriteDistributionSection(const DistributionSettings& settings, SettingsFile& file, bool binary);

// The run's record (GetDistributionSettings, whichever is registered when the file is read or
// written) reads and writes the section from now on; DisownDistributionSection withdraws it.
void OwnDistributionSection();
void DisownDistributionSection();
