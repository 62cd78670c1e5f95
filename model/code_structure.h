// CodeStructure: how the codes of one kind (WBS and OBS codes of tasks, RBS codes of
// resources) are built: a fixed start string followed by up to ten levels, each a field of
// letters or digits of fixed or varying length with an optional separator. It takes codes
// apart into their level fields, compares them level by level, makes the next code at a level,
// finds the level a code stands for and shows the format as a mask text.
#pragma once

#include "core/string.h"

#include <cstdint>

class ByteStream;
class SettingsTextStore;

inline constexpr char kNoCodeSeparator = 23;
inline constexpr int16_t kCodeLevels = 10;
inline constexpr int16_t kCodeTextMaximum = 10;  // start string and level texts

// Texts of the code structures.
namespace code_strings {
constexpr uint16_t Rbs = 50;
constexpr uint16_t Wbs = 53;
constexpr uint16_t Obs = 54;
constexpr uint16_t Level = 6307;
constexpr uint16_t LevelFull = 6318;  // the warning when a full level cannot be advanced
}  // namespace code_strings

struct CodeLevel {
    uint8_t varyLength = 0;             // the field runs up to the separator
    uint8_t alpha = 0;                  // letters (1) or digits (0)
    char separator = kNoCodeSeparator;  // ' ', '.', '-' or kNoCodeSeparator
    // The level's first value; its length is the field length, 0 ends the levels in use.
    String text;

    bool HasSeparator() const { return separator != kNoCodeSeparator; }
};

class CodeStructure {
public:
    // The default: no start string; levels 1, 3, 5, 7, 9 letters "A", the others digits "0",
    // all of fixed length without separator.
    CodeStructure();
    CodeStructure(const CodeStructure& other);
    CodeStructure& operator=(const CodeStructure& other);

    const String& StartString() const { return start_; }
    void SetStartString(const char* text);  // cut to 10 characters
    const CodeLevel& Level(int16_t index) const { return levels_[index]; }
    CodeLevel& Level(int16_t index) { return levels_[index]; }
    bool SameAs(const CodeStructure& other) const;

    // The field of level index (0-based) and the position where it begins.
    void ExtractField(const char* code, int16_t index, int16_t& position, String& field) const;
    // -1, 0 or 1: level by level, a shorter field first, equal lengths by their characters.
    int16_t CompareCodes(const char* a, const char* b) const;
    // Advances the field of level index and drops what follows it. A full fixed-length field
    // (every character the highest) cannot be advanced: the code stays as it is, the user is
    // warned, and the answer is false.
    bool NextCode(String& code, int16_t index, bool warn = true) const;
    // The start string and each used level's text and separator.
    void MaskText(String& out) const;
    // The 0-based index of the deepest level the code reaches.
    int16_t LevelOfCode(const char* code) const;

    // Settings forms. Binary: the start string, then per level its three flag bytes and its
    // text. Text: key prefix + "Level" holds the start string, prefix + "Level01" ... "Level10"
    // the lists text, alpha, separator, vary length. Read changes nothing when it answers
    // false (a damaged or impossible value); missing text keys leave their fields alone.
    bool ReadSettings(ByteStream& stream);
    bool WriteSettings(ByteStream& stream) const;
    bool ReadSettings(SettingsTextStore& store, uint16_t prefixId);
    bool WriteSettings(SettingsTextStore& store, uint16_t prefixId) const;

private:
    String start_;
    CodeLevel levels_[kCodeLevels];
};

// The application-wide structures, made at start-up in the order WBS, OBS, RBS.
enum class CodeKind : int16_t { Wbs = 0, Obs = 1, Rbs = 2 };
void CreateCodeStructures();
void DestroyCodeStructures();
// Null before CreateCodeStructures and after DestroyCodeStructures.
CodeStructure* GetCodeStructure(CodeKind kind);
