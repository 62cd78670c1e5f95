/*
 * Maps each view type to the rows its page setup shows, and translates between the placement codes
 * kept in print settings and positions in the rows' lists. PageSetupLayoutOf picks a builder,
 * which fetches the view's record and binds each row to a field inside it, so a row reads and
 * writes the record directly. A row's kind then selects its choices in PlacementEntries,
 * EntryOfCode and CodeOfEntry, which must agree on the order of entries. View types that aren't
 * listed are treated as the report view.
 */
#include "report/page_setup_rows.h"

#include "frame/view_types.h"
#include "report/page_setup_ids.h"
#include "report/print_settings.h"

namespace ids = page_setup_ids;

// The order here is the order of list positions that EntryOfCode returns as plain numbers, so
// moving or adding an entry means changing both. An unknown kind gives an empty list.
std::vector<PlacementEntry> PlacementEntries(int16_t kind)
{
    const PlacementEntry top{ids::TopPagesOnlyEntry, placement::TopPagesOnly};
    const PlacementEntry all{ids::AllPagesEntry, placement::AllPages};
    const PlacementEntry left{ids::LeftPagesOnlyEntry, placement::LeftPagesOnly};
    // Same text as the entry for all pages but a different code; only the LeftAllNone lists use
    // it.
    const PlacementEntry allAcross{ids::AllPagesEntry, placement::AllPagesAcross};
    const PlacementEntry full{ids::FullPageEntry, placement::FullPage};
    const PlacementEntry none{ids::NoneEntry, placement::None};
    switch (kind) {
    case placement_lists::TopAllNone:
        return {top, all, none};
    case placement_lists::AllNone:
        return {all, none};
    case placement_lists::LeftAllNone:
        return {left, allAcross, none};
    case placement_lists::AllFullNone:
        return {all, full, none};
    case placement_lists::FullNone:
        return {full, none};
    default:
        return {};
    }
}

// Finds the list position for a stored code by testing its bits rather than searching the entries,
// so a code that equals no entry's code still selects something. An unknown kind gives -1.
int16_t EntryOfCode(int16_t kind, int16_t code)
{
    switch (kind) {
    case placement_lists::TopAllNone:
        // Zero is None, the third entry. Otherwise the bit worth 2 decides: code 2 gives 2 / 2 % 2
        // = 1, all pages, and code 1 gives 0, top pages only.
        return code == 0 ? int16_t(2) : int16_t((code / 2) % 2);
    case placement_lists::AllNone:
        // Here a nonzero code without the bit worth 2, such as 1, shows as None.
        return (code & 2) != 0 ? int16_t(0) : int16_t(1);
    case placement_lists::LeftAllNone:
        // The bit worth 16 marks all pages: 16 / 16 % 2 is 1, while 8 / 16 % 2 is 0, left pages
        // only.
        return code == 0 ? int16_t(2) : int16_t((code / 16) % 2);
    case placement_lists::AllFullNone:
        if (code == 0)
            return 2;
        // A nonzero code without the bit worth 2 counts as full page.
        return (code & 2) != 0 ? int16_t(0) : int16_t(1);
    case placement_lists::FullNone:
        return code == 0 ? int16_t(1) : int16_t(0);
    default:
        return -1;
    }
}

int16_t CodeOfEntry(int16_t kind, int16_t entry)
{
    const std::vector<PlacementEntry> entries = PlacementEntries(kind);
    // A position outside the list, including the -1 that EntryOfCode gives for an unknown kind,
    // stores None instead of reading past the entries.
    if (entry < 0 || std::size_t(entry) >= entries.size())
        return placement::None;
    return entries[std::size_t(entry)].code;
}

const std::array<PageSetupView, kPageSetupViewCount>& PageSetupViews()
{
    // Built once on first use; the returned reference stays valid until the program ends. A view's
    // position here is the index that PageSetupViewIndex returns.
    static const std::array<PageSetupView, kPageSetupViewCount> views = {{
        {view_types::ResourceList, 6493, 6494},
        {view_types::TaskList, 6495, 6496},
        {view_types::ProjectList, 6497, 6498},
        {view_types::NetworkDiagram, 6499, 6500},
        {view_types::OutlineTree, 6501, 6502},
        {view_types::GanttChart, 6503, 6504},
        {view_types::Graphs, 6507, 6508},
        {view_types::DistributionSpreadsheet, 6509, 6510},
        {view_types::ReportWriter, 6511, 6512},
    }};
    return views;
}

int16_t PageSetupViewIndex(int16_t viewType)
{
    const auto& views = PageSetupViews();
    for (int16_t i = 0; i < kPageSetupViewCount; ++i)
        if (views[std::size_t(i)].viewType == viewType)
            return i;
    // Agrees with the default case of PageSetupLayoutOf, so an unlisted view type gets the
    // report's index along with the report's layout.
    return kReportViewIndex;
}

namespace {

using namespace placement_lists;

// Keeps the field's address, not its value, so the row is usable only as long as the record it
// points into.
PageSetupRow Row(uint16_t label, int16_t kind, int16_t& field) { return PageSetupRow{label, kind, &field}; }

PageSetupLayout ListLayout(ListPrintSettings* record)
{
    PageSetupLayout layout;
    layout.record = record;
    // The rows bind to fields of the record, so without one the layout goes back with its rows
    // unset.
    if (!record)
        return layout;
    layout.rows[0] = Row(ids::HeaderLabel, TopAllNone, record->Header);
    layout.rows[1] = Row(ids::ColumnHeadingsLabel, TopAllNone, record->ColumnHeadings);
    layout.rows[2] = Row(ids::FooterLabel, AllNone, record->Footer);
    // Must follow the footer's position whenever rows are added or moved.
    layout.footerRow = 2;
    return layout;
}

PageSetupLayout NodeLayout(NodePrintSettings* record)
{
    PageSetupLayout layout;
    layout.record = record;
    if (!record)
        return layout;
    layout.rows[0] = Row(ids::HeaderLabel, TopAllNone, record->Header);
    // The legend has only full page or none here, whereas the Gantt layout also offers all pages.
    layout.rows[1] = Row(ids::LegendLabel, FullNone, record->Legend);
    layout.rows[2] = Row(ids::FooterLabel, AllNone, record->Footer);
    layout.footerRow = 2;
    return layout;
}

PageSetupLayout GanttLayout()
{
    PageSetupLayout layout;
    GanttPrintSettings* record = GetGanttPrintSettings();
    layout.record = record;
    // The same record also supplies the date range; the list, node and report layouts leave this
    // member at its default.
    layout.dateRange = record;
    if (!record)
        return layout;
    layout.rows[0] = Row(ids::HeaderLabel, TopAllNone, record->Header);
    // The column headings field appears under the time axis label in this view, and the
    // descriptions field under the task spreadsheet label.
    layout.rows[1] = Row(ids::TimeAxisLabel, TopAllNone, record->ColumnHeadings);
    layout.rows[2] = Row(ids::TaskSpreadsheetLabel, LeftAllNone, record->Descriptions);
    layout.rows[3] = Row(ids::LegendLabel, AllFullNone, record->Legend);
    layout.rows[4] = Row(ids::FooterLabel, AllNone, record->Footer);
    layout.footerRow = 4;
    return layout;
}

PageSetupLayout GraphLayout()
{
    PageSetupLayout layout;
    GraphPrintSettings* record = GetGraphPrintSettings();
    layout.record = record;
    layout.dateRange = record;
    layout.titleEditable = false;
    if (!record)
        return layout;
    layout.rows[0] = Row(ids::HeaderLabel, TopAllNone, record->Header);
    // One field places the vertical axis and the legend together, so this view has no separate
    // legend row.
    layout.rows[1] = Row(ids::VerticalAxisLabel, LeftAllNone, record->YAxisAndLegend);
    layout.rows[2] = Row(ids::FooterLabel, AllNone, record->Footer);
    layout.footerRow = 2;
    return layout;
}

PageSetupLayout DistributionLayout()
{
    PageSetupLayout layout;
    DistributionPrintSettings* record = GetDistributionPrintSettings();
    layout.record = record;
    layout.dateRange = record;
    if (!record)
        return layout;
    layout.rows[0] = Row(ids::HeaderLabel, TopAllNone, record->Header);
    layout.rows[1] = Row(ids::ColumnHeadingsLabel, TopAllNone, record->ColumnHeadings);
    layout.rows[2] = Row(ids::DescriptionsLabel, LeftAllNone, record->Descriptions);
    layout.rows[3] = Row(ids::FooterLabel, AllNone, record->Footer);
    layout.footerRow = 3;
    return layout;
}

PageSetupLayout ReportLayout()
{
    PageSetupLayout layout;
    ReportWriterPrintSettings* record = GetReportWriterPrintSettings();
    layout.record = record;
    layout.titleEditable = false;
    if (!record)
        return layout;
    layout.rows[0] = Row(ids::HeaderLabel, TopAllNone, record->Header);
    layout.rows[1] = Row(ids::FooterLabel, AllNone, record->Footer);
    layout.footerRow = 1;
    return layout;
}

}  // namespace

// Fetches the record anew on each call and returns the layout by value; copies of a layout still
// point at the same record fields.
PageSetupLayout PageSetupLayoutOf(int16_t viewType)
{
    switch (viewType) {
    case view_types::ResourceList:
        return ListLayout(GetResourceListPrintSettings());
    case view_types::TaskList:
        return ListLayout(GetTaskListPrintSettings());
    case view_types::ProjectList:
        return ListLayout(GetProjectListPrintSettings());
    case view_types::NetworkDiagram:
        return NodeLayout(GetNetworkPrintSettings());
    case view_types::OutlineTree:
        return NodeLayout(GetOutlineTreePrintSettings());
    case view_types::GanttChart:
        return GanttLayout();
    case view_types::Graphs:
        return GraphLayout();
    case view_types::DistributionSpreadsheet:
        return DistributionLayout();
    // Takes the report writer view as well as unlisted types.
    default:
        return ReportLayout();
    }
}
