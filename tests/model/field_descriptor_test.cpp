// Field types and descriptors: what each type implies and how construction completes a
// descriptor.
#include "model/field_descriptor.h"
#include "model/field_type.h"
#include "model/formula_descriptor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TypeCase {
    int16_t type;
    int16_t width;
    const char* format;
    int16_t alignment;
    int16_t storage;
    uint16_t message;
    uint16_t typeName;
};

class FieldTypeInfoTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(FieldTypeInfoTest, DescribesTheType)
{
    const TypeCase& c = GetParam();
    const FieldTypeInfo info = FieldTypeInfo::Describe(c.type);
    EXPECT_EQ(info.textWidth, c.width);
    EXPECT_STREQ(info.format, c.format);
    EXPECT_EQ(info.alignment, c.alignment);
    EXPECT_EQ(info.storageBytes, c.storage);
    EXPECT_EQ(info.invalidValueMessageId, c.message);
    EXPECT_EQ(info.typeNameId, c.typeName);
}

// Describe has an answer for codes that are no type: 3, 17 and -5 get the same row as FixedList,
// with message 121 and no width, format or storage. The answer therefore does not reveal a bad
// code. RecordRef differs from that row only in its 4 bytes of storage.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldTypeInfoTest,
    ::testing::Values(TypeCase{Integer, 6, "%d", 2, 2, 122, 1930}, TypeCase{Long, 12, "%ld", 2, 4, 122, 1930},
                      TypeCase{Text, 255, "%s", 0, 255, 123, 1932}, TypeCase{Decimal, 15, "%.2lf", 2, 8, 124, 1931},
                      TypeCase{Character, 1, "%c", 0, 1, 125, 1932}, TypeCase{Duration, 8, "%s", 2, 4, 126, 1933},
                      TypeCase{Date, 35, "%s", 0, 4, 127, 6360}, TypeCase{LongText, 255, "%s", 0, 0, 123, 1932},
                      TypeCase{RecordRef, 0, "", 0, 4, 121, 0}, TypeCase{Rate, 15, "%s", 2, 12, 6148, 1937},
                      TypeCase{Units, 15, "%s", 2, 10, 6149, 6593}, TypeCase{YesNo, 8, "%s", 0, 5, 6150, 1935},
                      TypeCase{FixedList, 0, "", 0, 0, 121, 0},
                      // Codes without a type describe as the last row.
                      TypeCase{17, 0, "", 0, 0, 121, 0}, TypeCase{3, 0, "", 0, 0, 121, 0},
                      TypeCase{-5, 0, "", 0, 0, 121, 0}));

TEST(FieldDescriptorTest, AlignmentOfTypeAndLongNameDefaults)
{
    FieldDescriptorSetup descriptorSetup;
    descriptorSetup.nameId = 529;
    descriptorSetup.type = Decimal;
    // longNameId was left unset, so the constructor falls back to nameId, 529. Width and format
    // come from what FieldTypeInfo gives for Decimal.
    FieldDescriptor decimal(descriptorSetup);
    EXPECT_EQ(decimal.alignment, AlignRight);
    EXPECT_EQ(decimal.longNameId, 529);
    EXPECT_EQ(decimal.textWidth, 15);
    EXPECT_STREQ(decimal.format, "%.2lf");

    descriptorSetup.type = Text;
    descriptorSetup.longNameId = 1029;
    // The setup is used again. Building the Decimal did not write its right alignment back into
    // it, so Text still gets its own left alignment.
    FieldDescriptor text(descriptorSetup);
    EXPECT_EQ(text.alignment, AlignLeft);
    EXPECT_EQ(text.longNameId, 1029);

    // An alignment given in the setup wins over the one that the type implies.
    descriptorSetup.alignment = AlignCentre;
    EXPECT_EQ(FieldDescriptor(descriptorSetup).alignment, AlignCentre);
}

// A handler with the right signature; the tests need its address and do not call it.
FieldValue SomeValue(DataRecord&) { return {}; }

TEST(FieldDescriptorTest, KindBitsFollowTheHandlers)
{
    FieldDescriptorSetup descriptorSetup;
    descriptorSetup.type = Duration;
    EXPECT_EQ(FieldDescriptor(descriptorSetup).kind, 0);

    descriptorSetup.summaryHandler = SomeValue;
    EXPECT_EQ(FieldDescriptor(descriptorSetup).kind, FieldKind::HasValueHandler);

    // kind is compared as a whole, so the summary handler has to be cleared first or its bit would
    // still be set. A summary handler alone sets HasValueHandler, and an alternative one sets
    // HasAltValueHandler.
    descriptorSetup.summaryHandler = nullptr;
    descriptorSetup.altValueHandlerA = SomeValue;
    EXPECT_EQ(FieldDescriptor(descriptorSetup).kind, FieldKind::HasAltValueHandler);

    descriptorSetup.altValueHandlerA = nullptr;
    descriptorSetup.summaryRule = 4;
    // This bit comes from the caller instead of being derived from a handler. It makes the
    // constructor replace summary rule 4 by 0.
    descriptorSetup.kind = FieldKind::Filter;
    FieldDescriptor filter(descriptorSetup);
    EXPECT_EQ(filter.summaryRule, 0) << "filter fields never sum";
    EXPECT_TRUE(filter.IsFilter());
}

TEST(FieldDescriptorTest, DefaultDescriptorIsUnset)
{
    FieldDescriptor unset;
    EXPECT_EQ(unset.type, 11);
    EXPECT_EQ(unset.kind, 0);
    EXPECT_EQ(unset.valueHandler, nullptr);
}

TEST(FormulaDescriptorTest, ResetGivesInitialStateAndKeepsSummaryRuleZero)
{
    FormulaDescriptor formula;
    formula.SetSource("Duration * 2");
    formula.SetResultType(Duration);
    // The name is built from the argument, so the caller has to pass the formula's place in its
    // table for the two to agree.
    formula.Reset(7);
    EXPECT_STREQ(formula.Source(), "0");
    EXPECT_EQ(formula.ResultType(), Decimal);
    EXPECT_STREQ(formula.formulaName, "Formula 7");
    EXPECT_TRUE(formula.IsFormula());
    EXPECT_EQ(formula.summaryRule, 0);
}

// The groups do not replace one another: Duration is ordered without being numeric, Character
// counts as text, and a single RecordRef is a reference but not a list.
TEST(FieldTypeTest, TypeGroups)
{
    EXPECT_TRUE(IsTextType(LongText));
    EXPECT_TRUE(IsTextType(Character));
    EXPECT_FALSE(IsTextType(Date));
    EXPECT_TRUE(IsNumericType(Decimal));
    EXPECT_FALSE(IsNumericType(Duration));
    EXPECT_TRUE(IsOrderedType(Duration));
    EXPECT_TRUE(IsOrderedType(YesNo));
    EXPECT_FALSE(IsOrderedType(Text));
    EXPECT_TRUE(IsReferenceType(RecordPair));
    EXPECT_TRUE(IsListType(FixedList));
    EXPECT_FALSE(IsListType(RecordRef));
}

}  // namespace
