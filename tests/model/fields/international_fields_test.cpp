// Field texts under other [intl] settings: a comma as decimal separator in typed and shown
// numbers, percents, durations and rates of fields, and a semicolon as list separator in the
// predecessor list.
#include "fields_fixture.h"
#include "model/task_fields.h"

#include "core/international_settings.h"
#include "core/string.h"

#include <string>

namespace {

using namespace fieldstest;

class InternationalFieldsTest : public FieldsFixture {
protected:
    void SetUp() override
    {
        FieldsFixture::SetUp();
        temp_.Write("home/win.ini", "[intl]\r\nsDecimal=,\r\nsList=;\r\n");
        ForgetInternationalSettings();
        ReadDecimalSeparator();
    }
    void TearDown() override
    {
        FieldsFixture::TearDown();
        ReadDecimalSeparator();
    }
};

TEST_F(InternationalFieldsTest, NumbersAreTypedAndShownWithTheDecimalComma)
{
    Task* task = AddTask("Survey", 960);
    // Durations are cached until the next schedule: the test refreshes them before reading.
    ASSERT_EQ(Type(*task, TaskField::Duration, "1,5d"), 0);
    EXPECT_EQ(Shown(*task, TaskField::Duration), "1,5d");
    EXPECT_EQ(task->Duration(), 720);
    ASSERT_EQ(Type(*task, TaskField::PercentComplete, "50%"), 0);
    EXPECT_EQ(Shown(*task, TaskField::PercentComplete), "50,00%");
    EXPECT_EQ(Type(*task, TaskField::PercentComplete, "150,5%"), 132);
}

TEST_F(InternationalFieldsTest, PredecessorListsUseTheListSeparator)
{
    AddTask("Survey", 480);
    AddTask("Excavate", 480);
    Task* pour = AddTask("Pour", 480);
    ASSERT_EQ(Type(*pour, TaskField::Predecessors, "1; 2SS"), 0);
    EXPECT_EQ(Shown(*pour, TaskField::Predecessors), "1;2SS");
    EXPECT_EQ(Shown(*pour, 17), "Survey;Excavate");
}

}  // namespace
