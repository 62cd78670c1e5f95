#include "database/column_names.h"
#include "database/imex_record.h"
#include "database_world.h"
#include "model/task_fields.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::ImexTest;

namespace {

TEST_F(ImexTest, KeywordEntriesHoldTheirTexts)
{
    struct Case {
        int entry;
        const char* text;
    };
    const Case cases[] = {
        {0, "PROJECT"}, {6, "CALENDAR"}, {7, " TABLE:"},  {10, "R"},          {13, "W"},           {14, "~xxx~"},
        {15, "-1"},     {17, "#"},       {20, "nm"},      {29, "PRJ"},        {35, "CAL"},         {36, ":="},
        {48, "DSN="},   {49, "*"},       {50, "mhdwM/*"}, {52, " (scale)"},   {53, " (no scale)"}, {55, " (Ext Key)"},
        {56, "Ss "},    {58, "xk"},      {59, "k"},       {60, "Pred "},      {61, "Ss"},          {65, "Pred "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImexKeyword(c.entry), c.text) << "entry " << c.entry;
    EXPECT_EQ(ImexKeyword(66), "");
    EXPECT_EQ(ImexKeyword(-1), "");
}

TEST_F(ImexTest, TheSpecialCharactersAreThirtyThree)
{
    const std::string& special = ImexKeyword(imex_words::SpecialCharacters);
    EXPECT_EQ(special.size(), 33u);
    EXPECT_EQ(special.substr(0, 4), " \\\t\"");
    EXPECT_EQ(special.back(), '/');
}

TEST_F(ImexTest, KindNamesGiveTableCodesAndOthersNone)
{
    EXPECT_EQ(TableCodeOfKindName(6162), imex_tables::Project);
    EXPECT_EQ(TableCodeOfKindName(6160), imex_tables::Task);
    EXPECT_EQ(TableCodeOfKindName(321), imex_tables::Link);
    EXPECT_EQ(TableCodeOfKindName(2436), imex_tables::Calendar);
    EXPECT_EQ(TableCodeOfKindName(1253), imex_tables::None);
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        EXPECT_EQ(Template(code).TableCode(), code);
    ImexRecord none(nullptr);
    EXPECT_EQ(none.TableCode(), imex_tables::None);
}

TEST_F(ImexTest, RowDescriptorsCarryNamesWidthsAndTypes)
{
    ASSERT_NE(DistributionRowField(5), nullptr);
    EXPECT_EQ(DistributionRowField(5)->displayName, "Repeat");
    EXPECT_EQ(DistributionRowField(5)->width, 6);
    EXPECT_EQ(CalendarRowField(0)->width, 34);
    EXPECT_EQ(CalendarRowField(17)->displayName, "End4 Overtime");
    EXPECT_EQ(CalendarRowField(17)->englishName, "End4 Overtime");
    EXPECT_EQ(CalendarRowField(18), nullptr);
    EXPECT_EQ(ExtraField(imex_extra::RemainStart)->displayName, "Remain Start");
    EXPECT_EQ(ExtraField(imex_extra::LoginId)->table, imex_tables::Project);
    EXPECT_EQ(ExtraField(7), nullptr);
}

TEST_F(ImexTest, ScaleVariantsOfADurationFieldAreNamedAndTyped)
{
    ImexRecord& task = Template(imex_tables::Task);
    const int16_t duration = TaskField::Duration;
    ASSERT_TRUE(task.ImexFlags(duration, imex_kinds::Field) & imex_flags::Scalable);
    const std::string name = task.DisplayName(duration, imex_kinds::Field);
    EXPECT_EQ(task.DisplayName(duration | kNoScaleBit, imex_kinds::Field), name + " (no scale)");
    EXPECT_EQ(task.DisplayName(duration | kScaleBit, imex_kinds::Field), name + " (scale)");
    EXPECT_EQ(task.DefaultWidth(duration | kScaleBit, imex_kinds::Field), 3);
    EXPECT_EQ(task.FieldType(duration | kScaleBit, imex_kinds::Field), imex_types::Text);
    EXPECT_EQ(task.FieldType(duration | kNoScaleBit, imex_kinds::Field), imex_types::Number);
    EXPECT_EQ(task.InputOrder(duration | kScaleBit, imex_kinds::Field), -1);
    EXPECT_EQ(task.InputOrder(duration | kNoScaleBit, imex_kinds::Field), duration);
    EXPECT_TRUE(task.IsScaleVariant(duration | kScaleBit, imex_kinds::Field));
    EXPECT_FALSE(task.IsScaleVariant(duration | kScaleBit, imex_kinds::ExtKey));
    task.SelectField(duration | kNoScaleBit);
    EXPECT_EQ(task.CurrentField(), duration);
    EXPECT_EQ(task.CurrentModifiers(), kNoScaleBit);
}

TEST_F(ImexTest, ThePredecessorsExternalKeyIsNamedAfterTheTaskKey)
{
    ImexRecord& task = Template(imex_tables::Task);
    ImexRecord& link = Template(imex_tables::Link);
    const int16_t taskKey = KeyFieldEntry(1)->fieldId;
    const std::string keyName = task.DisplayName(taskKey, imex_kinds::Field);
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
                uint16_t kind = 99;
                EXPECT_EQ(table.templateRecord->FindFieldByDisplayName(name.c_str(), kind), item.fieldId) << name;
                EXPECT_EQ(kind, item.kind) << name;
            }
        }
    }
    uint16_t kind = 0;
    EXPECT_EQ(Template(imex_tables::Task).FindFieldByDisplayName("No Such Field", kind), -1);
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
    testsupport::EnsureImexWorld();
    BuildImexTableDescriptors();
    struct Case {
        const char* name;
        int16_t identifierCase;
        int16_t longest;
        const char* column;
    };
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
        SanitizeColumnName(name, false, ColumnNameRules{c.identifierCase, c.longest});
        EXPECT_EQ(name, c.column) << c.name;
    }
    std::string text = "'O''Brien'";
    EXPECT_TRUE(StripTextLiterals(text, "'", "'"));
    EXPECT_EQ(text, "OBrien");
    std::string blank = "' \t'";
    EXPECT_FALSE(StripTextLiterals(blank, "'", "'"));
    FreeImexTableDescriptors();
}

TEST(TextHelpers, SkipTokensAndFindCharacters)
{
    EXPECT_STREQ(SkipBlanks("  \tx", true), "x");
    EXPECT_STREQ(SkipBlanks("  \tx", false), "\tx");
    EXPECT_EQ(SkipBlanks("   ", false), nullptr);
    char text[] = "ab,cd";
    char* end = nullptr;
    EXPECT_EQ(NextToken(text, ",;", end), ',');
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(end, text + 2);
    char plain[] = "abc";
    EXPECT_EQ(NextToken(plain, ",", end), '\0');
    EXPECT_EQ(end, plain + 3);
    EXPECT_EQ(CharIndex("abc", 'c'), 2);
    EXPECT_EQ(CharIndex("abc", 'z'), -1);
}

}  // namespace
