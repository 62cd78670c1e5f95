/*
 * Builds the starting content of a report definition and finds the current definition by kind.
 * Ownership moves upward through unique_ptr: cells go to their line, lines to the root block, and
 * the root to the ReportTree. The lookups at the end hand out plain pointers that the caller does
 * not own.
 */
#include "report/report_tree.h"

#include "core/res_message.h"
#include "report/record_kinds.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_string_ids.h"

namespace {

// A line of one text cell at the end of the block.
Result AddTextLine(ReportBlock& block, const char* text)
{
    std::unique_ptr<ReportLine> line(new ReportLine());
    if (!line)
        return ReportStringId::OutOfMemory;
    // Taken before the move empties line; the block owns the object from then on, and the cell is
    // added through this pointer.
    ReportLine* added = line.get();
    block.AddChild(std::move(line), 0);
    std::unique_ptr<ReportCell> cell(new ReportCell(RecordKind::Text, 0));
    if (!cell)
        return ReportStringId::OutOfMemory;
    cell->SetText(text);
    added->AddCell(std::move(cell), 0);
    return 0;
}

}  // namespace

ReportTree::ReportTree(bool build, int16_t kind) : kind_(kind)
{
    if (!build)
        return;
    // A constructor cannot return the Result, so a failure is shown to the user here.
    if (const Result built = BuildSkeleton(); built.failed())
        ReportMessage(built);
}

ReportTree::~ReportTree() = default;

Result ReportTree::BuildSkeleton()
{
    root_.reset(new ReportBlock(RecordKind::Report));
    if (!root_)
        return ReportStringId::OutOfMemory;
    // A header or footer starts with two lines, the first from the string resources: text 350 for
    // the header, 351 for the footer. Other kinds get five lines.
    if (kind_ == kPageHeaderKind || kind_ == kPageFooterKind) {
        const std::string first =
            LoadResText(kind_ == kPageHeaderKind ? ReportStringId::PageHeaderText : ReportStringId::PageFooterText);
        if (const Result added = AddTextLine(*root_, first.c_str()); added.failed())
            return added;
        return AddTextLine(*root_, "");
    }
    for (int line = 0; line < 5; ++line)
        if (const Result added = AddTextLine(*root_, ""); added.failed())
            return added;
    return 0;
}

bool ReportTree::RemapFonts() { return root_ ? root_->RemapFonts() : false; }

ReportTree* CurrentTreeOfKind(int16_t kind)
{
    switch (kind) {
    case kPageHeaderKind:
        return CurrentPageHeaderTree();
    case kPageFooterKind:
        return CurrentPageFooterTree();
    // Kinds other than header and footer, unknown numbers included, fall to the report body.
    default:
        return CurrentReportTree();
    }
}

ReportBlock* RunDefinitionRoot(int16_t kind)
{
    const ReportTree* tree = CurrentTreeOfKind(kind);
    return tree ? tree->Root() : nullptr;
}
