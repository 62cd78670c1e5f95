// Field values as text: typing into task fields by field id, the refusals and their
// messages, formatting, clearing and the undo of a text edit.
#include "model_test_support.h"

#include "calendar/duration_text.h"
#include "core/string.h"
#include "core/undo_records.h"
#include "model/field_text.h"
#include "model/field_type.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using modeltest::ModelFixture;

// Adds two helpers to ModelFixture so that the tests below can speak of a field by its id and of
// its value as text. Set goes in through SetFieldTextById and Get comes out through FieldTextById,
// so a test that uses both covers parsing, storing and formatting together. Tests that need the
// stored form read the task's members instead.
class FieldTextTest : public ModelFixture {
protected:
    // Answers 0 for accepted text, otherwise the id of the refusal's message. The default mode 1
    // raises no message box, so refusals can be tested in bulk; pass 0 where the box or the undo
    // group matters.
    uint16_t Set(DataRecord& record, uint16_t fieldId, const char* text, int16_t mode = 1)
    {
        return SetFieldTextById(record, fieldId, text, FieldTextMode(mode));
    }
    std::string Get(DataRecord& record, uint16_t fieldId)
    {
        char text[kFieldTextBuffer];
        FieldTextById(record, fieldId, text, kFieldTextBuffer);
        // The return builds a std::string from the local buffer, so the result stays valid after
        // the buffer is gone.
        return text;
    }
};

// Typed text, the answer, and the text shown afterwards.
struct SetCase {
    uint16_t fieldId;
    const char* typed;
    // 0 also covers input that is taken without storing anything, such as blanks for Task# or text
    // for the read-only field 26. Only the shown text tells those cases from a stored value.
    uint16_t message;
    // For a refused row this is the value the task had before typing, which proves that the
    // refusal left it alone.
    const char* shown;
};

class FieldTextTableTest : public FieldTextTest, public ::testing::WithParamInterface<SetCase> {};

// GoogleTest builds a new fixture object for each row, so a row starts from the values set here
// and not from what the row before it typed.
TEST_P(FieldTextTableTest, TypedTextIsCheckedStoredAndShown)
{
    const SetCase& c = GetParam();
    // 480 minutes are one day, which is why the refused Duration rows expect "1d".
    Task* task = AddTask("Survey", 480);
    // The number 7 and the priority 50 are what the refused rows of fields 0 and 38 expect to see
    // again. Changing either value here means changing those rows too.
    task->taskNumber = 7;
    task->priority = 50;
    EXPECT_EQ(Set(*task, c.fieldId, c.typed), c.message) << "typed \"" << c.typed << "\"";
    // Computed values are cached until the next schedule.
    task->ResetCaches();
    EXPECT_EQ(Get(*task, c.fieldId), c.shown);
}

// The message ids also fix the order of the checks. For Task#, "-40000" does not fit 16 bits and
// gets 1743, while "-3" fits and only then fails as not positive with 7020. For field 58 the whole
// name has to match, so "Task Nam" gets 478. For field 66 "maybe" is not refused: it answers 0 and
// shows "N".
INSTANTIATE_TEST_SUITE_P(
    TaskFields, FieldTextTableTest,
    ::testing::Values(
        // Task#: a positive 16-bit number, unchanged by blank input.
        SetCase{0, "12", 0, "12"}, SetCase{0, "32768", 1743, "7"}, SetCase{0, "-40000", 1743, "7"},
        SetCase{0, "abc", 122, "7"}, SetCase{0, "0", 7020, "7"}, SetCase{0, "-3", 7020, "7"}, SetCase{0, "   ", 0, "7"},
        // Priority: not negative, at most 9999.
        SetCase{38, "900", 0, "900"}, SetCase{38, "-1", 7021, "50"}, SetCase{38, "10000", 131, "50"},
        // Texts.
        SetCase{4, "Pour the footings", 0, "Pour the footings"}, SetCase{68, "lot 12", 0, "lot 12"},
        // Duration in the task's unit (days of 480 minutes); the unit typed becomes the task's.
        SetCase{7, "3", 0, "3d"}, SetCase{7, "12h", 0, "12h"}, SetCase{7, "-1", 134, "1d"},
        SetCase{7, "soon", 126, "1d"},
        // Dates.
        SetCase{73, "2/14/27 09:30", 0, "02/14/27"}, SetCase{73, "3/17/1979", 127, ""}, SetCase{73, "2/30/26", 127, ""},
        SetCase{14, "1/7/26 13:00", 0, "01/07/26"},
        // Value texts, any case, blanks trimmed where the field trims.
        SetCase{12, "alap", 0, "ALAP"}, SetCase{12, "late", 137, "ASAP"}, SetCase{66, " y ", 0, "Y"},
        SetCase{66, "maybe", 0, "N"}, SetCase{60, "multi", 0, "Multi"}, SetCase{60, "x", 1329, "Span"},
        SetCase{62, "Both", 0, "Both"}, SetCase{62, "all", 6384, "None"}, SetCase{63, "6", 1335, "0"},
        SetCase{26, "Noncritical", 0, "Critical"},  // read-only: accepted silently, unchanged
        // Network positions: row r is stored as 501 - r, 0 clears.
        SetCase{20, "1", 0, "1"}, SetCase{20, "501", 6435, "0"}, SetCase{19, "2001", 6436, "0"},
        // Gantt labels name a task field.
        SetCase{57, "Task Name", 0, "Task Name"}, SetCase{57, "No Such Field", 478, "None"},
        SetCase{55, "  task NAME ", 0, "Task Name"}, SetCase{56, "DURATION", 0, "Duration"},
        SetCase{58, "Top Gantt Label", 0, "Top Gantt Label"}, SetCase{58, "none", 0, "None"},
        SetCase{58, "Task Nam", 478, "None"}));

// The table only proves that a typed 1 is shown as 1 again; this test looks at the stored number
// behind it.
TEST_F(FieldTextTest, NetworkRowIsStoredFromTheBottom)
{
    Task* task = AddTask("Survey");
    ASSERT_EQ(Set(*task, 20, "1"), 0);
    // 501 - 1 = 500, so the shown row and the stored row run in opposite directions.
    EXPECT_EQ(task->networkRow, 500);
    ASSERT_EQ(Set(*task, 20, "0"), 0);
    // A typed 0 does not go through the subtraction, which would give 501. It stores -1, the value
    // of a task without a row.
    EXPECT_EQ(task->networkRow, -1);
}

// Only the column is typed for either task. With both rows left as AddTask made them, the same
// column is enough for the refusal.
TEST_F(FieldTextTest, TwoTasksCannotShareANetworkPlace)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    ASSERT_EQ(Set(*a, 19, "3"), 0);
    EXPECT_EQ(Set(*b, 19, "3"), 6434);
    // The refused column must not stay behind: the task still holds -1, no column.
    EXPECT_EQ(b->networkColumn, -1);
}

TEST_F(FieldTextTest, TooLongTextIsRefusedAndChangesNothing)
{
    Task* task = AddTask("Survey");
    // Field 68 writes texts[0]. Setting it directly gives the refusal something to destroy if it
    // stored before checking.
    task->texts[0] = "kept";
    const std::string typed(300, 'x');
    // More than the 254 characters an edit takes is refused before anything is cut.
    EXPECT_EQ(Set(*task, 68, typed.c_str()), 7022);
    EXPECT_STREQ(task->texts[0].Text(), "kept");
    // The text is no field name either, which would be 478 for this field. The answer 7022 shows
    // that the length is checked before the name is looked up.
    EXPECT_EQ(Set(*task, 57, typed.c_str()), 7022);
}

TEST_F(FieldTextTest, RefusalIsShownWithTheTypedText)
{
    Task* task = AddTask("Survey");
    ASSERT_EQ(Set(*task, 0, "abc", 0), 122);
    // An ASSERT, because back() on an empty container in the next lines would be undefined.
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "The value \"abc\" is not an integer.");
    EXPECT_EQ(boxes().back().caption, "Corvelle 6");
    // The count is taken after the box of mode 0, so the second refusal is measured against it and
    // not against zero.
    const std::size_t shown = boxes().size();
    ASSERT_EQ(Set(*task, 0, "abc", 1), 122);
    EXPECT_EQ(boxes().size(), shown) << "mode 1 leaves the message to the caller";
}

TEST_F(FieldTextTest, TaskIdsAreUnique)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    EXPECT_STRNE(a->taskId.Text(), b->taskId.Text()) << "new tasks get fresh ids";
    // The id is read from the first task, so the test does not depend on which ids AddTask hands
    // out.
    EXPECT_EQ(Set(*b, 1, a->taskId.Text()), 1740);
    EXPECT_EQ(Set(*b, 1, "B-1"), 0);
    EXPECT_STREQ(b->taskId.Text(), "B-1");
    // A new task skips an id another task already holds.
    EXPECT_EQ(Set(*a, 1, "9"), 0);
    // The next id is counted as a number although ids are texts: after "8" comes "9", which the
    // first task now holds, so the new task has to get "10".
    project_->highestTaskId = "8";
    Task* c = AddTask("C");
    EXPECT_STREQ(c->taskId.Text(), "10");
}

TEST_F(FieldTextTest, TaskNumberMustBeUniqueInTheProject)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    // The number is valid in itself, so the answer is 1349 and neither the range refusal 1743 nor
    // the refusal 7020 of values that are not positive.
    EXPECT_EQ(Set(*b, 0, std::to_string(a->taskNumber).c_str()), 1349);
}

TEST_F(FieldTextTest, PercentFieldsShowHundredths)
{
    Task* task = AddTask("Survey", 400);
    // 100 of 400 minutes are 0.25, which the field shows times 100 with two decimals and a percent
    // sign.
    task->ownAssignment.SetCompletedMinutes(100);
    task->ResetCaches();
    EXPECT_EQ(Get(*task, 9), "25.00%");
}

// A Decimal field's two decimals are those "%.2f" writes, for whole cents (written by their
// digits) and for every other value alike: halves of a cent, values just off whole cents, large
// and negative ones, and a negative zero.
TEST_F(FieldTextTest, DecimalFieldsShowWhatTwoDecimalsPrintfGives)
{
    Task* task = AddTask("Price", 480);
    // The field only lends its descriptor here. FormatValueOfType takes the value through the
    // pointer it is given, so nothing has to be stored in the task.
    const int16_t acwp = 43;
    // A Percent field would show the value as a percentage, and the comparison with a plain "%.2f"
    // would no longer hold.
    ASSERT_FALSE(task->DescriptorAt(acwp).Has(FieldFlag::Percent));
    // Several values are traps for a shortcut through whole cents: 2.675 is stored slightly below
    // its written form and rounds to 2.67, -0.004 must keep its sign as "-0.00", and 1e300 has far
    // more digits than an integer type can hold.
    const double values[] = {
        0.0,        -0.0,  0.05,  0.5,     1.23,  564.0,  -960.0,   7160000.0, -7160000.0,       1234567.89,
        0.1,        0.125, 0.375, 2.675,   1.005, -0.004, 0.004999, 99.995,    9999999999999.99, 1e13,
        1e13 + 0.5, -1e15, 1e-9,  123.456, -0.01, 1e300};
    for (const double value : values) {
        char shown[kFieldTextBuffer];
        FormatValueOfType(*task, task->DescriptorAt(acwp), Decimal, shown, &value);
        char expected[kFieldTextBuffer];
        // snprintf stops at the size of the buffer. 1e300 needs 304 characters, so for that value
        // the test also demands that the field's text is cut at the same place.
        std::snprintf(expected, sizeof expected, "%.2f", value);
        EXPECT_STREQ(shown, expected) << "value " << value;
    }
}

// A decimal field takes fifteen typed characters, and a number typed whole in them shows two
// decimals more: the shown text is taken back (a filter or a file that wrote it reads it in
// again), any other text over the width is still too long.
TEST_F(FieldTextTest, ADecimalFieldTakesBackTheTextItShows)
{
    Task* task = AddTask("Price", 480);
    const int16_t acwp = 43;
    // The cases are built around this width: the refused ones are over fifteen characters, so a
    // different width would make them test nothing.
    ASSERT_EQ(task->FieldTextWidth(acwp), 15);
    struct Case {
        const char* text;
        uint16_t message;
    };
    // Over the width, only text in exactly the form the field shows gets through.
    // "88888888888888.5" would be shown with ".50", "0000000000000001.00" as "1.00", and the
    // trailing blank or a third decimal is never shown, so all of these are refused.
    const Case cases[] = {
        {"88888888888888", 0},      {"88888888888888.00", 0},  {"-8888888888888.25", 0},
        {"8888888888888.000", 7022}, {"88888888888888.5", 7022}, {"88888888888888.00 ", 7022},
        {"0000000000000001.00", 7022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The parser writes the value itself into these bytes, here a double and not text. It is
        // formatted from the same buffer below.
        char value[kFieldTextBuffer + 16] = {};
        int16_t width = 0;
        EXPECT_EQ(ParseFieldTextChecked(*task, acwp, c.text, value, width).code(), c.message);
        if (c.message == 0) {
            char shown[kFieldTextBuffer];
            FormatValueOfType(*task, task->DescriptorAt(acwp), Decimal, shown, value);
            char typed[kFieldTextBuffer];
            // The expected text is made from the typed number and not copied from it, because the
            // case typed without decimals must be shown with ".00" added.
            std::snprintf(typed, sizeof typed, "%.2f", std::strtod(c.text, nullptr));
            EXPECT_STREQ(shown, typed);
        }
    }
}

// A rate's and a units value's texts are those their formatters make, cut at a field text's
// 255 characters: a text too long for a field text (an amount of 300 digits) is cut, not lost.
TEST_F(FieldTextTest, RatesAndUnitsShowTheirFormattersTextsCutToAFieldText)
{
    Task* task = AddTask("Crew", 480);
    // As in the decimal test, only the descriptor is borrowed from field 43. The type passed to
    // FormatValueOfType, Rate or Units, decides how the value is read, so the pointer must be to
    // the matching struct.
    const FieldDescriptor& descriptor = task->DescriptorAt(43);
    ASSERT_FALSE(descriptor.Has(FieldFlag::Percent));
    // Cuts the formatter's text to the length a field text can have, so short and overlong texts
    // can be compared in the same way.
    const auto cut = [](const String& text) { return std::string(text.Text()).substr(0, kFieldTextChars); };
    const double amounts[] = {0.0, 60.0, 90.0, 1234567.89, 1e-9, 1e300};
    for (const double amount : amounts) {
        const RateValue rate{amount, kUnitHour, kUnitDay};
        String rateText(kFieldTextChars);
        ASSERT_TRUE(FormatRate(rate.value, rate.unit, rate.perUnit, rateText, 2));
        char shown[kFieldTextBuffer];
        FormatValueOfType(*task, descriptor, Rate, shown, &rate);
        EXPECT_EQ(shown, cut(rateText)) << "rate " << amount;

        const UnitsValue units{amount, kUnitDay};
        String unitsText(kFieldTextChars);
        ASSERT_TRUE(FormatUnitsValue(units.value, units.unit, unitsText, 2));
        FormatValueOfType(*task, descriptor, Units, shown, &units);
        EXPECT_EQ(shown, cut(unitsText)) << "units " << amount;
        // Without this check the loop would also pass if the long amount came out short in both
        // texts. The exact length proves that the cut took place.
        if (amount == 1e300) {
            EXPECT_EQ(std::string(shown).size(), std::size_t(kFieldTextChars));
        }
    }
}

TEST_F(FieldTextTest, ProjectFieldsShowTheTasksProject)
{
    Task* task = AddTask("Survey");
    project_->name = "Harbour wall";
    project_->number = 3;
    // The 8:00 is there to show that the field leaves the time out: the expected text is the date
    // alone.
    project_->asOfDate = MakeDateTime(2026, 2, 1, 8, 0);
    EXPECT_EQ(Get(*task, 76), "Harbour wall");
    EXPECT_EQ(Get(*task, 75), "3");
    EXPECT_EQ(Get(*task, 77), "02/01/26");
    EXPECT_TRUE(task->IsFieldReadOnly(76));
    // A read-only field answers 0 as if the text had been accepted, so only the name in the next
    // check proves that nothing was stored.
    EXPECT_EQ(Set(*task, 76, "Other"), 0);
    EXPECT_STREQ(project_->name.Text(), "Harbour wall");
}

// The checks read requiredDate and not the shown text, because a field may show its date without
// the time, and the time is the point here.
TEST_F(FieldTextTest, FinishDateWithoutTimeTakesTheEndOfTheWorkingDay)
{
    Task* task = AddTask("Survey");
    // A Monday: the default week works 08:00-12:00 and 13:00-17:00.
    ASSERT_EQ(Set(*task, 15, "1/5/26"), 0);
    EXPECT_EQ(task->requiredDate, MakeDateTime(2026, 1, 5, 17, 0));
    // A Saturday has no working time: the typed midnight stays.
    ASSERT_EQ(Set(*task, 15, "1/10/26"), 0);
    EXPECT_EQ(task->requiredDate, MakeDateTime(2026, 1, 10, 0, 0));
    // With a time the time is kept.
    ASSERT_EQ(Set(*task, 15, "1/5/26 10:30"), 0);
    EXPECT_EQ(task->requiredDate, MakeDateTime(2026, 1, 5, 10, 30));
}

TEST_F(FieldTextTest, BlankInputResetsFromTheDefaultPrototype)
{
    Task* task = AddTask("Survey");
    // 70 differs from the prototype's 50, so the reset is visible.
    task->priority = 70;
    task->date1 = MakeDateTime(2026, 3, 1);
    EXPECT_EQ(Set(*task, 38, ""), 0);
    EXPECT_EQ(task->priority, 50);
    EXPECT_EQ(Set(*task, 73, " \t"), 0);
    // -1 is the stored form of no date, the same value the comparison test relies on.
    EXPECT_EQ(task->date1, -1);
    task->taskNumber = 4;
    ClearField(*task, 0, FieldTextMode::Put);
    EXPECT_EQ(task->taskNumber, 4) << "Task# is kept on clear";
}

TEST_F(FieldTextTest, ReadOnlyFieldsRecordNoUndo)
{
    Task* task = AddTask("Survey");
    // Counted after AddTask, so that only the records of the edit itself can change the number.
    const std::size_t before = manager().UndoRecords().RecordCount();
    // Mode 0 is used because an accepted edit in that mode does record an undo group; the
    // read-only field must answer before that happens.
    EXPECT_EQ(Set(*task, 29, "1/1/26", 0), 0);
    EXPECT_EQ(manager().UndoRecords().RecordCount(), before);
}

TEST_F(FieldTextTest, TextEditIsUndoneAndRedone)
{
    Task* task = AddTask("Survey");
    ASSERT_EQ(Set(*task, 4, "Excavate", 0), 0);
    EXPECT_STREQ(task->taskName.Text(), "Excavate");
    std::string menu;
    manager().UndoMenuText(menu);
    // The menu text names the field that was edited. The search allows for other words around it.
    EXPECT_NE(menu.find("Edit Task Name"), std::string::npos) << menu;
    manager().Undo();
    EXPECT_STREQ(task->taskName.Text(), "Survey");
    manager().Redo();
    EXPECT_STREQ(task->taskName.Text(), "Excavate");
}

TEST_F(FieldTextTest, FailedEditLeavesNoUndoGroup)
{
    Task* task = AddTask("Survey");
    const std::size_t before = manager().UndoRecords().RecordCount();
    // The field can be edited, unlike the one in the read-only test, so here it is the failed
    // parse that must leave the record count as it was.
    ASSERT_EQ(Set(*task, 0, "abc", 1), 122);
    EXPECT_EQ(manager().UndoRecords().RecordCount(), before);
}

TEST_F(FieldTextTest, FieldsCompareByTheirValues)
{
    Task* a = AddTask("alpha", 480);
    Task* b = AddTask("Beta", 960);
    // By character codes "Beta" would come first, since 'B' is 66 and 'a' is 97. A negative answer
    // is only possible when case is ignored.
    EXPECT_LT(CompareFieldValues(*a, *b, 4), 0) << "texts ignore case";
    EXPECT_GT(CompareFieldValues(*b, *a, 0), 0);
    EXPECT_LT(CompareFieldValues(*a, *b, 7), 0);
    EXPECT_EQ(CompareFieldValues(*a, *a, 7), 0);
    b->date1 = MakeDateTime(2026, 1, 1);
    EXPECT_LT(CompareFieldValues(*a, *b, 73), 0) << "a date of none comes first";
    // 32767 is a fixed answer and not an order, so a caller that sorts must not take it for
    // "greater".
    EXPECT_EQ(CompareFieldValues(*a, *b, 43), 32767) << "costs are not available yet";
    a->taskName = "BETA";
    EXPECT_EQ(CompareFieldValues(*a, *b, 4), 0);
}

}  // namespace

#include "model/whole_kind_undo_recorder.h"
#include "files/services/files_services.h"

#include <vector>

namespace {

class WholeKindUndoTest : public modeltest::ModelFixture {};

// The undo of a command that rewrites one text of every task (renumbering codes, say) saves
// the texts through the record's String fields.
TEST_F(WholeKindUndoTest, TextsOfEveryTaskAreSavedAndRestored)
{
    Task* a = AddTask("Survey");
    Task* b = AddTask("Excavate");
    a->wbsCode = "1";
    b->wbsCode = "1.1";
    // The prototype stands for the kind of record. The tasks whose texts are saved are not named
    // in the call.
    Task* prototype = GetPrototypes().taskTemplate;
    ASSERT_TRUE(manager().OpenGroup("Renumber", 9));
    // Has to come after OpenGroup and before the codes change: it saves the texts as they are now,
    // and a later call would save "A" and "A.1" as the old ones.
    RecordAllStringsUndo(*prototype, &Task::wbsCode);
    a->wbsCode = "A";
    b->wbsCode = "A.1";
    manager().Undo();
    EXPECT_STREQ(a->wbsCode.Text(), "1");
    EXPECT_STREQ(b->wbsCode.Text(), "1.1");
    // The new codes did not exist when the record was made, so they have to be picked up later for
    // Redo to bring them back.
    manager().Redo();
    EXPECT_STREQ(a->wbsCode.Text(), "A");
    EXPECT_STREQ(b->wbsCode.Text(), "A.1");
}

}  // namespace

namespace {

// A calendar library of two calendars.
struct TestLibrary {
    // Static, because the lambdas below capture nothing and can only reach the list this way. It
    // holds plain pointers and owns no calendar.
    static inline std::vector<Calendar*> calendars;
    static void Install(Calendar* a, Calendar* b)
    {
        calendars = {a, b};
        FilesServices& files = GetFilesServices();
        files.calendarCount = [] { return int16_t(calendars.size()); };
        files.calendarAt = [](int16_t i) { return calendars[std::size_t(i)]; };
        // The return type is written out because the body returns both a Calendar* and nullptr,
        // from which a lambda cannot deduce one type. Null means that no calendar has the name,
        // which field 25 turns into the refusal 1741.
        files.findCalendar = [](const char* name) -> Calendar* {
            for (Calendar* c : calendars)
                if (CalendarNameEquals(*c, name))
                    return c;
            return nullptr;
        };
    }
};

struct Choices : FieldChoiceList {
    std::vector<std::string> texts;
    void Clear() override { texts.clear(); }
    void AddString(const char* text) override { texts.push_back(text); }
};

class CalendarFieldTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        TestLibrary::Install(&calendar(), &night_);
    }
    void TearDown() override
    {
        // The services are global and would otherwise keep leading to night_ after this fixture is
        // destroyed. They are emptied before the base class takes down its own part.
        GetFilesServices() = FilesServices{};
        ModelFixture::TearDown();
    }
    Calendar night_{"Night Shift"};
};

TEST_F(CalendarFieldTest, NamesACalendarOfTheLibrary)
{
    Task* task = AddTask("Survey");
    EXPECT_EQ(Text(*task, 25), " ") << "no calendar of its own";
    // The name is matched without regard to case, and the field then shows the calendar's own
    // spelling, because the task keeps a pointer and not the typed text.
    ASSERT_EQ(task->SetFieldText(25, "night shift", FieldTextMode::Silent), 0);
    EXPECT_EQ(task->calendar, &night_);
    EXPECT_EQ(Text(*task, 25), "Night Shift");
    EXPECT_EQ(task->RecordCalendar(), &night_);
    EXPECT_EQ(task->SetFieldText(25, "Weekend", FieldTextMode::Silent), 1741);
    EXPECT_EQ(task->calendar, &night_);

    Choices choices;
    task->DescriptorAt(25).choiceHandler(*task, choices);
    // The blank entry comes first and is the same text the field shows for a task without a
    // calendar; the others follow in library order.
    EXPECT_EQ(choices.texts, (std::vector<std::string>{" ", "Default", "Night Shift"}));
}

TEST_F(CalendarFieldTest, ClearingAndUndoRestoreTheCalendar)
{
    Task* task = AddTask("Survey");
    ASSERT_EQ(task->SetFieldText(25, "Night Shift", FieldTextMode::Edit), 0);
    manager().Undo();
    EXPECT_EQ(task->calendar, nullptr) << "back to the project's calendar";
    manager().Redo();
    EXPECT_EQ(task->calendar, &night_);
    // Blank text stores null on a task, which makes it follow the project's calendar. This is the
    // ordinary way to take a calendar off again.
    ASSERT_EQ(task->SetFieldText(25, "  ", FieldTextMode::Edit), 0);
    EXPECT_EQ(task->calendar, nullptr);
    // A project always has a calendar: clearing gives the default one.
    project_->calendar = &night_;
    ASSERT_EQ(SetFieldTextById(*project_, 2, "Harbour", FieldTextMode::Silent), 0);
    CalendarFieldReset(*project_);
    EXPECT_EQ(project_->calendar, &calendar());
}

}  // namespace

namespace {

class ProgressFieldTest : public modeltest::ModelFixture {
protected:
    uint16_t Set(Task& task, int16_t index, const char* text)
    {
        return task.SetFieldText(index, text, FieldTextMode::Silent);
    }
    // The percentage and the completed duration are computed and cached, so the caches are dropped
    // before each reading; otherwise a text from before the edit could be shown.
    std::string Shown(Task& task, int16_t index)
    {
        task.ResetCaches();
        return Text(task, index);
    }
};

TEST_F(ProgressFieldTest, PercentAndCompletedDurationMoveTheProgress)
{
    Task* task = AddTask("Survey", 960);  // Monday 08:00 to Tuesday 17:00
    EXPECT_EQ(Set(*task, 9, "150%"), 132);
    EXPECT_EQ(Set(*task, 9, "-0.1"), 132);
    ASSERT_EQ(Set(*task, 9, "50%"), 0);
    // Half of 960 minutes is 480, all of Monday's work. The progress stops at Monday 17:00 and not
    // at Tuesday 08:00, although no work lies between the two.
    EXPECT_EQ(task->completedThrough, MakeDateTime(2026, 1, 5, 17, 0));
    EXPECT_EQ(Shown(*task, 10), "1d");
    EXPECT_EQ(Shown(*task, 9), "50.00%");
    // 12 hours are 720 minutes, and 720 / 960 gives the 75% shown next.
    ASSERT_EQ(Set(*task, 10, "12h"), 0);
    EXPECT_EQ(Shown(*task, 9), "75.00%");
    // Without a percent sign the number is a share, so 1 means 100% and not 1%.
    ASSERT_EQ(Set(*task, 9, "1"), 0);
    // A finished task stores the negated finish, so code that reads completedThrough has to expect
    // a negative value here.
    EXPECT_EQ(task->completedThrough, -task->schedFinish) << "done through the end of the finish";
    EXPECT_EQ(Shown(*task, 9), "100.00%");
    task->options |= TaskOption::External;
    EXPECT_EQ(Set(*task, 9, "10%"), 6388);
}

TEST_F(ProgressFieldTest, PertTripleSetsTheDuration)
{
    Task* task = AddTask("Survey", 480);
    project_->pertOn = 1;
    ASSERT_EQ(Set(*task, 6, "1d, 2d, 6d"), 0);
    EXPECT_EQ(task->pertOptimistic, 480);
    EXPECT_EQ(task->pertMostLikely, 960);
    EXPECT_EQ(task->pertPessimistic, 2880);
    // In minutes: (480 + 4 * 960 + 2880) / 6 = 7200 / 6 = 1200.
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 1200) << "(1 + 4 * 2 + 6) / 6 days";
    EXPECT_EQ(Shown(*task, 6), "1/2/6d");
    EXPECT_EQ(Set(*task, 6, "1d, 2d"), 135);
    project_->pertOn = 0;
    EXPECT_TRUE(task->IsFieldReadOnly(6));
}

TEST_F(ProgressFieldTest, EstimatesThatNoLongerGiveTheDurationAreShownAsItButKept)
{
    Task* task = AddTask("Survey", 480);
    project_->pertOn = 1;
    // The estimates are written past the field, so the duration is not recomputed and stays at
    // 480. Typing them would have set it to 1200.
    task->pertOptimistic = 480;
    task->pertMostLikely = 960;
    task->pertPessimistic = 2880;  // they give 1200 minutes, the task lasts 480
    EXPECT_EQ(Shown(*task, 6), "1/1/1d");
    EXPECT_EQ(task->pertMostLikely, 960) << "showing the field changes nothing";
    EXPECT_EQ(task->pertPessimistic, 2880);
}

TEST_F(ProgressFieldTest, BaselineDatesKeepTheirOrder)
{
    Task* task = AddTask("Survey", 480);
    ASSERT_EQ(Set(*task, 34, "1/5/26 08:00"), 0);
    EXPECT_EQ(Set(*task, 35, "1/2/26"), 6383);
    ASSERT_EQ(Set(*task, 35, "1/6/26"), 0);
    EXPECT_EQ(task->baseFinish, MakeDateTime(2026, 1, 6, 17, 0));
    // The order is checked from both sides: a finish before the start is refused above, and here a
    // start after the stored finish of 1/6 17:00.
    EXPECT_EQ(Set(*task, 34, "1/7/26 08:00"), 6383);
    EXPECT_EQ(Set(*task, 48, "100"), 121) << "earned values come from assignments";
}

}  // namespace
