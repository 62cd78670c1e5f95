// The filter model around evaluation: the built-in lists after start-up and the services the
// lower folders call them through, criterion letters, the logic written back as text, copies,
// the follow checks of the views, the dependency checks, and resetting the library.
#include "filter_world.h"
#include "token_text.h"

#include "filters/evaluation_guard.h"
#include "filters/operator_words.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_list.h"
#include "model/field_list.h"

#include <chrono>

namespace filtertest {
namespace {

// Drives the real filter lists through a small project, where a filter's outcome is read as the
// names of the tasks it passes. Filters are made by name, given criteria and then a logic, in that
// order, because a logic's letters stand for criteria that must already exist. Where the usual
// parsing would get in the way, tests write fields, values or logic tokens directly and so reach
// cycles and malformed logics. The tests share the lists and the active filters, so the expected
// ids and counts rest on the built-in filters standing first.
class FilterModelTest : public FilterWorld {
protected:
    // Joins the filters in list order as id, name and kind, for example "4 Early (0)". The kind
    // tells the groups apart: filters made by the tests show 0, the copyable built-in one shows 1
    // and the other built-in ones show 3.
    static std::string Listed(const FilterList& list)
    {
        std::string text;
        for (int16_t i = 0; i < list.Count(); ++i)
            text += (i ? ", " : "") + std::to_string(list.At(i)->Id()) + " " + list.At(i)->Name() + " (" +
                    std::to_string(list.At(i)->Kind()) + ")";
        return text;
    }
};

TEST_F(FilterModelTest, AfterStartUpTheListsHoldTheBuiltInFiltersAndTheAllFiltersAreActive)
{
    // The ids are fixed here because later tests count on them: with three task filters and two
    // resource filters built in, the next ones made get 4 and 3.
    EXPECT_EQ(Listed(*TaskFilterList()), "1 All Tasks (3), 2 Current Task (3), 3 Using Current Resource (1)");
    EXPECT_EQ(Listed(*ResourceFilterList()), "1 All Resources (3), 2 Current Resource (3)");
    EXPECT_EQ(ActiveTaskFilter(), BuiltInFilter(BuiltIn::AllTasks));
    EXPECT_EQ(ActiveResourceFilter(), BuiltInFilter(BuiltIn::AllResources));
    EXPECT_STREQ(OperatorWord(1), "not =");
    EXPECT_STREQ(OperatorWord(8), "Today");
    // This one is fixed like a built-in filter, yet it may be copied and, further down, isBuiltIn
    // answers false for it. Fixed and built in are therefore separate questions.
    Filter& usingCurrent = *BuiltInFilter(BuiltIn::UsingCurrentResource);
    EXPECT_TRUE(usingCurrent.IsFixed());
    EXPECT_TRUE(usingCurrent.IsCopyable());
    EXPECT_FALSE(BuiltInFilter(BuiltIn::AllTasks)->IsCopyable());
    EXPECT_EQ(usingCurrent.LogicText(), "A");
    // The criterion's value is itself a filter, written back by its name. That reference is what
    // makes refersTo answer true for this pair in the next test.
    EXPECT_EQ(usingCurrent.CriterionAt(0)->ValuesText(*TaskPrototypeRecord()), "Current Resource");
}

TEST_F(FilterModelTest, TheServicesAnswerForTheListsAndTheActiveFilters)
{
    const FilterServices& services = GetFilterServices();
    FilterList* tasks = services.taskFilters();
    // Stops the test at once on a wrong list, since nearly all the calls below work on this
    // pointer.
    ASSERT_EQ(tasks, TaskFilterList());
    EXPECT_EQ(services.resourceFilters(), ResourceFilterList());
    EXPECT_EQ(services.count(tasks), 3);
    // "All Tasks" stands first: the frame starts every view with the list's first filter.
    EXPECT_STREQ(services.name(services.byNumber(tasks, services.numberAt(tasks, 0))), "All Tasks");
    EXPECT_STREQ(services.name(services.byNumber(services.resourceFilters(), 1)), "All Resources");
    // positionOf takes an id and gives a zero-based position, so id 3 is at 2. An unknown id gives
    // -1 here, while byNumber falls back to the first filter.
    EXPECT_EQ(services.positionOf(tasks, 3), 2);
    EXPECT_EQ(services.positionOf(tasks, 9), -1);
    EXPECT_EQ(services.byNumber(tasks, 9), BuiltInFilter(BuiltIn::AllTasks)) << "a stale number selects the first";
    // The first call adds the filter and the second finds it, since names are compared without
    // regard to case. The count of 4 below shows that "LATE" added nothing.
    Filter* made = services.findOrAdd(tasks, "Late");
    EXPECT_EQ(services.findOrAdd(tasks, "LATE"), made);
    EXPECT_EQ(made->Id(), 4);
    EXPECT_EQ(services.count(tasks), 4);
    EXPECT_TRUE(services.isBuiltIn(BuiltInFilter(BuiltIn::CurrentResource)));
    EXPECT_FALSE(services.isBuiltIn(BuiltInFilter(BuiltIn::UsingCurrentResource)));
    EXPECT_FALSE(services.isBuiltIn(made));
    // The reference runs through a criterion's value and crosses from a task filter to a resource
    // filter.
    EXPECT_TRUE(services.refersTo(BuiltInFilter(BuiltIn::UsingCurrentResource), BuiltInFilter(BuiltIn::CurrentResource),
                                  nullptr));
    EXPECT_FALSE(services.refersTo(made, BuiltInFilter(BuiltIn::CurrentResource), nullptr));

    // The three calls build on each other: after a valid choice, null and then a filter of the
    // wrong kind must each leave that choice standing.
    services.setCurrentTaskFilter(made);
    EXPECT_EQ(services.currentTaskFilter(), made);
    services.setCurrentTaskFilter(nullptr);
    EXPECT_EQ(services.currentTaskFilter(), made) << "the active filter is never none";
    services.setCurrentTaskFilter(BuiltInFilter(BuiltIn::AllResources));
    EXPECT_EQ(services.currentTaskFilter(), made) << "a resource filter is no task filter";
    services.setCurrentResourceFilter(BuiltInFilter(BuiltIn::CurrentResource));
    EXPECT_EQ(services.currentResourceFilter(), BuiltInFilter(BuiltIn::CurrentResource));

    // Each filter is a field of its kind; the built-in ones are hidden from the lists.
    project->activeTask = walls;
    Filter* current = BuiltInFilter(BuiltIn::CurrentTask);
    // A filter's field index is asked of a record and resolves back to the same filter, which is
    // how a criterion can test another filter as if it were a field.
    EXPECT_EQ(walls->FilterOfField(current->FieldIndex(*walls)), current);
    EXPECT_TRUE(walls->IsHiddenFilterField(current->FieldIndex(*walls)));
    char shown[kFieldTextBuffer] = {};
    walls->FieldText(current->FieldIndex(*walls), shown, 0);
    EXPECT_STREQ(shown, "Yes");
    // The active task is still Walls, so the same field reads "No" for any other task.
    survey->FieldText(current->FieldIndex(*survey), shown, 0);
    EXPECT_STREQ(shown, "No");
    EXPECT_TRUE(services.matches(current, walls));
    // Without a record the answer is false, even for a filter that passes the active task.
    EXPECT_FALSE(services.matches(current, nullptr));
}

TEST_F(FilterModelTest, CriterionLettersRunFromAToZThenA0ToZ0AndOn)
{
    struct Row {
        int16_t position;
        const char* letter;
    };
    // Past Z the letter is the position modulo 26 and the number is the position divided by 26,
    // less one. 51 is 1 * 26 + 25, so Z0; 286 is 11 * 26 + 0, so A10.
    for (const Row& row : {Row{0, "A"}, Row{25, "Z"}, Row{26, "A0"}, Row{51, "Z0"}, Row{52, "A1"}, Row{286, "A10"}}) {
        EXPECT_EQ(CriterionLetter(row.position), row.letter);
        // The first argument is the number of criteria, which bounds the result. 300 leaves room
        // for every position in the rows.
        EXPECT_EQ(ParseCriterionLetter(300, row.letter), row.position) << row.letter;
    }
    struct Parse {
        const char* text;
        int16_t position;
    };
    // Case does not matter, and text after the digits is ignored: "b1x" is (1 + 1) * 26 + 1 = 53.
    // What follows the letter directly must be a digit, so "A-" fails, and "A99999" lies far
    // beyond the 300 criteria.
    for (const Parse& p : {Parse{"a", 0}, Parse{"z", 25}, Parse{"a0", 26}, Parse{"b1x", 53}, Parse{"1", -1},
                           Parse{"A-", -1}, Parse{"", -1}, Parse{"A99999", -1}, Parse{"[", -1}})
        EXPECT_EQ(ParseCriterionLetter(300, p.text), p.position) << p.text;
    EXPECT_EQ(ParseCriterionLetter(26, "Z"), 25);
    EXPECT_EQ(ParseCriterionLetter(26, "A0"), -1) << "beyond the criteria there are";

    // A logic over 53 criteria names the 27th as A0 and the 53rd as A1, in either case.
    Filter& many = *TaskFilterList()->FindOrAdd("Many");
    // Only positions 26 and 52 are selective; the others take the wide range 0-1000. If A0 were
    // read as plain A, Footings with its 500 would pass as well as Walls with its 700.
    for (int i = 0; i < 53; ++i) {
        FilterCriterion& criterion = many.AppendCriterion();
        criterion.field = TaskField::Priority;
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseValues(i == 26   ? "700"
                                          : i == 52 ? "100-700"
                                                    : "0-1000",
                                          *TaskPrototypeRecord(), report, false));
    }
    ErrorReport report;
    ASSERT_EQ(many.CompileLogic("a0*A1*z", report).code(), 0) << report.Format();
    // The postfix names the operands by their canonical letters, so the typed "a0" and "z" come
    // back in upper case.
    EXPECT_EQ(PostfixText(many.Logic(), nullptr, &many), "A0 A1 and Z and");
    EXPECT_EQ(Passing(many), "Walls");
}

TEST_F(FilterModelTest, TheLogicIsWrittenBackAsTextThatCompilesToTheSameLogic)
{
    // Four criteria make A to D valid letters. Their values do not matter, as this test never
    // evaluates the filter.
    Filter& filter = TaskFilter(
        "Four", {{"Priority", ">", "1"}, {"Priority", ">", "2"}, {"Priority", ">", "3"}, {"Priority", ">", "4"}});
    struct Row {
        const char* typed;
        const char* written;
    };
    // Brackets are written only where dropping them would change the grouping. Operators group to
    // the left, so "(A*B)*C" loses its brackets, while "A*(B*C)" keeps them to give the same
    // postfix again. The signs & and | come back as * and +.
    const Row rows[] = {
        {"A*(B+C)", "A*(B+C)"}, {"A+(B^C)", "A+(B^C)"}, {"(A*B)*C", "A*B*C"}, {"A+B*C", "A+B*C"},
        {"(A+B)*C", "(A+B)*C"}, {"-(A+B)", "-(A+B)"},   {"--A", "--A"},       {"-A*-B", "-A*-B"},
        {"A & B | C", "A*B+C"}, {"A-(B)", ""},          {"((A))", "A"},       {"(A*B+C)*-D", "(A*B+C)*-D"},
        {"A+(B+C)", "A+(B+C)"}, {"A*(B*C)", "A*(B*C)"}, {"A^B^C", "A^B^C"},
    };
    for (const Row& row : rows) {
        ErrorReport report;
        const Result compiled = filter.CompileLogic(row.typed, report);
        // An empty written form marks a logic that must not compile. In "A-(B)" the minus is a
        // NOT, so no operator joins the two operands.
        if (!*row.written) {
            EXPECT_TRUE(compiled.failed()) << row.typed;
            continue;
        }
        ASSERT_EQ(compiled.code(), 0) << row.typed;
        // Taken before the text is compiled again, because compiling replaces the filter's tokens.
        const std::string postfix = PostfixText(filter.Logic(), nullptr, &filter);
        EXPECT_EQ(filter.LogicText(), row.written) << row.typed;
        ASSERT_EQ(filter.CompileLogic(filter.LogicText().c_str(), report).code(), 0) << row.typed;
        EXPECT_EQ(PostfixText(filter.Logic(), nullptr, &filter), postfix) << row.typed;
    }
    // Without one criterion: the rest stays, and a logic of that criterion alone is empty.
    ErrorReport report;
    ASSERT_EQ(filter.CompileLogic("(A+B)*-C", report).code(), 0);
    // Leaving out B removes the OR that joined it to A, and the brackets go with it.
    EXPECT_EQ(filter.LogicText(filter.CriterionAt(1)), "A*-C");
    // Leaving out C takes its NOT and the AND along, so no operator is left without an operand.
    EXPECT_EQ(filter.LogicText(filter.CriterionAt(2)), "A+B");
    ASSERT_EQ(filter.CompileLogic("D", report).code(), 0);
    EXPECT_EQ(filter.LogicText(filter.CriterionAt(3)), "");
}

TEST_F(FilterModelTest, ACopyTestsItsOwnCriteria)
{
    Filter& original = TaskFilter("Original", {{"Priority", ">", "600"}, {"Task Name", "=", "R*"}}, "A+B");
    // The copy stands in no list and starts without a name or criteria; CopyFrom brings over the
    // name and the id as well.
    Filter copy("", 0, nullptr);
    copy.CopyFrom(original);
    EXPECT_EQ(copy.Name(), "Original");
    EXPECT_EQ(copy.Id(), original.Id());
    EXPECT_EQ(copy.LogicText(), "A+B");
    // Only operand tokens carry a criterion, so operators are skipped. An operand still pointing
    // into the original would give -1 from the copy's index lookup.
    for (const Token& token : copy.Logic().Tokens()) {
        if (token.type == token_types::Criterion) {
            EXPECT_GE(copy.IndexOfCriterion(token.criterion), 0) << "a copied operand points at the copy's criterion";
        }
    }
    ErrorReport report;
    // Only the value changes and the operator stays ">", so the original now passes every task
    // above 0. The copy keeps testing for more than 600 or a name starting with R.
    ASSERT_TRUE(original.CriterionAt(0)->ParseValues("0", *TaskPrototypeRecord(), report, false));
    EXPECT_EQ(Passing(original), "Survey Excavate Footings Walls Roof");
    EXPECT_EQ(Passing(copy), "Walls Roof");
}

TEST_F(FilterModelTest, FiltersFollowTheCurrentTaskOrResourceWhenTheyUseIt)
{
    Filter* currentTask = BuiltInFilter(BuiltIn::CurrentTask);
    Filter* allTasks = BuiltInFilter(BuiltIn::AllTasks);
    Filter* usingCurrent = BuiltInFilter(BuiltIn::UsingCurrentResource);
    // The built-in filter fields are not offered by name, so the criterion names the field.
    Filter& sameAsCurrent = *TaskFilterList()->FindOrAdd("Current or late");
    FilterCriterion& criterion = sameAsCurrent.AppendCriterion();
    criterion.field = currentTask->FieldIndex(*TaskPrototypeRecord());
    ErrorReport report;
    ASSERT_TRUE(criterion.ParseValues("Yes", *TaskPrototypeRecord(), report, false));
    ASSERT_EQ(sameAsCurrent.CompileLogic("A", report).code(), 0);
    Filter& plain = TaskFilter("Plain", {{"Priority", ">", "600"}});

    EXPECT_FALSE(TaskFilterFollowsCurrentTask(allTasks));
    EXPECT_TRUE(TaskFilterFollowsCurrentTask(currentTask));
    // This filter has no current-task test of its own; it follows the task through the filter
    // whose field it tests.
    EXPECT_TRUE(TaskFilterFollowsCurrentTask(&sameAsCurrent));
    EXPECT_FALSE(TaskFilterFollowsCurrentTask(&plain));
    // Following the task and following the resource are separate answers: this task filter follows
    // only the current resource, which is why it is passed to the resource check on the next line.
    EXPECT_FALSE(TaskFilterFollowsCurrentTask(usingCurrent));
    EXPECT_TRUE(ResourceFilterFollowsCurrentResource(usingCurrent));
    EXPECT_TRUE(ResourceFilterFollowsCurrentResource(BuiltInFilter(BuiltIn::CurrentResource)));
    EXPECT_FALSE(ResourceFilterFollowsCurrentResource(BuiltInFilter(BuiltIn::AllResources)));
    // The same question asked of a field: a filter's field follows whatever its filter follows,
    // and an ordinary field such as the priority follows nothing.
    EXPECT_TRUE(TaskFieldFollowsCurrentTask(sameAsCurrent.FieldIndex(*walls)));
    EXPECT_FALSE(TaskFieldFollowsCurrentTask(plain.FieldIndex(*walls)));
    EXPECT_FALSE(TaskFieldFollowsCurrentTask(TaskField::Priority));
    EXPECT_TRUE(TaskFieldFollowsCurrentResource(usingCurrent->FieldIndex(*walls)));

    // Its result changes with the active task.
    project->activeTask = walls;
    // Nothing is compiled or parsed again between the two changes of the active task, so the
    // result must be worked out from the active task at each evaluation.
    EXPECT_EQ(Passing(sameAsCurrent), "Walls");
    project->activeTask = footings;
    EXPECT_EQ(Passing(sameAsCurrent), "Footings");
}

// The logic's stack is as deep as the logic needs: twenty criteria nested to the right need
// twenty entries.
TEST_F(FilterModelTest, ALogicNestedTwentyDeepEvaluatesRight)
{
    // A to S pass every task with a priority above 0 and T, the innermost, alone decides with its
    // 800. An answer lost on the way down the stack would therefore show in the result.
    std::vector<CriterionText> criteria(20, CriterionText{"Priority", ">", "0"});
    criteria.back().values = "800";
    std::string logic = "T";
    // Wraps from the inside out: S*(T), then R*(S*(T)), down to A. Each of the 19 rounds adds four
    // characters, so the text is 77 long.
    for (int i = 18; i >= 0; --i)
        logic = std::string(1, char('A' + i)) + "*(" + logic + ")";
    ASSERT_LE(logic.size(), std::size_t(TokenList::kSourceChars));
    Filter& deep = TaskFilter("Deep", criteria, logic.c_str());
    // In postfix all twenty operands come before the first AND, so all of them are on the stack at
    // once.
    EXPECT_EQ(deep.Logic().StackNeeded(), 20);
    EXPECT_EQ(Passing(deep), "Roof");
    ErrorReport report;
    // Puts a minus before the single T in the text. The outer criteria still pass everything, so
    // the result turns from Roof to all the others.
    const std::string negated = logic.substr(0, logic.find('T')) + "-T" + logic.substr(logic.find('T') + 1);
    ASSERT_EQ(deep.CompileLogic(negated.c_str(), report).code(), 0) << report.Format();
    EXPECT_EQ(Passing(deep), "Survey Excavate Footings Walls");
}

// A list of tokens that is no one expression (as a damaged library could leave) is walked on a
// stack as deep as its operands need: forty of them.
TEST_F(FilterModelTest, ALogicThatIsNoExpressionIsWalkedOnAStackOfItsOwnDepth)
{
    Filter& many = *TaskFilterList()->FindOrAdd("Forty");
    for (int i = 0; i < 40; ++i) {
        FilterCriterion& criterion = many.AppendCriterion();
        criterion.field = TaskField::Priority;
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseValues(i == 0 ? "500" : "100-900", *TaskPrototypeRecord(), report, false));
    }
    // The tokens are appended by hand because CompileLogic takes only a complete expression.
    for (int i = 0; i < 40; ++i)
        many.Logic().Append(Token::Criterion(many.CriterionAt(int16_t(i))));
    for (int i = 0; i < 38; ++i)
        many.Logic().Append(Token::Operator(token_operators::And));
    EXPECT_FALSE(many.Logic().IsWellFormed());
    // Each AND takes two entries and leaves one, so 38 of them over forty operands leave two: the
    // first criterion at the bottom and the joined other 39 on top.
    EXPECT_EQ(many.Logic().StackNeeded(), 40);
    bool complete = false;
    // The bottom of the stack answers: the first criterion.
    EXPECT_TRUE(many.Logic().Evaluate(*footings, false, &complete));
    // Complete means the walk got through all the tokens, not that a single entry was left.
    EXPECT_TRUE(complete);
    // Walls has priority 700, which fails the first criterion but passes the other 39. An answer
    // taken from the top of the stack would be true here.
    EXPECT_FALSE(many.Logic().Evaluate(*walls, false, &complete));
    // One more AND makes it an expression: all forty.
    many.Logic().Append(Token::Operator(token_operators::And));
    EXPECT_TRUE(many.Logic().IsWellFormed());
    EXPECT_EQ(Passing(many), "Footings");
    // Checking only, every criterion counts as passed.
    Filter& negated = TaskFilter("Negated", {{"Priority", ">", "0"}, {"Priority", ">", "0"}}, "-A+B");
    // The second argument asks for checking only. The operators still do their work: NOT true OR
    // true is true, while NOT true AND true below is false.
    EXPECT_TRUE(negated.Logic().Evaluate(*walls, true, &complete));
    ErrorReport report;
    ASSERT_EQ(negated.CompileLogic("-A*B", report).code(), 0);
    EXPECT_FALSE(negated.Logic().Evaluate(*walls, true, &complete));
    EXPECT_TRUE(complete);
    // An operator without operands stops the walk, which answers the stack's first entry.
    Filter& broken = *TaskFilterList()->FindOrAdd("Broken");
    broken.AppendCriterion().field = TaskField::Priority;
    // The operator comes first, when nothing has been pushed yet, so the criterion after it is
    // never reached.
    broken.Logic().Append(Token::Operator(token_operators::Or));
    broken.Logic().Append(Token::Criterion(broken.CriterionAt(0)));
    EXPECT_TRUE(broken.Logic().Evaluate(*walls, false, &complete));
    EXPECT_FALSE(complete);
}

// Two filters that test each other's fields: an evaluation that comes back to where it began
// fails at once, instead of recursing without end.
TEST_F(FilterModelTest, ACycleOfTwoFiltersFailsAtOnce)
{
    // Both filters must exist before either gets its criterion, since ParseField looks the other
    // one up by name.
    Filter& first = *TaskFilterList()->FindOrAdd("First");
    Filter& second = *TaskFilterList()->FindOrAdd("Second");
    DataRecord& record = *TaskPrototypeRecord();
    for (auto [filter, other] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
        FilterCriterion& criterion = filter->AppendCriterion();
        ErrorReport report;
        ASSERT_TRUE(criterion.ParseField(other->Name().c_str(), record, report)) << report.Format();
        ASSERT_TRUE(criterion.ParseValues("No", record, report, false)) << report.Format();
        ASSERT_EQ(filter->CompileLogic("A", report).code(), 0);
    }
    EXPECT_TRUE(first.RefersTo(&first, nullptr, nullptr)) << "the dependency check sees the cycle";
    EXPECT_TRUE(first.RefersToItself(nullptr));
    // A steady clock is not moved by changes to the system time. The second is a loose limit,
    // there to tell an immediate failure from a runaway recursion.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Passing(first), "");
    EXPECT_EQ(Passing(second), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    // Evaluations that fail must leave the guard as well; the depth has to be back at zero once
    // the outermost one returns.
    EXPECT_EQ(EvaluationGuard::Depth(), 0);
}

// A task filter whose criterion takes a resource filter that has the same id as the task
// filter: the resource filter's id names the task filter's own field among task fields, but
// the value is a filter of resources and adds no dependency on task fields.
TEST_F(FilterModelTest, AResourceFilterValueAddsNoDependencyOnTheTaskFilterOfItsId)
{
    // Serves only to shift the ids: after two built-in resource filters it takes 3, so that
    // "Labour" gets 4, the same as the first task filter made after the three built-in ones.
    MakeFilter(*ResourceFilterList(), "Spare", {}, "");
    Filter& labour = MakeFilter(*ResourceFilterList(), "Labour", {{"Type", "=", "LABOR"}}, "A");
    Filter& staffed = TaskFilter("Staffed", {{"Resources", "=", "Labour"}});
    ASSERT_EQ(labour.Id(), staffed.Id());
    EXPECT_FALSE(staffed.RefersToItself(nullptr));
    EXPECT_FALSE(FilterDependsOnField(staffed, staffed.FieldIndex(*walls), *TaskPrototypeRecord()));
    // The dependency is on the field the criterion tests, and on that field alone: the related
    // field of resource names does not count.
    EXPECT_TRUE(FilterDependsOnField(staffed, TaskField::Resources, *TaskPrototypeRecord()));
    EXPECT_FALSE(FilterDependsOnField(staffed, TaskField::ResourceNames, *TaskPrototypeRecord()));
    EXPECT_EQ(Passing(staffed), "Survey Excavate Walls");

    // A filter value of the task kind does depend on what its filter tests.
    TaskFilter("Early", {{"Priority", "<", "400"}});
    Filter& afterEarly = TaskFilter("After early", {{"Predecessors", "=", "Early"}});
    // "After early" tests only the predecessors itself; the priority comes in through "Early", the
    // filter its value names.
    EXPECT_TRUE(FilterDependsOnField(afterEarly, TaskField::Priority, *TaskPrototypeRecord()));
    EXPECT_FALSE(FilterDependsOnField(afterEarly, TaskField::Duration, *TaskPrototypeRecord()));
}

TEST_F(FilterModelTest, ThroughTheLinksAFilterMayFollowItselfInOneDirectionOnly)
{
    Filter& chain = *TaskFilterList()->FindOrAdd("Chain");
    Filter& back = *TaskFilterList()->FindOrAdd("Back");
    DataRecord& record = *TaskPrototypeRecord();
    // Sets the value directly, which allows the very cycle that ParseValues refuses at the end of
    // this test. It relies on a new criterion already having one value to fill.
    const auto add = [&](Filter& filter, const char* field, Filter& value) {
        FilterCriterion& criterion = filter.AppendCriterion();
        criterion.field = FindFieldByName(record, field);
        criterion.values.front().kind = CriterionValue::FilterValue;
        criterion.values.front().filter = &value;
    };
    add(chain, "Predecessors", back);
    add(back, "Predecessors", back);  // back follows itself through the predecessors
    // From "Chain" the links lead to "Back" and from there only to "Back" again, so nothing
    // returns to "Chain". Its own loop in one direction is allowed.
    EXPECT_FALSE(chain.DependsThroughLinks(&chain, 100));
    add(back, "Successors", chain);  // and back again through the successors: a cycle
    EXPECT_TRUE(chain.DependsThroughLinks(&chain, 100));
    ErrorReport report;
    // This criterion belongs to no filter. Its value is refused all the same, because the filter
    // named in it already carries the cycle.
    FilterCriterion criterion;
    ASSERT_TRUE(criterion.ParseField("Predecessors", record, report));
    EXPECT_FALSE(criterion.ParseValues("Chain", record, report, true));
    EXPECT_EQ(report.Id(), 477);
}

TEST_F(FilterModelTest, ResettingTheLibraryKeepsWhatAGraphUsesAndWhatThatUses)
{
    Filter& labour = MakeFilter(*ResourceFilterList(), "Labour", {{"Type", "=", "LABOR"}}, "A");
    MakeFilter(*ResourceFilterList(), "Unused resources", {{"Type", "=", "MATERIAL"}}, "A");
    Filter& early = TaskFilter("Early", {{"Priority", "<", "600"}});
    Filter& graphed = TaskFilter("Early with labour", {{"Early", "=", "Yes"}, {"Resources", "=", "Labour"}}, "A*B");
    Filter& unused = TaskFilter("Unused", {{"Priority", ">", "0"}});
    GraphDefinition& graph = TheGraphList()->Append("Load");
    GraphItem item;
    // The graph item holds the filter together with its name, and this is the only use that keeps
    // "Early with labour" alive.
    item.taskFilter = {&graphed, graphed.Name()};
    graph.items.push_back(item);
    // Makes a filter that is about to be removed the active one, so the reset has to fall back to
    // "All Tasks".
    SetActiveTaskFilter(&unused);

    ASSERT_EQ(ResetFilterLibrary().code(), 0);
    // "Early" stays as a tested field and "Labour" as a value, both by way of the graph's filter.
    // The two unused filters go, and "Labour" moves up to id 3.
    EXPECT_EQ(
        Listed(*TaskFilterList()),
        "1 All Tasks (3), 2 Current Task (3), 3 Using Current Resource (1), 4 Early (0), 5 Early with labour (0)");
    EXPECT_EQ(Listed(*ResourceFilterList()), "1 All Resources (3), 2 Current Resource (3), 3 Labour (0)");
    EXPECT_EQ(ActiveTaskFilter(), BuiltInFilter(BuiltIn::AllTasks));
    // The kept filters are the same objects as before, not new ones with the same names, so
    // references held elsewhere still hold.
    EXPECT_EQ(TaskFilterList()->At(3), &early);
    EXPECT_EQ(ResourceFilterList()->At(2), &labour);
    // The kept filter still evaluates through the filters it uses.
    EXPECT_EQ(Passing(graphed), "Survey Excavate");
    // With the graph's item gone nothing uses the three filters any more, so a second reset leaves
    // just the built-in ones.
    graph.items.clear();
    ASSERT_EQ(ResetFilterLibrary().code(), 0);
    EXPECT_EQ(TaskFilterList()->Count(), 3);
    EXPECT_EQ(ResourceFilterList()->Count(), 2);
}

TEST_F(FilterModelTest, AFilterUsedByAnotherOrByAGraphIsInUse)
{
    Filter& early = TaskFilter("Early", {{"Priority", "<", "600"}});
    TaskFilter("Early or roof", {{"Early", "=", "Yes"}, {"Task Name", "=", "Roof"}}, "A+B");
    Filter& alone = TaskFilter("Alone", {{"Priority", ">", "0"}});
    std::string user;
    EXPECT_TRUE(IsFilterNameInUse(&early, &user));
    // The user is named in words that tell its kind: a filter's name stands in quotes, a graph's
    // does not.
    EXPECT_EQ(user, "filter \"Early or roof\"");
    // The same filter is asked about before and after the graph takes it, so the change of answer
    // comes from the graph alone.
    EXPECT_FALSE(IsFilterNameInUse(&alone, &user));
    GraphDefinition& graph = TheGraphList()->Append("Load");
    GraphItem item;
    item.taskFilter = {&alone, alone.Name()};
    graph.items.push_back(item);
    EXPECT_TRUE(IsFilterNameInUse(&alone, &user));
    EXPECT_EQ(user, "Graph Load");
}

}  // namespace
}  // namespace filtertest
