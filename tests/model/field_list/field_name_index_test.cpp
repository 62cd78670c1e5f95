/*
 * Checks name lookup over a field table, both directly through an index and through the
 * record-level search. Fields hold only a name id; the text comes from string modules registered
 * for the length of a scope, so the same table can answer differently as modules come and go. The
 * sample table is built so that duplicates, case twins, an overlong name and a missing name each
 * sit at a known index, and the expected numbers are those positions. The last test runs one set
 * of names through a record that offers its table and one that does not, and expects equal
 * answers.
 */
#include "model/field_name_index.h"

#include "model/data_record.h"
#include "model/field_list.h"
#include "model/field_table.h"
#include "model/formula_descriptor.h"
#include "platform/kernel/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The names of the test's fields, under ids the program does not use.
constexpr uint16_t kTaskNameId = 64000, kStartId = 64001, kLowerStartId = 64002, kCafeId = 64003, kLongId = 64004,
                   kMissingId = 64005;
// Defined before kStrings, which keeps a pointer into this string's text.
const std::string kLongName(100, 'L');

// The number beside each id is the text's length without the ending null; "Caf\xE9" counts 4
// because the accented letter is one byte.
const win::StringResource kStrings[] = {
    {kTaskNameId, 9, "Task Name"},     {kStartId, 5, "Start"}, {kLowerStartId, 5, "start"}, {kCafeId, 4, "Caf\xE9"},
    {kLongId, 100, kLongName.c_str()},
};
const win::ResourceModule kModule = {
    "field_name_index_test", kStrings, uint16_t(std::size(kStrings)), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// A module registered later, which renames the Start field.
const win::StringResource kRenamedStrings[] = {{kStartId, 5, "Begin"}};
const win::ResourceModule kRenamingModule = {
    "field_name_index_test_renamed", kRenamedStrings, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

FieldDescriptor Named(uint16_t nameId)
{
    FieldDescriptorSetup setup;
    setup.nameId = nameId;
    return FieldDescriptor(setup);
}

// Fields 0-6: Task Name, Start, start, Café, a name longer than the name buffer, Start again,
// and a field whose name resource is missing.
FieldTable SampleTable()
{
    // The position here is the field's index, so reordering or inserting ids shifts the expected
    // numbers in the tests below.
    const uint16_t ids[] = {kTaskNameId, kStartId, kLowerStartId, kCafeId, kLongId, kStartId, kMissingId};
    FieldTable table(int16_t(std::size(ids)));
    for (int16_t i = 0; i < table.Count(); ++i)
        table.Set(i, Named(ids[i]));
    return table;
}

class FieldNameIndexTest : public ::testing::Test {
protected:
    win::ScopedResourceModule strings_{kModule};
};

TEST_F(FieldNameIndexTest, AnswersTheLowestIndexOfAName)
{
    const FieldNameIndex index(SampleTable());
    ASSERT_TRUE(index.Complete());
    EXPECT_EQ(index.Count(), 7);
    struct Case {
        const char* text;
        int16_t noCase;
        int16_t exact;
    };
    // Only a-z and A-Z are taken alike; the field without a name resource has the empty name.
    const Case cases[] = {
        {"Start", 1, 1},     {"start", 1, 2},    {"START", 1, -1},    {"task name", 0, -1},
        {"Task Name", 0, 0}, {"caf\xE9", 3, -1}, {"CAF\xC9", -1, -1}, {"Sta", -1, -1},
        {"Start ", -1, -1},  {"", 6, 6},         {"Finish", -1, -1},
    };
    // For "start", ignoring case stops at field 1 ("Start"), while the exact search passes it and
    // answers 2. "CAF\xC9" finds nothing because \xC9 and \xE9 are different bytes outside A-Z.
    for (const Case& c : cases) {
        EXPECT_EQ(index.FirstNoCase(c.text), c.noCase) << c.text;
        EXPECT_EQ(index.FirstExact(c.text), c.exact) << c.text;
    }
    // Fields 1 and 5 both match; the predicate turns down 1, so the search goes on to 5 instead of
    // giving up.
    EXPECT_EQ(index.FirstExact("Start", [](int16_t i) { return i > 1; }), 5);
    EXPECT_EQ(index.FirstExact("Start", [](int16_t) { return false; }), -1);
}

TEST_F(FieldNameIndexTest, NamesAreCutAsTheNameBufferCutsThem)
{
    const FieldNameIndex index(SampleTable());
    // One place of the buffer goes to the ending null. The sought text is not cut, so the full 100
    // characters match nothing.
    const std::string kept = kLongName.substr(0, std::size_t(kFieldNameBuffer - 1));
    EXPECT_EQ(index.FirstExact(kept), 4);
    EXPECT_EQ(index.FirstNoCase(kLongName), -1);
}

TEST_F(FieldNameIndexTest, ATableWithAFormulaDescriptorIsNotComplete)
{
    FieldTable table = SampleTable();
    table.Set(2, FormulaDescriptor());
    EXPECT_FALSE(FieldNameIndex(table).Complete());
    EXPECT_TRUE(FieldNameIndex(SampleTable()).Complete());
}

TEST_F(FieldNameIndexTest, TheTableMakesItsIndexAgainAfterAChange)
{
    FieldTable table = SampleTable();
    // Held to the end of the test, across the changes to the table, for the last check.
    const std::shared_ptr<const FieldNameIndex> first = table.Names();
    EXPECT_EQ(table.Names(), first) << "made once";
    EXPECT_EQ(first->FirstExact("Start"), 1);

    // Field 1 stops being a Start, which leaves field 5 as the lowest one.
    table.Set(1, Named(kCafeId));
    EXPECT_EQ(table.Names()->FirstExact("Start"), 5);
    {
        // No field is set here: registering the module, and later dropping it at the end of the
        // block, must by itself make the table's next answer fresh.
        win::ScopedResourceModule renaming(kRenamingModule);
        EXPECT_EQ(table.Names()->FirstExact("Start"), -1);
        EXPECT_EQ(table.Names()->FirstExact("Begin"), 5);
    }
    EXPECT_EQ(table.Names()->FirstExact("Start"), 5);

    FieldTable copy;
    copy = SampleTable();
    EXPECT_EQ(copy.Names()->FirstExact("Start"), 1);
    EXPECT_EQ(first->FirstExact("Start"), 1) << "an index handed out stays whole";
}

// A kind that keeps its built-in descriptors in one table, with formula fields after them;
// with useTable off it answers no table and its lookups walk the fields one by one.
class IndexedRecord : public DataRecord {
public:
    explicit IndexedRecord(bool useTable) : useTable_(useTable)
    {
        // Entry n is named "Formula n+1". The renames below take away "Formula 2" to "Formula 4",
        // and "formula 5" still finds entry 4.
        for (int16_t n = 0; n < FormulaDescriptor::kFormulasPerTable; ++n)
            formulas_.entries[n].SetFormulaName(("Formula " + std::to_string(n + 1)).c_str());
        formulas_.entries[1].SetFormulaName("Task Name");
        formulas_.entries[2].SetFormulaName("Margin");
        formulas_.entries[3].SetFormulaName("margin");
    }
    int16_t BuiltInFieldCount() const override { return Table().Count(); }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override { return Table().At(index); }
    const FieldTable* BuiltInFieldTable() const override { return useTable_ ? &Table() : nullptr; }
    FormulaTable* GetFormulaTable() const override { return &formulas_; }
    const FieldLocatorTable& FieldOffsetTable() const override
    {
        static const FieldLocatorTable none;
        return none;
    }
    FieldLocator FieldOffset(int16_t) const override { return nullptr; }

private:
    // Shared by both records of the test, so a difference in their answers can only come from the
    // way of searching.
    static const FieldTable& Table()
    {
        static const FieldTable table = SampleTable();
        return table;
    }
    bool useTable_;
    // Mutable because the const GetFormulaTable hands out a pointer that allows changes.
    mutable FormulaTable formulas_;
};

TEST_F(FieldNameIndexTest, FindFieldByNameAnswersAsTheWalkOverTheFields)
{
    IndexedRecord indexed(true);
    IndexedRecord walked(false);
    const int16_t firstFormula = indexed.BuiltInFieldCount();
    struct Case {
        const char* name;
        int16_t expected;
    };
    // Formula fields are numbered on from the built-in ones: with 7 of those, "MARGIN" matches
    // entries 2 and 3 and the lower wins, giving 9.
    const Case cases[] = {
        {"start", 1},
        {"START", 1},
        {"Task Name", 0},  // the built-in field comes before the formula of that name
        {"MARGIN", int16_t(firstFormula + 2)},
        {"formula 5", int16_t(firstFormula + 4)},
        {"Formula 2", -1},  // renamed
        {"caf\xE9", 3},
        {"", 6},
        {"Finish", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFieldByName(indexed, c.name), c.expected) << c.name;
        EXPECT_EQ(FindFieldByName(walked, c.name), c.expected) << c.name;
    }
    // Only agreement between the two ways is required for a null name, not a particular index.
    EXPECT_EQ(FindFieldByName(indexed, nullptr), FindFieldByName(walked, nullptr));
    // Only the first 5 characters, "Start", are compared.
    EXPECT_EQ(FindFieldByNamePrefix(indexed, "Starting", 5), 1);
}

}  // namespace
