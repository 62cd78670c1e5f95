// ColumnSet: which columns a spreadsheet view shows, in which order, how wide, under which
// title, which stay fixed when the sheet scrolls sideways, how their cells are aligned, and
// whether grid lines are drawn. The first `currentCount` entries are shown; the entries after
// them up to the capacity are room for columns the user adds.
//
// Each set is kept in the settings file as one section: in the text form the keys
// "CurNumColumns", "VerticalGrid", "HorizontalGrid" and one list per shown column ("C00",
// "C01", ... or "C000", ... from 100 columns), naming the field by its short name in the
// section's record kind; in the binary form the section id, both grid flags, the count and the
// shown entries as 50-byte records.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ByteStream;
class DataRecord;
class SettingsFile;

inline constexpr int16_t kColumnTitleChars = 40;
inline constexpr std::size_t kColumnEntryBytes = 50;

// Column alignments: 0 left, 1 centre, 2 right, 5 left while the text fits the cell and
// right-aligned when it is wider.
inline constexpr int16_t kColumnAlignLeftUntilWide = 5;

struct ColumnEntry {
    int16_t fieldId = 0;                              // a field index of the sheet's record kind
    int16_t width = 10;                               // hundredths of an inch; 0 hides the column
    int16_t defaultTitleId = 0;                       // string id of the title shown when `title` is empty; 0 none
    std::array<char, kColumnTitleChars + 1> title{};  // NUL-terminated
    uint8_t fixed = 0;
    int16_t alignment = 0;

    // The stored record: field, width, default title (16 bits each, little-endian), the
    // 41-byte title, the fixed byte and the alignment.
    void Store(uint8_t (&bytes)[kColumnEntryBytes]) const;
    // The title always ends with a NUL, whatever the record held.
    void Load(const uint8_t (&bytes)[kColumnEntryBytes]);
    void SetTitle(const std::string& text);
    std::string Title() const { return title.data(); }
};

class ColumnSet {
public:
    // A set owning `count` entries of the defaults above; nothing shown, both grid lines on.
    explicit ColumnSet(int16_t count);
    // A set over a constant table that ends at the first entry with a negative field id; the
    // shown count is the index of the first entry with a negative width (or all of them). The
    // set does not own the table.
    static std::unique_ptr<ColumnSet> FromStaticTable(ColumnEntry* table);
    ~ColumnSet();
    ColumnSet(const ColumnSet&) = delete;
    ColumnSet& operator=(const ColumnSet&) = delete;

    int16_t Capacity() const { return capacity_; }
    int16_t CurrentCount() const { return currentCount_; }
    // Clamped to 0 .. capacity.
    void SetCurrentCount(int16_t count);
    bool OwnsEntries() const { return owned_ != nullptr; }
    // Index below the capacity.
    ColumnEntry& Entry(int16_t index) { return entries_[index]; }
    const ColumnEntry& Entry(int16_t index) const { return entries_[index]; }

    uint8_t horizontalGrid = 1;
    uint8_t verticalGrid = 1;

    // The entry's own title, else the text of its default-title string (at most 80 characters).
    std::string GetTitle(int16_t index) const;
    // Takes the other set's flags, count and entries; false (nothing copied) when the
    // capacities differ.
    [[nodiscard]] bool CopyFrom(const ColumnSet& other);
    // A new owned set of the same capacity and contents.
    std::unique_ptr<ColumnSet> Clone() const;

    // The section of the settings file; record is the prototype of the section's record kind,
    // whose field names the text form uses and whose fields the entries must name.
    [[nodiscard]] bool Read(SettingsFile& file, uint16_t sectionId, DataRecord& record, bool binary);
    [[nodiscard]] bool Write(SettingsFile& file, uint16_t sectionId, DataRecord& record, bool binary);
    // The binary record alone, on any stream.
    [[nodiscard]] bool ReadBinary(ByteStream& file, uint16_t sectionId, DataRecord& record);
    bool WriteBinary(ByteStream& file, uint16_t sectionId) const;

private:
    ColumnSet(ColumnEntry* table, int16_t capacity);
    [[nodiscard]] bool ReadText(SettingsFile& file, uint16_t sectionId, DataRecord& record);
    bool WriteText(SettingsFile& file, uint16_t sectionId, DataRecord& record) const;

    int16_t currentCount_ = 0;
    int16_t capacity_ = 0;
    std::unique_ptr<ColumnEntry[]> owned_;
    ColumnEntry* entries_ = nullptr;
};

// A field descriptor's justification as a column alignment: 1 -> 1, 2 -> 2, 3 -> 5, else 0.
int16_t FieldAlignmentToColumn(int16_t justification);

// Whether the index names a field the record kind has now (a built-in or formula field, or
// the field of one of its filters).
bool IsFieldOfKind(DataRecord& record, int16_t fieldIndex);

// The title a sheet shows over a column: the entry's own title, else its default title string,
// else the name of its field on the kind's prototype (when the kind has that field).
std::string ColumnTitleText(const ColumnEntry& entry, DataRecord* prototype);

// The key of shown column i: "C" and i in two digits, or three when the set shows 100 or more.
std::string ColumnKey(int16_t index, int16_t shownCount);
