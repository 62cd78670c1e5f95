// A field's value as the text of its exchange column.
#include "database/imex_record.h"
#include "database/imex_session.h"

#include "calendar/date_text.h"
#include "core/string.h"
#include "database_world.h"
#include "model/link.h"
#include "model/link_fields.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "support/project_tasks.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

using testsupport::ImexTest;

namespace {

// Checks the text that a record's field takes in an exchange column, for text mode and for
// databases. Each test sets a value on a task, link or resource, has Column build the column from
// a one-item field list, and passes both to Text, which runs FieldToText and returns what it left
// in the column. Tests that type a duration take their task from NewTask and call Schedule before
// reading; those that set a member directly do without a project. The database flag must be the
// same for Column and Text, since it picks both the column's format and the way the value is
// written.
class FieldToTextTest : public ImexTest {
protected:
    void TearDown() override
    {
        // The orders are emptied while the base fixture still stands; project_ itself is destroyed
        // only after TearDown, together with the fixture object.
        testsupport::EmptyProjectOrders(project_);
        ImexTest::TearDown();
    }
    // A task of the fixture's project (a task's durations live in its project's schedule).
    Task& NewTask()
    {
        Task* task = new Task(&project_);
        project_.AppendTask(task);
        return *task;
    }
    // The column a text-mode field list item makes, with a width of its own.
    ImexColumn Column(int16_t table, int16_t id, uint16_t kind, int16_t width = kTextWidth, bool database = false)
    {
        ImexTableSettings settings;
        settings.templateRecord = &Template(table);
        // Only a database item carries a column name, here the dummy "c"; a text-mode item has
        // none.
        settings.fields = ImexFieldList{{id, kind, width, database ? std::optional<std::string>("c") : std::nullopt}};
        // The list has a single item, so front() is its column, returned by value so that no test
        // depends on the list's lifetime.
        return BuildColumnList(settings, database)->front();
    }
    // The column is taken by value because FieldToText stores its result in it; a caller can
    // therefore reuse one const column for several records. A missing value fails the test here
    // without ending it.
    std::string Text(DataRecord& record, ImexColumn column, bool database = false)
    {
        ImexRecord presenter(&record);
        presenter.FieldToText(column, database);
        EXPECT_TRUE(column.value);
        return column.ValueText();
    }

    Project project_;
};

TEST_F(FieldToTextTest, OwnTextsWithTheirScaleVariantsAndWidths)
{
    Task& task = NewTask();
    ASSERT_EQ(task.SetFieldText(TaskField::TaskName, "  Design work ", FieldTextMode::Undo), 0);
    ASSERT_EQ(task.SetFieldText(TaskField::Duration, "12d", FieldTextMode::Undo), 0);
    // The duration cases read back through the project's schedule, so it is brought up to date
    // after the edits and before the first Text call.
    project_.Schedule();
    struct Case {
        const char* what;
        int16_t id;
        uint16_t kind;
        int16_t width;
        const char* text;
    };
    // The scale bits split one text in two at its first unit character: "12d" gives "12" and "d".
    // For the PERT durations the first slash already ends the number, so the same task gives "12"
    // and "/12/12d".
    const Case cases[] = {
        {"a text keeps its blanks", TaskField::TaskName, imex_kinds::Field, kTextWidth, "  Design work "},
        {"a text file takes a text whole, whatever the width", TaskField::TaskName, imex_kinds::Key, 8,
         "  Design work "},
        {"the whole duration", TaskField::Duration, imex_kinds::Field, kTextWidth, "12d"},
        {"the number alone", int16_t(TaskField::Duration | kNoScaleBit), imex_kinds::Field, kTextWidth, "12"},
        {"the unit alone", int16_t(TaskField::Duration | kScaleBit), imex_kinds::Field, kTextWidth, "d"},
        {"the PERT durations cut at their first unit character", int16_t(TaskField::PertDuration | kNoScaleBit),
         imex_kinds::Field, kTextWidth, "12"},
        {"the PERT unit part", int16_t(TaskField::PertDuration | kScaleBit), imex_kinds::Field, kTextWidth,
         "/12/12d"},
        {"a number", TaskField::Priority, imex_kinds::Field, kTextWidth, "50"},
        {"the duration unit letter", imex_extra::DuraScale, imex_kinds::Extra, kTextWidth, "d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(task, Column(imex_tables::Task, c.id, c.kind, c.width)), c.text) << c.what;
    // A database column holds at most its width.
    EXPECT_EQ(Text(task, Column(imex_tables::Task, TaskField::TaskName, imex_kinds::Key, 8, true), true), "  Design");
}

TEST_F(FieldToTextTest, UnitCodesBecomeLettersStarOrBlank)
{
    // No project is needed, as the unit code is written straight into the task.
    Task task(nullptr);
    const ImexColumn column = Column(imex_tables::Task, imex_extra::DuraScale, imex_kinds::Extra);
    // Codes 0 to 4 have a letter each and 5 is the star; 6 and -1 probe just past both ends of the
    // range, where a blank is expected.
    const struct {
        int16_t code;
        const char* letter;
    } cases[] = {{0, "m"}, {1, "h"}, {2, "d"}, {3, "w"}, {4, "M"}, {5, "*"}, {6, " "}, {-1, " "}};
    for (const auto& c : cases) {
        task.durationUnit = c.code;
        EXPECT_EQ(Text(task, column), c.letter) << c.code;
    }
}

TEST_F(FieldToTextTest, RemainStartInTheUsersFormInTextModeAndTheExportFormForDatabases)
{
    Task task(nullptr);
    // 9000 whole days of 1440 minutes plus 480 minutes, which puts the time of day at 08:00.
    const DateTime start = 60 * 24 * 9000 + 8 * 60;
    task.remainingStart = start;
    String userForm;
    String exportForm;
    FormatDateTime(start, userForm, false);
    FormatDateTime(start, exportForm, true);
    // If both forms gave the same text, the two checks below could not tell which one was used.
    ASSERT_STRNE(userForm.Text(), exportForm.Text());
    EXPECT_EQ(Text(task, Column(imex_tables::Task, imex_extra::RemainStart, imex_kinds::Extra)), userForm.Text());
    EXPECT_EQ(Text(task, Column(imex_tables::Task, imex_extra::RemainStart, imex_kinds::Extra, 20, true), true),
              exportForm.Text());
}

TEST_F(FieldToTextTest, NumbersLoseTheirBlanksAndAnEmptyNumberIsZero)
{
    // A link without its predecessor shows no Pred#.
    Link link;
    link.predecessor = nullptr;
    const ImexColumn predecessor = Column(imex_tables::Link, LinkField::Predecessor, imex_kinds::Field);
    // The zero below depends on the column being of the Number class; the text and date columns
    // further down stay empty instead.
    ASSERT_EQ(predecessor.valueClass, imex_value_classes::Number);
    EXPECT_EQ(Text(link, predecessor), "0");

    // An empty text stays empty.
    Task task(nullptr);
    EXPECT_EQ(Text(task, Column(imex_tables::Task, TaskField::Notes, imex_kinds::Field)), "");
    // An empty date stays empty as well.
    EXPECT_EQ(Text(task, Column(imex_tables::Task, TaskField::DependencyDate, imex_kinds::Field)), "");
}

TEST_F(FieldToTextTest, DatabaseFormsWriteTheStoredValue)
{
    Resource resource;
    resource.cost = 12.5;
    Task& task = NewTask();
    ASSERT_EQ(task.SetFieldText(TaskField::Duration, "2d", FieldTextMode::Undo), 0);
    project_.Schedule();
    const ImexColumn cost = Column(imex_tables::Resource, ResourceField::Cost, imex_kinds::Field, 15, true);
    // Guards the premise of the next check: the cost has to go through the Rate format for its
    // stored floating-point value to be written.
    ASSERT_EQ(cost.formatKind, imex_formats::Rate);
    EXPECT_EQ(Text(resource, cost, true), "12.5");
    const ImexColumn duration = Column(imex_tables::Task, TaskField::Duration, imex_kinds::Field, 10, true);
    ASSERT_EQ(duration.formatKind, imex_formats::Long);
    // The stored value is in minutes, not in the unit that was typed: 2 days of 480 working
    // minutes are 960.
    EXPECT_EQ(Text(task, duration, true), "960") << "two days of working minutes";
}

// The floating-point database forms are written whole: the text reads back as the stored
// value, however many digits that takes, and a column's width never cuts a number.
TEST_F(FieldToTextTest, DatabaseNumbersReadBackExactly)
{
    const ImexColumn cost = Column(imex_tables::Resource, ResourceField::Cost, imex_kinds::Field, 15, true);
    // The last value needs 17 significant digits and 19 characters, more than the column's width
    // of 15, so it would show both rounding and cutting. 1e-9 covers the exponent form, and -960 a
    // whole number without a decimal point.
    const struct {
        double value;
        const char* text;
    } cases[] = {{1234567.89, "1234567.89"}, {0.1, "0.1"},           {-960, "-960"},
                 {1e-9, "1e-09"},            {12.5, "12.5"},         {0.30000000000000004, "0.30000000000000004"}};
    for (const auto& c : cases) {
        Resource resource;
        resource.cost = c.value;
        const std::string text = Text(resource, cost, true);
        EXPECT_EQ(text, c.text);
        // The comparison is exact on purpose: a tolerance would hide digits lost in the text.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
    }
}

}  // namespace
