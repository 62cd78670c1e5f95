// A link before it is connected: it points to the prototype task, which every reader takes for
// "no task": the predecessor list's entries, the stored record and the link's own fields.
#include "model/model_test_support.h"

#include "model/link.h"
#include "model/project_file_record.h"
#include "model/prototypes.h"
#include "model/record_stream.h"

#include <memory>

namespace {

class NewLinkTest : public modeltest::ModelFixture {};

TEST_F(NewLinkTest, PointsToThePrototypeTaskUntilConnected)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    std::unique_ptr<Link> loose(new Link());
    ASSERT_NE(GetPrototypes().taskTemplate, nullptr);
    EXPECT_EQ(loose->predecessor, GetPrototypes().taskTemplate);
    EXPECT_EQ(GetPrototypes().linkDefault->predecessor, GetPrototypes().taskTemplate);

    ASSERT_EQ(project_->AddLink(a, b, StartToStart), 0);
    const Link* added = b->FirstPredecessor();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->predecessor, a);
    EXPECT_EQ(added->type, StartToStart);
}

TEST_F(NewLinkTest, WithoutPrototypeRecordsItPointsToNothing)
{
    DestroyPrototypeRecords();
    const std::unique_ptr<Link> link(new Link());
    EXPECT_EQ(link->predecessor, nullptr);
    ASSERT_TRUE(CreatePrototypeRecords());
}

// The task's predecessor-list operations (field 16) leave a task alone when handed a link
// that was never connected: nothing to add, nothing to remove.
TEST_F(NewLinkTest, PredecessorListIgnoresAnUnconnectedLink)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
    const FieldListHandler handler = b->DescriptorAt(16).listHandler;
    ASSERT_NE(handler, nullptr);
    std::unique_ptr<Link> loose(new Link());
    for (const int16_t mode : {int16_t(0), int16_t(1)}) {
        handler(*b, mode, loose.get());
        ASSERT_NE(b->FirstPredecessor(), nullptr) << "mode " << mode;
        EXPECT_EQ(b->FirstPredecessor()->predecessor, a) << "mode " << mode;
        EXPECT_EQ(b->FirstPredecessor()->NextLink(), nullptr) << "mode " << mode;
    }
}

// The prototype task has no place in any file: a link still on it is stored with no record
// number, and reading it back refuses it instead of linking it to the first task.
TEST_F(NewLinkTest, AnUnconnectedLinkIsStoredAsNamingNoTask)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    a->fileOrdinal = 0;
    b->fileOrdinal = 1;
    Task* const tasks[] = {a, b};

    struct Case {
        const char* what;
        Task* predecessor;  // after the link is made; the prototype when null
        bool refused;
    } cases[] = {{"unconnected", nullptr, true}, {"first task", a, false}, {"second task", b, false}};
    for (const Case& c : cases) {
        Link written;
        if (c.predecessor)
            written.predecessor = c.predecessor;
        MemoryRecordStream stream;
        ASSERT_EQ(written.WriteRecord(stream), 0) << c.what;
        stream.Rewind();
        Link read;
        ASSERT_EQ(read.ReadRecord(stream), 0) << c.what;
        EXPECT_EQ(read.ResolvePredecessor(tasks, 2), c.refused) << c.what;
        EXPECT_EQ(read.predecessor, c.refused ? nullptr : c.predecessor) << c.what;
    }
}

}  // namespace
