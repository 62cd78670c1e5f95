// The page setup fields the drawing layer reads when it draws for a printer. The print
// layer owns the run's one page setup record and registers it at start-up; until then (and
// in tests) a default record stands in: a black-and-white printer at 300 dots per inch
// whose driver does not scale.
#pragma once

#include <cstdint>

struct PageSetupFields {
    uint8_t mapColorsToBlack = 0;   // draw every colour as black on the printer
    uint8_t colorPrinter = 0;       // the printer reports more than 2 colours
    int16_t printerDpiX = 300;      // printer dots per inch, horizontal then vertical
    int16_t printerDpiY = 300;
    int16_t driverScaleX = 1;       // the driver's scaling factor per axis (powers of two)
    int16_t driverScaleY = 1;
    uint8_t metafileCanvasActive = 0;  // set by a metafile canvas while it exists
};

namespace report_services_detail {
inline PageSetupFields defaultPageSetup;
inline PageSetupFields* registeredPageSetup = nullptr;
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
