// Formulas evaluated over the tasks of the project: the typed arithmetic of numbers,
// durations, dates (in working time on the task's calendar), rates and units, aggregates over
// a task's assignments, division by zero, the stack's limit, the shared result storage with
// its type probe, and a formula that reaches itself.
#include "filter_world.h"
#include "token_text.h"

#include "calendar/calendar.h"
#include "filters/evaluation_guard.h"
#include "filters/formula_token_list.h"
#include "model/prototypes.h"

#include <cstring>

namespace filtertest {
namespace {

class FormulaEvaluationTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        // Monday 11 January is a holiday on the calendar of the walls.
        holidays = *DefaultCalendarCell();
        const int32_t monday = Day(11) / MinutesPerDay;
        holidays.SetDaysNonWorking(monday, monday);
        walls->calendar = &holidays;
        Assign(*excavate, *ann);
        int i = 0;
        for (TaskAssignment* a = excavate->ownAssignment.nextAssignment; a; a = a->nextAssignment)
            static_cast<Assignment*>(a)->number1 = ++i * 2.5;  // 2.5, 5, 7.5
    }
    void TearDown() override
    {
        walls->calendar = nullptr;
        FilterWorld::TearDown();
    }
    Token Evaluate(const char* text, Task& task, bool probe = false)
    {
        FormulaTokenList list;
        ErrorReport report;
        EXPECT_EQ(list.Compile(text, TaskPrototypeRecord(), report).code(), 0) << text << ": " << report.Format();
        return list.EvaluateValue(&task, probe);
    }
    static std::string Shown(const Token& value)
    {
        std::vector<Token> one{value};
        return TokenText(one, 0, nullptr);
    }

    Calendar holidays;
};

TEST_F(FormulaEvaluationTest, EachOperationGivesTheTypeAndValueOfItsRow)
{
    struct Case {
        const char* text;
        Task* Test::*unused;
        const char* value;
    };
    struct Row {
        const char* text;
        const char* value;
    };
    // On the walls: priority 700, three days of duration from Friday 8 January 08:00 to Tuesday
    // 12 January 17:00, over a weekend and the Monday holiday.
    const Row rows[] = {
        {"Priority / 2", "350"},
        {"Priority / 0", "0"},  // no error: the quotient is 0
        {"Priority - 3*100 + 1", "401"},
        {"Duration * 2", "duration(6,2)"},
        {"2 * Duration", "duration(6,2)"},
        {"Duration + 1d", "duration(4,2)"},
        {"Duration - 1d", "duration(2,2)"},
        {"Duration / Duration", "1"},
        {"Duration / 0", "duration(0,2)"},
        {"-Duration", "duration(-3,2)"},
        {"3d + 2d", "units(2400,2)"},
        {"3d - Duration", "units(0,2)"},
        {"3d / 2", "units(720,2)"},
        {"3d / 1d", "3"},
        {"Sched Fin - Sched Start", "duration(2,2)"},  // Friday and Tuesday work; Monday does not
        {"Sched Start + 2d", "date(1993-1-12 17:00)"},
        {"Sched Fin - 1d", "date(1993-1-12 8:00)"},
        {"Duration + Sched Start", "date(1993-1-13 17:00)"},
        {"50/h * Duration", "1200"},  // a cost per hour over 24 working hours is money
        {"Duration * 8h/d", "duration(3,2)"},
        {"25% * Priority", "175"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Shown(Evaluate(row.text, *walls)), row.value) << row.text;
}

TEST_F(FormulaEvaluationTest, WithoutTheHolidayTheSameDatesAreThreeDaysApart)
{
    walls->calendar = nullptr;
    EXPECT_EQ(Shown(Evaluate("Sched Fin - Sched Start", *walls)), "duration(3,2)");
}

TEST_F(FormulaEvaluationTest, OperationsTheTypesDoNotDefineGiveNoValue)
{
    for (const char* text : {"Sched Start * 2", "-Sched Start", "Sched Start + Sched Fin", "Sched Start / 2",
                             "Duration * Duration", "50/h + 2", "3d * 3d", ""})
        EXPECT_EQ(Evaluate(text, *walls).type, token_types::Error) << text;
}

TEST_F(FormulaEvaluationTest, AggregatesRunOverTheTasksAssignments)
{
    EXPECT_EQ(Shown(Evaluate("SUM(Number 1)", *excavate)), "15");
    EXPECT_EQ(Shown(Evaluate("AVG(Number 1)", *excavate)), "5");
    EXPECT_EQ(Shown(Evaluate("MIN(Number 1)", *excavate)), "2.5");
    EXPECT_EQ(Shown(Evaluate("MAX(Number 1) * 2", *excavate)), "15");
    EXPECT_EQ(Shown(Evaluate("SUM(Number 1)", *roof)), "0") << "a task without assignments sums nothing";
}

TEST_F(FormulaEvaluationTest, UnderATypeProbeADivisionByZeroKeepsTheLeftOperand)
{
    EXPECT_EQ(Shown(Evaluate("Priority / 0", *walls, true)), "700");
    EXPECT_EQ(Shown(Evaluate("Duration / 0", *walls, true)), "duration(3,2)");
}

TEST_F(FormulaEvaluationTest, TheStackHoldsNineteenValues)
{
    const auto nested = [](int ones) {
        std::string text = "1";
        for (int i = 1; i < ones; ++i)
            text = "1+(" + text + ")";
        return text;
    };
    EXPECT_EQ(Shown(Evaluate(nested(19).c_str(), *walls)), "19");
    EXPECT_EQ(Evaluate(nested(20).c_str(), *walls).type, token_types::Error);
}

TEST_F(FormulaEvaluationTest, TheResultComesInTheStorageFormOfTheResultType)
{
    FormulaTokenList list;
    ErrorReport report;
    ASSERT_EQ(list.Compile("Duration * 2", TaskPrototypeRecord(), report).code(), 0);
    EXPECT_EQ(list.ResultType(), token_types::Number) << "a new formula yields a number";
    bool probe = true;
    const void* value = list.Evaluate(walls, &probe);
    EXPECT_TRUE(probe);
    EXPECT_EQ(list.ResultType(), token_types::Duration);
    int32_t minutes = 0;
    std::memcpy(&minutes, value, sizeof minutes);
    EXPECT_EQ(minutes, 6 * 480);

    // A failed evaluation makes the type an error, clears the probe and gives zeros, and the
    // list gives no value until a probe sets its type again.
    ASSERT_EQ(list.Compile("Sched Start * 2", TaskPrototypeRecord(), report).code(), 0);
    probe = true;
    value = list.Evaluate(walls, &probe);
    EXPECT_FALSE(probe);
    EXPECT_EQ(list.ResultType(), token_types::Error);
    double number = -1;
    std::memcpy(&number, value, sizeof number);
    EXPECT_EQ(number, 0.0);
    ASSERT_EQ(list.Compile("Priority", TaskPrototypeRecord(), report).code(), 0);
    std::memcpy(&number, list.Evaluate(walls), sizeof number);
    EXPECT_EQ(number, 0.0);
    probe = true;
    std::memcpy(&number, list.Evaluate(walls, &probe), sizeof number);
    EXPECT_EQ(number, 700.0);
    EXPECT_EQ(list.ResultType(), token_types::Number);
}

// A formula field whose formula uses itself: the evaluation gives no value at once instead of
// recursing without end.
TEST_F(FormulaEvaluationTest, AFormulaThatReachesItselfGivesNoValue)
{
    FormulaTable* table = walls->GetFormulaTable();
    ASSERT_NE(table, nullptr);
    FormulaDescriptor& own = table->entries[0];
    const int16_t ownField = walls->BuiltInFieldCount();
    char name[kFieldNameBuffer] = {};
    walls->GetFieldName(ownField, name);
    FormulaTokenList list;
    own.SetCompiled(&list);
    GetFilterServices().evaluateFormula = [](void* compiled, DataRecord* record) -> void* {
        static_cast<FormulaTokenList*>(compiled)->EvaluateValue(record);
        return UnavailableValue;
    };
    ErrorReport report;
    ASSERT_EQ(list.Compile((std::string(name) + " + 1").c_str(), TaskPrototypeRecord(), report).code(), 0)
        << report.Format();
    // Every evaluation of the field evaluates the formula again, for the same task: the second
    // one is refused.
    EXPECT_EQ(list.EvaluateValue(walls).type, token_types::Error);
    EXPECT_EQ(EvaluationGuard::Depth(), 0);
    own.SetCompiled(nullptr);
}

}  // namespace
}  // namespace filtertest
