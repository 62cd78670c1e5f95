// Computed field values: each read gives a value of its own, so values of one field read one
// after another, on two tasks, stay apart, and a kept value outlives the next read.
#include "fields_fixture.h"

#include "model/task.h"
#include "model/task_fields.h"

#include <cstring>
#include <string>

namespace {

using namespace fieldstest;

// These tests hold several field values at once and check that none changes another. A computed
// value carries its bytes inside the FieldValue, so it stays valid after later reads, whereas a
// stored field answers with the address of the member in the record.
class ComputedValuesTest : public FieldsFixture {
protected:
    static int32_t LongOf(const FieldValue& value)
    {
        int32_t v = 0;
        // Data gives an untyped pointer, so the four bytes are copied out instead of being read
        // through a cast.
        std::memcpy(&v, value.Data(), sizeof v);
        return v;
    }
    static std::string TextOf(const FieldValue& value) { return static_cast<const char*>(value.Data()); }
};

TEST_F(ComputedValuesTest, TwoTasksValuesOfOneFieldStayApart)
{
    Task* a = AddTask("Survey", 480);
    Task* b = AddTask("Excavate", 960);
    struct Case {
        int16_t field;
        int32_t first;
        int32_t second;
    };
    for (const Case& c : {Case{TaskField::Duration, 480, 960}, Case{TaskField::ElapsedDuration, 480, 960},
                          Case{TaskField::RemainingDuration, 480, 960}}) {
        // Both values are read before either is checked. With one buffer shared by the reads, the
        // first would show 960 instead of 480.
        const FieldValue first = a->FieldValueOf(c.field);
        const FieldValue second = b->FieldValueOf(c.field);
        EXPECT_EQ(LongOf(first), c.first) << "field " << c.field;
        EXPECT_EQ(LongOf(second), c.second) << "field " << c.field;
    }
}

TEST_F(ComputedValuesTest, TextValuesStayApartAndACopyKeepsItsOwn)
{
    Task* a = AddTask("Survey", 480);
    Task* b = AddTask("Excavate", 480);
    ASSERT_EQ(Type(*b, TaskField::SchedType, "ALAP"), 0);
    const FieldValue asap = a->FieldValueOf(TaskField::SchedType);
    FieldValue alap = b->FieldValueOf(TaskField::SchedType);
    EXPECT_EQ(TextOf(asap), Text(*a, TaskField::SchedType));
    EXPECT_EQ(TextOf(alap), Text(*b, TaskField::SchedType));
    EXPECT_NE(TextOf(asap), TextOf(alap));
    const FieldValue copy = alap;
    // Overwriting the source after the copy shows that the copy does not merely point into it.
    alap = a->FieldValueOf(TaskField::SchedType);
    EXPECT_EQ(TextOf(copy), Text(*b, TaskField::SchedType));
    EXPECT_NE(copy.Data(), alap.Data()) << "a copy holds its value in itself";
}

TEST_F(ComputedValuesTest, AStoredFieldAnswersItsPlaceInTheRecord)
{
    Task* a = AddTask("Survey", 480);
    // Addresses are compared, not contents: an equal value held elsewhere would fail.
    EXPECT_EQ(a->FieldValueOf(TaskField::Priority).Data(), &a->priority);
    EXPECT_EQ(a->FieldValueOf(TaskField::EarlyStart).Data(), &a->schedStart);
}

}  // namespace
