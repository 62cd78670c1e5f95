// The record layer's undo recorders: a field edited as text, the changed marks of tasks and
// projects, and one field of every record of a kind reached through its accessor.
#include "fields_fixture.h"
#include "sample_record.h"

#include "core/undo_records.h"
#include "model/changed_mark_undo.h"
#include "model/field_edit_undo.h"
#include "model/field_text.h"
#include "model/project_list.h"
#include "model/task_fields.h"
#include "model/undo_store.h"
#include "model/whole_kind_undo_recorder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace fieldstest;

// Drives the undo manager with recorders that store data before it changes, then checks what Undo
// and Redo put back. The usual path is to record first, change the data directly or with recording
// suspended, and only then call Undo and Redo. RecordFieldEdit brings a group of its own, while
// the tests of the mark and whole-kind recorders open one beforehand with OpenGroup. Most values
// are swapped, so that Redo returns to the edited state; the changed marks are set in both
// directions.
class FieldEditUndoTest : public FieldsFixture {
protected:
    std::string UndoText()
    {
        std::string text;
        manager().UndoMenuText(text);
        return text;
    }
    // A change made without recording, as the edit after its RecordFieldEdit.
    void ChangeUnrecorded(DataRecord& record, int16_t index, const char* text)
    {
        // Recording is back on when the scope ends, before the test calls Undo. Without the
        // suspension this change could add a group on top of the one just recorded, and Undo would
        // take back the wrong one.
        const UndoSuspension quiet(true);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(record.SetFieldText(index, text, FieldTextMode::Silent), 0);
    }
};

TEST_F(FieldEditUndoTest, UndoAndRedoBringTheTextBackAndRecordNothingElse)
{
    Task* task = AddTask("Design");
    const int16_t name = task->FieldIndexOfId(TaskField::TaskName);
    // The old text is taken here, so the call has to come before the change; afterwards it would
    // store "Build".
    RecordFieldEdit(task, TaskField::TaskName);
    ChangeUnrecorded(*task, name, "Build");
    EXPECT_EQ(UndoText(), "&Undo Edit Task Name\tCTRL+Z");
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);
    EXPECT_STREQ(manager().UndoRecords().Newest()->ClassName(), "PutUndo");

    manager().Undo();
    EXPECT_STREQ(task->taskName.Text(), "Design");
    EXPECT_EQ(manager().RedoRecords().RecordCount(), 2u);  // separator and the put only
    manager().Redo();
    EXPECT_STREQ(task->taskName.Text(), "Build");
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);
    manager().Undo();
    EXPECT_STREQ(task->taskName.Text(), "Design");
    // Undo and Redo must leave recording switched on, or the next edit could not be undone.
    EXPECT_TRUE(manager().IsRecording());
}

TEST_F(FieldEditUndoTest, FieldsWhoseEditsAreNotUndoneAreLeftAlone)
{
    Task* task = AddTask("Design", 480);
    const int16_t duration = task->FieldIndexOfId(TaskField::Duration);
    ASSERT_TRUE(task->DescriptorAt(duration).Has(FieldFlag::NoTextUndo));
    const std::string before = Shown(*task, duration);
    RecordFieldEdit(task, TaskField::Duration);
    ChangeUnrecorded(*task, duration, "3d");
    const std::string edited = Shown(*task, duration);
    // The edit has to change the shown text, or an Undo that wrongly put the old one back would go
    // unnoticed.
    ASSERT_NE(edited, before);
    manager().Undo();
    EXPECT_EQ(Shown(*task, duration), edited);
}

struct BroadcastLog {
    // Hear has no object to write to, so the codes lie in static storage. They outlast a test and
    // have to be cleared before use.
    static inline std::vector<int16_t> codes;
    static void Hear(int16_t code, int32_t) { codes.push_back(code); }
};

TEST_F(FieldEditUndoTest, TheEditGroupBroadcastsTheKindsRefreshCodeOrNine)
{
    BroadcastLog::codes.clear();
    manager().SetChangeBroadcast(BroadcastLog::Hear);
    SampleRecord sample;  // a kind without a refresh code of its own
    sample.name = "Design";
    RecordFieldEdit(&sample, NameField);
    EXPECT_EQ(UndoText(), "&Undo Edit Sample\tCTRL+Z");
    manager().Undo();
    // RecordFieldEdit takes a field id and not a table index, so FieldId turns index 2 into the
    // id.
    RecordFieldEdit(project_, project_->FieldId(2));
    manager().Undo();
    // One code for each Undo: 9 as the fallback for the sample, then the project's own 4. A
    // broadcast sent while recording would make the list longer.
    EXPECT_EQ(BroadcastLog::codes, (std::vector<int16_t>{9, 4}));
}

TEST_F(FieldEditUndoTest, AFieldIdTheKindLacksPutsNothingBack)
{
    Task* task = AddTask("Design");
    RecordFieldEdit(task, uint16_t(9999));
    // The cast relies on the put being the newest record, above the separator of its group.
    auto* put = static_cast<PutUndo*>(manager().UndoRecords().Newest());
    EXPECT_STREQ(put->Text(), "");
    manager().Undo();
    manager().Redo();
    // The unchanged name shows that the empty text did not land in another field.
    EXPECT_STREQ(task->taskName.Text(), "Design");
}

// ---- Changed marks ----

TEST_F(FieldEditUndoTest, ChangedMarksAreSetAgainOnUndoAndOnRedo)
{
    Task* task = AddTask("Design");
    // All three marks go into one group, so a single Undo reaches them together.
    ASSERT_TRUE(manager().OpenGroup("Mark", 9));
    ASSERT_TRUE(RecordTaskScheduleMark(*task));
    ASSERT_TRUE(RecordProjectScheduleMark(*project_, true));
    ASSERT_TRUE(RecordBaselineRangeMark(*project_));
    // Clears one bit each in state and flags2, but the whole of scheduleFlags. The cast brings the
    // complement, which is an int after promotion, back to a byte.
    auto clearMarks = [&] {
        task->state &= uint8_t(~TaskState::ScheduleChanged);
        project_->scheduleFlags = 0;
        project_->flags2 &= uint8_t(~Project::kBaselineRangeStale);
    };
    auto marksSet = [&] {
        return (task->state & TaskState::ScheduleChanged) != 0 &&
               (project_->scheduleFlags & Project::kNeedsSchedule) != 0 &&
               (project_->scheduleFlags & Project::kNeedsFullRecalculation) != 0 &&
               (project_->flags2 & Project::kBaselineRangeStale) != 0;
    };
    clearMarks();
    manager().Undo();
    EXPECT_TRUE(marksSet());
    // The marks are cleared again because those set by Undo would otherwise satisfy the check
    // after Redo.
    clearMarks();
    manager().Redo();
    EXPECT_TRUE(marksSet());
}

TEST_F(FieldEditUndoTest, AProjectScheduleMarkLeavesTheFullRecalculationMarkAlone)
{
    ASSERT_TRUE(manager().OpenGroup("Mark", 9));
    ASSERT_TRUE(RecordProjectScheduleMark(*project_, false));
    // With every flag at zero, a bit found after Undo must have been set by the record.
    project_->scheduleFlags = 0;
    manager().Undo();
    EXPECT_NE(project_->scheduleFlags & Project::kNeedsSchedule, 0);
    EXPECT_EQ(project_->scheduleFlags & Project::kNeedsFullRecalculation, 0);
}

// ---- One field of every record of a kind ----

TEST_F(FieldEditUndoTest, RenumberingIsUndoneAndRedoneWithTheActiveProject)
{
    Task* tasks[] = {AddTask("A"), AddTask("B"), AddTask("C")};
    ASSERT_TRUE(manager().OpenGroup(uint16_t(4062), 3));
    // Has to run before the renumbering, since it stores the numbers as they stand. The prototype
    // selects the kind and the member pointer selects the field.
    RecordAllObjectsUndo(*GetPrototypes().taskTemplate, &Task::taskNumber);
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 3u);  // separator, active project, field
    // Raised by 10 before each assignment, so the tasks get 20, 30 and 40.
    int16_t next = 10;
    for (Task* task : tasks)
        task->taskNumber = next += 10;
    ProjectList& projects = *OpenProjects();
    projects.active = nullptr;

    manager().Undo();
    EXPECT_EQ(tasks[0]->taskNumber, 1);
    EXPECT_EQ(tasks[2]->taskNumber, 3);
    EXPECT_EQ(projects.active, project_);
    manager().Redo();
    EXPECT_EQ(tasks[0]->taskNumber, 20);
    EXPECT_EQ(tasks[2]->taskNumber, 40);
    EXPECT_EQ(projects.active, nullptr);
    // Redo has left no active project, so the fixture's own is put back before the test ends.
    projects.active = project_;
}

// The String field is reached through a function of the record, not by its place in it: the
// texts come back into the same String objects.
TEST_F(FieldEditUndoTest, AStringFieldIsSwappedThroughItsAccessor)
{
    Task* a = AddTask("Survey");
    Task* b = AddTask("Excavate");
    int reached = 0;
    // The explicit String& matters: with a deduced return type the lambda would hand out a copy,
    // and Undo could not reach the String in the record.
    auto notesOf = [&reached](DataRecord& record) -> String& {
        ++reached;
        return static_cast<Task&>(record).notes;
    };
    a->notes = "short";
    b->notes = "a note longer than the other one";
    ASSERT_TRUE(manager().OpenGroup("Replace", 9));
    RecordAllStringsUndo(*GetPrototypes().taskTemplate, notesOf);
    EXPECT_EQ(reached, 2);
    auto* record = static_cast<AllStringsUndo*>(manager().UndoRecords().Newest());
    // The longest text sets the size: 32 characters and the terminating null make 33.
    EXPECT_EQ(record->FieldSize(), std::strlen("a note longer than the other one") + 1);
    a->notes = "";
    b->notes = "x";

    manager().Undo();
    EXPECT_STREQ(a->notes.Text(), "short");
    EXPECT_STREQ(b->notes.Text(), "a note longer than the other one");
    EXPECT_EQ(reached, 2);  // Undo uses the Strings it was handed, without a walk of its own
    manager().Redo();
    EXPECT_STREQ(a->notes.Text(), "");
    EXPECT_STREQ(b->notes.Text(), "x");
    manager().Undo();
    EXPECT_STREQ(a->notes.Text(), "short");
}

// A re-sort of the sheet order is taken back through each task's link, whatever order the
// chain has when Undo comes.
TEST_F(FieldEditUndoTest, AReSortedSheetOrderIsTakenBack)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    // Walks from the project's head along the links, so a wrong head or a wrong link changes the
    // result.
    auto sheetOrder = [this] {
        std::string names;
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
            names += task->taskName.Text();
        return names;
    };
    ASSERT_EQ(sheetOrder(), "ABC");
    ASSERT_TRUE(manager().OpenGroup("Sort", 9));
    // The head pointer lies in the project and needs a record of its own; the list record covers
    // the nextInSheet links of the tasks. With only one of them, Undo would leave head and links
    // from different orders.
    RecordCellUndo(project_->firstSheet);
    RecordListOrderUndo(*GetPrototypes().taskTemplate, &Task::nextInSheet);
    project_->firstSheet = c;
    c->nextInSheet = b;
    b->nextInSheet = a;
    // A still points to B at this moment, and B now points to A. Without the null the walk would
    // never end.
    a->nextInSheet = nullptr;

    manager().Undo();
    EXPECT_EQ(sheetOrder(), "ABC");
    manager().Redo();
    EXPECT_EQ(sheetOrder(), "CBA");
}

TEST_F(FieldEditUndoTest, NothingIsRecordedWhileUndoIsOff)
{
    AddTask("A");
    manager().Suspend();
    RecordAllObjectsUndo(*GetPrototypes().taskTemplate, &Task::taskNumber);
    RecordAllStringsUndo(*GetPrototypes().taskTemplate, &Task::wbsCode);
    manager().Resume();
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
}

}  // namespace
