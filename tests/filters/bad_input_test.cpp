// Every parser of the filter layer fed text it must refuse: formulas, filter logics and the
// field, operator and values of a criterion each answer their message, formatted with its
// argument, and a refused criterion keeps what it had.
#include "filter_world.h"

#include "filters/formula_token_list.h"
#include "filters/operator_words.h"

namespace filtertest {
namespace {

// Each test runs a table of refused inputs through one kind of parser and compares the full
// message text, so a change of wording or of the quoted part shows up here.
class BadInputTest : public FilterWorld {};

TEST_F(BadInputTest, RefusedFormulasAndLogicsAnswerTheirMessages)
{
    // The flag chooses the parser: a filter's logic over criterion letters, or a formula over
    // field names and numbers.
    struct Row {
        bool logic;
        const char* text;
        const char* message;
    };
    // An unclosed parenthesis gives the general message; the other refusals quote the text at
    // fault. That can be a part of the input only: "5*()" is reported as "()".
    const Row rows[] = {
        {false, "5+", "Improper expression syntax: \"5+\"."},
        {false, "*Priority", "Improper expression syntax: \"*Priority\"."},
        {false, "Priority Duration", "Improper expression syntax: \"Priority Duration\"."},
        {false, "SUM(Total Cost", "The text is invalid."},
        {false, "2 * (3 + 4", "The text is invalid."},
        {false, "((((", "The text is invalid."},
        {false, "5*()", "Improper expression syntax: \"()\"."},  // nothing to multiply by
        {false, "SUM()", "Improper expression syntax: \"SUM()\"."},
        {false, "\xff\x01\x80", "Improper expression syntax: \"\xff\x01\x80\"."},
        {true, "A+", "Improper expression syntax: \"A+\"."},
        {true, "D", "Improper expression syntax: \"D\"."},  // the filter has three criteria
        {true, "A0", "Improper expression syntax: \"A0\"."},
        {true, "A B", "Improper expression syntax: \"A B\"."},
        {true, "A-B", "Improper expression syntax: \"A-B\"."},
        {true, "A++B", "Improper expression syntax: \"A++B\"."},
        {true, "A*(B", "The text is invalid."},
        {true, "-()", "Improper expression syntax: \"()\"."},
        {true, "A+( )", "Improper expression syntax: \"( )\"."},
        {true, "SUM(A)", "Improper expression syntax: \"SUM(A)\"."},
        {true, "1/2/93", "Improper expression syntax: \"1/2/93\"."},
    };
    // Three criteria make A, B and C the valid letters. The same filter serves all the logic rows,
    // none of which may compile.
    Filter& filter =
        TaskFilter("Three", {{"Priority", "=", "1"}, {"Priority", "=", "2"}, {"Priority", "=", "3"}}, "A*B");
    for (const Row& row : rows) {
        // A new report for each row, so a message left by an earlier row cannot pass for this one.
        ErrorReport report;
        Result result = 0;
        if (row.logic) {
            result = filter.CompileLogic(row.text, report);
        } else {
            FormulaTokenList list;
            // The prototype record supplies the fields, so that Priority and Total Cost are known
            // names and the rows fail for their syntax.
            result = list.Compile(row.text, TaskPrototypeRecord(), report);
        }
        EXPECT_NE(result.code(), 0) << row.text;
        // The code returned and the message in the report have to agree, since a caller may look
        // at either one.
        EXPECT_EQ(result.code(), report.Id()) << row.text;
        EXPECT_STREQ(report.Format(), row.message) << row.text;
    }
}

TEST_F(BadInputTest, RefusedFieldsAndOperatorsAnswerTheirMessagesAndKeepTheCriterion)
{
    // A null operator means that the field itself is to be refused. An empty string is different:
    // it is passed to the operator parser and refused there.
    struct Row {
        const char* field;
        const char* op;
        const char* message;
    };
    const Row rows[] = {
        {"Nowhere", nullptr, "Cannot find the field \"Nowhere\"."},  {"", nullptr, "Cannot find the field \"\"."},
        {"Priority", "about", "\"about\" is not a valid operator."}, {"Priority", "", "\"\" is not a valid operator."},
        {"Calendar", "<", "\"<\" is not a valid operator."},  // a text is equal or not
        {"Resources", ">=", "\">=\" is not a valid operator."},
    };
    DataRecord& record = *TaskPrototypeRecord();
    for (const Row& row : rows) {
        FilterCriterion criterion;
        ErrorReport report;
        // Gives the criterion a valid field and operator first, so that there is something to keep
        // when the next entry is refused.
        ASSERT_TRUE(criterion.ParseField("Sched Start", record, report));
        ASSERT_TRUE(criterion.ParseOperator(">", record, report));
        bool parsed = criterion.ParseField(row.field, record, report);
        // The operator is tried only after the field was accepted, because the field decides which
        // operators are valid: "<" is refused for Calendar.
        if (parsed && row.op)
            parsed = criterion.ParseOperator(row.op, record, report);
        EXPECT_FALSE(parsed) << row.field;
        EXPECT_STREQ(report.Format(), row.message) << row.field;
        // Only a refused field leaves Sched Start in place. In the operator rows the new field was
        // accepted and has already replaced it.
        if (!row.op) {
            EXPECT_EQ(criterion.field, TaskField::SchedStart) << row.field;
        }
        // Holds for every row: neither a refused entry nor an accepted change of field touches the
        // operator.
        EXPECT_EQ(criterion.op, criterion_operators::Greater) << row.field;
    }
}

TEST_F(BadInputTest, RefusedValuesAnswerTheirMessagesAndKeepTheCriterionsValues)
{
    // The filter refers to itself through its own field: no filter may take it as a value.
    TaskFilter("Loop", {{"Loop", "=", "Yes"}});
    // A filter that does not depend on itself, used as the accepted value in the Predecessors row,
    // where Loop is then refused.
    Filter& kept = TaskFilter("Kept", {{"Sched Start", "=", "Today"}});
    // The before text is accepted first, then the values text must be refused with the message and
    // leave the before text standing.
    struct Row {
        const char* field;
        const char* before;
        const char* values;
        const char* message;
    };
    // A comma separates values and a dash makes a range, so 700-300 runs backwards. In "100,abc"
    // the first value is good, yet the list is refused as a whole: the criterion keeps 200,400 and
    // does not take the 100.
    const Row rows[] = {
        {"Priority", "200,400", "Sched Start", "Impossible to compare \"Priority\" to \"Sched Start\"."},
        {"Priority", "200,400", "700-300", "The range end is less than the range start."},
        {"Sched Start", "01/04/93-01/06/93", "1/9/93-1/4/93", "The range end is less than the range start."},
        {"Predecessors", "Kept", "Loop", "This would make the filter dependent on itself."},
        {"Priority", "200,400", "100,abc", "The value \"abc\" is not an integer."},
        {"Sched Start", "01/04/93-01/06/93", "Tomorrow", "That is not a proper date format."},
        {"Sched Start", "01/04/93-01/06/93", "1/1/93-", "That is not a proper date format."},
        {"Task ID", "Early", "", "The text is invalid."},  // a field that may not be cleared
    };
    DataRecord& record = *TaskPrototypeRecord();
    for (const Row& row : rows) {
        FilterCriterion criterion;
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseField(row.field, record, report)) << row.field;
        ASSERT_TRUE(criterion.ParseValues(row.before, record, report, true)) << row.before << ": " << report.Format();
        const std::string before = criterion.ValuesText(record);
        // The starting text must be rendered exactly as it was entered, otherwise the comparison
        // at the end would prove nothing. That is why the dates in this column are written with
        // leading zeros.
        ASSERT_EQ(before, row.before);
        EXPECT_FALSE(criterion.ParseValues(row.values, record, report, false)) << row.values;
        EXPECT_STREQ(report.Format(), row.message) << row.values;
        EXPECT_EQ(criterion.ValuesText(record), before) << row.values;
    }
    // The word was given to a date field above. Refusing it must not leave a new filter of that
    // name behind as a side effect.
    EXPECT_EQ(TaskFilterList()->FindByName("Tomorrow"), nullptr) << "no filter is made for a value of a single field";
    (void)kept;
}

TEST_F(BadInputTest, AnEmptyValueIsTheFieldsEmptyValue)
{
    Filter& filter = TaskFilter("Blank", {{"Text 1", "=", ""}});
    // Text 1 is blank in all five tasks at first, and an empty value matches a blank field, so
    // everything passes.
    EXPECT_EQ(Passing(filter), "Survey Excavate Footings Walls Roof");
    // Text 1 is the first element, index 0. Once it holds text, Walls no longer equals the empty
    // value and drops out at the next evaluation.
    walls->texts[0] = "north";
    EXPECT_EQ(Passing(filter), "Survey Excavate Footings Roof");
}

}  // namespace
}  // namespace filtertest
