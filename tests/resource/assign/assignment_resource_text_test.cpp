// An assignment's resource set from the text of one of its resource fields: the resource that
// holds the text is the assignment's; a text no resource holds is refused and the assignment
// keeps the resource it had.
#include "assign_fixture.h"

#include "resource/assignment_fields.h"

#include <gtest/gtest.h>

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

}  // namespace
