// The Set Active dialogs: the wildcard search over a chosen field, the opening rows, OK making
// the selected row's record current (also when two records show the same text, and when the
// value was edited after the search), the batch recording and its replay, and Help.
#include "frame/set_active_dialogs.h"

#include "command_dialogs_world.h"
#include "frame/batch_commands.h"
#include "frame/services/batch_services.h"
#include "model/project_list.h"

namespace commanddialogs {
namespace {

namespace ids = set_active_ids;

// Checks the search over records and what OK does with the row chosen. A test picks a field, sets
// a wildcard value and clicks Search; the dialog lists the matching records, and OK makes the
// selected one current, tells the views and, while a batch is recording, hands its kind and number
// to the batch hook. If the value was edited since the last search, OK searches again instead of
// taking a row. The task, project and resource dialogs share this path but differ in opening rows,
// change code and recording.
constexpr uint16_t kTaskValue = ids::TaskDialog + ids::kValueOffset;
// Control ids are a dialog's base id plus an offset common to all three dialogs, so the same
// offsets serve the project and resource tests below.
constexpr uint16_t kTaskSearch = ids::TaskDialog + ids::kSearchOffset;

// One call of the recordSetActive hook. It keeps a number and not a record pointer, which is what
// a replay has to find the record by.
struct Recorded {
    int16_t kind;
    int16_t number;
};
// The hooks installed in SetUp capture nothing, so what they write and read has to live outside
// the fixture. That state outlasts a test, which is why SetUp clears it.
std::vector<Recorded> g_recorded;
bool g_recording = false;

class SetActiveDialogsTest : public CommandDialogsWorld {
protected:
    void SetUp() override
    {
        CommandDialogsWorld::SetUp();
        g_recorded.clear();
        g_recording = false;
        GetFrameServices().batchIsRecording = [] { return g_recording; };
        GetBatchServices().recordSetActive = [](int16_t kind, int16_t number) { g_recorded.push_back({kind, number}); };
    }
    void TearDown() override
    {
        // A default-constructed BatchServices supplies the original hook, so later tests do not
        // record into this file's list.
        GetBatchServices().recordSetActive = BatchServices{}.recordSetActive;
        GetFrameServices().batchIsRecording = FrameServices{}.batchIsRecording;
        CommandDialogsWorld::TearDown();
    }
    static void ChooseField(SetActiveDialog& dialog, const char* name)
    {
        const int16_t at = dialog.FieldList().FindString(name);
        // A failed ASSERT leaves only this helper; the test itself goes on with the field that was
        // chosen before.
        ASSERT_GE(at, 0) << name;
        dialog.FieldList().ChangeSelection(at);
    }
    static std::vector<std::string> ListedNames(const SetActiveDialog& dialog)
    {
        std::vector<std::string> names;
        for (DataRecord* record : dialog.ListedRecords())
            names.push_back(static_cast<Task*>(record)->taskName.Text());
        return names;
    }
    // Searches the task names for the value and answers the names listed.
    std::vector<std::string> SearchNames(const std::string& value)
    {
        // Each search gets a new dialog, so no field, value or list is left over from the case
        // before.
        SetActiveTaskDialog dialog(frame.get(), frame.get());
        ChooseField(dialog, "Task Name");
        dialog.SetSearchValue(value);
        Click(dialog, int16_t(kTaskSearch));
        return ListedNames(dialog);
    }
};

TEST_F(SetActiveDialogsTest, TheSearchValueMatchesWithWildcardsAndLetterCaseCounts)
{
    for (const char* name : {"Abc", "Abcd", "Abcde", "Abx", "ABCD", "xAbc"})
        AddTask(name, 60);
    struct Case {
        const char* value;
        std::vector<std::string> listed;
    };
    // A star takes any run of characters, also none, and a question mark exactly one. So "Abc?"
    // finds Abcd but neither Abc nor Abcde, and "A?c*" passes over ABCD because its C is a
    // capital. A value without wildcards must equal the whole text, so "Abc" does not find xAbc.
    const Case cases[] = {
        {"Abc*", {"Abc", "Abcd", "Abcde"}},
        {"Abc?", {"Abcd"}},
        {"*", {"Abc", "Abcd", "Abcde", "Abx", "ABCD", "xAbc"}},
        {"abcd", {}},
        {"Abc", {"Abc"}},
        {"A?c*", {"Abc", "Abcd", "Abcde"}},
        {"?Abc", {"xAbc"}},
        {"Abcde?", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ForgetMessages();
        EXPECT_EQ(SearchNames(c.value), c.listed);
        // The message is expected exactly when the list stays empty; the messages of earlier cases
        // were forgotten above.
        EXPECT_EQ(Messages(),
                  c.listed.empty() ? std::vector<std::string>{"No match found."} : std::vector<std::string>{});
    }
}

TEST_F(SetActiveDialogsTest, AnEmptyValueMatchesOnlyAnEmptyText)
{
    EXPECT_TRUE(MatchesSearchValue("", ""));
    EXPECT_FALSE(MatchesSearchValue("A", ""));
    // The star can match nothing at all, while the question mark below needs one character to be
    // there.
    EXPECT_TRUE(MatchesSearchValue("", "*"));
    EXPECT_FALSE(MatchesSearchValue("", "?"));
}

TEST_F(SetActiveDialogsTest, NoMatchLeavesTheListEmptyAndOKChangesNothing)
{
    Task* a = AddTask("Alpha", 60);
    project_->activeTask = a;
    SetActiveTaskDialog dialog(frame.get(), frame.get());
    ChooseField(dialog, "Task Name");
    dialog.SetSearchValue("Zed*");
    Click(dialog, int16_t(kTaskSearch));
    EXPECT_EQ(Messages(), std::vector<std::string>{"No match found."});
    EXPECT_EQ(dialog.Results().GetCount(), 0);
    Click(dialog, win::IDOK);
    EXPECT_TRUE(dialog.isEnded());
    // OK ends the dialog but answers 0, as Cancel does, because there was no row to take.
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(project_->activeTask, a);
    EXPECT_EQ(Told(7), 0);
}

TEST_F(SetActiveDialogsTest, OpensOnTheCurrentTaskAndOKAtOnceKeepsIt)
{
    // Two tasks with the same first field: the row shown is the current one, and OK takes that
    // row, not the first record that shows the same text.
    Task* first = AddTask("Same", 60);
    Task* second = AddTask("Same", 60);
    const int16_t firstField = ListedFieldAt(*first, 1, 0);
    char text[kFieldTextBuffer] = {};
    first->FieldText(firstField, text, 0);
    // This overwrites what the first task put in the buffer, so the search value is compared with
    // the text of the current task.
    second->FieldText(firstField, text, 0);
    project_->activeTask = second;
    SetActiveTaskDialog dialog(frame.get(), frame.get());
    EXPECT_EQ(dialog.SearchValue(), text);
    ASSERT_EQ(dialog.ListedRecords(), std::vector<DataRecord*>{second});
    EXPECT_EQ(dialog.Results().GetSelection(), 0);
    EXPECT_EQ(dialog.Results().GetString(0), "  \t2\t\t\tSame");
    Click(dialog, win::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(project_->activeTask, second);
    // The views are told even though the same task stays current.
    EXPECT_EQ(Told(7), 1);
}

TEST_F(SetActiveDialogsTest, OfTwoTasksWithOneNameTheSelectedSecondBecomesCurrent)
{
    AddTask("Same", 60);
    Task* second = AddTask("Same", 60);
    AddTask("Other", 60);
    SetActiveTaskDialog dialog(frame.get(), frame.get());
    EXPECT_EQ(dialog.Results().GetCount(), 0) << "no current task: the list starts empty";
    ChooseField(dialog, "Task Name");
    dialog.SetSearchValue("Same");
    Click(dialog, int16_t(kTaskSearch));
    ASSERT_EQ(dialog.Results().GetCount(), 2);
    // Both rows show the same name, so only the row's position can tell the records apart.
    dialog.Results().ChangeSelection(1);
    Click(dialog, win::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(project_->activeTask, second);
    EXPECT_EQ(Told(7), 1);
}

TEST_F(SetActiveDialogsTest, AValueEditedAfterTheSearchIsSearchedBeforeAnythingIsTaken)
{
    Task* alpha = AddTask("Alpha", 60);
    Task* beta = AddTask("Beta", 60);
    AddTask("Bravo", 60);
    SetActiveTaskDialog dialog(frame.get(), frame.get());
    ChooseField(dialog, "Task Name");
    dialog.SetSearchValue("A*");
    Click(dialog, int16_t(kTaskSearch));
    ASSERT_EQ(dialog.ListedRecords(), std::vector<DataRecord*>{alpha});
    // Types into the edit control without a search, so the list still holds the match for "A*".
    SetTextOf(dialog, kTaskValue, "B*");
    Click(dialog, win::IDOK);
    EXPECT_FALSE(dialog.isEnded()) << "the new value was searched; the user chooses again";
    EXPECT_EQ(project_->activeTask, nullptr);
    ASSERT_EQ(dialog.Results().GetCount(), 2);
    // The new search selects its first row, Beta, so the second OK has something to take.
    EXPECT_EQ(dialog.Results().GetSelection(), 0);
    Click(dialog, win::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(project_->activeTask, beta);
}

TEST_F(SetActiveDialogsTest, ADoubleClickOnARowTakesIt)
{
    AddTask("One", 60);
    Task* two = AddTask("Two", 60);
    SetActiveTaskDialog dialog(frame.get(), frame.get());
    ChooseField(dialog, "Task Name");
    dialog.SetSearchValue("*");
    Click(dialog, int16_t(kTaskSearch));
    dialog.Results().ChangeSelection(1);
    // Click sends 0 as the last argument and cannot express a double click. The message carries
    // the list's handle in the low half and the notification code in the high half.
    win::SendMessage(dialog.Handle(), win::WM_COMMAND, win::WPARAM(ids::TaskDialog + ids::kListOffset),
                     win::MAKELPARAM(dialog.Results().Handle(), win::LBN_DBLCLK));
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(project_->activeTask, two);
}

TEST_F(SetActiveDialogsTest, ARecordedTaskChoiceReplaysToTheSameTask)
{
    AddTask("One", 60);
    Task* two = AddTask("Two", 60);
    // The number differs from the task's place, 2, so the test can tell which of them is recorded.
    two->taskNumber = 17;
    g_recording = true;
    {
        SetActiveTaskDialog dialog(frame.get(), frame.get());
        ChooseField(dialog, "Task Name");
        dialog.SetSearchValue("Two");
        Click(dialog, int16_t(kTaskSearch));
        Click(dialog, win::IDOK);
    }
    ASSERT_EQ(g_recorded.size(), 1u);
    EXPECT_EQ(g_recorded[0].kind, batch_kinds::SetActiveTask);
    EXPECT_EQ(g_recorded[0].number, 17);
    EXPECT_EQ(Told(86), 0) << "the batch list tells of what it records";
    // Cleared so that the replay has to set the current task itself.
    project_->activeTask = nullptr;
    SetActiveCommand(g_recorded[0].kind, "Set Active Task", g_recorded[0].number).Play();
    EXPECT_EQ(project_->activeTask, two);
}

TEST_F(SetActiveDialogsTest, ProjectsOpenAllListedWithTheActiveSelectedAndRecordNothing)
{
    project_->projectName = "Main";
    Project* other = AddProject();
    other->projectName = "Side";
    g_recording = true;
    SetActiveProjectDialog dialog(frame.get(), frame.get());
    EXPECT_EQ(dialog.SearchValue(), "*");
    ASSERT_EQ(dialog.Results().GetCount(), 2);
    EXPECT_EQ(dialog.Results().GetString(1), "  \t2\tSide");
    // The main project is the active one, and its row is selected among all those listed.
    EXPECT_EQ(dialog.Results().GetSelection(), 0);
    ChooseField(dialog, "Project Name");
    dialog.SetSearchValue("S*");
    Click(dialog, int16_t(ids::ProjectDialog + ids::kSearchOffset));
    ASSERT_EQ(dialog.Results().GetCount(), 1);
    EXPECT_EQ(dialog.Results().GetString(0), "  \t2\tSide") << "the row keeps the project's place in the list";
    Click(dialog, win::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(OpenProjects()->active, other);
    EXPECT_EQ(Told(2), 1);
    // Recording was on throughout, so choosing a project is left out of the batch, unlike a task
    // or a resource.
    EXPECT_TRUE(g_recorded.empty());
}

TEST_F(SetActiveDialogsTest, ResourcesOpenOnTheCurrentOneAndTheChoiceIsRecorded)
{
    table.SetCurrentResource(ann);
    g_recording = true;
    SetActiveResourceDialog dialog(frame.get(), frame.get());
    // Only the current resource is listed at opening, not the whole table.
    ASSERT_EQ(dialog.ListedRecords(), std::vector<DataRecord*>{ann});
    ChooseField(dialog, "Resource Name");
    dialog.SetSearchValue("B?b");
    Click(dialog, int16_t(ids::ResourceDialog + ids::kSearchOffset));
    ASSERT_EQ(dialog.ListedRecords(), std::vector<DataRecord*>{bob});
    EXPECT_EQ(dialog.Results().GetString(0), "  \t2\t\tBob");
    Click(dialog, win::IDOK);
    EXPECT_EQ(table.CurrentResource(), bob);
    EXPECT_EQ(Told(14), 1);
    ASSERT_EQ(g_recorded.size(), 1u);
    EXPECT_EQ(g_recorded[0].kind, batch_kinds::SetActiveResource);
    // Bob's number in the table is recorded, as his row shows it, not his index 0 in the search
    // result.
    EXPECT_EQ(g_recorded[0].number, 2);
}

TEST_F(SetActiveDialogsTest, WithNoActiveProjectSearchDoesNothing)
{
    // Without an active project there are no tasks to search. Even "*" lists nothing and, unlike a
    // search that fails, shows no message.
    OpenProjects()->active = nullptr;
    SetActiveTaskDialog dialog(frame.get(), frame.get());
    dialog.SetSearchValue("*");
    Click(dialog, int16_t(kTaskSearch));
    EXPECT_EQ(dialog.Results().GetCount(), 0);
    EXPECT_TRUE(Messages().empty());
    Click(dialog, win::IDCANCEL);
    EXPECT_EQ(dialog.Result(), 0);
}

TEST_F(SetActiveDialogsTest, HelpShowsEachDialogsTopicAndPictures)
{
    AddTask("Design", 60);
    // A current task and a current resource give those dialogs a row to show in their pictures.
    project_->activeTask = project_->firstSheet;
    table.SetCurrentResource(ann);
    {
        SetActiveTaskDialog dialog(frame.get(), frame.get());
        Click(dialog, int16_t(ids::HelpButton));
        dialog.Show(win::SW_SHOW);
        SavePicture("set_active_task_dialog.png");
    }
    {
        SetActiveProjectDialog dialog(frame.get(), frame.get());
        Click(dialog, int16_t(ids::HelpButton));
        dialog.Show(win::SW_SHOW);
        SavePicture("set_active_project_dialog.png");
    }
    {
        SetActiveResourceDialog dialog(frame.get(), frame.get());
        Click(dialog, int16_t(ids::HelpButton));
        dialog.Show(win::SW_SHOW);
        SavePicture("set_active_resource_dialog.png");
    }
    // The topics stand in the order in which the dialogs were opened: task, project, resource.
    EXPECT_EQ(HelpTopics(), (std::vector<uint16_t>{1627, 4150, 1577}));
}

}  // namespace
}  // namespace commanddialogs
