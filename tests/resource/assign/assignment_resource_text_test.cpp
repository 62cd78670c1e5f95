// An assignment's resource set from the text of one of its resource fields: the resource that
// holds the text is the assignment's; a text no resource holds is refused and the assignment
// keeps the resource it had. While the table keeps its key lookup (an import's run of
// assignments), every answer is the one the walk over the resources gives.
#include "assign_fixture.h"

#include "resource/assignment_fields.h"
#include "resource/resource_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AssignmentResourceText = assigntest::AssignFixture;

TEST_F(AssignmentResourceText, TheResourceThatHoldsTheTextIsTaken)
{
    Task* task = AddTask("Survey", 480);
    Assignment* assignment = AddBareAssignment(*task, ann);
    ASSERT_NE(assignment, nullptr);
    struct Step {
        int16_t field;
        const char* text;
        bool taken;
        bool toBob;  // the resource after the step: Bob, else Ann
    };
    for (const Step step :
         {Step{AssignmentField::ResourceName, "Bob", true, true}, Step{AssignmentField::ResNumber, "1", true, false},
          Step{AssignmentField::ResourceName, "Nobody", false, false},
          Step{AssignmentField::ResNumber, "2", true, true}, Step{AssignmentField::ResNumber, "99", false, true}}) {
        const Result result = assignment->SetFieldText(step.field, step.text, FieldTextMode::Silent);
        EXPECT_EQ(result == 0, step.taken) << step.text;
        EXPECT_EQ(assignment->resource, step.toBob ? bob : ann) << step.text;
    }
}

struct Named {
    int16_t field;
    const char* text;
};

// What setting each text gives, from the assignment held by `from` each time: the answer and
// the resource's number afterwards (0 when it has none).
std::vector<std::pair<Result, int16_t>> Outcomes(Assignment& assignment, Resource* from,
                                                 const std::vector<Named>& texts)
{
    std::vector<std::pair<Result, int16_t>> out;
    for (const Named& named : texts) {
        assignment.resource = from;
        const Result result = assignment.SetFieldText(named.field, named.text, FieldTextMode::Silent);
        out.emplace_back(result, assignment.resource ? assignment.resource->number : int16_t(0));
    }
    return out;
}

using ResourceKeyLookup = assigntest::AssignFixture;

TEST_F(ResourceKeyLookup, AnswersAsTheWalkForDuplicatesCaseAndMissingValues)
{
    manager().Suspend();
    // A second "Bob" later in the list, a "bob", a resource with no name, Res IDs of each form.
    Resource* secondBob = AddResource("Bob", 4);
    AddResource("bob", 5);
    Resource* unnamed = AddResource("", 6);
    ann->resId = "A1";
    bob->resId = "B1";
    secondBob->resId = "B1";
    unnamed->resId = "b1";
    table.ForgetKeyLookup();
    manager().Resume();
    Task* task = AddTask("Survey", 480);
    Assignment* assignment = AddBareAssignment(*task, ann);
    ASSERT_NE(assignment, nullptr);
    const std::vector<Named> texts = {
        {AssignmentField::ResourceName, "Bob"}, {AssignmentField::ResourceName, "bob"},
        {AssignmentField::ResourceName, "BOB"}, {AssignmentField::ResourceName, "Nobody"},
        {AssignmentField::ResourceName, ""},    {AssignmentField::ResourceName, "Ann"},
        {AssignmentField::ResId, "B1"},         {AssignmentField::ResId, "b1"},
        {AssignmentField::ResId, "A1"},         {AssignmentField::ResId, "Z9"},
        {AssignmentField::ResNumber, "5"},      {AssignmentField::ResNumber, "2"},
        {AssignmentField::ResNumber, "99"},     {AssignmentField::ResNumber, "-1"},
        {AssignmentField::ResNumber, "x"},
    };
    const auto walked = Outcomes(*assignment, ann, texts);
    // The walk takes the first holder in list order, and texts compare case and all.
    ASSERT_EQ(walked[0], std::make_pair(Result(0), int16_t(2)));
    ASSERT_EQ(walked[1], std::make_pair(Result(0), int16_t(5)));
    ASSERT_NE(walked[2].first, 0);
    ASSERT_EQ(walked[6], std::make_pair(Result(0), int16_t(2)));
    ASSERT_EQ(walked[7], std::make_pair(Result(0), int16_t(6)));
    {
        const ResourceTable::KeyLookupScope scope(&table);
        EXPECT_EQ(Outcomes(*assignment, ann, texts), walked);
        // Asked again from the lookup already made.
        EXPECT_EQ(Outcomes(*assignment, bob, texts), Outcomes(*assignment, bob, texts));
    }
    EXPECT_EQ(Outcomes(*assignment, ann, texts), walked);
}

TEST_F(ResourceKeyLookup, FollowsAddsRemovalsMovesNumbersRenamesAndUndo)
{
    Task* task = AddTask("Survey", 480);
    Assignment* assignment = AddBareAssignment(*task, ann);
    ASSERT_NE(assignment, nullptr);
    // The assignment's own changes stay out of the history, which holds only the renames.
    auto numberFor = [&](int16_t field, const char* text) {
        const bool suspended = manager().IsSuspended();
        manager().Suspend();
        assignment->resource = ann;
        const Result result = assignment->SetFieldText(field, text, FieldTextMode::Silent);
        if (!suspended)
            manager().Resume();
        return result == 0 && assignment->resource ? assignment->resource->number : int16_t(0);
    };
    const ResourceTable::KeyLookupScope scope(&table);
    ASSERT_EQ(numberFor(AssignmentField::ResourceName, "Bob"), 2);
    ASSERT_EQ(numberFor(AssignmentField::ResourceName, "Cal"), 0);

    manager().Suspend();
    Resource* cal = AddResource("Cal", 3);
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Cal"), 3);
    Resource* secondBob = AddResource("Bob", 4);
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Bob"), 2);
    table.Move(bob, secondBob);
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Bob"), 4);
    ASSERT_TRUE(table.SetNumber(*cal, 30));
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "3"), 0);
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "30"), 30);
    table.Remove(secondBob);
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Bob"), 2);
    // Renumbered in list order: Ann, Bob, Cal.
    table.Renumber(10, 10);
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "30"), 30);
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "2"), 0);
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "20"), 20);
    // A name written directly, and the table told.
    cal->name = "Dee";
    table.ForgetKeyLookup();
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Dee"), 30);
    manager().Resume();

    // A rename through the resource's field, its Undo and its Redo.
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_EQ(cal->SetFieldText(ResourceField::ResourceName, "Eve", FieldTextMode::Edit), 0);
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Dee"), 0);
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Eve"), 30);
    manager().Undo();
    ASSERT_STREQ(cal->name.Text(), "Dee");
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Dee"), 30);
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Eve"), 0);
    manager().Redo();
    EXPECT_EQ(numberFor(AssignmentField::ResourceName, "Eve"), 30);
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_EQ(cal->SetFieldText(ResourceField::ResId, "R7", FieldTextMode::Edit), 0);
    EXPECT_EQ(numberFor(AssignmentField::ResId, "R7"), 30);
    // A number the table gave, put back by an Undo behind the table's back.
    ASSERT_TRUE(manager().OpenGroup("Res#", 9));
    ASSERT_TRUE(table.SetNumber(*cal, 40));
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "40"), 40);
    manager().Undo();
    ASSERT_EQ(cal->number, 30);
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "40"), 0);
    EXPECT_EQ(numberFor(AssignmentField::ResNumber, "30"), 30);
}

}  // namespace
