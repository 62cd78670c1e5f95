// The list helpers of the format dialogs: a text of the string table added to a list box, and
// a number-format sample with the letter of the report's effort unit, put into the user's
// separators.
#pragma once

#include <cstdint>
#include <string>

class BaseListBox;

// The text of the string id (at most 49 characters) at the end of the list.
void AddResStringToList(BaseListBox& list, uint16_t stringId);

// The sample of the string id followed by the letter of the current report's units time
// scale ("m", "h", "d", "w" or "M"; days without current settings).
std::string NumberFormatSampleText(uint16_t sampleId);
// The sample with the user's thousands and decimal separators, and " (Hide zero values)"
// when hideZeros is set.
std::string FormatSampleForList(const std::string& sample, bool hideZeros);
void AddNumberFormatSample(BaseListBox& list, uint16_t sampleId, uint8_t hideZeros);
