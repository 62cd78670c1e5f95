// Undo and Redo announce the undone command's change code through the tree, sent from the root.
#include <vector>

#include "core/change_node.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "notify_fixture.h"

namespace notifytest {
namespace {

class RecordingNode : public ChangeNode {
public:
    using ChangeNode::ChangeNode;
    void Notify(const ChangeRecord& record) override { records.push_back(record); }
    std::vector<ChangeRecord> records;
};

using UndoBroadcastTest = NotifyFixture;

TEST_F(UndoBroadcastTest, UndoAndRedoBroadcastTheGroupsCodeFromTheRoot)
{
    int32_t levels = 0;
    uint8_t unlimited = 0;
    UndoManager manager(levels, unlimited);
    manager.SetChangeBroadcast(&BroadcastFromRoot);
    RecordingNode root(ChangeNode::AsRoot{});
    RecordingNode view(&root);

    int32_t cell = 1;
    ASSERT_TRUE(manager.OpenGroup("Edit", 9));
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    cell = 2;
    EXPECT_TRUE(view.records.empty());  // recording itself announces nothing

    manager.Undo();
    EXPECT_EQ(cell, 1);
    ASSERT_EQ(view.records.size(), 1u);
    EXPECT_EQ(view.records[0].code, 9);
    EXPECT_EQ(view.records[0].argument, -1);
    EXPECT_EQ(view.records[0].sender, &root);
    ASSERT_EQ(root.records.size(), 1u);  // the sender once, not again in the walk

    manager.Redo();
    EXPECT_EQ(cell, 2);
    ASSERT_EQ(view.records.size(), 2u);
    EXPECT_EQ(view.records[1].code, 9);

    // While notifications are off the undo still happens, the broadcast does not.
    {
        NotificationsOff off;
        manager.Undo();
    }
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(view.records.size(), 2u);
}

}  // namespace
}  // namespace notifytest
