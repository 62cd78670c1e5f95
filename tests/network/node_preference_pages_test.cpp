// The node pages of the Preferences dialog driven headless: the characteristics page's
// "Match Status" items for milestones and subprojects only, the contents page adding and
// deleting fields on lines of one, two and three fields, the preview shortening a long name,
// the linking labels of each chart, both pages opening on Critical and Rectangle without a
// current task, and applying into the format of the dialog's view with that view's code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "frame/view_types.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task_fields.h"
#include "network/node_contents_page.h"
#include "network/node_preference_pages.h"
#include "network/node_style_page.h"
#include "network/node_view_preferences.h"
#include "platform/classlib/app.h"
#include "support/kept_pictures.h"
#include "tests/gantt/gantt_chart_fixture.h"
#include "tests/gantt/preference_page_world.h"

namespace {

namespace cids = node_contents_ids;
namespace sids = node_style_ids;
// Marks a cell of a field row that holds no field. The lines of three cells in the tests are
// written with it, so {X, e, e} is a line with one field.
constexpr int16_t e = -1;

// Each test gets a fresh project, fresh preferences of both charts and registered node pages. It
// writes a format directly, opens the dialog through the helpers, works the controls by messages
// and then reads the format back.
class NodePagesTest : public pagetest::PreferencePageWorld {
protected:
    void SetUp() override
    {
        PreferencePageWorld::SetUp();
        model = std::make_unique<charttest::ChartModel>();
        // The hook keeps the text and answers OK at once, so a page that refuses something doesn't
        // wait for a user and the test can compare what was said.
        win::SetMessageBoxHook([](win::HWND, const char* text, const char*, win::UINT) {
            Shown().push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        // The list is static and outlives a test, so texts of the test before would otherwise be
        // counted in this one.
        Shown().clear();
        MakeNetworkPreferences();
        MakeTreePreferences();
        RegisterNodePreferencePages();
        project = &model->NewProject(WbsOrder);
    }
    void TearDown() override
    {
        // The dialog goes first, while the preferences and the model it was opened on still exist.
        // The rest is taken down in the reverse order of SetUp.
        dialog.reset();
        DestroyTreePreferences();
        DestroyNetworkPreferences();
        model.reset();
        PreferencePageWorld::TearDown();
    }
    // The hook is a lambda without captures and can't reach the fixture object, so the texts are
    // kept behind a static function.
    static std::vector<std::string>& Shown()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    // Gives the registered format itself, not a copy. What a test writes here before opening is
    // what the page starts from, and what it reads here after Apply or OK is what was applied.
    NodeFormat& TreeFormat() { return RegisteredTreePrefs()->format; }
    NodeFormat& NetworkFormat() { return RegisteredNetworkPrefs()->format; }
    // The reference returned belongs to the open dialog and must not be used after dialog.reset().
    NodeContentsPage& OpenContents(int16_t viewType, int16_t page)
    {
        Open(viewType, page);
        return PageShown<NodeContentsPage>();
    }
    NodeStylePage& OpenStyle(int16_t viewType)
    {
        Open(viewType, node_pages::Characteristics);
        return PageShown<NodeStylePage>();
    }
    // Sends WM_COMMAND in the 16-bit layout: the id alone in wParam, the control's handle and the
    // notification code together in lParam. The tests need it after ChangeSelection, because
    // Windows sends no selection notification for a change made by the program.
    static void Notify(DialogWindow& page, uint16_t id, win::WORD code)
    {
        win::SendMessage(page.Handle(), win::WM_COMMAND, win::WPARAM(id),
                         win::MAKELPARAM(page.ControlHandle(id), code));
    }
    // A button of the dialog (OK, Cancel, Apply).
    void Press(uint16_t id) { dialog->SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    // A button of the page shown.
    void PressOnPage(uint16_t id) { Notify(*dialog->CurrentPage(), id, win::BN_CLICKED); }
    static std::vector<int16_t> Line(const NodeContentsPage& page, int16_t line)
    {
        const auto& row = page.FieldRow();
        return {row[size_t(3 * line)], row[size_t(3 * line + 1)], row[size_t(3 * line + 2)]};
    }
    // The picture is written only if a folder for kept pictures is set. Without one the page is
    // still shown and its messages handled, but nothing is checked.
    void KeepPagePicture(const char* name)
    {
        (void)win::ShowWindow(dialog->Handle(), win::SW_SHOW);
        win::user::PumpUntilIdle();
        const std::filesystem::path folder = testsupport::KeptPictureFolder();
        if (!folder.empty()) {
            EXPECT_TRUE(App::SaveScreenAsPng((folder / name).c_str()));
        }
    }

    std::unique_ptr<charttest::ChartModel> model;
    Project* project = nullptr;
};

// Walks one open page through four classes and looks at the length and the last entry of the three
// lists after each change.
TEST_F(NodePagesTest, MatchStatusEndsAllThreeListsForAMilestoneAndLeavesThemForCritical)
{
    NodeStylePage& page = OpenStyle(view_types::NetworkDiagram);
    ASSERT_EQ(page.CurrentClass(), node_classes::Critical);
    struct Case {
        int16_t statusClass;
        bool matchStatus;
    };
    // Classes with and without the item alternate, so the page has to add it, take it away, add it
    // again and take it away again. Items that piled up or stayed behind would show in the counts.
    const Case cases[] = {{node_classes::Milestone, true},
                          {node_classes::Critical, false},
                          {node_classes::Subproject, true},
                          {node_classes::Completed, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.statusClass);
        // The class number serves as the list index, so the entries of the list must stand in the
        // order of the class numbers.
        page.StatusClasses().ChangeSelection(test.statusClass);
        Notify(page, sids::StatusClass, win::CBN_SELCHANGE);
        EXPECT_EQ(page.Shapes().GetCount(), test.matchStatus ? 6 : 5);
        EXPECT_EQ(page.Colours().GetCount(), test.matchStatus ? 8 : 7);
        EXPECT_EQ(page.Borders().GetCount(), test.matchStatus ? 6 : 5);
        // The counts alone would accept any extra entry. This checks that the additional one is
        // "Match Status" and that it stands last, and that no such entry ends the list otherwise.
        for (ComboBox* box : {&page.Shapes(), &page.Colours(), &page.Borders()})
            EXPECT_EQ(box->GetString(int16_t(box->GetCount() - 1)) == "Match Status", test.matchStatus);
    }
    KeepPagePicture("node-style-page.png");
}

// Changes two classes in one visit to the page and applies once, so the edit of the first class
// has to survive the switch to the second.
TEST_F(NodePagesTest, AChosenStyleIsKeptPerClassAndAppliedToTheTreeFormatWithCode31)
{
    NodeStylePage& page = OpenStyle(view_types::OutlineTree);
    // No class has been chosen yet, so the hexagon goes to Critical, the class the page opens on
    // without a current task.
    page.Shapes().ChangeSelection(node_shapes::Hexagon);
    Notify(page, sids::Shape, win::CBN_SELCHANGE);
    page.StatusClasses().ChangeSelection(node_classes::Milestone);
    Notify(page, sids::StatusClass, win::CBN_SELCHANGE);
    page.Colours().ChangeSelection(node_colours::MatchStatus);
    Notify(page, sids::Colour, win::CBN_SELCHANGE);
    // Copied before Apply, so that the comparison below would notice an edit that reached the
    // wrong chart.
    const NodeFormat networkBefore = NetworkFormat();
    Press(preferences_ids::Apply);
    EXPECT_EQ(TreeFormat().classes[node_classes::Critical].shape, node_shapes::Hexagon);
    EXPECT_EQ(TreeFormat().classes[node_classes::Milestone].colour, node_colours::MatchStatus);
    EXPECT_TRUE(NetworkFormat().SameLayout(networkBefore)) << "the outline tree's dialog edits the tree's nodes";
    // The code follows the chart and not the page: the outline tree announces kNodeContentsChanged
    // even for an edit of the characteristics. The network diagram announces
    // kNodeCharacteristicsChanged, as the deleting test shows for its contents page.
    EXPECT_TRUE(Told(change_codes::kNodeContentsChanged));
    EXPECT_FALSE(Told(change_codes::kNodeCharacteristicsChanged));
}

TEST_F(NodePagesTest, AddingPutsTheFieldIntoTheLineAsItsFieldsAllow)
{
    struct Case {
        const char* what;
        std::vector<int16_t> line;
        int16_t column;
        std::vector<int16_t> after;
        int16_t selected;
        bool refused;
    };
    // A, B and C are the fields already on the line and X is the one added, so its place in the
    // result is unmistakable.
    constexpr int16_t A = TaskField::TaskNumber;
    constexpr int16_t B = TaskField::WbsCode;
    constexpr int16_t C = TaskField::Duration;
    constexpr int16_t X = TaskField::TaskName;
    // On an empty line the field takes the first cell. Otherwise it goes behind the selected cell
    // and later fields move right: {A, B, e} with cell 0 selected becomes {A, X, B}. The selection
    // moves to the new field, while a refused one leaves both line and selection alone.
    const Case cases[] = {
        {"an empty first cell takes the field", {e, e, e}, 0, {X, e, e}, 0, false},
        {"a filled first cell puts it behind", {A, e, e}, 0, {A, X, e}, 1, false},
        {"two fields: the second moves to the third", {A, B, e}, 0, {A, X, B}, 1, false},
        {"two fields, the second selected: behind it", {A, B, e}, 1, {A, B, X}, 2, false},
        {"three fields are the most", {A, B, C}, 0, {A, B, C}, 0, true},
        {"three fields, the last selected", {A, B, C}, 2, {A, B, C}, 2, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Shown().clear();
        // The rectangle's row is prepared because the page opens on that shape without a current
        // task. It is filled before the page opens, and cleared entirely so that nothing remains
        // from the case before.
        auto& row = TreeFormat().fields[node_shapes::Rectangle];
        row.fill(e);
        for (int16_t c = 0; c < 3; ++c)
            row[size_t(3 + c)] = test.line[size_t(c)];
        NodeContentsPage& page = OpenContents(view_types::OutlineTree, node_pages::TreeContents);
        page.SelectCell(int16_t(3 + test.column));
        page.ChooseField(X);
        PressOnPage(cids::Add);
        EXPECT_EQ(Line(page, 1), test.after);
        EXPECT_EQ(page.SelectedCell(), 3 + test.selected);
        // Compares the whole list, so a refusal must be told exactly once and a successful Add
        // must show no message.
        EXPECT_EQ(Shown(), test.refused ? std::vector<std::string>{"No more than three task fields can be placed on "
                                                                   "one line."}
                                        : std::vector<std::string>{});
        // Closes the page before the next case rewrites the format and opens a new dialog.
        dialog.reset();
    }
}

// Deleting closes the gap: cells 0, 1, 2 with number, code and duration become number, duration,
// empty. The second half tries the same on a line without fields.
TEST_F(NodePagesTest, DeletingTheMiddleOfThreeFieldsLeavesFirstAndThirdAndABlankOneIsRefused)
{
    // A reference into the registered format, so the checks after OK see what the dialog wrote
    // back.
    auto& row = NetworkFormat().fields[node_shapes::Rectangle];
    row.fill(e);
    row[0] = TaskField::TaskNumber;
    row[1] = TaskField::WbsCode;
    row[2] = TaskField::Duration;
    NodeContentsPage& page = OpenContents(view_types::NetworkDiagram, node_pages::NetworkContents);
    page.SelectCell(1);
    PressOnPage(cids::Delete);
    EXPECT_EQ(Line(page, 0), (std::vector<int16_t>{TaskField::TaskNumber, TaskField::Duration, e}));
    // The selection steps back from cell 1 to cell 0, and does not stay on the duration that moved
    // into cell 1.
    EXPECT_EQ(page.SelectedCell(), 0);
    EXPECT_TRUE(Shown().empty());

    page.SelectCell(6);
    PressOnPage(cids::Delete);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "This line is already blank.  Blank fields cannot be deleted.");
    // Applied: the network's format takes the line; Cancel would have left it.
    Press(win::IDOK);
    EXPECT_EQ(row[1], TaskField::Duration);
    EXPECT_EQ(row[2], e);
    // For the network diagram an edit of the contents is announced with the characteristics code,
    // the opposite of what the names suggest.
    EXPECT_TRUE(Told(change_codes::kNodeCharacteristicsChanged));
}

TEST_F(NodePagesTest, AFieldChosenInTheListIsTheOneAddedAndCancelKeepsTheFormat)
{
    for (int16_t cell = 12; cell < 15; ++cell)
        TreeFormat().fields[node_shapes::Rectangle][size_t(cell)] = e;  // an empty fifth line
    // Taken after the fifth line was emptied, so the comparison at the end also covers that line
    // staying empty.
    const NodeFormat before = TreeFormat();
    NodeContentsPage& page = OpenContents(view_types::OutlineTree, node_pages::TreeContents);
    ListBox& list = page.FieldList();
    // The text is looked up instead of using a fixed index, and a negative result stops the test
    // before it is used as a selection.
    const int16_t index = list.FindString("Task Name");
    ASSERT_GE(index, 0);
    list.ChangeSelection(index);
    Notify(page, cids::Fields, win::LBN_SELCHANGE);
    EXPECT_EQ(page.ChosenField(), TaskField::TaskName);
    page.SelectCell(12);
    PressOnPage(cids::Add);
    // The page's own row has the field already, although the format has not. That is what lets
    // Cancel drop the edit.
    EXPECT_EQ(page.FieldRow()[12], TaskField::TaskName);
    Press(win::IDCANCEL);
    EXPECT_TRUE(TreeFormat().SameLayout(before));
}

TEST_F(NodePagesTest, ALongNameIsShortenedFromTheEndToFitItsCell)
{
    NodeContentsPage& page = OpenContents(view_types::OutlineTree, node_pages::TreeContents);
    NodeContentsPreview& preview = page.Preview();
    const std::string name = "Resource Assignments And Notes";
    // Half of the full width guarantees that the name can't fit and has to be shortened.
    const int16_t width = int16_t(preview.TextSize(name.c_str()).Width() / 2);
    const std::string fitted = preview.FittedName(name, width);
    ASSERT_FALSE(fitted.empty());
    EXPECT_LT(fitted.size(), name.size());
    EXPECT_EQ(name.compare(0, fitted.size(), fitted), 0) << "the start is kept";
    EXPECT_LE(preview.TextSize(fitted.c_str()).Width(), width);
    // One more character would be too wide, so the result is the longest start that fits and not
    // just some shorter one. The substr stays within the name because the result was shown to be
    // shorter.
    EXPECT_GT(preview.TextSize(name.substr(0, fitted.size() + 1).c_str()).Width(), width);
    EXPECT_EQ(preview.FittedName("ID", 200), "ID");
    KeepPagePicture("node-contents-page.png");
}

// Puts one, two and three fields on the first three lines, since the number of fields decides how
// a line is divided.
TEST_F(NodePagesTest, ThePreviewSelectsTheCellUnderAPress)
{
    auto& row = TreeFormat().fields[node_shapes::Rectangle];
    row.fill(e);
    row[0] = TaskField::TaskNumber;  // line 1: one field
    row[3] = TaskField::TaskNumber;  // line 2: two fields
    row[4] = TaskField::WbsCode;
    row[6] = TaskField::TaskNumber;  // line 3: three fields
    row[7] = TaskField::WbsCode;
    row[8] = TaskField::Duration;
    NodeContentsPage& page = OpenContents(view_types::OutlineTree, node_pages::TreeContents);
    const NodeContentsPreview& preview = page.Preview();
    const int16_t h = preview.LineHeight();
    const int16_t w = preview.CanvasRect().Width();
    struct Case {
        Point point;
        int16_t cell;
    };
    const Case cases[] = {
        {Point(int16_t(w - 5), int16_t(5 * h - 2)), 0},  // one field: always its cell
        {Point(int16_t(w / 4), int16_t(4 * h - 2)), 3},     {Point(int16_t(3 * w / 4), int16_t(4 * h - 2)), 4},
        {Point(int16_t(w / 6), int16_t(3 * h - 2)), 6},     {Point(int16_t(w / 2), int16_t(3 * h - 2)), 7},
        {Point(int16_t(5 * w / 6), int16_t(3 * h - 2)), 8}, {Point(int16_t(w - 5), 2), 12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.cell);
        EXPECT_EQ(preview.CellAt(test.point), test.cell);
    }
}

TEST_F(NodePagesTest, TheLinkingLabelsReadAsTheChartLinksNodes)
{
    struct Case {
        int16_t viewType;
        int16_t page;
        const char* tailToHead;
        const char* headToTail;
    };
    const Case cases[] = {
        {view_types::OutlineTree, node_pages::TreeContents, "Parent To Child", "Child To Parent"},
        {view_types::NetworkDiagram, node_pages::NetworkContents, "Predecessor to Successor",
         "Successor to Predecessor"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.viewType);
        OpenContents(test.viewType, test.page);
        EXPECT_EQ(TextOf(cids::TailToHead), test.tailToHead);
        EXPECT_EQ(TextOf(cids::HeadToTail), test.headToTail);
        dialog.reset();
    }
}

TEST_F(NodePagesTest, WithoutACurrentTaskBothPagesOpenOnCriticalAndRectangle)
{
    // The start follows the current task: a milestone opens both on the milestone's class.
    TreeFormat().classes[node_classes::Milestone].shape = node_shapes::Diamond;
    // Runs without a task first and then with a milestone, each time opening both pages anew,
    // because the start is chosen on opening.
    for (const bool withTask : {false, true}) {
        SCOPED_TRACE(withTask);
        project->activeTask = nullptr;
        if (withTask) {
            Task& milestone = model->AddTask(*project, "Handover", 0);
            // Equal start and finish give the task no length, as befits a milestone.
            milestone.schedStart = milestone.schedFinish = 1000;
            project->activeTask = &milestone;
        }
        // The pages are given no project; they start from the active task of the active project in
        // the list of open projects.
        OpenProjects()->active = project;
        EXPECT_EQ(OpenStyle(view_types::OutlineTree).CurrentClass(),
                  withTask ? node_classes::Milestone : node_classes::Critical);
        dialog.reset();
        NodeContentsPage& contents = OpenContents(view_types::OutlineTree, node_pages::TreeContents);
        // The contents page takes the shape that the format gives to the task's class. It opens on
        // the diamond only because the milestone class was given that shape above.
        EXPECT_EQ(contents.CurrentShape(), withTask ? node_shapes::Diamond : node_shapes::Rectangle);
        // The shape number is also the index in the list, so both must agree.
        EXPECT_EQ(contents.Shapes().GetSelection(), contents.CurrentShape());
        dialog.reset();
    }
}

}  // namespace
