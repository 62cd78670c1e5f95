// Field texts under other [intl] settings: a comma as decimal separator in typed and shown
// numbers, percents, durations and rates of fields, and a semicolon as list separator in the
// predecessor list.
#include "fields_fixture.h"

#include "core/international_settings.h"
#include "core/string.h"

#include <string>

namespace {

using namespace fieldstest;

constexpr int16_t kPercentComplete = 9;
constexpr int16_t kDuration = 7;
constexpr int16_t kPredecessors = 16;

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
    ASSERT_EQ(Type(*task, kDuration, "1,5d"), 0);
    EXPECT_EQ(Shown(*task, kDuration), "1,5d");
    EXPECT_EQ(task->Duration(), 720);
    ASSERT_EQ(Type(*task, kPercentComplete, "50%"), 0);
    EXPECT_EQ(Shown(*task, kPercentComplete), "50,00%");
    EXPECT_EQ(Type(*task, kPercentComplete, "150,5%"), 132);
}

TEST_F(InternationalFieldsTest, PredecessorListsUseTheListSeparator)
{
    AddTask("Survey", 480);
    AddTask("Excavate", 480);
    Task* pour = AddTask("Pour", 480);
    ASSERT_EQ(Type(*pour, kPredecessors, "1; 2SS"), 0);
    EXPECT_EQ(Shown(*pour, kPredecessors), "1;2SS");
    EXPECT_EQ(Shown(*pour, 17), "Survey;Excavate");
}

}  // namespace
