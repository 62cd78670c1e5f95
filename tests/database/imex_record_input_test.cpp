#include "database/imex_record.h"
#include "database/imex_session.h"
#include "database/text_import.h"
#include "import_world.h"
#include "model/task_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ImportTest;

namespace {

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

using TextToField = ImportTest;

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
        task.durationUnit = -7;
        const std::vector<ImexColumn> columns = {Column(imex_extra::DuraScale, imex_kinds::Extra, c.text)};
        EXPECT_EQ(presenter.TextToField(columns, 0), 0);
        EXPECT_EQ(task.durationUnit, c.unit) << c.text;
    }
}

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

TEST_F(TextToField, ReadOnlyFieldsAndKeysOfOtherTablesAreLeftAlone)
{
    Task& task = AddTask("Design");
    ImexRecord presenter(&task);
    ASSERT_TRUE(task.IsFieldReadOnly(TaskField::TaskStatus));
    const std::string status = Text(task, TaskField::TaskStatus);
    const std::vector<ImexColumn> columns = {Column(TaskField::TaskStatus, imex_kinds::Field, "Done"),
                                             Column(1, imex_kinds::ExtKey, "Other")};
    EXPECT_EQ(presenter.TextToField(columns, 0), 0);
    EXPECT_EQ(Text(task, TaskField::TaskStatus), status);
    EXPECT_EQ(presenter.TextToField(columns, 1), 0);
    EXPECT_EQ(Text(task, TaskField::TaskName), "Design");
}

TEST_F(TextToField, ARefusedTextIsTheRecordsRefusal)
{
    Task& task = AddTask("Design");
    ImexRecord presenter(&task);
    const std::vector<ImexColumn> columns = {Column(TaskField::Duration, imex_kinds::Field, "often")};
    EXPECT_NE(presenter.TextToField(columns, 0), 0);
    EXPECT_EQ(Text(task, TaskField::Duration), "0d");
}

TEST_F(TextToField, InputOrderPutsExtrasFirstAndLeavesOutWhatIsNotImported)
{
    ImexRecord& tasks = Template(imex_tables::Task);
    ImexColumn skipped = Column(0, imex_kinds::Skipped, "");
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
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(order[imex_extra::RemainStart], 1);
}

}  // namespace
