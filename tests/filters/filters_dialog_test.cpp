// The Filters dialog, headless: the entry of the active filter selected on opening; New
// proposing Untitled 1, then Untitled 2; Copy numbering its copies; the refusals leaving the
// set as it was (built-in filters, a filter used by another filter or by a formula); Delete
// of the last entry and of the active filter; Edit telling the views only for the active
// filter; OK choosing the active filter, told once and recorded while a batch is recorded.
#include "filter_world.h"

#include "core/change_codes.h"
#include "filters/edit_filter_dialog.h"
#include "filters/filter_criteria_grid.h"
#include "filters/filters_dialog.h"
#include "filters/formula_library.h"
#include "frame/batch_commands.h"
#include "frame/batch_list.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "model/formula_descriptor.h"
#include "model/prototypes.h"
#include "platform/classlib/event.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "support/dialog_test_helpers.h"
#include "support/user_script.h"

#include <cstdlib>
#include <filesystem>

namespace filtertest {
namespace {

namespace ids = filters_dialog_ids;

// The recording frame stands in as the dialog's parent and collects the change codes it hears,
// while message boxes land in the base's boxes. Tests drive the dialog with the commands its
// controls would send, then compare the list box, the filter set and the codes.
class FiltersDialogTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        root = std::make_unique<testsupport::RecordingFrame>();
    }
    void TearDown() override
    {
        // The dialog goes before the frame that is its parent, and the formulas before the filters
        // they may name, so nothing is left pointing at a destroyed object.
        dialog.reset();
        root.reset();
        TheFormulaLibrary().Reset();
        FilterWorld::TearDown();
    }
    // The reference is good until the next Open or dialog.reset(). A second Open builds its dialog
    // before the first is destroyed, so reset first where the two must not overlap.
    FiltersDialog& Open(int16_t kind = filter_kinds::Task)
    {
        dialog = std::make_unique<FiltersDialog>(root.get(), root.get(), kind);
        dialog->Show(win::SW_SHOW);
        return *dialog;
    }
    void Select(FiltersDialog& filters, const char* name)
    {
        // The ASSERT leaves only this helper; after an unknown name the calling test goes on with
        // the old selection.
        const int16_t at = filters.Filters().FindString(name);
        ASSERT_GE(at, 0) << name;
        filters.Filters().ChangeSelection(at);
        // A list box does not notify its parent when a program moves the selection, so the message
        // a user's click would cause is sent by hand, with the handle in the low word and the
        // notification code in the high one.
        filters.SendEvent(win::WM_COMMAND, ids::FilterList,
                          win::MAKELPARAM(filters.Filters().Handle(), win::LBN_SELCHANGE));
    }
    // The zero lParam carries notification code 0, which is BN_CLICKED. The command is handled
    // before SendEvent returns, so results can be checked on the next line.
    static void Click(DialogWindow& dialog, int16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    // This reads what the list box shows, while Names reads the filter set; comparing both catches
    // either one changing without the other.
    static std::vector<std::string> Entries(FiltersDialog& filters)
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i < filters.Filters().GetCount(); ++i)
            names.push_back(filters.Filters().GetString(i));
        return names;
    }
    static std::vector<std::string> Names(FilterList& list)
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i < list.Count(); ++i)
            names.push_back(list.At(i)->Name());
        return names;
    }
    // The count runs from the start of the test, since nothing here clears the codes; later checks
    // must allow for earlier changes.
    int Told(int16_t code) const { return int(std::count(root->codes.begin(), root->codes.end(), code)); }
    // Pictures go where KW6_TEST_PICTURES names, else into the test's own folder.
    std::filesystem::path Pictures() const
    {
        const char* folder = std::getenv("KW6_TEST_PICTURES");
        // A variable that is set but empty counts as not set.
        return folder && *folder ? std::filesystem::path(folder) : pictures_.Path();
    }

    // Declared before the dialog, so that the dialog is also destroyed first when the members go.
    std::unique_ptr<testsupport::RecordingFrame> root;
    std::unique_ptr<FiltersDialog> dialog;
    testsupport::TempDir pictures_;
};

TEST_F(FiltersDialogTest, OpeningSelectsTheActiveFilterAndNamesTheSet)
{
    Filter& late = TaskFilter("Late Work", {{"Priority", ">", "500"}});
    // The filter must be active before Open, because the dialog picks its entry while opening.
    SetActiveTaskFilter(&late);
    FiltersDialog& tasks = Open();
    EXPECT_EQ(tasks.GetText(), "Task Filters");
    EXPECT_EQ(Entries(tasks), Names(*TaskFilterList()));
    EXPECT_EQ(tasks.Filters().GetString(tasks.Filters().GetSelection()), "Late Work");
    // The same index serves for the list box and for the set, which holds only while both keep the
    // same order.
    EXPECT_EQ(tasks.CurrentIndex(), TaskFilterList()->PositionOf(&late));
    dialog.reset();
    // No resource filter was chosen, so the built-in one is the active entry.
    FiltersDialog& resources = Open(filter_kinds::Resource);
    EXPECT_EQ(resources.GetText(), "Resource Filters");
    EXPECT_EQ(resources.Filters().GetString(resources.Filters().GetSelection()), "All Resources");
}

// Each refusal shows its message and leaves the set and the list as they were.
TEST_F(FiltersDialogTest, RefusalsLeaveTheSetUnchanged)
{
    // Base must be made before Derived, whose criterion uses it as a field; that use is what
    // blocks its deletion.
    Filter& base = TaskFilter("Base", {{"Priority", ">", "500"}});
    (void)TaskFilter("Derived", {{"Base", "=", "Yes"}});
    Filter& counted = TaskFilter("Counted", {{"Priority", ">", "100"}});
    TheFormulaLibrary().Attach();
    ErrorReport report;
    // An existing slot of the prototype table is filled rather than a new formula made, and its
    // name is the one the refusal quotes.
    FormulaDescriptor& formula = GetPrototypes().taskFormulas->entries[0];
    formula.SetFormulaName("Weighted");
    // The formula text names the filter Counted, which must already be in the set when it is
    // compiled.
    ASSERT_TRUE(CompileFormulaField(formula, "Counted * 2", TaskPrototypeRecord(), report).ok()) << report.Format();
    (void)base;
    (void)counted;
    struct Case {
        const char* label;
        const char* filter;
        int16_t button;
        const char* message;
    };
    const Case cases[] = {
        {"copy a built-in", "All Tasks", ids::Copy, "You cannot copy that filter."},
        {"edit a built-in", "Current Task", ids::Edit, "You cannot edit that filter."},
        {"delete a built-in", "All Tasks", ids::Delete, "You cannot delete that filter."},
        {"delete one a filter uses", "Base", ids::Delete,
         "Cannot delete filter \"Base\".  It is used by filter \"Derived\"."},
        {"delete one a formula uses", "Counted", ids::Delete,
         "Cannot delete filter \"Counted\".  It is used by Formula Weighted."},
    };
    FiltersDialog& filters = Open();
    // Taken once for all the cases, as none of them may change the set.
    const std::vector<std::string> before = Names(*TaskFilterList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied for each case, so that a size of 1 means this click showed exactly one message.
        boxes.clear();
        Select(filters, c.filter);
        Click(filters, c.button);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(Names(*TaskFilterList()), before);
        EXPECT_EQ(Entries(filters), before);
    }
    // A double click on a built-in filter is an Edit.
    boxes.clear();
    // The double-click notification carries no entry, so the row has to be selected first.
    Select(filters, "All Tasks");
    filters.SendEvent(win::WM_COMMAND, ids::FilterList, win::MAKELPARAM(filters.Filters().Handle(), win::LBN_DBLCLK));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You cannot edit that filter.");
}

TEST_F(FiltersDialogTest, CopiesAreNumberedAfterTheNameTheyWereCopiedFrom)
{
    (void)TaskFilter("Late Tasks", {{"Priority", ">", "500"}});
    FiltersDialog& filters = Open();
    Select(filters, "Late Tasks");
    Click(filters, ids::Copy);
    EXPECT_EQ(filters.Filters().GetString(filters.CurrentIndex()), "Late Tasks Copy 1");
    // The first copy is now the current entry, so this copies "Late Tasks Copy 1"; the name must
    // still become "Late Tasks Copy 2", not gain a second "Copy".
    Click(filters, ids::Copy);
    EXPECT_EQ(filters.Filters().GetString(filters.CurrentIndex()), "Late Tasks Copy 2");
    Filter* copy = TaskFilterList()->FindByName("Late Tasks Copy 2");
    ASSERT_NE(copy, nullptr);
    // After an addition NextId is expected to answer the id of the newest filter, not one that is
    // still free.
    EXPECT_EQ(copy->Id(), TaskFilterList()->NextId());
    EXPECT_EQ(Passing(*copy), "Walls Roof");
    // Unlike "All Tasks", this built-in filter can be copied, and its copy must be an ordinary
    // filter rather than a fixed one.
    Select(filters, "Using Current Resource");
    Click(filters, ids::Copy);
    Filter* using_ = TaskFilterList()->FindByName("Using Current Resource Copy 1");
    ASSERT_NE(using_, nullptr);
    EXPECT_FALSE(using_->IsFixed());
    // Compared with the built-in filter's own result instead of a list of names, so the check does
    // not depend on which resource is current.
    EXPECT_EQ(Passing(*using_), Passing(*BuiltInFilter(BuiltIn::UsingCurrentResource)));
}

TEST_F(FiltersDialogTest, DeletingTheLastEntrySelectsTheNewLast)
{
    (void)TaskFilter("First", {{"Priority", ">", "500"}});
    (void)TaskFilter("Second", {{"Priority", "<", "500"}});
    FiltersDialog& filters = Open();
    // New filters go to the end of the set, so Second is the last entry and its old index lies
    // past the end once it is gone.
    Select(filters, "Second");
    Click(filters, ids::Delete);
    EXPECT_EQ(TaskFilterList()->FindByName("Second"), nullptr);
    EXPECT_EQ(filters.Filters().GetString(filters.Filters().GetSelection()), "First");
    EXPECT_EQ(filters.CurrentIndex(), filters.Filters().GetCount() - 1);
    // A filter that is neither built in nor used elsewhere is deleted without any message.
    EXPECT_TRUE(boxes.empty());
}

// Deleting the active filter makes "All Tasks" active and tells the views, and the frame keeps
// the destroyed filter no longer for the views it switches to.
TEST_F(FiltersDialogTest, DeletingTheActiveFilterMakesAllTasksActive)
{
    MakeFrame();
    Filter& late = TaskFilter("Late Work", {{"Priority", ">", "500"}});
    SetActiveTaskFilter(&late);
    // Switching views stores the active filter in the frame; it is then made active again, so that
    // the one filter is both active and saved when it is deleted.
    frame->SwitchView(view_types::ResourceList);
    ASSERT_EQ(frame->SavedTaskFilter(), &late);
    SetActiveTaskFilter(&late);
    // A node of the frame's tree hears what the views hear.
    struct Listener : ChangeNode {
        // Attached only after the filter was set, so the codes hold nothing but what the dialog
        // causes.
        explicit Listener(ChangeNode* parent) : ChangeNode(parent) {}
        void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
        std::vector<int16_t> codes;
    } views(ChangeNode::Root());
    // Open is not used because its parent is the recording frame, and this test needs the main
    // frame.
    dialog = std::make_unique<FiltersDialog>(frame.get(), frame.get(), filter_kinds::Task);
    dialog->Show(win::SW_SHOW);
    FiltersDialog& filters = *dialog;
    ASSERT_EQ(ActiveTaskFilter(), &late);
    Select(filters, "Late Work");
    Click(filters, ids::Delete);
    EXPECT_EQ(TaskFilterList()->FindByName("Late Work"), nullptr);
    EXPECT_EQ(ActiveTaskFilter(), BuiltInFilter(BuiltIn::AllTasks));
    EXPECT_EQ(std::count(views.codes.begin(), views.codes.end(), change_codes::kTaskFilterChanged), 1);
    EXPECT_EQ(frame->SavedTaskFilter(), nullptr);
    // The list offers the filter now active, so that OK keeps it.
    EXPECT_EQ(filters.Filters().GetString(filters.Filters().GetSelection()), "All Tasks");
    Click(filters, win::IDOK);
    EXPECT_EQ(ActiveTaskFilter(), BuiltInFilter(BuiltIn::AllTasks));
    dialog.reset();
}

TEST_F(FiltersDialogTest, OkChoosesTheActiveFilterToldOnlyWhenItChanged)
{
    Filter& late = TaskFilter("Late Work", {{"Priority", ">", "500"}});
    {
        // Opening the dialog and pressing OK with the selection untouched must tell nobody. The
        // block ends the use of this reference before the next Open destroys its dialog.
        FiltersDialog& filters = Open();
        Click(filters, win::IDOK);
        EXPECT_TRUE(filters.isEnded());
        EXPECT_EQ(Told(change_codes::kTaskFilterChanged), 0);
    }
    FiltersDialog& filters = Open();
    Select(filters, "Late Work");
    Click(filters, win::IDOK);
    EXPECT_EQ(ActiveTaskFilter(), &late);
    // This is the total for both dialogs, so the first OK added nothing.
    EXPECT_EQ(Told(change_codes::kTaskFilterChanged), 1);
    EXPECT_EQ(Told(change_codes::kResourceFilterChanged), 0);
}

// While recording, OK records the choice even when nothing changed; the recorded command
// played back makes the same filter active.
TEST_F(FiltersDialogTest, OkIsRecordedAndThePlayedCommandChoosesTheSameFilter)
{
    // The batch list is shared, so the test switches recording off again and empties the list
    // before it ends.
    BatchList* batch = BatchList::Instance();
    ASSERT_NE(batch, nullptr);
    batch->recording = 1;
    Filter& late = TaskFilter("Late Work", {{"Priority", ">", "500"}});
    FiltersDialog& filters = Open();
    Select(filters, "Late Work");
    Click(filters, win::IDOK);
    dialog.reset();
    // The second dialog opens on Late Work, already active, and its OK must still add a command,
    // which makes two.
    Open();
    Click(*dialog, win::IDOK);
    batch->recording = 0;
    ASSERT_EQ(batch->Count(), 2);
    const auto* command = dynamic_cast<const SelectDefinitionCommand*>(batch->CommandAt(0));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Kind(), batch_kinds::SelectTaskFilter);
    // The command keeps the filter's name, which must be enough to find the filter again on
    // playback.
    EXPECT_EQ(command->Definition(), "Late Work");
    // Another filter is made active first; otherwise the check after Play would pass even if Play
    // did nothing.
    SetActiveTaskFilter(BuiltInFilter(BuiltIn::AllTasks));
    command->Play();
    EXPECT_EQ(ActiveTaskFilter(), &late);
    batch->DeleteAll();
}

// New and Edit run the Edit Filter dialog modally: a second New filter is proposed as
// Untitled 2; a cancelled New leaves the list as it was; editing the active filter tells the
// views, editing another does not. Pictures of both dialogs are kept.
TEST_F(FiltersDialogTest, NewAndEditRunTheEditFilterDialog)
{
    Filter& late = TaskFilter("Late Work", {{"Priority", ">", "500"}});
    SetActiveTaskFilter(&late);
    const std::vector<std::string> before = Names(*TaskFilterList());
    // The steps run one after another inside the dialogs' modal loops. They share the two
    // variables below by reference, and the first step fills them in.
    testsupport::UserScript script;
    win::HWND filters = 0;
    FiltersDialog* shown = nullptr;
    // While a modal Edit Filter dialog is up it is the active window; the result is null when some
    // other kind of window is active.
    const auto editDialog = [] {
        return dynamic_cast<EditFilterDialog*>(::Window::FromHandle(win::GetActiveWindow()));
    };
    script.Then([&] {
        filters = win::GetActiveWindow();
        shown = dynamic_cast<FiltersDialog*>(::Window::FromHandle(filters));
        ASSERT_NE(shown, nullptr);
        testsupport::SaveScreenPicture(Pictures(), "filters_dialog.png");
        // Posted, not sent: a sent New would run the modal dialog inside this step and not return
        // until it closed, so the step that has to close it could not run.
        win::PostMessage(filters, win::WM_COMMAND, ids::New, 0);
    });
    script.Then([&] {
        EditFilterDialog* edit = editDialog();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->NameEdit().GetText(), "Untitled 1");
        win::PostMessage(edit->Handle(), win::WM_COMMAND, win::IDCANCEL, 0);
    });
    script.Then([&] {
        EXPECT_EQ(Names(*TaskFilterList()), before) << "a cancelled New leaves nothing";
        win::PostMessage(filters, win::WM_COMMAND, ids::New, 0);
    });
    script.Then([&] {
        EditFilterDialog* edit = editDialog();
        ASSERT_NE(edit, nullptr);
        // The cancelled filter must not have used up its number, so the proposal is Untitled 1
        // again.
        EXPECT_EQ(edit->NameEdit().GetText(), "Untitled 1");
        // Row 0 gets its field as if typed into the grid; the second new filter is accepted
        // without this.
        EXPECT_TRUE(edit->Grid().CommitCell("Priority", 0, criteria_grid_columns::Field));
        win::PostMessage(edit->Handle(), win::WM_COMMAND, win::IDOK, 0);
    });
    // A step of its own, so that the first edit dialog has closed before the next New is posted.
    script.Then([&] { win::PostMessage(filters, win::WM_COMMAND, ids::New, 0); });
    script.Then([&] {
        EditFilterDialog* edit = editDialog();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->NameEdit().GetText(), "Untitled 2");
        win::PostMessage(edit->Handle(), win::WM_COMMAND, win::IDOK, 0);
    });
    script.Then([&] {
        // The new filter is the current entry while Late Work stays active, so the Edit that
        // follows opens a filter that is not active.
        EXPECT_EQ(shown->Filters().GetString(shown->CurrentIndex()), "Untitled 2");
        EXPECT_EQ(Told(change_codes::kTaskFilterChanged), 0);
        // Another filter than the active one: the views are not told.
        win::PostMessage(filters, win::WM_COMMAND, ids::Edit, 0);
    });
    script.Then([&] {
        EditFilterDialog* edit = editDialog();
        ASSERT_NE(edit, nullptr);
        win::PostMessage(edit->Handle(), win::WM_COMMAND, win::IDOK, 0);
    });
    script.Then([&] {
        EXPECT_EQ(Told(change_codes::kTaskFilterChanged), 0);
        // Selecting changes only the current entry; Late Work was active all along.
        Select(*shown, "Late Work");
        win::PostMessage(filters, win::WM_COMMAND, ids::Edit, 0);
    });
    script.Then([&] {
        EditFilterDialog* edit = editDialog();
        ASSERT_NE(edit, nullptr);
        // The cell is made current and the grid focused before the popup is opened, so the picture
        // shows the operator choices of the first criterion.
        ASSERT_TRUE(edit->Grid().SetCurrentCell(0, criteria_grid_columns::Operator, true));
        edit->Grid().SetFocus();
        ASSERT_TRUE(edit->Bar().popup->Toggle());
        EXPECT_TRUE(edit->Bar().popup->IsOpen());
        testsupport::SaveScreenPicture(Pictures(), "edit_filter_dialog.png");
        win::PostMessage(edit->Handle(), win::WM_COMMAND, win::IDOK, 0);
    });
    script.Then([&] {
        // Of all the additions and edits so far, only this last edit may have told the views.
        EXPECT_EQ(Told(change_codes::kTaskFilterChanged), 1) << "the active filter was edited";
        win::PostMessage(filters, win::WM_COMMAND, win::IDOK, 0);
    });
    // Started before the dialog is run, because the call below returns only when the last step has
    // ended the dialog.
    script.Start();
    RunFiltersDialog(root.get(), root.get(), filter_kinds::Task);
    // The checks inside a step that never ran would be missed silently; this one shows that the
    // script got to its end.
    EXPECT_TRUE(script.Finished());
    EXPECT_NE(TaskFilterList()->FindByName("Untitled 2"), nullptr);
    EXPECT_EQ(ActiveTaskFilter(), &late);
}

}  // namespace
}  // namespace filtertest

namespace filtertest {
namespace {

// A function reaches the list, so the help callback below needs no capture. The list lives as long
// as the process, hence the clear at the start of the test.
std::vector<uint16_t>& HelpTopics()
{
    static std::vector<uint16_t> topics;
    return topics;
}

// F1 in the Filters dialog names the set's topic; the Edit Filter dialog's Help button its own.
TEST_F(FiltersDialogTest, HelpAnswersTheTopicOfEachDialog)
{
    HelpTopics().clear();
    GetFrameServices().showHelp = [](uint16_t topic) { HelpTopics().push_back(topic); };
    (void)Open().HelpRequest(Event{});
    dialog.reset();
    (void)Open(filter_kinds::Resource).HelpRequest(Event{});
    dialog.reset();
    FilterSetContext context = FilterSetContextOf(filter_kinds::Task);
    // The edit dialog takes the filter to work on from the context, so one must be selected before
    // it is made.
    context.selected = &TaskFilter("Late Work", {{"Priority", ">", "500"}});
    {
        // Made on the stack and never run modally; the block destroys it before the topics are
        // compared.
        EditFilterDialog edit(root.get(), root.get(), context, false);
        Click(edit, edit_filter_ids::HelpButton);
        // Help must leave the dialog open.
        EXPECT_FALSE(edit.isEnded());
    }
    // The default callback is put back, since the service table is shared beyond this test.
    GetFrameServices().showHelp = FrameServices{}.showHelp;
    // The topics stand in the order of the calls: the task set, the resource set, then the edit
    // dialog.
    EXPECT_EQ(HelpTopics(), (std::vector<uint16_t>{5226, 5227, 5270}));
}

}  // namespace
}  // namespace filtertest
