/*
 * Checks the functions that build, check, repair and edit the column lists of the import and
 * export tables, each table having one list for text and one for database use. The tests take a
 * list from the settings or write one by hand, pass it through a function and compare the order,
 * kinds, ids and widths of the items left. Lists reached through the fixture's table accessor are
 * the settings' own, so an edit there stays in the settings, while tests that first copy a list
 * into a local optional leave them alone. Order matters throughout: external keys are looked for
 * at the front, and of two clashing items the earlier one stays.
 */
#include "database/imex_field_list.h"

#include "database/imex_record.h"
#include "database_world.h"
#include "model/task_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

using testsupport::ImexTest;

namespace {

// Stops at the first item of another kind, so an external key further back is missing from the
// result. Comparing with a literal list thus checks the ids, their order and their place at the
// front in one go. An empty list gives an empty result.
std::vector<int16_t> ExtKeysAtFront(const ImexFieldList& items)
{
    std::vector<int16_t> keys;
    for (const ImexFieldItem& item : items) {
        if (item.kind != imex_kinds::ExtKey)
            break;
        keys.push_back(item.fieldId);
    }
    return keys;
}

// Counts over the whole list, wherever the items stand, unlike ExtKeysAtFront.
int CountKind(const ImexFieldList& items, uint16_t kind)
{
    return int(std::count_if(items.begin(), items.end(), [kind](const ImexFieldItem& i) { return i.kind == kind; }));
}

class FieldListTest : public ImexTest {
protected:
    // Hands out a reference, so changes made through it reach the settings. The pointer is
    // dereferenced unchecked: the code and mode must name a table that exists.
    ImexTableSettings& Table(int16_t code, bool database) { return *Settings().ModeTableSettings(code, database); }
};

TEST_F(FieldListTest, DefaultListsBeginWithTheirExternalKeys)
{
    // In database mode key 0 comes before the keys of the text list: {1, 3} becomes {0, 1, 3} for
    // links, and the empty front of the task list becomes {0}.
    EXPECT_EQ(ExtKeysAtFront(*Table(imex_tables::Link, false).fields), (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(ExtKeysAtFront(*Table(imex_tables::Link, true).fields), (std::vector<int16_t>{0, 1, 3}));
    EXPECT_EQ(ExtKeysAtFront(*Table(imex_tables::Assignment, false).fields), (std::vector<int16_t>{1, 2}));
    EXPECT_TRUE(ExtKeysAtFront(*Table(imex_tables::Task, false).fields).empty());
    EXPECT_EQ(ExtKeysAtFront(*Table(imex_tables::Task, true).fields), (std::vector<int16_t>{0}));
    // The default list of each table, in both modes, has to pass the same key check that the
    // repair tests below use as their goal.
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
        for (const bool database : {false, true})
            EXPECT_TRUE(CheckKeyStructure(Table(code, database).fields, Template(code), database))
                << code << (database ? " database" : " text");
}

TEST_F(FieldListTest, OnlyTheTextTaskListHoldsAnExtraField)
{
    const ImexFieldList& tasks = *Table(imex_tables::Task, false).fields;
    // The extra field stands last in the list; RequiredItemsAndTheRemainStartWarning relies on it
    // being in the default text list.
    EXPECT_EQ(tasks.back().kind, imex_kinds::Extra);
    EXPECT_EQ(tasks.back().fieldId, imex_extra::RemainStart);
    for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code) {
        const ImexFieldList& items = *Table(code, false).fields;
        EXPECT_EQ(CountKind(items, imex_kinds::Extra), code == imex_tables::Task ? 1 : 0) << code;
        for (const ImexFieldItem& item : items) {
            // Text items share one width and carry no column name; database items take their width
            // from the table's template record and must have a name.
            EXPECT_EQ(item.width, kTextWidth);
            EXPECT_FALSE(item.columnName);
        }
        for (const ImexFieldItem& item : *Table(code, true).fields) {
            EXPECT_EQ(item.width, Template(code).DefaultWidth(item.fieldId, item.kind));
            EXPECT_TRUE(item.columnName);
        }
    }
}

TEST_F(FieldListTest, TheTaskKeySetsTheKeyTable)
{
    const ImexFieldList& tasks = *Table(imex_tables::Task, false).fields;
    ASSERT_EQ(tasks.front().kind, imex_kinds::Key);
    // Entries 1 and 3 both follow the first item of the task list, entry 2 that of the resource
    // list.
    EXPECT_EQ(KeyFieldEntry(1)->fieldId, tasks.front().fieldId);
    EXPECT_EQ(KeyFieldEntry(3)->fieldId, tasks.front().fieldId);
    EXPECT_EQ(KeyFieldEntry(2)->fieldId, Table(imex_tables::Resource, false).fields->front().fieldId);
}

TEST_F(FieldListTest, ADatabaseListIsBroughtToTheFieldsItsTableHas)
{
    ImexTableSettings& tasks = Table(imex_tables::Task, true);
    const ImexFieldList full = *tasks.fields;
    // A field the table does not offer, a scale variant, a field twice and one missing.
    ImexFieldList read = full;
    const auto name = std::find_if(read.begin(), read.end(),
                                   [](const ImexFieldItem& i) { return i.fieldId == TaskField::TaskName; });
    // Erasing the end iterator is undefined, so the test has to stop here if the name is not in
    // the list.
    ASSERT_NE(name, read.end());
    read.erase(name);
    read.push_back({int16_t(TaskField::Duration | kScaleBit), imex_kinds::Field, 3, std::string()});
    read.push_back({int16_t(900), imex_kinds::Field, 10, std::string()});
    read.push_back({int16_t(TaskField::Duration), imex_kinds::Field, 10, std::string()});
    std::optional<ImexFieldList> list = read;
    // With n items in the full list, the list read has n - 1 + 3 = n + 2. Finishing drops the
    // three appended items and puts the missing name back at the end, which gives n again.
    FinishFieldList(list, Template(imex_tables::Task), true);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), full.size());
    EXPECT_EQ(list->back().fieldId, TaskField::TaskName);
    // The mask clears bits 0x2000 and 0x4000, so an id that differs from Duration in those bits
    // alone is counted too. A count of 1 means that neither the second Duration nor a variant of
    // it was left.
    EXPECT_EQ(std::count_if(list->begin(), list->end(),
                            [](const ImexFieldItem& i) { return (i.fieldId & 0x9fff) == TaskField::Duration; }),
              1);
}

TEST_F(FieldListTest, TheLaterOfAKeyAndItsPlainFieldGoes)
{
    std::optional<ImexFieldList> list = ImexFieldList{
        {5, imex_kinds::Key, 10, std::string()}, {7, imex_kinds::Field, 10, std::string()},
        {5, imex_kinds::Field, 10, std::string()}};
    // Key 5 and field 5 name the same field, so the third item goes; field 7 between them stays
    // and moves no place.
    RemoveDuplicateFieldItems(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].kind, imex_kinds::Key);
    EXPECT_EQ((*list)[1].fieldId, 7);
}

// Against the pairwise rule (each item drops every later item that FieldItemsMatch pairs it
// with): lists of every kind, blanks with different ids, skipped items, fields and keys and
// external keys of one id, scaled ids; the widths tell the kept items apart.
TEST_F(FieldListTest, DuplicatesGoAsThePairwiseRuleDropsThem)
{
    const uint16_t kinds[] = {imex_kinds::Field, imex_kinds::Key,     imex_kinds::ExtKey,
                              imex_kinds::Extra, imex_kinds::Skipped, imex_kinds::Blank};
    const int16_t ids[] = {0, 1, 5, int16_t(5 | kScaleBit), int16_t(5 | kNoScaleBit)};
    uint32_t state = 7;
    // The comma operator first steps the state, then yields its upper 16 bits, as the low bits of
    // such a generator repeat after short periods. The fixed seed gives the same 300 lists on each
    // run, so a failing round can be repeated.
    const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 16; };
    for (int round = 0; round < 300; ++round) {
        ImexFieldList items;
        // Sizes run from 0 to 11, so empty lists and lists of one item can come up as well.
        const std::size_t size = next() % 12;
        // The width holds the item's first position, which still identifies it after others are
        // removed. Braced initializers are evaluated from left to right, so the id is drawn before
        // the kind on any compiler.
        for (std::size_t i = 0; i < size; ++i)
            items.push_back({ids[next() % std::size(ids)], kinds[next() % std::size(kinds)], int16_t(i), std::nullopt});
        ImexFieldList expected = items;
        // The index j moves on only when nothing was erased, since erasing brings the next item to
        // place j. With items A, A, A the second and third both go while j stays at 1.
        for (std::size_t i = 0; i < expected.size(); ++i)
            for (std::size_t j = i + 1; j < expected.size();)
                if (FieldItemsMatch(expected[i].fieldId, expected[i].kind, expected[j].fieldId, expected[j].kind))
                    expected.erase(expected.begin() + std::ptrdiff_t(j));
                else
                    ++j;
        std::optional<ImexFieldList> list = items;
        RemoveDuplicateFieldItems(list);
        ASSERT_TRUE(list);
        // Equal sizes must be certain before the loop below indexes both lists.
        ASSERT_EQ(list->size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ((*list)[i].width, expected[i].width) << "round " << round << ", item " << i;
            EXPECT_EQ((*list)[i].kind, expected[i].kind) << "round " << round << ", item " << i;
        }
    }
}

TEST_F(FieldListTest, TwoKeysOfATextTaskListAreRepaired)
{
    ImexRecord& task = Template(imex_tables::Task);
    // Filled in rising field order, so capable[1] has the higher id.
    std::vector<int16_t> capable;
    for (int16_t f = 0; f < task.BuiltInFieldCount(); ++f)
        if (task.ImexFlags(f, imex_kinds::Field) & imex_flags::KeyCapable)
            capable.push_back(f);
    ASSERT_GE(capable.size(), 2u);
    // The higher id is put first on purpose of the check: the key that stays is then seen to be
    // chosen by its place, not by the lower id. The second key is not removed but turned into a
    // plain field.
    std::optional<ImexFieldList> list = ImexFieldList{{capable[1], imex_kinds::Key, 255, std::nullopt},
                                                      {capable[0], imex_kinds::Key, 255, std::nullopt}};
    EXPECT_FALSE(CheckKeyStructure(list, task, false));
    RepairKeys(list, task, false);
    EXPECT_TRUE(CheckKeyStructure(list, task, false));
    EXPECT_EQ((*list)[0].kind, imex_kinds::Key);
    EXPECT_EQ((*list)[0].fieldId, capable[1]);
    EXPECT_EQ((*list)[1].kind, imex_kinds::Field);
}

TEST_F(FieldListTest, ADatabaseTaskListWithoutTheProjectKeyGetsIt)
{
    ImexTableSettings& tasks = Table(imex_tables::Task, true);
    std::optional<ImexFieldList> list = tasks.fields;
    // The arguments are a start and a count: this takes away one item, the external key 0 at the
    // front.
    DeleteFieldItems(list, 0, 1);
    ASSERT_NE(list->front().kind, imex_kinds::ExtKey);
    FinishFieldList(list, Template(imex_tables::Task), true);
    EXPECT_EQ(ExtKeysAtFront(*list), (std::vector<int16_t>{0}));
    EXPECT_TRUE(list->front().columnName);
    EXPECT_EQ(CountKind(*list, imex_kinds::Key), 1);
}

TEST_F(FieldListTest, ALinkListWithoutKeysGetsItsExternalKeysOnly)
{
    std::optional<ImexFieldList> list = *Table(imex_tables::Link, false).fields;
    // Takes out both external keys, 1 and 3, which stand at places 0 and 1 of the text list.
    DeleteFieldItems(list, 0, 2);
    RepairKeys(list, Template(imex_tables::Link), false);
    EXPECT_EQ(ExtKeysAtFront(*list), (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(CountKind(*list, imex_kinds::Key), 0);
    EXPECT_TRUE(CheckKeyStructure(list, Template(imex_tables::Link), false));
}

TEST_F(FieldListTest, RowKeysOfTheRowTablesArePutBack)
{
    std::optional<ImexFieldList> list = ImexFieldList{{6, imex_kinds::Field, 255, std::nullopt}};
    // Starting from a single plain field, the repair has to supply two external keys and bring the
    // number of row keys to three.
    RepairKeys(list, Template(imex_tables::Distribution), false);
    EXPECT_EQ(ExtKeysAtFront(*list), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(CountKind(*list, imex_kinds::Key), 3);
    EXPECT_TRUE(CheckKeyStructure(list, Template(imex_tables::Distribution), false));
    // An optional without a list fails the key check, and the repair makes a list in it that
    // passes.
    std::optional<ImexFieldList> none;
    EXPECT_FALSE(CheckKeyStructure(none, Template(imex_tables::Calendar), false));
    RepairKeys(none, Template(imex_tables::Calendar), false);
    EXPECT_TRUE(CheckKeyStructure(none, Template(imex_tables::Calendar), false));
}

TEST_F(FieldListTest, FindingSkipsSkippedItemsAndFindsTheKeyForItsField)
{
    ImexTableSettings& tasks = Table(imex_tables::Task, false);
    const int16_t key = tasks.fields->front().fieldId;
    // The first item is of kind Key, yet a search for the plain field finds it at 0. A search for
    // a skipped item does not settle for the key and gives -1.
    EXPECT_EQ(FindFieldItem(tasks, key, imex_kinds::Field), 0);
    EXPECT_EQ(FindFieldItem(tasks, key, imex_kinds::Skipped), -1);
    // A skipped Notes item now stands at 0, so a result above 0 shows that the search passed over
    // it to the real one.
    tasks.fields->insert(tasks.fields->begin(), {TaskField::Notes, imex_kinds::Skipped, 255, std::nullopt});
    const int16_t notes = FindFieldItem(tasks, TaskField::Notes, imex_kinds::Field);
    EXPECT_GT(notes, 0);
}

TEST_F(FieldListTest, SplittingAndCombiningTheScale)
{
    ImexTableSettings& tasks = Table(imex_tables::Task, false);
    const int16_t at = FindFieldItem(tasks, TaskField::Duration, imex_kinds::Field);
    ASSERT_GE(at, 0);
    const std::size_t size = tasks.fields->size();
    // Goes in and out of the calls as the end of a range: it grows by one when a split adds an
    // item and shrinks again when the pair is combined.
    int16_t last = at;
    // The result is 1 when a scale item was added, -1 when the scale variant was already in the
    // list and 0 when the field cannot be split.
    EXPECT_EQ(SplitScale(tasks, at, last, false), 1);
    EXPECT_EQ(last, at + 1);
    EXPECT_EQ((*tasks.fields)[std::size_t(at)].fieldId, TaskField::Duration | kNoScaleBit);
    EXPECT_EQ((*tasks.fields)[std::size_t(at) + 1].fieldId, TaskField::Duration | kScaleBit);
    EXPECT_EQ((*tasks.fields)[std::size_t(at) + 1].width, kTextWidth);  // every text column is 255 wide
    // Undoes the split: the pair becomes one item with the plain id, and the list has its old
    // size.
    EXPECT_EQ(CombineScale(tasks, at, last, false), 1);
    EXPECT_EQ(last, at);
    EXPECT_EQ(tasks.fields->size(), size);
    EXPECT_EQ((*tasks.fields)[std::size_t(at)].fieldId, TaskField::Duration);

    // The scale variant already elsewhere: splitting only marks the no-scale variant.
    tasks.fields->push_back({int16_t(TaskField::Duration | kScaleBit), imex_kinds::Field, 3, std::nullopt});
    last = at;
    EXPECT_EQ(SplitScale(tasks, at, last, false), -1);
    EXPECT_EQ(last, at);
    // A field that is no duration does not split.
    const int16_t name = FindFieldItem(tasks, TaskField::TaskName, imex_kinds::Field);
    last = name;
    EXPECT_EQ(SplitScale(tasks, name, last, false), 0);
}

TEST_F(FieldListTest, TheScaleColumnOfADatabaseListIsThreeWideAndNamed)
{
    ImexTableSettings& tasks = Table(imex_tables::Task, true);
    const int16_t at = FindFieldItem(tasks, TaskField::Duration, imex_kinds::Field);
    ASSERT_GE(at, 0);
    int16_t last = at;
    ASSERT_EQ(SplitScale(tasks, at, last, true), 1);
    // Taken after the split, because inserting an item can move the others and leave an earlier
    // reference dangling.
    const ImexFieldItem& scale = (*tasks.fields)[std::size_t(at) + 1];
    EXPECT_EQ(scale.width, 3);
    ASSERT_TRUE(scale.columnName);
    EXPECT_EQ(scale.columnName->substr(0, 2), "Ss");
    EXPECT_EQ((*tasks.fields)[std::size_t(at)].columnName->substr(0, 2), "Ns");
}

TEST_F(FieldListTest, DeletingAndInsertingAtTheEdges)
{
    std::optional<ImexFieldList> list = ImexFieldList{
        {1, imex_kinds::Field, 1, std::nullopt}, {2, imex_kinds::Field, 1, std::nullopt},
        {3, imex_kinds::Field, 1, std::nullopt}};
    // A start of -1 means the end of the list: the last two of the three items go and id 1 stays.
    DeleteFieldItems(list, -1, 2);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().fieldId, 1);
    // Place 50 is beyond the single item, so the blanks go to the end and the result is their real
    // place, 1. The last argument asks for column names.
    EXPECT_EQ(InsertBlankFieldItems(list, 50, 2, true), 1);
    EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ(list->back().kind, imex_kinds::Blank);
    EXPECT_TRUE(list->back().columnName);
    // Inserting no items is answered with -1, not with a place.
    EXPECT_EQ(InsertBlankFieldItems(list, 0, 0, false), -1);
    EXPECT_EQ(RemoveBlankFieldItems(list), 2);
    // A count beyond the end clears the list, but the optional still holds it, now empty.
    DeleteFieldItems(list, 0, 1000);
    EXPECT_TRUE(list->empty());
    std::optional<ImexFieldList> none;
    // Without a list one is made, and place 3 is brought back to 0.
    EXPECT_EQ(InsertBlankFieldItems(none, 3, 2, false), 0);
    EXPECT_EQ(none->size(), 2u);
}

TEST_F(FieldListTest, MatchingFollowsTheKinds)
{
    struct Case {
        int16_t id1;
        uint16_t kind1;
        int16_t id2;
        uint16_t kind2;
        bool match;
    };
    // A key pairs with the plain field of its id, and blanks pair whatever their ids. A skipped
    // item does not pair even with its own like, and a scale variant differs from the plain id.
    const Case cases[] = {
        {5, imex_kinds::Key, 5, imex_kinds::Field, true},    {5, imex_kinds::Field, 6, imex_kinds::Field, false},
        {5, imex_kinds::Skipped, 5, imex_kinds::Skipped, false}, {0, imex_kinds::Blank, 3, imex_kinds::Blank, true},
        {0, imex_kinds::Blank, 0, imex_kinds::Field, false}, {1, imex_kinds::ExtKey, 1, imex_kinds::ExtKey, true},
        {1, imex_kinds::ExtKey, 1, imex_kinds::Extra, false},
        {int16_t(7 | kScaleBit), imex_kinds::Field, 7, imex_kinds::Field, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldItemsMatch(c.id1, c.kind1, c.id2, c.kind2), c.match) << c.id1 << "/" << c.kind1;
}

TEST_F(FieldListTest, RequiredItemsAndTheRemainStartWarning)
{
    const ImexFieldList& tasks = *Table(imex_tables::Task, false).fields;
    bool warn = false;
    EXPECT_EQ(CountRequiredItems(tasks, 0, int16_t(tasks.size() - 1), true, &warn), 1);
    EXPECT_TRUE(warn);
    // The range leaves out the key at 0 and runs past the end of the list. The flag goes in as
    // true from the call before, so finding it false shows that the function resets it.
    EXPECT_EQ(CountRequiredItems(tasks, 1, int16_t(tasks.size() + 5), false, &warn), 0);
    EXPECT_FALSE(warn);
}

TEST_F(FieldListTest, DatabaseItemsAreNamedAsColumns)
{
    ImexTableSettings& links = Table(imex_tables::Link, true);
    NameDatabaseItems(links, true);
    // Place 2 holds external key 3, the last of the keys {0, 1, 3} that open this list.
    const std::string& predecessor = *(*links.fields)[2].columnName;
    EXPECT_EQ(predecessor.substr(0, 4), "xkPr");
    EXPECT_EQ(predecessor.find(' '), std::string::npos);
    for (const ImexFieldItem& item : *links.fields)
        EXPECT_FALSE(item.columnName->empty());
}

}  // namespace
