// The Rem Dura field typed on a spreadsheet assignment: the remaining work is cut and keeps
// the share of its units that its minutes hold.
#include "assign_fixture.h"

#include "resource/assignment_field_table.h"
#include "resource/value_kind.h"

namespace assigntest {
namespace {

class RemDuraField : public AssignFixture {};

TEST_F(RemDuraField, ShorterRemDuraKeepsTheShareOfTheUnits)
{
    // 8 units over Monday's 480 minutes; "4h" leaves Monday morning with 4 of them.
    Task* task = AddTask("T", 480);
    Assignment* a = AddBareAssignment(*task, ann);
    manager().Suspend();
    a->unitsMode = UnitsMode::Spreadsheet;
    ASSERT_TRUE(a->remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    manager().Resume();
    ASSERT_EQ(a->SetFieldText(AssignmentField::RemDura, "4h", FieldTextMode::Silent), 0);
    EXPECT_EQ(a->RemainingWorkMinutes(), 240);
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Remaining, true), 4.0);
    // Undo gives the whole day and its 8 units back.
    manager().Undo();
    EXPECT_EQ(a->RemainingWorkMinutes(), 480);
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Remaining, true), 8.0);
}

}  // namespace
}  // namespace assigntest
