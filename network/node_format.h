// How the node charts draw their nodes: for each of six status classes a shape, a border colour
// and a border style; for each shape a grid of the task fields shown in it (five lines of three
// cells) with their justification; the node font; two flags for links; and the zoom level of
// the view that owns the format. Its first 401 bytes are its binary form in the settings file;
// the keyword form has one key per class and per field cell.
//
// Every value read from a file is checked before it is kept: a code out of its range keeps the
// default of that one field, so a damaged file can never index past a table.
#pragma once

#include <array>
#include <cstdint>

class ByteStream;
class FontEntry;
class SettingsFile;

namespace node_classes {
inline constexpr int16_t Critical = 0;
inline constexpr int16_t Noncritical = 1;
inline constexpr int16_t Completed = 2;
inline constexpr int16_t Milestone = 3;
inline constexpr int16_t Subproject = 4;
inline constexpr int16_t External = 5;
inline constexpr int16_t kCount = 6;
// The class names (also the settings keys) are strings from here on.
inline constexpr uint16_t kFirstNameId = 304;
}  // namespace node_classes

namespace node_shapes {
inline constexpr int16_t Rectangle = 0;
inline constexpr int16_t Diamond = 1;
inline constexpr int16_t Parallelogram = 2;
inline constexpr int16_t Hexagon = 3;
inline constexpr int16_t Ellipse = 4;
inline constexpr int16_t MatchStatus = 5;
// Shapes that carry a field grid (Match Status takes another class's shape).
inline constexpr int16_t kDrawn = 5;
}  // namespace node_shapes

namespace node_colours {
inline constexpr int16_t Black = 0;
inline constexpr int16_t Red = 1;
inline constexpr int16_t Blue = 2;
inline constexpr int16_t Green = 3;
inline constexpr int16_t Magenta = 4;
inline constexpr int16_t Cyan = 5;
inline constexpr int16_t Yellow = 6;
inline constexpr int16_t MatchStatus = 7;
}  // namespace node_colours

namespace node_borders {
inline constexpr int16_t Plain = 0;
inline constexpr int16_t Thick = 1;
inline constexpr int16_t DoubleBorder = 2;
inline constexpr int16_t Dotted = 3;
inline constexpr int16_t Dashed = 4;
inline constexpr int16_t MatchStatus = 5;
}  // namespace node_borders

namespace node_justify {
inline constexpr int16_t Left = 0;
inline constexpr int16_t Right = 1;
inline constexpr int16_t Centered = 2;
}  // namespace node_justify

struct NodeClassStyle {
    int16_t shape = 0;
    int16_t colour = 0;
    int16_t border = 0;
    constexpr bool operator==(const NodeClassStyle&) const = default;
};

class NodeFormat {
public:
    static constexpr int16_t kGridRows = 6;  // row 5 is carried in the block, never used
    static constexpr int16_t kCells = 15;    // five lines of three columns
    static constexpr int16_t kColumnsPerLine = 3;
    static constexpr int16_t kLines = 5;
    static constexpr uint16_t kBlockBytes = 401;
    static constexpr int16_t kMostZoom = 5;
    static constexpr int16_t kFontPoints = 8;

    using CellRow = std::array<int16_t, kCells>;

    NodeFormat();

    // The node font: the slot bound with BindFontSlot (a preferences record's), else the
    // format's own; made on first use as the default face of 8 points.
    FontEntry* GetFont();
    FontEntry* PeekFont() const { return fontSlot_ ? *fontSlot_ : ownFont_; }
    void SetFont(FontEntry* entry);
    // The slot is registered with the font pool when a font is put into it.
    void BindFontSlot(FontEntry** slot) { fontSlot_ = slot; }

    // Both forms, in the section the owner made current for the keyword form. The binary form
    // fails when the 401 bytes or the font cannot be read or written; the keyword reader
    // always succeeds, a missing key keeping its field.
    bool Read(SettingsFile& file, bool binary);
    bool Write(SettingsFile& file, bool binary);
    bool ReadBlock(ByteStream& file);
    bool WriteBlock(ByteStream& file) const;

    // Whether a value may stand in a field of a class or of the grids.
    static bool IsValidShape(int16_t statusClass, int16_t shape);
    static bool IsValidColour(int16_t statusClass, int16_t colour);
    static bool IsValidBorder(int16_t statusClass, int16_t border);
    static bool IsValidFieldId(int16_t field);
    static bool IsValidJustification(int16_t justification);

    // Everything but the font.
    bool SameLayout(const NodeFormat& other) const;

    std::array<NodeClassStyle, node_classes::kCount> classes{};
    std::array<CellRow, kGridRows> fields{};
    std::array<CellRow, kGridRows> justifications{};
    uint8_t showArrowheads = 1;
    uint8_t reserved = 0;
    uint8_t linkTailToHead = 1;
    int16_t zoom = kMostZoom;

private:
    void TakeBlock(const uint8_t* bytes);
    void KeepValid(const NodeFormat& defaults);
    bool ReadKeys(SettingsFile& file);
    bool WriteKeys(SettingsFile& file);

    FontEntry** fontSlot_ = nullptr;
    FontEntry* ownFont_ = nullptr;
};
