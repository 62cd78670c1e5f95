// The link's fields: the Relation texts, clearing, the calendar it reports, choosing the
// predecessor by Task#, by name or with its relation, and clearing an empty predecessor list.
#include "model/model_test_support.h"

#include "core/res_message.h"
#include "model/field_list.h"
#include "model/link.h"

#include <string>

namespace {

// Drives a link through its numbered fields and checks both the result of the entry and what it
// does to the project. The first fixture offers two tasks joined by one finish-to-start link; the
// second sets up four tasks so that a predecessor can be replaced, refused or restored. An entry
// goes through SetFieldText, which returns 0 or a message number, and its effect is read back from
// the link, the project's number list and the undo manager. The schedule mark belongs to the whole
// project, so it has to be cleared before the edit whose marking is tested.
class LinkFieldsTest : public modeltest::ModelFixture {
protected:
    Link* Linked()
    {
        // The link is reached through its successor B, whose predecessor list holds it. EXPECT is
        // used because an ASSERT macro returns without a value and would not compile in a function
        // that returns a pointer.
        Task* a = AddTask("A");
        Task* b = AddTask("B");
        EXPECT_EQ(project_->AddLink(a, b, FinishToStart), 0);
        return b->FirstPredecessor();
    }
};

TEST_F(LinkFieldsTest, RelationTexts)
{
    // The cases share one link and depend on their order: a refused text must leave the type of
    // the entry before it. After " ff" with a tab gives FF, "sf" is refused with 140 and the type
    // is still FF; "FSX" likewise leaves the SS of "Ss".
    Link* link = Linked();
    const struct {
        const char* typed;
        uint16_t message;
        int16_t type;  // after the entry
    } cases[] = {
        {" ff\t", 0, FinishToFinish}, {"sf", 140, FinishToFinish}, {"Ss", 0, StartToStart},  {"FSX", 140, StartToStart},
        {"", 0, FinishToStart},       {"FF", 0, FinishToFinish},   {"fs", 0, FinishToStart},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link->SetFieldText(2, c.typed, FieldTextMode::Silent), c.message) << '"' << c.typed << '"';
        EXPECT_EQ(link->type, c.type) << '"' << c.typed << '"';
    }
    // The last case left the link at FS, so another type is set directly; otherwise the reset
    // below would have nothing to change.
    link->type = StartToStart;
    EXPECT_EQ(Text(*link, 2), "SS");
    ResetField(*link, 2);
    EXPECT_EQ(link->type, FinishToStart);
    EXPECT_EQ(Text(*link, 2), "FS") << "clearing gives FS";
}

TEST_F(LinkFieldsTest, RelationEntryIsUndone)
{
    Link* link = Linked();
    // A silent entry is recorded in the group that is open, so one is opened here for Undo to take
    // back.
    ASSERT_TRUE(manager().OpenGroup("Relation", 0));
    ASSERT_EQ(link->SetFieldText(2, "FF", FieldTextMode::Silent), 0);
    manager().Undo();
    EXPECT_EQ(link->type, FinishToStart);
}

TEST_F(LinkFieldsTest, CalendarFieldFallsBackToThePredecessorsCalendar)
{
    // The new link has no calendar of its own, and field 4 still shows a name. Once link->calendar
    // is set, that calendar's name takes over.
    Link* link = Linked();
    EXPECT_EQ(Text(*link, 4), "Default");
    Calendar night("Night");
    link->calendar = &night;
    EXPECT_EQ(Text(*link, 4), "Night");
}

TEST_F(LinkFieldsTest, ClearingAnEmptyListMarksNothing)
{
    Task* a = AddTask("A");
    // The mark is cleared after the task is added, so that a mark found below can come from
    // ClearLinks alone.
    project_->scheduleFlags = 0;
    ClearLinks(*a, true);
    EXPECT_FALSE(project_->NeedsSchedule());
    EXPECT_EQ(LinkAt(*a, 0), nullptr);
}

TEST_F(LinkFieldsTest, FindingLinksOfAList)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    ASSERT_EQ(project_->AddLink(a, c, FinishToStart), 0);
    ASSERT_EQ(project_->AddLink(b, c, FinishToStart), 0);
    // LinkAt counts from 0 in the order the links were added, and an index past the end gives
    // null. With links from A and B, index 1 is B's and index 2 is null.
    EXPECT_EQ(LinkAt(*c, 1)->predecessor, b);
    EXPECT_EQ(LinkAt(*c, 2), nullptr);
    // The successor, whose list is searched, comes first and the predecessor sought comes second.
    EXPECT_EQ(FindLinkTo(*c, *a), LinkAt(*c, 0));
    EXPECT_FALSE(HasLinkTo(*b, *a));
    // One group takes in both the removal and the clearing, so the single Undo below must bring
    // back two links in their old order, A's before B's.
    ASSERT_TRUE(manager().OpenGroup("Remove", 0));
    RemoveLink(*c, LinkAt(*c, 0));
    // The list closes up after a removal: B's link moves from index 1 to index 0.
    EXPECT_EQ(LinkAt(*c, 0)->predecessor, b);
    ClearLinksQuietly(*c);
    EXPECT_EQ(c->FirstPredecessor(), nullptr);
    manager().Undo();
    EXPECT_EQ(LinkAt(*c, 0)->predecessor, a);
    EXPECT_EQ(LinkAt(*c, 1)->predecessor, b);
}

// Four tasks numbered 1 to 4, Survey, Excavate, Pour and Cure, with one finish-to-start link from
// Survey to Pour. Their initials differ, so the number order can be written as a short string,
// "SEPC" at the start.
class PredecessorEntryTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        a = AddTask("Survey");
        b = AddTask("Excavate");
        c = AddTask("Pour");
        d = AddTask("Cure");
        ASSERT_EQ(project_->AddLink(a, c, FinishToStart), 0);
        link = c->FirstPredecessor();
        // Clears what the setup itself marked, so that NeedsSchedule answers for the entry under
        // test.
        project_->scheduleFlags = 0;
    }
    std::string NumberOrder() const
    {
        std::string names;
        // Walks the project's number list, not the creation order, so a task that an entry moved
        // shows at its new place.
        for (const NumberListNode* n = project_->firstNumber; n; n = n->next)
            names += n->task->taskName.Text()[0];
        return names;
    }
    // Each entry opens its own undo group ("Edit <field>").
    uint16_t Enter(int16_t field, const char* text, int16_t mode = 1)
    {
        // The mode is passed as a plain number; the test that expects a message box passes 0.
        return link->SetFieldText(field, text, FieldTextMode(mode));
    }
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    Task* d = nullptr;
    Link* link = nullptr;
};

TEST_F(PredecessorEntryTest, LinkFieldsAreTheDescriptorsOfThePredecessorRecord)
{
    const struct {
        int16_t field;
        const char* name;
        int16_t type;
        uint16_t flags;
        uint16_t exchange;
        int16_t column;
        int16_t chars;
        int16_t alignment;
    } cases[] = {
        {0, "Pred#", RecordRef, 4104, 1, 56, 6, 2},
        {1, "Predecessor Name", RecordRef, 4104, 129, 184, 30, 0},
        {2, "Relation", FieldType::Text, 4096, 0, 80, 5, 0},
        {3, "Lead/Lag", Duration, 4096, 4, 80, 8, 2},
        {4, "Calendar", FieldType::Text, 4096, 0, 72, 34, 0},
        {5, "Text", LongText, 0, 128, 136, 15, 0},
        {6, "Pred#,Relation", RecordPair, 4096, 3, 80, 15, 0},
    };
    for (const auto& c : cases) {
        const FieldDescriptor& descriptor = link->DescriptorAt(c.field);
        // Emptied for each field, so that a load which writes nothing cannot pass with the name of
        // the field before it.
        char name[64] = "";
        LoadResString(descriptor.nameId, name, int16_t(sizeof name));
        EXPECT_STREQ(name, c.name) << c.field;
        // The long name's string is found at a fixed distance of 500 from the short one's, so both
        // ids have to move together.
        EXPECT_EQ(descriptor.longNameId, descriptor.nameId + 500) << c.field;
        EXPECT_EQ(descriptor.type, c.type) << c.field;
        EXPECT_EQ(descriptor.flags, c.flags) << c.field;
        EXPECT_EQ(descriptor.exchangeFlags, c.exchange) << c.field;
        EXPECT_EQ(descriptor.columnWidth, c.column) << c.field;
        EXPECT_EQ(descriptor.charWidth, c.chars) << c.field;
        EXPECT_EQ(descriptor.alignment, c.alignment) << c.field;
    }
    EXPECT_EQ(link->DescriptorAt(1).refField, 4) << "Predecessor Name shows the Task Name";
}

TEST_F(PredecessorEntryTest, TypingATaskNumberSelectsThePredecessorWithUndo)
{
    EXPECT_EQ(Text(*link, 0), "1");
    EXPECT_EQ(Text(*link, 1), "Survey");
    // No group is opened here, because the entry makes its own undo step; the Undo and Redo below
    // act on that step.
    ASSERT_EQ(Enter(0, "2"), 0);
    EXPECT_EQ(link->predecessor, b);
    EXPECT_EQ(Text(*link, 0), "2");
    EXPECT_EQ(Text(*link, 1), "Excavate");
    EXPECT_EQ(Text(*c, 17), "Excavate") << "the task's Pred Names follow the link";
    EXPECT_TRUE(project_->NeedsSchedule());
    EXPECT_EQ(c->FirstPredecessor(), link) << "the link itself changes, not a copy";

    manager().Undo();
    EXPECT_EQ(link->predecessor, a);
    manager().Redo();
    EXPECT_EQ(link->predecessor, b);
    manager().Undo();
    EXPECT_EQ(link->predecessor, a) << "undo after redo restores the first predecessor again";
}

TEST_F(PredecessorEntryTest, TypingANameSelectsThePredecessor)
{
    ASSERT_EQ(Enter(1, "Cure"), 0);
    EXPECT_EQ(link->predecessor, d);
    // Pred# still reads 4 although Cure now stands third in the number list: the move changes the
    // order and not the number shown.
    EXPECT_EQ(Text(*link, 0), "4");
    EXPECT_EQ(NumberOrder(), "SECP") << "the new predecessor moves before its successor";
    manager().Undo();
    EXPECT_EQ(link->predecessor, a);
    EXPECT_EQ(NumberOrder(), "SEPC");
}

TEST_F(PredecessorEntryTest, RefusedPredecessorsChangeNothing)
{
    // These two links make the refusals possible: Excavate becomes a second predecessor of Pour,
    // so "2" would be a duplicate, and Cure becomes a successor of Pour, so "4" would close a
    // circle.
    ASSERT_EQ(project_->AddLink(b, c, StartToStart), 0);
    ASSERT_EQ(project_->AddLink(c, d, FinishToStart), 0);
    project_->scheduleFlags = 0;
    // Taken after the links are added, so that it is the order the refused entries have to
    // preserve.
    const std::string order = NumberOrder();
    const struct {
        int16_t field;
        const char* typed;
        uint16_t message;
    } cases[] = {
        {0, "9", 129},       // no such task
        {1, "Nobody", 129},  // no task of that name
        {0, "x", 122},       // not a Task# at all
        {0, "3", 136},       // the successor itself
        {0, "4", 136},       // Cure follows Pour: a circle
        {1, "Cure", 136},
        {0, "2", 1740},  // Excavate is already a predecessor of Pour
        // The pair is typed as its two fields: the Task#, a blank, the relation.
        {6, "2 SS", 1740},
        {6, "4", 136},
        {6, "1 XY", 140},
        {6, "0", 7020},
        {6, "2SS", 122},
    };
    // The link is not reset between the cases, since a refusal must leave predecessor and type as
    // they were. For "1 XY" the number is acceptable and the relation alone causes the 140; "2SS"
    // without the blank is refused as no number, with the same 122 as "x".
    for (const auto& each : cases) {
        EXPECT_EQ(Enter(each.field, each.typed), each.message) << each.field << " " << each.typed;
        EXPECT_EQ(link->predecessor, a) << each.typed;
        EXPECT_EQ(link->type, FinishToStart) << each.typed;
    }
    EXPECT_EQ(NumberOrder(), order);
    EXPECT_FALSE(project_->NeedsSchedule());
    EXPECT_EQ(manager().GroupCount(), 0) << "the refused entries left no undo step behind";
}

TEST_F(PredecessorEntryTest, TheRefusalIsShownWithTheTypedText)
{
    // The refusal is both returned and shown: 129 comes back as it does for the same text in the
    // table of refusals.
    EXPECT_EQ(Enter(0, "9", 0), 129);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "Task \"9\" was not found.");
}

TEST_F(PredecessorEntryTest, TheCurrentPredecessorTypedAgainChangesNothing)
{
    // Survey already precedes Pour, but through this very link, so the entry is accepted with 0
    // and not refused as a duplicate with 1740.
    ASSERT_EQ(Enter(0, "1"), 0);
    ASSERT_EQ(Enter(1, "Survey"), 0);
    EXPECT_EQ(link->predecessor, a);
    EXPECT_FALSE(project_->NeedsSchedule());
    EXPECT_EQ(NumberOrder(), "SEPC");
}

TEST_F(PredecessorEntryTest, NumberAndRelationChangeBothWithUndo)
{
    // The relation may be typed in lower case and reads back as "2 SS".
    ASSERT_EQ(Enter(6, "2 ss"), 0);
    EXPECT_EQ(link->predecessor, b);
    EXPECT_EQ(link->type, StartToStart);
    EXPECT_EQ(Text(*link, 6), "2 SS");
    // The number is the current one, so the relation alone changes, from SS to the default FS.
    ASSERT_EQ(Enter(6, "2"), 0);
    EXPECT_EQ(link->type, FinishToStart) << "no relation typed is finish-to-start";
    EXPECT_EQ(Text(*link, 6), "2 FS");
    // The two entries are two undo steps. The first Undo brings back SS, and the second restores
    // predecessor and relation together.
    manager().Undo();
    EXPECT_EQ(link->type, StartToStart);
    manager().Undo();
    EXPECT_EQ(link->predecessor, a);
    EXPECT_EQ(link->type, FinishToStart);
}

TEST_F(PredecessorEntryTest, ClearingThePredecessorKeepsIt)
{
    // Blank and empty texts are accepted with 0 and ignored, not refused.
    ASSERT_EQ(Enter(0, "  "), 0);
    ASSERT_EQ(Enter(1, ""), 0);
    EXPECT_EQ(link->predecessor, a) << "Pred# and Predecessor Name are never cleared";
}

// Lead/Lag shows in the predecessor's duration unit, as the predecessor shows its own Duration;
// a link without a predecessor keeps a unit of its own.
TEST_F(LinkFieldsTest, LeadLagShowsInThePredecessorsDurationUnit)
{
    Link* link = Linked();
    Task* a = link->predecessor;
    // Duration and lag get the same 960 minutes, so their texts must agree in whatever unit the
    // task shows.
    a->ownAssignment.SetTotalMinutes(960);
    link->lag = 960;
    const int16_t duration = FindFieldByName(*a, "Duration");
    ASSERT_GE(duration, 0);
    std::string previous;
    for (int16_t unit = 1; unit <= 5; ++unit) {
        a->durationUnit = unit;
        const std::string shown = Text(*link, 3);
        EXPECT_EQ(shown, Text(*a, duration)) << "unit " << unit;
        // Consecutive units must give different texts; otherwise a lag that ignored the unit could
        // pass unnoticed.
        EXPECT_NE(shown, previous) << "unit " << unit;
        previous = shown;
    }
    // Before it is connected a link shows in the prototype task's unit; one that names no
    // task at all (a read record not yet resolved) keeps its own.
    Link loose;
    // The addresses of the unit cells are compared, not their values: the link hands out the
    // task's own cell, so a change of the task's unit shows in the link at once.
    EXPECT_EQ(loose.DurationUnitCell(), GetPrototypes().taskTemplate->DurationUnitCell());
    loose.predecessor = nullptr;
    EXPECT_EQ(loose.DurationUnitCell(), &loose.durationUnit);
}

// Typing a link's lag, relation or calendar changes dates: the project is marked for the next
// schedule, as an edit of the successor's own fields marks it.
TEST_F(LinkFieldsTest, EditingALinkMarksTheProjectForScheduling)
{
    // The cases build on one another: "SS" is the relation typed again further down, and "-1d"
    // leaves the lag of -480 that the undo must restore.
    Link* link = Linked();
    const struct {
        int16_t field;
        const char* typed;
    } cases[] = {{3, "2d"}, {2, "SS"}, {3, "-1d"}};
    for (const auto& c : cases) {
        // Scheduling clears the mark left by the previous case, so the mark found after the entry
        // is its own.
        project_->Schedule();
        ASSERT_FALSE(project_->NeedsSchedule());
        ASSERT_EQ(link->SetFieldText(c.field, c.typed, FieldTextMode::Silent), 0) << c.typed;
        EXPECT_TRUE(project_->NeedsSchedule()) << "field " << c.field << " typed " << c.typed;
    }
    // Typing the value the link already has changes nothing and marks nothing.
    project_->Schedule();
    ASSERT_EQ(link->SetFieldText(2, "SS", FieldTextMode::Silent), 0);
    EXPECT_FALSE(project_->NeedsSchedule());

    // Undo of a lag puts the old lag back and marks the project again.
    ASSERT_TRUE(manager().OpenGroup("Lag", 0));
    ASSERT_EQ(link->SetFieldText(3, "3d", FieldTextMode::Silent), 0);
    // Scheduled between the entry and its undo, so that the mark checked at the end can come from
    // Undo alone.
    project_->Schedule();
    ASSERT_FALSE(project_->NeedsSchedule());
    manager().Undo();
    // One day of lag is 480 minutes, so the "-1d" typed last in the loop is stored as -480.
    EXPECT_EQ(link->lag, -480);
    EXPECT_TRUE(project_->NeedsSchedule());
}

}  // namespace
