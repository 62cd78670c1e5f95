/*
 * Loads and saves report items, and page header and footer items, as a stream of two-byte tags
 * around nested elements: an item's blocks, lines and cells. A load parses the whole file into
 * loose lists and hands them to a library only after the end tag was reached without error, so a
 * bad file leaves the libraries' items alone. Reader and writer mirror each other element by
 * element and must change together. Both keep their first error and turn later stream calls into
 * no-ops, so failure is tested at few points. Headers and footers share one file, held by the
 * header library.
 */
#include "report/report_library_file.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/byte_stream.h"
#include "core/disk_file.h"
#include "core/locked_file.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/font_pool.h"
#include "draw/font_setting.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_item.h"
#include "report/report_library.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "report/report_tree.h"

namespace {

namespace R = report_file_result;

constexpr uint16_t kIoBufferBytes = 8192;
// String resources with the extension of the backup file; SaveLibraryFile uses its caller's
// literal, such as ".RP$", when the text comes back empty.
constexpr uint16_t kReportBackupExtensionId = 6562;
constexpr uint16_t kHeaderFooterBackupExtensionId = 6561;

// The names an item keeps in the file: a report's field holds 90 characters, of which a name
// read keeps 89; a header's or footer's holds 80.
constexpr int16_t kReportNameField = 90;
constexpr int16_t kHeaderNameField = 80;

namespace tag {
// Each tag is stored as two bytes. For blocks, lines and cells the capital opens the element and
// the small letter closes it. Items differ: 'X', 'H' and 'h' all open an item, which has no
// closing tag of its own, and 'x' ends the whole file.
inline constexpr uint16_t Report = 'X';
inline constexpr uint16_t Header = 'H';
inline constexpr uint16_t Footer = 'h';
inline constexpr uint16_t EndOfItems = 'x';
inline constexpr uint16_t Block = 'B';
inline constexpr uint16_t EndOfBlock = 'b';
inline constexpr uint16_t Line = 'L';
inline constexpr uint16_t EndOfLine = 'l';
inline constexpr uint16_t Cell = 'F';
inline constexpr uint16_t EndOfCell = 'f';
}  // namespace tag

using ItemList = ReportLibrary::ItemList;

// ---- Reading ----

// Reads the elements of one file; the first failure is kept and every later read does nothing
// and yields 0 or none.
class LibraryFileReader {
public:
    explicit LibraryFileReader(ByteStream& file) : file_(file) {}

    uint16_t Error() const { return error_; }
    bool IsOk() const { return error_ == R::Ok; }
    bool FontsReplaced() const { return fontsReplaced_; }

    // Yields 0 after a failure, which matches no tag. A caller that then falls into its bad-tag
    // branch does no harm, because Fail keeps the earlier code.
    uint16_t Tag() { return uint16_t(Number(2)); }

    // Expects the item's tag to be consumed already. The order in the file is tree, settings
    // (reports only), name. A null result comes with Error() set, which ReadAllItems relies on
    // when it leaves its loop.
    std::unique_ptr<ReportLibraryItem> ReadItem(int16_t kind)
    {
        std::unique_ptr<ReportTree> tree = ReadTree(kind);
        std::unique_ptr<ReportSettings> settings;
        if (kind == kReportBodyKind)
            settings = ReadSettings();
        String name;
        ReadName(name, kind == kReportBodyKind ? kReportNameField : kHeaderNameField);
        if (!IsOk())
            return nullptr;
        if (!tree || (kind == kReportBodyKind && !settings)) {
            Fail(R::BadRecord);
            return nullptr;
        }
        // False leaves out the default skeleton and settings, since the ones read are put in right
        // below. For a header or footer the settings stay null.
        auto item = std::make_unique<ReportLibraryItem>(false, kind);
        item->SetTree(std::move(tree));
        item->SetSettings(std::move(settings));
        item->SetName(name.Text());
        return item;
    }

private:
    // Later failures are often only consequences of the first, such as a 0 tag taken for a bad
    // record, so they must not overwrite its code.
    void Fail(uint16_t code)
    {
        if (error_ == R::Ok)
            error_ = code;
    }

    // Reads the least significant byte first: the bytes 58 00 give 0x0058, the tag 'X'. The count
    // must not exceed 4, the size of the buffer. A read that succeeds but delivers fewer bytes, as
    // at the end of the file, counts as a bad record.
    uint32_t Number(uint16_t bytes)
    {
        if (!IsOk())
            return 0;
        uint8_t raw[4] = {};
        uint16_t done = 0;
        if (const uint16_t result = file_.ReadBytes(raw, bytes, done); result != 0) {
            Fail(result);
            return 0;
        }
        if (done != bytes) {
            Fail(R::BadRecord);
            return 0;
        }
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | raw[i];
        return value;
    }

    // Lets a report class read its own record from the stream. Whatever nonzero code it answers is
    // reported as BadRecord, unlike in ReadString, which passes the code on.
    template <typename ReadRecord>
    void Record(ReadRecord read)
    {
        if (IsOk() && read(file_) != 0)
            Fail(R::BadRecord);
    }

    void ReadString(String& text)
    {
        if (!IsOk())
            return;
        if (const int16_t result = text.Read(file_); result != kReadGood)
            Fail(uint16_t(result));
    }

    // A report name of the whole field keeps all but its last character; a longer one does
    // not fit the field.
    void ReadName(String& name, int16_t field)
    {
        ReadString(name);
        if (!IsOk())
            return;
        // With the report field of 90, a name of 91 characters fails the load and one of 90 is cut
        // to 89. A header or footer name may fill all 80 characters and is kept whole, which
        // agrees with the limits in WriteItem.
        if (name.Length() > field)
            Fail(R::OutOfMemory);
        else if (field == kReportNameField && name.Length() == field)
            name.Delete(field - 1, 1);
    }

    // Consumes the root's opening tag; ReadBlock consumes the closing one. The root counts as
    // depth 1 of the permitted nesting.
    std::unique_ptr<ReportTree> ReadTree(int16_t kind)
    {
        auto tree = std::make_unique<ReportTree>(false, kind);
        if (Tag() != tag::Block)
            Fail(R::BadRecord);
        std::unique_ptr<ReportBlock> root = ReadBlock(1);
        if (!IsOk() || !root)
            return nullptr;
        // The row kinds follow from the blocks the lines stand in, whatever the file says.
        root->UpdateRowKind();
        tree->SetRoot(std::move(root));
        return tree;
    }

    // Called with the 'B' already read. Takes the mask, the format and then children until the
    // block's own 'b', which is the only way to a non-null result. A missing 'b' therefore ends in
    // an error, not in a shortened block.
    std::unique_ptr<ReportBlock> ReadBlock(int depth)
    {
        if (!IsOk())
            return nullptr;
        // A crafted file could nest blocks until the reader's stack ran out.
        if (depth > kMaxBlockDepth) {
            Fail(R::BadRecord);
            return nullptr;
        }
        // The mask precedes the format because the block is constructed from it before it can read
        // the rest.
        const uint32_t mask = Number(4);
        std::unique_ptr<ReportBlock> block(new ReportBlock(mask));
        if (!block) {
            Fail(R::OutOfMemory);
            return nullptr;
        }
        Record([&](ByteStream& in) { return block->ReadFormat(in); });
        while (IsOk()) {
            const uint16_t next = Tag();
            if (!IsOk())
                break;
            std::unique_ptr<ReportItem> child;
            if (next == tag::Block) {
                child = ReadBlock(depth + 1);  // up to and with its own 'b'
            } else if (next == tag::Line) {
                child = ReadLine();
            } else if (next == tag::EndOfBlock) {
                return block;
            } else {
                Fail(R::BadRecord);
                break;
            }
            if (IsOk() && !child)
                Fail(R::BadRecord);
            if (IsOk())
                block->AddChild(std::move(child), 0);
        }
        // Reached only after an error; the partly filled block is destroyed here together with the
        // children it already owns.
        return nullptr;
    }

    // Called with the 'L' already read, and consumes everything through the 'l'. It also checks
    // each cell's 'f', since ReadCell stops just before that tag.
    std::unique_ptr<ReportLine> ReadLine()
    {
        (void)Number(2);  // the row kind follows from the enclosing blocks
        std::unique_ptr<ReportLine> line(new ReportLine());
        if (!line) {
            Fail(R::OutOfMemory);
            return nullptr;
        }
        Record([&](ByteStream& in) { return line->ReadRecord(in); });
        while (IsOk()) {
            const uint16_t next = Tag();
            if (!IsOk())
                break;
            if (next != tag::Cell) {
                // Both the proper end tag and an unexpected one leave the loop here; the return
                // below tells them apart by the error state.
                if (next != tag::EndOfLine)
                    Fail(R::BadRecord);
                break;
            }
            std::unique_ptr<ReportCell> cell = ReadCell();
            if (IsOk() && Tag() != tag::EndOfCell)
                Fail(R::BadRecord);
            // The cell cannot be null at this point, because ReadCell answers null only with the
            // error set.
            if (IsOk())
                line->AddCell(std::move(cell), 0);
        }
        return IsOk() ? std::move(line) : nullptr;
    }

    // Content kind and field id come first because the constructor needs them. The rest follows in
    // the order WriteCell uses: format index, record, text, font, picture file. After a failure
    // midway the remaining steps still run without reading, and the cell is dropped at the return.
    std::unique_ptr<ReportCell> ReadCell()
    {
        const uint32_t contentKind = Number(4);
        const int16_t fieldId = int16_t(Number(2));
        const int16_t formatIndex = int16_t(Number(2));
        if (!IsOk())
            return nullptr;
        std::unique_ptr<ReportCell> cell(new ReportCell(contentKind, fieldId));
        if (!cell) {
            Fail(R::OutOfMemory);
            return nullptr;
        }
        cell->SetFormatIndex(formatIndex);
        Record([&](ByteStream& in) { return cell->ReadRecord(in); });
        String text;
        ReadString(text);
        cell->SetText(text.Text());
        ReadFont(*cell);
        String picture;
        ReadString(picture);
        cell->SetPictureFile(picture.Text());
        return IsOk() ? std::move(cell) : nullptr;
    }

    // A path that succeeds must consume the whole font element, or the picture file name behind it
    // would be read from the wrong position.
    void ReadFont(ReportCell& cell)
    {
        if (!IsOk())
            return;
        FontPool* pool = TheFontPool();
        if (!pool) {
            // Without fonts to look in, the element is passed over and the cell keeps none.
            String face;
            ReadString(face);
            (void)Number(4);
            return;
        }
        FontEntry* entry = nullptr;
        bool exact = false;
        if (const int16_t result = ReadFontEntry(file_, *pool, entry, exact); result != 0) {
            Fail(uint16_t(result));
            return;
        }
        if (!exact)
            fontsReplaced_ = true;
        cell.SetFont(entry);
    }

    // Two records stand back to back: the settings, then the time scale that belongs to them.
    std::unique_ptr<ReportSettings> ReadSettings()
    {
        if (!IsOk())
            return nullptr;
        auto settings = std::make_unique<ReportSettings>();
        Record([&](ByteStream& in) { return settings->ReadRecord(in); });
        Record([&](ByteStream& in) { return settings->TimeScale().ReadRecord(in); });
        return IsOk() ? std::move(settings) : nullptr;
    }

    ByteStream& file_;
    uint16_t error_ = R::Ok;
    // Set when ReadFontEntry reports an inexact match and not cleared again, so a single such cell
    // marks the whole file.
    bool fontsReplaced_ = false;
};

// The items a file held, by library, in the order read.
struct ReadItems {
    // A report file fills this list only, a header/footer file only the other two. The struct is
    // local to one load, so an abandoned load frees whatever had been gathered.
    ItemList reports;
    ItemList headers;
    ItemList footers;
};

// Reads every item up to 'x'; on a failure nothing read is kept.
uint16_t ReadAllItems(ByteStream& file, bool headerFooterFile, ReadItems& items, bool& fontsReplaced)
{
    LibraryFileReader reader(file);
    for (;;) {
        const uint16_t next = reader.Tag();
        // Nothing after 'x' is looked at. A file that stops without it fails, since the next tag
        // cannot be read in full.
        if (!reader.IsOk() || next == tag::EndOfItems)
            break;
        int16_t kind = 0;
        ItemList* into = nullptr;
        // The tag has to suit the kind of file: an 'H' in a report file is a bad record. Headers
        // and footers may be mixed in any order, as each goes to its own list.
        if (!headerFooterFile && next == tag::Report) {
            kind = kReportBodyKind;
            into = &items.reports;
        } else if (headerFooterFile && next == tag::Header) {
            kind = kPageHeaderKind;
            into = &items.headers;
        } else if (headerFooterFile && next == tag::Footer) {
            kind = kPageFooterKind;
            into = &items.footers;
        } else {
            return R::BadRecord;
        }
        std::unique_ptr<ReportLibraryItem> item = reader.ReadItem(kind);
        if (!item)
            break;
        into->push_back(std::move(item));
    }
    if (!reader.IsOk())
        return reader.Error();
    // Assigned only on success, so a file that fails does not report replaced fonts.
    fontsReplaced = reader.FontsReplaced();
    return R::Ok;
}

// Puts what a clean read gave into the library: replacing its items, or merging (an item of
// the same name goes for the one read; so does an earlier item of the file). The first item
// read becomes the active one; a merge that read nothing keeps the active item.
void TakeReadItems(ReportLibrary& library, ItemList read, bool merge)
{
    if (!merge && read.empty()) {
        // A file without items: the library keeps its active item alone.
        ReportLibraryItem* keep = library.Active() ? library.Active() : library.First();
        // Delete changes the list being walked, so the inner loop stops after one removal and the
        // search starts over. With A, B and C and B kept, the first round removes A and the second
        // C. While more than one item is left there is one other than the kept item, so the rule
        // against deleting the last item does not get in the way.
        while (library.Count() > 1)
            for (const auto& item : library.Items())
                if (item.get() != keep) {
                    (void)library.Delete(item.get(), true);
                    break;
                }
        library.SetActive(keep);
        return;
    }
    // When replacing, the old active item leaves with its list, so it is not a candidate for the
    // new one.
    ReportLibraryItem* active = merge ? library.Active() : nullptr;
    // The current pointers let go of the old items before any of them goes.
    ItemList previous = library.TakeItems({});
    // A scratch library of the same kind supplies name lookup and sorted insertion while the real
    // one is empty. In a replacing load the old items stay owned by the previous list until this
    // function returns, after the new active item has been set.
    ReportLibrary gathered(library.Kind());
    if (merge)
        for (auto& item : previous)
            gathered.InsertSorted(std::move(item));
    ReportLibraryItem* first = nullptr;
    for (auto& item : read) {
        // The lookup ignores case. If the item about to go is the active one or the first one
        // read, that pointer is cleared before the item is destroyed. With a file holding Cost,
        // Time and cost, the third item displaces the first: the pointer to the first read item
        // becomes null and is then set to the newly added cost.
        if (ReportLibraryItem* same = gathered.FindByName(item->Name().Text())) {
            active = same == active ? nullptr : active;
            first = same == first ? nullptr : first;
            (void)gathered.Unlink(same);  // destroyed here: the one read takes its place
        }
        ReportLibraryItem* added = gathered.InsertSorted(std::move(item));
        first = first ? first : added;
    }
    (void)library.TakeItems(gathered.TakeItems({}));  // the library held nothing
    // The former active item counts only when a merge read nothing; the library's first item is
    // the last resort, for a merge without an active item.
    library.SetActive(first ? first : active ? active : library.First());
}

// The callback parses the file and swaps the items in. TakeOver comes after it and is reached only
// by a clean replacing load, so neither a merge nor a failed read makes the file read the
// library's held file. The editor's selection is cleared up front, and so is gone even when the
// file cannot be opened.
template <typename ReadInto>
Result LoadLibraryFile(LockedFile& held, const char* name, bool merge, ReadInto readInto)
{
    ClearLayoutEditorSelection();
    // On the heap because TakeOver receives ownership and the file, still open, outlives this
    // function.
    auto file = std::make_unique<DiskFile>();
    bool readOnly = false;
    if (const uint16_t result = held.OpenForRead(name, *file, readOnly); result != 0)
        return result;
    (void)file->SetBufferSize(kIoBufferBytes);  // without the memory the read goes unbuffered
    const uint16_t result = readInto(*file);
    (void)file->SetBufferSize(0);  // a read buffer holds nothing that must be written
    if (result != R::Ok || merge) {
        (void)file->Close();  // only read: nothing is pending
        return result;
    }
    held.TakeOver(name, std::move(file), readOnly);
    return R::Ok;
}

// ---- Writing ----

class LibraryFileWriter {
public:
    explicit LibraryFileWriter(ByteStream& file) : file_(file) {}

    bool IsOk() const { return error_ == R::Ok; }
    uint16_t Error() const { return error_; }

    void Tag(uint16_t value) { Number(value, 2); }

    void WriteItem(ReportLibraryItem& item, int16_t kind)
    {
        WriteTree(item.Tree());
        if (kind == kReportBodyKind)
            WriteSettings(item.Settings());
        // Never more than the field a reader takes.
        String name = item.Name();
        const int16_t room = kind == kReportBodyKind ? kReportNameField - 1 : kHeaderNameField;
        // The limit for reports is 89, not 90, because ReadName would take a character off a name
        // of 90. A name of 93 characters loses 4 from position 89 on. Only the local copy is cut;
        // the item keeps its full name.
        if (name.Length() > room)
            name.Delete(room, name.Length() - room);
        WriteString(name);
    }

private:
    void Fail(uint16_t code)
    {
        if (error_ == R::Ok)
            error_ = code;
    }

    // Counterpart of the reader's Number, low byte first: 'X' goes out as 58 00. The count must
    // not exceed 4, and a partial write without an error code is a failure too.
    void Number(uint32_t value, uint16_t bytes)
    {
        if (!IsOk())
            return;
        uint8_t raw[4];
        for (uint16_t i = 0; i < bytes; ++i)
            raw[i] = uint8_t(value >> (8 * i));
        uint16_t done = 0;
        if (const uint16_t result = file_.WriteBytes(raw, bytes, done); result != 0)
            Fail(result);
        else if (done != bytes)
            Fail(R::BadRecord);
    }

    template <typename WriteRecord>
    void Record(WriteRecord write)
    {
        if (IsOk() && write(file_) != 0)
            Fail(R::BadRecord);
    }

    void WriteString(const String& text)
    {
        if (IsOk() && text.Write(file_) != kReadGood)
            Fail(R::BadRecord);
    }

    // An item without a root block (a skeleton that ran out of memory) is stored as an
    // empty Report block, which is what such a tree shows.
    void WriteTree(ReportTree* tree)
    {
        Tag(tag::Block);
        if (tree && tree->Root()) {
            // Acts on the library's own tree, not on a copy made for the save.
            tree->Root()->SetSelected(0);
            WriteBlock(*tree->Root());
        } else {
            const ReportBlock empty(RecordKind::Report);
            WriteBlock(empty);
        }
        Tag(tag::EndOfBlock);
    }

    // Writes only what stands between the tags. The caller puts 'B' and 'b' around it: WriteTree
    // for the root, the loop below for inner blocks. A child that is neither a block nor a line
    // leaves nothing in the file.
    void WriteBlock(const ReportBlock& block)
    {
        Number(block.RecordMask(), 4);
        Record([&](ByteStream& out) { return block.WriteFormat(out); });
        for (const auto& child : block.Children()) {
            if (const ReportBlock* inner = child->AsBlock()) {
                Tag(tag::Block);
                WriteBlock(*inner);
                Tag(tag::EndOfBlock);
            } else if (ReportLine* line = child->AsLine()) {
                Tag(tag::Line);
                WriteLine(*line);
                Tag(tag::EndOfLine);
            }
        }
    }

    void WriteLine(ReportLine& line)
    {
        // ReadLine skips this number, yet its two bytes are part of the layout and have to stay.
        Number(uint16_t(line.RowKind()), 2);
        Record([&](ByteStream& out) { return line.WriteRecord(out); });
        // Only the user's cells: the placement's fillers, markers and copies are made again
        // whenever the row is placed.
        for (const auto& cell : line.Cells()) {
            if (!cell->IsReal())
                continue;
            Tag(tag::Cell);
            WriteCell(*cell);
            Tag(tag::EndOfCell);
        }
    }

    // The order must match ReadCell. The cell is not const because WriteFont may give it a font.
    void WriteCell(ReportCell& cell)
    {
        Number(cell.ContentKind(), 4);
        Number(uint16_t(cell.FieldId()), 2);
        Number(uint16_t(cell.FormatIndex()), 2);
        Record([&](ByteStream& out) { return cell.WriteRecord(out); });
        WriteString(cell.Text());
        WriteFont(cell);
        WriteString(cell.PictureFile());
    }

    void WriteFont(ReportCell& cell)
    {
        if (!IsOk())
            return;
        // A cell without a font is given the pool's default, and it keeps that font in memory
        // after the save.
        if (!cell.Font())
            if (FontPool* pool = TheFontPool())
                cell.SetFont(pool->GetDefaultFont());
        if (cell.Font()) {
            if (WriteFontEntry(file_, cell.Font()) != 0)
                Fail(R::BadRecord);
            return;
        }
        // No font at all in this run: an empty face, which a reader resolves to the nearest.
        WriteString(String(""));
        Number(0, 4);
    }

    // The reader expects both records for every report, so a report without settings is stored
    // with the defaults.
    void WriteSettings(const ReportSettings* settings)
    {
        const ReportSettings defaults;
        const ReportSettings& written = settings ? *settings : defaults;
        Record([&](ByteStream& out) { return written.WriteRecord(out); });
        Record([&](ByteStream& out) { return written.TimeScale().WriteRecord(out); });
    }

    ByteStream& file_;
    uint16_t error_ = R::Ok;
};

// The library's items with the active one first, so that reading the file makes it active
// again; the library keeps its own order.
std::vector<ReportLibraryItem*> ActiveFirst(const ReportLibrary& library)
{
    // With A, B and C and B active this gives B, A, C. On a replacing load TakeReadItems activates
    // the first item read, B, and sorted insertion restores A, B, C. The pointers are borrowed
    // from the library and hold only while it is unchanged.
    std::vector<ReportLibraryItem*> items;
    if (library.Active())
        items.push_back(library.Active());
    for (const auto& item : library.Items())
        if (item.get() != library.Active())
            items.push_back(item.get());
    return items;
}

// Writes no end tag, so that two libraries can follow each other in one file; the caller adds the
// 'x' after the last.
void WriteItems(LibraryFileWriter& writer, const ReportLibrary& library, uint16_t itemTag)
{
    for (ReportLibraryItem* item : ActiveFirst(library)) {
        writer.Tag(itemTag);
        writer.WriteItem(*item, library.Kind());
    }
}

// Once BeginSave has succeeded, every path ends in either RollBackSave or FinishSave. The callback
// writes the whole content and answers a result code, which decides between the two.
template <typename WriteAll>
Result SaveLibraryFile(LockedFile& held, const char* name, bool saveAs, uint16_t extensionId, const char* fallback,
                       WriteAll writeAll)
{
    std::string extension = LoadResText(extensionId);
    if (extension.empty())
        extension = fallback;
    DiskFile file;
    bool backup = true;
    if (const uint16_t result = held.BeginSave(name, file, saveAs, backup, extension.c_str()); result != 0)
        return result;
    (void)file.SetBufferSize(kIoBufferBytes);  // without the memory the save goes unbuffered
    const uint16_t written = writeAll(file);
    // The stream's own error state is asked as well, so that a failure it recorded stops the save
    // even if the writer's calls reported none.
    if (written != R::Ok || file.LastError() != 0) {
        held.RollBackSave(file);
        // Callers see only two causes from a failed write: OutOfMemory is passed on, and any other
        // code becomes BadRecord.
        return written == R::OutOfMemory ? written : uint16_t(R::BadRecord);
    }
    return held.FinishSave(file);
}

}  // namespace

Result LoadReportLibrary(ReportLibrary& library, const char* name, bool merge, bool& fontsReplaced)
{
    return LoadLibraryFile(library.File(), name, merge, [&](ByteStream& file) -> uint16_t {
        ReadItems items;
        bool replaced = false;
        if (const uint16_t result = ReadAllItems(file, false, items, replaced); result != R::Ok)
            return result;
        TakeReadItems(library, std::move(items.reports), merge);
        // The flag is only ever raised here, so one variable can gather the answer over several
        // loads.
        fontsReplaced = fontsReplaced || replaced;
        return R::Ok;
    });
}

// Both libraries change only after the whole file was read, so a bad footer near its end leaves
// the headers untouched as well. When replacing, a file with headers but no footers leaves the
// footer library with just its active item.
Result LoadHeaderFooterLibrary(ReportLibrary& headers, ReportLibrary& footers, const char* name, bool merge,
                               bool& fontsReplaced)
{
    return LoadLibraryFile(headers.File(), name, merge, [&](ByteStream& file) -> uint16_t {
        ReadItems items;
        bool replaced = false;
        if (const uint16_t result = ReadAllItems(file, true, items, replaced); result != R::Ok)
            return result;
        TakeReadItems(headers, std::move(items.headers), merge);
        TakeReadItems(footers, std::move(items.footers), merge);
        fontsReplaced = fontsReplaced || replaced;
        return R::Ok;
    });
}

Result SaveReportLibrary(ReportLibrary& library, const char* name, bool saveAs)
{
    return SaveLibraryFile(library.File(), name, saveAs, kReportBackupExtensionId, ".RP$",
                           [&](ByteStream& file) -> uint16_t {
                               // An empty library is not saved: the code makes SaveLibraryFile
                               // roll back the save it has begun.
                               if (library.Count() == 0)
                                   return R::OutOfMemory;
                               LibraryFileWriter writer(file);
                               WriteItems(writer, library, tag::Report);
                               writer.Tag(tag::EndOfItems);
                               return writer.Error();
                           });
}

Result SaveHeaderFooterLibrary(ReportLibrary& headers, ReportLibrary& footers, const char* name, bool saveAs)
{
    return SaveLibraryFile(headers.File(), name, saveAs, kHeaderFooterBackupExtensionId, ".HF$",
                           [&](ByteStream& file) -> uint16_t {
                               // Both libraries need at least one item, since the shared file is
                               // written as a whole or rolled back.
                               if (headers.Count() == 0 || footers.Count() == 0)
                                   return R::OutOfMemory;
                               LibraryFileWriter writer(file);
                               WriteItems(writer, headers, tag::Header);
                               WriteItems(writer, footers, tag::Footer);
                               writer.Tag(tag::EndOfItems);
                               return writer.Error();
                           });
}

// ---- The file kinds' view ----

Result ReportFileLibrary::Read(const char* name, bool merge, bool& fontsReplaced)
{
    // Without a library the call answers InputOutput and touches no file.
    ReportLibrary* library = TheReportLibrary();
    return library ? LoadReportLibrary(*library, name, merge, fontsReplaced) : Result(LockedFileResult::InputOutput);
}

Result ReportFileLibrary::Write(const char* name, bool saveAs)
{
    ReportLibrary* library = TheReportLibrary();
    return library ? SaveReportLibrary(*library, name, saveAs) : Result(LockedFileResult::InputOutput);
}

void ReportFileLibrary::Reset() { (void)ResetReportLibrary(); }  // without memory the library stays

// Requires the report library to exist: a reference cannot express its absence the way the results
// of Read and Write do.
LockedFile& ReportFileLibrary::File() { return TheReportLibrary()->File(); }

Result HeaderFooterFileLibrary::Read(const char* name, bool merge, bool& fontsReplaced)
{
    ReportLibrary* headers = TheHeaderLibrary();
    ReportLibrary* footers = TheFooterLibrary();
    return headers && footers ? LoadHeaderFooterLibrary(*headers, *footers, name, merge, fontsReplaced)
                              : Result(LockedFileResult::InputOutput);
}

Result HeaderFooterFileLibrary::Write(const char* name, bool saveAs)
{
    ReportLibrary* headers = TheHeaderLibrary();
    ReportLibrary* footers = TheFooterLibrary();
    return headers && footers ? SaveHeaderFooterLibrary(*headers, *footers, name, saveAs)
                              : Result(LockedFileResult::InputOutput);
}

// The two resets are independent, so one library can be renewed while the other keeps its items.
void HeaderFooterFileLibrary::Reset()
{
    // Without memory a library stays as it was.
    (void)ResetHeaderLibrary();
    (void)ResetFooterLibrary();
}

// The header library's file stands for both libraries, matching the load and save functions above;
// that library must exist when this is called.
LockedFile& HeaderFooterFileLibrary::File() { return TheHeaderLibrary()->File(); }
