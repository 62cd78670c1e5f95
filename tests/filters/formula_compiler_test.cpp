// The expression compiler on formulas: the postfix tokens it makes of the texts whose reading
// matters (associativity, unary minus, dates against division and subtraction, rates, scope
// words, empty texts), and the texts it refuses.
#include "filter_world.h"
#include "token_text.h"

#include "filters/formula_token_list.h"
#include "model/prototypes.h"

namespace filtertest {
namespace {

class FormulaCompilerTest : public FilterWorld {
protected:
    DataRecord* TaskKind() { return TaskPrototypeRecord(); }
    DataRecord* AssignmentKind() { return GetPrototypes().assignmentRecordTemplate; }
};

TEST_F(FormulaCompilerTest, TextsCompileToTheirPostfixTokens)
{
    struct Case {
        const char* text;
        const char* postfix;
    };
    const Case cases[] = {
        {"Priority-Delay-Duration", "Priority Delay - Duration -"},  // left-associative
        {"9-4-2", "date(2002-9-4 0:00)"},                            // three numbers joined by '-' are a date
        {"2*-3", "2 3 neg *"},
        {"--5", "5 neg neg"},
        {"- -5", "5 neg neg"},
        {"3 -4", "3 4 -"},  // a subtraction, not 3 and -4
        {"1/2/93", "date(1993-1-2 0:00)"},
        {"1-2-93", "date(1993-1-2 0:00)"},
        {"10 - 2 - 3", "10 2 - 3 -"},  // spaced minus signs subtract
        {"Sched Start - 1/2/93", "Sched Start date(1993-1-2 0:00) -"},
        {"50/h", "rate(0.833333,5,1)"},  // the '/' is taken back into the operand
        {"Priority*50/h", "Priority rate(0.833333,5,1) *"},
        {"Priority/2", "Priority 2 /"},
        {"3d + 50%", "units(1440,2) 0.5 +"},
        {"Priority*(2+3)", "Priority 2 3 + *"},
        {"(Priority)", "Priority"},
        {"Sched Fin - Sched Start", "Sched Fin Sched Start -"},
        {"SUM(Total Cost)", "Total Cost SUM"},
        {"max(Total Cost) / 2", "Total Cost MAX 2 /"},
        {"1 + AVG ( Total Cost )", "1 Total Cost AVG +"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        FormulaTokenList list;
        ErrorReport report;
        EXPECT_EQ(list.Compile(c.text, TaskKind(), report).code(), 0) << c.text << ": " << report.Format();
        EXPECT_EQ(PostfixText(list, TaskKind()), c.postfix) << c.text;
        EXPECT_STREQ(list.SourceText(), c.text);
    }
}

TEST_F(FormulaCompilerTest, ResReadsTheRelatedResourceOfAnAssignmentOnly)
{
    FormulaTokenList list;
    ErrorReport report;
    ASSERT_EQ(list.Compile("Res(Cost) * 2", AssignmentKind(), report).code(), 0) << report.Format();
    EXPECT_EQ(PostfixText(list, AssignmentKind()), "Cost Res 2 *");
    // SUM is no word of a single related record, Res none of a task's assignments.
    EXPECT_EQ(list.Compile("SUM(Cost)", AssignmentKind(), report).code(), 486);
    EXPECT_EQ(list.Compile("Res(Total Cost)", TaskKind(), report).code(), 486);
}

TEST_F(FormulaCompilerTest, ARefusedTextNamesWhereItWentWrongAndLeavesTheListAsItWas)
{
    struct Case {
        const char* text;
        uint16_t id;
        const char* argument;
    };
    const Case cases[] = {
        {"5+", 486, "5+"},
        {"+5", 486, "+5"},
        {"5*", 486, "5*"},
        {"Priority +", 486, "Priority +"},
        {"Nowhere * 2", 486, "Nowhere * 2"},  // the text from the failing piece on
        {"Today - 1", 486, "Today - 1"},      // keywords are criterion values only
        {"SUM(Total Cost", 123, "SUM(Total Cost"},
        {"(1+2", 123, "(1+2"},
        {"3 (4)", 486, "3 (4)"},                          // no scope word before the parentheses
        {"SUM(Total Cost + 1)", 486, "Total Cost + 1)"},  // one field inside a scope word
        {"3&-5", 486, "3&-5"},                            // nothing may stand before a unary minus
        {"Task Name", 486, "Task Name"},                  // a text field does not compute
        {"1)", 486, "1)"},
        {"5xyz", 486, "5xyz"},
        {"3 abc%", 486, "3 abc%"},
        {"50/h/d", 486, "50/h/d"},
        {"2 * 5 5", 486, "5 5"},
        {"A long field name that no kind has", 486, "A long field name t"},  // arguments hold 19 characters
    };
    for (const Case& c : cases) {
        FormulaTokenList list;
        ErrorReport report;
        ASSERT_EQ(list.Compile("Priority", TaskKind(), report).code(), 0);
        report.Clear();
        EXPECT_EQ(list.Compile(c.text, TaskKind(), report).code(), c.id) << c.text;
        EXPECT_EQ(report.Id(), c.id) << c.text;
        EXPECT_STREQ(report.Argument(0), c.argument) << c.text;
        EXPECT_TRUE(list.IsEmpty()) << c.text << ": a refused text leaves nothing to evaluate";
        EXPECT_STREQ(list.SourceText(), "Priority") << c.text;
    }
}

TEST_F(FormulaCompilerTest, ATextLongerThanTheListKeepsIsRefusedWhole)
{
    const std::string text = "1" + std::string(40, ' ') + "+" + std::string(40, ' ') + "2";
    ASSERT_GT(text.size(), std::size_t(TokenList::kSourceChars));
    FormulaTokenList list;
    ErrorReport report;
    EXPECT_EQ(list.Compile(text.c_str(), TaskKind(), report).code(), 486);
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace filtertest
