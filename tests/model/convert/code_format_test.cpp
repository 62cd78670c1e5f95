// The cells of the level grid of Edit Code Format: what each column shows and what a text
// typed or chosen there does to the level.
#include "model/code_format.h"

#include <gtest/gtest.h>

#include "model/code_structure.h"

namespace {

// Fills the fields directly, past the rules of SetCodeLevelCell. The kind is not worked out from
// the text and a varying level gets no separator by itself, so the caller must pass values that
// agree.
CodeLevel Level(const char* text, bool alpha, char separator = kNoCodeSeparator, bool vary = false)
{
    CodeLevel level;
    level.text = text;
    level.alpha = alpha ? 1 : 0;
    level.separator = separator;
    level.varyLength = vary ? 1 : 0;
    return level;
}

TEST(CodeFormatCells, ShowTheLevelInEachColumn)
{
    const CodeLevel level = Level("AB", true, ' ', true);
    // The level index counts from 0 but is shown from 1 with two digits: 0 gives "01" and 9 gives
    // "10".
    EXPECT_EQ(CodeLevelCellText(level, 0, kLevelColumn), "01");
    EXPECT_EQ(CodeLevelCellText(level, 9, kLevelColumn), "10");
    EXPECT_EQ(CodeLevelCellText(level, 0, kStartStringColumn), "AB");
    EXPECT_EQ(CodeLevelCellText(level, 0, kAlphaNumColumn), "Alpha");
    EXPECT_EQ(CodeLevelCellText(level, 0, kSeparatorColumn), "SPACE");
    EXPECT_EQ(CodeLevelCellText(level, 0, kVaryLengthColumn), "Yes");
    const CodeLevel plain = Level("0", false);
    EXPECT_EQ(CodeLevelCellText(plain, 1, kAlphaNumColumn), "Numeric");
    EXPECT_EQ(CodeLevelCellText(plain, 1, kSeparatorColumn), "NONE");
    EXPECT_EQ(CodeLevelCellText(plain, 1, kVaryLengthColumn), "No");
    EXPECT_EQ(CodeLevelCellText(Level("0", false, '-'), 1, kSeparatorColumn), "-");
}

struct StartCase {
    const char* typed;
    // 0 when the text is accepted, otherwise the id of the message that explains the refusal.
    uint16_t refusal;
    const char* text;  // the level's text afterwards
    bool alpha;
};

TEST(CodeFormatCells, StartStringTakesOneKindOfCharactersOnly)
{
    // A refused text leaves both text and kind as they were. An accepted one also sets the kind,
    // so "00" turns the alphabetic level numeric.
    const StartCase cases[] = {
        {"1a", code_format_strings::MixedKinds, "A", true},
        {"", code_format_strings::EmptyText, "A", true},
        {"A-", code_format_strings::NotAlphanumeric, "A", true},
        {"00", 0, "00", false},
        {"xy", 0, "xy", true},
        {"ABCDEFGHIJKL", 0, "ABCDEFGHIJ", true},  // at most ten characters
    };
    for (const StartCase& c : cases) {
        // A fresh level for each row, so that no row depends on what the one before stored.
        CodeLevel level = Level("A", true);
        EXPECT_EQ(SetCodeLevelCell(level, kStartStringColumn, c.typed), c.refusal) << c.typed;
        EXPECT_STREQ(level.text.Text(), c.text) << c.typed;
        EXPECT_EQ(level.alpha != 0, c.alpha) << c.typed;
    }
}

TEST(CodeFormatCells, ChangingTheKindConvertsTheText)
{
    CodeLevel level = Level("AIJz", true);
    EXPECT_EQ(SetCodeLevelCell(level, kAlphaNumColumn, "Numeric"), 0);
    EXPECT_EQ(level.alpha, 0);
    EXPECT_STREQ(level.text.Text(), "0899");
    EXPECT_EQ(SetCodeLevelCell(level, kAlphaNumColumn, "alpha"), 0);
    EXPECT_EQ(level.alpha, 1);
    // The way back gives J for both nines, so the old "z" is lost: changing the kind twice need
    // not restore the text.
    EXPECT_STREQ(level.text.Text(), "AIJJ");
    // The same kind again changes nothing.
    EXPECT_EQ(SetCodeLevelCell(level, kAlphaNumColumn, "A"), 0);
    EXPECT_STREQ(level.text.Text(), "AIJJ");
}

struct SeparatorCase {
    const char* typed;
    uint16_t refusal;
    // The separator expected afterwards; for a refused text that is the '.' the level started
    // with.
    char separator;
};

TEST(CodeFormatCells, SeparatorByNameOrCharacter)
{
    // Names are matched without regard to case, and a single blank means the same as SPACE. An
    // empty text is refused and does not stand for NONE.
    const SeparatorCase cases[] = {
        {"NONE", 0, kNoCodeSeparator},
        {"space", 0, ' '},
        {".", 0, '.'},
        {"-", 0, '-'},
        {" ", 0, ' '},
        {"/", code_format_strings::BadSeparator, '.'},
        {"", code_format_strings::BadSeparator, '.'},
        {"Dot", code_format_strings::BadSeparator, '.'},
    };
    for (const SeparatorCase& c : cases) {
        CodeLevel level = Level("A", true, '.');
        EXPECT_EQ(SetCodeLevelCell(level, kSeparatorColumn, c.typed), c.refusal) << c.typed;
        EXPECT_EQ(level.separator, c.separator) << c.typed;
    }
}

TEST(CodeFormatCells, NoSeparatorAndVaryLengthExcludeEachOther)
{
    CodeLevel level = Level("A", true);
    EXPECT_EQ(SetCodeLevelCell(level, kVaryLengthColumn, "y"), 0);
    EXPECT_EQ(level.varyLength, 1);
    EXPECT_EQ(level.separator, '.');  // a varying level needs a separator
    // Taking the separator away also turns varying length off, the reverse of the step above, so
    // the two fields keep agreeing.
    EXPECT_EQ(SetCodeLevelCell(level, kSeparatorColumn, "NONE"), 0);
    EXPECT_EQ(level.varyLength, 0);
    EXPECT_EQ(SetCodeLevelCell(level, kVaryLengthColumn, "Yes"), 0);
    // Accepted without a refusal but read as No: a text that merely begins with "Yes" does not
    // count, and the flag set one line earlier is cleared.
    EXPECT_EQ(SetCodeLevelCell(level, kVaryLengthColumn, "Yesterday"), 0);
    EXPECT_EQ(level.varyLength, 0);
    EXPECT_EQ(SetCodeLevelCell(level, kVaryLengthColumn, "No"), 0);
    EXPECT_EQ(level.varyLength, 0);
}

TEST(CodeFormatCells, DropDownColumnsOfferTheirValues)
{
    // The order matters as well as the values, since the dialog's list is operated by index.
    EXPECT_EQ(CodeLevelChoices(kAlphaNumColumn), (std::vector<std::string>{"Alpha", "Numeric"}));
    EXPECT_EQ(CodeLevelChoices(kSeparatorColumn), (std::vector<std::string>{"NONE", "SPACE", ".", "-"}));
    EXPECT_EQ(CodeLevelChoices(kVaryLengthColumn), (std::vector<std::string>{"Yes", "No"}));
    // An empty list means the column has no choices to offer and its text is typed.
    EXPECT_TRUE(CodeLevelChoices(kStartStringColumn).empty());
}

}  // namespace
