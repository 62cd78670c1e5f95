/*
 * Holds the table of columns a sheet shows and moves it between memory and the settings file, in a
 * text form or a binary form. A set works through entries_, which points either at storage the set
 * allocated or at a table handed in, so the other methods need not tell the two apart. The text
 * form names fields through the record prototype, the binary form stores their indexes, and both
 * check that the field exists before an entry is replaced. Reading fits the stored count to the
 * capacity, which never changes after construction.
 */
#include "grid/column_set.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/byte_stream.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/all_settings.h"
#include "files/settings_file.h"
#include "model/data_record.h"
#include "model/field_list.h"
#include "model/record_stream.h"

namespace {

constexpr const char* kCountKey = "CurNumColumns";
constexpr const char* kVerticalGridKey = "VerticalGrid";
constexpr const char* kHorizontalGridKey = "HorizontalGrid";
// Each text list holds five values in this order: field name, title, width, fixed flag, alignment.
// ReadText takes them by position, so WriteText must keep the same order and number.
constexpr int16_t kColumnValues = 5;
constexpr int16_t kDefaultTitleChars = 80;
// Offsets in the 50-byte record: three 16-bit numbers fill bytes 0 to 5, the 41-byte title 6 to
// 46, the fixed flag is byte 47 and the alignment takes 48 and 49. Moving one of them would
// misread records already stored.
constexpr std::size_t kTitleOffset = 6;
constexpr std::size_t kFixedOffset = 47;
constexpr std::size_t kAlignmentOffset = 48;

const char* Word(bool flag) { return flag ? "TRUE" : "FALSE"; }

// A 16-bit decimal number, or false.
bool ShortOf(const std::string& text, int16_t& value)
{
    // Parsing goes into a local, so a text that is no number leaves the caller's value as it was;
    // ReadText relies on this to keep an entry's old width or alignment.
    int16_t number = 0;
    if (!String(text.c_str()).ToInt(number))
        return false;
    value = number;
    return true;
}

bool FlagOf(const std::string& text, uint8_t& value)
{
    if (SettingsNamesEqual(text, "TRUE"))
        value = 1;
    else if (SettingsNamesEqual(text, "FALSE"))
        value = 0;
    else
        return false;
    return true;
}

}  // namespace

// ---- ColumnEntry -----------------------------------------------------------------------------

void ColumnEntry::Store(uint8_t (&bytes)[kColumnEntryBytes]) const
{
    std::memset(bytes, 0, sizeof bytes);
    BlockWriter head(bytes, kTitleOffset);
    head.Put16(fieldId);
    head.Put16(width);
    head.Put16(defaultTitleId);
    std::memcpy(bytes + kTitleOffset, title.data(), title.size());
    bytes[kTitleOffset + kColumnTitleChars] = 0;
    bytes[kFixedOffset] = fixed;
    BlockWriter tail(bytes + kAlignmentOffset, 2);
    tail.Put16(alignment);
}

void ColumnEntry::Load(const uint8_t (&bytes)[kColumnEntryBytes])
{
    BlockReader head(bytes, kTitleOffset);
    fieldId = head.Get16();
    width = head.Get16();
    defaultTitleId = head.Get16();
    std::memcpy(title.data(), bytes + kTitleOffset, title.size());
    title[kColumnTitleChars] = '\0';
    fixed = bytes[kFixedOffset] ? 1 : 0;
    BlockReader tail(bytes + kAlignmentOffset, 2);
    alignment = tail.Get16();
}

void ColumnEntry::SetTitle(const std::string& text)
{
    // Clearing the whole array first supplies the terminating NUL and leaves no rest of a longer
    // old title, which Store would otherwise write out. Text beyond 40 bytes is cut off.
    title.fill('\0');
    const std::size_t n = std::min(text.size(), std::size_t(kColumnTitleChars));
    std::memcpy(title.data(), text.data(), n);
}

// ---- ColumnSet -------------------------------------------------------------------------------

ColumnSet::ColumnSet(int16_t count) : capacity_(std::max<int16_t>(count, 0))
{
    owned_ = std::make_unique<ColumnEntry[]>(std::size_t(capacity_ > 0 ? capacity_ : 1));
    entries_ = owned_.get();
}

ColumnSet::ColumnSet(ColumnEntry* table, int16_t capacity) : capacity_(capacity), entries_(table) {}

std::unique_ptr<ColumnSet> ColumnSet::FromStaticTable(ColumnEntry* table)
{
    // The first loop finds the capacity and has no other bound, so the table must end with a
    // negative field id. For entries with widths 50, 30, -1, 20 followed by the end mark, the
    // capacity is 4 and the shown count 2, the index of the first negative width.
    int16_t capacity = 0;
    while (table[capacity].fieldId >= 0)
        ++capacity;
    std::unique_ptr<ColumnSet> set(new ColumnSet(table, capacity));
    set->currentCount_ = capacity;
    for (int16_t i = 0; i < capacity; ++i)
        if (table[i].width < 0) {
            set->currentCount_ = i;
            break;
        }
    return set;
}

ColumnSet::~ColumnSet() = default;

void ColumnSet::SetCurrentCount(int16_t count) { currentCount_ = std::clamp<int16_t>(count, 0, capacity_); }

std::string ColumnSet::GetTitle(int16_t index) const
{
    const ColumnEntry& entry = entries_[index];
    if (entry.title[0])
        return entry.Title();
    if (!entry.defaultTitleId)
        return {};
    char text[kDefaultTitleChars + 1] = {};
    LoadResString(uint16_t(entry.defaultTitleId), text, sizeof text);
    return text;
}

bool ColumnSet::CopyFrom(const ColumnSet& other)
{
    // The copy below writes capacity_ entries into this set's own storage, so the sizes must
    // match. The entries after the shown count are copied as well.
    if (other.capacity_ != capacity_)
        return false;
    horizontalGrid = other.horizontalGrid;
    verticalGrid = other.verticalGrid;
    currentCount_ = other.currentCount_;
    std::copy(other.entries_, other.entries_ + capacity_, entries_);
    return true;
}

std::unique_ptr<ColumnSet> ColumnSet::Clone() const
{
    // The clone allocates its own entries even when this set lies over a static table, so changing
    // the clone does not touch that table.
    auto copy = std::make_unique<ColumnSet>(capacity_);
    (void)copy->CopyFrom(*this);  // made with the same capacity: always copied
    return copy;
}

// ---- Settings --------------------------------------------------------------------------------

bool ColumnSet::Read(SettingsFile& file, uint16_t sectionId, DataRecord& record, bool binary)
{
    return binary ? ReadBinary(file.File(), sectionId, record) : ReadText(file, sectionId, record);
}

bool ColumnSet::Write(SettingsFile& file, uint16_t sectionId, DataRecord& record, bool binary)
{
    return binary ? WriteBinary(file.File(), sectionId) : WriteText(file, sectionId, record);
}

bool ColumnSet::ReadText(SettingsFile& file, uint16_t sectionId, DataRecord& record)
{
    if (!file.SelectSection(sectionId))
        return false;
    // A missing count key keeps the present count. The count has to be settled before the loop,
    // since it bounds the loop and decides how many digits the column keys have.
    int16_t count = currentCount_;
    if (file.GetShortNamed(kCountKey, count))
        SetCurrentCount(count);
    bool flag = false;
    if (file.GetFlagNamed(kVerticalGridKey, flag))
        verticalGrid = flag ? 1 : 0;
    if (file.GetFlagNamed(kHorizontalGridKey, flag))
        horizontalGrid = flag ? 1 : 0;
    for (int16_t i = 0; i < currentCount_; ++i) {
        std::vector<std::string> values;
        int16_t found = kColumnValues;
        if (!file.GetListNamed(ColumnKey(i, currentCount_).c_str(), values, found) || found < kColumnValues)
            continue;
        // An entry whose list is missing or short, or whose field name is unknown to the record
        // kind, is left as it stood, and the read still succeeds.
        const int16_t field = FindFieldByName(record, values[0].c_str());
        if (field < 0)
            continue;
        ColumnEntry& entry = entries_[i];
        entry.fieldId = field;
        entry.SetTitle(values[1]);
        (void)ShortOf(values[2], entry.width);
        (void)FlagOf(values[3], entry.fixed);
        (void)ShortOf(values[4], entry.alignment);
    }
    return true;
}

bool ColumnSet::WriteText(SettingsFile& file, uint16_t sectionId, DataRecord& record) const
{
    if (!file.SelectOrAddSection(sectionId))
        return false;
    bool good = file.PutShortNamed(kCountKey, currentCount_);
    // The call stands before && so that it runs even after an earlier failure; one failed key does
    // not keep the rest from being written.
    good = file.PutFlagNamed(kVerticalGridKey, verticalGrid != 0) && good;
    good = file.PutFlagNamed(kHorizontalGridKey, horizontalGrid != 0) && good;
    for (int16_t i = 0; i < currentCount_; ++i) {
        const ColumnEntry& entry = entries_[i];
        // A field the kind no longer has (a deleted user field) has no name to write; reading
        // then leaves the entry as it stands.
        if (!IsFieldOfKind(record, entry.fieldId))
            continue;
        char name[kFieldNameBuffer] = {};
        record.GetFieldName(entry.fieldId, name);
        const std::vector<std::string> values{name, entry.Title(), std::to_string(entry.width), Word(entry.fixed != 0),
                                              std::to_string(entry.alignment)};
        good = file.PutListNamed(ColumnKey(i, currentCount_).c_str(), values, kColumnValues) && good;
    }
    return good;
}

bool ColumnSet::ReadBinary(ByteStream& file, uint16_t sectionId, DataRecord& record)
{
    if (!ReadSectionId(file, sectionId))
        return false;
    uint8_t head[4] = {};
    uint16_t done = 0;
    if (file.ReadBytes(head, sizeof head, done) != 0 || done != sizeof head)
        return false;
    horizontalGrid = head[0] ? 1 : 0;
    verticalGrid = head[1] ? 1 : 0;
    BlockReader countReader(head + 2, 2);
    const int16_t stored = countReader.Get16();
    if (stored < 0)
        return false;
    SetCurrentCount(stored);
    // Every stored entry is consumed, also those beyond the capacity, so that the sections
    // after this one are read from where they begin.
    for (int16_t i = 0; i < stored; ++i) {
        uint8_t bytes[kColumnEntryBytes] = {};
        if (file.ReadBytes(bytes, sizeof bytes, done) != 0 || done != sizeof bytes)
            return false;
        if (i >= capacity_)
            continue;
        // Loaded into a local first: a record naming a field the kind lacks is dropped, and
        // entries_[i] keeps its former contents.
        ColumnEntry entry;
        entry.Load(bytes);
        if (IsFieldOfKind(record, entry.fieldId))
            entries_[i] = entry;
    }
    return true;
}

bool ColumnSet::WriteBinary(ByteStream& file, uint16_t sectionId) const
{
    if (!WriteSectionId(file, sectionId))
        return false;
    uint8_t head[4] = {horizontalGrid, verticalGrid, 0, 0};
    BlockWriter countWriter(head + 2, 2);
    countWriter.Put16(currentCount_);
    uint16_t done = 0;
    if (file.WriteBytes(head, sizeof head, done) != 0 || done != sizeof head)
        return false;
    for (int16_t i = 0; i < currentCount_; ++i) {
        uint8_t bytes[kColumnEntryBytes];
        entries_[i].Store(bytes);
        if (file.WriteBytes(bytes, sizeof bytes, done) != 0 || done != sizeof bytes)
            return false;
    }
    return true;
}

// ---- Helpers ---------------------------------------------------------------------------------

int16_t FieldAlignmentToColumn(int16_t justification)
{
    switch (justification) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return kColumnAlignLeftUntilWide;
    default:
        return 0;
    }
}

std::string ColumnTitleText(const ColumnEntry& entry, DataRecord* prototype)
{
    std::string text = entry.Title();
    if (text.empty() && entry.defaultTitleId != 0)
        text = LoadResText(uint16_t(entry.defaultTitleId));
    // The field is checked before its name is asked for, because a stored index may name a field
    // that has since gone from the kind. Without a prototype the text stays empty.
    if (text.empty() && prototype && IsFieldOfKind(*prototype, entry.fieldId)) {
        char name[kFieldNameBuffer] = {};
        prototype->GetFieldName(entry.fieldId, name);
        text = name;
    }
    return text;
}

bool IsFieldOfKind(DataRecord& record, int16_t fieldIndex)
{
    if (fieldIndex < 0)
        return false;
    // Indexes below the fixed count are accepted at once. Beyond it an index need not equal its
    // position, so the remaining positions are searched for it.
    const int16_t fixed = record.FixedFieldCount();
    if (fieldIndex < fixed)
        return true;
    const int16_t total = record.TotalFieldCount();
    for (int16_t position = fixed; position < total; ++position)
        if (record.FieldIndexAt(position) == fieldIndex)
            return true;
    return false;
}

std::string ColumnKey(int16_t index, int16_t shownCount)
{
    // The width depends on the count, not the index, so that the keys of one set are equally long:
    // index 7 gives "C07" in a set showing 12 columns and "C007" in one showing 120. Reading and
    // writing must pass the same count to arrive at the same keys.
    std::string digits = std::to_string(index);
    const std::size_t width = shownCount >= 100 ? 3 : 2;
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return "C" + digits;
}
