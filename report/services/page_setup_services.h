// The page setup fields the drawing layer reads when it draws for a printer. The print
// layer owns the run's one page setup record and registers it at start-up; until then (and
// in tests) a default record stands in: a black-and-white printer at 300 dots per inch
// whose driver does not scale, a Letter sheet without unprintable edges, margins of one inch
// and a scale of 1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/classlib/geometry.h"

class Printer;

struct PageSetupFields {
    uint8_t mapColorsToBlack = 0;  // draw every colour as black on the printer
    uint8_t printBlackGridlines = 0;  // sheets print their grid lines solid black
    uint8_t colorPrinter = 0;      // the printer reports more than 2 colours
    int16_t printerDpiX = 300;     // printer dots per inch, horizontal then vertical
    int16_t printerDpiY = 300;
    int16_t driverScaleX = 1;  // the driver's scaling factor per axis (powers of two)
    int16_t driverScaleY = 1;
    uint8_t metafileCanvasActive = 0;  // set by a metafile canvas while it exists
    // On only while the fit-to-page search builds its first job: the print settings then
    // answer by their measuring rule.
    uint8_t measuring = 0;
    // Printer pixels per inch over screen pixels per inch, horizontal then vertical: views
    // turn screen sizes into printer sizes with them.
    double resolutionRatioX = 3.0;
    double resolutionRatioY = 3.0;

    // The sheet as the printer reports it, in printer dots: the physical page, the printable
    // area, and the unprintable strips (the printing offset gives the left and top ones).
    int16_t physicalWidth = 2550;
    int16_t physicalHeight = 3300;
    int16_t printableWidth = 2550;
    int16_t printableHeight = 3300;
    int16_t printingOffsetX = 0;
    int16_t printingOffsetY = 0;
    int16_t rightStrip = 0;
    int16_t bottomStrip = 0;
    // Margins in inches.
    double topMargin = 1.0;
    double bottomMargin = 1.0;
    double leftMargin = 1.0;
    double rightMargin = 1.0;
    // The scale of the page in view units per printer unit: the fit scale when Fit To Page is
    // set, else the page scale.
    uint8_t fitToPage = 0;
    double fitScale = 1.0;
    double pageScale = 1.0;

    // The scale in force, lowered when it is not 1 so that the scaled sheet stays within the
    // 16-bit coordinates of a canvas.
    double GetScale() const
    {
        double s = fitToPage ? fitScale : pageScale;
        if (s == 1.0)
            return s;
        const double first = s;
        if (physicalWidth > 0 && physicalWidth * first >= 32768.0)
            s = 29490.0 / physicalWidth;
        if (physicalHeight > 0 && physicalHeight * first >= 32768.0)
            s = std::min(s, 29490.0 / physicalHeight);
        return s;
    }
    // Inches in printer dots of one direction, truncated.
    int16_t InchesToDevice(double inches, bool horizontal) const
    {
        return ClampedTrunc(inches * (horizontal ? printerDpiX : printerDpiY));
    }
    // A margin in body units: 0 stays 0; else the part beyond the unprintable strip, scaled,
    // at least 4.
    int16_t MarginDevice(double margin, bool horizontal, int16_t strip) const
    {
        if (margin == 0.0)
            return 0;
        const double d = double(InchesToDevice(margin, horizontal)) - strip;
        return std::max<int16_t>(4, ClampedTrunc(d * GetScale()));
    }
    int16_t TopMarginDevice() const { return MarginDevice(topMargin, false, printingOffsetY); }
    int16_t BottomMarginDevice() const { return MarginDevice(bottomMargin, false, bottomStrip); }
    int16_t LeftMarginDevice() const { return MarginDevice(leftMargin, true, printingOffsetX); }
    int16_t RightMarginDevice() const { return MarginDevice(rightMargin, true, rightStrip); }
    // The page body in body (view) units: the printable area scaled, less the margins.
    Dimension GetBodySize() const
    {
        const double s = GetScale();
        return Dimension(ClampedTrunc(std::trunc(printableWidth * s) - RightMarginDevice() - LeftMarginDevice()),
                         ClampedTrunc(std::trunc(s * printableHeight) - TopMarginDevice() - BottomMarginDevice()));
    }
    // The physical sheet times the scale.
    Dimension GetScaledPageSize() const
    {
        const double s = GetScale();
        return Dimension(ClampedTrunc(physicalWidth * s), ClampedTrunc(physicalHeight * s));
    }
    // The lower-left corner of the body on the page; off the printer (a preview or a picture
    // shows the whole sheet) the unprintable strips are added.
    Point GetBodyOrigin(bool forPrinter) const
    {
        if (forPrinter)
            return Point(LeftMarginDevice(), BottomMarginDevice());
        const double s = GetScale();
        return Point(ClampedTrunc(std::trunc(printingOffsetX * s) + LeftMarginDevice()),
                     ClampedTrunc(std::trunc(bottomStrip * s) + BottomMarginDevice()));
    }

private:
    static int16_t ClampedTrunc(double value)
    {
        if (!(value == value))
            return 0;  // not a number
        return int16_t(std::clamp(value, -32768.0, 32767.0));
    }
};

namespace report_services_detail {
inline PageSetupFields defaultPageSetup;
inline PageSetupFields* registeredPageSetup = nullptr;
inline Printer* currentPrinter = nullptr;
}  // namespace report_services_detail

// The application's one page setup record; it lives for the whole run.
inline PageSetupFields& GetPageSetup()
{
    using namespace report_services_detail;
    return registeredPageSetup ? *registeredPageSetup : defaultPageSetup;
}

// The print layer registers its record at start-up and null at shut-down; null brings the
// defaults back.
inline void RegisterPageSetup(PageSetupFields* setup) { report_services_detail::registeredPageSetup = setup; }

// The application-wide printer object (rebuilt when the default printer changes), or null.
// A canvas drawing on it is a printer canvas. RegisterCurrentPrinter only points at a printer
// its caller keeps; AdoptCurrentPrinter (frame/printer_objects.h) hands one over to be destroyed
// when it is replaced.
inline Printer* CurrentPrinter() { return report_services_detail::currentPrinter; }
inline void RegisterCurrentPrinter(Printer* printer) { report_services_detail::currentPrinter = printer; }
