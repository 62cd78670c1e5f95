// One run of a report definition (the report body, the page header or the page footer): a
// layout pass walks the definition once with the record cursor and keeps a saved state for
// every row that prints, with the page it falls on and its place; drawing a page replays the
// states of that page and outputs their cells.
#pragma once

#include "report/record_cursor.h"
#include "platform/classlib/geometry.h"
#include "report/report_cell_output.h"

#include <cstdint>
#include <memory>
#include <vector>

class DrawSurface;
class ReportBlock;
class ReportLine;
struct ReportPageLayout;

// The rows of a run in the order they were laid out, and the highest page down among them.
class RowList {
public:
    const std::vector<std::unique_ptr<CursorState>>& Rows() const { return rows_; }
    std::vector<std::unique_ptr<CursorState>>& Rows() { return rows_; }
    int16_t PageCount() const { return pageCount_; }
    void Append(std::unique_ptr<CursorState> row);
    void Clear();
    // The highest page down of the rows left.
    void Recount();

private:
    std::vector<std::unique_ptr<CursorState>> rows_;
    int16_t pageCount_ = 0;
};

// Notes lines measured in the notes cell's font on the run's surface.
class SurfaceNotesMeter final : public NotesLineMeter {
public:
    explicit SurfaceNotesMeter(DrawSurface& surface) : surface_(surface) {}
    int32_t TextWidth(ReportCell& cell, const char* text, int32_t length) override;

private:
    DrawSurface& surface_;
};

class ReportRun {
public:
    ReportRun(DrawSurface* surface, ReportPageLayout& layout, int16_t runKind);

    RecordCursor& Cursor() { return cursor_; }
    const RowList& Rows() const { return rows_; }

    // Prepares the definition for the page layout and lays it out; the body rows of the first
    // band start at the offset when the Report Writer's header prints on the top pages only.
    void Start(int32_t firstPageOffset);
    int16_t PagesAcross() const;
    int16_t PagesDown() const { return rows_.PageCount(); }
    int16_t PageAcross() const { return pageAcross_; }
    int16_t PageDown() const { return pageDown_; }
    // Back to the first page of the first band.
    void FirstPage()
    {
        pageAcross_ = 1;
        pageDown_ = 1;
    }
    bool NextAcross();
    bool NextDown();
    // The largest row bottom on the first page: the height a page header or footer needs.
    int32_t FirstPageHeight() const;

    // The surface pages are drawn on (set before DrawPage; the layout pass ran without one
    // when the run was started before it had one).
    void SetSurface(DrawSurface* surface);
    // The device units per character of a run laid out without a surface for a known device;
    // 0 for the default of 5.
    void SetUnitsPerCharacter(int32_t units) { unitsPerCharacter_ = units; }

    // The page's rows: on the surface, or to the sink without one. The page body's top left
    // corner is the area's when one is given, else the surface's canvas's.
    void DrawPage(const CellOutputContext& context, ReportTextSink* sink = nullptr, const Rectangle* area = nullptr);

private:
    void RunBlock(ReportBlock& block);
    void RunBlockBody(ReportBlock& block);
    void EmitLine(ReportLine& line, bool repeatHeaders, bool footersDeferred);
    void RepeatHeaders(ReportLine& line);
    void RepeatHeadersIn(ReportBlock& block, const void* stopItem);
    void ReEmitHeader(ReportLine& line);
    void RemoveWidowedHeaders();
    void DrawRow(const CellOutputContext& context, ReportTextSink* sink, int32_t bodyLeft, int32_t bodyTop);

    DrawSurface* surface_;
    std::unique_ptr<SurfaceNotesMeter> meter_;
    ReportPageLayout& layout_;
    RecordCursor cursor_;
    RowList rows_;
    int32_t bottomReserve_ = 0;
    int32_t unitsPerCharacter_ = 0;
    int16_t pageAcross_ = 1;
    int16_t pageDown_ = 1;
};
