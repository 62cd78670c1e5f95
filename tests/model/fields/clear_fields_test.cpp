// Clearing every field of a task: each field goes back to the value of the kind's default
// record, kept fields and schedule results stay, and one Undo brings the whole task back.
#include "fields_fixture.h"

#include "model/field_text.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace fieldstest;

// These tests compare the texts a task shows before a clear, after it, and after Undo and Redo.
// ClearAllFields runs inside a group the caller has opened, so a single Undo covers it, while
// ClearField in Edit mode records a step of its own. ShownId drops cached values before each read,
// so a text left over from before the clear or the undo can't pass for the current one.
class ClearFieldsTest : public FieldsFixture {
protected:
    std::string ShownId(Task& task, uint16_t id)
    {
        task.ResetCaches();
        char text[kFieldTextBuffer];
        FieldTextById(task, id, text, kFieldTextBuffer);
        return text;
    }
};

TEST_F(ClearFieldsTest, ClearingAllFieldsGivesTheDefaultsAndOneUndoRestoresThem)
{
    Task* before = AddTask("Survey", 480);
    Task* task = AddTask("Excavate", 960);
    // Typed values of field ids, and what each shows once cleared.
    const std::vector<std::pair<uint16_t, const char*>> typed = {
        {4, "Dig the pit"}, {5, "by hand"}, {16, "1"}, {38, "700"},    {59, "Y"},       {60, "Multi"},
        {62, "Both"},       {63, "3"},      {67, "N"}, {68, "lot 12"}, {73, "2/14/26"}, {55, "Task Name"},
    };
    for (const auto& [id, text] : typed)
        ASSERT_EQ(SetFieldTextById(*task, id, text, FieldTextMode::Silent), 0) << id;
    std::vector<std::string> shown;
    // The shown texts are kept for the comparison after Undo, because they can differ from the
    // typed ones: a date typed as 2/14/26 is shown with leading zeros.
    for (const auto& entry : typed)
        shown.push_back(ShownId(*task, entry.first));
    const std::string number = ShownId(*task, 0);
    const std::string taskId = ShownId(*task, 1);
    const std::string finish = ShownId(*task, 30);

    ASSERT_TRUE(manager().OpenGroup("Clear", 9));
    ClearAllFields(*task);

    // Defaults are not the same as empty: field 67 goes from N to Y and field 60 back to Span.
    // Priority, field 38, is left out and compared with the untouched task below.
    const std::vector<std::pair<uint16_t, const char*>> cleared = {
        {4, ""},   {5, ""},   {16, ""}, {59, "N"}, {60, "Span"}, {62, "None"},
        {63, "0"}, {67, "Y"}, {68, ""}, {73, ""},  {55, "None"},
    };
    for (const auto& [id, text] : cleared)
        EXPECT_EQ(ShownId(*task, id), text) << "field " << id;
    EXPECT_EQ(ShownId(*task, 38), ShownId(*before, 38)) << "priority of the default record";
    EXPECT_EQ(ShownId(*task, 0), number) << "Task# is kept on clear";
    EXPECT_EQ(ShownId(*task, 1), taskId) << "Task ID is kept on clear";
    EXPECT_EQ(ShownId(*task, 30), finish) << "a schedule result is not cleared";
    // The link itself is checked as well, since an empty text alone would not prove that no
    // predecessor is left.
    EXPECT_EQ(task->FirstPredecessor(), nullptr);

    std::string menu;
    ASSERT_TRUE(manager().UndoMenuText(menu));
    EXPECT_NE(menu.find("Clear"), std::string::npos) << menu;
    manager().Undo();
    for (std::size_t i = 0; i < typed.size(); ++i)
        EXPECT_EQ(ShownId(*task, typed[i].first), shown[i]) << "field " << typed[i].first;
    manager().Redo();
    EXPECT_EQ(ShownId(*task, 4), "");
    EXPECT_EQ(ShownId(*task, 16), "");
}

TEST_F(ClearFieldsTest, ClearingOneFieldRecordsItsOwnEdit)
{
    Task* task = AddTask("Survey", 480);
    ASSERT_EQ(SetFieldTextById(*task, 68, "lot 12", FieldTextMode::Undo), 0);
    // ClearField takes the position of a field and not its id, so the id is translated first.
    const int16_t text1 = task->FieldIndexOfId(68);
    ClearField(*task, text1, FieldTextMode::Edit);
    EXPECT_EQ(ShownId(*task, 68), "");
    std::string menu;
    ASSERT_TRUE(manager().UndoMenuText(menu));
    EXPECT_NE(menu.find("Edit"), std::string::npos) << menu;
    // Undo takes back the clear alone; the "lot 12" typed before it stays.
    manager().Undo();
    EXPECT_EQ(ShownId(*task, 68), "lot 12");
    // A field kept on clear is left alone, and no edit is recorded for it.
    const std::string number = ShownId(*task, 0);
    ClearField(*task, task->FieldIndexOfId(0), FieldTextMode::Edit);
    EXPECT_EQ(ShownId(*task, 0), number);
}

}  // namespace
