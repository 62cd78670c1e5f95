// The Gantt chart's "Gantt", "Overview" and "Graph" pages and the graph view's "Graph" page
// driven on the headless screen: each shows its record, writes it back only on OK, Apply and
// the page buttons it names, and tells the views; the bar options follow the bar drawing and
// the resource filters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/change_codes.h"
#include "frame/view_types.h"
#include "gantt/gantt_preference_pages.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"
#include "model/data_record.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "resource/distribution_settings.h"
#include "tests/gantt/preference_page_world.h"

namespace {

namespace ids = gantt_page_ids;
using pagetest::UserScript;

// The page numbers under which SetUp registers the pages and by which the tests open them; both
// uses must agree.
constexpr int16_t kGanttPage = 2;
constexpr int16_t kOverviewPage = 5;
constexpr int16_t kGanttGraphPage = 6;
constexpr int16_t kGraphPage = 11;
// Control ids of the page buttons in the dialog. Clicking one belonging to another page leaves the
// current page and stores it; a page's own button does neither.
constexpr uint16_t kGanttButton = 2429;
constexpr uint16_t kTimeAxisButton = 2430;
constexpr uint16_t kGraphButton = 2437;

class GanttPreferencePagesTest : public pagetest::PreferencePageWorld {
protected:
    void SetUp() override
    {
        PreferencePageWorld::SetUp();
        // The overview page's label lists are compared with the fields of the prototype task, so
        // the prototypes must exist before a page is opened.
        ASSERT_TRUE(CreatePrototypeRecords());
        // The records are registered by address. A test sets the members directly, and the pages
        // read and write those same objects.
        RegisterGanttPreferences(&preferences);
        RegisterGraphViewPreferences(&graph);
        RegisterDistributionSettings(&distribution);
        RegisterPreferencePage(kGanttPage, &GanttDisplayPage::Make);
        RegisterPreferencePage(kOverviewPage, &GanttOverviewPage::Make);
        RegisterPreferencePage(kGanttGraphPage, &GanttGraphPage::Make);
        RegisterPreferencePage(kGraphPage, &GraphDisplayPage::Make);
    }
    // The base class goes first, while the records and prototypes are still there. The rest is
    // undone in the reverse order of SetUp, and the null registrations keep pointers to this
    // fixture's members from outliving it.
    void TearDown() override
    {
        PreferencePageWorld::TearDown();
        RegisterDistributionSettings(nullptr);
        RegisterGraphViewPreferences(nullptr);
        RegisterGanttPreferences(nullptr);
        DestroyPrototypeRecords();
    }

    GanttPreferences preferences;
    GraphViewPreferences graph;
    DistributionSettings distribution;
};

// One list choice stands for two flags: item 0 clears both, item 1 sets allProjects alone, and
// item 2 sets allProjects and fullSummary.
TEST_F(GanttPreferencePagesTest, TheProjectsChoiceSetsAllProjectsAndFullSummary)
{
    struct ProjectsCase {
        int16_t item;
        uint8_t allProjects;
        uint8_t fullSummary;
    };
    const ProjectsCase cases[] = {{2, 1, 1}, {0, 0, 0}, {1, 1, 0}};
    for (const ProjectsCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Start from the other end, so that every flag must change.
        preferences.allProjects = c.allProjects ? 0 : 1;
        preferences.fullSummary = c.fullSummary ? 0 : 1;
        // OK must bring this back to 0, so it starts at 1 for each case.
        general.preferencesSaved = 1;
        Open(view_types::GanttChart, kGanttPage);
        UserScript script;
        // A step added with Then runs while the dialog is open. Run returns 1 when the dialog ends
        // with OK and 0 when it ends with Cancel.
        script.Then([&] {
            ChooseItem(ids::Projects, c.item);
            Click(win::IDOK);
        });
        EXPECT_EQ(Run(script), 1);
        EXPECT_EQ(preferences.allProjects, c.allProjects);
        EXPECT_EQ(preferences.fullSummary, c.fullSummary);
        EXPECT_EQ(general.preferencesSaved, 0);
        EXPECT_TRUE(Told(change_codes::kGanttFormatsChanged));
    }
}

TEST_F(GanttPreferencePagesTest, TheBarOptionsFollowTheBarsAndTheResourceFilters)
{
    // The flags are the reverse of the ticked choice: includeNonResource 0 ticks fragmented bars
    // and 1 ticks span bars, while inTaskDurationMode 0 ticks the resource filters.
    distribution.includeNonResource = 0;  // fragmented bars
    preferences.inTaskDurationMode = 0;   // resource filters used
    preferences.linkTailToHead = 0;
    preferences.showDelay = 0;
    Open(view_types::GanttChart, kGanttPage);
    const uint16_t options[] = {ids::Links, ids::TotalFloat, ids::FreeFloat, ids::Delay, ids::Baseline};
    // The five options are enabled and disabled together. They are off only while fragmented bars
    // and the resource filters are both chosen.
    auto optionsEnabled = [&](bool enabled) {
        for (uint16_t id : options)
            EXPECT_EQ(Enabled(id), enabled) << id;
    };
    UserScript script;
    // Each step ends with its clicks, and the following step checks what they changed.
    script.Then([&] {
        EXPECT_TRUE(Checked(ids::FragmentedBars));
        EXPECT_FALSE(Checked(ids::SpanBars));
        EXPECT_TRUE(Checked(ids::ResourceFilters));
        EXPECT_TRUE(Enabled(ids::ResourceFilters));
        EXPECT_TRUE(Checked(ids::HeadToTail));
        EXPECT_FALSE(Checked(ids::Delay));
        optionsEnabled(false);
        SavePicture("gantt_display_page.png");
        Click(ids::ResourceFilters);
    });
    // With the filters off the options come on, although the bars are still fragmented. The second
    // click puts the filters back in use.
    script.Then([&] {
        optionsEnabled(true);
        Click(ids::ResourceFilters);
    });
    script.Then([&] {
        optionsEnabled(false);
        Click(ids::SpanBars);
    });
    // Span bars disable the filter box itself and free the options, even though the filters were
    // ticked again two clicks before.
    script.Then([&] {
        EXPECT_TRUE(Checked(ids::SpanBars));
        EXPECT_FALSE(Checked(ids::FragmentedBars));
        EXPECT_FALSE(Enabled(ids::ResourceFilters));
        optionsEnabled(true);
        Click(ids::TailToHead);
        // Delay can be clicked only now, because the options were disabled while the filters
        // applied to the fragmented bars.
        Click(ids::Delay);
    });
    script.Then([&] {
        EXPECT_TRUE(Checked(ids::TailToHead));
        EXPECT_FALSE(Checked(ids::HeadToTail));
        Click(preferences_ids::Apply);
    });
    // Apply has written the record while the dialog is still open. inTaskDurationMode stays 0: the
    // filter box is disabled under span bars, but its choice is kept.
    script.Then([&] {
        EXPECT_EQ(distribution.includeNonResource, 1);
        EXPECT_EQ(preferences.inTaskDurationMode, 0);
        EXPECT_EQ(preferences.linkTailToHead, 1);
        EXPECT_EQ(preferences.showDelay, 1);
        // Cancel after Apply keeps what Apply stored.
        Click(ids::Labels);
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
    // The Labels click came after Apply, so Cancel drops it and the flag keeps its value of 1.
    EXPECT_EQ(preferences.showLabels, 1);
    EXPECT_EQ(preferences.showDelay, 1);
}

// Changes a list, a check box and a radio choice, so that each kind of control is shown to leave
// its record alone. No view is told, and preferencesSaved keeps its 1.
TEST_F(GanttPreferencePagesTest, CancelLeavesTheGanttPreferencesAsTheyWere)
{
    Open(view_types::GanttChart, kGanttPage);
    UserScript script;
    script.Then([&] {
        ChooseItem(ids::Projects, 2);
        Click(ids::VerticalGrid);
        Click(ids::FragmentedBars);
    });
    script.Then([&] { Click(win::IDCANCEL); });
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(preferences.allProjects, 0);
    EXPECT_EQ(preferences.showVerticalGrid, 1);
    EXPECT_EQ(distribution.includeNonResource, 1);
    EXPECT_FALSE(Told(change_codes::kGanttFormatsChanged));
    EXPECT_EQ(general.preferencesSaved, 1);
}

TEST_F(GanttPreferencePagesTest, AnOverviewLabelAtNoneStoresMinusOne)
{
    // Its field order is what the label lists are compared with.
    DataRecord& task = *GetPrototypes().taskTemplate;
    preferences.overviewLines = 2;
    preferences.overviewLabelLeft = 3;
    preferences.overviewLabelTop = -1;
    preferences.overviewLabelRight = 0;
    preferences.overviewLabelBottom = 4;
    Open(view_types::GanttChart, kOverviewPage);
    UserScript script;
    script.Then([&] {
        // The list offers 0 to 5 lines, so the selected item equals the stored number.
        EXPECT_EQ(ItemCount(ids::OverviewLines), 6);
        EXPECT_EQ(ItemText(ids::OverviewLines, 0), " 0");
        EXPECT_EQ(SelectionOf(ids::OverviewLines), 2);
        EXPECT_EQ(ItemText(ids::LabelLeft, 0), "None");
        // "None" comes before the fields, which moves each field down by one: item = stored index
        // + 1. Stored 3 selects item 4, -1 selects item 0 and 0 selects item 1.
        EXPECT_EQ(ItemCount(ids::LabelLeft), task.TotalFieldCount() + 1);
        EXPECT_EQ(ItemText(ids::LabelLeft, 1), task.FieldNameText(task.FieldIndexAt(0)));
        EXPECT_EQ(SelectionOf(ids::LabelLeft), 4);
        EXPECT_EQ(SelectionOf(ids::LabelTop), 0);
        EXPECT_EQ(SelectionOf(ids::LabelRight), 1);
        SavePicture("gantt_overview_page.png");
        // Reaches the first item by key, so the keyboard way of choosing is covered beside
        // ChooseItem.
        ChooseKey(ids::LabelLeft, win::VK_HOME);  // None
        ChooseItem(ids::LabelTop, 1);             // the first field
        ChooseItem(ids::OverviewLines, 5);
        Click(kGanttButton);
    });
    // The switch to the Gantt page stored the page; Cancel there changes nothing more.
    script.Then([&] { Click(win::IDCANCEL); });
    // The dialog ends with Cancel, yet the values below are the new ones, because leaving the page
    // had already stored them. Right and Bottom were not touched and come back unchanged through
    // the shift by one.
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(preferences.overviewLabelLeft, -1);
    EXPECT_EQ(preferences.overviewLabelTop, 0);
    EXPECT_EQ(preferences.overviewLabelRight, 0);
    EXPECT_EQ(preferences.overviewLabelBottom, 4);
    EXPECT_EQ(preferences.overviewLines, 5);
    EXPECT_TRUE(Told(change_codes::kGanttFormatsChanged));
}

TEST_F(GanttPreferencePagesTest, TheGraphUnderTheGanttChartKeepsAnUnknownScale)
{
    preferences.showGraph = 1;
    preferences.graphScale = 9;
    preferences.graphAllProjects = 1;
    Open(view_types::GanttChart, kGanttGraphPage);
    UserScript script;
    script.Then([&] {
        // The value 9 matches no item, so nothing is selected. OK then leaves the stored scale as
        // it is instead of writing -1 or a first item.
        EXPECT_EQ(SelectionOf(ids::GanttGraphScale), -1);
        EXPECT_TRUE(Checked(ids::GanttGraphAll));
        EXPECT_TRUE(Checked(ids::GanttGraphFit));
        SavePicture("gantt_graph_page.png");
        Click(ids::GanttGraphCurrent);
        Click(ids::GanttGraphOverall);
    });
    script.Then([&] { Click(win::IDOK); });
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(preferences.graphScale, 9);
    EXPECT_EQ(preferences.graphAllProjects, 0);
    EXPECT_EQ(preferences.graphFitToWindow, 0);
    EXPECT_TRUE(Told(change_codes::kGraphsChanged));
}

// The same four changes are made for each button, and only the button decides whether they reach
// the record.
TEST_F(GanttPreferencePagesTest, TheGraphViewsOptionsAreWrittenOnlyOnOkApplyOrTheTimeAxis)
{
    struct ButtonCase {
        const char* what;
        uint16_t button;
        bool stored;
    };
    const ButtonCase cases[] = {
        {"OK", win::IDOK, true},
        {"Apply", preferences_ids::Apply, true},
        {"Time Axis", kTimeAxisButton, true},
        {"its own page button", kGraphButton, false},
        {"Help", preferences_ids::HelpButton, false},
        {"Cancel", win::IDCANCEL, false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have written the record, so each one starts from the defaults that
        // the first step checks.
        graph = GraphViewPreferences{};
        Open(view_types::Graphs, kGraphPage);
        UserScript script;
        script.Then([&] {
            EXPECT_TRUE(Checked(ids::GraphLegend));
            EXPECT_EQ(SelectionOf(ids::GraphScale), 2);
            if (c.button == win::IDOK)
                SavePicture("graph_display_page.png");
            // Each of the four options is moved away from its default, so a stored page and an
            // untouched one differ in every value checked below.
            Click(ids::GraphLegend);
            Click(ids::GraphAll);
            Click(ids::GraphOverall);
            ChooseItem(ids::GraphScale, 4);
        });
        script.Then([&] { Click(c.button); });
        // OK and Cancel end the dialog themselves. After the other buttons it is still open, and a
        // last Cancel closes it without storing more.
        if (c.button != win::IDOK && c.button != win::IDCANCEL)
            script.Then([&] { Click(win::IDCANCEL); });
        Run(script);
        EXPECT_EQ(graph.showLegend, c.stored ? 0 : 1);
        EXPECT_EQ(graph.allProjects, c.stored ? 1 : 0);
        EXPECT_EQ(graph.fitToWindow, c.stored ? 0 : 1);
        EXPECT_EQ(graph.displayUnit, c.stored ? 4 : 2);
        // The views are told exactly when the record was written.
        EXPECT_EQ(Told(change_codes::kGraphsChanged), c.stored);
    }
}

}  // namespace
