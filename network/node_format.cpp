/*
 * Holds the settings of a node chart: a style for each status class, the fields and justifications
 * of each shape's cells, two link flags, the zoom and the font. Read and Write choose between two
 * stored forms, a fixed binary block followed by a font entry, or separate items under keys. Both
 * ways of reading fill the members first and then run KeepValid, which replaces values out of
 * range with the constructor's defaults. The font is kept apart from the block and comes from the
 * font pool; GetFont asks the pool for a default when none is set.
 */
#include "network/node_format.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/disk_file.h"
#include "core/res_message.h"
#include "draw/font_pool.h"
#include "draw/font_setting.h"
#include "files/settings_file.h"
#include "gantt/settings_font.h"
#include "model/task.h"

namespace {

constexpr uint16_t kShowArrowheadsKey = 2350;
constexpr uint16_t kLinkTailToHeadKey = 2351;
constexpr uint16_t kZoomKey = 2352;
// Unlike the three ids before it, this one is loaded as text and the text serves as the key.
constexpr uint16_t kFontKey = 2353;
// Rectangle has its own id, the other four shapes follow one another.
constexpr uint16_t kRectangleNameId = 72;
constexpr uint16_t kDiamondNameId = 300;

// The offsets follow from the sizes: six classes of three words take 36 bytes and each grid of six
// rows with fifteen words takes 180, so the grids start at 36 and 216 and the single bytes at 396.
// TakeBlock and WriteBlock share these offsets and must stay in step.
constexpr size_t kClassTableOffset = 0;
constexpr size_t kFieldGridOffset = 36;
constexpr size_t kJustificationGridOffset = 216;
constexpr size_t kShowArrowheadsOffset = 396;
constexpr size_t kReservedOffset = 397;
constexpr size_t kLinkTailOffset = 398;
// This word lies at an odd offset, which does no harm because Word and PutWord go byte by byte.
constexpr size_t kZoomOffset = 399;

// Task field ids of the default grid.
constexpr int16_t kTaskNumber = 0;
constexpr int16_t kWbsCode = 2;
constexpr int16_t kTaskName = 4;
constexpr int16_t kDuration = 7;
constexpr int16_t kPercentComplete = 9;
constexpr int16_t kTotalFloat = 28;
constexpr int16_t kSchedStart = 29;
constexpr int16_t kSchedFinish = 30;
constexpr int16_t kResources = 36;
constexpr int16_t kProjectName = 76;

int16_t Word(const uint8_t* bytes, size_t offset)
{
    // The low byte comes first, whatever the machine's own order. The bytes FF FF give 65535,
    // which becomes -1, the mark of an empty cell.
    return int16_t(uint16_t(bytes[offset] | (bytes[offset + 1] << 8)));
}

void PutWord(uint8_t* bytes, size_t offset, int16_t value)
{
    bytes[offset] = uint8_t(uint16_t(value) & 0xFF);
    bytes[offset + 1] = uint8_t(uint16_t(value) >> 8);
}

bool ReadAll(ByteStream& file, uint8_t* bytes, uint16_t count)
{
    uint16_t got = 0;
    // A short read counts as a failure even when the stream reports no error.
    return file.ReadBytes(bytes, count, got) == 0 && got == count;
}

bool WriteAll(ByteStream& file, const uint8_t* bytes, uint16_t count)
{
    uint16_t put = 0;
    return file.WriteBytes(bytes, count, put) == 0 && put == count;
}

bool HasMatchStatus(int16_t statusClass)
{
    // Only these two classes may hold the MatchStatus values, which the validity checks refuse to
    // the others.
    return statusClass == node_classes::Milestone || statusClass == node_classes::Subproject;
}

// Lines of a shape's default grid: up to three field ids each, the rest of the line empty.
using DefaultLines = std::array<std::array<int16_t, 3>, NodeFormat::kLines>;

void FillRow(NodeFormat::CellRow& row, const DefaultLines& lines)
{
    row.fill(-1);
    for (size_t line = 0; line < lines.size(); ++line)
        for (size_t column = 0; column < 3; ++column)
            row[line * 3 + column] = lines[line][column];
}

std::string ShapeName(int16_t shape)
{
    // This relies on the rectangle being shape 0 and the others following from 1: shape 2 takes
    // name 300 + 2 - 1 = 301.
    return LoadResText(shape == node_shapes::Rectangle ? kRectangleNameId : uint16_t(kDiamondNameId + shape - 1));
}

std::string CellKey(int16_t shape, int16_t cell)
{
    // Cells below ten get a leading zero, so the key of cell 7 ends in 07 and that of cell 12 in
    // 12. ReadKeys and WriteKeys both build their keys here and so agree.
    const std::string digits = std::to_string(cell);
    return ShapeName(shape) + (cell < 10 ? "0" : "") + digits;
}

// A decimal integer that fits 16 bits, nothing else on the item.
bool ParseShort(const std::string& text, int16_t& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The range is tested before the cast, so 40000 is refused instead of wrapping to a negative
    // number. The test of end refuses trailing text, as in 12x.
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed < -32768 || parsed > 32767)
        return false;
    value = int16_t(parsed);
    return true;
}

// The list under the key as integers; false when it is absent. An item that is not an integer
// gives the sentinel, which no check accepts.
bool GetShorts(const SettingsFile& file, const std::string& key, int16_t* values, int16_t count)
{
    std::vector<std::string> items;
    int16_t found = count;
    if (!file.GetListNamed(key.c_str(), items, found))
        return false;
    // A list that is too short is still taken: with a count of 3 and the items 4 and 1, the values
    // become 4, 1 and INT16_MIN, and KeepValid later puts the default in the third place. Surplus
    // items are ignored.
    for (int16_t i = 0; i < count; ++i)
        if (i >= found || size_t(i) >= items.size() || !ParseShort(items[size_t(i)], values[i]))
            values[i] = INT16_MIN;
    return true;
}

bool PutShorts(SettingsFile& file, const std::string& key, std::initializer_list<int16_t> values)
{
    std::vector<std::string> items;
    for (const int16_t v : values)
        items.push_back(std::to_string(v));
    return file.PutListNamed(key.c_str(), items, int16_t(items.size()));
}

}  // namespace

NodeFormat::NodeFormat()
{
    namespace sh = node_shapes;
    namespace co = node_colours;
    namespace bo = node_borders;
    // The styles stand in the order of the status classes. KeepValid falls back on them without
    // checking them, so each value must be valid for its class.
    classes = {NodeClassStyle{sh::Rectangle, co::Red, bo::Thick},
               NodeClassStyle{sh::Rectangle, co::Blue, bo::Plain},
               NodeClassStyle{sh::Parallelogram, co::Green, bo::DoubleBorder},
               NodeClassStyle{sh::Diamond, co::MatchStatus, bo::MatchStatus},
               NodeClassStyle{sh::Hexagon, co::Magenta, bo::Plain},
               NodeClassStyle{sh::Ellipse, co::Black, bo::Thick}};
    constexpr int16_t e = -1;
    // The grids belong to shapes, not to classes, so the first two classes, both rectangles, start
    // out with the same fields.
    FillRow(fields[sh::Rectangle], {{{kTaskNumber, kWbsCode, e},
                                     {kTaskName, e, e},
                                     {kTaskName, e, e},
                                     {kSchedStart, kSchedFinish, e},
                                     {kDuration, kPercentComplete, kTotalFloat}}});
    FillRow(fields[sh::Diamond], {{{kTaskNumber, e, e}, {kTaskName, e, e}, {kSchedStart, e, e}, {e, e, e}, {e, e, e}}});
    FillRow(fields[sh::Parallelogram], {{{kTaskNumber, kWbsCode, e},
                                         {kTaskName, e, e},
                                         {e, e, e},
                                         {kSchedStart, kSchedFinish, e},
                                         {kDuration, kPercentComplete, e}}});
    FillRow(fields[sh::Hexagon], {{{kTaskNumber, kWbsCode, e},
                                   {kTaskName, e, e},
                                   {kResources, e, e},
                                   {kSchedStart, kSchedFinish, e},
                                   {kDuration, kPercentComplete, e}}});
    FillRow(fields[sh::Ellipse], {{{kTaskNumber, kWbsCode, e},
                                   {kTaskName, e, e},
                                   {kTaskName, e, e},
                                   {kSchedStart, kSchedFinish, e},
                                   {kDuration, kProjectName, e}}});
    // Row 5 is never used: no fields.
    fields[kGridRows - 1].fill(-1);
    for (CellRow& row : justifications)
        row.fill(node_justify::Left);
    justifications[sh::Diamond][0] = node_justify::Centered;
}

// Asks the pool for the default face only when no font is set, and keeps it through SetFont for
// later calls. The result is null when there is no pool, so callers must allow for that.
FontEntry* NodeFormat::GetFont()
{
    if (PeekFont())
        return PeekFont();
    FontPool* pool = TheFontPool();
    if (!pool)
        return nullptr;
    SetFont(pool->FindDefaultFaceFont(kFontPoints, false, false));
    return PeekFont();
}

void NodeFormat::SetFont(FontEntry* entry)
{
    // Without a slot the format keeps the entry itself. With one, the entry is stored first, so
    // the slot already holds it when its address goes to the pool.
    if (!fontSlot_) {
        ownFont_ = entry;
        return;
    }
    *fontSlot_ = entry;
    if (FontPool* pool = TheFontPool())
        pool->RegisterReference(fontSlot_);
}

bool NodeFormat::IsValidShape(int16_t statusClass, int16_t shape)
{
    // Numbers from 0 up to but not including MatchStatus are open to every class, MatchStatus
    // itself only to the two that HasMatchStatus names. Colours and borders follow the same
    // pattern.
    return (shape >= 0 && shape < node_shapes::MatchStatus) ||
           (shape == node_shapes::MatchStatus && HasMatchStatus(statusClass));
}

bool NodeFormat::IsValidColour(int16_t statusClass, int16_t colour)
{
    return (colour >= 0 && colour < node_colours::MatchStatus) ||
           (colour == node_colours::MatchStatus && HasMatchStatus(statusClass));
}

bool NodeFormat::IsValidBorder(int16_t statusClass, int16_t border)
{
    return (border >= 0 && border < node_borders::MatchStatus) ||
           (border == node_borders::MatchStatus && HasMatchStatus(statusClass));
}

bool NodeFormat::IsValidFieldId(int16_t field) { return field == -1 || (field >= 0 && field < Task::kFieldCount); }

bool NodeFormat::IsValidJustification(int16_t justification)
{
    return justification >= node_justify::Left && justification <= node_justify::Centered;
}

bool NodeFormat::SameLayout(const NodeFormat& other) const
{
    // The font is not compared, so two formats that differ only in their font have the same
    // layout.
    return classes == other.classes && fields == other.fields && justifications == other.justifications &&
           showArrowheads == other.showArrowheads && reserved == other.reserved &&
           linkTailToHead == other.linkTailToHead && zoom == other.zoom;
}

// Judges each value by itself and replaces only the bad ones, so one damaged number does not cost
// the other settings. The INT16_MIN that GetShorts leaves for an unreadable item fails every range
// check and turns into the default here.
void NodeFormat::KeepValid(const NodeFormat& defaults)
{
    for (int16_t k = 0; k < node_classes::kCount; ++k) {
        NodeClassStyle& style = classes[size_t(k)];
        const NodeClassStyle& fallback = defaults.classes[size_t(k)];
        if (!IsValidShape(k, style.shape))
            style.shape = fallback.shape;
        if (!IsValidColour(k, style.colour))
            style.colour = fallback.colour;
        if (!IsValidBorder(k, style.border))
            style.border = fallback.border;
    }
    for (size_t s = 0; s < size_t(kGridRows); ++s)
        for (size_t j = 0; j < size_t(kCells); ++j) {
            if (!IsValidFieldId(fields[s][j]))
                fields[s][j] = defaults.fields[s][j];
            if (!IsValidJustification(justifications[s][j]))
                justifications[s][j] = defaults.justifications[s][j];
        }
    // A flag byte from a block may hold any value; bringing it to 0 or 1 keeps SameLayout from
    // telling two set flags apart.
    showArrowheads = showArrowheads ? 1 : 0;
    linkTailToHead = linkTailToHead ? 1 : 0;
    reserved = 0;
    if (zoom < 0 || zoom > kMostZoom)
        zoom = defaults.zoom;
}

// The caller must supply a whole block, as ReadBlock does. A grid row takes 30 bytes, fifteen
// cells of two: the field in row 1, cell 2 is at 36 + 30 + 4 = 70 and its justification at 216 +
// 30 + 4 = 250.
void NodeFormat::TakeBlock(const uint8_t* bytes)
{
    for (size_t k = 0; k < size_t(node_classes::kCount); ++k)
        classes[k] = NodeClassStyle{Word(bytes, kClassTableOffset + 6 * k), Word(bytes, kClassTableOffset + 6 * k + 2),
                                    Word(bytes, kClassTableOffset + 6 * k + 4)};
    for (size_t s = 0; s < size_t(kGridRows); ++s)
        for (size_t j = 0; j < size_t(kCells); ++j) {
            fields[s][j] = Word(bytes, kFieldGridOffset + 30 * s + 2 * j);
            justifications[s][j] = Word(bytes, kJustificationGridOffset + 30 * s + 2 * j);
        }
    showArrowheads = bytes[kShowArrowheadsOffset];
    reserved = bytes[kReservedOffset];
    linkTailToHead = bytes[kLinkTailOffset];
    zoom = Word(bytes, kZoomOffset);
    // The fallbacks come from a newly built format, because the values held before the read are
    // overwritten by now.
    KeepValid(NodeFormat());
}

bool NodeFormat::ReadBlock(ByteStream& file)
{
    uint8_t bytes[kBlockBytes];
    // The whole block is read before a member changes, so a short read leaves the format as it
    // was.
    if (!ReadAll(file, bytes, kBlockBytes))
        return false;
    TakeBlock(bytes);
    return true;
}

bool NodeFormat::WriteBlock(ByteStream& file) const
{
    uint8_t bytes[kBlockBytes] = {};
    for (size_t k = 0; k < size_t(node_classes::kCount); ++k) {
        PutWord(bytes, kClassTableOffset + 6 * k, classes[k].shape);
        PutWord(bytes, kClassTableOffset + 6 * k + 2, classes[k].colour);
        PutWord(bytes, kClassTableOffset + 6 * k + 4, classes[k].border);
    }
    for (size_t s = 0; s < size_t(kGridRows); ++s)
        for (size_t j = 0; j < size_t(kCells); ++j) {
            PutWord(bytes, kFieldGridOffset + 30 * s + 2 * j, fields[s][j]);
            PutWord(bytes, kJustificationGridOffset + 30 * s + 2 * j, justifications[s][j]);
        }
    bytes[kShowArrowheadsOffset] = showArrowheads;
    // The byte is written as 0 whatever the member holds, which agrees with what KeepValid makes
    // of it after a read.
    bytes[kReservedOffset] = 0;
    bytes[kLinkTailOffset] = linkTailToHead;
    PutWord(bytes, kZoomOffset, zoom);
    return WriteAll(file, bytes, kBlockBytes);
}

// Treats each item as optional: an absent one leaves the member's present value, while one that is
// there but invalid gets the constructor's default. The result is therefore true in all cases.
bool NodeFormat::ReadKeys(SettingsFile& file)
{
    const NodeFormat defaults;
    for (int16_t k = 0; k < node_classes::kCount; ++k) {
        int16_t values[3];
        if (GetShorts(file, LoadResText(uint16_t(node_classes::kFirstNameId + k)), values, 3))
            classes[size_t(k)] = NodeClassStyle{values[0], values[1], values[2]};
    }
    // Only the drawn shapes have keys; the grid's last row has no shape and so takes no part in
    // either direction.
    for (int16_t s = 0; s < node_shapes::kDrawn; ++s)
        for (int16_t j = 0; j < kCells; ++j) {
            int16_t values[2];
            if (GetShorts(file, CellKey(s, j), values, 2)) {
                fields[size_t(s)][size_t(j)] = values[0];
                justifications[size_t(s)][size_t(j)] = values[1];
            }
        }
    bool flag = false;
    if (file.GetFlag(kShowArrowheadsKey, flag))
        showArrowheads = flag ? 1 : 0;
    if (file.GetFlag(kLinkTailToHeadKey, flag))
        linkTailToHead = flag ? 1 : 0;
    (void)file.GetShort(kZoomKey, zoom);  // absent: the zoom stays
    // This must follow the reads above, which store the numbers unchecked.
    KeepValid(defaults);
    if (FontPool* pool = TheFontPool()) {
        FontEntry* entry = nullptr;
        // When no entry comes back, the font already set stays.
        if (GetFontSetting(file, LoadResText(kFontKey).c_str(), *pool, entry) && entry)
            SetFont(entry);
    }
    return true;
}

bool NodeFormat::WriteKeys(SettingsFile& file)
{
    bool good = true;
    for (int16_t k = 0; k < node_classes::kCount; ++k) {
        const NodeClassStyle& style = classes[size_t(k)];
        // The call stands before good, so each item is written even after an earlier one has
        // failed, and a single failure still makes the result false.
        good = PutShorts(file, LoadResText(uint16_t(node_classes::kFirstNameId + k)),
                         {style.shape, style.colour, style.border}) &&
               good;
    }
    for (int16_t s = 0; s < node_shapes::kDrawn; ++s)
        for (int16_t j = 0; j < kCells; ++j)
            good =
                PutShorts(file, CellKey(s, j), {fields[size_t(s)][size_t(j)], justifications[size_t(s)][size_t(j)]}) &&
                good;
    good = file.PutFlag(kShowArrowheadsKey, showArrowheads != 0) && good;
    good = file.PutFlag(kLinkTailToHeadKey, linkTailToHead != 0) && good;
    good = file.PutShort(kZoomKey, zoom) && good;
    // GetFont may set the default font here, which is why writing is not const. If there is no
    // font at all, the key is left out and the result is not affected.
    if (const FontEntry* font = GetFont())
        good = PutFontSetting(file, LoadResText(kFontKey).c_str(), font) && good;
    return good;
}

bool NodeFormat::Read(SettingsFile& file, bool binary)
{
    if (!binary)
        return ReadKeys(file);
    DiskFile& disk = file.File();
    // The font entry lies directly behind the block, so the block has to be read first to bring
    // the file to it.
    if (!ReadBlock(disk))
        return false;
    FontPool* pool = TheFontPool();
    if (!pool)
        return false;
    FontEntry* entry = nullptr;
    bool exact = false;
    // The layout has already been replaced at this point, so a failure here goes with the new
    // layout and the former font.
    if (ReadFontEntry(disk, *pool, entry, exact) != 0 || !entry)
        return false;
    SetFont(entry);
    return true;
}

bool NodeFormat::Write(SettingsFile& file, bool binary)
{
    if (!binary)
        return WriteKeys(file);
    DiskFile& disk = file.File();
    // The order matches Read. The font entry is written only once the whole block has gone out.
    return WriteBlock(disk) && WriteFontEntry(disk, GetFont()) == 0;
}
