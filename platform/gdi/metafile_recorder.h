// Recording of a metafile DC: each call becomes a Windows metafile record (size in words,
// function number, parameters); objects selected into the DC are created in the metafile's own
// object table and selected there by slot.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_object.h"
#include "platform/kernel/win_types.h"

namespace win::gdi {

// Record function numbers.
namespace meta {
constexpr uint16_t EOF_ = 0x0000;
constexpr uint16_t SAVEDC = 0x001E;
constexpr uint16_t REALIZEPALETTE = 0x0035;
constexpr uint16_t SETBKMODE = 0x0102;
constexpr uint16_t SETMAPMODE = 0x0103;
constexpr uint16_t SETROP2 = 0x0104;
constexpr uint16_t SETRELABS = 0x0105;
constexpr uint16_t SETPOLYFILLMODE = 0x0106;
constexpr uint16_t SETSTRETCHBLTMODE = 0x0107;
constexpr uint16_t SETTEXTCHAREXTRA = 0x0108;
constexpr uint16_t RESTOREDC = 0x0127;
constexpr uint16_t INVERTREGION = 0x012A;
constexpr uint16_t PAINTREGION = 0x012B;
constexpr uint16_t SELECTCLIPREGION = 0x012C;
constexpr uint16_t SELECTOBJECT = 0x012D;
constexpr uint16_t SETTEXTALIGN = 0x012E;
constexpr uint16_t DELETEOBJECT = 0x01F0;
constexpr uint16_t SETBKCOLOR = 0x0201;
constexpr uint16_t SETTEXTCOLOR = 0x0209;
constexpr uint16_t SETTEXTJUSTIFICATION = 0x020A;
constexpr uint16_t SETWINDOWORG = 0x020B;
constexpr uint16_t SETWINDOWEXT = 0x020C;
constexpr uint16_t SETVIEWPORTORG = 0x020D;
constexpr uint16_t SETVIEWPORTEXT = 0x020E;
constexpr uint16_t OFFSETWINDOWORG = 0x020F;
constexpr uint16_t OFFSETVIEWPORTORG = 0x0211;
constexpr uint16_t LINETO = 0x0213;
constexpr uint16_t MOVETO = 0x0214;
constexpr uint16_t OFFSETCLIPRGN = 0x0220;
constexpr uint16_t FILLREGION = 0x0228;
constexpr uint16_t SETMAPPERFLAGS = 0x0231;
constexpr uint16_t SELECTPALETTE = 0x0234;
constexpr uint16_t CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t POLYGON = 0x0324;
constexpr uint16_t POLYLINE = 0x0325;
constexpr uint16_t SCALEWINDOWEXT = 0x0410;
constexpr uint16_t SCALEVIEWPORTEXT = 0x0412;
constexpr uint16_t EXCLUDECLIPRECT = 0x0415;
constexpr uint16_t INTERSECTCLIPRECT = 0x0416;
constexpr uint16_t ELLIPSE = 0x0418;
constexpr uint16_t RECTANGLE = 0x041B;
constexpr uint16_t SETPIXEL = 0x041F;
constexpr uint16_t FRAMEREGION = 0x0429;
constexpr uint16_t TEXTOUT = 0x0521;
constexpr uint16_t POLYPOLYGON = 0x0538;
constexpr uint16_t ROUNDRECT = 0x061C;
constexpr uint16_t PATBLT = 0x061D;
constexpr uint16_t CREATEREGION = 0x06FF;
constexpr uint16_t ARC = 0x0817;
constexpr uint16_t PIE = 0x081A;
constexpr uint16_t DIBBITBLT = 0x0940;
constexpr uint16_t EXTTEXTOUT = 0x0A32;
constexpr uint16_t DIBSTRETCHBLT = 0x0B41;
constexpr uint16_t SETDIBTODEV = 0x0D33;
constexpr uint16_t STRETCHDIB = 0x0F43;
constexpr uint16_t CREATEPALETTE = 0x00F7;
constexpr uint16_t DIBCREATEPATTERNBRUSH = 0x0142;
}  // namespace meta

// Appends little-endian words.
class WordWriter {
public:
    void Word(uint16_t w) { words.push_back(w); }
    void Short(int32_t v) { words.push_back(uint16_t(int16_t(v))); }
    void Dword(uint32_t v)
    {
        Word(uint16_t(v & 0xFFFF));
        Word(uint16_t(v >> 16));
    }
    void Bytes(const uint8_t* data, size_t count);  // padded to a whole word
    std::vector<uint16_t> words;
};

class MetafileRecorder {
public:
    // A record of the function with its parameter words.
    void Record(uint16_t function, const std::vector<uint16_t>& params);
    // Creates the object in a free slot of the metafile's table (pen, brush, font, palette or
    // region) and returns the slot; -1 when the object cannot be recorded.
    int32_t CreateObject(const GdiObject& object);
    void DeleteSlot(int32_t slot);
    // Selects object (selected into the DC as kind); the slot it replaces is deleted.
    void Select(const GdiObject& object, ObjectKind kind);
    void SelectClip(const Region* deviceClip);
    // The finished metafile: header and records, ending with the end record.
    std::vector<uint8_t> Finish();

private:
    std::vector<uint16_t> words_;
    uint32_t maxRecord_ = 0;
    std::vector<bool> slots_;
    int32_t selected_[3] = {-1, -1, -1};  // pen, brush, font
    int32_t selectedPalette_ = -1;
};

// Parameters of object records, shared by the recorder and the player.
void WriteRegionObject(WordWriter& w, const Region& region);
// The most rectangles a region read from a record may list or take once its rectangles are
// united (16 MB): a damaged record of overlapping rectangles could need the square of its size.
inline constexpr size_t kMaxRegionObjectRects = size_t(1) << 20;
// False for a record that is cut short or whose region passes kMaxRegionObjectRects.
bool ReadRegionObject(const uint16_t* words, size_t count, Region& region);

}  // namespace win::gdi
