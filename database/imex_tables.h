// The static vocabulary of import and export: the seven exchange tables and their codes, the
// keyword table taken from the string table at start-up, the descriptors of the fields that
// the data dictionary does not hold (calendar rows, distribution rows and the extra fields),
// and the key-field table that says which field identifies a project, task or resource.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Table codes.
namespace imex_tables {
inline constexpr int16_t None = 0;
inline constexpr int16_t Project = 2;
inline constexpr int16_t Task = 3;
inline constexpr int16_t Resource = 4;
inline constexpr int16_t Link = 5;
inline constexpr int16_t Assignment = 6;
inline constexpr int16_t Distribution = 7;
inline constexpr int16_t Calendar = 8;
inline constexpr int16_t First = Project;
inline constexpr int16_t Last = Calendar;
inline constexpr int16_t kCount = 7;
}  // namespace imex_tables

// Field kinds of a field reference (Blank only in lists being edited).
namespace imex_kinds {
inline constexpr uint16_t Field = 0;
inline constexpr uint16_t Key = 1;
inline constexpr uint16_t ExtKey = 2;
inline constexpr uint16_t Extra = 3;
inline constexpr uint16_t Skipped = 4;
inline constexpr uint16_t Blank = 5;
}  // namespace imex_kinds

// Modifier bits on a field id of kind Field or Key.
inline constexpr int16_t kScaleBit = 0x2000;
inline constexpr int16_t kNoScaleBit = 0x4000;
inline constexpr int16_t kModifierBits = kScaleBit | kNoScaleBit;

// Import/export flags of a field.
namespace imex_flags {
inline constexpr uint16_t NeverImported = 0x01;
inline constexpr uint16_t NotInDefaults = 0x02;  // with NeverImported
inline constexpr uint16_t Scalable = 0x04;
inline constexpr uint16_t KeyCapable = 0x08;
inline constexpr uint16_t DefaultKey = 0x10;
inline constexpr uint16_t RowKey = 0x20;
inline constexpr uint16_t ScheduleFirst = 0x40;
inline constexpr uint16_t WidthChosen = 0x80;
}  // namespace imex_flags

// The type codes the exchange gives the fields it describes itself.
namespace imex_types {
inline constexpr int16_t SmallInteger = 0;
inline constexpr int16_t Number = 4;  // floating point
inline constexpr int16_t UnitCode = 5;
inline constexpr int16_t DateTime = 7;
inline constexpr int16_t Text = 8;
inline constexpr int16_t None = 11;
}  // namespace imex_types

// What each table code stands for.
struct ImexTableInfo {
    int16_t code;
    uint16_t letterId;    // file letter
    uint16_t wordId;      // table word of messages
    uint16_t tagId;       // short tag of repository tables
    uint16_t kindNameId;  // the record kind's name
};
// The table of a code, or null outside 2 to 8.
const ImexTableInfo* FindImexTable(int16_t code);
// The table code of a record kind's name id; imex_tables::None when it is none of the seven.
int16_t TableCodeOfKindName(uint16_t kindNameId);

// One field that the data dictionary does not hold.
struct ImexRowDescriptor {
    uint16_t displayNameId;
    uint16_t englishNameId;
    int16_t width;
    int16_t type;
    int16_t table;
    std::string displayName;  // loaded at start-up
    std::string englishName;
};

// Input order and import/export flags of one row-adapter field.
struct ImexOrderAndFlags {
    int16_t order;
    uint16_t flags;
};

// One entry of the key-field table.
struct ImexKeyField {
    static constexpr std::size_t kNameChars = 15;
    int16_t fieldId = 0;
    int16_t width = 0;
    uint8_t valueClass = 0;  // 1 text, 2 number, 3 date
    std::string repositoryTable;
    std::string keyColumn;
    std::string extKeyColumn;
};

inline constexpr int kImexKeywordCount = 66;
inline constexpr int kDistributionRowFieldCount = 8;
inline constexpr int kCalendarRowFieldCount = 18;
inline constexpr int kExtraFieldCount = 7;
inline constexpr int kKeyFieldCount = 9;

// Keyword entries the code names.
namespace imex_words {
inline constexpr int TableWords = 0;          // 0-6, then " TABLE:" at 7
inline constexpr int DistributionKinds = 10;  // "R", "A", "B", "W"
inline constexpr int NoResourceText = 14;
inline constexpr int NoResourceNumber = 15;
inline constexpr int SpecialCharacters = 16;
inline constexpr int LocalReplacements = 17;    // "#", "%", "$", "nm", "pc", "dl"
inline constexpr int EnglishReplacements = 23;  // the same, English set
inline constexpr int ShortTags = 29;            // 29-35
inline constexpr int UnitLetterStar = 49;
inline constexpr int UnitLetters = 50;
inline constexpr int EmptyNumber = 51;
inline constexpr int ScaleSuffix = 52;
inline constexpr int NoScaleSuffix = 53;
inline constexpr int KeySuffix = 54;
inline constexpr int ExtKeySuffix = 55;
inline constexpr int LocalPrefixes = 56;    // "Ss ", "Ns ", "xk", "k", "Pred "
inline constexpr int EnglishPrefixes = 61;  // "Ss", "Ns", "xk", "k", "Pred "
}  // namespace imex_words

// Offsets within a prefix set.
namespace imex_prefixes {
inline constexpr int Scale = 0;
inline constexpr int NoScale = 1;
inline constexpr int ExtKey = 2;
inline constexpr int Key = 3;
inline constexpr int Pred = 4;
}  // namespace imex_prefixes

// Indexes of the extra fields.
namespace imex_extra {
inline constexpr int16_t DuraScale = 0;
inline constexpr int16_t RemainStart = 5;
inline constexpr int16_t LoginId = 6;
}  // namespace imex_extra

struct ImexTableDescriptors {
    std::array<std::string, kImexKeywordCount> keywords;
    std::vector<ImexRowDescriptor> distributionRows;
    std::vector<ImexRowDescriptor> calendarRows;
    std::vector<ImexRowDescriptor> extraFields;
    std::vector<ImexOrderAndFlags> distributionOrder;
    std::vector<ImexOrderAndFlags> calendarOrder;
    std::array<ImexKeyField, kKeyFieldCount> keyFields;
};

// Built once at start-up after the prototype records, freed at shut-down. Building again
// replaces the tables.
void BuildImexTableDescriptors();
void FreeImexTableDescriptors();
// The built tables; null before BuildImexTableDescriptors and after FreeImexTableDescriptors.
ImexTableDescriptors* GetImexTableDescriptors();

// A keyword entry's text; empty when the tables are not built or the entry is out of range.
const std::string& ImexKeyword(int entry);
// The descriptor of a calendar-row, distribution-row or extra field; null out of range.
const ImexRowDescriptor* CalendarRowField(int16_t index);
const ImexRowDescriptor* DistributionRowField(int16_t index);
const ImexRowDescriptor* ExtraField(int16_t index);
// An entry of the key-field table; null out of range or before the tables are built.
ImexKeyField* KeyFieldEntry(int16_t index);

// Text helpers of the readers of exchange files.
// The first character that is not a blank (nor a tab when the flag is set), or null when only
// those remain.
const char* SkipBlanks(const char* text, bool blanksAndTabs);
// Finds the first character of text that is in delimiters: stores a NUL there and answers the
// character, with end at its place; without one answers NUL with end at the terminator.
char NextToken(char* text, const char* delimiters, char*& end);
// The position of ch in text, -1 when absent.
int16_t CharIndex(const char* text, char ch);
