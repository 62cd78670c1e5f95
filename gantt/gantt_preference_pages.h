// The display pages of the Gantt chart's and the graph view's Preferences dialogs: "Gantt"
// (which projects, labels, grid lines, floats, delay, baseline, links and how bars are drawn),
// "Overview" (the project overview lines and their labels), "Graph" under the Gantt chart and
// the graph view's own "Graph" page (projects, the effort unit, grid lines, legend and vertical
// scaling). Each page shows its record when it is made and writes it back on OK, Apply and the
// page buttons it names; Cancel changes nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "frame/preferences_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

struct GanttPreferences;
struct GraphViewPreferences;
struct DistributionSettings;

namespace gantt_page_ids {
inline constexpr uint16_t DisplayDialog = 1327;
inline constexpr uint16_t Projects = 1328;
inline constexpr uint16_t VerticalGrid = 1329;
inline constexpr uint16_t HorizontalGrid = 1330;
inline constexpr uint16_t Labels = 1331;
inline constexpr uint16_t TotalFloat = 1332;
inline constexpr uint16_t FreeFloat = 1333;
inline constexpr uint16_t Delay = 1334;
inline constexpr uint16_t Baseline = 1335;
inline constexpr uint16_t Links = 1337;
inline constexpr uint16_t TailToHead = 1338;
inline constexpr uint16_t HeadToTail = 1339;
inline constexpr uint16_t SpanBars = 1340;
inline constexpr uint16_t FragmentedBars = 1341;
inline constexpr uint16_t ResourceFilters = 1342;

inline constexpr uint16_t OverviewDialog = 1377;
inline constexpr uint16_t OverviewLines = 1378;
inline constexpr uint16_t LabelLeft = 1379;
inline constexpr uint16_t LabelTop = 1380;
inline constexpr uint16_t LabelRight = 1381;
inline constexpr uint16_t LabelBottom = 1382;

inline constexpr uint16_t GanttGraphDialog = 1427;
inline constexpr uint16_t GanttGraphCurrent = 1428;
inline constexpr uint16_t GanttGraphAll = 1429;
inline constexpr uint16_t GanttGraphScale = 1430;
inline constexpr uint16_t GanttGraphFit = 1431;
inline constexpr uint16_t GanttGraphOverall = 1432;

inline constexpr uint16_t GraphDialog = 1977;
inline constexpr uint16_t GraphCurrent = 1978;
inline constexpr uint16_t GraphAll = 1979;
inline constexpr uint16_t GraphScale = 1980;
inline constexpr uint16_t GraphLegend = 1981;
inline constexpr uint16_t GraphVerticalGrid = 1982;
inline constexpr uint16_t GraphHorizontalGrid = 1983;
inline constexpr uint16_t GraphFit = 1984;
inline constexpr uint16_t GraphOverall = 1985;
}  // namespace gantt_page_ids

// A page that writes its record on OK, Apply and the page buttons given, then marks the
// preferences unsaved and broadcasts its change code. It never stops a button.
class StoringPreferencePage : public PreferencePage {
public:
    StoringPreferencePage(PreferencesDialog& host, uint16_t dialogId, std::initializer_list<uint16_t> storingPages,
                          int16_t changeCode);

    bool Commit(const ControlEvt& event) override;
    // Help on these pages shows nothing.
    long HelpRequest(const Event& event) override;

protected:
    virtual void Store() = 0;
    // Checks the first radio when first is true and the second otherwise.
    static void ChooseOne(RadioButton& first, RadioButton& second, bool firstOn);

private:
    std::vector<uint16_t> storingButtons_;
    int16_t changeCode_;
};

class GanttDisplayPage : public StoringPreferencePage {
public:
    GanttDisplayPage(PreferencesDialog& host, GanttPreferences& preferences, DistributionSettings& distribution);
    long ButtonClick(const ControlEvt& event) override;
    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

private:
    void Store() override;
    // "Use Resource Filters" only for fragmented bars; the five bar options only while bars
    // span or the resource filters are not used.
    void ApplyEnabling();

    GanttPreferences& preferences_;
    DistributionSettings& distribution_;
    std::unique_ptr<ComboBox> projects_;
    std::unique_ptr<CheckBox> labels_;
    std::unique_ptr<CheckBox> verticalGrid_;
    std::unique_ptr<CheckBox> horizontalGrid_;
    std::unique_ptr<CheckBox> totalFloat_;
    std::unique_ptr<CheckBox> freeFloat_;
    std::unique_ptr<CheckBox> delay_;
    std::unique_ptr<CheckBox> baseline_;
    std::unique_ptr<CheckBox> links_;
    std::unique_ptr<RadioButton> spanBars_;
    std::unique_ptr<RadioButton> fragmentedBars_;
    std::unique_ptr<RadioButton> tailToHead_;
    std::unique_ptr<RadioButton> headToTail_;
    std::unique_ptr<CheckBox> resourceFilters_;
};

class GanttOverviewPage : public StoringPreferencePage {
public:
    GanttOverviewPage(PreferencesDialog& host, GanttPreferences& preferences);
    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

private:
    void Store() override;

    GanttPreferences& preferences_;
    std::unique_ptr<ComboBox> lines_;
    // Left, top, right, bottom.
    std::unique_ptr<ComboBox> labels_[4];
};

// What the two graph pages share: the projects radios, the effort unit and the vertical
// scaling radios, with the ids of the page's dialog.
class GraphChoicesPage : public StoringPreferencePage {
public:
    struct Ids {
        uint16_t current;
        uint16_t all;
        uint16_t scale;
        uint16_t fit;
        uint16_t overall;
    };
    long ButtonClick(const ControlEvt& event) override;

protected:
    GraphChoicesPage(PreferencesDialog& host, uint16_t dialogId, std::initializer_list<uint16_t> storingPages,
                     const Ids& ids);
    void ShowChoices(bool allProjects, int16_t unit, bool fitToWindow);
    void StoreChoices(uint8_t& allProjects, int16_t& unit, uint8_t& fitToWindow) const;

private:
    std::unique_ptr<RadioButton> current_;
    std::unique_ptr<RadioButton> all_;
    std::unique_ptr<ComboBox> scale_;
    std::unique_ptr<RadioButton> fit_;
    std::unique_ptr<RadioButton> overall_;
};

class GanttGraphPage : public GraphChoicesPage {
public:
    GanttGraphPage(PreferencesDialog& host, GanttPreferences& preferences);
    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

private:
    void Store() override;

    GanttPreferences& preferences_;
};

class GraphDisplayPage : public GraphChoicesPage {
public:
    GraphDisplayPage(PreferencesDialog& host, GraphViewPreferences& preferences);
    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

private:
    void Store() override;

    GraphViewPreferences& preferences_;
    std::unique_ptr<CheckBox> verticalGrid_;
    std::unique_ptr<CheckBox> horizontalGrid_;
    std::unique_ptr<CheckBox> legend_;
};
