// The report trees: the default skeletons of a report body, a page header and a page footer,
// a skeleton that runs out of memory, and the current trees of each kind.
#include "report/report_tree.h"

#include <string>

#include "frame/services/batch_services.h"
#include "report/report_context.h"
#include "report/services/print_dialog_services.h"
#include "report/services/report_services.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;

// Builds report trees with and without their default skeleton and reads them back as short strings
// of lines and cells, which are compared with expected layouts. The trees are also made current in
// the report context and looked up again by kind, first by hand and then through the start-up
// services. The heap limit, the new handler, the context and the service tables outlive a single
// tree, so a test that changes the handler or the tables saves them first and puts them back at
// its end.
class ReportTreeTest : public TreeTest {};

// The texts of the tree's cells in brackets, an "L" for each line, "|" between lines.
std::string Texts(const ReportTree& tree)
{
    std::string texts;
    // A missing root and a root without lines must read differently: the first gives "(empty)",
    // the second an empty string. The out-of-memory table depends on this for its first two rows.
    if (!tree.Root())
        return "(empty)";
    for (const auto& child : tree.Root()->Children()) {
        const ReportLine* line = child->AsLine();
        if (!line)
            return "(block)";
        texts += texts.empty() ? "L" : "|L";
        for (const auto& cell : line->Cells())
            texts += std::string("[") + cell->Text().Text() + "]";
    }
    return texts;
}

TEST_F(ReportTreeTest, TheSkeletonsStartEachKindOfDefinition)
{
    struct Case {
        int16_t kind;
        const char* texts;
    };
    // Kind 7 is expected to get the same five blank lines as the report body, while Kind() still
    // answers 7.
    for (const Case& c : {Case{kReportBodyKind, "L[]|L[]|L[]|L[]|L[]"}, Case{kPageHeaderKind, "L[Page Header]|L[]"},
                          Case{kPageFooterKind, "L[Page Footer]|L[]"}, Case{7, "L[]|L[]|L[]|L[]|L[]"}}) {
        ReportTree tree(true, c.kind);
        ASSERT_TRUE(tree.Root());
        EXPECT_EQ(tree.Root()->RecordMask(), RecordKind::Report);
        EXPECT_EQ(tree.Kind(), c.kind);
        EXPECT_EQ(Texts(tree), c.texts) << c.kind;
        for (const auto& child : tree.Root()->Children())
            for (const auto& cell : child->AsLine()->Cells()) {
                EXPECT_EQ(cell->ContentKind(), RecordKind::Text);
                EXPECT_EQ(cell->FieldId(), 0);
            }
    }
    EXPECT_TRUE(messages.empty());
    // Without a skeleton there is no root, and RemapFonts must cope with that and answer false.
    ReportTree empty(false, kReportBodyKind);
    EXPECT_EQ(empty.Root(), nullptr);
    EXPECT_FALSE(empty.RemapFonts());
}

// With the record heap limited, the skeleton stops at the first allocation that fails, tells
// the user and keeps what it built.
TEST_F(ReportTreeTest, ASkeletonThatRunsOutOfMemorySaysSoAndKeepsThePartBuilt)
{
    const FreeStore::NewHandler handler = RecordHeap().SetNewHandler(nullptr);
    const std::size_t blockBytes = sizeof(ReportBlock);
    const std::size_t lineBytes = sizeof(ReportLine);
    const std::size_t cellBytes = sizeof(ReportCell);
    struct Case {
        std::size_t room;
        const char* texts;
    };
    // A page header is built as block, line, cell, line, cell, and each row leaves room for one
    // more of these. The last row is one byte short of the second cell, so it ends like the row
    // before. The exact sums hold only if the skeleton takes nothing else from the record heap.
    const Case cases[] = {
        {0, "(empty)"},
        {blockBytes, ""},
        {blockBytes + lineBytes, "L"},
        {blockBytes + lineBytes + cellBytes, "L[Page Header]"},
        {blockBytes + 2 * lineBytes + cellBytes, "L[Page Header]|L"},
        {blockBytes + 2 * lineBytes + 2 * cellBytes - 1, "L[Page Header]|L"},
    };
    for (const Case& c : cases) {
        messages.clear();
        // The limit counts from the bytes already in use, so other live records do not shift the
        // table. It is lifted straight after the constructor so that only the skeleton's
        // allocations can fail.
        RecordHeap().SetByteLimit(RecordHeap().BytesInUse() + c.room);
        ReportTree tree(true, kPageHeaderKind);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        // One message per tree shows that building stops at the first failure instead of trying,
        // and reporting, the remaining records.
        ASSERT_EQ(messages.size(), 1u) << c.room;
        EXPECT_EQ(messages[0], "Out of memory.  You should save all work and exit KW6 immediately.");
        EXPECT_EQ(Texts(tree), c.texts) << c.room;
    }
    RecordHeap().SetNewHandler(handler);
}

TEST_F(ReportTreeTest, TheCurrentTreesAreReachedByTheirKind)
{
    ReportTree body(true, kReportBodyKind);
    ReportTree header(true, kPageHeaderKind);
    ReportTree footer(true, kPageFooterKind);
    EXPECT_EQ(RunDefinitionRoot(kReportBodyKind), nullptr);
    SetCurrentReportTree(&body);
    SetCurrentPageHeaderTree(&header);
    SetCurrentPageFooterTree(&footer);
    EXPECT_EQ(CurrentTreeOfKind(kReportBodyKind), &body);
    EXPECT_EQ(CurrentTreeOfKind(kPageHeaderKind), &header);
    EXPECT_EQ(CurrentTreeOfKind(kPageFooterKind), &footer);
    EXPECT_EQ(RunDefinitionRoot(kPageFooterKind), footer.Root());
    // The trees are locals of this test, so the context may only forget its pointers here, not
    // destroy what they point to.
    ResetReportContext();
    EXPECT_EQ(CurrentReportTree(), nullptr);
    EXPECT_EQ(CurrentPageHeaderTree(), nullptr);
}

// The report layer's start-up objects: the settings come with the three default trees,
// which go with them at shut-down.
TEST_F(ReportTreeTest, StartUpMakesTheDefaultTreesCurrentWithTheSettings)
{
    // These are copies of the service tables, taken before the installation overwrites entries in
    // them, and assigned back at the end.
    const ReportServices reportServices = GetReportServices();
    const PrintDialogServices printDialogServices = GetPrintDialogServices();
    const BatchServices batchServices = GetBatchServices();
    InstallReportServices();
    GetReportServices().makeReportSettings();
    ASSERT_NE(CurrentReportSettings(), nullptr);
    ASSERT_NE(CurrentReportTree(), nullptr);
    ASSERT_NE(CurrentPageHeaderTree(), nullptr);
    ASSERT_NE(CurrentPageFooterTree(), nullptr);
    EXPECT_EQ(Texts(*CurrentReportTree()), "L[]|L[]|L[]|L[]|L[]");
    EXPECT_EQ(Texts(*CurrentPageHeaderTree()), "L[Page Header]|L[]");
    EXPECT_EQ(Texts(*CurrentPageFooterTree()), "L[Page Footer]|L[]");
    EXPECT_EQ(CurrentPageFooterTree()->Kind(), kPageFooterKind);
    GetReportServices().destroyReportSettings();
    EXPECT_EQ(CurrentReportSettings(), nullptr);
    EXPECT_EQ(CurrentReportTree(), nullptr);
    EXPECT_EQ(CurrentPageHeaderTree(), nullptr);
    EXPECT_EQ(CurrentPageFooterTree(), nullptr);
    GetReportServices() = reportServices;
    GetPrintDialogServices() = printDialogServices;
    GetBatchServices() = batchServices;
}

}  // namespace
