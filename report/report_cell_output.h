// The output of one report cell for the row a page draws: its content turned into text (or a
// picture) from the records the row's saved cursor state makes current, drawn into the cell's
// rectangle with its font, justification and borders, or handed to the text output.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>
#include <string>

class DrawSurface;
class RecordCursor;
class ReportCell;
class SummaryTable;
struct WorkDayPair;

// Where the page being printed stands in its job's grid; a run without a print job has no
// page row or column (0).
struct BandPagePosition {
    int16_t pageRow = 0;
    int16_t pageColumn = 0;
    int16_t pagesAcross = 0;
    int16_t pagesDown = 0;
};

// What a cell's text depends on beyond the cursor.
struct CellOutputContext {
    int16_t viewType = 10;
    BandPagePosition page;
    const SummaryTable* summaries = nullptr;
    // The clock of "Current Date"; the system's own when null.
    DateTime (*now)() = nullptr;
};

// Receives the cells of a run without a surface, one text line per row.
class ReportTextSink {
public:
    virtual ~ReportTextSink() = default;
    virtual void WriteCell(const ReportCell& cell, const std::string& text) = 0;
    virtual void EndLine() = 0;
};

// Every occurrence of the character replaced by the text.
void ReplaceCharWithText(std::string& text, char character, const char* replacement);
// A filter's logic expression as the report shows it: "*" " AND ", "+" " OR ", "-" " NOT ",
// "^" " XOR ".
std::string LogicAsWords(std::string logic);
// The work periods of a day, "8:00 am-12:00 pm, ..." with " (OT)" after overtime; "None".
std::string WorkRangesText(const WorkDayPair& day);

// The text of the cell for the cursor's current records, outline indents included.
std::string CellContentText(RecordCursor& cursor, const ReportCell& cell, const CellOutputContext& context);
// The text as a drawn cell prints it: a blank before it in a left-justified cell, after it in
// a right-justified one; an empty text stays empty.
std::string JustifiedText(std::string text, int16_t justification);

// The cell's rectangle on the page (body left and top are the page body's origin).
struct CellBox {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// Outputs the cell: on the surface into its box, or to the sink without one.
void DrawCell(RecordCursor& cursor, ReportCell& cell, const CellOutputContext& context, DrawSurface* surface,
              const CellBox& box, ReportTextSink* sink);
