/*
 * Feeds column texts through ImexRecord::TextToField into tasks, links, resources and assignments,
 * and reads the fields back to see what arrived. A column carries a field id, a kind, a value
 * class and a value; TextToField applies the column at the given index and answers 0 when nothing
 * was refused. Results are checked either as shown text, through Text, or as stored bytes, through
 * StoredValue. One test goes the longer way of a whole line: BuildInputOrder gives the order,
 * ColumnInputPlan is made from it, and ApplyColumns sets the fields. Cases in a loop share one
 * record, so the value left by a case is what the next one starts from.
 */
#include "calendar/duration_text.h"
#include "database/imex_record.h"
#include "database/imex_session.h"
#include "database/text_import.h"
#include "import_world.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/task_fields.h"
#include "resource/assignment_fields.h"
#include "resource/resource_fields.h"

#include <cstring>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ImportTest;

namespace {

// Makes a column of the text class whatever the field's own type is; a test that wants a database
// number changes valueClass afterwards. The format and the skipped flag stay as ImexColumn sets
// them.
ImexColumn Column(int16_t id, uint16_t kind, const char* value)
{
    ImexColumn column;
    column.fieldId = id;
    column.fieldKind = kind;
    column.valueClass = imex_value_classes::Text;
    column.width = 255;
    column.value = value;
    return column;
}

// Adds the two linked tasks that the lag tests need. The helper must run before build_ is used, as
// the pointer is null until then.
class TextToField : public ImportTest {
protected:
    // Design linked to Build; the link, null when it could not be made.
    Link* LinkDesignToBuild()
    {
        // This reference is used again after the second AddTask, so adding a task must not move
        // the ones already made.
        Task& design = AddTask("Design");
        build_ = &AddTask("Build");
        // An ASSERT cannot stand in a function that returns a value, so a refused link is recorded
        // here and the run goes on; the callers stop at their own null check.
        EXPECT_EQ(Plan().AddLink(&design, build_, 0), 0);
        // Build is new and has no other predecessor, so the first one is the link just made.
        return build_->FirstPredecessor();
    }
    Task* build_ = nullptr;
};

// A column as a database would give it: the number class together with a format, which decides how
// the number is read. With Long a lag of 480 is 480 working minutes.
ImexColumn StoredNumber(int16_t id, uint8_t formatKind, const char* value)
{
    ImexColumn column = Column(id, imex_kinds::Field, value);
    column.valueClass = imex_value_classes::Number;
    column.formatKind = formatKind;
    return column;
}

// Copies the leading bytes of the stored value into a T, past the text form that could hide a lost
// minute. T must be trivially copyable and no longer than the stored value, since sizeof T bytes
// are read whatever the field holds; a double taken from a rate is its amount alone.
template <class T>
T StoredValue(DataRecord& record, int16_t field)
{
    T value{};
    FieldValue stored = record.FieldValueOf(field);
    std::memcpy(&value, stored.Data(), sizeof value);
    return value;
}

// A database column of working minutes is a number: a fraction rounds half away from zero,
// so that a negative lag read back is the lag written and not one minute shorter.
TEST_F(TextToField, WorkingMinutesRoundHalfAwayFromZero)
{
    Link* link = LinkDesignToBuild();
    ASSERT_NE(link, nullptr);
    ImexRecord presenter(link);
    struct Case {
        const char* text;
        int32_t minutes;
    };
    // Rounding half up would turn -959.5 into -959; half away from zero gives -960, the mirror of
    // 959.5 giving 960. -959.4 is nearer to -959 and goes there. Blanks around the number and an
    // exponent are accepted, so 1.2e3 is 1200.
    for (const Case c : {Case{"-960", -960}, Case{"-959.5", -960}, Case{"959.5", 960}, Case{"-959.4", -959},
                         Case{" 480 ", 480}, Case{"1.2e3", 1200}, Case{"0", 0}}) {
        const std::vector<ImexColumn> columns = {StoredNumber(LinkField::Lag, imex_formats::Long, c.text)};
        EXPECT_EQ(presenter.TextToField(columns, 0), 0) << c.text;
        EXPECT_EQ(StoredValue<int32_t>(*link, LinkField::Lag), c.minutes) << c.text;
    }
}

// A database duration is held to the magnitude a typed duration may have: a remaining duration
// near the integer's limit overflowed the end of the assignment's remaining work.
TEST_F(TextToField, AStoredDurationPastTheLargestTypedOneIsTooLarge)
{
    Task& task = AddTask("Design");
    Resource& resource = AddResource("Ann");
    Assignment& assignment = Assign(task, resource);
    ImexRecord presenter(&assignment);
    // Writes one text to the remaining duration and hands back TextToField's code, so that
    // accepted and refused texts go the same way.
    auto set = [&](const std::string& text) {
        const std::vector<ImexColumn> columns = {
            StoredNumber(AssignmentField::RemDura, imex_formats::Long, text.c_str())};
        return presenter.TextToField(columns, 0);
    };
    // The limit itself is still accepted: the bound is inclusive. It also leaves a known value in
    // the field for the refusals that follow.
    ASSERT_EQ(set(std::to_string(kLargestTypedDuration)), 0);
    EXPECT_EQ(StoredValue<int32_t>(assignment, AssignmentField::RemDura), kLargestTypedDuration);
    // One past the limit, both ends of the 32-bit range, and a number that does not fit 32 bits at
    // all. The negative one shows that the magnitude is held to the limit, not just the upper
    // side.
    for (const std::string& text : {std::to_string(kLargestTypedDuration + 1), std::string("2147483647"),
                                    std::string("-2147483648"), std::string("1e12")}) {
        EXPECT_EQ(set(text), FieldMessage::ValueTooLarge) << text;
        EXPECT_EQ(StoredValue<int32_t>(assignment, AssignmentField::RemDura), kLargestTypedDuration) << text;
    }
    // The same presenter takes an ordinary duration after four refusals, so a refusal leaves
    // nothing behind that blocks the next value.
    ASSERT_EQ(set("480"), 0);
    EXPECT_EQ(StoredValue<int32_t>(assignment, AssignmentField::RemDura), 480);
}

// A database gives a whole number of a number column in its floating-point form: the field
// takes the number.
TEST_F(TextToField, AWholeNumberInFloatingPointFormIsTheNumber)
{
    Task& task = AddTask("Design");
    ImexRecord presenter(&task);
    struct Case {
        const char* text;
        const char* number;
    };
    // Leading zeros do not make a number octal: 0013 is 13. From 1e1 on, each expected number
    // differs from the one before it, so a text that was passed over without a change could not
    // pass. The last case leaves 19 in the field, which the refusals below count on.
    for (const Case c : {Case{"7.0", "7"}, Case{"7", "7"}, Case{"1e1", "10"}, Case{"0013", "13"}, Case{"+14", "14"},
                         Case{"150", "150"}, Case{" 12.000 ", "12"}, Case{"0016.00", "16"}, Case{"17.", "17"},
                         Case{"18.0e0", "18"}, Case{"000000000000019.0", "19"}}) {
        // The class is set by hand instead of through StoredNumber, because no format is to be
        // forced on this column.
        ImexColumn column = Column(TaskField::TaskNumber, imex_kinds::Field, c.text);
        column.valueClass = imex_value_classes::Number;
        EXPECT_EQ(presenter.TextToField({column}, 0), 0) << c.text;
        EXPECT_EQ(Text(task, TaskField::TaskNumber), c.number) << c.text;
    }
    // Working minutes are rounded, but a whole-number field is not: 7.5 is refused rather than
    // stored as 7 or 8.
    ImexColumn fraction = Column(TaskField::TaskNumber, imex_kinds::Field, "7.5");
    fraction.valueClass = imex_value_classes::Number;
    EXPECT_NE(presenter.TextToField({fraction}, 0), 0);
    EXPECT_EQ(Text(task, TaskField::TaskNumber), "19");
    // A fraction that is not all zeros, or a text after the zeros, is no whole number.
    for (const char* text : {"7.05", "7.00x", "7.0 0"}) {
        // 7.05 starts its fraction with a zero, so the digits must be looked at to the end. Blanks
        // may surround a number, as in the 12.000 case, but the one inside "7.0 0" splits it.
        ImexColumn column = Column(TaskField::TaskNumber, imex_kinds::Field, text);
        column.valueClass = imex_value_classes::Number;
        EXPECT_NE(presenter.TextToField({column}, 0), 0) << text;
        EXPECT_EQ(Text(task, TaskField::TaskNumber), "19") << text;
    }
}

// A whole number with a fraction of zeros keeps its sign, a negative zero's too, as the number
// read through strtod gives it.
TEST_F(TextToField, AWholeNumberWithZeroFractionKeepsItsSign)
{
    Link* link = LinkDesignToBuild();
    ASSERT_NE(link, nullptr);
    ImexRecord presenter(link);
    struct Case {
        const char* text;
        const char* lag;
    };
    // Without the Long format a lag number counts days, not minutes: 003.0 becomes 3d. Negative
    // zero is shown as plain 0d, and -3 is the form without a fraction to compare with.
    for (const Case c : {Case{"-2.00", "-2d"}, Case{"-0.0", "0d"}, Case{"003.0", "3d"}, Case{"-3", "-3d"}}) {
        ImexColumn column = Column(LinkField::Lag, imex_kinds::Field, c.text);
        column.valueClass = imex_value_classes::Number;
        EXPECT_EQ(presenter.TextToField({column}, 0), 0) << c.text;
        EXPECT_EQ(Text(*link, LinkField::Lag), c.lag) << c.text;
    }
}

// What is not one number is refused, and the field keeps the value it had.
TEST_F(TextToField, AStoredNumberThatIsNotOneNumberIsRefused)
{
    Link* link = LinkDesignToBuild();
    ASSERT_NE(link, nullptr);
    ImexRecord presenter(link);
    // A lag other than zero is stored first, so that a refused text that still wrote 0 would be
    // noticed.
    ASSERT_EQ(presenter.TextToField({StoredNumber(LinkField::Lag, imex_formats::Long, "-480")}, 0), 0);
    // A bare strtod would take the 12 of 12x and would read nan and inf as numbers, so these need
    // a check beyond it. 1e40 is a valid double but far outside a 32-bit count of minutes.
    for (const char* text : {"12x", "x12", "", "  ", "nan", "inf", "1e40", "--5"}) {
        const std::vector<ImexColumn> columns = {StoredNumber(LinkField::Lag, imex_formats::Long, text)};
        EXPECT_NE(presenter.TextToField(columns, 0), 0) << text;
        EXPECT_EQ(StoredValue<int32_t>(*link, LinkField::Lag), -480) << text;
    }
}

// A rate's and a units value's amount replaces the amount alone: the unit codes after it stay.
TEST_F(TextToField, AnAmountKeepsTheUnitsItWasGivenIn)
{
    Resource& ann = AddResource("Ann");
    ImexRecord resource(&ann);
    // The values behind the amount are different and not zero, so clearing or swapping them would
    // show in the byte comparison.
    ASSERT_EQ(ann.SetDefaultRate({40.0, 1, 2}), 0);
    unsigned char before[kRateValueBytes];
    // The bytes are copied out before the write, since the comparison needs the old state after
    // the field has changed.
    std::memcpy(before, ann.FieldValueOf(ResourceField::DefaultRate).Data(), sizeof before);
    ASSERT_EQ(resource.TextToField({StoredNumber(ResourceField::DefaultRate, imex_formats::Rate, "1234567.89")}, 0), 0);
    unsigned char after[kRateValueBytes];
    std::memcpy(after, ann.FieldValueOf(ResourceField::DefaultRate).Data(), sizeof after);
    EXPECT_EQ(StoredValue<double>(ann, ResourceField::DefaultRate), 1234567.89);
    // The amount is the double at the front of the value; the comparison starts right behind it
    // and covers the rest up to kRateValueBytes.
    EXPECT_EQ(std::memcmp(before + sizeof(double), after + sizeof(double), kRateValueBytes - sizeof(double)), 0);

    Task& build = AddTask("Build");
    Assignment& welding = Assign(build, ann);
    ImexRecord assignment(&welding);
    // 0.1 has no exact binary form, so the equality below holds only if the text is read as the
    // nearest double and is not passed through a narrower type on the way.
    ASSERT_EQ(assignment.TextToField({StoredNumber(AssignmentField::TotalUnits, imex_formats::Units, "0.1")}, 0), 0);
    EXPECT_EQ(StoredValue<double>(welding, AssignmentField::TotalUnits), 0.1);
}

// An extra column sets a member of the task, here durationUnit, from the first letter of its text.
// Case matters for one letter: m gives 0 and M gives 4, while w and W both give 3. A text that
// starts with none of the known letters gives 5 and is not refused.
TEST_F(TextToField, UnitExtrasTakeTheUnitOfTheirFirstLetter)
{
    Task& task = AddTask("Design");
    ImexRecord presenter(&task);
    struct Case {
        const char* text;
        int16_t unit;
    };
    for (const Case c : {Case{"m", 0}, Case{"hours", 1}, Case{"D", 2}, Case{"w", 3}, Case{"M", 4}, Case{"W", 3},
                         Case{"*", 5}, Case{"x", 5}}) {
        // -7 is no result in the table, so a case that wrote nothing would show even where two
        // neighbours expect the same unit.
        task.durationUnit = -7;
        const std::vector<ImexColumn> columns = {Column(imex_extra::DuraScale, imex_kinds::Extra, c.text)};
        EXPECT_EQ(presenter.TextToField(columns, 0), 0);
        EXPECT_EQ(task.durationUnit, c.unit) << c.text;
    }
}

// A duration may come in two columns, the number marked by kNoScaleBit and the unit letter by
// kScaleBit on the same field id. Applying the number column looks up its partner among the line's
// columns and joins them: 2 and w give 2w.
TEST_F(TextToField, ANoScaleDurationIsJoinedWithItsScaleColumn)
{
    Task& task = AddTask("Design");
    ImexRecord presenter(&task);
    const int16_t duration = TaskField::Duration;
    // The scale column may stand before the number: the search goes round to the start.
    const std::vector<ImexColumn> columns = {Column(int16_t(duration | kScaleBit), imex_kinds::Field, "w"),
                                             Column(TaskField::Notes, imex_kinds::Field, "n"),
                                             Column(int16_t(duration | kNoScaleBit), imex_kinds::Field, "2")};
    EXPECT_EQ(presenter.TextToField(columns, 0), 0) << "the scale alone applies nothing";
    EXPECT_EQ(Text(task, TaskField::Duration), "0d");
    EXPECT_EQ(presenter.TextToField(columns, 2), 0);
    Plan().Schedule();
    EXPECT_EQ(Text(task, TaskField::Duration), "2w");
}

// A line applied through its table's input plan: the fields that columns name themselves go
// straight in; a no-scale lag, which the link lets every record take, still takes the unit of
// its scale column, and a task's no-scale duration, which each record is asked about, too.
TEST_F(TextToField, ALineAppliedThroughItsPlanSetsEachKindOfColumn)
{
    Link* link = LinkDesignToBuild();
    ASSERT_NE(link, nullptr);
    Task& build = *build_;
    ImexRecord linkPresenter(link);
    const int16_t lag = LinkField::Lag;
    const std::vector<ImexColumn> linkColumns = {Column(int16_t(lag | kScaleBit), imex_kinds::Field, "w"),
                                                 Column(LinkField::Relation, imex_kinds::Field, "SS"),
                                                 Column(int16_t(lag | kNoScaleBit), imex_kinds::Field, "2"),
                                                 Column(LinkField::Text, imex_kinds::Field, "by hand")};
    // The plan is built for these columns and this presenter, so the task line further down gets a
    // plan of its own.
    ColumnInputPlan linkPlan(BuildInputOrder(linkColumns, linkPresenter));
    ASSERT_TRUE(ApplyColumns(linkColumns, linkPlan, linkPresenter, false));
    EXPECT_EQ(Text(*link, LinkField::Lag), "10d") << "two weeks, shown in days";
    EXPECT_EQ(Text(*link, LinkField::Relation), "SS");
    EXPECT_EQ(Text(*link, LinkField::Text), "by hand");

    ImexRecord taskPresenter(&build);
    const int16_t duration = TaskField::Duration;
    // The key kind names the task's own key, so its column is written like a field and renames
    // Build to Weld. The duration keeps the unit it came with and shows 3w, unlike the lag above.
    const std::vector<ImexColumn> taskColumns = {Column(int16_t(duration | kScaleBit), imex_kinds::Field, "w"),
                                                 Column(TaskField::TaskName, imex_kinds::Key, "Weld"),
                                                 Column(int16_t(duration | kNoScaleBit), imex_kinds::Field, "3"),
                                                 Column(TaskField::Notes, imex_kinds::Field, "twice")};
    ColumnInputPlan taskPlan(BuildInputOrder(taskColumns, taskPresenter));
    ASSERT_TRUE(ApplyColumns(taskColumns, taskPlan, taskPresenter, false));
    Plan().Schedule();
    EXPECT_EQ(Text(build, TaskField::TaskName), "Weld");
    EXPECT_EQ(Text(build, TaskField::Duration), "3w");
    EXPECT_EQ(Text(build, TaskField::Notes), "twice");
}

// Both columns are passed over with the answer 0: a file that carries them is not stopped, and the
// record does not change.
TEST_F(TextToField, ReadOnlyFieldsAndKeysOfOtherTablesAreLeftAlone)
{
    Task& task = AddTask("Design");
    ImexRecord presenter(&task);
    // If the status could be written, the check that it stays the same would say nothing about
    // read-only fields.
    ASSERT_TRUE(task.IsFieldReadOnly(TaskField::TaskStatus));
    const std::string status = Text(task, TaskField::TaskStatus);
    const std::vector<ImexColumn> columns = {Column(TaskField::TaskStatus, imex_kinds::Field, "Done"),
                                             Column(1, imex_kinds::ExtKey, "Other")};
    EXPECT_EQ(presenter.TextToField(columns, 0), 0);
    EXPECT_EQ(Text(task, TaskField::TaskStatus), status);
    EXPECT_EQ(presenter.TextToField(columns, 1), 0);
    EXPECT_EQ(Text(task, TaskField::TaskName), "Design");
}

// This duration column has neither scale bit, so the whole text goes to the field at once, and a
// text that is no duration comes back as a code other than 0.
TEST_F(TextToField, ARefusedTextIsTheRecordsRefusal)
{
    Task& task = AddTask("Design");
    ImexRecord presenter(&task);
    const std::vector<ImexColumn> columns = {Column(TaskField::Duration, imex_kinds::Field, "often")};
    EXPECT_NE(presenter.TextToField(columns, 0), 0);
    EXPECT_EQ(Text(task, TaskField::Duration), "0d");
}

// The order is a table of slots, one for each extra and each built-in field, holding a column's
// index or kNoInputColumn. Two columns for one field compete for a single slot, and the later one
// wins.
TEST_F(TextToField, InputOrderPutsExtrasFirstAndLeavesOutWhatIsNotImported)
{
    ImexRecord& tasks = Template(imex_tables::Task);
    ImexColumn skipped = Column(0, imex_kinds::Skipped, "");
    // The kind alone does not set this flag, so the helper's column needs it added.
    skipped.skipped = 1;
    const std::vector<ImexColumn> columns = {Column(TaskField::Notes, imex_kinds::Field, ""),
                                             Column(imex_extra::RemainStart, imex_kinds::Extra, ""),
                                             Column(int16_t(TaskField::Duration | kScaleBit), imex_kinds::Field, ""),
                                             Column(int16_t(TaskField::Duration | kNoScaleBit), imex_kinds::Field, ""),
                                             Column(1, imex_kinds::ExtKey, ""),
                                             skipped,
                                             Column(TaskField::TaskName, imex_kinds::Key, ""),
                                             Column(TaskField::Notes, imex_kinds::Field, "")};
    const std::vector<int16_t> order = BuildInputOrder(columns, tasks);
    ASSERT_EQ(order.size(), std::size_t(tasks.BuiltInFieldCount() + kExtraFieldCount));
    std::vector<int16_t> placed;
    for (const int16_t index : order)
        if (index != kNoInputColumn)
            placed.push_back(index);
    // Remain Start, then Task Name, Notes (the later column of the two) and Duration in field
    // order.
    const std::vector<int16_t> expected = {1, 6, 7, 3};
    // Of the eight columns, 0 lost its slot to 7. Column 2 is a scale, which the number in column
    // 3 fetches itself; 4 is another table's key and 5 is skipped, so none of these has a place.
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(order[imex_extra::RemainStart], 1);
}

}  // namespace
