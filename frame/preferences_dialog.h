// The Preferences dialog of a view: a row of page buttons, only those of the view, and one page
// at a time below them. Each page is a child dialog that edits one preference record or column
// set; the pages are written with their views and registered here by page number. Every button
// click goes to the page shown first (PreferencePage::Commit), which applies its values when it
// must and may stop the click there.
//
// Page numbers: 1 Spreadsheet, 2 Gantt, 3 Time Axis, 4 Bars, 5 Overview, 6 Graph under the
// Gantt chart, 8 Network, 9 Outline Tree, 10 Nodes, 11 Graph, 14 Distribution, 15 Task
// Spreadsheet, 16 Resource Spreadsheet; 7, 12 and 13 have no page.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

class PreferencesDialog;

namespace preferences_ids {
inline constexpr uint16_t Dialog = 2427;
inline constexpr uint16_t FirstPageButton = 2428;  // 2428 to 2442, the page buttons
inline constexpr uint16_t LastPageButton = 2442;
inline constexpr uint16_t Apply = 2443;
inline constexpr uint16_t Anchor = 2444;  // invisible: where the row of page buttons begins
inline constexpr uint16_t HelpButton = 8;
inline constexpr int16_t FirstPage = 1;
inline constexpr int16_t LastPage = 16;
}  // namespace preferences_ids

// The base of every page: a modeless child dialog of the Preferences dialog from the page's own
// dialog resource, at the place the resource gives it, its change node under the host's. F1 in
// the page shows the page's dialog id as the help topic.
class PreferencePage : public PaneDialog {
public:
    PreferencePage(PreferencesDialog& host, uint16_t dialogId);

    uint16_t DialogId() const { return dialogId_; }
    PreferencesDialog& Host() const { return host_; }

    // Every click of a button of the host (OK, Cancel, Apply, Help or a page button) comes here
    // first. A page applies its values on OK, on Apply and when another page's button is
    // pressed (and then clears the general settings' saved flag and broadcasts its own change
    // code); on OK and Cancel it ends itself too. True lets the host go on with the click,
    // false stops it here.
    virtual bool Commit(const ControlEvt& event);

    long HelpRequest(const Event& event) override;

private:
    PreferencesDialog& host_;
    uint16_t dialogId_;
};

// What a page is made with: the host (the page's parent window and change node), the view type
// the dialog is for, the page number, and whether the page's button opened it (false when it
// is the dialog's first page).
struct PreferencePageContext {
    PreferencesDialog& host;
    int16_t viewType = 0;
    int16_t page = 0;
    bool openedByButton = false;
};

using PreferencePageFactory = std::unique_ptr<PreferencePage> (*)(const PreferencePageContext& context);

// Registers the page of a number (null removes it); numbers outside 1 to 16 are ignored.
void RegisterPreferencePage(int16_t page, PreferencePageFactory factory);
bool HasPreferencePage(int16_t page);

// The number of the page shown, 0 while no Preferences dialog is open.
int16_t CurrentPreferencePage();
// The page a view type's dialog opens with when no page is asked for: the page shown when its
// dialog last closed, and at first 1 (Spreadsheet) for the three lists and the two templates,
// 2 for the Gantt Chart, 8 for the Network Diagram, 9 for the Outline Tree, 11 for the Graph and
// 14 for the Distribution Spreadsheet. Kept for the run, not saved; 0 for other view types.
int16_t PreferencesLastPage(int16_t viewType);
// Back to the first pages (a new run).
void ResetPreferencesLastPages();

// The page a menu's Preferences item opens: the item id less 725, for 726 to 741 but 732 (Font
// Selection); 0 for another item.
int16_t PreferencesPageOfItem(uint16_t item);

// The view type's caption ("Preferences: Gantt Chart"), empty for a type without preferences.
const char* PreferencesCaption(int16_t viewType);
// The view type's page buttons, left to right; the Gantt Chart's graph page only while the
// Gantt chart shows its graph.
std::vector<uint16_t> PreferencePageButtons(int16_t viewType);
// The page of a page button, 0 for another id.
int16_t PageOfButton(uint16_t buttonId);
// The help topic of a page in a view type's dialog; 2427 for a number without a page.
uint16_t PreferencePageHelpTopic(int16_t viewType, int16_t page);

class PreferencesDialog : public PaneDialog {
public:
    // Builds the dialog for the view type with its caption and its row of page buttons, opened
    // at the page given, or at the view type's last page for 0. Show() runs it.
    PreferencesDialog(::Window* parent, ChangeNode* parentNode, int16_t viewType, int16_t page = 0);
    // Takes the page away and remembers its number as the view type's last page.
    ~PreferencesDialog() override;

    int16_t ViewType() const { return viewType_; }
    PreferencePage* CurrentPage() const { return page_.get(); }
    // The page buttons made for the view, left to right.
    const std::vector<std::unique_ptr<PushButton>>& PageButtons() const { return pageButtons_; }

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    // The help of the page shown (Help button and F1 outside a page).
    void ShowPageHelp();
    void DeletePage();

private:
    void CreatePage(int16_t page, bool openedByButton);

    int16_t viewType_;
    std::vector<std::unique_ptr<PushButton>> pageButtons_;
    std::unique_ptr<PreferencePage> page_;
};

// Runs the view type's Preferences dialog on the owner, opened at the page (0: its last page);
// true when the user chose OK.
bool RunPreferencesDialog(::Window* owner, ChangeNode* parentNode, int16_t viewType, int16_t page = 0);
// The same for the view the main frame shows, on the main frame (the views' double clicks and
// the time axis's); false when there is no main frame.
bool OpenPreferencesOfCurrentView(int16_t page);
