/*
 * Checks how a table's field list becomes the columns of an import or export run, and what
 * outlives that run. BuildColumnList turns the field items into columns, with class and format
 * chosen by field type and mode; a session does this for the tables of its mode and refreshes the
 * key table, which gives external key columns their width. Lists and input plans can be taken up
 * again by a later run as long as the settings behind them have not changed. The tests work on
 * shared state, namely the settings, the key entries and the undo manager, so the order of changes
 * and sessions within a test matters.
 */
#include "database/imex_session.h"

#include "core/undo_manager.h"
#include "database/imex_column_plans.h"
#include "database/imex_record.h"
#include "database/imex_settings.h"
#include "database/text_import.h"
#include "database_world.h"
#include "model/field_type.h"
#include "model/task_fields.h"
#include "resource/resource_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using testsupport::ImexTest;

namespace {

// A text file carries a duration, rate or units value as text with its unit, so its class there is
// Text; a database column holds the bare number and needs a format that says how to read it. The
// text-mode format has no column in the table because it is OwnText for each type listed.
TEST(ImexValueClass, FieldTypesGiveClassAndFormatByMode)
{
    struct Case {
        int16_t type;
        uint8_t textClass, databaseClass, databaseFormat;
    };
    namespace vc = imex_value_classes;
    constexpr uint8_t Number = vc::Number, TextClass = vc::Text, DateClass = vc::Date;
    const Case cases[] = {
        {FieldType::Integer, Number, Number, imex_formats::OwnText},
        {FieldType::Long, Number, Number, imex_formats::OwnText},
        {FieldType::Decimal, Number, Number, imex_formats::Decimal},
        {FieldType::Duration, TextClass, Number, imex_formats::Long},
        {FieldType::Date, DateClass, DateClass, imex_formats::DateTime},
        {FieldType::Rate, TextClass, Number, imex_formats::Rate},
        {FieldType::Units, TextClass, Number, imex_formats::Units},
        {FieldType::Text, TextClass, TextClass, imex_formats::OwnText},
        {FieldType::LongText, TextClass, TextClass, imex_formats::OwnText},
        {FieldType::YesNo, TextClass, TextClass, imex_formats::OwnText},
        {FieldType::Character, TextClass, TextClass, imex_formats::OwnText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ImexValueClassOf(c.type, false), c.textClass);
        EXPECT_EQ(ImexValueClassOf(c.type, true), c.databaseClass);
        EXPECT_EQ(ImexFormatOf(c.type, false), imex_formats::OwnText);
        EXPECT_EQ(ImexFormatOf(c.type, true), c.databaseFormat);
    }
}

// One test turns undo on and opens a group, so the undo manager is put back before the base class
// takes its world down, even when an assertion ended the test early.
class ImexSessionTest : public ImexTest {
protected:
    void TearDown() override
    {
        // The world the other tests share keeps undo off.
        UndoManager::Instance()->DisableAndClear();
        ImexTest::TearDown();
    }
    static ImexFieldList List(std::initializer_list<ImexFieldItem> items) { return ImexFieldList(items); }
};

// The session's constructor switches the mode and stops recording; its destructor starts recording
// again but cannot bring the history back.
TEST_F(ImexSessionTest, DialogSessionTurnsUndoOffAndClearsItUntilItEnds)
{
    UndoManager& undo = *UndoManager::Instance();
    for (const bool database : {true, false}) {
        SCOPED_TRACE(database);
        // Both rounds start with recording on and a group in the history, as otherwise the checks
        // inside the session would hold without the session doing anything.
        undo.Enable();
        ASSERT_TRUE(undo.OpenGroup("Typing", 0));
        ASSERT_FALSE(undo.UndoRecords().IsEmpty());
        // The opposite mode is set first, so the mode seen inside the block can only come from the
        // session.
        Settings().SetMode(database ? 0 : 1);
        {
            ImexSession session(database);
            EXPECT_EQ(session.IsDatabaseMode(), database);
            EXPECT_EQ(Settings().GetMode(), database ? 1 : 0);
            EXPECT_FALSE(undo.IsRecording());
            EXPECT_TRUE(undo.UndoRecords().IsEmpty());
        }
        // The inner block has ended and the session is destroyed; this is the state it leaves
        // behind.
        EXPECT_TRUE(undo.IsRecording());
        EXPECT_TRUE(undo.UndoRecords().IsEmpty()) << "the history before the session is gone";
    }
}

// The list gets one column for each item, in the same order, skipped items included, so that a
// column's place still matches its place in the file.
TEST_F(ImexSessionTest, ColumnListFollowsTheFieldListItemByItem)
{
    ImexTableSettings table;
    table.templateRecord = &Template(imex_tables::Assignment);
    // Key 2 stands before key 1 on purpose: a width looked up by position instead of by key number
    // would give 12 and 9 where 9 and 12 are expected.
    table.fields = List({{2, imex_kinds::ExtKey, 255, std::nullopt},
                         {1, imex_kinds::ExtKey, 255, std::nullopt},
                         {0, imex_kinds::Skipped, 255, std::nullopt},
                         {3, imex_kinds::Extra, 255, std::nullopt}});
    // Set by hand to widths that differ from each other and from the 255 in the items, so the
    // source of a column's width can be told.
    KeyFieldEntry(1)->width = 12;
    KeyFieldEntry(2)->width = 9;

    const std::optional<ImexColumnList> columns = BuildColumnList(table, false);
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 4u);
    // Column numbers count from 1 while the vector counts from 0.
    for (std::size_t i = 0; i < columns->size(); ++i)
        EXPECT_EQ((*columns)[i].number, i + 1);
    EXPECT_EQ((*columns)[0].width, 9) << "an external key is as wide as its key entry";
    EXPECT_EQ((*columns)[1].width, 12);
    EXPECT_EQ((*columns)[0].fieldKind, imex_kinds::ExtKey);
    EXPECT_EQ((*columns)[0].fieldId, 2);
    EXPECT_FALSE((*columns)[0].name) << "text columns have no name";

    // A skipped column keeps its place but has no value at all, which is different from an empty
    // one; the extra column below does have a value to fill.
    const ImexColumn& skipped = (*columns)[2];
    EXPECT_EQ(skipped.skipped, 1);
    EXPECT_FALSE(skipped.value);
    EXPECT_EQ(skipped.fieldId, 0);
    EXPECT_EQ(skipped.valueClass, imex_value_classes::None);
    EXPECT_EQ(skipped.formatKind, imex_formats::None);

    const ImexColumn& extra = (*columns)[3];
    EXPECT_EQ(extra.width, 255);
    EXPECT_EQ(extra.valueClass, imex_value_classes::Text) << "a unit letter is a text";
    EXPECT_TRUE(extra.value);

    // A table without a field list is distinct from one with an empty list: the answer is no list
    // rather than a list of no columns.
    table.fields.reset();
    EXPECT_FALSE(BuildColumnList(table, false)) << "no field list, no column list";
}

// Here the columns are built for a database, so the item's column name goes into the column and
// comes back out of it.
TEST_F(ImexSessionTest, DatabaseColumnsCarryTheirNamesBothWays)
{
    ImexTableSettings table;
    table.templateRecord = &Template(imex_tables::Resource);
    table.fields = List({{ResourceField::ResId, imex_kinds::Key, 10, std::string("kRes_ID")},
                         {ResourceField::Cost, imex_kinds::Field, 15, std::string("Cost")}});
    std::optional<ImexColumnList> columns = BuildColumnList(table, true);
    ASSERT_TRUE(columns);
    EXPECT_EQ((*columns)[0].name, "kRes_ID");
    EXPECT_EQ((*columns)[1].name, "Cost");
    // Class and format come from the field's type in the template record, not from the item, which
    // does not mention them.
    EXPECT_EQ((*columns)[1].valueClass, imex_value_classes::Number);
    EXPECT_EQ((*columns)[1].formatKind, imex_formats::Rate);

    // The way back gives an equal list, with ids, kinds, widths and names. Read as text items, the
    // same columns lose their names and keep their field ids.
    EXPECT_EQ(ColumnListToFieldItems(*columns, true), *table.fields);
    const ImexFieldList textItems = ColumnListToFieldItems(*columns, false);
    ASSERT_EQ(textItems.size(), 2u);
    EXPECT_FALSE(textItems[0].columnName);
    EXPECT_EQ(textItems[1].fieldId, ResourceField::Cost);

    // The optional itself is emptied, so a caller can test it afterwards to see that the list is
    // gone.
    FreeColumnList(columns);
    EXPECT_FALSE(columns);
}

// An external key's id is a key number and may equal a field id, so the kind has to take part in
// the search. Own keys and fields share one set of ids and are found under either kind.
TEST_F(ImexSessionTest, FindColumnMatchesFieldAndKeyAsOneOtherKindsExactly)
{
    ImexTableSettings table;
    table.templateRecord = &Template(imex_tables::Link);
    table.fields = List({{0, imex_kinds::Skipped, 255, std::nullopt},
                         {4, imex_kinds::Key, 255, std::nullopt},
                         {1, imex_kinds::ExtKey, 255, std::nullopt},
                         {3, imex_kinds::ExtKey, 255, std::nullopt},
                         {1, imex_kinds::Field, 255, std::nullopt}});
    const std::optional<ImexColumnList> columns = BuildColumnList(table, false);
    struct Case {
        int16_t id;
        uint16_t kind;
        int16_t index;
    };
    // Id 1 stands in the list twice: as an external key at 2 and as a field at 4, and asking for
    // it as a key gives 4. The skipped column at 0 is not found, not even under its own id and
    // kind.
    const Case cases[] = {
        {4, imex_kinds::Field, 1}, {4, imex_kinds::Key, 1},    {1, imex_kinds::ExtKey, 2},
        {3, imex_kinds::ExtKey, 3}, {1, imex_kinds::Key, 4},   {1, imex_kinds::Field, 4},
        {0, imex_kinds::Skipped, -1}, {2, imex_kinds::ExtKey, -1}, {4, imex_kinds::Extra, -1},
        {0, imex_kinds::Field, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << "/" << c.kind);
        EXPECT_EQ(FindColumn(&*columns, c.id, c.kind), c.index);
    }
    // A table with no column list can be searched without a check beforehand; the answer is the
    // same -1 as for a missing column.
    EXPECT_EQ(FindColumn(nullptr, 4, imex_kinds::Field), -1);
}

// BuildColumnLists reads the field lists at the time of the call, so changes made after the
// session began still count.
TEST_F(ImexSessionTest, SessionBuildsTheCurrentModesListsAndRefreshesTheKeyTable)
{
    ImexSession session(false);
    Settings().ModeTableSettings(imex_tables::Task, false)->fields =
        List({{TaskField::TaskName, imex_kinds::Key, 255, std::nullopt}});
    Settings().ModeTableSettings(imex_tables::Link, false)->fields.reset();
    session.BuildColumnLists();
    ASSERT_TRUE(session.ColumnsOf(imex_tables::Task));
    EXPECT_EQ(session.ColumnsOf(imex_tables::Task)->size(), 1u);
    EXPECT_FALSE(session.ColumnsOf(imex_tables::Link));
    // Entries 1 and 3 both take their field from the key of the task list; no other list has to
    // name it.
    EXPECT_EQ(KeyFieldEntry(1)->fieldId, TaskField::TaskName);
    EXPECT_EQ(KeyFieldEntry(3)->fieldId, TaskField::TaskName);
    // A code that has no list gets null, just like the table whose field list was removed.
    EXPECT_FALSE(session.ColumnsOf(1));
    EXPECT_FALSE(session.ColumnsOf(9));
    session.FreeColumnLists();
    EXPECT_FALSE(session.ColumnsOf(imex_tables::Task));
}

// Runs several sessions one after another over changing settings. A session may take up the lists
// of the one before, and these checks make sure that it never shows: neither values, nor changed
// columns, nor outdated fields or widths get through.
TEST_F(ImexSessionTest, EachSessionsListsFollowTheFieldListsAndKeysAsTheyStandThen)
{
    ImexTableSettings& tasks = *Settings().ModeTableSettings(imex_tables::Task, false);
    ImexTableSettings& links = *Settings().ModeTableSettings(imex_tables::Link, false);
    // Reduces a list to ids and widths, the parts that the steps below change.
    const auto fieldsOf = [](const ImexColumnList& columns) {
        std::vector<std::pair<int16_t, uint16_t>> fields;
        for (const ImexColumn& column : columns)
            fields.emplace_back(column.fieldId, column.width);
        return fields;
    };
    using Fields = std::vector<std::pair<int16_t, uint16_t>>;
    tasks.fields = List({{TaskField::TaskName, imex_kinds::Key, 255, std::nullopt}});
    {
        ImexSession session(false);
        session.BuildColumnLists();
        ASSERT_TRUE(session.ColumnsOf(imex_tables::Task));
        EXPECT_EQ(fieldsOf(*session.ColumnsOf(imex_tables::Task)), (Fields{{TaskField::TaskName, 255}}));
        // What a run learns and holds in its columns stays its own.
        ImexColumn& name = session.ColumnsOf(imex_tables::Task)->front();
        // These are written through a reference into the session's own list, so they would reach
        // the next session if the list were passed on uncleared.
        name.value = "Survey";
        name.textSource = 2;
        name.lineStep = imex_line_steps::Reader;
    }
    {
        ImexSession session(false);
        session.BuildColumnLists();
        const ImexColumn& name = session.ColumnsOf(imex_tables::Task)->front();
        EXPECT_EQ(name.ValueText(), "") << "a new session's columns hold no value of the last";
        EXPECT_EQ(name.textSource, 0);
        EXPECT_EQ(name.lineStep, 0);
        // A run that changes its columns' form gives back lists the next run cannot take.
        ImexColumnList& columns = *session.ColumnsOf(imex_tables::Task);
        // A new width and a second column no longer fit the field list. The next session must
        // again show one column of width 255, built from the settings.
        columns.front().width = 12;
        columns.push_back(columns.front());
    }
    {
        ImexSession session(false);
        session.BuildColumnLists();
        ASSERT_EQ(session.ColumnsOf(imex_tables::Task)->size(), 1u);
        EXPECT_EQ(session.ColumnsOf(imex_tables::Task)->front().width, 255);
    }
    struct Step {
        const char* change;
        std::function<void()> make;
        Fields taskColumns;
    };
    // The steps build on each other: the second changes the field that the first added, and the
    // third takes it out again. Their order cannot be changed freely. The last one touches another
    // table, and the task columns must stand as they were.
    const Step steps[] = {
        {"a field added",
         [&] {
             tasks.fields->push_back({TaskField::Notes, imex_kinds::Field, 80, std::nullopt});
         },
         {{TaskField::TaskName, 255}, {TaskField::Notes, 80}}},
        {"a width changed",
         [&] { tasks.fields->back().width = 40; },
         {{TaskField::TaskName, 255}, {TaskField::Notes, 40}}},
        {"a field taken out", [&] { tasks.fields->pop_back(); }, {{TaskField::TaskName, 255}}},
        {"another table's list gone", [&] { links.fields.reset(); }, {{TaskField::TaskName, 255}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // The change is made before the session starts, as it would be between two runs.
        step.make();
        ImexSession session(false);
        session.BuildColumnLists();
        ASSERT_TRUE(session.ColumnsOf(imex_tables::Task));
        EXPECT_EQ(fieldsOf(*session.ColumnsOf(imex_tables::Task)), step.taskColumns);
        // The link list is there exactly when its field list is, so this holds before and after
        // the step that removes it.
        EXPECT_EQ(session.ColumnsOf(imex_tables::Link) != nullptr, links.fields.has_value());
    }

    // An external key column is as wide as its key entry at the time of the session.
    links.fields = List({{1, imex_kinds::ExtKey, 255, std::nullopt}});
    // Answers the width by value, because the list belongs to a session that ends with this
    // function.
    const auto linkKeyWidth = [] {
        ImexSession session(false);
        session.BuildColumnLists();
        return session.ColumnsOf(imex_tables::Link)->front().width;
    };
    EXPECT_EQ(linkKeyWidth(), 255);
    // The link list stands as it was; the task list's key, which the link key follows, not.
    tasks.fields = List({{TaskField::TaskNumber, imex_kinds::Key, 6, std::nullopt}});
    EXPECT_EQ(linkKeyWidth(), 6);
    EXPECT_EQ(KeyFieldEntry(1)->fieldId, TaskField::TaskNumber);
}

// ForgetRun must bring back the state BuildColumnList made, for a normal and for a skipped column.
// A new member that a run fills needs a line in both loops here.
TEST_F(ImexSessionTest, AColumnForgetsItsRunAndStandsAsMade)
{
    ImexTableSettings table;
    table.templateRecord = &Template(imex_tables::Task);
    table.fields =
        List({{TaskField::TaskName, imex_kinds::Key, 255, std::nullopt}, {0, imex_kinds::Skipped, 255, std::nullopt}});
    // An untouched copy to compare with; the other one is filled and then cleared.
    const ImexColumnList made = *BuildColumnList(table, false);
    ImexColumnList run = made;
    for (ImexColumn& column : run) {
        column.parameterLength = 7;
        column.bindLength = 8;
        // The skipped column gets a value as well, although it was made without one: clearing must
        // remove the value and not just empty its text.
        column.value = std::string(40, 'x');
        column.textSource = 3;
        column.fieldReader.emplace(*Template(imex_tables::Task).Record(), int16_t(TaskField::TaskName));
        column.lineStep = imex_line_steps::RemainStart;
        // The kept date text is looked up again under the same number, 5, and must no longer be
        // found.
        column.dateTexts.Keep(5, "05/05/27");
        column.remainStartText = "05/05/27 08:00";
        column.ForgetRun();
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        const ImexColumn& a = made[i];
        const ImexColumn& b = run[i];
        EXPECT_EQ(a.parameterLength, b.parameterLength);
        EXPECT_EQ(a.bindLength, b.bindLength);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.textSource, b.textSource);
        EXPECT_EQ(a.fieldReader.has_value(), b.fieldReader.has_value());
        EXPECT_EQ(a.lineStep, b.lineStep);
        EXPECT_FALSE(b.dateTexts.Find(5));
        EXPECT_EQ(a.remainStartText, b.remainStartText);
    }
    EXPECT_FALSE(run[1].value) << "a skipped column holds no value";
}

// A kept plan holds positions in a column list, so it would set the wrong fields if it were used
// for columns of another form. PlanFor therefore compares the columns it is given with those the
// plan was kept for.
TEST_F(ImexSessionTest, AKeptInputPlanServesOnlyTheColumnsItWasMadeFor)
{
    ImexTableSettings& tasks = *Settings().ModeTableSettings(imex_tables::Task, false);
    tasks.fields = List({{TaskField::TaskName, imex_kinds::Key, 255, std::nullopt},
                         {TaskField::Notes, imex_kinds::Field, 255, std::nullopt},
                         {TaskField::Duration, imex_kinds::Field, 255, std::nullopt}});
    // The key entries are brought in line with the field lists before any lists are taken, since
    // column widths can depend on them.
    Settings().SetKeyTableFromFieldLists();
    ImexColumnPlans& plans = Settings().ColumnPlans();
    ImexColumnLists lists = plans.TakeLists(Settings(), false);
    // The columns are copied before the lists are given back, because the test goes on using them
    // afterwards.
    const ImexColumnList columns = *lists[imex_tables::Task - imex_tables::First];
    plans.GiveBack(false, lists);
    ImexRecord& presenter = Template(imex_tables::Task);
    ColumnInputPlan plan(BuildInputOrder(columns, presenter));
    plans.KeepPlan(imex_tables::Task, false, columns, plan);
    EXPECT_FALSE(plans.PlanFor(imex_tables::Task, false, columns)) << "a plan not yet made is not kept";
    // The plan is worked out on this first request for its inputs, one for each of the three
    // columns. That is why the KeepPlan call before it had no effect and the one after it does.
    ASSERT_EQ(plan.InputsFor(columns, presenter).size(), 3u);
    plans.KeepPlan(imex_tables::Task, false, columns, plan);
    const ColumnInputPlan* kept = plans.PlanFor(imex_tables::Task, false, columns);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(plans.PlanFor(imex_tables::Task, true, columns)) << "the other mode keeps its own";
    EXPECT_FALSE(plans.PlanFor(imex_tables::Resource, false, columns));

    // Columns changed after they were copied (a database run drops those its table lacks).
    ImexColumnList fewer = columns;
    // Without Notes, Duration moves from position 2 to 1, so the kept positions would no longer
    // fit.
    fewer.erase(fewer.begin() + 1);
    EXPECT_FALSE(plans.PlanFor(imex_tables::Task, false, fewer));
    ImexColumnList skipping = columns;
    // Length, ids and order are unchanged here; the skipped flag alone is enough to turn the plan
    // down.
    skipping[1].skipped = 1;
    EXPECT_FALSE(plans.PlanFor(imex_tables::Task, false, skipping));

    // Lists made again drop the plans made for the lists before.
    tasks.fields->pop_back();
    // The field list is shorter now, so TakeLists has to make the lists anew. The plan is then
    // gone even for the very columns it was kept for.
    lists = plans.TakeLists(Settings(), false);
    EXPECT_FALSE(plans.PlanFor(imex_tables::Task, false, columns));
}

// A numeric key cannot hold the text marker, so a number stands for it there. The key entry is
// changed while the session lives, so the marker must be chosen at the time of the call.
TEST_F(ImexSessionTest, NoResourceMarkerFollowsTheResourceKeysType)
{
    ImexSession session(false);
    KeyFieldEntry(2)->fieldId = ResourceField::ResId;
    EXPECT_EQ(session.NoResourceMarker(), "~xxx~");
    KeyFieldEntry(2)->fieldId = ResourceField::ResNumber;
    EXPECT_EQ(session.NoResourceMarker(), "-1");
}

// Covers the four ways a column can go: an own key is filled from the record, an external key
// keeps what the caller put in, an unknown field becomes empty, and a skipped column stays without
// a value.
TEST_F(ImexSessionTest, FillColumnsLeavesExternalKeysToTheCaller)
{
    Resource resource;
    ASSERT_EQ(resource.SetFieldText(ResourceField::ResId, "WELDER", FieldTextMode::Undo), 0);
    ImexTableSettings table;
    table.templateRecord = &Template(imex_tables::Resource);
    // The -1 names no field of the record. Its column is given an old text below, which must be
    // emptied so that it is not written out for this record.
    table.fields = List({{ResourceField::ResId, imex_kinds::Key, 255, std::nullopt},
                         {2, imex_kinds::ExtKey, 255, std::nullopt},
                         {-1, imex_kinds::Field, 255, std::nullopt},
                         {0, imex_kinds::Skipped, 255, std::nullopt}});
    std::optional<ImexColumnList> columns = BuildColumnList(table, false);
    (*columns)[1].value = "kept";
    (*columns)[2].value = "stale";
    ImexSession session(false);
    ImexRecord presenter(&resource);
    session.FillColumns(*columns, presenter);
    EXPECT_EQ((*columns)[0].ValueText(), "WELDER");
    EXPECT_EQ((*columns)[1].ValueText(), "kept");
    EXPECT_EQ((*columns)[2].ValueText(), "");
    EXPECT_FALSE((*columns)[3].value);
}

}  // namespace
