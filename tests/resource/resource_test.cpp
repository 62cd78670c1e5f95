// The resource record: its setters with their refusals, the work-unit rescaling, rates at a
// date with inflation, availability, and the record body of the table file.
#include "resource/inflation_schedule.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace restest;

namespace {

// Exercises a resource through its direct setters, its text fields and its binary record, and
// reads the results back from its public members. Setters answer 0 when they accept a value and a
// message number when they refuse it, and a refusal must leave the stored values alone. The
// fixture installs its own table as the global one before each test, and Add puts new resources
// into that table. Rates travel as three values: an amount, the unit it is measured in and the
// unit it is taken per.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceTable::SetGlobal(&table); }
    void TearDown() override
    {
        // Both globals are cleared because the table dies with the fixture and some tests install
        // a schedule from their own stack. A pointer left here would outlive its object and reach
        // the next test.
        ResourceTable::SetGlobal(nullptr);
        InflationSchedule::SetGlobal(nullptr);
    }

    Resource* Add(int16_t number)
    {
        Resource* r = new Resource();
        r->number = number;
        table.Append(r);
        return r;
    }

    ResourceTable table;
};

TEST_F(ResourceTest, NewResourceHasTheDefaultsAndAUniqueId)
{
    Resource* a = Add(1);
    Resource* b = Add(2);
    EXPECT_EQ(a->type, 'L');
    EXPECT_EQ(a->workUnit, 1);
    EXPECT_EQ(a->availabilityUnit, 2);
    EXPECT_EQ(a->defaultRate, 1.0);
    EXPECT_EQ(a->inflationLetter, ' ');
    EXPECT_EQ(a->userCosts[3], (ResourceRate{0.0, 5, 1}));
    EXPECT_GT(a->resId.Length(), 0);
    EXPECT_FALSE(TextEquals(a->resId, b->resId.Text()));
    EXPECT_EQ(a->KindNameId(), 6161);
    EXPECT_EQ(a->KindCode(), 16);
    EXPECT_EQ(a->BuiltInFieldCount(), 23);
}

TEST_F(ResourceTest, CostTenPerHourIsStoredPerMinute)
{
    Resource* r = Add(1);
    // The last 1 means per hour, so 10 is divided by 60 and kept as about 0.1667 a minute. The 5
    // says that the amount itself is not a time.
    ASSERT_EQ(r->SetCost({StoredRateValue(10.0, 5, 1), 5, 1}), 0);
    EXPECT_DOUBLE_EQ(r->cost, 10.0 / 60.0);
    EXPECT_DOUBLE_EQ(ShownRateValue(r->CostValue().value, 5, r->workUnit), 10.0);
}

TEST_F(ResourceTest, CostPerUnitMakesAMaterialUnitBasedAndKeepsTheShownNumbers)
{
    Resource* r = Add(1);
    ASSERT_EQ(r->SetTypeText("mat"), 0);
    ASSERT_EQ(r->type, 'M');
    r->overtimeCost = StoredRateValue(6.0, 5, 1);  // 6 per hour
    r->availability = StoredRateValue(8.0, 1, 2);  // 8 hours per day
    r->defaultRate = StoredRateValue(4.0, 1, 2);   // 4 hours per day
    // Pricing per unit moves the work unit from hours to 5, and the other rates are rescaled so
    // that their shown numbers survive: overtime goes from 6 per hour to 6 per unit, availability
    // from 8 hours a day to 8 units a day.
    ASSERT_EQ(r->SetCost({5.0, 5, 5}), 0);
    EXPECT_EQ(r->workUnit, 5);
    EXPECT_DOUBLE_EQ(r->cost, 5.0);
    EXPECT_DOUBLE_EQ(ShownRateValue(r->overtimeCost, 5, 5), 6.0);
    EXPECT_DOUBLE_EQ(ShownRateValue(r->availability, 5, 2), 8.0);
    EXPECT_DOUBLE_EQ(ShownRateValue(r->defaultRate, 5, 2), 4.0);
}

TEST_F(ResourceTest, SettersRefuseWhatTheRulesForbid)
{
    Resource* labor = Add(1);
    Resource* units = Add(2);
    ASSERT_EQ(units->SetTypeText("O"), 0);
    // A cost per unit puts this resource on work unit 5, which the rows about units below depend
    // on. The other resource stays on hours.
    ASSERT_EQ(units->SetCost({1.0, 5, 5}), 0);
    // Each row names one call, made on either resource, and the message number it must answer. The
    // lambdas capture nothing, so they convert to the plain function pointer.
    struct Case {
        const char* what;
        Result (*set)(Resource& labor, Resource& units);
        uint16_t answer;
    } cases[] = {
        {"labor cost per unit",
         [](Resource& l, Resource&) {
             return l.SetCost({1.0, 5, 5});
         },
         1405},
        {"negative cost",
         [](Resource& l, Resource&) {
             return l.SetOvertimeCost({-1.0, 5, 1});
         },
         1404},
        {"cost with a time unit",
         [](Resource& l, Resource&) {
             // A cost has to be money, so an amount measured in hours (the first 1) is refused
             // even though "per hour" is fine.
             return l.SetCost({1.0, 1, 1});
         },
         1406},
        {"labor on units", [](Resource&, Resource& u) { return u.SetTypeText("l"); }, 1282},
        {"unknown type", [](Resource& l, Resource&) { return l.SetTypeText("x"); }, 1281},
        {"empty type", [](Resource& l, Resource&) { return l.SetTypeText(""); }, 1281},
        {"time scale on units",
         [](Resource&, Resource& u) {
             // The amount is in hours while the resource works in units; the next row tries the
             // opposite mix and gets its own number.
             return u.SetAvailability({8.0 / 60, 1, 2});
         },
         1407},
        {"units on time",
         [](Resource& l, Resource&) {
             return l.SetAvailability({1.0, 5, 2});
         },
         1408},
        {"availability per unit",
         [](Resource& l, Resource&) {
             // Here the amount is a time, as it should be, but it is taken per unit instead of per
             // period.
             return l.SetAvailability({1.0, 1, 5});
         },
         1409},
        {"negative availability",
         [](Resource& l, Resource&) {
             return l.SetAvailability({-1.0, 1, 2});
         },
         1411},
        {"zero default rate",
         [](Resource& l, Resource&) {
             // Zero is already refused for the default rate, not just negative values.
             return l.SetDefaultRate({0.0, 1, 2});
         },
         1412},
        {"default rate per unit",
         [](Resource& l, Resource&) {
             return l.SetDefaultRate({1.0, 1, 5});
         },
         1413},
        {"letter K", [](Resource& l, Resource&) { return l.SetInflationLetter('K'); }, 1280},
    };
    // All rows share the same two resources, so the values are noted before each call. A refused
    // value that was stored anyway would show here and could also disturb later rows.
    for (const Case& c : cases) {
        double cost = labor->cost, availability = labor->availability;
        char type = units->type;
        EXPECT_EQ(c.set(*labor, *units), c.answer) << c.what;
        EXPECT_EQ(labor->cost, cost) << c.what;
        EXPECT_EQ(labor->availability, availability) << c.what;
        EXPECT_EQ(units->type, type) << c.what;
    }
    // A small letter is accepted and stored as its capital.
    EXPECT_EQ(labor->SetInflationLetter('c'), 0);
    EXPECT_EQ(labor->inflationLetter, 'C');
    // Availability given in minutes (unit 0) is accepted and also changes the work unit from hours
    // to minutes.
    EXPECT_EQ(labor->SetAvailability({0.5, 0, 2}), 0);
    EXPECT_EQ(labor->workUnit, 0);
}

TEST_F(ResourceTest, NumberSetterRefusesANumberInUse)
{
    Resource* a = Add(1);
    Resource* b = Add(2);
    // Number 2 belongs to the other resource, so the call is refused and both keep their numbers.
    EXPECT_EQ(a->SetNumber(2), 1351);
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(b->number, 2);
    EXPECT_EQ(a->SetNumber(1), 0) << "its own number is accepted";
    EXPECT_EQ(a->SetNumber(40), 0);
    EXPECT_EQ(table.HighestNumber(), 40);
    EXPECT_FALSE(table.IsSaved());
}

TEST_F(ResourceTest, RateAtFollowsTheInflationTableOnlyWhenTheScheduleIsOn)
{
    InflationSchedule schedule;
    schedule.AddDate(MakeDateTime(2024, 1, 1));
    // One entry of 10 percent from 1 January 2024: a cost of 2.0 becomes 2.2 and overtime of 3.0
    // becomes 3.3 on later dates. Dates before the entry keep the base rate.
    schedule.SetRate('B', MakeDateTime(2024, 1, 1), 0.10);
    InflationSchedule::SetGlobal(&schedule);
    Resource* r = Add(1);
    r->cost = 2.0;
    r->overtimeCost = 3.0;
    r->inflationLetter = 'B';
    EXPECT_DOUBLE_EQ(r->RateAt(MakeDateTime(2024, 2, 1), false), 2.0) << "schedule off";
    schedule.SetUseInflation(true);
    EXPECT_DOUBLE_EQ(r->RateAt(MakeDateTime(2024, 2, 1), false), 2.2);
    EXPECT_DOUBLE_EQ(r->RateAt(MakeDateTime(2024, 2, 1), true), 3.3);
    EXPECT_DOUBLE_EQ(r->RateAt(MakeDateTime(2023, 2, 1), true), 3.0);
    // A blank letter selects no inflation row, so the base cost applies although the schedule is
    // on.
    r->inflationLetter = ' ';
    EXPECT_DOUBLE_EQ(r->RateAt(MakeDateTime(2024, 2, 1), false), 2.0);
}

TEST_F(ResourceTest, AvailabilityOverADayAndPricedAcrossAnEntryDate)
{
    Calendar week = StandardCalendar(false, false);
    Resource* r = Add(1);
    r->calendar = &week;
    r->availability = 1.0;
    r->cost = 1.0;
    // With the first argument true the result is work: one unit a minute over a day of 480 working
    // minutes. With false, as below, it is the cost of that work.
    EXPECT_DOUBLE_EQ(r->AvailabilityInRange(true, At(Monday, 0), At(Monday + 1, 0), false), 480.0);
    // A range that ends before it starts gives zero, not a negative amount.
    EXPECT_DOUBLE_EQ(r->AvailabilityInRange(true, At(Monday + 1, 0), At(Monday, 0), false), 0.0);
    InflationSchedule schedule;
    schedule.AddDate(At(Monday + 2, 0));
    // The rate is an increase on the base cost, so 0.5 turns 1.0 into 1.5 from Wednesday on. The
    // week then costs 960 + 2160 = 3120.
    schedule.SetRate('A', At(Monday + 2, 0), 0.5);
    schedule.SetUseInflation(true);
    InflationSchedule::SetGlobal(&schedule);
    r->inflationLetter = 'A';
    // Monday and Tuesday at 1.0, Wednesday to Friday at 1.5.
    EXPECT_DOUBLE_EQ(r->AvailabilityInRange(false, At(Monday, 0), At(Monday + 5, 0), false),
                     2 * 480 * 1.0 + 3 * 480 * 1.5);
}

TEST_F(ResourceTest, RecordBodyRoundTripsAndAShortRecordIsRefused)
{
    Resource* r = Add(7);
    r->name = "Ann";
    r->rbsCode = "1.2";
    r->text = "lead";
    r->cost = 0.25;
    r->overtimeCost = 0.5;
    r->availability = 0.75;
    r->userCosts[2] = {3.0, 1, 2};
    r->numbers[4] = 9.5;
    r->type = 'O';
    r->inflationLetter = 'D';
    r->fileOrdinal = 0;
    MemoryStream stream;
    ASSERT_EQ(r->Write(stream, 60), 0);
    // 147 fixed bytes, four texts, an empty calendar name, then 6 bytes of outline links.
    EXPECT_EQ(stream.bytes.size(),
              147u + (2 + 3 + 1) + (2 + 3 + 1) + (2 + r->resId.Length() + 1) + (2 + 4 + 1) + 3u + 6u);
    Resource back;
    ASSERT_EQ(back.Read(stream, 60), 0);
    EXPECT_EQ(back.number, 7);
    EXPECT_TRUE(TextEquals(back.name, "Ann"));
    EXPECT_TRUE(TextEquals(back.resId, r->resId.Text()));
    EXPECT_EQ(back.cost, 0.25);
    EXPECT_EQ(back.userCosts[2], (ResourceRate{3.0, 1, 2}));
    EXPECT_EQ(back.numbers[4], 9.5);
    EXPECT_EQ(back.type, 'O');
    EXPECT_EQ(back.inflationLetter, 'D');
    // The empty calendar name reads back as no calendar, and a resource without a parent as
    // ordinal -1 on outline level 1.
    EXPECT_EQ(back.calendar, nullptr);
    EXPECT_EQ(back.parentOrdinal, -1);
    EXPECT_EQ(back.rbs.level, 1);

    MemoryStream cut;
    // 100 bytes end inside the 147 fixed ones, so the read runs out before any text. The number
    // set beforehand shows whether part of the record was applied.
    cut.bytes = std::vector<uint8_t>(stream.bytes.begin(), stream.bytes.begin() + 100);
    Resource target;
    target.number = 99;
    EXPECT_EQ(target.Read(cut, 60), 1);
    EXPECT_EQ(target.number, 99) << "a refused record changes nothing";
}

}  // namespace

namespace {

// Stands in for a list on screen: it keeps the offered strings in order, so a test can check their
// count, the first and the last.
class ChoiceRecorder : public FieldChoiceList {
public:
    std::vector<std::string> items;
    void Clear() override { items.clear(); }
    void AddString(const char* text) override { items.emplace_back(text); }
};

TEST_F(ResourceTest, FieldTableMatchesTheDataDictionary)
{
    const FieldTable& fields = ResourceFieldTable();
    ASSERT_EQ(fields.Count(), 23);
    // A sample of the 23 fields. Name ids follow from the index (500 and 1000 plus it), but field
    // ids, types and flags do not, so each row spells them out.
    struct Case {
        int16_t index;
        uint16_t fieldId;
        int16_t type;
        uint16_t flags;
    } cases[] = {{0, 1, Integer, 10},    {1, 2, LongText, 1032}, {4, 0, Text, 0},     {7, 10, Character, 0},
                 {11, 11, FixedList, 4}, {13, 13, Rate, 16},     {22, 22, Decimal, 0}};
    for (const Case& c : cases) {
        const FieldDescriptor& d = fields.At(c.index);
        EXPECT_EQ(d.nameId, 500 + c.index);
        EXPECT_EQ(d.longNameId, 1000 + c.index);
        EXPECT_EQ(d.fieldId, c.fieldId) << c.index;
        EXPECT_EQ(d.type, c.type) << c.index;
        EXPECT_EQ(d.flags, c.flags) << c.index;
    }
    Resource* r = Add(3);
    // Plain members are reached directly by address. A null address tells the caller that the
    // field has to go through its handler.
    EXPECT_EQ(r->StoredFieldAddress(0), &r->number);
    EXPECT_EQ(r->StoredFieldAddress(3), &r->name);
    EXPECT_EQ(r->StoredFieldAddress(5), nullptr) << "Cost is reached through its handler";
    ChoiceRecorder letters;
    fields.At(7).choiceHandler(*r, letters);
    // Eleven choices from "A" to a blank fit the ten letters A to J plus "no letter"; K is refused
    // by the setter.
    ASSERT_EQ(letters.items.size(), 11u);
    EXPECT_EQ(letters.items.front(), "A");
    EXPECT_EQ(letters.items.back(), " ");
}

TEST_F(ResourceTest, FieldsThroughTheRecordBase)
{
    Resource* r = Add(3);
    r->name = "Ann";
    char text[kFieldTextBuffer];
    r->FieldText(0, text, 0);
    EXPECT_STREQ(text, "3");
    r->FieldText(3, text, 0);
    EXPECT_STREQ(text, "Ann");
    // The short form is enough when typing, while reading the field back gives the whole word.
    EXPECT_EQ(r->SetFieldText(4, "mat", FieldTextMode::Silent), 0);
    EXPECT_EQ(r->type, 'M');
    r->FieldText(4, text, 0);
    EXPECT_STREQ(text, "MATERIAL");
    EXPECT_EQ(r->SetFieldText(4, "x", FieldTextMode::Silent), 1281);
    EXPECT_EQ(r->type, 'M');
    EXPECT_EQ(table.FindResourceByFieldText(3, "Ann"), r);
    EXPECT_EQ(table.FindResourceByFieldText(3, "ann"), nullptr) << "case counts";
}

TEST_F(ResourceTest, RateFieldsAreTypedAndShownInTheirUnits)
{
    Resource* r = Add(4);
    auto shown = [&](int16_t field) {
        char text[kFieldTextBuffer];
        r->FieldText(field, text, 0);
        return std::string(text);
    };
    ASSERT_EQ(r->SetFieldText(5, "20/h", FieldTextMode::Silent), 0);
    ASSERT_EQ(r->SetFieldText(6, "30/h", FieldTextMode::Silent), 0);
    EXPECT_EQ(shown(5), "20/h");
    EXPECT_EQ(shown(6), "30/h");
    // Availability in days a week makes the day the work unit: the costs follow it.
    ASSERT_EQ(r->SetFieldText(8, "2d/w", FieldTextMode::Silent), 0);
    EXPECT_EQ(shown(8), "2d/w");
    // A day counts 8 hours here, so 20 an hour is shown as 160 a day once the day is the work
    // unit.
    EXPECT_EQ(shown(5), "160/d");
    // A refused rate leaves the stored one.
    EXPECT_EQ(r->SetFieldText(5, "-5/h", FieldTextMode::Silent), FieldMessage::InvalidRate);
    EXPECT_EQ(shown(5), "160/d");
    EXPECT_EQ(r->SetFieldText(9, "0d/w", FieldTextMode::Silent), ResourceMessage::DefaultRatePositive);
}

TEST_F(ResourceTest, ResourceWithoutCalendarWorksOnTheDefault)
{
    Calendar defaults("Default");
    // The default calendar is shared by the whole process, so the old one is put back at the end.
    // The checks between use EXPECT, which does not leave the test early and skip that step.
    Calendar* saved = DefaultCalendarCell();
    DefaultCalendarCell() = &defaults;
    Resource* r = Add(1);
    EXPECT_EQ(r->EffectiveCalendar(), &defaults);
    Calendar own = StandardCalendar(true, false, "Own");
    r->calendar = &own;
    EXPECT_EQ(r->EffectiveCalendar(), &own);
    // Resetting the calendar field drops the resource's own calendar, so the default applies
    // again.
    ResourceFieldTable().At(10).resetHandler(*r);
    EXPECT_EQ(r->EffectiveCalendar(), &defaults);
    DefaultCalendarCell() = saved;
}

}  // namespace

namespace {

TEST_F(ResourceTest, PrototypesValidateButKeepTheirRatesAndType)
{
    ASSERT_TRUE(CreateResourcePrototypes());
    Resource* proto = GetResourcePrototypes().templateRecord;
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->IsTemplatePrototype());
    // On a prototype the setter runs its checks and answers 0, but the cost stays 0.0. A bad value
    // is still refused.
    EXPECT_EQ(proto->SetCost({0.5, 5, 1}), 0);
    EXPECT_EQ(proto->cost, 0.0) << "validated, not stored";
    EXPECT_EQ(proto->SetCost({-1.0, 5, 1}), 1404);
    EXPECT_EQ(proto->SetDefaultRate({2.0, 1, 2}), 0);
    EXPECT_EQ(proto->defaultRate, 1.0);
    EXPECT_EQ(proto->SetTypeText("m"), 0);
    EXPECT_EQ(proto->type, 'L');
    // The letter and the number are stored even on a prototype, unlike the rates and the type.
    EXPECT_EQ(proto->SetInflationLetter('b'), 0);
    EXPECT_EQ(proto->inflationLetter, 'B');
    // Marked as saved first, so that the check below proves that renumbering a prototype does not
    // touch the table's saved state.
    table.SetSaved(true);
    EXPECT_EQ(proto->SetNumber(12), 0);
    EXPECT_EQ(proto->number, 12);
    EXPECT_TRUE(table.IsSaved());
    Resource* plain = Add(1);
    EXPECT_FALSE(plain->IsPrototype());
    EXPECT_EQ(plain->SetCost({0.5, 5, 1}), 0);
    EXPECT_EQ(plain->cost, 0.5);
    // Prototypes are global and not part of the fixture, so the test has to remove them itself.
    DestroyResourcePrototypes();
    EXPECT_EQ(GetResourcePrototypes().templateRecord, nullptr);
}

}  // namespace
