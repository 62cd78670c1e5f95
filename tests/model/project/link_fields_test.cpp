// The link's fields: the Relation texts, clearing, the calendar it reports, and clearing an
// empty predecessor list.
#include "model/model_test_support.h"

#include "model/link.h"

namespace {

class LinkFieldsTest : public modeltest::ModelFixture {
protected:
    Link* Linked()
    {
        Task* a = AddTask("A");
        Task* b = AddTask("B");
        EXPECT_EQ(project_->AddLink(a, b, FinishToStart), 0);
        return b->FirstPredecessor();
    }
};

TEST_F(LinkFieldsTest, RelationTexts)
{
    Link* link = Linked();
    const struct {
        const char* typed;
        uint16_t message;
        int16_t type;  // after the entry
    } cases[] = {
        {" ff\t", 0, FinishToFinish}, {"sf", 140, FinishToFinish}, {"Ss", 0, StartToStart},
        {"FSX", 140, StartToStart},   {"", 0, FinishToStart},      {"FF", 0, FinishToFinish},
        {"fs", 0, FinishToStart},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link->SetFieldText(2, c.typed, 1), c.message) << '"' << c.typed << '"';
        EXPECT_EQ(link->type, c.type) << '"' << c.typed << '"';
    }
    link->type = StartToStart;
    EXPECT_EQ(Text(*link, 2), "SS");
    ResetField(*link, 2);
    EXPECT_EQ(link->type, FinishToStart);
    EXPECT_EQ(Text(*link, 2), "FS") << "clearing gives FS";
}

TEST_F(LinkFieldsTest, RelationEntryIsUndone)
{
    Link* link = Linked();
    ASSERT_TRUE(manager().OpenGroup("Relation", 0));
    ASSERT_EQ(link->SetFieldText(2, "FF", 1), 0);
    manager().Undo();
    EXPECT_EQ(link->type, FinishToStart);
}

TEST_F(LinkFieldsTest, CalendarFieldFallsBackToThePredecessorsCalendar)
{
    Link* link = Linked();
    EXPECT_EQ(Text(*link, 4), "Default");
    Calendar night("Night");
    link->calendar = &night;
    EXPECT_EQ(Text(*link, 4), "Night");
}

TEST_F(LinkFieldsTest, ClearingAnEmptyListMarksNothing)
{
    Task* a = AddTask("A");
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
    EXPECT_EQ(LinkAt(*c, 1)->predecessor, b);
    EXPECT_EQ(LinkAt(*c, 2), nullptr);
    EXPECT_EQ(FindLinkTo(*c, *a), LinkAt(*c, 0));
    EXPECT_FALSE(HasLinkTo(*b, *a));
    ASSERT_TRUE(manager().OpenGroup("Remove", 0));
    RemoveLink(*c, LinkAt(*c, 0));
    EXPECT_EQ(LinkAt(*c, 0)->predecessor, b);
    ClearLinksQuietly(*c);
    EXPECT_EQ(c->FirstPredecessor(), nullptr);
    manager().Undo();
    EXPECT_EQ(LinkAt(*c, 0)->predecessor, a);
    EXPECT_EQ(LinkAt(*c, 1)->predecessor, b);
}

}  // namespace
