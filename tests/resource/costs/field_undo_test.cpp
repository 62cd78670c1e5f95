// Every change that an assignment field's setter or Clear makes is undone by one Undo and made
// again by one Redo: the assignment's values and its four distributions come back exactly.
#include "core/undo_manager.h"
#include "model/field_table.h"
#include "resource/assignment_field_ids.h"
#include "resource/assignment_field_table.h"
#include "resource/rate.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace costtest;
namespace F = AssignmentField;

namespace {

// The assignment's values and every segment of its distributions as text, for comparison.
std::string Describe(const Distribution& d)
{
    std::string text;
    char line[160];
    for (const DistributionSegment* s = d.First(); s; s = s->Next()) {
        // Nine significant digits: a smaller difference between two states does not show in the
        // comparison.
        std::snprintf(line, sizeof line, "[%d %d %.9g r%.9g o%.9g v%d] ", s->start, s->end, s->amount, s->rate,
                      s->overtimeRate, int(s->overtime));
        text += line;
    }
    // The stored totals are printed beside the segments, so a total that was not restored is
    // noticed even when the segments are right.
    std::snprintf(line, sizeof line, "minutes %d amount %.9g", d.StoredTotalMinutes(), d.StoredTotalAmount());
    return text + line;
}

std::string Describe(const Assignment& a)
{
    char line[240];
    std::snprintf(line, sizeof line, "mode %d rate %.9g fixed %.9g unit %d per %d start %d through %d base %d-%d\n",
                  int(a.unitsMode), a.rate, a.fixedAmount, int(a.workUnit), int(a.ratePeriodUnit), a.actualStart,
                  a.completedThrough, a.baselineStart, a.baselineFinish);
    // The parentheses make the first sum a std::string; a char array and a literal cannot be added
    // to each other.
    return line + ("remaining " + Describe(a.remaining)) + "\nbaseline " + Describe(a.baseline) + "\nactual " +
           Describe(a.actual) + "\nperformed " + Describe(a.workPerformed);
}

// Holds the undo manager apart from the fixture's own data, so a test can first build its
// assignment and then start recording.
class FieldUndoTest : public CostFixture {
protected:
    void TearDown() override
    {
        // The manager goes before the base class takes down the task and assignments whose changes
        // it has recorded.
        manager.reset();
        CostFixture::TearDown();
    }

    static const FieldDescriptor& Field(int16_t index) { return AssignmentFieldTable().At(index); }

    // Declared before the manager, so both settings are destroyed after it.
    int32_t levels = 0;
    uint8_t unlimited = 1;
    std::unique_ptr<UndoManager> manager;
};

// One step of the test: the name titles the undo group and labels failures, and apply returns the
// setter's answer, where 0 means accepted.
struct Edit {
    const char* name;
    std::function<uint16_t(Assignment&)> apply;
};

uint16_t Units(Assignment& a, int16_t field, double amount)
{
    UnitsCell cell{amount, 1};
    return AssignmentFieldTable().At(field).setHandler(a, &cell);
}
uint16_t Real(Assignment& a, int16_t field, double value)
{
    return AssignmentFieldTable().At(field).setHandler(a, &value);
}
uint16_t Minutes(Assignment& a, int16_t field, int32_t value)
{
    // The value must stay an int32_t up to this point, as the handler sees an address without a
    // type.
    return AssignmentFieldTable().At(field).setHandler(a, &value);
}
uint16_t Mode(Assignment& a, const char* text)
{
    return AssignmentFieldTable().At(F::Distribution).setHandler(a, text);
}
uint16_t Clear(Assignment& a, int16_t field)
{
    AssignmentFieldTable().At(field).resetHandler(a);
    // No answer is taken from the reset handler, so 0 is returned to let a clear run through the
    // same Edit as a setter.
    return 0;
}

TEST_F(FieldUndoTest, EachEditIsUndoneAndRedoneWhole)
{
    // Ann, 1 unit a minute over the week with a baseline of the plan, Monday and Tuesday done.
    Assignment& a = Assign(first, ann, 1.0);
    a.SetValue(ValueKind::Baseline, true, 2400.0);
    a.SetCompletedMinutes(960);
    // The task's dates are set by hand to agree with the 960 minutes done: Monday and Tuesday,
    // with the rest from Wednesday 08:00. All this comes before the manager exists, so undo cannot
    // reach back past it.
    task->remainingStart = At(Monday + 2, 8);
    task->actualStart = At(Monday, 8);
    task->completedThrough = At(Monday + 1, 17);
    manager = std::make_unique<UndoManager>(levels, unlimited);
    // Set again once the manager is built, so the flag is 1 during the edits whatever the
    // construction did with it.
    unlimited = 1;

    // The order matters, as an edit starts from the state the one before it left. The mode changes
    // lead into the edits meant for that mode: the 5000 total and the 4.0 rate run in Effort, the
    // 4000 remaining units in Spreadsheet, and the clears in Uniform.
    const Edit edits[] = {
        {"rate",
         [](Assignment& x) {
             ResourceRate rate{2.0, 1, 3};
             return Field(F::Rate).setHandler(x, &rate);
         }},
        {"total units", [](Assignment& x) { return Units(x, F::TotalUnits, 3000.0); }},
        {"rem dura", [](Assignment& x) { return Minutes(x, F::RemDura, 600); }},
        {"start", [](Assignment& x) { return Minutes(x, F::Start, 60); }},
        {"base units", [](Assignment& x) { return Units(x, F::BaseUnits, 1800.0); }},
        {"base cost", [](Assignment& x) { return Real(x, F::BaseCost, 1000.0); }},
        {"base %compl", [](Assignment& x) { return Real(x, F::BasePercentComplete, 0.5); }},
        {"work performed", [](Assignment& x) { return Units(x, F::WorkPerformedUnits, 300.0); }},
        {"bcwp", [](Assignment& x) { return Real(x, F::Bcwp, 100.0); }},
        {"actual cost", [](Assignment& x) { return Real(x, F::ActualCost, 700.0); }},
        {"to effort", [](Assignment& x) { return Mode(x, "effort"); }},
        {"effort total", [](Assignment& x) { return Units(x, F::TotalUnits, 5000.0); }},
        {"effort rate",
         [](Assignment& x) {
             ResourceRate rate{4.0, 1, 2};
             return Field(F::Rate).setHandler(x, &rate);
         }},
        {"to spreadsheet", [](Assignment& x) { return Mode(x, "S"); }},
        {"remain units", [](Assignment& x) { return Units(x, F::RemainUnits, 4000.0); }},
        {"to uniform", [](Assignment& x) { return Mode(x, "u"); }},
        {"clear rate", [](Assignment& x) { return Clear(x, F::Rate); }},
        {"clear rem dura", [](Assignment& x) { return Clear(x, F::RemDura); }},
        {"clear baseline", [](Assignment& x) { return Clear(x, F::BaseCost); }},
    };
    // states[i] is the state before edits[i] and states[i + 1] the one after it, so the 19 edits
    // leave 20 states.
    std::vector<std::string> states{Describe(a)};
    for (const Edit& e : edits) {
        // A group for each edit lets one Undo take back all the changes a setter makes, however
        // many there are.
        ASSERT_TRUE(manager->OpenGroup(e.name, 0));
        ASSERT_EQ(e.apply(a), 0) << e.name;
        std::string after = Describe(a);
        // An edit without effect would pass the undo and redo checks below without testing
        // anything.
        EXPECT_NE(after, states.back()) << e.name << " changed nothing";
        manager->Undo();
        EXPECT_EQ(Describe(a), states.back()) << "undo of " << e.name;
        // Besides being checked, the redo puts back the state that the next edit builds on.
        manager->Redo();
        EXPECT_EQ(Describe(a), after) << "redo of " << e.name;
        states.push_back(after);
    }
    // And all the way back, one edit at a time.
    for (std::size_t i = std::size(edits); i-- > 0;) {
        manager->Undo();
        EXPECT_EQ(Describe(a), states[i]) << "undoing back past " << edits[i].name;
    }
}

}  // namespace
