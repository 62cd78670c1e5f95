// The shared field-table rows and builder: how a row's items and a kind's naming rule become
// descriptors, and how a kind's finisher completes them.
#include "model/field_table_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how short table rows and a naming rule become field descriptors. BuildFieldTable goes
// through the rows in order, works out the ids, takes over each row's optional items and, if it is
// given a finisher, lets it change each setup before the table holds the result.
// DescriptorSetupOfRow does the same for one row and is tested alone. The small handlers at the
// top serve the tests only as addresses to compare. No state is shared between the tests.
FieldValue ValueA(DataRecord&) { return {}; }
Result SetA(DataRecord&, const void*) { return 0; }
void ResetA(DataRecord&) {}
bool ReadOnlyA(DataRecord&) { return true; }
void ChoicesA(DataRecord&, FieldChoiceList&) {}

// ByIndex adds the row's index to both first ids, so row 2 gets 632 and 1132. None of these rows
// gives a field id, so each takes its index for that too.
TEST(FieldTableRows, NamingByIndexNumbersEachRowFromTheFirstIds)
{
    const FieldTableRow rows[] = {
        {Integer, 12, 0, 40, 6, AlignRight},
        {LongText, 0, 128, 136, 30, AlignLeft},
        {Date, 4, 0, 72, 20, AlignLeft},
    };
    const FieldTable table = BuildFieldTable(rows, FieldTableNaming::ByIndex(630, 1130));

    ASSERT_EQ(table.Count(), 3);
    for (int16_t i = 0; i < table.Count(); ++i) {
        // Adds the index to a failure message, which would otherwise not tell which pass of the
        // loop failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(table.At(i).nameId, 630 + i);
        EXPECT_EQ(table.At(i).longNameId, 1130 + i);
        EXPECT_EQ(table.At(i).fieldId, i);
    }
    EXPECT_EQ(table.At(0).type, Integer);
    // Flags and exchange flags stand side by side in a row. Row 1 holds 0 and 128 and row 0 holds
    // 12 and 0, so mixing up the two would fail here and in the last check.
    EXPECT_EQ(table.At(1).exchangeFlags, 128);
    EXPECT_EQ(table.At(2).columnWidth, 72);
    EXPECT_EQ(table.At(2).charWidth, 20);
    EXPECT_EQ(table.At(0).flags, 12);
}

// The argument of ByRow is a distance and not a first id: the long name is the row's own name id
// plus 500, as in 725 + 500 = 1225.
TEST(FieldTableRows, NamingByRowTakesEachRowsNameAndOffsetsTheLongName)
{
    const FieldTableRow rows[] = {
        {Integer, 0, 0, 40, 6, AlignRight, {.nameId = 725}},
        {Text, 0, 0, 80, 5, AlignLeft, {.nameId = 728}},
    };
    const FieldTable table = BuildFieldTable(rows, FieldTableNaming::ByRow(500));

    EXPECT_EQ(table.At(0).nameId, 725);
    EXPECT_EQ(table.At(0).longNameId, 1225);
    // The name ids jump from 725 to 728, so counting on from the first row would give 726 and
    // fail.
    EXPECT_EQ(table.At(1).nameId, 728);
    EXPECT_EQ(table.At(1).longNameId, 1228);
}

TEST(FieldTableRows, ARowsOwnFieldIdIsKeptEvenWhenZero)
{
    // Ids out of index order, one of them 0 at a later index (as a kind may number them).
    const FieldTableRow rows[] = {
        {Integer, 0, 0, 40, 6, AlignRight, {.fieldId = 1}},
        {Text, 0, 0, 64, 10, AlignLeft, {.fieldId = 0}},
        {Duration, 0, 4, 96, 8, AlignRight, {.fieldId = 32}},
        {Text, 0, 0, 64, 10, AlignLeft},
    };
    const FieldTable table = BuildFieldTable(rows, FieldTableNaming::ByIndex(500, 1000));

    EXPECT_EQ(table.At(0).fieldId, 1);
    // A given 0 has to differ from no id at all. If 0 meant "none", this row would fall back to
    // its index 1 and clash with row 0.
    EXPECT_EQ(table.At(1).fieldId, 0);
    EXPECT_EQ(table.At(2).fieldId, 32);
    // The last row gives no id and falls back to its index.
    EXPECT_EQ(table.At(3).fieldId, 3);
    // The search goes by id and not by position: 32 lies far beyond the four rows, yet is found at
    // index 2.
    EXPECT_EQ(table.IndexOfId(32), 2);
    EXPECT_EQ(table.IndexOfId(0), 1);
}

TEST(FieldTableRows, EveryItemOfARowReachesItsDescriptor)
{
    // The numbers written out in this row all differ, so an item copied to the wrong member cannot
    // pass by chance.
    const FieldTableRow row = {Decimal,
                               FieldFlag::ReadOnly | FieldFlag::Percent,
                               65,
                               72,
                               15,
                               AlignCentre,
                               {.fieldId = 9,
                                .nameId = 534,
                                .summaryRule = 1,
                                .value = ValueA,
                                .set = SetA,
                                .reset = ResetA,
                                .readOnly = ReadOnlyA,
                                .refField = 4,
                                .refField2 = 2,
                                .formatWord = 70,
                                .formatWord2 = 130}};
    // The index 3 must not show in the result: the row's own id 9 goes before it, and the long
    // name is 534 + 500 = 1034.
    const FieldDescriptorSetup descriptorSetup = DescriptorSetupOfRow(row, 3, FieldTableNaming::ByRow(500));

    EXPECT_EQ(descriptorSetup.fieldId, 9);
    EXPECT_EQ(descriptorSetup.nameId, 534);
    EXPECT_EQ(descriptorSetup.longNameId, 1034);
    EXPECT_EQ(descriptorSetup.type, Decimal);
    EXPECT_EQ(descriptorSetup.flags, FieldFlag::ReadOnly | FieldFlag::Percent);
    EXPECT_EQ(descriptorSetup.exchangeFlags, 65);
    EXPECT_EQ(descriptorSetup.columnWidth, 72);
    EXPECT_EQ(descriptorSetup.charWidth, 15);
    EXPECT_EQ(descriptorSetup.alignment, AlignCentre);
    EXPECT_EQ(descriptorSetup.summaryRule, 1);
    EXPECT_EQ(descriptorSetup.valueHandler, &ValueA);
    EXPECT_EQ(descriptorSetup.setHandler, &SetA);
    EXPECT_EQ(descriptorSetup.resetHandler, &ResetA);
    EXPECT_EQ(descriptorSetup.readOnlyHandler, &ReadOnlyA);
    EXPECT_EQ(descriptorSetup.refField, 4);
    EXPECT_EQ(descriptorSetup.refField2, 2);
    EXPECT_EQ(descriptorSetup.formatWord, 70);
    EXPECT_EQ(descriptorSetup.formatWord2, 130);
    // What rows never give stays unset for the finisher.
    EXPECT_EQ(descriptorSetup.storeHandler, nullptr);
    EXPECT_EQ(descriptorSetup.choiceHandler, nullptr);
    EXPECT_EQ(descriptorSetup.fixedRecord, nullptr);
}

TEST(FieldTableRows, AnAlignmentOfTypeTakesTheTypesAlignment)
{
    const FieldTableRow rows[] = {
        {Integer, 0, 0, 40, 6, AlignOfType},
        {LongText, 0, 0, 136, 15, AlignOfType},
    };
    const FieldTable table = BuildFieldTable(rows, FieldTableNaming::ByIndex(1, 2));

    // The expected alignment is asked of the type and not written out, so the test still holds if
    // a type's alignment is changed.
    EXPECT_EQ(table.At(0).alignment, FieldTypeInfo::Describe(Integer).alignment);
    EXPECT_EQ(table.At(1).alignment, FieldTypeInfo::Describe(LongText).alignment);
}

// The finisher works on the setup by reference, before the table takes it over, so whatever it
// leaves there is what the table shows.
TEST(FieldTableRows, TheFinisherSeesEachRowInOrderAndHasTheLastWord)
{
    const FieldTableRow rows[] = {
        {Text, 0, 0, 72, 34, AlignLeft, {.value = ValueA}},
        {Text, 0, 0, 72, 34, AlignLeft},
        {Integer, 0, 0, 40, 6, AlignRight},
    };
    std::vector<int16_t> seen;
    const FieldTable table = BuildFieldTable(rows, FieldTableNaming::ByIndex(10, 20),
                                             [&seen](int16_t index, FieldDescriptorSetup& descriptor) {
                                                 // Collecting the indexes proves one call for each
                                                 // row, in table order.
                                                 seen.push_back(index);
                                                 // It finds the row's items already filled in, and may add to or replace them.
                                                 if (index == 0) {
                                                     EXPECT_EQ(descriptor.valueHandler, &ValueA);
                                                     EXPECT_EQ(descriptor.nameId, 10);
                                                     // Takes a handler away to show that the row's item
                                                     // is not filled in again afterwards.
                                                     descriptor.valueHandler = nullptr;
                                                 }
                                                 if (index == 1)
                                                     descriptor.choiceHandler = ChoicesA;
                                                 // Chosen by type and not by index: rows 0 and 1 are
                                                 // Text and get rule 1, while the Integer row keeps
                                                 // 0.
                                                 if (descriptor.type == Text)
                                                     descriptor.summaryRule = 1;
                                             });

    EXPECT_EQ(seen, (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(table.At(0).valueHandler, nullptr);
    EXPECT_EQ(table.At(1).choiceHandler, &ChoicesA);
    EXPECT_EQ(table.At(0).summaryRule, 1);
    EXPECT_EQ(table.At(1).summaryRule, 1);
    EXPECT_EQ(table.At(2).summaryRule, 0);
}

TEST(FieldTableRows, NoRowsGiveAnEmptyTable)
{
    // The span is spelled out with its type because C++ has no array of length zero to pass
    // instead.
    const FieldTable table = BuildFieldTable(std::span<const FieldTableRow>{}, FieldTableNaming::ByIndex(1, 2));
    EXPECT_EQ(table.Count(), 0);
    // An id that is not found gives -1, here even 0, which is the first index of a filled table.
    EXPECT_EQ(table.IndexOfId(0), -1);
}

}  // namespace
