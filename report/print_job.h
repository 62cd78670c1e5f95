// The base of every view's print job. A job knows how the view's content divides into a grid
// of pages (rows of pages, each row several pages wide), moves to any page of that grid and
// draws the body of the current page on its canvas. The base owns the canvas and adds the page
// furniture every view shares: the page header and page footer of the report writer's
// header/footer definitions, the Gantt chart's legend band, and the borders of the print
// settings' Boxes.
//
// Canvas coordinates: x to the right, y upward, the origin at the lower-left corner of the page
// body; lengths in body units (printer dots times the page scale).
//
// A derived job implements FirstPage, NextAcross and NextDown (NextAcross and NextDown set
// TooBig and answer false where their page counter would pass kMostPages), PageRow and
// PageColumn, PrintBody and GetPrintSettings; the base counts the pages with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/classlib/geometry.h"
#include "report/services/print_job_services.h"
#include "report/services/printer_services.h"

class Canvas;
class PrintSettings;
class Window;

class PrintJob : public PagedPrintJob {
public:
    // A page grid wider or higher than this many pages is too big to print.
    static constexpr int16_t kMostPages = 500;
    // A body narrower or lower than this many units is too small to lay a page out in.
    static constexpr int16_t kLeastBody = 100;

    // A job whose canvas draws on the window (a printer's pages or a preview page), or, for
    // Copy Picture, a picture canvas that puts the page on the clipboard when the job goes.
    PrintJob(Window* deviceWindow, bool copyPicture);
    ~PrintJob() override;
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // ---- What each derived job supplies ----
    virtual void PrintBody() = 0;
    // After the canvas moved to another device window.
    virtual void DeviceChanged() {}
    virtual int16_t PageRow() = 0;
    virtual int16_t PageColumn() = 0;
    virtual bool FirstPage() = 0;
    virtual bool NextAcross() { return false; }
    virtual bool NextDown() { return false; }
    void PrintLegendPage() override {}
    virtual PrintSettings* GetPrintSettings() = 0;

    // ---- Counting and navigation ----
    // From page 1: how often NextPage, NextAcross and NextDown succeed, plus one; 1 when the
    // job is too big.
    virtual int16_t PageCount();
    int16_t PagesAcross() override;
    int16_t PagesDown() override;
    bool GoToPage(int16_t page) override;
    bool NextPage() override;

    // ---- The page ----
    // Header, body, legend band, footer, the body frame when Boxes asks for it.
    void PrintPage() override;
    void PrintHeader();
    void PrintFooter();
    void PrintLegend();
    // A page of the legend alone: the header, the legend drawn at natural font size into the
    // body between header and footer (clipped to it), the footer, and the body's frame when
    // Boxes asks for it.
    void PrintLegendOnlyPage(const std::function<void(const Rectangle& area)>& drawLegend);

    // ---- Sizes (body units) ----
    Dimension GetBodySize() const;
    // The heights that apply to the current page: 0 where the print settings leave the part
    // out.
    int16_t GetHeaderHeight();
    int16_t GetFooterHeight();
    int16_t GetLegendHeight();
    // The body less the header, footer and legend of the current page: the height a derived
    // job lays its page body out in.
    int16_t GetBodyHeight();
    // The heights worked out when the job was made, whatever the page.
    int16_t HeaderHeight() const { return headerHeight_; }
    int16_t FooterHeight() const { return footerHeight_; }
    int16_t LegendHeight() const { return legendHeight_; }

    // ---- The canvas ----
    Canvas& GetCanvas() { return *canvas_; }
    // Moves the canvas to the window when it is on another one; DeviceChanged follows when a
    // window was given.
    void SetCanvasDevice(Window* window, bool isPrinter);
    void AttachToPrinter(Printer& printer) override;
    void DetachFromPrinter() override;
    bool LegendOnSeparatePage() override;
    bool TooBigToPrint() override { return TooBig != 0; }

    bool HasLegend() const { return legend_ != nullptr; }
    bool IsTooBig() const { return TooBig != 0; }

    // Set when the page image cannot be paged: a body under kLeastBody units, a page grid of
    // more than kMostPages in either direction, or one element larger than the body.
    uint8_t TooBig = 0;

private:
    // The band areas of the current page in body units.
    Rectangle HeaderArea() const;
    Rectangle FooterArea() const;
    Rectangle LegendArea();
    // Draws a band run clipped to its area, at natural font size, and its frame when asked.
    void PrintBand(PageBandRun* run, const Rectangle& area, bool framed);
    template <typename Step>
    int16_t CountSteps(Step step);
    // Tells the band where the current page stands in the grid of the print in progress.
    void TellPage(PageBandRun& run);

    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<PageBandRun> headerRun_;
    std::unique_ptr<PageBandRun> footerRun_;
    std::unique_ptr<PrintLegendBand> legend_;
    std::unique_ptr<Window> printerWindow_;  // the printer's pages while attached
    Window* savedWindow_ = nullptr;
    bool attached_ = false;
    int16_t headerHeight_ = 0;
    int16_t footerHeight_ = 0;
    int16_t legendHeight_ = 0;
};
