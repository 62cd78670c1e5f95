/*
 * Checks the tables behind import and export: keyword texts, table codes, row descriptors and the
 * names that fields get in each kind. The central path is a round trip. A table's template record
 * turns a field id and kind into a display name, and FindFieldByDisplayName must lead from that
 * name back to the same id and kind. A slow walk over the positions serves as the reference for
 * that search. The last two tests work without the fixture, on column names and on small text
 * helpers.
 */
#include "database/column_names.h"
#include "database/imex_record.h"
#include "database_world.h"
#include "model/task_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using testsupport::ImexTest;

namespace {

TEST_F(ImexTest, KeywordEntriesHoldTheirTexts)
{
    struct Case {
        int entry;
        const char* text;
    };
    // The blanks belong to the texts. Display names checked further down read name + " (scale)"
    // and "Pred " + name, so a trimmed entry would run the words together.
    const Case cases[] = {
        {0, "PROJECT"}, {6, "CALENDAR"}, {7, " TABLE:"},  {10, "R"},          {13, "W"},           {14, "~xxx~"},
        {15, "-1"},     {17, "#"},       {20, "nm"},      {29, "PRJ"},        {35, "CAL"},         {36, ":="},
        {48, "DSN="},   {49, "*"},       {50, "mhdwM/*"}, {52, " (scale)"},   {53, " (no scale)"}, {55, " (Ext Key)"},
        {56, "Ss "},    {58, "xk"},      {59, "k"},       {60, "Pred "},      {61, "Ss"},          {65, "Pred "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImexKeyword(c.entry), c.text) << "entry " << c.entry;
    // Indexes just outside the entries checked above give an empty text, at both ends.
    EXPECT_EQ(ImexKeyword(66), "");
    EXPECT_EQ(ImexKeyword(-1), "");
}

TEST_F(ImexTest, TheSpecialCharactersAreThirtyThree)
{
    const std::string& special = ImexKeyword(imex_words::SpecialCharacters);
    EXPECT_EQ(special.size(), 33u);
    // The escapes stand for four characters: a blank, a backslash, a tab and a double quote. With
    // the size and the last character this pins both ends of the set, not the order in between.
    EXPECT_EQ(special.substr(0, 4), " \\\t\"");
    EXPECT_EQ(special.back(), '/');
}

TEST_F(ImexTest, KindNamesGiveTableCodesAndOthersNone)
{
    EXPECT_EQ(TableCodeOfKindName(6162), imex_tables::Project);
    EXPECT_EQ(TableCodeOfKindName(6160), imex_tables::Task);
    EXPECT_EQ(TableCodeOfKindName(321), imex_tables::Link);
    EXPECT_EQ(TableCodeOfKindName(2436), imex_tables::Calendar);
    // A number that names no table gives None, not an error.
    EXPECT_EQ(TableCodeOfKindName(1253), imex_tables::None);
    // Each template must report the code it is fetched by; the walk below compares that code with
    // the table of an extra field.
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        EXPECT_EQ(Template(code).TableCode(), code);
    // A record made with a null pointer still answers, with None.
    ImexRecord none(nullptr);
    EXPECT_EQ(none.TableCode(), imex_tables::None);
}

TEST_F(ImexTest, RowDescriptorsCarryNamesWidthsAndTypes)
{
    // An assertion, because the next lines read through the pointer.
    ASSERT_NE(DistributionRowField(5), nullptr);
    EXPECT_EQ(DistributionRowField(5)->displayName, "Repeat");
    EXPECT_EQ(DistributionRowField(5)->width, 6);
    EXPECT_EQ(CalendarRowField(0)->width, 34);
    EXPECT_EQ(CalendarRowField(17)->displayName, "End4 Overtime");
    EXPECT_EQ(CalendarRowField(17)->englishName, "End4 Overtime");
    // Row 17 is the last calendar row, so 18 gives null and a caller has to test the result.
    EXPECT_EQ(CalendarRowField(18), nullptr);
    EXPECT_EQ(ExtraField(imex_extra::RemainStart)->displayName, "Remain Start");
    EXPECT_EQ(ExtraField(imex_extra::LoginId)->table, imex_tables::Project);
    EXPECT_EQ(ExtraField(7), nullptr);
}

TEST_F(ImexTest, ScaleVariantsOfADurationFieldAreNamedAndTyped)
{
    ImexRecord& task = Template(imex_tables::Task);
    const int16_t duration = TaskField::Duration;
    // The rest of the test has meaning only for a scalable field, so it stops here if Duration is
    // not one.
    ASSERT_TRUE(task.ImexFlags(duration, imex_kinds::Field) & imex_flags::Scalable);
    const std::string name = task.DisplayName(duration, imex_kinds::Field);
    // A variant has no id of its own: it is the field id with one bit set, and the record must
    // take the bit off to find the base name.
    EXPECT_EQ(task.DisplayName(duration | kNoScaleBit, imex_kinds::Field), name + " (no scale)");
    EXPECT_EQ(task.DisplayName(duration | kScaleBit, imex_kinds::Field), name + " (scale)");
    // The scale column holds a short text, 3 wide, while the no-scale column stays a number.
    EXPECT_EQ(task.DefaultWidth(duration | kScaleBit, imex_kinds::Field), 3);
    EXPECT_EQ(task.FieldType(duration | kScaleBit, imex_kinds::Field), imex_types::Text);
    EXPECT_EQ(task.FieldType(duration | kNoScaleBit, imex_kinds::Field), imex_types::Number);
    // The scale column has no input position of its own (-1); the no-scale column takes the place
    // of the plain field.
    EXPECT_EQ(task.InputOrder(duration | kScaleBit, imex_kinds::Field), -1);
    EXPECT_EQ(task.InputOrder(duration | kNoScaleBit, imex_kinds::Field), duration);
    EXPECT_TRUE(task.IsScaleVariant(duration | kScaleBit, imex_kinds::Field));
    // The bits mean a variant only for the kind Field; the same id read as an external key is
    // none.
    EXPECT_FALSE(task.IsScaleVariant(duration | kScaleBit, imex_kinds::ExtKey));
    // Selecting a variant splits the id into the plain field and the modifier bit.
    task.SelectField(duration | kNoScaleBit);
    EXPECT_EQ(task.CurrentField(), duration);
    EXPECT_EQ(task.CurrentModifiers(), kNoScaleBit);
}

TEST_F(ImexTest, ThePredecessorsExternalKeyIsNamedAfterTheTaskKey)
{
    ImexRecord& task = Template(imex_tables::Task);
    ImexRecord& link = Template(imex_tables::Link);
    // The key field is looked up and its name read from the record, so the test holds whichever
    // field is the key. Were the name "Code", the link would give "Pred Code (Ext Key)" and
    // "xkPrCode", and the task "Code (Key)" and "kCode".
    const int16_t taskKey = KeyFieldEntry(1)->fieldId;
    const std::string keyName = task.DisplayName(taskKey, imex_kinds::Field);
    // For external keys the id is a small index, not a field id: on a link 1 is the task's key and
    // 3 the predecessor's.
    EXPECT_EQ(link.DisplayName(3, imex_kinds::ExtKey), "Pred " + keyName + " (Ext Key)");
    EXPECT_EQ(link.DisplayName(1, imex_kinds::ExtKey), keyName + " (Ext Key)");
    EXPECT_EQ(link.ColumnBaseName(3, imex_kinds::ExtKey), "xkPr" + keyName);
    EXPECT_EQ(link.DisplayName(taskKey, imex_kinds::Skipped), "");
    EXPECT_EQ(task.DisplayName(taskKey, imex_kinds::Key), keyName + " (Key)");
    EXPECT_EQ(task.ColumnBaseName(taskKey, imex_kinds::Key), "k" + keyName);
}

TEST_F(ImexTest, EveryDefaultItemIsFoundAgainByItsDisplayName)
{
    for (const bool database : {false, true}) {
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
            ImexTableSettings& table = *Settings().ModeTableSettings(code, database);
            ASSERT_TRUE(table.fields);
            for (const ImexFieldItem& item : *table.fields) {
                const std::string name = table.templateRecord->DisplayName(item.fieldId, item.kind);
                // 99 is a marker, so a search that finds the id but leaves the kind unset fails
                // the comparison below.
                uint16_t kind = 99;
                EXPECT_EQ(table.templateRecord->FindFieldByDisplayName(name.c_str(), kind), item.fieldId) << name;
                EXPECT_EQ(kind, item.kind) << name;
            }
        }
    }
    uint16_t kind = 0;
    EXPECT_EQ(Template(imex_tables::Task).FindFieldByDisplayName("No Such Field", kind), -1);
}

// The display-name search as a walk over the field positions: at each, the external key, the
// extra field, the field, its no-scale and scale variants, its key.
std::pair<int16_t, uint16_t> WalkForDisplayName(ImexRecord& record, const std::string& text)
{
    const int16_t total = record.TotalFieldCount();
    // The extra fields are indexed from 0 as well, so the walk must go on to the longer of the two
    // ranges.
    const int16_t end = std::max<int16_t>(total, int16_t(kExtraFieldCount));
    for (int16_t i = 0; i < end; ++i) {
        if (i < 4 && record.DisplayName(i, imex_kinds::ExtKey) == text)
            return {i, imex_kinds::ExtKey};
        // The first match wins, so where two columns share a name the order of these tests decides
        // the answer. An extra field counts only for the table it belongs to.
        const ImexRowDescriptor* extra = i < kExtraFieldCount ? ExtraField(i) : nullptr;
        if (extra && extra->table == record.TableCode() && extra->displayName == text)
            return {i, imex_kinds::Extra};
        // Past the last field only extra fields can still match.
        if (i >= total)
            continue;
        // The walk goes by position, and the field id at a position may differ from it.
        const int16_t f = record.FieldIndexAt(i);
        if (f < 0 || f >= total)
            continue;
        if (record.DisplayName(f, imex_kinds::Field) == text)
            return {f, imex_kinds::Field};
        const uint16_t flags = record.ImexFlags(f, imex_kinds::Field);
        if (flags & imex_flags::Scalable)
            for (const int16_t variant : {int16_t(f | kNoScaleBit), int16_t(f | kScaleBit)})
                if (record.DisplayName(variant, imex_kinds::Field) == text)
                    return {variant, imex_kinds::Field};
        // Only a field flagged as a key can be found by its key name.
        if ((flags & (imex_flags::KeyCapable | imex_flags::RowKey)) && record.DisplayName(f, imex_kinds::Key) == text)
            return {f, imex_kinds::Key};
    }
    return {-1, 0};
}

// Every name a table's columns can have: of each field, variant, key, external key and extra.
std::vector<std::string> EveryDisplayName(ImexRecord& record)
{
    std::vector<std::string> names;
    for (int16_t i = 0; i < 4; ++i)
        names.push_back(record.DisplayName(i, imex_kinds::ExtKey));
    for (int16_t i = 0; i < kExtraFieldCount; ++i)
        names.push_back(record.DisplayName(i, imex_kinds::Extra));
    for (int16_t position = 0; position < record.TotalFieldCount(); ++position) {
        const int16_t f = record.FieldIndexAt(position);
        // Variants and keys are asked for without looking at the flags, so the list may hold names
        // the walk refuses; both searches must then agree on the miss.
        for (const int16_t id : {f, int16_t(f | kNoScaleBit), int16_t(f | kScaleBit)})
            names.push_back(record.DisplayName(id, imex_kinds::Field));
        names.push_back(record.DisplayName(f, imex_kinds::Key));
    }
    return names;
}

TEST_F(ImexTest, DisplayNamesAreFoundAsTheWalkOverThePositionsFindsThem)
{
    std::vector<std::string> others;
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const std::vector<std::string> names = EveryDisplayName(Template(code));
        // Up to 40 names of each table are tried on all tables, to cover names foreign to a table.
        // The minimum keeps the range inside a shorter list.
        others.insert(others.end(), names.begin(), names.begin() + std::min<std::ptrdiff_t>(40, std::ssize(names)));
    }
    // Near misses: an empty text, bare suffixes, two suffixes at once and a name in lower case.
    for (const char* odd : {"", "No Such Field", " (Key)", " (no scale)", "Duration (no scale) (Key)", "duration"})
        others.emplace_back(odd);
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        ImexRecord& record = Template(code);
        std::vector<std::string> names = EveryDisplayName(record);
        names.insert(names.end(), others.begin(), others.end());
        int found = 0;
        for (const std::string& name : names) {
            const auto [id, kind] = WalkForDisplayName(record, name);
            uint16_t foundKind = 99;
            ASSERT_EQ(record.FindFieldByDisplayName(name.c_str(), foundKind), id) << code << ": " << name;
            // On a miss the walk's kind is only a filler, so kinds are compared for hits alone.
            if (id >= 0) {
                ASSERT_EQ(foundKind, kind) << code << ": " << name;
                ++found;
            }
        }
        // Two searches that find nothing would agree as well, so each table must have at least one
        // hit.
        EXPECT_GT(found, 0) << code;
    }
}

TEST_F(ImexTest, RemainStartIsFoundByShortNameOnTasksOnly)
{
    uint16_t kind = 0;
    EXPECT_EQ(Template(imex_tables::Task).FindFieldByShortName("Remain Start", kind), imex_extra::RemainStart);
    EXPECT_EQ(kind, imex_kinds::Extra);
    EXPECT_EQ(Template(imex_tables::Resource).FindFieldByShortName("Remain Start", kind), -1);
}

TEST(ColumnNames, AreSanitised)
{
    // There is no fixture here, so the test sets up the world and builds the descriptors itself,
    // and frees them at the end.
    testsupport::EnsureImexWorld();
    BuildImexTableDescriptors();
    struct Case {
        const char* name;
        int16_t identifierCase;
        int16_t longest;
        const char* column;
    };
    // In these rows case 0 keeps the letters, 1 and 4 give capitals and 2 small letters; a longest
    // of 0 sets no limit. "% Complete" becomes "pcComplete": the sign is replaced and the blank
    // dropped. "Actual Start" with a limit of 6 is cut to "Actual".
    const Case cases[] = {
        {"% Complete", 0, 0, "pcComplete"},
        {"Cost/Unit Rate", 0, 0, "CostUnitRate"},
        {"Res#", 0, 0, "Resnm"},
        {"$ Total", 1, 0, "DLTOTAL"},
        {"Task Name", 2, 0, "taskname"},
        {"Actual Start", 0, 6, "Actual"},
        {"a(b)c-d", 4, 0, "ABCD"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_TRUE(SanitizeColumnName(name, false, ColumnNameRules{c.identifierCase, c.longest})) << c.name;
        EXPECT_EQ(name, c.column) << c.name;
    }
    // What the replacements and removals leave must be a plain column name, or it is refused.
    for (const char* refused : {"1st Cost", "()", "Caf\xe9 Hours", "9", "-", "a\nb"}) {
        std::string name = refused;
        EXPECT_FALSE(SanitizeColumnName(name, false, ColumnNameRules{})) << refused << " gave " << name;
    }
    // A plain name begins with a letter or an underscore and goes on with letters, digits and
    // underscores.
    for (const char* plain : {"_x", "A1_b", "z"})
        EXPECT_TRUE(IsPlainColumnName(plain)) << plain;
    for (const char* notPlain : {"", "1a", "a b", "a-b", "\xe9"})
        EXPECT_FALSE(IsPlainColumnName(notPlain)) << notPlain;
    // All four quotes go: the doubled one inside is not kept as an apostrophe.
    std::string text = "'O''Brien'";
    EXPECT_TRUE(StripTextLiterals(text, "'", "'"));
    EXPECT_EQ(text, "OBrien");
    // A literal with nothing but blanks and tabs inside is reported as false.
    std::string blank = "' \t'";
    EXPECT_FALSE(StripTextLiterals(blank, "'", "'"));
    FreeImexTableDescriptors();
}

TEST(TextHelpers, SkipTokensAndFindCharacters)
{
    // With true tabs are skipped too; with false only blanks are.
    EXPECT_STREQ(SkipBlanks("  \tx", true), "x");
    EXPECT_STREQ(SkipBlanks("  \tx", false), "\tx");
    // A text of blanks alone gives null, not a pointer to its end.
    EXPECT_EQ(SkipBlanks("   ", false), nullptr);
    char text[] = "ab,cd";
    char* end = nullptr;
    // The delimiter is overwritten by a terminator and returned, so the text must be writable. For
    // "ab,cd" the end is at index 2, and the rest starts one past it.
    EXPECT_EQ(NextToken(text, ",;", end), ',');
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(end, text + 2);
    char plain[] = "abc";
    // The last token returns a null character and leaves the end on the terminator, so there is
    // nothing to read after it.
    EXPECT_EQ(NextToken(plain, ",", end), '\0');
    EXPECT_EQ(end, plain + 3);
    EXPECT_EQ(CharIndex("abc", 'c'), 2);
    EXPECT_EQ(CharIndex("abc", 'z'), -1);
}

}  // namespace
