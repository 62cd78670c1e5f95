// The Input/Output Fields dialog on the headless screen, operated as a user would: its buttons
// clicked, cells typed into, tables turned, and the dialog closed with OK or Cancel. In text
// mode over the settings' text field lists; in database mode over the SQLite3 data source of
// the tests' own odbc.ini.
#include "imex_fields_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

using namespace imexfieldstest;


// ---- Opening and turning tables ---------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, OpensOnTheProjectTableAndTurnsToEachTable)
{
    Settings().SetMode(0);
    // Taken before the dialog opens, as the number the grid is measured against.
    const std::size_t projectItems = TextTable(imex_tables::Project).fields->size();
    std::vector<std::string> labels;
    std::vector<int32_t> rows;
    // Run passes the dialog to each step in turn. The effect of a click is checked in the step
    // after it, so a check moved up beside its click would see the old state.
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) {
            char caption[80] = {};
            win::GetWindowText(dialog.Handle(), caption, int16_t(sizeof caption));
            EXPECT_STREQ(caption, "Input/Output Fields");
            EXPECT_EQ(Label(dialog), "PROJECT TABLE:");
            EXPECT_EQ(dialog.FieldGrid()->RowCount(), int32_t(projectItems + 1)) << "an empty row ends the grid";
            EXPECT_EQ(dialog.FieldGrid()->ColumnCount(), 1);
            EXPECT_EQ(dialog.FieldGrid()->CellTextOf(int32_t(projectItems), 0), "");
            EXPECT_FALSE(Enabled(dialog, ids::Paste));
            EXPECT_FALSE(Visible(dialog, ids::EnglishNames));
            EXPECT_EQ(win::GetFocus(), dialog.FieldGrid()->Handle());
            // The buttons of the tables count up from ProjectButton: + 1 is the tasks, + 2 the
            // resources. The calendar has an id of its own.
            Click(dialog, ids::ProjectButton + 1);
        },
        [&](ImexFieldsDialog& dialog) {
            labels.push_back(Label(dialog));
            rows.push_back(dialog.FieldGrid()->RowCount());
            Click(dialog, ids::CalendarButton);
        },
        [&](ImexFieldsDialog& dialog) {
            labels.push_back(Label(dialog));
            rows.push_back(dialog.FieldGrid()->RowCount());
            EXPECT_EQ(dialog.CurrentTable(), imex_tables::Calendar);
            EXPECT_EQ(dialog.FieldGrid()->CurrentRow(), 0);
            EXPECT_EQ(dialog.FieldGrid()->CurrentColumn(), 0);
            Click(dialog, win::IDOK);
        },
    });
    // Run returns 1 when the dialog was closed with OK and 2 with Cancel.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(labels, (std::vector<std::string>{"TASK TABLE:", "CALENDAR TABLE:"}));
    // The extra 1 is the empty row at the end of the grid, which belongs to no item.
    EXPECT_EQ(rows, (std::vector<int32_t>{int32_t(TextTable(imex_tables::Task).fields->size() + 1),
                                          int32_t(TextTable(imex_tables::Calendar).fields->size() + 1)}));
    EXPECT_TRUE(boxes.empty());
    // Entry 0 holds the list being worked on, and it must be gone again once the dialog has
    // closed.
    EXPECT_FALSE(Settings().TableSettings(0)->fields) << "no working list outside the dialog";
}

// Makes one change on each of two tables. The change to the tasks is committed by turning away
// from them, so the question at Cancel concerns the resources alone, and answering Yes throws away
// only that change.
TEST_F(ImexFieldsDialogTest, TurningTablesCommitsAndCancelAsksOnlyForTheTableOnShow)
{
    Settings().SetMode(0);
    const ImexFieldList tasksBefore = *TextTable(imex_tables::Task).fields;
    const ImexFieldList resourcesBefore = *TextTable(imex_tables::Resource).fields;
    // Declared outside the steps because the row is found while the dialog runs and needed again
    // afterwards to build the expected list.
    int16_t cutRow = -1;
    // Answers are used in order: No for the first Cancel, Yes for the second.
    answers = {win::IDNO, win::IDYES};
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
        [&](ImexFieldsDialog& dialog) {
            cutRow = PlainField(Items(dialog), 0, 0, imex_tables::Task);
            ASSERT_GE(cutRow, 0);
            SelectRows(dialog, cutRow, cutRow);
            Click(dialog, ids::Cut);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_TRUE(Settings().FieldsChanged());
            // To the resources: the tasks are committed and the question is not asked.
            Click(dialog, ids::ProjectButton + 2);
        },
        [&](ImexFieldsDialog& dialog) {
            // The mark set by the cut is cleared when the turn commits the table, which is why the
            // next question can only be about the new one.
            EXPECT_FALSE(Settings().FieldsChanged());
            EXPECT_EQ(TextTable(imex_tables::Task).fields->size(), tasksBefore.size() - 1);
            SelectRows(dialog, 0, 0);
            const int16_t row = PlainField(Items(dialog), 0, 0, imex_tables::Resource);
            SelectRows(dialog, row, row);
            Click(dialog, ids::Cut);
        },
        [&](ImexFieldsDialog& dialog) { Click(dialog, win::IDCANCEL); },
        [&](ImexFieldsDialog& dialog) {
            // No keeps the dialog open, with the focus on the grid.
            EXPECT_FALSE(dialog.isEnded());
            EXPECT_EQ(win::GetFocus(), dialog.FieldGrid()->Handle());
            Click(dialog, win::IDCANCEL);
        },
    });
    EXPECT_EQ(result, 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Changes made to this table.\nQuit anyway?");
    // The low four bits of a message box style hold its button set; the mask drops the icon and
    // other flags.
    EXPECT_EQ(boxes[0].style & 0x000F, kYesNoButtons);
    EXPECT_EQ(*TextTable(imex_tables::Resource).fields, resourcesBefore) << "the table on show is discarded";
    // The expected list is the old one without the cut row, so the test also notices a change in
    // the order of the remaining items.
    ImexFieldList expected = tasksBefore;
    expected.erase(expected.begin() + cutRow);
    EXPECT_EQ(*TextTable(imex_tables::Task).fields, expected) << "the table left behind keeps its change";
}

TEST_F(ImexFieldsDialogTest, CancelRightAfterATurnClosesWithoutAQuestion)
{
    // The cut leaves the project table changed, but the turn commits it and clears the mark.
    // Cancel then finds an unchanged table on show and has nothing to ask.
    Settings().SetMode(0);
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) {
            const int16_t row = PlainField(Items(dialog), 0, 0, imex_tables::Project);
            SelectRows(dialog, row, row);
            Click(dialog, ids::Cut);
        },
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 3); },
        [&](ImexFieldsDialog& dialog) { Click(dialog, win::IDCANCEL); },
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(boxes.empty());
    // The flag is 1 while nothing waits to be saved. OK sets it to 0, as the separator test shows,
    // and Cancel must leave it alone even though a table was committed.
    EXPECT_EQ(GetGeneralSettings().preferencesSaved, 1) << "only OK marks the preferences changed";
}

// ---- Insert, Cut and Paste --------------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, InsertedBlankRowsNeverSurviveATurnOrOk)
{
    Settings().SetMode(0);
    // Blank rows are placeholders in the dialog only. The test puts them in the middle, at the end
    // and at the start, and leaves the table once by turning and once by OK.
    const ImexFieldList before = *TextTable(imex_tables::Project).fields;
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) {
            // Two rows are selected but only one blank is inserted, so the number of selected rows
            // does not matter.
            SelectRows(dialog, 1, 2);
            Click(dialog, ids::Insert);
        },
        [&](ImexFieldsDialog& dialog) {
            ASSERT_EQ(Items(dialog).size(), before.size() + 1);
            EXPECT_EQ(Items(dialog)[1].kind, imex_kinds::Blank) << "one blank before the first selected row";
            EXPECT_EQ(dialog.FieldGrid()->CellTextOf(1, 0), "");
            EXPECT_FALSE(Settings().FieldsChanged()) << "a blank row is no change";
            // At the empty last row the blank goes to the end.
            SelectRows(dialog, int16_t(Items(dialog).size()), int16_t(Items(dialog).size()));
            Click(dialog, ids::Insert);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog).back().kind, imex_kinds::Blank);
            Click(dialog, ids::ProjectButton + 1);
        },
        [&](ImexFieldsDialog& dialog) {
            // Both blanks are dropped when the table is committed, which makes the list equal to
            // its first state.
            EXPECT_EQ(*TextTable(imex_tables::Project).fields, before);
            SelectRows(dialog, 0, 0);
            Click(dialog, ids::Insert);
        },
        [&](ImexFieldsDialog& dialog) { Click(dialog, win::IDOK); },
    });
    EXPECT_EQ(result, 1);
    // The project table lost its blanks through the turn and the task table through OK, so both
    // ways of leaving are covered.
    for (const int16_t code : {imex_tables::Project, imex_tables::Task})
        for (const ImexFieldItem& item : *TextTable(code).fields)
            EXPECT_NE(item.kind, imex_kinds::Blank) << code;
}

TEST_F(ImexFieldsDialogTest, CutRowsArePastedOnceWhereTheSelectionIs)
{
    Settings().SetMode(0);
    const ImexFieldList before = *TextTable(imex_tables::Project).fields;
    int16_t first = -1;
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) {
            // A plain field is needed because keys and external keys cannot be cut.
            first = PlainField(Items(dialog), 0, 0, imex_tables::Project);
            ASSERT_GE(first, 0);
            // The row after it is cut as well, so it must also be a plain field; a required item
            // there would make the dialog refuse the cut.
            ASSERT_EQ(Items(dialog)[std::size_t(first + 1)].kind, imex_kinds::Field);
            SelectRows(dialog, first, int16_t(first + 1));
            Click(dialog, ids::Cut);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog).size(), before.size() - 2);
            ASSERT_TRUE(dialog.CutBuffer());
            EXPECT_EQ(dialog.CutBuffer()->size(), 2u);
            EXPECT_TRUE(Enabled(dialog, ids::Paste));
            // After a cut the selection is a single block of whole rows starting where the cut
            // began, so a paste right away would put the rows back.
            const SelectionBlock& selection = dialog.FieldGrid()->Selection();
            EXPECT_EQ(selection.rangeCount, 1);
            EXPECT_EQ(selection.ranges[0].wholeRows, 1);
            // A range may run in either direction, so its first row is the smaller of anchor and
            // end.
            EXPECT_EQ(std::min(selection.ranges[0].anchorRow, selection.ranges[0].endRow), first);
            // Pasted at the end, before the empty row.
            SelectRows(dialog, int16_t(Items(dialog).size()), int16_t(Items(dialog).size()));
            Click(dialog, ids::Paste);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog).size(), before.size());
            // The pair keeps its order. With 10 items the cut leaves 8, the paste goes in at index
            // 8, and the two rows end at 8 and 9.
            EXPECT_EQ(Items(dialog)[Items(dialog).size() - 2], before[std::size_t(first)]);
            EXPECT_EQ(Items(dialog).back(), before[std::size_t(first + 1)]);
            EXPECT_FALSE(Enabled(dialog, ids::Paste)) << "each cut is pasted once";
            // The buffer may be either missing or empty after the paste; the dialog has nothing
            // left to paste in both cases.
            EXPECT_FALSE(dialog.CutBuffer() && !dialog.CutBuffer()->empty());
            SelectRows(dialog, 0, 0);
            // A click on the disabled button pastes nothing.
            Click(dialog, ids::Paste);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog).size(), before.size());
            Click(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImexFieldsDialogTest, ATurnDisablesPasteButKeepsTheCutItems)
{
    Settings().SetMode(0);
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) {
            const int16_t row = PlainField(Items(dialog), 0, 0, imex_tables::Project);
            SelectRows(dialog, row, row);
            Click(dialog, ids::Cut);
        },
        [&](ImexFieldsDialog& dialog) {
            // The button is enabled before the turn, so the check in the next step shows that the
            // turn disabled it.
            EXPECT_TRUE(Enabled(dialog, ids::Paste));
            Click(dialog, ids::ProjectButton + 2);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_FALSE(Enabled(dialog, ids::Paste));
            // The buffer must exist before its size is read. It still holds the project's item,
            // although the button no longer offers it to the other table.
            ASSERT_TRUE(dialog.CutBuffer());
            EXPECT_EQ(dialog.CutBuffer()->size(), 1u);
            Click(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
}

TEST_F(ImexFieldsDialogTest, CutTakesASplitDurationPairWholeAndPasteBringsBothBack)
{
    Settings().SetMode(0);
    // The row and the item count are carried from step to step, since splitting, cutting and
    // pasting each move the rows or change their number.
    int16_t row = -1;
    std::size_t count = 0;
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
        [&](ImexFieldsDialog& dialog) {
            // Scalable marks the fields that can be split into a value column and a scale column.
            row = PlainField(Items(dialog), imex_flags::Scalable, 0, imex_tables::Task);
            ASSERT_GE(row, 0) << "the task table has a duration field";
            SelectRows(dialog, row, row);
            Click(dialog, ids::SplitScale);
        },
        [&](ImexFieldsDialog& dialog) {
            const ImexFieldList& items = Items(dialog);
            // Removing the modifier bits gives the id of the field itself, from which both halves
            // are checked: the same id once with the no-scale bit and once with the scale bit.
            const int16_t field = items[std::size_t(row)].fieldId & ~kModifierBits;
            EXPECT_EQ(items[std::size_t(row)].fieldId, field | kNoScaleBit);
            EXPECT_EQ(items[std::size_t(row + 1)].fieldId, field | kScaleBit);
            EXPECT_EQ(items[std::size_t(row + 1)].width, kTextWidth);
            // Counted after the split, so it is one more than the table had before. Cutting the
            // pair gives count - 2 and pasting gives count again.
            count = items.size();
            // Only the no-scale row is selected: its scale row goes with it.
            SelectRows(dialog, row, row);
            Click(dialog, ids::Cut);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog).size(), count - 2);
            ASSERT_TRUE(dialog.CutBuffer());
            EXPECT_EQ(dialog.CutBuffer()->size(), 2u);
            // The paste goes in before the selected row, so the pair comes back at row and row +
            // 1.
            SelectRows(dialog, row, row);
            Click(dialog, ids::Paste);
        },
        [&](ImexFieldsDialog& dialog) {
            const ImexFieldList& items = Items(dialog);
            ASSERT_EQ(items.size(), count);
            EXPECT_TRUE(items[std::size_t(row)].fieldId & kNoScaleBit);
            EXPECT_TRUE(items[std::size_t(row + 1)].fieldId & kScaleBit);
            // Combining leaves one plain column.
            SelectRows(dialog, row, int16_t(row + 1));
            Click(dialog, ids::CombineScale);
        },
        [&](ImexFieldsDialog& dialog) {
            const ImexFieldList& items = Items(dialog);
            // Two columns become one, which is the number the table had before the split. Neither
            // modifier bit may remain on the field.
            EXPECT_EQ(items.size(), count - 1);
            EXPECT_FALSE(items[std::size_t(row)].fieldId & kModifierBits);
            Click(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImexFieldsDialogTest, CutRefusesRequiredItemsAndWarnsForRemainStart)
{
    // Each case names the row to cut by a predicate, says whether distributions are selected, and
    // gives the messages expected and whether the row goes. Keys are refused outright, while
    // Remain Start is always cut and its warning depends on the distributions.
    struct Case {
        const char* what;
        int16_t table;
        std::function<bool(const ImexFieldItem&)> row;
        bool distributionSelected;
        std::vector<std::string> boxes;
        bool cut;
    };
    const std::string refused = "Cannot cut required fields.";
    const Case cases[] = {
        {"the key", imex_tables::Project, [](const ImexFieldItem& i) { return i.kind == imex_kinds::Key; }, true,
         {refused}, false},
        {"an external key", imex_tables::Link, [](const ImexFieldItem& i) { return i.kind == imex_kinds::ExtKey; },
         true, {refused}, false},
        {"Remain Start, distributions taking part", imex_tables::Task,
         [](const ImexFieldItem& i) { return i.kind == imex_kinds::Extra; }, true, {kRemainStartWarning}, true},
        {"Remain Start, distributions left out", imex_tables::Task,
         [](const ImexFieldItem& i) { return i.kind == imex_kinds::Extra; }, false, {}, true},
    };
    Settings().SetMode(0);
    for (const Case& c : cases) {
        boxes.clear();
        // Set before the dialog opens, since the warning for Remain Start depends on the
        // distributions taking part.
        TextTable(imex_tables::Distribution).selected = c.distributionSelected ? 1 : 0;
        const std::size_t before = TextTable(c.table).fields->size();
        // A table's button is ProjectButton plus its code less 2, so the project table gives the
        // first button. For that table the click turns to the page already on show, which keeps
        // the steps the same for every case.
        const int16_t result = Run({
            [&](ImexFieldsDialog& dialog) { Click(dialog, uint16_t(ids::ProjectButton + c.table - 2)); },
            [&](ImexFieldsDialog& dialog) {
                const int16_t row = FindItem(Items(dialog), c.row);
                ASSERT_GE(row, 0) << c.what;
                SelectRows(dialog, row, row);
                Click(dialog, ids::Cut);
            },
            [&](ImexFieldsDialog& dialog) {
                EXPECT_EQ(Items(dialog).size(), c.cut ? before - 1 : before) << c.what;
                // A refused cut must not count as a change, otherwise Cancel would ask about a
                // table that is still the same.
                EXPECT_EQ(Settings().FieldsChanged(), c.cut) << c.what;
                Click(dialog, win::IDOK);
            },
        });
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
        // Put back for the next case.
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().createImexSettings();
        Settings().SetMode(0);
    }
}

// ---- Set Key ----------------------------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, SetKeyMakesAKeyCapableFieldTheKeyAndRefusesOthers)
{
    Settings().SetMode(0);
    int16_t candidate = -1;
    int16_t keyField = -1;
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
        [&](ImexFieldsDialog& dialog) {
            // Asks for a field that may become the key but is not a row key. The result is at
            // least 1 because the present key occupies row 0.
            candidate = PlainField(Items(dialog), imex_flags::KeyCapable, imex_flags::RowKey, imex_tables::Task);
            ASSERT_GE(candidate, 1) << "the task table has a second key-capable field";
            // The field id is remembered and not the row, since making it the key moves it to the
            // front.
            keyField = Items(dialog)[std::size_t(candidate)].fieldId;
            SelectRows(dialog, candidate, candidate);
            Click(dialog, ids::SetKey);
        },
        [&](ImexFieldsDialog& dialog) {
            const ImexFieldList& items = Items(dialog);
            EXPECT_EQ(items.front().fieldId, keyField);
            EXPECT_EQ(items.front().kind, imex_kinds::Key);
            // The old key must have become a plain field; two keys in a task list would fail the
            // key structure check.
            EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                    [](const ImexFieldItem& i) { return i.kind == imex_kinds::Key; }),
                      1);
            // The key table is updated as soon as Set Key is clicked, not at OK, and both entries
            // that follow the task key change.
            EXPECT_EQ(KeyFieldEntry(1)->fieldId, keyField);
            EXPECT_EQ(KeyFieldEntry(3)->fieldId, keyField);
            EXPECT_EQ(dialog.FieldGrid()->CurrentRow(), 0) << "the current cell follows the key";
            EXPECT_TRUE(Settings().FieldsChanged());
            // A field with neither flag is refused. The check afterwards that the front item is
            // still the new key shows that the refusal changed nothing.
            const int16_t plain = PlainField(items, 0, imex_flags::KeyCapable | imex_flags::RowKey, imex_tables::Task);
            ASSERT_GE(plain, 0);
            SelectRows(dialog, plain, plain);
            Click(dialog, ids::SetKey);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot make this field a key."});
            EXPECT_EQ(Items(dialog).front().fieldId, keyField);
            Click(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(TextTable(imex_tables::Task).fields->front().fieldId, keyField);
}

TEST_F(ImexFieldsDialogTest, SetKeyDoesNothingOnTheKeyABlankRowTheEmptyRowOrSeveralRows)
{
    Settings().SetMode(0);
    // One copy serves all the cases, because none of them may change the list.
    const ImexFieldList before = *TextTable(imex_tables::Project).fields;
    struct Case {
        const char* what;
        std::function<void(ImexFieldsDialog&)> select;
    };
    const Case cases[] = {
        {"the key itself", [](ImexFieldsDialog& d) { SelectRows(d, 0, 0); }},
        {"the empty last row",
         [](ImexFieldsDialog& d) { SelectRows(d, int16_t(Items(d).size()), int16_t(Items(d).size())); }},
        {"two rows", [](ImexFieldsDialog& d) { SelectRows(d, 1, 2); }},
    };
    for (const Case& c : cases) {
        boxes.clear();
        const int16_t result = Run({
            [&](ImexFieldsDialog& dialog) {
                c.select(dialog);
                Click(dialog, ids::SetKey);
            },
            [&](ImexFieldsDialog& dialog) {
                EXPECT_EQ(Items(dialog), before) << c.what;
                EXPECT_FALSE(Settings().FieldsChanged()) << c.what;
                Click(dialog, win::IDCANCEL);
            },
        });
        EXPECT_EQ(result, 2) << c.what;
        // Cancel without a question confirms once more that the dialog saw no change.
        EXPECT_TRUE(boxes.empty()) << c.what;
    }
    boxes.clear();
    // A blank row inserted before the key.
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) {
            SelectRows(dialog, 0, 0);
            Click(dialog, ids::Insert);
        },
        [&](ImexFieldsDialog& dialog) {
            ASSERT_EQ(Items(dialog)[0].kind, imex_kinds::Blank);
            SelectRows(dialog, 0, 0);
            Click(dialog, ids::SetKey);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog)[0].kind, imex_kinds::Blank);
            EXPECT_EQ(Items(dialog)[1].kind, imex_kinds::Key);
            Click(dialog, win::IDCANCEL);
        },
    });
    EXPECT_EQ(result, 2);
    // A blank row is no change, so Cancel closes without asking although the row is still in the
    // list.
    EXPECT_TRUE(boxes.empty());
}

// ---- Selected tables --------------------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, SelectAndUnselectAllTablesWarnOnlyWithoutRemainStart)
{
    Settings().SetMode(0);
    ImexFieldList& tasks = *TextTable(imex_tables::Task).fields;
    const int16_t remain = FindItem(tasks, [](const ImexFieldItem& i) { return i.kind == imex_kinds::Extra; });
    ASSERT_GE(remain, 0);
    // The round with Remain Start has to come first, since the other deletes the item from the
    // settings for good. The first round changes no list, so the index found above is still right.
    for (const bool withRemainStart : {true, false}) {
        boxes.clear();
        if (!withRemainStart)
            DeleteFieldItems(TextTable(imex_tables::Task).fields, remain, 1);
        const int16_t result = Run({
            [&](ImexFieldsDialog& dialog) { Click(dialog, ids::UnselectAllTables); },
            [&](ImexFieldsDialog& dialog) {
                EXPECT_FALSE(Checked(dialog, ids::SelectThisTable));
                // Both the working entry and the stored tables must be cleared; otherwise the
                // table on show would disagree with the others.
                EXPECT_EQ(dialog.Working().selected, 0);
                for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
                    EXPECT_EQ(TextTable(code).selected, 0) << code;
                EXPECT_TRUE(boxes.empty()) << "no warning when unselecting";
                Click(dialog, ids::SelectAllTables);
            },
            [&](ImexFieldsDialog& dialog) {
                EXPECT_TRUE(Checked(dialog, ids::SelectThisTable));
                for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
                    EXPECT_EQ(TextTable(code).selected, 1) << code;
                EXPECT_FALSE(Settings().FieldsChanged());
                // Leaves everything unselected just before Cancel, so the check after the dialog
                // can tell that the selections were written at once and are not taken back.
                Click(dialog, ids::UnselectAllTables);
            },
            [&](ImexFieldsDialog& dialog) { Click(dialog, win::IDCANCEL); },
        });
        EXPECT_EQ(result, 2) << "Cancel asked nothing: the selections are no change of the table";
        for (int16_t code = imex_tables::First; code <= imex_tables::Last; ++code)
            EXPECT_EQ(TextTable(code).selected, 0) << code << ": Cancel keeps what Unselect All did";
        // Of the three clicks in a round only Select All can warn, and only when the task list has
        // no Remain Start. That makes one message in the second round and none in the first.
        EXPECT_EQ(BoxTexts(), withRemainStart ? std::vector<std::string>{} : std::vector<std::string>{kRemainStartWarning});
    }
}

TEST_F(ImexFieldsDialogTest, SelectThisTableFollowsTheBoxAndWarnsForDistributions)
{
    Settings().SetMode(0);
    ImexFieldList& tasks = *TextTable(imex_tables::Task).fields;
    // With Remain Start gone, every switch of the distribution table has something to warn about.
    DeleteFieldItems(TextTable(imex_tables::Task).fields,
                     FindItem(tasks, [](const ImexFieldItem& i) { return i.kind == imex_kinds::Extra; }), 1);
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::SelectThisTable); },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(dialog.Working().selected, 0);
            EXPECT_TRUE(Settings().FieldsChanged());
            EXPECT_TRUE(boxes.empty()) << "the project table warns of nothing";
            // Turns from the project table to the distributions. The project's cleared box is
            // committed on the way.
            Click(dialog, ids::ProjectButton + 5);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(TextTable(imex_tables::Project).selected, 0) << "committed with the turn";
            Click(dialog, ids::SelectThisTable);
        },
        [&](ImexFieldsDialog& dialog) {
            // Clearing the box has already raised the first warning. Checking it again raises the
            // second, so the two expected messages come from one table.
            EXPECT_EQ(dialog.Working().selected, 0);
            Click(dialog, ids::SelectThisTable);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(dialog.Working().selected, 1);
            Click(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kRemainStartWarning, kRemainStartWarning}))
        << "cleared and checked both warn";
    EXPECT_EQ(TextTable(imex_tables::Distribution).selected, 1);
}

// ---- Typed field names ------------------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, TypedFieldNamesAreLookedUpAndDuplicatesRefused)
{
    Settings().SetMode(0);
    ImexRecord& tasks = Template(imex_tables::Task);
    // A reference to the stored list, used to choose rows and names before the dialog opens. The
    // field ids and names are copied out because the rows move while the steps run.
    const ImexFieldList& list = *TextTable(imex_tables::Task).fields;
    const int16_t keyRow = FindItem(list, [](const ImexFieldItem& i) { return i.kind == imex_kinds::Key; });
    const int16_t durationRow = PlainField(list, imex_flags::Scalable, 0, imex_tables::Task);
    const int16_t target = PlainField(list, 0, imex_flags::Scalable, imex_tables::Task);
    const int16_t freedRow = FindItem(list, [&](const ImexFieldItem& i) {
        // The row number is worked out from the item's address within the list, which requires
        // that the predicate is given the list's own elements and not copies.
        return i.kind == imex_kinds::Field && &i - list.data() != target && &i - list.data() != durationRow &&
               !(tasks.ImexFlags(i.fieldId, i.kind) & imex_flags::Scalable);
    });
    ASSERT_GE(keyRow, 0);
    ASSERT_GE(durationRow, 0);
    ASSERT_GE(target, 0);
    ASSERT_GE(freedRow, 0);
    const std::string keyName = tasks.DisplayName(list[std::size_t(keyRow)].fieldId, imex_kinds::Field);
    const std::string durationName = tasks.DisplayName(list[std::size_t(durationRow)].fieldId, imex_kinds::Field);
    const int16_t freedField = list[std::size_t(freedRow)].fieldId;
    const std::string freedName = tasks.DisplayName(freedField, imex_kinds::Field);

    // An empty box text means that the name is accepted.
    struct Case {
        const char* what;
        std::string typed;
        std::string box;  // empty: taken
    };
    // The accepted name comes last because it replaces the target's field. The three refused ones
    // leave the row alone and can therefore use the same target in turn.
    const std::vector<Case> cases = {
        {"an unknown name", "No Such Field", "Invalid field name."},
        {"the key's field", keyName, "Duplicate field name."},
        {"a field split into its scale columns", durationName, "Duplicate field name."},
        {"a field no other column has", freedName, ""},
    };
    int16_t targetField = -1;
    // Collected in a vector because each case adds two steps. The steps keep references to the
    // cases, so the cases must live until Run has returned.
    std::vector<Step> steps = {
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
        [&](ImexFieldsDialog& dialog) {
            // The target is remembered by field id. The split adds a row and the cut removes one,
            // so its row number cannot be relied on afterwards.
            targetField = Items(dialog)[std::size_t(target)].fieldId;
            // The duration column split; the freed field's column cut (the rows after it move up).
            SelectRows(dialog, durationRow, durationRow);
            Click(dialog, ids::SplitScale);
        },
        [&](ImexFieldsDialog& dialog) {
            // Looked up afresh, since the split may have moved this row down by one.
            const int16_t row = FindItem(Items(dialog), [&](const ImexFieldItem& i) { return i.fieldId == freedField; });
            SelectRows(dialog, row, row);
            Click(dialog, ids::Cut);
        },
    };
    for (const Case& c : cases) {
        steps.push_back([&](ImexFieldsDialog& dialog) {
            // The split, the cut and the previous case have left their marks. Clearing the
            // messages and the change mark lets the next step judge this case alone.
            boxes.clear();
            Settings().ClearFieldsChanged();
            const int16_t row =
                FindItem(Items(dialog), [&](const ImexFieldItem& i) { return i.fieldId == targetField; });
            ASSERT_GE(row, 0) << c.what;
            TypeIntoCell(dialog, row, 0, c.typed);
        });
        steps.push_back([&](ImexFieldsDialog& dialog) {
            EXPECT_FALSE(dialog.FieldGrid()->Editing()) << c.what << ": the editor closes";
            if (c.box.empty()) {
                EXPECT_TRUE(boxes.empty()) << c.what;
                const int16_t row =
                    FindItem(Items(dialog), [&](const ImexFieldItem& i) { return i.fieldId == freedField; });
                ASSERT_GE(row, 0) << c.what;
                EXPECT_EQ(Items(dialog)[std::size_t(row)].kind, imex_kinds::Field);
                EXPECT_EQ(Items(dialog)[std::size_t(row)].width, kTextWidth);
                // The cell shows the display name of the new field, whichever field stood there
                // before.
                EXPECT_EQ(dialog.FieldGrid()->CellTextOf(row, 0), freedName);
                EXPECT_TRUE(Settings().FieldsChanged()) << c.what;
                // The row now holds another field, so the id by which it is found has to follow.
                targetField = freedField;
            } else {
                EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.what;
                // Finding the old field id proves that the refused text did not replace it.
                EXPECT_GE(FindItem(Items(dialog), [&](const ImexFieldItem& i) { return i.fieldId == targetField; }), 0)
                    << c.what << ": the row stays as it was";
                EXPECT_FALSE(Settings().FieldsChanged()) << c.what;
            }
        });
    }
    steps.push_back([&](ImexFieldsDialog& dialog) { Click(dialog, win::IDOK); });
    EXPECT_EQ(Run(steps), 1);
}

TEST_F(ImexFieldsDialogTest, TheFieldListOffersEveryNameAndOnlyWhereANameMayBeTyped)
{
    Settings().SetMode(0);
    const std::vector<std::string> names = Template(imex_tables::Task).FieldListNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "Remain Start");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Remain Start"), 1);
    ImexRecord& tasks = Template(imex_tables::Task);
    const bool skipsOne = tasks.FixedFieldCount() < tasks.TotalFieldCount();
    // One position is left out when the fixed count lies below the total, and Remain Start adds
    // one. For a total of 10 and a fixed count of 8 that is 10 - 1 + 1 = 10 names; with both at 10
    // it is 11.
    EXPECT_EQ(names.size(), std::size_t(tasks.TotalFieldCount() - (skipsOne ? 1 : 0) + 1))
        << "every position but the fixed count's, and Remain Start";
    // Remain Start belongs to the tasks and must not be offered for another table.
    EXPECT_NE(Template(imex_tables::Project).FieldListNames().back(), "Remain Start");
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
        [&](ImexFieldsDialog& dialog) {
            ImexFieldGrid& grid = *dialog.FieldGrid();
            const ImexFieldList& items = Items(dialog);
            // Runs one past the items to include the empty last row. The size test comes first in
            // the condition below, so no item is read for that row.
            for (std::size_t row = 0; row <= items.size(); ++row) {
                const bool typed = row < items.size() &&
                                   (items[row].kind == imex_kinds::Field || items[row].kind == imex_kinds::Extra);
                // Names can be typed only over plain fields and Remain Start. Keys, external keys
                // and the empty row are read-only and offer no list.
                EXPECT_EQ(grid.IsCellReadOnly(int32_t(row), 0), !typed) << row;
                EXPECT_EQ(grid.HasDropList(int32_t(row), 0), typed) << row;
            }
            ListBox& list = dialog.Bar().popup->List();
            // Emptied first so that the count shows what this one fill puts in.
            list.Clear();
            const int16_t row = PlainField(items, 0, 0, imex_tables::Task);
            grid.FillCellDropList(list, row, 0);
            ASSERT_EQ(list.GetCount(), int16_t(names.size()));
            EXPECT_EQ(list.GetString(int16_t(names.size() - 1)), "Remain Start");
            Click(dialog, win::IDCANCEL);
        },
    });
    EXPECT_EQ(result, 2);
}

TEST_F(ImexFieldsDialogTest, ReplacingRemainStartWarnsWhileDistributionsTakePart)
{
    Settings().SetMode(0);
    for (const bool distributions : {true, false}) {
        boxes.clear();
        TextTable(imex_tables::Distribution).selected = distributions ? 1 : 0;
        int16_t freedField = -1;
        const int16_t result = Run({
            [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
            [&](ImexFieldsDialog& dialog) {
                // A field is cut first so that its name is free; typing the name of a field still
                // in the list would be refused as a duplicate.
                const int16_t row = PlainField(Items(dialog), 0, imex_flags::Scalable, imex_tables::Task);
                freedField = Items(dialog)[std::size_t(row)].fieldId;
                SelectRows(dialog, row, row);
                Click(dialog, ids::Cut);
            },
            [&](ImexFieldsDialog& dialog) {
                const int16_t remain =
                    FindItem(Items(dialog), [](const ImexFieldItem& i) { return i.kind == imex_kinds::Extra; });
                ASSERT_GE(remain, 0);
                TypeIntoCell(dialog, remain, 0, Template(imex_tables::Task).DisplayName(freedField, imex_kinds::Field));
            },
            [&](ImexFieldsDialog& dialog) {
                // The row was replaced and not merely added to, so no Remain Start item may be
                // left.
                EXPECT_EQ(FindItem(Items(dialog), [](const ImexFieldItem& i) { return i.kind == imex_kinds::Extra; }),
                          -1)
                    << "the row took the typed field";
                EXPECT_GE(FindItem(Items(dialog), [&](const ImexFieldItem& i) { return i.fieldId == freedField; }), 0);
                Click(dialog, win::IDOK);
            },
        });
        EXPECT_EQ(result, 1);
        // Replacing the item is treated like cutting it: the warning appears only while the
        // distributions are selected.
        EXPECT_EQ(BoxTexts(), distributions ? std::vector<std::string>{kRemainStartWarning} : std::vector<std::string>{})
            << distributions;
        EXPECT_FALSE(Settings().HasRemainStartColumn(0));
        // OK has stored the list without Remain Start, so the settings are created anew for the
        // second round.
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().createImexSettings();
        Settings().SetMode(0);
    }
}

TEST_F(ImexFieldsDialogTest, HelpShowsTheTopicOfTheMode)
{
    // Static, so that the function given to showHelp can reach it without capturing anything. It
    // is emptied in case the test runs more than once in the same process.
    static std::vector<uint16_t> topics;
    topics.clear();
    GetFrameServices().showHelp = [](uint16_t topic) { topics.push_back(topic); };
    for (const bool database : {false, true}) {
        if (database)
            UseDataSource("Plans");
        else
            Settings().SetMode(0);
        const int16_t result = Run({
            [&](ImexFieldsDialog& dialog) { Click(dialog, ids::HelpButton); },
            [&](ImexFieldsDialog& dialog) {
                EXPECT_FALSE(dialog.isEnded()) << "help leaves the dialog open";
                Click(dialog, win::IDOK);
            },
        });
        EXPECT_EQ(result, 1);
    }
    // The service is shared with other tests, so the default from a fresh FrameServices is put
    // back before the results are compared.
    GetFrameServices().showHelp = FrameServices{}.showHelp;
    EXPECT_EQ(topics, (std::vector<uint16_t>{ids::TextHelpTopic, ids::DatabaseHelpTopic}));
}

// ---- OK and the settings ----------------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, OkStoresTheSeparatorAndHeaderFlagAndTheSettingsFileKeepsThem)
{
    Settings().SetMode(0);
    Settings().SetSeparatorIndex(imex_separators::Tab);
    Settings().SetHeaderFlag(1);
    // Cancel has to come first: it leaves Tab and the header flag as they were, so the OK round
    // starts from the same values.
    for (const bool ok : {false, true}) {
        const int16_t result = Run({
            [&](ImexFieldsDialog& dialog) {
                EXPECT_EQ(dialog.KeptSeparator(), imex_separators::Tab);
                EXPECT_TRUE(Checked(dialog, ids::IncludeHeader));
                win::SetFocus(Control(dialog, ids::Separator));
                // The arrow key moves the list to the entry after Tab, which is Semicolon.
                inject::PressKey(win::VK_DOWN);
            },
            [&](ImexFieldsDialog& dialog) {
                // The dialog keeps its own copy of the choice. The settings take it over at OK, so
                // Cancel needs to restore nothing here.
                EXPECT_EQ(dialog.KeptSeparator(), imex_separators::Semicolon);
                EXPECT_EQ(Settings().GetSeparatorIndex(), imex_separators::Tab) << "kept apart until OK";
                EXPECT_TRUE(Settings().FieldsChanged());
                EXPECT_EQ(win::GetFocus(), dialog.FieldGrid()->Handle());
                Click(dialog, ids::IncludeHeader);
            },
            [&](ImexFieldsDialog& dialog) {
                // The cleared check box is also held back, unlike the table selections, which are
                // written at once by their buttons.
                EXPECT_EQ(Settings().GetHeaderFlag(), 1);
                Click(dialog, ok ? uint16_t(win::IDOK) : uint16_t(win::IDCANCEL));
            },
        });
        EXPECT_EQ(result, ok ? 1 : 2);
        EXPECT_EQ(Settings().GetSeparatorIndex(), ok ? imex_separators::Semicolon : imex_separators::Tab) << ok;
        EXPECT_EQ(Settings().GetHeaderFlag(), ok ? 0 : 1) << ok;
        // After OK the flag is 0, meaning that there are preferences still to be saved.
        EXPECT_EQ(GetGeneralSettings().preferencesSaved, ok ? 0 : 1) << ok;
    }
    const std::string path = temp_ / "USER.INI";
    const uint16_t section = settings_sections::ImexMisc;
    // Only the one section is written, which is enough to see that the separator is stored by name
    // and the flag as a word.
    ASSERT_TRUE(WriteAllSettings(path.c_str(), &section, 1, false, nullptr));
    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("FieldSeparator = Semicolon"), std::string::npos) << text;
    EXPECT_NE(text.find("FieldIDHeader = FALSE"), std::string::npos) << text.substr(0, 400);
}

// ---- Database mode ----------------------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, DatabaseModeShowsFourColumnsAndChangesOnlyWidthsKeysAndNames)
{
    UseDataSource("Plans");
    // Copied before the dialog opens, since OK writes to the list and every item is compared with
    // its old state at the end.
    const ImexFieldList before = *DatabaseTable(imex_tables::Project).fields;
    int16_t widthRow = -1;
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) {
            EXPECT_TRUE(dialog.Connected());
            ImexFieldGrid& grid = *dialog.FieldGrid();
            ASSERT_EQ(grid.ColumnCount(), 4);
            std::vector<std::string> titles;
            for (int32_t column = 0; column < 4; ++column) {
                std::string title;
                grid.ColumnTitle(column, title);
                titles.push_back(title);
            }
            EXPECT_EQ(titles, (std::vector<std::string>{"Field Name", "DB Table Col Name", "Col Type", "Col Width"}));
            EXPECT_GT(grid.ColumnWidth(3), 0) << "the last column takes the rest of the grid";
            // A database list always holds every field, so the controls that add, remove or split
            // rows are hidden, as are those that concern only a text file.
            for (const uint16_t id : {ids::Insert, ids::Cut, ids::Paste, ids::SplitScale, ids::CombineScale,
                                      ids::SelectAllTables, ids::UnselectAllTables, ids::SelectThisTable,
                                      ids::Separator, ids::SeparatorLabel, ids::IncludeHeader})
                EXPECT_FALSE(Visible(dialog, id)) << id;
            EXPECT_TRUE(Visible(dialog, ids::SetKey));
            EXPECT_TRUE(Visible(dialog, ids::EnglishNames));
            const ImexFieldList& items = Items(dialog);
            ImexRecord& project = Template(imex_tables::Project);
            for (std::size_t row = 0; row < items.size(); ++row) {
                EXPECT_FALSE(grid.CellTextOf(int32_t(row), 2).empty()) << "every column has a type " << row;
                EXPECT_EQ(grid.CellTextOf(int32_t(row), 1), items[row].columnName.value_or("?"));
                // A width may be typed only where the template allows it and the item is no
                // external key.
                const bool widthChosen = (project.ImexFlags(items[row].fieldId, items[row].kind) &
                                          imex_flags::WidthChosen) && items[row].kind != imex_kinds::ExtKey;
                for (int32_t column = 0; column < 3; ++column)
                    EXPECT_TRUE(grid.IsCellReadOnly(int32_t(row), column)) << row << "/" << column;
                EXPECT_EQ(grid.IsCellReadOnly(int32_t(row), 3), !widthChosen) << row;
                EXPECT_FALSE(grid.HasDropList(int32_t(row), 0));
                // Keeps the first row whose width can be chosen; the remaining steps type into
                // that cell.
                if (widthChosen && widthRow < 0)
                    widthRow = int16_t(row);
            }
            ASSERT_GE(widthRow, 0) << "some project column's width may be chosen";
            // Each bad text is typed in a step of its own, so that it is dealt with before the
            // next one. 70000 does not fit in 16 bits, and 12abc shows that a number followed by
            // letters is refused and not read as 12.
            TypeIntoCell(dialog, widthRow, 3, "0");
        },
        [&](ImexFieldsDialog& dialog) { TypeIntoCell(dialog, widthRow, 3, "-5"); },
        [&](ImexFieldsDialog& dialog) { TypeIntoCell(dialog, widthRow, 3, "abc"); },
        [&](ImexFieldsDialog& dialog) { TypeIntoCell(dialog, widthRow, 3, "12abc"); },
        [&](ImexFieldsDialog& dialog) { TypeIntoCell(dialog, widthRow, 3, "70000"); },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog)[std::size_t(widthRow)].width, before[std::size_t(widthRow)].width)
                << "no width of 0 or less, nor a text that is no 16-bit number";
            // Five refused entries leave no mark, so the change seen after typing 12 comes from
            // that entry alone.
            EXPECT_FALSE(Settings().FieldsChanged());
            TypeIntoCell(dialog, widthRow, 3, "12");
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Items(dialog)[std::size_t(widthRow)].width, 12);
            EXPECT_EQ(dialog.FieldGrid()->CellTextOf(widthRow, 3), "12");
            EXPECT_TRUE(Settings().FieldsChanged());
            Click(dialog, ids::EnglishNames);
        },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Settings().GetEnglishNamesFlag(), 1) << "the flag changes at once";
            const ImexFieldItem& item = Items(dialog)[std::size_t(widthRow)];
            // The grid must show the column name newly built for the list, not the text it showed
            // before the flag was switched.
            EXPECT_EQ(dialog.FieldGrid()->CellTextOf(widthRow, 1), item.columnName.value_or("?"));
            EXPECT_FALSE(item.columnName.value_or("").empty());
            Click(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
    const ImexFieldList& after = *DatabaseTable(imex_tables::Project).fields;
    ASSERT_EQ(after.size(), before.size()) << "a database list always holds every field";
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].fieldId, before[i].fieldId) << i;
        EXPECT_EQ(after[i].kind, before[i].kind) << i;
        // Only the row typed into may differ. Switching the column names must not touch ids, kinds
        // or widths.
        EXPECT_EQ(after[i].width, i == std::size_t(widthRow) ? 12 : before[i].width) << i;
    }
    EXPECT_EQ(Settings().GetEnglishNamesFlag(), 1);
    EXPECT_FALSE(GetOdbcSession()->IsConnected()) << "the dialog's connection ends with it";
}

TEST_F(ImexFieldsDialogTest, DatabaseModeSetKeyNamesTheKeyColumnsAgain)
{
    UseDataSource("Plans");
    int16_t oldKey = -1;
    int16_t newKey = -1;
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
        [&](ImexFieldsDialog& dialog) {
            const ImexFieldList& items = Items(dialog);
            const int16_t keyRow = FindItem(items, [](const ImexFieldItem& i) { return i.kind == imex_kinds::Key; });
            ASSERT_GE(keyRow, 0);
            oldKey = items[std::size_t(keyRow)].fieldId;
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the name begins with k. The same test is used below for the new and the
            // old key.
            EXPECT_EQ(items[std::size_t(keyRow)].columnName.value_or("").rfind("k", 0), 0u);
            const int16_t row = PlainField(items, imex_flags::KeyCapable, imex_flags::RowKey, imex_tables::Task);
            ASSERT_GE(row, 0);
            newKey = items[std::size_t(row)].fieldId;
            SelectRows(dialog, row, row);
            Click(dialog, ids::SetKey);
        },
        [&](ImexFieldsDialog& dialog) {
            const ImexFieldList& items = Items(dialog);
            ASSERT_GE(items.size(), 2u);
            EXPECT_EQ(items[0].kind, imex_kinds::ExtKey) << "the project's key stays in front";
            // The new key stands at index 1, behind the external key, whereas in the text list of
            // the tasks it goes to index 0.
            EXPECT_EQ(items[1].fieldId, newKey);
            EXPECT_EQ(items[1].kind, imex_kinds::Key);
            EXPECT_EQ(dialog.FieldGrid()->CurrentRow(), 1);
            EXPECT_EQ(dialog.FieldGrid()->CellTextOf(1, 1), items[1].columnName.value_or("?"));
            EXPECT_EQ(items[1].columnName.value_or("").rfind("k", 0), 0u);
            // The former key may have moved, so it is looked up by its id. It must now be a plain
            // field, and its column name must have lost the key prefix.
            const int16_t old = FindItem(items, [&](const ImexFieldItem& i) { return i.fieldId == oldKey; });
            ASSERT_GE(old, 0);
            EXPECT_EQ(items[std::size_t(old)].kind, imex_kinds::Field);
            EXPECT_NE(items[std::size_t(old)].columnName.value_or("").rfind("k", 0), 0u)
                << items[std::size_t(old)].columnName.value_or("");
            EXPECT_EQ(KeyFieldEntry(1)->fieldId, newKey);
            Click(dialog, win::IDOK);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImexFieldsDialogTest, DatabaseModeCancelPutsTheEnglishNamesFlagBack)
{
    UseDataSource("Plans");
    // Switching the names counts as a change of the table, so Cancel asks once and is told to go
    // ahead.
    answers = {win::IDYES};
    const int16_t result = Run({
        [&](ImexFieldsDialog& dialog) { Click(dialog, ids::EnglishNames); },
        [&](ImexFieldsDialog& dialog) {
            EXPECT_EQ(Settings().GetEnglishNamesFlag(), 1);
            Click(dialog, win::IDCANCEL);
        },
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Changes made to this table.\nQuit anyway?"});
    // The flag was changed at once when the box was clicked, so Cancel has to restore it
    // explicitly.
    EXPECT_EQ(Settings().GetEnglishNamesFlag(), 0);
}

TEST_F(ImexFieldsDialogTest, DatabaseModeWithoutADataSourceEndsWithZeroBeforeItIsShown)
{
    UseDataSource("NoSuchSource");
    // Built directly and not through Run, because the dialog has already ended when its
    // constructor returns and no step could be carried out.
    ImexFieldsDialog dialog(frame.get(), Settings());
    EXPECT_FALSE(dialog.CanWork());
    EXPECT_TRUE(dialog.isEnded());
    // Zero sets this apart from OK, which gives 1, and Cancel, which gives 2.
    EXPECT_EQ(dialog.Show(), 0);
    ASSERT_FALSE(boxes.empty());
    // The last message is the one that counts; the connection attempt may have shown others before
    // it.
    EXPECT_EQ(boxes.back().text, "Connect Failed, use connection dialog.");
    EXPECT_FALSE(Settings().TableSettings(0)->fields) << "no table was taken up";
    for (const Box& box : boxes)
        EXPECT_EQ(box.text.find("pw"), std::string::npos) << box.text;
}

// ---- Pictures ---------------------------------------------------------------------------------

TEST_F(ImexFieldsDialogTest, PicturesOfBothModes)
{
    struct Case {
        const char* picture;
        bool database;
    };
    // Both modes are laid out, since the grid has one column in text mode and four in database
    // mode.
    for (const Case c : {Case{"imex_fields_text.png", false}, Case{"imex_fields_database.png", true}}) {
        if (c.database)
            UseDataSource("Plans");
        else
            Settings().SetMode(0);
        const int16_t result = Run({
            [&](ImexFieldsDialog& dialog) { Click(dialog, ids::ProjectButton + 1); },
            [&](ImexFieldsDialog& dialog) {
                const auto picture = testsupport::SaveScreenPicture(temp_.Path(), c.picture);
                // The grid stays inside the dialog, and in database mode clear of Set Key.
                win::RECT dialogRect{};
                win::RECT gridRect{};
                win::RECT setKey{};
                win::GetWindowRect(dialog.Handle(), &dialogRect);
                win::GetWindowRect(dialog.FieldGrid()->Handle(), &gridRect);
                win::GetWindowRect(Control(dialog, ids::SetKey), &setKey);
                EXPECT_LE(gridRect.right, dialogRect.right) << c.picture;
                EXPECT_LE(gridRect.bottom, dialogRect.bottom) << c.picture;
                // The button is clear of the grid when it begins below it or to its right.
                // Equality is enough, because the right and bottom edges of a rectangle lie just
                // outside it.
                EXPECT_TRUE(setKey.top >= gridRect.bottom || setKey.left >= gridRect.right) << c.picture;
                Click(dialog, win::IDOK);
            },
        });
        EXPECT_EQ(result, 1) << c.picture;
    }
}

}  // namespace
