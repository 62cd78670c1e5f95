// The assignment fields: their names, the values they show, and the checks of their setters.
#include "calendar/duration_text.h"
#include "model/field_table.h"
#include "model/field_text_reader.h"
#include "resource/assignment_field_ids.h"
#include "resource/assignment_field_table.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

#include <set>
#include <string>
#include <vector>

using namespace costtest;
namespace F = AssignmentField;
namespace T = AssignmentText;

namespace {

// Drives the assignment fields through their descriptors: a test fetches one by index, calls its
// set, value or read-only handler on a live assignment from the fixture, and then checks both the
// answer and the assignment's own state. A setter answers 0 when it accepts a value and a text id
// when it refuses. Values pass through untyped pointers, so the compiler can't catch a mismatch;
// each helper packs the type its fields expect, and a new test must pick the helper that fits the
// field.
class FieldTableTest : public CostFixture {
protected:
    static const FieldDescriptor& Field(int16_t index) { return AssignmentFieldTable().At(index); }

    static uint16_t SetUnits(Assignment& a, int16_t field, double amount, int16_t unit)
    {
        UnitsCell cell{amount, unit};
        return Field(field).setHandler(a, &cell);
    }
    static uint16_t SetReal(Assignment& a, int16_t field, double value) { return Field(field).setHandler(a, &value); }
    static uint16_t SetMinutes(Assignment& a, int16_t field, int32_t value)
    {
        return Field(field).setHandler(a, &value);
    }
    static uint16_t SetRate(Assignment& a, double value, int16_t unit, int16_t perUnit)
    {
        ResourceRate rate{value, unit, perUnit};
        return Field(F::Rate).setHandler(a, &rate);
    }
    // Works only for fields whose value is a double. The number is copied out in the same
    // expression, while the temporary returned by the handler still exists.
    static double RealValue(Assignment& a, int16_t field)
    {
        return *static_cast<const double*>(Field(field).valueHandler(a).Data());
    }
};

TEST_F(FieldTableTest, EachFieldHasItsOwnShortAndLongName)
{
    Assignment& a = Assign(first, ann, 1.0);
    ASSERT_EQ(a.BuiltInFieldCount(), 23);
    std::set<std::string> longNames;
    // Name ids run in step with the field index: field 0 has 700 and 1200, field 22 has 722 and
    // 1222. Inserting or reordering fields therefore shifts the ids expected here.
    for (int16_t i = 0; i < F::Count; ++i) {
        EXPECT_EQ(Field(i).nameId, 700 + i);
        EXPECT_EQ(Field(i).longNameId, 1200 + i);
        // Zeroed on each pass, so a getter that writes nothing leaves an empty text and fails the
        // check below instead of passing on the previous field's name.
        char shortName[kFieldNameBuffer] = {}, longName[kFieldNameBuffer] = {};
        a.GetFieldName(i, shortName);
        a.GetFieldLongName(i, longName);
        EXPECT_STRNE(longName, "") << i;
        EXPECT_STREQ(longName, shortName) << "field " << i << " is named by its own long name";
        longNames.insert(longName);
    }
    // The set drops duplicates, so it reaches 23 only if no two fields share a long name.
    EXPECT_EQ(longNames.size(), 23u);
    char name[kFieldNameBuffer] = {};
    a.GetFieldLongName(F::Rate, name);
    EXPECT_STREQ(name, "Rate");
    a.GetFieldLongName(F::Start, name);
    EXPECT_STREQ(name, "Start");
}

TEST_F(FieldTableTest, DistributionIsChosenByItsFirstLetter)
{
    Assignment& a = Assign(first, ann, 1.0);
    struct Case {
        const char* text;
        uint16_t answer;
        int16_t mode;
    };
    // The cases run in order on one assignment. The two refused texts expect Effort only because
    // the accepted "E" before them left that mode in place, so moving a row can change what the
    // next ones must expect.
    const Case cases[] = {
        {"e", 0, UnitsMode::Effort},
        {"Spread", 0, UnitsMode::Spreadsheet},
        {"uniform", 0, UnitsMode::Uniform},
        {"E", 0, UnitsMode::Effort},
        {"x", T::BadDistribution, UnitsMode::Effort},
        {"", T::BadDistribution, UnitsMode::Effort},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Field(F::Distribution).setHandler(a, c.text), c.answer) << c.text;
        EXPECT_EQ(a.unitsMode, c.mode) << c.text;
    }
    EXPECT_STREQ(static_cast<const char*>(Field(F::Distribution).valueHandler(a).Data()), "Effort");
}

// A reader of a units or rate field keeps the texts it made: an amount read again reads the
// same text, amounts alike in their low bits (a quarter, a half, an eighth) each their own,
// and an amount in another unit its own unit's text, as the field texts show them.
TEST_F(FieldTableTest, AUnitsOrRateReaderReadsEachValueAsItsFieldText)
{
    Assignment& a = Assign(first, ann, 1.0);
    struct Case {
        double rate;
        int16_t unit;
    };
    const Case cases[] = {
        {0.25, kUnitHour}, {0.5, kUnitHour},  {0.25, kUnitDay}, {0.5, kUnitHour},
        {0.25, kUnitHour}, {0.125, kUnitDay}, {0.25, kUnitDay}, {0.125, kUnitHour},
    };
    for (int16_t field : {F::TotalUnits, F::Rate}) {
        // One reader serves all the cases of a field. Made anew for each case, it would never meet
        // a value it had already read, such as 0.5 per hour in the second and fourth rows.
        const FieldTextReader reader(a, field);
        std::vector<std::string> read;
        std::vector<std::string> shown;
        for (const Case& c : cases) {
            a.rate = c.rate;
            a.workUnit = c.unit;
            char text[kFieldTextBuffer] = {};
            // The result of Read is taken as the text's length, so a wrong length fails the
            // comparison too. The string is copied before FieldText reuses the same buffer.
            read.emplace_back(text, reader.Read(a, text));
            a.FieldText(field, text, 0);
            shown.emplace_back(text);
        }
        EXPECT_EQ(read, shown) << field;
        // Keeps the comparison above from passing emptily: if 0.25 and 0.5 were shown alike, a
        // reader mixing them up would go unnoticed.
        EXPECT_NE(shown[0], shown[1]) << field;
        EXPECT_NE(shown[0], shown[2]) << field << ": the same amount in another unit";
    }
}

TEST_F(FieldTableTest, UnitsSettersCheckUnitAndSignFirst)
{
    Assignment& a = Assign(first, ann, 1.0);
    const int16_t unitsFields[] = {F::TotalUnits, F::ActualUnits, F::RemainUnits, F::BaseUnits, F::WorkPerformedUnits};
    for (int16_t field : unitsFields) {
        EXPECT_EQ(SetUnits(a, field, 10.0, kUnitBased), T::UnitsOnTimeCost) << field;
        EXPECT_EQ(SetUnits(a, field, -1.0, 1), T::NegativeEffort) << field;
    }
    // Turns the check round: with a unit-based resource it is the time unit that is refused.
    ann->workUnit = kUnitBased;
    EXPECT_EQ(SetUnits(a, F::BaseUnits, 10.0, 1), T::TimeScaleOnUnitCost);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, true), 2400.0) << "refusals change nothing";
}

TEST_F(FieldTableTest, TotalUnitsWithoutARate)
{
    Assignment& a = Assign(first, ann, 1.0);
    // At a rate of 0 no length of work adds up to 5000 units, so the modes that work by rate
    // refuse the total. Effort accepts it because it stores the amount itself in fixedAmount.
    a.rate = 0.0;
    EXPECT_EQ(SetUnits(a, F::TotalUnits, 5000.0, 1), T::ZeroRateTotal);
    a.unitsMode = UnitsMode::Spreadsheet;
    EXPECT_EQ(SetUnits(a, F::TotalUnits, 5000.0, 1), T::ZeroRateTotal);
    a.unitsMode = UnitsMode::Effort;
    EXPECT_EQ(SetUnits(a, F::TotalUnits, 5000.0, 1), 0);
    EXPECT_DOUBLE_EQ(a.fixedAmount, 5000.0);
    // Below the actual units a Uniform assignment keeps no remaining minutes.
    a.unitsMode = UnitsMode::Uniform;
    a.rate = 1.0;
    a.SetCompletedMinutes(960);
    // 960 minutes at rate 1 are 960 units already done. Asking for 100 is accepted, and the
    // remainder stops at 0 instead of becoming -860.
    EXPECT_EQ(SetUnits(a, F::TotalUnits, 100.0, 1), 0);
    EXPECT_EQ(a.RemainingWorkMinutes(), 0);
}

TEST_F(FieldTableTest, RateChecks)
{
    Assignment& a = Assign(first, ann, 1.0);
    EXPECT_EQ(SetRate(a, 1.0, kUnitBased, 2), T::BadRateFormat);
    EXPECT_EQ(SetRate(a, 1.0, 1, kUnitBased), T::RateNotPerTime);
    EXPECT_EQ(SetRate(a, -1.0, 1, 2), T::NegativeRate);
    EXPECT_EQ(SetRate(a, 0.0, 1, 2), 0) << "a Uniform rate of 0 is stored";
    EXPECT_EQ(a.rate, 0.0);
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 1200.0;
    // The zero just accepted in Uniform mode is refused here, since Effort divides the fixed
    // amount by the rate to get the minutes. The answer is NegativeRate although the value is not
    // negative.
    EXPECT_EQ(SetRate(a, 0.0, 1, 2), T::NegativeRate);
    // In Effort mode the rate sets the length of the work: 1200 units at 2 a minute.
    EXPECT_EQ(SetRate(a, 2.0, 1, 2), 0);
    EXPECT_EQ(a.RemainingWorkMinutes(), 600);
    const FieldValue shown = Field(F::Rate).valueHandler(a);
    EXPECT_DOUBLE_EQ(static_cast<const ResourceRate*>(shown.Data())->value, 2.0);
}

TEST_F(FieldTableTest, PercentsDurationsAndCostsAreChecked)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Percentages are held as fractions, so 1.5 stands for 150 % and lies above the upper limit of
    // 1.
    for (int16_t field : {F::PercentComplete, F::BasePercentComplete}) {
        EXPECT_EQ(SetReal(a, field, 1.5), T::BadPercent) << field;
        EXPECT_EQ(SetReal(a, field, -0.1), T::BadPercent) << field;
    }
    for (int16_t field : {F::ActualCost, F::BaseCost, F::Bcwp})
        EXPECT_EQ(SetReal(a, field, -1.0), T::NegativeCost) << field;
    EXPECT_EQ(SetMinutes(a, F::Start, -1), T::NegativeDuration);
    EXPECT_EQ(SetMinutes(a, F::RemDura, -1), T::NegativeDuration);
    // A later start moves the remaining work; its length stays.
    EXPECT_EQ(SetMinutes(a, F::Start, 120), 0);
    EXPECT_EQ(a.FirstRemainingOffset(), 120);
    // Start is read and written as a count of minutes in an int32_t, not as a DateTime; the cast
    // has to match that.
    EXPECT_EQ(*static_cast<const int32_t*>(Field(F::Start).valueHandler(a).Data()), 120);
    EXPECT_EQ(SetMinutes(a, F::RemDura, 480), 0);
    EXPECT_EQ(*static_cast<const int32_t*>(Field(F::RemDura).valueHandler(a).Data()), 480);
}

TEST_F(FieldTableTest, ValuesAndReadOnlyFields)
{
    Assignment& a = Assign(first, ann, 1.0);
    // 2400 units at Ann's 0.50.
    EXPECT_DOUBLE_EQ(RealValue(a, F::TotalCost), 1200.0);
    EXPECT_DOUBLE_EQ(RealValue(a, F::PercentComplete), 0.0);
    // Base %Compl without a baseline: 0, or 1 once work was performed.
    EXPECT_DOUBLE_EQ(RealValue(a, F::BasePercentComplete), 0.0);
    // The baseline has to be set before the percentage, which is taken of it: 0.25 x 2400 gives
    // 600 units performed, and those at 0.50 give the 300.00 of Bcwp.
    EXPECT_EQ(SetUnits(a, F::BaseUnits, 2400.0, 1), 0);
    EXPECT_EQ(SetReal(a, F::BasePercentComplete, 0.25), 0);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 600.0);
    EXPECT_DOUBLE_EQ(RealValue(a, F::BasePercentComplete), 0.25);
    EXPECT_DOUBLE_EQ(RealValue(a, F::Bcwp), 300.0);
    // Read-only fields.
    EXPECT_TRUE(Field(F::TotalCost).readOnlyHandler(a));
    EXPECT_TRUE(Field(F::ActualCost).readOnlyHandler(a)) << "no actual units yet";
    EXPECT_FALSE(Field(F::Start).readOnlyHandler(a));
    task->options |= TaskOption::Hammock;
    EXPECT_TRUE(Field(F::Start).readOnlyHandler(a));
    // Plain assignment, unlike the |= above, clears the Hammock bit, so Subproject alone must make
    // the remaining units read-only.
    task->options = TaskOption::Subproject;
    EXPECT_TRUE(Field(F::RemainUnits).readOnlyHandler(a));
}

}  // namespace
