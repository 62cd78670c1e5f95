// Reads report items from bytes into a tree: every record read writes back as the same bytes,
// and the tree keeps its shape through laying out, placing, labelling, aggregating, copying,
// rebuilding its period cells and preparing it for a page.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "report/report_context.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "report/report_tree.h"
#include "report/run_definition.h"
#include "report/time_scale_fitting.h"
#include "report_items_world.h"

namespace {

// Builds a report tree from the input and aborts as soon as a rule of the tree is broken. The
// entry point turns two bytes into settings, ReadItems hangs the remaining items under a root
// block through ItemReader, and Exercise lays out, walks, clones and prepares the result. Settings
// and page layout are made current before the tree exists and are reset after its root is gone.
// Check calls abort itself, so it also works in builds that turn assert off.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class ItemReader {
public:
    ItemReader(const uint8_t* data, size_t size) : stream_(data, size) {}

    bool Byte(uint8_t& value) { return Raw(&value, 1); }
    bool Raw(void* bytes, uint16_t count)
    {
        uint16_t read = 0;
        // A short read counts as a failure, so a caller never goes on with a partly filled buffer.
        return stream_.ReadBytes(bytes, count, read) == 0 && read == count;
    }
    // Reads the item's stored form and checks that it writes back as the same bytes.
    template <typename ReadIt, typename WriteIt>
    bool Record(uint16_t size, ReadIt read, WriteIt write)
    {
        // The read moves the stream on, so the start is kept to find the record's original bytes
        // for the comparison.
        const size_t at = stream_.at;
        if (read(stream_) != 0)
            return false;
        testsupport::MemoryStream again;
        Check(write(again) == 0);
        // The length is checked first because std::equal takes its count from the rewritten bytes
        // alone.
        Check(again.bytes.size() == size);
        Check(std::equal(again.bytes.begin(), again.bytes.end(), stream_.bytes.begin() + std::ptrdiff_t(at)));
        return true;
    }

private:
    testsupport::MemoryStream stream_;
};

// Works from the last byte down, so the first byte ends up lowest: 34 12 gives 0x12, then 0x12 <<
// 8 | 0x34 = 0x1234.
uint32_t Little(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Keeps the open blocks as a stack whose back receives the next block or line. An item cut short
// ends the reading: its object is freed by its unique_ptr, and the items added before it stay in
// the tree.
void ReadItems(ItemReader& reader, ReportBlock& root)
{
    std::vector<ReportBlock*> open = {&root};
    ReportLine* lastLine = nullptr;
    uint8_t op = 0;
    while (reader.Byte(op)) {
        ReportBlock& current = *open.back();
        switch (op % 4) {
        case 0: {
            uint8_t mask[4];
            if (!reader.Raw(mask, 4))
                return;
            auto block = std::make_unique<ReportBlock>(Little(mask, 4));
            // The reference stays usable after the pointer is moved into the tree, since the move
            // hands over ownership without moving the object.
            ReportBlock& made = *block;
            if (!reader.Record(
                    ReportBlock::kFormatBytes, [&](ByteStream& in) { return made.ReadFormat(in); },
                    [&](ByteStream& out) { return made.WriteFormat(out); }))
                return;
            current.AddChild(std::move(block), 0);
            // The root counts as one of the 8. A block met when the stack is full is still added
            // but not opened, so the items after it become its siblings and the next close applies
            // to its parent.
            if (open.size() < 8)
                open.push_back(&made);
            break;
        }
        case 1: {
            auto line = std::make_unique<ReportLine>();
            ReportLine& made = *line;
            if (!reader.Record(
                    ReportLine::kRecordBytes, [&](ByteStream& in) { return made.ReadRecord(in); },
                    [&](ByteStream& out) { return made.WriteRecord(out); }))
                return;
            current.AddChild(std::move(line), 0);
            // Closing a block does not clear this, so a later cell can still join a line inside a
            // block already closed.
            lastLine = &made;
            break;
        }
        case 2: {
            uint8_t head[6];
            if (!reader.Raw(head, 6))
                return;
            auto cell = std::make_unique<ReportCell>(Little(head, 4), int16_t(Little(head + 4, 2)));
            ReportCell& made = *cell;
            if (!reader.Record(
                    ReportCell::kRecordBytes, [&](ByteStream& in) { return made.ReadRecord(in); },
                    [&](ByteStream& out) { return made.WriteRecord(out); }))
                return;
            // A cell that comes before the first line has its bytes consumed and is then dropped.
            if (lastLine)
                lastLine->AddCell(std::move(cell), 0);
            break;
        }
        default:
            // The root is never popped, so open.back() always exists; surplus closes do nothing.
            if (open.size() > 1)
                open.pop_back();
            break;
        }
    }
}

// The tree's shape: every child names its block as parent; the count of its items.
size_t CheckShape(const ReportBlock& block)
{
    // Starts at 1 for the block itself: a block holding one line with two cells counts 1 + 1 + 2 =
    // 4.
    size_t items = 1;
    for (const auto& child : block.Children()) {
        if (const ReportLine* line = child->AsLine()) {
            Check(line->Parent() == &block);
            for (const auto& cell : line->Cells())
                Check(cell->Line() == line);
            items += 1 + line->CellCount();
        } else {
            Check(child->AsBlock()->Parent() == &block);
            items += CheckShape(*child->AsBlock());
        }
    }
    return items;
}

void Exercise(ReportBlock& root, int16_t kind)
{
    root.ResetLoopMarks();
    ReportLine* first = nullptr;
    ReportLine* last = nullptr;
    root.MarkLoopBounds(first, last);
    // The bounds found by marking must be the ends of the line walk, and both null when the tree
    // has no line.
    Check(first == root.FirstLine() && last == root.LastLine());
    root.UpdateRowKind();
    int32_t running = 30;
    root.Layout(running);
    // Each row starts where the one before it ends (a height read as negative goes back).
    const ReportLine* previous = nullptr;
    size_t lines = 0;
    for (ReportLine* line = root.FirstLine(); line; line = line->NextLine()) {
        Check(line->RowKind() >= 0 && line->RowKind() < kRowKindCount);
        if (previous) {
            const int64_t height = previous->GetHeight();
            // A row with height takes one unit more as a gap: position 30 and height 12 put the
            // next row at 43, while height 0 leaves it at 30. The sum is made in 64 bits so that
            // extreme heights read from the input cannot overflow before the clamp.
            const int64_t expected = int64_t(previous->GetPosition()) + height + (height != 0 ? 1 : 0);
            Check(line->GetPosition() == int32_t(std::clamp<int64_t>(expected, INT32_MIN, INT32_MAX)));
        }
        previous = line;
        ++lines;
    }
    // Walking back from the last line must meet as many lines as walking forward did, which
    // catches a link that holds in one direction only.
    size_t backwards = 0;
    for (ReportLine* line = root.LastLine(); line; line = line->PreviousLine())
        ++backwards;
    Check(lines == backwards);

    root.PlaceInView(PaneArea{0, 300, 500, 0}, running / 2, 40);
    for (ReportLine* line = root.FirstLine(); line; line = line->NextLine()) {
        (void)line->LevelMaskAt(int16_t(line->RowKind() * 3));
        for (const auto& cell : line->Cells()) {
            (void)cell->Label();
            (void)cell->ContentAllowed(cell->ContentKind(), kind);
            (void)cell->CanRemove(1);
            (void)cell->CellBelow();
            (void)cell->CellAbove();
            Check(cell->NextCell() != cell.get());
        }
    }
    for (int16_t x : {5, 40, 80, 150, 400})
        for (int16_t y : {10, 150, 290}) {
            const Point point(x, y);
            (void)root.HitCell(point);
            (void)root.HitCellWidthGrip(point);
            (void)root.HitGutter(point);
            (void)root.HitRowHandle(point);
            (void)root.HitHeightGrip(point);
        }
    (void)root.GetCommonFont();
    (void)root.HasSideBorders();

    // Counted before cloning, so that the clone can be held to the same number of items.
    const size_t items = CheckShape(root);
    std::unique_ptr<ReportBlock> copy = root.Clone();
    Check(copy && CheckShape(*copy) == items && copy->Parent() == nullptr);
    // Changes go to the clone's first line and that line's first cell; the root is left as it was.
    for (int16_t property = 0; property <= 10; ++property)
        if (ReportLine* line = copy->FirstLine()) {
            line->ApplyProperty(property, 1);
            if (!line->Cells().empty())
                line->Cells().front()->SetProperty(property, 0);
        }
    copy->SetBox();

    root.RebuildPeriodCells();
    (void)CollectTimeScaleWidths(root);
    ReportTree tree(false, kind);
    // The clone now belongs to the tree and copy is empty, so the steps below go through
    // tree.Root().
    tree.SetRoot(std::move(copy));
    // One tree plays all three parts, so the preparation has a body, a page header and a page
    // footer to work on.
    SetCurrentReportTree(&tree);
    SetCurrentPageHeaderTree(&tree);
    SetCurrentPageFooterTree(&tree);
    PrepareRunDefinition(kind);
    tree.Root()->RemoveFillerCells();
    for (ReportLine* line = tree.Root()->FirstLine(); line; line = line->NextLine())
        for (const auto& cell : line->Cells())
            Check(!cell->IsFiller() && !cell->IsPageMarker() && !cell->IsRepeated());
    // tree is a local, so the three pointers are cleared before it is destroyed.
    SetCurrentReportTree(nullptr);
    SetCurrentPageHeaderTree(nullptr);
    SetCurrentPageFooterTree(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reportitemsfuzz::ReportItemsWorld::Get();
    if (size < 2)
        return 0;
    ReportPageLayout layout;
    // Gives 1 to 40 and never zero: byte 0 gives 1, byte 79 gives 40.
    layout.unitsPerCharacter = 1 + data[0] % 40;
    ReportSettings settings;
    // Bit 0 switches the time scale, and the unit and kind share the upper bits. 0x15 gives on,
    // unit 1 + 10 % 6 = 5 and kind 1 + 1 % 3 = 2.
    settings.TimeScale().SetOn(data[1] & 1);
    settings.TimeScale().SetUnit(int16_t(1 + (data[1] >> 1) % 6));
    const int16_t kind = int16_t(1 + (data[1] >> 4) % 3);
    SetCurrentReportSettings(&settings);
    SetCurrentPageLayout(&layout);
    {
        // The inner scope destroys the root while the current settings and layout still exist.
        ReportBlock root(0x2);
        ItemReader reader(data + 2, size - 2);
        ReadItems(reader, root);
        Exercise(root, kind);
    }
    // Must come before the return, as settings and layout are locals that were made current by
    // address.
    ResetReportContext();
    return 0;
}
