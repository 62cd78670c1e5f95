// The stored forms of a font reference. In the program's files: the face name as a String in
// its binary form, then the point size (signed 16-bit), bold and italic (one byte each),
// little-endian. In the settings file: one key whose value lists the face name, the point
// size in decimal and bold and italic as the TRUE and FALSE words. Until the settings store
// exists, a setting is written and read as one "key=value" line of a byte stream.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <string>

class ByteStream;
class FontEntry;
class FontPool;

inline constexpr uint16_t kTrueWordId = 886;
inline constexpr uint16_t kFalseWordId = 887;
// What WriteFontEntry answers for a reference to no font.
inline constexpr int16_t kNoFontEntry = 2;

// Binary form; the answers are the String read and write states (0 good), OR-ed.
int16_t WriteFontEntry(ByteStream& file, const FontEntry* entry);
// Reads the form and finds its font: exactly when it is there, else (unless exact was asked
// for) the nearest. exact says which. On an error the entry is none.
int16_t ReadFontEntry(ByteStream& file, FontPool& pool, FontEntry*& entry, bool& exact);

// The settings value of an entry: face, points, TRUE/FALSE, TRUE/FALSE; items with a blank
// in double quotes.
std::string FontSettingValue(const FontEntry& entry);
// Resolves a settings value as ReadFontEntry does; false when the value does not have its
// four items (the entry is none then).
bool ResolveFontSetting(const std::string& value, FontPool& pool, FontEntry*& entry, bool& exact);

// One "key=value" line, ended with CR LF. The answer is 0 or a DOS error code.
Result WriteFontSetting(ByteStream& file, const std::string& key, const FontEntry* entry);
// Reads one line; true when it is the key's (whose value is then resolved). A missing key
// leaves the entry none.
bool ReadFontSetting(ByteStream& file, const std::string& key, FontPool& pool, FontEntry*& entry, bool& exact);
