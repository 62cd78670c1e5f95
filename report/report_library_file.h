// The report file ("*.rpt") and the header/footer file ("*.hf"): binary streams of 2-byte
// tags and raw records, little-endian, without a header. A report file is any number of
// { 'X', report item } then 'x'; a header/footer file any number of { 'H', page header } and
// { 'h', page footer } then 'x'. An item is its tree ('B', block, 'b'), for a report its
// 20-byte settings and 15-byte time-scale records, and its name. A block is its record mask,
// its 22-byte format and its children ('B' ... 'b', 'L' ... 'l'); a line its row kind, its
// 70-byte record and its cells ('F' ... 'f'); a cell its content kind, field id, format index,
// 20-byte head, text, font and picture file.
//
// Reading gathers the file's items apart and puts them into the libraries only when the whole
// file was read without an error: a damaged file leaves the libraries, their active items and
// the files they hold as they were. Saving writes the active item first (reading a file makes
// its first item active) through a new file beside the old one, with a backup copy.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "files/services/file_kind_services.h"

class ByteStream;
class ReportLibrary;

// Results beyond the file results of the locked file.
namespace report_file_result {
inline constexpr uint16_t Ok = 0;
inline constexpr uint16_t BadRecord = 1;    // a short record, an unexpected tag or nesting too deep
inline constexpr uint16_t OutOfMemory = 2;  // also a name longer than its field, or nothing to save
}  // namespace report_file_result

// Blocks nest at most this deep in a file; the loops the editor allows nest far less.
inline constexpr int kMaxBlockDepth = 64;

// Reads a report file into the report library, replacing its items or merging into them (an
// item of the same name is replaced). fontsReplaced is set when a font the file names was
// replaced by the nearest one there is.
Result LoadReportLibrary(ReportLibrary& library, const char* name, bool merge, bool& fontsReplaced);
// A header/footer file into the page header and page footer libraries; the header library
// holds the file.
Result LoadHeaderFooterLibrary(ReportLibrary& headers, ReportLibrary& footers, const char* name, bool merge,
                               bool& fontsReplaced);
Result SaveReportLibrary(ReportLibrary& library, const char* name, bool saveAs);
Result SaveHeaderFooterLibrary(ReportLibrary& headers, ReportLibrary& footers, const char* name, bool saveAs);

// The libraries as their file kinds see them.
class ReportFileLibrary final : public OwnFileLibrary {
public:
    Result Read(const char* name, bool merge, bool& fontsReplaced) override;
    Result Write(const char* name, bool saveAs) override;
    void Reset() override;
    LockedFile& File() override;
};

class HeaderFooterFileLibrary final : public OwnFileLibrary {
public:
    Result Read(const char* name, bool merge, bool& fontsReplaced) override;
    Result Write(const char* name, bool saveAs) override;
    void Reset() override;
    LockedFile& File() override;
};
