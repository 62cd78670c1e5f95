// A pooled font under one key of a settings section: the face, the point size and bold and
// italic as the TRUE and FALSE words.
#pragma once

#include "draw/font_entry.h"

class FontPool;
class SettingsFile;

// Writes the entry under the key of the current section; false without a section or entry.
[[nodiscard]] bool PutFontSetting(SettingsFile& file, const char* key, const FontEntry* entry);
// Finds the font the key names (the nearest when the pool lacks it); false, leaving the entry
// alone, when the key is absent or its value is not a font.
bool GetFontSetting(const SettingsFile& file, const char* key, FontPool& pool, FontEntry*& entry);
