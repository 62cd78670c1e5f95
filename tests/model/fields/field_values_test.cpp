// Field values as text: every field type typed and shown in the forms of the preferences, the
// refusals with their message ids, the four edit modes and the undo of accepted edits.
#include "fields_fixture.h"
#include "sample_record.h"

#include "core/undo_records.h"
#include "model/task.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace fieldstest;

// Puts two sample records into one list, first and then second, so that fields which search the
// other records, for unique names or for a reference by name, have something to find. Tests of
// undo and message boxes use real tasks from AddTask instead.
class FieldValuesTest : public FieldsFixture {
protected:
    void SetUp() override
    {
        FieldsFixture::SetUp();
        first.name = "Alpha";
        second.name = "Beta";
        first.next = &second;
        // Each record keeps the address of the head pointer and not its value, so it does not
        // matter that head itself is only set on the next line.
        first.head = second.head = &head;
        head = &first;
    }
    std::string Shown(DataRecord& record, int16_t index) { return Text(record, index); }

    SampleRecord first;
    SampleRecord second;
    SampleRecord* head = nullptr;
};

struct TypedCase {
    int16_t field;
    const char* typed;
    uint16_t message;
    // After a refusal this is the value a new record starts with, for example "0" for CountField
    // and "1" for PositiveField.
    const char* shown;  // the field's text afterwards
};

void RunCases(FieldValuesTest& test, SampleRecord& record, const std::vector<TypedCase>& cases,
              const std::function<std::string(DataRecord&, int16_t)>& shown)
{
    for (const TypedCase& c : cases) {
        // A new record for each case keeps the cases independent. With a shared one, "12h" would
        // leave the unit at hours and a later "3" would show "3h" and not "3d".
        SampleRecord fresh;
        // The new record can search the list through the shared head, but it is not linked into
        // the list itself.
        fresh.head = record.head;
        // EXPECT and not ASSERT, so one wrong row does not hide the results of the rows after it.
        EXPECT_EQ(fresh.SetFieldText(c.field, c.typed, FieldTextMode::Silent), c.message)
            << "field " << c.field << " typed \"" << c.typed << "\"";
        EXPECT_EQ(shown(fresh, c.field), c.shown) << "field " << c.field << " typed \"" << c.typed << "\"";
    }
    (void)test;
}

// Decimals show two decimals rounded as the C library rounds them: the binary value exactly,
// a tie to even.
TEST_F(FieldValuesTest, ADecimalShowsItsTwoDecimalsAsTheCLibraryRoundsThem)
{
    // 0.125 and 0.375 are exact in binary and therefore real ties, going to the even digits 0.12
    // and 0.38. 2.675 and 9.995 are not ties, because their stored values lie slightly below, so
    // they round down. The sign survives even when every shown digit is zero.
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {0.125, "0.12"},      {0.375, "0.38"},  {2.675, "2.67"},          {9.995, "9.99"},
        {-0.0, "-0.00"},      {-1e-9, "-0.00"}, {1234567.89, "1234567.89"}, {-960.5, "-960.50"},
        {1e22, "10000000000000000000000.00"},   {std::nan(""), "nan"},     {-HUGE_VAL, "-inf"},
    };
    for (const auto& c : cases) {
        // The member is set directly, so the test covers formatting alone; values such as nan
        // never pass through the parser here.
        first.amount = c.value;
        EXPECT_EQ(Shown(first, AmountField), c.shown) << c.value;
    }
    // A number longer than a field text is cut at its end.
    first.amount = 1e300;
    // 400 characters hold the whole 304 of 1e300, so the cut is made by substr below and not by
    // the size of this buffer.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.2f", 1e300);
    EXPECT_EQ(Shown(first, AmountField), std::string(whole).substr(0, std::size_t(kFieldTextChars)));
}

TEST_F(FieldValuesTest, EachTypeReadsTypedTextOrRefusesIt)
{
    // The ids separate text that is no number (122) from a number that does not fit (1743). In
    // durations the case of the unit counts: "90m" and "1M" are different units and each is shown
    // as typed. The last date is exact to the minute: 3/16/79 alone means midnight and is taken,
    // while 8:00 on the same day is refused.
    const std::vector<TypedCase> cases = {
        // Integer: 16 bits, both ends refused rather than wrapped.
        {CountField, "12", 0, "12"},
        {CountField, "-32768", 0, "-32768"},
        {CountField, "32767", 0, "32767"},
        {CountField, "32768", 1743, "0"},
        {CountField, "-32769", 1743, "0"},
        {CountField, "abc", 122, "0"},
        {CountField, "12abc", 122, "0"},
        {CountField, "12 ", 0, "12"},
        {PositiveField, "0", 7020, "1"},
        {PositiveField, "-5", 7020, "1"},
        // Long: 32 bits.
        {TotalField, "2147483647", 0, "2147483647"},
        {TotalField, "2147483648", 1743, "0"},
        {TotalField, "-2147483649", 1743, "0"},
        {TotalField, "40000 days", 122, "0"},
        // Decimal: a trailing "%" divides by 100.
        {AmountField, "12.5", 0, "12.50"},
        {AmountField, "50%", 0, "0.50"},
        {AmountField, "x", 124, "0.00"},
        {ShareField, "25%", 0, "25.00%"},
        {ShareField, "0.25", 0, "25.00%"},
        // Duration: in the record's unit, or the unit typed (which this field keeps).
        {WorkField, "3", 0, "3d"},
        {WorkField, "1.5d", 0, "1.5d"},
        {WorkField, "12h", 0, "12h"},
        {WorkField, "90m", 0, "90m"},
        {WorkField, "2w", 0, "2w"},
        {WorkField, "1M", 0, "1M"},
        {WorkField, "soon", 126, "0d"},
        {WorkField, "108703d", 126, "0d"},
        {WorkField, " 2 d ", 0, "2d"},
        {WorkField, "2days", 0, "2d"},
        // One number and its unit: nothing else is read into the number or dropped after it.
        {WorkField, "1d2h", 126, "0d"},
        {WorkField, "1,5d", 126, "0d"},
        {WorkField, "1.5.5d", 126, "0d"},
        {WorkField, "1e9d", 126, "0d"},
        {WorkField, "0x10", 126, "0d"},
        {WorkField, "3 4", 126, "0d"},
        // Dates in the default month/day/year order; two-digit years from 1980 to 2079,
        // four-digit years outside them refused.
        {StartField, "3/15/26", 0, "03/15/26"},
        {StartField, "3/15/2026", 0, "03/15/26"},
        {StartField, "3/15/50", 0, "03/15/50"},
        {StartField, "3/15/1950", 127, ""},
        {StartField, "3/15/2080", 127, ""},
        // Nothing after the far date, 16 March 2079 00:00, the end of the time axis.
        {StartField, "3/16/79", 0, "03/16/79"},
        {StartField, "12/31/79", 127, ""},
        {StartField, "3/16/79 8:00", 127, ""},
        {StartField, "2/30/26", 127, ""},
        {StartField, "tomorrowish", 127, ""},
        // Text.
        {NoteField, "lot 12", 0, "lot 12"},
        // YesNo: "Yes"/"No" in any case, or 1/0.
        {FlagField, "YES", 0, "Yes"},
        {FlagField, "1", 0, "Yes"},
        {FlagField, "no", 0, "No"},
        {FlagField, "y", 6150, "No"},
        // Rates, of hours per day unless typed otherwise.
        {RateField, "8h/d", 0, "8h/d"},
        {RateField, "4/d", 0, "4/d"},  // no unit on the amount
        {RateField, "-1h/d", 6148, "0h/d"},
        // A cost rate takes no unit on the amount and needs a per-unit.
        {CostRateField, "40/h", 0, "40/h"},
        {CostRateField, "40h/d", 1406, "0/h"},
        // Quantities.
        {QuantityField, "16h", 0, "16h"},
        {QuantityField, "2d", 0, "2d"},
        {QuantityField, "lots", 6149, "0h"},
    };
    RunCases(*this, first, cases, [this](DataRecord& r, int16_t i) { return Shown(r, i); });
}

TEST_F(FieldValuesTest, DatesFollowTheDateOrderAndTheTimePreferences)
{
    struct DateCase {
        int16_t order;
        const char* typed;
        uint16_t message;
        const char* shown;
    };
    // The order decides how the same text is read: "3/15/26" is a date in month/day/year but has a
    // month 15 in day/month/year and is refused. A month given by name or a year of four digits is
    // accepted, yet the shown form stays the same.
    const std::vector<DateCase> cases = {
        {kDateMonthDayYear, "3/15/26", 0, "03/15/26"},
        {kDateDayMonthYear, "15/3/26", 0, "15/03/26"},
        {kDateDayMonthYear, "3/15/26", 127, ""},
        {kDateYearMonthDay, "26/3/15", 0, "26/03/15"},
        {kDateYearMonthDay, "2026/3/15", 0, "26/03/15"},
        {kDateMonthDayYear, "Mar 15 2026", 0, "03/15/26"},
        // Each separator in each order.
        {kDateMonthDayYear, "3-15-26", 0, "03/15/26"},
        {kDateMonthDayYear, "3\\15\\2026", 0, "03/15/26"},
        {kDateDayMonthYear, "15 3 26", 0, "15/03/26"},
        {kDateDayMonthYear, "15-March-2026", 0, "15/03/26"},
        {kDateYearMonthDay, "2026-03-15", 0, "26/03/15"},
        {kDateYearMonthDay, "26\\3\\15", 0, "26/03/15"},
        {kDateMonthDayYear, "3.15.26", 127, ""},
        {kDateDayMonthYear, "31-2-26", 127, ""},
    };
    for (const DateCase& c : cases) {
        // Set before both typing and showing, since the preference rules how a date is read as
        // well as how it is written.
        preferences.dateFormat = c.order;
        SampleRecord record;
        EXPECT_EQ(record.SetFieldText(StartField, c.typed, FieldTextMode::Silent), c.message) << c.typed;
        EXPECT_EQ(Shown(record, StartField), c.shown) << c.typed;
    }
    // The last case leaves the order at day/month/year, so it is set back before the time checks,
    // which type the month first.
    preferences.dateFormat = kDateMonthDayYear;
    preferences.timeWithDate = 1;
    preferences.timeFormat = kTime24Hour;
    SampleRecord record;
    ASSERT_EQ(record.SetFieldText(StartField, "3/15/26 13:30", FieldTextMode::Silent), 0);
    // The stored value is checked besides the text, so that a mistake made both in reading and in
    // writing cannot cancel itself out.
    EXPECT_EQ(record.start, MakeDateTime(2026, 3, 15, 13, 30));
    EXPECT_EQ(Shown(record, StartField), "03/15/26 13:30");
    ASSERT_EQ(record.SetFieldText(StartField, "3/16/26", FieldTextMode::Silent), 0);
    EXPECT_EQ(Shown(record, StartField), "03/16/26 00:00") << "a date alone is the day's midnight";
    // The 12-hour clock, and times the field refuses.
    preferences.timeFormat = kTime12Hour;
    ASSERT_EQ(record.SetFieldText(StartField, "3/15/26 1:30 pm", FieldTextMode::Silent), 0);
    EXPECT_EQ(record.start, MakeDateTime(2026, 3, 15, 13, 30));
    EXPECT_EQ(Shown(record, StartField), "03/15/26 1:30 pm");
    // On the 12-hour clock 12:15 AM is a quarter past midnight. The refusals below expect this
    // value, 0:15, to be still there.
    ASSERT_EQ(record.SetFieldText(StartField, "3/15/26 12:15 AM", FieldTextMode::Silent), 0);
    EXPECT_EQ(Shown(record, StartField), "03/15/26 12:15 am");
    // One text for each way to go wrong: an hour past the end of the day, a minute above 59, and a
    // word in place of a time.
    for (const char* typed : {"3/15/26 24:00", "3/15/26 9:75", "3/15/26 noon"}) {
        EXPECT_EQ(record.SetFieldText(StartField, typed, FieldTextMode::Silent), 127) << typed;
        EXPECT_EQ(record.start, MakeDateTime(2026, 3, 15, 0, 15)) << typed;
    }
}

TEST_F(FieldValuesTest, AFinishDateWithoutATimeIsTheEndOfThatDaysWork)
{
    // Showing the time makes the 17:00 that was filled in visible in the field's text.
    preferences.timeWithDate = 1;
    preferences.timeFormat = kTime24Hour;
    SampleRecord record;
    // Differs from StartField, where a date alone means midnight: a finish typed as a day includes
    // that day's work.
    ASSERT_EQ(record.SetFieldText(EndField, "1/6/26", FieldTextMode::Silent), 0);  // a Tuesday
    EXPECT_EQ(Shown(record, EndField), "01/06/26 17:00");
    ASSERT_EQ(record.SetFieldText(EndField, "1/10/26", FieldTextMode::Silent), 0);  // a Saturday: no work
    // With no working time on the day there is no end of work to take, so the date keeps its
    // midnight.
    EXPECT_EQ(record.end, MakeDateTime(2026, 1, 10, 0, 0));
    ASSERT_EQ(record.SetFieldText(EndField, "1/6/26 10:00", FieldTextMode::Silent), 0);
    EXPECT_EQ(record.end, MakeDateTime(2026, 1, 6, 10, 0)) << "a typed time stands";
}

TEST_F(FieldValuesTest, TheDurationUnitTypedBecomesTheRecordsUnit)
{
    SampleRecord record;
    ASSERT_EQ(record.SetFieldText(WorkField, "12h", FieldTextMode::Silent), 0);
    EXPECT_EQ(record.durationUnit, kUnitHour);
    ASSERT_EQ(record.SetFieldText(WorkField, "3", FieldTextMode::Silent), 0);
    // 3 * 60 = 180, because the "12h" before it left the record counting in hours.
    EXPECT_EQ(record.work, 180) << "a bare number counts in the record's unit";
    EXPECT_EQ(Shown(record, WorkField), "3h");
    // The day's length is looked up when the text is read: with 420 minutes a day, "2d" becomes 2
    // * 420 = 840.
    preferences.workPerDay = 420;
    ASSERT_EQ(record.SetFieldText(WorkField, "2d", FieldTextMode::Silent), 0);
    EXPECT_EQ(record.work, 840) << "a day is the working day of the preferences";
}

TEST_F(FieldValuesTest, UniqueValuesAreComparedExactly)
{
    // The other record is found through the shared list, and second keeps its own name after the
    // refusal.
    EXPECT_EQ(second.SetFieldText(NameField, "Alpha", FieldTextMode::Silent), 1740);
    EXPECT_STREQ(second.name.Text(), "Beta");
    // Read as a pattern, "A*" would match "Alpha" and be refused as taken.
    EXPECT_EQ(second.SetFieldText(NameField, "A*", FieldTextMode::Silent), 0)
        << "no pattern matching in a uniqueness test";
    EXPECT_STREQ(second.name.Text(), "A*");
}

TEST_F(FieldValuesTest, BlankInputResetsUnlessTheFieldIsKeptOnClear)
{
    first.count = 9;
    // KeptField starts from a value that a reset could change, so the checks below can tell a kept
    // value from a cleared one.
    first.kept = 9;
    EXPECT_EQ(first.SetFieldText(CountField, " \t ", FieldTextMode::Silent), 0);
    EXPECT_EQ(first.kept, 9);
    // The answer is 0 whether a blank resets the field or is passed over, so only the value read
    // afterwards shows that it was kept.
    EXPECT_EQ(first.SetFieldText(KeptField, "   ", FieldTextMode::Silent), 0);
    EXPECT_EQ(first.kept, 9);
}

TEST_F(FieldValuesTest, AReferenceIsSetByTheNameOfTheRecordItNames)
{
    // The record first refers to itself, so that a change to second can be told from a field that
    // was never written.
    first.owner = &first;
    ASSERT_EQ(first.SetFieldText(OwnerField, "Beta", FieldTextMode::Silent), 0);
    EXPECT_EQ(first.owner, &second);
    EXPECT_EQ(Shown(first, OwnerField), "Beta");
    EXPECT_EQ(first.SetFieldText(OwnerField, "Gamma", FieldTextMode::Silent), 128);
    // An unknown name must not clear the reference: the one from the last accepted text stays.
    EXPECT_EQ(first.owner, &second);
}

TEST_F(FieldValuesTest, ReadOnlyFieldsTakeNothingAndRecordNoUndo)
{
    Task* task = AddTask("Survey", 480);
    const DateTime finish = task->schedFinish;
    // Edit mode would record an accepted change, so the empty undo menu below shows that a
    // read-only field answers before any group is kept.
    EXPECT_EQ(task->SetFieldText(30, "1/20/26", FieldTextMode::Edit), 0);
    EXPECT_EQ(task->schedFinish, finish);
    std::string menu;
    EXPECT_FALSE(manager().UndoMenuText(menu)) << menu;
}

TEST_F(FieldValuesTest, TextLongerThanAnEditTakesIsRefusedWhole)
{
    Task* task = AddTask("Survey");
    task->texts[0] = "kept";
    // 254 characters is the longest text an edit takes, and the 255 below are the first length
    // over it. The pair fixes the limit exactly.
    const std::string longest(254, 'a');
    ASSERT_EQ(task->SetFieldText(68, longest.c_str(), FieldTextMode::Silent), 0);
    EXPECT_EQ(task->texts[0].Length(), 254);
    const std::string tooLong(255, 'b');
    EXPECT_EQ(task->SetFieldText(68, tooLong.c_str(), FieldTextMode::Silent), 7022);
    EXPECT_EQ(std::string(task->texts[0].Text()), longest);
}

TEST_F(FieldValuesTest, AStoredTextLongerThanACellShowsIsKeptWholeAndUndoneWhole)
{
    Task* task = AddTask("Survey");
    const std::string stored(400, 'n');
    // Stored directly, because text of 400 characters could not be typed into the field.
    task->notes = stored.c_str();
    // The cell shows 255 characters; putting them back changes nothing.
    const std::string shown = Text(*task, 5);
    ASSERT_EQ(shown.size(), 255u);
    // The 255 shown characters are one more than an edit takes, yet they are accepted because they
    // equal what the field already shows. Storing them would cut the note from 400 characters to
    // 255, so leaving a cell unedited must not write.
    ASSERT_EQ(task->SetFieldText(5, shown.c_str(), FieldTextMode::Edit), 0);
    EXPECT_EQ(std::string(task->notes.Text()), stored);
    // A new text replaces it, and Undo brings back the whole of the old one.
    ASSERT_EQ(task->SetFieldText(5, "short note", FieldTextMode::Edit), 0);
    EXPECT_STREQ(task->notes.Text(), "short note");
    manager().Undo();
    // The undo record has to hold the full stored text. One made from the shown text would bring
    // back only 255 characters.
    EXPECT_EQ(std::string(task->notes.Text()), stored);
    manager().Redo();
    EXPECT_STREQ(task->notes.Text(), "short note");
}

// ---- Edit modes and undo ----

TEST_F(FieldValuesTest, ModeZeroOpensAGroupShowsRefusalsAndUndoes)
{
    // Two edits in the same mode, one accepted and one refused, leave exactly one step to undo.
    Task* task = AddTask("Survey");
    ASSERT_EQ(task->SetFieldText(4, "Excavate", FieldTextMode::Edit), 0);
    std::string menu;
    ASSERT_TRUE(manager().UndoMenuText(menu));
    EXPECT_NE(menu.find("Edit"), std::string::npos) << menu;
    EXPECT_EQ(task->SetFieldText(38, "10000", FieldTextMode::Edit), 131);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "Priority must be in the range 0-9999.");
    // A single Undo has to reach the name. If the refused priority had left an empty group on top,
    // this call would use that up and the name would still be "Excavate".
    manager().Undo();
    EXPECT_STREQ(task->taskName.Text(), "Survey") << "the refused edit left no group of its own";
}

TEST_F(FieldValuesTest, ModeOneAnswersTheRefusalWithoutShowingIt)
{
    Task* task = AddTask("Survey");
    EXPECT_EQ(task->SetFieldText(0, "abc", FieldTextMode::Silent), 122);
    // The only difference from Edit mode in this test is the missing box; the answer 122 is the
    // same, so the caller can show the message itself.
    EXPECT_TRUE(boxes().empty());
    std::string menu;
    EXPECT_FALSE(manager().UndoMenuText(menu)) << "the refused edit's group is discarded";
}

TEST_F(FieldValuesTest, ModeTwoJoinsTheCallersGroupAndARefusalKeepsItsEarlierRecords)
{
    Task* task = AddTask("Survey");
    // In Put mode the edit does not open a group of its own, so the caller opens one first for the
    // records to go into.
    ASSERT_TRUE(manager().OpenGroup("Paste", 9));
    ASSERT_EQ(task->SetFieldText(4, "Excavate", FieldTextMode::Put), 0);
    ASSERT_EQ(task->SetFieldText(68, "lot 12", FieldTextMode::Put), 0);
    // The refusal comes last on purpose: it must take back only its own part and not the two
    // records already in the group.
    EXPECT_EQ(task->SetFieldText(38, "-4", FieldTextMode::Put), 7021);
    EXPECT_EQ(boxes().size(), 1u) << "mode 2 shows refusals";
    // One Undo for both edits, since they share the caller's group.
    manager().Undo();
    EXPECT_STREQ(task->taskName.Text(), "Survey");
    EXPECT_STREQ(task->texts[0].Text(), "") << "both earlier edits of the group are undone together";
    manager().Redo();
    EXPECT_STREQ(task->taskName.Text(), "Excavate");
    EXPECT_STREQ(task->texts[0].Text(), "lot 12");
}

TEST_F(FieldValuesTest, ModeThreeRecordsNothing)
{
    Task* task = AddTask("Survey");
    // The value is stored as in the other modes, but there is nothing to undo afterwards. Code
    // that uses this mode has to take care of its own undo.
    ASSERT_EQ(task->SetFieldText(4, "Excavate", FieldTextMode::Undo), 0);
    EXPECT_STREQ(task->taskName.Text(), "Excavate");
    std::string menu;
    EXPECT_FALSE(manager().UndoMenuText(menu));
    EXPECT_EQ(task->SetFieldText(0, "abc", FieldTextMode::Undo), 122);
    // Exactly one box: the accepted edit before it showed none.
    EXPECT_EQ(boxes().size(), 1u) << "mode 3 shows refusals";
}

TEST_F(FieldValuesTest, EachAcceptedTypedValueIsUndoneAndRedone)
{
    Task* task = AddTask("Survey", 480);
    struct UndoCase {
        int16_t field;
        const char* typed;
    };
    // Each typed value differs from what a new task shows, and each field appears once. The loop
    // ends on Redo, so the edits pile up on one task without touching each other's fields.
    const std::vector<UndoCase> cases = {
        {0, "44"}, {4, "Excavate"}, {38, "700"}, {68, "lot 12"}, {73, "2/14/26"}, {19, "4"}, {63, "3"},
    };
    for (const UndoCase& c : cases) {
        const std::string before = Text(*task, c.field);
        ASSERT_EQ(task->SetFieldText(c.field, c.typed, FieldTextMode::Edit), 0) << c.typed;
        const std::string after = Text(*task, c.field);
        // Guards the checks below: if the edit changed nothing visible, Undo and Redo would seem
        // to work without doing anything.
        ASSERT_NE(after, before) << c.typed;
        manager().Undo();
        EXPECT_EQ(Text(*task, c.field), before) << c.typed;
        manager().Redo();
        EXPECT_EQ(Text(*task, c.field), after) << c.typed;
    }
}

// ---- Values moved in and out ----

TEST_F(FieldValuesTest, CheckedValuesStoreOnlyWhatTheFieldAccepts)
{
    // The value is handed over as plain characters although the record keeps the name as a String.
    // The uniqueness check applies here as it does to typed text.
    const char taken[] = "Beta";
    EXPECT_EQ(SetFieldValueChecked(first, NameField, taken), 1740);
    EXPECT_STREQ(first.name.Text(), "Alpha");
    const char fresh[] = "Gamma";
    EXPECT_EQ(SetFieldValueChecked(first, NameField, fresh), 0);
    EXPECT_STREQ(first.name.Text(), "Gamma");
}

TEST_F(FieldValuesTest, ValuesCopiedOutByType)
{
    first.count = 42;
    std::strcpy(first.note, "lot 12");
    int16_t count = 0;
    // For the name, the last argument decides the form of the result: true copies characters into
    // a buffer, false fills a String. The destination has to be of the matching type, because it
    // is passed without one.
    CopyFieldValueOut(first, &count, CountField, true);
    EXPECT_EQ(count, 42);
    // Starts as "x", so a call that copies nothing would be noticed.
    char plain[kFieldTextBuffer] = "x";
    CopyFieldValueOut(first, plain, NameField, true);
    EXPECT_STREQ(plain, "Alpha");
    String name;
    CopyFieldValueOut(first, &name, NameField, false);
    EXPECT_STREQ(name.Text(), "Alpha");
    CopyFieldValueOut(first, plain, NoteField, true);
    EXPECT_STREQ(plain, "lot 12");
    String shown;
    FieldToString(first, NoteField, shown);
    EXPECT_STREQ(shown.Text(), "lot 12");
}

TEST_F(FieldValuesTest, DefaultValuesComeFromTheKindsDefaultPrototype)
{
    Task* task = AddTask("Survey");
    task->priority = 900;
    // The task holds 900 and the prototype 250, so the value that comes back shows which of the
    // two was read.
    static_cast<Task*>(task->DefaultPrototype())->priority = 250;
    int16_t priority = 0;
    EXPECT_EQ(DefaultFieldValue(*task, 38, &priority), 2);
    EXPECT_EQ(priority, 250);
}

TEST_F(FieldValuesTest, CheckedParsingReportsTheWidthAndRefusals)
{
    int16_t width = 0;
    // Receives a value of whatever type the field has, so it is aligned to 8 bytes and is larger
    // than the longest text.
    alignas(8) char value[kFieldTextBuffer + 8] = {};
    EXPECT_EQ(ParseFieldTextChecked(first, CountField, "17", value, width), 0);
    EXPECT_EQ(width, 2);
    int16_t count = 0;
    // Copied out with memcpy, which reads the number from a character buffer without a cast to
    // another pointer type.
    std::memcpy(&count, value, sizeof count);
    EXPECT_EQ(count, 17);
    // "Beta" is already the name of the second record, and SetFieldText would refuse it here with
    // 1740. Parsing alone does not look at the other records.
    EXPECT_EQ(ParseFieldTextChecked(first, NameField, "Beta", value, width), 0) << "only Text fields are checked";
    EXPECT_EQ(width, 255);
    EXPECT_EQ(ParseFieldTextChecked(first, CountField, "many", value, width), 122);
}

// ---- Summary rows ----

TEST_F(FieldValuesTest, SummaryRowsCombineByTheFieldsRule)
{
    // Summary rule 4 (sum) of Labor Effort style fields is exercised on the task kind by the
    // roll-up tests; here the generic cells of a kind with no summary handler.
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    // With 5, 7 and 2 a sum, a maximum or a minimum would each show some number, so the empty text
    // proves that the priorities are not combined at all.
    a->priority = 5;
    b->priority = 7;
    c->priority = 2;
    char text[kFieldTextBuffer];
    // Priority's rule is 0: a summary row shows nothing; Task Name's is 1: its own value.
    a->FieldText(38, text, 2);
    EXPECT_STREQ(text, "");
    // The same buffer and the same last argument as for the priority, so the difference in the
    // result comes from the field's rule alone.
    a->FieldText(4, text, 2);
    EXPECT_STREQ(text, "A");
}

}  // namespace
