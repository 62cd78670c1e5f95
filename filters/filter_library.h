// The filter library file ("*.flt", default "KW6.FLT"): the user filters of the task list and
// then of the resource list, as text lines ended by CR LF (LF or CR alone and a Ctrl-Z end are
// read too). A section is a run of filter blocks ended by an empty line; a block is the name,
// the id, the logic text, three lines a criterion (field short name, operator word, values
// text) and an empty line. Only filters that are neither fixed nor built-in tests are written.
//
// The reader parses each block into a scratch filter and adopts it into the list only when
// every line parses: a block that does not is skipped whole, up to its empty line, and counted
// as dropped. A value naming a filter not read yet makes that filter, empty, filled when its
// own block comes. A criterion may use a filter as its field or compare with one, and the list
// may hold the user of a filter field before the filter: a block whose field or value names
// nothing known yet keeps its place in the list and is parsed again at the end of its section,
// until no such block parses any more; what is left then is dropped. An id is taken from the file unless another filter of the list holds it:
// the one read then gets a fresh id, and every filter field of the list that named a renumbered
// filter is turned to its new number, so that filter fields stay on their filters.
#pragma once

#include "files/services/file_kind_services.h"

#include <cstdint>
#include <string>
#include <vector>

class ByteStream;
class DataRecord;
class Filter;
class FilterList;

// Messages of the filter library.
namespace filter_library_messages {
inline constexpr uint16_t FiltersDropped = 6242;  // "%s filters ... could not be read ..."
}

// Writes the section of one list; false when a line could not be written.
[[nodiscard]] bool WriteFilterLibrary(FilterList& list, ByteStream& file);

// Reads the sections of a file one after the other, keeping across them the filters made for
// values that name a filter not read yet.
class FilterLibraryReader {
public:
    explicit FilterLibraryReader(ByteStream& file) : file_(file) {}

    // Reads the section of one list, adding or replacing its filters; false on a read error
    // (the filters read so far stay).
    [[nodiscard]] bool ReadSection(FilterList& list);
    // The blocks left out so far because a line of theirs did not parse.
    int16_t Dropped() const { return dropped_; }

private:
    enum class LineRead { Line, End, Error };
    // The lines of a block as read; parsed when the block is taken.
    struct BlockLines {
        struct Criterion {
            std::string field;
            std::string op;
            std::string values;
        };
        std::string name;
        std::string idLine;
        std::string logic;
        std::vector<Criterion> criteria;
    };
    // A block whose field or value names nothing known yet, and the filter holding its place.
    struct ParkedBlock {
        BlockLines lines;
        Filter* slot = nullptr;
        bool slotMadeForIt = false;
    };
    enum class BlockParse { Parsed, Waiting, Spoiled };

    LineRead ReadLine(int maximum, std::string& line);
    // The block's criteria, up to its empty line (Line) or to the end of the file.
    LineRead ReadCriteria(std::vector<BlockLines::Criterion>& criteria);
    // Parses the block into the scratch filter; what its values made stays only when it parsed.
    BlockParse ParseBlock(const BlockLines& lines, DataRecord& record, Filter& scratch);
    // Takes a block whose every line parsed, or counts it dropped: true when it was taken.
    bool TakeParsedBlock(FilterList& list, const BlockLines& lines, BlockParse parse, Filter& scratch,
                         const std::vector<int16_t>& counts);
    void Park(FilterList& list, BlockLines& lines);
    // Parses the parked blocks again while any of them parses; drops the rest.
    void TakeParkedBlocks(FilterList& list);
    void DropParked(FilterList& list, const ParkedBlock& parked);
    bool IsParkedSlot(const Filter* filter) const;
    std::vector<int16_t> ListCounts() const;
    void Adopt(FilterList& list, Filter& scratch, const std::string& idLine);
    // Gives the filter the id, turning every filter field of the list that named its old id.
    static void Renumber(FilterList& list, Filter& filter, uint16_t id);
    void NoteFiltersMadeSince(const std::vector<int16_t>& counts);
    void RemoveFiltersMadeSince(const std::vector<int16_t>& counts);
    bool IsPlaceholder(const Filter* filter) const;

    ByteStream& file_;
    bool ended_ = false;
    int16_t dropped_ = 0;
    // Filters made for a value naming them whose own block has not been read.
    std::vector<Filter*> placeholders_;
    // Blocks of the section being read that wait for a filter their field names.
    std::vector<ParkedBlock> parked_;
};

// Reads the section of one list on its own (no value may name a filter of a later section).
[[nodiscard]] bool ReadFilterLibrary(FilterList& list, ByteStream& file);

// The filter library as its file kind sees it: both lists over one file. After a read that
// left blocks out, one warning tells how many.
class FilterLibrary final : public StreamLibrary {
public:
    [[nodiscard]] bool Read(DiskFile& file) override;
    [[nodiscard]] bool Write(DiskFile& file) override;
    void Reset() override;
    void AfterRead() override;
};

// The application's filter library, registered as the filter file kind's library while the
// filter lists exist.
FilterLibrary& TheFilterLibrary();
