// The views' Preferences dialog with stand-in pages: the caption and the row of page buttons
// of each view type, the page each type opens with and the one it comes back to, every button
// offered to the page first, help by page, and the Preferences items of the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/command_ids.h"
#include "frame/preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_preferences.h"
#include "platform/kernel/resources.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/message_box.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "view_world.h"

// Drives a PreferencesDialog inside the frame that ViewWorld builds, with page factories
// registered by the fixture in place of real pages. A test either constructs the dialog through
// Open and lets Run play scripted clicks into it, or has the frame open one by a menu item or
// service and looks at it through WhatOpens. The pages report what happens to them in a shared
// journal, so a test can compare the exact order of creation, commits and destruction. The
// journal, the refusal flag, the page registrations and the last page per view type all outlive a
// single dialog, which is why SetUp puts them back to a known state before the test views start.
extern const win::ResourceModule kw6_rc_preference_pages;

namespace {

namespace ids = preferences_ids;
namespace views = view_types;
using frametest::UserScript;
using frametest::ViewWorld;
namespace inject = frametest::inject;

// What the stand-in pages were asked, in order: "<page> made", "<page> made by button",
// "<page> commit <button id>", "<page> gone".
std::vector<std::string>& Journal()
{
    // One journal serves the whole process. Pages destroyed in TearDown still write to it, so
    // leftovers stay there until the next SetUp clears them.
    static std::vector<std::string> journal;
    return journal;
}

// A stand-in page: it ends itself on OK and Cancel as every page does, and stops clicks while
// told to refuse.
class TestPage : public PreferencePage {
public:
    // The page number comes from the dialog's context but the dialog id from the factory, so one
    // class can serve for several pages.
    TestPage(const PreferencePageContext& context, uint16_t dialogId)
        : PreferencePage(context.host, dialogId), page_(context.page)
    {
        // The suffix tells a page made by a click on its button from one made as the dialog opens:
        // going from page 2 to 3 gives "page 3 made by button", reopening at 3 gives "page 3
        // made".
        Journal().push_back(Name() + (context.openedByButton ? " made by button" : " made"));
    }
    ~TestPage() override { Journal().push_back(Name() + " gone"); }

    // The return value decides whether the dialog goes on with the click: false stops it, true
    // lets it switch page or end. The entry is written before the refusal check, so a refused
    // click is in the journal too.
    bool Commit(const ControlEvt& event) override
    {
        const int16_t id = event.GetControlID();
        Journal().push_back(Name() + " commit " + std::to_string(id));
        if (refusing)
            return false;
        // Other ids, such as page buttons and Apply, just return true; on a page switch it is the
        // dialog that takes the page away.
        if (id == win::IDOK || id == win::IDCANCEL)
            EndDlg(0);
        return true;
    }

    // Static because the dialog creates and owns the pages, and a test must be able to set the
    // flag without holding one. It keeps its value between tests until SetUp resets it.
    static inline bool refusing = false;

private:
    std::string Name() const { return "page " + std::to_string(page_); }
    int16_t page_;
};

// The registered factory receives nothing but the context, so the dialog id travels as a template
// argument. Each id gives a separate plain function whose address can be registered.
template <uint16_t DialogId>
std::unique_ptr<PreferencePage> MakeTestPage(const PreferencePageContext& context)
{
    return std::make_unique<TestPage>(context, DialogId);
}

// The pages the tests stand in: Spreadsheet, Gantt, Time Axis and Nodes.
constexpr int16_t kStandInPages[] = {1, 2, 3, 10};

class PreferencesDialogTest : public ViewWorld {
protected:
    void SetUp() override
    {
        ViewWorld::SetUp();
        // The last page of a view type is kept outside the dialog and survives its destruction.
        // Without this reset the opening page would depend on which tests ran before.
        ResetPreferencesLastPages();
        // Numbers left out here matter as well: page 4, for example, has a button in the Gantt row
        // but no page behind it, and tests rely on that.
        RegisterPreferencePage(1, &MakeTestPage<9601>);
        RegisterPreferencePage(2, &MakeTestPage<9602>);
        RegisterPreferencePage(3, &MakeTestPage<9603>);
        RegisterPreferencePage(10, &MakeTestPage<9610>);
        Journal().clear();
        TestPage::refusing = false;
        StartWithTestViews();
    }
    void TearDown() override
    {
        // The dialog was built with raw pointers to the frame, so it has to go before the base
        // class takes its world down.
        dialog.reset();
        // Covers the full range of page numbers rather than the four registered in SetUp, so no
        // factory of this fixture reaches a later test.
        for (int16_t page = ids::FirstPage; page <= ids::LastPage; ++page)
            RegisterPreferencePage(page, nullptr);
        ResetPreferencesLastPages();
        ViewWorld::TearDown();
    }

    // Page 0 asks for the page the view type last showed. The page is already made when this
    // returns, before Show. If a dialog were still held, the new one would be constructed before
    // the old one was destroyed, so loops reset the dialog first.
    PreferencesDialog& Open(int16_t viewType, int16_t page = 0)
    {
        dialog = std::make_unique<PreferencesDialog>(frame.get(), frame.get(), viewType, page);
        return *dialog;
    }
    // Runs the dialog through the script's steps, then takes it away; its result.
    int16_t Run(UserScript& script)
    {
        // The script has to be started first, because Show does not return until one of its steps
        // has closed the dialog.
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        // Destroying the dialog here ensures that a page still alive has written its "gone" before
        // the caller compares the journal.
        dialog.reset();
        return result;
    }
    void Click(uint16_t id) const
    {
        // The click goes to a screen position, not to the control itself: a button from x 100 to
        // 180 is clicked at 140.
        win::RECT rect{};
        win::GetWindowRect(dialog->ControlHandle(id), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // The page buttons shown, left to right.
    std::vector<uint16_t> ShownButtons() const
    {
        std::vector<uint16_t> shown;
        // Ids in the range without a control give a null handle and are skipped. The style bit is
        // the button's own, so a button counts as shown even before its parent dialog is on
        // screen; IsWindowVisible would also look at the parents.
        for (uint16_t id = ids::FirstPageButton; id <= ids::LastPageButton; ++id)
            if (const win::HWND button = dialog->ControlHandle(id);
                button && (win::GetWindowLong(button, win::GWL_STYLE) & win::WS_VISIBLE))
                shown.push_back(id);
        // Id order is not row order: the network diagram shows 2434, 2436, 2428. Sorting by left
        // edge gives the order the user sees.
        std::sort(shown.begin(), shown.end(), [this](uint16_t a, uint16_t b) { return Left(a) < Left(b); });
        return shown;
    }
    win::RECT Rect(uint16_t id) const
    {
        win::RECT rect{};
        win::GetWindowRect(dialog->ControlHandle(id), &rect);
        return rect;
    }
    int32_t Left(uint16_t id) const { return Rect(id).left; }
    std::string Caption() const { return win::WindowText(dialog->Handle()); }
    // The dialog that open brings up: its caption and the page it shows; Escape closes it, and
    // the frame is the active window again.
    struct Opened {
        std::string caption;
        int16_t page = 0;
    };
    // For dialogs the frame opens itself, so the fixture's own dialog member stays empty. The step
    // is queued before open() runs, since open() returns after the dialog has closed; inside the
    // step the active window is the only way to reach the dialog.
    Opened WhatOpens(const std::function<void()>& open)
    {
        Opened opened;
        UserScript script;
        script.Then([&] {
            opened.caption = win::WindowText(win::GetActiveWindow());
            opened.page = CurrentPreferencePage();
            // Must come last in the step: the caption and current page can be read only while the
            // dialog is still open.
            inject::PressKey(win::VK_ESCAPE);
        });
        script.Start();
        open();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(win::GetActiveWindow(), frame->Handle());
        return opened;
    }

    // Lives from the fixture's construction until after TearDown. It is declared before the
    // dialog, so the dialog is destroyed first and the resources outlast it.
    const win::ScopedResourceModule pages_{kw6_rc_preference_pages};
    std::unique_ptr<PreferencesDialog> dialog;
};

TEST_F(PreferencesDialogTest, EachViewTypeHasItsCaptionAndItsPageButtonsInARow)
{
    struct Case {
        int16_t viewType;
        bool showGraph;
        const char* caption;
        std::vector<uint16_t> buttons;
    };
    // The Gantt chart appears twice because its row depends on a preference: 2433 joins the end
    // when the graph is shown. The last two types have no preferences, which shows as an empty
    // caption and no buttons.
    const Case cases[] = {
        {views::ResourceList, false, "Preferences: Resource List", {2428}},
        {views::TaskList, false, "Preferences: Task List", {2428}},
        {views::ProjectList, false, "Preferences: Project List", {2428}},
        {views::NetworkDiagram, false, "Preferences: Network Diagram", {2434, 2436, 2428}},
        {views::GanttChart, false, "Preferences: Gantt Chart", {2429, 2430, 2431, 2428, 2432}},
        {views::GanttChart, true, "Preferences: Gantt Chart", {2429, 2430, 2431, 2428, 2432, 2433}},
        {views::OutlineTree, false, "Preferences: Outline Tree", {2435, 2436, 2428}},
        {views::Graphs, false, "Preferences: Graph", {2437, 2430}},
        {views::DistributionSpreadsheet, false, "Preferences: Distribution Spreadsheet", {2440, 2441, 2442}},
        {views::PredecessorsTemplate, false, "Preferences: Predecessors Template", {2428}},
        {views::AssignmentsTemplate, false, "Preferences: Assignments Template", {2428}},
        {views::ReportWriter, false, "", {}},
        {views::TaskTemplate, false, "", {}},
    };
    for (const Case& c : cases) {
        // The graph flag takes the last digit, so the two Gantt rows give different traces.
        SCOPED_TRACE(c.viewType * 10 + c.showGraph);
        // Set before Open, because the dialog has its row of buttons as soon as it is constructed.
        GetGanttPreferences().showGraph = c.showGraph ? 1 : 0;
        Open(c.viewType, 1);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(ShownButtons(), c.buttons);
        ASSERT_EQ(dialog->PageButtons().size(), c.buttons.size());
        // From the anchor rightwards, each button where the one before it ends, all enabled.
        const win::RECT anchor = Rect(ids::Anchor);
        // Walks the row by right edges: with the anchor at 20 and a first button from 20 to 90,
        // the second must start at exactly 90. A gap or an overlap fails at the button where it
        // begins.
        int32_t x = anchor.left;
        for (uint16_t id : c.buttons) {
            const win::RECT rect = Rect(id);
            EXPECT_EQ(rect.left, x) << id;
            EXPECT_EQ(rect.top, anchor.top) << id;
            EXPECT_TRUE(win::IsWindowEnabled(dialog->ControlHandle(id))) << id;
            x = rect.right;
        }
        dialog.reset();
    }
}

TEST_F(PreferencesDialogTest, EachViewTypeOpensAtItsFirstPageAndThenAtTheLastShown)
{
    struct Case {
        int16_t viewType;
        int16_t first;
    };
    const Case cases[] = {{views::ResourceList, 1},
                          {views::TaskList, 1},
                          {views::ProjectList, 1},
                          {views::NetworkDiagram, 8},
                          {views::GanttChart, 2},
                          {views::OutlineTree, 9},
                          {views::Graphs, 11},
                          {views::DistributionSpreadsheet, 14},
                          {views::PredecessorsTemplate, 1},
                          {views::AssignmentsTemplate, 1},
                          {views::ReportWriter, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewType);
        // Before a type has been opened, its last page is its default first page, so this checks
        // the default without a dialog.
        EXPECT_EQ(PreferencesLastPage(c.viewType), c.first);
        Open(c.viewType);
        EXPECT_EQ(CurrentPreferencePage(), c.first);
        // A page number can be current with no page object behind it. The dialog must still open
        // at that number, with a null CurrentPage.
        EXPECT_EQ(dialog->CurrentPage() != nullptr, HasPreferencePage(c.first));
        dialog.reset();
        EXPECT_EQ(CurrentPreferencePage(), 0) << "no dialog is open";
    }
    // A page asked for is the page the dialog opens with, and the one the type keeps.
    Open(views::NetworkDiagram, 10);
    EXPECT_EQ(CurrentPreferencePage(), 10);
    dialog.reset();
    EXPECT_EQ(PreferencesLastPage(views::NetworkDiagram), 10);
    EXPECT_EQ(PreferencesLastPage(views::OutlineTree), 9) << "each view type keeps its own";
    // A view type without preferences keeps nothing.
    Open(views::ReportWriter, 12);
    dialog.reset();
    // Page 12 was asked for, yet 0 is kept, so a request cannot give such a type a last page.
    EXPECT_EQ(PreferencesLastPage(views::ReportWriter), 0);
}

TEST_F(PreferencesDialogTest, ThePageLastShownComesBackEvenAfterCancel)
{
    Open(views::GanttChart);
    UserScript script;
    // Steps end with their click, and its effect is checked at the start of the next step.
    script.Then([&] {
        EXPECT_EQ(CurrentPreferencePage(), 2);
        Click(2430);
    });
    script.Then([&] {
        EXPECT_EQ(CurrentPreferencePage(), 3);
        Click(win::IDCANCEL);
    });
    // Cancel gives 0, while OK gives 1 in the test of refused clicks.
    EXPECT_EQ(Run(script), 0);
    // The outgoing page commits with the id of the button pressed and is gone before the next is
    // made. The commit with 2 is Cancel, so the page hears of that as well.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"page 2 made", "page 2 commit 2430", "page 2 gone",
                                                   "page 3 made by button", "page 3 commit 2", "page 3 gone"}));
    Journal().clear();
    Open(views::GanttChart);
    EXPECT_EQ(CurrentPreferencePage(), 3);
    EXPECT_EQ(Journal(), std::vector<std::string>{"page 3 made"});
}

TEST_F(PreferencesDialogTest, EveryButtonGoesToThePageFirstAndThePageMayStopIt)
{
    Open(views::GanttChart, 2);
    // Kept to compare by address after the clicks; the journal, with its single "page 2 made",
    // confirms that the page was not rebuilt.
    const PreferencePage* first = dialog->CurrentPage();
    UserScript script;
    script.Then([&] {
        // The button of the page shown does nothing besides the page's own commit; so does Apply.
        Click(2429);
        Click(ids::Apply);
    });
    script.Then([&] {
        EXPECT_EQ(dialog->CurrentPage(), first);
        EXPECT_EQ(CurrentPreferencePage(), 2);
        // A page that refuses keeps the click: no other page, no end.
        TestPage::refusing = true;
        Click(2430);
    });
    script.Then([&] {
        EXPECT_EQ(CurrentPreferencePage(), 2);
        Click(win::IDOK);
    });
    script.Then([&] {
        EXPECT_FALSE(dialog->isEnded());
        TestPage::refusing = false;
        // A page button without a page: the page goes and none comes.
        Click(2431);
    });
    script.Then([&] {
        EXPECT_EQ(CurrentPreferencePage(), 4);
        EXPECT_EQ(dialog->CurrentPage(), nullptr);
        // With no page there is nobody to ask, so OK ends the dialog directly and leaves no entry
        // in the journal.
        Click(win::IDOK);
    });
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"page 2 made", "page 2 commit 2429", "page 2 commit 2443", "page 2 commit 2430",
                                        "page 2 commit 1", "page 2 commit 2431", "page 2 gone"}));
    // The button of a missing page still counts as shown, so page 4 is what the type keeps.
    EXPECT_EQ(PreferencesLastPage(views::GanttChart), 4);
}

TEST_F(PreferencesDialogTest, HelpShowsTheTopicOfThePageShown)
{
    struct Case {
        int16_t viewType;
        int16_t page;
        uint32_t topic;
    };
    // The topic depends on view type and page together: page 10 gives 2445 for the network diagram
    // but 2446 for the outline tree. Numbers without a page fall back to 2427.
    const Case cases[] = {
        {views::NetworkDiagram, 10, 2445},  // "&Nodes..." of the network diagram
        {views::OutlineTree, 10, 2446},     // and of the outline tree
        {views::GanttChart, 1, 1477},      {views::GanttChart, 2, 2429},  {views::GanttChart, 3, 2430},
        {views::GanttChart, 4, 4200},      {views::Graphs, 11, 2437},     {views::DistributionSpreadsheet, 16, 2442},
        {views::GanttChart, 7, 2427},  // page numbers without a page
        {views::ReportWriter, 12, 2427},   {views::GanttChart, 13, 2427},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewType * 100 + c.page);
        // The lookup is checked by itself first, then the same topic is expected from the Help
        // button, so a failure shows which of the two is wrong.
        EXPECT_EQ(PreferencePageHelpTopic(c.viewType, c.page), c.topic);
        Open(c.viewType, c.page);
        UserScript script;
        script.Then([&] { Click(ids::HelpButton); });
        script.Then([&] { Click(win::IDCANCEL); });
        Run(script);
        EXPECT_EQ(frame->LastHelpTopic(), c.topic);
    }
}

TEST_F(PreferencesDialogTest, F1InAPageShowsThePagesOwnDialog)
{
    // Gives the Gantt row its sixth button, so the saved picture shows the longest row.
    GetGanttPreferences().showGraph = 1;
    Open(views::GanttChart, 3);
    ASSERT_NE(dialog->CurrentPage(), nullptr);
    EXPECT_EQ(dialog->CurrentPage()->DialogId(), 9603);
    UserScript script;
    script.Then([&] {
        testsupport::SaveScreenPicture(Folder(), "preferences_dialog.png");
        // Sent straight to the page's window, so focus plays no part. The topic is then the page's
        // dialog id, 9603, and not the 2430 that the Help button gives for page 3.
        win::SendMessage(dialog->CurrentPage()->Handle(), win::WM_KEYDOWN, win::VK_F1, 0);
    });
    script.Then([&] { Click(win::IDCANCEL); });
    Run(script);
    EXPECT_EQ(frame->LastHelpTopic(), 9603u);
}

TEST_F(PreferencesDialogTest, APageLiesWhereItsDialogPutsIt)
{
    Open(views::GanttChart, 2);
    ASSERT_NE(dialog->CurrentPage(), nullptr);
    const win::HWND page = dialog->CurrentPage()->Handle();
    EXPECT_NE(win::GetWindowLong(page, win::GWL_STYLE) & win::WS_VISIBLE, 0u) << "the page is shown with the dialog";
    EXPECT_EQ(win::GetParent(page), dialog->Handle());
    // In dialog units, which MapDialogRect turns into pixels by the page's font. With base units
    // of 8 by 16, for example, 6 and 26 become 12 and 52.
    win::RECT expected{6, 26, 206, 86};
    win::MapDialogRect(page, &expected);
    win::RECT rect{};
    win::GetWindowRect(page, &rect);
    win::POINT at{rect.left, rect.top};
    // GetWindowRect answers in screen coordinates, while the expected place is relative to the
    // dialog's client area. The page's position is compared, not its size.
    win::ScreenToClient(dialog->Handle(), &at);
    EXPECT_EQ(at.x, expected.left);
    EXPECT_EQ(at.y, expected.top);
}

// ---- The menus -----------------------------------------------------------------------------------

TEST_F(PreferencesDialogTest, ThePreferencesItemsOpenTheirPageForTheViewShown)
{
    // Items whose page is registered are live; the others, and Font Selection's id, are not
    // theirs.
    EXPECT_TRUE(ItemEnabled(menu_items::PreferencesSpreadsheet));
    EXPECT_TRUE(ItemEnabled(menu_items::PreferencesGantt));
    EXPECT_TRUE(ItemEnabled(menu_items::PreferencesTimeAxis));
    EXPECT_FALSE(ItemEnabled(menu_items::PreferencesBars));
    EXPECT_EQ(PreferencesPageOfItem(menu_items::FontSelection), 0);
    // An item's page number is looked up from its id alone, and 0 means that the item belongs to
    // no page.
    EXPECT_EQ(PreferencesPageOfItem(741), 16);
    EXPECT_EQ(PreferencesPageOfItem(725), 0);

    struct Case {
        int16_t viewType;
        uint16_t item;
        const char* caption;
        int16_t page;
    };
    const Case cases[] = {
        {views::GanttChart, menu_items::PreferencesTimeAxis, "Preferences: Gantt Chart", 3},
        {views::GanttChart, menu_items::PreferencesSpreadsheet, "Preferences: Gantt Chart", 1},
        {views::TaskList, menu_items::PreferencesSpreadsheet, "Preferences: Task List", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The view shown decides the caption and the item decides the page, so the same
        // Spreadsheet item must open under two different captions.
        frame->SwitchView(c.viewType);
        ASSERT_TRUE(ItemEnabled(c.item));
        const Opened opened = WhatOpens([&] { Choose(c.item); });
        EXPECT_EQ(opened.caption, c.caption);
        EXPECT_EQ(opened.page, c.page);
    }
}

TEST_F(PreferencesDialogTest, OpeningThePreferencesOfTheViewShownUsesTheMainFrame)
{
    frame->SwitchView(views::OutlineTree);
    // Page 0 leaves the choice to the view type, which after SetUp's reset is the outline tree's
    // first page, 9.
    const Opened opened = WhatOpens([] { EXPECT_TRUE(OpenPreferencesOfCurrentView(0)); });
    EXPECT_EQ(opened.caption, "Preferences: Outline Tree");
    EXPECT_EQ(opened.page, 9);
    // The views above the frame reach it through the frame's services.
    ASSERT_TRUE(Provided(GetFrameServices(), &FrameServices::openViewPreferences));
    frame->SwitchView(views::NetworkDiagram);
    const Opened network = WhatOpens([] { GetFrameServices().openViewPreferences(10); });
    EXPECT_EQ(network.caption, "Preferences: Network Diagram");
    EXPECT_EQ(network.page, 10);
    // Destroying the frame must also withdraw the service it provided; otherwise callers would
    // reach a frame that no longer exists.
    frame.reset();
    EXPECT_FALSE(Provided(GetFrameServices(), &FrameServices::openViewPreferences));
    EXPECT_FALSE(OpenPreferencesOfCurrentView(3)) << "no frame, no dialog";
}

TEST_F(PreferencesDialogTest, AboutOpensFromItsItemAndFromHelpOnIt)
{
    ASSERT_TRUE(ItemEnabled(menu_items::About));
    EXPECT_EQ(WhatOpens([&] { Choose(menu_items::About); }).caption, "About Corvelle 6");
    // F1 on the item, in the open menu, is the dialog too, and no help topic.
    EXPECT_EQ(WhatOpens([&] {
                  // Tells the frame which item is highlighted, so it has to precede F1; the key
                  // message itself names no item.
                  frame->SendEvent(win::WM_MENUSELECT, menu_items::About, 0);
                  frame->SendEvent(win::WM_KEYDOWN, win::VK_F1, 0);
              }).caption,
              "About Corvelle 6");
    // Still 0, so F1 was used up by opening the dialog and did not also ask for help.
    EXPECT_EQ(frame->LastHelpTopic(), 0u);
}

}  // namespace
