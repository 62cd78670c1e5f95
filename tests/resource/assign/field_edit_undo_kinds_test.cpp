// The record layer's field-edit recorder on every record kind: the field's text comes back on
// Undo and goes again on Redo, under the edit's own group name, and each step broadcasts the
// kind's refresh code.
#include "assign_fixture.h"

#include "core/undo_manager.h"
#include "model/field_edit_undo.h"
#include "model/link.h"
#include "model/task_fields.h"
#include "resource/assignment_fields.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource_fields.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Takes one record of each of five kinds through the same round: record the edit, change the text,
// Undo, Redo, Undo. The fixture builds the records first and hooks BroadcastLog into the undo
// manager last, so that building them logs nothing. The log is static because the manager is given
// a plain function, and it is emptied for every row so that its codes belong to that row alone.
struct BroadcastLog {
    static inline std::vector<int16_t> codes;
    static void Hear(int16_t code, int32_t) { codes.push_back(code); }
};

class FieldEditUndoKindsTest : public assigntest::AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        // A text put back blank resets the field from the kind's default record, as it does
        // in the program, which makes these at start-up.
        ASSERT_TRUE(CreateResourcePrototypes());
        ASSERT_TRUE(CreateAssignmentPrototypes());
        a = AddTask("Survey", 480);
        b = AddTask("Excavate", 960);
        manager().Suspend();
        ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
        manager().Resume();
        assignment = AddBareAssignment(*b, ann);
        ASSERT_NE(assignment, nullptr);
        BroadcastLog::codes.clear();
        manager().SetChangeBroadcast(BroadcastLog::Hear);
    }
    void TearDown() override
    {
        // The history is emptied while the prototypes still exist; they then go in the reverse of
        // the order they were made.
        ClearHistory();
        DestroyAssignmentPrototypes();
        DestroyResourcePrototypes();
        AssignFixture::TearDown();
    }

    Task* a = nullptr;
    Task* b = nullptr;
    Assignment* assignment = nullptr;
};

struct KindCase {
    const char* kind;
    // Called when the row runs, so the link is reached through its successor task at that moment.
    std::function<DataRecord&()> record;
    int16_t index;
    const char* typed;
    const char* groupName;
    int16_t refreshCode;
};

TEST_F(FieldEditUndoKindsTest, EachKindsFieldIsSwappedBackAndForthWithItsRefreshCode)
{
    const std::vector<KindCase> cases = {
        {"task", [this]() -> DataRecord& { return *a; }, TaskField::TaskName, "Grade the site", "Edit Task Name", 9},
        {"link", [this]() -> DataRecord& { return *b->FirstPredecessor(); }, 2, "SS", "Edit Relation", 9},
        {"project", [this]() -> DataRecord& { return *project_; }, 2, "Harbour wall", "Edit Project Name", 4},
        {"resource", [this]() -> DataRecord& { return *bob; }, ResourceField::ResourceName, "Roberta",
         "Edit Resource Name", Resource::kKindCode},
        {"assignment", [this]() -> DataRecord& { return *assignment; }, AssignmentField::Text1, "night shift",
         "Edit Text1", Assignment::kKindCode},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        DataRecord& record = c.record();
        const std::string before = Text(record, c.index);
        BroadcastLog::codes.clear();

        // The recorder runs before the change, while the record still holds the old text that Undo
        // will put back.
        RecordFieldEdit(&record, record.FieldId(c.index));
        {
            // Recording is off while the text is set, as the edit is recorded already.
            const UndoSuspension quiet(true);
            ASSERT_EQ(record.SetFieldText(c.index, c.typed, FieldTextMode::Silent), 0);
        }
        const std::string after = Text(record, c.index);
        ASSERT_NE(after, before);
        std::string menu;
        manager().UndoMenuText(menu);
        EXPECT_EQ(menu, "&Undo " + std::string(c.groupName) + "\tCTRL+Z");

        manager().Undo();
        EXPECT_EQ(Text(record, c.index), before);
        manager().Redo();
        EXPECT_EQ(Text(record, c.index), after);
        EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);  // the separator and the put
        // One code from Undo and one from Redo, none from the edit itself: the link row gives 9,
        // 9.
        EXPECT_EQ(BroadcastLog::codes, (std::vector<int16_t>{c.refreshCode, c.refreshCode}));
        // A second Undo shows that Redo left the edit ready to be taken back again.
        manager().Undo();
        EXPECT_EQ(Text(record, c.index), before);
        // Emptied so that the next row's count of 2 covers its own edit alone.
        manager().Clear();
    }
}

}  // namespace
