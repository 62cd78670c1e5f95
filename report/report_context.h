// The report settings, page layout and definition trees in use: the generator, the print jobs
// and the layout editor reach the current definition through these pointers. They do not own
// what they point at; the main routine makes the start-up objects, a report run installs its
// own page layout for the time of the run, and making a library item active points the trees
// at that item's.
#pragma once

#include <cstdint>

class ReportLibraryItem;
class ReportSettings;
class ReportTree;
struct ReportPageLayout;

struct ReportContext {
    ReportSettings* settings = nullptr;
    ReportPageLayout* pageLayout = nullptr;
    ReportTree* reportTree = nullptr;
    ReportTree* pageHeaderTree = nullptr;
    ReportTree* pageFooterTree = nullptr;
    // The active items of the three libraries, whose trees (and settings) the pointers above
    // show while they are active.
    ReportLibraryItem* activeReport = nullptr;
    ReportLibraryItem* activeHeader = nullptr;
    ReportLibraryItem* activeFooter = nullptr;
};

// The application-wide context; tests reset it with ResetReportContext.
ReportContext& TheReportContext();
inline void ResetReportContext() { TheReportContext() = ReportContext{}; }

inline ReportSettings* CurrentReportSettings() { return TheReportContext().settings; }
inline void SetCurrentReportSettings(ReportSettings* settings) { TheReportContext().settings = settings; }
inline ReportPageLayout* CurrentPageLayout() { return TheReportContext().pageLayout; }
inline void SetCurrentPageLayout(ReportPageLayout* layout) { TheReportContext().pageLayout = layout; }
inline ReportTree* CurrentReportTree() { return TheReportContext().reportTree; }
inline void SetCurrentReportTree(ReportTree* tree) { TheReportContext().reportTree = tree; }
inline ReportTree* CurrentPageHeaderTree() { return TheReportContext().pageHeaderTree; }
inline void SetCurrentPageHeaderTree(ReportTree* tree) { TheReportContext().pageHeaderTree = tree; }
inline ReportTree* CurrentPageFooterTree() { return TheReportContext().pageFooterTree; }
inline void SetCurrentPageFooterTree(ReportTree* tree) { TheReportContext().pageFooterTree = tree; }

// The current page layout's device units per character, or the default 5 when there is no
// layout (or it holds no positive value, which would make every width conversion divide by 0).
int32_t CurrentUnitsPerCharacter();
